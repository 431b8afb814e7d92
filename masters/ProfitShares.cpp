/*
 * Reads the capital accounts' shares from ActMst and ActExt into a list sorted by name, and writes
 * such a list back to ActExt row by row.
 */
#include "masters/ProfitShares.h"

#include <algorithm>

#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"

namespace masters {

std::vector<ProfitShare> CapitalShares(const db::Connection& cnMst, int companyId,
                                       const ProfitShare& saving) {
    std::vector<ProfitShare> shares;
    db::Recordset rs;
    // The left join keeps accounts that have no ActExt row, and the last condition leaves out the
    // account being saved, which is added once further down.
    rs.Open(
        cnMst,
        "select ActMst.ActId, ActMst.ActName, ActExt.CapShare from ActMst left join ActExt on "
        "ActExt.ActId = ActMst.ActId where ActMst.NewId = ? and ActMst.ActGrpId = ? and ActMst.ActId <> ?",
        {companyId, kCapitalGroupId, saving.ActId});
    for (; !rs.Eof(); rs.MoveNext())
        shares.push_back({.ActId = static_cast<long>(rs[0].ToLong()),
                          .ActName = kv::Trim(rs[1].ToString()),
                          .CapShare = rs[2].ToDouble()});
    ProfitShare own = saving;
    db::Recordset ext;
    // A stored share replaces the one passed in; without an ActExt row, as for a new account, the
    // passed one stays.
    ext.Open(cnMst, "select CapShare from ActExt where ActId = ?", {saving.ActId});
    if (!ext.Eof()) own.CapShare = ext[0].ToDouble();
    shares.push_back(own);
    std::stable_sort(shares.begin(), shares.end(), [](const ProfitShare& a, const ProfitShare& b) {
        return kv::ICompare(a.ActName, b.ActName) < 0;
    });
    return shares;
}

void WriteProfitShares(db::Connection& cnMst, const std::vector<ProfitShare>& shares) {
    for (const ProfitShare& s : shares) {
        // No row updated means the account has no ActExt row yet, so one is inserted under a new
        // key.
        if (cnMst.Execute("Update ActExt set CapShare = ? where ActId = ?", {s.CapShare, s.ActId}) > 0)
            continue;
        cnMst.Execute(
            "Insert into ActExt (ActExtId, ActId, CapShare, Message, ActExtExt1, ActExtExt2, ActExtExt3, "
            "ActExtExt4) values (?, ?, ?, '', 0, 0, '', '')",
            {TakeMasterKey(cnMst, "ActExt", "ActExtId"), s.ActId, s.CapShare});
    }
}

}  // namespace masters
