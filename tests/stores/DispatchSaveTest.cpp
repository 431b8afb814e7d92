// The dispatch's checks, save, reopening and delete on the company's files.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "document/core/AutoDocs.h"
#include "links/LinkRows.h"
#include "platform/db/Transaction.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/StockRows.h"
#include "stores/DispatchSave.h"
#include "tests/stores/DispatchCompany.h"
#include "tests/support/RoundTrip.h"

using namespace stores;

namespace {

// The fixture keeps typed dispatches in memory and reads the result back with plain SQL, so a
// fault in LoadDispatch cannot hide one in SaveDispatch. The usual path is Typed, Save, Count,
// then Load when the reopened form matters. OfferedUnder and Source add the link rows around a
// dispatch: the definitions under which it is offered on, and the offers it draws from.
class DispatchSave : public DispatchCompany {
protected:
    // The stored options start with stock control 0 and no SysSet row. Tests that need a control
    // or a production mode pass their own DispatchSwitches, so the stored options do not decide
    // those cases.
    DispatchSave() { Options('0'); }

    // The amount is worked out once, here. A test that changes quantity or rate afterwards must
    // set the amount as well, or the old one stays: a line of 2 at the default rate is 20 until
    // told otherwise. The name is Brass Rod for nut too, which matters where a message quotes it.
    static DispatchLine Line(long prd, double qty, double rate = 10) {
        DispatchLine l;
        l.prdId = prd;
        l.prdName = "Brass Rod";
        l.qty = qty;
        l.rate = rate;
        l.amount = qty * rate;
        return l;
    }
    // Lines are numbered from 1 in the order given, overwriting any number they had. The party of
    // an issue is department 2 from the base fixture, and the customer for the other kinds. isNew
    // is not set here, so it keeps its default, under which a save inserts a new document.
    Dispatch Typed(std::vector<DispatchLine> lines, long docNo = 1, int docId = kDispatchSale) {
        Dispatch d;
        d.head = {.docId = docId,
                  .docPref = "G",
                  .docNo = docNo,
                  .docDate = Day(6, 20),
                  .partyId = docId == kIssueToDept ? 2 : customer};
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i].srNo = static_cast<long>(i) + 1;
        d.lines = std::move(lines);
        return d;
    }
    // Default switches have an empty production mode, for which no automatic documents are
    // written. Tests about those documents call with a mode.
    Dispatch Save(const Dispatch& d, const DispatchSwitches& sw = {}) {
        return SaveDispatch(files(), scope(), d, sw);
    }
    // A missing dispatch fails the test but does not stop it, as EXPECT does not return. The empty
    // Dispatch keeps the caller from dereferencing an empty optional.
    Dispatch Load(long key) {
        auto d = LoadDispatch(files(), scope(), key);
        EXPECT_TRUE(d);
        return d ? *d : Dispatch{};
    }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
    // Adds one definition per id, saying that a document 128 may be drawn on by a document 1. A
    // save writes one offer for each definition that fits its kind, so two ids lead to two LnkNew1
    // rows. baseEdit matters only to the test of CanDeleteDispatch.
    void OfferedUnder(std::initializer_list<long> defs, const char* baseEdit = "0") {
        for (long id : defs)
            co.exec(
                kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(?, ?, '1', 128, '1', 1, ?)",
                {id, Ctx().intNewId, baseEdit});
    }
    // A sales order's offer (the source a dispatch draws on), with one line of the product.
    long Source(long lnkNew1Id, long trnId, long prd = 0) {
        // Offer and line share one id, so an offer made here has at most one line, of quantity 20.
        // AgQDefId 9 is what the drawing dispatches set as their agQDefId. TrnId doubles as the
        // document number and lets a check tell which source a drawn line hangs under. With prd at
        // 0 the offer gets no line.
        rows::LnkNew1 o;
        o.LnkNew1Id = lnkNew1Id;
        o.NewId = Ctx().intNewId;
        o.OldId = Ctx().intOldId;
        o.AgQDefId = 9;
        o.DocType = "2";
        o.TrnId = trnId;
        o.DocId = 1;
        o.DocPref = "SO";
        o.DocNo = trnId;
        rows::Insert(Ctx().cnTrn, o);
        if (prd > 0)
            rows::Insert(
                Ctx().cnTrn,
                rows::LnkNew2{
                    .LnkNew2Id = lnkNew1Id, .LnkNew1Id = lnkNew1Id, .SrNo = 1, .PrdId = prd, .Qty = 20});
        return lnkNew1Id;
    }
    // An automatic document of the kind tied to the dispatch, with a line, stock,
    // work in progress and both cross-references.
    void AutoDoc(long dispatch, int kind, long key) {
        // One key serves as the id in all the tables, which makes the expected keys easy to work
        // out. The two cross-references need ids of their own: key * 10 + engine gives 8002 and
        // 8003 for key 800. The System row is what ties the document to its dispatch.
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (?, 'Auto', 1, ?, ?, ?)",
                {key, Ctx().intNewId, Ctx().intOldId, kind});
        co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, 1)",
                {key, key, nut});
        co.exec(kTrn, "INSERT INTO SF1 (SF1Id, DocId) VALUES (?, ?)", {key, kind});
        co.exec(kTrn, "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, 1)",
                {key, key, nut});
        co.exec(kTrn, "INSERT INTO PSF1 (PSF1Id, DocId) VALUES (?, ?)", {key, kind});
        co.exec(kTrn, "INSERT INTO PSF2 (PSF2Id, PSF1Id, SrNo, PrdId, Qty) VALUES (?, ?, 1, ?, 1)",
                {key, key, nut});
        for (int engine : {2, 3})
            co.exec(kTrn,
                    "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (?, 19, "
                    "?, ?, ?)",
                    {key * 10 + engine, key, engine, key});
        co.exec(kTrn,
                "INSERT INTO System (SystemId, ScrType, ScrId, ScrDocId, DstType, DstId, DstDocId) VALUES "
                "(?, '1', "
                "?, 128, 1, ?, ?)",
                {key, dispatch, key, kind});
    }
};

TEST_F(DispatchSave, ChecksStopAtTheFirstRefusal) {
    // The two extra fields differ in their limits: code "2" takes a 0 but refuses -1, while code
    // "3" refuses a blank.
    Extra(1, "Seal", "2", kDispatchSale);
    Extra(2, "Boxes", "3", kDispatchSale);
    Dispatch ok = Typed({Line(rod, 2), Line(nut, 1)});
    ok.extras = ExtraFields(Ctx().cnMst, Ctx().intNewId, kDispatchSale);
    ok.extras[0].value = "0";
    ok.extras[1].value = "4";
    const auto check = [&](const Dispatch& d, bool validation = false, DispatchSwitches sw = {},
                           document::Confirm ask = nullptr) {
        // Without a question of its own a case gets one that throws. None of these refusals should
        // ask anything, so a stray question ends the test with its text instead of being answered
        // quietly.
        if (!ask)
            ask = [](const document::Refusal& q) -> bool { throw std::runtime_error("asked: " + q.text); };
        return CheckDispatch(files(), scope(), d, SaleChecks(d.head.docId), validation, sw, ask);
    };
    // Validation off: a line without pack or unit passes; an extra "2" of 0 passes.
    EXPECT_FALSE(check(ok));

    // line is 0 for a refusal about the document as a whole and otherwise the row counted from 1.
    // The titles are compared to the letter, and they do differ in the capital M of Message.
    struct Case {
        const char* what;
        std::function<void(Dispatch&)> change;
        bool validation;
        std::string text, field, title;
        int line;
    };
    const std::vector<Case> cases{
        {"no party", [](Dispatch& d) { d.head.partyId = 0, d.lines.clear(); }, false,
         "Please select the party.", "TxtParty", "Validation message", 0},
        {"no department", [](Dispatch& d) { d.head.docId = kIssueToDept, d.head.partyId = 0; }, false,
         "Please select the department.", "txtDept", "Validation message", 0},
        {"no number", [](Dispatch& d) { d.head.docNo = 0; }, false, "Please enter the document number.",
         "txtDocNo", "Validation message", 0},
        {"header asked", [](Dispatch& d) { d.orderNo = "SO-1"; }, true, "Enter invoice No.", "txtInvNo",
         "Validation Message", 0},
        {"only the entry row", [](Dispatch& d) { d.lines.clear(); }, false,
         "Please select at least one product.", "Fg", "Validation message", 0},
        {"packs asked",
         [](Dispatch& d) { d.orderNo = d.invNo = d.lrNo = d.vehNo = d.transport = d.remark = "x"; }, true,
         "Enter Packing Nos.", "Fg", "Validation Message", 1},
        {"amount 0 before a later line's fault",
         [](Dispatch& d) { d.lines[1].amount = 0, d.extras[1].value = ""; }, false, "Amount can not be zero.",
         "Fg", "Validation Message", 2},
        {"extra below zero", [](Dispatch& d) { d.extras[0].value = "-1"; }, false, "Value can not be zero.",
         "fgExtra", "Validation Message", 1},
        {"extra blank", [](Dispatch& d) { d.extras[1].value = " "; }, false,
         "Value can not be Less than or equal to zero or blank.", "fgExtra", "Validation Message", 2},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy of the dispatch that passed above, so a refusal can come
        // only from its own change.
        Dispatch d = ok;
        c.change(d);
        const auto refusal = check(d, c.validation);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->text, c.text) << c.what;
        EXPECT_EQ(refusal->field, c.field) << c.what;
        EXPECT_EQ(refusal->title, c.title) << c.what;
        EXPECT_EQ(refusal->line, c.line) << c.what;
    }
}

