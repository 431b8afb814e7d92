#pragma once
// The trial balance and the group schedules: each account's closing balance
// at one date, written to TBStd under the run of the window that asked (the
// two share the run sequence), then walked into the list window's lines or a
// text print. The list and the text walk the groups once; what differs between
// the trial balance and a schedule is data (BalanceListLook, BalanceTextLook).
// Balances are tested and summed in paise, so float residue never shows as a
// "0.00Dr" row or total.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"

namespace print {
class TextPageWriter;
}

namespace books {

// A row of TBStd.
struct BalanceRow {
    long srNo = 0;
    double amt = 0;  // debit positive; never 0
    std::int64_t actId = 0, grpId = 0;
    bool operator==(const BalanceRow&) const = default;
};

// A window's run of TBStd; id: one already written.
report::WorkRun BalanceWorkRun(long id = 0);

using BalanceProgress = std::function<void(long value, long max)>;

// Every account of the master file (one company a file) with a closing
// balance at asOn: the grouped by group and name, then the ungrouped by name;
// SrNo counts every account read, so skipped ones leave gaps. Renews run on
// cnWork in one transaction; false, with run untouched, when no account is
// under a group. Throws db::Error with the new run rolled back.
bool BuildTrialBalance(const kv::Date& asOn, report::WorkRun& run, const db::Connection& cnTrn,
                       const db::Connection& cnMst, db::Connection& cnWork, std::int16_t newId,
                       std::int16_t oldId, const BalanceProgress& progress = {});

// The accounts of one group with a closing balance at asOn, by name, SrNo
// 1, 2, ... over the rows written. A new run under run's sequence; the rows of
// the run run held are kept. False, nothing written and run none, when the
// group has no account. Throws db::Error with the new run rolled back.
bool BuildScheduleRows(const kv::Date& asOn, std::int64_t grpId, report::WorkRun& run,
                       const db::Connection& cnTrn, const db::Connection& cnMst, db::Connection& cnWork,
                       std::int16_t newId, std::int16_t oldId, const BalanceProgress& progress = {});

// A run's rows: grouped ones by serial (ungrouped left out), or all by group
// and account id as the text prints them.
enum class BalanceOrder { ListGrouped, ListUngrouped, Text };
std::vector<BalanceRow> ReadBalanceRun(const db::Connection& cnWork, long runId, BalanceOrder order);

// Names by id, read once.
struct BalanceNames {
    std::map<std::int64_t, std::string> accounts, groups;
};
BalanceNames ReadBalanceNames(const db::Connection& cnMst);

// What the two list windows do differently.
struct BalanceListLook {
    bool groupTotalKey = false;    // a group total line opens its group
    bool blankAfterGroup = false;  // a blank line after each group total
    bool ungroupedAfter = false;   // the accounts under no group, bold, after the groups
};
inline constexpr BalanceListLook kTrialBalanceList{true, true, true};
inline constexpr BalanceListLook kScheduleList{false, false, false};

struct BalanceListLine {
    std::string text, debit = " ", credit = " ";
    std::string key;  // "G" and the group, "A" and the account; "" for none
    bool bold = false, magenta = false;
    bool amountsColoured = false;  // debit bold blue, credit bold red
    bool operator==(const BalanceListLine&) const = default;
};

std::vector<BalanceListLine> BalanceListLines(const std::vector<BalanceRow>& grouped,
                                              const std::vector<BalanceRow>& ungrouped,
                                              const BalanceNames& names, const BalanceListLook& look);

// What the two text prints do differently: the titles of the first and later
// pages, and whether the last rule of the totals may break the page.
struct BalanceTextLook {
    std::string firstTitle, laterTitle;
    bool lastRuleBreaks = true;
};
BalanceTextLook TrialBalanceText(const kv::Date& asOn);
BalanceTextLook ScheduleText(const std::string& groupName, const kv::Date& asOn);

// Page lengths of the paper choices.
inline constexpr int kA4Lines = 65;
inline constexpr int k12InchLines = 69;

// The print of rows (by group and account id) on out, with the company
// heading of the working context; nothing at all for no row.
void WriteBalanceText(print::TextPageWriter& out, const std::vector<BalanceRow>& rows,
                      const BalanceNames& names, const BalanceTextLook& look, int pageLength);

// What the layout "RptTotBal.rpt" (or "RptSchedulePh.rpt") is given: the
// run, the work file and the master file, the company heading and the date;
// a schedule adds its heading and "FrmCall" 2.
report::ReportSettings TrialBalanceSettings(const kv::Date& asOn, long runId);
report::ReportSettings ScheduleSettings(const kv::Date& asOn, long runId, const std::string& groupName);

}  // namespace books
