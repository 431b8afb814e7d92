/*
 * Reads, checks, saves and deletes account groups in ActGrpMst. A caller needs to run CheckGroup
 * before SaveGroup, which repeats the check only when a new group gets a different id from the one
 * shown. Names and codes are compared within one company and without regard to case. Saving and
 * deleting each run in their own transaction, and a throw before Commit leaves the table as it
 * was.
 */
#include "masters/AccountGroups.h"

#include "masters/MasterData.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Masters.h"

namespace masters {

const std::vector<GroupType>& GroupTypes() {
    static const std::vector<GroupType> types{
        {"Asset", "ASST"},    {"Liability", "LIAB"}, {"Income", "INCO"},   {"Expence", "EXPN"},
        {"Sales", "SALE"},    {"Purchase", "PURC"},  {"Cash", "CASH"},     {"Bank", "BANK"},
        {"Employee", "EMPY"}, {"Customer", "CUST"},  {"Supplier", "SUPL"},
    };
    return types;
}

// Surrounding blanks and letter case do not matter, so " cash " gives 6, the seventh entry.
int GroupTypeIndex(std::string_view code) {
    const std::string trimmed = kv::Trim(code);
    const auto& types = GroupTypes();
    for (std::size_t i = 0; i < types.size(); ++i)
        if (kv::IEquals(types[i].code, trimmed)) return static_cast<int>(i);
    return -1;
}

std::optional<AccountGroup> LoadGroup(const db::Connection& cnMst, long grpId) {
    db::Recordset rs;
    rs.Open(cnMst, "Select * from ActGrpMst where ActGrpId = ?", {grpId});
    if (rs.Eof()) return std::nullopt;
    return AccountGroup{.ActGrpId = grpId,
                        .ActGrpName = rs["ActGrpName"].ToString(),
                        .ActGrpCode = rs["ActGrpCode"].ToString(),
                        .ActGrpType = rs["ActGrpType"].ToString(),
                        .ActGrpExt = rs["ActGrpExt"].ToString()};
}

const char* GroupFaultText(GroupFault fault) {
    switch (fault) {
        case GroupFault::NoName:
            return "Please enter Account group name";
        case GroupFault::NameTaken:
            return "This group name already exists.";
        case GroupFault::CodeTaken:
            return "This group Code already exists.";
        case GroupFault::NoType:
            return "Please select the Group Type.";
        case GroupFault::None:
            break;
    }
    return "";
}

const char* GroupFaultTitle(GroupFault fault) {
    return fault == GroupFault::NoType ? "validation message" : "Validation message";
}

// Gives the first fault found, in the order name missing, name taken, code taken, type missing.
GroupFault CheckGroup(const db::Connection& cnMst, int companyId, const AccountGroup& g) {
    if (kv::Trim(g.ActGrpName).empty()) return GroupFault::NoName;
    // The group's own id is left out, so saving it unchanged does not clash with itself. The
    // column name is joined into the SQL text and must be a fixed literal; the value is bound.
    const auto taken = [&](const char* column, const std::string& value) {
        return RowExists(cnMst,
                         std::string("select ActGrpId from ActGrpMst where upper(") + column +
                             ") = upper(?) and NewId = ? and ActGrpId <> ?",
                         {value, companyId, g.ActGrpId});
    };
    if (taken("ActGrpName", g.ActGrpName)) return GroupFault::NameTaken;
    // A blank code is a code like any other: only one group may have it.
    if (taken("ActGrpCode", g.ActGrpCode)) return GroupFault::CodeTaken;
    if (kv::Trim(g.ActGrpType).empty()) return GroupFault::NoType;
    return GroupFault::None;
}

long SaveGroup(db::Connection& cnMst, int companyId, int yearId, const AccountGroup& g, bool isNew,
               bool trading) {
    db::Transaction t(cnMst);
    long id = g.ActGrpId;
    if (isNew) {
        id = TakeMasterKey(cnMst, "ActGrpMst", "ActGrpId", kFirstUserAccountId);
        if (id != g.ActGrpId) {
            // The shown id has gone to another group. A check made under that id skipped the row
            // now holding it, so the check is repeated under the new id. With 205 shown and 206
            // taken, a group saved as 205 under the same name is found only now.
            AccountGroup again = g;
            again.ActGrpId = id;
            if (const GroupFault f = CheckGroup(cnMst, companyId, again); f != GroupFault::None)
                throw GroupRefused(f);
        }
        // A new group starts from an empty ActGrpExt plus the trading mark; g.ActGrpExt is not
        // used.
        cnMst.Execute(
            "Insert into ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, OldId, NewId, ActGrpExt) "
            "values (?, ?, ?, ?, ?, ?, ?)",
            {id, g.ActGrpName, g.ActGrpType, g.ActGrpCode, yearId, companyId, WithTradingGroup("", trading)});
    } else {
        // The stored ActGrpExt is read afresh inside the transaction, so what follows the mark
        // comes from the table and not from the copy in g, which may be stale.
        db::Recordset rs;
        rs.Open(cnMst, "select ActGrpExt from ActGrpMst where ActGrpId = ?", {id});
        if (rs.Eof())
            throw db::Error(db::ErrorKind::RowGone,
                            "The group " + std::to_string(id) + " is no longer there.");
        const std::string ext = WithTradingGroup(rs[0].ToString(), trading);
        rs.Close();
        cnMst.Execute(
            "Update ActGrpMst set ActGrpName = ?, ActGrpType = ?, ActGrpCode = ?, OldId = ?, NewId = ?, "
            "ActGrpExt = ? where ActGrpId = ?",
            {g.ActGrpName, g.ActGrpType, g.ActGrpCode, yearId, companyId, ext, id});
    }
    t.Commit();
    return id;
}

bool GroupHasAccounts(const db::Connection& cnMst, long grpId) {
    return RowExists(cnMst, "Select ActId from ActMst where ActGrpId = ?", {grpId});
}

// Does not ask GroupHasAccounts; the caller has to do that first. An id that is not there is no
// error.
void DeleteGroup(db::Connection& cnMst, long grpId) {
    db::Transaction t(cnMst);
    cnMst.Execute("Delete from ActGrpMst where ActGrpId = ?", {grpId});
    t.Commit();
}

}  // namespace masters
