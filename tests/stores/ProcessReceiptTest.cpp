// Goods received for processing and back from processing: bill scaling, the
// product to return, second-unit conversion, and their save, reload and delete.
#include "links/LinkRows.h"
#include "rules/Boms.h"
#include "stores/ProcessReceipt.h"
#include "stores/ReceiptSave.h"
#include "tests/stores/StoresCompany.h"
#include "tests/support/RoundTrip.h"

using namespace stores;

namespace {

// Checks the rules, saving and reloading of receipts for processing and back from processing,
// without opening a window. The helpers write bills, link rules, settings and link sources
// straight into the company's files, build a Receipt in memory and hand it to the quantity rules
// or to the save. What was saved is then read back in two ways, by counting rows in the
// transaction file and by loading the receipt again. A link rule or setting must be in place
// before the save it is meant to affect, since the save decides from it what to offer onwards.
class ProcessReceipt : public StoresCompany {
protected:
    // A bill making `output` of `opQty` from the inputs given (product, quantity).
    long Bill(long key, long output, double opQty, std::vector<std::pair<long, double>> inputs,
              kv::Date day = Day(4, 1)) {
        rows::Insert(Ctx().cnMst, rows::BOM1{.BOM1Id = key,
                                             .NewID = Ctx().intNewId,
                                             .DocPref = "B",
                                             .DocNo = key,
                                             .DocDate = day,
                                             .OPPrdId = output,
                                             .OpQty = opQty});
        // BOM2Id reads sr before the ++sr of SrNo raises it, as designated initializers run in the
        // order written. Bill 1 with two inputs gets ids 10 and 11 with SrNo 1 and 2. An eleventh
        // input would get id 20, the first id of bill 2, so keep bills here to ten inputs.
        int sr = 0;
        for (auto [prd, qty] : inputs)
            rows::Insert(Ctx().cnMst, rows::BOM2{.BOM2Id = key * 10 + sr,
                                                 .BOM1Id = key,
                                                 .SrNo = ++sr,
                                                 .IPPrdId = prd,
                                                 .IPQty = qty,
                                                 .IPUnitId = static_cast<int>(nos)});
        return key;
    }
    static ReceiptLine Line(long prd, double rec, double acc, long decimals = 2) {
        ReceiptLine l;
        l.prdId = prd;
        l.prdName = "P" + std::to_string(prd);
        l.chlQty = l.recQty = rec;
        l.accQty = acc;
        l.rejQty = rec - acc;
        l.decimals = decimals;
        return l;
    }
    // Numbers the lines from 1 in the order given, whatever number they carried. The head gets no
    // key, so saving the result adds a new document.
    Receipt Typed(int docId, std::vector<ReceiptLine> lines, long docNo = 1) {
        Receipt r;
        r.head = {.docId = docId, .docPref = "P", .docNo = docNo, .docDate = Day(6, 3), .partyId = supplier};
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i].srNo = static_cast<long>(i) + 1;
        r.lines = std::move(lines);
        return r;
    }
    void OfferedUnder(int docId, long def = 1) {
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(?, ?, '1', ?, '1', 170, '0')",
                {def, Ctx().intNewId, docId});
    }
    void ProcMode(const std::string& set1) {
        co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (9, ?, ?, ?)",
                {Ctx().intNewId, kGrnForProcess, set1});
    }
    // Writes the head of an offer as if document trnId had been saved and offered. AgQDefId 9
    // matches the rule a receipt names when it draws from it, and trnId is what the receipt's
    // LnkTrn2 row must later carry.
    void Source(long lnkNew1Id, long trnId) {
        rows::LnkNew1 o;
        o.LnkNew1Id = lnkNew1Id;
        o.NewId = Ctx().intNewId;
        o.OldId = Ctx().intOldId;
        o.AgQDefId = 9;
        o.DocType = "1";
        o.TrnId = trnId;
        o.DocId = 171;
        rows::Insert(Ctx().cnTrn, o);
    }
    Receipt Save(const Receipt& r) { return SaveReceipt(files(), scope(), r); }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
    // Reloaded and saved again, the file holds the same rows but the line keys given anew.
    void ResavesUnchanged(long key) {
        // LnkTrn2 rows get new keys when a receipt is saved again, so the LnkTrn2Id held in
        // LnkTrn3 changes with them though it still points to the same source. It is therefore set
        // apart from the comparison, like the keys of the line tables.
        const testing_support::RowRules rules{.audit = {"LnkTrn3.LnkTrn2Id"},
                                              .rekeyed = {"SPDet", "SF2", "LnkNew2", "LnkTrn2", "LnkTrn3"}};
        const auto before = testing_support::ReadRows(co.path(kTrn), rules);
        const auto loaded = LoadReceipt(files(), scope(), key);
        ASSERT_TRUE(loaded);
        Save(*loaded);
        EXPECT_EQ(testing_support::RowDiff(before, testing_support::ReadRows(co.path(kTrn), rules)), "");
        EXPECT_EQ(*LoadReceipt(files(), scope(), key), *loaded);
    }

    long steel = co.addProduct("Steel Sheet", kg);
    long frame = co.addProduct("Cycle Frame", nos);
};

