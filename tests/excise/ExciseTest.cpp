// The excise openings at a date, the openings entered by hand and the party-wise MRP percentages.
#include <gtest/gtest.h>

#include <array>

#include "excise/PartyExcise.h"
#include "shell/UnitBoxes.h"
#include "tests/excise/ExciseCompany.h"

using excise::GetExOpBal;

namespace {

// The company is used as ExciseCompany sets it up; a test enters its own Ex1 and PLA rows and asks
// for the opening at chosen dates.
class ExciseOpenings : public ExciseCompany {};

TEST_F(ExciseOpenings, ExciseOpeningCountsPurchasesAndConsideredSalesBeforeTheDate) {
    // After the flag come the ET and HE amounts. On 1 May the purchase less the considered sale
    // gives 100 - 30 = 70, 10 - 3 = 7 and 1 - 0.3 = 0.7.
    Ex1(1, 170, Day(4, 10), 100, "1", 10, 1);
    Ex1(2, 165, Day(4, 12), 30, "1", 3, 0.3);
    // Neither "2" nor a blank flag makes a sale considered, so these two must not lower the
    // opening.
    Ex1(3, 165, Day(4, 13), 40, "2");
    Ex1(4, 165, Day(4, 14), 50, "");
    Ex1(5, 170, Day(5, 1), 999, "");  // the day itself is no part of the opening
    Ex1(6, 226, Day(4, 20), 7, "");   // debit entries are not counted
    const auto& db = Ctx().cnTrn;
    // The three heads read at once give each head's own figure.
    const auto allAtOnceAlike = [&](const kv::Date& d) {
        // The array is in the order EX, ET, HEC and is compared exactly, without a tolerance: both
        // ways have to reach the very same double.
        const std::array<double, 3> single = {GetExOpBal(db, Year(), d, "EX", ShowNotice),
                                              GetExOpBal(db, Year(), d, "ET", ShowNotice),
                                              GetExOpBal(db, Year(), d, "HEC", ShowNotice)};
        EXPECT_EQ(excise::GetExOpBals(db, Year(), d, ShowNotice), single) << d.ToIso();
    };
    // The dates cover the year start, a day with an entry of its own, and the day of the 999
    // purchase with the day after it.
    for (const kv::Date& d : {Day(4, 1), Day(4, 13), Day(5, 1), Day(5, 2)}) allAtOnceAlike(d);
    // No openings row: from the year start, from 0.
    EXPECT_DOUBLE_EQ(GetExOpBal(db, Year(), Day(5, 1), "EX", ShowNotice), 70);
    // The head's code is taken in either case and with blanks around it. HE, tried below, is not a
    // code: the third head is HEC, and an unknown code gives 0.
    EXPECT_DOUBLE_EQ(GetExOpBal(db, Year(), Day(5, 1), "ex ", ShowNotice), 70);
    EXPECT_DOUBLE_EQ(GetExOpBal(db, Year(), Day(5, 1), "ET", ShowNotice), 7);
    EXPECT_NEAR(GetExOpBal(db, Year(), Day(5, 1), "hec", ShowNotice), 0.7, 1e-9);
    EXPECT_DOUBLE_EQ(GetExOpBal(db, Year(), Day(5, 1), "HE", ShowNotice), 0);

    // With the openings from the 11th: what came before is in them.
    co.exec(
        kTrn,
        "INSERT INTO ExOpBal (ExOpBalId, NewId, OldId, OpDate, ExAmt, ETAmt, HECessAmt) VALUES (1, ?, ?, ?, "
        "500, 50, NULL)",
        {Ctx().intNewId, Ctx().intOldId, Day(4, 11)});
    // On the opening date, and even on a date before it, the entered 500 is the answer. For 1 May
    // the purchase of the 10th is skipped as already contained, and the sale of the 12th gives 500
    // - 30 = 470.
    EXPECT_DOUBLE_EQ(GetExOpBal(db, Year(), Day(4, 11), "EX", ShowNotice), 500);
    EXPECT_DOUBLE_EQ(GetExOpBal(db, Year(), Day(4, 1), "EX", ShowNotice), 500);
    EXPECT_DOUBLE_EQ(GetExOpBal(db, Year(), Day(5, 1), "EX", ShowNotice), 470);
    // A Null HE cess opening counts 0.
    EXPECT_NEAR(GetExOpBal(db, Year(), Day(5, 1), "HEC", ShowNotice), -0.3, 1e-9);
    for (const kv::Date& d : {Day(4, 1), Day(4, 11), Day(4, 13), Day(5, 2)}) allAtOnceAlike(d);
}

TEST_F(ExciseOpenings, PlaAndCenvatOpeningsAreBalancesBeforeTheDate) {
    // The last two arguments are credit and debit. Before 1 May that makes 1000 - 400 = 600; the
    // 50 of the day itself stays out.
    Pla(1, Day(4, 5), 1000, 0);
    Pla(2, Day(4, 6), 0, 400);
    Pla(3, Day(5, 1), 50, 0);
    const auto& db = Ctx().cnTrn;
    EXPECT_DOUBLE_EQ(excise::GetPLAOp(db, Year(), 1, Day(5, 1), ShowNotice), 600);
    EXPECT_DOUBLE_EQ(excise::GetPLAOp(db, Year(), 1, Ctx().dtYrFr, ShowNotice), 0);
    // Head numbers 2 and 4 both give 0 here.
    EXPECT_DOUBLE_EQ(excise::GetPLAOp(db, Year(), 2, Day(5, 1), ShowNotice), 0);
    EXPECT_DOUBLE_EQ(excise::GetPLAOp(db, Year(), 4, Day(5, 1), ShowNotice), 0);

    // For the CENVAT opening 225 adds and 226 takes away, whatever the blank flag: 300 - 100 =
    // 200. The entry of 1 May itself is not counted.
    Ex1(1, 225, Day(4, 5), 300, "");
    Ex1(2, 226, Day(4, 6), 100, "");
    Ex1(3, 226, Day(5, 1), 100, "");
    EXPECT_DOUBLE_EQ(excise::GetCenvatOp(db, Year(), 1, Day(5, 1), ShowNotice), 200);
    EXPECT_DOUBLE_EQ(excise::GetCenvatOp(db, Year(), 0, Day(5, 1), ShowNotice), 0);
}

TEST_F(ExciseOpenings, OpeningsSavedTwiceKeepOneRow) {
    auto& db = Ctx().cnTrn;
    EXPECT_FALSE(excise::LoadExOpBal(db, Year()));
    // The first save makes row 1. The second has another date and amounts, a negative one among
    // them, and must rewrite that row instead of adding one.
    EXPECT_EQ(excise::SaveExOpBal(db, Year(), {Day(4, 1), 100, 10, 1}).ExOpBalId, 1);
    excise::SaveExOpBal(db, Year(), {Day(4, 2), -5, 0, 0});
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM ExOpBal"), 1);
    const auto row = excise::LoadExOpBal(db, Year());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ExOpBalId, 1);
    EXPECT_DOUBLE_EQ(row->ExAmt, -5);
    EXPECT_EQ(row->OpDate, Day(4, 2));
}

