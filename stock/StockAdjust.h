#pragma once
// Stock found in excess of the books or short of them after a count: a
// document of its own kind kept only as a stock header (SF1) and its lines
// (SF2), with no party, posting or links.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocNumbers.h"
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "rules/SeriesRows.h"

namespace db {
class Connection;
}

namespace stock {

inline constexpr int kShortageKind = 82;
inline constexpr int kExcessKind = 83;

struct AdjustLine {
    long prdId = 0;
    double qty = 0;
    long unitId = 0;
    double rate = 0;
    // As shown: read with the document, not stored.
    std::string code, name, unit;

    friend bool operator==(const AdjustLine&, const AdjustLine&) = default;
};

struct StockAdjust {
    document::DocHead head;  // key: SF1Id; docId 82 or 83
    std::vector<AdjustLine> lines;
};

inline document::DocKind AdjustDocs(const document::DocScope& scope, int kind) {
    return {document::kSF1, scope.newId, scope.oldId, kind};
}

// The prefix of the kind's newest document; empty when it has none.
std::string LatestAdjustPrefix(const db::Connection& cnTrn, const document::DocScope& scope, int kind);

// The document of the key with its lines and their product names; none when
// it is gone or, for a kind above 0, of another kind.
std::optional<StockAdjust> LoadAdjust(const db::Connection& cnTrn, const db::Connection& cnMst, long key,
                                      int kind = 0);

// The kind's documents of the prefix (all of the kind for an empty prefix), by key.
std::vector<series::SeriesRow> AdjustSeries(const db::Connection& cnTrn, const document::DocScope& scope,
                                            int kind, std::string_view prefix);

// A document as the search lists it: "prefix  number", the date, the key.
struct AdjustListRow {
    long key = 0;
    std::string number;
    kv::Date date;
};
std::vector<AdjustListRow> AdjustList(const db::Connection& cnTrn, const document::DocScope& scope, int kind);

// Refuses a document without lines or with a line of no quantity (its line from 1).
document::Check CheckAdjust(const StockAdjust& doc);

// In one transaction on cnTrn: a new document takes the next keys and, when
// its number was taken meanwhile, the next number of its prefix; an edit
// keeps prefix and number and writes its lines afresh. Gives the document as
// saved. An edit whose document is gone throws document::DocumentGone.
StockAdjust SaveAdjust(db::Connection& cnTrn, const document::DocScope& scope, const StockAdjust& doc);

// The lines, then the header, in one transaction.
void DeleteAdjust(db::Connection& cnTrn, long key);

}  // namespace stock
