/*
 * Holds the program's one set of bound bill recalculations and writes reworked values back to a
 * bill's stored lines.
 */
#include "document/Recalculation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"

namespace document {

namespace {
BillRecalcs& Bound() {
    // Built on first use, so binding does not depend on the order in which static objects start.
    static BillRecalcs recalcs;
    return recalcs;
}
}  // namespace

void BindBillRecalcs(BillRecalcs recalcs) { Bound() = std::move(recalcs); }
const BillRecalcs& BoundBillRecalcs() { return Bound(); }

long WriteRecalcLines(const RecalcPlace& place, long spId, std::size_t worked, const RecalcLineOf& values) {
    db::Connection& cnTrn = place.files.cnTrn;
    const std::vector<rows::SPDet> held = rows::LoadOf<rows::SPDet>(cnTrn, spId);
    // Stored and worked lines are paired by position. With 5 stored and 3 worked, the first 3 are
    // updated and the rest keep their values.
    const long n = static_cast<long>(std::min(held.size(), worked));
    for (long i = 0; i < n; ++i) {
        const rows::SPDet& h = held[static_cast<std::size_t>(i)];
        const RecalcLineValues v = values(static_cast<std::size_t>(i), h);
        cnTrn.Execute(
            "UPDATE SPDet SET Disc1Val = ?, Disc2Val = ?, Add1Val = ?, EDVal = ?, ECessVal = ?, HECessVal = "
            "?, "
            "STax1Val = ? WHERE SPDetId = ?",
            {v.disc1, v.disc2, v.add, v.duty, v.eCess, v.heCess, v.tax, h.SPDetId});
        // Progress counts from 1, while the values callback gets the index from 0.
        if (place.lines) place.lines(i + 1, n);
    }
    return n;
}

}  // namespace document
