#include "masters/MastersForms.h"

#include <memory>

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

namespace {

template <class T>
void Register(const char* name) {
    ui::RegisterForm(name, [] { return std::make_shared<T>(); });
}

}  // namespace

void RegisterMastersForms() {
    Register<frmActMst>("frmActMst");
    Register<frmActGrpMst>("frmActGrpMst");
    Register<frmSrchAct>("frmSrchAct");
    Register<frmSrchActGrp>("frmSrchActGrp");
    Register<frmActMstRp>("frmActMstRp");
    Register<frmUnitMaster>("frmUnitMaster");
    Register<frmUnitEntry>("frmUnitEntry");
    Register<RptUnitMst>("RptUnitMst");
    Register<frmPackMaster>("frmPackMaster");
    Register<frmPackEntry>("frmPackEntry");
    Register<RptPackMst>("RptPackMst");
    Register<frmTermMaster>("frmTermMaster");
    Register<frmTermEntry>("frmTermEntry");
    Register<RptTermMst>("RptTermMst");
    Register<FrmProductMaster>("FrmProductMaster");
    Register<FrmMGroupAddMaster>("FrmMGroupAddMaster");
    Register<frmAddPrdGrp>("frmAddPrdGrp");
    Register<frmPrdTax>("frmPrdTax");
    Register<frmPrdRate>("frmPrdRate");
    Register<frmSearchTax>("frmSearchTax");
    Register<frmSearchRate>("frmSearchRate");
    Register<FrmProductAddMaster>("FrmProductAddMaster");
    Register<frmPrdCap>("frmPrdCap");
    Register<frmFldMaster>("frmFldMaster");
    Register<frmFldEntry>("frmFldEntry");
    Register<frmSrchPrd>("frmSrchPrd");
    Register<frmSrchPrdAll>("frmSrchPrdAll");
    Register<frmSrchMultiPrd>("frmSrchMultiPrd");
    Register<frmPrdMst>("frmPrdMst");
    Register<RptPrdMst>("RptPrdMst");
}