TEST_F(ProcessReceipt, ABillScalesItsInputsToTheOutputQuantity) {
    Bill(1, frame, 10, {{rod, 4}, {nut, 2.5}});
    Receipt r = Typed(kGrnForProcess, {});
    ASSERT_TRUE(TakeBom(Ctx().cnMst, 1, r));
    EXPECT_EQ(std::make_tuple(r.bomNo, r.outputPrdId, r.outputName),
              std::make_tuple("B1", frame, "Cycle Frame"));
    ASSERT_EQ(r.lines.size(), 2u);
    const ReceiptLine& l = r.lines[0];
    EXPECT_EQ(std::make_tuple(l.prdId, l.prdCode, l.unitId, l.unitName),
              std::make_tuple(rod, "BR", nos, "Nos"));
    EXPECT_EQ((std::vector{l.chlQty, l.recQty, l.accQty, l.rejQty, l.bomQty}),
              (std::vector<double>{4, 4, 4, 0, 4}));

    struct Step {
        double qty;
        double chl, rec, acc;
    };
    // The steps build on one receipt, so their order matters. At 25 the challan becomes 4 * 25 /
    // 10 = 10 and received stays 4. At 5 the challan is 2 and pulls received and accepted down to
    // 2. At 30 the challan is 12 but the other two stay at 2: they are cut to the challan, not
    // raised with it.
    for (const Step& s : {Step{25, 10, 4, 4}, Step{5, 2, 2, 2}, Step{30, 12, 2, 2}}) {
        EXPECT_FALSE(RescaleToOutput(r, s.qty)) << s.qty;
        EXPECT_EQ((std::vector{r.lines[0].chlQty, r.lines[0].recQty, r.lines[0].accQty, r.lines[0].rejQty}),
                  (std::vector<double>{s.chl, s.rec, s.acc, 0}))
            << s.qty;
    }
    // A refused quantity leaves the receipt alone, so outputQty still holds the 30 of the last
    // step.
    const auto zero = RescaleToOutput(r, 0);
    ASSERT_TRUE(zero);
    EXPECT_EQ(std::make_tuple(zero->text, zero->field),
              std::make_tuple("Quantity can not be zero.", "TxtQty"));
    EXPECT_DOUBLE_EQ(r.outputQty, 30);

    // Without a bill the quantity goes unchecked; a bill for no output never divides.
    Receipt plain = Typed(kGrnForProcess, {Line(rod, 7, 7)});
    EXPECT_FALSE(RescaleToOutput(plain, 0));
    EXPECT_DOUBLE_EQ(plain.lines[0].chlQty, 7);
    Bill(2, frame, 0, {{rod, 4}});
    Receipt none = Typed(kGrnForProcess, {});
    ASSERT_TRUE(TakeBom(Ctx().cnMst, 2, none));
    EXPECT_DOUBLE_EQ(none.lines[0].chlQty, 0);
    EXPECT_FALSE(RescaleToOutput(none, 9));
    EXPECT_DOUBLE_EQ(none.lines[0].chlQty, 0);
    // A bill gone or without inputs leaves the receipt as it was.
    co.exec(kMst, "INSERT INTO BOM1 (BOM1Id, NewID, OPPrdId, OpQty) VALUES (3, ?, ?, 1)",
            {Ctx().intNewId, frame});
    for (long gone : {3L, 99L, 0L}) EXPECT_FALSE(TakeBom(Ctx().cnMst, gone, plain)) << gone;
    EXPECT_EQ(plain.bomId, 0);
}

