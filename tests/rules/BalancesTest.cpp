/*
 * Checks account and group balances, and debit and credit side totals, against a year database
 * that each test fills row by row. The fixture's helpers insert opening balances and vouchers, and
 * the tests query them over the same cnTrn connection with the year ids 1 and 1. The first three
 * tests pin exact figures for single accounts and groups. The two set-form tests take their
 * expected values from those single functions, so they lean on the first three. The last test
 * settles which rows make an account count as used.
 */
#include "rules/Balances.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rules/Accounts.h"
#include "tests/rules/OpenYear.h"

using kv::Date;

namespace {

class Balances : public OpenYear {
protected:
    // kGrp is the default group of an opening balance and the group of every voucher header,
    // whatever account that header names.
    static constexpr std::int64_t kAct = 40, kGrp = 9;

    struct Line {
        std::int64_t actId, grpId;
        std::string_view effect;
        double amt;
    };

    // The sign of the amount carries the side: an opening of -300 is expected below as 300 on the
    // CR side. Calling this twice for one account leaves two rows, which the side totals keep
    // apart.
    void OpBal(std::int64_t actId, double amt, std::int64_t grpId = kGrp) {
        cnTrn.Execute(
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt, ActGrpId) VALUES "
            "(?, 1, 1, '1', ?, ?, ?)",
            {next++, static_cast<long long>(actId), amt, static_cast<long long>(grpId)});
    }
    // A voucher: the header posts the whole amount to one account, each line
    // its own amount to another, each by its own effect.
    void Voucher(const Date& date, std::int64_t actId, std::string_view effect, double amt,
                 const std::vector<Line>& lines, const char* status = "1", int oldId = 1) {
        // The id is kept because the lines draw their own ids from the same counter and still have
        // to point back to this header.
        const long long file1 = next++;
        cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocDate, GrpId, ActId, ActEffect, "
            "DocAmt) VALUES (?, '69', 1, ?, ?, ?, ?, ?, ?, ?)",
            {file1, oldId, status, date, kGrp, static_cast<long long>(actId), effect, amt});
        // An empty list leaves the header posting alone, so a test can move one account without a
        // counterpart.
        for (const auto& l : lines)
            cnTrn.Execute(
                "INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt) VALUES "
                "(?, ?, ?, ?, ?, ?)",
                {next++, file1, static_cast<long long>(l.grpId), static_cast<long long>(l.actId), l.effect,
                 l.amt});
    }

    // One counter numbers the OpBal, File1 and File2 rows alike, so no id repeats within a test.
    // It stays far below 9999, the header id that one test needs to be absent.
    long long next = 1;
};

TEST_F(Balances, OpeningBalanceAndVouchersUpToTheDay) {
    OpBal(kAct, 500);
    Voucher(Day(6, 10), kAct, ActEffect::Debit, 200, {{41, 5, ActEffect::Credit, 200}});
    // "OP" stops before the given day, so the voucher of 10 June is left out; "CL" on the next
    // line includes it: 500 + 200 = 700.
    EXPECT_EQ(GetActBal(kAct, Day(6, 10), "OP", cnTrn, 1, 1), 500);
    EXPECT_EQ(GetActBal(kAct, Day(6, 10), "CL", cnTrn, 1, 1), 700);
    // The opening of 11 June equals the closing of 10 June, and the kind is read without regard to
    // case.
    EXPECT_EQ(GetActBal(kAct, Day(6, 11), "op", cnTrn, 1, 1), 700);
    EXPECT_EQ(GetActBal(kAct, Day(4, 1), "CL", cnTrn, 1, 1), 500);
    // Account 41 has no opening row. Its balance comes from the voucher line alone, and a credit
    // counts as negative.
    EXPECT_EQ(GetActBal(41, Day(3, 31), "CL", cnTrn, 1, 1), -200);
    // Any other kind takes the whole year whatever the date.
    EXPECT_EQ(GetActBal(kAct, Day(4, 1), "", cnTrn, 1, 1), 700);
    EXPECT_EQ(GetActBal(99, Day(3, 31), "CL", cnTrn, 1, 1), 0);

    // A time of day, any status; another year's voucher stays out.
    Voucher(Date::FromYmd(2024, 6, 10, 18, 0), kAct, ActEffect::Credit, 50, {}, "2");
    // OldId 2 puts this voucher outside the year asked for. If it were counted, the closing below
    // would be 1650.
    Voucher(Day(6, 10), kAct, ActEffect::Debit, 1000, {}, "1", 2);
    // 700 - 50 = 650. The credit is stamped 18:00, so the closing bound has to cover the whole day
    // and not stop at its midnight.
    EXPECT_EQ(GetActBal(kAct, Day(6, 10), "CL", cnTrn, 1, 1), 650);
}

