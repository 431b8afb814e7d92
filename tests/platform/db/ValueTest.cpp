/*
 * Checks how a Value turns into text, number, truth value and date. Conversions do not fail on
 * unfit content: empty, null and unreadable values give an empty text, 0 or a default date.
 */
#include "platform/db/Value.h"

#include <gtest/gtest.h>

using db::Value;

TEST(Value, ConversionsOfEmptyAndNull) {
    EXPECT_TRUE(Value().IsEmpty());
    EXPECT_TRUE(Value(db::null).IsNull());
    EXPECT_EQ(Value().ToString(), "");
    EXPECT_EQ(Value(db::null).ToString(), "");
    EXPECT_EQ(Value().ToDouble(), 0);
    EXPECT_EQ(Value(db::null).ToLong(), 0);
    EXPECT_FALSE(Value(db::null) == Value(""));  // null is told apart from the empty text
}

TEST(Value, NumbersAndTexts) {
    EXPECT_EQ(Value(42).ToString(), "42");
    EXPECT_EQ(Value(2.5).ToString(), "2.5");
    // The number at the front is read and the rest ignored; without one the result is 0.
    EXPECT_EQ(Value("12.5 kg").ToDouble(), 12.5);
    EXPECT_EQ(Value("abc").ToDouble(), 0);
    EXPECT_EQ(Value(2.5).ToLong(), 2);  // half to even
    EXPECT_EQ(Value(3.5).ToLong(), 4);
    EXPECT_EQ(Value(-2.5).ToLong(), -2);
    // True becomes -1, not 1, which matters to code comparing a converted flag.
    EXPECT_EQ(Value(true).ToLong(), -1);
    EXPECT_TRUE(Value("1").ToBool());
    EXPECT_FALSE(Value("0").ToBool());
}

TEST(Value, Dates) {
    const kv::Date d = kv::Date::FromYmd(2026, 4, 1);
    EXPECT_EQ(Value(d).ToString(), "2026-04-01");
    EXPECT_EQ(Value("2026-04-01").ToDate(), d);
    EXPECT_EQ(Value("not a date").ToDate(), kv::Date());
    EXPECT_EQ(Value(d).ToDouble(), d.Serial());
}
