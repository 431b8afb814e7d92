#include "app/Forms.h"

#include "shell/ShellForms.h"

namespace app {

void RegisterForms() { RegisterShellForms(); }

}  // namespace app
