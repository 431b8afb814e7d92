#pragma once
// The delivered files of a fresh program folder, for tests.
#include <filesystem>
#include <string>

namespace testing_support {

// Gives the folder the delivered files as the program's first start makes
// them. Running their scripts is most of a test's start, so they are made once
// per build and content of the scripts, and copied from there.
void InstallDeliveredFiles(const std::filesystem::path& folder);
// Names the scripts' content (and the engine): files made from another are stale.
std::string DeliveredFilesKey();

}  // namespace testing_support
