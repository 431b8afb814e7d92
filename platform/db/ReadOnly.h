#pragma once
// Another installation's file opened for reading only: nothing written
// through the connection reaches the file.
#include <filesystem>

#include "platform/db/Connection.h"

namespace db {

// Opens an existing file read-only on cn (closing what cn had open); a missing
// file or one that is not a database is an error naming it. A file on disk is
// opened as SQLite's even where the server keeps the program's files; on the
// server a name without a file is the server's file.
void OpenReadOnly(Connection& cn, const std::filesystem::path& file);

}  // namespace db
