// The drill-down levels on a company's year: groups, accounts, months, days
// and a day's voucher lines.
#include "books/DrillDown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "shell/WorkingContext.h"
#include "tests/rules/OpenYear.h"

using kv::Date;
using namespace books;

namespace {

// Group C holds the idle account alone, which gets no opening and no voucher in these tests, so
// neither may show up in a list. GroupOf repeats the assignment of accounts to groups made in
// SetUp, and the two must change together.
constexpr long long kDrillGrpA = 41, kDrillGrpB = 42, kDrillGrpC = 43;
constexpr long long kCash = 301, kSales = 302, kRent = 303, kTea = 304, kIdle = 305, kResidue = 306;

// Fills the master tables of an opened year with three groups and six accounts, then lets each
// test post openings and vouchers to the transaction tables and read them back through the Fill
// functions. Effect "1" is a debit and "2" a credit, and the expected sides follow from that.
class DrillDown : public OpenYear {
protected:
    // The base comes first because the deletes need its connections. Emptying the masters makes
    // the read counts exact: the group level has to report 3, the groups inserted here.
    void SetUp() override {
        OpenYear::SetUp();
        cnMst.Execute("DELETE FROM ActMst");
        cnMst.Execute("DELETE FROM ActGrpMst");
        // One name holds an apostrophe. It goes in as a bound value, so it cannot end an SQL
        // string.
        for (const auto& [id, name] : std::vector<std::pair<long long, std::string>>{
                 {kDrillGrpA, "Ram's Cash"}, {kDrillGrpB, "Income"}, {kDrillGrpC, "Unused"}})
            cnMst.Execute("INSERT INTO ActGrpMst (ActGrpId, NewId, ActGrpName) VALUES (?, 1, ?)", {id, name});
        for (const auto& [id, grp, name] :
             std::vector<std::tuple<long long, long long, std::string>>{{kCash, kDrillGrpA, "Cash"},
                                                                        {kSales, kDrillGrpA, "Sales"},
                                                                        {kRent, kDrillGrpB, "Rent"},
                                                                        {kTea, kDrillGrpB, "Tea"},
                                                                        {kIdle, kDrillGrpC, "Idle"},
                                                                        {kResidue, kDrillGrpB, "Residue"}})
            cnMst.Execute("INSERT INTO ActMst (ActId, NewId, ActGrpId, ActName) VALUES (?, 1, ?, ?)",
                          {id, grp, name});
    }
    // A positive amount is a debit opening: 500 on the rent account shows as Dr 500.
    void OpBal(long long actId, double amt) {
        cnTrn.Execute(
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, ActGrpId, OpAmt) VALUES (?, 1, 1, '1', "
            "?, "
            "?, "
            "?)",
            {next++, actId, GroupOf(actId), amt});
    }
    // An account not named here falls to group B, so a new one in another group needs its own
    // branch.
    long long GroupOf(long long actId) {
        return actId == kCash || actId == kSales ? kDrillGrpA : actId == kIdle ? kDrillGrpC : kDrillGrpB;
    }
    // A voucher of the kind: its header account and effect, and its lines.
    long long Voucher(int docId, const Date& date, long long actId, const char* effect,
                      const std::vector<std::tuple<long long, const char*, double>>& lines) {
        // Drawn before the lines are written, since each line stores it as its File1Id.
        const long long f1 = next++;
        double amt = 0;
        // The header carries the sum of its lines, so lines of 10, 20 and 30 give it 60 and the
        // voucher balances as long as they all take the side opposite to the header's.
        for (const auto& l : lines) amt += std::get<2>(l);
        // The header's key serves as DocNo too, which lets the day test expect "JV/" followed by
        // the key returned here.
        cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, GrpId, ActId, "
            "ActEffect, DocAmt) VALUES (?, ?, 'JV/', ?, 1, 1, '1', ?, ?, ?, ?, ?)",
            {f1, std::to_string(docId), f1, date, GroupOf(actId), actId, effect, amt});
        for (const auto& [act, eff, a] : lines)
            cnTrn.Execute(
                "INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt) VALUES (?, ?, ?, ?, ?, "
                "?)",
                {next++, f1, GroupOf(act), act, eff, a});
        return f1;
    }
    // Day(3, 31) lies in 2025, the second calendar year of the period, as the group title shows.
    DrillScope Scope() const {
        return {.cnMst = cnMst,
                .cnTrn = cnTrn,
                .newId = 1,
                .oldId = 1,
                .yearFrom = Day(4, 1),
                .yearTo = Day(3, 31)};
    }
    // Openings, headers and lines draw from this one counter, so a test never repeats a key.
    long long next = 700;
};