TEST_F(DispatchSave, TheReturnAndTheRejectionCheckQuantitiesAndTheirPapers) {
    // One rod in stock against a line of 5, with the control at 1 that would stop a sale. For the
    // return and the rejection CheckDispatch must let it through: their stock is tested when the
    // quantity is typed, in PutReturnQty.
    Move(1, rod, 1, Day(4, 2));
    const auto check = [&](const Dispatch& d, bool validation) {
        return CheckDispatch(files(), scope(), d, ReturnChecks(d.head.docId), validation,
                             {.prodMode = "0", .negStock = "1"}, nullptr);
    };
    for (int kind : {kProcessReturn, kRejection}) {
        Dispatch d = Typed({Line(rod, 5, 0)}, 1, kind);  // beyond stock, no rate: passes
        d.lines[0].amount = 0;
        EXPECT_FALSE(check(d, false)) << kind;
        d.lines[0].qty = 0;
        const auto zero = check(d, false);
        ASSERT_TRUE(zero) << kind;
        EXPECT_EQ(zero->text, "Quantity can not be zero.");
    }
    // The rejection asks for its RCIA, invoice and challan first.
    Dispatch rejected = Typed({Line(rod, 1)}, 1, kRejection);
    // Each round expects one refusal and then fills the field it asked for, so the next round
    // meets the next check. The RCIA number is kept in orderNo. The last round fills dcNo a second
    // time, which changes nothing.
    const char* texts[] = {"Enter RCIA No.", "Enter Invoice No.", "Enter DC No.", "Enter LR No."};
    for (const char* text : texts) {
        const auto refusal = check(rejected, true);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, text);
        (text == texts[0] ? rejected.orderNo : text == texts[1] ? rejected.invNo : rejected.dcNo) = "x";
    }
    EXPECT_EQ(check(Typed({Line(rod, 1)}, 1, kProcessReturn), true)->text, "Enter Order No.");

    // The variants: the line rejection's papers, no invoice for the resale,
    // the chargeable note held to its amount.
    const struct {
        int kind;
        const char* afterOrder;  // the header refusal once the order number is there
        const char* zeroLine;    // the line refusal of a line without amount
    } variants[] = {
        {kLineRejection, "Enter Invoice No.", nullptr},
        {kResale, "Enter LR No.", nullptr},
        {kChargeable, "Enter invoice No.", "Amount can not be zero."},
        {kReturnable, "Enter invoice No.", nullptr},
    };
    for (const auto& v : variants) {
        Dispatch d = Typed({Line(rod, 1)}, 1, v.kind);
        d.orderNo = "x";
        EXPECT_EQ(check(d, true)->text, v.afterOrder) << v.kind;
        // Validation is off for this second check, so the missing papers are not asked for and the
        // line rule alone decides. No refusal and a null zeroLine are both turned into an empty
        // text, so one comparison covers both outcomes.
        d.lines[0].amount = 0;
        const auto zero = check(d, false);
        EXPECT_EQ(zero ? zero->text : "", v.zeroLine ? v.zeroLine : "") << v.kind;
    }
}

TEST_F(DispatchSave, AReturnedOrRejectedQuantityIsHeldAgainstStockAndBalance) {
    struct Case {
        int kind;
        const char* control;
        double qty;
        bool linked, yes;
        const char* text;  // nullptr: taken; "": refused silently
        bool asked;
    };
    const char* over = "The quantity you are issueing is more than balance Quantity 4.00";
    // The first four rows show the return following the control: 2 asks, 1 refuses, 0 lets it
    // pass. The rejection refuses more than the stock even with the control at 0, takes exactly
    // the stock, and turns down a quantity of 0 without a text.
    const Case cases[] = {
        {kProcessReturn, "2", 5, false, true, nullptr, true},
        {kProcessReturn, "2", 5, false, false, "", true},
        {kProcessReturn, "1", 5, false, false, over, false},
        {kProcessReturn, "0", 5, false, false, nullptr, false},
        {kRejection, "0", 5, false, false, over, false},
        {kRejection, "2", 4, false, false, nullptr, false},
        {kRejection, "0", 0, false, false, "", false},
        // Within stock but beyond what the source still has.
        {kProcessReturn, "0", 3.5, true, false, "Quantity can not be more than balance quantity.", false},
    };
    for (const Case& c : cases) {
        // The line starts at 1 with 3 pending at its source, and the stock passed in below is 4.
        // So 5 is beyond the stock, while 3.5 is within it but beyond the balance, which counts
        // only for a linked line. After a refusal the quantity must still be 1.
        DispatchLine l = Line(rod, 1, 0);
        l.pending = 3;
        std::vector<std::string> asked;
        const document::Confirm ask = [&](const document::Refusal& q) {
            asked.push_back(q.text);
            return c.yes;
        };
        const DispatchSwitches sw{.prodMode = "0", .negStock = c.control};
        const auto refusal = PutReturnQty(l, c.kind, sw, 4, c.qty, c.linked, ask);
        const std::string what = std::to_string(c.kind) + c.control + std::to_string(c.qty);
        if (!c.text) {
            EXPECT_FALSE(refusal) << what;
            EXPECT_EQ(l.qty, c.qty) << what;
        } else {
            ASSERT_TRUE(refusal) << what;
            EXPECT_EQ(refusal->text, c.text) << what;
            EXPECT_EQ(l.qty, 1) << what;
        }
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u) << what;
        if (c.asked) {
            EXPECT_EQ(asked[0], std::string(over) + "\rDo you want to continue?");
        }
    }
    // With control 0 nothing about a return depends on the stock, so it need not be read. The
    // rejection is held to it under every control and has to read it.
    EXPECT_FALSE(ReturnReadsStock(kProcessReturn, {.negStock = "0"}));
    EXPECT_TRUE(ReturnReadsStock(kRejection, {.negStock = "0"}));

    // A saved return that took the last 5 gives them back when edited: 5 retyped is taken.
    Move(1, rod, 5, Day(4, 2));
    const Dispatch saved = Save(Typed({Line(rod, 5, 0)}, 1, kProcessReturn));
    Dispatch edited = Load(saved.head.key);
    // The 5 moved in less the 5 this return took leaves 0, but the dispatch's own issue is added
    // back, giving 5. The quantity is then retyped as a rejection, since that kind is held to the
    // stock even with default switches.
    const double stock = DispatchStock(files(), scope(), edited, rod, 0);
    EXPECT_EQ(stock, 5);
    EXPECT_FALSE(PutReturnQty(edited.lines[0], kRejection, {}, stock, 5, false, nullptr));
}

