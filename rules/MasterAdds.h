#pragma once
// What a document window adds to the masters without leaving the document: a
// unit, and a party through the account master.
#include <cstdint>
#include <string>

namespace db {
class Connection;
}

// Adds a unit of that name; its new UnitId, or 0 after the box when the save fails.
std::int64_t AddUnit(db::Connection& cnMst, const std::string& unitName);

// Opens the account master (frmActMst, by name) for a new party in the group:
// the name in capitals and read-only until New, the group chosen, New run,
// the window shown without waiting. Nothing, and false, for a user who may not
// add parties.
bool AddNewParty(const std::string& partyName, std::int64_t actGrpId);
