/*
 * Describes the two hundi tables to the generic row functions, which load, insert and delete
 * Hundi1 and Hundi2 structs by these column lists. Each list is built once, on first use, and
 * shared afterwards.
 */
#include "vouchers/HundiRows.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<Hundi1>& TableOf<Hundi1>() {
    static const Table<Hundi1> t{
        "Hundi1",
        {KV_ROW_COLUMN(Hundi1, Hundi1Id), KV_ROW_COLUMN(Hundi1, NewId), KV_ROW_COLUMN(Hundi1, OldId),
         KV_ROW_COLUMN(Hundi1, LocId), KV_ROW_COLUMN(Hundi1, GdnId), KV_ROW_COLUMN(Hundi1, DocPref),
         KV_ROW_COLUMN(Hundi1, DocNo), KV_ROW_COLUMN(Hundi1, DocDate), KV_ROW_COLUMN(Hundi1, ActId1),
         KV_ROW_COLUMN(Hundi1, ActId2)}};
    return t;
}

template <>
const Table<Hundi2>& TableOf<Hundi2>() {
    // Unlike Hundi1, this table also names the column that ties a row to its hundi and the key
    // that gives the order of saving.
    static const Table<Hundi2> t{
        "Hundi2",
        {KV_ROW_COLUMN(Hundi2, Hundi2Id), KV_ROW_COLUMN(Hundi2, Hundi1Id), KV_ROW_COLUMN(Hundi2, SrNo),
         KV_ROW_COLUMN(Hundi2, DocId), KV_ROW_COLUMN(Hundi2, DocPref), KV_ROW_COLUMN(Hundi2, DocNo),
         KV_ROW_COLUMN(Hundi2, DocDate), KV_ROW_COLUMN(Hundi2, DocAmt), KV_ROW_COLUMN(Hundi2, SPid),
         KV_ROW_COLUMN(Hundi2, PONo)},
        "Hundi1Id",
        "Hundi2Id"};
    return t;
}

}  // namespace rows::detail

KV_ROW_OPERATIONS(rows::Hundi1);
KV_LINE_ROW_OPERATIONS(rows::Hundi2);
