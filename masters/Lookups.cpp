/*
 * Turns typed codes and names, or stored keys, into accounts, groups, products, departments and
 * code-list rows, reading through the connection the caller passes. Text to be matched goes
 * through Key and is compared with upper(trim(column)), so both sides meet in the same form.
 * Account reads share QueryAccounts, which builds its SQL around a where clause and a group-kind
 * rule; groups, products and departments have a reader each, and plain name lists go through List.
 * Nothing is kept between calls, so a lookup sees the tables as they are then. The one write is
 * AddExGood, in a transaction of its own.
 */
#include "masters/Lookups.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {

// The counterpart of upper(trim(...)) in the SQL, so the two must change together: " cash "
// becomes "CASH" and meets a stored "Cash".
std::string Key(std::string_view typed) { return kv::ToUpper(kv::Trim(typed)); }

// "upper(trim(g.ActGrpType)) IN (?, ...)" with its values; a list that is
// never true for no kinds.
std::string KindIn(std::span<const std::string> kinds, db::Params& p) {
    // An empty IN list is not standard SQL, so no kinds gives a false constant that binds no
    // value.
    if (kinds.empty()) return "1 = 0";
    std::string sql = "upper(trim(g.ActGrpType)) IN (";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        sql += i ? ", ?" : "?";
        // Values are appended in the order of their question marks, so a caller must join the
        // returned text to its SQL in the same order in which it fills p.
        p.emplace_back(Key(kinds[i]));
    }
    return sql + ")";
}

// One account query: the accounts the kinds take that match where, in order.
std::vector<AccountRef> QueryAccounts(const db::Connection& cnMst, std::string_view where, db::Params p,
                                      GroupKinds kinds, bool byName, bool first) {
    // Whether a row is of the kinds is the first parameter's business, so its
    // values go ahead of the where clause's.
    db::Params kindParams;
    const std::string in = KindIn(kinds.kinds, kindParams);
    // The CASE column becomes ofKinds. For two kinds it tests upper(trim(g.ActGrpType)) IN (?, ?);
    // a NULL type makes the test NULL, which falls to ELSE and gives 0.
    std::string sql = "SELECT a.ActId, a.ActGrpId, a.ActUsrCode1, a.ActName, g.ActGrpType, CASE WHEN " + in +
                      " THEN 1 ELSE 0 END FROM ActMst a ";
    // Prefer keeps an account whose group row is missing, with a NULL type. The other two rules
    // judge by the group, so the inner join drops such accounts.
    sql += kinds.rule == GroupKinds::Prefer ? "LEFT JOIN" : "INNER JOIN";
    sql += " ActGrpMst g ON g.ActGrpId = a.ActGrpId WHERE ";
    // More conditions may follow with AND and no brackets go round where, so a clause with OR at
    // its top level would have to bring its own.
    sql += where;
    // Parameters bind by position and so follow the text: the CASE kinds, the where values, then
    // the rule's kinds. Accounts for company 7 with Only CASH and BANK binds CASH, BANK, 7, CASH,
    // BANK.
    db::Params params = kindParams;
    params.insert(params.end(), p.begin(), p.end());
    if (kinds.rule == GroupKinds::Only) {
        // KindIn adds its values to the end of params while it builds the text, so this has to run
        // after the where values are in. Without kinds the condition is 1 = 0 and no account is
        // taken.
        sql += " AND " + KindIn(kinds.kinds, params);
    } else if (kinds.rule == GroupKinds::AllBut && !kinds.kinds.empty()) {
        // A group with a NULL type is left out here, because NOT over a NULL test is still not
        // true. Without kinds this branch is skipped and every account that has a group passes.
        sql += " AND NOT " + KindIn(kinds.kinds, params);
    }
    // Lists go by name. Otherwise column 6, the CASE value, puts accounts of the kinds first and
    // the lowest key settles ties, which is what makes the single row of a LIMIT 1 query the
    // preferred one.
    if (byName)
        sql += " ORDER BY a.ActName, a.ActId";
    else
        sql += " ORDER BY 6 DESC, a.ActId";
    if (first) sql += " LIMIT 1";
    std::vector<AccountRef> out;
    db::Recordset rs;
    // Columns are read by their position in the SELECT above, so a change to its list must be
    // carried into these indexes. A NULL type turns into an empty grpType.
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext())
        out.push_back({.actId = static_cast<long>(rs[0].ToLong()),
                       .grpId = static_cast<long>(rs[1].ToLong()),
                       .code = rs[2].ToString(),
                       .name = rs[3].ToString(),
                       .grpType = rs[4].IsNull() ? std::string() : Key(rs[4].ToString()),
                       .ofKinds = rs[5].ToLong() == 1});
    return out;
}

