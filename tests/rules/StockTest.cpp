/*
 * Checks the stock functions against small sets of documents written straight into the tables. The
 * fixture's helpers add opening stock, stock movements and bill lines for one product and one
 * party, and the tests compare the figures for opening, closing and movement. They cover which
 * document kinds each function counts, how dates, companies and years are kept apart, groups,
 * production and party stock, and what happens on failure. Later tests hold the set form against
 * the single lookup and the kept sums against a walk of the lines. The last one compares the lists
 * of kinds with each other.
 */
#include "rules/Stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/db/Error.h"
#include "rules/StockKinds.h"
#include "shell/UnitBoxes.h"
#include "tests/rules/OpenYear.h"

using kv::Date;

namespace {

class Stock : public OpenYear {
protected:
    static constexpr std::int64_t kPrd = 1;
    static constexpr std::int64_t kParty = 7;

    // Opening stock is written with kind 85 and without a party. Qty4 is the quantity in the
    // second unit, which GetStock4 reads.
    void Opening(double qty, double qty4 = 0, std::int64_t prdId = kPrd) {
        cnTrn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, ActId, PrdId, Qty, Qty4) VALUES "
            "(?, 1, 1, 85, 0, ?, ?, ?)",
            {next++, static_cast<long long>(prdId), qty, qty4});
    }
    // A stock-moving document of one line.
    void Move(int docId, const Date& date, double qty, std::int64_t partyId = kParty,
              std::int64_t prdId = kPrd, int newId = 1, const char* status = "1") {
        const long long sf1 = next++;
        cnTrn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, SttsId, DocId, DocDate, PartyId) VALUES "
            "(?, ?, 1, ?, ?, ?, ?)",
            {sf1, newId, status, docId, date, static_cast<long long>(partyId)});
        cnTrn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, ?)",
                      {next++, sf1, static_cast<long long>(prdId), qty});
    }
    // A document line with a second-unit quantity; no stock rows unless Move adds them.
    void Document(int docId, const Date& date, double qty4) {
        const long long sp = next++;
        cnTrn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, UpStk) VALUES (?, 1, 1, ?, ?, '2')",
            {sp, docId, date});
        cnTrn.Execute("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty4) VALUES (?, ?, 1, ?, 0, ?)",
                      {next++, sp, kPrd, qty4});
    }
    // Closing stock depends on the second date and opening stock on the first. The year runs from
    // 1 April to 31 March, so Day(3, 31) is its last day, not a date before Day(4, 1).
    double Closing(const Date& day) { return GetStock(Day(4, 1), day, kPrd, cnTrn, "CL", 1, 1, ShowNotice); }
    double Opened(const Date& day) { return GetStock(day, Day(3, 31), kPrd, cnTrn, "OP", 1, 1, ShowNotice); }

    long long next = 1;
};

// The receipt of 5 on the first day is not part of that day's opening stock of 10 but is in its
// closing stock of 15. From then on, the opening of a day equals the closing of the day before.
TEST_F(Stock, OpeningOnTheFirstDayIsTheOpeningStockAloneAndClosingCountsTheDay) {
    Opening(10);
    Move(170, Day(4, 1), 5);
    EXPECT_EQ(Opened(Day(4, 1)), 10);
    EXPECT_EQ(Closing(Day(4, 1)), 15);
    EXPECT_EQ(Opened(Day(4, 2)), 15);

    // A time of day does not move a document to another day; any status counts.
    Move(165, Date::FromYmd(2024, 6, 10, 14, 30), 2, kParty, kPrd, 1, "2");
    Move(165, Day(6, 12), 1, kParty, kPrd, 1, "");
    EXPECT_EQ(Opened(Day(6, 10)), 15);
    EXPECT_EQ(Closing(Day(6, 10)), 13);
    EXPECT_EQ(Opened(Day(6, 11)), 13);
    EXPECT_EQ(Closing(Day(3, 31)), 12);
    // "CL" does not look at the first date, and the kind may be in any case.
    EXPECT_EQ(GetStock(Day(12, 1), Day(6, 10), kPrd, cnTrn, "cl", 1, 1, ShowNotice), 13);

    // Other products, companies and years stay apart.
    Move(170, Day(5, 1), 100, kParty, 2);
    Move(170, Day(5, 1), 100, kParty, kPrd, 2);
    cnTrn.Execute(
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty) VALUES (900, 1, 2, 85, 1, 50)");
    EXPECT_EQ(Closing(Day(3, 31)), 12);
}

