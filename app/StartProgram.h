#pragma once
// The start of the system on its program folder with every window registered.
// The desktop program calls it once its platform is in place.
#include <filesystem>

namespace app {

void StartProgram(const std::filesystem::path& folder);
// The end of the program, in a fixed order: its windows, its connections and
// its private work tables. Call it before main returns.
void EndProgram();
// The process's exit code: 0, or non-zero after a failure that ended the program.
int ExitCode();

}  // namespace app