// column is joined into the SQL as text, so callers pass a literal column name of ActMst; typed is
// bound. A typed " a1 " for ActUsrCode1 tests upper(trim(a.ActUsrCode1)) = "A1".
std::optional<AccountRef> FindAccount(const db::Connection& cnMst, int newId, std::string_view column,
                                      std::string_view typed, GroupKinds kinds) {
    auto found = QueryAccounts(cnMst, "a.NewId = ? AND upper(trim(a." + std::string(column) + ")) = ?",
                               {newId, Key(typed)}, kinds, false, true);
    if (found.empty()) return std::nullopt;
    return found.front();
}

// The query must select the name first and the key second, as both are read by position. The list
// keeps the query's order.
NamedKeys List(const db::Connection& cn, std::string_view sql, const db::Params& params = {}) {
    NamedKeys list;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
        list.emplace_back(rs[0].ToString(), static_cast<long>(rs[1].ToLong()));
    return list;
}

// where names its columns through p, the alias of PrdMst. Of several matches the lowest key is
// taken, and the left join keeps a product whose unit is not in UnitMst, with an empty unitName.
std::optional<ProductRef> ReadProduct(const db::Connection& cnMst, std::string_view where,
                                      const db::Params& params) {
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT p.PrdId, p.PrdName, p.PrdCode, p.PrdExt1, p.PrdUnit1Id, u.UnitsName FROM PrdMst p "
            "LEFT JOIN UnitMst u ON u.UnitId = p.PrdUnit1Id WHERE " +
                std::string(where) + " ORDER BY p.PrdId LIMIT 1",
            params);
    if (rs.Eof()) return std::nullopt;
    ProductRef p;
    p.id = static_cast<long>(rs[0].ToLong());
    p.name = rs[1].ToString();
    p.code = rs[2].ToString();
    p.ext1 = rs[3].ToString();
    p.unitId = static_cast<long>(rs[4].ToLong());
    p.unitName = rs[5].IsNull() ? std::string() : rs[5].ToString();
    // A key below 1 counts as not found, so a caller that gets a product can rely on a positive
    // id.
    if (p.id < 1) return std::nullopt;
    return p;
}

}  // namespace

// The order is by name even under Prefer, where only ofKinds tells the accounts of the kinds from
// the rest.
std::vector<AccountRef> Accounts(const db::Connection& cnMst, int newId, GroupKinds kinds) {
    return QueryAccounts(cnMst, "a.NewId = ?", {newId}, kinds, true, false);
}

NamedKeys AccountNames(const db::Connection& cnMst, int newId, GroupKinds kinds) {
    NamedKeys names;
    for (const AccountRef& a : Accounts(cnMst, newId, kinds)) names.emplace_back(a.name, a.actId);
    return names;
}

// Under Only, an account with this code but of another kind is not found. Under Prefer it is
// returned with ofKinds false, provided no account of the kinds shares the code.
std::optional<AccountRef> FindAccountByCode(const db::Connection& cnMst, int newId, std::string_view code,
                                            GroupKinds kinds) {
    return FindAccount(cnMst, newId, "ActUsrCode1", code, kinds);
}