// One document of each kind, quantity 1 with the party, moves each function
// by its own list.
TEST_F(Stock, EachFunctionCountsTheKindsOfItsOwnList) {
    struct Case {
        int docId;
        double stock, partyStock, rec, iss, partyRec, partyIss;
    };
    // A kind can count in the stock without being a movement: 223 adds to the stock but to no
    // other figure. 199 is a receipt for the store but leaves the party's figures alone. 85 and
    // 198 move nothing through these tables.
    const Case cases[] = {
        {170, 1, 1, 1, 0, 1, 0},   {197, 1, 1, 1, 0, 1, 0},  {199, 1, 0, 1, 0, 0, 0},
        {200, 1, 1, 1, 0, 0, 0},   {202, 1, 1, 1, 0, 0, 0},  {223, 1, 0, 0, 0, 0, 0},
        {225, 1, 0, 0, 0, 0, 0},   {229, 1, 0, 0, 0, 0, 0},  {196, -1, -1, 0, 1, 0, 1},
        {201, -1, -1, 0, 1, 0, 0}, {209, -1, 0, 0, 1, 0, 0}, {210, -1, 0, 0, 0, 0, 0},
        {222, -1, 0, 0, 0, 0, 0},  {224, -1, 0, 0, 0, 0, 0}, {228, -1, 0, 0, 0, 0, 0},
        {85, 0, 0, 0, 0, 0, 0},    {198, 0, 0, 0, 0, 0, 0},
    };
    const Date from = Day(4, 1), to = Day(3, 31);
    for (const auto& c : cases) {
        // The tables are emptied so that each kind is measured by itself.
        cnTrn.Execute("DELETE FROM SF1");
        cnTrn.Execute("DELETE FROM SF2");
        Move(c.docId, Day(7, 1), 1);
        // This receipt belongs to party 8. It must appear in the functions without a party, where
        // 1000 is taken off again, and stay out of the party's own figures.
        Move(170, Day(7, 1), 1000, kParty + 1);  // another party's
        const double others = 1000;
        EXPECT_EQ(GetStock(from, to, kPrd, cnTrn, "CL", 1, 1, ShowNotice) - others, c.stock) << c.docId;
        EXPECT_EQ(GetPrtyStock(from, to, kPrd, cnTrn, "CL", 1, 1, kParty), c.partyStock) << c.docId;
        EXPECT_EQ(GetMoveQty(from, to, kPrd, cnTrn, "REC", 1, 1) - others, c.rec) << c.docId;
        EXPECT_EQ(GetMoveQty(from, to, kPrd, cnTrn, "ISS", 1, 1), c.iss) << c.docId;
        EXPECT_EQ(GetPrtyMoveQty(from, to, kPrd, cnTrn, "REC", kParty, 1, 1), c.partyRec) << c.docId;
        EXPECT_EQ(GetPrtyMoveQty(from, to, kPrd, cnTrn, "ISS", kParty, 1, 1), c.partyIss) << c.docId;
    }
}

