#pragma once
// A product's dated sets of taxes and rates. A set is every row of one
// company, product and day; saving a set replaces all of them in one
// transaction. Days are compared as ISO dates. No box is shown here.
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace masters {

struct TaxLine {
    long taxId = 0;
    std::string taxName;
    double rate = 0, value = 0;
};

// One line per row of the tax master, in its order, with the day's rate and
// value of that kind (0 and 0 where the day has none).
std::vector<TaxLine> LoadTaxSet(const db::Connection& cnMst, const db::Connection& cnDatSet, int companyId,
                                long prdId, kv::Date day);
bool HasTaxSet(const db::Connection& cnMst, int companyId, long prdId, kv::Date day);
// Lines whose rate and value are both 0 get no row.
void SaveTaxSet(db::Connection& cnMst, int companyId, long prdId, kv::Date day,
                const std::vector<TaxLine>& lines);
void DeleteTaxSet(db::Connection& cnMst, int companyId, long prdId, kv::Date day);
std::vector<kv::Date> TaxDates(const db::Connection& cnMst, int companyId, long prdId);

struct PartyRate {
    long actId = 0;
    std::string code, name;
    double purRate = 0, salRate = 0;
};

struct RateSet {
    bool hasGeneral = false;
    double purRate = 0, salRate = 0, mrp = 0, abatement = 0;
    std::vector<PartyRate> parties;  // in the order written
};

RateSet LoadRateSet(const db::Connection& cnMst, int companyId, long prdId, kv::Date day);
bool HasRateSet(const db::Connection& cnMst, int companyId, long prdId, kv::Date day);
// The general row always, then one row per party line.
void SaveRateSet(db::Connection& cnMst, int companyId, long prdId, kv::Date day, const RateSet& set);
void DeleteRateSet(db::Connection& cnMst, int companyId, long prdId, kv::Date day);
std::vector<kv::Date> RateDates(const db::Connection& cnMst, int companyId, long prdId);

// The account whose code (or name), trimmed and without regard to case, is
// the text trimmed; 0 when none.
long FindPartyByCode(const db::Connection& cnMst, int companyId, const std::string& code);
long FindPartyByName(const db::Connection& cnMst, int companyId, const std::string& name);

}  // namespace masters
