#include "purchase/PurHeader.h"

#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"

namespace purchase {

namespace {

std::string First(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() || rs[0].IsNull() ? std::string() : rs[0].ToString();
}

std::string Key(const std::string& typed) { return kv::ToUpper(kv::Trim(typed)); }

std::vector<std::pair<std::string, long>> List(const db::Connection& cn, std::string_view sql,
                                               const db::Params& params = {}) {
    std::vector<std::pair<std::string, long>> items;
    db::Recordset rs;
    rs.Open(cn, sql, params);
    for (; !rs.Eof(); rs.MoveNext()) items.emplace_back(rs[0].ToString(), static_cast<long>(rs[1].ToLong()));
    return items;
}

}  // namespace

PurSettings ReadPurSettings(const db::Connection& cnSys, const db::Connection& cnMst,
                            const db::Connection& cnSet, int newId, int oldId, int locId) {
    PurSettings s;
    s.rateKind = static_cast<int>(
        kv::Val(opt::Char(First(cnSys, "SELECT NewRes1 FROM NewMst WHERE NewId = ?", {newId}), 21)));
    s.linkOnly = static_cast<int>(kv::Val(opt::Char(
        First(cnMst, "SELECT AgQDefExt1 FROM AgQDef WHERE NewId = ? AND DocType2 = '1' AND DocId2 = ?",
              {newId, kPurInvoice}),
        1)));
    s.docSet1 = First(cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId = ? AND LocId = ?",
                      {newId, kPurInvoice, locId});
    s.taxPos = static_cast<int>(kv::Val(opt::Char(
        First(cnSet, "SELECT Ext1 FROM FormDef WHERE FormName = 'frmPur170EX' AND NewId = ? AND OldId = ?",
              {newId, oldId}),
        4)));
    db::Recordset rs;
    rs.Open(cnMst, "SELECT DocValid, DocNote FROM DocValid WHERE DocType = '1' AND DocId = ? AND NewId = ?",
            {kPurInvoice, newId});
    if (!rs.Eof()) {
        const std::string valid = opt::Char(rs[0].ToString(), 1);
        if (valid == "1") s.docValid = true;
        if (valid == "0") s.docValid = false;
        s.note = rs[1].ToString();
    }
    return s;
}

bool GroupShown(const PurSettings& s, int position) { return opt::Char(s.docSet1, position) != "0"; }

int PartyMType(const db::Connection& cnMst, long actId) {
    return static_cast<int>(kv::Val(First(cnMst, "SELECT MType FROM ActDet WHERE ActId = ?", {actId})));
}

std::vector<std::pair<std::string, long>> PurchaseAccounts(const db::Connection& cnMst, int newId) {
    return List(
        cnMst,
        "SELECT ActMst.ActName, ActMst.ActId FROM ActMst INNER JOIN ActGrpMst ON ActMst.ActGrpId = "
        "ActGrpMst.ActGrpId WHERE ActMst.NewId = ? AND ActGrpMst.ActGrpType IN ('PURC') ORDER BY ActName",
        {newId});
}

namespace {

std::optional<PurProduct> ReadProduct(const db::Connection& cnMst, std::string_view where,
                                      const db::Params& params) {
    db::Recordset rs;
    rs.Open(cnMst,
            std::string(
                "SELECT p.PrdId, p.PrdName, p.PrdCode, p.PrdExt1, p.PrdUnit1Id, u.UnitsName FROM PrdMst p "
                "LEFT JOIN UnitMst u ON u.UnitId = p.PrdUnit1Id WHERE ") +
                std::string(where),
            params);
    if (rs.Eof()) return std::nullopt;
    PurProduct p;
    p.id = static_cast<long>(rs[0].ToLong());
    p.name = rs[1].ToString();
    p.code = rs[2].ToString();
    p.ext1 = rs[3].ToString();
    p.unitId = static_cast<long>(rs[4].ToLong());
    p.unitName = rs[5].IsNull() ? std::string() : rs[5].ToString();
    if (p.id < 1) return std::nullopt;
    return p;
}

}  // namespace

std::optional<PurProduct> FindProductByCode(const db::Connection& cnMst, int newId, const std::string& code) {
    return ReadProduct(cnMst, "p.NewId = ? AND upper(trim(p.PrdCode)) = ?", {newId, Key(code)});
}

std::optional<PurProduct> ProductById(const db::Connection& cnMst, long prdId) {
    return ReadProduct(cnMst, "p.PrdId = ?", {prdId});
}

long FindPack(const db::Connection& cnMst, const std::string& name) {
    return static_cast<long>(
        kv::Val(First(cnMst, "SELECT TypeId FROM PackMst WHERE upper(trim(PackType)) = ?", {Key(name)})));
}

long FindUnit(const db::Connection& cnMst, const std::string& name) {
    return static_cast<long>(
        kv::Val(First(cnMst, "SELECT UnitId FROM UnitMst WHERE upper(trim(UnitsName)) = ?", {Key(name)})));
}

std::vector<std::pair<std::string, long>> PackList(const db::Connection& cnMst) {
    return List(cnMst, "SELECT PackType, TypeId FROM PackMst ORDER BY PackType");
}

std::vector<std::pair<std::string, long>> UnitList(const db::Connection& cnMst) {
    return List(cnMst, "SELECT UnitsName, UnitId FROM UnitMst ORDER BY UnitsName");
}

}  // namespace purchase
