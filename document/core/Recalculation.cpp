/*
 * Holds the recalculation steps bound at start-up and writes a bill's reworked amounts back to its
 * stored lines. WriteRecalcLines pairs stored and worked lines by position, asks the callback for
 * each line's values, and updates them in batches. Progress is reported after each batch has been
 * written.
 */
#include "document/core/Recalculation.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"

namespace document {

namespace {
BillRecalcs& Bound() {
    static BillRecalcs recalcs;
    return recalcs;
}
}  // namespace

void BindBillRecalcs(BillRecalcs recalcs) { Bound() = std::move(recalcs); }
const BillRecalcs& BoundBillRecalcs() { return Bound(); }

long WriteRecalcLines(const RecalcPlace& place, long spId, std::size_t worked, const RecalcLineOf& values) {
    return WriteRecalcLines(place, rows::LoadOf<rows::SPDet>(place.files.cnTrn, spId), worked, values);
}

long WriteRecalcLines(const RecalcPlace& place, const std::vector<rows::SPDet>& held, std::size_t worked,
                      const RecalcLineOf& values) {
    db::Connection& cnTrn = place.files.cnTrn;
    // Stored lines beyond the worked ones stay untouched: five held and three worked writes three.
    const std::size_t n = std::min(held.size(), worked);
    // The lines of a bill in one statement (a few hundred a statement):
    // every column takes its line's value by the line's key.
    constexpr std::size_t kPerStatement = 200;
    // The order must match the values pushed for each line below, since column c takes value c.
    static constexpr const char* kColumns[] = {"Disc1Val", "Disc2Val",  "Add1Val", "EDVal",
                                               "ECessVal", "HECessVal", "STax1Val"};
    for (std::size_t from = 0; from < n; from += kPerStatement) {
        // A bill of 450 lines goes as 200, 200 and 50.
        const std::size_t to = std::min(n, from + kPerStatement);
        std::vector<std::array<double, 7>> lines;
        for (std::size_t i = from; i < to; ++i) {
            // The index counts through the whole bill, not the batch.
            const RecalcLineValues v = values(i, held[i]);
            lines.push_back({v.disc1, v.disc2, v.add, v.duty, v.eCess, v.heCess, v.tax});
        }
        std::string sql = "UPDATE SPDet SET ";
        db::Params params;
        for (std::size_t c = 0; c < std::size(kColumns); ++c) {
            sql += std::string(c ? ", " : "") + kColumns[c] + " = CASE SPDetId";
            for (std::size_t i = from; i < to; ++i) {
                sql += " WHEN ? THEN ?";
                params.emplace_back(held[i].SPDetId);
                params.emplace_back(lines[i - from][c]);
            }
            sql += " END";
        }
        // The CASE has no ELSE, so without this list every other line in the table would have its
        // amounts set to null.
        sql += " WHERE SPDetId IN (";
        for (std::size_t i = from; i < to; ++i) {
            sql += i > from ? ", ?" : "?";
            params.emplace_back(held[i].SPDetId);
        }
        cnTrn.ExecuteUnread(sql + ")", params);
        if (place.lines)
            for (std::size_t i = from; i < to; ++i)
                place.lines(static_cast<long>(i) + 1, static_cast<long>(n));
    }
    return static_cast<long>(n);
}

}  // namespace document
