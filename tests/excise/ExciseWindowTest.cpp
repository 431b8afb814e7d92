// The excise panel, the opening balance window and the party-wise definitions
// walked as a user works them.
#include <gtest/gtest.h>

#include "excise/FrmExOpBal.h"
#include "excise/RptPrtyWEx.h"
#include "excise/frmExOptions.h"
#include "excise/frmPrtyWEx.h"
#include "excise/frmSearchPrtyWEx.h"
#include "platform/ui/Menu.h"
#include "shell/EntryWindow.h"
#include "shell/MDIKest.h"
#include "tests/excise/ExciseCompany.h"

using namespace ui;

namespace {

// Stands for the VAT report window, which the panel opens in its RG-1 mode.
class FakeTaxReport : public Form, public EntryWindow {
public:
    // The panel opens the report by this form name, and the test fetches it by the same name.
    FakeTaxReport() : Form("rptTaxReportNew") {}
    // The value arrives by member name. Names other than lngRg1Rpt are refused with false.
    bool SetMember(std::string_view name, long value) override {
        if (name != "lngRg1Rpt") return false;
        lngRg1Rpt = value;
        return true;
    }
    long lngRg1Rpt = 0;
    // Counts Form_Load, which tells a window shown again from one loaded twice.
    int loads = 0;

protected:
    void Form_Load() override { ++loads; }
};

class ExcisePanel : public ExciseCompany {
protected:
    // The panel is opened from the menu, as a user would, and then fetched by its name.
    frmExOptions& Panel() {
        user.menu(*MainWindow().Menu("mnuExRpts1"));
        return Get<frmExOptions>("frmExOptions");
    }
};

TEST_F(ExcisePanel, ButtonsShowTheirWindowsOnceAndHideTheMissingOnes) {
    frmExOptions& p = Panel();
    EXPECT_EQ(p.Caption(), "Excise Options");
    EXPECT_TRUE(p.cmdTR6Ch.Visible());
    EXPECT_TRUE(p.Command1.Visible());
    for (const CommandButton* b : {&p.cmdExDbEnt, &p.cmdExcise, &p.cmdCENVAT, &p.Command2})
        EXPECT_TRUE(b->Visible()) << b->Caption();
    // The VAT report is not in this part of the program.
    EXPECT_FALSE(p.cmdRG1.Visible());
    // Command1 is the way to the opening balance window; OpeningWindow below opens it the same
    // way.
    user.click(p.Command1);
    EXPECT_EQ(ActiveForm()->Name(), "FrmExOpBal");
}

TEST_F(ExcisePanel, Rg1ReportTwiceIsOneWindowInItsRg1Mode) {
    // The window has to be registered before the panel opens: without it cmdRG1 is hidden, as the
    // test above shows.
    Register<FakeTaxReport>();
    frmExOptions& p = Panel();
    ASSERT_TRUE(p.cmdRG1.Visible());
    user.click(p.cmdRG1);
    user.click(p.cmdRG1);
    auto& report = Get<FakeTaxReport>("rptTaxReportNew");
    // The second click finds the window already there, so it loads once and keeps its RG-1 mode.
    EXPECT_EQ(report.loads, 1);
    EXPECT_EQ(report.lngRg1Rpt, 1);
}

class OpeningWindow : public ExciseCompany {
protected:
    // Goes through the panel, which SetUp must have opened first. A save unloads the window, so
    // calling this again afterwards gives a freshly loaded one.
    FrmExOpBal& Open() {
        user.click(Get<frmExOptions>("frmExOptions").Command1);
        return Get<FrmExOpBal>("FrmExOpBal");
    }
    void SetUp() override { user.menu(*MainWindow().Menu("mnuExRpts1")); }
};

TEST_F(OpeningWindow, FirstSaveMakesTheYearsRowAndLaterSavesRewriteIt) {
    FrmExOpBal& f = Open();
    // With no row for the year yet, the window starts from zero amounts and the first day of the
    // year.
    EXPECT_EQ(f.TxtExAmt.Text(), "0.00");
    EXPECT_EQ(f.txtHECAmt.Text(), "0.00");
    EXPECT_EQ(f.DTPOpDate.Value(), Ctx().dtYrFr);
    // Enter commits the typed text and shows it with two decimals.
    user.type(f.TxtExAmt, "1500.5");
    user.press(vbKeyReturn);
    EXPECT_EQ(f.TxtExAmt.Text(), "1500.50");
    user.type(f.TxtETAmt, "a-");  // the letter is not taken; a lone sign saves 0
    user.press(vbKeyReturn);
    EXPECT_EQ(f.TxtETAmt.Text(), "0.00");
    // The expected message is announced before the click that brings it up.
    co.expectMsg("Record Saved");
    user.click(f.CmdSave);
    EXPECT_FALSE(f.Loaded());
    // The first row gets id 1, and the lone sign typed for the ET amount is stored as 0.
    EXPECT_EQ(co.value(kTrn, "SELECT ExOpBalId || '/' || ExAmt || '/' || ETAmt FROM ExOpBal").ToString(),
              "1/1500.5/0.0");

    // The window now starts from the saved row, so just the HE cess needs typing. A negative
    // amount is accepted, and the table still has one row.
    FrmExOpBal& again = Open();
    EXPECT_EQ(again.TxtExAmt.Text(), "1500.50");
    user.type(again.txtHECAmt, "-25");
    user.press(vbKeyReturn);
    co.expectMsg("Record Saved");
    user.click(again.CmdSave);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM ExOpBal"), 1);
    EXPECT_EQ(co.value(kTrn, "SELECT HECessAmt FROM ExOpBal").ToDouble(), -25);
}

TEST_F(OpeningWindow, ADateOutsideTheYearTakesTheNearerBound) {
    FrmExOpBal& f = Open();
    co.expectMsgContaining("Date is ealier than the selected financial year.");
    // 1 March 2024 lies before the year start of 1 April, so the date is put back to that day once
    // the message is answered.
    user.date(f.DTPOpDate, Day(3, 1));
    user.press(vbKeyReturn);
    EXPECT_EQ(f.DTPOpDate.Value(), Ctx().dtYrFr);
}

class PartyWindow : public ExciseCompany {
protected:
    // Alpha has 10 from 1 April and 12 from 1 June, and Beta has no definition. The second group
    // has no accounts and serves the test of the empty grid.
    PartyWindow() {
        co.exec(
            kMst,
            "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, OldId, NewID) VALUES (60, "
            "'Dealers', 'ASST', 'DLR', 0, ?), (61, 'Empty Group', 'ASST', 'EMP', 0, ?)",
            {Ctx().intNewId, Ctx().intNewId});
        alpha = co.addAccount("Alpha Traders", 60);
        beta = co.addAccount("Beta Stores", 60);
        co.exec(kMst,
                "INSERT INTO PrtyWEx (PrtyWExId, NewId, LocId, DefDate, ActId, MRPPer) VALUES (1, ?, 0, ?, "
                "?, 10), "
                "(2, ?, 0, ?, ?, 12)",
                {Ctx().intNewId, Day(4, 1), alpha, Ctx().intNewId, Day(6, 1), alpha});
    }
    // Choosing a group and a date fills nothing in; the grid is loaded by the click on CmdShow.
    frmPrtyWEx& Show(const std::string& group, const kv::Date& d) {
        auto& f = co.open<frmPrtyWEx>();
        user.choose(f.cmbActGrp, group);
        user.date(f.DTPEffDate, d);
        user.click(f.CmdShow);
        return f;
    }
    long alpha = 0, beta = 0;
};

TEST_F(PartyWindow, ShowsThePercentageInForceAndSavesTheChangedOnes) {
    frmPrtyWEx& f = Show("Dealers", Day(5, 31));
    // Four rows: the headings, the two parties and an empty row at the end.
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrtyWEx::colName), "Alpha Traders");
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrtyWEx::colMrp), "10.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, frmPrtyWEx::colMrp), "0.00");
    EXPECT_EQ(f.Fg.TextMatrix(3, frmPrtyWEx::colName), "");
    // The first day of a definition already counts, so alpha now shows 12 instead of 10.
    user.date(f.DTPEffDate, Day(6, 1));
    user.click(f.CmdShow);
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrtyWEx::colMrp), "12.00");

    // Back to 10 from 1 July, and a typed text that is no number.
    user.date(f.DTPEffDate, Day(7, 1));
    user.click(f.CmdShow);
    user.cell(f.Fg, 1, frmPrtyWEx::colMrp);
    user.keys("10\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrtyWEx::colMrp), "10.00");
    user.cell(f.Fg, 2, frmPrtyWEx::colMrp);
    // A text that is no number becomes 0.00 when Enter commits it.
    user.keys("abc\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, frmPrtyWEx::colMrp), "0.00");
    user.click(f.CmdSave);
    // Saving clears the chosen group, which is why it has to be chosen again below before Show.
    EXPECT_EQ(f.cmbActGrp.ListIndex(), -1);
    // Two rows are stored for 1 July: alpha's 10 because 12 was in force, and beta's 0 because
    // beta had no definition at all.
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM PrtyWEx WHERE DefDate LIKE '2024-07-01%'"), 2);

    user.choose(f.cmbActGrp, "Dealers");
    user.date(f.DTPEffDate, Day(7, 1));
    user.click(f.CmdShow);
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrtyWEx::colMrp), "10.00");
    // Saved unchanged: nothing more.
    user.click(f.CmdSave);
    // Two from the fixture and two from the first save; the second save adds none.
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM PrtyWEx"), 4);
}

