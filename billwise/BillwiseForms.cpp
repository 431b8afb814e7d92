#include "billwise/BillwiseForms.h"

#include <memory>

#include "billwise/FrmBilAdjDoc.h"
#include "billwise/FrmOpenBal.h"
#include "billwise/RptOpBal.h"
#include "billwise/frmOpBalDEt.h"
#include "platform/ui/Form.h"

void RegisterBillwiseForms() {
    ui::RegisterForm("FrmBilAdjDoc", [] { return std::make_shared<FrmBilAdjDoc>(); });
    ui::RegisterForm("FrmOpenBal", [] { return std::make_shared<FrmOpenBal>(); });
    ui::RegisterForm("frmOpBalDEt", [] { return std::make_shared<frmOpBalDEt>(); });
    ui::RegisterForm("RptOpBal", [] { return std::make_shared<RptOpBal>(); });
}
