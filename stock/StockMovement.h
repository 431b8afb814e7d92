#pragma once
// The stock movement report: what each product of the ticked sub groups held
// at the start of a period, received, issued and held at its end, written to
// StkMnt under the run id of the window that asked; the list lines and the
// settings its layouts are given.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"
#include "shell/ClassCode.h"

namespace stock {

// The closing-stock choices, in the order of the window's options.
enum class ClosingFilter { ZeroOrLess, NonZero, All, Quantity };
// The comparison of "Filter Quantity", as the combo's item data.
enum class Comparison { Equal = 0, Less = 1, Greater = 2 };
enum class MovementFilter { All, NonMoving, Moved };
// "Calculate Value By", in the order of its options.
enum class RateBasis { LastPurchase, LastSales, MasterPurchase, MasterSales, RevisedPurchase };

struct StkMntCriteria {
    kv::Date from, to;
    std::vector<std::int64_t> groupIds;  // ticked sub groups
    std::int64_t sourceId = 0;           // a supplier of PrdSource; 0 every product
    ClosingFilter closing = ClosingFilter::All;
    Comparison comparison = Comparison::Equal;
    double quantity = 0;
    MovementFilter movement = MovementFilter::All;
    bool simple = false;  // the simple layout looks the location up
    bool value = false;
    RateBasis basis = RateBasis::LastPurchase;
    bool salesQty = false;
    bool excessShortage = false;
    std::vector<DocIdDefType> receipts, issues;  // classes; an empty list counts 0
};

// Whether a product with that closing stock is reported.
bool ChkStkFilter(const StkMntCriteria& c, double closing);
// Whether a product whose receipts plus issues come to moved is reported.
bool ChkMovement(const StkMntCriteria& c, double moved);

// The classes a run takes when neither list holds one.
void DefaultTransClasses(std::vector<DocIdDefType>& receipts, std::vector<DocIdDefType>& issues);

// The boxes of "Transaction option".
struct TransOptions {
    bool opening = false;  // enters neither list: opening stock is always the opening column
    bool shortage = false, excess = false, purchaseReturn = false, purchaseVoucher = false, grn = false,
         salesInvoice = false, salesReturn = false, deliveryChallan = false;
};
// Both lists rebuilt from the ticked boxes.
void TransClasses(const TransOptions& o, std::vector<DocIdDefType>& receipts,
                  std::vector<DocIdDefType>& issues);

// A window's run of StkMnt; id: one already written.
report::WorkRun StkMntWorkRun(long id = 0);

// Moves a window's progress bar: value of max.
using RunProgress = std::function<void(long value, long max)>;

// Renews run on the context's work connection in one transaction: a row per
// product of the ticked sub groups (and of the source) that passes both
// filters. The year file is read in a few set queries, the masters in one.
// No sub group: the previous run deleted and an empty run. Throws db::Error
// with the new run rolled back and the previous one still the run.
long BuildStkMnt(const StkMntCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

// A row of a run.
struct StkMntRow {
    std::int64_t prdId = 0;
    std::string prdName, prdCode, subGroup, mainGroup, location, unit;
    double opQty = 0, prdnQty = 0, rctQty = 0, isuQty = 0, clStk = 0, rate = 0, salQty = 0, salRate = 0,
           excQty = 0, shrtQty = 0;
};
// The run's rows by main group, sub group and product name.
std::vector<StkMntRow> StkMntRows(const db::Connection& cnWork, long runId);

// ---- the list windows ----

enum class LineKind { MainHeading, SubHeading, Product, SubTotal, MainTotal, GrandTotal, Blank };
struct ListLine {
    LineKind kind = LineKind::Product;
    std::vector<std::string> cells;  // one per column; empty cells hold a blank
};
// The detail list (14 columns) or the simple list (7) of a run's rows, with
// group headings, group totals and the grand total.
std::vector<ListLine> StkMntListLines(const std::vector<StkMntRow>& rows, bool simple);
// " Stock Movement  From : dd/MM/yyyy To : dd/MM/yyyy  "
std::string StkMntHeading(const kv::Date& from, const kv::Date& to);

// ---- the layouts ----

std::string StkMntLayout(bool simple, bool value, bool salesQty, bool excessShortage);
// The selection, the formulas 0 to 6 and the data files.
report::ReportSettings StkMntSettings(const StkMntCriteria& c, long runId, const std::string& sourceName);
inline constexpr const char* kStkMntFile = "StockMVRpt.txt";

}  // namespace stock
