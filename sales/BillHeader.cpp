#include "sales/BillHeader.h"

#include "docs/DocNumbers.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace sales {

std::optional<NewestBill> FindNewestBill(const db::Connection& cnTrn, int newId, int oldId, int docId) {
    const auto newest = docs::FindNewestDoc(cnTrn, docs::SPDocs(newId, oldId, docId));
    if (!newest) return std::nullopt;
    return NewestBill{newest->prefix,
                      db::QueryKey(cnTrn, "SELECT NatRmvId FROM SP WHERE SPId = ?", {newest->key})};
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
