#pragma once
// Lookups of the master units. Unlike the library helpers they show no box:
// they throw db::Error, so they can run inside a save and the window decides
// what the user sees.
#include <string_view>

#include "platform/db/Connection.h"

namespace masters {

// True when the query returns a row.
bool RowExists(const db::Connection& cn, std::string_view sql, const db::Params& params = {});

}  // namespace masters
