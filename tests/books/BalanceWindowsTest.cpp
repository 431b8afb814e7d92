// The trial balance and the schedules, walked from the menu as a user walks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "books/BalanceWindows.h"
#include "books/BooksForms.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportControl.h"
#include "shell/EntryWindow.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// The drill-down browser as far as the list windows reach it.
class StandInTally : public Form, public EntryWindow {
public:
    // The form takes the real browser's name, so code that looks the browser up by name gets this
    // one.
    StandInTally() : Form("frmActTally") {}
    KV_CONTROL(TextBox, txtActGrp);
    // The two boxes share one name and differ by index, as the caller addresses them; index 0
    // takes the level and index 1 the account.
    TextBox level{this, "txtAct", 0};
    TextBox account{this, "txtAct", 1};
    // The texts are noted at the moment of the call, so boxes filled too late would show in the
    // entry. Other methods are answered with false, meaning not handled.
    bool Call(std::string_view method, long, long) override {
        if (method != "DecideDisp") return false;
        calls.push_back(level.Text() + " " + account.Text() + " " + txtActGrp.Text());
        return true;
    }
    std::vector<std::string> calls;
};

// Bhide has 100 Dr, Apte 40 Cr, and Chitre three rows that cancel out. The group therefore nets to
// 60 Dr, while the two columns add up to 100 and 40.
class BalanceWindows : public testing_support::InArea<RegisterBooksForms> {
protected:
    BalanceWindows() {
        co.dialogs.clearBoxes();
        OpBal(bhide, 100);
        OpBal(apte, -40);
        // In binary floating point 0.1 + 0.2 - 0.3 leaves a tiny remainder and not 0, so Chitre
        // drops out only if its sum is rounded to paise before it is tested.
        OpBal(chitre, 0.1);
        OpBal(chitre, 0.2);
        OpBal(chitre, -0.3);
    }
    void OpBal(long actId, double amt) {
        const auto& c = Ctx();
        co.exec(kTrn,
                "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (?, ?, ?, '1', ?, ?)",
                {next++, c.intNewId, c.intOldId, actId, amt});
    }
    // Each run stores its rows in the work database under its own id, so 0 means that the run was
    // deleted or never written.
    static long long Rows(long run) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM TBStd WHERE TBStdId = ?", {static_cast<long long>(run)});
        return rs[0].ToLong();
    }
    template <class T>
    static T* Shown(std::string_view name) {
        // Only loaded forms are searched, so the lookup itself opens nothing. The result is null
        // when the window is not up or is of another type, which the caller's ASSERT_TRUE reports.
        for (Form* f : LoadedForms())
            if (f->Name() == name) return dynamic_cast<T*>(f);
        return nullptr;
    }
    // The whole text must match, leading spaces included, and the first such line wins. List items
    // count from 1.
    static const ListItem* Line(const ListView& lvw, const std::string& text) {
        for (int k = 1; k <= lvw.ListItems.Count(); ++k)
            if (lvw.ListItems(k).Text() == text) return &lvw.ListItems(k);
        return nullptr;
    }

    long long next = 1;
    // The accounts are created here, before the constructor body runs, which needs their ids for
    // the opening balances.
    long apte = co.addAccount("Apte");  // Sundry Debtors
    long bhide = co.addAccount("Bhide");
    long chitre = co.addAccount("Chitre");
};