// A kind may sit in several lists or in a special list alone: 142 counts as receipt, sale and
// sales return, while 225 is a purchase but no receipt. Figures here are positive whatever the
// direction.
TEST_F(Stock, MovementKindsTakeTheirOwnLists) {
    struct Case {
        int docId;
        std::set<std::string> counted;
    };
    const Case cases[] = {
        {142, {"REC", "SAL", "SRT"}},
        {11, {"REC", "SRT"}},
        {170, {"REC", "PUR"}},
        {225, {"PUR"}},
        {12, {"ISS", "PRT"}},
        {4, {"ISS", "DC"}},
        {199, {"REC", "GRN"}},
        {165, {"ISS", "SAL"}},
        {210, {"SAL"}},
        {84, {}},
    };
    const char* kinds[] = {"REC", "ISS", "PRT", "SRT", "SAL", "PUR", "DC", "GRN"};
    for (const auto& c : cases) {
        cnTrn.Execute("DELETE FROM SF1");
        cnTrn.Execute("DELETE FROM SF2");
        Move(c.docId, Day(9, 1), 3);
        for (const char* k : kinds) {
            EXPECT_EQ(GetMoveQty(Day(9, 1), Day(9, 1), kPrd, cnTrn, k, 1, 1), c.counted.count(k) ? 3 : 0)
                << c.docId << " " << k;
            // The period starts a day after the document, so even a kind that counts must give 0.
            EXPECT_EQ(GetMoveQty(Day(9, 2), Day(3, 31), kPrd, cnTrn, k, 1, 1), 0) << c.docId << " " << k;
        }
    }
    // The document of kind 84 from the last case is still there and does not count; the lower-case
    // kind finds the 3 sold.
    Move(165, Day(9, 1), 3);
    EXPECT_EQ(GetMoveQty(Day(9, 1), Day(9, 1), kPrd, cnTrn, "sal", 1, 1), 3);
}

// The bill has no SF2 line, so the first unit stays at its opening 10 and no sale is found. The
// second unit is read from the bill itself: 4 - 3 = 1 at closing, and the same 1 as opening on the
// day after.
TEST_F(Stock, BillWithoutStockUpdateCountsOnlyInTheSecondUnit) {
    Opening(10, 4);
    Document(165, Day(5, 5), 3);
    EXPECT_EQ(Closing(Day(3, 31)), 10);
    EXPECT_EQ(GetMoveQty(Day(4, 1), Day(3, 31), kPrd, cnTrn, "SAL", 1, 1), 0);
    EXPECT_EQ(GetStock4(Day(4, 1), Day(3, 31), kPrd, cnTrn, "CL", 1, 1, ShowNotice), 1);
    EXPECT_EQ(GetStock4(Day(4, 1), Day(3, 31), kPrd, cnTrn, "OP", 1, 1, ShowNotice), 4);
    EXPECT_EQ(GetStock4(Day(5, 6), Day(3, 31), kPrd, cnTrn, "OP", 1, 1, ShowNotice), 1);
}

TEST_F(Stock, DocumentClassesOrAFixedGroup) {
    Move(125, Day(6, 1), 2);
    Move(199, Day(6, 2), 3);
    Move(180, Day(6, 3), 4);
    Move(182, Day(6, 3), 1);
    Move(82, Day(6, 4), 5);
    Move(83, Day(6, 5), 6);
    Move(125, Day(7, 1), 100);  // after the period
    // The period is June, so the movement of 100 on 1 July would show up at once in a figure that
    // ran past the end date.
    const auto qty = [&](std::string_view kind, const std::vector<DocIdDefType>& classes) {
        return GetDocTypeQty(Day(6, 1), Day(6, 30), kPrd, cnTrn, kind, 1, 1, classes, cnDatSet, ShowNotice);
    };
    EXPECT_EQ(qty("", {DocIdDefTypes::GoodsReceipt}), 5);
    EXPECT_EQ(qty("", {DocIdDefTypes::GoodsReceipt, DocIdDefTypes::ReceiptFromProduction}), 10);
    EXPECT_EQ(qty("SHT", {DocIdDefTypes::ExcessStock}), 6);  // the classes win over the group
    EXPECT_EQ(qty("PDN", {}), 5);
    EXPECT_EQ(qty("EXC", {}), 6);
    EXPECT_EQ(qty("SHT", {}), 5);
    // The group codes must match in case, unlike the movement kinds, where "sal" was accepted. An
    // unknown group gives 0 without a notice.
    EXPECT_EQ(qty("sht", {}), 0);
    EXPECT_EQ(qty("Sht", {}), 0);
    EXPECT_EQ(qty("XYZ", {}), 0);
    // A class that names no kind falls back to the group.
    EXPECT_EQ(qty("PDN", {DocIdDefType("NONE")}), 5);
    // A code is a value, never part of the query.
    EXPECT_EQ(qty("", {DocIdDefType("MRNS') OR ('1' = '1")}), 0);
}

