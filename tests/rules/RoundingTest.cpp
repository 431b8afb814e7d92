/*
 * Checks how a bill's net is rounded, from the company's stored setting down to the plain
 * arithmetic. The fixture opens the system database on top of the open year; Setting writes the
 * rounding text to company 1 and Net reads it back through RoundNet, so a case must set before it
 * asks. In that text the fourth character picks the step and the fifth the style. The last two
 * tests call RoundTo and RoundToStep directly and need no database.
 */
#include "rules/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "rules/Decimals.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "tests/rules/OpenYear.h"

namespace {

class Rounding : public OpenYear {
protected:
    void SetUp() override {
        OpenYear::SetUp();
        cnSys.Open(co.path("ZQSYSDB.MDB"));
    }
    // The value is bound as a parameter, so a test can store null as easily as text.
    void Setting(const db::Value& newRes1) {
        cnSys.Execute("UPDATE NewMst SET NewRes1 = ? WHERE NewId = 1", {newRes1});
    }
    // The rounded net as a bill shows it.
    std::string Net(double net, int code = kCompanyRounding) {
        return FormatDec(RoundNet(cnSys, 1, net, code, ShowNotice), 2);
    }

    db::Connection cnSys;
};

// Full rounding goes towards the higher number, not away from zero: -10.30 in steps of 0.50 gives
// -10.00, while half rounding takes the nearer step, -10.50. Within the first step the smallest
// excess goes up, so 100.00001 gives 100.05, yet 100.054 stays at 100.05.
TEST_F(Rounding, FullGoesUpToTheNextStepHalfToTheNearest) {
    struct Case {
        char step;
        double net;
        const char* full;
        const char* half;
    };
    const Case cases[] = {
        {'1', 100.01, "100.05", "100.00"},    {'1', 100.03, "100.05", "100.05"},
        {'1', 100.00001, "100.05", "100.00"}, {'1', 100.05001, "100.05", "100.05"},
        {'1', 100.054, "100.05", "100.05"},   {'2', 100.04, "100.10", "100.00"},
        {'4', 100.26, "100.50", "100.25"},    {'5', -10.30, "-10.00", "-10.50"},
        {'6', 57.01, "58.00", "57.00"},       {'6', 57.50, "58.00", "58.00"},
        {'3', 100.07, "100.20", "100.00"},    {'3', 100.10, "100.20", "100.20"},
        {'6', -0.4, "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        Setting(std::string("000") + c.step + "1");
        EXPECT_EQ(Net(c.net), c.full) << c.step << " " << c.net;
        Setting(std::string("000") + c.step + "2");
        EXPECT_EQ(Net(c.net), c.half) << c.step << " " << c.net;
    }
    // A net already on a whole rupee must not climb a step, and 12.999996 must give 13.00 rather
    // than a step beyond it. The characters after the fifth play no part in the result.
    for (char step = '1'; step <= '6'; ++step)
        for (char style : {'1', '2'}) {
            Setting(std::string("000") + step + style + "0211101210");
            EXPECT_EQ(Net(100.00), "100.00") << step << style;
            EXPECT_EQ(Net(12.999996), "13.00") << step << style;
        }
}

// The raw result is compared, not its formatted text, so the net must come back unchanged. Texts
// shorter than four characters hold no step, and a step of 0 means none, even with a style behind
// it as in "00001".
TEST_F(Rounding, SettingsThatLeaveTheNetAlone) {
    for (const db::Value& s : {db::Value("00"), db::Value("000"), db::Value(""), db::Value(db::null),
                               db::Value("0000"), db::Value("00001")}) {
        Setting(s);
        EXPECT_EQ(RoundNet(cnSys, 1, 100.07, kCompanyRounding, ShowNotice), 100.07) << s.ToString();
    }
    // A style no setting gives (3 to 9) keeps the net rather than its whole rupees.
    for (const char* s : {"00063", "00013", "00059"}) {
        Setting(s);
        EXPECT_EQ(RoundNet(cnSys, 1, 12.34, kCompanyRounding, ShowNotice), 12.34) << s;
    }
    EXPECT_EQ(RoundNet(cnSys, 9, 100.07, kCompanyRounding, ShowNotice), 100.07);  // no such company
    EXPECT_EQ(RoundNet(cnSys, 1, 100.07, 0, ShowNotice), 100.07);
    EXPECT_TRUE(dialogs.boxes().empty());
}

// The setting asks for half rounding in steps of 0.20, which takes 100.07 down to 100.00. The same
// step given as a code ignores the style and goes up to 100.20.
TEST_F(Rounding, AGivenCodeRoundsFullWhateverTheCompanyStyle) {
    Setting("00032");
    EXPECT_EQ(Net(100.07, 3), "100.20");
    EXPECT_EQ(Net(100.07), "100.00");
    // A style that is no digit, or 0, is full rounding.
    for (const char* s : {"0003", "00030", "0003x", "0003 "}) {
        Setting(s);
        EXPECT_EQ(Net(100.07), "100.20") << s;
    }
}

// Step 0 passes silently, but 9, a letter or a blank brings up the message. Code 7 does the same
// when given directly, so the steps end at 6.
TEST_F(Rounding, AStepCodeOutOfRangeIsReportedAndTheNetKept) {
    for (const char* s : {"00091", "000A2", "000 1"}) {
        Setting(s);
        dialogs.expectMsg("Rounding value is not given properly");
        EXPECT_EQ(RoundNet(cnSys, 1, 100.07, kCompanyRounding, ShowNotice), 100.07) << s;
        EXPECT_EQ(dialogs.lastBox().Title, ui::AppTitle());
        EXPECT_EQ(dialogs.lastBox().Icon, 0);
        EXPECT_EQ(dialogs.lastBox().Buttons, ui::vbOKOnly);
    }
    dialogs.expectMsg("Rounding value is not given properly");
    EXPECT_EQ(RoundNet(cnSys, 1, 100.07, 7, ShowNotice), 100.07);
}

// The decimal text decides a half, not the binary neighbour; everywhere else
// the plain rounding; never -0.
TEST(RoundTo, HalvesAsTheirTextReads) {
    struct Case {
        double value;
        int decimals;
        double result;
    } cases[] = {
        {1.005, 2, 1.01},
        {2.675, 2, 2.68},
        {-1.005, 2, -1.01},
        {0.125, 2, 0.13},
        {1.0049999999, 2, 1},
        {1.00500001, 2, 1.01},
        {0.1 + 0.2, 2, 0.3},
        {0.30000000000000004, 1, 0.3},
        {1234567.845, 2, 1234567.85},
        {0.00005, 4, 0.0001},
        {-0.004, 2, 0},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {1e15 + 0.5, 0, 1e15},  // the half lies past fifteen digits
        {123.456, 0, 123},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundTo(c.value, c.decimals), c.result) << c.value << " " << c.decimals;
    // Minus zero equals zero in a comparison, so only the sign bit can tell them apart here.
    EXPECT_FALSE(std::signbit(RoundTo(-0.001, 2)));
    EXPECT_TRUE(std::isnan(RoundTo(std::nan(""), 2)));
    EXPECT_EQ(RoundTo(INFINITY, 2), INFINITY);
}

// Style 0 rounds like full, and styles such as 3 and 9 return the fraction as it came. Past the
// first step a full rounding ignores an excess under half a hundredth: 0.104 stays at 0.1, while
// 0.106 goes on to 0.2.
TEST(RoundToStep, WholeStepsAndTheFirstStep) {
    struct Case {
        double step, fraction;
        int style;
        double result;
    };
    const Case cases[] = {
        {0.05, 0, 1, 0},    {0.05, 0, 2, 0},      {0.05, 0.15, 0, 0.15}, {0.25, 0.125, 2, 0.25},
        {0.25, 0.12, 2, 0}, {0.5, 0.7, 3, 0.7},   {0.5, 0.2, 9, 0.2},    {1, 1, 1, 1},
        {1, 1, 2, 1},       {0.1, 0.104, 1, 0.1}, {0.1, 0.106, 1, 0.2},  {0.1, 0.144, 2, 0.1},
    };
    // Multiples of steps such as 0.05 have no exact binary form, hence the small tolerance.
    for (const auto& c : cases)
        EXPECT_NEAR(RoundToStep(c.step, c.fraction, c.style), c.result, 1e-12)
            << c.step << " " << c.fraction << " " << c.style;
}

}  // namespace
