// The trading and profit and loss account and the balance sheet on a
// company's year: their rows, section differences, profit and partners.
#include "books/FinalAccounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/print/TextPageWriter.h"
#include "rules/Balances.h"
#include "shell/WorkingContext.h"
#include "tests/rules/OpenYear.h"

using kv::Date;
using namespace books;

namespace {

// Groups: capital 1, the rest ours.
constexpr long long kPurc = 50, kWagesA = 51, kWagesB = 52, kSale = 53, kIndirect = 54, kIncome = 55,
                    kLiab = 56, kAsset = 57, kCapGrp = 1;

// Builds a chart of groups that covers both sections of the profit and loss account and both sides
// of the balance sheet. Tests add accounts and journals, then compare the computed rows, the
// stored run, the list lines and the printed text, each of which starts from the same StatementRow
// vector.
class FinalAccounts : public OpenYear {
protected:
    void SetUp() override {
        OpenYear::SetUp();
        cnMst.Execute("DELETE FROM ActMst");
        cnMst.Execute("DELETE FROM ActGrpMst");
        // The last column decides the section for income and expense: "1" puts a group into
        // trading, "0" into the profit and loss part. Both Wages groups are expenses in trading,
        // while Indirect Expenses, of the same type, stands in section 2. The shared name is
        // deliberate, as rows have to be kept apart by group id.
        for (const auto& [id, name, type, ext] :
             std::vector<std::tuple<long long, std::string, std::string, std::string>>{
                 {kCapGrp, "Capital Account", "LIAB", "0"},
                 {kPurc, "Purchase Accounts", "PURC", "1"},
                 {kWagesA, "Wages", "EXPN", "1"},
                 {kWagesB, "Wages", "EXPN", "1"},
                 {kSale, "Sales Accounts", "SALE", "1"},
                 {kIndirect, "Indirect Expenses", "EXPN", "0"},
                 {kIncome, "Indirect Incomes", "INCO", "0"},
                 {kLiab, "Sundry Creditors", "LIAB", "0"},
                 {kAsset, "Sundry Debtors", "ASST", "0"}})
            cnMst.Execute(
                "INSERT INTO ActGrpMst (ActGrpId, NewId, ActGrpName, ActGrpType, ActGrpExt) VALUES (?, 1, ?, "
                "?, ?)",
                {id, name, type, ext});
        // Cash lies in an asset group and so gives no profit and loss row. A journal against it
        // changes just one line of that statement.
        cash = Account("Cash", kAsset);
    }
    // The returned id is the only handle on the account, since names need not be unique.
    long long Account(const std::string& name, long long grp) {
        const long long id = next++;
        cnMst.Execute("INSERT INTO ActMst (ActId, NewId, ActGrpId, ActName) VALUES (?, 1, ?, ?)",
                      {id, grp, name});
        return id;
    }
    // A journal of one line: the header account debited, the line credited.
    void Move(long long drAct, long long crAct, double amt, const Date& date = Day(6, 1)) {
        // The key is needed twice, in the header and as the line's File1Id.
        const long long f1 = next++;
        cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt) "
            "VALUES "
            "(?, '64', 1, 1, '1', ?, ?, '1', ?)",
            {f1, date, drAct, amt});
        cnTrn.Execute("INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (?, ?, ?, '2', ?)",
                      {next++, f1, crAct, amt});
    }
    // The sign gives the side: 8700 is a debit and -5000 a credit, which the balance sheet shows
    // as 5000.00 Cr.
    void OpBal(long long actId, double amt) {
        cnTrn.Execute(
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (?, 1, 1, '1', ?, ?)",
            {next++, actId, amt});
    }
    // The share is a percentage: 50 gives half of the profit or loss. An account without such a
    // row has no share.
    void Share(long long actId, double share) {
        cnMst.Execute("INSERT INTO ActExt (ActExtId, ActId, CapShare) VALUES (?, ?, ?)",
                      {next++, actId, share});
    }
    StatementScope Scope() const { return {.cnTrn = cnTrn, .cnMst = cnMst, .newId = 1, .oldId = 1}; }
    // Covers the whole year; the last two values are the opening and the closing stock.
    std::vector<StatementRow> PL(bool detail = false, double op = 0, double cl = 0) {
        return ProfitLossRows(Scope(), Day(4, 1), Day(3, 31), detail, op, cl);
    }
    // The net profit the list shows: section 2's sides with the gross result carried.
    static double NetProfit(const std::vector<StatementRow>& rows) {
        // The rows must not be empty: there would be no differences then, and back() needs at
        // least one.
        const auto diffs = SectionDiffs(rows);
        double left = 0, right = 0;
        // Adds up the last section alone. Rows with an account id repeat amounts already in their
        // group's row, so with detail they would count twice; each side is tested separately
        // because a group can stand beside an account. For sides of 500 and 300 after a gross
        // profit of 3780 the result is 300 - 500 + 3780 = 3580.
        for (const auto& r : rows)
            if (r.sec == diffs.back().sec) {
                if (r.actId1 == 0) left += r.val1;
                if (r.actId2 == 0) right += r.val2;
            }
        return right - left + diffs.back().preDiff;
    }

    // Accounts, shares, openings, headers and lines share this counter, so no key comes up twice
    // in a test.
    long long next = 900;
    long long cash = 0;
};

