#include "app/Forms.h"

#include "links/LinksForms.h"
#include "masters/MastersForms.h"
#include "rules/RulesForms.h"
#include "sales/SalesForms.h"
#include "shell/ShellForms.h"

namespace app {

void RegisterForms() {
    RegisterShellForms();
    RegisterRulesForms();
    RegisterMastersForms();
    RegisterLinksForms();
    RegisterSalesForms();
}

}  // namespace app
