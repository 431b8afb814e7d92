#pragma once
// The program folder's lock: every running program holds it shared for as long
// as it runs, and what replaces the folder's files (a restore) needs it alone.
// The system lets it go when a process dies. With the files on a database
// server the server holds it too, for the desks of every machine.
#include <filesystem>

// Takes this program's shared hold of the folder's lock (turning an exclusive
// one back); a hold on another folder is let go first. False when another
// program holds the folder alone. A folder whose lock file cannot be made
// (read-only) is not held, and gives true.
bool TryShareProgramFolder(const std::filesystem::path& folder);
// Makes this program's hold exclusive; false, with the shared hold kept, when
// any other program holds the folder.
bool TryOwnProgramFolder(const std::filesystem::path& folder);
// What a folder whose restore stopped midway is told: part of its files are
// the backup's, part are not, and no company of it opens until that is mended.
inline constexpr const char* kRestoreStoppedMidway =
    "The restore of data stopped midway: part of the files of this folder are the backup's, part are "
    "not, and no company of it can be opened until the restore is finished.";
inline constexpr const char* kRestoreFinishedAtStart =
    "It is finished when the program starts with no other program on this folder: close the program on "
    "every computer and start it again.";
// Lets the folder go, at the end of the program.
void ReleaseProgramFolder();