std::vector<std::string> Texts(const DrillList& l) {
    std::vector<std::string> out;
    for (const auto& r : l.rows) out.push_back(r.text);
    return out;
}

TEST_F(DrillDown, GroupsAndAccountsWithSomethingToShow) {
    // Cash Dr 100 against Sales Cr 100: the group nets to 0 and is still listed.
    Voucher(64, Day(5, 10), kCash, "1", {{kSales, "2", 100}});
    OpBal(kRent, 500);
    // 0.1 + 0.2 - 0.3 is nothing to the paisa.
    OpBal(kResidue, 0.1);
    // With the opening the residue account has Dr 0.1 + 0.2 and Cr 0.3, while tea is left with Dr
    // 0.1. In binary the residue sum is not exactly 0 but about 5.6e-17.
    Voucher(64, Day(6, 1), kResidue, "1", {{kTea, "2", 0.2}});
    Voucher(64, Day(6, 2), kResidue, "2", {{kTea, "1", 0.3}});
    const DrillList groups = FillGrpList(Scope());
    EXPECT_EQ(groups.title, "Accounts groups wise summary report. 01-04-2024 to 31-03-2025~");
    // The order is by name, not by id: Income is group 42 and still stands before group 41.
    EXPECT_EQ(Texts(groups), (std::vector<std::string>{"Income", "Ram's Cash"}));
    // The count covers the groups looked at, so the unused one is in it although it has no row.
    EXPECT_EQ(groups.read, 3);
    EXPECT_DOUBLE_EQ(groups.rows[1].dr, 100);
    EXPECT_DOUBLE_EQ(groups.rows[1].cr, 100);
    EXPECT_DOUBLE_EQ(groups.rows[1].balance, 0);

    const DrillList accounts = FillActList(Scope(), kDrillGrpB);
    EXPECT_EQ(accounts.title, "Accounts summary for Income~");
    EXPECT_EQ(Texts(accounts), (std::vector<std::string>{"Rent", "Residue", "Tea"}));
    EXPECT_EQ(accounts.read, 3);
    EXPECT_DOUBLE_EQ(accounts.rows[0].balance, 500);
    EXPECT_DOUBLE_EQ(accounts.rows[0].dr, 500);
    // The residue account moved (Dr 0.3, Cr 0.2 + opening 0.1 Dr) but nets to nothing.
    EXPECT_EQ(accounts.rows[1].text, "Residue");
    // Compared in whole paise, because the raw balance may keep a binary remainder.
    EXPECT_EQ(std::llround(accounts.rows[1].balance * 100), 0);
    // An account with neither opening nor movement gives no row, unlike one whose movements cancel
    // out.
    EXPECT_TRUE(FillActList(Scope(), kDrillGrpC).rows.empty());
}