TEST_F(ProcessReceipt, TheProductToReturnFollowsTheBillInForce) {
    Bill(1, frame, 2, {{rod, 5}}, Day(4, 1));
    // Rod is an input here too, so if the date were not looked at, steel could come back instead
    // of frame.
    Bill(2, steel, 1, {{rod, 1}}, Day(9, 1));  // after the receipt's date
    Bill(3, frame, 3, {{nut, 0}}, Day(4, 1));
    const auto ratio = ReturnFor(Ctx().cnMst, Ctx().intNewId, rod, Day(6, 3));
    ASSERT_TRUE(ratio);
    EXPECT_EQ(std::make_tuple(ratio->outputPrdId, ratio->outputName), std::make_tuple(frame, "Cycle Frame"));

    ReceiptLine l = Line(rod, 50, 50, 3);
    // Picking the product sets qtyPrd2 to the quantity for one unit, 2 / 5 = 0.4, even though 50
    // are already accepted. It is the entry of a quantity that multiplies: 50 * 0.4 = 20.
    TakeReturnProduct(l, ratio);
    EXPECT_EQ(std::make_tuple(l.prdId2, l.retName), std::make_tuple(frame, "Cycle Frame"));
    EXPECT_DOUBLE_EQ(l.qtyPrd2, 0.4);
    EXPECT_FALSE(PutProcessQty(l, QtyCol::Accepted, 50, false, ratio));
    EXPECT_DOUBLE_EQ(l.qtyPrd2, 20);

    // An input of quantity 0 gives no ratio; a product of no bill keeps its quantity.
    const auto zero = ReturnFor(Ctx().cnMst, Ctx().intNewId, nut, Day(6, 3));
    ASSERT_TRUE(zero);
    // A bill was found, so the optional is filled; Known() tells that its ratio cannot be used.
    EXPECT_FALSE(zero->Known());
    for (const auto& r : {zero, ReturnFor(Ctx().cnMst, Ctx().intNewId, steel, Day(6, 3))}) {
        ReceiptLine kept = Line(nut, 10, 10);
        kept.qtyPrd2 = 7;
        EXPECT_FALSE(PutProcessQty(kept, QtyCol::Accepted, 4, false, r));
        EXPECT_DOUBLE_EQ(kept.qtyPrd2, 7);
    }
}

// Each case starts from challan, received and accepted 50 with nothing rejected, and puts one
// quantity through both the processing and the return rule. Challan >= received >= accepted holds
// afterwards: lowering a greater quantity pulls the lesser ones down, while raising a lesser one
// above its limit is refused and changes nothing.
TEST_F(ProcessReceipt, QuantitiesKeepReceivedAsRejectedPlusAccepted) {
    struct Case {
        const char* what;
        QtyCol col;
        double typed;
        double chl, rec, rej, acc;
        std::string refusal = {};
    };
    const std::vector<Case> cases{
        {"accepted", QtyCol::Accepted, 30, 50, 50, 20, 30},
        {"rejected", QtyCol::Rejected, 10, 50, 50, 10, 40},
        {"rejected emptied", QtyCol::Rejected, 0, 50, 50, 0, 50},
        {"received below accepted", QtyCol::Received, 20, 50, 20, 0, 20},
        {"challan below received", QtyCol::Challan, 15, 15, 15, 0, 15},
        {"received above challan", QtyCol::Received, 60, 50, 50, 0, 50,
         "Received Quantity can not be greater than challan quantity."},
        {"accepted above received", QtyCol::Accepted, 60, 50, 50, 0, 50,
         "Accpeted Quantity can not be greater than received quantity."},
        {"emptied accepted", QtyCol::Accepted, 0, 50, 50, 0, 50, ""},
    };
    const auto ratio = std::optional<ReturnRatio>(ReturnRatio{.outputPrdId = frame, .opQty = 2, .ipQty = 5});
    for (const Case& c : cases) {
        for (bool back : {false, true}) {
            ReceiptLine l = Line(rod, 50, 50);
            l.unitConv = 10;
            const auto refused =
                back ? PutReturnQty(l, c.col, c.typed) : PutProcessQty(l, c.col, c.typed, false, ratio);
            // A typed 0 counts as an emptied cell and is refused without a text, so the message
            // alone does not tell whether there was a refusal. Rejected is the exception: 0 there
            // means nothing rejected, and accepted becomes the whole 50 received.
            const bool expectRefusal = !c.refusal.empty() || (c.typed == 0 && c.col != QtyCol::Rejected);
            ASSERT_EQ(refused.has_value(), expectRefusal) << c.what;
            if (refused) {
                EXPECT_EQ(refused->text, c.refusal) << c.what;
            }
            EXPECT_EQ((std::vector{l.chlQty, l.recQty, l.rejQty, l.accQty}),
                      (std::vector{c.chl, c.rec, c.rej, c.acc}))
                << c.what;
            if (back) {
                EXPECT_DOUBLE_EQ(l.convQty, refused ? 0 : l.accQty * 10) << c.what;
            } else if (!refused) {
                EXPECT_DOUBLE_EQ(l.qtyPrd2, AtDecimals(l.accQty * 0.4, 4)) << c.what;
            }
        }
    }
    // A line drawn from a link takes no more than its balance.
    ReceiptLine drawn = Line(rod, 8, 8);
    drawn.pending = 8;
    // The fourth argument tells PutProcessQty that the line came from a link, so 9 is measured
    // against the pending 8 and refused.
    const auto above = PutProcessQty(drawn, QtyCol::Challan, 9, true, std::nullopt);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->text, "Quantity can not be more than balance quantity.");
}