TEST_F(DispatchSave, TheStockCheckTakesOffEarlierLinesAndAsksPerLine) {
    // With 10 in stock the first line of 6 leaves 4, so only the second is short, and the message
    // names 4.00 and not 10.00. Testing each line against the full 10 would pass both and issue
    // 12.
    Move(1, rod, 10, Day(4, 2));
    const Dispatch two = Typed({Line(rod, 6), Line(rod, 6)});
    const auto check = [&](const Dispatch& d, DispatchSwitches sw, std::vector<std::string>* asked) {
        return CheckDispatch(files(), scope(), d, SaleChecks(kDispatchSale), false, sw,
                             [asked](const document::Refusal& q) {
                                 asked->push_back(q.text);
                                 return true;
                             });
    };
    std::vector<std::string> asked;
    const auto refused = check(two, {.prodMode = "0", .negStock = "1"}, &asked);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->line, 2);
    EXPECT_EQ(
        refused->text,
        "The stock of Brass Rod is 4.00 and you are trying to issue quantity is 6.\rCan not issue more than "
        "stock?");
    // Under control 2 each short line asks for itself: 12 against 10, then 1 against the -2 the
    // first line left. The list is shared with the check above, so a count of 2 also shows that
    // control 1 refused without asking.
    EXPECT_FALSE(check(Typed({Line(rod, 12), Line(rod, 1)}), {.prodMode = "0", .negStock = "2"}, &asked));
    EXPECT_EQ(asked.size(), 2u);
    // Mode "3" receives what it dispatches: no stock test.
    EXPECT_FALSE(check(two, {.prodMode = "3", .negStock = "1"}, &asked));

    // A saved dispatch that took the last 10 passes unchanged.
    const Dispatch saved = Save(Typed({Line(rod, 10)}));
    // The stock is now 0, and a test against that alone would refuse the dispatch its own 10. What
    // it took is given back first, so it can be saved again unchanged.
    EXPECT_FALSE(check(Load(saved.head.key), {.prodMode = "0", .negStock = "1"}, &asked));
}

TEST_F(DispatchSave, ANewDispatchWritesEveryRow) {
    OfferedUnder({1, 2});
    Extra(1, "Seal", "0", kDispatchSale);
    // The lines differ in rate, packs and remarks so that each stored column can be traced to its
    // own: 3 at 12.5 is 37.5, 2 at 10 is 20, and the document comes to 57.5.
    Dispatch d = Typed({Line(rod, 3, 12.5), Line(nut, 2)});
    d.orderNo = "SO-8";
    d.invNo = "INV-3";
    d.lines[0].packs = 4;
    d.lines[0].packId = 3;
    d.lines[0].remark = "fragile";
    d.lines[1].removal = "worn";
    d.extras = ExtraFields(Ctx().cnMst, Ctx().intNewId, kDispatchSale);
    d.extras[0].value = "S-77";
    const Dispatch saved = Save(d);
    EXPECT_GT(saved.head.key, 0);
    EXPECT_TRUE(d.head.isNew);  // the caller's copy stays as typed
    const std::string today = scope().today.ToIso();
    // The four dates are the working day of the scope, not the document date of 20 June, so the
    // challan, issue and removal dates of a sale follow the day it is saved.
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP WHERE DocId = 128 AND Act1Id = " + std::to_string(customer) +
              " AND Grp2Id = 6 AND Act2Id = 2 AND SttsId = '1' AND UpStk = '1' AND PONo = 'SO-8' AND BillNo "
              "= 'INV-3' AND DCDate = '" +
              today + "' AND DispDocDate = '" + today + "' AND IssDate = '" + today + "' AND RemvDate = '" +
              today + "'"),
        1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE SrNo = 1 AND ArtNo = 4 AND PackId = 3 AND PrdExt3 = "
                    "'fragile' AND Rate = 12.5"),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE SrNo = 2 AND RgEntNo = 'worn'"), 1);
    EXPECT_EQ(
        Count(
            "SELECT count(*) FROM SF1 JOIN SF2 USING (SF1Id) WHERE SF1.DocPrefix = 'G' AND SF1.DocId = 128"),
        2);
    // Two definitions: two offers, each with every line, at the net.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocAmt = 57.5 AND LnkNew1FrDt = '" + today + "'"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE SrNo = 1 AND Amt = 37.5 AND LnkNew2Ext = 'fragile'"),
              2);
    // Two offers with two lines each make four rows. Each definition gets a full copy, so drawing
    // under one leaves the rows of the other alone.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SpFldVal = 'S-77' AND SPFldDocType = '1'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlId = 19 AND EngnId = 2 AND EngnFrTrnId = " +
                    std::to_string(saved.sf1Id)),
              1);
    // Nothing was drawn, so no link header may be written either.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1"), 0);
}

TEST_F(DispatchSave, AReSaveKeepsItsKeysAndRenewsItsLines) {
    OfferedUnder({1});
    const Dispatch first = Save(Typed({Line(rod, 3)}));
    const long lnkNew1 = co.value(kTrn, "SELECT LnkNew1Id FROM LnkNew1").ToLong();
    const long line = co.value(kTrn, "SELECT SPDetId FROM SPDet").ToLong();
    // The dates are set back by hand, so that finding today's date after the second save means
    // they were written again and not just left.
    co.exec(kTrn, "UPDATE SP SET DCDate = '2024-01-01', IssDate = '2024-01-01'");

    Dispatch edited = Load(first.head.key);
    edited.lines[0].qty = 4;
    const Dispatch second = Save(edited);
    EXPECT_EQ(second.head.key, first.head.key);
    EXPECT_EQ(second.sf1Id, first.sf1Id);
    EXPECT_EQ(second.mdlDefMId, first.mdlDefMId);
    EXPECT_EQ(co.value(kTrn, "SELECT LnkNew1Id FROM LnkNew1").ToLong(), lnkNew1);
    // Lines are deleted and inserted anew, so their keys change, while those of the header, the
    // stock header, the offer and the cross-reference stay. Rows elsewhere may rely on the latter
    // across a save but not on an SPDetId of this kind.
    EXPECT_NE(co.value(kTrn, "SELECT SPDetId FROM SPDet").ToLong(), line);
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP WHERE DCDate = '" + scope().today.ToIso() + "' AND IssDate = DCDate"),
        1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE Qty = 4"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Qty = 4"), 1);

    Dispatch gone = edited;
    // With its SP row taken away behind its back the save must throw DocumentGone. Inserting the
    // document again would bring back what another desk had deleted.
    co.exec(kTrn, "DELETE FROM SP");
    EXPECT_THROW(Save(gone), document::DocumentGone);
}

TEST_F(DispatchSave, AnIssueStoresItsDepartmentWithoutGroups) {
    OfferedUnder({1});
    // OfferedUnder writes its definition for document 128; this turns it into one for 209, the
    // number of the issue, so that the issue has an offer to check.
    co.exec(kMst, "UPDATE AgQDef SET DocId1 = 209");
    const Dispatch saved = Save(Typed({Line(nut, 2)}, 1, kIssueToDept));
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE Act1Id = 2 AND Grp1Id = 0 AND DocId = 209"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF1 WHERE PartyId = 2"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE ActId = 2 AND GrpId = 0"), 1);
    // The party 2 is looked up among the departments and gives D2. Reading it as an account would
    // give another party or none, as both kinds of key share the column Act1Id.
    EXPECT_EQ(Load(saved.head.key).partyCode, "D2");
}

