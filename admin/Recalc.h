#pragma once
// Recalculating saved bills: each bill of a group of kinds loaded as its
// window loads it, worked out again by its window's line and footer
// functions under the settings, rounding and posting definition now in
// force, and written back: its computed amounts, its voucher's net and lines,
// and its bill-wise settlement. A bill already right comes out as saved.
// Each kind's load and computation is its own document's step, beside its
// save, which the program binds through document/core/Recalculation.h.
//
// One group is one transaction on the year file; each bill is a savepoint in
// it, so a settlement refused for one bill leaves that bill as it was and the
// run goes on. Any other failure rolls the whole group back.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "shell/Notices.h"

namespace db {
class Connection;
}
namespace document {
struct VoucherPlan;
}
namespace billwise {
struct BwDoc;
}

namespace admin {

// The groups of the recalculation window, as lists of kinds.
inline constexpr const char* kRecalcSalesKinds =
    "5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,142,146,148,162,163,165,186,210,224,228";
inline constexpr const char* kRecalcPurchaseKinds =
    "6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 225, 229";
inline constexpr const char* kRecalcSalesExciseKinds = "2";
inline constexpr const char* kRecalcPurchaseExciseKinds = "1";

// The trading-excise kinds of the two excise groups.
inline constexpr int kTradingSalesKind = 2;
inline constexpr int kTradingPurchaseKind = 1;

// Before an excise group runs, every bill of its kind in the year file takes
// the tax type 1, in a transaction of its own.
void MarkBillsTaxable(db::Connection& cnTrn, int docId);

// The kinds of a comma-separated list; text that is no number is left out.
std::vector<int> KindsOf(const std::string& list);

// Which side of the party a kind stands on: its bill debits the party (sales)
// or credits it (purchase and the returns of sales).
bool PartyDebited(int docId);

// The form settings the recalculation reports on, and the two document options.
struct RecalcOptions {
    std::vector<std::string> messages;  // the notices, in order, each shown once per group
    int addedMode = 0;                  // position 22 of the sales bill's document settings
    int roundExcise = 0;                // position 45
};
RecalcOptions GetRecalcOptions(const db::Connection& cnSet, int newId, int oldId);

// What the run works out for the bill in hand; cleared before each bill.
struct RecalcTotals {
    long spId = 0;
    int lines = 0;
    double net = 0, roundOff = 0;
};
void ClrRecalcTotals(RecalcTotals& t);

// Where the run reads and writes.
struct RecalcFiles {
    document::DocFiles files;
    const db::Connection& cnSys;  // the company's rounding
};

struct RecalcProgress {
    std::function<void(long done, long total)> documents;  // after each bill
    std::function<void(long done, long total)> lines;      // the lines of the bill in hand
    Tell tell;  // what a bill's step tells and goes on from (a company rounding set wrong)
};

struct RecalcRun {
    bool found = false;                // the group selected at least one bill
    long worked = 0;                   // bills written
    std::vector<std::string> refused;  // bills left as they were, as "<kind> <prefix><number>"
};

// Recalculates every bill with lines of the kinds listed in the scope's
// company and year, in key order, each once. Throws on a failure other than a
// refused settlement, with the group rolled back.
RecalcRun ReCalcDocs(const RecalcFiles& f, const document::DocScope& scope, const std::string& kinds,
                     const RecalcProgress& progress = {});

// ---- the pieces both recalculation windows share ----

// The work on one selected bill, inside its own savepoint.
using BillWork = std::function<void(long spId, int docId)>;

// The frame of a group: the bills with lines of the kinds, in key order, each
// worked once in a savepoint of the group's one transaction. selected is told
// the bills before the first is worked.
RecalcRun RunGroup(db::Connection& cnTrn, const document::DocScope& scope, const std::string& kinds,
                   const RecalcProgress& progress, const BillWork& work,
                   const std::function<void(const std::vector<long>& bills)>& selected = {});

// A settlement the run cannot make for one bill: that bill stays as it was.
class SettlementRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The party's settlement against the bill's new amount, as an edit lists it:
// what others adjusted above the new amount is given back, else the amount is
// spread over the open items, oldest first. None for a cash, bank, income,
// expense, sales or purchase account, or a bill without a voucher.
void SettleBill(const document::DocFiles& f, const billwise::BwDoc& doc, bool partyDebited);

// The voucher of one bill rebuilt inside the caller's transaction: its net on
// File1 and its lines from the plan.
void ReBuildVchr(const document::DocFiles& files, const document::DocScope& scope, long file1Id, double net,
                 const document::VoucherPlan& plan);

}  // namespace admin
