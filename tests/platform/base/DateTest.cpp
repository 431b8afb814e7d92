/*
 * Checks kv::Date by building dates from parts, serials or ISO text and reading them back in
 * another of these forms. The cases favour the edges: day zero, leap years, month ends and
 * malformed text.
 */
#include "platform/base/Date.h"

#include <gtest/gtest.h>

using kv::Date;

TEST(Date, SerialMatchesStoredDates) {
    EXPECT_EQ(Date::FromYmd(1899, 12, 30).Serial(), 0);
    EXPECT_EQ(Date::FromYmd(2000, 1, 1).Serial(), 36526);
    // Day 0 is 30 December 1899, so 1 January 1900 is 2, and 31 + 28 days later comes 61; 1900 had
    // no 29 February.
    EXPECT_EQ(Date::FromYmd(1900, 3, 1).Serial(), 61);
    const Date d = Date::FromSerial(36526);
    EXPECT_EQ(d.Year(), 2000);
    EXPECT_EQ(d.Month(), 1);
    EXPECT_EQ(d.Day(), 1);
    EXPECT_EQ(d.Weekday(), 7);  // a Saturday
}

TEST(Date, RollsOverLikeDateSerial) {
    EXPECT_EQ(Date::FromYmd(2026, 13, 1), Date::FromYmd(2027, 1, 1));
    EXPECT_EQ(Date::FromYmd(2026, 3, 0), Date::FromYmd(2026, 2, 28));
    // Adding a month stops at the end of the shorter month, where the overflowing parts above roll
    // on.
    EXPECT_EQ(Date::FromYmd(2024, 1, 31).AddMonths(1), Date::FromYmd(2024, 2, 29));
    EXPECT_EQ(Date::FromYmd(2026, 4, 1).AddDays(364), Date::FromYmd(2027, 3, 31));
}

TEST(Date, IsoTextRoundTripsAndOrdersAsDates) {
    struct Case {
        const char* text;
        bool valid;
        const char* iso;
    } cases[] = {
        {"2026-04-01", true, "2026-04-01"},
        {"2026-04-01 13:05:09", true, "2026-04-01 13:05:09"},
        {"2026-04-01T13:05", true, "2026-04-01 13:05:00"},
        {"2024-02-29", true, "2024-02-29"},
        {"2026-02-29", false, ""},
        {"2026-13-01", false, ""},
        {"01/04/2026", false, ""},
        {"2026-04-01 25:00", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        auto d = Date::ParseIso(c.text);
        EXPECT_EQ(d.has_value(), c.valid) << c.text;
        if (d) {
            EXPECT_EQ(d->ToIso(), c.iso) << c.text;
        }
    }
    EXPECT_LT(Date::FromYmd(2026, 3, 31), Date::FromYmd(2026, 4, 1));
    // Zero-padded fields, largest first, make plain text comparison agree with date order.
    EXPECT_LT(Date::FromYmd(2026, 3, 31).ToIso(), Date::FromYmd(2026, 4, 1).ToIso());
}

TEST(Date, FormatPatterns) {
    const Date d = Date::FromYmd(2026, 4, 7, 9, 5, 3);
    EXPECT_EQ(d.Format("yyyyMMdd"), "20260407");
    EXPECT_EQ(d.Format("yyyy-MM-dd"), "2026-04-07");
    EXPECT_EQ(d.Format("dd/mm/yyyy"), "07/04/2026");
    EXPECT_EQ(d.Format("dd-mmm-yy"), "07-Apr-26");
    EXPECT_EQ(d.Format("d mmmm yyyy"), "7 April 2026");
    // After hours, mm means minutes; in the patterns above it means the month.
    EXPECT_EQ(d.Format("hh:mm:ss"), "09:05:03");
    EXPECT_EQ(d.Format("dddd"), "Tuesday");
}
