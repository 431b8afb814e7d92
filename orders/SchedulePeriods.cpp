/*
 * Checks and keeps the dated delivery periods of an order's lines, and turns month names and
 * schedule types into numbers and codes and back. The caller owns the period list and passes it
 * in; nothing is kept here between calls. StorePeriod repeats none of the date and quantity
 * checks, so a row has to pass CheckPeriodRow first. Periods are tied to order lines by line
 * number alone, so removing a line also renumbers the periods of the lines after it.
 */
#include "orders/SchedulePeriods.h"

#include <algorithm>
#include <array>

#include "platform/base/Text.h"

namespace orders {

namespace {

constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
// The stored code is the position plus one, so reordering this list would change the meaning of
// codes already saved.
constexpr std::array<const char*, 4> kScheduleTypes{"Annual", "Monthly", "Weekly", "Daily"};

document::Refusal PeriodRefusal(std::string text, const char* title = document::kValidationCap) {
    return document::Refuse("fgSch", std::move(text), ui::vbInformation, title);
}

}  // namespace

int MonthNumber(std::string_view name) {
    const std::string key = kv::Trim(name);
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (kv::IEquals(key, kMonths[i])) return static_cast<int>(i) + 1;
    return 0;
}

std::string MonthName(int monthNo) {
    return monthNo >= 1 && monthNo <= 12 ? kMonths[static_cast<std::size_t>(monthNo - 1)] : "";
}

std::string ScheduleTypeCode(std::string_view type) {
    const std::string key = kv::Trim(type);
    for (std::size_t i = 0; i < kScheduleTypes.size(); ++i)
        if (kv::IEquals(key, kScheduleTypes[i])) return std::to_string(i + 1);
    return "";
}

std::string ScheduleTypeName(std::string_view code) {
    const std::string key = kv::Trim(code);
    for (std::size_t i = 0; i < kScheduleTypes.size(); ++i)
        if (key == std::to_string(i + 1)) return kScheduleTypes[i];
    return "";
}

// Both ends belong to a range: with 1 to 10 stored for a line, 10 to 15 is refused and 11 to 15
// passes. The row's own entry is left out by id, so an edited period does not clash with itself.
document::Check CheckPeriodRow(const SchedulePeriod& row, const SchedulePeriods& periods) {
    if (row.monthNo <= 0) {
        if (row.qty != 0) return PeriodRefusal("Please select the month first.", document::kValidation);
        return std::nullopt;
    }
    if (!row.from) return PeriodRefusal("Enter From Date.");
    if (!row.to) return PeriodRefusal("Enter To Date.");
    if (row.from->Month() != row.monthNo)
        return PeriodRefusal("'Month of From Date' is not matching with Month selected.");
    if (row.to->Month() != row.monthNo)
        return PeriodRefusal("'Month of To Date' is not matching with Month selected.");
    // Both dates are in the selected month by now, so equal years keep the period inside one
    // calendar month.
    if (row.from->Year() != row.to->Year())
        return PeriodRefusal("'Year of To Date' is not matching with 'Year of From Date'.");
    if (row.qty == 0) return PeriodRefusal("Quantity can not be zero.", document::kValidation);
    if (*row.from > *row.to) return PeriodRefusal("From Date can not be greater than to date.");
    // Two ranges of one line that meet would offer the same days twice.
    for (const SchedulePeriod& p : periods.list)
        if (p.lineNo == row.lineNo && p.id != row.id && p.from && p.to && *row.from <= *p.to &&
            *p.from <= *row.to)
            return PeriodRefusal("Schedule of this Date for selected product already defined.");
    return std::nullopt;
}

long StorePeriod(SchedulePeriods& periods, const SchedulePeriod& row) {
    if (row.monthNo <= 0) return row.id;
    for (SchedulePeriod& p : periods.list)
        if (row.id > 0 && p.id == row.id) {
            const int lineNo = p.lineNo;
            p = row;
            // The stored line number wins over the row's, so an edit cannot move a period to
            // another line.
            p.lineNo = lineNo;
            return p.id;
        }
    SchedulePeriod added = row;
    // Removing periods does not lower the counter, so a freed id is not given out again.
    added.id = periods.counter++;
    periods.list.push_back(added);
    return added.id;
}

void RemovePeriod(SchedulePeriods& periods, long id) {
    std::erase_if(periods.list, [id](const SchedulePeriod& p) { return p.id == id; });
}

std::vector<SchedulePeriod> PeriodsOfLine(const SchedulePeriods& periods, int lineNo) {
    std::vector<SchedulePeriod> out;
    for (const SchedulePeriod& p : periods.list)
        if (p.lineNo == lineNo) out.push_back(p);
    return out;
}

double LineQuantity(const SchedulePeriods& periods, int lineNo) {
    double total = 0;
    for (const SchedulePeriod& p : periods.list)
        if (p.lineNo == lineNo) total += p.qty;
    return total;
}

void RemoveLinePeriods(SchedulePeriods& periods, int lineNo, int lastLineNo) {
    std::erase_if(periods.list, [lineNo](const SchedulePeriod& p) { return p.lineNo == lineNo; });
    for (SchedulePeriod& p : periods.list)
        if (p.lineNo > lineNo && p.lineNo <= lastLineNo) --p.lineNo;
}

}  // namespace orders
