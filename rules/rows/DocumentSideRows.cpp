/*
 * Ties five kinds of document side row to their tables and generates their load and save
 * operations. Each TableOf specialization names the table, its columns, the column holding the
 * document key and the sort order. These stand before the KV_LINE_ROW_OPERATIONS lines, because a
 * template must be specialized before its first use. The functions at the end work on Ex1 by table
 * and column name instead of through the struct.
 */
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/Rekeying.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

// The document key of a duty line is ExTrnId, not SPId as in most side tables. Lines sort by
// ExSrNo and ties by Ex1Id: (ExSrNo 2, Ex1Id 7), (1, 9), (1, 8) come out as Ex1Id 8, 9, 7.
template <>
const Table<Ex1>& TableOf<Ex1>() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The two strings after the columns go by position, key column first and then
    // sort order.
    static const Table<Ex1> t{
        "Ex1",
        {KV_ROW_COLUMN(Ex1, Ex1Id),     KV_ROW_COLUMN(Ex1, NewId),    KV_ROW_COLUMN(Ex1, OldId),
         KV_ROW_COLUMN(Ex1, LocId),     KV_ROW_COLUMN(Ex1, CostId),   KV_ROW_COLUMN(Ex1, DocType),
         KV_ROW_COLUMN(Ex1, ExSrNo),    KV_ROW_COLUMN(Ex1, ExDocId),  KV_ROW_COLUMN(Ex1, ExTrnId),
         KV_ROW_COLUMN(Ex1, ExDocPref), KV_ROW_COLUMN(Ex1, ExDocNo),  KV_ROW_COLUMN(Ex1, ExDocDate),
         KV_ROW_COLUMN(Ex1, ExPrdId),   KV_ROW_COLUMN(Ex1, IsPay),    KV_ROW_COLUMN(Ex1, ExActId),
         KV_ROW_COLUMN(Ex1, ExQty),     KV_ROW_COLUMN(Ex1, ExUnitId), KV_ROW_COLUMN(Ex1, Rate),
         KV_ROW_COLUMN(Ex1, AssVal),    KV_ROW_COLUMN(Ex1, ExRate),   KV_ROW_COLUMN(Ex1, ExAmt),
         KV_ROW_COLUMN(Ex1, ETRate),    KV_ROW_COLUMN(Ex1, ETAmt),    KV_ROW_COLUMN(Ex1, HERate),
         KV_ROW_COLUMN(Ex1, HEAmt),     KV_ROW_COLUMN(Ex1, ExExt),    KV_ROW_COLUMN(Ex1, FrDocPref),
         KV_ROW_COLUMN(Ex1, ToDocPref), KV_ROW_COLUMN(Ex1, FrDocNo),  KV_ROW_COLUMN(Ex1, ToDocNo),
         KV_ROW_COLUMN(Ex1, FrDate),    KV_ROW_COLUMN(Ex1, ToDate)},
        "ExTrnId",
        "ExSrNo, Ex1Id"};
    return t;
}

template <>
const Table<SPPrdDet>& TableOf<SPPrdDet>() {
    // Loading by SPId brings the texts of the whole document at once; SPDetId in each row then
    // tells which line a text belongs to.
    static const Table<SPPrdDet> t{
        "SPPrdDet",
        {KV_ROW_COLUMN(SPPrdDet, SPPrdDetId), KV_ROW_COLUMN(SPPrdDet, SPId), KV_ROW_COLUMN(SPPrdDet, SPDetId),
         KV_ROW_COLUMN(SPPrdDet, PrdId), KV_ROW_COLUMN(SPPrdDet, PrdDet), KV_ROW_COLUMN(SPPrdDet, SrNo)},
        "SPId",
        "SrNo, SPPrdDetId"};
    return t;
}

template <>
const Table<SpFldDet>& TableOf<SpFldDet>() {
    // Sorted by the field's id, so values come in field order whatever order they were saved in.
    static const Table<SpFldDet> t{"SpFldDet",
                                   {KV_ROW_COLUMN(SpFldDet, SpFldDetId), KV_ROW_COLUMN(SpFldDet, SPId),
                                    KV_ROW_COLUMN(SpFldDet, SPFldDocType), KV_ROW_COLUMN(SpFldDet, SPFldId),
                                    KV_ROW_COLUMN(SpFldDet, SpFldVal), KV_ROW_COLUMN(SpFldDet, SpFldDocId)},
                                   "SPId",
                                   "SPFldId, SpFldDetId"};
    return t;
}

template <>
const Table<SPBOCI>& TableOf<SPBOCI>() {
    // The key column is spelt SPid here, both as the member and in the string; the two must agree.
    static const Table<SPBOCI> t{
        "SPBOCI",
        {KV_ROW_COLUMN(SPBOCI, SPBOCIId), KV_ROW_COLUMN(SPBOCI, SPid), KV_ROW_COLUMN(SPBOCI, NewId),
         KV_ROW_COLUMN(SPBOCI, OldId), KV_ROW_COLUMN(SPBOCI, LocId), KV_ROW_COLUMN(SPBOCI, DocId),
         KV_ROW_COLUMN(SPBOCI, DocPref), KV_ROW_COLUMN(SPBOCI, DocNo), KV_ROW_COLUMN(SPBOCI, ActId),
         KV_ROW_COLUMN(SPBOCI, BOCIId)},
        "SPid",
        "SPBOCIId"};
    return t;
}

template <>
const Table<SP1>& TableOf<SP1>() {
    // Nothing here limits a document to one row, so SP1Id gives a fixed order should there be
    // several.
    static const Table<SP1> t{
        "SP1",
        {KV_ROW_COLUMN(SP1, SP1Id), KV_ROW_COLUMN(SP1, SPId), KV_ROW_COLUMN(SP1, F1Rate),
         KV_ROW_COLUMN(SP1, F1Val), KV_ROW_COLUMN(SP1, F2Rate), KV_ROW_COLUMN(SP1, F2Val),
         KV_ROW_COLUMN(SP1, F3Rate), KV_ROW_COLUMN(SP1, F3Val), KV_ROW_COLUMN(SP1, F4Rate),
         KV_ROW_COLUMN(SP1, F4Val)},
        "SPId",
        "SP1Id"};
    return t;
}

}  // namespace rows::detail

// Stands at global scope, hence the qualified names.
KV_LINE_ROW_OPERATIONS(rows::Ex1);
KV_LINE_ROW_OPERATIONS(rows::SPPrdDet);
KV_LINE_ROW_OPERATIONS(rows::SpFldDet);
KV_LINE_ROW_OPERATIONS(rows::SPBOCI);
KV_LINE_ROW_OPERATIONS(rows::SP1);

namespace rows {

// The duty lines follow their product, or the bill's next edit would add a second one.
void MoveDutyProduct(db::Connection& cnTrn, long long from, long long to, Kinds kinds) {
    // MoveKey takes the new key before the old one, the reverse of this function's own parameters:
    // from 5, to 9 is passed on as 9, 5. The condition limits the move to lines whose ExDocId is
    // among kinds.
    MoveKey(cnTrn, "Ex1", "ExPrdId", "ExPrdId", to, from, "ExDocId IN ({kinds})", kinds);
}

void MoveDutyAccount(db::Connection& cnTrn, long long from, long long to) {
    // Again new key before old. No condition is given, so lines of every document kind move to the
    // new account.
    MoveKey(cnTrn, "Ex1", "ExActId", "ExActId", to, from);
}

void EmptyDuty(db::Connection& cnTrn) { EmptyTable(cnTrn, "Ex1"); }

}  // namespace rows