TEST_F(Balances, HeaderAndLineOfOneAccountCountOnEachSide) {
    // A journal whose header debits the account and whose line credits it.
    Voucher(Day(5, 5), kAct, ActEffect::Debit, 100,
            {{kAct, kGrp, ActEffect::Credit, 30}, {42, 6, ActEffect::Credit, 70}});
    // The sides are not netted against each other: the account shows 100 debit and 30 credit,
    // while its balance further down is 100 - 30 = 70.
    EXPECT_EQ(GetActDrCr(kAct, Day(5, 1), Day(5, 31), "DR", cnTrn, 1, 1, kDrCrPeriod), 100);
    EXPECT_EQ(GetActDrCr(kAct, Day(5, 1), Day(5, 31), "CR", cnTrn, 1, 1, kDrCrPeriod), 30);
    EXPECT_EQ(GetActBal(kAct, Day(3, 31), "CL", cnTrn, 1, 1), 70);
    // The group sums the header and the line of its own columns.
    EXPECT_EQ(GetGrpBal(kGrp, Day(3, 31), "CL", cnTrn, 1, 1), 70);
    // Group 6 appears only on the second line, so that credit of 70 is its whole balance.
    EXPECT_EQ(GetGrpBal(6, Day(3, 31), "CL", cnTrn, 1, 1), -70);
    EXPECT_EQ(GetGrpDrCr(kGrp, Day(5, 1), Day(5, 31), "CR", cnTrn, 1, 1, kDrCrPeriod), 30);
}

