#include "rules/Balances.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/Accounts.h"
#include "shell/WorkingContext.h"

namespace {

// Where an account or a group stands in the opening balances, the voucher
// headers and the voucher lines.
struct PartColumns {
    const char* opBal;
    const char* file1;
    const char* file2;
    // The year's condition on the headers of a grouped read. The groups'
    // covering index leads with the year; the accounts' leads with the
    // account, and statistics sampled from a few thousand rows make the year
    // look selective, so the year is kept out of the index choice there: the
    // planner would walk the groups' index and every header's row instead.
    const char* headYear;
};
constexpr PartColumns kAccount{"ActId", "ActId", "ActId", " +File1.NewId = ? AND +File1.OldId = ?"};
constexpr PartColumns kGroup{"ActGrpId", "GrpId", "GrpId", " File1.NewId = ? AND File1.OldId = ?"};

std::string BalDay(const kv::Date& d) { return d.DateOnly().ToIso(); }

// A piece of SQL with its parameters, in the order of its placeholders.
struct Sql {
    std::string text;
    db::Params params;

    Sql& operator+=(const Sql& other) {
        text += other.text;
        params.insert(params.end(), other.params.begin(), other.params.end());
        return *this;
    }
};

double Number(const db::Connection& cn, const Sql& q) {
    db::Recordset rs;
    rs.Open(cn, q.text, q.params);
    return rs.Eof() ? 0 : rs[0].ToDouble();
}

// Sum of an amount over the headers (File1) or the lines (File2) that name
// the account or group, for the company and year and the further condition.
Sql VoucherSum(const PartColumns& c, bool lines, const Sql& amount, const Sql& cond, std::int64_t id,
               std::int16_t newId, std::int16_t oldId) {
    Sql q{"(SELECT COALESCE(SUM(", {}};
    q += amount;
    // The account's lines first, their headers by key: without statistics
    // the planner would otherwise walk the year's headers to reach them.
    q.text += lines ? std::string(
                          "), 0) FROM File2 CROSS JOIN File1 WHERE File1.File1Id = File2.File1Id AND "
                          "File2.") +
                          c.file2
                    : std::string("), 0) FROM File1 WHERE File1.") + c.file1;
    q += Sql{" = ? AND File1.NewId = ? AND File1.OldId = ?", {static_cast<long long>(id), newId, oldId}};
    q += cond;
    q.text += ")";
    return q;
}

Sql Opening(const PartColumns& c, std::string_view extraCond, std::int64_t id, std::int16_t newId,
            std::int16_t oldId) {
    return {"(SELECT COALESCE(SUM(OpAmt), 0) FROM OpBal WHERE " + std::string(c.opBal) +
                " = ? AND NewId = ? AND OldId = ?" + std::string(extraCond) + ")",
            {static_cast<long long>(id), newId, oldId}};
}

// Dates compare by day. Stored as ISO text, a time of day sorts after its
// day and before the next, so plain ranges on the column decide it and an
// index on the date can serve them.
Sql DateCondition(const kv::Date& date, std::string_view kind, const std::string& column = "File1.DocDate") {
    const std::string k = kv::ToUpper(kind);
    if (k == "OP") return {" AND " + column + " < ?", {BalDay(date)}};
    if (k == "CL") return {" AND " + column + " < ?", {BalDay(date.DateOnly().AddDays(1))}};
    return {};
}

// The days from one to the other, both counted. column: the date as the
// condition names it ("+File1.DocDate" keeps it out of the index choice).
Sql PeriodCondition(const kv::Date& fromDate, const kv::Date& toDate,
                    const std::string& column = "File1.DocDate") {
    return {" AND " + column + " >= ? AND " + column + " < ?",
            {BalDay(fromDate), BalDay(toDate.DateOnly().AddDays(1))}};
}

Sql SignedAmount(const std::string& table, const std::string& column) {
    return {"CASE " + table + ".ActEffect WHEN ? THEN " + column + " WHEN ? THEN -" + column + " ELSE 0 END",
            {ActEffect::Debit, ActEffect::Credit}};
}

// Every account's (or group's) three parts, each summed by id on its own and
// added as Balance adds them: grouped apart, each part reads in its index's
// order and only a row an id per part is sorted at the end.
std::map<std::int64_t, double> Balances(const kv::Date& date, std::string_view kind, const db::Connection& cn,
                                        std::int16_t newId, std::int16_t oldId, const PartColumns& c,
                                        const std::vector<std::int64_t>* only = nullptr) {
    const Sql dateCond = DateCondition(date, kind);
    // Only some ids: each part narrowed to them, so their rows alone are read.
    auto onlyCond = [&](const std::string& column) {
        Sql cond;
        if (!only) return cond;
        cond.text = " AND " + column + " IN (";
        for (std::size_t k = 0; k < only->size(); ++k) {
            cond.text += k ? ", ?" : "?";
            cond.params.push_back(static_cast<long long>((*only)[k]));
        }
        cond.text += ")";
        return cond;
    };
    const std::string opId(c.opBal), headId = "File1." + std::string(c.file1),
                                     lineId = "File2." + std::string(c.file2);
    Sql q{"SELECT Id, SUM(Op), SUM(Head), SUM(Line) FROM (SELECT " + opId +
              " AS Id, SUM(OpAmt) AS Op, 0 AS Head, 0 AS Line FROM OpBal WHERE NewId = ? AND OldId = ?",
          {newId, oldId}};
    q += onlyCond(opId);
    q.text += " GROUP BY " + opId + " UNION ALL ";
    if (db::UsesServer()) {
        // Each part read in its id's order from the index that holds it and
        // the lines merged with the year's headers in their key order. Left
        // to itself the server reads the headers' whole rows, and for the
        // lines hashes them and probes them with every header: the year's
        // headers read again for each group's schedule.
        q.text += "SELECT Heads.Id, 0, SUM(Heads.Amt), 0 FROM (SELECT " + headId + " AS Id, ";
        q += SignedAmount("File1", "File1.DocAmt");
        q += Sql{" AS Amt FROM File1 WHERE" + std::string(c.headYear), {newId, oldId}};
        q += dateCond;
        q += onlyCond(headId);
        q.text += " ORDER BY " + headId + " NULLS LAST) AS Heads GROUP BY Heads.Id UNION ALL ";
        q.text += "SELECT Lines.Id, 0, 0, SUM(Lines.Amt) FROM (SELECT File2.File1Id, " + lineId + " AS Id, ";
        q += SignedAmount("File2", "File2.Amt");
        q.text += " AS Amt FROM File2";
        if (only) {
            Sql cond = onlyCond(lineId);
            cond.text.replace(0, 4, " WHERE");
            q += cond;
        }
        q += Sql{
            " ORDER BY File2.File1Id NULLS LAST) AS Lines INNER JOIN (SELECT File1.File1Id FROM File1 WHERE "
            "File1.NewId = ? AND File1.OldId = ?",
            {newId, oldId}};
        q += dateCond;
        q.text +=
            " ORDER BY File1.File1Id NULLS LAST) AS Heads ON Heads.File1Id = Lines.File1Id GROUP BY Lines.Id";
    } else {
        q.text += "SELECT " + headId + ", 0, SUM(";
        q += SignedAmount("File1", "File1.DocAmt");
        q += Sql{"), 0 FROM File1 WHERE" + std::string(c.headYear), {newId, oldId}};
        q += dateCond;
        q += onlyCond(headId);
        q.text += " GROUP BY " + headId + " UNION ALL SELECT " + lineId + ", 0, 0, SUM(";
        q += SignedAmount("File2", "File2.Amt");
        if (only) {
            // The named ids' lines in their index, each reaching its header's
            // year and date by key: the planner, left to itself, may walk the
            // headers and sort every line.
            q += Sql{") FROM File2 CROSS JOIN File1 WHERE File1.File1Id = File2.File1Id AND" +
                         std::string(c.headYear),
                     {newId, oldId}};
            q += dateCond;
            q += onlyCond(lineId);
        } else {
            // Every line in the id's covering index, its header looked up in the
            // set of the year's headers read once: a search of the headers' key
            // index for each line costs twice as much.
            q +=
                Sql{") FROM File2 WHERE +File2.File1Id IN (SELECT File1.File1Id FROM File1 WHERE "
                    "+File1.NewId = ? AND +File1.OldId = ?",
                    {newId, oldId}};
            q += dateCond;
            q.text += ")";
        }
        q.text += " GROUP BY " + lineId;
    }
    q.text += ") AS Sums GROUP BY Id";
    std::map<std::int64_t, double> balances;
    db::Recordset rs;
    for (rs.Open(cn, q.text, q.params); !rs.Eof(); rs.MoveNext())
        balances[rs[0].ToLong()] = rs[1].ToDouble() + rs[2].ToDouble() + rs[3].ToDouble();
    return balances;
}

// Every account's balance on a SQLite file, as Balances gives it: each part
// read once in the accounts' covering index order and summed in memory, the
// lines kept to the year's headers by a bit for each header key. SQLite's
// grouping and each line's search of the year's headers cost more than the
// reads themselves. Empty when the header keys are too sparse for the bits.
std::optional<std::map<std::int64_t, double>> SummedAccountBalances(const kv::Date& date,
                                                                    std::string_view kind,
                                                                    const db::Connection& cn,
                                                                    std::int16_t newId, std::int16_t oldId) {
    // Headers' and lines' keys beyond this take the grouped query instead.
    constexpr std::int64_t kMostKeys = std::int64_t{1} << 26;
    const Sql dateCond = DateCondition(date, kind, "+File1.DocDate");
    db::Recordset rs;
    Sql q{"SELECT File1Id FROM File1 WHERE +File1.NewId = ? AND +File1.OldId = ?", {newId, oldId}};
    q += dateCond;
    std::vector<std::int64_t> keys;
    std::int64_t most = 0;
    for (rs.Open(cn, q.text, q.params); !rs.Eof(); rs.MoveNext()) {
        const std::int64_t key = rs.View(0).integer;
        if (key < 0 || key >= kMostKeys) return std::nullopt;
        keys.push_back(key);
        most = std::max(most, key);
    }
    std::vector<bool> inYear(static_cast<std::size_t>(most) + 1);
    for (const std::int64_t key : keys) inYear[static_cast<std::size_t>(key)] = true;

    // The three parts of an account, added as the grouped query adds them.
    struct Parts {
        double op = 0, head = 0, line = 0;
    };
    std::map<std::int64_t, Parts> parts;
    // Each read comes in account order: the last account found is kept.
    auto at = parts.end();
    const auto of = [&](std::int64_t id) -> Parts& {
        if (at == parts.end() || at->first != id) at = parts.try_emplace(id).first;
        return at->second;
    };
    const auto signedAmount = [&](int effect, int amount) {
        const db::FieldView e = rs.View(effect);
        if (e.type != db::Value::Type::Text) return 0.0;
        const db::FieldView a = rs.View(amount);
        const double v = a.type == db::Value::Type::Double    ? a.number
                         : a.type == db::Value::Type::Integer ? static_cast<double>(a.integer)
                                                              : rs.Get(amount).ToDouble();
        return e.text == ActEffect::Debit ? v : e.text == ActEffect::Credit ? -v : 0.0;
    };
    for (rs.Open(cn, "SELECT ActId, SUM(OpAmt) FROM OpBal WHERE NewId = ? AND OldId = ? GROUP BY ActId",
                 {newId, oldId});
         !rs.Eof(); rs.MoveNext())
        of(rs.View(0).integer).op = rs[1].ToDouble();
    at = parts.end();
    q = {"SELECT ActId, ActEffect, DocAmt FROM File1 WHERE +File1.NewId = ? AND +File1.OldId = ?",
         {newId, oldId}};
    q += dateCond;
    q.text += " ORDER BY ActId";
    for (rs.Open(cn, q.text, q.params); !rs.Eof(); rs.MoveNext())
        of(rs.View(0).integer).head += signedAmount(1, 2);
    at = parts.end();
    for (rs.Open(cn, "SELECT ActId, File1Id, ActEffect, Amt FROM File2 ORDER BY ActId"); !rs.Eof();
         rs.MoveNext()) {
        const std::int64_t key = rs.View(1).integer;
        if (key < 0 || key > most || !inYear[static_cast<std::size_t>(key)]) continue;
        of(rs.View(0).integer).line += signedAmount(2, 3);
    }
    std::map<std::int64_t, double> balances;
    for (const auto& [id, p] : parts) balances.emplace_hint(balances.end(), id, p.op + p.head + p.line);
    return balances;
}

double Balance(std::int64_t id, const kv::Date& date, std::string_view kind, const db::Connection& cn,
               std::int16_t newId, std::int16_t oldId, const PartColumns& c) {
    const Sql dateCond = DateCondition(date, kind);
    Sql q{"SELECT ", {}};
    q += Opening(c, "", id, newId, oldId);
    q.text += " + ";
    q += VoucherSum(c, false, SignedAmount("File1", "File1.DocAmt"), dateCond, id, newId, oldId);
    q.text += " + ";
    q += VoucherSum(c, true, SignedAmount("File2", "File2.Amt"), dateCond, id, newId, oldId);
    return Number(cn, q);
}

double SideTotal(std::int64_t id, const kv::Date& fromDate, const kv::Date& toDate, std::string_view side,
                 const db::Connection& cn, std::int16_t newId, std::int16_t oldId, int mode,
                 const PartColumns& c) {
    const std::string s = kv::ToUpper(kv::Trim(side));
    const bool debit = s == "DR";
    if (!debit && s != "CR") return 0;
    const std::string_view effect = debit ? ActEffect::Debit : ActEffect::Credit;

    Sql period;
    if (mode == kDrCrPeriod)
        period = PeriodCondition(fromDate, toDate);
    else if (mode == kDrCrMonth)
        period = {" AND Month(File1.DocDate) = ?", {fromDate.Month()}};

    Sql q{"SELECT ", {}};
    // The opening balance belongs to a total that starts with the year.
    if (fromDate.DateOnly() == Ctx().dtYrFr.DateOnly()) {
        Sql opening = Opening(c, debit ? " AND OpAmt >= 0" : " AND OpAmt < 0", id, newId, oldId);
        q.text += "ABS(";
        q += opening;
        q.text += ") + ";
    }
    Sql headerCond{" AND File1.ActEffect = ?", {effect}};
    headerCond += period;
    Sql lineCond{" AND File2.ActEffect = ?", {effect}};
    lineCond += period;
    q += VoucherSum(c, false, {"File1.DocAmt", {}}, headerCond, id, newId, oldId);
    q.text += " + ";
    q += VoucherSum(c, true, {"File2.Amt", {}}, lineCond, id, newId, oldId);
    return Number(cn, q);
}

// The period key of a date column (or of a bound day).
std::string PerOf(DrCrPer per, const std::string& day) {
    switch (per) {
        case DrCrPer::Month:
            return "CAST(substr(" + day + ", 6, 2) AS INTEGER)";
        case DrCrPer::Day:
            return "CAST(replace(substr(" + day + ", 1, 10), '-', '') AS INTEGER)";
        case DrCrPer::Period:
            break;
    }
    return "0";
}

// SideTotal for every id and period at once: the opening balances (from the
// year's first day only), headers and lines each summed by id and period,
// then added up.
std::map<DrCrKey, DrCrSums> SideTotals(const kv::Date& fromDate, const kv::Date& toDate, DrCrPer per,
                                       const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                       std::span<const std::int64_t> only, const PartColumns& c) {
    const Sql period = PeriodCondition(fromDate, toDate);
    auto onlyCond = [&](const std::string& column) {
        if (only.empty()) return Sql{};
        if (only.size() == 1) return Sql{" AND " + column + " = ?", {static_cast<long long>(only[0])}};
        Sql cond{" AND " + column + " IN (", {}};
        for (std::size_t k = 0; k < only.size(); ++k) {
            cond.text += k ? ", ?" : "?";
            cond.params.push_back(static_cast<long long>(only[k]));
        }
        cond.text += ")";
        return cond;
    };
    auto sides = [](const std::string& table, const std::string& amount) {
        return Sql{"SUM(CASE " + table + ".ActEffect WHEN ? THEN " + amount +
                       " ELSE 0 END) AS Dr, SUM(CASE " + table + ".ActEffect WHEN ? THEN " + amount +
                       " ELSE 0 END) AS Cr",
                   {ActEffect::Debit, ActEffect::Credit}};
    };

    // Grouped by a constant the planner still sorts every row: the whole
    // period groups by the id alone, in its index's order.
    const std::string groupBy = per == DrCrPer::Period ? " GROUP BY 1" : " GROUP BY 1, 2";
    Sql q{"SELECT Id, Per, SUM(Dr), SUM(Cr) FROM (", {}};
    // The opening balance belongs to the period that starts the year.
    if (fromDate.DateOnly() == Ctx().dtYrFr.DateOnly()) {
        q +=
            Sql{"SELECT " + std::string(c.opBal) + " AS Id, " + PerOf(per, "?") +
                    " AS Per, SUM(CASE WHEN OpAmt >= 0 THEN OpAmt ELSE 0 END) AS Dr, SUM(CASE WHEN OpAmt < 0 "
                    "THEN -OpAmt ELSE 0 END) AS Cr FROM OpBal WHERE NewId = ? AND OldId = ?",
                {}};
        if (per != DrCrPer::Period) q.params.push_back(BalDay(fromDate));
        q.params.push_back(newId);
        q.params.push_back(oldId);
        q += onlyCond(c.opBal);
        q.text += groupBy + " UNION ALL ";
    }
    q.text += "SELECT File1." + std::string(c.file1) + " AS Id, " + PerOf(per, "File1.DocDate") + " AS Per, ";
    q += sides("File1", "File1.DocAmt");
    // The year kept out of the accounts' index choice, as the balances keep it.
    q += Sql{" FROM File1 WHERE" + std::string(c.headYear), {newId, oldId}};
    q += period;
    q += onlyCond("File1." + std::string(c.file1));
    q.text += groupBy + " UNION ALL SELECT File2." + std::string(c.file2) + ", " +
              PerOf(per, "File1.DocDate") + ", ";
    q += sides("File2", "File2.Amt");
    if (per == DrCrPer::Period && only.empty()) {
        // Every line in the id's covering index, its header looked up in the
        // set of the period's headers read once, as the balances read them: a
        // search of the headers' key for each line costs several times as much.
        // The period kept out of the index choice too: a range on the date
        // makes the planner skip through the accounts' index and fetch each
        // header's row, three times the walk of the headers.
        q +=
            Sql{" FROM File2 WHERE +File2.File1Id IN (SELECT File1.File1Id FROM File1 WHERE +File1.NewId = ? "
                "AND +File1.OldId = ?",
                {newId, oldId}};
        q += PeriodCondition(fromDate, toDate, "+File1.DocDate");
        q.text += ")";
    } else {
        // The lines in their id's index, each reaching its header's year and
        // date by key, as the balances read them.
        q +=
            Sql{" FROM File2 CROSS JOIN File1 WHERE File1.File1Id = File2.File1Id AND File1.NewId = ? AND "
                "File1.OldId = ?",
                {newId, oldId}};
        q += period;
        q += onlyCond("File2." + std::string(c.file2));
    }
    q.text += groupBy + ") AS Sums GROUP BY Id, Per";

    std::map<DrCrKey, DrCrSums> totals;
    db::Recordset rs;
    for (rs.Open(cn, q.text, q.params); !rs.Eof(); rs.MoveNext())
        totals[{rs[0].ToLong(), static_cast<int>(rs[1].ToLong())}] = {rs[2].ToDouble(), rs[3].ToDouble()};
    return totals;
}

}  // namespace

