#pragma once
// The production reports' runs: what was received from production against
// what the bills of material say it should consume (Prdn1, Prdn2), the
// rejections and input variances of batches (TmpPrdVar), and the material
// consumed at its average rate (Cons). Each build writes one run under a new
// key of its WorkRun and gives the settings its layout needs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"

namespace db {
class Connection;
}

namespace production {

// Moves a window's progress bar through a stage: its text, value of max.
using StageProgress = std::function<void(const std::string& stage, long value, long max)>;

// ---- the production report ----

report::WorkRun PrdnWorkRun(long id = 0);

struct PrdnCriteria {
    kv::Date from, to;
    std::int64_t partyId = 0;  // 0: in house, every party
    std::string partyName;
    std::int64_t prdId = 0;  // 0: every product received
};

// Renews run: a Prdn1 row per receipt line (180, 182) of the period and a
// Prdn2 row per issue line (179, 181), then each receipt's standard
// consumption by the bill it consumed on the first Prdn2 row of each input,
// an input no issue carries added. A failure reaches the caller with the
// previous run kept.
void BuildPrdnRun(const PrdnCriteria& c, report::WorkRun& run, const StageProgress& progress = {});

struct Prdn1Row {
    kv::Date date;
    std::string docNo, prdName;
    std::int64_t prdId = 0;
    double qty = 0, rate = 0;
    long id1 = 0;
};
struct Prdn2Row {
    kv::Date date;
    std::string docNo, prdName;
    std::int64_t prdId = 0;
    double opStk = 0, rctQty = 0, qty = 0, rate = 0, bomQty = 0;
    long id1 = 0;
};
std::vector<Prdn1Row> Prdn1Rows(const db::Connection& cnWork, long runId);
std::vector<Prdn2Row> Prdn2Rows(const db::Connection& cnWork, long runId);

// The main report's settings; the subreport "Consume" takes PrdnConsumeSettings.
report::ReportSettings PrdnSettings(const PrdnCriteria& c, long runId);
report::ReportSettings PrdnConsumeSettings(long runId);
const char* PrdnLayout(bool detail);
inline constexpr const char* kPrdnSubreport = "Consume";

// ---- the variance of batches ----

report::WorkRun PrdVarWorkRun(long id = 0);

struct PrdVarCriteria {
    bool byBatch = false;
    kv::Date from, to;       // whole months
    std::string batchNo;     // as typed
    std::int64_t prdId = 0;  // the selection's output product; 0: all
};

// Renews run with a row per line of the batch documents (181, 182) whose
// bill (File1Id) names its product; lines entered line by line give none.
void CalcPrdVariance(const PrdVarCriteria& c, report::WorkRun& run,
                     const std::function<void(long value, long max)>& progress = {});

struct PrdVarRow {
    int type = 0;
    kv::Date date;
    std::string batchNo;
    std::int64_t opPrdId = 0, ipPrdId = 0;
    double qtyPrd = 0, qtyRej = 0, netQty = 0, rejPer = 0, qtyCon = 0, qtyBom = 0, variance = 0;
};
std::vector<PrdVarRow> PrdVarRows(const db::Connection& cnWork, long runId);

report::ReportSettings PrdVarSettings(const PrdVarCriteria& c, long runId);
inline constexpr const char* kPrdVarLayout = "RptPrdVar.rpt";

// ---- consumption ----

report::WorkRun ConsWorkRun(long id = 0);

struct ConsCriteria {
    kv::Date from, to;
    std::int64_t prdId = 0;  // 0: all
};

// Renews run with a Cons row per line of the issues entered line by line
// (179) and dispatches for processing (130), each at the product's average
// rate in force on its day (0 when none).
void BuildConsRun(const ConsCriteria& c, report::WorkRun& run,
                  const std::function<void(long value, long max)>& progress = {});

struct ConsRow {
    kv::Date date;
    std::string number;
    std::int64_t prdId = 0;
    double qty = 0, rate = 0;
};
std::vector<ConsRow> ConsRows(const db::Connection& cnWork, long runId);

report::ReportSettings ConsSettings(const ConsCriteria& c, long runId);
const char* ConsLayout(bool detail);

}  // namespace production