// Amounts are cut to whole numbers. A side without an entry holds a single space and not an empty
// text, which is why such a side appears below as three spaces and a 0.
std::string Sides(const StatementRow& r) {
    return std::to_string(r.srNo) + "/" + std::to_string(r.sec) + " " + r.part1 + " " +
           std::to_string(static_cast<long long>(r.val1)) + " | " + r.part2 + " " +
           std::to_string(static_cast<long long>(r.val2));
}
std::vector<std::string> Lines(const std::vector<StatementRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(Sides(r));
    return out;
}

TEST_F(FinalAccounts, TradingBesideItsLeftLinesAndTheProfitAndLossBelow) {
    const long long purchase = Account("Purchase", kPurc), sales = Account("Sales", kSale);
    // Sorted by name the three wage accounts alternate between the groups: A, then B, then A
    // again. The first group must still collect 100 + 50 in one row.
    const long long wagesA = Account("A wages", kWagesA), wagesC = Account("C wages", kWagesA),
                    wagesB = Account("B wages", kWagesB);
    const long long rent = Account("Rent", kIndirect), interest = Account("Interest", kIncome);
    Move(purchase, cash, 5000);
    Move(cash, sales, 8000);
    Move(wagesA, cash, 100);
    Move(wagesC, cash, 50);
    Move(wagesB, cash, 70);
    Move(rent, cash, 500);
    Move(cash, interest, 300);

    // The left side comes to 1000 + 5000 + 150 + 70 = 6220 and the right to 8000 + 2000 = 10000.
    // The closing stock takes the first free place after the sales group.
    const auto rows = PL(false, 1000, 2000);
    // Two groups named "Wages" whose accounts sort into each other: a line each.
    EXPECT_EQ(Lines(rows), (std::vector<std::string>{"1/1 Opening stock 1000 | Sales Accounts 8000",
                                                     "2/1 Purchase Accounts 5000 | Closing stock 2000",
                                                     "3/1 Wages 150 |   0", "4/1 Wages 70 |   0",
                                                     "5/2 Indirect Expenses 500 | Indirect Incomes 300"}));
    // Only the id tells the two rows named Wages apart.
    EXPECT_EQ(rows[2].grpId1, kWagesA);
    EXPECT_EQ(rows[3].grpId1, kWagesB);
    // The first section has nothing carried into it; the second starts with the gross profit of
    // 3780.
    EXPECT_EQ(SectionDiffs(rows), (std::vector<SectionDiff>{{1, 0}, {2, 10000 - 6220}}));
    EXPECT_DOUBLE_EQ(NetProfit(rows), 3780 - 200);

    // With detail each account follows its group and counts in no total.
    const auto detailed = PL(true, 1000, 2000);
    EXPECT_EQ(Lines(detailed)[1], "2/1 Purchase Accounts 5000 | Sales 8000");
    // The sales account has moved the closing stock down one row, beside the purchase account. The
    // first Wages group is row 4, and its accounts follow in rows of their own.
    EXPECT_EQ(Lines(detailed)[4], "5/1 A wages 100 |   0");
    EXPECT_EQ(detailed[4].actId1, wagesA);
    EXPECT_EQ(detailed[4].grpId1, kWagesA);
    // Account rows are left out of the sums, so detail must not change what is carried.
    EXPECT_EQ(SectionDiffs(detailed), SectionDiffs(rows));

    // Amounts equal the account functions account by account.
    const Date from = Day(4, 1), to = Day(3, 31);
    for (const auto& r : detailed) {
        // Looks at left sides only; a row whose left side is a group, stock or blank has no
        // account to ask for.
        if (!r.actId1) continue;
        EXPECT_DOUBLE_EQ(r.val1, GetActDrCr(r.actId1, from, to, "DR", cnTrn, 1, 1, kDrCrPeriod) -
                                     GetActDrCr(r.actId1, from, to, "CR", cnTrn, 1, 1, kDrCrPeriod))
            << r.part1;
    }
}

