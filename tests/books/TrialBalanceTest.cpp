/*
 * Tests the books at three levels: runs of balances built into a work table, those rows turned
 * into list lines, and the same rows printed as text pages. The database tests fill a year with
 * four accounts, build a run into the work connection and read it back by run id, so the run
 * object has to carry the id from the build to the read. The list tests need no database and take
 * rows and names directly. The print tests write a real file and compare it line by line, position
 * by position.
 */
#include "books/TrialBalance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/print/TextPageWriter.h"
#include "shell/WorkingContext.h"
#include "tests/rules/OpenYear.h"
#include "tests/support/TempFolder.h"

using kv::Date;
using namespace books;

namespace {

// The first is a group, the rest are accounts. Ids 202 to 205 follow the alphabetical order of the
// names, and 999 must stay out of ActMst, because it is the far side of every voucher and must not
// become a row of its own.
constexpr long long kDebtors = 7, kApte = 202, kBhide = 203, kChitre = 204, kDalvi = 205, kElsewhere = 999;

// A group of three accounts whose balances are -40, 0 (float residue) and 100,
// and one account under no group with 25.
class TrialBalance : public OpenYear {
protected:
    // The base must open the year first, since the deletes and inserts need its connections. All
    // accounts are cleared so that row numbers depend on these four alone.
    void SetUp() override {
        OpenYear::SetUp();
        cnMst.Execute("DELETE FROM ActMst");
        // Only this group is removed, which frees its id for the insert below; the other groups
        // stay.
        cnMst.Execute("DELETE FROM ActGrpMst WHERE ActGrpId = ?", {kDebtors});
        // The name goes in as a parameter, so its apostrophe cannot end the SQL text.
        cnMst.Execute(
            "INSERT INTO ActGrpMst (ActGrpId, NewId, ActGrpName, ActGrpCode) VALUES (?, 1, ?, 'DR')",
            {kDebtors, "Ram's Debtors"});
        // Chitre is inserted first on purpose: the tests expect Apte 0, Bhide 1, Chitre 2, which
        // insertion order would not give.
        for (const auto& [id, grp, name] :
             std::vector<std::tuple<long long, long long, std::string>>{{kChitre, kDebtors, "Chitre"},
                                                                        {kApte, kDebtors, "Apte"},
                                                                        {kBhide, kDebtors, "Bhide"},
                                                                        {kDalvi, 0, "Dalvi"}})
            cnMst.Execute("INSERT INTO ActMst (ActId, NewId, ActGrpId, ActName) VALUES (?, 1, ?, ?)",
                          {id, grp, name});
        OpBal(kChitre, 100);  // an opening and no voucher
        OpBal(kDalvi, 25);
        Voucher(Day(5, 1), kApte, "2", 40);
        // 0.1 + 0.2 - 0.3 in doubles leaves about 5.6e-17, not 0. A build that compared the
        // balance with exact zero would write a row for Bhide, and the expected rows would no
        // longer match.
        OpBal(kBhide, 0.1);  // nets to 0 only with float residue
        Voucher(Day(5, 2), kBhide, "1", 0.2);
        Voucher(Day(5, 3), kBhide, "2", 0.3);
    }

    // A positive amount is a debit opening: Chitre's 100 is later expected as +100.
    void OpBal(long long actId, double amt) {
        cnTrn.Execute(
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (?, 1, 1, '1', ?, ?)",
            {next++, actId, amt});
    }
    // A voucher on the account against an account of no master.
    void Voucher(const Date& date, long long actId, const char* effect, double amt) {
        // The id is kept before the counter moves on, because the File2 row has to name its File1
        // row.
        const long long f1 = next++;
        cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt) "
            "VALUES "
            "(?, '69', 1, 1, '1', ?, ?, ?, ?)",
            {f1, date, actId, effect, amt});
        // The contra line takes the opposite effect: "2" on the account gives "1" here. Effect "2"
        // lowers a balance, so Apte's 40 becomes -40. The std::string makes this a comparison of
        // text, not of pointers.
        cnTrn.Execute("INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (?, ?, ?, ?, ?)",
                      {next++, f1, kElsewhere, std::string(effect) == "1" ? "2" : "1", amt});
    }

    // Counts in the work table itself, so it also answers 0 for a run whose rows have been
    // deleted.
    long long RowsOf(long runId) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM TBStd WHERE TBStdId = ?",
                {static_cast<long long>(runId)});
        return rs[0].ToLong();
    }

    // Stands for one window's run. A successful trial balance build puts a new id in it and
    // removes the rows of the id it held before.
    report::WorkRun run = BalanceWorkRun();
    // One counter serves OpBal, File1 and File2, so ids never repeat, though each table sees gaps.
    long long next = 1;
};

