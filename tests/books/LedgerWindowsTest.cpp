// The ledger's option window and list window, walked as a user walks them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "billwise/BillwiseForms.h"
#include "books/BooksForms.h"
#include "books/LedgerList.h"
#include "books/LedgerWindows.h"
#include "document/core/DocContext.h"
#include "document/voucher/Voucher.h"
#include "platform/db/Recordset.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "vouchers/VouchersForms.h"
#include "vouchers/frmJVWP.h"

using namespace ui;
using kv::Date;

namespace {

// Drives the option window through menu, typing and clicks, and looks at the list window and the
// ActLedg work table for the outcome. The accounts are members, so each test starts with its own
// bank, rent and wages.
class LedgerWindows
    : public testing_support::InArea<RegisterBooksForms, RegisterVouchersForms, RegisterBillwiseForms> {
protected:
    // Member initialisers run before this body, so the account ids are already there for the
    // updates. The codes set here are what Account types.
    LedgerWindows() {
        co.dialogs.clearBoxes();
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'SB' WHERE ActId = ?", {bank});
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'RT' WHERE ActId = ?", {rent});
    }

    // A journal voucher saved as its window saves it: the bank credited by the lines' accounts.
    long Journal(const Date& day, std::vector<std::pair<long, double>> lines, long no) {
        vouchers::Voucher v;
        v.head.docId = vouchers::kJournalVoucher;
        v.head.docPref = "J";
        v.head.docNo = no;
        v.head.docDate = day;
        v.actId = bank;
        v.grpId = 3;
        v.effect = "2";
        for (const auto& [act, amount] : lines) v.lines.push_back({act, 0, "", amount});
        // The total comes from the lines, so they have to be in place first.
        v.amount = vouchers::VoucherTotal(v);
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        // The bill-wise steps are planned for the finished voucher and handed to SaveVoucher with
        // it. The key is read after the save, as nothing here fills it earlier.
        auto steps = vouchers::PlanBillWise(files, scope, v);
        vouchers::SaveVoucher(files, scope, v, steps);
        return v.head.key;
    }

    rptLedger& Open() {
        co.user.menu(*MainWindow().Menu("mnuActLedg1"));
        return Get<rptLedger>("rptLedger");
    }
    // Return after the code makes the window look the account up and show its name.
    void Account(rptLedger& f, const std::string& code) {
        co.user.type(f.txtActCode, code);
        co.user.press(vbKeyReturn);
    }
    // Gives null when no list is loaded, so callers must check before using it. The cast relies on
    // the form's name alone.
    static frmLedger* List() {
        for (Form* f : LoadedForms())
            if (f->Name() == "frmLedger") return static_cast<frmLedger*>(f);
        return nullptr;
    }
    static long long Rows(long run) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM ActLedg WHERE ActLedgId = ?",
                {static_cast<long long>(run)});
        return rs[0].ToLong();
    }

    long bank = co.addAccount("State Bank", 3);
    long rent = co.addAccount("Rent", 8);
    long wages = co.addAccount("Wages", 9);
};

