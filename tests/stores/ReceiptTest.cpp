// The goods receipt note's unit: numbering, load, rates and the quantities of a line.
#include "stores/GoodsReceipt.h"
#include "tests/stores/StoresCompany.h"

using namespace stores;

namespace {

// Adds nothing of its own: the fixture only gives these tests a suite name over the shared
// company, which is built afresh for each of them.
class Receipts : public StoresCompany {};

// The next number is one above the highest used, not above the last one written: A has 41 and then
// 7, so 42 comes next. Prefixes are compared without case or outer blanks, and each kind counts
// apart.
TEST_F(Receipts, NumbersRunPerPrefixInAnyCaseAndBlanks) {
    Seed(1, "A", 41, {rod});
    Seed(2, "A", 7, {rod});
    Seed(3, "", 3, {rod});
    Seed(4, "R", 50, {rod}, "1", kGrnRejection);
    EXPECT_EQ(NextReceiptNo(files(), scope(), kGrnNonReturnable, "a "), 42);
    // A prefix nobody has used starts its series at 1.
    EXPECT_EQ(NextReceiptNo(files(), scope(), kGrnNonReturnable, "Z"), 1);
    // A blank prefix is a series of its own here: only receipt 3 belongs to it, so 4 follows and
    // A's 41 is not counted.
    EXPECT_EQ(NextReceiptNo(files(), scope(), kGrnNonReturnable, ""), 4);
    EXPECT_EQ(NextReceiptNo(files(), scope(), kGrnRejection, "R"), 51);
    EXPECT_EQ(FindReceipt(files(), scope(), kGrnNonReturnable, " a", 7), 2);
    // The number exists, but under the other kind; 0 is the answer for no such receipt.
    EXPECT_EQ(FindReceipt(files(), scope(), kGrnRejection, "A", 7), 0);
    // The prefix of the kind's newest receipt by date.
    EXPECT_EQ(ProposedPrefix(files(), scope(), kGrnNonReturnable), "A");
    // Seed dates a receipt by its number: A 41 falls on 14 June, later than A 7 on the 8th and the
    // blank 3 on the 4th, which is why A was proposed above. For rejections only R 50 is there to
    // choose from.
    EXPECT_EQ(ProposedPrefix(files(), scope(), kGrnRejection), "R");
    // The series of a prefix in key order; an empty prefix takes every receipt of the kind.
    EXPECT_EQ(ReceiptSeries(files(), scope(), kGrnNonReturnable, "a").size(), 2u);
    // Unlike NextReceiptNo, which took the blank prefix literally, the series is then unfiltered:
    // both A receipts and the blank one.
    EXPECT_EQ(ReceiptSeries(files(), scope(), kGrnNonReturnable, "").size(), 3u);
}

// Seeds receipt 5 and hangs an extra value, a module row and a link row on it, then reads all of
// them back through a single LoadReceipt. The keys differ from each other (5, 8, 33, 6), so a
// mixed-up column shows at once.
TEST_F(Receipts, LoadGivesTheHeaderLinesKeysAndExtraValues) {
    Extra(1, "Gate Pass", "1");
    Extra(2, "Weight", "3");
    Extra(3, "Other Kind", "0", kGrnRejection);
    Seed(5, "A", 7, {rod, nut}, "2");
    co.exec(kTrn,
            "INSERT INTO SpFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal) VALUES (1, 5, '1', 2, "
            "'12')");
    co.exec(
        kTrn,
        "INSERT INTO MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) VALUES (8, 19, 2, 5, 33)");
    co.exec(kTrn, "INSERT INTO LnkTrn1 (LnkTrn1Id, DocType, TrnId) VALUES (6, '1', 5)");
    const auto r = LoadReceipt(files(), scope(), 5);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->head.docPref, "A");
    EXPECT_EQ(r->head.docNo, 7);
    EXPECT_EQ(r->head.partyId, supplier);
    EXPECT_EQ(r->head.status, "2");
    EXPECT_EQ(r->partyCode, "S1");
    EXPECT_EQ(r->transport, "Fast Lines");
    // The MdlsDefM row is found by its MdlFrTrnId, the receipt's key 5; its EngnFrTrnId supplies
    // 33 and its own key the 8 checked next.
    EXPECT_EQ(r->sf1Id, 33);
    EXPECT_EQ(r->mdlDefMId, 8);
    EXPECT_EQ(r->lnkTrn1Id, 6);
    ASSERT_EQ(r->lines.size(), 2u);
    const ReceiptLine& l = r->lines[0];
    EXPECT_EQ(l.prdCode, "BR");
    EXPECT_EQ(l.unitName, "Nos");
    EXPECT_EQ(l.packName, "Box");
    // Decimals come with the product, from PrdExt1: '003' on the rod gives 3 and '000' on the nut
    // gives 0.
    EXPECT_EQ(l.decimals, 3);
    EXPECT_EQ(r->lines[1].decimals, 0);
    // The seed stores no amount, so loading works it out from accepted quantity and rate: 90 *
    // 12.5 = 1125. The received 100 would have given 1250.
    EXPECT_DOUBLE_EQ(l.amount, 1125);
    EXPECT_DOUBLE_EQ(l.savedAcc, 90);
    // Both fields of this kind are listed, the one without a saved value too, with an empty text;
    // the third field belongs to the rejection kind and stays out.
    ASSERT_EQ(r->extras.size(), 2u);
    EXPECT_EQ(r->extras[0].value, "");
    EXPECT_EQ(r->extras[1].value, "12");
    EXPECT_FALSE(LoadReceipt(files(), scope(), 99));
}

