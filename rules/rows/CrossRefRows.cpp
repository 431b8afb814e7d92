/*
 * Maps the two cross-reference row types to their tables and empties those tables on request. Each
 * TableOf specialisation stands before the macro that makes the row operations, as a
 * specialisation must be declared before its first use.
 */
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/Rekeying.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<MdlsDefM>& TableOf<MdlsDefM>() {
    // Built on the first call and shared afterwards. The last two names are the column holding the
    // document's key and the load order.
    static const Table<MdlsDefM> t{
        "MdlsDefM",
        {KV_ROW_COLUMN(MdlsDefM, MdlDefMId), KV_ROW_COLUMN(MdlsDefM, MdlId),
         KV_ROW_COLUMN(MdlsDefM, MdlEntType), KV_ROW_COLUMN(MdlsDefM, MdlFrDate),
         KV_ROW_COLUMN(MdlsDefM, MdlToDate), KV_ROW_COLUMN(MdlsDefM, MdlFrTrnId),
         KV_ROW_COLUMN(MdlsDefM, MdlToTrnId), KV_ROW_COLUMN(MdlsDefM, EngnId),
         KV_ROW_COLUMN(MdlsDefM, EngnDat), KV_ROW_COLUMN(MdlsDefM, EngnEntType),
         KV_ROW_COLUMN(MdlsDefM, EngnFrTrnId), KV_ROW_COLUMN(MdlsDefM, EngnToTrnId)},
        "MdlFrTrnId",
        "MdlDefMId"};
    return t;
}

template <>
const Table<System>& TableOf<System>() {
    // Rows are found by the source document's key, not by that of the generated one.
    static const Table<System> t{
        "System",
        {KV_ROW_COLUMN(System, SystemId), KV_ROW_COLUMN(System, ScrType), KV_ROW_COLUMN(System, ScrId),
         KV_ROW_COLUMN(System, ScrDocId), KV_ROW_COLUMN(System, DstType), KV_ROW_COLUMN(System, DstId),
         KV_ROW_COLUMN(System, DstDocId), KV_ROW_COLUMN(System, SysExt)},
        "ScrId",
        "SystemId"};
    return t;
}

}  // namespace rows::detail

KV_LINE_ROW_OPERATIONS(rows::MdlsDefM);
KV_LINE_ROW_OPERATIONS(rows::System);

namespace rows {

// No company or document is passed, so both tables are emptied whole.
void EmptyCrossRefs(db::Connection& cnTrn) {
    EmptyTable(cnTrn, "MdlsDefM");
    EmptyTable(cnTrn, "System");
}

}  // namespace rows
