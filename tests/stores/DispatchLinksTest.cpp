// The ticked pending lines as dispatch lines, and the header references of
// their first base document, for the four dispatch kinds.
#include "links/LinkRows.h"
#include "stores/DispatchLinks.h"
#include "tests/stores/DispatchCompany.h"

using namespace stores;

namespace {

// The fixture builds both ends of a draw by hand: Offer writes the LnkNew1 row a picked row points
// at, Base writes the SP row that the offer's TrnId points at, and Drawn hands picked rows to
// LinesFromPicked. A header reference can come from either row, so the two hold different numbers
// and dates, and an expected value tells which row was read.
class DispatchLinks : public DispatchCompany {
protected:
    // Unquoted SQL names ignore case, so this puts one column in capitals in place; the expected
    // names NOS and KG rest on it.
    DispatchLinks() { co.exec(kMst, "UPDATE UnitMst SET UnitSName = upper(UnitsName)"); }

    // An offer of the kind: a document of SP (class "1") or an order (class "2").
    long Offer(long id, const std::string& type, int docId, const std::string& pref, long no,
               long trnId = 0) {
        // trnId is the SPId given to Base. Left at 0 the offer has no base document, which is
        // enough for the tests of lines and rates. No LnkNew2 row is written, since quantity and
        // rate come with the picked row.
        rows::LnkNew1 o;
        o.LnkNew1Id = id;
        o.NewId = Ctx().intNewId;
        o.OldId = Ctx().intOldId;
        o.DocType = type;
        o.TrnId = trnId;
        o.DocId = docId;
        o.DocPref = pref;
        o.DocNo = no;
        o.DocDate = Day(5, 3);
        rows::Insert(Ctx().cnTrn, o);
        return id;
    }
    // The base document an offer stands for, with its papers.
    void Base(long key, int docId) {
        // A base is numbered B4 whatever its key, and its order, bill and challan are dated 1, 2
        // and 3 April, so a date shows its column. LRDate is NULL to cover a paper with a number
        // but no date.
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, PONo, PODate, BillNo, "
            "BillDate, "
            "DCNo, DCDate, LRNo, LRDate, VehNo, TPTName) VALUES (?, 'B', 4, ?, ?, ?, ?, 'PO-1', ?, 'BILL-2', "
            "?, 'DC-3', ?, 'LR-4', NULL, 'MH-5', 'Road')",
            {key, Ctx().intNewId, Ctx().intOldId, docId, Day(5, 1), Day(4, 1), Day(4, 2), Day(4, 3)});
    }
    DrawnLines Drawn(int docId, const std::vector<PickedLine>& picked, int rateSrc = 0) {
        return LinesFromPicked(files(), Ctx().cnDatSet, scope(), docId, Day(6, 20), customer, rateSrc,
                               picked);
    }
    static PickedLine Pick(long prd, double pending, double rate, long offer, bool ticked = true) {
        return {.prdId = prd,
                .pending = pending,
                .rate = rate,
                .lnkNew1Id = offer,
                .ticked = ticked,
                .baseLineId = 0};
    }
};