// Each wrong entry is put right before the next one is tried, so a message shows which check comes
// first. The expected message is registered before the click that brings it up.
TEST_F(LedgerWindows, OkChecksInItsOrder) {
    auto& f = Open();
    EXPECT_TRUE(f.cmbActName.HasFocus()) << "the menu puts the focus on the name";
    co.user.date(f.DTPFrDt, Date::FromYmd(2024, 6, 1));
    co.user.date(f.DTPToDt, Date::FromYmd(2024, 5, 1));
    co.expectMsg("ToDate Should be Greater than From Date");
    co.user.click(f.cmdOk);
    co.user.date(f.DTPToDt, Date::FromYmd(2024, 6, 1));  // equal dates pass

    co.user.tick(f.chkInt);
    co.expectMsg("Please enter rate of interest.");
    co.user.click(f.cmdOk);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message");
    EXPECT_TRUE(f.txtIntRate.HasFocus());
    co.user.type(f.txtIntRate, "12");

    co.user.tick(f.chkActFilt);
    co.expectMsg("You had selected account filter. Please select account to filter.");
    co.user.click(f.cmdOk);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation message");
    // Unticking the filter lets the next OK get past that check without an account chosen for it.
    co.user.tick(f.chkActFilt, false);
    EXPECT_FALSE(f.cmbActFilt.Enabled());
    EXPECT_EQ(f.lngActLedgId(), 0) << "no run before the checks pass";

    co.user.click(f.optPrinter);
    co.user.tick(f.chSelPg);
    // Unlike the checks above, this one stops the output and not the run, so a run id exists by
    // then.
    co.expectMsg("Enter Page No.");
    co.user.click(f.cmdOk);
    EXPECT_GT(f.lngActLedgId(), 0) << "the page is asked for after the run";
    EXPECT_TRUE(f.txtPgNo.HasFocus());

    co.user.click(f.optFile);
    EXPECT_FALSE(f.frPrMode.Enabled());
    // An empty name, a path leading out of the folder and names ending in .sdb or .rpt are refused
    // alike.
    for (const char* name : {"", "../x.txt", "M1.sdb", "rptLedger.rpt"}) {
        co.user.type(f.txtFileName, name);
        co.expectMsg("Please enter correct file name.");
        co.user.click(f.cmdOk);
    }
}

TEST_F(LedgerWindows, ScreenShowsTheRunAndALineOpensItsVoucher) {
    const long jv = Journal(Date::FromYmd(2024, 5, 10), {{rent, 2000}, {wages, 1000}}, 1);
    auto& f = Open();
    co.user.date(f.DTPToDt, Date::FromYmd(2025, 3, 31));
    Account(f, "SB");
    EXPECT_EQ(f.cmbActName.Text(), "State Bank");
    co.user.tick(f.chkInt);
    co.user.type(f.txtIntRate, "12");
    co.user.click(f.cmdOk);
    const long first = f.lngActLedgId();
    // The opening row, the voucher's main row and its two details.
    EXPECT_EQ(Rows(first), 4);
    frmLedger* list = List();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblHdng.Caption().substr(0, 22), "  Ledger of State Bank");
    // The four rows plus the period and grand totals; the voucher has no narration or cheque to
    // add lines.
    ASSERT_EQ(list->lvwLedger.ListItems.Count(), 6);
    // ListItems counts from 1: item 1 is the opening, 2 the voucher and 3 and 4 its details. The
    // balance is the bank's credit, 2000 + 1000.
    auto& voucherLine = list->lvwLedger.ListItems(2);
    EXPECT_EQ(voucherLine.SubItems(books::kColParticulars), "(As per following detail)");
    EXPECT_EQ(voucherLine.SubItems(books::kColBalance), "3000.00Cr");
    EXPECT_NE(voucherLine.SubItems(books::kColDays), " ");

    // A second run replaces the first; the open list keeps its lines.
    co.user.click(f.cmdOk);
    EXPECT_EQ(Rows(first), 0);
    // The list holds its own text, so deleting the rows behind it leaves it unchanged.
    EXPECT_EQ(list->lvwLedger.ListItems.Count(), 6);

    // A detail line opens its journal voucher.
    co.user.pick(list->lvwLedger.ListItems(4));
    auto& jvWindow = Get<frmJVWP>("frmJVWP");
    EXPECT_TRUE(jvWindow.Loaded());
    EXPECT_EQ(jvWindow.lngFile1Id, jv);
    // The id used to pass the voucher to its window is back at 0, so it can't carry over to a
    // later opening.
    EXPECT_EQ(Ctx().lngOpenTrnId, 0);

    // Read before the window is closed, since the id comes from the form.
    const long last = f.lngActLedgId();
    co.user.close(f);
    EXPECT_EQ(Rows(last), 0) << "closing the window deletes its last run";
}

}  // namespace
