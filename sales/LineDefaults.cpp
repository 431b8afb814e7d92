/*
 * Finds a chosen product and turns it into a filled bill line. The lookups each run one query
 * against the master or transaction database, while PartyMrpPercents reads its rows once and then
 * answers from memory by the same rule as PartyMrpPercent. FillLineDefaults ties the rest
 * together: it sets product, quantity, unit factor, rates and tax type, and only then lets
 * CalcLine work the line out. The order matters, because the rate may need the factor and CalcLine
 * needs all of them.
 */
#include "sales/LineDefaults.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/LastValues.h"
#include "rules/Rates.h"
#include "rules/SqlList.h"
#include "sales/BillSettings.h"
#include "shell/LibFun01.h"

namespace sales {

namespace {

using namespace col;

constexpr int kDefTaxDuty = 1, kDefTaxVat = 2, kDefTaxCst = 3, kDefTaxECess = 7, kDefTaxHECess = 8;

// The first ten characters of the ISO text, the form the queries cut stored dates to with substr.
// In this form text order is date order, so a plain <= compares days.
std::string Iso(const kv::Date& d) { return d.ToIso().substr(0, 10); }

// The party's latest sales invoice rate of the product.
double LatestInvoiceRate(const db::Connection& cnTrn, int newId, int oldId, const ProductChoice& c) {
    // The invoice with the latest date wins, and of two on the same date the one with the higher
    // SPId. Invoices dated after the bill are left out, so a back-dated bill does not pick up a
    // later rate.
    const db::Value v =
        db::QueryValue(cnTrn,
                       "SELECT SPDet.Rate FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId "
                       "WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocId = 165 AND SP.Act1Id = ? "
                       "AND substr(SP.DocDate, 1, 10) <= ? AND SPDet.PrdId = ? "
                       "ORDER BY SP.DocDate DESC, SP.SPId DESC LIMIT 1",
                       {newId, oldId, c.partyId, Iso(c.date), c.prdId});
    return v.IsNull() || v.IsEmpty() ? 0 : v.ToDouble();
}

double Tax(long prdId, int newId, const kv::Date& date, double amount, int taxId) {
    return GetPrdTax(prdId, static_cast<std::int16_t>(newId), date, amount, taxId, kTaxAsRate, {});
}

}  // namespace

long FindPrdByName(const db::Connection& cnMst, int newId, const std::string& typed) {
    return db::QueryKey(cnMst, "SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdName)) = ?",
                        {newId, kv::ToUpper(kv::Trim(typed))});
}

long FindPrdByCode(const db::Connection& cnMst, int newId, const std::string& typed) {
    return db::QueryKey(cnMst, "SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdCode)) = ?",
                        {newId, kv::ToUpper(kv::Trim(typed))});
}

bool OnPartyOrder(const db::Connection& cnTrn, int newId, int oldId, long prdId, long partyId,
                  const kv::Date& date) {
    // Only existence counts, hence LIMIT 1: any key above 0 means that an order holds the product.
    return db::QueryKey(
               cnTrn,
               "SELECT SPOrdDet.PrdId FROM SPOrd INNER JOIN SPOrdDet ON SPOrd.SPOrdId = SPOrdDet.SPOrdId "
               "WHERE SPOrd.NewId = ? AND SPOrd.OldId = ? AND SPOrdDet.PrdId = ? AND SPOrd.DocId = 1 "
               "AND substr(SPOrd.DocDate, 1, 10) <= ? AND SPOrd.ActId = ? LIMIT 1",
               {newId, oldId, prdId, Iso(date), partyId}) > 0;
}

double PartyMrpPercent(const db::Connection& cnMst, int newId, int locId, long partyId, const kv::Date& date,
                       double fallback) {
    const db::Value v = db::QueryValue(cnMst,
                                       "SELECT MRPPer FROM PrtyWEx WHERE NewId = ? AND LocId = ? "
                                       "AND substr(DefDate, 1, 10) <= ? AND ActId = ? "
                                       "ORDER BY DefDate DESC, PrtyWExId DESC LIMIT 1",
                                       {newId, locId, Iso(date), partyId});
    // The latest row alone decides. If a party has 40 from one day and 0 from a later one, a bill
    // after both gets the fallback and not the older 40.
    const double per = v.IsNull() || v.IsEmpty() ? 0 : v.ToDouble();
    return per > 0 ? per : fallback;
}

// Loads the rows of all the parties whatever their company, location or day; Of picks among them
// later. Rows without a date are left out because they could never pass the date test of the
// single query either. The descending order within a party is what lets Of stop at its first
// match.
PartyMrpPercents::PartyMrpPercents(const db::Connection& cnMst, std::span<const long> parties) {
    if (parties.empty()) return;
    std::string sql =
        "SELECT ActId, NewId, LocId, substr(DefDate, 1, 10), MRPPer FROM PrtyWEx WHERE DefDate IS NOT NULL";
    db::Params params;
    AddInList(sql, params, "ActId", parties);
    db::Recordset rs;
    for (rs.Open(cnMst, sql + " ORDER BY ActId, DefDate DESC, PrtyWExId DESC", params); !rs.Eof();
         rs.MoveNext()) {
        const db::Value v = rs[4].value();
        rows_[static_cast<long>(rs[0].ToLong())].push_back(
            {rs[1].ToInt(), rs[2].ToInt(), rs[3].ToString(), v.IsNull() || v.IsEmpty() ? 0 : v.ToDouble()});
    }
}

// The first row of the company and location dated on or before the day is the one in force, since
// each party's rows lie latest first. As in PartyMrpPercent, a percentage of 0 there gives the
// fallback without looking at older rows. A party that was not among those given to the
// constructor gets the fallback too.
double PartyMrpPercents::Of(int newId, int locId, long partyId, const kv::Date& date, double fallback) const {
    const auto it = rows_.find(partyId);
    if (it == rows_.end()) return fallback;
    const std::string day = Iso(date);
    for (const Row& r : it->second)
        if (r.newId == newId && r.locId == locId && r.day <= day) return r.percent > 0 ? r.percent : fallback;
    return fallback;
}

double PrdFieldNumber(const db::Connection& cnMst, long prdId, int fieldId) {
    // If the product holds the field more than once, the row with the lowest PrdDetFldId counts.
    // The value is stored as text, so kv::Val turns it into a number.
    const db::Value v = db::QueryValue(
        cnMst, "SELECT PrdFldVal FROM PrdDetFld WHERE PrdId = ? AND PrdFldId = ? ORDER BY PrdDetFldId",
        {prdId, fieldId});
    return v.IsNull() || v.IsEmpty() ? 0 : kv::Val(v.ToString());
}

double DefaultRate(const db::Connection& cnTrn, int newId, int oldId, const BillSettings& s,
                   const ProductChoice& c) {
    // Leaving the name cell passes over both special rate sources and takes the party's sales
    // rate.
    const bool leaving = c.way == ProductWay::NameLeave;
    double rate = 0;
    // Source "B" reads a saved rate of one unit and brings it to the rate cell's terms: 12.50
    // saved with a factor of 10 gives 125. A factor of 0 or less counts as 1, so that a product
    // without one keeps its rate.
    if (s.rateSource == "7" && !leaving)
        rate = GetLastTrnVal(cnTrn, c.prdId, 1, static_cast<std::int16_t>(newId),
                             static_cast<std::int16_t>(oldId), kLatestLine, kLastOrderRate, c.date, c.tell);
    else if (s.rateSource == "B" && !leaving)
        rate = LatestInvoiceRate(cnTrn, newId, oldId, c) * (c.unitFactor > 0 ? c.unitFactor : 1);
    else
        rate = GetPrtyRate(c.date, c.prdId, c.partyId, kSalesRate);
    // A product chosen by code never comes in with a rate of 0, whichever source was asked.
    if (c.way == ProductWay::Code && rate == 0) rate = 1;
    return rate;
}

bool QtyFromPackages(SalesLine& line, double packQty) {
    const double nos = line.nos;
    // With either figure at 0 the line keeps the quantity it has. Otherwise 3 packages of 12.5
    // give 37.5, and true is returned even if that was the quantity before.
    if (nos == 0 || packQty == 0) return false;
    line.qty = Round2(nos * packQty);
    return true;
}

std::optional<double> FillLineDefaults(SalesLine& line, const ProductChoice& c, const BillSettings& s,
                                       const LineRules& rules, const db::Connection& cnMst,
                                       const db::Connection& cnTrn, int newId, int oldId,
                                       std::vector<int>* filled) {
    // These columns are reported in every case; the ones that depend on the product row, the way
    // or the settings are added where they are written.
    std::vector<int> wrote{kPrdId, kQty, kUnitFactor, kRate, kMrp, kTaxRate, kTaxType, kTaxCode};
    line.prdId = c.prdId;
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT PrdMst.PrdName, PrdMst.PrdCode, PrdMst.PrdUnit1Id, UnitMst.UnitsName FROM PrdMst "
            "LEFT JOIN UnitMst ON UnitMst.UnitId = PrdMst.PrdUnit1Id WHERE PrdMst.PrdId = ?",
            {c.prdId});
    // The typed text stays in the cell it was typed in, and the master fills the other one.
    // Without a product row, name, code and unit stay as they were.
    if (!rs.Eof()) {
        if (c.way == ProductWay::Code) {
            line.prdCode = c.typed;
            line.prdName = rs[0].ToString();
        } else {
            line.prdName = c.typed;
            line.prdCode = rs[1].ToString();
        }
        line.unitId = static_cast<long>(rs[2].ToDouble());
        line.unitName = rs[3].IsNull() ? std::string() : rs[3].ToString();
        wrote.insert(wrote.end(), {kPrdCode, kPrdName, kUnitId, kUnitName});
    }
    // One is the starting quantity; it stands unless the line has packing numbers and the product
    // a quantity per package.
    line.qty = 1;
    QtyFromPackages(line, PrdFieldNumber(cnMst, c.prdId, kPackQtyField));
    line.unitFactor = Round2(PrdFieldNumber(cnMst, c.prdId, kFactorField));
    // DefaultRate must see the factor just read from the product, not the one the caller passed
    // in, so it gets a copy with that factor set.
    ProductChoice withFactor = c;
    withFactor.unitFactor = line.unitFactor;
    line.rate = Round2(DefaultRate(cnTrn, newId, oldId, s, withFactor));
    if (c.way != ProductWay::Code && s.addedColumn == 1 && !c.firstRow) {
        line.addRate = kv::Val(c.addRateAbove);
        if (!c.addRateAbove.empty()) wrote.push_back(kAddRate);
    }
    // The global kMrp names the kind of rate to look up; without the colons the name would mean
    // the grid column.
    line.mrp = Round2(GetPrtyRate(c.date, c.prdId, c.partyId, ::kMrp));