// Two counts of the same day add up, 7 + 2 = 9, one of them with a time of day. The others differ
// in day, kind or product. A count is not carried forward, so two days later the figure is 0.
TEST_F(Stock, PhysicalStockIsTheCountOfTheDay) {
    cnTrn.Execute(
        "INSERT INTO PhysStk (PhysStkId, NewID, OldID, DocId, DocDate, PrdId, Qty) VALUES "
        "(1, 1, 1, 198, '2024-08-01', 1, 7), (2, 1, 1, 198, '2024-08-01 10:00:00', 1, 2), "
        "(3, 1, 1, 198, '2024-08-02', 1, 100), (4, 1, 1, 197, '2024-08-01', 1, 100), "
        "(5, 1, 1, 198, '2024-08-01', 2, 100)");
    EXPECT_EQ(GetPhysStkQty(Day(8, 1), kPrd, cnTrn, 1, 1), 9);
    EXPECT_EQ(GetPhysStkQty(Day(8, 3), kPrd, cnTrn, 1, 1), 0);
}

// The 100 belongs to party 8 and must not appear. Party 7 starts with 4, sends 10 and stands at -6
// on the next morning, then gets 3 back and closes at -3; a negative stock is reported as it is.
TEST_F(Stock, PartyStockStartsFromThePartysOpeningStock) {
    cnTrn.Execute(
        "INSERT INTO OpStkPrty (OpStkPrtyId, NewId, OldId, DocId, ActId, PrdId, Qty) VALUES "
        "(1, 1, 1, 85, 7, 1, 4), (2, 1, 1, 85, 8, 1, 100)");
    Move(128, Day(4, 1), 10);  // sent for processing
    Move(126, Day(5, 1), 3);   // part of it back
    EXPECT_EQ(GetPrtyStock(Day(4, 1), Day(3, 31), kPrd, cnTrn, "OP", 1, 1, kParty), 4);
    EXPECT_EQ(GetPrtyStock(Day(4, 2), Day(3, 31), kPrd, cnTrn, "op", 1, 1, kParty), -6);
    EXPECT_EQ(GetPrtyStock(Day(4, 1), Day(5, 1), kPrd, cnTrn, "CL", 1, 1, kParty), -3);
    EXPECT_EQ(GetPrtyMoveQty(Day(4, 1), Day(3, 31), kPrd, cnTrn, "ISS", kParty, 1, 1), 10);
    // This variant takes the kind with blanks around it and in lower case.
    EXPECT_EQ(GetPrtyMoveQty2(Day(4, 1), Day(3, 31), kPrd, cnTrn, " rec ", 1, 1, kParty), 3);
}

