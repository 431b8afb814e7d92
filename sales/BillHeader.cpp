#include "sales/BillHeader.h"

#include "docs/DocNumbers.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace sales {

namespace {

// The lists offer employees too, as the party check takes them.
constexpr const char* kListedTypes = "('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH')";
constexpr const char* kPartyTypes = "('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH')";
constexpr const char* kConsigneeTypes = "('ASST', 'LIAB', 'SUPL', 'CUST', 'EMPY', 'CASH')";

std::optional<FoundAccount> FindAccount(const db::Connection& cnMst, int newId, const char* column,
                                        const std::string& typed, AccountRole role) {
    const std::string types = role == AccountRole::Party ? kPartyTypes : kConsigneeTypes;
    db::Recordset rs;
    rs.Open(cnMst,
            std::string("SELECT a.ActId, a.ActName, a.ActUsrCode1, CASE WHEN g.ActGrpType IN ") + types +
                " THEN 1 ELSE 0 END FROM ActMst a LEFT JOIN ActGrpMst g ON g.ActGrpId = a.ActGrpId "
                "WHERE a.NewID = ? AND upper(trim(a." +
                column + ")) = upper(trim(?)) ORDER BY 4 DESC, a.ActId",
            {newId, typed});
    if (rs.Eof()) return std::nullopt;
    return FoundAccount{.actId = static_cast<long>(rs[0].ToLong()),
                        .name = rs[1].ToString(),
                        .code = rs[2].ToString(),
                        .accepted = rs[3].ToLong() == 1};
}

std::vector<std::pair<std::string, long>> NamedKeys(const db::Connection& cn, std::string_view sql,
                                                    const db::Params& params) {
    std::vector<std::pair<std::string, long>> list;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
        list.emplace_back(rs[0].ToString(), static_cast<long>(rs[1].ToLong()));
    return list;
}

}  // namespace

std::optional<NewestBill> FindNewestBill(const db::Connection& cnTrn, int newId, int oldId, int docId) {
    const auto newest = docs::FindNewestDoc(cnTrn, docs::SPDocs(newId, oldId, docId));
    if (!newest) return std::nullopt;
    return NewestBill{newest->prefix,
                      db::QueryKey(cnTrn, "SELECT NatRmvId FROM SP WHERE SPId = ?", {newest->key})};
}

std::vector<std::pair<std::string, long>> PartyList(const db::Connection& cnMst, int newId) {
    return NamedKeys(
        cnMst,
        std::string("SELECT a.ActName, a.ActId FROM ActMst a INNER JOIN ActGrpMst g ON g.ActGrpId = "
                    "a.ActGrpId WHERE a.NewID = ? AND g.ActGrpType IN ") +
            kListedTypes + " ORDER BY a.ActName",
        {newId});
}

std::optional<FoundAccount> FindAccountByName(const db::Connection& cnMst, int newId, const std::string& name,
                                              AccountRole role) {
    return FindAccount(cnMst, newId, "ActName", name, role);
}

std::optional<FoundAccount> FindAccountByCode(const db::Connection& cnMst, int newId, const std::string& code,
                                              AccountRole role) {
    return FindAccount(cnMst, newId, "ActUsrCode1", code, role);
}

std::string PartyAddress(const db::Connection& cnMst, long actId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT MAdd1, MAdd2, MAdd3, MCity FROM ActDet WHERE ActId = ?", {actId});
    if (rs.Eof()) return {};
    std::string address;
    for (int i = 0; i < 4; ++i) {
        if (rs[i].IsNull()) return {};
        address += (i ? " " : "") + rs[i].ToString();
    }
    return address;
}

long AccountGroup(const db::Connection& cnMst, long actId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {actId});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

std::vector<std::pair<std::string, long>> ExGoodList(const db::Connection& cnMst) {
    return NamedKeys(cnMst, "SELECT ExGoodName, ExGoodId FROM ExGood ORDER BY ExGoodName", {});
}

long FindExGood(const db::Connection& cnMst, const std::string& name) {
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT ExGoodId FROM ExGood WHERE upper(trim(ExGoodName)) = upper(trim(?)) ORDER BY ExGoodId",
            {name});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

bool ExGoodExists(const db::Connection& cnMst, long exGoodId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT ExGoodId FROM ExGood WHERE ExGoodId = ?", {exGoodId});
    return !rs.Eof();
}

long AddExGood(db::Connection& cnMst, const std::string& name) {
    db::Transaction t(cnMst);
    const long id = db::NextKey(cnMst, "ExGood", "ExGoodId");
    cnMst.Execute("INSERT INTO ExGood (ExGoodId, ExGoodName) VALUES (?, ?)", {id, name});
    t.Commit();
    return id;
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
