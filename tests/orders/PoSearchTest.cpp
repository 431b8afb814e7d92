// The purchase order found again, edited, deleted and printed from its
// window, the guards of the documents drawn on it, and an order built from
// pending lines of earlier documents.
#include "links/LinkRows.h"
#include "links/LinksForms.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "masters/MastersForms.h"
#include "orders/OrderSave.h"
#include "orders/OrdersForms.h"
#include "orders/frmPO.h"
#include "orders/frmSearchSO.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Input.h"
#include "rules/RulesForms.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/orders/OrdersCompany.h"

using namespace ui;
using State = document::DocState;

namespace {

using PO = frmPO;

// Shared setup for the tests that find a purchase order again: a password for editing and
// deleting, the window behind its menu, and steps that queue dialog answers before the click that
// opens the dialog. The handlers run inside that click, so a step such as Password or Search has
// to register its answer first.
class PoSearch : public OrdersCompanyOf<RegisterRulesForms, RegisterMastersForms, RegisterLinksForms,
                                        RegisterOrdersForms> {
protected:
    PoSearch() {
        // Only the hash is stored; Password types the plain text, so the two literals must stay
        // equal or each guarded edit and delete here fails.
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        co.exec(kSet,
                "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, ?, ?, "
                "'mnuPurOrd1', 'frmPO')",
                {Ctx().intNewId, Ctx().intOldId});
        // The rod's VAT 4 and the nut's 12.5.
        co.exec(kMst,
                "INSERT INTO PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) VALUES "
                "(1, ?, ?, '2020-01-01', 2, 4), (2, ?, ?, '2020-01-01', 2, 12.5)",
                {Ctx().intNewId, rod, Ctx().intNewId, nut});
    }
    // The cast to a reference throws if the menu brought up some other form, so a wrong entry-form
    // choice stops the test here.
    PO& Open() {
        user.menu(*MainWindow().Menu("mnuPO2"));
        return dynamic_cast<PO&>(GetForm("frmPO"));
    }
    // Selects the old text so that typing replaces it, then tabs out, because the window's checks
    // run when the box is left. An empty text would type nothing and keep the old contents.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // Search, choosing the picker's row (0: Cancel).
    void Search(PO& f, int row) {
        // Button 0 accepts and button 1 cancels. Rows count from 1, which leaves 0 free to mean
        // that nothing is picked.
        co.dialogs.onModal("frmSearchSO", [this, row](Form& form) {
            auto& p = dynamic_cast<OrderPicker&>(form);
            if (row > 0) user.pick(p.lvwDoc.ListItems(row));
            user.click(p.cmdDoc(row > 0 ? 0 : 1));
        });
        user.click(f.cmdSearch);
    }
    // The base document is of type 2 and of the kind given; the document drawing on it is fixed.
    // BaseEdit says what stays possible once it is drawn on: 1 edit only, 2 delete only, 3 both, 4
    // neither.
    void Definition(long id, int baseKind, const std::string& baseEdit) {
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(?, ?, '2', ?, '1', 128, ?)",
                {id, Ctx().intNewId, baseKind, baseEdit});
    }
    // "PO 1" of one line of 10 rods at 5.
    long Saved() {
        // Saved straight through the order rules, not the window. VAT is named without a rate, so
        // the line total stays at its amount, 10 x 5 = 50, and the order's amount must agree with
        // it.
        orders::SalesOrder o;
        o.head = {.docId = orders::kPurchaseOrder,
                  .docPref = "PO",
                  .docNo = 1,
                  .docDate = Day(6, 1),
                  .partyId = acme};
        o.lines = {{.srNo = 1,
                    .prdCode = "BR",
                    .prdName = "Brass Rod",
                    .unitName = "Nos",
                    .qty = 10,
                    .rate = 5,
                    .amount = 50,
                    .taxType = "VAT",
                    .total = 50,
                    .unitId = nos,
                    .prdId = rod}};
        o.docAmt = 50;
        return orders::SaveOrder(files(), scope(), o).head.key;
    }
    // A receipt note drew on the order under definition 1.
    void Drawn(long key) {
        // Only the link row is written, with no receipt note behind it. It names definition 1, so
        // what the guards answer depends on the definition stored under that id at the time.
        co.exec(
            kTrn,
            "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (1, 1, 1, '2', ?)",
            {key});
    }
    // Gives the first value the query yields, not a number of rows. The tests therefore use it for
    // keys and quantities as well as for count(*).
    long Count(const std::string& sql) { return static_cast<long>(co.count(kTrn, sql)); }
};

