/*
 * Reads saved orders, schedules and amendments into lists of OrderPick for the user to choose
 * from. Each list is sorted by prefix, then number, with the key last so that equal numbers keep a
 * fixed order. Only the order list fills in the party.
 */
#include "orders/OrderSearch.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace orders {

namespace {

// A null or empty date gives no date, so ToDate is never asked to read a blank.
std::optional<kv::Date> PickDate(db::Recordset& rs, const char* field) {
    if (rs[field].IsNull() || rs[field].ToString().empty()) return std::nullopt;
    return rs[field].ToDate();
}

}  // namespace

std::vector<OrderPick> OrdersToPick(const document::DocFiles& files, const document::DocScope& scope,
                                    int docId, bool openOnly) {
    // Orders and accounts lie in two files: one read over the year file with
    // the master attached, on a connection of its own so the shared one stays as it is.
    db::Connection cn;
    // The attached master belongs to this local connection and goes away with it when the function
    // returns.
    cn.Open(files.cnTrn.Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {files.cnMst.Path()});
    // The left join keeps an order whose account is missing from the master; it is listed with an
    // empty party.
    std::string sql =
        "SELECT o.SPOrdId, o.DocPref, o.DocNo, o.DocDate, a.ActName FROM SPOrd o "
        "LEFT JOIN mst.ActMst a ON a.ActId = o.ActId WHERE o.NewID = ? AND o.OldId = ? AND o.DocId = ?";
    // SaveOrder writes "1" for an open order and "2" for any other.
    if (openOnly) sql += " AND o.OrdIsOpen = '1'";
    sql += " ORDER BY o.DocPref, o.DocNo, o.SPOrdId";
    std::vector<OrderPick> found;
    db::Recordset rs;
    for (rs.Open(cn, sql, {scope.newId, scope.oldId, docId}); !rs.Eof(); rs.MoveNext())
        found.push_back({.key = static_cast<long>(rs["SPOrdId"].ToLong()),
                         .docPref = rs["DocPref"].ToString(),
                         .docNo = static_cast<long>(rs["DocNo"].ToDouble()),
                         .date = PickDate(rs, "DocDate"),
                         .party = rs["ActName"].IsNull() ? std::string() : rs["ActName"].ToString()});
    return found;
}

// The scope is tested on the order a schedule belongs to, so a schedule whose order is gone drops
// out of the list. The kind is the schedule's own DocId.
std::vector<OrderPick> SchedulesToPick(const db::Connection& cnTrn, const document::DocScope& scope,
                                       int docId) {
    std::vector<OrderPick> found;
    db::Recordset rs;
    for (rs.Open(
             cnTrn,
             "SELECT s.SpOrdSchId, s.SchPref, s.SchNo, s.SchDate FROM SPOrdSch s JOIN SPOrd o ON o.SPOrdId = "
             "s.SPOrdId WHERE o.NewID = ? AND o.OldId = ? AND s.DocId = ? ORDER BY s.SchPref, s.SchNo, "
             "s.SpOrdSchId",
             {scope.newId, scope.oldId, docId});
         !rs.Eof(); rs.MoveNext())
        found.push_back({.key = static_cast<long>(rs["SpOrdSchId"].ToLong()),
                         .docPref = rs["SchPref"].IsNull() ? std::string() : rs["SchPref"].ToString(),
                         .docNo = static_cast<long>(rs["SchNo"].ToDouble()),
                         .date = PickDate(rs, "SchDate")});
    return found;
}

// Selects by kind alone and takes no scope; the party stays empty.
std::vector<OrderPick> AmendmentsToPick(const db::Connection& cnTrn, int docId) {
    std::vector<OrderPick> found;
    db::Recordset rs;
    for (rs.Open(cnTrn,
                 "SELECT SPOAId, AmdPref, AmdNo, AmdDate FROM SPOA WHERE DocId = ? ORDER BY AmdPref, AmdNo, "
                 "SPOAId",
                 {docId});
         !rs.Eof(); rs.MoveNext())
        found.push_back({.key = static_cast<long>(rs["SPOAId"].ToLong()),
                         .docPref = rs["AmdPref"].ToString(),
                         .docNo = static_cast<long>(rs["AmdNo"].ToDouble()),
                         .date = PickDate(rs, "AmdDate")});
    return found;
}

}  // namespace orders
