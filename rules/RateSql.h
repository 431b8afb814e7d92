#pragma once
// Pieces shared by the rate, weighted-rate and stock-value queries.
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "shell/Notices.h"

namespace rate_sql {

// Lookups of one product's lines name the lines first and join the headers
// with CROSS JOIN, which keeps that order: without statistics the planner may
// otherwise walk every header of the kinds to reach a product's few lines.

inline db::Value Key(std::int64_t id) { return static_cast<long long>(id); }

// Rows "dated on or before the day" are those before the next day's start,
// whatever time of day they keep.
inline std::string DayAfter(const kv::Date& d) { return d.DateOnly().AddDays(1).ToIso(); }
inline std::string DayOf(const kv::Date& d) { return d.DateOnly().ToIso(); }

// "<column> IN (?, ...)" with the kinds bound after what params holds, for a
// condition inside an expression. Append it to the query in a statement of
// its own, so that the parameters keep the order of the text.
inline std::string KindIn(std::string_view column, std::span<const std::int16_t> kinds, db::Params& params) {
    std::string marks;
    for (const auto k : kinds) {
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(k);
    }
    return std::string(column) + " IN (" + marks + ")";
}

// The figures of a last line that its net rate is made of (LastNetRate), in order.
inline constexpr const char* kLastNetColumns =
    "COALESCE(SPDet.Qty, 0), COALESCE(SPDet.Rate, 0), COALESCE(SPDet.Disc1Val, 0), COALESCE(SPDet.Disc2Val, "
    "0), "
    "COALESCE(SP.DiscRate, 0), COALESCE(SP.STaxRate, 0), COALESCE(SP.AddOthRate, 0), "
    "COALESCE(SP.LessOthRate, 0)";

// The first field of the first row, or the empty value when there is none.
db::Value First(const db::Connection& cn, const std::string& sql, const db::Params& params);

// Number, description and source of a failure of the storage, of a control
// or of anything else.
struct ErrorParts {
    long number;
    std::string description, source;
};
ErrorParts PartsOf(const std::exception& e);

// "<code><description> <number> <source>" under "Informative message" with
// the exclamation icon: the notice after which a lookup goes on.
Notice WarningNotice(std::string_view code, const std::exception& e);
Notice WarningNotice(std::string_view code, long number, std::string_view description,
                     std::string_view source);

}  // namespace rate_sql
