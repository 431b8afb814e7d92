/*
 * Ties the PLA movements, the excise credit openings and the party percentages to their tables.
 * None of the three hangs on a document as a set of lines, so their descriptions stop after the
 * columns and they take KV_ROW_OPERATIONS instead of the line variant. The descriptions must come
 * before those macros, which use them.
 */
#include "rules/rows/ExciseRows.h"

#include "rules/rows/Rekeying.h"
#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<PLA>& TableOf<PLA>() {
    // Credits and debits are separate columns of one table, so a deposit and a payment are both
    // rows here and differ by which amounts are filled.
    static const Table<PLA> t{
        "PLA", {KV_ROW_COLUMN(PLA, PLAId),   KV_ROW_COLUMN(PLA, Ex1Id),     KV_ROW_COLUMN(PLA, NewId),
                KV_ROW_COLUMN(PLA, OldId),   KV_ROW_COLUMN(PLA, LocId),     KV_ROW_COLUMN(PLA, CostId),
                KV_ROW_COLUMN(PLA, PLASrNo), KV_ROW_COLUMN(PLA, PLADate),   KV_ROW_COLUMN(PLA, DocType),
                KV_ROW_COLUMN(PLA, CrAmtEX), KV_ROW_COLUMN(PLA, CrAmtET),   KV_ROW_COLUMN(PLA, CrAmtHe),
                KV_ROW_COLUMN(PLA, DrAmtEX), KV_ROW_COLUMN(PLA, DrAmtET),   KV_ROW_COLUMN(PLA, DrAmtHe),
                KV_ROW_COLUMN(PLA, File1Id), KV_ROW_COLUMN(PLA, FrDocPref), KV_ROW_COLUMN(PLA, ToDocPref),
                KV_ROW_COLUMN(PLA, FrDocNo), KV_ROW_COLUMN(PLA, ToDocNo),   KV_ROW_COLUMN(PLA, FrDate),
                KV_ROW_COLUMN(PLA, ToDate)}};
    return t;
}

template <>
const Table<ExOpBal>& TableOf<ExOpBal>() {
    static const Table<ExOpBal> t{
        "ExOpBal",
        {KV_ROW_COLUMN(ExOpBal, ExOpBalId), KV_ROW_COLUMN(ExOpBal, NewId), KV_ROW_COLUMN(ExOpBal, OldId),
         KV_ROW_COLUMN(ExOpBal, LocId), KV_ROW_COLUMN(ExOpBal, CostId), KV_ROW_COLUMN(ExOpBal, OpDate),
         KV_ROW_COLUMN(ExOpBal, ExAmt), KV_ROW_COLUMN(ExOpBal, ETAmt), KV_ROW_COLUMN(ExOpBal, HECessAmt)}};
    return t;
}

template <>
const Table<PrtyWEx>& TableOf<PrtyWEx>() {
    // This table has no OldId, unlike the other two. It lies in the company master file, so its
    // rows need a connection to that file, not to the year file.
    static const Table<PrtyWEx> t{
        "PrtyWEx",
        {KV_ROW_COLUMN(PrtyWEx, PrtyWExId), KV_ROW_COLUMN(PrtyWEx, NewId), KV_ROW_COLUMN(PrtyWEx, LocId),
         KV_ROW_COLUMN(PrtyWEx, DefDate), KV_ROW_COLUMN(PrtyWEx, ActId), KV_ROW_COLUMN(PrtyWEx, MRPPer)}};
    return t;
}

}  // namespace rows::detail

KV_ROW_OPERATIONS(rows::PLA);
KV_ROW_OPERATIONS(rows::ExOpBal);
KV_ROW_OPERATIONS(rows::PrtyWEx);

namespace rows {

// Takes deposits and payments alike, since both lie in this one table.
void EmptyPla(db::Connection& cnTrn) { EmptyTable(cnTrn, "PLA"); }

}  // namespace rows