    // The bill's duty and cesses follow its first line's product; VAT and
    // C.S.T. are the line's own product's.
    const long first = c.firstLinePrd > 0 ? c.firstLinePrd : c.prdId;
    // Taken before CalcLine runs, so the tax lookups below all get the amount the line had when it
    // came in.
    const double amount = line.amount;
    std::optional<double> dutyRate;
    // When neither condition holds, the cess rates and the tax rate stay as the line brought them.
    if (s.taxesFromMaster == 1 || c.way == ProductWay::NameLeave) {
        line.eCessRate = Round2(Tax(first, newId, c.date, amount, kDefTaxECess));
        line.heCessRate = Round2(Tax(first, newId, c.date, amount, kDefTaxHECess));
        line.taxRate = Round2(Tax(c.prdId, newId, c.date, amount, kDefTaxVat));
        wrote.insert(wrote.end(), {kECessRate, kHECessRate});
    }
    // By code the duty rate is set in every case.
    if (s.taxesFromMaster == 1 || c.way != ProductWay::NameEnter) {
        // The caller gets the rate as looked up, while the line holds it to two decimals. If this
        // branch is not taken, the result is empty, which is different from a duty rate of 0.
        dutyRate = Tax(first, newId, c.date, amount, kDefTaxDuty);
        line.exRate = Round2(*dutyRate);
        wrote.push_back(kExRate);
    }
    // VAT goes before C.S.T.: a rate above 0 marks the line as VAT. Otherwise the C.S.T. rate is
    // looked up and the line becomes CST, even if that rate is 0 as well.
    if (line.taxRate > 0) {
        line.taxType = "VAT";
        line.taxCode = "1";
    } else {
        line.taxRate = Round2(Tax(c.prdId, newId, c.date, amount, kDefTaxCst));
        line.taxType = "CST";
        line.taxCode = "2";
    }
    // Worked out as any later edit of the line works it out.
    CalcLine(line, kQty, rules);
    // CalcWrites is asked for the same column as CalcLine above; the two must stay alike, or the
    // grid would miss cells that changed.
    if (filled) {
        const std::vector<int> worked = CalcWrites(kQty, rules);
        wrote.insert(wrote.end(), worked.begin(), worked.end());
        *filled = std::move(wrote);
    }
    return dutyRate;
}

}  // namespace sales
