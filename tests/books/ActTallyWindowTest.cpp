// The drill-down browser walked from the menu and from an account.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "books/BooksForms.h"
#include "books/frmActTally.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/ui/Input.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/mdlZQWLvwPrnt.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// The data is one cash opening of 500 Dr and one voucher of 80 that debits cash and credits sales,
// so cash stands at 500 before the voucher and at 580 from its month on. The constructor can use
// cash, sales and day although they are declared last, because member initialisers run before its
// body.
class ActTallyWindow : public testing_support::InArea<RegisterBooksForms> {
protected:
    ActTallyWindow() {
        co.dialogs.clearBoxes();
        const auto& c = Ctx();
        co.exec(kTrn,
                "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, ActGrpId, OpAmt) VALUES (1, ?, ?, "
                "'1', ?, 4, 500)",
                {c.intNewId, c.intOldId, cash});
        // The voucher is split over two tables: this row holds the debit to cash, and the File2
        // row tied to it by File1Id 7 holds the credit to sales.
        co.exec(
            kTrn,
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, GrpId, ActId, "
            "ActEffect, DocAmt) VALUES (7, '64', 'JV', 3, ?, ?, '1', ?, 4, ?, '1', 80)",
            {c.intNewId, c.intOldId, day, cash});
        co.exec(kTrn,
                "INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt) VALUES (71, 7, 4, ?, "
                "'2', 80)",
                {sales});
    }
    frmActTally& Tally() { return dynamic_cast<frmActTally&>(GetForm("frmActTally")); }
    // The list of loaded forms is searched because Tally goes through GetForm, which brings the
    // form up when it is not there, so it could not show that a window has closed.
    static bool Open(std::string_view name) {
        for (Form* f : LoadedForms())
            if (f->Name() == name) return true;
        return false;
    }
    // Opened at the months of the account, as the trial balance list opens it.
    frmActTally& AtMonths() {
        frmActTally& f = Tally();
        f.Show();
        // The level code, the account and the group must all be in their boxes before DecideDisp
        // runs, since it takes the view to show from them.
        f.txtAct(0).SetText("YER");
        f.txtAct(1).SetText(std::to_string(cash));
        f.txtActGrp.SetText("4");
        input::Run([&] { f.DecideDisp(); });
        return f;
    }

    long cash = co.addAccount("Cash In Hand", 4);
    long sales = co.addAccount("Sales Account", 4);
    // Forty days reach past the first month of the year, so month 1 shows the opening alone and
    // the voucher falls in a later one.
    kv::Date day = Ctx().dtYrFr.AddDays(40);
};

TEST_F(ActTallyWindow, FromTheMenuTheGroupsAndEscCloses) {
    user.menu(*MainWindow().Menu("mnuActInfo1"));
    frmActTally& f = Tally();
    EXPECT_EQ(f.Caption(), "Drill Down");
    EXPECT_TRUE(f.lwActGrp.Visible());
    EXPECT_FALSE(f.lwAct.Visible());
    EXPECT_FALSE(f.chrt.Visible());
    ASSERT_GE(f.lwActGrp.ListItems.Count(), 1);
    // The group's id travels with the line as a subitem, which lets Enter open the right accounts.
    EXPECT_EQ(f.lwActGrp.ListItems(1).SubItems(4), "4");
    // Searching from position 0 and getting 0 back means "starts with"; what follows the word is
    // left open.
    EXPECT_EQ(f.PicMsg.Caption().rfind("Completed ", 0), 0u);
    f.lwActGrp.SetSelectedItem(&f.lwActGrp.ListItems(1));
    user.focus(f.lwActGrp);
    user.press(vbKeyReturn);
    EXPECT_TRUE(f.lwAct.Visible());
    // Both accounts of the fixture belong to group 4, so both are listed.
    EXPECT_EQ(f.lwAct.ListItems.Count(), 2);
    // Esc to the groups rebuilds them; Esc again closes.
    user.press(vbKeyEscape);
    EXPECT_TRUE(f.lwActGrp.Visible());
    user.press(vbKeyEscape);
    EXPECT_FALSE(Open("frmActTally"));
}

