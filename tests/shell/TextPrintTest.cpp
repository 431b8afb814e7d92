// Text layout helpers and amounts in words.
#include <gtest/gtest.h>

#include "platform/print/RecordingPrinter.h"
#include "platform/ui/Constants.h"
#include "shell/UnitBoxes.h"
#include "shell/mdlTextPrint.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// No company is opened here: the layout helpers need only somewhere for a message box to go.
struct TextPrint : ::testing::Test {
    testing_support::ScriptedDialogs dialogs;
};

struct AlignCase {
    int width;
    const char* text;
    int alignment;
    const char* expected;
};

}  // namespace

TEST_F(TextPrint, AlignTextCutsAndFillsToTheWidth) {
    // The width counts characters, not bytes, so Ä is one although UTF-8 stores it in two. Centred
    // text gets half the spare blanks on each side, rounded down: "AB" in 7 has 5 to spare, takes
    // 2 and 2 and comes out 6 long. A width of zero or less gives nothing.
    const AlignCase cases[] = {
        {5, "ABCDEFG", 0, "ABCDE"}, {6, "AB", 2, "  AB  "}, {7, "AB", 2, "  AB  "}, {4, "AB", 1, "  AB"},
        {4, "AB", 0, "AB  "},       {0, "AB", 0, ""},       {-2, "AB", 1, ""},      {3, "ÄÖÜß", 0, "ÄÖÜ"},
        {3, "", 2, "  "},           {5, "AB", 1, "   AB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlignText(c.width, c.text, c.alignment), c.expected) << c.width << " " << c.text;
        // The same cell onto a line being built leaves what is there.
        std::string line = "|";
        AppendAligned(line, c.width, c.text, c.alignment);
        EXPECT_EQ(line, "|" + std::string(c.expected)) << c.width << " " << c.text;
    }
}

TEST_F(TextPrint, NumbersReadAsAUserReadsThemAndFitByTheirDecimals) {
    // As a double, 0.1 + 0.2 is 0.30000000000000004; that tail must not reach the text.
    EXPECT_EQ(PlainNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(PlainNumber(-0.0), "0");
    EXPECT_EQ(PlainNumber(1500), "1500");
    // Decimals are cut, not rounded, and the sign and the point count in the width: -98.765 in 5
    // gives -98.7, where rounding would give -98.8.
    const struct {
        double value;
        int width;
        const char* text;
    } cases[] = {
        {1234567.5, 8, "1234567"},  // no room for a decimal: the point goes too
        {1234567.25, 9, "1234567.2"}, {12.5, 10, "12.5"},
        {123456789, 4, "123456789"},  // integer digits are never cut
        {-98.765, 5, "-98.7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitNumber(c.value, c.width), c.text) << c.value << " in " << c.width;
    // The two-decimal text fitted the same way.
    const struct {
        double value;
        int width;
        const char* text;
    } decimals[] = {{1000, 6, "1000.0"},
                    {1000000, 6, "1000000"},
                    {1250.5, 4, "1250"},
                    {12.5, 6, "12.50"},
                    {123.45, 4, "123"}};
    // 1250.5 is written as 1250.50 first and then cut to 4. For 123.45 the fourth character would
    // be the bare point, so that goes too.
    for (const auto& c : decimals)
        EXPECT_EQ(FitDecimals(c.value, c.width), c.text) << c.value << " in " << c.width;
}

// Every caller gives one of the three alignments: another is a slip of the
// code, which gives nothing. A cell on the page printer tells it.
TEST_F(TextPrint, AWrongAlignmentGivesNothing) {
    EXPECT_EQ(AlignText(4, "AB", 3), "");
    EXPECT_EQ(AlignTextPairs(4, "AB", -1), "");
}

TEST_F(TextPrint, PaddingAndRepeatsFollowTheirSides) {
    // The width counts pairs, so 4 gives 8 characters. Longer text is kept whole: six letters stay
    // in a width of 1.
    EXPECT_EQ(AlignTextPairs(4, "ABC", 0), "ABC " + std::string(4, ' '));
    EXPECT_EQ(AlignTextPairs(4, "ABC", 1), std::string(4, ' ') + " ABC");
    EXPECT_EQ(AlignTextPairs(4, "AB", 2), "   AB   ");
    EXPECT_EQ(AlignTextPairs(1, "ABCDEF", 0), "ABCDEF");

    // The letter names the side the text stands on, in either case; "C" is neither side and gives
    // nothing. Text that is too long loses its end, even with "R".
    EXPECT_EQ(PadStr("AB", 4, "l"), "AB  ");
    EXPECT_EQ(PadStr("AB", 4, "R"), "  AB");
    EXPECT_EQ(PadStr("ABCD", 4, "L"), "ABCD");
    EXPECT_EQ(PadStr("ABCDE", 4, "R"), "ABCD");
    EXPECT_EQ(PadStr("AB", 4, "C"), "");

    EXPECT_EQ(PadLeftWith(2, "5", "0"), "05");
    EXPECT_EQ(PadLeftWith(5, "123", "0"), "00123");
    EXPECT_EQ(PadLeftWith(2, "12345", "0"), "12");
    EXPECT_EQ(PadRightWith(15, "ABCDEFGHIJKLMNOPQRST", " "), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(PadRightWith(4, "AB", "*"), "AB**");

    EXPECT_EQ(BlankStr(3), "   ");
    EXPECT_EQ(BlankStr(0), "");
    EXPECT_EQ(BlankStr(-1), "");
    EXPECT_EQ(RepeatStr("-", 3), "---");
    EXPECT_EQ(RepeatStr("ab", 2), "abab");
    EXPECT_EQ(RepeatStr("-", -3), "");
}

TEST_F(TextPrint, OneLineTurnsEachCarriageReturnAndItsFollowerIntoOneBlank) {
    // The character behind a carriage return goes whatever it is: the line feed of the usual pair,
    // but also the b in "a\rb". For Ä both UTF-8 bytes must go, or half a character would stay. A
    // line feed alone is kept.
    EXPECT_EQ(OneLine("Goods sent\r\nfor repair"), "Goods sent for repair");
    EXPECT_EQ(OneLine("a\r\n\r\nb"), "a  b");
    EXPECT_EQ(OneLine("a\rb"), "a ");
    EXPECT_EQ(OneLine("ends\r"), "ends ");
    EXPECT_EQ(OneLine("a\rÄb"), "a b");
    EXPECT_EQ(OneLine("line\nfeed"), "line\nfeed");
}

// One blank between words, a tens word hyphened to its unit and bare before a
// scale word or at the end; the house spellings "Fourty" and "Zero Ruppes" stay.
TEST_F(TextPrint, AmountsInWords) {
    struct Case {
        double amount;
        int style;
        const char* expected;
    };
    // Style 0 counts in lakh, crore, arab and kharab, style 1 in millions and, except for zero,
    // without currency words. Half to even brings both 0.015 and 0.025 to two paise. 4.35 * 100 in
    // doubles falls just below 435, so plain cutting would give Thirty-Four.
    const Case cases[] = {
        {1234.50, 0, "Rupees One Thousand Two Hundred Thirty-Four And Paise Fifty"},
        {120000, 0, "Rupees One Lakh Twenty Thousand"},
        {0.05, 0, "Paise Five"},
        {-12.25, 0, "Negative Rupees Twelve And Paise Twenty-Five"},
        {0, 0, "Zero Ruppes"},
        {0, 1, "Zero Ruppes"},
        {25, 0, "Rupees Twenty-Five"},
        {20, 0, "Rupees Twenty"},
        {120, 0, "Rupees One Hundred Twenty"},
        {1001, 0, "Rupees One Thousand One"},
        {20000, 0, "Rupees Twenty Thousand"},
        {25000, 0, "Rupees Twenty-Five Thousand"},
        {10000000, 0, "Rupees One Crore"},
        {1500000, 0, "Rupees Fifteen Lakh"},
        {1010000, 0, "Rupees Ten Lakh Ten Thousand"},
        {1000000000, 0, "Rupees One Arab"},
        {100000000000, 0, "Rupees One Kharab"},
        {2000000000000, 0, "Rupees Twenty Kharab"},
        {19, 0, "Rupees Nineteen"},
        {45.4, 0, "Rupees Fourty-Five And Paise Fourty"},
        {90.9, 0, "Rupees Ninety And Paise Ninety"},
        {737373737.73, 0,
         "Rupees Seventy-Three Crore Seventy-Three Lakh Seventy-Three Thousand Seven Hundred Thirty-Seven "
         "And "
         "Paise Seventy-Three"},
        {5, 2, "Conversion Value is incorrect"},
        {1234567, 1, "One Million Two Hundred Thirty-Four Thousand Five Hundred Sixty-Seven"},
        {1000000, 1, "One Million"},
        {1000001, 1, "One Million One"},
        {20000000, 1, "Twenty Million"},
        {12.5, 1, "Twelve and Fifty"},
        {0.75, 1, "Seventy-Five"},
        // Four decimals, half to even, with no binary fraction in the paise.
        {4.35, 0, "Rupees Four And Paise Thirty-Five"},
        {1.1, 0, "Rupees One And Paise Ten"},
        {0.015, 0, "Paise Two"},
        {0.025, 0, "Paise Two"},
        {1234.05, 0, "Rupees One Thousand Two Hundred Thirty-Four And Paise Five"},
        {0.00004, 0, "Zero Ruppes"},
        // Paise that round up to a rupee make the next rupee.
        {12.996, 0, "Rupees Thirteen"},
    };
    for (const auto& c : cases) EXPECT_EQ(AmtInWords(c.amount, c.style), c.expected) << c.amount;
}

TEST_F(TextPrint, NumbersInWordsReadThePaiseAsANumber) {
    // The hundredths are read as one number: .05 is "Point Five" and .5 is "Point Fifty".
    EXPECT_EQ(NumInWords(0, 0), "Zero");
    EXPECT_EQ(NumInWords(0.5, 0), "Point Fifty");
    EXPECT_EQ(NumInWords(1234.05, 0), "One Thousand Two Hundred Thirty-Four Point Five");
    EXPECT_EQ(NumInWords(-3, 0), "Negative Three");
    EXPECT_EQ(NumInWords(12.5, 1), "Twelve and Fifty");
    EXPECT_EQ(NumInWords(7, 3), "Conversion Value is incorrect");

    // Here each digit is a word of its own, so .5 is "Point Five", and the sign is dropped.
    EXPECT_EQ(DigitsInWords(12.5), "** One Two Point Five **");
    EXPECT_EQ(DigitsInWords(100), "** One Zero Zero **");
    EXPECT_EQ(DigitsInWords(-7), "** Seven **");
}

TEST_F(TextPrint, PrnCellPlacesTheTextOrCutsItToTheCell) {
    // Ten point on the recording printer: 120 twips a character.
    print::RecordingPrinter prn;
    struct Case {
        const char* text;
        double width;
        int alignment;
        const char* printed;
        double x;
    };
    // The cell runs from 1000 to 1600 and holds five characters. "AB" takes 240 twips: at the
    // right it starts at 1600 - 240 = 1360, centred at 1000 + 360 / 2 = 1180. Empty text at the
    // right starts on the edge itself.
    const Case cases[] = {
        {"AB", 600, 0, "AB", 1000},       {"AB", 600, 1, "AB", 1360},         {"AB", 600, 2, "AB", 1180},
        {"ABCDE", 600, 1, "ABCDE", 1000}, {"ABCDEFG", 600, 2, "ABCDE", 1000}, {"ABC", 0, 1, "", 1000},
        {"", 600, 1, "", 1600},
    };
    for (const auto& c : cases) {
        prn.SetCurrentX(0);
        prn.SetCurrentY(0);
        EXPECT_EQ(PrnCell(prn, 1000, c.width, c.text, c.alignment, 720, ShowNotice), c.printed) << c.text;
        // Read after the call, the position is still the start of the text and not the place
        // behind its last character.
        EXPECT_EQ(prn.CurrentX(), c.x) << c.text;
        EXPECT_EQ(prn.CurrentY(), 720) << c.text;
    }
    // The wrong alignment is told through the function passed last, here ShowNotice, and the cell
    // returns nothing.
    dialogs.expectMsg("Alignment value is wrong 0=Left , 1=Right , 2=Center");
    EXPECT_EQ(PrnCell(prn, 1000, 600, "AB", 4, 720, ShowNotice), "");
}
