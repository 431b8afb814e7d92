// A schedule's delivery periods: the row checks, the period list and a line's total.
#include <gtest/gtest.h>

#include "orders/SchedulePeriods.h"

using namespace orders;

namespace {

// Checks the period rules with plain values. Rows built by the small helpers go through
// CheckPeriodRow, StorePeriod, LineQuantity and the removal calls, and the returned text, id or
// sum is compared. Each test that needs earlier periods keeps its own SchedulePeriods list, so no
// state passes between tests. In the list test the order of the steps matters, because later
// expectations rest on the ids and line numbers left by earlier ones.
kv::Date Mar(int day) { return kv::Date::FromYmd(2004, 3, day); }

SchedulePeriod PeriodRow(std::optional<kv::Date> from, std::optional<kv::Date> to, double qty,
                         int monthNo = 3, int lineNo = 1) {
    // A non-zero month number gets the text "March", even 4. The April case below still passes, so
    // the check goes by the number and not by the text.
    return {.month = monthNo ? "March" : "",
            .monthNo = monthNo,
            .from = from,
            .to = to,
            .qty = qty,
            .lineNo = lineNo};
}

std::string RefusalOf(const SchedulePeriod& row, const SchedulePeriods& periods = {}) {
    const document::Check c = CheckPeriodRow(row, periods);
    return c ? c->text : "passes";
}

}  // namespace

TEST(SchedulePeriod, RowChecksInTheirOrder) {
    // The row from 1 April to 20 March breaks two rules, the month and the order of the dates; the
    // month text shows which check comes first.
    const struct {
        SchedulePeriod row;
        const char* refusal;
    } cases[] = {
        {PeriodRow(std::nullopt, Mar(20), 10), "Enter From Date."},
        {PeriodRow(Mar(5), std::nullopt, 10), "Enter To Date."},
        {PeriodRow(kv::Date::FromYmd(2004, 4, 1), Mar(20), 10),
         "'Month of From Date' is not matching with Month selected."},
        {PeriodRow(Mar(5), kv::Date::FromYmd(2004, 4, 1), 10),
         "'Month of To Date' is not matching with Month selected."},
        {PeriodRow(Mar(5), kv::Date::FromYmd(2005, 3, 1), 10),
         "'Year of To Date' is not matching with 'Year of From Date'."},
        {PeriodRow(Mar(5), Mar(20), 0), "Quantity can not be zero."},
        {PeriodRow(Mar(10), Mar(5), 10), "From Date can not be greater than to date."},
        {PeriodRow(kv::Date::FromYmd(2004, 4, 10), kv::Date::FromYmd(2004, 4, 10), 1, 4), "passes"},
        // A row without a month passes, unless it carries a quantity.
        {PeriodRow(std::nullopt, std::nullopt, 0, 0), "passes"},
        {PeriodRow(std::nullopt, std::nullopt, 5, 0), "Please select the month first."},
    };
    for (const auto& c : cases) EXPECT_EQ(RefusalOf(c.row), c.refusal) << c.refusal;
}

TEST(SchedulePeriod, RangesOfALineNeverMeet) {
    SchedulePeriods periods;
    StorePeriod(periods, PeriodRow(Mar(5), Mar(20), 10));
    const char* const taken = "Schedule of this Date for selected product already defined.";
    EXPECT_EQ(RefusalOf(PeriodRow(Mar(15), Mar(25), 5), periods), taken);
    // A range enclosing an earlier one, entered below it.
    EXPECT_EQ(RefusalOf(PeriodRow(Mar(1), Mar(31), 5), periods), taken);
    // The 21st is the day after the stored end, so the two ranges adjoin without sharing a day.
    EXPECT_EQ(RefusalOf(PeriodRow(Mar(21), Mar(31), 5), periods), "passes");
    EXPECT_EQ(RefusalOf(PeriodRow(Mar(1), Mar(31), 5, 3, 2), periods), "passes");  // another line
    // A stored row checked again does not meet itself.
    EXPECT_EQ(RefusalOf(periods.list[0], periods), "passes");
}

TEST(SchedulePeriod, ListKeepsIdsTotalsAndLineNumbers) {
    SchedulePeriods periods;
    EXPECT_EQ(StorePeriod(periods, PeriodRow(Mar(5), Mar(20), 10)), 1);
    EXPECT_EQ(StorePeriod(periods, PeriodRow(Mar(21), Mar(31), 5)), 2);
    EXPECT_EQ(StorePeriod(periods, PeriodRow(Mar(1), Mar(31), 7, 3, 3)), 3);
    // A row without a month returns 0 and uses up no id: the next new row below gets 4, not 5.
    EXPECT_EQ(StorePeriod(periods, PeriodRow(std::nullopt, std::nullopt, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(LineQuantity(periods, 1), 15);
    EXPECT_DOUBLE_EQ(LineQuantity(periods, 2), 0);

    // Overwritten in place; the line stays.
    SchedulePeriod changed = periods.list[1];
    changed.qty = 6;
    changed.lineNo = 9;
    EXPECT_EQ(StorePeriod(periods, changed), 2);
    // 10 + 6 = 16: the new quantity counts, while the line number 9 set on the copy is ignored.
    EXPECT_DOUBLE_EQ(LineQuantity(periods, 1), 16);

    RemovePeriod(periods, 1);
    EXPECT_DOUBLE_EQ(LineQuantity(periods, 1), 6);
    EXPECT_EQ(StorePeriod(periods, PeriodRow(Mar(5), Mar(20), 1)), 4);  // ids are never given twice

    // Line 2 goes: line 3's periods become line 2's.
    RemoveLinePeriods(periods, 2, 3);
    ASSERT_EQ(PeriodsOfLine(periods, 2).size(), 1u);
    EXPECT_EQ(PeriodsOfLine(periods, 2)[0].id, 3);
    EXPECT_TRUE(PeriodsOfLine(periods, 3).empty());
    RemoveLinePeriods(periods, 1, 2);
    EXPECT_EQ(PeriodsOfLine(periods, 1).size(), 1u);
}

TEST(SchedulePeriod, MonthsAndTypes) {
    EXPECT_EQ(MonthNumber(" march "), 3);
    EXPECT_EQ(MonthNumber("DECEMBER"), 12);
    // A short form is not a month; 0 is also the number of a row without one.
    EXPECT_EQ(MonthNumber("Mar"), 0);
    EXPECT_EQ(ScheduleTypeCode("weekly"), "3");
    EXPECT_EQ(ScheduleTypeName("3"), "Weekly");
    EXPECT_EQ(ScheduleTypeCode("fortnightly"), "");
    EXPECT_EQ(ScheduleTypeName("7"), "");
}