TEST_F(ActTallyWindow, MonthsWithTheirChartThenDaysAndVoucherLines) {
    frmActTally& f = AtMonths();
    ASSERT_EQ(f.lwYear.ListItems.Count(), 12);
    EXPECT_TRUE(f.chrt.Visible());
    EXPECT_EQ(f.chrt.SeriesLabel(), "Months");
    ASSERT_EQ(f.chrt.Points().size(), 12u);
    EXPECT_DOUBLE_EQ(f.chrt.Points()[0], 500);
    // The points are running balances and not monthly turnovers: the voucher's 80 is still in the
    // last month, 500 + 80 = 580.
    EXPECT_DOUBLE_EQ(f.chrt.Points()[11], 580);
    EXPECT_EQ(f.lwYear.ListItems(1).SubItems(3), "500.00 Dr");

    // The voucher's month, its one day, its one line.
    const int month = day.Month() - Ctx().dtYrFr.Month() + 1;
    user.focus(f.lwYear);
    f.lwYear.SetSelectedItem(&f.lwYear.ListItems(month));
    user.press(vbKeyReturn);
    EXPECT_FALSE(f.chrt.Visible());
    ASSERT_EQ(f.lwMonth.ListItems.Count(), 1);
    EXPECT_EQ(f.lwMonth.ListItems(1).Text(), day.Format("dd-MMM-yyyy"));
    f.lwMonth.SetSelectedItem(&f.lwMonth.ListItems(1));
    user.press(vbKeyReturn);
    ASSERT_EQ(f.lwDay.ListItems.Count(), 1);
    EXPECT_EQ(f.lwDay.ListItems(1).SubItems(1), "JV3");
    EXPECT_EQ(f.lwDay.ListItems(1).SubItems(2), "JV");
    // The day list of cash names the account on the other side of the voucher.
    EXPECT_EQ(f.lwDay.ListItems(1).SubItems(3), "Sales Account");
    EXPECT_EQ(f.lwDay.ListItems(1).SubItems(4), "80.00");
    EXPECT_EQ(f.lwDay.Tag().rfind('~'), f.lwDay.Tag().size() - 1);
    // Esc shows the day list as it was.
    user.press(vbKeyEscape);
    EXPECT_TRUE(f.lwMonth.Visible());
    EXPECT_EQ(f.lwMonth.ListItems.Count(), 1);
    user.press(vbKeyEscape);
    EXPECT_TRUE(f.lwYear.Visible());
    // Opened at the months, Esc there closes.
    user.press(vbKeyEscape);
    EXPECT_FALSE(Open("frmActTally"));
}

// MON leaves the months on screen, while a code that DecideDisp does not know closes the window.
// After that the test asks Open and no longer touches f, which may be gone.
TEST_F(ActTallyWindow, AnUnknownLevelUnloadsAndAMovingCodeChangesNothing) {
    frmActTally& f = AtMonths();
    f.txtAct(0).SetText("MON");
    input::Run([&] { f.DecideDisp(); });
    EXPECT_TRUE(f.lwYear.Visible());
    f.txtAct(0).SetText("XYZ");
    input::Run([&] { f.DecideDisp(); });
    EXPECT_FALSE(Open("frmActTally"));
}

// Neither option is chosen at the start, so Print does nothing and the window stays open.
TEST_F(ActTallyWindow, PrintsNothingWithNeitherMode) {
    frmActTally& f = AtMonths();
    EXPECT_FALSE(f.optText.Value());
    EXPECT_FALSE(f.optWin.Value());
    user.click(f.cmdPrint);
    EXPECT_TRUE(Open("frmActTally"));
}

TEST_F(ActTallyWindow, TextModePrintsTheMonthsUnderTheirTitle) {
    int sent = 0;
    print::PrintSystem system;
    // The replacement printer and the counting sendRaw keep the job away from a real device. Both
    // sent and scoped must live through the click, hence the named object; sent is declared first
    // and so outlives the callback that refers to it.
    system.openPrinter = []() -> std::unique_ptr<print::Printer> {
        return std::make_unique<print::RecordingPrinter>();
    };
    system.sendRaw = [&sent](const std::filesystem::path&, const std::string&) { ++sent; };
    print::ScopedPrintSystem scoped(system);

    frmActTally& f = AtMonths();
    user.click(f.optText);
    user.click(f.cmdPrint);
    EXPECT_EQ(sent, 1);
    // Binary mode keeps line ends and control bytes as they are, so the comparison is exact to the
    // byte.
    std::ifstream out(LvwPrintFile(), std::ios::binary),
        golden(KV_SOURCE_DIR "/tests/books/golden/DrillMonths.txt", std::ios::binary);
    // If neither file opened, two empty texts would compare equal, so both streams are checked
    // first.
    ASSERT_TRUE(out && golden);
    std::stringstream written, expected;
    written << out.rdbuf();
    expected << golden.rdbuf();
    EXPECT_EQ(written.str(), expected.str());
}

}  // namespace
