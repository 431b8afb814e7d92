/*
 * Builds the rows for each level of a walk from account groups down to the voucher lines of one
 * day. The summary levels follow one pattern: read the debit and credit sums into a map, walk the
 * names or calendar periods in order, look each one up and report progress. The group and account
 * levels take the balance from the sums alone, while the month and day levels carry a running
 * balance from row to row. That makes the opening balance the delicate part, since sums that start
 * on the year's first day already contain it. The day level reads the vouchers themselves instead
 * of sums.
 */
#include "books/DrillDown.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/Balances.h"
#include "rules/DocType.h"
#include "rules/SqlList.h"

namespace books {

namespace {

long long DrillPaise(double v) { return std::llround(v * 100); }

// The sides are tested as well as the balance, so an account with 500 on both sides still shows
// although its balance is 0.
bool DrillShows(double dr, double cr, double balance) {
    return DrillPaise(dr) != 0 || DrillPaise(cr) != 0 || DrillPaise(balance) != 0;
}

const char* const kDrillMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// The month must be 1 to 12, as it indexes the table directly. February has 29 days in 2000 and
// 2024 but 28 in 1900.
int DrillDaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::string DrillRange(const DrillScope& s) {
    return s.yearFrom.Format("dd-mm-yyyy") + " to " + s.yearTo.Format("dd-mm-yyyy");
}

}  // namespace

std::string DrillAccountName(const DrillScope& s, long actId) {
    return db::QueryText(s.cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?", {actId});
}

std::string DrillGroupName(const DrillScope& s, long grpId) {
    return db::QueryText(s.cnMst, "SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = ?", {grpId});
}

DrillList FillGrpList(const DrillScope& s, const DrillProgress& progress) {
    DrillList list{.title = "Accounts groups wise summary report. " + DrillRange(s) + "~"};
    // The year's sides carry the opening, so the closing balance is their difference.
    const auto sums = GetGrpDrCrs(s.yearFrom, s.yearTo, DrCrPer::Period, s.cnTrn, s.newId, s.oldId);
    db::Recordset rs;
    rs.Open(s.cnMst, "SELECT ActGrpId, ActGrpName FROM ActGrpMst WHERE NewId = ? ORDER BY ActGrpName",
            {s.newId});
    // The groups are collected before the walk because the progress callback needs their full
    // count from its first call.
    std::vector<std::pair<long, std::string>> groups;
    for (; !rs.Eof(); rs.MoveNext()) groups.emplace_back(rs[0].ToLong(), rs[1].ToString());
    for (const auto& [id, name] : groups) {
        ++list.read;
        if (progress) progress(list.read, static_cast<int>(groups.size()), name);
        // Sums taken for the whole period have 0 as the second part of their key. A group without
        // an entry keeps zeros and is dropped by DrillShows, though it still counts in read.
        const auto sum = sums.find({id, 0});
        DrillRow r{.text = name, .id = id, .grpId = id};
        if (sum != sums.end()) r.dr = sum->second.dr, r.cr = sum->second.cr;
        r.balance = r.dr - r.cr;
        if (DrillShows(r.dr, r.cr, r.balance)) list.rows.push_back(std::move(r));
    }
    return list;
}

DrillList FillActList(const DrillScope& s, long grpId, const DrillProgress& progress) {
    DrillList list{.title = "Accounts summary for " + DrillGroupName(s, grpId) + "~"};
    db::Recordset rs;
    rs.Open(s.cnMst, "SELECT ActId, ActName FROM ActMst WHERE ActGrpId = ? AND NewId = ? ORDER BY ActName",
            {grpId, s.newId});
    std::vector<std::pair<long, std::string>> accounts;
    for (; !rs.Eof(); rs.MoveNext()) accounts.emplace_back(rs[0].ToLong(), rs[1].ToString());
    list.read = static_cast<int>(accounts.size());
    // A group without accounts returns here with its title and no rows, before any sums are asked
    // for.
    if (accounts.empty()) return list;
    // The group's accounts alone.
    std::vector<std::int64_t> ids;
    ids.reserve(accounts.size());
    for (const auto& a : accounts) ids.push_back(a.first);
    const auto sums = GetActDrCrsOf(ids, s.yearFrom, s.yearTo, DrCrPer::Period, s.cnTrn, s.newId, s.oldId);
    int read = 0;
    for (const auto& [id, name] : accounts) {
        if (progress) progress(++read, list.read, name);
        DrillRow r{.text = name, .id = id, .grpId = grpId};
        if (const auto sum = sums.find({id, 0}); sum != sums.end())
            r.dr = sum->second.dr, r.cr = sum->second.cr;
        r.balance = r.dr - r.cr;
        if (DrillShows(r.dr, r.cr, r.balance)) list.rows.push_back(std::move(r));
    }
    return list;
}

// Carries a running balance through twelve or thirteen months. Unlike the group and account levels
// it lists every month, also one without movement, so that the balance can be followed down the
// list.
DrillList FillYearList(const DrillScope& s, long actId, const DrillProgress& progress) {
    DrillList list{.title = "Monthly accounts summary of " + DrillAccountName(s, actId) + "~", .read = 12};
    // From the first of the year's first month: the opening counts in it only
    // when that day is the year's first.
    const kv::Date from = kv::Date::FromYmd(s.yearFrom.Year(), s.yearFrom.Month(), 1);
    // The months are told apart by their number alone: the sums stop at the
    // twelfth month's end, and a year from mid-month gets its thirteenth,
    // partial month as a line of its own.
    const int lastMonth = (s.yearFrom.Month() + 10) % 12 + 1;
    // A year from April 2023 has (4 + 10) % 12 + 1 = 3, so its twelfth month is March 2024. One
    // from January has 11 % 12 + 1 = 12 and stays within the same year.
    const int lastYear = s.yearFrom.Year() + (s.yearFrom.Month() == 1 ? 0 : 1);
    const kv::Date twelfthEnd = kv::Date::FromYmd(lastYear, lastMonth, DrillDaysIn(lastYear, lastMonth));
    // A year from 15 April 2023 to 14 April 2024 has its twelfth month end on 31 March 2024, so 1
    // to 14 April 2024 becomes a thirteenth line.
    const bool partial = s.yearTo.DateOnly() > twelfthEnd;
    if (partial) list.read = 13;
    auto sums =
        GetActDrCrs(from, partial ? twelfthEnd : s.yearTo, DrCrPer::Month, s.cnTrn, s.newId, s.oldId, actId);
    const double opening = GetActBal(actId, s.yearFrom, "OP", s.cnTrn, s.newId, s.oldId);
    double balance = opening;
    const bool openingInSums = from == s.yearFrom;
    int month = s.yearFrom.Month(), year = s.yearFrom.Year();
    for (int n = 0; n < list.read; ++n) {
        // The sums are replaced before the thirteenth month is looked up. Its number equals the
        // first month's, so the old map would give the first month's figures again.
        if (n == 12)
            sums = GetActDrCrs(twelfthEnd.AddDays(1), s.yearTo, DrCrPer::Month, s.cnTrn, s.newId, s.oldId,
                               actId);
        if (progress) progress(n + 1, list.read, kDrillMonths[month - 1]);
        // The thirteenth month shares its name with the first: it names its year.
        std::string text = kDrillMonths[month - 1];
        if (n == 12) text += " " + std::to_string(year);
        DrillRow r{.text = std::move(text), .id = actId, .month = month, .year = year};
        if (const auto sum = sums.find({actId, month}); sum != sums.end())
            r.dr = sum->second.dr, r.cr = sum->second.cr;
        // The opening is in the balance from the start; the month's sums may carry it again.
        balance += r.dr - r.cr;
        // With an opening of 1000 and April sums of 1500 that include it, the balance runs 1000 +
        // 1500 - 1000 = 1500. Without this step the opening would count twice.
        if (n == 0 && openingInSums) balance -= opening;
        r.balance = balance;
        r.date = kv::Date::FromYmd(year, month, DrillDaysIn(year, month));
        list.rows.push_back(std::move(r));
        // The year moves on with the wrap from December to January, so the rows after it get the
        // right year and, for February, the right number of days.
        if (++month > 12) month = 1, ++year;
    }
    return list;
}

DrillList FillMonthList(const DrillScope& s, long actId, int month, int year, const DrillProgress& progress) {
    DrillList list{.title = "Daily accounts summary of " + std::string(kDrillMonths[month - 1]) + " for " +
                            DrillAccountName(s, actId) + "~"};
    const kv::Date first = kv::Date::FromYmd(year, month, 1);
    const kv::Date last = kv::Date::FromYmd(year, month, DrillDaysIn(year, month));
    // The opening counts on the year's first day.
    const kv::Date from = first < s.yearFrom ? s.yearFrom : first;
    const auto sums = GetActDrCrs(from, last, DrCrPer::Day, s.cnTrn, s.newId, s.oldId, actId);
    // From the year's first day the day sums bring the opening themselves, so the balance starts
    // at 0. For a later month it starts at the account's opening balance on the first day read.
    double balance = from == s.yearFrom ? 0 : GetActBal(actId, from, "OP", s.cnTrn, s.newId, s.oldId);
    list.read = DrillDaysIn(year, month);
    for (int d = 1; d <= list.read; ++d) {
        const kv::Date day = kv::Date::FromYmd(year, month, d);
        if (progress) progress(d, list.read, day.Format("dd-MMM-yyyy"));
        // The day sums are keyed by the date as one number: 5 April 2024 is 20240405.
        const int key = year * 10000 + month * 100 + d;
        const auto sum = sums.find({actId, key});
        if (sum == sums.end()) continue;
        balance += sum->second.dr - sum->second.cr;
        // The balance has already moved by now, so a day left out here still counts in the
        // balances of the days after it.
        if (!(DrillPaise(sum->second.dr) > 0) && !(DrillPaise(sum->second.cr) > 0)) continue;
        list.rows.push_back({.text = day.Format("dd-MMM-yyyy"),
                             .dr = sum->second.dr,
                             .cr = sum->second.cr,
                             .balance = balance,
                             .id = actId,
                             .month = month,
                             .year = year,
                             .date = day});
    }
    return list;
}

// Lists the day's entries that touch the account from either end, as the voucher's header account
// or as the account of a line. A header of 300 with lines of 100 and 200 gives its account two
// entries, one for each line.
std::vector<DrillLine> FillDayList(const DrillScope& s, long actId, const kv::Date& day) {
    std::vector<DrillLine> lines;
    db::Recordset rs;
    rs.Open(s.cnTrn,
            "SELECT File1.File1Id, File2.File2Id, File1.DocId, File1.DocPref, File1.DocNo, File1.DocDate, "
            "File1.ActId, File2.ActId, File1.ActEffect, File2.ActEffect, File2.Amt "
            "FROM File1 JOIN File2 ON File1.File1Id = File2.File1Id "
            "WHERE File1.NewId = ? AND File1.OldId = ? AND (File1.ActId = ? OR File2.ActId = ?) "
            "AND date(File1.DocDate) = date(?) ORDER BY File1.DocDate, File1.File1Id, File2.File2Id",
            {s.newId, s.oldId, actId, actId, day.ToIso()});
    // The other side's names read together after the lines.
    std::vector<long> others;
    for (; !rs.Eof(); rs.MoveNext()) {
        const long act1 = rs[6].ToLong(), act2 = rs[7].ToLong();
        const bool header = act1 == actId;
        // The side is read from whichever end the account stands on: the header's effect when it
        // is the header account, otherwise the line's. An effect of "1" puts the amount in debit
        // and anything else in credit.
        const bool debit = kv::Trim((header ? rs[8] : rs[9]).ToString()) == "1";
        const double amt = rs[10].ToDouble();
        DrillLine l{.date = day,
                    .docNo = rs[3].ToString() + rs[4].ToString(),
                    .type = GetDocType(static_cast<std::int16_t>(kv::Val(rs[2].ToString()))).code(),
                    .dr = debit ? amt : 0,
                    .cr = debit ? 0 : amt,
                    .file1Id = rs[0].ToLong(),
                    .file2Id = rs[1].ToLong(),
                    .docId = static_cast<int>(kv::Val(rs[2].ToString()))};
        lines.push_back(std::move(l));
        // Kept in step with lines: entry i here is the other account of line i, which the last
        // loop relies on.
        others.push_back(header ? act2 : act1);
    }
    if (lines.empty()) return lines;
    std::string sql = "SELECT ActId, ActName FROM ActMst WHERE 1 = 1";
    db::Params params;
    // A copy is sorted and thinned, because others must keep the order of the lines. Sorting comes
    // first since unique removes only neighbouring duplicates.
    std::vector<long> ids = others;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    AddInList(sql, params, "ActId", std::span<const long>(ids));
    std::map<long, std::string> names;
    for (rs.Open(s.cnMst, sql, params); !rs.Eof(); rs.MoveNext()) names[rs[0].ToLong()] = rs[1].ToString();
    // An account that is no longer in the master leaves the line's account name empty.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (const auto name = names.find(others[i]); name != names.end()) lines[i].account = name->second;
    return lines;
}

}  // namespace books
