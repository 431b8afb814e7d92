// Two desks on one company-year: desk A works from the bill its window loaded
// while desk B (connections of its own) changes the bill, a master or a hundi
// underneath it. What A deletes or saves is decided by the file, not its copy.
#include <cmath>
#include <functional>
#include <limits>

#include "billwise/BillWise.h"
#include "platform/db/Connection.h"
#include "rules/StoredStamp.h"
#include "sales/BillDelete.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "tests/sales/InSales.h"

using namespace sales;
using namespace sales::col;

// Keeps two sets of connections on the same company files, so that a SalesBill loaded on one desk
// can be changed through the other and then saved or deleted from the first. SaveOn gathers a
// billwise plan and hands it to SaveBill, LoadOn reads the bill back, and the tests judge the
// outcome by the refusal thrown and by rows counted in the transaction file. Desk b starts closed,
// so a test that uses it must call Open(b) first; the hundi and the value tests work on one desk
// and leave it closed.
class BillTwoDesks : public InSales {
protected:
    // Desk B: its own connections on the same files.
    struct Desk {
        db::Connection mst, trn, set, work;
        // The order here is transactions, masters, settings, work, not the order the connections
        // are declared in. The closing 7 sets this desk apart from the 1 in Ours().
        document::DocFiles Files() { return {trn, mst, set, work, 7}; }
    };
    // The work file is the running context's own, so both desks share that one too.
    void Open(Desk& d) {
        d.mst.Open(co.path(kMst).string());
        d.trn.Open(co.path(kTrn).string());
        d.set.Open(co.path(kSet).string());
        d.work.Open(Ctx().strWorkPath);
    }
    // Both desks save under this one scope and differ only in their connections. Today is fixed
    // two days after the 10 April that Bill() gives its documents, so results don't depend on the
    // clock.
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }
    document::DocFiles Ours() {
        auto& c = Ctx();
        return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1};
    }
    // The plan is built from the masters as they stand at the save. The callback answers every
    // listing with nullopt, so no test has to supply bill-wise choices. Pass formerParty when the
    // edit moves the bill to another party; 0 means it has not moved.
    SalesBill SaveOn(document::DocFiles f, const SalesBill& b, long formerParty = 0) {
        billwise::Plan plan =
            billwise::PartyPlan(f.cnMst, BillDoc(Scope(), b, b.head.partyId), b.head.isNew, formerParty);
        billwise::Gather(f.cnMst, f.cnTrn, plan, [](const billwise::Listing&) { return std::nullopt; });
        return SaveBill(f, Scope(), b, plan);
    }
    // An ASSERT can't be used in a function that returns a value, so a failed load is recorded and
    // the test goes on with a blank bill.
    SalesBill LoadOn(document::DocFiles f, long spId) {
        const auto l = LoadBill(f, spId, {}, {});
        EXPECT_TRUE(l);
        return l ? l->bill : SalesBill{};
    }
    // The totals are set by hand and must agree with the line: 5 at 200 with no unit factor gives
    // 1000.
    SalesBill Sold(bool movesStock = true) {
        SalesBill b = Bill(kSalesInvoice, "SB", 1);
        b.lines.push_back(Line(1, product, 5, 200));
        b.gross = b.net = 1000;
        b.dontUpdateStock = !movesStock;
        return b;
    }
    // A table name can't be bound as a parameter, so it is joined into the statement; pass
    // literals only.
    long Rows(const char* table) {
        return static_cast<long>(Count(kTrn, std::string("SELECT count(*) FROM ") + table));
    }

    long other = co.addAccount("BETA STORES");
    Desk b;
};

