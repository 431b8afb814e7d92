#include "app/Forms.h"

#include "masters/MastersForms.h"
#include "shell/ShellForms.h"

namespace app {

void RegisterForms() {
    RegisterShellForms();
    RegisterMastersForms();
}

}  // namespace app