double GetActBal(std::int64_t actId, const kv::Date& date, std::string_view kind, const db::Connection& cnTrn,
                 std::int16_t newId, std::int16_t oldId) {
    return Balance(actId, date, kind, cnTrn, newId, oldId, kAccount);
}

double GetGrpBal(std::int64_t grpId, const kv::Date& date, std::string_view kind, const db::Connection& cnTrn,
                 std::int16_t newId, std::int16_t oldId) {
    return Balance(grpId, date, kind, cnTrn, newId, oldId, kGroup);
}

std::map<std::int64_t, double> GetActBals(const kv::Date& date, std::string_view kind,
                                          const db::Connection& cnTrn, std::int16_t newId,
                                          std::int16_t oldId) {
    // The server groups on its side; a file's rows are cheaper summed here.
    if (!db::UsesServer())
        if (auto summed = SummedAccountBalances(date, kind, cnTrn, newId, oldId)) return std::move(*summed);
    return Balances(date, kind, cnTrn, newId, oldId, kAccount);
}

std::map<std::int64_t, double> GetGrpBals(const kv::Date& date, std::string_view kind,
                                          const db::Connection& cnTrn, std::int16_t newId,
                                          std::int16_t oldId) {
    return Balances(date, kind, cnTrn, newId, oldId, kGroup);
}