TEST_F(FinalAccounts, StockAndEmptySidesFindTheirRows) {
    const long long purchase = Account("Purchase", kPurc), sales = Account("Sales", kSale);
    // No sales: the closing stock stands beside the first left line.
    Move(purchase, cash, 400);
    EXPECT_EQ(Lines(PL(false, 0, 300)),
              (std::vector<std::string>{"1/1 Purchase Accounts 400 | Closing stock 300"}));
    // Stock of 0 or below writes nothing.
    EXPECT_EQ(Lines(PL(false, -5, 0)), (std::vector<std::string>{"1/1 Purchase Accounts 400 |   0"}));

    // No left lines: the sales on new rows; a group netting 0 writes nothing yet takes its number.
    Move(cash, purchase, 400);
    Move(cash, sales, 900);
    // The purchase group has used up number 1 without writing a row, so the numbers start at 2.
    EXPECT_EQ(Lines(PL(false, 0, 100)),
              (std::vector<std::string>{"2/1   0 | Sales Accounts 900", "3/1   0 | Closing stock 100"}));
    // With one section nothing is carried, and the net profit is simply 900 + 100.
    EXPECT_EQ(SectionDiffs(PL(false, 0, 100)), (std::vector<SectionDiff>{{1, 0}}));
    // One section: the net profit is the trading account's.
    EXPECT_DOUBLE_EQ(NetProfit(PL(false, 0, 100)), 1000);
}

TEST_F(FinalAccounts, AnEmptyRunHasNoRowsAndNoDifferences) {
    EXPECT_TRUE(PL().empty());
    EXPECT_TRUE(SectionDiffs({}).empty());
    // Writing no rows still starts a run and gives it an id, so a window can refer to an empty
    // statement.
    report::WorkRun run = StatementWorkRun();
    WriteStatement(Ctx().cnWork, run, {});
    EXPECT_GT(run.Id(), 0);
    EXPECT_TRUE(ReadStatement(Ctx().cnWork, run.Id()).empty());
}

TEST_F(FinalAccounts, TheBalanceSheetProfitIsTheProfitAndLossAccounts) {
    const long long sales = Account("Sales", kSale), interest = Account("Interest", kIncome),
                    rent = Account("Rent", kIndirect);
    Move(cash, sales, 1000);
    Move(rent, cash, 200);
    // An income account in net debit lowers the profit.
    Move(cash, interest, 30);
    // Interest ends at 80 - 30 = Dr 50 although it is an income account, and that is taken off the
    // profit.
    Move(interest, cash, 80);
    const double pl = NetProfit(PL(false, 100, 250));
    // That makes 900. The same figure must come from the balance sheet's own calculation, once
    // from the journals and once from balances already read, or the two statements would disagree.
    EXPECT_DOUBLE_EQ(pl, 1000 + 250 - 100 - 200 - 50);
    EXPECT_DOUBLE_EQ(BalanceSheetProfit(Scope(), Day(4, 1), Day(3, 31), 100, 250), pl);
    EXPECT_DOUBLE_EQ(BalanceSheetProfit(Scope(), BalanceSheetFigures(Scope(), Day(3, 31)), 100, 250), pl)
        << "from the balances the balance sheet reads once";
}