TEST_F(DispatchSave, ATakenNumberMovesOverTheWholeSeries) {
    // Kinds 128 and 130 now number together. The taken 7 belongs to a 130 written with prefix "
    // g", so it counts against "G" only if spaces and letter case are ignored.
    Tick({128, 130});
    Dispatched(1, 130, " g", 7, {rod});
    Dispatched(2, kDispatchSale, "G", 3, {rod});
    EXPECT_EQ(Save(Typed({Line(rod, 1)}, 7)).head.docNo, 8);
    // A taken number moves to one past the highest of the series and not to the next gap: 3 is
    // taken and 4 is free, but 8 was just given out, so the result is 9. A free number such as 20
    // below is kept as typed.
    EXPECT_EQ(Save(Typed({Line(rod, 1)}, 3)).head.docNo, 9);
    // The issue is outside the series: another kind's number is its own to keep.
    EXPECT_EQ(Save(Typed({Line(rod, 1)}, 7, kIssueToDept)).head.docNo, 7);
    EXPECT_EQ(Save(Typed({Line(rod, 1)}, 20)).head.docNo, 20);
}

TEST_F(DispatchSave, DrawnLinesShareOneRowPerSource) {
    Source(51, 7, rod);
    Source(52, 8, nut);
    Dispatch d = Typed({Line(rod, 5), Line(nut, 3), Line(rod, 2)});
    d.head.status = "2";
    d.agQDefId = 9;
    d.lines[0].lnkNew1Id = d.lines[2].lnkNew1Id = 51;
    d.lines[1].lnkNew1Id = 52;
    const Dispatch saved = Save(d);
    EXPECT_GT(saved.lnkTrn1Id, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE AgQDefId = 9 AND DocAmt = 100"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 2);
    // The third line must hang under the row of its own source, TrnId 7, with 2 * 10 = 20,
    // although a line from another source stands between it and the first.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 t3 JOIN LnkTrn2 t2 USING (LnkTrn2Id) WHERE t3.SrNo = 3 AND "
                    "t2.TrnId = 7 AND t3.Amt = 20"),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SttsId = '2'"), 1);
    const Dispatch loaded = Load(saved.head.key);
    EXPECT_EQ(loaded.agQDefId, 9);
    EXPECT_EQ(loaded.lines[1].lnkNew1Id, 52);

    // A source another desk took away stops the save whole.
    co.exec(kTrn, "DELETE FROM LnkNew1 WHERE LnkNew1Id = 52");
    Dispatch late = d;
    late.head.docNo = 2;
    // One of the two sources is gone, so the other could still be drawn on, but nothing may be
    // kept of such a save. The counts of 1 below are the rows of the first dispatch.
    EXPECT_THROW(Save(late), links::LinkSourceGone);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF1"), 1);
}

TEST_F(DispatchSave, TheAutomaticStepRunsByModeAndBill) {
    // 179 is the automatic issue of raw material and 180 the automatic receipt. The issue needs a
    // bill of material to know its inputs; under mode 3 the receipt is made with or without one.
    const std::vector<int> none, issue{179}, receipt{180}, both{179, 180};
    struct Case {
        const char* mode;
        bool bom;
        std::vector<int> kinds;
    } cases[] = {{"2", true, issue},    {"2", false, none}, {"3", true, both},
                 {"3", false, receipt}, {"0", true, none},  {"", true, none}};
    for (const Case& c : cases) EXPECT_EQ(AutoDocKinds(c.mode, c.bom), c.kinds) << c.mode << c.bom;

    // The bill of material in force at the dispatch date decides.
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty) VALUES (1, ?, 0, ?, ?, 4)",
            {Ctx().intNewId, Day(6, 25), rod});
    co.exec(kMst, "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, ?, 1)", {nut});
    std::vector<std::vector<int>> calls;
    // This writer takes the place of the real one and only notes which kinds it was called for. It
    // must run once the dispatch has its key, because the documents it would write are tied to
    // that key. It is called with an empty list too, which is what the first expectation below
    // shows.
    const AutoDocWriter record = [&](db::Connection&, const document::DocFiles&, const document::DocScope&,
                                     Dispatch& d, const std::vector<int>& kinds) {
        EXPECT_GT(d.head.key, 0);
        calls.push_back(kinds);
    };
    const DispatchSwitches two{.prodMode = "2"}, three{.prodMode = "3"};
    SaveDispatch(files(), scope(), Typed({Line(rod, 1)}, 1), two, record);
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{none}));  // the bill starts after the dispatch
    // With the bill moved from 25 June to 1 June it is in force on 20 June. In the next save only
    // the second line has a bill, and that is enough for an issue. The last one has none and gets
    // just its receipt under mode 3.
    co.exec(kMst, "UPDATE BOM1 SET DocDate = ?", {Day(6, 1)});
    SaveDispatch(files(), scope(), Typed({Line(nut, 1), Line(rod, 1)}, 2), two, record);
    SaveDispatch(files(), scope(), Typed({Line(nut, 1)}, 3), three, record);
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{none, issue, receipt}));
}

TEST_F(DispatchSave, UnderModeThreeItBooksTheIssueAndTheReceiptAndTakesThemAway) {
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty) VALUES (1, ?, 0, ?, ?, 4)",
            {Ctx().intNewId, Day(6, 1), rod});
    co.exec(kMst, "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, ?, 1)", {nut});
    const DispatchSwitches three{.prodMode = "3"};
    const auto autoDocs = [&] { return Count("SELECT count(*) FROM SP WHERE DocId IN (179, 180)"); };
    // The bill makes 4 rods out of 1 nut, so 8 rods use 8 / 4 * 1 = 2 nuts, the quantity looked
    // for on the issue below.
    Dispatch saved = SaveDispatch(files(), scope(), Typed({Line(rod, 8)}, 1), three);
    EXPECT_EQ(autoDocs(), 2);
    EXPECT_GT(saved.autoIssue.spId, 0);
    EXPECT_GT(saved.autoReceipt.spId, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet INNER JOIN SP ON SP.SPId = SPDet.SPId WHERE SP.DocId = 179 "
                    "AND SPDet.PrdId = " +
                    std::to_string(nut) + " AND SPDet.Qty = 2"),
              1);

    // Reopened and saved again, the same documents keep their keys.
    auto reopened = LoadDispatch(files(), scope(), saved.head.key);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->autoIssue, saved.autoIssue);
    EXPECT_EQ(reopened->autoReceipt, saved.autoReceipt);
    const Dispatch again = SaveDispatch(files(), scope(), *reopened, three);
    EXPECT_EQ(again.autoIssue, saved.autoIssue);
    EXPECT_EQ(autoDocs(), 2);

    // A line without a bill leaves no issue behind.
    reopened->lines = {Line(nut, 1)};
    const Dispatch noBill = SaveDispatch(files(), scope(), *reopened, three);
    EXPECT_EQ(noBill.autoIssue, document::AutoDocKeys{});
    EXPECT_EQ(autoDocs(), 1);

    DeleteDispatch(files(), scope(), saved.head.key);
    EXPECT_EQ(autoDocs(), 0);
}

