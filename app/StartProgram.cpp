#include "app/StartProgram.h"

#include "app/Forms.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "shell/SubMainKest.h"
#include "shell/WorkingContext.h"

namespace app {

void StartProgram(const std::filesystem::path& folder) {
    ui::SetAppTitle("Kestravon");
    ResetContext(folder);
    RegisterForms();
    ui::input::Run([] { Main(); });
}

void EndProgram() { RemovePrivateWorkFile(); }

}  // namespace app
