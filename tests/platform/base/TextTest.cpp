/*
 * Checks the text helpers for reading numbers, comparing and trimming, writing numbers and
 * measuring text. Most cases are tables of input and expected result; the fixed-decimal writer is
 * also compared with printf over a long run of generated values.
 */
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/base/Decimal.h"

// Blanks between digits are skipped, so " 1 2 3" gives 123, but a comma ends the number. D works
// as an exponent sign like E, and &HFFFF is read as a signed 16-bit value, hence -1.
TEST(Text, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},       {"abc", 0},     {"12abc", 12},  {" 1 2 3", 123}, {"1,000", 1}, {"-5.25", -5.25},
        {"+3", 3},     {".5", 0.5},    {"1.2.3", 1.2}, {"1e3", 1000},   {"2D2", 200}, {"1e", 1},
        {"&HFF", 255}, {"&HFFFF", -1}, {"&O17", 15},   {"\t42\n", 42},  {"-", 0},     {"0012", 12},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(kv::Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, CaseAndBlanks) {
    EXPECT_TRUE(kv::IEquals("mnuSal1", "MNUSAL1"));
    EXPECT_FALSE(kv::IEquals("abc", "abcd"));
    EXPECT_LT(kv::ICompare("apple", "Banana"), 0);
    EXPECT_EQ(kv::ToUpper("Debtors 1"), "DEBTORS 1");
    EXPECT_EQ(kv::Trim("  a b  "), "a b");
    EXPECT_EQ(kv::Trim("\ta\t"), "\ta\t");  // only blanks, as Trim does
    EXPECT_EQ(kv::LTrim("  a "), "a ");
    EXPECT_EQ(kv::RTrim("  a "), "  a");
}

TEST(Text, NumberToTextIsShortest) {
    EXPECT_EQ(kv::NumberToText(1.5), "1.5");
    EXPECT_EQ(kv::NumberToText(100), "100");
    EXPECT_EQ(kv::NumberToText(0.1 + 0.2), "0.3");
    EXPECT_EQ(kv::NumberToText(-2.50), "-2.5");
    EXPECT_EQ(kv::NumberToText(0), "0");
}

TEST(Text, UnitsToTextIsPrintfsFixedForm) {
    struct Case {
        long long units;
        int decimals;
        bool grouped;
        const char* text;
    } cases[] = {
        {0, 2, false, "0.00"},         {-5, 2, false, "-0.05"},
        {12345, 2, false, "123.45"},   {7, 0, false, "7"},
        {-1, 3, false, "-0.001"},      {123456789, 2, true, "12,34,567.89"},
        {100000, 2, true, "1,000.00"}, {-99999999, 0, true, "-9,99,99,999"},
        {12, 0, true, "12"},           {INT64_MIN, 0, false, "-9223372036854775808"},
    };
    // Grouping takes three digits, then pairs: 12,34,567.89. INT64_MIN is included because its
    // positive counterpart does not fit the type.
    for (const auto& c : cases) EXPECT_EQ(kv::UnitsToText(c.units, c.decimals, c.grouped), c.text) << c.units;
    // Below 10^15 units the text is printf's of the quotient, so callers may take either.
    long long u = 1;
    // The remainder keeps u below 10^15, so u * 7919 stays under 7.92 * 10^18 and cannot overflow
    // a long long.
    for (int i = 0; i < 2000; ++i, u = (u * 7919 + 13) % 999999999999999)
        for (int d : {0, 1, 2, 3, 6})
            for (long long v : {u, -u}) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*f", d, static_cast<double>(v) / std::pow(10.0, d));
                ASSERT_EQ(kv::UnitsToText(v, d), buf) << v << ' ' << d;
            }
}

TEST(Text, WidthsCountCharactersNotBytes) {
    EXPECT_EQ(kv::CharCount("Rs. 5"), 5u);
    // The rupee sign takes three bytes in UTF-8 but counts as one character, so this text is 3
    // characters in 5 bytes.
    EXPECT_EQ(kv::CharCount("\u20B9 5"), 3u);
    EXPECT_EQ(kv::LeftChars("\u20B9 500", 2), "\u20B9 ");
    EXPECT_EQ(kv::LeftChars("abc", 5), "abc");
    EXPECT_EQ(kv::LeftChars("abc", 0), "");
}
