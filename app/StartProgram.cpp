#include "app/StartProgram.h"

#include "app/Forms.h"
#include "shell/SubMainKest.h"

namespace app {

void StartProgram(const std::filesystem::path& folder) { ::StartProgram(folder, RegisterForms); }

void EndProgram() { RemovePrivateWorkFile(); }

}  // namespace app
