// A line grid's column table: typed fields shown in their columns, numbers
// rounded where they are shown, and the lines read back as they were.
#include "platform/ui/LineColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Ui.h"

using namespace ui;

namespace {

// One field for each kind of cell: text, fractional number, whole number and date. The defaulted
// equality lets whole vectors of lines be compared after a round trip.
struct TestLine {
    std::string name;
    double qty = 0, amount = 0;
    long key = 0;
    kv::Date due;
    bool operator==(const TestLine&) const = default;
};

class frmLines : public Form {
public:
    // Six columns: number 0, which the table leaves alone, and the five it maps.
    frmLines() : Form("frmLines") { Fg.SetCols(6); }
    KV_CONTROL(FlexGrid, Fg);
};

// Column 0 stays the window's own, as a serial number does.
const LineColumns<TestLine> kColumns{{1, &TestLine::name},
                                     {2, &TestLine::qty},
                                     {3, &TestLine::amount, 2},
                                     {4, &TestLine::key},
                                     {5, &TestLine::due}};

}  // namespace

TEST(LineColumns, NumbersAreRoundedWhereTheyAreShown) {
    struct Case {
        double value;
        int decimals;
        const char* shown;
    };
    // Halves go away from zero: 2.5 to 0 decimals gives 3, and -0.125 to 2 gives -0.13. A value
    // that rounds to nothing loses its sign, so -0.001 is 0.00. With -1 the number keeps its own
    // digits.
    for (const Case& c :
         {Case{0.125, 2, "0.13"}, Case{-0.125, 2, "-0.13"}, Case{2.5, 0, "3"}, Case{-0.001, 2, "0.00"},
          Case{1.5, -1, "1.5"}, Case{40, -1, "40"}, Case{7, 3, "7.000"}})
        EXPECT_EQ(NumberCell(c.value, c.decimals), c.shown) << c.value << " to " << c.decimals;
    // The default date and the empty text stand for each other, so a missing date survives the
    // round trip.
    EXPECT_EQ(DateCell(kv::Date{}), "");
    EXPECT_EQ(ReadDateCell(""), kv::Date{});
    EXPECT_EQ(ReadDateCell(DateCell(kv::Date::FromYmd(2024, 5, 31))), kv::Date::FromYmd(2024, 5, 31));
}

TEST(LineColumns, LinesShownAndReadBackWithTheEntryRowLeftOut) {
    frmLines f;
    // One row more than the two lines need, so ShowLines has to shrink the grid as well as clear
    // the text left in row 3.
    f.Fg.SetRows(5);
    f.Fg.SetTextMatrix(3, 1, "left over");
    const std::vector<TestLine> lines = {{"Bolt", 4, 50.004, 12, kv::Date::FromYmd(2024, 4, 2)},
                                         {"Nut", 0.5, 3, 0, {}}};
    kColumns.ShowLines(f.Fg, lines);
    ASSERT_EQ(f.Fg.Rows(), 4) << "the fixed row, two lines and the entry row";
    EXPECT_EQ(f.Fg.TextMatrix(1, 3), "50.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, 2), "0.5");
    EXPECT_EQ(f.Fg.TextMatrix(2, 5), "");
    EXPECT_EQ(f.Fg.TextMatrix(3, 1), "") << "the entry row starts empty";

    std::vector<TestLine> read = kColumns.ReadLines(f.Fg);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].amount, 50.0) << "read as shown";
    // 50.004 was shown as 50.00, so the lost fraction is put back before the lines are compared
    // whole.
    read[0].amount = lines[0].amount;
    EXPECT_EQ(read, lines);
}

// A line's own decimals for a figure, never cutting what it holds; a changed
// line rewrites only the figures that moved or that its step wrote.
TEST(LineColumns, LineDecimalsAndUpdatesKeepShownFigures) {
    struct Lot {
        double qty = 0, rate = 0;
        int qtyDec = 0;
    };
    // The optional function picks the decimals line by line; a line with qtyDec 3 shows 2 as
    // 2.000.
    const LineColumns<Lot> columns{
        {1, &Lot::qty, 2, [](const Lot& l) { return DecimalsKeeping(l.qty, l.qtyDec); }},
        {2, &Lot::rate, 2},
    };
    EXPECT_EQ(columns.Text({.qty = 2, .qtyDec = 3}, 1), "2.000");
    EXPECT_EQ(columns.Text({.qty = 2}, 1), "2.00") << "no decimals of its own: two";
    EXPECT_EQ(columns.Text({.qty = 10.555}, 1), "10.555") << "more digits than two are not cut";

    frmLines f;
    f.Fg.SetRows(3);
    // The table itself would write 1.00 here, so a needless rewrite would be seen.
    f.Fg.SetTextMatrix(1, 1, "1");
    Lot l = columns.Read(f.Fg, 1);
    // The empty rate cell counts as 0, so this is no change.
    l.rate = 0;
    columns.Update(f.Fg, 1, l);
    EXPECT_EQ(f.Fg.TextMatrix(1, 1), "1") << "a standing figure keeps its text";
    EXPECT_EQ(f.Fg.TextMatrix(1, 2), "") << "an empty cell of 0 stays empty";
    // The list names the columns a step wrote; column 2 is shown though its figure is still 0.
    columns.Update(f.Fg, 1, l, {2});
    EXPECT_EQ(f.Fg.TextMatrix(1, 2), "0.00") << "a written column shows its figure";
    // A figure that moved is rewritten without being listed.
    l.qty = 4;
    columns.Update(f.Fg, 1, l);
    EXPECT_EQ(f.Fg.TextMatrix(1, 1), "4.00");
}
