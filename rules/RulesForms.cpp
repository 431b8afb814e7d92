#include "rules/RulesForms.h"

#include <memory>

#include "platform/ui/Form.h"
#include "rules/AddProduct.h"
#include "rules/frmQASelPrdGrp.h"
#include "rules/frmSearchDoc.h"

void RegisterRulesForms() {
    ui::RegisterForm("frmQASelPrdGrp", [] { return std::make_shared<frmQASelPrdGrp>(); });
    ui::RegisterForm("frmSearchDoc", [] { return std::make_shared<frmSearchDoc>(); });
    SetProductGroupPicker(&frmQASelPrdGrp::Pick);
}
