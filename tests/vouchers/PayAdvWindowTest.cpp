// The payment advice window and the bill-wise report windows as a user drives
// them: typing a voucher through to its save, the refusals, the ageing limits'
// boxes and the runs the windows leave in the work tables.
#include <gtest/gtest.h>

#include "billwise/BillWise.h"
#include "billwise/BillWiseReportWindows.h"
#include "billwise/BillwiseForms.h"
#include "billwise/RptRmndLtr.h"
#include "document/core/DocContext.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportControl.h"
#include "rules/Accounts.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "tests/support/TestCompany.h"
#include "vouchers/FrmPayAdvVchr.h"

using namespace billwise;
using namespace vouchers;
using testing_support::TestCompany;

namespace {

// The documents the runs sent to the preview window.
struct Previewed {
    // Both lists grow together, so the same index in each belongs to one preview.
    std::vector<std::string> texts;
    std::vector<report::WindowOptions> options;
    // The handler keeps the this pointer, so the object must stay where it is while hooked in. The
    // destructor takes the handler out again before the lists go.
    Previewed() {
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions& o) {
            texts.push_back(report::ToText(d));
            options.push_back(o);
        });
    }
    ~Previewed() { report::SetPreviewWindow({}); }
};

// The current scope with a given today, so that vouchers saved without the window do not depend on
// the day the test runs.
document::DocScope ScopeOn(const kv::Date& today) {
    document::DocScope s = document::CurrentDocScope();
    s.today = today;
    return s;
}

// Counts the rows of one run in a work table. The table and column names become part of the
// statement text, while the id is bound.
long long WorkRows(const std::string& table, const std::string& run, long id) {
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM " + table + " WHERE " + run + " = ?", {id});
    return rs[0].ToLong();
}

// Counts across all runs, which shows rows left behind by an earlier run where WorkRows would miss
// them.
long long AllRows(const std::string& table) {
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM " + table);
    return rs[0].ToLong();
}

// A purchase bill of the party, open to payments.
void OpenBill(long party, long no, double amount) {
    BwDoc d;
    d.newId = Ctx().intNewId;
    d.oldId = Ctx().intOldId;
    d.locId = Ctx().intLocId;
    d.actId = party;
    // The bill puts the party on side 2, so a payment, with the party on side 1, can later be set
    // against it.
    d.ownSide = "2";
    d.itemSide = "1";
    d.docId = 170;
    d.docPref = "PB";
    d.docNo = no;
    // The number also sets the date: bill 1 falls on 2 April 2024 and bill 2 on 3 April, each due
    // the same day.
    d.docDate = d.dueDate = kv::Date::FromYmd(2024, 4, 1).AddDays(static_cast<int>(no));
    d.amount = amount;
    db::Transaction t(Ctx().cnTrn);
    // Bills of one party stand on the same side and do not settle each other, so the whole amount
    // stays open.
    SaveAdjustment(Ctx().cnMst, Ctx().cnTrn, d, ListAdjustment(Ctx().cnMst, Ctx().cnTrn, d, 1));
    t.Commit();
}

// The second page is reached and filled without the mouse: the page by the
// arrow on the tabs, then Tab into "Pay By" and the name typed in its list.
TEST(PayAdvWindow, PayByIsReachedAndChosenByKeys) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    auto& f = co.open<FrmPayAdvVchr>();
    // Enter in the prefix box brings the next number; a second Enter, on a number not yet used,
    // asks whether to add the voucher.
    co.user.type(f.txtDocNo(0), "PV");
    co.user.press(ui::vbKeyReturn);
    co.expectMsg("Do you want to add new voucher?", ui::vbYes);
    co.user.press(ui::vbKeyReturn);
    co.user.focus(f.SSTab1);
    co.user.press(ui::vbKeyRight);
    EXPECT_EQ(f.SSTab1.Tab(), 1);
    co.user.press(ui::vbKeyTab);
    EXPECT_EQ(ui::ActiveControl(), &f.txtActCode);
    co.user.press(ui::vbKeyTab);
    // The keys go to whatever has the focus, so the test stops here if that is not the list.
    ASSERT_EQ(ui::ActiveControl(), &f.cmbActName);
    co.user.keys("Cash\r");
    EXPECT_EQ(f.cmbActName.Text(), "Cash");
    EXPECT_NE(ui::ActiveControl(), &f.cmbActName);
}

