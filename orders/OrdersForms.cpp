#include "orders/OrdersForms.h"

#include "orders/frmSO.h"
#include "platform/ui/Form.h"

void RegisterOrdersForms() { ui::Register<frmSO>(); }
