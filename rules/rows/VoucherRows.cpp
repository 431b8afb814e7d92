/*
 * Describes the voucher tables and CommEnt, and instantiates their row operations. File1 is the
 * head, and File2, File3 and File4 are each read and deleted by File1Id. The functions at the end
 * work on whole tables by SQL: one moves an account key column by column, the other empties the
 * four voucher tables.
 */
#include "rules/rows/VoucherRows.h"
#include "rules/rows/Rekeying.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<File1>& TableOf<File1>() {
    static const Table<File1> t{
        "File1",
        {KV_ROW_COLUMN(File1, File1Id),   KV_ROW_COLUMN(File1, DocId),     KV_ROW_COLUMN(File1, DocPref),
         KV_ROW_COLUMN(File1, DocNo),     KV_ROW_COLUMN(File1, NewId),     KV_ROW_COLUMN(File1, OldId),
         KV_ROW_COLUMN(File1, SttsId),    KV_ROW_COLUMN(File1, SManId),    KV_ROW_COLUMN(File1, LocId),
         KV_ROW_COLUMN(File1, DocDate),   KV_ROW_COLUMN(File1, DocTime),   KV_ROW_COLUMN(File1, GrpId),
         KV_ROW_COLUMN(File1, ActId),     KV_ROW_COLUMN(File1, ActEffect), KV_ROW_COLUMN(File1, DocAmt),
         KV_ROW_COLUMN(File1, DocRmk),    KV_ROW_COLUMN(File1, ChqNo),     KV_ROW_COLUMN(File1, ChqDate),
         KV_ROW_COLUMN(File1, DrawnBank), KV_ROW_COLUMN(File1, LnId),      KV_ROW_COLUMN(File1, LinkId),
         KV_ROW_COLUMN(File1, UserId),    KV_ROW_COLUMN(File1, File1Ext),  KV_ROW_COLUMN(File1, CostId)}};
    return t;
}

template <>
const Table<File2>& TableOf<File2>() {
    // With no serial column, the lines come in key order, so the order in which keys are handed
    // out is the order in which lines are read back.
    static const Table<File2> t{
        "File2",
        {KV_ROW_COLUMN(File2, File2Id), KV_ROW_COLUMN(File2, File1Id), KV_ROW_COLUMN(File2, GrpId),
         KV_ROW_COLUMN(File2, ActId), KV_ROW_COLUMN(File2, ActEffect), KV_ROW_COLUMN(File2, Amt),
         KV_ROW_COLUMN(File2, ChqNo), KV_ROW_COLUMN(File2, ChqDate), KV_ROW_COLUMN(File2, DrawnBank),
         KV_ROW_COLUMN(File2, DocRmk), KV_ROW_COLUMN(File2, File2Ext), KV_ROW_COLUMN(File2, ACostId)},
        "File1Id",
        "File2Id"};
    return t;
}

template <>
const Table<File3>& TableOf<File3>() {
    // A row carries both its line's key and its voucher's. The header is File1Id, so LoadOf
    // returns the rows of all the voucher's lines at once, and File2Id tells which line each
    // belongs to.
    static const Table<File3> t{
        "File3",
        {KV_ROW_COLUMN(File3, File3Id), KV_ROW_COLUMN(File3, File2Id), KV_ROW_COLUMN(File3, File1Id),
         KV_ROW_COLUMN(File3, PersId), KV_ROW_COLUMN(File3, ActEffect), KV_ROW_COLUMN(File3, Amt),
         KV_ROW_COLUMN(File3, ChqNo), KV_ROW_COLUMN(File3, ChqDate), KV_ROW_COLUMN(File3, DrawnBank),
         KV_ROW_COLUMN(File3, File3Ext)},
        "File1Id",
        "File3Id"};
    return t;
}

template <>
const Table<File4>& TableOf<File4>() {
    static const Table<File4> t{"File4",
                                {KV_ROW_COLUMN(File4, File4Id), KV_ROW_COLUMN(File4, File1Id),
                                 KV_ROW_COLUMN(File4, Note), KV_ROW_COLUMN(File4, Nos)},
                                "File1Id",
                                "File4Id"};
    return t;
}

template <>
const Table<CommEnt>& TableOf<CommEnt>() {
    // Names no header, so it gets the head operations only.
    static const Table<CommEnt> t{"CommEnt",
                                  {KV_ROW_COLUMN(CommEnt, CommEntId), KV_ROW_COLUMN(CommEnt, CommDate),
                                   KV_ROW_COLUMN(CommEnt, Commission)}};
    return t;
}

}  // namespace rows::detail

KV_ROW_OPERATIONS(rows::File1);
KV_LINE_ROW_OPERATIONS(rows::File2);
KV_LINE_ROW_OPERATIONS(rows::File3);
KV_LINE_ROW_OPERATIONS(rows::File4);
KV_ROW_OPERATIONS(rows::CommEnt);

namespace rows {

// Each column is matched on its own value, so a row may change in one column and keep the others.
// The steps make up one change and rely on the caller's transaction to hold together.
void MoveVoucherAccount(db::Connection& cnTrn, long long from, long long to, const db::Value& group) {
    MoveKey(cnTrn, "File1", "SManId", "SManId", to, from);
    MoveKey(cnTrn, "File1", "DrawnBank", "DrawnBank", to, from);
    // Must run before ActId moves, because the rows are found by their old ActId. Moving 10 to 25
    // with group 4 first sets GrpId 4 where ActId is 10, then turns those into 25. The other way
    // round, no row would still have 10 and the group would stay as it was. Rows already on 25
    // keep their group.
    MoveKey(cnTrn, "File1", "GrpId", "ActId", group, from);
    MoveKey(cnTrn, "File1", "ActId", "ActId", to, from);
    // The same order holds for the lines: group first, then key.
    MoveKey(cnTrn, "File2", "GrpId", "ActId", group, from);
    MoveKey(cnTrn, "File2", "ActId", "ActId", to, from);
    MoveKey(cnTrn, "File2", "DrawnBank", "DrawnBank", to, from);
    MoveKey(cnTrn, "File3", "PersId", "PersId", to, from);
    MoveKey(cnTrn, "File3", "DrawnBank", "DrawnBank", to, from);
}

void EmptyVouchers(db::Connection& cnTrn) {
    for (const char* t : {"File1", "File2", "File3", "File4"}) EmptyTable(cnTrn, t);
}

}  // namespace rows
