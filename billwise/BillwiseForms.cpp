/*
 * Makes the bill-wise windows and reports known to the form registry, so that other code can
 * create them by name, as AdjustBillWise does when it calls NewForm with "FrmBilAdjDoc".
 */
#include "billwise/BillwiseForms.h"

#include <memory>

#include "billwise/BillWiseReportWindows.h"
#include "billwise/FrmBilAdjDoc.h"
#include "billwise/FrmOpenBal.h"
#include "billwise/RptOpBal.h"
#include "billwise/RptRmndLtr.h"
#include "billwise/frmOpBalDEt.h"
#include "platform/ui/Form.h"

void RegisterBillwiseForms() {
    ui::Register<FrmBilAdjDoc>();
    ui::Register<FrmOpenBal>();
    ui::Register<frmOpBalDEt>();
    ui::Register<RptOpBal>();
    ui::Register<rptBWOST>();
    ui::Register<rptBWOSTGrp>();
    ui::Register<rptBWAgin>();
    ui::Register<frmBillWOpts>();
    ui::Register<RptRmndLtr>();
}