TEST_F(FinalAccounts, BalanceSheetSidesCapitalLinesAndClosingRows) {
    const long long ram = Account("Ram", kCapGrp), shyam = Account("Shyam", kCapGrp),
                    idle = Account("Idle", kCapGrp);
    const long long creditor = Account("Creditor", kLiab);
    // The three credits add up to the cash of 8700, so the openings balance before the loss is
    // applied.
    OpBal(ram, -5000);
    OpBal(shyam, -3000);
    OpBal(creditor, -700);
    OpBal(cash, 8700);
    Share(ram, 50);
    Share(shyam, 33.33);
    Share(idle, 16.67);

    // A loss of 2,000 at 50%; the idle partner gets no lines, the group carries it all.
    BalanceSheet bs = BalanceSheetRows(Scope(), Day(3, 31), false, -2000, 0);
    EXPECT_FALSE(bs.noCapital);
    ASSERT_GE(bs.rows.size(), 8u);
    EXPECT_EQ(bs.rows[0].part1, "Capital Account");
    // Capital of 5000 + 3000 less the whole loss of 2000.
    EXPECT_DOUBLE_EQ(bs.rows[0].val1, 6000);
    EXPECT_EQ(bs.rows[0].part2, "Sundry Debtors");
    EXPECT_DOUBLE_EQ(bs.rows[0].val2, 8700);
    EXPECT_EQ(bs.rows[1].part1, "Ram 's Capital");
    // The first partner has 5000 and bears half of the loss, 1000. The two rows after this one
    // spell out that sum.
    EXPECT_DOUBLE_EQ(bs.rows[1].val1, 4000);
    EXPECT_EQ(bs.rows[1].actId1, ram);
    EXPECT_EQ(bs.rows[2].part1, "Balance = 5000.00 Cr");
    EXPECT_EQ(bs.rows[3].part1, "Deduct loss 50% =-1000");
    EXPECT_EQ(bs.rows[4].part1, "Shyam 's Capital");
    // Each partner takes three rows: name, balance and share. Two partners after the group row
    // fill indexes 1 to 6, so the creditors come at 7.
    EXPECT_EQ(bs.rows[7].part1, "Sundry Creditors");
    EXPECT_DOUBLE_EQ(bs.rows[7].val1, 700);
    EXPECT_EQ(bs.rows.back().part2, "Closing stock value.");
    EXPECT_DOUBLE_EQ(bs.rows.back().val2, 0);
    EXPECT_EQ(bs.rows.back().part1, " ");
    // The idle partner has a share of 16.67 but no balance, and is missing here as well as in the
    // rows.
    ASSERT_EQ(bs.partners.size(), 2u);

    // A share held single-precision shows its product so.
    bs = BalanceSheetRows(Scope(), Day(3, 31), false, 1000, 0);
    // As a float 33.33 is about 33.3300018310547, and that percentage of 1000 is printed with 15
    // significant digits.
    EXPECT_EQ(bs.rows[6].part1, "Add profit 33.33% = 333.300018310547");

    // The opening difference account's balance gets its row, after the stock.
    const long long difference = 13;
    // Inserted directly because the id has to be 13; Account would take the next number of the
    // counter.
    cnMst.Execute("INSERT INTO ActMst (ActId, NewId, ActGrpId, ActName) VALUES (?, 1, ?, 'Difference')",
                  {difference, kLiab});
    OpBal(difference, 25);
    bs = BalanceSheetRows(Scope(), Day(3, 31), false, 0, 40);
    EXPECT_EQ(bs.rows.back().part2, "Opening Balance Difference ");
    EXPECT_DOUBLE_EQ(bs.rows.back().val2, 25);
    // The stock is no longer the last row once there is a difference to show, so code that looks
    // for it from the end has to allow for both cases.
    EXPECT_EQ(bs.rows[bs.rows.size() - 2].part2, "Closing stock value.");
}

TEST_F(FinalAccounts, WithoutCapitalTheNoticeAndADebitCapitalStandsRight) {
    EXPECT_TRUE(BalanceSheetRows(Scope(), Day(3, 31), false, 0, 0).noCapital);
    const long long ram = Account("Ram", kCapGrp);
    // A debit of 300 moves the capital group to the right side with its plain balance. The profit
    // of 1000 is not added, and with no share entered there is no partner to record.
    OpBal(ram, 300);
    const BalanceSheet bs = BalanceSheetRows(Scope(), Day(3, 31), true, 1000, 0);
    EXPECT_FALSE(bs.noCapital);
    EXPECT_EQ(bs.rows[0].part2, "Capital Account");
    EXPECT_DOUBLE_EQ(bs.rows[0].val2, 300) << "without profit";
    EXPECT_EQ(bs.rows[1].part2, "Ram");
    EXPECT_TRUE(bs.partners.empty());
}