// Definition 1 is in place before the order is saved, so the order also leaves offer rows whose
// key and quantity can be compared after the edit.
TEST_F(PoSearch, SearchShowsEditsAndSavesUnderTheSameKeys) {
    Definition(1, orders::kPurchaseOrder, "3");
    PO& f = Open();
    // Cancelled with no order in hand: empty boxes, idle.
    f.TxtDocPrefix.SetText("X");
    // No order is stored yet, so the search reports that first and the picker is then cancelled.
    // The stray X in the prefix box must not survive it.
    co.expectMsg("There is no Document.");
    co.dialogs.onModal("frmSearchSO",
                       [this](Form& form) { user.click(dynamic_cast<OrderPicker&>(form).cmdDoc(1)); });
    user.click(f.cmdSearch);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
    EXPECT_EQ(f.CurrentState(), State::Idle);
    // The search leaves the kind in the shared context even when cancelled; the pickers choose
    // what to list by it.
    EXPECT_EQ(Ctx().intCurDocId, orders::kPurchaseOrder);

    const long key = Saved();
    Order(9, "SO", 1);  // a sales order is not listed
    // The keys of the offer and of the line are noted before the edit, since saving treats them
    // differently: the first must stay, the second must change.
    const long offer = Count("SELECT LnkNew1Id FROM LnkNew1");
    const long line = Count("SELECT SPOrdDetId FROM SPOrdDet WHERE SPOrdId = " + std::to_string(key));
    co.dialogs.onModal("frmSearchSO", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        // Two orders exist by now, both numbered 1, so a count of one shows that the list is held
        // to the kind and not merely to the number.
        EXPECT_EQ(p.lvwDoc.ListItems.Count(), 1);
        user.click(p.cmdDoc(0));
    });
    user.click(f.cmdSearch);
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    // Cancel shows the order in hand again.
    Search(f, 0);
    EXPECT_EQ(f.lngTrnId, key);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "PO");
    EXPECT_EQ(f.CurrentState(), State::Viewing);

    Password();
    user.click(f.cmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    EXPECT_EQ(ActiveControl(), &f.DTPOrder);
    user.cell(f.fg, 1, OrderFrame::cQty);
    // Replaces the saved quantity of 10; Enter commits the cell, so the save that follows sees 12.
    user.keys("12\r");
    user.click(f.cmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    // The query returns the key itself, so this holds only if the edited order keeps its header
    // row.
    EXPECT_EQ(Count("SELECT SPOrdId FROM SPOrd WHERE DocId = 2"), key);
    EXPECT_EQ(Count("SELECT LnkNew1Id FROM LnkNew1"), offer);
    // The offer keeps its key but its line follows the edit, from 10 to 12, so later documents
    // draw on the new quantity.
    EXPECT_EQ(Count("SELECT Qty FROM LnkNew2"), 12);
    // The order's lines are written as new rows on each edit, so a line key must not be kept
    // across a save.
    EXPECT_NE(Count("SELECT SPOrdDetId FROM SPOrdDet WHERE SPOrdId = " + std::to_string(key)), line);
}

// What a drawing receipt note leaves possible under each kind of definition
// based on purchase orders; one based on sales orders never counts.
TEST_F(PoSearch, DrawnOrderGuardedByItsDefinitions) {
    struct GuardCase {
        std::string baseEdit;
        bool editable, deletable;
    };
    // The boxes are compared by their whole text, so these must match the program's wording letter
    // for letter, spelling included.
    const std::string noEdit = "In Link defination it is defined that it can not be Edited.";
    const std::string noDelete = "In Link defination it is defined that it can not be Deleted.";
    const long key = Saved();
    Drawn(key);
    // Stays in force through all the cases and forbids both actions. If definitions on sales
    // orders counted, even the case with 3 would be refused.
    Definition(2, orders::kSalesOrder, "4");
    PO& f = Open();
    for (const GuardCase& c : {GuardCase{"4", false, false}, GuardCase{"1", true, false},
                               GuardCase{"2", false, true}, GuardCase{"3", true, true}}) {
        SCOPED_TRACE(c.baseEdit);
        // The link row stays while the definition under its id is replaced, so the same drawn
        // order is judged afresh in each round.
        co.exec(kMst, "DELETE FROM AgQDef WHERE AgQDefId = 1");
        Definition(1, orders::kPurchaseOrder, c.baseEdit);
        Search(f, 1);
        ASSERT_EQ(f.CurrentState(), State::Viewing);
        // The password is prepared only where editing is allowed; a forbidden edit is expected to
        // stop at its message, before any password is asked.
        if (c.editable) {
            Password();
        } else {
            co.expectMsg(noEdit);
        }
        user.click(f.cmdEdit);
        EXPECT_EQ(f.CurrentState(), c.editable ? State::Editing : State::Viewing);
        if (c.editable) {
            // Drawn on: date, vendor and the open box stay.
            EXPECT_FALSE(f.DTPOrder.Enabled());
            EXPECT_FALSE(f.ChOpen.Enabled());
            // Being drawn on closes only part of the window: the job work box can still be changed
            // in an allowed edit.
            EXPECT_TRUE(f.TxtJW.Enabled());
            // The edit is dropped and the order searched again, so that deletion starts from the
            // viewing state in each case.
            user.click(f.cmdCancel);
            Search(f, 1);
        }
        Password();
        if (c.deletable) {
            // Answered No, so the order outlives the permitted cases too. That is why the count
            // below is 1 in all four rounds.
            co.expectMsg("Are you sure to delete the Purchase Order?", vbNo);
        } else {
            co.expectMsg(noDelete);
        }
        user.click(f.cmdDelete);
        if (!c.deletable) {
            EXPECT_EQ(co.dialogs.lastBox().Icon, vbCritical);
        }
        EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);
    }
}

