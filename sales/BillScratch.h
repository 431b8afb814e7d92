#pragma once
// The work-database rows of the bill a window is entering (its extra-field
// values and line detail texts), kept under a key of that window so that
// open windows never clear or take each other's rows.
namespace db {
class Connection;
}

namespace sales {

// A key no other open window of this program holds.
long NewScratchKey();
// Removes the window's rows of both tables in one transaction.
void ClearScratch(db::Connection& cnWork, long winKey);

}  // namespace sales