TEST_F(FinalAccounts, RunsAndPartnersAreWrittenOnceEach) {
    const long long purchase = Account("Purchase", kPurc), sales = Account("Sales", kSale);
    Move(purchase, cash, 400);
    Move(cash, sales, 900);
    const auto rows = PL(false, 100, 0);
    report::WorkRun run = StatementWorkRun();
    WriteStatement(Ctx().cnWork, run, rows);
    // Reading back must give equal rows in the same order, blank sides included.
    EXPECT_EQ(ReadStatement(Ctx().cnWork, run.Id()), rows);
    EXPECT_EQ(ReadSectionDiffs(Ctx().cnWork, run.Id()), SectionDiffs(rows));
    // Kept because the second write gives the run a new id.
    const long first = run.Id();
    WriteStatement(Ctx().cnWork, run, rows);
    EXPECT_TRUE(ReadStatement(Ctx().cnWork, first).empty()) << "a new run replaces the window's last";

    const StockValues v{100, 200, 55.5};
    SaveCapShares(cnSet, 1, 1, v, {{7, 10}, {8, 20}});
    // Names partner 7 only. His amount is replaced by 11 and partner 8 keeps 20, so there are
    // still two rows, with a sum of 31.
    SaveCapShares(cnSet, 1, 1, v, {{7, 11}});
    db::Recordset rs;
    rs.Open(cnSet, "SELECT COUNT(*), SUM(Amt) FROM StkSet1");
    EXPECT_EQ(rs[0].ToLong(), 2);
    EXPECT_DOUBLE_EQ(rs[1].ToDouble(), 31);
    const StockValues read = ReadStockValues(cnSet, 1, 1);
    EXPECT_DOUBLE_EQ(read.closing, 200);
    EXPECT_DOUBLE_EQ(read.profit, 55.5);
    // The last argument is false, so the profit of 0 passed here is not stored and 55.5 remains.
    SaveStockValues(cnSet, 1, 1, {1, 2, 0}, false);
    EXPECT_DOUBLE_EQ(ReadStockValues(cnSet, 1, 1).profit, 55.5) << "the profit is the balance sheet's";
}

// Joins the four cells of a line, left text and amount, then right text and amount. Colours, bold
// marks and ids are not in it and are checked on the lines themselves.
std::vector<std::string> Cells(const std::vector<StatementLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(l.cell[0] + "|" + l.cell[1] + "|" + l.cell[2] + "|" + l.cell[3]);
    return out;
}

TEST_F(FinalAccounts, ListLinesAddTheGrossBlockNetLineAndTotals) {
    // Nothing run: the net profit of 0 and its totals; the balance sheet the totals alone.
    EXPECT_EQ(Cells(StatementListLines({}, StatementKind::ProfitLoss)),
              (std::vector<std::string>{"Net Profit|0.00| | ", " |0.00| |0.00"}));
    EXPECT_EQ(Cells(StatementListLines({}, StatementKind::BalanceSheet)),
              (std::vector<std::string>{" |0.00| |0.00"}));

    // Purchases above sales and closing stock: a gross loss, red, carried left.
    const long long purchase = Account("Purchase", kPurc), sales = Account("Sales", kSale),
                    rent = Account("Rent", kIndirect);
    Move(purchase, cash, 900);
    Move(cash, sales, 500);
    Move(rent, cash, 100);
    // Sales and closing stock make 600 against purchases of 900. The gross loss of 300 goes to the
    // right so that both sides total 900, then opens the next section on the left, where the rent
    // brings it to 400. The net loss on the right levels that section too.
    const auto lines = StatementListLines(PL(true, 0, 100), StatementKind::ProfitLoss);
    EXPECT_EQ(Cells(lines), (std::vector<std::string>{
                                "Purchase Accounts|900.00 Dr|Sales Accounts|500.00 Cr",
                                "    Purchase|900.00 Dr|    Sales|500.00 Cr", " | |Closing stock|100.00 Cr",
                                " | |Gross Loss|300.00", " |900.00| |900.00", " | | | ",
                                "Gross Loss|300.00| | ", "Indirect Expenses|100.00 Dr| | ",
                                "    Rent|100.00 Dr| | ", " | |Net Loss|400.00", " |400.00| |400.00"}));
    EXPECT_EQ(lines[0].colour[1], kStatementBlue);
    EXPECT_TRUE(lines[0].bold[2]);
    EXPECT_EQ(lines[0].colour[3], kStatementRed);
    EXPECT_FALSE(lines[1].bold[0]) << "account lines are never marked";
    EXPECT_EQ(lines[3].colour[3], kStatementRed);
    EXPECT_EQ(lines[4].colour[1], kStatementMagenta);
    // The id is kept as text so that a line can be opened from the list. The lines added for
    // results have none, as there is nothing behind them.
    EXPECT_EQ(lines[1].ids[1], std::to_string(purchase));
    EXPECT_TRUE(lines[3].ids[0].empty());

    // One section: the net line straight after its rows.
    const std::vector<StatementRow> trading{
        {.srNo = 1, .sec = 1, .part1 = "Purchase Accounts", .val1 = 900, .grpId1 = kPurc}};
    EXPECT_EQ(Cells(StatementListLines(trading, StatementKind::ProfitLoss)),
              (std::vector<std::string>{"Purchase Accounts|900.00 Dr| | ", " | |Net Loss|900.00",
                                        " |900.00| |900.00"}));
}

