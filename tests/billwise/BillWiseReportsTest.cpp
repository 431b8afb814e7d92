// The fills of the bill-wise reports and of the reminder letters on a company
// file: which open items make rows, their signs, interest and labels, the
// ageing limits' checks and formulas, and the runs of the work tables.
#include <gtest/gtest.h>

#include "billwise/BillWiseReports.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

using namespace billwise;
using testing_support::TestCompany;

namespace {

// Writes open items and adjustments straight into a test company's files, runs the report fills on
// them and reads back the rows they left in the work tables. Item and Adjust supply the data,
// Pending the criteria, and Rows fetches one run of TmpBW; fills that share this table within a
// test get different run numbers, so their rows stay apart. Due dates are counted back from this
// as-on date, which fixes the days that interest rests on. Interest for one bill, the ageing
// checks and the formulas are plain calls that need no company.
const kv::Date kAsOn = kv::Date::FromYmd(2024, 6, 30);

class BillWiseReports : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and the two accounts below are added
    // to this company, so it has to stand first.
    TestCompany co;
    // The 4 here and the 5 below are the group numbers the tests pass again to Item and to
    // FillGroupBills.
    long debtor = co.addAccount("Ravi Traders", 4);
    long creditor = co.addAccount("Kiran Steels", 5);
    long item = 0;

    // An open item; its due date is the as-on date less overdue days.
    long Item(long act, long grp, int docId, const std::string& side, double amount, int overdue = 0,
              const std::string& docDate = "2024-05-01") {
        const auto& c = Ctx();
        // A braced list is evaluated from left to right, so the second item reads the value ++item
        // has just made and the document number equals the key. Rows sorts by that number, which
        // brings rows back in the order the items were added. With overdue at 30 the due date is
        // 31 May.
        co.exec(
            TestCompany::kTrn,
            "INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, GrpId, "
            "ActId, ActEffect, DocAmt) VALUES (?, ?, ?, ?, ?, 'B', ?, ?, ?, ?, ?, ?, ?)",
            {++item, c.intNewId, c.intOldId, c.intLocId, docId, item, docDate, kAsOn.AddDays(-overdue), grp,
             act, side, amount});
        return item;
    }
    void Adjust(long aga1Id, int docId, long docNo, double amount) {
        // The counter is static and runs on from test to test. Keys start at 1001 and stay unique
        // whichever tests ran before.
        static long key = 0;
        const auto& c = Ctx();
        // The settling document's own amount is written as twice the adjusted amount, so a fill
        // that took DocAmt for AdjAmt would show a wrong balance.
        co.exec(
            TestCompany::kTrn,
            "INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, DocAmt, AdjAmt) "
            "VALUES (?, ?, ?, ?, ?, 'R', ?, '2024-06-01', ?, ?)",
            {++key + 1000, aga1Id, c.intNewId, c.intOldId, docId, docNo, amount * 2, amount});
    }
    struct Row {
        std::string type;
        double docAmt, balAmt, interest;
        std::string account;
    };
    std::vector<Row> Rows(long run) {
        std::vector<Row> out;
        db::Recordset rs;
        // The order by DocNo is what lets tests speak of rows[0] or rows[2].
        rs.Open(
            Ctx().cnWork,
            "SELECT DocType, DocAmt, BalAmt, Interest, Account FROM TmpBW WHERE TmpBWId = ? ORDER BY DocNo",
            {run});
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back(
                {rs[0].ToString(), rs[1].ToDouble(), rs[2].ToDouble(), rs[3].ToDouble(), rs[4].ToString()});
        return out;
    }
    // Interest is left at 0 unless a rate is given, and today is set to the as-on date so that the
    // result does not hang on the day the test runs.
    PendingCriteria Pending(long act, double rate = 0) {
        PendingCriteria c;
        c.actId = act;
        c.asOn = kAsOn;
        c.rate = rate;
        c.today = kAsOn;
        return c;
    }
};

