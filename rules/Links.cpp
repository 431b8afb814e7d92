#include "rules/Links.h"

#include <algorithm>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/Decimals.h"
#include "rules/Masters.h"

namespace {

int QtyDecimals(const db::Connection& cnMst, std::int64_t prdId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT PrdExt1 FROM PrdMst WHERE PrdId = ?", {static_cast<long long>(prdId)});
    if (rs.Eof()) return kMaxQtyDecimals;
    return std::min(ReadPrdExt1(rs[0].ToString()).qtyDecimals, kMaxQtyDecimals);
}

}  // namespace

double LinkPendingQty(const db::Connection& cnTrn, const db::Connection& cnMst, std::int64_t agQDefId,
                      std::string_view docClass, std::int64_t trnId, std::int64_t prdId) {
    const db::Params params = {static_cast<long long>(agQDefId), kv::Trim(docClass),
                               static_cast<long long>(trnId), static_cast<long long>(prdId)};
    db::Recordset rs;
    rs.Open(
        cnTrn,
        "SELECT COALESCE(SUM(LnkNew2.Qty), 0) FROM LnkNew1 INNER JOIN LnkNew2 ON LnkNew2.LnkNew1Id = "
        "LnkNew1.LnkNew1Id WHERE LnkNew1.AgQDefId = ? AND trim(LnkNew1.DocType) = ? AND LnkNew1.TrnId = ? "
        "AND LnkNew2.PrdId = ?",
        params);
    const double offered = rs[0].ToDouble();
    rs.Open(
        cnTrn,
        "SELECT COALESCE(SUM(LnkTrn3.Qty), 0) FROM LnkTrn2 INNER JOIN LnkTrn3 ON LnkTrn3.LnkTrn2Id = "
        "LnkTrn2.LnkTrn2Id WHERE LnkTrn2.AgQDefId = ? AND trim(LnkTrn2.DocType) = ? AND LnkTrn2.TrnId = ? "
        "AND LnkTrn3.PrdId = ?",
        params);
    // An offer of 0.1 + 0.2 drawn by 0.3 leaves a float residue that no picker may offer.
    return RoundTo(offered - rs[0].ToDouble(), QtyDecimals(cnMst, prdId));
}