// Work in progress reads PSF1 and PSF2, the store reads SF1 and SF2. Kind 179 therefore adds 5 to
// work in progress and takes 5 from the store, and kind 180 goes the other way. The quantities of
// 180 differ, 3 and 8, so reading the wrong tables would show.
TEST_F(Stock, WorkInProgressAndTheStoreSeeProductionFromBothSides) {
    cnTrn.Execute("INSERT INTO OpStkPdn (OpStkPdnId, NewId, OldId, PrdId, Qty) VALUES (1, 1, 1, 1, 2)");
    cnTrn.Execute(
        "INSERT INTO PSF1 (PSF1Id, NewID, OldId, DocId, DocDate) VALUES "
        "(1, 1, 1, 179, '2024-06-01'), (2, 1, 1, 181, '2024-06-15'), (3, 1, 1, 180, '2024-07-01')");
    cnTrn.Execute(
        "INSERT INTO PSF2 (PSF2Id, PSF1Id, PrdId, Qty) VALUES (1, 1, 1, 5), (2, 2, 1, 1), (3, 3, 1, 3)");
    Move(179, Day(6, 1), 5);
    Move(180, Day(7, 1), 8);
    // The opening 2 plus 5 and 1 received in June gives 8; the 3 that leave on 1 July count only
    // in the closing figure, 5.
    EXPECT_EQ(GetWIPStock(Day(7, 1), Day(3, 31), kPrd, cnTrn, "OP", 1, 1), 8);
    EXPECT_EQ(GetWIPStock(Day(4, 1), Day(7, 1), kPrd, cnTrn, " cl", 1, 1), 5);
    EXPECT_EQ(GetWIPMoveQty(Day(4, 1), Day(3, 31), kPrd, cnTrn, "REC", 1, 1), 6);
    EXPECT_EQ(GetWIPMoveQty(Day(4, 1), Day(3, 31), kPrd, cnTrn, "ISS", 1, 1), 3);
    EXPECT_EQ(GetPdnMoveQty(Day(4, 1), Day(3, 31), kPrd, cnTrn, "REC", 1, 1), 8);
    EXPECT_EQ(GetPdnMoveQty(Day(4, 1), Day(3, 31), kPrd, cnTrn, "ISS", 1, 1), 5);
}

// Products 1 and 2 are in group 10 and product 3 in group 11, both under main group 100; product 4
// lies under 101 and stays out. Group 10 closes at 1 + 2 + 10 = 13 and main group 100 at 7 + 30 =
// 37. A group without products gives 0.
TEST_F(Stock, GroupsAddTheirProducts) {
    cnMst.Execute(
        "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId) VALUES (10, 1, 100), (11, 1, 100), (12, 1, "
        "101)");
    cnMst.Execute(
        "INSERT INTO PrdMst (PrdId, NewID, PrdGrpId) VALUES (1, 1, 10), (2, 1, 10), (3, 1, 11), (4, 1, 12)");
    Opening(1, 0, 1);
    Opening(2, 0, 2);
    Opening(4, 0, 3);
    Opening(8, 0, 4);
    Move(170, Day(6, 1), 10, kParty, 1);
    Move(170, Day(6, 1), 20, kParty, 3);
    EXPECT_EQ(GetGrpStock(Day(4, 1), Day(3, 31), 10, cnTrn, "CL", 1, 1, cnMst, ShowNotice), 13);
    EXPECT_EQ(GetMainGrpStock(Day(4, 1), Day(3, 31), 100, cnTrn, "CL", 1, 1, cnMst, ShowNotice), 37);
    EXPECT_EQ(GetMainGrpStock(Day(4, 1), Day(3, 31), 100, cnTrn, "OP", 1, 1, cnMst, ShowNotice), 7);
    EXPECT_EQ(GetGrpStock(Day(4, 1), Day(3, 31), 99, cnTrn, "CL", 1, 1, cnMst, ShowNotice), 0);
    EXPECT_EQ(GetGrpMoveQty(Day(4, 1), Day(3, 31), 11, cnTrn, "PUR", 1, 1, cnMst, ShowNotice), 20);
    EXPECT_EQ(GetMainGrpMoveQty(Day(4, 1), Day(3, 31), 100, cnTrn, "REC", 1, 1, cnMst, ShowNotice), 30);
    // Here the unknown kind ends in a notice and 0, while GetMoveQty called directly throws.
    dialogs.expectMsgContaining("(Product main group Qty) Unknown kind");
    EXPECT_EQ(GetMainGrpMoveQty(Day(4, 1), Day(3, 31), 100, cnTrn, "XX", 1, 1, cnMst, ShowNotice), 0);
}

