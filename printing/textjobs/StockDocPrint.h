#pragma once
// What the stock documents' text layouts read: the document through the row
// units, and the masters' names of its party, products and units, each table
// in one query.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/rows/DocumentRows.h"

namespace db {
class Connection;
class Recordset;
}  // namespace db

namespace printing {

// Control bytes of the dot-matrix printer.
inline constexpr char kWide = '\x0E';       // double width for the rest of the line
inline constexpr char kCondensed = '\x0F';  // condensed pitch
inline constexpr char kNormal = '\x12';     // back to normal pitch

struct PrintDoc {
    rows::SP head;
    std::vector<rows::SPDet> lines;
};
// The document with its lines; none when it is gone or has no line.
std::optional<PrintDoc> ReadPrintDoc(const db::Connection& cnTrn, long spId);

// Runs the select, which ends in "IN", once per chunk of the keys, bound.
void ReadByKeys(const db::Connection& cn, const std::string& select, const std::set<long>& keys,
                const std::function<void(db::Recordset&)>& each);

struct PartyBlock {
    std::string name, add1, add2, city;
    bool hasAddress = false;  // the account has its address row
};
PartyBlock ReadParty(const db::Connection& cnMst, long actId);

struct ProductNames {
    std::string name, code, tariff, chapter;
};
// The products of the lines by key; a key that names nothing is left out.
std::map<long, ProductNames> ReadProducts(const db::Connection& cnMst, const std::vector<rows::SPDet>& lines);

struct UnitNames {
    std::string name, shortName;
};
// The units of the lines, first and second, by key.
std::map<long, UnitNames> ReadUnits(const db::Connection& cnMst, const std::vector<rows::SPDet>& lines);

// A document with the names of its party, products and units.
struct PrintedDoc {
    PrintDoc doc;
    PartyBlock party;
    std::map<long, ProductNames> products;
    std::map<long, UnitNames> units;
};
// False when the document is gone or has no line.
bool ReadPrintedDoc(const db::Connection& cnTrn, const db::Connection& cnMst, long spId, PrintedDoc& out);

// The accounts' names by key, in one query; a key that names nothing is left out.
std::map<long, std::string> ReadAccountNames(const db::Connection& cnMst, const std::set<long>& keys);
// The same for any table: the select gives key and name and ends in "IN".
std::map<long, std::string> ReadNamesByKeys(const db::Connection& cn, const std::string& select,
                                            const std::set<long>& keys);

// The company heading a layout prints.
struct CompanyHead {
    std::string name, add1, add2, city, phone, eccNo;
};
CompanyHead CurrentCompanyHead();

// The value under a key, or an empty one.
template <class Map>
typename Map::mapped_type NamesOf(const Map& names, long key) {
    const auto found = names.find(key);
    return found == names.end() ? typename Map::mapped_type{} : found->second;
}

// A rule of 80 dashes.
std::string Dashes(int count = 80);

}  // namespace printing
