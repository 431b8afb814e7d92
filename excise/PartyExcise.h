#pragma once
// Party-wise percentages of the MRP on which sales are assessed: for the
// parties of an account group, the percentage in force at a date (the latest
// definition on or before it; of two of one date the later saved), read in
// one query; a change saved as a new definition dated the effective date.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace excise {

struct PartyPercent {
    long actId = 0;
    std::string name;
    double per = 0;        // in force at the date; 0 without a definition
    bool defined = false;  // a definition is in force
};

// The company's accounts of the group, by key, each with its percentage in force.
std::vector<PartyPercent> PartyPercents(const db::Connection& cnMst, int newId, int locId, long grpId,
                                        const kv::Date& date);

// Stores a definition at the date for each party whose percentage differs
// from the one in force then (or that has none), each in a transaction of its
// own with its own key. A party that fails is handed to failed and the save
// goes on. Gives the number stored.
int SavePartyPercents(db::Connection& cnMst, int newId, int locId, const kv::Date& date,
                      const std::vector<PartyPercent>& parties,
                      const std::function<void(const std::exception&)>& failed);

// The distinct definition dates of the company and location, earliest first.
std::vector<kv::Date> DefinitionDates(const db::Connection& cnMst, int newId, int locId);

}  // namespace excise