TEST_F(DispatchSave, TheAutomaticIssuesStockQuestionIsAskedWithNothingHeld) {
    // Each rod takes 2 nuts; 3 nuts in stock.
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty) VALUES (1, ?, 0, ?, ?, 1)",
            {Ctx().intNewId, Day(6, 1), rod});
    co.exec(kMst, "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, ?, 2)", {nut});
    // Each of the two lines needs 2 nuts. The first leaves 3 - 2 = 1, so the second is short and
    // the message gives 1.00 as the stock. Testing each line against the full 3 would pass both.
    Move(1, nut, 3, Day(4, 2));
    const Dispatch two = Typed({Line(rod, 1), Line(rod, 1)});
    std::vector<std::string> asked;
    bool yes = false;
    const document::Confirm ask = [&](const document::Refusal& q) {
        asked.push_back(q.text);
        // Another desk writes while the box is open.
        db::Connection other;
        // This write stands for another user at work while the question is open. If the check
        // still held a write lock, the insert would give up after 100 ms and throw. The row is
        // removed again so that the row counts stay comparable.
        other.Open(co.path(kTrn));
        other.SetBusyTimeout(100);
        other.Execute("INSERT INTO SF1 (SF1Id, DocId) VALUES (9000, 1)");
        other.Execute("DELETE FROM SF1 WHERE SF1Id = 9000");
        return yes;
    };
    const auto check = [&](const Dispatch& d, const char* control, const char* mode = "2") {
        return CheckAutoIssueStock(files(), scope(), d, {.prodMode = mode, .negStock = control}, ask);
    };
    // The check must leave no documents or stock rows behind, whatever the answer; these counts
    // are compared again after a No.
    const long rows = Count("SELECT count(*) FROM SP") + Count("SELECT count(*) FROM SF1");

    // The second line's inputs count the first's: only it is short.
    const auto refused = check(two, "1");
    ASSERT_TRUE(refused);
    EXPECT_EQ(
        refused->text,
        "The stock of raw material Steel Nut is 1.00 and you are trying to issue quantity is 2.\rCan not "
        "issue more than stock?");
    EXPECT_EQ(refused->title, "Stock control message");
    EXPECT_TRUE(asked.empty());

    // A No comes back as a refusal with an empty text: the save is stopped, but there is nothing
    // more to tell the user, who has just answered.
    const auto no = check(two, "2");
    ASSERT_TRUE(no);
    EXPECT_EQ(no->text, "");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Do you want to issue more than stock?"), std::string::npos);
    EXPECT_EQ(Count("SELECT count(*) FROM SP") + Count("SELECT count(*) FROM SF1"), rows);  // nothing left

    yes = true;
    EXPECT_FALSE(check(two, "2", "3"));
    EXPECT_FALSE(check(Typed({Line(rod, 1)}), "1"));  // within stock
    EXPECT_FALSE(check(two, "0"));
    EXPECT_FALSE(check(two, "1", "0"));                                  // no automatic documents
    EXPECT_FALSE(check(Typed({Line(rod, 9)}, 1, kProcessReturn), "1"));  // not this kind's
    // Yes: saved beyond stock.
    Save(two, {.prodMode = "2", .negStock = "2"});
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 179"), 1);
}

TEST_F(DispatchSave, ReopenedTheSameAndSavedAgainItWritesTheSameRows) {
    OfferedUnder({1});
    co.exec(kMst, "INSERT INTO PackMst (TypeId, PackType) VALUES (4, 'Crate')");
    const char* codes[] = {"0", "1", "2", "3", "4"};
    // One extra field for each code from 0 to 4, each with its own value, among them a 0 and a
    // negative, so that a value lost or reformatted on the way through the file shows up.
    for (long id = 1; id <= 5; ++id) Extra(id, "Field " + std::to_string(id), codes[id - 1], kDispatchSale);
    Source(51, 7, rod);
    Source(52, 8, nut);
    Dispatch linked = Typed({Line(rod, 5, 12.5), Line(nut, 3)});
    linked.head.status = "2";
    linked.agQDefId = 9;
    linked.orderNo = "SO-7";
    linked.remark = "by road";
    linked.lines[0].lnkNew1Id = 51;
    linked.lines[1].lnkNew1Id = 52;
    for (DispatchLine& l : linked.lines) l.packs = 2, l.packId = 4, l.unitId = nos, l.remark = "dry";
    linked.extras = ExtraFields(Ctx().cnMst, Ctx().intNewId, kDispatchSale);
    const char* values[] = {"gate 4", "G7", "0", "2.5", "-3"};
    for (std::size_t i = 0; i < linked.extras.size(); ++i) linked.extras[i].value = values[i];
    Dispatch issue = Typed({Line(nut, 2)}, 1, kIssueToDept);

    // A drawn line points at its source's row, which a re-save draws anew.
    const testing_support::RowRules rules{
        .audit = {"LnkTrn3.LnkTrn2Id"},
        .rekeyed = {"SPDet", "SF2", "LnkNew2", "LnkTrn2", "LnkTrn3", "SpFldDet"}};
    // The linked sale covers drawn lines, packs and extra fields; the issue covers the department
    // and a plain line. The rows are read before the dispatch is loaded, so the comparison starts
    // from what the first save wrote. The rules leave out the new line keys, which change on every
    // save.
    for (const Dispatch* typed : {&linked, &issue}) {
        const Dispatch saved = Save(*typed);
        const auto before = testing_support::ReadRows(co.path(kTrn), rules);
        const Dispatch loaded = Load(saved.head.key);
        EXPECT_EQ(loaded.head, saved.head);
        EXPECT_EQ(loaded.extras, saved.extras);
        // Loading must not depend on, or change, anything in the files, so two loads in a row have
        // to be equal.
        EXPECT_EQ(loaded, Load(saved.head.key));  // twice in a row the same
        const Dispatch again = Save(loaded);
        EXPECT_EQ(testing_support::RowDiff(before, testing_support::ReadRows(co.path(kTrn), rules)), "")
            << typed->head.docId;
        EXPECT_EQ(Load(again.head.key), loaded);
        // Without automatic documents their keys are 0.
        EXPECT_EQ(loaded.autoIssue, document::AutoDocKeys{});
        EXPECT_EQ(loaded.autoReceipt, document::AutoDocKeys{});
    }
}

// The dispatch for processing, the opening stock with a vendor, the process
// return and the rejection: variants of one save.
class DispatchVariants : public DispatchSave {
protected:
    DispatchVariants() {
        // Rod has kg as its second unit with factor 4, and the bill's flag '2' makes its output
        // count in that unit. The bill has no input rows, as these tests type their lines
        // themselves.
        co.exec(kMst, "UPDATE PrdMst SET Unit2Id = ?, UnitConv = 4 WHERE PrdId = ?", {kg, rod});
        co.exec(
            kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty, BOM1Ext2) VALUES (3, ?, 0, ?, "
            "?, 1, '2')",
            {Ctx().intNewId, Day(6, 1), rod});
    }
    // Here the base document is a parameter, because the variants are offered on under definitions
    // of different kinds. The drawing document is 126 throughout.
    void Definitions(int base, std::initializer_list<long> defs) {
        for (long id : defs)
            co.exec(
                kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(?, ?, '1', ?, '1', 126, '0')",
                {id, Ctx().intNewId, base});
    }
    // Two lines of nut sent for processing into 2.5 rod (10 in its second unit) at 40.
    Dispatch Processing(int docId, bool bill) {
        // The lines come to 3 * 12 + 1.5 * 12 = 54. The output is given in both units, 2.5 and 10,
        // so that the offer's quantity shows which one was read. The invoice number is set only to
        // check that it is not stored.
        Dispatch d = Typed({Line(nut, 3, 12), Line(nut, 1.5, 12)}, 1, docId);
        d.orderNo = "JO-4";
        d.invNo = "ignored";
        for (DispatchLine& l : d.lines) l.unitId = kg, l.qty2 = l.qty * 2, l.unit2Id = nos, l.pending = 0.75;
        if (bill) d.bom = {.bomId = 3, .prdId = rod, .qty = 2.5, .qty2 = 10, .rate = 40, .unit = "2"};
        return d;
    }
    // A returned or rejected note drawn from a receipt's offer at rate 55.
    Dispatch Returned(int docId) {
        if (Count("SELECT count(*) FROM LnkNew1 WHERE LnkNew1Id = 61") == 0) Source(61, 70, rod);
        Dispatch d = Typed({Line(rod, 4, 55)}, 1, docId);
        d.dcNo = "DC-9";
        d.dcDate = Day(6, 12);
        d.head.status = "2";
        d.agQDefId = 9;
        d.lines[0].lnkNew1Id = 61;
        d.lines[0].lnkSPDetId = 707;
        d.lines[0].unitId = nos;
        d.lines[0].remark = "bent";
        if (docId == kRejection) d.issTime = "2";
        return d;
    }
    double Averaged(long prd) {
        return co.value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate WHERE PrdId = ?", {prd})
            .ToDouble();
    }
};

