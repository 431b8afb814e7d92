/*
 * Writes opening balances and vouchers straight into the transaction tables, runs the ledger for
 * one account and compares the rows read back with amounts worked out by hand. The fixture's Run
 * goes through RunLedger into the ActLedg work table and back through ReadLedgerRun. The run
 * handle and the group counter live in the fixture, so a second Run in a test carries on from the
 * first. The last test needs no database: it hands ready-made rows to LedgerListLines and checks
 * the text of the window's lines.
 */
#include "books/Ledger.h"
#include "books/LedgerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "rules/Balances.h"
#include "shell/WorkingContext.h"
#include "tests/rules/OpenYear.h"

using kv::Date;
using namespace books;

namespace {

// One File2 line for Voucher to write. Effect "1" is a debit and "2" a credit to actId. The
// defaults let a test leave out the remark, cheque number and bank, and bank 0 then stands for no
// drawn bank.
struct Line {
    long long actId;
    const char* effect;
    double amt;
    std::string rmk = {}, chqNo = {};
    long long bank = 0;
};

class Ledger : public OpenYear {
protected:
    static constexpr long long kParty = 101, kBank = 102, kRent = 103, kWages = 104, kTea = 105,
                               kDrawnOn = 106;

    void SetUp() override {
        OpenYear::SetUp();
        for (const auto& [id, name] :
             std::vector<std::pair<long long, std::string>>{{kParty, "Shree Traders"},
                                                            {kBank, "State Bank"},
                                                            {kRent, "Rent"},
                                                            {kWages, "Wages"},
                                                            {kTea, "Tea Expenses"},
                                                            {kDrawnOn, "Canara Bank"}})
            cnMst.Execute("INSERT INTO ActMst (ActId, NewID, ActName) VALUES (?, 1, ?)", {id, name});
    }

    // The sign carries the side: 10000 comes out as a debit in the opening row, -500 as a credit
    // of 500.
    void OpBal(long long actId, double amt) {
        cnTrn.Execute(
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (?, 1, 1, '1', ?, ?)",
            {next++, actId, amt});
    }
    // Writes the File1 header and then a File2 row per line, and returns the File1Id that rows
    // carry as trnId. The two sides are not checked against each other, so a test can give a
    // header of 300 and a line of 250 to see which amount a row takes. The header's effect applies
    // to actId, so balanced lines need the opposite one.
    long long Voucher(int docId, const Date& date, long long actId, const char* effect, double amt,
                      const std::vector<Line>& lines, const std::string& rmk = "",
                      const std::string& chqNo = "", long long bank = 0) {
        // The same number serves as File1Id and DocNo, which is why tests can expect docNo to be
        // "P" followed by the returned id. It is taken before the lines draw theirs from the same
        // counter.
        const long long f1 = next++;
        cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, "
            "ActEffect, "
            "DocAmt, DocRmk, ChqNo, DrawnBank) VALUES (?, ?, ' P ', ?, 1, 1, '2', ?, ?, ?, ?, ?, ?, ?)",
            {f1, std::to_string(docId), f1, date, actId, effect, amt, rmk, chqNo, bank});
        for (const auto& l : lines)
            cnTrn.Execute(
                "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt, DocRmk, ChqNo, DrawnBank) "
                "VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?)",
                {next++, f1, l.actId, l.effect, l.amt, l.rmk, l.chqNo, l.bank});
        return f1;
    }

    // Covers 1 April to 31 March with no interest rate and no account filter; tests that need
    // those set them on the returned copy.
    LedgerCriteria Criteria(long long actId) { return {.from = Day(4, 1), .to = Day(3, 31), .actId = actId}; }

    // RunLedger gets run and docGroup from the fixture and leaves the new run's id in run, so
    // run.Id() has to be read after it. The rows come back as a vector, which stays usable after a
    // later run has removed them from the table.
    std::vector<LedgerRow> Run(const LedgerCriteria& c) {
        RunLedger(c, run, docGroup, cnTrn, cnMst, Ctx().cnWork, 1, 1);
        return ReadLedgerRun(Ctx().cnWork, run.Id());
    }

    // Counts straight from the work table, so 0 shows that a run's rows are really gone and not
    // just that the handle has moved on.
    long long RowsOf(long runId) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM ActLedg WHERE ActLedgId = ?",
                {static_cast<long long>(runId)});
        return rs[0].ToLong();
    }

    report::WorkRun run = LedgerWorkRun();
    // Last group number given out. It outlives a run, so a second run in the same test starts from
    // 2 if the first used 1.
    long docGroup = 0;
    // Shared by OpBal, File1 and File2 ids, so no two rows a test writes have the same number,
    // whichever table they are in.
    long long next = 500;
};

