// Generating a next year and carrying balances, stock and pending links into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "data/Upgrade.h"
#include "platform/db/Files.h"
#include "platform/db/Schema.h"
#include "rules/Balances.h"
#include "rules/Links.h"
#include "rules/Rates.h"
#include "rules/Stock.h"
#include "shell/Company.h"
#include "shell/UnitBoxes.h"
#include "tests/admin/YearCompany.h"

namespace fs = std::filesystem;

namespace {

using admin::CarryMode;
using admin::PeriodCheck;
using admin::RateBy;

// Runs whole generations through NextYear and checks what is left behind: the row in OldMst, the
// year file and its contents. The hooks stand in for the user's answers and catch progress lines,
// so a test can act in the middle of a run.
class Generation : public YearCompany {
protected:
    // Opens its own connection on each call and drops it on return, so the version comes from the
    // file itself and not from a connection the generation used.
    int Layout(const std::string& file) {
        db::Connection cn;
        cn.Open(co.path(file));
        return db::LayoutVersion(cn);
    }
};

TEST_F(Generation, TakesTheNextYearIdAndNameAndRefusesTheSamePeriodAgain) {
    // Another company's year holds the highest id.
    co.exec(kSys,
            "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES (12, 9, ?, ?, 'T912.sdb')",
            {Day(2020, 4, 1), Day(2021, 3, 31)});
    const admin::Generated g = NextYear();
    ASSERT_TRUE(g.ok());
    // Year ids run across all companies: the highest OldId is 12, held by company 9, so company 1
    // gets 12 + 1 = 13. The file name joins "T", the company 1 and the year 13 into T113.sdb.
    EXPECT_EQ(g.oldId, 13);
    EXPECT_EQ(g.dbName, "T113.sdb");
    EXPECT_TRUE(db::DatabaseExists(co.path("T113.sdb")));
    EXPECT_FALSE(db::DatabaseExists(co.path("T113.sdb.part")));
    EXPECT_EQ(co.value(kSys, "SELECT DbName FROM OldMst WHERE OldId = 13 AND NewId = 1 AND OldRes1 = '00'")
                  .ToString(),
              "T113.sdb");

    // The same period again finds the row just written, so the answer is a check result and not an
    // exception. The count stays at 2: the company's first year and year 13.
    const admin::Generated again = NextYear();
    EXPECT_EQ(again.period.check, PeriodCheck::Taken);
    EXPECT_EQ(Count(kSys, "SELECT COUNT(*) FROM OldMst WHERE NewId = 1"), 2);
    // A year merely overlapping refuses too, overwrite or not.
    EXPECT_EQ(NextYear({.from = Day(2025, 10, 1), .to = Day(2026, 9, 30), .overwrite = true}).period.check,
              PeriodCheck::Taken);
    // The end date lies inside the year already generated, yet the answer is Negative and not
    // Taken: an end before its start is reported ahead of any overlap.
    EXPECT_EQ(NextYear({.from = Day(2026, 4, 1), .to = Day(2026, 3, 31)}).period.check,
              PeriodCheck::Negative);

    // The new year opens like any other.
    db::Connection sys;
    sys.Open(co.path(kSys));
    // Opening the year switches the shared working context, so from here on Ctx() describes year
    // 13 and its first day is 1 April 2025.
    EXPECT_TRUE(OpenCompanyYear(1, 13, sys));
    EXPECT_EQ(Ctx().dtYrFr, Day(2025, 4, 1));
}

TEST_F(Generation, APreviousYearCarriesNothing) {
    OpBal(40, 500);
    // All three carry switches are on, so next = false alone must keep the opening balance out of
    // the generated file.
    const admin::Generated g = NextYear({.from = Day(2023, 4, 1),
                                         .to = Day(2024, 3, 31),
                                         .next = false,
                                         .carryBalances = true,
                                         .carryStock = true,
                                         .carryLinks = true});
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(Count(g.dbName, "SELECT COUNT(*) FROM OpBal"), 0);
}

TEST_F(Generation, AnUnregisteredFileIsKeptOnYesAndReplacedOnNo) {
    // The company has only year 1, so the next file will be T12.sdb. A copy put there without a
    // row in OldMst makes the generation ask keepExisting whether to use it.
    db::CopyDatabase(co.path("ZQDATF.MDB"), co.path("T12.sdb"));
    co.exec("T12.sdb", "INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (7, 1, 2, 40, 9)");
    hooks.keepExisting = [] { return true; };
    ASSERT_EQ(NextYear().dbName, "T12.sdb");
    // The marker row 7 survives only if the standing file itself became the year; a fresh copy of
    // the template would not hold it.
    EXPECT_EQ(Count("T12.sdb", "SELECT COUNT(*) FROM OpBal WHERE OpBalId = 7"), 1);

    // Removing the row frees the period for another run but does not give the id back: the next
    // year is 3, not 2 again, as the name T13.sdb below confirms.
    co.exec(kSys, "DELETE FROM OldMst WHERE OldId = 2");
    // The next year id is 3 now: its file stands unregistered too.
    db::CopyDatabase(co.path("T12.sdb"), co.path("T13.sdb"));
    hooks.keepExisting = [] { return false; };
    ASSERT_EQ(NextYear().dbName, "T13.sdb");
    // T13.sdb was copied from T12.sdb and so held row 7 as well. An empty OpBal shows that the
    // file was replaced, not reused.
    EXPECT_EQ(Count("T13.sdb", "SELECT COUNT(*) FROM OpBal"), 0);
}

TEST_F(Generation, ANameAnotherYearUsesTakesAFreeVariant) {
    // Company 12's year 3 and company 1's year 23 share the plain name.
    co.exec(kSys,
            "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES (3, 12, ?, ?, 'T123.sdb')",
            {Day(2020, 4, 1), Day(2021, 3, 31)});
    // Raises the highest year id to 22, so that company 1 gets 23 and its plain name would be "T"
    // + 1 + 23 = T123.sdb, the name company 12 has registered.
    co.exec(kSys,
            "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES (22, 9, ?, ?, 'T922.sdb')",
            {Day(2020, 4, 1), Day(2021, 3, 31)});
    int asked = 0;
    // The comma expression counts the call and then answers yes. The count must stay 0, because a
    // name registered to another year is avoided without asking; the question is only for a file
    // that no row claims.
    hooks.keepExisting = [&] { return ++asked, true; };
    const admin::Generated g = NextYear();
    EXPECT_EQ(g.oldId, 23);
    EXPECT_EQ(g.dbName, "T1_23.sdb");
    EXPECT_EQ(asked, 0);
}

TEST_F(Generation, OverwritingAnExistingYearEmptiesItsFileAndKeepsOneRow) {
    const long party = co.addAccount("Steel Traders", 5);
    const admin::Generated first = NextYear();
    co.exec(first.dbName, "INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (7, 1, ?, ?, 9)",
            {first.oldId, party});
    // Entered after the first generation, so the amount can reach the next year only through the
    // second run. Row 7 was put in the year file to show whether the old contents are cleared.
    OpBal(party, -1500.25);
    const admin::Generated g = NextYear({.overwrite = true, .carryBalances = true});
    ASSERT_TRUE(g.ok());
    // Overwriting keeps the year's id and its single row in OldMst, so the count below is still 2,
    // the current year and this one.
    EXPECT_EQ(g.oldId, first.oldId);
    EXPECT_EQ(Count(kSys, "SELECT COUNT(*) FROM OldMst WHERE NewId = 1"), 2);
    EXPECT_EQ(Count(g.dbName, "SELECT COUNT(*) FROM OpBal WHERE OpBalId = 7"), 0);
    EXPECT_DOUBLE_EQ(co.value(g.dbName, "SELECT OpAmt FROM OpBal WHERE ActId = ?", {party}).ToDouble(),
                     -1500.25);
    // The template's own rows are back.
    EXPECT_EQ(Count(g.dbName, "SELECT COUNT(*) FROM TaxDetails"), 1);
}

TEST_F(Generation, AFailingCarryLeavesNoRowAndNoFile) {
    const long def = LinkDef("Order to Bill");
    // The carry needs something pending to insert into LnkNew2, otherwise the trigger below would
    // never fire: product 50, quantity 10 at rate 5, with nothing drawn.
    Offered(Offer(def, 77, Day(2024, 6, 1), 1), 50, 10, 5, 1);
    // The trigger goes into the template because the year file does not exist yet; the new file is
    // made from the template and brings the trigger with it.
    co.exec("ZQDATF.MDB",
            "CREATE TRIGGER Refuse BEFORE INSERT ON LnkNew2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(NextYear({.carryBalances = true, .carryLinks = true}), db::Error);
    EXPECT_EQ(Count(kSys, "SELECT COUNT(*) FROM OldMst WHERE NewId = 1"), 1);
    // Neither the finished name nor the .part name may exist after the failure, and OldMst keeps
    // only the current year, so a later run starts clear.
    EXPECT_FALSE(db::DatabaseExists(co.path("T12.sdb")));
    EXPECT_FALSE(db::DatabaseExists(co.path("T12.sdb.part")));
}

TEST_F(Generation, AFailingCarryIntoAKeptFileLeavesItAsItWas) {
    const long party = co.addAccount("Steel Traders", 5);
    OpBal(party, 300);
    const long def = LinkDef("Order to Bill");
    Offered(Offer(def, 77, Day(2024, 6, 1), 1), 50, 10, 5, 1);
    db::CopyDatabase(co.path("ZQDATF.MDB"), co.path("T12.sdb"));
    co.exec("T12.sdb", "INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (7, 1, 2, ?, 9)",
            {party});
    // Here the year file already stands and will be kept, so the trigger is put into that file and
    // not into the template.
    co.exec("T12.sdb",
            "CREATE TRIGGER Refuse BEFORE INSERT ON LnkNew2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    hooks.keepExisting = [] { return true; };
    EXPECT_THROW(NextYear({.carryBalances = true, .carryLinks = true}), db::Error);
    EXPECT_TRUE(db::DatabaseExists(co.path("T12.sdb")));
    // Still 9 and not the 300 of the current year: the balances are undone together with the
    // failed links, so a kept file never ends up with only some of its carries.
    EXPECT_DOUBLE_EQ(co.value("T12.sdb", "SELECT OpAmt FROM OpBal WHERE ActId = ?", {party}).ToDouble(), 9);
    EXPECT_EQ(Count(kSys, "SELECT COUNT(*) FROM OldMst WHERE NewId = 1"), 1);
}

TEST_F(Generation, AYearGeneratedMeanwhileByAnotherDeskWins) {
    // The other desk's row lands while this run carries.
    hooks.line = [this](const std::string& text) {
        // The row is slipped in once the balances are being carried, which is after the run's
        // first look at the period. Only a second check, made when the year is registered, can
        // notice it.
        if (text == "Updating Account Balances ...")
            co.exec(kSys,
                    "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES (50, 1, ?, ?, "
                    "'T150.sdb')",
                    {Day(2025, 4, 1), Day(2026, 3, 31)});
    };
    const admin::Generated g = NextYear({.carryBalances = true});
    EXPECT_EQ(g.period.check, PeriodCheck::Taken);
    EXPECT_EQ(Count(kSys, "SELECT COUNT(*) FROM OldMst WHERE NewId = 1"), 2);
    // The run that lost removes the file it was building. The two rows left are the current year
    // and the other desk's year 50.
    EXPECT_FALSE(db::DatabaseExists(co.path("T12.sdb")));
}

TEST_F(Generation, AKeptFileOfAnEarlierLayoutIsUpgradedBeforeItsCarries) {
    std::ifstream in(fs::path(KV_SOURCE_DIR) / "tests/data/earlier/ZQDATF.MDB.sql", std::ios::binary);
    const std::string sql((std::istreambuf_iterator<char>(in)), {});
    // Builds the year file from the earlier script and stamps it with layout version 3, so the run
    // meets a file that lacks the later upgrade steps.
    db::CreateDatabase(co.path("T12.sdb"), sql, 3);
    const long party = co.addAccount("Steel Traders", 5);
    OpBal(party, 300);
    hooks.keepExisting = [] { return true; };
    ASSERT_TRUE(NextYear({.carryBalances = true}).ok());
    // The kept file must end at the last step known for the ZQDATF.MDB template, the layout a
    // newly made year has. The balance below then shows that the carry worked on the upgraded
    // tables.
    EXPECT_EQ(Layout("T12.sdb"), data::StepsOf("ZQDATF.MDB").Last());
    EXPECT_DOUBLE_EQ(co.value("T12.sdb", "SELECT OpAmt FROM OpBal WHERE ActId = ?", {party}).ToDouble(), 300);
}

TEST_F(Generation, AKeptFileOfALaterLayoutIsRefusedUntouched) {
    db::CopyDatabase(co.path("ZQDATF.MDB"), co.path("T12.sdb"));
    {
        db::Connection cn;
        cn.Open(co.path("T12.sdb"));
        // A version far above the last known step stands for a file written by a newer program. It
        // has to be refused before anything is written, so the number is read back unchanged
        // below.
        db::SetLayoutVersion(cn, 100000);
    }
    hooks.keepExisting = [] { return true; };
    EXPECT_THROW(NextYear({.carryBalances = true}), db::Error);
    EXPECT_EQ(Layout("T12.sdb"), 100000);
    EXPECT_EQ(Count(kSys, "SELECT COUNT(*) FROM OldMst WHERE NewId = 1"), 1);
}

// ---- the carries ----

class Carries : public YearCompany {
protected:
    // Generates the next year first and then opens it as the target, in that order because Target
    // needs the generated name and id. The tests call the carry functions directly, so they can
    // repeat a carry and choose its mode.
    Carries() {
        next = NextYear();
        target = Target(next);
    }
    admin::Generated next;
    admin::CarryTarget target;
};

TEST_F(Carries, BalancesGoToTwoDecimalsWithoutIncomeOrZeroAccounts) {
    const long creditor = co.addAccount("Steel Traders", 5), income = co.addAccount("Commission", 10),
               nil = co.addAccount("Petty", 4), odd = co.addAccount("Odd", 4);
    OpBal(creditor, -1500.25);
    OpBal(income, 100);
    // In binary floating point 0.30 - 0.10 - 0.20 leaves about -0.00000000000000003, not 0. The
    // carry must round to two decimals before it decides that a balance is nil, or this account
    // would count as having one.
    for (double a : {0.30, -0.10, -0.20}) OpBal(nil, a);
    OpBal(odd, 10.004);
    // Gives the year a row with automatic number 4 and the prefix in capitals. The creditor's new
    // row then gets number 5, which shows that the prefix is matched without regard to case. The
    // same row, with its 77, tests how each mode treats a nil balance.
    co.exec(next.dbName,
            "INSERT INTO OpBal (OpBalId, NewId, OldId, DocPref, DocNo, ActId, OpAmt) VALUES (900, 1, ?, "
            "'AUTO', 4, "
            "?, 77)",
            {next.oldId, nil});
    admin::CarryActBal(admin::ContextCarrySource(), target, CarryMode::Generate);

    db::Recordset rs;
    rs.Open(target.cn, "SELECT OpAmt, DocPref, DocNo, DocDate, ActGrpId FROM OpBal WHERE ActId = ?",
            {creditor});
    ASSERT_FALSE(rs.Eof());
    EXPECT_DOUBLE_EQ(rs[0].ToDouble(), -1500.25);
    EXPECT_EQ(rs[1].ToString(), "Auto");
    EXPECT_EQ(rs[2].ToLong(), 5);  // after the automatic numbers the year has
    EXPECT_EQ(rs[3].ToDate(), Day(2025, 4, 1));
    EXPECT_EQ(rs[4].ToLong(), 5);
    EXPECT_EQ(Count(next.dbName, "SELECT COUNT(*) FROM OpBal WHERE ActId = ?", {income}), 0);
    // A row already there keeps its amount when the balance is nil.
    EXPECT_DOUBLE_EQ(co.value(next.dbName, "SELECT OpAmt FROM OpBal WHERE ActId = ?", {nil}).ToDouble(), 77);
    EXPECT_DOUBLE_EQ(co.value(next.dbName, "SELECT OpAmt FROM OpBal WHERE ActId = ?", {odd}).ToDouble(),
                     10.00);

    // The update: a nil balance removes the row, a figure is rounded.
    OpBal(odd, 1224.563);
    // The account now stands at 10.004 + 1224.563 = 1234.567, which rounds to 1234.57. Rounding
    // each entry first would give 10.00 + 1224.56 = 1234.56, so the sum has to be rounded, not its
    // parts.
    admin::CarryActBal(admin::ContextCarrySource(), target, CarryMode::Update);
    EXPECT_EQ(Count(next.dbName, "SELECT COUNT(*) FROM OpBal WHERE ActId = ?", {nil}), 0);
    EXPECT_DOUBLE_EQ(co.value(next.dbName, "SELECT OpAmt FROM OpBal WHERE ActId = ?", {odd}).ToDouble(),
                     1234.57);
}

TEST_F(Carries, StockTakesTheChosenRateOrFallsBackToTheOpeningRate) {
    const long never = co.addProduct("Never bought"), bare = co.addProduct("No opening"),
               negative = co.addProduct("Oversold"), zeroQty = co.addProduct("Zero purchase"),
               bought = co.addProduct("Bought"), service = co.addProduct("Service");
    // A product with PrdNoCtrl '1' is left out of the stock carry, even though it gets an opening
    // quantity of 5 below.
    co.exec(kMst, "UPDATE PrdMst SET PrdNoCtrl = '1' WHERE PrdId = ?", {service});
    OpStk(never, 10, 7.5);
    Moved(1, Day(2024, 5, 1), bare, 10);
    Moved(2, Day(2024, 5, 1), negative, 5);
    OpStk(zeroQty, 4, 3);
    // A purchase with quantity 0 but rate 9 separates two rules: RevisedPurchase passes over it
    // and falls back to the opening rate 3, while LastPurchase takes its 9, as the update at the
    // end shows.
    Moved(1, Day(2024, 6, 1), zeroQty, 0, 9);
    Moved(1, Day(2024, 6, 1), bought, 10.004, 12);
    Moved(2, Day(2024, 7, 1), bought, 2, 20);
    OpStk(service, 5, 1);

    struct Case {
        RateBy rate;
        long prd;
        double expected;
    };
    // Purchase rates fall back to the opening rate when there was no purchase: "Never bought"
    // gives 7.5. The sales rate has no such fallback, so the same product gives 0. "Bought" gives
    // 12 or 20 depending on the side asked for.
    const Case cases[] = {
        {RateBy::LastPurchase, never, 7.5},    {RateBy::LastPurchase, bare, 0},
        {RateBy::LastSales, never, 0},         {RateBy::LastPurchase, bought, 12},
        {RateBy::LastSales, bought, 20},       {RateBy::RevisedPurchase, zeroQty, 3},
        {RateBy::RevisedPurchase, bought, 12}, {RateBy::MasterPurchase, never, 7.5},
    };
    for (const Case& c : cases) {
        // Empties the table before each case, so the rate read back was written by this case's
        // rule and is not left from the one before.
        co.exec(next.dbName, "DELETE FROM OpStk");
        admin::CarryPrdStk(admin::ContextCarrySource(), target, CarryMode::Generate, c.rate);
        EXPECT_DOUBLE_EQ(co.value(next.dbName, "SELECT Rate FROM OpStk WHERE PrdId = ?", {c.prd}).ToDouble(),
                         c.expected)
            << static_cast<int>(c.rate) << " " << c.prd;
    }
    // "Oversold" has 5 out and nothing in, a stock of -5, and gets no opening row; neither does
    // the product excluded by PrdNoCtrl.
    EXPECT_EQ(Count(next.dbName, "SELECT COUNT(*) FROM OpStk WHERE PrdId IN (?, ?)", {negative, service}), 0);
    db::Recordset rs;
    rs.Open(target.cn, "SELECT Qty, DocId, RefId, SrNo FROM OpStk WHERE PrdId = ?", {bought});
    EXPECT_DOUBLE_EQ(rs[0].ToDouble(), 8.0);  // 10.004 - 2, to two decimals
    EXPECT_EQ(rs[1].ToLong(), 85);
    EXPECT_EQ(rs[2].ToLong(), 1);

    // The update removes the row of a product whose stock is gone, and
    // rewrites each kept row with its own figures.
    Moved(2, Day(2024, 8, 1), never, 10);
    rs.Close();
    // Puts wrong figures and a remark into both rows, so a row the update merely left alone would
    // show. Update clears the typed remark along with the figures.
    co.exec(next.dbName, "UPDATE OpStk SET Qty = 1, Rate = 1, Rmk = 'typed' WHERE PrdId IN (?, ?)",
            {bought, zeroQty});
    admin::CarryPrdStk(admin::ContextCarrySource(), target, CarryMode::Update, RateBy::LastPurchase);
    EXPECT_EQ(Count(next.dbName, "SELECT COUNT(*) FROM OpStk WHERE PrdId = ?", {never}), 0);
    for (const auto& [prd, qty, rate] : {std::tuple{bought, 8.0, 12.0}, std::tuple{zeroQty, 4.0, 9.0}}) {
        rs.Open(target.cn, "SELECT Qty, Rate, Rmk, DocId FROM OpStk WHERE PrdId = ?", {prd});
        ASSERT_FALSE(rs.Eof()) << prd;
        EXPECT_DOUBLE_EQ(rs[0].ToDouble(), qty) << prd;
        EXPECT_DOUBLE_EQ(rs[1].ToDouble(), rate) << prd;
        EXPECT_EQ(rs[2].ToString(), "") << prd;
        EXPECT_EQ(rs[3].ToLong(), 85) << prd;
    }
}

// The carries compute all accounts or products in one pass, while other rules work out one at a
// time. Both must agree, so a change to one form has to be made in the other too.
TEST_F(Carries, SetFormsGiveWhatTheSingleRulesGive) {
    const long a = co.addProduct("A"), b = co.addProduct("B"), p = co.addAccount("Party", 4);
    OpStk(a, 3, 2);
    Moved(1, Day(2024, 5, 1), a, 4, 6);
    Moved(2, Day(2024, 6, 1), a, 1, 8);
    // Dated on the last day of the year, so both forms must include the closing date itself. B has
    // no sale either, which tests a product without a sales rate.
    Moved(1, Day(2025, 3, 31), b, 2, 9);
    OpBal(p, 12.5);
    const admin::CarrySource src = admin::ContextCarrySource();
    const auto& c = Ctx();
    const auto bals = GetActBals(c.dtYrTo, "CL", c.cnTrn, 1, 1);
    // The set leaves out accounts that have no figure, so a missing key is read as 0, the value
    // the single rule gives. The rate maps below are read in the same way.
    for (const long act : admin::CarriedAccounts(src))
        EXPECT_DOUBLE_EQ(bals.count(act) ? bals.at(act) : 0, GetActBal(act, c.dtYrTo, "CL", c.cnTrn, 1, 1));
    const std::vector<std::int64_t> prds{a, b};
    const auto purchase = admin::CarryRates(src, RateBy::LastPurchase, CarryMode::Generate, prds);
    const auto sales = admin::CarryRates(src, RateBy::LastSales, CarryMode::Generate, prds);
    const auto revised = admin::RevisedPurchaseRates(src, c.dtYrTo, CarryMode::Update);
    for (const long prd : {a, b}) {
        EXPECT_DOUBLE_EQ(
            purchase.count(prd) ? purchase.at(prd) : 0,
            GetValRate(c.cnTrn, c.dtYrTo, prd, admin::PurchaseKinds(), "Tns", "Pur", ShowNotice));
        EXPECT_DOUBLE_EQ(sales.count(prd) ? sales.at(prd) : 0,
                         GetValRate(c.cnTrn, c.dtYrTo, prd, admin::SalesKinds(), "Tns", "Sal", ShowNotice));
        EXPECT_DOUBLE_EQ(revised.count(prd) ? revised.at(prd) : 0,
                         admin::GetRevPurRate(src, prd, c.dtYrTo, CarryMode::Update));
    }
    EXPECT_DOUBLE_EQ(admin::GetOpRate(src, a), 2);
}

TEST_F(Carries, RevisedRateReadsTheFooterRates) {
    const long prd = co.addProduct("Rod");
    Moved(1, Day(2024, 5, 1), prd, 10, 100);  // net 1000
    co.exec(
        kTrn,
        "UPDATE SP SET DiscRate = 10, STaxRate = 4, TOTVal = 2, AddOthRate = 1, LessOthRate = 3, SurVal = 5 "
        "WHERE SPId = ?",
        {docKey});
    const admin::CarrySource src = admin::ContextCarrySource();
    // The result agrees with reading the footer columns as percentages of the net 1000: 1000 - 100
    // + 40 + 20 + 10 - 30 = 940, or 94 for each of the 10 units. Update also counts SurVal, 50
    // more, which gives 990 and 99 a unit.
    EXPECT_DOUBLE_EQ(admin::GetRevPurRate(src, prd, Ctx().dtYrTo, CarryMode::Generate), 94.0);
    EXPECT_DOUBLE_EQ(admin::GetRevPurRate(src, prd, Ctx().dtYrTo, CarryMode::Update), 99.0);
}

TEST_F(Carries, PendingOffersGoOverAndFollowLaterDraws) {
    const long def = LinkDef("Order to Bill");
    const long offer = Offer(def, 77, Day(2024, 6, 1), 1);
    Offered(offer, 50, 10, 5, 1);
    // The document type is written in small letters with a trailing blank and must still match
    // "SO". It is the only draw that counts, so 10 - 4 = 6 stays pending.
    Drawn(def, 77, "so ", Day(2024, 7, 1), 50, 4);
    Drawn(def, 77, "SO", Day(2024, 5, 1), 50, 3);  // before the offer: not counted
    LinkYears years(Ctx().cnSys, Ctx().cnTrn);
    EXPECT_DOUBLE_EQ(admin::PendingOffers(admin::ContextCarrySource()).at(offer).at(50),
                     GetLinkQty(def, 1, 1, "SO", 77, 5, "SO", 1, Day(2024, 6, 1), 40, 50, years));

    const auto carry = [&] { admin::CarryLinks(admin::ContextCarrySource(), target, CarryMode::Generate); };
    carry();
    db::Recordset h;
    h.Open(target.cn, "SELECT OldId, TrnId, DocNo, Carried, LnkNew1Id FROM LnkNew1");
    ASSERT_FALSE(h.Eof());
    // The header keeps the id of the year the offer was made in, 1, and not the id of the year it
    // is carried into; Carried marks it as brought over.
    EXPECT_EQ(h[0].ToLong(), 1);
    EXPECT_EQ(h[1].ToLong(), 77);
    EXPECT_EQ(h[2].ToLong(), 1);
    EXPECT_EQ(h[3].ToLong(), 1);
    db::Recordset l;
    l.Open(target.cn, "SELECT Qty, Rate, Amt, SrNo, LnkNew2Ext FROM LnkNew2");
    ASSERT_FALSE(l.Eof());
    // Only the pending 6 goes over, at the offer's rate 5, and the amount is worked out again as 6
    // x 5 = 30 instead of being copied from the full quantity of 10.
    EXPECT_DOUBLE_EQ(l[0].ToDouble(), 6);
    EXPECT_DOUBLE_EQ(l[1].ToDouble(), 5);
    EXPECT_DOUBLE_EQ(l[2].ToDouble(), 30);
    EXPECT_EQ(l[4].ToString(), "x");

    // Joins every field of every line, keys included, so the comparison after the second carry
    // also fails if a line was deleted and added again under a new key.
    const auto dump = [&] {
        std::string s;
        db::Recordset rs;
        for (rs.Open(target.cn, "SELECT * FROM LnkNew2 ORDER BY LnkNew2Id"); !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i) s += rs.Get(i).ToString() + "|";
        return s;
    };
    const std::string before = dump();
    carry();
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(Count(next.dbName, "SELECT COUNT(*) FROM LnkNew1"), 1);

    // Draws the last 6, so 10 - 4 - 6 = 0 is pending. The next carry must remove the line it wrote
    // earlier and then the header, which has no lines left.
    Drawn(def, 77, "SO", Day(2024, 8, 1), 50, 6);
    carry();
    EXPECT_EQ(Count(next.dbName, "SELECT COUNT(*) FROM LnkNew2"), 0);
    EXPECT_EQ(Count(next.dbName, "SELECT COUNT(*) FROM LnkNew1"), 0);
}

TEST_F(Carries, AllPendingProductsOfAnOfferAreNumberedInTurn) {
    const long def = LinkDef("Order to Bill");
    const long offer = Offer(def, 78, Day(2024, 6, 1), 2);
    Offered(offer, 61, 1, 1, 1);
    Offered(offer, 62, 2, 1, 2);
    Offered(offer, 63, 3, 1, 3);
    admin::CarryLinks(admin::ContextCarrySource(), target, CarryMode::Update);
    db::Recordset rs;
    std::string order;
    for (rs.Open(target.cn, "SELECT PrdId, SrNo FROM LnkNew2 ORDER BY SrNo"); !rs.Eof(); rs.MoveNext())
        order += rs[0].ToString() + ":" + rs[1].ToString() + " ";
    EXPECT_EQ(order, "61:1 62:2 63:3 ");
}

// Two offers of one base share their next-year header: the later one by
// number rewrites the line the earlier one added in the same run.
TEST_F(Carries, TwoOffersOfOneBaseShareTheirNextYearHeaderAndLine) {
    const long def = LinkDef("Order to Bill");
    // The offer numbered 2 is stored before the one numbered 1, so taking them in stored order
    // would give a different result from taking them by number.
    Offered(Offer(def, 79, Day(2024, 6, 1), 2), 64, 3, 7, 1);
    Offered(Offer(def, 79, Day(2024, 6, 1), 1), 64, 5, 6, 1);
    admin::CarryLinks(admin::ContextCarrySource(), target, CarryMode::Generate);
    EXPECT_EQ(Count(next.dbName, "SELECT COUNT(*) FROM LnkNew1"), 1);
    db::Recordset rs;
    std::string lines;
    for (rs.Open(target.cn, "SELECT PrdId, SrNo, Qty, Rate FROM LnkNew2"); !rs.Eof(); rs.MoveNext())
        lines += rs[0].ToString() + " " + rs[1].ToString() + " " + rs[2].ToString() + " " + rs[3].ToString() +
                 "; ";
    // Offer 1 adds the line with 5 at 6, then offer 2 rewrites it to 3 at 7. The quantity is 3 and
    // not 5 + 3 = 8, because a second offer of the same base replaces the figures.
    EXPECT_EQ(lines, "64 1 3 7; ");
}

// One run that drops, rewrites and adds: the new rows' keys come as one block
// above every key the file gave before, in the order the rows were decided;
// a product on two lines of an offer goes over once, with both quantities.
TEST_F(Carries, ALinkRunTakesItsNewKeysAsOneBlockAboveTheMarks) {
    const long def = LinkDef("Order to Bill");
    const long first = Offer(def, 80, Day(2024, 6, 1), 1);
    Offered(first, 71, 5, 2, 1);
    Offered(first, 72, 5, 3, 2);
    const auto carry = [&] { admin::CarryLinks(admin::ContextCarrySource(), target, CarryMode::Update); };
    carry();
    // Count returns the single number the query gives, here the key of product 72's line, which
    // must be the same after the second run.
    const auto kept = Count(next.dbName, "SELECT LnkNew2Id FROM LnkNew2 WHERE PrdId = 72");

    // Product 71 is drawn in full, 5 of 5, so its line is dropped. Product 72 has 5 - 2 = 3 left,
    // so its line is rewritten in place.
    Drawn(def, 80, "SO", Day(2024, 7, 1), 71, 5);
    Drawn(def, 80, "SO", Day(2024, 7, 1), 72, 2);
    const long second = Offer(def, 81, Day(2024, 8, 1), 2);
    Offered(second, 73, 2, 4, 1);
    Offered(second, 74, 1, 5, 2);
    Offered(second, 73, 3, 9, 3);
    // Lifts the last key given to 100 in both tables, well above the keys in use, so new rows must
    // start at 101. The conflict clause covers a table that already has its mark.
    for (const char* table : {"LnkNew1", "LnkNew2"})
        target.cn.Execute(
            "INSERT INTO KeyMarks (TblName, LastId) VALUES (?, 100) ON CONFLICT (TblName) DO UPDATE SET "
            "LastId "
            "= excluded.LastId",
            {table});
    carry();

    db::Recordset rs;
    std::string lines;
    for (rs.Open(target.cn,
                 "SELECT LnkNew2Id, LnkNew1Id, PrdId, SrNo, Qty, Rate FROM LnkNew2 ORDER BY LnkNew2Id");
         !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < 6; ++i) lines += rs[i].ToString() + (i < 5 ? " " : "; ");
    const auto firstHeader = Count(next.dbName, "SELECT LnkNew1Id FROM LnkNew1 WHERE TrnId = 80");
    EXPECT_EQ(lines, std::to_string(kept) + " " + std::to_string(firstHeader) +
                         " 72 2 3 3; 101 101 73 1 5 4; 102 101 74 2 1 5; ");
    EXPECT_EQ(Count(next.dbName, "SELECT LnkNew1Id FROM LnkNew1 WHERE TrnId = 81"), 101);
    // The marks move up by exactly the rows added, two lines and one header, so the next run
    // continues from 103 and 102.
    EXPECT_EQ(Count(next.dbName, "SELECT LastId FROM KeyMarks WHERE TblName = 'LnkNew2'"), 102);
    EXPECT_EQ(Count(next.dbName, "SELECT LastId FROM KeyMarks WHERE TblName = 'LnkNew1'"), 101);
}

}  // namespace