// Follows a payment of 1000, to a party with open bills of 400 and 300, from the prefix to the
// saved rows and the printed advice: 700 goes against the bills and 300 stays on account.
TEST(PayAdvWindow, VoucherTypedThroughToItsSave) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    Previewed previews;
    const long party = co.addAccount("Kiran Steels", 5);
    OpenBill(party, 1, 400);
    OpenBill(party, 2, 300);
    auto& f = co.open<FrmPayAdvVchr>();

    co.user.type(f.txtDocNo(0), "PV");
    co.user.press(ui::vbKeyReturn);
    EXPECT_EQ(f.txtDocNo(1).Text(), "1");
    co.expectMsg("Do you want to add new voucher?", ui::vbYes);
    co.user.press(ui::vbKeyReturn);

    // Show refuses one thing at a time, first the missing account and then the zero amount.
    co.expectMsg("Please select the Account first. ");
    co.user.click(f.cmdShow);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message...");
    co.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
    co.user.choose(f.cmbAct, "Kiran Steels");
    co.expectMsg("Amount should not be zero.");
    co.user.click(f.cmdShow);
    co.user.type(f.txtAmount, "1000");
    co.user.click(f.cmdShow);
    // A heading row and the two bills.
    EXPECT_EQ(f.grid.Fg.Rows(), 3);
    EXPECT_EQ(f.grid.lblAdjust.Caption(), "700.00");
    EXPECT_EQ(f.grid.lblUnAdjust.Caption(), "300.00") << "On A/c";

    co.user.tab(f.SSTab1, 1);
    // Pay By is on the second page and still empty. The refused save keeps the voucher in the
    // window, so choosing the account is enough for the next try.
    co.expectMsg("Please select the Account Name");
    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdSave));
    co.user.choose(f.cmbActName, "Cash");
    co.user.focus(f.txtRmk);
    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdSave));

    // The cash account is the header on side 2 with the whole 1000, not just the 700 set against
    // bills.
    EXPECT_EQ(co.count(TestCompany::kTrn,
                       "SELECT COUNT(*) FROM File1 WHERE DocId = '68' AND DocPref = 'PV' AND DocNo = 1 "
                       "AND ActId = 1 AND ActEffect = '2' AND DocAmt = 1000"),
              1);
    EXPECT_EQ(
        co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File2 WHERE ActId = ? AND Amt = 1000", {party}), 1);
    EXPECT_EQ(
        co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File3 WHERE PersId = ? AND Amt = 1000", {party}),
        1);
    // One AgA2 row for each bill paid, and in AgA1 the 300 left over.
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM AgA2 WHERE DocId = 68"), 2);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM AgA1 WHERE DocId = 68 AND DocAmt = 300"), 1);
    // Taking the last five characters needs a text at least that long, or substr would throw.
    EXPECT_EQ(Ctx().strAmtWords.substr(Ctx().strAmtWords.size() - 5), " Only");
    EXPECT_EQ(f.txtDocNo(0).Text(), "PV") << "idle again, on the newest prefix";
    EXPECT_FALSE(f.cmdVchr(FrmPayAdvVchr::cmdSave).Enabled());

    // The saved voucher is found by its number and its advice written and removed again.
    co.user.type(f.txtDocNo(1), "1");
    co.user.press(ui::vbKeyReturn);
    EXPECT_EQ(f.cmbAct.Text(), "Kiran Steels");
    EXPECT_EQ(f.txtAmount.Text(), "1000.00");
    EXPECT_TRUE(f.cmdPadAdv.Enabled());
    co.user.click(f.cmdPadAdv);
    // The window keeps the run's id after the rows are gone, so the id can still be used to show
    // that the table holds nothing of it.
    EXPECT_GT(f.AdviceRun(), 0);
    EXPECT_EQ(WorkRows("BWAdjR", "BWAdjRId", f.AdviceRun()), 0) << "the advice run is deleted after printing";
    ASSERT_EQ(previews.texts.size(), 1u);
    EXPECT_NE(previews.texts[0].find("PAYMENT ADVICE"), std::string::npos);
    EXPECT_NE(previews.texts[0].find("Kiran Steels"), std::string::npos);
    EXPECT_NE(previews.texts[0].find("700.00"), std::string::npos) << "the total paid against the bills";
}

