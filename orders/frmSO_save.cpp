// Save and Save & Print of the sales order.
#include "orders/frmSO.h"

void frmSO::SaveOrder(bool thenPrint) { saved_ = SaveTyped(thenPrint); }
