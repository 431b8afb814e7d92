#pragma once
// The material requirement of pending sales orders and schedules: what each
// order and schedule of a link still has pending at a date (TrnTmp and
// TrnDetTmp, shared with the pending-link reports, kept apart by the run id),
// and for the documents chosen, every input their pending products need
// through every level of their bills of material (TrnDet2). Also the settings
// of the five layouts.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"

namespace production {

// A window's run of TrnTmp, TrnDetTmp and TrnDet2; id: one already written.
report::WorkRun RqmtWorkRun(long id = 0);

// The names of the company's links whose base is the sales order, in stored order.
std::vector<std::string> RqmtLinkNames();
// The key of the company's link of that name (trimmed, any case); 0 when none.
long RqmtLinkNamed(const std::string& name);

struct RqmtCriteria {
    long agQDefId = 0;  // 0: no link, nothing offered
    kv::Date from, asOn;
};

// A document of the run with something pending, as the list shows it.
struct RqmtDocument {
    long trnId = 0;
    std::string ordNo;  // "SO12"; a schedule "SchSO12"
    kv::Date date;
    std::string party;
};

using RqmtProgress = std::function<void(long value, long max)>;

// Renews the run in one transaction on cnWork (its previous rows deleted): a
// TrnTmp row per order or schedule the link offers dated from..asOn, and a
// TrnDetTmp row per product still pending on it at asOn (offered less what
// documents dated up to asOn drew), with its weight, first rate and closing
// stock. Gives the documents with something pending, in TrnTmp order.
// Throws db::Error with the previous run still the run.
std::vector<RqmtDocument> BuildRqmtRun(const RqmtCriteria& c, report::WorkRun& run,
                                       const RqmtProgress& progress = {});

// A bill of material the explosion cannot follow; nothing is written.
class RqmtBillError : public std::runtime_error {
public:
    enum class Kind { Cycle, TooDeep, NoOutputQty };
    RqmtBillError(Kind kind, long prdId, std::string prdName);
    Kind kind() const { return kind_; }
    long prdId() const { return prdId_; }
    const std::string& prdName() const { return prdName_; }

private:
    Kind kind_;
    long prdId_;
    std::string prdName_;
};

// How deep bills may nest under one pending product.
inline constexpr int kMaxBillLevels = 49;

// Replaces the run's TrnDet2 rows, in one transaction on cnWork, by the
// inputs that the pending products of the documents (TrnIds, in order) need:
// each product's bill in force at asOn, IPQty x the quantity / OpQty, each
// input with a bill of its own exploded further. Gives the rows written.
// Throws RqmtBillError for a bill that leads back to a product on its own
// path, nests past kMaxBillLevels or has no output quantity; db::Error.
long ExplodeRqmt(long runId, const std::vector<long>& trnIds, kv::Date asOn,
                 const RqmtProgress& progress = {});

enum class RqmtReport { GeneralSummary, Detail, Summary };

// The layout of a report kind grouped by product or by party.
std::string RqmtLayout(RqmtReport report, bool byParty);

// The heading of the summaries: one document's text ("SO12 Party: ACME"), or
// all selected documents when two or more were ticked.
std::string RqmtHeading(int ticked, const std::string& lastDocument);

// The main report's settings: the run, the company, the as-on date and, for
// the summaries, the heading.
report::ReportSettings RqmtSettings(RqmtReport report, long runId, kv::Date asOn, const std::string& heading);
// The settings of the subreports "SubRpt1" and "SubRpt2" of the summaries.
report::ReportSettings RqmtSubSettings(long runId, bool showStock);
inline constexpr const char* kRqmtSubreports[] = {"SubRpt1", "SubRpt2"};

}  // namespace production