TEST_F(DrillDown, TwelveMonthsEachClosingAtTheBalance) {
    OpBal(kRent, 500);
    Voucher(64, Day(6, 15), kRent, "1", {{kCash, "2", 50}});
    const DrillList months = FillYearList(Scope(), kRent);
    ASSERT_EQ(months.rows.size(), 12u);
    EXPECT_EQ(months.title, "Monthly accounts summary of Rent~");
    EXPECT_EQ(months.rows[0].text, "April");
    EXPECT_EQ(months.rows[11].text, "March");
    EXPECT_EQ(months.rows[11].year, 2025);
    EXPECT_DOUBLE_EQ(months.rows[0].dr, 500);  // the year starts on the 1st: the opening is April's
    EXPECT_DOUBLE_EQ(months.rows[0].balance, 500);
    EXPECT_DOUBLE_EQ(months.rows[1].dr, 0);  // a month without movements keeps its line
    EXPECT_DOUBLE_EQ(months.rows[1].balance, 500);
    EXPECT_DOUBLE_EQ(months.rows[2].dr, 50);
    // From June on the balance is 500 + 50, and the months without a voucher carry it to March.
    for (int m = 2; m < 12; ++m) EXPECT_DOUBLE_EQ(months.rows[m].balance, 550) << m;
}

TEST_F(DrillDown, DaysOfAMonthOnlyWhenTheAccountMoved) {
    OpBal(kCash, 1000);
    Voucher(64, Day(4, 1), kCash, "1", {{kSales, "2", 200}});
    Voucher(64, Day(4, 3), kCash, "2", {{kRent, "1", 300}});
    const DrillList days = FillMonthList(Scope(), kCash, 4, 2024);
    EXPECT_EQ(days.title, "Daily accounts summary of April for Cash~");
    ASSERT_EQ(Texts(days), (std::vector<std::string>{"01-Apr-2024", "03-Apr-2024"}));
    EXPECT_DOUBLE_EQ(days.rows[0].dr, 1200);  // the opening counts on the year's first day
    EXPECT_DOUBLE_EQ(days.rows[0].balance, 1200);
    EXPECT_DOUBLE_EQ(days.rows[1].cr, 300);
    EXPECT_DOUBLE_EQ(days.rows[1].balance, 900);
    // The 900 carried over from April does not give May a row, yet all 31 days are counted as
    // read.
    const DrillList may = FillMonthList(Scope(), kCash, 5, 2024);
    EXPECT_TRUE(may.rows.empty());
    EXPECT_EQ(may.read, 31);
}

TEST_F(DrillDown, AVoucherLineForEachLineUnderTheHeaderOrTheLineItself) {
    const long long jv =
        Voucher(64, Day(7, 4), kCash, "1", {{kSales, "2", 10}, {kRent, "2", 20}, {kTea, "2", 30}});
    // Cash is only a line here, so this voucher adds one row with that line's 5; the 7 on tea
    // belongs to another account.
    Voucher(64, Day(7, 4), kRent, "2", {{kCash, "1", 5}, {kTea, "1", 7}});
    // A day later, so it must stay out of the list for 4 July.
    Voucher(64, Day(7, 5), kCash, "1", {{kSales, "2", 99}});
    const auto lines = FillDayList(Scope(), kCash, Day(7, 4));
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].file1Id, jv);
        EXPECT_EQ(lines[i].type, "JV");
        EXPECT_EQ(lines[i].docNo, "JV/" + std::to_string(jv));
        // Cash is debited in the header, so the three amounts stand in its debit column although
        // the lines themselves are credits.
        EXPECT_EQ(lines[i].cr, 0);
        EXPECT_EQ(lines[i].docId, 64);
    }
    EXPECT_EQ(lines[0].account, "Sales");
    EXPECT_DOUBLE_EQ(lines[1].dr, 20);
    EXPECT_EQ(lines[2].account, "Tea");
    // The account on one line of another's voucher: the header's account, the line's side.
    EXPECT_EQ(lines[3].account, "Rent");
    EXPECT_DOUBLE_EQ(lines[3].dr, 5);
    EXPECT_TRUE(FillDayList(Scope(), kIdle, Day(7, 4)).empty());
}