// The trapping functions show their box for each failing read and go on with
// 0; an unknown kind never reaches the database.
TEST_F(Stock, FailuresAndUnknownKinds) {
    Opening(10);
    Move(170, Day(5, 1), 5);

    dialogs.expectMsgContaining("(Get open/close stock) Unknown kind 'XX'.");
    // The opening stock of 10 still comes back; the receipt of 5 is missing because no movement
    // could be read for this kind.
    EXPECT_EQ(GetStock(Day(5, 2), Day(3, 31), kPrd, cnTrn, "XX", 1, 1, ShowNotice), 10);
    EXPECT_EQ(dialogs.lastBox().Title, "Information message");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);

    // The master file holds none of the stock tables.
    for (int i = 0; i < 3; ++i) dialogs.expectMsgContaining("(Get open/close stock) ");
    EXPECT_EQ(GetStock(Day(5, 2), Day(3, 31), kPrd, cnMst, "OP", 1, 1, ShowNotice), 0);
    EXPECT_EQ(dialogs.boxes().size(), 4u);

    dialogs.expectMsgContaining("(Get isue/Rec Qty) ");
    EXPECT_EQ(GetDocTypeQty(Day(4, 1), Day(3, 31), kPrd, cnMst, "PDN", 1, 1, {}, cnDatSet, ShowNotice), 0);
    EXPECT_EQ(dialogs.lastBox().Prompt.find("Kestravon"), std::string::npos);  // description only

    // These functions take no notice callback, so both an unknown kind and a failing read reach
    // the caller as db::Error. A kind valid for one function can be unknown to another: "OP" is no
    // movement and "REC" no stock figure.
    EXPECT_THROW(GetMoveQty(Day(4, 1), Day(3, 31), kPrd, cnTrn, "OUT", 1, 1), db::Error);
    EXPECT_THROW(GetMoveQty(Day(4, 1), Day(3, 31), kPrd, cnMst, "REC", 1, 1), db::Error);
    EXPECT_THROW(GetPrtyStock(Day(4, 1), Day(3, 31), kPrd, cnTrn, "XX", 1, 1, kParty), db::Error);
    EXPECT_THROW(GetPrtyMoveQty(Day(4, 1), Day(3, 31), kPrd, cnTrn, "OP", kParty, 1, 1), db::Error);
    EXPECT_THROW(GetWIPStock(Day(4, 1), Day(3, 31), kPrd, cnTrn, "REC", 1, 1), db::Error);
    EXPECT_THROW(GetPhysStkQty(Day(4, 1), kPrd, cnMst, 1, 1), db::Error);
}

// The set form must give each product exactly what its point lookup gives,
// over the kinds that do and do not count, other companies and a time of day.
TEST_F(Stock, SetFormGivesEveryProductItsPointFigure) {
    Opening(10);
    Opening(4.5, 0, 2);
    Move(170, Day(4, 1), 5);
    Move(165, Date::FromYmd(2024, 6, 10, 14, 30), 2.25);
    Move(199, Day(7, 1), 1.5);  // a rejection receipt counts in the stock
    Move(84, Day(7, 2), 100);   // opening kinds count only through OpStk
    Move(130, Day(8, 1), 3, kParty, 2);
    Move(170, Day(8, 1), 100, kParty, 2, 2);  // another company
    Move(170, Day(9, 1), 7, kParty, 3);       // a product with no opening stock

    const std::vector<std::int64_t> products = {kPrd, 2, 3, 4};
    struct Case {
        Date from, to;
        const char* kind;
    };
    for (const Case& c : {Case{Day(4, 1), Day(3, 31), "OP"}, Case{Day(6, 10), Day(3, 31), "OP"},
                          Case{Day(6, 11), Day(3, 31), "op"}, Case{Day(4, 1), Day(6, 10), "CL"},
                          Case{Day(4, 1), Day(8, 1), "CL"}, Case{Day(4, 1), Day(3, 31), "CL"}}) {
        SCOPED_TRACE(c.kind + std::string(" ") + c.from.ToIso() + " " + c.to.ToIso());
        // An empty list asks for every product, a filled one for those named; the two must agree
        // with the point lookup in the same way.
        for (const bool named : {true, false}) {
            const StockOfProducts set =
                GetStocks(c.from, c.to, named ? products : std::vector<std::int64_t>(), cnTrn, c.kind, 1, 1);
            for (const auto p : products) {
                // A product without any rows is absent from the result instead of standing there
                // with 0, so a lookup must allow for a missing entry. Product 4 is such a case.
                const auto found = set.find(p);
                EXPECT_DOUBLE_EQ(found == set.end() ? 0 : found->second,
                                 GetStock(c.from, c.to, p, cnTrn, c.kind, 1, 1, ShowNotice))
                    << "product " << p;
            }
            EXPECT_FALSE(set.contains(4));
        }
    }
    EXPECT_THROW(GetStocks(Day(4, 1), Day(3, 31), products, cnTrn, "XX", 1, 1), db::Error);
}