// Account 0 matches no voucher, even with one inside the dates. The opening row is still written,
// dated on the From date and marked by docInd "0".
TEST_F(Ledger, NoAccountGivesTheOpeningRowAlone) {
    Voucher(68, Day(5, 1), kBank, "2", 100, {{kRent, "1", 100}});
    const auto rows = Run(Criteria(0));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].particulars, "Opening Balance");
    EXPECT_EQ(rows[0].docInd, "0");
    EXPECT_EQ(rows[0].docDate, Day(4, 1));
    EXPECT_EQ(rows[0].drAmt, 0);
    EXPECT_EQ(rows[0].crAmt, 0);
    EXPECT_EQ(rows[0].mdlId, 0);
}

// The ledger account can stand on either side of a voucher. The second voucher's 300 and 250
// differ, so the row shows which side it was read from. The balance runs 10000 - 700 = 9300, then
// 9300 - 250 = 9050.
TEST_F(Ledger, OneLineVouchersNameTheOtherSideWithThatSidesAmount) {
    OpBal(kBank, 10000);
    // The bank on the header: the header amount; on the line: the line amount.
    const long long pay =
        Voucher(68, Day(5, 1), kBank, "2", 700, {{kRent, "1", 700}}, " May rent ", "000123", kDrawnOn);
    const long long jv = Voucher(69, Day(5, 2), kParty, "1", 300, {{kBank, "2", 250}});
    const auto rows = Run(Criteria(kBank));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].drAmt, 10000);
    EXPECT_EQ(rows[0].balAmt, 0) << "the opening row keeps no balance";

    EXPECT_EQ(rows[1].particulars, "Rent");
    EXPECT_EQ(rows[1].crAmt, 700);
    EXPECT_EQ(rows[1].balAmt, 9300);
    // The prefix is stored as ' P ' with blanks around it, and the row joins it trimmed to the
    // number. The remark below loses its outer blanks too.
    EXPECT_EQ(rows[1].docNo, "P" + std::to_string(pay));
    EXPECT_EQ(rows[1].docType, "PMNT");
    EXPECT_EQ(rows[1].narration, "May rent");
    EXPECT_EQ(rows[1].chNo, "000123");
    // The voucher stores an account id for the drawn bank; the row holds the name found for it in
    // ActMst.
    EXPECT_EQ(rows[1].chBank, "Canara Bank");
    EXPECT_EQ(rows[1].docInd, " ");
    EXPECT_EQ(rows[1].trnId, pay);
    EXPECT_EQ(rows[1].docId, 68);
    EXPECT_EQ(rows[1].mdlId, 14);

    EXPECT_EQ(rows[2].particulars, "Shree Traders");
    EXPECT_EQ(rows[2].crAmt, 250);
    EXPECT_EQ(rows[2].drAmt, 0);
    EXPECT_EQ(rows[2].balAmt, 9050);
    EXPECT_EQ(rows[2].trnId, jv);
    EXPECT_EQ(rows[2].docType, "JV");
}

