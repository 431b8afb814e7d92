#pragma once
// The stock ledgers: one product's lines of a period with the running
// balance, the goods moved with one party, and the stock day by day. Each
// build reads its figures in a few set queries and writes its run in one
// transaction on the context's work connection; a failure rolls the new run
// back and reaches the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"
#include "stock/StockMovement.h"

namespace db {
class Connection;
}

namespace stock {

// A window's run of StkLdgr; id: one already written.
report::WorkRun StkLdgrWorkRun(long id = 0);

// One product's ledger: an opening row when the stock before from is not 0,
// then each line from..to but kind 147, by date and document.
struct LedgerCriteria {
    kv::Date from, to;
    std::int64_t prdId = 0;
};
long BuildStkLdgr(const LedgerCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

// The goods moved with a party: for each product its lines carry (or the one
// product), the balance with the party before from, then every line of the
// party from..to.
struct PartyLedgerCriteria {
    kv::Date from, to;
    std::int64_t partyId = 0;
    std::string partyName;   // written on every row
    std::int64_t prdId = 0;  // 0: every product of the party
};
long BuildPrtyStkLdgr(const PartyLedgerCriteria& c, report::WorkRun& run, const RunProgress& progress = {});

// The product's quantity with the party from the year's lines with it: "OP"
// before from, "CL" up to to, in any case; another kind gives 0. Throws db::Error.
double GetPrtyStkBal(const kv::Date& from, const kv::Date& to, std::int64_t partyId, std::int64_t prdId,
                     std::string_view kind);

// A row of a ledger run, as the layouts and the tests read it.
struct LedgerRow {
    std::int64_t prdId = 0;
    std::string prdName;
    kv::Date docDate;
    std::string docNo, docType, partyName, location;
    double opQty = 0, rctQty = 0, isuQty = 0, rate = 0;
    std::optional<double> clStk;  // none on a line whose kind moves no stock
};
std::vector<LedgerRow> StkLdgrRows(const db::Connection& cnWork, long runId);

// The settings of the ledger layouts: the run, the period and the work file.
report::ReportSettings StkLdgrSettings(const kv::Date& from, const kv::Date& to, long runId);
inline constexpr const char* kStkLdgrLayout = "RptStkLdgr.rpt";
inline constexpr const char* kPrtyStkLdgrLayout = "RptStkLdgrPrty.rpt";
inline constexpr const char* kStkLdgrFile = "StkLdgr.doc";

// ---- the date-wise ledger ----

struct TickedProduct {
    std::int64_t id = 0;
    std::string name;
};
// Empties StkMntDtPrd and writes, under run 0, for each ticked product a row
// for every day from..to it was received or issued (the stock before the day,
// the day's receipts and issues, the stock after them), or, when it did not
// move in the period, one row of its opening stock on from unless that is 0.
void BuildStkMntDtPrd(const kv::Date& from, const kv::Date& to, const std::vector<TickedProduct>& ticked,
                      const RunProgress& progress = {});
// Deletes the run's rows.
void DeleteStkMntDtPrd();

struct DatedRow {
    std::int64_t prdId = 0;
    std::string prdName;
    kv::Date docDate;
    double opQty = 0, rctQty = 0, isuQty = 0, clStk = 0;
};
std::vector<DatedRow> StkMntDtPrdRows(const db::Connection& cnWork);

// No selection: the table holds one run.
report::ReportSettings StkMntDtPrdSettings(const kv::Date& from, const kv::Date& to);
inline constexpr const char* kStkMntDtPrdLayout = "rptStkMntDtPrd.rpt";
inline constexpr const char* kStkMntDtPrdFile = "StkLdgr.txt";

}  // namespace stock
