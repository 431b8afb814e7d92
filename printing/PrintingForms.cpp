#include "printing/PrintingForms.h"

#include "platform/ui/Form.h"
#include "printing/dialogs/RptWIPBill.h"
#include "printing/dialogs/RptWIPSales.h"

void RegisterPrintingForms() {
    ui::Register<RptWIPBill>();
    ui::Register<RptWIPSales>();
}
