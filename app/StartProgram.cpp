#include "app/StartProgram.h"

#include <stdexcept>

#include "app/Forms.h"
#include "app/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/ProgramFolderLock.h"
#include "shell/SubMainKest.h"
#include "shell/WorkingContext.h"

namespace app {

void StartProgram(const std::filesystem::path& folder) {
    if (std::string why = ChooseStorage(folder); !why.empty()) throw std::runtime_error(why);
    ::StartProgram(folder, RegisterForms);
}

void EndProgram() {
    // The windows go while the runtime that lists them is whole, their views
    // let go of them first; then the connections, then the private work
    // tables. Nothing is left for the destruction of statics at exit.
    if (ui::Platform* platform = ui::CurrentPlatform())
        for (ui::Form* form : ui::LoadedForms()) platform->FormUnloaded(*form);
    ui::ResetForms();
    ResetContext();
    RemovePrivateWorkFile();
    ReleaseProgramFolder();
}

int ExitCode() { return ProgramExitCode(); }

}  // namespace app