TEST_F(ProcessReceipt, AConvertedQuantityConvertsBackOnlyByAFactor) {
    co.exec(kMst, "UPDATE PrdMst SET UnitConv = 10, Unit2Id = ? WHERE PrdId = ?", {kg, rod});
    ReceiptLine l = Line(rod, 5, 5, 3);
    TakeSecondUnit(Ctx().cnMst, l);
    EXPECT_EQ(std::make_tuple(l.unit2Id, l.unit2Name), std::make_tuple(kg, "Kg"));
    EXPECT_DOUBLE_EQ(l.convQty, 50);
    EXPECT_EQ(ConvertQuestion(l.unitConv),
              "Do you want to convert first quantity as per conversion factor 10 ?");

    // Two copies, so that both answers start from the same line. Yes puts 25 / 10 = 2.5 into
    // challan, received and accepted; No stores the 25 and leaves the first quantities at 5.
    ReceiptLine yes = l, no = l;
    EXPECT_FALSE(PutConvertedQty(yes, 25, true));
    EXPECT_EQ((std::vector{yes.chlQty, yes.recQty, yes.rejQty, yes.accQty, yes.convQty}),
              (std::vector<double>{2.5, 2.5, 0, 2.5, 25}));
    EXPECT_FALSE(PutConvertedQty(no, 25, false));
    EXPECT_EQ((std::vector{no.chlQty, no.accQty, no.convQty}), (std::vector<double>{5, 5, 25}));
    EXPECT_TRUE(PutConvertedQty(no, 0, true));  // an emptied cell changes nothing
    EXPECT_DOUBLE_EQ(no.convQty, 25);

    // No second unit: converted 0, and a typed one converts nothing back.
    ReceiptLine single = Line(nut, 5, 5);
    TakeSecondUnit(Ctx().cnMst, single);
    EXPECT_EQ(std::make_tuple(single.unit2Id, single.unit2Name), std::make_tuple(0L, ""));
    EXPECT_DOUBLE_EQ(single.convQty, 0);
    // The answer is yes, but there is no factor to divide by: 12 is stored and accepted stays 5.
    EXPECT_FALSE(PutConvertedQty(single, 12, true));
    EXPECT_EQ((std::vector{single.accQty, single.convQty}), (std::vector<double>{5, 12}));
}

