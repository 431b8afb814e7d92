// The sales order's checks and its save on a company's files: header, lines,
// terms and values, offers, what a gathered order drew, numbers and failures.
#include <sys/wait.h>
#include <unistd.h>

#include "links/LinkRows.h"
#include "orders/OrderSave.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/OrderRows.h"
#include "tests/orders/OrdersCompany.h"
#include "tests/support/RoundTrip.h"

using namespace orders;

namespace {

// Works on a test company with two extra fields: the first must not be blank, the second may be.
// The orders made by Typed carry a value for both.
class OrderSave : public OrdersCompany {
protected:
    OrderSave() {
        Extra(1, "Place", "1");
        Extra(2, "Note", "0");
    }
    // Definitions 1 and 2 based on the sales order, 3 on something else.
    void Definitions() {
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(1, ?, '2', 1, '1', 161, '1'), (2, ?, '2', 1, '1', 165, '1'), (3, ?, '1', 161, '2', 1, '1')",
                {Ctx().intNewId, Ctx().intNewId, Ctx().intNewId});
    }
    SalesOrder Typed(int lines = 3) {
        SalesOrder o;
        o.head = {.docId = kSalesOrder, .docPref = "SO", .docNo = 1, .docDate = Day(6, 1), .partyId = acme};
        o.customerId = ravi;
        o.chapter = "7408";
        o.etRate = 2;
        o.etVal = 1.5;
        o.docAmt = 1234.5;
        for (int i = 1; i <= lines; ++i)
            o.lines.push_back(OrderLine{.srNo = i,
                                        .qty = static_cast<double>(i),
                                        .rate = 10,
                                        .edRate = 16,
                                        .taxType = i == 2 ? "CST" : "VAT",
                                        .unitId = nos,
                                        .prdId = i % 2 ? rod : nut});
        o.terms = {{.termId = 1, .value = "ex works"}, {.termId = 2, .value = "30 days"}};
        o.extras = {{.fieldId = 1, .valid = "1", .value = "Pune"}, {.fieldId = 2, .valid = "0", .value = ""}};
        return o;
    }
    // Takes the order as const and returns a copy holding the key and number the save gave it. An
    // edit must start from that copy, since the typed order still counts as new.
    SalesOrder Save(const SalesOrder& o) { return SaveOrder(files(), scope(), o); }
    long Count(const std::string& sql) { return static_cast<long>(co.count(kTrn, sql)); }
};

TEST_F(OrderSave, ChecksInTheirOrder) {
    // A check that finds nothing returns an empty result, shown as "passes" so that both outcomes
    // compare as text.
    const auto text = [](const document::Check& c) { return c ? c->text : std::string("passes"); };
    // Several things are wrong at once, and each step repairs only the one just reported. The next
    // message therefore proves the order of the checks as well as their wording.
    SalesOrder o = Typed(1);
    o.head.docNo = 0;
    EXPECT_EQ(text(CheckOrder(o, false, false)), "Enter Order No.");
    o.head.docNo = 4;
    o.head.partyId = 0;
    EXPECT_EQ(text(CheckOrder(o, false, false)), "Select Account name.");
    o.head.partyId = acme;
    o.customerId = 0;
    EXPECT_EQ(text(CheckOrder(o, false, false)), "Select Customet name.");
    o.customerId = ravi;
    // The second argument makes job work, colour and remarks compulsory; they are asked for in
    // that order, after the customer and before the lines.
    EXPECT_EQ(text(CheckOrder(o, true, false)), "Enter JobWork");
    o.jobWork = "J";
    EXPECT_EQ(text(CheckOrder(o, true, false)), "Enter Color");
    o.colour = "C";
    EXPECT_EQ(CheckOrder(o, true, false)->field, "txtRemarks");
    o.remarks = "R";
    // Cleared on a copy, because the steps after this still need the line.
    auto noLines = o;
    noLines.lines.clear();
    EXPECT_EQ(text(CheckOrder(noLines, true, false)), "Enter atleast one product.");
    o.lines.push_back(o.lines[0]);
    o.lines[1].qty = 0;
    const auto qty = CheckOrder(o, true, false);
    EXPECT_EQ(text(qty), "Quantity should not be zero.");
    EXPECT_EQ(qty->title, "Validation message");
    // Lines are counted from 1, so the faulty second line is reported as 2.
    EXPECT_EQ(qty->line, 2);
    o.lines[1].qty = -1;  // open
    o.lines[1].edRate = 0;
    // The open quantity -1 passes, which brings up the missing duty rate. That message has another
    // title than the other line checks.
    EXPECT_EQ(CheckOrder(o, true, false)->title, "Message");
    // The third argument lifts the duty check, and the same line then passes.
    EXPECT_EQ(text(CheckOrder(o, false, true)), "passes");
    o.lines[1].unitId = 0;
    EXPECT_EQ(text(CheckOrder(o, true, true)), "Select Unit of the product.");
    o.lines[1].unitId = nos;

    // The code in valid sets the rule for a value: 1 must not be blank, and a single space counts
    // as blank; 2 may be 0 but not less; 3 must be above 0; 4 also takes negative numbers; 0 takes
    // anything.
    const struct {
        std::string valid, value, refusal;
    } extras[] = {
        {"2", "0", "passes"},
        {"2", "-1", "Value less than zero is not allowded."},
        {"3", "", "Value can not be Less than or equal to zero or blank."},
        {"3", "0", "Value can not be Less than or equal to zero or blank."},
        {"1", " ", "Blank Value is not allowded."},
        {"4", "-12.5", "passes"},
        {"0", "", "passes"},
    };
    for (const auto& c : extras) {
        o.extras = {{.fieldId = 1, .valid = c.valid, .value = c.value}};
        const auto r = CheckOrder(o, true, true);
        EXPECT_EQ(text(r), c.refusal) << c.valid << " " << c.value;
        if (r) {
            EXPECT_EQ(r->field, "fgExtra");
        }
    }
}