TEST(BillWiseInterest, ByKindSignAndDays) {
    const kv::Date due = kv::Date::FromYmd(2024, 5, 31);
    struct Case {
        int docId;
        int overdue;
        double balance, rate, interest;
    };
    // 10000 at 18 percent is 1800 a year, and 30 of 365 days give 147.945. A purchase with a
    // negative balance gives the same positive figure, a receipt gives none, and ten days before
    // the due date give a negative 49.315.
    for (const Case& c :
         {Case{165, 30, 10000, 18, 147.945}, Case{170, 30, -10000, 18, 147.945}, Case{67, 30, 10000, 18, 0},
          Case{165, -10, 10000, 18, -49.315}, Case{165, 30, 10000, 0, 0}})
        EXPECT_NEAR(BillInterest(c.docId, due, due.AddDays(c.overdue), c.balance, c.rate), c.interest, 0.0005)
            << c.docId << " " << c.overdue;
}

TEST_F(BillWiseReports, PendingRowsCarryBalanceSignAndInterest) {
    Item(debtor, 4, 165, "1", 10000, 30);
    // Fully settled by the adjustment below, this item is still counted by the fill but leaves no
    // row.
    const long settled = Item(debtor, 4, 165, "1", 500);
    Adjust(settled, 67, 1, 500);
    // 800 less the 300 adjusted leaves a balance of 500.
    const long part = Item(debtor, 4, 2, "1", 800);
    Adjust(part, 67, 2, 300);
    Item(debtor, 4, 170, "2", 10000, 30);
    Item(debtor, 4, 67, "2", 200, 30);
    Item(debtor, 4, 165, "1", 100, 0, "2024-07-01");  // after the as-on date

    // The return value counts the items taken up, not the rows written. Six were added; the one
    // dated after the as-on date is left out, which makes 5, and the settled one then drops out of
    // the rows.
    EXPECT_EQ(FillPendingBills(Ctx().cnTrn, Ctx().cnWork, 1, Pending(debtor, 18)), 5);
    const auto rows = Rows(1);
    ASSERT_EQ(rows.size(), 4u) << "a settled item gives no row";
    EXPECT_EQ(rows[0].type, "SALE");
    EXPECT_NEAR(rows[0].interest, 147.945, 0.0005);
    EXPECT_EQ(rows[1].balAmt, 500) << "a partly adjusted item shows the remainder";
    // Items on side "2" are shown negative, though the interest on this one stays positive.
    EXPECT_EQ(rows[2].docAmt, -10000);
    EXPECT_NEAR(rows[2].interest, 147.945, 0.0005);
    EXPECT_EQ(rows[3].type, "Rcpt");
    EXPECT_EQ(rows[3].balAmt, -200);
    EXPECT_EQ(rows[3].interest, 0);

    PendingCriteria sales = Pending(debtor);
    sales.bills = BillsOption::Purchase;
    // Of the five items in the period, the one of document kind 170 is the purchase.
    EXPECT_EQ(FillPendingBills(Ctx().cnTrn, Ctx().cnWork, 2, sales), 1);
    EXPECT_EQ(FillPendingBills(Ctx().cnTrn, Ctx().cnWork, 3, Pending(0)), 0) << "no account: the notice";
}

TEST_F(BillWiseReports, AnItemSettledInPaiseGivesNoRow) {
    // In binary floating point 0.30 - 0.10 - 0.20 is not 0 but about -2.8e-17. A fill that tests
    // the bare difference against 0 would keep this settled bill as a row.
    const long bill = Item(debtor, 4, 165, "1", 0.30);
    Adjust(bill, 67, 1, 0.10);
    Adjust(bill, 67, 2, 0.20);
    FillPendingBills(Ctx().cnTrn, Ctx().cnWork, 1, Pending(debtor));
    EXPECT_TRUE(Rows(1).empty());
    FillGroupBills(Ctx().cnMst, Ctx().cnTrn, Ctx().cnWork, 2, 4, GroupSide::Receivable, false, kAsOn,
                   ShowNotice);
    EXPECT_TRUE(Rows(2).empty());
    FillAgeingRows(Ctx().cnTrn, Ctx().cnWork, 3, debtor, true, kAsOn);
    EXPECT_TRUE(Rows(3).empty());
    FillAdjustedBills(Ctx().cnTrn, Ctx().cnWork, 4, debtor, kAsOn);
    // This report may list the bill, since it was adjusted; what matters is that the balance it
    // shows is exactly 0 and not the tiny remainder.
    for (const Row& r : Rows(4)) EXPECT_EQ(r.balAmt, 0);
}

