#include "app/Forms.h"

#include "links/LinksForms.h"
#include "shell/ShellForms.h"

namespace app {

void RegisterForms() {
    RegisterShellForms();
    RegisterLinksForms();
}

}  // namespace app
