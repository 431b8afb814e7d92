/*
 * Hooks frmQASelPrdGrp::Pick in as the product group picker, besides registering that form and
 * frmSearchDoc.
 */
#include "rules/RulesForms.h"

#include <memory>

#include "platform/ui/Form.h"
#include "rules/AddProduct.h"
#include "rules/frmQASelPrdGrp.h"
#include "rules/frmSearchDoc.h"

void RegisterRulesForms() {
    ui::Register<frmQASelPrdGrp>();
    ui::Register<frmSearchDoc>();
    SetProductGroupPicker(&frmQASelPrdGrp::Pick);
}