std::optional<AccountRef> FindAccountByName(const db::Connection& cnMst, int newId, std::string_view name,
                                            GroupKinds kinds) {
    return FindAccount(cnMst, newId, "ActName", name, kinds);
}

int PartyMType(const db::Connection& cnMst, long actId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT MType FROM ActDet WHERE ActId = ?", {actId});
    // The value is read as text and then converted; a missing row and a NULL both give 0.
    return rs.Eof() || rs[0].IsNull() ? 0 : static_cast<int>(kv::Val(rs[0].ToString()));
}

// kAnyKind is the Prefer rule with an empty list, so an account without a group is found too. The
// CASE then tests 1 = 0, which leaves ofKinds false whatever the group.
std::optional<AccountRef> AccountById(const db::Connection& cnMst, long actId) {
    auto found = QueryAccounts(cnMst, "a.ActId = ?", {actId}, kAnyKind, false, true);
    if (found.empty()) return std::nullopt;
    return found.front();
}

// Reads ActMst alone, so it gives the stored group key even if ActGrpMst has no such row;
// GroupKindOf gives an empty text in that case.
long AccountGroup(const db::Connection& cnMst, long actId) {
    return db::QueryKey(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {actId});
}

namespace {

// GroupRef is filled by position as key, name, code, while DeptRef takes the code before the name.
// Both texts are strings, so the compiler would not notice a swap.
std::vector<GroupRef> QueryGroups(const db::Connection& cnMst, const std::string& where,
                                  const db::Params& params, const char* order) {
    std::vector<GroupRef> groups;
    db::Recordset rs;
    for (rs.Open(
             cnMst,
             "SELECT ActGrpId, ActGrpName, ActGrpCode FROM ActGrpMst WHERE " + where + " ORDER BY " + order,
             params);
         !rs.Eof(); rs.MoveNext())
        groups.push_back({static_cast<long>(rs[0].ToLong()), rs[1].ToString(), rs[2].ToString()});
    return groups;
}

// Gives the lowest key only because its callers order by ActGrpId.
std::optional<GroupRef> FirstGroup(std::vector<GroupRef> groups) {
    if (groups.empty()) return std::nullopt;
    return groups.front();
}

}  // namespace

std::vector<GroupRef> AccountGroups(const db::Connection& cnMst, int newId) {
    return QueryGroups(cnMst, "NewId = ?", {newId}, "ActGrpId");
}

std::optional<GroupRef> FindGroupByCode(const db::Connection& cnMst, int newId, std::string_view code) {
    return FirstGroup(
        QueryGroups(cnMst, "NewId = ? AND upper(trim(ActGrpCode)) = ?", {newId, Key(code)}, "ActGrpId"));
}

std::optional<GroupRef> FindGroupByName(const db::Connection& cnMst, int newId, std::string_view name) {
    return FirstGroup(
        QueryGroups(cnMst, "NewId = ? AND upper(trim(ActGrpName)) = ?", {newId, Key(name)}, "ActGrpId"));
}

// The key alone selects the row; the company is tested only by the code and name searches.
std::optional<GroupRef> GroupById(const db::Connection& cnMst, long grpId) {
    return FirstGroup(QueryGroups(cnMst, "ActGrpId = ?", {grpId}, "ActGrpId"));
}

std::string GroupKindOf(const db::Connection& cnMst, long actId) {
    const std::optional<AccountRef> a = AccountById(cnMst, actId);
    return a ? a->grpType : std::string();
}

bool IsAccountOfKind(const db::Connection& cnMst, long actId, std::span<const std::string> kinds) {
    const std::optional<AccountRef> a = AccountById(cnMst, actId);
    // Without the test for an empty type, a blank entry in kinds would match an account that has
    // no group.
    if (!a || a->grpType.empty()) return false;
    // QueryAccounts has already put grpType through Key, so only the caller's kind needs it here.
    for (const std::string& kind : kinds)
        if (Key(kind) == a->grpType) return true;
    return false;
}

