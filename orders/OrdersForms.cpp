#include "orders/OrdersForms.h"

#include "orders/frmPO.h"
#include "orders/frmSO.h"
#include "platform/ui/Form.h"

void RegisterOrdersForms() {
    ui::Register<frmSO>();
    ui::Register<frmPO>();
}