TEST_F(PartyWindow, PrintListsWhatTheGridShows) {
    frmPrtyWEx& f = Show("Dealers", Day(6, 1));
    // The handler is set before the click, since the modal window runs inside it. The handler must
    // also close the window, or the click would not return.
    dialogs.onModal("RptPrtyWEx", [&](Form& w) {
        auto& r = dynamic_cast<RptPrtyWEx&>(w);
        // The empty last row of the grid is not printed.
        ASSERT_EQ(r.lvwList.ListItems.Count(), 2);
        // List items count from 1, and grid row 0 has the headings, so the same number means the
        // same party in both.
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(r.lvwList.ListItems(i).Text(), f.Fg.TextMatrix(i, frmPrtyWEx::colSr));
            EXPECT_EQ(r.lvwList.ListItems(i).SubItems(1), f.Fg.TextMatrix(i, frmPrtyWEx::colName));
            EXPECT_EQ(r.lvwList.ListItems(i).SubItems(2), f.Fg.TextMatrix(i, frmPrtyWEx::colMrp));
        }
        EXPECT_EQ(r.lvwList.Tag(), "Party wise excise calculation on percentage of MRP~");
        user.click(r.cmdClose);
    });
    user.click(f.cndPrint);
}

TEST_F(PartyWindow, AnEmptyGroupHasNoData) {
    frmPrtyWEx& f = Show("Empty Group", Day(6, 1));
    // An empty group leaves the headings and the empty row. Save and print then both answer with
    // the message instead of going ahead.
    EXPECT_EQ(f.Fg.Rows(), 2);
    co.expectMsg("There is no data.");
    user.click(f.CmdSave);
    co.expectMsg("There is no data.");
    user.click(f.cndPrint);
    // Clear also drops the chosen group, so Show has nothing to load and asks for one.
    user.click(f.cmdClear);
    co.expectMsg("Please select the Account Group");
    user.click(f.CmdShow);
}

