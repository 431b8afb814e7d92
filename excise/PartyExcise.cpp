/*
 * Reads and records dated percentages per account. PartyPercents and SavePartyPercents find the
 * definition in force by the same rule, the latest date before the next day and then the highest
 * key, so a save is compared with what the list would show. Changes are added as new rows; older
 * definitions are not touched.
 */
#include "excise/PartyExcise.h"

#include <cmath>

#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/ExciseRows.h"
#include "rules/rows/Rows.h"

namespace excise {
namespace {

std::string Day(const kv::Date& d) { return d.ToIso().substr(0, 10); }
// Dates are kept with or without a time: "on or before the date" is "before the next day".
std::string DayAfter(const kv::Date& d) { return Day(d.DateOnly().AddDays(1)); }

// The definition in force of each party: the latest date, then the latest
// saved, read for the whole group at once.
constexpr const char* kInForce =
    "LEFT JOIN (SELECT ActId, MRPPer, ROW_NUMBER() OVER (PARTITION BY ActId ORDER BY DefDate DESC, PrtyWExId "
    "DESC) AS n FROM PrtyWEx WHERE NewId = ? AND LocId = ? AND DefDate < ?) p ON p.ActId = a.ActId AND p.n = "
    "1";

}  // namespace

std::vector<PartyPercent> PartyPercents(const db::Connection& cnMst, int newId, int locId, long grpId,
                                        const kv::Date& date) {
    db::Recordset rs;
    // The values follow the order of the question marks in the text: three inside the join, then
    // two of the WHERE.
    rs.Open(cnMst,
            std::string("SELECT a.ActId, a.ActName, p.MRPPer FROM ActMst a ") + kInForce +
                " WHERE a.NewId = ? AND a.ActGrpId = ? ORDER BY a.ActId",
            {newId, locId, DayAfter(date), newId, grpId});
    std::vector<PartyPercent> found;
    for (; !rs.Eof(); rs.MoveNext()) {
        PartyPercent p;
        p.actId = static_cast<long>(rs[0].ToLong());
        p.name = rs[1].ToString();
        const db::Value per = rs[2].value();
        // The LEFT JOIN gives null for a party without a definition; defined tells that apart from
        // a stored 0.
        p.defined = !(per.IsNull() || per.IsEmpty());
        p.per = p.defined ? per.ToDouble() : 0;
        found.push_back(std::move(p));
    }
    return found;
}

int SavePartyPercents(db::Connection& cnMst, int newId, int locId, const kv::Date& date,
                      const std::vector<PartyPercent>& parties,
                      const std::function<void(const std::exception&)>& failed) {
    int stored = 0;
    for (const PartyPercent& p : parties) {
        try {
            db::Transaction t(cnMst);
            // Compared with the definition in force only: going back to an
            // older percentage is a change.
            const db::Value now = db::QueryValue(
                cnMst,
                "SELECT MRPPer FROM PrtyWEx WHERE NewId = ? AND LocId = ? AND ActId = ? AND DefDate < ? "
                "ORDER BY DefDate DESC, PrtyWExId DESC LIMIT 1",
                {newId, locId, p.actId, DayAfter(date)});
            // With 10 from 1 April and 12 from 1 May, saving 10 for 1 June is compared with 12 and
            // stored. A party with no definition is stored even at 0. The continue leaves the
            // transaction uncommitted with nothing written.
            if (!(now.IsNull() || now.IsEmpty()) && std::fabs(now.ToDouble() - p.per) < 1e-9) continue;
            rows::PrtyWEx row;
            row.PrtyWExId = rows::NewKey<rows::PrtyWEx>(cnMst);
            row.NewId = newId;
            row.LocId = locId;
            // Without a time, rows saved here for one day tie on DefDate and the higher key
            // decides.
            row.DefDate = date.DateOnly();
            row.ActId = p.actId;
            row.MRPPer = p.per;
            rows::Insert(cnMst, row);
            t.Commit();
            // Counted after the commit, so unchanged and failed parties are left out.
            ++stored;
        } catch (const std::exception& e) {
            if (failed) failed(e);
        }
    }
    return stored;
}

std::vector<kv::Date> DefinitionDates(const db::Connection& cnMst, int newId, int locId) {
    db::Recordset rs;
    // Cutting to ten characters merges rows of one day that differ in time; ISO text sorts by
    // date.
    rs.Open(cnMst,
            "SELECT DISTINCT substr(DefDate, 1, 10) FROM PrtyWEx WHERE NewId = ? AND LocId = ? ORDER BY 1",
            {newId, locId});
    std::vector<kv::Date> dates;
    for (; !rs.Eof(); rs.MoveNext())
        if (const auto d = kv::Date::ParseIso(rs[0].ToString())) dates.push_back(*d);
    return dates;
}

}  // namespace excise