class PartyPercents : public ExciseCompany {
protected:
    // Both parties belong to group 60, the group At asks for.
    PartyPercents() {
        co.exec(
            kMst,
            "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, OldId, NewID) VALUES (60, "
            "'Dealers', 'ASST', 'DLR', 0, ?)",
            {Ctx().intNewId});
        alpha = co.addAccount("Alpha Traders", 60);
        beta = co.addAccount("Beta Stores", 60);
    }
    void Define(long id, long act, const kv::Date& d, double per) {
        co.exec(
            kMst,
            "INSERT INTO PrtyWEx (PrtyWExId, NewId, LocId, DefDate, ActId, MRPPer) VALUES (?, ?, 0, ?, ?, ?)",
            {id, Ctx().intNewId, d, act, per});
    }
    // A party without a definition is still listed, with 0. A party that isn't listed therefore
    // fails the test and gives -1, so that it can't pass for a real percentage.
    double At(long act, const kv::Date& d) {
        for (const auto& p : excise::PartyPercents(Ctx().cnMst, Ctx().intNewId, 0, 60, d))
            if (p.actId == act) return p.per;
        ADD_FAILURE() << "no party " << act;
        return -1;
    }
    // The result is the number of definitions stored. An error reported through the callback fails
    // the test.
    int Save(const kv::Date& d, std::vector<excise::PartyPercent> parties) {
        return excise::SavePartyPercents(Ctx().cnMst, Ctx().intNewId, 0, d, parties,
                                         [](const std::exception& e) { ADD_FAILURE() << e.what(); });
    }
    long alpha = 0, beta = 0;
};