TEST_F(OrderSave, WritesTheOrderAndItsOffers) {
    Definitions();
    const SalesOrder typed = Typed();
    const SalesOrder saved = Save(typed);
    EXPECT_GT(saved.head.key, 0);
    // The save leaves the caller's order as it was; only the returned copy carries the new key.
    EXPECT_TRUE(typed.head.isNew);
    const auto h = rows::Load<rows::SPOrd>(files().cnTrn, saved.head.key);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->DocId, 1);
    EXPECT_DOUBLE_EQ(h->DocAmt, 1234.5);
    // The flag is stored as 2 for an ordinary order and as 1 for an open one, as the last part of
    // this test shows.
    EXPECT_EQ(h->OrdIsOpen, "2");
    EXPECT_EQ(h->ChptNo, "7408 ");
    EXPECT_EQ(h->CNTId, ravi);
    EXPECT_EQ(h->PONo, "");
    const auto lines = rows::LoadOf<rows::SPOrdDet>(files().cnTrn, saved.head.key);
    ASSERT_EQ(lines.size(), 3u);
    // The tax type of a line is stored as a code: 1 for VAT, 2 for CST.
    EXPECT_EQ(lines[1].PrdExt3, "2");
    EXPECT_EQ(lines[0].PrdExt3, "1");
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocType = '2'"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 6);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE SrNo = 3 AND Qty = 3 AND Amt = 30"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocAmt = 1234.5"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdTerm"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SPFldDocType = '2'"), 2);  // the empty one too

    // An edit keeps the header's key, prefix, number and offers; lines and terms are new.
    const long offer = Count("SELECT min(LnkNew1Id) FROM LnkNew1");
    SalesOrder edit = saved;
    // A changed number on an edit is ignored: the order keeps the 1 it was given when first saved.
    edit.head.docNo = 99;
    const SalesOrder again = Save(edit);
    EXPECT_EQ(again.head.key, saved.head.key);
    EXPECT_EQ(again.head.docNo, 1);
    // The smallest offer key has not moved, so the edit updated the offers in place. Documents
    // that drew on them keep pointing at the right rows.
    EXPECT_EQ(Count("SELECT min(LnkNew1Id) FROM LnkNew1"), offer);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 6);
    EXPECT_EQ(Count("SELECT min(SPOrdDetId) FROM SPOrdDet"), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet"), 2);

    // Open: quantities -1 and no offer left (an edit of the order as saved).
    edit = again;
    edit.open = true;
    // The open flag and the quantities are set together by the caller, as the order window would
    // hold them; the flag here is not what turns the quantities into -1.
    for (OrderLine& l : edit.lines) l.qty = -1;
    Save(edit);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd WHERE OrdIsOpen = '1'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdDet WHERE Qty = -1"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1") + Count("SELECT count(*) FROM LnkNew2"), 0);
}

