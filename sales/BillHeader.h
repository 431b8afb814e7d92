#pragma once
// What the sales bill's header looks up in its own file: the kind's newest
// bill and the texts typed before. The masters it names are looked up through
// masters/Lookups.
#include <optional>
#include <string>
#include <vector>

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

// The distinct texts of a header column (TermsDelevary, TPTName) of the
// company's and year's bills.
std::vector<std::string> BillTexts(const db::Connection& cnTrn, int newId, int oldId, const char* column);

}  // namespace sales