TEST_F(DispatchLinks, TicksBecomeNumberedLinesInTheProductsFirstUnit) {
    Offer(1, "1", 165, "INV", 12);
    // Rod gets a second unit so that the expected nos shows the first one being chosen and not
    // merely the one there is.
    co.exec(kMst, "UPDATE PrdMst SET Unit2Id = ? WHERE PrdId = ?", {kg, rod});
    int told = 0;
    const DrawnLines drawn = LinesFromPicked(
        files(), Ctx().cnDatSet, scope(), kDispatchSale, Day(6, 20), customer, 0,
        {Pick(rod, 5, 12.5, 1), Pick(nut, 9, 3, 1, false), Pick(nut, 4, 0, 1), Pick(999, 2, 7, 1)},
        [&](int row) { told = row; });
    EXPECT_EQ(told, 4);  // every picker row, ticked or not
    ASSERT_EQ(drawn.lines.size(), 3u);
    const DispatchLine& first = drawn.lines[0];
    EXPECT_EQ(first.srNo, 1);
    EXPECT_EQ(first.prdCode, "BR");
    EXPECT_EQ(first.unitId, nos);
    EXPECT_EQ(first.unitName, "NOS");
    EXPECT_EQ(first.qty, 5);
    EXPECT_EQ(first.pending, 5);
    EXPECT_EQ(first.amount, 62.5);
    EXPECT_EQ(first.loadedRate, 12.5);
    EXPECT_EQ(first.lnkNew1Id, 1);
    // An offered rate of 0 comes at 1, the amount the quantity.
    EXPECT_EQ(drawn.lines[1].srNo, 2);
    EXPECT_EQ(drawn.lines[1].rate, 1);
    EXPECT_EQ(drawn.lines[1].amount, 4);
    // A product gone from the master still comes, bare.
    EXPECT_EQ(drawn.lines[2].prdName, "");
    EXPECT_EQ(drawn.lines[2].unitId, 0);

    // No tick: no line, no reference.
    const DrawnLines none = Drawn(kDispatchSale, {Pick(rod, 5, 12.5, 1, false)});
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.refs, DrawnRefs{});
}

TEST_F(DispatchLinks, TheSaleTakesItsPickUpRateOthersTheOffers) {
    Offer(1, "1", 165, "INV", 12);
    // Option 7 without a sales order of the product: 0, so 1.
    EXPECT_EQ(Drawn(kDispatchSale, {Pick(rod, 2, 30, 1)}, 7).lines[0].rate, 1);
    EXPECT_EQ(Drawn(kDispatchSale, {Pick(rod, 2, 30, 1)}, 5).lines[0].rate, 1);
    // Under 8 the sale does take the offered 30. The loop below passes 7, which gave the sale a
    // rate of 1, and still gets 30: those kinds do not follow the option.
    EXPECT_EQ(Drawn(kDispatchSale, {Pick(rod, 2, 30, 1)}, 8).lines[0].rate, 30);
    for (int kind : {kDispatchProcess, kProcessReturn, kRejection})
        EXPECT_EQ(Drawn(kind, {Pick(rod, 2, 30, 1)}, 7).lines[0].rate, 30) << kind;
}

TEST_F(DispatchLinks, ProcessingCountsInTheProductsDecimalsAndSecondUnit) {
    Offer(1, "1", 165, "INV", 12);
    co.exec(kMst, "UPDATE PrdMst SET Unit2Id = ?, UnitConv = 4 WHERE PrdId = ?", {kg, rod});
    // The second quantity is worked out after the rounding: 2.4996 becomes 2.500 at three
    // decimals, and 2.5 * 4 is 10, where the raw balance would have given 9.9984.
    const DispatchLine l = Drawn(kDispatchProcess, {Pick(rod, 2.4996, 10, 1)}).lines[0];
    EXPECT_EQ(l.decimals, 3);
    EXPECT_DOUBLE_EQ(l.qty, 2.5);
    EXPECT_DOUBLE_EQ(l.pending, 2.4996);  // the raw balance
    EXPECT_DOUBLE_EQ(l.qty2, 10);
    EXPECT_EQ(l.unit2Id, kg);
    EXPECT_EQ(l.unit2Name, "KG");
    EXPECT_EQ(Drawn(kDispatchProcess, {Pick(nut, 1.234, 10, 1)}).lines[0].decimals, 2);

    PickedLine based = Pick(rod, 2, 10, 1);
    // A base line is carried on by the return alone; the rejection drops the 77 and keeps 0.
    based.baseLineId = 77;
    EXPECT_EQ(Drawn(kProcessReturn, {based}).lines[0].lnkSPDetId, 77);
    EXPECT_EQ(Drawn(kRejection, {based}).lines[0].lnkSPDetId, 0);
}

