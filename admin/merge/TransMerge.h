#pragma once
// The transactions of a merge: the class table, the driver that runs the
// ticked classes in the table's order, the opening balance, opening stock,
// stock adjustment and cash withdrawal merges, and the whole run of one OK
// with its log and its one failure path.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "admin/merge/MergeRun.h"
#include "platform/db/Keys.h"

namespace merge {

// One class of the transactions stage, in the order of merging.
struct MergeClass {
    int number;                           // 1 to 20
    std::string_view box;                 // the tick box's name
    std::string_view caption;             // its caption
    std::string_view title;               // shown while it runs
    std::string_view docType;             // the DocIdDef class code; empty when the kinds are fixed
    std::vector<std::string_view> kinds;  // the fixed kinds of orders and vouchers
    std::string_view logLabel;            // the count line; empty when the merge writes its own
    void (*merge)(MergeRun&);             // nullptr: not merged by this program yet
};

const std::vector<MergeClass>& MergeClasses();

// The classes of this issue's own merges.
void ImpOpBal(MergeRun& run);    // MrgOpBal
void ImpOpStk(MergeRun& run);    // MrgOpStk
void ImpStkVchr(MergeRun& run);  // MrgStkAdj, the kinds in strDocIds
void ImpCashWi(MergeRun& run);   // MrgCashWi, the kinds in strDocIds
// Receipts, payments, journal vouchers, debit and credit notes with their
// parties' open items; cash deposits with their note counts.
void ImpVouchers(MergeRun& run);
void ImpCashDep(MergeRun& run);
// Delivery challans and receipt notes; bills and returns with their vouchers.
void ImpChallans(MergeRun& run);
void ImpBills(MergeRun& run);
// Orders of the kinds in strDocIds with their schedules; quotations, which
// write their own count line.
void ImpOrders(MergeRun& run);
// The import's delivery challans of kind 164, when the source year's dates are
// the open year's; its own log lines.
void ImpDelChallans(MergeRun& run);
void ImpQuotations(MergeRun& run);

// The keys of every year table a merge writes, reserved inside its
// transaction on the year file; Settle before the transaction commits.
db::KeyReservation ReserveYearKeys(db::Connection& cnTrn);

// Whether the source year starts inside the open year, both ends included.
bool SourceYearStartsInYear(const MergeRun& run);

// Opens the source year file and runs the ticked classes; nothing when the
// source installation lists no such year.
void ImpTrans(MergeRun& run, const std::set<int>& ticked);

struct MergeTicks {
    bool masters = false;
    std::set<int> classes;
};

struct MergeOutcome {
    enum Kind { Merged, Failed, MastersOnly } kind = Merged;
    std::string step, cause;
    bool imported = false;  // the import's words in the box
    // The one box the window shows after a failure; empty when merged.
    std::string Message() const;
};

// The window's message after a merge that left source entries out: how many,
// each of them up to a screenful, and the log for the rest; empty when
// every entry was merged.
std::string LeftOutMessage(const MergeRun& run);

// The log's five header lines.
void WriteLogHeader(MergeRun& run, const std::string& sourceCaption, const std::string& companyName);

// One OK: the header, the masters when ticked, then the transactions, all in
// one transaction on the master file and one on the year file. A failure
// rolls both back and logs the step and its cause. The master file commits
// first; a failure of the year file's commit leaves the added masters.
// beforeYearCommit runs between the two commits (tests).
MergeOutcome RunMerge(MergeRun& run, const MergeTicks& ticks, const std::filesystem::path& logFile,
                      const std::string& sourceCaption, const std::string& companyName,
                      const std::function<void()>& beforeYearCommit = {});

// One OK of the import from another company: the masters under the import
// rules when ticked, then the challans when ticked; the merge's one failure
// path, its log ending "Nothing was imported.".
MergeOutcome RunImport(MergeRun& run, bool masters, bool challans, const std::filesystem::path& logFile,
                       const std::string& sourceCaption, const std::string& companyName,
                       const std::function<void()>& beforeYearCommit = {});

}  // namespace merge