// The named products' figures come from the sums the triggers keep; every
// product's from a walk of the lines. Inserts, edits of quantity, product,
// header, kind and date (across months), lines moved between documents,
// deletes in either order and a line written before its header: both agree
// on every day of the year, at opening and closing.
TEST_F(Stock, SumsFollowEveryWriteOfTheLines) {
    const auto header = [&](long long id, int docId, const Date& date) {
        cnTrn.Execute("INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (?, 1, 1, ?, ?)",
                      {id, docId, date});
    };
    const auto line = [&](long long id, long long sf1, long long prd, double qty) {
        cnTrn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, ?)",
                      {id, sf1, prd, qty});
    };
    Opening(10);
    header(1, 170, Day(4, 3));
    line(1, 1, kPrd, 5);
    line(2, 1, 2, 0.1);
    header(2, 165, Day(4, 30));
    line(3, 2, kPrd, 0.2);
    line(4, 2, 2, 0.7);
    header(3, 130, Day(5, 1));
    line(5, 3, kPrd, 1.25);
    line(6, 3, 3, 4);
    line(7, 4, 3, 9);  // its header comes after it
    header(4, 170, Day(11, 15));
    header(5, 165, Day(2, 28));
    line(8, 5, kPrd, 0.3);
    line(9, 5, 2, 2);
    cnTrn.Execute("UPDATE SF2 SET Qty = 0.4 WHERE SF2Id = 3");
    // The 0.7 has to leave product 2 and arrive at product 3.
    cnTrn.Execute("UPDATE SF2 SET PrdId = 3 WHERE SF2Id = 4");
    // The line goes from a document of April to one of November, so it must vanish from the days
    // between.
    cnTrn.Execute("UPDATE SF2 SET SF1Id = 4 WHERE SF2Id = 2");
    // No quantity changes here, and the sums must not either.
    cnTrn.Execute("UPDATE SF2 SET Rate = 9 WHERE SF2Id = 5");
    cnTrn.Execute("UPDATE SF1 SET DocDate = ? WHERE SF1Id = 3", {Day(6, 30)});
    // Kind 171 is an issue, so the 5 of product 1 turn from a receipt into an issue and its stock
    // falls by 10.
    cnTrn.Execute("UPDATE SF1 SET DocId = 171 WHERE SF1Id = 1");
    // The header is rewritten with the values it already has; its lines must not be counted twice.
    cnTrn.Execute("UPDATE SF1 SET NewID = 1, OldId = 1, DocDate = DocDate WHERE SF1Id = 2");
    cnTrn.Execute("DELETE FROM SF2 WHERE SF2Id = 9");
    // Once the header is gone its lines no longer count, so deleting them afterwards must not take
    // them off a second time.
    cnTrn.Execute("DELETE FROM SF1 WHERE SF1Id = 2");  // the header first, then its lines
    cnTrn.Execute("DELETE FROM SF2 WHERE SF1Id = 2");
    header(6, 170, Day(1, 10));
    line(10, 6, kPrd, 3);
    cnTrn.Execute("UPDATE SF1 SET SF1Id = 7 WHERE SF1Id = 6");  // its line is left without a header
    line(11, 7, 2, 6);

    const std::vector<std::int64_t> products = {kPrd, 2, 3};
    for (Date day = Day(4, 1); day <= Day(3, 31); day = day.AddDays(1)) {
        for (const char* kind : {"OP", "CL"}) {
            // Opening is asked through the first date and closing through the second, so the day
            // goes into a different place for each.
            const Date from = kind[0] == 'O' ? day : Day(4, 1), to = kind[0] == 'O' ? Day(3, 31) : day;
            const StockOfProducts summed = GetStocks(from, to, products, cnTrn, kind, 1, 1);
            const StockOfProducts walked = GetStocks(from, to, {}, cnTrn, kind, 1, 1);
            for (const auto p : products) {
                const auto s = summed.find(p), w = walked.find(p);
                // Sums kept by adding and subtracting can differ from a fresh addition in the last
                // digits, hence the tolerance.
                EXPECT_NEAR(s == summed.end() ? 0 : s->second, w == walked.end() ? 0 : w->second, 1e-9)
                    << kind << " " << day.ToIso() << " product " << p;
            }
        }
    }
    EXPECT_NEAR(Closing(Day(3, 31)), 10 - 5 - 1.25 - 0.3, 1e-9);
}

