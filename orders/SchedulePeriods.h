#pragma once
// The delivery periods of an order schedule: each line of the order gets
// dated periods of one month with a quantity; a line's total is the sum of
// its periods. The checks of a period row and the period list's upkeep.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/Refusal.h"
#include "platform/base/Date.h"

namespace orders {

struct SchedulePeriod {
    long id = 0;  // from the schedule's period counter; 0 before it is stored
    std::string month;
    int monthNo = 0;
    std::optional<kv::Date> from, to;
    double qty = 0;
    int lineNo = 0;  // the order line the period belongs to

    friend bool operator==(const SchedulePeriod&, const SchedulePeriod&) = default;
};

// Every period of every line, in the order they were made, and the counter
// that numbers new ones.
struct SchedulePeriods {
    std::vector<SchedulePeriod> list;
    long counter = 1;

    friend bool operator==(const SchedulePeriods&, const SchedulePeriods&) = default;
};

// 1 to 12 for a month's name, trimmed and in any case; 0 for anything else.
int MonthNumber(std::string_view name);
// The name of month 1 to 12; empty for another number.
std::string MonthName(int monthNo);
// The stored code of a schedule type ("1" Annual to "4" Daily), empty for any other text.
std::string ScheduleTypeCode(std::string_view type);
// The type's name of a stored code; empty for another code.
std::string ScheduleTypeName(std::string_view code);

// A period row's checks in their order. A row without a month passes unless
// it has a quantity, which would count in the line's total and never be
// stored. A range that meets another period of the same line anywhere is
// refused, wherever that period stands.
document::Check CheckPeriodRow(const SchedulePeriod& row, const SchedulePeriods& periods);

// An accepted row into the list: its own entry overwritten, or a new one
// appended under the next id, which is given back. A row without a month is not stored.
long StorePeriod(SchedulePeriods& periods, const SchedulePeriod& row);
// The row's entry out of the list.
void RemovePeriod(SchedulePeriods& periods, long id);
// A line's periods in list order.
std::vector<SchedulePeriod> PeriodsOfLine(const SchedulePeriods& periods, int lineNo);
// A line's total: the sum of its periods.
double LineQuantity(const SchedulePeriods& periods, int lineNo);
// The line goes with its periods; the later lines' periods follow them up a number.
void RemoveLinePeriods(SchedulePeriods& periods, int lineNo, int lastLineNo);

}  // namespace orders
