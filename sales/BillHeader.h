#pragma once
// What the sales bill's header looks up in its own file: the kind's newest
// bill. The masters it names are looked up through masters/Lookups.
#include <optional>
#include <string>

namespace db {
class Connection;
}

namespace sales {

// The kind's newest bill of the company and year, by date.
struct NewestBill {
    std::string prefix;
    long exGoodId = 0;
};
std::optional<NewestBill> FindNewestBill(const db::Connection& cnTrn, int newId, int oldId, int docId);

}  // namespace sales