TEST_F(TrialBalance, RowsOfAccountsWithABalanceNumberedOverEveryAccountRead) {
    // 31 March closes the year, so the May vouchers count. A row holds number, balance, account
    // and group; Bhide's number 1 is used up without a row.
    ASSERT_TRUE(BuildTrialBalance(Day(3, 31), run, cnTrn, cnMst, Ctx().cnWork, 1, 1));
    // Read: Apte 0, Bhide 1 (no row), Chitre 2, then Dalvi 3 under no group.
    const std::vector<BalanceRow> grouped{{0, -40, kApte, kDebtors}, {2, 100, kChitre, kDebtors}};
    EXPECT_EQ(ReadBalanceRun(Ctx().cnWork, run.Id(), BalanceOrder::ListGrouped), grouped);
    EXPECT_EQ(ReadBalanceRun(Ctx().cnWork, run.Id(), BalanceOrder::ListUngrouped),
              (std::vector<BalanceRow>{{3, 25, kDalvi, 0}}));
    // Before the voucher of 1 May Apte has no balance.
    const long first = run.Id();
    // By 30 April no voucher counts: Apte is at 0 and loses its row, while Bhide shows its opening
    // of 0.1. The numbers stay 1, 2 and 3 because Apte still takes 0.
    ASSERT_TRUE(BuildTrialBalance(Day(4, 30), run, cnTrn, cnMst, Ctx().cnWork, 1, 1));
    EXPECT_EQ(RowsOf(first), 0);  // the window's previous run went
    EXPECT_EQ(run.Id(), first + 1);
    // The text order puts the account without a group first, although its number is the highest.
    EXPECT_EQ(ReadBalanceRun(Ctx().cnWork, run.Id(), BalanceOrder::Text),
              (std::vector<BalanceRow>{
                  {3, 25, kDalvi, 0}, {1, 0.1, kBhide, kDebtors}, {2, 100, kChitre, kDebtors}}));
}

TEST_F(TrialBalance, WithoutGroupedAccountsThePreviousRunStays) {
    ASSERT_TRUE(BuildTrialBalance(Day(3, 31), run, cnTrn, cnMst, Ctx().cnWork, 1, 1));
    const long first = run.Id();
    // With every account in group 0 the build has nothing grouped to work on. It must return false
    // before it touches the old run, so the id and its three rows (Apte, Chitre, Dalvi) remain.
    cnMst.Execute("UPDATE ActMst SET ActGrpId = 0");
    EXPECT_FALSE(BuildTrialBalance(Day(3, 31), run, cnTrn, cnMst, Ctx().cnWork, 1, 1));
    EXPECT_EQ(run.Id(), first);
    EXPECT_EQ(RowsOf(first), 3);
}

TEST_F(TrialBalance, ScheduleRunsShareTheSequenceAndKeepEarlierRuns) {
    ASSERT_TRUE(BuildTrialBalance(Day(3, 31), run, cnTrn, cnMst, Ctx().cnWork, 1, 1));
    // A second run object is needed here; building into the first would mix up the two ids under
    // test.
    report::WorkRun schedule = BalanceWorkRun();
    ASSERT_TRUE(BuildScheduleRows(Day(3, 31), kDebtors, schedule, cnTrn, cnMst, Ctx().cnWork, 1, 1));
    EXPECT_EQ(schedule.Id(), run.Id() + 1);
    // A schedule numbers the rows it writes, from 1. Bhide takes no number, so Chitre is 2 here as
    // against Apte 1, where the trial balance gave them 2 and 0.
    EXPECT_EQ(ReadBalanceRun(Ctx().cnWork, schedule.Id(), BalanceOrder::ListGrouped),
              (std::vector<BalanceRow>{{1, -40, kApte, kDebtors}, {2, 100, kChitre, kDebtors}}));
    // A second schedule leaves the first one's rows; closing the trial balance leaves both.
    const long first = schedule.Id();
    ASSERT_TRUE(BuildScheduleRows(Day(3, 31), kDebtors, schedule, cnTrn, cnMst, Ctx().cnWork, 1, 1));
    EXPECT_EQ(RowsOf(first), 2);
    run.Delete(Ctx().cnWork);
    EXPECT_EQ(RowsOf(schedule.Id()), 2);
    // A group without accounts: no run.
    EXPECT_FALSE(BuildScheduleRows(Day(3, 31), 55, schedule, cnTrn, cnMst, Ctx().cnWork, 1, 1));
    // A failed schedule leaves id 0, unlike a failed trial balance, which keeps the id it had.
    EXPECT_EQ(schedule.Id(), 0);
}

