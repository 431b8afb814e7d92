/*
 * Tests dates against the financial year of the working context and counts the days of a month.
 * The year's limits are read from Ctx at each call, so the answers follow the year open at that
 * moment.
 */
#include "shell/mdlDate.h"

#include "shell/WorkingContext.h"

bool IsInYear(kv::Date date) {
    const auto& c = Ctx();
    // Both ends belong to the year. Without dropping the time, 3 p.m. on the last day would fall
    // after a year end held as midnight.
    const kv::Date d = date.DateOnly();
    return c.dtYrFr.DateOnly() <= d && d <= c.dtYrTo.DateOnly();
}

kv::Date DefEndDate(kv::Date date) { return IsInYear(date) ? date : Ctx().dtYrTo; }

int DaysInMonth(int month, int year) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            // In a common year 29 February cannot come back as day 29, so 28 is taken.
            return kv::Date::FromYmd(year, 2, 29).Day() == 29 ? 29 : 28;
        default:
            return 0;
    }
}

int DaysInMonthName(std::string_view name, int year) {
    static const char* const kNames[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    for (int m = 1; m <= 12; ++m) {
        // The match is exact, capitals included.
        if (name != kNames[m - 1]) continue;
        if (m == 2) return year % 4 == 0 ? 29 : 28;
        return DaysInMonth(m, year);
    }
    return 0;
}