TEST_F(Balances, SideTotalsTakeTheOpeningOnlyFromTheYearsFirstDay) {
    OpBal(kAct, -300);
    OpBal(43, 250, 8);
    // Two opening rows of opposite sign for one account. Each goes to its own side, giving 250 DR
    // and 50 CR, not a net 200 DR.
    OpBal(43, -50, 8);
    struct Case {
        std::int64_t actId;
        Date from;
        const char* side;
        int mode;
        double total;
    };
    // Status "2" here and the default "1" below: both credits are expected in the totals.
    Voucher(Day(6, 3), kAct, ActEffect::Credit, 20, {}, "2");
    Voucher(Day(7, 3), kAct, ActEffect::Credit, 5, {});
    // The first row is 300 + 20 + 5 = 325. Starting one day later drops the opening and leaves 25,
    // and starting in August leaves nothing. Month mode takes the month of the from date, even
    // though the to date is the year's end. Mode 0 ignores the from date for vouchers, yet adds no
    // opening. The side is trimmed and read in either case, and an unknown side gives 0.
    const Case cases[] = {
        {kAct, Day(4, 1), "CR", kDrCrPeriod, 325},
        {kAct, Day(4, 2), "CR", kDrCrPeriod, 25},
        {kAct, Day(8, 1), "CR", kDrCrPeriod, 0},
        {kAct, Day(4, 1), "DR", kDrCrPeriod, 0},
        {kAct, Day(6, 20), " cr ", kDrCrMonth, 20},  // June only
        {kAct, Day(6, 20), "CR", 0, 25},             // the whole year
        {kAct, Day(4, 1), "XX", kDrCrPeriod, 0},
        {43, Day(4, 1), "DR", kDrCrPeriod, 250},
        {43, Day(4, 1), "CR", kDrCrPeriod, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetActDrCr(c.actId, c.from, Day(3, 31), c.side, cnTrn, 1, 1, c.mode), c.total)
            << c.actId << " " << c.from.ToIso() << " " << c.side << " " << c.mode;
    EXPECT_EQ(GetGrpDrCr(8, Day(4, 1), Day(3, 31), "DR", cnTrn, 1, 1, kDrCrPeriod), 250);
}

// Every account's and group's figure from the grouped query is its point figure.
TEST_F(Balances, SetFormGivesEveryAccountItsPointFigure) {
    // The amounts in this test are whole or in quarters, which a double holds exactly, so adding
    // them in another order gives the same sum.
    OpBal(kAct, 100.25);
    OpBal(41, -40, 8);
    Voucher(Day(4, 1), kAct, "1", 10.5, {{41, 8, "2", 10.5}});
    // The header posts to kGrp although account 41 has its opening and its lines in group 8. Group
    // 8 therefore lacks the 7.75 that account 41 has, so a group figure can't be had by adding up
    // the accounts usually seen in it.
    Voucher(Day(6, 10), 41, "1", 7.75, {{kAct, kGrp, "2", 5.25}, {42, kGrp, "2", 2.5}}, "2");
    Voucher(Day(6, 11), kAct, "1", 3, {{kAct, kGrp, "2", 3}});            // one account on both sides
    Voucher(Day(6, 11), kAct, "9", 1000, {});                             // an effect that counts nowhere
    Voucher(Day(6, 12), kAct, "1", 500, {{42, kGrp, "2", 500}}, "1", 2);  // another year, its line too
    Voucher(Date::FromYmd(2024, 6, 11, 18, 0), 42, "2", 1.5, {{41, 8, "1", 1.5}});  // a time of day
    // A line whose header is gone counts nowhere.
    cnTrn.Execute(
        "INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt) VALUES (?, 9999, ?, ?, '1', 70)",
        {next++, static_cast<long long>(kGrp), static_cast<long long>(kAct)});

    struct Case {
        Date date;
        const char* kind;
    };
    // The kinds come in mixed case on purpose, and "YR" stands for any kind other than the two
    // known ones, which takes the whole year.
    for (const Case& c : {Case{Day(4, 1), "OP"}, Case{Day(4, 1), "CL"}, Case{Day(6, 10), "op"},
                          Case{Day(6, 11), "Cl"}, Case{Day(6, 11), "YR"}}) {
        SCOPED_TRACE(c.kind + std::string(" ") + c.date.ToIso());
        const auto accounts = GetActBals(c.date, c.kind, cnTrn, 1, 1);
        for (const std::int64_t act : {kAct, std::int64_t{41}, std::int64_t{42}, std::int64_t{43}}) {
            const auto found = accounts.find(act);
            // The grouped result has no entry for an account without rows, while the single
            // function returns 0, so a missing entry is read as 0.
            EXPECT_DOUBLE_EQ(found == accounts.end() ? 0 : found->second,
                             GetActBal(act, c.date, c.kind, cnTrn, 1, 1))
                << "account " << act;
        }
        const auto groups = GetGrpBals(c.date, c.kind, cnTrn, 1, 1);
        for (const std::int64_t grp : {kGrp, std::int64_t{8}}) {
            const auto found = groups.find(grp);
            EXPECT_DOUBLE_EQ(found == groups.end() ? 0 : found->second,
                             GetGrpBal(grp, c.date, c.kind, cnTrn, 1, 1))
                << "group " << grp;
        }
        // Account 43 has no rows at all and must be absent from the map, not present with a zero.
        EXPECT_FALSE(accounts.contains(43));
        // Narrowed to some accounts: theirs alone, the same figures.
        const auto some = GetActBalsOf({kAct, 42}, c.date, c.kind, cnTrn, 1, 1);
        EXPECT_FALSE(some.contains(41));
        // The call to at() throws when the narrowed result holds an account that the full one
        // lacks, so an extra account fails the test too.
        for (const auto& [act, balance] : some)
            EXPECT_DOUBLE_EQ(balance, accounts.at(act)) << "account " << act;
        EXPECT_EQ(some.contains(kAct), accounts.contains(kAct));
    }
}

// Every account's, group's, month's and day's side totals from one grouped
// query are the single functions' figures for that period.
TEST_F(Balances, SideTotalSetFormsGiveEachPeriodItsPointFigure) {
    OpBal(kAct, 100.25);
    OpBal(41, -40, 8);
    OpBal(44, 60, 8);  // an opening and no voucher
    Voucher(Day(4, 1), kAct, "1", 10.5, {{41, 8, "2", 10.5}});
    Voucher(Day(6, 10), 41, "1", 7.75, {{kAct, kGrp, "2", 5.25}, {42, kGrp, "2", 2.5}}, "2");
    Voucher(Date::FromYmd(2024, 6, 11, 17, 30), kAct, "1", 3, {{kAct, kGrp, "2", 3}});
    Voucher(Day(2, 28), 42, "2", 12, {{41, 8, "1", 12}});
    Voucher(Day(6, 12), kAct, "1", 500, {}, "1", 2);  // another year

    const std::int64_t accounts[] = {kAct, 41, 42, 43, 44};
    const std::int64_t groups[] = {kGrp, 8};
    // Looks up one id and period key. A missing key gives an empty DrCrSums, so accounts without
    // postings can be compared with the single functions as well.
    auto figure = [](const std::map<DrCrKey, DrCrSums>& set, std::int64_t id, int per) {
        const auto it = set.find({id, per});
        return it == set.end() ? DrCrSums{} : it->second;
    };
    // The single argument is any callable that takes "DR" or "CR", which lets accounts, groups,
    // months and days share this check.
    auto expectSides = [&](const DrCrSums& got, auto single, const std::string& what) {
        EXPECT_DOUBLE_EQ(got.dr, single("DR")) << what;
        EXPECT_DOUBLE_EQ(got.cr, single("CR")) << what;
    };
    struct Period {
        Date from, to;
    };
    // The first span is the full year and starts on the day that brings in the openings. The
    // second starts in June, so it has none, and it ends on 11 June, where the voucher of 17:30
    // must still count.
    for (const Period& p : {Period{Day(4, 1), Day(3, 31)}, Period{Day(6, 1), Day(6, 11)}}) {
        const std::string span = p.from.ToIso() + ".." + p.to.ToIso();
        const auto byAct = GetActDrCrs(p.from, p.to, DrCrPer::Period, cnTrn, 1, 1);
        for (const auto id : accounts)
            expectSides(
                figure(byAct, id, 0),
                [&](const char* side) {
                    return GetActDrCr(id, p.from, p.to, side, cnTrn, 1, 1, kDrCrPeriod);
                },
                "account " + std::to_string(id) + " " + span);
        // The listed accounts alone, with the same figures.
        const std::int64_t listed[] = {kAct, 42, 44};
        const auto ofListed = GetActDrCrsOf(listed, p.from, p.to, DrCrPer::Period, cnTrn, 1, 1);
        // Account 41 has postings in both spans, so its absence shows that the list really narrows
        // the query.
        for (const auto& [key, sums] : ofListed) EXPECT_NE(key.id, 41) << span;
        for (const auto id : listed) {
            EXPECT_DOUBLE_EQ(figure(ofListed, id, 0).dr, figure(byAct, id, 0).dr) << id << " " << span;
            EXPECT_DOUBLE_EQ(figure(ofListed, id, 0).cr, figure(byAct, id, 0).cr) << id << " " << span;
        }
        const auto byGrp = GetGrpDrCrs(p.from, p.to, DrCrPer::Period, cnTrn, 1, 1);
        for (const auto id : groups)
            expectSides(
                figure(byGrp, id, 0),
                [&](const char* side) {
                    return GetGrpDrCr(id, p.from, p.to, side, cnTrn, 1, 1, kDrCrPeriod);
                },
                "group " + std::to_string(id) + " " + span);
    }
    // Months of the year, as the month mode gives them from the month's first day.
    const auto months = GetActDrCrs(Day(4, 1), Day(3, 31), DrCrPer::Month, cnTrn, 1, 1);
    for (const auto id : accounts)
        for (int m = 1; m <= 12; ++m)
            expectSides(
                figure(months, id, m),
                [&](const char* side) {
                    // Month mode needs only a date inside the month, so the first day serves as
                    // both ends. The months are keyed 1 to 12 by calendar number, though the year
                    // runs from April to March.
                    return GetActDrCr(id, Day(m, 1), Day(m, 1), side, cnTrn, 1, 1, kDrCrMonth);
                },
                "account " + std::to_string(id) + " month " + std::to_string(m));
    // Days of one account, and one account alone.
    const auto days = GetActDrCrs(Day(4, 1), Day(3, 31), DrCrPer::Day, cnTrn, 1, 1, kAct);
    for (const Date d : {Day(4, 1), Day(4, 2), Day(6, 10), Day(6, 11), Day(2, 28)}) {
        // Day keys are the date written as one number, so 10 June 2024 is 20240610.
        const int key = std::stoi(d.Format("yyyyMMdd"));
        expectSides(
            figure(days, kAct, key),
            [&](const char* side) { return GetActDrCr(kAct, d, d, side, cnTrn, 1, 1, kDrCrPeriod); },
            "day " + d.ToIso());
    }
    for (const auto& [key, sums] : days) EXPECT_EQ(key.id, kAct);
    // Days without postings get no entry. The voucher of 28 February touches only accounts 42 and
    // 41, and the one of 12 June belongs to another year, so neither adds a day for kAct.
    EXPECT_EQ(days.size(), 3u);  // the first day (opening and a voucher), 10 and 11 June
}

TEST_F(Balances, AnAccountIsUsedByAnOpeningBalanceOrAVoucher) {
    OpBal(50, 1);
    Voucher(Day(5, 1), 51, ActEffect::Debit, 10, {{52, 5, ActEffect::Credit, 10}});
    Voucher(Day(5, 1), 53, ActEffect::Debit, 10, {{54, 5, ActEffect::Credit, 10}}, "1", 2);
    // One account for each way of being used: 50 by an opening row, 51 by a voucher header and 52
    // by a voucher line.
    for (std::int64_t act : {50, 51, 52}) EXPECT_TRUE(IsActUsed(act, 1, 1, cnTrn)) << act;
    // 53 and 54 have postings only under OldId 2, and 55 has none. Use in another year doesn't
    // count.
    for (std::int64_t act : {53, 54, 55}) EXPECT_FALSE(IsActUsed(act, 1, 1, cnTrn)) << act;
}

}  // namespace