TEST_F(PartyWindow, SearchPutsADefinitionDateIntoTheEffectiveDate) {
    frmPrtyWEx& f = Show("Dealers", Day(5, 1));
    dialogs.onModal("frmSearchPrtyWEx", [&](Form& w) {
        auto& s = dynamic_cast<frmSearchPrtyWEx&>(w);
        // Alpha's two definition dates are listed with the earlier first, in day-month-year form.
        ASSERT_EQ(s.lvwDate.ListItems.Count(), 2);
        EXPECT_EQ(s.lvwDate.ListItems(2).Text(), "01-06-2024");
        user.pick(s.lvwDate.ListItems(2));
        // The buttons are reached by index: 0 is OK, and Cancel, used further down, is 1.
        user.click(s.cmdOk(0));
    });
    user.click(f.CmdSearch);
    EXPECT_EQ(f.DTPEffDate.Value(), Day(6, 1));
    // Nothing shown anew until Show.
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrtyWEx::colMrp), "10.00");

    // With no definitions left there is no date to pick, so OK is disabled and Cancel is the way
    // out.
    co.exec(kMst, "DELETE FROM PrtyWEx");
    dialogs.onModal("frmSearchPrtyWEx", [&](Form& w) {
        auto& s = dynamic_cast<frmSearchPrtyWEx&>(w);
        EXPECT_FALSE(s.cmdOk(0).Enabled());
        user.click(s.cmdCancel(1));
    });
    user.click(f.CmdSearch);
}

}  // namespace