TEST_F(OrderSave, GatheredOrderRecordsWhatItDrew) {
    Definitions();
    // Two source documents, 700 and 701, each with an offer under definition 3 for the order to
    // draw on.
    co.exec(
        kTrn,
        "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, "
        "DocAmt) VALUES (50, ?, ?, 3, '1', 700, 161, 'A', 1, 500), (51, ?, ?, 3, '1', 701, 161, 'B', 2, 90)",
        {Ctx().intNewId, Ctx().intOldId, Ctx().intNewId, Ctx().intOldId});
    SalesOrder o = Typed();
    // The status and the definition mark the order as gathered; each line then names the offer it
    // came from.
    o.head.status = "2";
    o.agQDefId = 3;
    o.lines[0].lnkNew1Id = 50;
    o.lines[1].lnkNew1Id = 51;
    o.lines[2].lnkNew1Id = 50;
    Save(o);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE DocType = '2' AND AgQDefId = 3"), 1);
    // One record for each drawn document, not for each line: three lines from two offers give one
    // link header, two documents and three drawn lines.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2 WHERE TrnId = 700 AND DocPref = 'A' AND DocAmt = 500"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 WHERE SrNo = 1"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 t JOIN LnkTrn2 d ON d.LnkTrn2Id = t.LnkTrn2Id WHERE "
                    "d.TrnId = 700"),
              2);

    // A line without source: nothing is written.
    SalesOrder lost = Typed();
    lost.head.docNo = 2;
    lost.head.status = "2";
    lost.agQDefId = 3;
    // Only the first line gets a source. The failure on the others must also undo the header and
    // lines of this save, so both counts stay as they were.
    lost.lines[0].lnkNew1Id = 50;
    const long before = Count("SELECT count(*) FROM SPOrdDet");
    EXPECT_THROW(Save(lost), links::LinkSourceGone);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdDet"), before);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);
}

TEST_F(OrderSave, NumbersAndAVanishedOrder) {
    // Number 1 is already taken by a sales order, so the proposed 1 becomes 2. The key follows the
    // highest one over both kinds, 6, and becomes 7.
    Order(5, "SO", 1);
    Order(6, "SO", 7, kPurchaseOrder);
    const SalesOrder saved = Save(Typed(1));
    EXPECT_EQ(saved.head.docNo, 2);  // the purchase order's 7 does not count
    EXPECT_EQ(saved.head.key, 7);

    // Only the header is deleted, as if another desk had removed the order in the meantime.
    co.exec(kTrn, "DELETE FROM SPOrd WHERE SPOrdId = ?", {saved.head.key});
    SalesOrder edit = saved;
    // The extra term makes a partial save visible: had the terms been rewritten before the missing
    // header was noticed, the count would differ.
    edit.terms.push_back({.termId = 2, .value = "x"});
    const long terms = Count("SELECT count(*) FROM SPOrdTerm");
    EXPECT_THROW(Save(edit), document::DocumentGone);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdTerm"), terms);
}

TEST_F(OrderSave, ABillOfTheSameKeyKeepsItsValues) {
    // Bills and orders keep their extra values in the same table, and their keys can coincide.
    // Only the type column tells the two apart.
    co.exec(kTrn,
            "INSERT INTO SpFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal) VALUES (1, 1, '', 1, "
            "'bill value')");
    SalesOrder saved = Save(Typed(1));
    // The test means something only if the order really gets the bill's key, so it stops here
    // otherwise.
    ASSERT_EQ(saved.head.key, 1);
    // The second save replaces the order's values. Clearing them by key alone would take the
    // bill's value away too.
    Save(saved);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SPId = 1 AND SPFldDocType = ''"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SPId = 1 AND SPFldDocType = '2'"), 2);
}

}  // namespace