TEST_F(DrillDown, AYearFromMidMonthKeepsTheOpeningOutOfItsFirstMonth) {
    // A year from 15 April: the opening is no movement of April, yet every
    // month-end balance holds it; at the days level it is the first day's.
    WorkingContext& c = Ctx();
    const Date from = Day(4, 15), to = Date::FromYmd(2025, 4, 14);
    // The context is held by reference, so this changes the shared one. It gets the same year as
    // the scope, and the two must agree.
    c.dtYrFr = from;
    c.dtYrTo = to;
    DrillScope s = Scope();
    s.yearFrom = from;
    s.yearTo = to;
    OpBal(kRent, 500);
    Voucher(64, Day(4, 20), kRent, "1", {{kCash, "2", 50}});
    Voucher(64, Day(5, 2), kRent, "2", {{kCash, "1", 20}});
    // The last days of the year, in April again.
    Voucher(64, Date::FromYmd(2025, 4, 5), kRent, "1", {{kCash, "2", 7}});

    const DrillList months = FillYearList(s, kRent);
    // From 15 April to 14 April the year touches thirteen calendar months, the first and the last
    // of them only in part.
    ASSERT_EQ(months.rows.size(), 13u);
    EXPECT_EQ(months.read, 13);
    EXPECT_EQ(months.rows[0].text, "April");
    EXPECT_DOUBLE_EQ(months.rows[0].dr, 50) << "the April of the next year is not this one's";
    EXPECT_DOUBLE_EQ(months.rows[0].balance, 550);
    EXPECT_DOUBLE_EQ(months.rows[1].cr, 20);
    // May's credit of 20 takes 550 to 530, which then holds until March.
    for (int m = 1; m < 12; ++m) EXPECT_DOUBLE_EQ(months.rows[m].balance, 530) << m;
    EXPECT_EQ(months.rows[12].text, "April 2025") << "the partial month names its year";
    EXPECT_EQ(months.rows[12].year, 2025);
    EXPECT_DOUBLE_EQ(months.rows[12].dr, 7);
    EXPECT_DOUBLE_EQ(months.rows[12].balance, 537);

    const DrillList days = FillMonthList(s, kRent, 4, 2024);
    ASSERT_EQ(Texts(days), (std::vector<std::string>{"15-Apr-2024", "20-Apr-2024"}));
    // 15 April has no voucher. Its row exists because the opening of 500 counts on the year's
    // first day.
    EXPECT_DOUBLE_EQ(days.rows[0].dr, 500);
    EXPECT_DOUBLE_EQ(days.rows[1].balance, 550);

    // The groups and accounts take the year's sides with the opening in them.
    const DrillList accounts = FillActList(s, kDrillGrpB);
    ASSERT_EQ(Texts(accounts), (std::vector<std::string>{"Rent"}));
    // 500 opening + 50 + 7 from the two Aprils; the credit of 20 stays on its own side and is not
    // netted.
    EXPECT_DOUBLE_EQ(accounts.rows[0].dr, 557);
    EXPECT_DOUBLE_EQ(accounts.rows[0].cr, 20);
}

TEST_F(DrillDown, ProgressCountsWhatEachLevelReads) {
    OpBal(kRent, 500);
    std::vector<std::pair<int, int>> told;
    const DrillProgress note = [&](int value, int max, const std::string&) { told.emplace_back(value, max); };
    FillGrpList(Scope(), note);
    // All three groups are reported, counted from 1, although only one of them has an amount.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    told.clear();
    FillYearList(Scope(), kRent, note);
    ASSERT_EQ(told.size(), 12u);
    EXPECT_EQ(told.back(), std::make_pair(12, 12));
    told.clear();
    FillMonthList(Scope(), kRent, 2, 2025, note);
    // February 2025 has 28 days, and the last report reaches the maximum even with no voucher in
    // the month.
    EXPECT_EQ(told.back(), std::make_pair(28, 28));
}

}  // namespace