TEST_F(ProcessReceipt, ChecksOfTheProcessingKinds) {
    EntryRules mode2{.docSet1 = "100000200"};
    Receipt r = Typed(kGrnForProcess, {Line(rod, 5, 5), Line(nut, 3, 3)});
    r.lines[0].prdId2 = frame;
    auto refusal = CheckReceipt(files(), scope(), r, mode2, false);
    ASSERT_TRUE(refusal);  // no pack method is asked for, the product to return is
    EXPECT_EQ(
        refusal->text,
        "As per your settings the product to return must be entered.\rPlease enter product to return for "
        "P" +
            std::to_string(nut));
    EXPECT_EQ(std::make_tuple(refusal->line, refusal->title), std::make_tuple(2, "Validation message"));
    EXPECT_FALSE(CheckReceipt(files(), scope(), r, {}, false));

    Receipt back = Typed(kGrnProcessReturn, {Line(rod, 5, 0)});
    refusal = CheckReceipt(files(), scope(), back, {}, false);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(std::make_tuple(refusal->text, refusal->title),
              std::make_tuple("Accepted Quantity can not be zero.", "Validation Message"));
    EXPECT_EQ(ReadEntryRules(files(), scope(), kGrnProcessReturn).qcSystem, false);
}

TEST_F(ProcessReceipt, AReceiptOfABillOffersItsOutputAndRescalesWhenReopened) {
    OfferedUnder(kGrnForProcess);
    Bill(1, frame, 10, {{rod, 4}, {nut, 1}});
    Receipt r = Typed(kGrnForProcess, {});
    ASSERT_TRUE(TakeBom(Ctx().cnMst, 1, r));
    // Rod now has challan 4 * 25 / 10 = 10 with received and accepted still 4, hence the Qty 10
    // and Qty3 4 looked for in SPDet. The amount 12 set below is the accepted 4 at rate 3.
    ASSERT_FALSE(RescaleToOutput(r, 25));
    r.lines[0].rate = 3;
    r.lines[0].amount = 12;
    const Receipt saved = Save(r);

    const std::string today = kv::Date::Today().ToIso();
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 172 AND Act2Id = " + std::to_string(frame) +
                    " AND AmtRct = 25 AND File1Id = 1 AND BillNo = '' AND substr(BillDate, 1, 10) = '" +
                    today + "'"),
              1);
    // The remarks are compared with a single space, not with an empty text, as this is what the
    // kind writes; a return writes an empty DRemark.
    EXPECT_EQ(
        Count("SELECT count(*) FROM SPDet WHERE DRemark = ' ' AND SPDetExt = ' ' AND Qty = 10 AND Qty3 = "
              "4 AND Rate = 3"),
        1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Rate = 3 AND Qty = 4"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 1);
    // One offer row stands for the whole receipt, numbered 0 and without a rate. The inputs, rod
    // and nut, are not offered.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE SrNo = 0 AND Qty = 25 AND Rate = 0 AND PrdId = " +
                    std::to_string(frame)),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocAmt = 12 AND DocId = 172"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0);

    // Reopened, a new quantity rescales against the saved one as a fresh pick would.
    Receipt reopened = *LoadReceipt(files(), scope(), saved.head.key);
    EXPECT_EQ(std::make_tuple(reopened.bomId, reopened.bomNo, reopened.outputPrdId),
              std::make_tuple(1L, "B1", frame));
    // refQty is the output quantity the loaded lines belong to. From challan 10 at 25, asking for
    // 5 gives 10 * 5 / 25 = 2, and received and accepted are cut from 4 to 2.
    EXPECT_DOUBLE_EQ(reopened.refQty, 25);
    ASSERT_FALSE(RescaleToOutput(reopened, 5));
    EXPECT_EQ((std::vector{reopened.lines[0].chlQty, reopened.lines[0].recQty, reopened.lines[0].accQty}),
              (std::vector<double>{2, 2, 2}));
    // `reopened` was not saved, so the file still holds the quantity 25 and is loaded afresh here.
    ResavesUnchanged(saved.head.key);

    DeleteReceipt(files(), scope(), saved.head.key);
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "LnkNew1", "LnkNew2", "MdlsDefM", "WTRate"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(ProcessReceipt, WithoutABillItOffersItsLinesOrTheProductsToReturn) {
    OfferedUnder(kGrnForProcess);
    Receipt r = Typed(kGrnForProcess, {Line(rod, 5, 4), Line(nut, 3, 3)});
    r.lines[0].rate = 2;
    r.lines[0].amount = 8;
    r.lines[0].prdId2 = frame;
    r.lines[0].qtyPrd2 = 1.6;
    r.lines[0].ratePrd2 = 9;
    const long plain = Save(r).head.key;
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE SrNo = 1 AND Qty = 4 AND Rate = 2 AND PrdId = " +
                    std::to_string(rod)),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE PrdId2 = " + std::to_string(frame) +
                    " AND QtyPrd2 = 1.6 AND RatePrd2 = 9"),
              1);

    ResavesUnchanged(plain);

    ProcMode("100000200");
    // Save took r by const reference and left it without a key, so the next save adds a second
    // document, which gets its own number.
    r.head.docNo = 2;
    const long mode2 = Save(r).head.key;
    // The first document's offer is still in LnkNew2, so the count is narrowed through TrnId. The
    // amount is 1.6 * 9 = 14.4.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 n JOIN LnkNew1 h USING (LnkNew1Id) WHERE h.TrnId = " +
                    std::to_string(mode2) + " AND n.PrdId = " + std::to_string(frame) +
                    " AND n.Qty = 1.6 AND n.Rate = 9 AND n.Amt = 14.4"),
              1);
    ResavesUnchanged(mode2);
}

