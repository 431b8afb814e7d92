/*
 * Takes the newest document of a kind from the shared search, then reads that bill's NatRmvId by
 * its key; a kind without bills gives nullopt before the second query.
 */
#include "sales/BillHeader.h"

#include "document/core/DocNumbers.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace sales {

std::optional<NewestBill> FindNewestBill(const db::Connection& cnTrn, int newId, int oldId, int docId) {
    const auto newest = document::FindNewestDoc(cnTrn, document::SPDocs(newId, oldId, docId));
    if (!newest) return std::nullopt;
    return NewestBill{newest->prefix,
                      db::QueryKey(cnTrn, "SELECT NatRmvId FROM SP WHERE SPId = ?", {newest->key})};
}

}  // namespace sales
