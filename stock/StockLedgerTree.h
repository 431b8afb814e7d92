#pragma once
// The stock ledgers of many products: the products of ticked sub groups, of
// ticked product nodes or of a searched list, one run of StkLdgr for all of
// them, and the lines of the list window that shows such a run grouped by
// main group, sub group and product.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"
#include "stock/StockLedger.h"
#include "stock/StockMovement.h"

namespace db {
class Connection;
}

namespace stock {

// The four builds differ only in which products they take, in what order,
// and in a few columns of the rows.
enum class TreeLedger {
    Grp,   // the products of the ticked sub groups, in master order
    Prd,   // the ticked product nodes, in node order
    Sel,   // as Prd, from the window with a party
    List,  // the searched list in its order; a key listed twice is built twice
};
struct TreeLedgerCriteria {
    kv::Date from, to;
    TreeLedger variant = TreeLedger::Sel;
    std::vector<std::int64_t> groups;    // Grp: ticked sub groups
    std::vector<std::int64_t> products;  // the others: products in build order
};
// Renews run on the context's work connection in one transaction. The year
// file and the masters are read once per source for all products; a failure
// rolls the new run back and reaches the caller.
long BuildStkLdgrTree(const TreeLedgerCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

long BuildStkLdgrGrp(const kv::Date& from, const kv::Date& to, std::vector<std::int64_t> groups,
                     report::WorkRun& run, const RunProgress& progress = {});
long BuildStkLdgrPrd(const kv::Date& from, const kv::Date& to, std::vector<std::int64_t> products,
                     report::WorkRun& run, const RunProgress& progress = {});
long BuildStkLdgrSel(const kv::Date& from, const kv::Date& to, std::vector<std::int64_t> products,
                     report::WorkRun& run, const RunProgress& progress = {});
// list: the comma list of the multi-product search; an item that is not a
// whole number is skipped, a repeated one kept.
long BuildStkLdgrList(const kv::Date& from, const kv::Date& to, std::string_view list, report::WorkRun& run,
                      const RunProgress& progress = {});

// A run's row as the list window reads it.
struct TreeLedgerRow {
    std::int64_t prdId = 0, trnId = 0;
    std::string prdName, subGroup, mainGroup, unit;
    kv::Date docDate;
    std::string docNo, docType, partyName;
    double opQty = 0, rctQty = 0, isuQty = 0, rate = 0;
    std::optional<double> clStk;
    int docId = 0, mdlId = 0;
    std::int64_t docUnitId = 0;
};
// By main group, sub group, product name and row key.
std::vector<TreeLedgerRow> StkLdgrTreeRows(const db::Connection& cnWork, long runId);

// ---- the list window ----

enum class LedgerLineKind {
    Blank,
    MainHeading,
    SubHeading,
    ProductHeading,
    Line,
    ProductTotal,
    SubTotal,
    MainTotal
};
struct LedgerLine {
    LedgerLineKind kind = LedgerLineKind::Line;
    std::vector<std::string> cells;  // twelve; an empty cell holds a blank
};
// Headings before each group and product, their totals after, a blank line
// between blocks. A main group's change closes its sub group too.
std::vector<LedgerLine> StkLdgrListLines(const std::vector<TreeLedgerRow>& rows);
// " Stock Ledger  From : dd/MM/yyyy To : dd/MM/yyyy  "
std::string StkLdgrHeading(const kv::Date& from, const kv::Date& to);

// ---- the process-out reconciliation ----

// What the reconciliation lists take from the tree window when they open, so
// they never read the window again.
struct ProcOutChoice {
    std::int64_t partyId = 0;  // 0: none chosen
    std::string partyName;
    kv::Date from, to;
    std::vector<std::int64_t> products;  // the ticked products in node order
    int intDecide = 1;
    bool detail = true;
    // The opener's progress bar, while the list fills as it opens: its nodes
    // count every node of the tree, chosen or not.
    std::function<void(long value, long max)> progress;
    long nodes = 0;
};
// The ids each followed by a comma: "12,15,".
std::string ProductIdText(const std::vector<std::int64_t>& ids);

// ---- the layout ----

// The run, the period, the work file and the master file for the group names.
report::ReportSettings StkLdgrTreeSettings(const kv::Date& from, const kv::Date& to, long runId);
inline constexpr const char* kStkLdgrTreeLayout = "RptStkLdgrTree.rpt";

}  // namespace stock
