#pragma once
// The opening stock of a year, group by group: of the store (OpStk) or lying
// with one party (OpStkPrty). Show reads the lines of a product list and
// keeps every row it showed; Save writes the lines back in one transaction,
// updating a shown row only while it still holds what was shown.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "rules/rows/OpeningStockRows.h"

namespace opening_stock {

// The only kind of opening stock this system writes, and its RefId.
inline constexpr int kOpeningKind = 85;
inline constexpr int kOpeningRef = 1;
// The product list of a Show with no group chosen: every product.
inline constexpr const char* kEveryProduct = "NOT";

// A product as a line takes it, with its units' short names.
struct Product {
    long id = 0;
    std::string code, name;
    long unitId = 0;
    std::string unit;
    long unit2Id = 0;  // 0 when it has none
    std::string unit2;
    double conv = 0;  // second units per first unit
};

// The company's products of the chosen groups, by name: a sub group's own, a
// main group's over its sub groups, every product when neither is chosen (0).
std::vector<Product> GroupProducts(const db::Connection& cnMst, int newId, long mainGrp, long subGrp);
// The company's product of that code or name, compared trimmed and in any case.
std::optional<Product> ProductByCode(const db::Connection& cnMst, int newId, std::string_view code);
std::optional<Product> ProductByName(const db::Connection& cnMst, int newId, std::string_view name);
std::optional<Product> ProductById(const db::Connection& cnMst, long prdId);
// "NOT" when every product was asked for, else the comma-joined ids ("" for none).
std::string ProductList(const std::vector<Product>& products, bool everyProduct);

// A line of the grid: key 0 for a line not stored yet.
struct Line {
    long key = 0;
    long prdId = 0;
    std::string code, name;
    double qty = 0;
    long unitId = 0;
    std::string unit;
    double qty2 = 0;
    long unit2Id = 0;
    std::string unit2;
    double rate = 0;

    friend bool operator==(const Line&, const Line&) = default;
};

// What a Show read: the party's rows (party > 0 in the party mode) or the
// store's, the lines, and every shown row as read, by key.
struct Shown {
    bool party = false;
    long partyId = 0;
    std::string productList;
    std::vector<Line> lines;
    std::map<long, rows::OpeningStockRow> kept;
};

// The stored lines of kind 85, RefId 1 of the product list (nothing for an
// empty list, every product for "NOT"), in key order: one read of the lines
// and one of the units, whatever their number.
Shown ShowOpeningStock(const document::DocFiles& files, const document::DocScope& scope, bool partyMode,
                       long partyId, const std::string& productList);

// A party save needs a party, and lines shown from that party's rows.
document::Check CheckOpeningSave(const Shown& shown, bool partyMode, long partyId);

// Writes the lines (SrNo their order from 1) under the party (0 the store)
// and deletes the removed shown rows, in one transaction. A shown row that
// another window changed or deleted since Show fails the save
// (DocumentChanged) and nothing is written.
void SaveOpeningStock(const document::DocFiles& files, const document::DocScope& scope, const Shown& shown,
                      bool partyMode, long partyId, std::span<const Line> lines,
                      std::span<const long> removed);

}  // namespace opening_stock