// Stands in for the voucher print dialog, which comes with the voucher windows.
struct PrintDialog : ui::Form {
    PrintDialog() : Form("RptVoucherWP") {}
};

// The first click is refused and must not open the print dialog; the second saves and must open it
// once, with the key of the new voucher in the context.
TEST(PayAdvWindow, SaveAndPrintPrintsOnlyAfterACommit) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    co.addAccount("Kiran Steels", 5);
    ui::RegisterForm("RptVoucherWP", [] { return std::make_shared<PrintDialog>(); });
    std::vector<long> printed;
    co.dialogs.onModal("RptVoucherWP", [&](ui::Form& d) {
        // The key is noted while the dialog is up, and the dialog is then unloaded so that the
        // click can finish.
        printed.push_back(Ctx().lngCurSpId);
        d.Unload();
    });
    auto& f = co.open<FrmPayAdvVchr>();
    co.user.type(f.txtDocNo(0), "PV");
    co.user.press(ui::vbKeyReturn);
    co.expectMsg("Do you want to add new voucher?", ui::vbYes);
    co.user.press(ui::vbKeyReturn);
    co.user.date(f.dtpDate, kv::Date::FromYmd(2024, 5, 10));
    co.user.choose(f.cmbAct, "Kiran Steels");
    co.user.type(f.txtAmount, "500");
    co.user.tab(f.SSTab1, 1);

    co.expectMsg("Please select the Account Name");
    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdSavePrint));
    EXPECT_TRUE(printed.empty()) << "a refused save prints nothing";

    co.user.choose(f.cmbActName, "Cash");
    co.user.focus(f.txtRmk);
    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdSavePrint));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0],
              co.value(TestCompany::kTrn, "SELECT File1Id FROM File1 WHERE DocId = '68'").ToLong());
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM AgA1 WHERE DocId = 68 AND DocAmt = 500"), 1)
        << "without Show the whole amount stays on account";
}

// Two vouchers are saved without the window and then stepped through with the buttons and with
// Page Up.
TEST(PayAdvWindow, SeriesStepsThroughTheSavedVouchers) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    const long party = co.addAccount("Kiran Steels", 5);
    for (const double amount : {100.0, 200.0}) {
        PayVoucher v;
        v.head.docPref = "PV";
        // Read from the files on each pass, so the first voucher gets 1 and the second 2.
        v.head.docNo = NextAdviceNo(document::CurrentDocFiles(), document::CurrentDocScope(), "PV");
        v.head.docDate = kv::Date::FromYmd(2024, 5, 10);
        v.head.partyId = party;
        v.amount = amount;
        v.payById = 1;
        // A listing with a total and no bills leaves the whole payment on account.
        Listing l;
        l.total = amount;
        SavePayAdvice(document::CurrentDocFiles(), ScopeOn(kv::Date::FromYmd(2024, 5, 10)), v, l);
    }
    auto& f = co.open<FrmPayAdvVchr>();
    EXPECT_EQ(f.cmdUp.Caption(), ">");
    EXPECT_EQ(f.cmdDown.Caption(), "<");
    EXPECT_EQ(f.txtDocNo(0).Text(), "PV");
    // No voucher is shown yet, so the first step up opens the series at its beginning.
    co.user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo(1).Text(), "1");
    EXPECT_EQ(f.txtAmount.Text(), "100.00");
    co.user.focus(f.txtDocNo(0));
    co.user.press(ui::vbKeyPageUp);
    EXPECT_EQ(f.txtDocNo(1).Text(), "2");
    EXPECT_EQ(ui::ActiveControl(), &f.txtDocNo(0)) << "the prefix box keeps the focus";
    co.expectMsg("Last record of the series");
    co.user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo(1).Text(), "2");
    co.user.click(f.cmdDown);
    EXPECT_EQ(f.txtDocNo(1).Text(), "1");

    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdCancel));
    // No voucher has this prefix, so the step finds an empty series and gives a message.
    f.txtDocNo(0).SetText("ZZ");
    co.expectMsg("No records");
    co.user.click(f.cmdUp);
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Search Cash Deposit");
}