// Walks one order through each obstacle to deletion in turn: a schedule, a lock held elsewhere,
// and a schedule that appears during the question. Only the last attempt, with nothing in the way,
// removes it.
TEST_F(PoSearch, DeleteAfterItsGuardsAndTheQuestion) {
    const long key = Saved();
    co.exec(kTrn, "INSERT INTO SPOrdSch (SpOrdSchId, SPOrdId, DocId) VALUES (1, ?, 2)", {key});
    PO& f = Open();
    Search(f, 1);
    Password();
    user.click(f.cmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    // A schedule does not forbid editing, but the date and the vendor are closed while it exists.
    EXPECT_FALSE(f.DTPOrder.Enabled());
    EXPECT_FALSE(f.CboParty.Enabled());
    user.click(f.cmdCancel);

    Search(f, 1);
    Password();
    co.expectMsg("Can't Delete. Schedule is defined for this order.");
    user.click(f.cmdDelete);
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbCritical);
    // With the schedule gone the next attempt gets past that guard and reaches the question.
    co.exec(kTrn, "DELETE FROM SPOrdSch");

    // Another desk's lock: nothing goes, yet the window is cleared.
    Password();
    co.expectMsg("Are you sure to delete the Purchase Order?", vbYes);
    {
        // The inner braces end the other desk before the checks and the later insert, which use
        // the same database.
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn);
        user.click(f.cmdDelete);
    }
    // Yes was answered, but the order is still stored; the cleared window alone does not tell that
    // a deletion took place.
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(f.TxtDocNo.Text(), "");

    // Another desk plans it while the question is open: the refusal met under the lock is its box.
    Search(f, 1);
    Password();
    // Runs while a box is being shown, so the schedule is stored after the first check has passed
    // and before Yes takes effect. Only a second check can then find it.
    co.dialogs.onEveryBox([&](const MsgBoxRequest& box) {
        // The prompt is tested because the refusal is a box too; without this the insert would run
        // twice with the same key.
        if (box.Prompt == "Are you sure to delete the Purchase Order?")
            co.exec(kTrn, "INSERT INTO SPOrdSch (SpOrdSchId, SPOrdId, DocId) VALUES (2, ?, 2)", {key});
    });
    co.expectMsg("Are you sure to delete the Purchase Order?", vbYes);
    co.expectMsg("Can't Delete. Schedule is defined for this order.");
    user.click(f.cmdDelete);
    // Taken off before the last attempt, whose question would otherwise plan the order again and
    // cause another refusal.
    co.dialogs.onEveryBox(nullptr);
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbCritical);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);
    co.exec(kTrn, "DELETE FROM SPOrdSch");

    Search(f, 1);
    Password();
    co.expectMsg("Are you sure to delete the Purchase Order?", vbYes);
    user.click(f.cmdDelete);
    EXPECT_EQ(co.dialogs.lastBox().Title, "");
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbQuestion);
    // The header, its line and any offer rows must all go together; a row left in one of them
    // would point to an order that no longer exists.
    for (const char* table : {"SPOrd", "SPOrdDet", "LnkNew1", "LnkNew2"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_NE(ActiveControl(), &f.TxtDocPrefix);
}

TEST_F(PoSearch, PrintHandsTheOrderToItsDialog) {
    const long key = Saved();
    int shown = 0;
    // A plain form stands under the report's name, so the test sees what is handed over without
    // running the report dialog. Its handler unloads it, which lets the modal call return.
    RegisterForm("RptSO", [] { return std::make_shared<Form>("RptSO"); });
    co.dialogs.onModal("RptSO", [&](Form& rpt) {
        ++shown;
        rpt.Unload();
    });
    PO& f = Open();
    Search(f, 1);
    user.click(f.CmdPrint);
    EXPECT_EQ(shown, 1);
    // The order reaches the dialog through the shared context, not through arguments: its kind,
    // its key and its amount in words, here for 50.
    EXPECT_EQ(Ctx().intCurDocId, orders::kPurchaseOrder);
    EXPECT_EQ(Ctx().lngCurSpId, key);
    EXPECT_EQ(Ctx().strAmtWords, "Rupees Fifty");
}

class PoFromLinks : public PoSearch {
protected:
    // Bill 700 (5 rods at 0, 4 nuts at 10) offered to purchase orders.
    PoFromLinks() {
        // Runs the other way from Definition: the base is a bill of kind 161, and the purchase
        // order is the document that draws on it.
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, BaseEdit) "
            "VALUES (3, ?, 'Bill to order', '1', 161, '2', 2, '3')",
            {Ctx().intNewId});
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, CustId) VALUES "
                "(700, 'B', 700, ?, ?, 161, ?, ?, ?)",
                {Ctx().intNewId, Ctx().intOldId, Day(5, 1), acme, ravi});
        // Key, number, date and account repeat the bill row inserted above. They are matched by
        // hand, so change both places together.
        links::LinkDoc doc{.docType = "1",
                           .trnId = 700,
                           .docId = 161,
                           .docPref = "B",
                           .docNo = 700,
                           .docDate = Day(5, 1),
                           .actId = acme};
        // The rod's rate of 0 matters: the loaded order shows it as 1, while the nut keeps its own
        // rate of 10.
        doc.lines = {{.srNo = 1, .prdId = rod, .qty = 5, .rate = 0},
                     {.srNo = 2, .prdId = nut, .qty = 4, .rate = 10}};
        // The offer is written inside a transaction, and the commit must come before it goes out
        // of scope at the end of the constructor.
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(5, 1));
        t.Commit();
    }
    // One click on the link button leads through both dialogs, so both handlers are set first. The
    // first dialog is accepted as it opens; in the second the given rows, counted from 1, are
    // ticked.
    void Load(PO& f, std::vector<int> rows) {
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
        co.dialogs.onModal("frmPrdOrdSel", [this, rows](Form& s) {
            auto& p = dynamic_cast<frmPrdOrdSel&>(s);
            for (int r : rows) user.check(p.LvwLnkNew2.ListItems(r));
            user.click(p.CmdDone);
        });
        user.click(f.CmdLink);
    }
};

