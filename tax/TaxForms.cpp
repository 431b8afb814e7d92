#include "tax/TaxForms.h"

#include "platform/ui/Form.h"
#include "rules/TaxType.h"
#include "tax/RptLvTax.h"
#include "tax/RptTaxWIP.h"
#include "tax/RptVatComputation.h"
#include "tax/frmColOptions.h"
#include "tax/rptTaxReportNew.h"

void RegisterTaxForms() {
    // Before the program opens its connections: the registers' and the VAT
    // outputs' queries call taxtype() on them.
    AddTaxTypeFunction();
    ui::Register<rptTaxReportNew>();
    ui::Register<frmColOptions>();
    ui::Register<RptLvTax>();
    ui::Register<RptLvTaxDetail>();
    ui::Register<RptNewTax>();
    ui::Register<RptTaxWIP>();
    ui::Register<RptVatComputation>();
}
