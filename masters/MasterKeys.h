#pragma once
// Keys of new master rows. Accounts and account groups up to 30 are the
// delivered ones, so a row added by a user never takes less than 31; products
// and the code lists start at 1.
#include <string_view>

#include "platform/db/Connection.h"

namespace masters {

inline constexpr long kFirstUserAccountId = 31;

// The key a new row of the table takes inside the caller's transaction: the
// key helper's next key, never below floor (the table's mark then rises to the
// floor, so the keys below it are never given). Throws db::Error.
long TakeMasterKey(db::Connection& cn, std::string_view table, std::string_view keyColumn, long floor = 1);

// The key a save would take now, for a window to show before the save. Taken
// in a transaction of its own that is rolled back, so no mark moves.
long ProposeMasterKey(db::Connection& cn, std::string_view table, std::string_view keyColumn, long floor = 1);

}  // namespace masters