// Bhide is left out because no row in the list and print tests refers to it.
BalanceNames Names() {
    return {.accounts = {{kApte, "Apte"}, {kChitre, "Chitre"}, {kDalvi, "Dalvi"}},
            .groups = {{kDebtors, "Debtors"}}};
}

TEST(BalanceList, TrialBalanceAndScheduleWalkTheGroupsAlike) {
    const std::vector<BalanceRow> grouped{{0, -40, kApte, kDebtors}, {2, 100, kChitre, kDebtors}};
    const std::vector<BalanceRow> ungrouped{{3, 25, kDalvi, 0}};
    const BalanceListLine blank{};
    // Keys are a letter and the id: G7 for the group, A202 for an account.
    const BalanceListLine head{.text = "Debtors", .key = "G7", .bold = true};
    const BalanceListLine apte{.text = "          Apte", .credit = "40.00Cr", .key = "A202"};
    const BalanceListLine chitre{.text = "          Chitre", .debit = "100.00Dr", .key = "A204"};
    const std::string total = std::string(90, ' ') + "   Total Amount :";
    // A group total is netted into one side: 100 - 40 = 60 debit.
    BalanceListLine groupTotal{.text = "          Total(Debtors)",
                               .debit = "60.00Dr",
                               .key = "G7",
                               .bold = true,
                               .amountsColoured = true};

    // The grand total is not netted: debits 100 + 25 = 125 stand beside credits of 40. An account
    // without a group is bold and not indented.
    EXPECT_EQ(
        BalanceListLines(grouped, ungrouped, Names(), kTrialBalanceList),
        (std::vector<BalanceListLine>{head,
                                      apte,
                                      chitre,
                                      groupTotal,
                                      blank,
                                      blank,
                                      {.text = "Dalvi", .debit = "25.00Dr", .key = "A205", .bold = true},
                                      {.text = total,
                                       .debit = "125.00Dr",
                                       .credit = "40.00Cr",
                                       .bold = true,
                                       .magenta = true,
                                       .amountsColoured = true}}));

    // In a schedule the group total carries no key. The ungrouped rows are passed in as well but
    // must not show, so the debit total is 100 and not 125.
    groupTotal.key = "";
    EXPECT_EQ(BalanceListLines(grouped, ungrouped, Names(), kScheduleList),
              (std::vector<BalanceListLine>{head,
                                            apte,
                                            chitre,
                                            groupTotal,
                                            blank,
                                            {.text = total,
                                             .debit = "100.00Dr",
                                             .credit = "40.00Cr",
                                             .bold = true,
                                             .magenta = true,
                                             .amountsColoured = true}}));
    // No rows: the blank and the zero totals.
    const auto none = BalanceListLines({}, {}, Names(), kScheduleList);
    // Stops the test here if the size is wrong, since the next lines index the second element.
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[1].debit, "0.00Dr");
    EXPECT_EQ(none[1].credit, "0.00Cr");
}