// Keeps the order of the base list, and the comparisons below depend on it: a derived list with
// the same kinds in another order would fail.
std::vector<std::int16_t> Filtered(std::span<const std::int16_t> list, std::set<std::int16_t> without,
                                   int upTo) {
    std::vector<std::int16_t> out;
    for (auto k : list)
        if (k <= upTo && !without.count(k)) out.push_back(k);
    return out;
}

// Spans have no equality operator, so the lists are copied into vectors to be compared.
std::vector<std::int16_t> Of(std::span<const std::int16_t> list) { return {list.begin(), list.end()}; }

// A derived list is its base list up to a highest kind, less a few exceptions. The party's stock
// receipts stop at 202 and leave out 199, which is why 199 moved the stock but not the party's
// stock above. A kind added to a base list below such a limit has to be added to the derived lists
// too.
TEST(StockKinds, EachListIsItsBaseListCutWhereItsFunctionStops) {
    using namespace StockKinds;
    EXPECT_EQ(Of(MovementReceipts), Filtered(StockReceipts, {}, 202));
    EXPECT_EQ(Of(MovementIssues), Filtered(StockIssues, {}, 209));
    EXPECT_EQ(Of(PartyStockReceipts), Filtered(StockReceipts, {199}, 202));
    EXPECT_EQ(Of(PartyStockIssues), Filtered(StockIssues, {}, 201));
    EXPECT_EQ(Of(PartyMovementReceipts), Filtered(StockReceipts, {}, 197));
    EXPECT_EQ(Of(PartyMovementIssues), Filtered(StockIssues, {}, 196));
    EXPECT_EQ(Of(SecondPartyReceipts), Filtered(StockReceipts, {153}, 180));
    EXPECT_EQ(Of(SecondPartyIssues), Filtered(StockIssues, {162, 163, 165}, 181));

    // A kind in both lists would be added and subtracted and so cancel itself out, hence the check
    // that they share none.
    std::set<std::int16_t> receipts(std::begin(StockReceipts), std::end(StockReceipts));
    for (auto k : StockIssues) EXPECT_FALSE(receipts.count(k)) << k;
    // These kinds must stay out of both lists; a movement with one of them leaves the stock as it
    // is.
    for (auto k : {84, 85, 98, 99, 198}) {
        EXPECT_FALSE(receipts.count(k)) << k;
        EXPECT_EQ(std::count(std::begin(StockIssues), std::end(StockIssues), k), 0) << k;
    }
    for (auto list : {Of(SalesReturns), Of(Purchases), Of(ReceiptNotes), Of(Excess), Of(ProductionReceipts)})
        for (auto k : list) EXPECT_TRUE(receipts.count(k)) << k;
    for (auto list : {Of(PurchaseReturns), Of(Dispatches), Of(Shortage)})
        for (auto k : list) EXPECT_FALSE(receipts.count(k)) << k;
    // The sales list holds issues with one exception: 142, which also counts as a sales return and
    // brings goods in.
    for (auto k : Sales) EXPECT_EQ(receipts.count(k) == 1, k == 142) << k;
}

}  // namespace
