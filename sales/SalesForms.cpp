#include "sales/SalesForms.h"

#include <memory>

#include "platform/ui/Form.h"
#include "sales/frmActSetKest.h"
#include "sales/frmSales165.h"
#include "sales/frmSelPurBill.h"

void RegisterSalesForms() {
    ui::RegisterForm("frmSales165", [] { return std::make_shared<frmSales165>(); });
    ui::RegisterForm("frmSelPurBill", [] { return std::make_shared<frmSelPurBill>(); });
    RegisterPostingForms();
}
