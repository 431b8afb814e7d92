#pragma once
// A bill of material as its entry window holds it: the header, the input
// lines and the by-product lines, with its checks, load, save, delete, copy
// and numbering on the company master file. Bills are numbered per company
// and prefix; prefixes are compared trimmed and in capitals and stored as typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/Refusal.h"
#include "platform/base/Date.h"

namespace db {
class Connection;
}

namespace production {

struct BomInput {
    int srNo = 0;
    long prdId = 0;
    int unitId = 0;
    double gross = 0, waste = 0, net = 0, rate = 0;
};

struct BomByProduct {
    int srNo = 0;
    long prdId = 0;
    int unitId = 0;
    double qty = 0, rate = 0;
};

struct Bom {
    long key = 0;  // 0 until saved
    bool isNew = true;
    std::string prefix;
    long docNo = 0;  // 0: no number
    kv::Date date;
    long outPrdId = 0;
    double opQty = 0;
    int opUnitId = 0;
    double opQty1 = 0;  // in the output's second unit
    int opUnit2Id = 0;
    std::string remark;
    bool secondUnit = false;  // pending reports count the output in its second unit
    std::vector<BomInput> inputs;
    std::vector<BomByProduct> byProducts;
};

// The fields a refusal puts the focus on.
inline constexpr const char* kFieldDocNo = "txtDocNo";
inline constexpr const char* kFieldPrdCode = "TxtPrdCode";
inline constexpr const char* kFieldQty = "TxtQty";
inline constexpr const char* kFieldInputs = "Fg";

inline constexpr const char* kDuplicateText =
    "Can't Save. Record found for selected OutPut Product and date.";

// The net of an input line as shown: gross less waste to the product's decimals.
double NetQty(double gross, double waste, int decimals);

// The checks before a save, in their order; the first that fails.
document::Check ValidateBOM(const db::Connection& cnMst, const Bom& bom);

// Another bill of the output product on the bill's date, whatever its prefix.
bool OutputTakenOnDate(const db::Connection& cnMst, const Bom& bom);

// Checks, then writes the bill in one transaction on cnMst: a new bill takes
// its key here and the prefix's next number when its own was taken
// meanwhile; an edit rewrites the header (its prefix and number kept) and all
// lines under new keys. Gives the bill as saved. Throws document::Refused (the
// refusal, rolled back), document::DocumentGone (the edited bill was deleted) or
// db::Error.
Bom SaveBOM(db::Connection& cnMst, int newId, const Bom& bom);

// Removes the bill with its lines in one transaction. Throws db::Error.
void DeleteBOM(db::Connection& cnMst, long key);

// A bill is found only with an input line.
std::optional<Bom> LoadBOM(const db::Connection& cnMst, long key);
long FindBom(const db::Connection& cnMst, int newId, std::string_view prefix, long docNo);

// The bill `into` with everything but its key, prefix, number and date taken
// from the bill numbered fromNo in its own prefix; nullopt when there is none.
std::optional<Bom> CopyBom(const db::Connection& cnMst, int newId, const Bom& into, long fromNo);

// One above the highest number of the prefix's series; 1 for a new series.
long NextBomNo(const db::Connection& cnMst, int newId, std::string_view prefix);

// The saved prefix and number of a bill; empty when it is gone.
struct BomNumber {
    std::string prefix;
    long docNo = 0;
};
BomNumber SavedBomNumber(const db::Connection& cnMst, long key);

// The keys and numbers of the company's bills of the prefix (all prefixes
// when empty), by key: the series the arrows step through.
struct BomSeriesRow {
    long key = 0, docNo = 0;
};
std::vector<BomSeriesRow> BomSeries(const db::Connection& cnMst, int newId, std::string_view prefix);

// What the window shows of a product: code, name, units, factor and decimals.
struct BomProduct {
    long id = 0;
    std::string code, name;
    int unitId = 0, unit2Id = 0;
    std::string unitName, unit2Name;
    double conv = 0;
    int decimals = 0;
};
std::optional<BomProduct> BomProductById(const db::Connection& cnMst, long prdId);
std::optional<BomProduct> BomProductByCode(const db::Connection& cnMst, int newId, std::string_view code);
// A unit's short name; empty for none.
std::string UnitName(const db::Connection& cnMst, long unitId);
std::optional<BomProduct> BomProductByName(const db::Connection& cnMst, int newId, std::string_view name);

// A row of the bill picker: every bill of the company by key, its product
// read in the same query.
struct BomListRow {
    long key = 0;
    std::string prefix;
    long docNo = 0;
    std::optional<kv::Date> date;
    std::string prdCode, prdName;
};
std::vector<BomListRow> BomList(const db::Connection& cnMst, int newId);

}  // namespace production