TEST_F(DispatchVariants, ProcessingOffersTheBillsOutputOrItsLines) {
    Definitions(130, {1, 2});
    const Dispatch saved = Save(Processing(kDispatchProcess, true));
    const std::string today = scope().today.ToIso();
    // The processing note reuses the general columns of SP: File1Id holds the bill, Act2Id the
    // output product and AmtRct the output in its first unit. The typed invoice number is dropped
    // and the bill date is today's.
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 130 AND File1Id = 3 AND Act2Id = " +
                    std::to_string(rod) + " AND AmtRct = 2.5 AND BillNo = '' AND BillDate = '" + today +
                    "' AND PONo = 'JO-4' AND Grp1Id = 4"),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE UnitId = " + std::to_string(kg) +
                    " AND Qty4 = 0.75 AND Qty5 = Qty * 2 AND Unit2Id = " + std::to_string(nos)),
              2);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE UnitId = 0 AND SF1Id = " + std::to_string(saved.sf1Id)),
              2);
    // One offer line a definition: the output in the bill's second unit, none per line.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocId = 130 AND DocAmt = 54"), 2);
    // With a bill the offer has a single line numbered 0, for the product to come back and not for
    // what was sent. The unit flag "2" selects the 10, so the amount is 10 * 40 = 400. The count
    // is 2 because there are two definitions.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE SrNo = 0 AND PrdId = " + std::to_string(rod) +
                    " AND Qty = 10 AND Rate = 40 AND Amt = 400 AND LnkNew2Ext = ''"),
              2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE EngnId = 2"), 1);

    // Counted in the first unit the bill offers TxtQty; without a bill, every line.
    co.exec(kMst, "UPDATE BOM1 SET BOM1Ext2 = NULL");
    Dispatch first = Processing(kDispatchProcess, true);
    first.bom.unit = "1";
    first.head.docNo = 2;
    Save(first);
    // The same output counted in its first unit is 2.5 * 40 = 100. Both rows come from this save,
    // as those of the first one have a quantity of 10.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE SrNo = 0 AND Qty = 2.5 AND Amt = 100"), 2);
    // Without a bill the goods sent are themselves what is offered: two lines under two
    // definitions make four rows, numbered 1 and 2 and not 0.
    Dispatch lines = Processing(kDispatchProcess, false);
    lines.head.docNo = 3;
    const Dispatch plain = Save(lines);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 JOIN LnkNew1 USING (LnkNew1Id) WHERE TrnId = " +
                    std::to_string(plain.head.key) +
                    " AND LnkNew2.SrNo IN (1, 2) AND LnkNew2.PrdId = " + std::to_string(nut)),
              4);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SPId = " + std::to_string(plain.head.key) +
                    " AND File1Id = 0 AND Act2Id = 0 AND AmtRct = 0"),
              1);
}

TEST_F(DispatchVariants, VendorStockWritesTheNoteAndItsOffersOnly) {
    Definitions(130, {1});
    Definitions(219, {2});  // no 219 definition is visited
    Extra(1, "Seal", "0", kVendorStock);
    Dispatch d = Processing(kVendorStock, false);
    d.extras = ExtraFields(Ctx().cnMst, Ctx().intNewId, kVendorStock);
    d.extras[0].value = "kept?";
    // The opening stock with a vendor is offered under the definitions of 130 while its offers
    // carry its own 219. It has no stock header, so sf1Id stays 0, and its extra value is not
    // written. WTRate is the one table in the loop that gets a row.
    const Dispatch saved = Save(d);
    EXPECT_EQ(saved.sf1Id, 0);
    for (const char* table : {"SF1", "SF2", "MdlsDefM", "SpFldDet", "LnkTrn1", "WTRate"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), table == std::string("WTRate") ? 1 : 0)
            << table;
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE AgQDefId = 1 AND DocId = 219 AND SF1Id = 0"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 2);

    // Values an earlier save left go all the same.
    co.exec(
        kTrn,
        "INSERT INTO SpFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal) VALUES (1, ?, '1', 1, 'x')",
        {saved.head.key});
    Save(Load(saved.head.key));
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet"), 0);
}

TEST_F(DispatchVariants, ReturnAndRejectionStoreNoValue) {
    for (int kind : {kProcessReturn, kRejection}) {
        // The kind's number serves as the definition's id, which keeps the ids of the two rounds
        // apart.
        Definitions(kind, {kind});
        const Dispatch saved = Save(Returned(kind));
        const std::string key = std::to_string(saved.head.key);
        const bool ret = kind == kProcessReturn;
        EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE SPId = " + key +
                        " AND DCNo = 'DC-9' AND DCDate = '2024-06-12' AND SttsId = '2' AND IssTime = '" +
                        (ret ? "00:00" : "2") + "'"),
                  1)
            << kind;
        EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE SPId = " + key +
                        " AND Rate = 0 AND Qty = 4 AND PrdExt3 = 'bent' AND LnkSPDetId = " +
                        (ret ? "707" : "0") + " AND DRemark = '" + (ret ? " " : "") + "'"),
                  1)
            << kind;
        EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Rate = 0 AND UnitId = " + std::to_string(nos) +
                        " AND SF1Id = " + std::to_string(saved.sf1Id)),
                  1);
        EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocAmt = 0 AND DocId = " + std::to_string(kind)),
                  1);
        EXPECT_EQ(
            Count("SELECT count(*) FROM LnkNew2 JOIN LnkNew1 USING (LnkNew1Id) WHERE Rate = 0 AND Amt = 0 "
                  "AND LnkNew2Ext = 'bent' AND TrnId = " +
                  key),
            1);
        EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 WHERE Rate = 0 AND Amt = 0 AND LnkTrn1Id = " +
                        std::to_string(saved.lnkTrn1Id)),
                  1);
        EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE DocAmt = 0 AND LnkTrn1Id = " +
                        std::to_string(saved.lnkTrn1Id)),
                  1);
        EXPECT_EQ(SaveRule(kind).setsWorkDate, ret);
    }
    // Neither kind touches the averages, so the table is still empty after both saves.
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0);
}

TEST_F(DispatchVariants, TheAveragesTakeTheIssueInsideTheSave) {
    Move(1, nut, 20, Day(4, 2));
    const Dispatch saved = Save(Processing(kDispatchProcess, false));
    // The 20 moved in went straight into SF1 and SF2 and never reached WTRate, so its balance
    // starts at 0. The two lines of 3 and 1.5 take it to -4.5.
    EXPECT_DOUBLE_EQ(Averaged(nut), -4.5);
    // Unchanged lines pass nothing; a line added while editing passes its quantity.
    Dispatch edited = Load(saved.head.key);
    // On a re-save only the difference counts. Passing the full quantities again would take the
    // balance to -9; unchanged lines leave it at -4.5, and the added 2 makes it -6.5.
    Save(edited);
    EXPECT_DOUBLE_EQ(Averaged(nut), -4.5);
    edited.lines.push_back(Line(nut, 2));
    edited.lines.back().srNo = 3;
    Save(edited);
    EXPECT_DOUBLE_EQ(Averaged(nut), -6.5);

    // The averages failing take the dispatch with them; the typed copy keeps its keys.
    co.exec(kTrn, "DROP TABLE WTRate");
    // The tables are emptied first, so that any row found after the failed save must have come
    // from it. The averages are written in the same transaction as the note, and their failure has
    // to undo the note, its stock and its cross-reference.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM"})
        co.exec(kTrn, std::string("DELETE FROM ") + table);
    Dispatch again = Processing(kDispatchProcess, false);
    again.sf1Id = 77;
    EXPECT_ANY_THROW(Save(again));
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(again.sf1Id, 77);
    EXPECT_EQ(again.head.key, 0);
}