TEST_F(BillTwoDesks, ADeleteRemovesTheBillAsStoredNotAsItsWindowLoadedIt) {
    Open(b);
    const long spId = SaveOn(Ours(), Sold(false)).head.key;
    const SalesBill deskA = LoadOn(Ours(), spId);
    ASSERT_EQ(Count(kTrn, "SELECT count(*) FROM AgA1 WHERE ActId = ?", {party}), 1);

    // Desk B moves the bill to another party and switches its stock on.
    SalesBill moved = LoadOn(b.Files(), spId);
    moved.head.partyId = other;
    moved.dontUpdateStock = false;
    // The old party goes along as formerParty, so that the plan knows both the account the bill
    // leaves and the one it joins.
    SaveOn(b.Files(), moved, party);
    ASSERT_EQ(Count(kTrn, "SELECT count(*) FROM AgA1 WHERE ActId = ?", {other}), 1);
    ASSERT_EQ(Rows("SF1"), 1);

    // Desk A's copy still names the first party and moves no stock. A delete that followed it
    // would leave the second party's AgA1 row and the SF1 row behind.
    DeleteBill(Ctx().cnTrn, Ctx().cnMst, Scope(), deskA.head.key);
    for (const char* t : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "AgA1", "AgA2", "MdlsDefM"})
        EXPECT_EQ(Rows(t), 0) << t;
    // Deleted meanwhile: the second delete says so and touches nothing.
    EXPECT_THROW(DeleteBill(b.trn, b.mst, Scope(), spId), document::DocumentGone);
}

TEST_F(BillTwoDesks, TheLaterOfTwoEditsIsRefusedAndTheFirstStands) {
    Open(b);
    const long spId = SaveOn(Ours(), Sold()).head.key;
    SalesBill deskA = LoadOn(Ours(), spId);
    SalesBill deskB = LoadOn(b.Files(), spId);

    deskB.remark = "B's word";
    SaveOn(b.Files(), deskB);
    deskA.remark = "A's word";
    // Caught by hand instead of with EXPECT_THROW because the kind of the error is checked too.
    try {
        SaveOn(Ours(), deskA);
        ADD_FAILURE() << "the stale edit was saved";
    } catch (const DocumentChanged& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::LockClash);  // the one lock-clash notice
    }
    EXPECT_EQ(co.value(kTrn, "SELECT DocRmk FROM SP WHERE SPId = ?", {spId}).ToString(), "B's word");
    // A refused save must also close its transaction, or desk A's next save would start inside the
    // old one.
    EXPECT_EQ(Ctx().cnTrn.TransLevel(), 0);

    // Loaded again, desk A's edit goes through; an unchanged bill saves twice.
    deskA = LoadOn(Ours(), spId);
    deskA.remark = "A's word";
    SaveOn(Ours(), deskA);
    SaveOn(Ours(), LoadOn(Ours(), spId));
    EXPECT_EQ(co.value(kTrn, "SELECT DocRmk FROM SP WHERE SPId = ?", {spId}).ToString(), "A's word");
}

TEST_F(BillTwoDesks, AMasterDeletedOnAnotherDeskRefusesTheSaveAndNothingIsWritten) {
    Open(b);
    const long gone = co.addProduct("Copper Rods");
    SalesBill typed = Sold();
    typed.lines.push_back(Line(2, gone, 1, 50));
    b.mst.Execute("DELETE FROM PrdMst WHERE PrdId = ?", {gone});
    try {
        SaveOn(Ours(), typed);
        ADD_FAILURE() << "saved with a deleted product";
    } catch (const document::Refused& e) {
        EXPECT_EQ(e.refusal().text, "There is no product with this code!");
        EXPECT_EQ(e.refusal().line, 2);
    }
    for (const char* t : {"SP", "SPDet", "SF1", "File1", "AgA1"}) EXPECT_EQ(Rows(t), 0) << t;

    struct Case {
        long partyId;
        const char* text;
    };
    b.mst.Execute("DELETE FROM ActMst WHERE ActId = ?", {other});
    for (const Case& c :
         {Case{0, "Please select the Account."}, Case{other, "There is no party with this code."}}) {
        SalesBill bill = Sold();
        bill.head.partyId = c.partyId;
        try {
            // Called directly with an empty plan, so the refusal comes from SaveBill itself and
            // not from planning for a party that is missing.
            SaveBill(Ours(), Scope(), bill, {});
            ADD_FAILURE() << c.partyId;
        } catch (const document::Refused& e) {
            EXPECT_EQ(e.refusal().text, c.text);
        }
    }
    EXPECT_EQ(Rows("SP"), 0);
}