// Five rows come out: the opening, the voucher's main row and three details. The main row alone
// moves the balance; the details share its docGroup and trnId.
TEST_F(Ledger, AVoucherOfSeveralLinesIsOneRowWithADetailRowPerLine) {
    const long long pay = Voucher(
        68, Day(6, 1), kBank, "2", 5000,
        {{kRent, "1", 2000, "June rent", "445", kDrawnOn}, {kWages, "1", 2000, "wages"}, {kTea, "1", 1000}},
        "Expenses", "9001", kDrawnOn);
    const auto rows = Run(Criteria(kBank));
    ASSERT_EQ(rows.size(), 5u);
    const LedgerRow& v = rows[1];
    EXPECT_EQ(v.particulars, "(As per following detail)");
    EXPECT_EQ(v.crAmt, 5000);
    EXPECT_EQ(v.balAmt, -5000);
    EXPECT_EQ(v.docGroup, 1);
    EXPECT_EQ(v.narration, "Expenses");
    EXPECT_EQ(v.chNo, "9001");

    const std::vector<std::string> names = {"Rent", "Wages", "Tea Expenses"};
    // The inner amounts take the sign of the bank's own movement, not of the line's account: rent
    // is debited 2000 and shows -2000. Together they make -5000, the credit in the main row.
    const std::vector<double> inner = {-2000, -2000, -1000};
    // The first detail has the same blank docInd as a main row, so docInd alone can't tell them
    // apart. The missing docDate does.
    const std::vector<std::string> ind = {" ", "1", "1"};
    for (std::size_t i = 0; i < 3; ++i) {
        const LedgerRow& d = rows[2 + i];
        EXPECT_EQ(d.particulars, names[i]);
        EXPECT_EQ(d.innerCol, inner[i]);
        EXPECT_EQ(d.docInd, ind[i]);
        EXPECT_EQ(d.docGroup, 1);
        EXPECT_FALSE(d.docDate.has_value());
        EXPECT_EQ(d.docNo, "");
        EXPECT_EQ(d.drAmt + d.crAmt + d.balAmt, 0);
        EXPECT_EQ(d.trnId, pay);
        EXPECT_EQ(d.mdlId, 14);
    }
    EXPECT_EQ(rows[2].narration, "June rent");
    EXPECT_EQ(rows[2].chNo, "445");
    EXPECT_EQ(rows[2].chBank, "Canara Bank");
    // The wages line was saved with the remark "wages", so this also shows that a later line's own
    // remark is dropped from its row.
    EXPECT_EQ(rows[3].narration + rows[3].chNo + rows[3].chBank, "") << "only the first line carries them";
}

// The window's lines as the run streams are the lines of the rows held: the
// same cells, bold and red, though one row is reused (a row with no narration
// or cheque after one that had them shows none).
TEST_F(Ledger, TheRunsLinesAsItStreamsAreTheLinesOfItsRowsHeld) {
    OpBal(kBank, 800);
    Voucher(68, Day(6, 1), kBank, "2", 5000,
            {{kRent, "1", 2000, "June rent", "445", kDrawnOn}, {kWages, "1", 2000}, {kTea, "1", 1000}},
            "Expenses", "9001", kDrawnOn);
    Voucher(69, Day(6, 9), kParty, "1", 300, {{kBank, "2", 300}});
    LedgerCriteria c = Criteria(kBank);
    c.rate = 12;
    const auto rows = Run(c);
    // The opening row, four rows for the payment (main and three details) and one for the journal
    // voucher.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].narration + rows[2].chNo, "June rent445");
    EXPECT_EQ(rows[3].narration + rows[3].chNo + rows[3].chBank, "") << "nothing kept from the row before";
    for (const bool days : {false, true}) {
        const LedgerList held = LedgerListLines(rows, c.to, days);
        std::size_t i = 0;
        const std::size_t lines =
            ListLedgerRun(Ctx().cnWork, run.Id(), c.to, days, [&](const LedgerListLine& line) {
                // ASSERT_LT leaves just this callback, not the test, so the streaming goes on.
                // Surplus lines then show up in the returned count below, while missing ones show
                // up in i.
                ASSERT_LT(i, held.size());
                const LedgerListLine expected = held[i++];
                EXPECT_EQ(line.cells.All(), expected.cells.All()) << "line " << i;
                EXPECT_EQ(line.creditBalance, expected.creditBalance);
                EXPECT_TRUE(std::ranges::equal(line.boldCells, expected.boldCells));
            });
        EXPECT_EQ(lines, held.size());
        EXPECT_EQ(i, held.size());
    }
}

// Interest is the signed amount times rate / 100 / 365 times the days up to the To date. For the
// opening credit that is -500 * 0.12 / 365 * 73 = -12, as 73 days are a fifth of 365. Equal debits
// and credits on one day give opposite interest.
TEST_F(Ledger, InterestRunsToTheToDateOver365DaysUnrounded) {
    OpBal(kParty, -500);
    const Date to = Day(4, 1).AddDays(73);
    Voucher(69, to.AddDays(-30), kParty, "1", 1000, {{kRent, "2", 1000}});
    Voucher(69, to.AddDays(-30), kRent, "1", 1000, {{kParty, "2", 1000}});
    // Dated on the To date itself but at 17:30, so comparing it with a To date at midnight would
    // lose it. It has no days to run and earns 0.
    Voucher(69, Date::FromYmd(to.Year(), to.Month(), to.Day(), 17, 30), kParty, "1", 50, {{kRent, "2", 50}});
    LedgerCriteria c = Criteria(kParty);
    c.to = to;
    c.rate = 12;
    auto rows = Run(c);
    ASSERT_EQ(rows.size(), 4u) << "a voucher at a time of the To date is in";
    EXPECT_EQ(rows[0].crAmt, 500);
    EXPECT_DOUBLE_EQ(rows[0].interest, -12);
    EXPECT_DOUBLE_EQ(rows[1].interest, 1000 * 12.0 / 100 / 365 * 30);
    EXPECT_NEAR(rows[1].interest, 9.863, 0.001);
    EXPECT_DOUBLE_EQ(rows[2].interest, -rows[1].interest);
    EXPECT_EQ(rows[3].interest, 0);

    // With no rate set, rows still come out but their interest stays 0.
    c.rate.reset();
    for (const auto& r : Run(c)) EXPECT_EQ(r.interest, 0);
}