// ---- the text print and the layouts' settings ----

std::vector<std::string> StatementText(const std::vector<StatementRow>& rows, StatementKind kind,
                                       int firstPage) {
    // The process id keeps parallel test processes apart and the counter keeps calls within one
    // process apart.
    static int made = 0;
    const auto file = std::filesystem::temp_directory_path() /
                      ("statement-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".txt");
    {
        // The inner block destroys the writer before the file is opened for reading.
        print::TextPageWriter out(file, firstPage);
        WriteStatementText(out, rows, kind, Date::FromYmd(2024, 4, 1), Date::FromYmd(2025, 3, 31), 65);
        out.Finish(std::nullopt);
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    std::vector<std::string> lines;
    const std::string all = bytes.str();
    // Splits at each CR LF. Without a further one the rest of the text is the last line and the
    // loop ends; a line end at the very end adds no empty line.
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find("\r\n", at);
        lines.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 2;
    }
    return lines;
}

// Counts lines and not occurrences, so a text found twice in one line counts once.
long Having(const std::vector<std::string>& lines, const std::string& part) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(FinalAccounts, TextFromAChosenPageAndTheNetLineOfOneSection) {
    // 65 counted lines: 9 header lines and 56 rows on page 1, 7 and 58 after.
    std::vector<StatementRow> rows;
    // The full stop after the number keeps a search for "Item 11." from matching items 110 to 119.
    for (int i = 1; i <= 130; ++i)
        rows.push_back({.srNo = i, .part1 = "Item " + std::to_string(i) + ".", .val1 = 1});
    const auto text = StatementText(rows, StatementKind::BalanceSheet, 3);
    ASSERT_GT(text.size(), 8u);
    EXPECT_EQ(text[0], "\x12") << "page 3's own header comes first";
    EXPECT_NE(text[3].find("Balance Sheet As on Date :01/04/2024"), std::string::npos);
    // Page 1 holds items 1 to 56 and page 2 the next 58, up to 114, so page 3 begins at 115. The
    // earlier pages must be counted without being written.
    EXPECT_NE(text[7].find("Item 115."), std::string::npos);
    EXPECT_EQ(Having(text, "Item 114."), 0);
    EXPECT_EQ(Having(text, "Page No : "), 1);
    EXPECT_NE(text[text.size() - 2].find("Page No : "), std::string::npos);
    // The last page keeps its real number even though it is the only one in the file.
    EXPECT_EQ(text[text.size() - 2].back(), '3') << "pages are numbered from 1";
    EXPECT_TRUE(StatementText(rows, StatementKind::BalanceSheet, 4).empty()) << "a page beyond the last";
    EXPECT_TRUE(StatementText({}, StatementKind::BalanceSheet, 1).empty());

    // Trading rows alone: the net line straight after them, no gross lines.
    const std::vector<StatementRow> trading{
        {.srNo = 1, .sec = 1, .part1 = "Purchase Accounts", .val1 = 900, .grpId1 = kPurc}};
    const auto pl = StatementText(trading, StatementKind::ProfitLoss, 1);
    ASSERT_EQ(Having(pl, "Purchase Accounts"), 1);
    // The count asserted above guarantees a match, so the line after it can be read.
    const auto at = std::find_if(pl.begin(), pl.end(), [](const std::string& l) {
        return l.find("Purchase Accounts") != std::string::npos;
    });
    EXPECT_NE((at + 1)->find("Net Loss"), std::string::npos);
    EXPECT_EQ(Having(pl, "Gross"), 0);
}

TEST_F(FinalAccounts, TheBalanceSheetLayoutTakesItsProfitAsABareNumber) {
    const report::ReportSettings s =
        StatementSettings(StatementKind::BalanceSheet, 7, Day(3, 31), Day(3, 31), 1234.5);
    EXPECT_EQ(s.SelectionFormula, "{PLStd.PLStdId} = 7 And {PLStd.PLStdId} = {PLStdDiff.PLStdId}");
    EXPECT_EQ(s.Formulas.at(3), "OnDate = '31/03/2025'");
    // Without quotes, unlike the date above, so that the layout gets a number it can calculate
    // with.
    EXPECT_EQ(s.Formulas.at(4), "CurDiff = 1234.5");
}

}  // namespace
