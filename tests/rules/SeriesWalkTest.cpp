/*
 * Checks the walk that steps through a numbered series with first, previous, next and last. The
 * walk knows its window only through callbacks: it reads the rows on the first press, takes its
 * starting place from the number shown, and then hands over one key after another. The fixture
 * records those calls, so the tests can compare which keys were shown, how often the rows were
 * read and which notices came up. Two further tests cover documents that refuse to be shown and
 * the query that supplies the rows.
 */
#include "rules/SeriesWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/ui/Constants.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

namespace {

using series::SeriesRow;
using series::SeriesWalk;
using series::Step;

// Numbers 3, 1, 2 under keys 10, 11, 12: the walk keeps the order it is given.
class Series : public ::testing::Test {
protected:
    testing_support::ScriptedDialogs dialogs;
    std::vector<SeriesRow> rows{{10, 3}, {11, 1}, {12, 2}};
    std::string number;
    std::vector<long> shown;
    std::vector<Step> cleared;
    int reads = 0;
    // The callbacks look at the fixture's members at the time of the call, so a test can change
    // rows or number between presses. Designated initialisers must keep the order in which the
    // struct declares its members.
    SeriesWalk walk{{.read =
                         [this] {
                             ++reads;
                             return rows;
                         },
                     .numberShown = [this] { return number; },
                     .show = [this](long key) { shown.push_back(key); },
                     .none = [this](Step s) { cleared.push_back(s); },
                     .texts = {.noneTitle = "Search Cash Deposit"}}};
};

// The number shown is looked up in the rows and the step taken from there: 3 is the first row, so
// Next gives key 11. Blanks around a number are ignored, and an unknown or missing number starts
// at the first row. Running off either end on this press gives no notice.
TEST_F(Series, FirstPressStartsOnePastTheNumberShownOrOnTheFirst) {
    struct Case {
        std::string number;
        Step step;
        long key;
    };
    const std::vector<Case> cases =
        {
            {"3", Step::Next, 11},     {"1", Step::Previous, 10},
            {"2", Step::Next, 10},  // off the end: the first
            {"3", Step::Previous, 10}, {"", Step::Previous, 10},
            {"9", Step::Next, 10},     {" 1 ", Step::Next, 12},
            {"x", Step::Next, 10},     {"", Step::Last, 12},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Closing first makes the press of each case a first press again; an open walk would go on
        // from its own place and ignore the number.
        walk.Close();
        shown.clear();
        number = c.number;
        walk.Press(c.step);
        ASSERT_EQ(shown, std::vector<long>{c.key});
        EXPECT_TRUE(walk.IsOpen());
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

// At either end the notice appears and the same document is shown once more, which is why 12 and
// 10 each stand twice in the list.
TEST_F(Series, LaterPressesStopAtEitherEndWithTheirNotice) {
    walk.Next();   // no number: the first
    rows.clear();  // read once: later presses never read again
    walk.Next();
    walk.Next();
    dialogs.expectMsg("Last record of the series");
    walk.Next();
    walk.Previous();
    walk.First();
    dialogs.expectMsg("First record of the series");
    walk.Previous();
    EXPECT_EQ(shown, (std::vector<long>{10, 11, 12, 12, 11, 10, 10}));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);
}

// The window is told which step was pressed and no key is shown. The walk stays closed, so the
// next press starts afresh.
TEST_F(Series, EmptySeriesGivesItsNoticeAndLetsTheWindowClear) {
    rows.clear();
    dialogs.expectMsg("No records");
    walk.Previous();
    EXPECT_EQ(dialogs.lastBox().Title, "Search Cash Deposit");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(cleared, std::vector<Step>{Step::Previous});
    EXPECT_FALSE(walk.IsOpen());
}

// Page Up goes forward through the series and Page Down goes back: 10, 11, then 10 again. A key
// that was used is set to 0 so that nothing else acts on it; other keys pass through unchanged.
TEST_F(Series, PageKeysPressTheButtons) {
    int key = ui::vbKeyPageUp;
    EXPECT_TRUE(walk.KeyDown(key));
    EXPECT_EQ(key, 0);
    key = ui::vbKeyPageUp;
    walk.KeyDown(key);
    key = ui::vbKeyPageDown;
    walk.KeyDown(key);
    key = ui::vbKeyReturn;
    EXPECT_FALSE(walk.KeyDown(key));
    EXPECT_EQ(key, ui::vbKeyReturn);
    EXPECT_EQ(shown, (std::vector<long>{10, 11, 10}));
}

// Key 12 was the current one and is gone, so the walk settles on 11, now the last row. The three
// reads are the first press and the two rereads made while the walk was open.
TEST_F(Series, RereadAfterADeleteKeepsThePlaceOrCloses) {
    walk.Last();
    rows.pop_back();  // the last one deleted
    walk.Reread();
    EXPECT_EQ(walk.CurrentKey(), 11);
    dialogs.expectMsg("Last record of the series");
    walk.Next();
    rows.clear();
    walk.Reread();
    EXPECT_FALSE(walk.IsOpen());
    walk.Close();
    walk.Reread();  // a closed series is not read
    EXPECT_EQ(reads, 3);
}

// Documents that cannot be shown (keys 11 and 13 here) are passed over in the
// walk's direction; with none left that way the walk stays where it was.
TEST(SeriesPassingOver, StepsOverWhatCannotBeShown) {
    testing_support::ScriptedDialogs dialogs;
    std::vector<long> tried, shown;
    SeriesWalk walk{{.read =
                         [] {
                             return std::vector<SeriesRow>{{10, 1}, {11, 2}, {12, 3}, {13, 4}};
                         },
                     .numberShown = [] { return std::string(); },
                     .tryShow =
                         [&](long key) {
                             // Each attempt is noted before the answer, so the test sees the
                             // refused keys as well as those shown.
                             tried.push_back(key);
                             if (key % 2) return false;
                             shown.push_back(key);
                             return true;
                         }}};
    walk.Next();
    walk.Next();
    EXPECT_EQ(walk.CurrentKey(), 12);
    dialogs.expectMsg("Last record of the series");
    // Nothing beyond 12 can be shown, so the notice comes without showing 12 again. At the first
    // row, by contrast, 10 is tried and shown a second time.
    walk.Next();  // 13 cannot be shown: 12 stays
    EXPECT_EQ(walk.CurrentKey(), 12);
    walk.Previous();  // 11 passed over
    dialogs.expectMsg("First record of the series");
    walk.Previous();
    walk.Last();  // 13 passed over backwards
    EXPECT_EQ(shown, (std::vector<long>{10, 12, 10, 10, 12}));
    EXPECT_EQ(tried, (std::vector<long>{10, 11, 12, 13, 11, 10, 10, 13, 12}));
    EXPECT_EQ(walk.CurrentKey(), 12);
}

// The numbers come back as 9 and 7, in the order of the query and not of the numbers.
TEST(SeriesRows, ReadsKeyAndNumberInTheOrderGiven) {
    testing_support::TempFolder dir;
    db::CreateDatabase(dir / "t.sdb", "CREATE TABLE File1 (File1Id INTEGER, DocPref TEXT, DocNo INTEGER);",
                       1);
    // Declared after the folder, the connection is destroyed before it, as locals go in reverse
    // order.
    db::Connection cn;
    cn.Open(dir / "t.sdb");
    cn.Execute("INSERT INTO File1 VALUES (2, 'J', 7), (1, 'J', 9), (3, 'K', 1)");
    EXPECT_EQ(series::ReadSeriesRows(
                  cn, "SELECT File1Id, DocNo FROM File1 WHERE DocPref = ? ORDER BY File1Id", {"J"}),
              (std::vector<SeriesRow>{{1, 9}, {2, 7}}));
}

}  // namespace