// A receipt loaded from links takes header boxes from the document behind an
// offer, by that document's class.
TEST_F(Receipts, HeaderBoxesFromTheSourceOfAnOffer) {
    // Seed writes the same order, DC and lorry receipt data on all four documents, so any
    // difference in the boxes below comes from the document's class and not from its rows.
    Seed(60, "G", 7, {rod}, "1", 128);  // a sales dispatch: "DLCH"
    Seed(61, "P", 8, {rod}, "1", 170);  // a purchase invoice: "PURC"
    Seed(62, "S", 9, {rod}, "1", 165);  // a sales invoice: "SALE"
    Seed(63, "I", 3, {rod}, "1", 209);  // an issue: "ISSU", no boxes
    // One offer and the boxes expected from it; an empty text means the box must stay empty. The
    // lr column also decides what is expected for vehicle and transport.
    const struct Case {
        const char* type;
        int docId;
        long trnId;
        const char* pref;
        long no;
        const char* order;
        const char* dc;
        const char* lr;
    } cases[] = {
        {"1", 128, 60, "G", 7, "PO-4", "G7", "LR-1"}, {"1", 170, 61, "P", 8, "PO-4", "DC-2", "LR-1"},
        {"1", 165, 62, "S", 9, "PO-4", "", "LR-1"},   {"1", 209, 63, "I", 3, "", "", ""},
        {"2", 1, 70, "SO", 12, "SO12", "", ""},  // a sales order: its own number
        {"1", 128, 99, "G", 11, "", "G11", ""},  // the dispatch gone: the DC boxes only
    };
    long offer = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.docId) + c.pref);
        // The key is counted up in the insert itself, and the call below then reads the offer just
        // written.
        co.exec(
            kTrn,
            "INSERT INTO LnkNew1 (LnkNew1Id, DocType, DocId, TrnId, DocPref, DocNo, DocDate) VALUES (?, ?, "
            "?, ?, ?, ?, ?)",
            {++offer, c.type, c.docId, c.trnId, c.pref, c.no, Day(7, 3)});
        // A fresh receipt for each case, or boxes filled by an earlier one would hide a box left
        // empty now.
        Receipt r;
        TakeSourceHeader(files(), Ctx().cnDatSet, offer, r);
        EXPECT_EQ(r.orderNo, c.order);
        EXPECT_EQ(r.dcNo, c.dc);
        EXPECT_EQ(r.lrNo, c.lr);
        EXPECT_EQ(r.vehNo, *c.lr ? "MH 12" : "");
        EXPECT_EQ(r.transport, *c.lr ? "Fast Lines" : "");
        // Dates: the offer's for a number the offer gives, the source's otherwise.
        EXPECT_EQ(r.dcDate, *c.dc == 0 ? kv::Date{} : std::string(c.dc) == "DC-2" ? Day(6, 1) : Day(7, 3));
        // Type '2' takes its own offer's date, 3 July; the others carry the order date of the
        // source, 20 May.
        EXPECT_EQ(r.orderDate, *c.order == 0 ? kv::Date{} : c.type[0] == '2' ? Day(7, 3) : Day(5, 20));
    }
    // An offer that is gone fills nothing.
    Receipt none;
    TakeSourceHeader(files(), Ctx().cnDatSet, 99, none);
    EXPECT_EQ(none.orderNo + none.dcNo, "");
}

