#pragma once
// The start of the program.
#include <filesystem>
#include <functional>

#include "shell/ProgramEnd.h"

// The start of the program on its folder, for the program and for tests: the
// delivered files made sure of, a fresh working context on the folder, the
// title of the boxes, the report folder from the context, the shell's windows
// and those registerMore adds, then Main. Throws when the folder cannot be prepared.
void StartProgram(const std::filesystem::path& folder, const std::function<void()>& registerMore = {});
// The program's own start, once the program folder holds the delivered files.
void Main();
// Removes the program's private copy of the work-table database. The copy is
// removed on SIGINT, SIGTERM and SIGHUP too, and copies that ended programs
// left behind are cleared at the next start.
void RemovePrivateWorkFile();
// Ends the program's hold on its private copy as RemovePrivateWorkFile does,
// leaving the copy's tables to a caller whose whole server database goes with
// them: dropping them one by one first costs the server as much as the copy.
void ReleasePrivateWorkFile();