class BalanceText : public OpenYear {
protected:
    // Returns just the lines that end in CRLF; text after the last one is dropped. A page count
    // can therefore be checked as a number of lines.
    std::vector<std::string> Print(const std::vector<BalanceRow>& rows, const BalanceNames& names,
                                   int pageLength, int firstPage = 1) {
        print::TextPageWriter out(folder / "TotBal.txt", firstPage);
        WriteBalanceText(out, rows, names, TrialBalanceText(Day(3, 31)), pageLength);
        // The writer is finished before the file is opened for reading, so that the whole text is
        // there.
        out.Finish(std::nullopt);
        // Binary mode keeps each CRLF as it was written; text mode on Windows would turn it into a
        // bare newline and the search below would find nothing.
        std::ifstream in(folder / "TotBal.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> lines;
        std::string text = all.str(), line;
        for (std::size_t at = 0; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
            lines.push_back(text.substr(0, at));
        return lines;
    }
    testing_support::TempFolder folder;
};

TEST_F(BalanceText, UngroupedFirstByIdNamesCutAndPagesFilled) {
    BalanceNames names = Names();
    // Fifty letters against a name column of 45, so the printed name must lose five.
    names.accounts[kChitre] = std::string(50, 'C');
    const std::vector<BalanceRow> rows{
        {3, 25, kDalvi, 0}, {0, -40, kApte, kDebtors}, {2, 100, kChitre, kDebtors}};
    for (const auto& [length, paper] : {std::pair{kA4Lines, "A4"}, std::pair{k12InchLines, "12 inch"}}) {
        SCOPED_TRACE(paper);
        const auto lines = Print(rows, names, length);
        // A short report still fills its page: three lines more than the page length, whichever
        // paper is used.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(length + 3));
        EXPECT_EQ(lines[5], "\x0e\x0f  Trial Balance As on Date :31/03/2025");
        EXPECT_EQ(lines[9], std::string(78, ' '));  // the ungrouped under an empty heading
        // A line is 78 wide: 3 blanks, 45 for the name, then 15 each for debit and credit,
        // right-aligned. Here 10 blanks and "25.00" make the debit column.
        EXPECT_EQ(lines[10],
                  "   Dalvi" + std::string(40, ' ') + std::string(10, ' ') + "25.00" + std::string(15, ' '));
        EXPECT_EQ(lines[12], std::string(58, ' ') + "25.00" + std::string(15, ' '));
        EXPECT_EQ(lines[14], " Debtors" + std::string(70, ' '));
        EXPECT_EQ(lines[16],
                  "   " + std::string(45, 'C') + std::string(9, ' ') + "100.00" + std::string(15, ' '));
        EXPECT_EQ(lines[18], std::string(58, ' ') + "60.00" + std::string(15, ' '));
        EXPECT_EQ(lines[20], "   " + std::string(37, ' ') + "Total : " + std::string(9, ' ') + "125.00" +
                                 std::string(10, ' ') + "40.00");
        EXPECT_EQ(lines[22], "");
        EXPECT_EQ(lines[static_cast<std::size_t>(length + 1)],
                  std::string(60, ' ') + std::string(7, ' ') + "Page No : 1");
    }
    EXPECT_TRUE(Print({}, names, kA4Lines).empty());
}

TEST_F(BalanceText, APageToStartFromPrintsItsContinuationHeaderFirst) {
    std::vector<BalanceRow> rows;
    BalanceNames names = Names();
    // 150 accounts of 1 each in one group are enough to run onto a third page.
    for (long k = 1; k <= 150; ++k) {
        rows.push_back({k, 1, 1000 + k, kDebtors});
        names.accounts[1000 + k] = "Account " + std::to_string(k);
    }
    const auto all = Print(rows, names, kA4Lines);
    const auto fromThree = Print(rows, names, kA4Lines, 3);
    ASSERT_EQ(all.size(), 3u * (kA4Lines + 3));
    ASSERT_EQ(fromThree.size(), static_cast<std::size_t>(kA4Lines + 3));
    // Starting at page 3 must give exactly the last page of the full print, so the earlier pages
    // still have to be laid out and counted, just not written.
    EXPECT_EQ(std::vector<std::string>(all.end() - (kA4Lines + 3), all.end()), fromThree);
    EXPECT_EQ(fromThree[3], "  Trial Balance As On Date :31/03/2025");
    EXPECT_EQ(fromThree[kA4Lines + 1], std::string(67, ' ') + "Page No : 3");
    EXPECT_TRUE(Print(rows, names, kA4Lines, 4).empty());
}

}  // namespace
