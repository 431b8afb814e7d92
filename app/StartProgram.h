#pragma once
// The start of the system on its program folder with every window registered.
// The desktop program calls it once its platform is in place.
#include <filesystem>

namespace app {

void StartProgram(const std::filesystem::path& folder);
// What the program leaves behind it: its private work tables.
void EndProgram();

}  // namespace app
