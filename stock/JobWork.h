#pragma once
// Stock with a job-work party: what was sent to it, what the products it sent
// back consumed by their bills of material, and what it holds at the start of
// a day. Read from SP/SPDet of the year and the bills of the master file;
// nothing is written. A failing step shows its box and counts as 0.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "shell/Notices.h"

namespace db {
class Connection;
}

// Each figure below tells a failing read ("(QAFUNWIP 01) ", "(QAFUNWIP 02) ")
// or a bill for none of its output, and counts it 0.
//
// The product's quantity on the party's issue-kind lines dated from..to.
double GetPrtyIssQty(std::int64_t prdId, std::int64_t partyId, const kv::Date& from, const kv::Date& to,
                     const db::Connection& cnTrn, const Tell& tell);
// What the products received back from the party from..to consumed of the
// material: each receipt line's Qty by the pair's bill in force on its date.
double GetPrtyWIPQty(std::int64_t materialId, std::int64_t partyId, const kv::Date& from, const kv::Date& to,
                     const db::Connection& cnTrn, const db::Connection& cnMst, const Tell& tell);
// The material held by the party at the start of from: its openings with the
// party up to from, plus what was sent, less what was consumed, from the year's
// start to the day before; two decimals.
double GetPrtyOpWIP(std::int64_t materialId, std::int64_t partyId, const kv::Date& from,
                    const db::Connection& cnTrn, const db::Connection& cnMst, const Tell& tell);

namespace stock {

struct JobWorkFigures {
    double opening = 0, issued = 0, consumed = 0;
};
// The three figures of many materials for one party, from one read of its
// lines and one of the bills: opening at from, issued and consumed from..to.
std::map<std::int64_t, JobWorkFigures> PartyJobWork(std::int64_t partyId, const kv::Date& from,
                                                    const kv::Date& to,
                                                    const std::vector<std::int64_t>& materials,
                                                    const db::Connection& cnTrn, const db::Connection& cnMst,
                                                    const Tell& tell);

// ---- the process-out reconciliation lists ----

struct ProcOutRow {
    std::int64_t prdId = 0;
    std::string name;
    double opening = 0, dispatched = 0, consumed = 0, balance = 0;
};
// A row per material in the order given, for the party and period.
std::vector<ProcOutRow> ProcOutSummary(std::int64_t partyId, const kv::Date& from, const kv::Date& to,
                                       const std::vector<std::int64_t>& materials, const Tell& tell);

// A receipt line of the party that consumed the material.
struct ProcOutLine {
    kv::Date date;
    std::string docNo, product, unit;
    double qty = 0;  // Qty3 for the kinds that keep the received quantity there
    double consumed = 0;
};
struct ProcOutDetail {
    std::string material;
    ProcOutRow totals;
    std::vector<ProcOutLine> lines;
};
ProcOutDetail ProcOutDetailOf(std::int64_t materialId, std::int64_t partyId, const kv::Date& from,
                              const kv::Date& to, const Tell& tell);

// " Material Reconsilation Report Process Out of " party ". " dd-MMM-yyyy " To " dd-MMM-yyyy,
// or the detail's heading.
std::string ProcOutHeading(bool detail, const std::string& party, const kv::Date& from, const kv::Date& to);

}  // namespace stock