TEST_F(PartyPercents, InForceIsTheLatestDefinitionOnOrBeforeTheDate) {
    // A definition holds from its own date until the next one: 10 through 31 May, 12 from 1 June.
    Define(1, alpha, Day(4, 1), 10);
    Define(2, alpha, Day(6, 1), 12);
    EXPECT_DOUBLE_EQ(At(alpha, Day(5, 31)), 10);
    EXPECT_DOUBLE_EQ(At(alpha, Day(6, 1)), 12);
    EXPECT_DOUBLE_EQ(At(beta, Day(6, 1)), 0);
    // Two of one date: the later saved.
    Define(3, alpha, Day(7, 1), 14);
    // The later row has the lower percentage, so taking the highest of the day instead of the last
    // saved would be noticed.
    Define(4, alpha, Day(7, 1), 13);
    EXPECT_DOUBLE_EQ(At(alpha, Day(7, 1)), 13);
    // Dates come in ascending order, and 1 July comes once although two rows have it.
    const auto dates = excise::DefinitionDates(Ctx().cnMst, Ctx().intNewId, 0);
    EXPECT_EQ(dates, (std::vector<kv::Date>{Day(4, 1), Day(6, 1), Day(7, 1)}));
}

TEST_F(PartyPercents, SaveStoresOnlyChangesAgainstTheDefinitionInForce) {
    Define(1, alpha, Day(4, 1), 10);
    Define(2, alpha, Day(6, 1), 12);
    // Unchanged: nothing for alpha; beta without a definition gets one of 0.
    EXPECT_EQ(Save(Day(6, 15), {{alpha, "", 12, true}, {beta, "", 0, false}}), 1);
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM PrtyWEx WHERE ActId = ? AND MRPPer = 0", {beta}), 1);
    // Saving the same again, with beta now marked as having a definition, stores nothing.
    EXPECT_EQ(Save(Day(6, 15), {{alpha, "", 12, true}, {beta, "", 0, true}}), 0);
    // Back to an older percentage is a change.
    EXPECT_EQ(Save(Day(7, 1), {{alpha, "", 10, true}}), 1);
    // The change is dated 1 July and must leave the 12 in force on the day before.
    EXPECT_DOUBLE_EQ(At(alpha, Day(7, 1)), 10);
    EXPECT_DOUBLE_EQ(At(alpha, Day(6, 30)), 12);
    // A second change at one date: the later is in force.
    EXPECT_EQ(Save(Day(7, 1), {{alpha, "", 11, true}}), 1);
    EXPECT_DOUBLE_EQ(At(alpha, Day(7, 1)), 11);
    // The two defined, beta's 0 and alpha's 10 and 11 make five, each with an id of its own.
    EXPECT_EQ(co.count(kMst, "SELECT count(DISTINCT PrtyWExId) FROM PrtyWEx"), 5);
}

}  // namespace
