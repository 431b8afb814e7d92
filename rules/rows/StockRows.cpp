/*
 * Describes the two pairs of stock tables, each a head and its lines, and instantiates their row
 * operations. The functions at the end change keys or clear whole tables through MoveKey and
 * EmptyTable, without loading any rows.
 */
#include "rules/rows/StockRows.h"
#include "rules/rows/Rekeying.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<SF1>& TableOf<SF1>() {
    static const Table<SF1> t{
        "SF1",
        {KV_ROW_COLUMN(SF1, SF1Id), KV_ROW_COLUMN(SF1, DocPrefix), KV_ROW_COLUMN(SF1, DocNo),
         KV_ROW_COLUMN(SF1, NewID), KV_ROW_COLUMN(SF1, OldId), KV_ROW_COLUMN(SF1, LocId),
         KV_ROW_COLUMN(SF1, SManId), KV_ROW_COLUMN(SF1, GdnId), KV_ROW_COLUMN(SF1, SttsId),
         KV_ROW_COLUMN(SF1, DocId), KV_ROW_COLUMN(SF1, DocDate), KV_ROW_COLUMN(SF1, PartyId),
         KV_ROW_COLUMN(SF1, LinkId), KV_ROW_COLUMN(SF1, UserId), KV_ROW_COLUMN(SF1, CostId),
         KV_ROW_COLUMN(SF1, SF1Ext)}};
    return t;
}

template <>
const Table<SF2>& TableOf<SF2>() {
    // Lines sharing an SrNo fall back to key order, so repeated loads give the same sequence.
    static const Table<SF2> t{
        "SF2",
        {KV_ROW_COLUMN(SF2, SF2Id), KV_ROW_COLUMN(SF2, SF1Id), KV_ROW_COLUMN(SF2, SrNo),
         KV_ROW_COLUMN(SF2, PrdId), KV_ROW_COLUMN(SF2, Qty), KV_ROW_COLUMN(SF2, UnitId),
         KV_ROW_COLUMN(SF2, Rate), KV_ROW_COLUMN(SF2, SF2Ext), KV_ROW_COLUMN(SF2, BatchSize),
         KV_ROW_COLUMN(SF2, BasQty), KV_ROW_COLUMN(SF2, BasRate), KV_ROW_COLUMN(SF2, PGdnId)},
        "SF1Id",
        "SrNo, SF2Id"};
    return t;
}

template <>
const Table<PSF1>& TableOf<PSF1>() {
    static const Table<PSF1> t{
        "PSF1",
        {KV_ROW_COLUMN(PSF1, PSF1Id), KV_ROW_COLUMN(PSF1, DocPrefix), KV_ROW_COLUMN(PSF1, DocNo),
         KV_ROW_COLUMN(PSF1, NewID), KV_ROW_COLUMN(PSF1, OldId), KV_ROW_COLUMN(PSF1, LocId),
         KV_ROW_COLUMN(PSF1, SManId), KV_ROW_COLUMN(PSF1, GdnId), KV_ROW_COLUMN(PSF1, SttsId),
         KV_ROW_COLUMN(PSF1, DocId), KV_ROW_COLUMN(PSF1, DocDate), KV_ROW_COLUMN(PSF1, PartyId),
         KV_ROW_COLUMN(PSF1, LinkId), KV_ROW_COLUMN(PSF1, UserId), KV_ROW_COLUMN(PSF1, CostId),
         KV_ROW_COLUMN(PSF1, PSF1Ext)}};
    return t;
}

template <>
const Table<PSF2>& TableOf<PSF2>() {
    // Shorter than SF2: the columns end at BatchSize, so the two descriptions cannot stand in for
    // each other.
    static const Table<PSF2> t{
        "PSF2",
        {KV_ROW_COLUMN(PSF2, PSF2Id), KV_ROW_COLUMN(PSF2, PSF1Id), KV_ROW_COLUMN(PSF2, SrNo),
         KV_ROW_COLUMN(PSF2, PrdId), KV_ROW_COLUMN(PSF2, Qty), KV_ROW_COLUMN(PSF2, UnitId),
         KV_ROW_COLUMN(PSF2, Rate), KV_ROW_COLUMN(PSF2, PSF2Ext), KV_ROW_COLUMN(PSF2, BatchSize)},
        "PSF1Id",
        "SrNo, PSF2Id"};
    return t;
}

}  // namespace rows::detail

KV_ROW_OPERATIONS(rows::SF1);
KV_LINE_ROW_OPERATIONS(rows::SF2);
KV_ROW_OPERATIONS(rows::PSF1);
KV_LINE_ROW_OPERATIONS(rows::PSF2);

namespace rows {

// A stock line has no DocId, so the kinds are tested on its header through the subquery. Moving
// product 10 to 25 for kinds 3 and 7 binds 25, 10, 3, 7. Without kinds MoveKey drops the
// restriction and moves the product on every SF2 line.
void MoveStockProduct(db::Connection& cnTrn, long long from, long long to, Kinds kinds) {
    MoveKey(cnTrn, "SF2", "PrdId", "PrdId", to, from,
            "SF1Id IN (SELECT SF1Id FROM SF1 WHERE DocId IN ({kinds}))", kinds);
}

void MoveStockParty(db::Connection& cnTrn, long long from, long long to) {
    MoveKey(cnTrn, "SF1", "PartyId", "PartyId", to, from);
}

// Each table is checked for by itself, so a file without some of them still has the others
// emptied.
void EmptyStock(db::Connection& cnTrn) {
    for (const char* t : {"SF1", "SF2", "PSF1", "PSF2"}) EmptyTable(cnTrn, t);
}

}  // namespace rows