// Filtering on wages gives the opening, the main row and both details, 4 rows, and the main amount
// stays 3000 rather than the 2000 of the wages line. Filtering on rent takes the first and third
// vouchers, 1 + 3 + 3 = 7 rows.
TEST_F(Ledger, TheFilterShowsAVoucherWholeWhenItNamesTheAccount) {
    Voucher(68, Day(6, 1), kBank, "2", 3000, {{kRent, "1", 1000}, {kWages, "1", 2000}});
    Voucher(68, Day(6, 2), kBank, "2", 400, {{kTea, "1", 400}});
    Voucher(68, Day(6, 3), kBank, "2", 3000, {{kTea, "1", 1000}, {kRent, "1", 2000}});
    LedgerCriteria c = Criteria(kBank);
    c.filterActId = kWages;
    auto rows = Run(c);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].crAmt, 3000);
    EXPECT_EQ(rows[2].particulars, "Rent");
    EXPECT_EQ(rows[3].particulars, "Wages");
    c.filterActId = kRent;
    EXPECT_EQ(Run(c).size(), 7u) << "both vouchers with rent, whole";
}

TEST_F(Ledger, ANewRunReplacesTheLastAndItsGroupsNumberOn) {
    Voucher(68, Day(6, 1), kBank, "2", 3000, {{kRent, "1", 1000}, {kWages, "1", 2000}});
    const auto first = Run(Criteria(kBank));
    // Kept before the second Run, which gives the handle another id.
    const long firstRun = run.Id();
    EXPECT_EQ(first[1].docGroup, 1);
    const auto second = Run(Criteria(kBank));
    EXPECT_NE(run.Id(), firstRun);
    EXPECT_EQ(RowsOf(firstRun), 0);
    EXPECT_EQ(second[0].srNo, 1);
    EXPECT_EQ(second[1].docGroup, 2);
    run.Delete(Ctx().cnWork);
    EXPECT_EQ(RowsOf(first.empty() ? 0 : firstRun + 1), 0);
}

// Checks the running balance against GetActBal, which reaches the closing figure separately. From
// is 1 May, so the April voucher must go into the opening row. For the bank up to 30 June: 2500 -
// 900 = 1600 opening, plus 1200 = 2800.
TEST_F(Ledger, TheLastBalanceOfEveryAccountIsItsClosingBalance) {
    OpBal(kBank, 2500);
    OpBal(kParty, -800);
    Voucher(68, Day(4, 20), kBank, "2", 900, {{kRent, "1", 400}, {kTea, "1", 500}});
    Voucher(67, Day(5, 3), kBank, "1", 1200, {{kParty, "2", 1200}});
    Voucher(69, Day(7, 9), kParty, "1", 650, {{kBank, "2", 150}, {kWages, "2", 500}});
    Voucher(69, Day(8, 1), kRent, "1", 90, {{kBank, "2", 90}, {kRent, "2", 0}});
    Voucher(62, Day(2, 2), kBank, "1", 300, {{kTea, "2", 300}});
    // Debit and credit of 10 to the same account must cancel out in the balance.
    Voucher(69, Day(3, 1), kBank, "2", 10, {{kBank, "1", 10}});  // the bank on both sides
    Voucher(69, Day(9, 1), kParty, "2", 700, {{kBank, "1", 300}, {kBank, "1", 400}});  // on two lines
    for (const long long act : {kBank, kParty, kRent, kWages, kTea}) {
        for (const Date& to : {Day(6, 30), Day(3, 31)}) {
            LedgerCriteria c = Criteria(act);
            c.from = Day(5, 1);
            c.to = to;
            const auto rows = Run(c);
            // The opening row keeps balAmt at 0, so its debit less credit is the starting figure,
            // and also the closing one when no voucher follows.
            double last = rows[0].drAmt - rows[0].crAmt;
            // Detail rows have no date and no balance; without the date test they would reset last
            // to 0.
            for (const auto& r : rows)
                if (r.docInd != "0" && r.docDate) last = r.balAmt;
            EXPECT_DOUBLE_EQ(last, GetActBal(act, to, "CL", cnTrn, 1, 1)) << act << " to " << to.ToIso();
        }
    }
}