TEST_F(DispatchVariants, EveryKindReopenedAndSavedAgainWritesTheSameRows) {
    Definitions(130, {1, 2});
    Definitions(kProcessReturn, {3});
    Definitions(kRejection, {4});
    Move(1, nut, 20, Day(4, 2));
    Move(1, rod, 20, Day(4, 2));
    Dispatch vendor = Processing(kVendorStock, false);
    vendor.head.docNo = 2;
    Dispatch rejected = Returned(kRejection);
    // This rejection draws on nothing, so the list covers a note with links, the return, and one
    // without.
    rejected.head.status = "1";
    rejected.lines[0].lnkNew1Id = 0;
    const testing_support::RowRules rules{
        .audit = {"LnkTrn3.LnkTrn2Id"},
        .rekeyed = {"SPDet", "SF2", "LnkNew2", "LnkTrn2", "LnkTrn3", "SpFldDet"}};
    for (const Dispatch& typed :
         {Processing(kDispatchProcess, true), vendor, Returned(kProcessReturn), rejected}) {
        const Dispatch saved = Save(typed);
        const auto before = testing_support::ReadRows(co.path(kTrn), rules);
        const Dispatch loaded = Load(saved.head.key);
        // The bill block and issTime are stored in SP columns that other kinds use differently, so
        // they are compared by themselves before the whole dispatch is.
        EXPECT_EQ(loaded.bom, saved.bom) << typed.head.docId;
        EXPECT_EQ(loaded.issTime, saved.issTime) << typed.head.docId;
        const Dispatch again = Save(loaded);
        EXPECT_EQ(testing_support::RowDiff(before, testing_support::ReadRows(co.path(kTrn), rules)), "")
            << typed.head.docId;
        EXPECT_EQ(Load(again.head.key), loaded) << typed.head.docId;
    }
}

// The notes no menu opens: the chargeable keeps its value, the others none.
TEST_F(DispatchVariants, TheVariantsRowsAndTheirRoundTrip) {
    Definitions(kChargeable, {5, 6});
    Definitions(kReturnable, {7, 8});
    Extra(1, "Gate", "0", kChargeable);
    Extra(2, "Seal", "2", kChargeable);
    Extra(3, "Note", "1", kChargeable);
    Source(61, 70, rod);
    Source(62, 71, rod);
    const testing_support::RowRules rules{
        .audit = {"LnkTrn3.LnkTrn2Id"},
        .rekeyed = {"SPDet", "SF2", "LnkNew2", "LnkTrn2", "LnkTrn3", "SpFldDet"}};
    // Saving what was loaded must write the same rows, and loading once more must give the same
    // dispatch. The first half catches a value lost by the load, the second one that the save
    // changes.
    auto roundTrip = [&](const Dispatch& saved) {
        const auto before = testing_support::ReadRows(co.path(kTrn), rules);
        const Dispatch loaded = Load(saved.head.key);
        const Dispatch again = Save(loaded);
        EXPECT_EQ(testing_support::RowDiff(before, testing_support::ReadRows(co.path(kTrn), rules)), "")
            << saved.head.docId;
        EXPECT_EQ(Load(again.head.key), loaded) << saved.head.docId;
    };

    // A chargeable note drawn from sources A, B, A at 12.5, with packs, a remark and a blank extra value.
    Dispatch charge = Typed({Line(rod, 4, 12.5), Line(rod, 2, 12.5), Line(rod, 1, 12.5)}, 1, kChargeable);
    // The amounts are 4, 2 and 1 times 12.5, that is 50, 25 and 12.5, together 87.5. Unlike the
    // returnable below, this note carries that value on its offers and its link header too.
    charge.head.status = "2";
    charge.agQDefId = 9;
    const long sources[] = {61, 62, 61};
    for (std::size_t i = 0; i < charge.lines.size(); ++i) {
        DispatchLine& l = charge.lines[i];
        l.unitId = nos;
        l.packs = 2;
        l.packId = 3;
        l.lnkNew1Id = sources[i];
    }
    charge.lines[1].remark = "repriced";
    // The second value is blank on purpose: a blank still gets its row, so three SpFldDet rows are
    // expected and not two.
    charge.extras = {{1, "Gate", "0", "G1"}, {2, "Seal", "2", ""}, {3, "Note", "1", "x"}};
    const Dispatch saved = Save(charge);
    const std::string key = std::to_string(saved.head.key);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE Act2Id = 2 AND Grp2Id = 6 AND UpStk = '1' AND DCNo = '' "
                    "AND IssTime = '00:00' AND RemvTime = '00:00' AND SttsId = '2' AND SPId = " +
                    key),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Rate = 12.5 AND ArtNo = 2 AND PackId = 3"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE UnitId = 0 AND Rate = 12.5"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocAmt = 87.5 AND TrnId = " + key), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE Rate = 12.5 AND Amt = 50 AND Qty = 4"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE DocAmt = 87.5 AND TrnId = " + key), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 t JOIN LnkTrn2 s USING (LnkTrn2Id) WHERE t.SrNo = 3 AND "
                    "s.TrnId = 70 AND t.Amt = 12.5"),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SPId = " + key), 3);
    roundTrip(saved);

    // A line rejection of type "SC" keeps its challan; a resale has no invoice.
    Dispatch rejected = Typed({Line(rod, 3)}, 1, kLineRejection);
    rejected.dcNo = "DC-9";
    rejected.dcDate = Day(6, 12);
    rejected.invNo = "INV-1";
    rejected.issTime = "2";
    roundTrip(Save(rejected));
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP WHERE DocId = 152 AND IssTime = '2' AND DCNo = 'DC-9' AND DCDate "
              "= '2024-06-12' AND BillNo = 'INV-1'"),
        1);
    // The typed invoice number and date must not reach the file: BillNo is stored empty and
    // BillDate as today, not 2 June.
    Dispatch resale = Typed({Line(rod, 3)}, 1, kResale);
    resale.invNo = "hidden";
    resale.invDate = Day(6, 2);
    Save(resale);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 131 AND BillNo = '' AND BillDate = ?",
                       {scope().today}),
              1);
    // A returnable of two lines under two definitions: no value, every line offered to each.
    const Dispatch returnable = Save(Typed({Line(rod, 3), Line(nut, 1)}, 1, kReturnable));
    EXPECT_EQ(
        Count("SELECT count(*) FROM SPDet WHERE Rate = 0 AND SPId = " + std::to_string(returnable.head.key)),
        2);
    EXPECT_EQ(
        Count("SELECT count(*) FROM SF2 WHERE Rate = 0 AND SF1Id = " + std::to_string(returnable.sf1Id)), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocId = 158"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 JOIN LnkNew1 USING (LnkNew1Id) WHERE DocId = 158"), 4);
}

TEST_F(DispatchSave, ItsAutomaticDocumentsComeBackAsSavedWhenSavedAgain) {
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty) VALUES (1, ?, 0, ?, ?, 4)",
            {Ctx().intNewId, Day(6, 1), rod});
    co.exec(kMst, "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, ?, 1)", {nut});
    const DispatchSwitches three{.prodMode = "3"};
    Dispatch typed = Typed({Line(rod, 3), Line(nut, 2)});
    typed.remark = "by van";
    const Dispatch saved = SaveDispatch(files(), scope(), typed, three);
    // Only the line tables are given new keys. Keys in the headers, cross-references and System
    // rows of the automatic documents count as a difference if they change, which is how this
    // shows that those documents were updated in place.
    const testing_support::RowRules rules{.rekeyed = {"SPDet", "SF2", "PSF2"}};
    const auto before = testing_support::ReadRows(co.path(kTrn), rules);
    const Dispatch again = SaveDispatch(files(), scope(), Load(saved.head.key), three);
    EXPECT_EQ(testing_support::RowDiff(before, testing_support::ReadRows(co.path(kTrn), rules)), "");
    EXPECT_EQ(again.autoIssue, saved.autoIssue);
    EXPECT_EQ(again.autoReceipt, saved.autoReceipt);
    // Three rods from a bill of 4 rods to 1 nut use 0.75 nut. The nut line has no bill and adds
    // nothing to the issue. Prefix Auto and number 1 are kept through the second save.
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet JOIN SP USING (SPId) WHERE SP.DocId = 179 AND SP.DocPref = "
                    "'Auto' AND SP.DocNo = 1 AND SPDet.Qty = 0.75"),
              1);
}