// The newest purchase order by date sets the rate: 100 of May wins over 90 of April, and the sales
// order's 500 is passed over although it is later still.
TEST_F(Receipts, OrderRatesBareAndLanded) {
    Order(1, 2, rod, 90, Day(4, 10));
    Order(2, 2, rod, 100, Day(5, 10), 10, 4);
    Order(3, 1, rod, 500, Day(6, 10));  // a sales order plays no part
    EXPECT_DOUBLE_EQ(OrderRate(files(), scope(), rod), 100);
    // Excise goes on first and sales tax on the sum: 100 * 1.10 = 110, then 110 * 1.04 = 114.4.
    // Adding the two percentages would give 114.
    EXPECT_NEAR(LandedOrderRate(files(), scope(), rod), 114.4, 1e-9);
    // A product never ordered has rate 0, which is not an error.
    EXPECT_DOUBLE_EQ(OrderRate(files(), scope(), nut), 0);
    EXPECT_DOUBLE_EQ(LandedOrderRate(files(), scope(), nut), 0);
}

// Reads the rules once on a company without settings, then again after the system, document and
// link rows are in, for both kinds.
TEST_F(Receipts, EntryRulesOfTheKind) {
    EXPECT_FALSE(ReadEntryRules(files(), scope(), kGrnNonReturnable).qcSystem);
    co.exec(kSet, "INSERT INTO SysSet (SysSetId, NewId, Set1) VALUES (1, ?, '111')", {Ctx().intNewId});
    co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (1, ?, 199, '2')",
            {Ctx().intNewId});
    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, AgQDefExt1) VALUES "
            "(1, ?, '2', 2, '1', 125, '2')",
            {Ctx().intNewId});
    const EntryRules rej = ReadEntryRules(files(), scope(), kGrnRejection);
    EXPECT_TRUE(rej.qcSystem);
    EXPECT_TRUE(rej.linkOnly);  // the rejection kind follows the non-returnable kind's links
    EXPECT_FALSE(rej.RateColumns());
    // The same rows leave the other kind its rate columns, so hiding them goes by kind and not by
    // company.
    EXPECT_TRUE(ReadEntryRules(files(), scope(), kGrnNonReturnable).RateColumns());
}

}  // namespace

// ---- the quantities of a line, without a company ----

