#pragma once
// What every stock document kind (receipts, dispatches, production issues and
// receipts) shares below its window: the numbering and series of the kind on
// SP, and the kind's extra fields with their checks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/ExtraField.h"
#include "rules/SeriesRows.h"

namespace document {

// The prefix of the kind's newest document; empty when there is none.
std::string ProposedPrefix(const DocFiles& files, const DocScope& scope, int docId);
long NextReceiptNo(const DocFiles& files, const DocScope& scope, int docId, std::string_view prefix);
// The document of that prefix and number with lines; 0 when none.
long FindReceipt(const DocFiles& files, const DocScope& scope, int docId, std::string_view prefix,
                 long docNo);
// The kind's documents in key order; of one prefix unless the prefix is empty.
std::vector<series::SeriesRow> ReceiptSeries(const DocFiles& files, const DocScope& scope, int docId,
                                             std::string_view prefix);

// The kind's extra fields, with empty values.
std::vector<ExtraField> ExtraFields(const db::Connection& cnMst, int newId, int docId);
// The kind's extra fields with the values the document of the key holds.
std::vector<ExtraField> SavedExtraFields(const DocFiles& files, const DocScope& scope, int docId, long key);
// The refusal of a value under its check code; none when it passes.
std::optional<std::string> CheckExtraValue(std::string_view valid, std::string_view value);
inline constexpr const char* kExtraTitle = "Validaiton Message";

}  // namespace document