namespace {

// An order with an open line, cess, the added column, two terms, every extra
// kind and lines drawn from two offers: saved, loaded and saved again, every
// row as the first save wrote it but the keys of what the save writes anew.
TEST_F(OrderSave, ALoadedOrderSavedAgainWritesTheSameRows) {
    Extra(3, "Tolerance", "2");
    Extra(4, "Shift", "3");
    Extra(5, "Offset", "4");
    co.exec(kTrn,
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo) "
            "VALUES (50, ?, ?, 3, '1', 700, 161, 'A', 1), (51, ?, ?, 3, '1', 701, 161, 'B', 2)",
            {Ctx().intNewId, Ctx().intOldId, Ctx().intNewId, Ctx().intOldId});
    SalesOrder o = Typed();
    o.head.status = "2";
    o.agQDefId = 3;
    // One open line in an order that is not open as a whole, so the -1 has to survive loading by
    // itself.
    o.lines[0].qty = -1;
    o.lines[1].add1Rate = 2;
    o.lines[1].add1Val = 0.4;
    for (std::size_t i = 0; i < o.lines.size(); ++i) o.lines[i].lnkNew1Id = i == 1 ? 51 : 50;
    // One value for each kind of extra field, at the edges the checks still accept: a blank where
    // that is allowed, a 0, and a negative number.
    o.extras = {{.fieldId = 1, .valid = "1", .value = "Pune"},
                {.fieldId = 2, .valid = "0", .value = ""},
                {.fieldId = 3, .valid = "2", .value = "0"},
                {.fieldId = 4, .valid = "3", .value = "2"},
                {.fieldId = 5, .valid = "4", .value = "-12.5"}};
    // The order has to be one the checks let through, or the round trip would prove nothing about
    // real orders.
    ASSERT_FALSE(CheckOrder(o, false, false));
    const SalesOrder saved = Save(o);
    // The drawn lines name the drawn documents' new keys.
    const testing_support::RowRules rules{
        .audit = {"LnkTrn3.LnkTrn2Id"},
        .rekeyed = {"SPOrdDet", "SPOrdTerm", "SpFldDet", "LnkNew2", "LnkTrn2", "LnkTrn3"}};
    const auto first = testing_support::ReadRows(co.path(kTrn), rules);

    // The second save starts from what was loaded, not from the copy in memory, so a column that
    // LoadOrder misses comes back changed or blank and shows in the comparison.
    const auto loaded = LoadOrder(files(), scope(), saved.head.key);
    ASSERT_TRUE(loaded);
    Save(*loaded);
    EXPECT_EQ(testing_support::RowDiff(first, testing_support::ReadRows(co.path(kTrn), rules)), "");
}

}  // namespace

namespace {

TEST_F(OrderSave, TwoDesksNumberTwoHundredOrdersOnceEach) {
    Definitions();
    std::vector<pid_t> children;
    for (int desk = 0; desk < 2; ++desk) {
        // Two real processes, so the numbering has to hold through the database files alone;
        // nothing in memory is shared between the desks.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                WorkingContext& c = Ctx();
                // Each child opens its own connections. Those inherited through fork would share
                // their file handles and state with the parent and the other child.
                for (auto [cn, file] : {std::pair{&c.cnTrn, kTrn}, {&c.cnMst, kMst}, {&c.cnSet, kSet}}) {
                    db::Connection own;
                    own.Open(co.path(file));
                    *cn = own;
                }
                // Lets a desk wait while the other one is writing, instead of failing on the first
                // busy file.
                c.cnTrn.SetBusyTimeout(20000);
                for (int i = 0; i < 100; ++i) Save(Typed(2));  // both propose number 1
            } catch (...) {
                // An exception must not travel up into the test runner inside the child, so it
                // becomes an exit code the parent can check.
                code = 1;
            }
            // Ends the child at once, without the fixture's teardown, the remaining tests or a
            // second flush of inherited output.
            _exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that was killed by a signal has no exit code to trust, so a normal exit is
        // checked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 200 different numbers between 1 and 200 leave no gap, and exactly 200 orders leave no room
    // for a duplicate.
    EXPECT_EQ(Count("SELECT count(DISTINCT DocNo) FROM SPOrd WHERE DocNo BETWEEN 1 AND 200"), 200);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 200);
    EXPECT_EQ(Count("SELECT count(DISTINCT SPOrdDetId) FROM SPOrdDet"), 400);
    // Counted for each order, so lines or terms that ended up under the other desk's order would
    // show even when the totals agree.
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd o WHERE (SELECT count(*) FROM SPOrdDet d WHERE d.SPOrdId = "
                    "o.SPOrdId) = 2 AND (SELECT count(*) FROM SPOrdTerm t WHERE t.SPOrdId = o.SPOrdId) = 2"),
              200);
    // 200 orders x 2 definitions x 2 lines is 800 offered lines, and 200 x 2 extra fields is 400
    // values. Counting distinct keys shows that the desks never gave out the same one.
    EXPECT_EQ(Count("SELECT count(DISTINCT LnkNew2Id) FROM LnkNew2"), 800);
    EXPECT_EQ(Count("SELECT count(DISTINCT SpFldDetId) FROM SpFldDet"), 400);
}

}  // namespace
