#pragma once
// The start of the system once the program folder holds the delivered files:
// registers the windows and runs the program's own start. The desktop program
// calls it after its platform is in place.
#include <filesystem>

namespace app {

void StartProgram(const std::filesystem::path& folder);
// What the program leaves behind it: its private work tables.
void EndProgram();

}  // namespace app
