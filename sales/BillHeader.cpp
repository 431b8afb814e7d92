#include "sales/BillHeader.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace sales {

long NextBillNo(const db::Connection& cnTrn, int newId, int oldId, int docId, const std::string& prefix) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT max(DocNo) FROM SP WHERE NewID = ? AND OldId = ? AND DocId = ? AND "
            "upper(trim(DocPref)) = upper(trim(?))",
            {newId, oldId, docId, prefix});
    return rs.Eof() || rs[0].IsNull() ? 1 : static_cast<long>(rs[0].ToLong()) + 1;
}

bool BillNoTaken(const db::Connection& cnTrn, int newId, int oldId, int docId, const std::string& prefix,
                 long docNo) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT 1 FROM SP WHERE NewID = ? AND OldId = ? AND DocId = ? AND upper(trim(DocPref)) = "
            "upper(trim(?)) AND DocNo = ? LIMIT 1",
            {newId, oldId, docId, prefix, static_cast<std::int64_t>(docNo)});
    return !rs.Eof();
}

std::optional<NewestBill> FindNewestBill(const db::Connection& cnTrn, int newId, int oldId, int docId) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT DocPref, NatRmvId FROM SP WHERE NewID = ? AND OldId = ? AND DocId = ? "
            "ORDER BY DocDate DESC, SPId DESC LIMIT 1",
            {newId, oldId, docId});
    if (rs.Eof()) return std::nullopt;
    return NewestBill{rs[0].ToString(), static_cast<long>(rs[1].ToLong())};
}

std::vector<std::string> BillTexts(const db::Connection& cnTrn, int newId, int oldId, const char* column) {
    std::vector<std::string> texts;
    db::Recordset rs;
    for (rs.Open(cnTrn,
                 std::string("SELECT DISTINCT ") + column + " FROM SP WHERE NewID = ? AND OldId = ? AND " +
                     column + " IS NOT NULL ORDER BY 1",
                 {newId, oldId});
         !rs.Eof(); rs.MoveNext())
        texts.push_back(rs[0].ToString());
    return texts;
}

}  // namespace sales