namespace {

// Builds a line in memory without any checks, so a test can start from quantities that do not add
// up. The product key must not be 0, since CheckReceiptLine lets a line without a product pass.
// The amount is left unset until a Put function works it out.
ReceiptLine Received(double chl, double rec, double rej, double acc, double rate = 10) {
    ReceiptLine l;
    l.prdId = 1;
    l.chlQty = chl, l.recQty = rec, l.rejQty = rej, l.accQty = acc, l.rate = rate;
    return l;
}

// Each Put function changes the line in place and returns an empty check when it accepts the
// entry, hence EXPECT_FALSE for success. The steps build on each other until the line is set anew.
TEST(ReceiptLines, QuantitiesKeepReceivedAsRejectedPlusAccepted) {
    ReceiptLine l = Received(100, 100, 0, 0);
    // Accepting 90 of 100 leaves 10 rejected; the amount is 90 * 10 = 900, and the factor 2 makes
    // the second quantity 180.
    EXPECT_FALSE(PutAcceptedQty(l, 90, 2));
    EXPECT_DOUBLE_EQ(l.rejQty, 10);
    EXPECT_DOUBLE_EQ(l.amount, 900);
    EXPECT_DOUBLE_EQ(l.secQty, 180);
    EXPECT_FALSE(PutRejectedQty(l, 30, 0));
    EXPECT_DOUBLE_EQ(l.accQty, 70);
    EXPECT_DOUBLE_EQ(l.secQty, 180);  // no factor: the second quantity stays
    // Nothing rejected is a valid entry, and the whole 100 counts as accepted again.
    EXPECT_FALSE(PutRejectedQty(l, 0, 0));
    EXPECT_DOUBLE_EQ(l.accQty, 100);

    // A lower challan quantity cuts received and accepted down to it.
    l = Received(100, 100, 10, 90);
    EXPECT_FALSE(PutChallanQty(l, 60, false));
    EXPECT_DOUBLE_EQ(l.recQty, 60);
    EXPECT_DOUBLE_EQ(l.accQty, 60);
    // The cut does not keep the 10 rejected: accepted takes all 60, so rejected falls to 0 and the
    // line still adds up.
    EXPECT_DOUBLE_EQ(l.rejQty, 0);
    EXPECT_DOUBLE_EQ(l.amount, 600);

    // A new received quantity leaves rejected alone: the line no longer adds up.
    l = Received(100, 100, 10, 90);
    EXPECT_FALSE(PutReceivedQty(l, 95));
    EXPECT_DOUBLE_EQ(l.rejQty, 10);
    EXPECT_DOUBLE_EQ(l.accQty, 90);
    // 10 rejected and 90 accepted make 100 against 95 received. The assertion stops the test
    // before an empty check is dereferenced.
    ASSERT_TRUE(CheckReceiptLine(l, false));
    EXPECT_EQ(CheckReceiptLine(l, false)->text, "Total Quantity is not matching.");
    EXPECT_FALSE(CheckReceiptLine(l, true));  // quality control settles it later

    // Three decimals are kept, not two.
    l = Received(10, 10, 0, 0);
    l.decimals = 3;
    EXPECT_FALSE(PutAcceptedQty(l, 3.3333, 0));
    EXPECT_DOUBLE_EQ(l.accQty, 3.333);
    // Rejected is worked out from the rounded 3.333, so the two make exactly 10 and the check
    // below passes.
    EXPECT_DOUBLE_EQ(l.rejQty, 6.667);
    EXPECT_FALSE(CheckReceiptLine(l, false));
}

// Every refused entry must leave the whole line as it was, not only the quantity typed.
TEST(ReceiptLines, Refusals) {
    struct Case {
        const char* what;
        std::function<document::Check(ReceiptLine&)> put;
        std::string text;  // empty: refused without a message
    };
    // All cases start from challan and received 100, rejected 10, accepted 90 and a balance of 50.
    // A challan of 60 is thus refused for the balance alone, and 101 is the first whole quantity
    // over the limit.
    const std::vector<Case> cases = {
        {"challan 0", [](ReceiptLine& l) { return PutChallanQty(l, 0, false); }, ""},
        {"challan above balance", [](ReceiptLine& l) { return PutChallanQty(l, 60, true); },
         "Quantity can not be more than balance quantity."},
        {"received above challan", [](ReceiptLine& l) { return PutReceivedQty(l, 101); },
         "Received Quantity can not be greater than challan quantity."},
        {"rejected negative", [](ReceiptLine& l) { return PutRejectedQty(l, -1, 0); }, ""},
        {"rejected above received", [](ReceiptLine& l) { return PutRejectedQty(l, 101, 0); },
         "Rejected Quantity can not be greater than received quantity."},
        {"accepted 0", [](ReceiptLine& l) { return PutAcceptedQty(l, 0, 0); }, ""},
        {"accepted above received", [](ReceiptLine& l) { return PutAcceptedQty(l, 101, 0); },
         "Accpeted Quantity can not be greater than received quantity."},
        {"rate 0", [](ReceiptLine& l) { return PutRate(l, 0, false); }, ""},
        {"amount 0", [](ReceiptLine& l) { return PutAmount(l, 0, false); }, ""},
    };
    for (const Case& c : cases) {
        ReceiptLine l = Received(100, 100, 10, 90);
        l.pending = 50;
        // The copy is taken after pending is set, so the comparison below covers every field that
        // ReceiptLine compares.
        const ReceiptLine before = l;
        const document::Check refusal = c.put(l);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->text, c.text) << c.what;
        EXPECT_EQ(l, before) << c.what;
    }
    // These quantities do not add up either (10 + 0 against 100), yet the zero message comes out:
    // it is looked at before the total.
    ReceiptLine l = Received(100, 100, 10, 0);
    EXPECT_EQ(CheckReceiptLine(l, false)->text, "Accepted Quantity should not be zero.");
    // A line without a product is an empty row and passes, whatever its quantities.
    l.prdId = 0;
    EXPECT_FALSE(CheckReceiptLine(l, false));
}

