/*
 * Stores and reads a product's taxes and rates per day. Tax rows lie in PrdTax and rate rows in
 * PrtyWRate, and both halves follow one pattern: load, ask whether a set exists, replace, delete,
 * and list the days. The functions share no state but the database; what ties them together is the
 * key of company, product and ISO day, which the queries must cut and compare in the same way.
 */
#include "masters/ProductDated.h"

#include "masters/MasterData.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {

// The stored day of a row, whatever time it may carry.
constexpr const char* kTaxDay = "substr(PrdTaxDate, 1, 10)";
// SQL's substr counts from 1, so "2024-03-05 00:00:00" becomes "2024-03-05" and equals the bound
// day.
constexpr const char* kRateDay = "substr(RateDate, 1, 10)";

// The statement must take the company as its first parameter and the product as its second, and
// give the day in its first column. A day that does not parse as an ISO date is left out of the
// list.
std::vector<kv::Date> Dates(const db::Connection& cnMst, const std::string& sql, int companyId, long prdId) {
    std::vector<kv::Date> dates;
    db::Recordset rs;
    rs.Open(cnMst, sql, {companyId, prdId});
    for (; !rs.Eof(); rs.MoveNext())
        if (const auto d = kv::Date::ParseIso(rs[0].ToString())) dates.push_back(*d);
    return dates;
}

}  // namespace

// The tax master is read through a connection of its own, so the two tables are matched in memory
// rather than by a join. Each master row first gets a line with rate and value 0.
std::vector<TaxLine> LoadTaxSet(const db::Connection& cnMst, const db::Connection& cnDatSet, int companyId,
                                long prdId, kv::Date day) {
    std::vector<TaxLine> lines;
    db::Recordset master;
    master.Open(cnDatSet, "Select TaxId, TaxName from TaxMst");
    for (; !master.Eof(); master.MoveNext())
        lines.push_back({.taxId = static_cast<long>(master[0].ToDouble()), .taxName = master[1].ToString()});
    db::Recordset rs;
    rs.Open(cnMst,
            std::string("Select TaxId, PrdTaxRate, PrdTaxVal from PrdTax where PrdId = ? And ") + kTaxDay +
                " = ? And NewId = ? order by PrdTaxId",
            {prdId, day.ToIso().substr(0, 10), companyId});
    // Rows come in PrdTaxId order, so if a day holds two rows of the same tax the later one wins.
    // A row whose TaxId is not in the master matches no line and does not reach the result.
    for (; !rs.Eof(); rs.MoveNext())
        for (TaxLine& line : lines)
            if (line.taxId == static_cast<long>(rs[0].ToDouble())) {
                line.rate = rs[1].ToDouble();
                line.value = rs[2].ToDouble();
            }
    return lines;
}

// Looks for rows, not for a save: a set saved with nothing above 0 has none and gives false.
bool HasTaxSet(const db::Connection& cnMst, int companyId, long prdId, kv::Date day) {
    return RowExists(
        cnMst,
        std::string("Select PrdTaxId from PrdTax where PrdId = ? And ") + kTaxDay + " = ? And NewId = ?",
        {prdId, day.ToIso().substr(0, 10), companyId});
}

// The old rows go first and the new ones follow in the same transaction, so a day never keeps a
// mix of both sets. Saving lines that are all 0 has the same effect as DeleteTaxSet.
void SaveTaxSet(db::Connection& cnMst, int companyId, long prdId, kv::Date day,
                const std::vector<TaxLine>& lines) {
    const std::string iso = day.ToIso().substr(0, 10);
    db::Transaction t(cnMst);
    cnMst.Execute(std::string("Delete from PrdTax where PrdId = ? And NewId = ? And ") + kTaxDay + " = ?",
                  {prdId, companyId, iso});
    for (const TaxLine& line : lines) {
        // One amount above 0 is enough for a row: rate 0 with value 12.5 is written, 0 with 0 is
        // skipped.
        if (line.rate <= 0 && line.value <= 0) continue;
        cnMst.Execute(
            "Insert into PrdTax (PrdTaxId, NewID, LocId, PrdId, PrdTaxDate, TaxId, PrdTaxRate, PrdTaxVal, "
            "PrdTaxExt) "
            "values (?, ?, 0, ?, ?, ?, ?, ?, '')",
            {TakeMasterKey(cnMst, "PrdTax", "PrdTaxId"), companyId, prdId, iso, line.taxId, line.rate,
             line.value});
    }
    t.Commit();
}

void DeleteTaxSet(db::Connection& cnMst, int companyId, long prdId, kv::Date day) {
    db::Transaction t(cnMst);
    cnMst.Execute(std::string("Delete from PrdTax where PrdId = ? And ") + kTaxDay + " = ? And NewId = ?",
                  {prdId, day.ToIso().substr(0, 10), companyId});
    t.Commit();
}