TEST_F(BillWiseReports, AdjustedBillsGiveOneRowPerAdjustment) {
    const long bill = Item(debtor, 4, 165, "1", 1000);
    Adjust(bill, 67, 1, 300);
    Adjust(bill, 68, 2, 200);
    Item(debtor, 4, 165, "1", 50);  // never adjusted: not listed
    const long payment = Item(debtor, 4, 68, "1", 90);
    Adjust(payment, 170, 3, 90);
    // Two adjustments of the bill and one of the payment make three rows; the bill of 50 adds
    // none.
    EXPECT_EQ(FillAdjustedBills(Ctx().cnTrn, Ctx().cnWork, 1, debtor, kAsOn), 3);
    EXPECT_EQ(Rows(1)[2].type, "PVWP") << "the payment label is the pending report's alone";
    // The payment's row is taken out so that the query below sees the bill's two rows alone.
    Ctx().cnWork.Execute("DELETE FROM TmpBW WHERE AgId = ?", {payment});
    db::Recordset rs;
    rs.Open(Ctx().cnWork,
            "SELECT AgId, BalAmt, DocTypeA, AdjAmt FROM TmpBW WHERE TmpBWId = 1 ORDER BY AdjAmt DESC");
    std::vector<std::string> seen;
    for (; !rs.Eof(); rs.MoveNext())
        seen.push_back(std::to_string(rs[0].ToLong()) + " " + kv::NumberToText(rs[1].ToDouble()) + " " +
                       rs[2].ToString() + " " + kv::NumberToText(rs[3].ToDouble()));
    // Both rows carry the bill's final balance, 1000 - 300 - 200 = 500, and not a balance that
    // runs down from row to row.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 500 RVWP 300", "1 500 PVWP 200"}));
}

TEST_F(BillWiseReports, GroupAndAgeingRowsBySide) {
    Item(creditor, 5, 170, "2", 700);
    Item(creditor, 5, 68, "1", 100);
    Item(debtor, 4, 165, "1", 900);
    const long run = 1;
    // The creditor has a credit of 700 and a debit of 100. Payable takes the credit alone and
    // shows it negative; All, further down, takes both.
    EXPECT_EQ(FillGroupBills(Ctx().cnMst, Ctx().cnTrn, Ctx().cnWork, run, 5, GroupSide::Payable, false, kAsOn,
                             ShowNotice),
              1);
    for (const Row& r : Rows(run)) {
        EXPECT_LT(r.docAmt, 0);
        EXPECT_LT(r.balAmt, 0);
        EXPECT_EQ(r.account, "Kiran Steels");
    }
    EXPECT_EQ(FillGroupBills(Ctx().cnMst, Ctx().cnTrn, Ctx().cnWork, 2, 5, GroupSide::All, false, kAsOn,
                             ShowNotice),
              2);
    EXPECT_EQ(Rows(2)[1].type, "PVWP") << "the payment label is the pending report's alone";
    // Group 0 stands for no choice and gives no rows.
    EXPECT_EQ(FillGroupBills(Ctx().cnMst, Ctx().cnTrn, Ctx().cnWork, 3, 0, GroupSide::All, false, kAsOn,
                             ShowNotice),
              0);

    // A receivable account's credit item is aged under payable, unsigned.
    Item(debtor, 4, 67, "2", 250);
    // The debtor now holds a debit of 900 and a credit of 250. The flag picks the side, so each of
    // the two runs gets one row.
    EXPECT_EQ(FillAgeingRows(Ctx().cnTrn, Ctx().cnWork, 4, debtor, true, kAsOn), 1);
    EXPECT_EQ(FillAgeingRows(Ctx().cnTrn, Ctx().cnWork, 5, debtor, false, kAsOn), 1);
    ASSERT_EQ(Rows(5).size(), 1u);
    // The amount is positive here, while the pending report shows a receipt's credit with a minus.
    EXPECT_EQ(Rows(5)[0].balAmt, 250);
}

