#pragma once
// What the sales bill's header looks up in its own file: the next number of a
// series, the kind's newest bill and the texts typed before. The masters it
// names are looked up through masters/Lookups.
#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace sales {

// One above the highest number of the company's, year's and kind's bills
// whose prefix, trimmed and in capitals, is the prefix's; 1 for a new series.
long NextBillNo(const db::Connection& cnTrn, int newId, int oldId, int docId, const std::string& prefix);
// True when a bill of the kind already holds that prefix (compared as NextBillNo does) and number.
bool BillNoTaken(const db::Connection& cnTrn, int newId, int oldId, int docId, const std::string& prefix,
                 long docNo);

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