std::map<std::int64_t, double> GetActBalsOf(const std::vector<std::int64_t>& actIds, const kv::Date& date,
                                            std::string_view kind, const db::Connection& cnTrn,
                                            std::int16_t newId, std::int16_t oldId) {
    if (actIds.empty()) return {};
    return Balances(date, kind, cnTrn, newId, oldId, kAccount, &actIds);
}

double GetActDrCr(std::int64_t actId, const kv::Date& fromDate, const kv::Date& toDate, std::string_view side,
                  const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId, int mode) {
    return SideTotal(actId, fromDate, toDate, side, cnTrn, newId, oldId, mode, kAccount);
}

double GetGrpDrCr(std::int64_t grpId, const kv::Date& fromDate, const kv::Date& toDate, std::string_view side,
                  const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId, int mode) {
    return SideTotal(grpId, fromDate, toDate, side, cnTrn, newId, oldId, mode, kGroup);
}

std::map<DrCrKey, DrCrSums> GetActDrCrs(const kv::Date& fromDate, const kv::Date& toDate, DrCrPer per,
                                        const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                        std::optional<std::int64_t> only) {
    return SideTotals(fromDate, toDate, per, cnTrn, newId, oldId,
                      only ? std::span<const std::int64_t>(&*only, 1) : std::span<const std::int64_t>(),
                      kAccount);
}

