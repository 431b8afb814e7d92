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
    ui::RegisterForm("FrmBilAdjDoc", [] { return std::make_shared<FrmBilAdjDoc>(); });
    ui::RegisterForm("FrmOpenBal", [] { return std::make_shared<FrmOpenBal>(); });
    ui::RegisterForm("frmOpBalDEt", [] { return std::make_shared<frmOpBalDEt>(); });
    ui::RegisterForm("RptOpBal", [] { return std::make_shared<RptOpBal>(); });
    ui::RegisterForm("rptBWOST", [] { return std::make_shared<rptBWOST>(); });
    ui::RegisterForm("rptBWOSTGrp", [] { return std::make_shared<rptBWOSTGrp>(); });
    ui::RegisterForm("rptBWAgin", [] { return std::make_shared<rptBWAgin>(); });
    ui::RegisterForm("frmBillWOpts", [] { return std::make_shared<frmBillWOpts>(); });
    ui::RegisterForm("RptRmndLtr", [] { return std::make_shared<RptRmndLtr>(); });
}
