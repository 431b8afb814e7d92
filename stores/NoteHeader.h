#pragma once
// The SP row of a stock note (a receipt or a dispatch): the columns every note
// writes alike. The caller sets its own columns and writes the row.
#include <optional>

#include "document/core/DocScope.h"
#include "rules/rows/DocumentRows.h"

namespace db {
class Connection;
}

namespace stores {

// The stored row of an edited note (held), else a new key with the typed
// prefix and number; the scope, kind, date, party, status and the note's
// fixed columns set.
rows::SP NoteHeader(db::Connection& cnTrn, const document::DocScope& scope, const document::DocHead& head,
                    const std::optional<rows::SP>& held);

}  // namespace stores