// ISO days sort as text in date order, and distinct works on the cut day, so rows with different
// times on one day give one entry.
std::vector<kv::Date> TaxDates(const db::Connection& cnMst, int companyId, long prdId) {
    return Dates(
        cnMst,
        std::string("select distinct ") + kTaxDay + " from PrdTax where NewId = ? And PrdId = ? order by 1",
        companyId, prdId);
}

// One query brings both kinds of row. The left join keeps a party rate whose account is no longer
// in ActMst, and also the general row, which is saved with ActId 0.
RateSet LoadRateSet(const db::Connection& cnMst, int companyId, long prdId, kv::Date day) {
    RateSet set;
    db::Recordset rs;
    rs.Open(cnMst,
            std::string(
                "Select RateType, PrtyWRate.ActId, PurRate, SalRate, MRP, AbatmentRate, ActUsrCode1, ActName "
                "from PrtyWRate left join ActMst on ActMst.ActId = PrtyWRate.ActId where PrdId = ? And "
                "PrtyWRate.NewId = ? And ") +
                kRateDay + " = ? order by PrtyWRateId",
            {prdId, companyId, day.ToIso().substr(0, 10)});
    for (; !rs.Eof(); rs.MoveNext()) {
        // Type 1 fills the set's own fields and sets hasGeneral; any other type becomes a party
        // line, for which MRP and abatement are not read.
        if (kv::Trim(rs[0].ToString()) == "1") {
            set.hasGeneral = true;
            set.purRate = rs[2].ToDouble();
            set.salRate = rs[3].ToDouble();
            set.mrp = rs[4].ToDouble();
            set.abatement = rs[5].ToDouble();
        } else {
            set.parties.push_back({.actId = static_cast<long>(rs[1].ToDouble()),
                                   .code = rs[6].ToString(),
                                   .name = rs[7].ToString(),
                                   .purRate = rs[2].ToDouble(),
                                   .salRate = rs[3].ToDouble()});
        }
    }
    return set;
}

bool HasRateSet(const db::Connection& cnMst, int companyId, long prdId, kv::Date day) {
    return RowExists(cnMst,
                     std::string("Select PrtyWRateId from PrtyWRate where PrdId = ? And NewId = ? And ") +
                         kRateDay + " = ?",
                     {prdId, companyId, day.ToIso().substr(0, 10)});
}

// Replaces the day's rows as SaveTaxSet does, but with no test for 0. The general row is written
// even when its four amounts are 0, so HasRateSet is true after a save.
void SaveRateSet(db::Connection& cnMst, int companyId, long prdId, kv::Date day, const RateSet& set) {
    const std::string iso = day.ToIso().substr(0, 10);
    db::Transaction t(cnMst);
    cnMst.Execute(std::string("Delete from PrtyWRate where PrdId = ? And NewId = ? And ") + kRateDay + " = ?",
                  {prdId, companyId, iso});
    cnMst.Execute(
        "Insert into PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, PurRate, SalRate, MRP, "
        "AbatmentRate) values (?, ?, ?, '1', ?, 0, ?, ?, ?, ?)",
        {TakeMasterKey(cnMst, "PrtyWRate", "PrtyWRateId"), companyId, prdId, iso, set.purRate, set.salRate,
         set.mrp, set.abatement});
    // Party rows name neither MRP nor AbatmentRate, in step with LoadRateSet, which ignores both
    // for them.
    for (const PartyRate& p : set.parties)
        cnMst.Execute(
            "Insert into PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, PurRate, SalRate) "
            "values "
            "(?, ?, ?, '2', ?, ?, ?, ?)",
            {TakeMasterKey(cnMst, "PrtyWRate", "PrtyWRateId"), companyId, prdId, iso, p.actId, p.purRate,
             p.salRate});
    t.Commit();
}

void DeleteRateSet(db::Connection& cnMst, int companyId, long prdId, kv::Date day) {
    db::Transaction t(cnMst);
    cnMst.Execute(std::string("Delete from PrtyWRate where PrdId = ? And ") + kRateDay + " = ? And NewId = ?",
                  {prdId, day.ToIso().substr(0, 10), companyId});
    t.Commit();
}

std::vector<kv::Date> RateDates(const db::Connection& cnMst, int companyId, long prdId) {
    return Dates(cnMst,
                 std::string("select distinct ") + kRateDay +
                     " from PrtyWRate where NewId = ? And PrdId = ? order by 1",
                 companyId, prdId);
}

// Both sides are trimmed and uppercased in SQL. The account's kind is not tested, and 0 stands for
// no match, so callers must check for it before using the result as an ActId.
long FindPartyByCode(const db::Connection& cnMst, int companyId, const std::string& code) {
    db::Recordset rs;
    rs.Open(cnMst, "Select ActId from ActMst where upper(trim(ActUsrCode1)) = upper(trim(?)) And NewId = ?",
            {code, companyId});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToDouble());
}

long FindPartyByName(const db::Connection& cnMst, int companyId, const std::string& name) {
    db::Recordset rs;
    rs.Open(cnMst, "Select ActId from ActMst where upper(trim(ActName)) = upper(trim(?)) And NewId = ?",
            {name, companyId});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToDouble());
}

}  // namespace masters