TEST(BillWiseAgeing, LimitsChecksAndFormulas) {
    struct Case {
        const char *a1, *a2, *a3;
        bool warn;
        const char* refusal;
    };
    // Each limit must be above the one before, yet three zeros pass. A negative limit raises a
    // warning and no refusal, so the two results are checked apart.
    for (const Case& c : {Case{"30", "60", "90", false, nullptr},
                          Case{"30", "30", "90", false, "Second ageing days sould be more than first."},
                          Case{"30", "90", "60", false, "Third ageing days sould be more than second."},
                          Case{"-10", "60", "90", true, nullptr}, Case{"0", "0", "0", false, nullptr},
                          Case{"", "", "", false, "Please enter the ageing days."}}) {
        const AgeingCheck check = CheckAgeingDays(c.a1, c.a2, c.a3);
        EXPECT_EQ(check.warnNegative, c.warn) << c.a1 << c.a2 << c.a3;
        EXPECT_EQ(check.refusal.value_or(""), c.refusal ? c.refusal : "") << c.a1 << c.a2 << c.a3;
    }

    report::ReportSettings s;
    SetAgeingFormulas(s, "30", "60", "90");
    // A positive number keeps a leading blank where the sign would stand; in the second call "-5"
    // has its minus in that place.
    EXPECT_EQ(s.Formulas[9], "Days1=' 30'");
    EXPECT_EQ(s.Formulas[11], "Days3=' 90'");
    EXPECT_FALSE(s.Formulas.contains(12));
    EXPECT_EQ(s.Formulas[13], "txtAmt1='below 30'");
    EXPECT_EQ(s.Formulas[14], "txtAmt2='30 to 60'");
    EXPECT_EQ(s.Formulas[15], "txtAmt3='60 to 90'");
    EXPECT_EQ(s.Formulas[16], "txtAmt4='above 90'");
    // The same settings are filled again, so these values must replace the first ones. "3/0"
    // counts as 3 because reading stops at the first character that is no part of a number.
    SetAgeingFormulas(s, "3/0", "-5", "7.5");
    EXPECT_EQ(s.Formulas[9], "Days1=' 3'");
    EXPECT_EQ(s.Formulas[10], "Days2='-5'");
    EXPECT_EQ(s.Formulas[11], "Days3=' 7.5'");
}

TEST_F(BillWiseReports, RemindersListDebitBalancesOnlyAndKeepOneRun) {
    // This account gets no voucher at all, so its balance is nil and it must be missing from the
    // list.
    const long zero = co.addAccount("Zero Balance", 4);
    const long credit = co.addAccount("Advance Payer", 4);
    const auto& c = Ctx();
    long key = 0;
    auto voucher = [&](long act, const char* side, double amount) {
        // The vouchers go to File1, since the reminders work from account balances and not from
        // open items.
        co.exec(TestCompany::kTrn,
                "INSERT INTO File1 (File1Id, DocId, NewId, OldId, DocDate, ActId, ActEffect, DocAmt) "
                "VALUES (?, '67', ?, ?, '2024-05-01', ?, ?, ?)",
                {++key, c.intNewId, c.intOldId, act, side, amount});
    };
    voucher(debtor, "1", 1234.5);
    voucher(credit, "2", 10);
    (void)zero;
    const auto debtors = ListDebtors(c.cnMst, c.cnTrn, kAsOn);
    // Of the three accounts one owes money: the second has no balance and the third is 10 in
    // credit.
    ASSERT_EQ(debtors.size(), 1u);
    EXPECT_EQ(debtors[0].name, "Ravi Traders");
    EXPECT_EQ(debtors[0].drBal, "1234.50");

    report::WorkRun run = ReminderWorkRun();
    FillReminderRows(Ctx().cnWork, run, debtors);
    // The same run object is passed both times, which lets the second fill clear what the first
    // one wrote.
    const long second = FillReminderRows(Ctx().cnWork, run, debtors);
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT RemLetId, DrBal FROM RemLet");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToLong(), second);
    EXPECT_EQ(rs[1].ToDouble(), 1234.5);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof()) << "the first run's rows are gone";
}

}  // namespace