TEST_F(PoFromLinks, TickedLinesBecomeTheOrderAndGoBackOnDelete) {
    Definition(1, orders::kPurchaseOrder, "3");
    PO& f = Open();
    Leave(f.TxtDocPrefix, "PO");
    co.expectMsg("Do you want to add new Purchase Order?", vbYes);
    Leave(f.TxtDocNo, "1");
    f.DTPOrder.SetValue(Day(6, 1));
    // Linking needs the vendor first; without one the window refuses and moves the focus to the
    // vendor's code.
    co.expectMsg("Select Vendor name.");
    user.click(f.CmdLink);
    EXPECT_EQ(ActiveControl(), &f.TxtParty);
    Leave(f.TxtParty, "AC1");
    // Ticks the open box, so that loading the lines has something to undo: it must come out
    // unticked and closed.
    user.click(f.ChOpen);

    Load(f, {1, 2});
    // The heading, the two loaded lines and the blank row kept for the next entry.
    ASSERT_EQ(f.fg.Rows(), 4);
    EXPECT_EQ(f.fg.TextMatrix(1, PO::cCode), "BR");
    EXPECT_EQ(f.fg.TextMatrix(1, PO::cQty), "5.0000");
    EXPECT_EQ(f.fg.TextMatrix(1, PO::pPending), "5.0000");
    EXPECT_EQ(f.fg.TextMatrix(1, PO::pRate), "1");
    // The rate of 0 became 1, so 5 x 1 = 5.00.
    EXPECT_EQ(f.fg.TextMatrix(1, PO::pAmount), "5.00");
    for (int c : {PO::pDiscRate, PO::pDiscVal, PO::pEDRate, PO::pEDVal})
        EXPECT_EQ(f.fg.TextMatrix(1, c), "0.00") << c;
    for (int c : {PO::pPackRate, PO::pPackVal, PO::pDutyKind, PO::pECVal, PO::pHECRate, PO::pDutyFlag})
        EXPECT_EQ(f.fg.TextMatrix(1, c), "") << c;
    // Each line's VAT of its own product on its own amount.
    EXPECT_EQ(f.fg.TextMatrix(1, PO::pTaxType), "VAT");
    EXPECT_EQ(f.fg.TextMatrix(1, PO::pTaxRate), "4.00");
    // 4 percent of 5.00 is 0.20. The nut's line is 4 x 10 = 40.00 with 12.5 percent, 5.00, on top,
    // and the net is 5.20 + 45.00 = 50.20.
    EXPECT_EQ(f.fg.TextMatrix(1, PO::pTaxVal), "0.20");
    EXPECT_EQ(f.fg.TextMatrix(2, PO::pTaxRate), "12.50");
    EXPECT_EQ(f.fg.TextMatrix(2, PO::pTotal), "45.00");
    EXPECT_EQ(f.LblNetAmt1.Caption(), "50.20");
    EXPECT_EQ(f.Caption(), "Purchase Order  (Linked)");
    EXPECT_EQ(f.ChOpen.Value(), vbUnchecked);
    EXPECT_FALSE(f.ChOpen.Enabled());
    EXPECT_FALSE(f.TxtParty.Enabled());
    EXPECT_EQ(ActiveControl(), &f.TxtJW);

    // Saved at once: the offers carry the loaded net; the lines are drawn from the bill.
    user.click(f.cmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocType = '2' AND DocAmt = 50.2"), 1);
    // One link under the bill's definition for the whole order, and below it one row for each of
    // the two lines.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE DocType = '2' AND AgQDefId = 3"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3"), 2);
    EXPECT_EQ(Count("SELECT SttsId FROM SPOrd"), 2);

    Leave(f.TxtDocPrefix, "PO");
    // The number now exists, so leaving the box shows the saved order where it asked about a new
    // one before.
    Leave(f.TxtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(f.Caption(), "Purchase Order  (Linked)");
    // The refusal comes from what this order itself drew. Definition 1 allows editing with its 3,
    // but that concerns documents drawing on the order.
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\n"
        "Instead Delete & Add New document.");
    user.click(f.cmdEdit);
    Password();
    co.expectMsg("Are you sure to delete the Purchase Order?", vbYes);
    user.click(f.cmdDelete);
    // Deleting also clears the link rows, which is what frees the bill's lines to be drawn again.
    for (const char* table : {"SPOrd", "LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

}  // namespace

namespace {

// Adds nothing to the setup; it only gives the schedule tests a suite name of their own.
class SchedulePicker : public PoSearch {};

TEST_F(SchedulePicker, ListsTheKindsSchedulesByNumber) {
    Order(40, "SO", 1);
    Order(41, "PO", 1, orders::kPurchaseOrder);
    // Inserted from 12 down to 1, so neither storage order nor sorting as text, which would put 10
    // before 2, can give the expected list. Key 102 alone has a January date.
    for (int no = 12; no >= 1; --no)
        co.exec(kTrn,
                "INSERT INTO SPOrdSch (SpOrdSchId, SchPref, SchNo, SPOrdId, DocId, SchDate) VALUES (?, '', "
                "?, 40, "
                "1, ?)",
                {100 + no, no, no == 2 ? std::string("2004-01-05") : std::string("2004-02-03")});
    co.exec(kTrn,
            "INSERT INTO SPOrdSch (SpOrdSchId, SchPref, SchNo, SPOrdId, DocId, SchDate) VALUES (200, '', 1, "
            "41, 2, "
            "'2004-03-01')");
    // The picker takes its kind from the shared context, so this must be set before it is shown.
    Ctx().intCurDocId = orders::kSalesOrder;
    co.dialogs.onModal("frmSearchSch", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        EXPECT_EQ(p.Caption(), "Search for Sales Order Schedule");
        ASSERT_EQ(p.lvwDoc.ListItems.Count(), 12);
        for (int i = 1; i <= 12; ++i) EXPECT_EQ(p.lvwDoc.ListItems(i).Text(), std::to_string(i));
        EXPECT_EQ(p.lvwDoc.ListItems(1).SubItems(1), "03/Feb/2004");
        // The second column sorts as dates: as text, 03/Feb would stay ahead of 05/Jan.
        user.clickColumn(p.lvwDoc, 2);
        EXPECT_EQ(p.lvwDoc.ListItems(1).SubItems(1), "05/Jan/2004");
        user.click(p.cmdDoc(0));
    });
    GetForm("frmSearchSch").Show(vbModal);
    // Ok at once: the first schedule as listed, whatever the sort since.
    EXPECT_EQ(Ctx().lngSelId, 101);

    Ctx().intCurDocId = orders::kPurchaseOrder;
    co.dialogs.onModal("frmSearchSch", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        ASSERT_EQ(p.lvwDoc.ListItems.Count(), 1);
        user.click(p.cmdDoc(0));
    });
    GetForm("frmSearchSch").Show(vbModal);
    // Schedule number 1 exists for both kinds; key 200 shows that the purchase order's own was
    // taken and not 101.
    EXPECT_EQ(Ctx().lngSelId, 200);

    co.exec(kTrn, "DELETE FROM SPOrdSch");
    co.expectMsg("There is no Document.");
    co.dialogs.onModal("frmSearchSch", [this](Form& form) { user.close(form); });
    GetForm("frmSearchSch").Show(vbModal);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Search for Document");
    // An empty list closed without a choice resets the selection, so the 200 from the call before
    // does not linger.
    EXPECT_EQ(Ctx().lngSelId, 0);
}

}  // namespace