std::map<DrCrKey, DrCrSums> GetActDrCrsOf(std::span<const std::int64_t> actIds, const kv::Date& fromDate,
                                          const kv::Date& toDate, DrCrPer per, const db::Connection& cnTrn,
                                          std::int16_t newId, std::int16_t oldId) {
    if (actIds.empty()) return {};
    return SideTotals(fromDate, toDate, per, cnTrn, newId, oldId, actIds, kAccount);
}

std::map<DrCrKey, DrCrSums> GetGrpDrCrs(const kv::Date& fromDate, const kv::Date& toDate, DrCrPer per,
                                        const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                        std::optional<std::int64_t> only) {
    return SideTotals(fromDate, toDate, per, cnTrn, newId, oldId,
                      only ? std::span<const std::int64_t>(&*only, 1) : std::span<const std::int64_t>(),
                      kGroup);
}

bool IsActUsed(std::int64_t actId, std::int16_t newId, std::int16_t oldId, const db::Connection& cnTrn) {
    const long long key = actId;
    return Number(cnTrn,
                  {"SELECT CASE WHEN EXISTS (SELECT 1 FROM OpBal WHERE ActId = ? AND NewId = ? AND OldId = "
                   "?) OR "
                   "EXISTS (SELECT 1 FROM File1 WHERE ActId = ? AND NewId = ? AND OldId = ?) OR EXISTS "
                   "(SELECT 1 "
                   "FROM File1 INNER JOIN File2 ON File2.File1Id = File1.File1Id WHERE File2.ActId = ? AND "
                   "File1.NewId = ? AND File1.OldId = ?) THEN 1 ELSE 0 END",
                   {key, newId, oldId, key, newId, oldId, key, newId, oldId}}) != 0;
}
