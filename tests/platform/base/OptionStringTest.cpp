/*
 * Checks reading and writing single options kept by position in a string. Positions count from 1,
 * and reading outside the string gives an empty character and digit 0.
 */
#include "platform/base/OptionString.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionString, ReadsACharacterAndItsDigit) {
    struct Case {
        const char* options;
        int position;
        const char* character;
        int digit;
    };
    const Case cases[] = {
        {"0016", 4, "6", 6}, {"00", 4, "", 0},   {"", 1, "", 0},   {"00 1", 3, " ", 0},
        {"0B", 2, "B", 0},   {"0-1", 2, "-", 0}, {"12", 0, "", 0}, {"9", 1, "9", 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(opt::Char(c.options, c.position), c.character) << c.options << " " << c.position;
        EXPECT_EQ(opt::Digit(c.options, c.position), c.digit) << c.options << " " << c.position;
    }
}

// Put overwrites in place and lengthens the string only when needed. For "00", position 8 and "1",
// five fill characters go in between, giving 00000001; with "ab" at position 4, characters 4 and 5
// change and the rest stays.
TEST(OptionString, WritesOnlyItsOwnCharactersAndFillsTheGap) {
    struct Case {
        const char* before;
        int position;
        const char* text;
        char fill;
        const char* after;
    };
    const Case cases[] = {
        {"00", 8, "1", opt::kZeroFill, "00000001"},   {"0123456789", 4, "ab", opt::kZeroFill, "012ab56789"},
        {"0123", 4, "abc", opt::kZeroFill, "012abc"}, {"", 18, "00", opt::kBlankFill, "                 00"},
        {"abc", 4, "x", opt::kBlankFill, "abcx"},
    };
    for (const auto& c : cases) {
        std::string s = c.before;
        opt::Put(s, c.position, c.text, c.fill);
        EXPECT_EQ(s, c.after) << c.before << " " << c.position;
    }
}

}  // namespace
