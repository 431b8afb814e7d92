#include "app/Forms.h"

#include "rules/RulesForms.h"
#include "shell/ShellForms.h"

namespace app {

void RegisterForms() {
    RegisterShellForms();
    RegisterRulesForms();
}

}  // namespace app
