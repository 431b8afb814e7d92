#pragma once
// The account groups (ActGrpMst) as the group master keeps them: the type
// codes it offers, its checks, save and delete.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace masters {

struct GroupType {
    const char* caption;
    const char* code;
};
// The types the group master offers, in the order of its list.
const std::vector<GroupType>& GroupTypes();
// The position of a code in that list; -1 for a code it does not offer
// (the delivered "PRTY" and "PERS" among them).
int GroupTypeIndex(std::string_view code);

struct AccountGroup {
    long ActGrpId = 0;
    std::string ActGrpName, ActGrpCode, ActGrpType, ActGrpExt;
};

std::optional<AccountGroup> LoadGroup(const db::Connection& cnMst, long grpId);

enum class GroupFault { None, NoName, NameTaken, CodeTaken, NoType };
const char* GroupFaultText(GroupFault fault);
// The title of the fault's box.
const char* GroupFaultTitle(GroupFault fault);

GroupFault CheckGroup(const db::Connection& cnMst, int companyId, const AccountGroup& g);

class GroupRefused : public std::runtime_error {
public:
    explicit GroupRefused(GroupFault fault) : std::runtime_error(GroupFaultText(fault)), fault_(fault) {}
    GroupFault fault() const { return fault_; }

private:
    GroupFault fault_;
};

// Saves the group in one transaction: a new group takes its id here (the
// shown id kept when still free, else the next, checked again). The trading
// mark is the first character of ActGrpExt; the rest is kept. Gives the id
// saved. Throws GroupRefused or db::Error; nothing is written then.
long SaveGroup(db::Connection& cnMst, int companyId, int yearId, const AccountGroup& g, bool isNew,
               bool trading);

bool GroupHasAccounts(const db::Connection& cnMst, long grpId);
// Throws db::Error.
void DeleteGroup(db::Connection& cnMst, long grpId);

}  // namespace masters
