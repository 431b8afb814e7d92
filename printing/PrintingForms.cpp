#include "printing/PrintingForms.h"

#include "platform/ui/Form.h"
#include "printing/dialogs/RptWIPBill.h"

void RegisterPrintingForms() { ui::Register<RptWIPBill>(); }