TEST_F(DispatchLinks, TheFirstLinesBaseFillsTheHeaderByKind) {
    Base(70, 165);
    Base(71, 128);
    Base(72, 125);
    Offer(1, "1", 165, "INV", 12, 70);  // a sales bill
    Offer(2, "1", 128, "GD", 8, 71);    // a dispatch (DLCH)
    Offer(3, "1", 125, "GR", 6, 72);    // a receipt (MRNS)
    Offer(4, "2", 1, "SO", 12);         // a sales order
    Offer(5, "2", 2, "PO", 3);          // a purchase order
    const auto refs = [&](int kind, long offer) { return Drawn(kind, {Pick(rod, 1, 1, offer)}).refs; };

    // For a sales bill the invoice is the offer's own prefix, number and date, not the base's
    // BILL-2 of 2 April. Order, vehicle, transport and lorry receipt come from the base.
    const DrawnRefs sale = refs(kDispatchSale, 1);
    EXPECT_EQ(sale.invNo, "INV12");
    EXPECT_EQ(sale.invDate, Day(5, 3));
    EXPECT_EQ(sale.orderNo, "PO-1");
    EXPECT_EQ(sale.vehNo, "MH-5");
    EXPECT_EQ(sale.transport, "Road");
    EXPECT_EQ(sale.lrNo, "LR-4");
    EXPECT_FALSE(sale.lrDate);  // an empty date leaves its box
    EXPECT_FALSE(sale.dcNo);

    // Two bases: only line 1's.
    EXPECT_EQ(Drawn(kDispatchSale, {Pick(rod, 1, 1, 2), Pick(rod, 1, 1, 1)}).refs.invNo, "BILL-2");

    // An offer of class "2" gives its own number as the order, and there is no base to read more
    // from. A purchase order gives a sale nothing at all.
    const DrawnRefs order = refs(kDispatchSale, 4);
    EXPECT_EQ(order.orderNo, "SO12");
    EXPECT_FALSE(order.invNo);
    EXPECT_EQ(refs(kDispatchSale, 5), DrawnRefs{});

    // The rejection turns it round: a dispatch's own number becomes the challan and its base
    // supplies the invoice. Drawn from a sales bill, the challan is the base's DC-3 instead.
    const DrawnRefs rejected = refs(kRejection, 2);
    EXPECT_EQ(rejected.dcNo, "GD8");
    EXPECT_EQ(rejected.dcDate, Day(5, 3));
    EXPECT_EQ(rejected.invNo, "BILL-2");
    EXPECT_EQ(refs(kRejection, 1).dcNo, "DC-3");

    const DrawnRefs returned = refs(kProcessReturn, 3);
    EXPECT_EQ(returned.invNo, "B4");
    EXPECT_EQ(returned.invDate, Day(4, 2));  // the bill date beside the base's own number
    EXPECT_EQ(returned.dcNo, "DC-3");

    const DrawnRefs process = refs(kDispatchProcess, 1);
    EXPECT_FALSE(process.invNo);
    EXPECT_EQ(process.orderNo, "PO-1");

    // The base gone: the offer's own references only.
    co.exec(kTrn, "DELETE FROM SP WHERE SPId = 70");
    const DrawnRefs gone = refs(kDispatchSale, 1);
    EXPECT_EQ(gone.invNo, "INV12");
    EXPECT_FALSE(gone.orderNo);
}

TEST_F(DispatchLinks, AFailingLookupIsToldAndTheRestGoesOn) {
    Offer(1, "1", 165, "INV", 12);
    // With the table renamed the product lookup throws. The line must still come with its picked
    // quantity, and the failure is told once through the last callback. The name is put back
    // before the checks.
    co.exec(kMst, "ALTER TABLE PrdMst RENAME TO PrdMstGone");
    std::vector<std::string> told;
    const DrawnLines drawn =
        LinesFromPicked(files(), Ctx().cnDatSet, scope(), kProcessReturn, Day(6, 20), customer, 0,
                        {Pick(rod, 2, 5, 1)}, {}, [&](const std::exception& e) { told.push_back(e.what()); });
    co.exec(kMst, "ALTER TABLE PrdMstGone RENAME TO PrdMst");
    EXPECT_EQ(told.size(), 1u);
    ASSERT_EQ(drawn.lines.size(), 1u);
    EXPECT_EQ(drawn.lines[0].qty, 2);
}

}  // namespace
