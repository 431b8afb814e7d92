#pragma once
// A product chosen on a sales bill line: finding it by name or code, whether
// the party's orders allow it, and the defaults it brings into the line.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "sales/LineCalc.h"
#include "shell/Notices.h"

namespace db {
class Connection;
}

namespace sales {

struct BillSettings;

// The product of the company whose name (or code), trimmed and in capitals,
// is the typed text trimmed and in capitals; 0 when there is none.
long FindPrdByName(const db::Connection& cnMst, int newId, const std::string& typed);
long FindPrdByCode(const db::Connection& cnMst, int newId, const std::string& typed);

// Whether a sales order of the party dated on or before the day holds the product.
bool OnPartyOrder(const db::Connection& cnTrn, int newId, int oldId, long prdId, long partyId,
                  const kv::Date& date);

// The party's MRP percentage for excise in force at the day; the fallback
// when that is not above 0.
double PartyMrpPercent(const db::Connection& cnMst, int newId, int locId, long partyId, const kv::Date& date,
                       double fallback);
// PartyMrpPercent of many parties, their rows read in one statement: a run
// over a year's bills asks once a batch, not once a bill.
class PartyMrpPercents {
public:
    PartyMrpPercents() = default;
    PartyMrpPercents(const db::Connection& cnMst, std::span<const long> parties);
    double Of(int newId, int locId, long partyId, const kv::Date& date, double fallback) const;

private:
    struct Row {
        int newId = 0, locId = 0;
        std::string day;
        double percent = 0;
    };
    std::map<long, std::vector<Row>> rows_;  // each party's, in force last first
};

// An extra field of a product read as a number (9 the unit factor, 10 the
// quantity per package); 0 without one.
inline constexpr int kFactorField = 9;
inline constexpr int kPackQtyField = 10;
double PrdFieldNumber(const db::Connection& cnMst, long prdId, int fieldId);

// The three ways a line gets its product.
enum class ProductWay { NameEnter, NameLeave, Code };

// Who and when a product is chosen for.
struct ProductChoice {
    ProductWay way = ProductWay::NameEnter;
    long prdId = 0;
    std::string typed;  // the name or code as typed
    long partyId = 0;
    kv::Date date;          // the bill date
    long firstLinePrd = 0;  // the product of the bill's first line (this one's when it is the first)
    bool firstRow = true;
    std::string addRateAbove;  // the added-column rate of the line above, as shown
    // The product's unit factor: a saved line's rate is of one unit, the rate
    // cell's of the factor.
    double unitFactor = 0;
    Tell tell;  // what a failing rate lookup tells
};

// The rate a chosen product brings, by the company's rate source and the way.
double DefaultRate(const db::Connection& cnTrn, int newId, int oldId, const BillSettings& s,
                   const ProductChoice& c);

// Fills the line with the product's defaults and works it out once. Duty and
// cesses come from the first line's product, VAT and C.S.T. from the line's
// own, each at the bill date. Gives the duty rate the bill's duty-rate box
// takes, when the choice sets one. filled: the columns it wrote, for the grid.
std::optional<double> FillLineDefaults(SalesLine& line, const ProductChoice& c, const BillSettings& s,
                                       const LineRules& rules, const db::Connection& cnMst,
                                       const db::Connection& cnTrn, int newId, int oldId,
                                       std::vector<int>* filled = nullptr);

// The packing numbers of a line made a quantity with the product's quantity
// per package; true when the quantity changed.
bool QtyFromPackages(SalesLine& line, double packQty);

}  // namespace sales
