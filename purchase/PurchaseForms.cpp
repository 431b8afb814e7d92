/*
 * Makes frmPur170EX known to the form registry once the function is called.
 */
#include "purchase/PurchaseForms.h"

#include <memory>

#include "platform/ui/Form.h"
#include "purchase/frmPur170EX.h"

void RegisterPurchaseForms() { ui::Register<frmPur170EX>(); }