// The rate is rounded to two decimals before it is used: 90 * 12.35 = 1111.5, where the unrounded
// 12.345 would give 1111.05.
TEST(ReceiptLines, RateAndAmountWorkOutEachOther) {
    ReceiptLine l = Received(100, 100, 10, 90);
    EXPECT_FALSE(PutRate(l, 12.345, false));
    EXPECT_DOUBLE_EQ(l.rate, 12.35);
    EXPECT_DOUBLE_EQ(l.amount, 1111.5);
    EXPECT_FALSE(PutAmount(l, 1000, false));
    // 1000 / 90 is 11.111, kept as 11.11. The typed amount is not worked out again from it, which
    // would make it 999.90.
    EXPECT_DOUBLE_EQ(l.rate, 11.11);
    // Under quality control any rate passes and the amount stays.
    EXPECT_FALSE(PutRate(l, 0, true));
    EXPECT_DOUBLE_EQ(l.amount, 1000);
}

// Code 3 wants a value above zero, 2 allows zero but nothing negative, and 1 wants any text that
// is not blank. Codes 4 and 0 let their values through here, a negative and an empty one.
TEST(ReceiptLines, ExtraValuesByTheirCheckCode) {
    struct Case {
        const char* valid;
        const char* value;
        const char* refusal;  // null: passes
    };
    for (const Case& c : std::vector<Case>{
             {"3", "0", "Value less than or equal to zero or blank is not allowded."},
             {"3", "", "Value less than or equal to zero or blank is not allowded."},
             {"3", "-1", "Value less than or equal to zero or blank is not allowded."},
             {"3", "2", nullptr},
             {"2", "0", nullptr},
             {"2", "-1", "Value less than zero is not allowded."},
             {"1", " ", "Blank Value is not allowded."},
             {"1", "x", nullptr},
             {"4", "-3", nullptr},
             {"0", "", nullptr},
         }) {
        const auto r = CheckExtraValue(c.valid, c.value);
        // The fallback text makes a value that passed by mistake show up as "passed" in the
        // failure message.
        if (c.refusal)
            EXPECT_EQ(r.value_or("passed"), c.refusal) << c.valid << " " << c.value;
        else
            EXPECT_FALSE(r) << c.valid << " " << c.value;
    }
}

}  // namespace
