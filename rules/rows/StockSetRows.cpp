/*
 * Describes the stock-value head and its lines, instantiates their row operations and finds a head
 * by its pair of ids.
 */
#include "rules/rows/StockSetRows.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<StkSet>& TableOf<StkSet>() {
    static const Table<StkSet> t{
        "StkSet",
        {KV_ROW_COLUMN(StkSet, StkSetId), KV_ROW_COLUMN(StkSet, NewId), KV_ROW_COLUMN(StkSet, OldId),
         KV_ROW_COLUMN(StkSet, OpStkVal), KV_ROW_COLUMN(StkSet, OpStkValBS), KV_ROW_COLUMN(StkSet, ClStkVal),
         KV_ROW_COLUMN(StkSet, Prof)}};
    return t;
}

template <>
const Table<StkSet1>& TableOf<StkSet1>() {
    // There is no serial column, so the lines come in key order.
    static const Table<StkSet1> t{"StkSet1",
                                  {KV_ROW_COLUMN(StkSet1, StkSet1Id), KV_ROW_COLUMN(StkSet1, StkSetId),
                                   KV_ROW_COLUMN(StkSet1, ActId), KV_ROW_COLUMN(StkSet1, Amt)},
                                  "StkSetId",
                                  "StkSet1Id"};
    return t;
}

}  // namespace rows::detail

namespace rows {

std::optional<StkSet> FindStkSet(const db::Connection& cnSet, int newId, int oldId) {
    db::Recordset rs;
    // Fetches only the lowest matching key; Load then reads the row, so the column list stays in
    // TableOf alone.
    rs.Open(cnSet, "SELECT StkSetId FROM StkSet WHERE NewId = ? AND OldId = ? ORDER BY StkSetId LIMIT 1",
            {newId, oldId});
    // No row for the pair is an ordinary outcome, given as nullopt and not as an error.
    if (rs.Eof()) return std::nullopt;
    return Load<StkSet>(cnSet, static_cast<long>(rs[0].ToLong()));
}

}  // namespace rows

KV_ROW_OPERATIONS(rows::StkSet);
KV_LINE_ROW_OPERATIONS(rows::StkSet1);
