// From the trial balance down the drill-down browser to a voucher, by keys.
#include <gtest/gtest.h>

#include <string>

#include "billwise/BillwiseForms.h"
#include "books/BalanceWindows.h"
#include "books/BooksForms.h"
#include "books/frmActTally.h"
#include "document/core/DocContext.h"
#include "document/voucher/Voucher.h"
#include "shell/MDIKest.h"
#include "tests/support/InArea.h"
#include "vouchers/VouchersForms.h"
#include "vouchers/frmJVWP.h"

using namespace ui;
using kv::Date;

namespace {

// Walks one saved journal through windows of different areas, which is why the books, voucher and
// bill-wise forms are all registered. Each Return opens the next level on the selected line, so a
// step relies on the selection made just before it.
class DrillWalk
    : public testing_support::InArea<RegisterBooksForms, RegisterVouchersForms, RegisterBillwiseForms> {
protected:
    DrillWalk() { co.dialogs.clearBoxes(); }

    // Saves through the program's own planning and saving calls instead of raw inserts. Effect "2"
    // credits the bank in the header, so the given line is debited. The total has to be set before
    // the plan is made from the voucher, and the key is read only after the save.
    long Journal(const Date& day, long line, double amount) {
        vouchers::Voucher v;
        v.head.docId = vouchers::kJournalVoucher;
        v.head.docPref = "J";
        v.head.docNo = 1;
        v.head.docDate = day;
        v.actId = bank;
        v.grpId = 3;
        v.effect = "2";
        v.lines.push_back({line, 0, "", amount});
        v.amount = vouchers::VoucherTotal(v);
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        auto steps = vouchers::PlanBillWise(files, scope, v);
        vouchers::SaveVoucher(files, scope, v, steps);
        return v.head.key;
    }
    // Matches the whole text, leading spaces included, and gives null if no line has it; the
    // caller asserts before using the result.
    static ListItem* Line(ListView& lvw, const std::string& text) {
        for (int k = 1; k <= lvw.ListItems.Count(); ++k)
            if (lvw.ListItems(k).Text() == text) return &lvw.ListItems(k);
        return nullptr;
    }

    // Field initialisers run before the constructor body and in this order, so both accounts exist
    // when a test starts.
    long bank = co.addAccount("State Bank", 3);
    long rent = co.addAccount("Rent", 8);
};

TEST_F(DrillWalk, TrialBalanceToTheVoucherOneLevelAtATime) {
    const Date day = Date::FromYmd(2024, 5, 10);
    const long jv = Journal(day, rent, 2000);

    co.user.menu(*MainWindow().Menu("mnuTB2"));
    auto& tb = Get<rptTotBal>("rptTotBal");
    co.user.date(tb.DTPFrDt, Date::FromYmd(2025, 3, 31));
    co.user.click(tb.cmdOk);
    auto& list = Get<frmTotBal>("frmTotBal");
    ListItem* rentLine = Line(list.lvwTotBal, "          Rent");
    ASSERT_TRUE(rentLine);
    co.user.pick(*rentLine);
    co.user.press(vbKeyReturn);

    // The months of the account, its group above them.
    auto& f = Get<frmActTally>("frmActTally");
    ASSERT_TRUE(f.lwYear.Visible());
    EXPECT_EQ(f.lblAct.Caption(), "Rent");
    EXPECT_FALSE(f.pg.Visible()) << "the bar goes once the list is filled";
    EXPECT_EQ(f.PicMsg.Caption(), "Completed 12 months");
    ASSERT_EQ(f.lwYear.ListItems.Count(), 12);
    // The year begins in April, so May is the second line.
    EXPECT_EQ(f.lwYear.ListItems(2).Text(), "May");
    EXPECT_EQ(f.lwYear.ListItems(2).SubItems(3), "2000.00 Dr");

    co.user.focus(f.lwYear);
    f.lwYear.SetSelectedItem(&f.lwYear.ListItems(2));
    co.user.press(vbKeyReturn);
    ASSERT_TRUE(f.lwMonth.Visible());
    ASSERT_EQ(f.lwMonth.ListItems.Count(), 1);
    EXPECT_EQ(f.lblMonth.Caption(), "May");

    f.lwMonth.SetSelectedItem(&f.lwMonth.ListItems(1));
    co.user.press(vbKeyReturn);
    ASSERT_TRUE(f.lwDay.Visible());
    ASSERT_EQ(f.lwDay.ListItems.Count(), 1);
    // Rent is a line of the bank's voucher, so the day shows the header's account as the other
    // side.
    EXPECT_EQ(f.lwDay.ListItems(1).SubItems(3), "State Bank");
    EXPECT_EQ(f.lwDay.ListItems(1).SubItems(4), "2000.00");

    f.lwDay.SetSelectedItem(&f.lwDay.ListItems(1));
    co.user.press(vbKeyReturn);
    auto& voucher = Get<frmJVWP>("frmJVWP");
    EXPECT_TRUE(voucher.Loaded());
    // The same key proves that the walk ended on the saved journal and not just on some voucher
    // window.
    EXPECT_EQ(voucher.lngFile1Id, jv);
}

}  // namespace