// A delete keeps an open series going without the voucher; a search closed
// without a choice keeps the voucher shown and its number.
TEST(PayAdvWindow, DeleteInASeriesAndACancelledSearch) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#Delete1")});
    const long party = co.addAccount("Kiran Steels", 5);
    for (const double amount : {100.0, 200.0, 300.0}) {
        PayVoucher v;
        v.head.docPref = "PV";
        v.head.docNo = NextAdviceNo(document::CurrentDocFiles(), document::CurrentDocScope(), "PV");
        v.head.docDate = kv::Date::FromYmd(2024, 5, 10);
        v.head.partyId = party;
        v.amount = amount;
        v.payById = 1;
        Listing l;
        l.total = amount;
        SavePayAdvice(document::CurrentDocFiles(), ScopeOn(kv::Date::FromYmd(2024, 5, 10)), v, l);
    }
    // Stands in for the search window; the handler above the open unloads it with nothing chosen.
    struct SearchDialog : ui::Form {
        SearchDialog() : Form("frmSearchVchrWP") {}
    };
    ui::RegisterForm("frmSearchVchrWP", [] { return std::make_shared<SearchDialog>(); });
    co.dialogs.onModal("frmSearchVchrWP", [](ui::Form& search) { search.Unload(); });
    auto& f = co.open<FrmPayAdvVchr>();
    // Two steps lead to voucher 2, the middle one, so it has a neighbour on both sides when it is
    // deleted.
    co.user.click(f.cmdUp);
    co.user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo(1).Text(), "2");

    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdSearch));
    EXPECT_EQ(f.txtDocNo(1).Text(), "2");
    EXPECT_EQ(f.txtAmount.Text(), "200.00");

    // The password window, the question and the notice all come up in one click, so their answers
    // are all set before it.
    co.dialogs.onModal("frmEdtDelPass", [&](ui::Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        co.user.type(d.txtPassword, "Edit#Delete1");
        co.user.click(d.cmdOK);
    });
    co.expectMsg("Are you sure to delete this Voucher?", ui::vbYes);
    co.expectMsg("Voucher Deleted.");
    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdDelete));
    // The series read again holds 1 and 3 and stands on its second place.
    co.expectMsg("Last record of the series");
    // Voucher 3 has moved into the second place, which is now the last, so the step up finds
    // nothing beyond it and 3 is shown.
    co.user.click(f.cmdUp);
    EXPECT_EQ(f.txtDocNo(1).Text(), "3");
}

