#pragma once
// Rebuilding the year's weighted average rates from its stock lines, and
// valuing the lines of issue documents at the weighted average rate of their
// date. Both run in one transaction on the year file: a failure leaves every
// rate as it was and reaches the caller.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "rules/WeightedRates.h"

namespace admin {

// A stock line of the year as the rebuild walks it: by date, stock header and
// line number, so a rerun gives the same rates. kind is empty for a line of a
// kind whose stock type is neither "IN" nor "OUT".
struct RebuildLine {
    kv::Date date;
    std::int64_t prdId = 0;
    double qty = 0;
    std::optional<WTMove> kind;
};
std::vector<RebuildLine> RebuildLines(const db::Connection& cnTrn, const db::Connection& cnDatSet,
                                      std::int16_t newId, std::int16_t oldId);

// Deletes the company's WTRate rows and replays the lines through UpWTRate's
// rules; step is called once a line, skipped ones too.
void RebuildWeightedRates(db::Connection& cnTrn, std::int16_t newId, const std::vector<RebuildLine>& lines,
                          const std::function<void()>& step = {});

// The issue kinds whose lines are valued.
inline constexpr int kIssueToProduction = 179;
inline constexpr int kDispatchForProcess = 130;

struct IssueRateProgress {
    std::function<void(int max)> start;
    std::function<void()> step;
};

// Gives each qualifying line of the kind's documents (overwrite: every line;
// else a rate of 0 or less) the weighted average rate of its product at the
// document's date, the document itself left out, and the same rate to the
// stock and production-stock lines of that product under the document's
// headers. True when a line was valued.
bool UpIsuRates(db::Connection& cnTrn, db::Connection& cnWork, std::int16_t newId, std::int16_t oldId,
                int kind, bool overwrite, const IssueRateProgress& progress = {});

}  // namespace admin
