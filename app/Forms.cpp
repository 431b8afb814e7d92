#include "app/Forms.h"

#include "links/LinksForms.h"
#include "rules/RulesForms.h"
#include "shell/ShellForms.h"

namespace app {

void RegisterForms() {
    RegisterShellForms();
    RegisterRulesForms();
    RegisterLinksForms();
}

}  // namespace app