TEST_F(ProcessReceipt, LinesDrawnFromTwoSourcesKeepEachUnderItsOwn) {
    Source(51, 7);
    Source(52, 8);
    for (int docId : {kGrnForProcess, kGrnProcessReturn}) {
        Receipt r = Typed(docId, {Line(rod, 5, 5), Line(nut, 3, 3), Line(rod, 2, 2)}, docId);
        r.head.status = "2";
        r.agQDefId = 9;
        r.lines[0].lnkNew1Id = r.lines[2].lnkNew1Id = 51;
        r.lines[1].lnkNew1Id = 52;
        r.lines[2].rate = 4;
        r.lines[2].amount = 8;
        const Receipt saved = Save(r);
        const std::string trn1 = std::to_string(saved.lnkTrn1Id);
        EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE LnkTrn1Id = " + trn1), 1);
        EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2 WHERE LnkTrn1Id = " + trn1), 2);
        EXPECT_EQ(
            Count("SELECT count(*) FROM LnkTrn3 t3 JOIN LnkTrn2 t2 ON t2.LnkTrn2Id = t3.LnkTrn2Id WHERE "
                  "t3.SrNo = 3 AND t2.TrnId = 7 AND t3.LnkTrn1Id = " +
                  trn1 + " AND t3.Rate = " + (docId == kGrnForProcess ? "4" : "0")),
            1)
            << docId;
        ResavesUnchanged(saved.head.key);
    }
}

TEST_F(ProcessReceipt, AReturnKeepsTheConvertedQuantityAndTheFactorOfToday) {
    OfferedUnder(kGrnProcessReturn);
    co.exec(kMst, "UPDATE PrdMst SET UnitConv = 10, Unit2Id = ? WHERE PrdId = ?", {kg, rod});
    Receipt r = Typed(kGrnProcessReturn, {Line(rod, 5, 4, 3)});
    r.lines[0].rate = 7;  // a return carries no rate
    TakeSecondUnit(Ctx().cnMst, r.lines[0]);
    // The 4 accepted at factor 10 would convert to 40. The typed 42 differs from that, so finding
    // it in Qty5 shows that the typed value is what gets stored.
    ASSERT_FALSE(PutConvertedQty(r.lines[0], 42, false));
    const Receipt saved = Save(r);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty5 = 42 AND Unit2Id = " + std::to_string(kg) +
                    " AND Qty4 = 0 AND Rate = 0 AND ArtNo = 0 AND PackId = 0 AND Qty6 = 0 AND DRemark = ''"),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Rate = 0 AND Qty = 4"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE Qty = 4"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 126 AND BillNo = '' AND Act2Id = 2"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0);

    co.exec(kMst, "UPDATE PrdMst SET UnitConv = 12 WHERE PrdId = ?", {rod});
    const Receipt reopened = *LoadReceipt(files(), scope(), saved.head.key);
    EXPECT_EQ(
        std::make_tuple(reopened.lines[0].unitConv, reopened.lines[0].convQty, reopened.lines[0].unit2Name),
        std::make_tuple(12.0, 42.0, "Kg"));
    // The factor is 12 by now and the rows must still come back the same, so saving may not work
    // out convQty anew.
    ResavesUnchanged(saved.head.key);
    DeleteReceipt(files(), scope(), saved.head.key);
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "LnkNew1", "LnkNew2", "MdlsDefM", "WTRate"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

}  // namespace