NamedKeys GroupsOfKinds(const db::Connection& cnMst, int newId, std::span<const std::string> kinds) {
    // The company goes in first because its question mark stands before the list; KindIn adds the
    // kinds behind it.
    db::Params p{newId};
    const std::string in = KindIn(kinds, p);
    return List(cnMst,
                "SELECT g.ActGrpName, g.ActGrpId FROM ActGrpMst g WHERE g.NewId = ? AND " + in +
                    " ORDER BY g.ActGrpName, g.ActGrpId",
                p);
}

std::string PartyAddress(const db::Connection& cnMst, long actId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT MAdd1, MAdd2, MAdd3, MCity FROM ActDet WHERE ActId = ?", {actId});
    if (rs.Eof()) return {};
    std::string address;
    for (int i = 0; i < 4; ++i) {
        // One NULL part gives up the whole address, but an empty text is kept and still brings its
        // blank: "A", "", "", "B" comes out with three blanks between A and B.
        if (rs[i].IsNull()) return {};
        address += (i ? " " : "") + rs[i].ToString();
    }
    return address;
}

// ext1, unitId and unitName keep their defaults here; ProductById fills them.
std::vector<ProductRef> Products(const db::Connection& cnMst, int newId) {
    std::vector<ProductRef> out;
    db::Recordset rs;
    for (rs.Open(cnMst, "SELECT PrdId, PrdName, PrdCode FROM PrdMst WHERE NewId = ? ORDER BY PrdName, PrdId",
                 {newId});
         !rs.Eof(); rs.MoveNext())
        out.push_back(
            {.id = static_cast<long>(rs[0].ToLong()), .name = rs[1].ToString(), .code = rs[2].ToString()});
    return out;
}

std::optional<ProductRef> FindProductByCode(const db::Connection& cnMst, int newId, std::string_view code) {
    return ReadProduct(cnMst, "p.NewId = ? AND upper(trim(p.PrdCode)) = ?", {newId, Key(code)});
}

std::optional<ProductRef> FindProductByName(const db::Connection& cnMst, int newId, std::string_view name) {
    return ReadProduct(cnMst, "p.NewId = ? AND upper(trim(p.PrdName)) = ?", {newId, Key(name)});
}

std::optional<ProductRef> ProductById(const db::Connection& cnMst, long prdId) {
    return ReadProduct(cnMst, "p.PrdId = ?", {prdId});
}

// The pairs travel as a table l whose n is the index in lines: (5, 2), (9, 1) become the rows (0,
// 5, 2) and (1, 9, 1).
std::vector<LineNames> NamesOfLines(const db::Connection& cnMst,
                                    const std::vector<std::pair<long, long>>& lines) {
    std::vector<LineNames> names(lines.size());
    // VALUES needs at least one row, so no lines must end here.
    if (lines.empty()) return names;
    std::string sql = "WITH l(n, PrdId, UnitId) AS (VALUES ";
    db::Params params;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sql += i ? ", (?, ?, ?)" : "(?, ?, ?)";
        params.insert(params.end(), {static_cast<long>(i), lines[i].first, lines[i].second});
    }
    // Both joins start from l, so a line whose product or unit key names nothing still gives a
    // row, with NULL names.
    sql +=
        ") SELECT l.n, p.PrdCode, p.PrdName, u.UnitsName FROM l LEFT JOIN PrdMst p ON p.PrdId = l.PrdId "
        "LEFT JOIN UnitMst u ON u.UnitId = l.UnitId";
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext()) {
        // The query sets no order, so n and not the reading order decides where the names go.
        LineNames& n = names.at(static_cast<std::size_t>(rs[0].ToLong()));
        n.prdCode = rs[1].ToString();
        n.prdName = rs[2].ToString();
        n.unitName = rs[3].ToString();
    }
    return names;
}

