/*
 * Builds one query from the parts of a selection and hands each product found to a callback. The
 * joins are outer ones, so a product without a group or unit is still delivered.
 */
#include "stock/ProductSelection.h"

#include "platform/base/Text.h"
#include "rules/SqlList.h"

namespace stock {

namespace {

std::string TrimUpper(const std::string& s) { return kv::ToUpper(kv::Trim(s)); }

}  // namespace

void ForSelectedProducts(const db::Connection& cnMst, int newId, const ProductSelection& s,
                         const std::function<void(SelectedProduct&&, db::Recordset&)>& each) {
    std::string sql =
        "SELECT PrdMst.PrdId, PrdMst.PrdName, PrdMst.PrdCode, PrdGrpMst.PrdGrpName, PrdGrpMn.PrdGrpMnName, "
        "UnitMst.UnitsName";
    // Further columns follow the six fixed ones, which is why the callback finds them from index 6
    // on.
    if (!s.more.empty()) sql += ", " + s.more;
    sql +=
        " FROM PrdMst LEFT JOIN PrdGrpMst ON PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId LEFT JOIN PrdGrpMn ON "
        "PrdGrpMn.PrdGrpMnId = PrdGrpMst.PrdGrpMnId LEFT JOIN UnitMst ON UnitMst.UnitId = PrdMst.PrdUnit1Id "
        "WHERE PrdMst.NewId = ?";
    // The parameters of the further columns come first, because their placeholders stand in the
    // SELECT list, ahead of the one for NewId.
    db::Params params = s.moreParams;
    params.push_back(newId);
    if (s.byGroups) AddInList(sql, params, "PrdMst.PrdGrpId", s.groupIds);
    if (s.sourceId > 0) {
        // A product with two rows of the supplier is still one product.
        sql +=
            " AND EXISTS (SELECT 1 FROM PrdSource WHERE PrdSource.PrdId = PrdMst.PrdId AND PrdSource.ActId = "
            "?)";
        params.push_back(static_cast<long long>(s.sourceId));
    }
    sql += " ORDER BY PrdMst.PrdId";
    db::Recordset rs;
    // The callback runs while the recordset stands on the product's row, so it must read its
    // further columns then and leave the moving to this loop.
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext())
        each({rs[0].ToLong(), TrimUpper(rs[1].ToString()), kv::Trim(rs[2].ToString()),
              TrimUpper(rs[3].ToString()), TrimUpper(rs[4].ToString()), rs[5].ToString()},
             rs);
}

}  // namespace stock
