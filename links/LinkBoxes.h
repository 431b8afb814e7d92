#pragma once
// The boxes of the link steps, shown by the windows.
#include <string_view>

#include "links/LinkRows.h"

namespace links {

// The one box of a save stopped by LinkSourceGone, shown after the rollback.
void ShowLinkSaveError();

// BaseChangeRefusal with the refusal's box; true when the change may go on.
bool CheckBaseChange(const db::Connection& cnTrn, const db::Connection& cnMst, int newId,
                     std::string_view docType, int docId, long trnId, BaseChange change);

}  // namespace links
