#include "tax/TaxForms.h"

#include "platform/ui/Form.h"
#include "tax/RptLvTax.h"
#include "tax/RptTaxWIP.h"
#include "tax/RptVatComputation.h"
#include "tax/frmColOptions.h"
#include "tax/rptTaxReportNew.h"

void RegisterTaxForms() {
    ui::Register<rptTaxReportNew>();
    ui::Register<frmColOptions>();
    ui::Register<RptLvTax>();
    ui::Register<RptLvTaxDetail>();
    ui::Register<RptNewTax>();
    ui::Register<RptTaxWIP>();
    ui::Register<RptVatComputation>();
}
