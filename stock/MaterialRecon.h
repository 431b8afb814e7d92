#pragma once
// The material reconciliation: each input material's opening, receipts and
// closing for the period (MR1), and under it every output line that consumed
// it by the bill of its pair in force at the start (MR2). Party mode sets the
// goods a party sent for processing against what went back to it; in-house
// mode sets the company's stock against its production receipts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/core/Refusal.h"
#include "platform/base/Date.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"
#include "stock/StockMovement.h"

namespace db {
class Connection;
}

namespace stock {

// A window's run of MR1 and MR2; id: one already written.
report::WorkRun MRWorkRun(long id = 0);

struct MRCriteria {
    kv::Date from, to;
    std::int64_t partyId = 0;  // party mode
    std::string partyName;
    // In house: the groups of the output and of the input material; 0 is "All".
    std::int64_t outMainId = 0, outSubId = 0, inMainId = 0, inSubId = 0;
};

// What a build tells the user: the window shows it in a box; empty, nothing is told.
using Notify = std::function<void(const document::Refusal& notice)>;

// Each renews run and gives true; with no line to reconcile it tells its
// notice, leaves run as it was and gives false. Groups without products and a
// bill for nothing of its output are told too, and the build goes on. A
// failure reaches the caller with nothing written.
bool BuildMRParty(const MRCriteria& c, report::WorkRun& run, const Notify& notify,
                  const RunProgress& progress = {});
bool BuildMRInHouse(const MRCriteria& c, report::WorkRun& run, const Notify& notify,
                    const RunProgress& progress = {});

struct MR1Row {
    std::int64_t mr1Id = 0, prdId = 0;
    std::string prdName, unit;
    double qtyOp = 0, qtyRct = 0, qtyCls = 0, qtyRet = 0, rate = 0;
};
struct MR2Row {
    std::int64_t mr1Id = 0, prdId = 0;
    std::string docType, docNo, partyName;
    int docId = 0;
    double qtyDsp = 0, qtyCns = 0, qtyRej = 0, qtyRejCns = 0, rate = 0;
};
// The run's rows by key.
std::vector<MR1Row> MR1Rows(const db::Connection& cnWork, long runId);
std::vector<MR2Row> MR2Rows(const db::Connection& cnWork, long runId);

// The selection, the company formulas and the heading; both data files the
// work file.
report::ReportSettings MRSettings(bool inHouse, const MRCriteria& c, long runId);
const char* MRLayout(bool inHouse, bool detail);

}  // namespace stock