TEST_F(BalanceWindows, TrialBalanceRunsListsAndOpensTheBrowser) {
    co.user.menu(*MainWindow().Menu("mnuTB2"));
    auto& f = Get<rptTotBal>("rptTotBal");
    EXPECT_EQ(f.Caption(), "Trial Balance");
    EXPECT_EQ(f.DTPFrDt.Value().DateOnly(), Date::Today().DateOnly()) << "today, also outside the year";
    EXPECT_FALSE(f.optTextMode.Enabled());

    co.user.click(f.cmdOk);
    // Ok pressed with the picker untouched does not move the date into the year either; that
    // happens when the picker is left.
    EXPECT_EQ(f.DTPFrDt.Value().DateOnly(), Date::Today().DateOnly());
    const long first = f.lngTBWrkId();
    ASSERT_GT(first, 0);
    // All three accounts are in the master, so the two rows below come from the netting and not
    // from a missing account.
    EXPECT_EQ(co.count(kMst, "SELECT COUNT(*) FROM ActMst WHERE ActId IN (?, ?, ?)", {apte, bhide, chitre}),
              3);
    EXPECT_EQ(Rows(first), 2) << "no row for the account netting 0 in paise";

    auto* list = Shown<frmTotBal>("frmTotBal");
    ASSERT_TRUE(list);
    const ListView& lvw = list->lvwTotBal;
    const ListItem* total = Line(lvw, "          Total(Sundry Debtors)");
    ASSERT_TRUE(total);
    // The group line shows the net, 100 - 40 = 60 Dr, in the debit column and leaves the credit
    // column blank.
    EXPECT_EQ(total->SubItems(1), "60.00Dr");
    EXPECT_EQ(total->SubItems(2), " ");
    EXPECT_FALSE(Line(lvw, "          Chitre"));
    const ListItem& last = lvw.ListItems(lvw.ListItems.Count());
    // The last line adds each column by itself and does not net them, hence 100 and 40.
    EXPECT_EQ(last.SubItems(1), "100.00Dr");
    EXPECT_EQ(last.SubItems(2), "40.00Cr");

    // Enter on an account line hands the browser its account and group.
    RegisterForm("frmActTally", [] { return std::make_shared<StandInTally>(); });
    const ListItem* bhideLine = Line(lvw, "          Bhide");
    ASSERT_TRUE(bhideLine);
    co.user.pick(const_cast<ListItem&>(*bhideLine));
    co.user.press(vbKeyReturn);
    auto& browser = Get<StandInTally>("frmActTally");
    ASSERT_EQ(browser.calls.size(), 1u);
    // The entry reads level, account and group: YER opens the browser at the months of Bhide, in
    // group 4.
    EXPECT_EQ(browser.calls[0], "YER " + std::to_string(bhide) + " 4");
    // A blank line opens nothing.
    co.user.pick(const_cast<ListItem&>(lvw.ListItems(lvw.ListItems.Count() - 1)));
    co.user.press(vbKeyReturn);
    EXPECT_EQ(browser.calls.size(), 1u);

    // A second Ok replaces the first run; the open list keeps its lines.
    const int shown = lvw.ListItems.Count();
    co.user.click(f.cmdOk);
    EXPECT_EQ(Rows(first), 0);
    EXPECT_EQ(lvw.ListItems.Count(), shown);
    const long second = f.lngTBWrkId();
    co.user.close(f);
    EXPECT_EQ(Rows(second), 0) << "closing deletes the window's last run";
}

// Clicking another control takes the focus from the picker, and this sets off the check of the
// date. The picker starts at today, so the message appears only when today is later than the
// year's end on 31-03-2025.
TEST_F(BalanceWindows, TrialBalanceFitsTheDateWhenThePickerIsLeft) {
    co.user.menu(*MainWindow().Menu("mnuTB2"));
    auto& f = Get<rptTotBal>("rptTotBal");
    co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
    co.user.click(f.optPrinter);
    EXPECT_EQ(f.DTPFrDt.Value().DateOnly(), Ctx().dtYrTo.DateOnly());
    EXPECT_TRUE(f.OptA4.Enabled());
    co.user.click(f.optWinMode);
    EXPECT_FALSE(f.Frame2.Enabled());
    EXPECT_FALSE(f.Opt12.Enabled());
    co.user.click(f.optTextMode);
    EXPECT_TRUE(f.Opt12.Enabled());
    co.user.tick(f.chSelPg);
    // The letter is dropped while typing and the digit kept; unticking the box later empties the
    // field.
    co.user.type(f.txtPgNo, "2x");
    EXPECT_EQ(f.txtPgNo.Text(), "2");
    co.user.tick(f.chSelPg, false);
    EXPECT_EQ(f.txtPgNo.Text(), "");
}

TEST_F(BalanceWindows, TrialBalancePrintsToAFileAndNamesAMissingLayout) {
    co.user.menu(*MainWindow().Menu("mnuTB2"));
    auto& f = Get<rptTotBal>("rptTotBal");
    co.expectMsg("Date is after the selected financial year. 31-03-2025 will be assigned.");
    co.user.click(f.optFile);
    co.user.type(f.txtFileName, "tb.txt");
    co.user.click(f.cmdOk);
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(co.path("tb.txt"), ec), 0u);

    // The layout is removed only after the text print, and Windows mode is what asks for it. The
    // message has to name the full path, so the user can see which file to restore.
    std::filesystem::remove(report::ReportFolder() / "RptTotBal.rpt", ec);
    co.user.click(f.optPrinter);
    co.user.click(f.optWinMode);
    co.expectMsg("Following file not found.\r\r" + (report::ReportFolder() / "RptTotBal.rpt").string());
    co.user.click(f.cmdOk);
}

