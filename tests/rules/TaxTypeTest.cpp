/*
 * Checks two readings of a stored tax code: WholeCode takes the number as it stands, so "10" is
 * type 10, while TypeAndMark splits off the last digit, so "21" is type 2 with excise mark 1.
 */
#include <gtest/gtest.h>

#include "rules/TaxType.h"

TEST(LineTaxType, ReadsBothEncodings) {
    struct Case {
        const char* stored;
        TaxCodeKind kind;
        int type;
    } const cases[] = {
        {"10", TaxCodeKind::WholeCode, 10},    {"11", TaxCodeKind::WholeCode, 11},
        {"110", TaxCodeKind::TypeAndMark, 11}, {"10", TaxCodeKind::TypeAndMark, 1},
        {"21", TaxCodeKind::TypeAndMark, 2},   {"0", TaxCodeKind::TypeAndMark, 0},
        {"", TaxCodeKind::WholeCode, 0},       {"", TaxCodeKind::TypeAndMark, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LineTaxType(c.stored, c.kind), c.type) << c.stored;
    EXPECT_EQ(LineExciseMark("110"), 0);
    EXPECT_EQ(LineExciseMark("21"), 1);
    EXPECT_EQ(LineExciseMark("1"), 0);
}
