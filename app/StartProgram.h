#pragma once
// The start of the system once the program folder is ready: registers the
// windows and shows the main window. The desktop program calls it after its
// platform is in place.
#include <filesystem>

namespace app {

void StartProgram(const std::filesystem::path& folder);

}  // namespace app
