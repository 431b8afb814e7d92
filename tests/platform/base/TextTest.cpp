#include "platform/base/Text.h"

#include <gtest/gtest.h>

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

TEST(Text, WidthsCountCharactersNotBytes) {
    EXPECT_EQ(kv::CharCount("Rs. 5"), 5u);
    EXPECT_EQ(kv::CharCount("\u20B9 5"), 3u);
    EXPECT_EQ(kv::LeftChars("\u20B9 500", 2), "\u20B9 ");
    EXPECT_EQ(kv::LeftChars("abc", 5), "abc");
    EXPECT_EQ(kv::LeftChars("abc", 0), "");
}