// Moves a payment of 400 from one party to another and then deletes it. The bills show each stage:
// after the edit the first has 400 open and the second nothing, and after the delete the second
// has its 250 back.
TEST(PayAdvWindow, EditOnAnotherPartyThenDelete) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#Delete1")});
    // Sets the answer for the password window; called again before each button that asks for it.
    auto answerPassword = [&] {
        co.dialogs.onModal("frmEdtDelPass", [&](ui::Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            co.user.type(d.txtPassword, "Edit#Delete1");
            co.user.click(d.cmdOK);
        });
    };
    const long first = co.addAccount("Kiran Steels", 5);
    const long second = co.addAccount("Mehta Alloys", 5);
    OpenBill(first, 1, 400);
    OpenBill(second, 2, 250);
    PayVoucher v;
    v.head.docPref = "PV";
    v.head.docNo = 1;
    v.head.docDate = kv::Date::FromYmd(2024, 5, 10);
    v.head.partyId = first;
    v.amount = 400;
    v.payById = 1;
    // The listing is worked out for the same voucher and day as the save, and it pays the first
    // party's bill in full.
    SavePayAdvice(document::CurrentDocFiles(), ScopeOn(v.head.docDate), v,
                  ListAdjustment(Ctx().cnMst, Ctx().cnTrn,
                                 AdviceDoc(ScopeOn(v.head.docDate), v, first, v.head.docDate), 1));

    auto& f = co.open<FrmPayAdvVchr>();
    co.user.type(f.txtDocNo(1), "1");
    co.user.press(ui::vbKeyReturn);
    EXPECT_EQ(f.cmbAct.Text(), "Kiran Steels");
    answerPassword();
    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdEdit));
    co.user.choose(f.cmbAct, "Mehta Alloys");
    co.expectMsgContaining("You have changed the Account,", ui::vbYes);
    // The question about the changed account comes when the focus leaves the list. After Yes the
    // new party's bills are listed: 250 of the 400 is set against the bill and 150 is left on
    // account.
    co.user.focus(f.dtpDate);
    EXPECT_EQ(f.grid.lblAdjust.Caption(), "250.00");
    EXPECT_EQ(f.grid.lblUnAdjust.Caption(), "150.00");
    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdSave));
    // What is still open on a party's bill. Kind 170 is the one OpenBill writes, and each party
    // has a single such bill here.
    auto pending = [&](long party) {
        return BillPending(
            Ctx().cnTrn,
            co.value(TestCompany::kTrn, "SELECT AgA1Id FROM AgA1 WHERE DocId = 170 AND ActId = ?", {party})
                .ToLong());
    };
    EXPECT_EQ(pending(first), 400) << "the old party's bill is open again";
    EXPECT_EQ(pending(second), 0);

    co.user.type(f.txtDocNo(1), "1");
    co.user.press(ui::vbKeyReturn);
    answerPassword();
    co.expectMsg("Are you sure to delete this Voucher?", ui::vbYes);
    co.expectMsg("Voucher Deleted.");
    co.user.click(f.cmdVchr(FrmPayAdvVchr::cmdDelete));
    // The bills are kept in AgA1 and not in File1, so an empty File1 means that the voucher is
    // gone.
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM File1"), 0);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM AgA2"), 0);
    EXPECT_EQ(pending(second), 250);
}

// Tries the limit boxes first, then runs the report twice and closes it, counting the rows left in
// TmpBW after each step.
TEST(BillWiseReportWindows, AgeingLimitsAndRuns) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    Previewed previews;
    const long party = co.addAccount("Ravi Traders", 4);
    co.exec(TestCompany::kTrn,
            "INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, ActId, "
            "ActEffect, "
            "DocAmt) VALUES (1, ?, ?, ?, 165, 'S', 1, ?, ?, ?, '1', 900)",
            {Ctx().intNewId, Ctx().intOldId, Ctx().intLocId, Ctx().dtYrFr, Ctx().dtYrFr, party});
    auto& f = co.open<rptBWAgin>();
    EXPECT_EQ(f.txtAge1.Text(), "30");
    f.txtAge2.SetText("");
    co.user.type(f.txtAge2, "3x-/0");
    EXPECT_EQ(f.txtAge2.Text(), "3/0") << "the limit boxes take digits, full stop and slash";

    // Equal limits, 30 and 30, are refused too, and a refused report gets no run id.
    f.txtAge2.SetText("30");
    co.expectMsg("Second ageing days sould be more than first.");
    co.user.click(f.cmdOk);
    EXPECT_EQ(f.RunId(), 0);

    f.txtAge1.SetText("-10");  // only a paste gets a minus past the key filter
    f.txtAge2.SetText("60");
    co.user.type(f.txtActCode, "nobody");
    co.expectMsg("There is no Account with this code!");
    co.user.press(ui::vbKeyReturn);
    EXPECT_EQ(ui::ActiveControl(), &f.txtActCode) << "the focus stays on the unknown code";
    f.txtActCode.SetText("");
    co.user.choose(f.cmbActName, "Ravi Traders");
    co.user.focus(f.txtAge1);
    // Here the message is only a warning: unlike the one about the second limit it does not stop
    // the report, and the run's row is written.
    co.expectMsg("Ageing days should not be less than zero");
    co.user.click(f.cmdOk);
    const long first = f.RunId();
    EXPECT_EQ(WorkRows("TmpBW", "TmpBWId", first), 1);

    co.expectMsg("Ageing days should not be less than zero");
    co.user.click(f.cmdOk);
    EXPECT_EQ(AllRows("TmpBW"), 1) << "the previous run goes before the next";
    const long second = f.RunId();
    EXPECT_EQ(WorkRows("TmpBW", "TmpBWId", second), 1);
    // The window sets no preview options: its preview has the standard buttons.
    ASSERT_FALSE(previews.options.empty());
    const report::WindowOptions& shown = previews.options.back();
    EXPECT_TRUE(shown.showPrintBtn && shown.showExportBtn && shown.showCloseBtn && shown.showZoomCtl);
    co.user.click(f.cmdClose);
    EXPECT_EQ(WorkRows("TmpBW", "TmpBWId", second), 0) << "Close deletes the last run";
}

