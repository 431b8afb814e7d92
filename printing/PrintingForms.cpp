/*
 * Registers six window classes with the ui layer, one template call per class; a further printing
 * window needs its include and its own call in the function below.
 */
#include "printing/PrintingForms.h"

#include "platform/ui/Form.h"
#include "printing/dialogs/FrmEmail.h"
#include "printing/dialogs/RptWIPBill.h"
#include "printing/dialogs/RptWIPSales.h"
#include "printing/formats/frmPrnFrmt.h"
#include "printing/formats/frmPrnFrmtSet.h"
#include "printing/formats/frmPrntFrmt.h"

void RegisterPrintingForms() {
    ui::Register<RptWIPBill>();
    ui::Register<RptWIPSales>();
    ui::Register<frmPrntFrmt>();
    ui::Register<frmPrnFrmt>();
    ui::Register<frmPrnFrmtSet>();
    ui::Register<FrmEmail>();
}
