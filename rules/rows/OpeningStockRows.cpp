/*
 * Describes the two opening stock tables from one shared column list, so a change to the common
 * layout is made once. OpeningTable puts a table's own key in front of the shared columns, and
 * OpStk then adds its three extra ones. The operations follow, and after them functions that rekey
 * or clear the store's table directly.
 */
#include "rules/rows/OpeningStockRows.h"
#include "rules/rows/Rekeying.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

namespace {

// The shared columns after the key, in the tables' order.
template <class Row>
std::vector<Column<Row>> SharedColumns() {
    // Row is the table's own struct, though the members come from OpeningStockRow, so the columns
    // have the type that Table<Row> needs.
    return {KV_ROW_COLUMN(Row, NewId),   KV_ROW_COLUMN(Row, OldId),   KV_ROW_COLUMN(Row, LocId),
            KV_ROW_COLUMN(Row, GdnId),   KV_ROW_COLUMN(Row, DocId),   KV_ROW_COLUMN(Row, SrNo),
            KV_ROW_COLUMN(Row, ActId),   KV_ROW_COLUMN(Row, PrdId),   KV_ROW_COLUMN(Row, Qty),
            KV_ROW_COLUMN(Row, UnitId),  KV_ROW_COLUMN(Row, Rate),    KV_ROW_COLUMN(Row, RefId),
            KV_ROW_COLUMN(Row, Rmk),     KV_ROW_COLUMN(Row, PrdExt1), KV_ROW_COLUMN(Row, PrdExt2),
            KV_ROW_COLUMN(Row, PrdExt3), KV_ROW_COLUMN(Row, PrdExt4), KV_ROW_COLUMN(Row, PrdExt5),
            KV_ROW_COLUMN(Row, UserId),  KV_ROW_COLUMN(Row, Qty4),    KV_ROW_COLUMN(Row, UnitId1)};
}

// Builds the description by value so that the caller can still extend it: the key first, then the
// 21 shared columns.
template <class Row>
Table<Row> OpeningTable(const char* name, Column<Row> key) {
    Table<Row> t{name, {key}};
    for (auto& c : SharedColumns<Row>()) t.columns.push_back(c);
    return t;
}

}  // namespace

template <>
const Table<OpStk>& TableOf<OpStk>() {
    static const Table<OpStk> t = [] {
        // The lambda lets the table be extended before it becomes const. It runs once and gives 1
        // + 21 + 3 = 25 columns, against 22 for OpStkPrty.
        Table<OpStk> s = OpeningTable<OpStk>("OpStk", KV_ROW_COLUMN(OpStk, OpStkId));
        // The store's own columns beside the shared ones.
        for (auto c :
             {KV_ROW_COLUMN(OpStk, CostId), KV_ROW_COLUMN(OpStk, BasQty), KV_ROW_COLUMN(OpStk, BasRate)})
            s.columns.push_back(c);
        return s;
    }();
    return t;
}

template <>
const Table<OpStkPrty>& TableOf<OpStkPrty>() {
    static const Table<OpStkPrty> t =
        OpeningTable<OpStkPrty>("OpStkPrty", KV_ROW_COLUMN(OpStkPrty, OpStkPrtyId));
    return t;
}

}  // namespace rows::detail

namespace rows {

// Instantiates LoadWhere for both structs here, so that other sources can link to it. It has to
// follow the TableOf specializations.
template std::vector<OpStk> LoadWhere<OpStk>(const db::Connection&, const std::string&, const db::Params&);
template std::vector<OpStkPrty> LoadWhere<OpStkPrty>(const db::Connection&, const std::string&,
                                                     const db::Params&);

}  // namespace rows

KV_ROW_OPERATIONS(rows::OpStk);
KV_ROW_OPERATIONS(rows::OpStkPrty);

namespace rows {

void MoveOpeningStockProduct(db::Connection& cnTrn, long long from, long long to) {
    // The new key goes before the old one in MoveKey.
    MoveKey(cnTrn, "OpStk", "PrdId", "PrdId", to, from);
}

void EmptyOpeningStock(db::Connection& cnTrn) { EmptyTable(cnTrn, "OpStk"); }

void EmptyOpeningStockOf(db::Connection& cnTrn, std::int16_t newId) {
    // Deletes the rows of one NewId and leaves the others, where EmptyOpeningStock clears the
    // table. newId has 16 bits, so it must lie between -32768 and 32767.
    cnTrn.Execute("DELETE FROM OpStk WHERE NewId = ?", {newId});
}

}  // namespace rows
