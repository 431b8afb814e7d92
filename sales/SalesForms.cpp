#include "sales/SalesForms.h"

#include <memory>

#include "platform/ui/Form.h"
#include "sales/RptPrnBill.h"
#include "sales/frmActSetKest.h"
#include "sales/frmBankInfo.h"
#include "sales/frmPrdDet.h"
#include "sales/frmPrdDetExtra.h"
#include "sales/frmSales165.h"
#include "sales/frmSelPurBill.h"

void RegisterSalesForms() {
    ui::RegisterForm("frmSales165", [] { return std::make_shared<frmSales165>(); });
    ui::RegisterForm("frmSelPurBill", [] { return std::make_shared<frmSelPurBill>(); });
    ui::RegisterForm("frmPrdDet", [] { return std::make_shared<frmPrdDet>(); });
    ui::RegisterForm("frmPrdDetExtra", [] { return std::make_shared<frmPrdDetExtra>(); });
    ui::RegisterForm("frmBankInfo", [] { return std::make_shared<frmBankInfo>(); });
    ui::RegisterForm("RptPrnBill", [] { return std::make_shared<RptPrnBill>(); });
    RegisterPostingForms();
}
