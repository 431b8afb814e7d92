#include "purchase/PurchaseForms.h"

#include <memory>

#include "platform/ui/Form.h"
#include "purchase/frmPur170EX.h"

void RegisterPurchaseForms() {
    ui::RegisterForm("frmPur170EX", [] { return std::make_shared<frmPur170EX>(); });
}