TEST_F(BillTwoDesks, ABillHeldByAHundiIsNeitherDeletedNorChangedInAmount) {
    const long spId = SaveOn(Ours(), Sold()).head.key;
    // Written straight into the tables. The prefix HN/ and the number 12 make up the HN/12 of the
    // expected message.
    co.exec(kTrn,
            "INSERT INTO Hundi1 (Hundi1Id, NewId, OldId, DocPref, DocNo, DocDate, ActId1) VALUES (5, 1, ?, "
            "'HN/', "
            "12, '2024-04-15', ?)",
            {Ctx().intOldId, party});
    // SPid ties the hundi to the bill, and its 1000 equals the bill's net.
    co.exec(
        kTrn,
        "INSERT INTO Hundi2 (Hundi2Id, Hundi1Id, SrNo, DocId, DocAmt, SPid) VALUES (9, 5, 1, 165, 1000, ?)",
        {spId});
    const std::string refused = "This bill is drawn on Hundi No. HN/12. Hence can't change or delete it.";
    try {
        DeleteBill(Ctx().cnTrn, Ctx().cnMst, Scope(), spId);
        ADD_FAILURE() << "deleted under a hundi";
    } catch (const document::Refused& e) {
        EXPECT_EQ(e.refusal().text, refused);
    }
    EXPECT_EQ(Rows("SP"), 1);
    EXPECT_EQ(Rows("AgA1"), 1);

    SalesBill edit = LoadOn(Ours(), spId);
    edit.remark = "kept amount";
    SaveOn(Ours(), edit);  // the hundi's amount stays: allowed
    edit = LoadOn(Ours(), spId);
    // 400 no longer matches the 1000 the hundi was drawn for, so unlike the remark this edit is
    // refused.
    edit.net = 400;
    EXPECT_THROW(SaveOn(Ours(), edit), document::Refused);
}

TEST_F(BillTwoDesks, ValuesNoColumnOrDateCanCarryAreRefusedBeforeAnythingIsWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    // An empty field means the refusal points at no box; a null text leaves the wording unchecked.
    struct Case {
        const char* name;
        std::function<void(SalesBill&)> spoil;
        const char* field;
        const char* text = nullptr;  // the window's, where it says the same
    };
    const Case cases[] = {
        {"net NaN", [](SalesBill& s) { s.net = std::nan(""); }, ""},
        // No window gives a net the lines do not: shown to the paisa it is none.
        {"net of a tenth of a paisa", [](SalesBill& s) { s.net = 0.001; }, "",
         "Net amount of bill can not be zero!"},
        {"net zero", [](SalesBill& s) { s.net = 0; }, "", "Net amount of bill can not be zero!"},
        {"net infinite", [&](SalesBill& s) { s.net = inf; }, ""},
        {"net 1e40", [](SalesBill& s) { s.net = 1e40; }, ""},
        {"quantity 1e40", [](SalesBill& s) { s.lines[0].qty = 1e40; }, "Fg"},
        {"rate of twenty digits", [](SalesBill& s) { s.lines[0].rate = 12345678901234567890.0; }, "Fg"},
        {"due days of eleven digits", [](SalesBill& s) { s.dueDays = "99999999999"; }, "TxtDueDays"},
        {"due days back before the calendar", [](SalesBill& s) { s.dueDays = "-1000000"; }, "TxtDueDays"},
        // It would post its ledger lines and leave no open item.
        {"whole bill negative",
         [](SalesBill& s) {
             s.lines[0].qty = -5;
             s.gross = s.net = -1000;
         },
         ""},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh bill, so a refusal can only come from its own value.
        SalesBill bill = Sold();
        c.spoil(bill);
        try {
            SaveBill(Ours(), Scope(), bill, {});
            ADD_FAILURE() << c.name;
        } catch (const document::Refused& e) {
            EXPECT_EQ(e.refusal().field, c.field) << c.name;
            if (c.text) {
                EXPECT_EQ(e.refusal().text, c.text) << c.name;
            }
        }
    }
    EXPECT_EQ(Rows("SP"), 0);
    // The largest amount and due days the boxes take still save.
    SalesBill big = Sold();
    big.net = 9999999999999.99;
    // 2,900,000 days are about 7,940 years, which takes a bill of April 2024 to 2964 plus 7,000,
    // the year 9964 checked below.
    big.dueDays = "2900000";
    EXPECT_NO_THROW(SaveBill(Ours(), Scope(), big, {}));
    EXPECT_EQ(DueDateOf(big).Year(), 9964);
}
