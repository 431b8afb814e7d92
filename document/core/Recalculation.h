#pragma once
// Recalculating a saved bill in place: how the data administration's run
// reaches each document's own computation without knowing its area. Each
// area that owns a kind binds its step once at start-up; the run keeps the
// groups, transactions, voucher rebuild and settlement.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "billwise/BillWise.h"
#include "document/core/DocScope.h"
#include "document/core/VoucherPosting.h"
#include "shell/Notices.h"

namespace rows {
struct SPDet;
}

namespace document {

// Where a run reads and writes.
struct RecalcPlace {
    const DocFiles& files;
    const db::Connection& cnSys;  // the company's rounding
    const DocScope& scope;
    std::function<void(long done, long total)> lines;  // the lines of the bill in hand
    Tell tell;                                         // what a bill's step tells and goes on from
    // The run's bills in the order it works them, once it selected them: a
    // step may read those ahead of the bill in hand together.
    const std::vector<long>* bills = nullptr;
};

// One saved bill worked out again, its amounts and lines written back: what
// the run then does with its voucher and settlement.
struct RecalcedBill {
    int lines = 0;  // lines written
    double net = 0, roundOff = 0;
    long file1Id = 0;      // its voucher; 0 for none, and then no plan and no settlement
    VoucherPlan plan;      // the voucher's lines
    billwise::BwDoc bill;  // the bill on its party
};

// The step of a family of kinds on one saved bill, inside the run's savepoint:
// none when the bill is gone or is not its to work (a bill of a shared series).
using BillRecalc = std::function<std::optional<RecalcedBill>(long spId, int docId, bool partyDebited)>;
// Makes a run's step; the step may keep what it reads once a run (settings).
using BillRecalcMaker = std::function<BillRecalc(const RecalcPlace&)>;

struct BillRecalcs {
    BillRecalcMaker salesSide;                // the sales bill's computation
    BillRecalcMaker purchaseSide;             // the purchase invoice's
    std::map<int, BillRecalcMaker> ownKinds;  // kinds with a computation of their own
};
void BindBillRecalcs(BillRecalcs recalcs);
// Empty makers until the program binds them.
const BillRecalcs& BoundBillRecalcs();

// What a recalculation writes of one stored line; a column the kind does not
// work is given what the line holds.
struct RecalcLineValues {
    double disc1 = 0, disc2 = 0, add = 0, duty = 0, eCess = 0, heCess = 0, tax = 0;
};
using RecalcLineOf = std::function<RecalcLineValues(std::size_t line, const rows::SPDet& held)>;
// Each stored line of the bill, in line order, takes the values of the worked
// line of the same place; gives the lines written.
long WriteRecalcLines(const RecalcPlace& place, long spId, std::size_t worked, const RecalcLineOf& values);
// The same with the stored lines the caller read already, in line order.
long WriteRecalcLines(const RecalcPlace& place, const std::vector<rows::SPDet>& held, std::size_t worked,
                      const RecalcLineOf& values);

}  // namespace document