TEST(LedgerList, LinesTotalsAndDays) {
    const Date from = Date::FromYmd(2024, 4, 1), to = Date::FromYmd(2024, 4, 11);
    LedgerRow opening{
        .srNo = 1, .docDate = from, .docInd = "0", .particulars = "Opening Balance", .crAmt = 200};
    // Alone: the opening line, a period total of nothing and a grand total of the opening.
    auto lines = LedgerListLines({opening}, to, false);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].cells[kColBalance], " ") << "the opening line shows no balance";
    EXPECT_EQ(lines[0].cells[kColCredit], "200.00");
    EXPECT_EQ(lines[0].cells[kColInterest], "0.00");
    EXPECT_EQ(lines[0].cells[kColDays], " ");
    // The label sits in the inner column. Totals are plain numbers, "0" and "200", where the row's
    // own cells have two decimals, "200.00".
    EXPECT_EQ((std::vector<std::string>{lines[1].cells[kColInner], lines[1].cells[kColDebit],
                                        lines[1].cells[kColCredit]}),
              (std::vector<std::string>{"Period Total", "0", "0"}));
    EXPECT_EQ(lines[2].cells[kColCredit], "200");
    EXPECT_EQ(lines[2].boldCells.size(), 5u);

    // The balance of -1500 does not follow from 200 + 1300.10, yet the line shows it as given:
    // balances are taken from the row, not added up again here.
    LedgerRow paid{.srNo = 2,
                   .docDate = from.AddDays(4),
                   .docNo = "P7",
                   .docType = "PMNT",
                   .docInd = " ",
                   .particulars = "Rent",
                   .narration = "two\r\nlines",
                   .chNo = "445",
                   .chBank = "Canara Bank",
                   .crAmt = 1300.1,
                   .balAmt = -1500,
                   .interest = -1.5,
                   .trnId = 77,
                   .docId = 68,
                   .mdlId = 14};
    LedgerRow detail{
        .srNo = 3, .docInd = "1", .particulars = "Wages", .innerCol = -400, .trnId = 77, .docId = 68};
    lines = LedgerListLines({opening, paid, detail}, to, true);
    // Opening, payment, its narration, its cheque, the detail, then the two totals.
    ASSERT_EQ(lines.size(), 7u) << "a main line, its narration and its cheque";
    EXPECT_EQ(lines[1].cells[kColDate], "05/04/2024");
    EXPECT_EQ(lines[1].cells[kColBalance], "1500.00Cr");
    EXPECT_TRUE(lines[1].creditBalance);
    // From 5 April to 11 April.
    EXPECT_EQ(lines[1].cells[kColDays], "6");
    EXPECT_EQ(lines[1].cells[kColTrnId], "77");
    // The line break inside the narration becomes a single blank, so the text fits one list line.
    EXPECT_EQ(lines[2].cells[kColParticulars], "two lines");
    EXPECT_EQ(lines[2].cells[kColTrnId], " ") << "narration lines open nothing";
    EXPECT_EQ(lines[3].cells[kColParticulars], "Canara Bank  Ch.No. 445");
    EXPECT_EQ(lines[4].cells[kColDate], "");
    EXPECT_EQ(lines[4].cells[kColInner], "400.00Cr");
    EXPECT_EQ(lines[4].cells[kColDays], "0") << "a row without a date counts from the To date";
    // The period total leaves the opening out: 1300.1. The grand total adds its 200 and gives
    // 1500.1.
    EXPECT_EQ(lines[5].cells[kColCredit], "1300.1");
    EXPECT_EQ(lines[6].cells[kColCredit], "1500.1");
    EXPECT_EQ(lines[6].cells[kColInterest], "-1.50");
    // The days are added up as well: 10 for the opening, 6 for the payment and 0 for the detail.
    EXPECT_EQ(lines[6].cells[kColDays], "16");
}

}  // namespace
