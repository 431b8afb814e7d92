/*
 * Checks the accounting lookups against rows written straight into the fixture's company: what is
 * left of a bill after its adjustments, which posting definition holds on a day, and which ledger
 * a component posts to. The tests insert near misses beside the wanted rows, from another year,
 * company, document or definition, so that a lookup that drops such a condition returns a wrong
 * figure. The last test reads no rows and holds the component codes themselves to being distinct.
 */
#include "rules/Accounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "tests/rules/InCompany.h"

class Accounts : public InCompany {};

// Amounts are kept to the paise: what adjustments leave of a bill is too, so
// 0.10 and 0.20 settle 0.30 without a float residue.
TEST_F(Accounts, BillIsPendingByWhatItsAdjustmentsLeaveToThePaise) {
    struct Case {
        double bill;
        std::vector<double> adjustments;
        double pending;
    };
    const Case cases[] = {
        {1000, {}, 1000}, {1000, {400, 600}, 0}, {0.30, {}, 0.30}, {0.30, {0.10, 0.20}, 0}, {500, {200}, 300},
    };
    long key = 0;
    for (const auto& c : cases) {
        // Items are numbered 10, 20 and so on and their adjustments from 11, 21 and so on, so the
        // keys do not meet while an item has fewer than ten adjustments.
        const long item = ++key * 10;
        cnTrn.Execute(
            "INSERT INTO AgA1 (AgA1Id, NewId, OldId, DocId, ActId, ActEffect, DocAmt) VALUES (?, 1, 1, 165, "
            "40, "
            "?, ?)",
            {item, ActEffect::Debit, c.bill});
        long line = item;
        for (double adj : c.adjustments)
            cnTrn.Execute(
                "INSERT INTO AgA2 (AgA2Id, AgA1Id, DocId, ActEffect, DocAmt, AdjAmt) VALUES (?, ?, 67, ?, ?, "
                "?)",
                {++line, item, ActEffect::Credit, adj, adj});
        const double pending = BillPending(cnTrn, item);
        EXPECT_EQ(pending, c.pending) << c.bill;
        // 0.30 - 0.10 - 0.20 in doubles leaves about -2.8e-17. Rounding that can give -0.0, which
        // equals 0 above but still carries a sign; signbit catches it.
        EXPECT_FALSE(std::signbit(pending)) << c.bill;
    }
    EXPECT_EQ(BillPending(cnTrn, 99), 0) << "an item that is gone";

    // The set form gives every item of the year its point figure.
    cnTrn.Execute("INSERT INTO AgA1 (AgA1Id, NewId, OldId, DocId, DocAmt) VALUES (900, 1, 2, 165, 10)");
    const auto all = BillPendings(cnTrn, 1, 1);
    // Item 900 stands under OldId 2 and must not be counted: five cases, five items.
    EXPECT_EQ(all.size(), std::size(cases));
    for (const auto& [item, pending] : all) EXPECT_EQ(pending, BillPending(cnTrn, item)) << item;
}

// Document 165 has definitions from 1 April and 1 October: 30 September gives 1, 1 October gives
// 2, with or without a time of day. Definition 4 starts on 1 April as well but belongs to NewId 2.
// Without a definition that has begun the answer is 0.
TEST_F(Accounts, PostingDefinitionInForceIsTheLatestOnOrBeforeTheDay) {
    cnSet.Execute(
        "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES "
        "(1, 1, 1, '2024-04-01', 165), (2, 1, 1, '2024-10-01', 165), (3, 1, 1, '2024-05-01', 170), "
        "(4, 2, 1, '2024-04-01', 165)");
    struct Case {
        int docId;
        kv::Date date;
        std::int64_t definition;
    };
    const Case cases[] = {
        {165, kv::Date::FromYmd(2024, 9, 30), 1},         {165, kv::Date::FromYmd(2024, 10, 1), 2},
        {165, kv::Date::FromYmd(2024, 10, 1, 10, 30), 2}, {165, kv::Date::FromYmd(2025, 3, 31), 2},
        {165, kv::Date::FromYmd(2024, 3, 31), 0},         {170, kv::Date::FromYmd(2024, 10, 1), 3},
        {228, kv::Date::FromYmd(2024, 10, 1), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostingDefinitionInForce(cnSet, 1, 1, static_cast<std::int16_t>(c.docId), c.date),
                  c.definition)
            << c.docId << " " << c.date.ToIso();
}

// The definition window stores a component's ledger under its code and the
// invoices look it up under the same code: insurance too.
TEST_F(Accounts, ComponentsAreFoundUnderTheCodeTheirDefinitionStores) {
    // Row 4 has the insurance code under definition 8, so 47 coming back for definition 7 would
    // mean that the definition was not looked at. The discount is stored with a NULL STaxType and
    // must be found all the same.
    cnSet.Execute(
        "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES "
        "(1, 7, 2, '15', 44), (2, 7, 1, NULL, 45), (3, 7, 2, '1', 46), (4, 8, 2, '15', 47)");
    EXPECT_EQ(ComponentLedger(cnSet, 7, Posting::Insurance), 44);
    EXPECT_EQ(ComponentLedger(cnSet, 7, Posting::Discount), 45);
    EXPECT_EQ(ComponentLedger(cnSet, 7, Posting::Vat), 46);
    EXPECT_EQ(ComponentLedger(cnSet, 7, Posting::Cst), 0);
    EXPECT_EQ(ComponentLedger(cnSet, 9, Posting::Insurance), 0);
}

TEST(Posting, EveryComponentHasOneCodeOfTheDefinitionWindow) {
    const PostingComponent all[] = {Posting::Discount,      Posting::Vat,
                                    Posting::Cst,           Posting::Lst,
                                    Posting::Rst,           Posting::Tax5,
                                    Posting::ServiceTax,    Posting::ExciseDuty,
                                    Posting::EducationCess, Posting::HigherEducationCess,
                                    Posting::Insurance,     Posting::TurnoverTax,
                                    Posting::Surcharge,     Posting::AddOther,
                                    Posting::LessOther};
    std::set<std::pair<int, std::string_view>> stored;
    // Starts with the two fixed line codes, so a component that takes either of them fails as a
    // duplicate below.
    std::set<std::string_view> lines = {Posting::RestLineCode, Posting::RoundOffLineCode};
    for (const auto& c : all) {
        EXPECT_TRUE(c.valType >= 1 && c.valType <= 6) << c.valType;
        EXPECT_EQ(c.valType == 2, !c.sTaxType.empty()) << c.valType << "/" << c.sTaxType;
        EXPECT_TRUE(stored.insert({c.valType, c.sTaxType}).second) << c.valType << "/" << c.sTaxType;
        if (!c.lineCode.empty()) {
            EXPECT_TRUE(lines.insert(c.lineCode).second) << c.lineCode;
        }
    }
    EXPECT_EQ(ActEffect::Debit, "1");
    EXPECT_EQ(ActEffect::Credit, "2");
}