long FindPack(const db::Connection& cnMst, std::string_view name) {
    return db::QueryKey(cnMst, "SELECT TypeId FROM PackMst WHERE upper(trim(PackType)) = ? ORDER BY TypeId",
                        {Key(name)});
}

long FindUnit(const db::Connection& cnMst, std::string_view name) {
    return db::QueryKey(cnMst, "SELECT UnitId FROM UnitMst WHERE upper(trim(UnitsName)) = ? ORDER BY UnitId",
                        {Key(name)});
}

long FindTerm(const db::Connection& cnMst, std::string_view name) {
    return db::QueryKey(cnMst, "SELECT TermId FROM TermMst WHERE upper(trim(TermName)) = ? ORDER BY TermId",
                        {Key(name)});
}

NamedKeys PackList(const db::Connection& cnMst) {
    return List(cnMst, "SELECT PackType, TypeId FROM PackMst ORDER BY PackType, TypeId");
}

NamedKeys UnitList(const db::Connection& cnMst) {
    return List(cnMst, "SELECT UnitsName, UnitId FROM UnitMst ORDER BY UnitsName, UnitId");
}

namespace {

// DeptRef is filled by position, so the SELECT must keep key, code, name. Of several matches the
// lowest key is taken.
std::optional<DeptRef> ReadDept(const db::Connection& cnMst, const std::string& where, const db::Params& p) {
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT DeptId, DeptCode, DeptName FROM DeptMst WHERE " + where + " ORDER BY DeptId LIMIT 1", p);
    if (rs.Eof()) return std::nullopt;
    return DeptRef{static_cast<long>(rs[0].ToLong()), rs[1].ToString(), rs[2].ToString()};
}

}  // namespace

NamedKeys Departments(const db::Connection& cnMst, int newId, int locId) {
    return List(
        cnMst, "SELECT DeptName, DeptId FROM DeptMst WHERE NewId = ? AND LocId = ? ORDER BY DeptName, DeptId",
        {newId, locId});
}

// Matches in all locations of the company; LocId narrows only Departments.
std::optional<DeptRef> FindDeptByCode(const db::Connection& cnMst, int newId, std::string_view code) {
    return ReadDept(cnMst, "NewId = ? AND upper(trim(DeptCode)) = ?", {newId, Key(code)});
}

std::optional<DeptRef> FindDeptByName(const db::Connection& cnMst, int newId, std::string_view name) {
    return ReadDept(cnMst, "NewId = ? AND upper(trim(DeptName)) = ?", {newId, Key(name)});
}

std::optional<DeptRef> DeptById(const db::Connection& cnMst, long deptId) {
    return ReadDept(cnMst, "DeptId = ?", {deptId});
}

NamedKeys ExGoodList(const db::Connection& cnMst) {
    return List(cnMst, "SELECT ExGoodName, ExGoodId FROM ExGood ORDER BY ExGoodName, ExGoodId");
}

long FindExGood(const db::Connection& cnMst, std::string_view name) {
    return db::QueryKey(cnMst,
                        "SELECT ExGoodId FROM ExGood WHERE upper(trim(ExGoodName)) = ? ORDER BY ExGoodId",
                        {Key(name)});
}

bool ExGoodExists(const db::Connection& cnMst, long exGoodId) {
    return db::QueryKey(cnMst, "SELECT ExGoodId FROM ExGood WHERE ExGoodId = ?", {exGoodId}) != 0;
}

// Does not look for the name first, so a caller that wants no second row of it asks FindExGood
// before.
long AddExGood(db::Connection& cnMst, const std::string& name) {
    // Taking the key and inserting the row share one transaction: if either throws, Commit is not
    // reached and neither is kept.
    db::Transaction t(cnMst);
    const long id = db::NextKey(cnMst, "ExGood", "ExGoodId");
    cnMst.Execute("INSERT INTO ExGood (ExGoodId, ExGoodName) VALUES (?, ?)", {id, name});
    t.Commit();
    return id;
}

}  // namespace masters
