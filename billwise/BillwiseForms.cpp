#include "billwise/BillwiseForms.h"

#include <memory>

#include "billwise/FrmBilAdjDoc.h"
#include "platform/ui/Form.h"

void RegisterBillwiseForms() {
    ui::RegisterForm("FrmBilAdjDoc", [] { return std::make_shared<FrmBilAdjDoc>(); });
}
