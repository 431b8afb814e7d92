/*
 * Makes the windows of the account and product masters known to the platform's form register, with
 * one ui::Register instantiation per class. The function takes nothing, returns nothing and keeps
 * no state of its own; what it leaves behind is held by the ui side.
 */
#include "masters/MastersForms.h"

#include "masters/CodeListWindows.h"
#include "masters/FrmMGroupAddMaster.h"
#include "masters/FrmProductAddMaster.h"
#include "masters/FrmProductMaster.h"
#include "masters/MasterSearch.h"
#include "masters/RptPrdMst.h"
#include "masters/frmActGrpMst.h"
#include "masters/frmActMst.h"
#include "masters/frmActMstRp.h"
#include "masters/frmPrdCap.h"
#include "masters/frmPrdMst.h"
#include "masters/frmPrdRate.h"
#include "masters/frmPrdTax.h"
#include "masters/frmSrchPrd.h"
#include "platform/ui/Form.h"

using namespace masters;

// The class is passed as a template argument alone, so each name must be declared by one of the
// headers above. A new masters window needs its own line here and, where necessary, its include.
void RegisterMastersForms() {
    ui::Register<frmActMst>();
    ui::Register<frmActGrpMst>();
    ui::Register<frmSrchAct>();
    ui::Register<frmSrchActGrp>();
    ui::Register<frmActMstRp>();
    ui::Register<frmUnitMaster>();
    ui::Register<frmUnitEntry>();
    ui::Register<RptUnitMst>();
    ui::Register<frmPackMaster>();
    ui::Register<frmPackEntry>();
    ui::Register<RptPackMst>();
    ui::Register<frmTermMaster>();
    ui::Register<frmTermEntry>();
    ui::Register<RptTermMst>();
    ui::Register<FrmProductMaster>();
    ui::Register<FrmMGroupAddMaster>();
    ui::Register<frmAddPrdGrp>();
    ui::Register<frmPrdTax>();
    ui::Register<frmPrdRate>();
    ui::Register<frmSearchTax>();
    ui::Register<frmSearchRate>();
    ui::Register<FrmProductAddMaster>();
    ui::Register<frmPrdCap>();
    ui::Register<frmFldMaster>();
    ui::Register<frmFldEntry>();
    ui::Register<frmSrchPrd>();
    ui::Register<frmSrchPrdAll>();
    ui::Register<frmSrchMultiPrd>();
    ui::Register<frmPrdMst>();
    ui::Register<RptPrdMst>();
}