TEST(BillWiseReportWindows, AccountReportChecksTheRateAndWritesAFile) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    Previewed previews;
    auto& opts = co.open<frmBillWOpts>();
    // The options window leads to the report: optAct chooses it, Next opens it, and it is then
    // fetched by its name.
    co.user.click(opts.optAct);
    co.user.click(opts.cmdNext);
    auto& f = ui::Get<rptBWOST>("rptBWOST");
    EXPECT_TRUE(f.Loaded()) << "Next opens the chosen report's window";

    co.user.tick(f.chkInt);
    // Interest without a rate ends the click before a run is made.
    co.expectMsg("You have asked to calculate interest but you have not given rate interest.");
    co.user.click(f.cmdOk);
    EXPECT_EQ(f.RunId(), 0) << "nothing else happens";

    co.user.type(f.txtIntRate, "18");
    co.user.click(f.output.optFile);
    co.user.type(f.output.txtFileName, "pending.txt");
    // The company has no documents, which gives a message but does not stop the output, so the
    // file is written all the same.
    co.expectMsg("There is no any document pending.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(std::filesystem::exists(co.path("pending.txt"))) << "File writes the named file";
    EXPECT_TRUE(previews.texts.empty());

    // File stays chosen and just the name is emptied, so the same button now leads to the preview.
    f.output.txtFileName.SetText("");
    co.expectMsg("There is no any document pending.");
    co.user.click(f.cmdOk);
    EXPECT_EQ(previews.texts.size(), 1u) << "an empty file name previews";
}

// One party with one document is listed, checked and previewed twice, to follow the rows of RemLet
// from one run to the next.
TEST(BillWiseReportWindows, RemindersShowAndTwoPreviews) {
    TestCompany co(TestCompany::LoggedIn, RegisterBillwiseForms);
    Previewed previews;
    const long party = co.addAccount("Ravi Traders", 4);
    co.exec(TestCompany::kTrn,
            "INSERT INTO File1 (File1Id, DocId, NewId, OldId, DocDate, ActId, ActEffect, DocAmt) "
            "VALUES (1, '67', ?, ?, ?, ?, '1', 1234.5)",
            {Ctx().intNewId, Ctx().intOldId, Ctx().dtYrFr, party});
    auto& f = co.open<RptRmndLtr>();
    EXPECT_FALSE(f.CmdPreVw.Enabled());
    co.user.click(f.CmdShow);
    ASSERT_EQ(f.LVWAct.ListItems.Count(), 1);
    EXPECT_EQ(f.LVWAct.ListItems(1).SubItems(1), "1234.50");
    EXPECT_FALSE(f.CmdShow.Enabled()) << "until the date changes";
    // The list already shown stays after the new date, so its line can still be checked below.
    co.user.date(f.dtpDate, Ctx().dtYrFr.AddDays(3));
    EXPECT_TRUE(f.CmdShow.Enabled());

    co.user.check(f.LVWAct.ListItems(1));
    co.user.click(f.CmdPreVw);
    // Kept here because RunId changes with the next preview.
    const long first = f.RunId();
    co.user.click(f.CmdPreVw);
    EXPECT_NE(f.RunId(), first) << "a run's key is never given again";
    EXPECT_EQ(WorkRows("RemLet", "RemLetId", f.RunId()), 1);
    EXPECT_EQ(AllRows("RemLet"), 1) << "the first run's rows went before the second was written";
    EXPECT_EQ(previews.texts.size(), 2u);
}

}  // namespace