TEST_F(DispatchSave, AFailingAutomaticReceiptLeavesNothingOfTheSave) {
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty) VALUES (1, ?, 0, ?, ?, 4)",
            {Ctx().intNewId, Day(6, 1), rod});
    co.exec(kMst, "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, ?, 1)", {nut});
    const DispatchSwitches three{.prodMode = "3"};
    const Dispatch saved = SaveDispatch(files(), scope(), Typed({Line(rod, 4)}), three);
    Dispatch edited = Load(saved.head.key);
    // The quantity is doubled so that the rows of a half-finished save would differ from those
    // read below. Saving the same figures again could hide a step that was not undone.
    edited.lines[0].qty = 8;
    const auto before = testing_support::ReadRows(co.path(kTrn));
    // The receipt keeps its SPId on a re-save, so the trigger can name it and let the other lines
    // through. ABORT undoes only the failing statement; the save has to roll back the rest itself.
    // The rows are compared without rules, so even the line keys must be the old ones.
    co.exec(kTrn, "CREATE TRIGGER ReceiptFails BEFORE INSERT ON SPDet WHEN NEW.SPId = " +
                      std::to_string(saved.autoReceipt.spId) + " BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_ANY_THROW(SaveDispatch(files(), scope(), edited, three));
    co.exec(kTrn, "DROP TRIGGER ReceiptFails");
    EXPECT_EQ(testing_support::RowDiff(before, testing_support::ReadRows(co.path(kTrn))), "");
    EXPECT_EQ(edited.autoIssue, saved.autoIssue);  // the typed copy's keys as before
}

TEST_F(DispatchSave, DeleteTakesItsAutomaticDocumentsAndLinksAndGivesBackThePending) {
    OfferedUnder({1});
    Source(51, 7, rod);
    Dispatch d = Typed({Line(rod, 5)});
    d.head.status = "2";
    d.agQDefId = 9;
    d.lines[0].lnkNew1Id = 51;
    Extra(1, "Seal", "0", kDispatchSale);
    d.extras = ExtraFields(Ctx().cnMst, Ctx().intNewId, kDispatchSale);
    const Dispatch saved = Save(d);
    // Save ran with default switches and wrote no automatic documents, so both are put in by hand
    // with known keys. Load then has to find them through the System row: 800 for the issue, with
    // 8002 and 8003 as its two cross-references.
    AutoDoc(saved.head.key, 179, 800);
    AutoDoc(saved.head.key, 180, 900);
    const Dispatch loaded = Load(saved.head.key);
    EXPECT_EQ(loaded.autoIssue, (document::AutoDocKeys{.spId = 800,
                                                       .mdlStockId = 8002,
                                                       .sf1Id = 800,
                                                       .mdlWipId = 8003,
                                                       .psf1Id = 800,
                                                       .systemId = 800}));
    EXPECT_EQ(loaded.autoReceipt.spId, 900);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3"), 1);

    DeleteDispatch(files(), scope(), saved.head.key);
    // The two automatic documents go with the dispatch, down to their work in progress rows. The
    // link rows go as well, which is what makes the full quantity of source 51 available again.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PSF1", "PSF2", "MdlsDefM", "System", "SpFldDet",
                              "LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    // Only the source's offer stays, whole again.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE LnkNew1Id = 51"), 1);
    // The dispatch had an offer of its own under definition 1, and that one is deleted. One row
    // left means only the source it drew from.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 1);
    // Deleting a dispatch that is no longer there does nothing and does not throw, so two desks
    // may delete the same one.
    EXPECT_NO_THROW(DeleteDispatch(files(), scope(), saved.head.key));
}

TEST_F(DispatchSave, ALaterDocumentsDefinitionDecidesTheDelete) {
    const Dispatch saved = Save(Typed({Line(rod, 1)}));
    OfferedUnder({1}, "1");
    // The returned value is a refusal, so an empty one means the dispatch may be deleted. The
    // definition has BaseEdit "1", which refuses below, but it counts only once a later document
    // has drawn on this one.
    EXPECT_FALSE(CanDeleteDispatch(files(), scope(), kDispatchSale, saved.head.key));  // never drawn on
    co.exec(kTrn, "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, DocType, TrnId) VALUES (1, 1, '1', ?)",
            {saved.head.key});
    // Once drawn on, codes 1 and 4 refuse the delete, and 2 and 0 allow it.
    for (const auto& [code, refused] : {std::pair{"1", true}, {"4", true}, {"2", false}, {"0", false}}) {
        co.exec(kMst, "UPDATE AgQDef SET BaseEdit = ?", {std::string(code)});
        EXPECT_EQ(CanDeleteDispatch(files(), scope(), kDispatchSale, saved.head.key).has_value(), refused)
            << code;
    }
}

TEST_F(DispatchSave, TwoDesksSavingKindsOfOneSeriesLoseNoNumber) {
    co.exec(kMst,
            "INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocDate, OPPrdId, OpQty) VALUES (1, ?, 0, ?, ?, 1)",
            {Ctx().intNewId, Day(6, 1), rod});
    co.exec(kMst, "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, ?, 2)", {nut});
    struct Case {
        std::vector<int> kinds;  // one a desk, saved at once
        int each;
        const char* prefix;
        DispatchSwitches sw;
    };
    // In each case both desks number in the same series under a prefix of their own: two kinds
    // ticked together, or one kind twice. The third case runs under mode 2, where each of its 2 *
    // 50 saves also writes an automatic issue, the 100 counted at the end.
    const Case cases[] = {{{kDispatchSale, 158}, 100, "G", {}},
                          {{kDispatchProcess, kProcessReturn}, 50, "R", {}},
                          {{kDispatchSale, kDispatchSale}, 50, "M", {.prodMode = "2"}},
                          {{kChargeable, kReturnable}, 100, "A", {}}};
    Tick({128, 157, 158, 130, 173});
    for (const Case& c : cases) {
        std::vector<pid_t> children;
        for (int kind : c.kinds) {
            // Real processes are used because file locks between connections of separate processes
            // are what is being tested.
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                int code = 0;
                try {
                    WorkingContext& ctx = Ctx();
                    // An SQLite connection must not be carried over a fork, so the child opens its
                    // own and puts them in place of the inherited ones before it touches a file.
                    for (auto [cn, file] :
                         {std::pair{&ctx.cnTrn, kTrn}, {&ctx.cnMst, kMst}, {&ctx.cnSet, kSet}}) {
                        db::Connection own;
                        own.Open(co.path(file));
                        *cn = own;
                    }
                    // The desks wait for each other's writes. With a short timeout a save would
                    // fail as busy and be taken for a numbering fault.
                    ctx.cnTrn.SetBusyTimeout(20000);
                    for (int i = 0; i < c.each; ++i) {
                        // Each save asks for number 1, so after the first one in a series every
                        // save has to move, and the two desks compete for the same next number.
                        Dispatch d = Typed({Line(rod, 1)}, 1, kind);  // both type number 1
                        d.head.docPref = c.prefix;
                        Save(d, c.sw);
                    }
                } catch (...) {
                    // A failed expectation or exception in the child does not reach the parent's
                    // test result; the exit code is the one thing that does.
                    code = 1;
                }
                // _exit leaves at once, without destructors or exit handlers. A normal return
                // would let the child run on through the rest of the test and clean up the
                // company's files while the parent still uses them.
                _exit(code);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.prefix;
        }
        // The total is 200 for two desks of 100 and 100 for two of 50. That many distinct numbers
        // between 1 and the total means none was given twice and none was skipped.
        const long total = c.each * static_cast<long>(c.kinds.size());
        const std::string of = " FROM SP WHERE DocPref = '" + std::string(c.prefix) + "'";
        EXPECT_EQ(
            Count("SELECT count(DISTINCT DocNo)" + of + " AND DocNo BETWEEN 1 AND " + std::to_string(total)),
            total)
            << c.prefix;
        // Every note whole: its line, its stock and its cross-reference.
        EXPECT_EQ(
            Count("SELECT count(*)" + of +
                  " AND SPId IN (SELECT SPId FROM SPDet) AND SPId IN (SELECT MdlFrTrnId FROM MdlsDefM m JOIN "
                  "SF2 ON SF2.SF1Id = m.EngnFrTrnId WHERE m.EngnId = 2)"),
            total)
            << c.prefix;
    }
    // The automatic issues number their own series once each.
    EXPECT_EQ(Count("SELECT count(DISTINCT DocNo) FROM SP WHERE DocId = 179 AND DocPref = 'Auto' AND DocNo "
                    "BETWEEN 1 AND 100"),
              100);
}

}  // namespace
