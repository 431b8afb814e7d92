/*
 * Registers the thirteen excise windows; it has to run before code looks one of them up by name,
 * as IsFormRegistered and GetForm do. The ledger and the three period reports come from one
 * header, the others from a header each.
 */
#include "excise/ExciseForms.h"

#include "excise/ExciseReportWindows.h"
#include "excise/FrmExOpBal.h"
#include "excise/FrmSearchTR6.h"
#include "excise/FrmTR6Chl.h"
#include "excise/RptPrtyWEx.h"
#include "excise/frmExDbEn.h"
#include "excise/frmExOptions.h"
#include "excise/frmPrtyWEx.h"
#include "excise/frmSearchPrtyWEx.h"
#include "excise/frmSrchDbEnt.h"
#include "platform/ui/Form.h"

void RegisterExciseForms() {
    ui::Register<frmExOptions>();
    ui::Register<FrmExOpBal>();
    ui::Register<FrmTR6Chl>();
    ui::Register<FrmSearchTR6>();
    ui::Register<frmPrtyWEx>();
    ui::Register<frmSearchPrtyWEx>();
    ui::Register<RptPrtyWEx>();
    ui::Register<frmExDbEn>();
    ui::Register<frmSrchDbEnt>();
    ui::Register<FrmExLedger>();
    ui::Register<RptPLA>();
    ui::Register<RptCENVAT>();
    ui::Register<RptER1>();
}
