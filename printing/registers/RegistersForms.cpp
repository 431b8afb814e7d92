/*
 * Makes the thirteen register windows and the registration reports window known to the form
 * registry. The classes are listed by hand, so a new register window needs a line of its own here.
 */
#include "printing/registers/RegistersForms.h"

#include "platform/ui/Form.h"
#include "printing/registers/RegisterWindows.h"
#include "printing/registers/RptRegRpts.h"

void RegisterRegistersForms() {
    ui::Register<RptWIPDatewise>();
    ui::Register<RptWIPSummary>();
    ui::Register<RptWIPPrdWse>();
    ui::Register<RptWIPPrtyWse>();
    ui::Register<RptWIPPrtyPrdWse>();
    ui::Register<RptWIPPrdPrtyWse>();
    ui::Register<RptWIPPrdGrpWse>();
    ui::Register<RptRejDatewise>();
    ui::Register<RptRejSummary>();
    ui::Register<RptRejPrdWse>();
    ui::Register<RptRejPrtyWse>();
    ui::Register<RptRejPrdPrtyWse>();
    ui::Register<RptRejPrtyPrdWse>();
    ui::Register<RptRegRpts>();
}