// This menu entry fixes the group, so the code box is hidden and Ok needs no choice from the user.
TEST_F(BalanceWindows, OutstandingDebtorsFixTheGroupAndListOnce) {
    co.user.menu(*MainWindow().Menu("mnuOSTDr2"));
    auto& f = Get<RptSchedule>("RptSchedule");
    EXPECT_EQ(f.Caption(), "Outstanding List - Sundry Debitors");
    EXPECT_FALSE(f.txtActCode.Visible());
    co.user.click(f.cmdOk);
    auto* list = Shown<FrmSchedule>("FrmSchedule");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblHdng.Caption(),
              "Outstanding List - Sundry Debitors As on Date : " + f.DTPFrDt.Value().Format("dd-MM-yyyy"));
    const ListView& lvw = list->lvwTotBal;
    ASSERT_EQ(lvw.ListItems.Count(), 6);  // heading, two accounts, group total, blank, totals
    // The same balances as in the trial balance give the same net: 100 - 40 = 60 Dr.
    EXPECT_EQ(lvw.ListItems(4).SubItems(1), "60.00Dr");
    EXPECT_EQ(lvw.ListItems(4).SubItems(3), "");
    EXPECT_EQ(lvw.ListItems(6).SubItems(2), "40.00Cr");
    EXPECT_FALSE(f.cmdOk.Enabled()) << "one run per opening";

    // Closing the trial balance leaves the schedule's run.
    const long run = f.lngTBWrkId();
    // Both windows keep their runs in the same table. Closing the trial balance may delete only
    // the rows under its own id, so the schedule's two must still be there.
    co.user.menu(*MainWindow().Menu("mnuTB2"));
    auto& tb = Get<rptTotBal>("rptTotBal");
    co.user.click(tb.cmdOk);
    co.user.close(tb);
    EXPECT_EQ(Rows(run), 2);
    co.user.close(f);
    EXPECT_EQ(Rows(run), 0);
}

// The group is deleted before the menu is used, because the window looks for it as it opens.
// Without it the list of names appears and the empty Tag shows that no group is set.
TEST_F(BalanceWindows, WithoutTheCreditorsGroupTheUserPicks) {
    co.exec(kMst, "DELETE FROM ActGrpMst WHERE ActGrpId = 5");
    co.user.menu(*MainWindow().Menu("mnuOSTCr2"));
    auto& f = Get<RptSchedule>("RptSchedule");
    EXPECT_EQ(f.Caption(), "Outstanding List - Sundry Crditors.");
    EXPECT_TRUE(f.cmbActName.Visible());
    EXPECT_EQ(f.txtActCode.Tag(), "");
}

TEST_F(BalanceWindows, SchedulesLetTheUserPickAGroupByItsName) {
    // The apostrophe is there on purpose: the name must be found although it holds a quote, and
    // although it is typed below in lower case.
    co.exec(kMst, "UPDATE ActGrpMst SET ActGrpName = ? WHERE ActGrpId = 4", {"Ram's Debtors"});
    co.user.menu(*MainWindow().Menu("mnuSch2"));
    auto& f = Get<RptSchedule>("RptSchedule");
    EXPECT_TRUE(f.txtActCode.Visible());
    co.expectMsg("Select Account Group.");
    co.user.click(f.cmdOk);
    // A refused Ok stays enabled for another try, unlike one that has listed its run.
    EXPECT_TRUE(f.cmdOk.Enabled());

    co.user.type(f.cmbActName, "nobody");
    co.expectMsg("There is no Account Group with this name!");
    co.user.press(vbKeyReturn);
    // The refused name is cleared first, so the next one is typed into an empty box.
    f.cmbActName.SetText("");
    co.user.type(f.cmbActName, "ram's debtors");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.txtActCode.Tag(), "4");

    co.user.click(f.optFile);
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    const long refused = f.lngTBWrkId();
    EXPECT_GT(refused, 0) << "the run stands before the file's name is checked";
    co.user.type(f.txtFileName, "sch.txt");
    co.user.click(f.cmdOk);
    EXPECT_NE(f.lngTBWrkId(), refused);
    // The second Ok starts a run with a new id and leaves the two rows of the refused one in
    // place, whereas a second Ok in the trial balance deletes the run before it.
    EXPECT_EQ(Rows(refused), 2) << "a refused output keeps its run";
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(co.path("sch.txt"), ec), 0u);
}

}  // namespace
