// The sales order found again, edited, deleted and printed from its window,
// its pickers, and an order built from pending lines of earlier documents.
#include "links/LinkRows.h"
#include "links/LinksForms.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "masters/MastersForms.h"
#include "orders/OrderSave.h"
#include "orders/OrdersForms.h"
#include "orders/frmSO.h"
#include "orders/frmSearchSO.h"
#include "platform/base/Text.h"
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

using SO = frmSO;

// Orders here are mostly put in place by Saved or by plain rows, then found through the picker.
// The edit password is stored hashed at the start, because both Edit and Delete ask for it.
class SoSearch : public OrdersCompanyOf<RegisterRulesForms, RegisterMastersForms, RegisterLinksForms,
                                        RegisterOrdersForms> {
protected:
    SoSearch() { co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")}); }
    SO& Open() {
        user.menu(*MainWindow().Menu("mnuSO2"));
        return dynamic_cast<SO&>(GetForm("frmSO"));
    }
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // Prepares the answer to the password dialog, so it must be called before the click or key
    // that raises it. The text is captured by copy because the dialog opens after this call has
    // returned.
    void Password(const std::string& typed = "Edit#1") {
        co.dialogs.onModal("frmEdtDelPass", [this, typed](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, typed);
            user.click(d.cmdOK);
        });
    }
    // Search, choosing the picker's row (0: Cancel).
    void Search(SO& f, int row) {
        co.dialogs.onModal("frmSearchSO", [this, row](Form& form) {
            auto& p = dynamic_cast<OrderPicker&>(form);
            if (row > 0) user.pick(p.lvwDoc.ListItems(row));
            // Button 0 is Ok and button 1 is Cancel.
            user.click(p.cmdDoc(row > 0 ? 0 : 1));
        });
        user.click(f.cmdSearch);
    }
    // Order 1 "SO 1" of one line of 10 rods at 5, offered under definition 1.
    long Saved(const std::string& baseEdit = "3") {
        // The base edit value decides whether an order already drawn on may still be edited: the
        // tests pass "1" where the edit must be refused.
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(1, ?, '2', 1, '1', 161, ?)",
                {Ctx().intNewId, baseEdit});
        // The order below carries no duty or tax, so this setting is made before it is saved.
        ZeroDutyAllowed();
        orders::SalesOrder o;
        o.head = {
            .docId = orders::kSalesOrder, .docPref = "SO", .docNo = 1, .docDate = Day(6, 1), .partyId = acme};
        o.customerId = ravi;
        // 10 rods at 5 make 50, and with no tax the subtotal, the total and the order's amount
        // must all be that same 50.
        o.lines = {{.srNo = 1,
                    .prdCode = "BR",
                    .prdName = "Brass Rod",
                    .unitName = "Nos",
                    .qty = 10,
                    .rate = 5,
                    .amount = 50,
                    .subTotal = 50,
                    .taxType = "VAT",
                    .total = 50,
                    .unitId = nos,
                    .prdId = rod}};
        o.docAmt = 50;
        // Saved without the window but by the order's own save, so its offer rows are written too.
        // The key returned is what the tests compare with or hang other rows on.
        return orders::SaveOrder(files(), scope(), o).head.key;
    }
    // Fifty characters with just the tenth set to '1'.
    void ZeroDutyAllowed() { Set1(161, std::string(9, '0') + "1" + std::string(40, '0')); }
    // Reads whatever single number a query yields, so the tests also fetch keys and quantities
    // with it. The cast to long drops a fraction.
    long Count(const std::string& sql) { return static_cast<long>(co.count(kTrn, sql)); }
};

TEST_F(SoSearch, PickerListsChoosesAndCancels) {
    SO& f = Open();
    // None of the kind: the message, only Cancel.
    co.expectMsg("There is no Document.");
    co.dialogs.onModal("frmSearchSO", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        EXPECT_EQ(p.Caption(), "Search for Order");
        EXPECT_FALSE(p.lvwDoc.Enabled());
        EXPECT_FALSE(p.cmdDoc(0).Enabled());
        user.click(p.cmdDoc(1));
    });
    // The table is not empty, so the empty list shows that the picker goes by the kind of
    // document.
    Order(9, "PO", 1, orders::kPurchaseOrder);
    user.click(f.cmdSearch);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Search for Document");
    // Cancel hands 0, and with no order in hand the window stays blank and idle.
    EXPECT_EQ(Ctx().lngSelId, 0);
    EXPECT_EQ(f.TxtDocNo.Text(), "");
    EXPECT_EQ(f.CurrentState(), State::Idle);

    Order(1, "SO", 10);
    Order(2, "SO", 2);
    Order(3, "A", 7);
    // These dates are chosen so that sorting them as text would fail: "15/Mar/2005" comes before
    // "20/Apr/2004" as text but after it as a date.
    co.exec(kTrn, "UPDATE SPOrd SET DocDate = '2005-03-15' WHERE SPOrdId = 3");
    co.exec(kTrn, "UPDATE SPOrd SET DocDate = '2004-04-20' WHERE SPOrdId = 2");
    // Account 999 does not exist, which must leave the party blank without dropping the row. The
    // open mark matters for the second picker further down.
    co.exec(kTrn, "UPDATE SPOrd SET ActId = 999, OrdIsOpen = '1' WHERE SPOrdId = 1");
    co.dialogs.onModal("frmSearchSO", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        ASSERT_EQ(p.lvwDoc.ListItems.Count(), 3);
        // Filled by prefix and then by number as a number: A 7, SO 2, SO 10.
        EXPECT_EQ(p.lvwDoc.ListItems(1).Text(), "A  7");
        EXPECT_EQ(p.lvwDoc.ListItems(1).SubItems(1), "15/Mar/2005");
        EXPECT_EQ(p.lvwDoc.ListItems(1).SubItems(2), "ACME TRADERS");
        EXPECT_EQ(p.lvwDoc.ListItems(3).SubItems(2), "");  // the account is gone
        user.clickColumn(p.lvwDoc, 2);
        // 20/Apr/2004, 15/Mar/2005, then the order of this year.
        EXPECT_EQ(p.lvwDoc.ListItems(1).SubItems(3), "2");
        EXPECT_EQ(p.lvwDoc.ListItems(2).SubItems(3), "3");
        EXPECT_EQ(p.lvwDoc.ListItems(3).SubItems(3), "1");
        // Untouched, Ok hands the first row as filled: the lowest prefix and number.
        user.click(p.cmdDoc(0));
    });
    user.click(f.cmdSearch);
    // Order 2 stood at the top after the sort by date, yet the untouched list hands order 3, the
    // first one filled in.
    EXPECT_EQ(Ctx().lngSelId, 3);
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(f.TxtDocNo.Text(), "7");

    // The close box hands 0 and the order in hand is read again.
    co.dialogs.onModal("frmSearchSO", [this](Form& form) { user.close(form); });
    user.click(f.cmdSearch);
    EXPECT_EQ(Ctx().lngSelId, 0);
    EXPECT_EQ(f.lngTrnId, 3);
    EXPECT_EQ(f.TxtDocNo.Text(), "7");

    // The open-order picker lists the open orders only.
    Ctx().intCurDocId = orders::kSalesOrder;
    co.dialogs.onModal("frmSrchOrder", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        EXPECT_EQ(p.lvwDoc.ListItems.Count(), 1);
        EXPECT_EQ(p.lvwDoc.ColumnHeaders(3).Text, "Party Name");
        user.click(p.cmdDoc(0));
    });
    // Opened directly and not from the order window, so the document kind had to be set in the
    // context beforehand.
    GetForm("frmSrchOrder").Show(vbModal);
    EXPECT_EQ(Ctx().lngSelId, 1);
}

TEST_F(SoSearch, EditedAndSavedUnderTheSameKeys) {
    const long key = Saved();
    // The key of the offer row, noted before the edit so that the same row can be recognised after
    // it.
    const long offer = Count("SELECT LnkNew1Id FROM LnkNew1");
    SO& f = Open();
    Search(f, 1);
    ASSERT_EQ(f.CurrentState(), State::Viewing);

    // A wrong password changes nothing.
    Password("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.click(f.cmdEdit);
    EXPECT_EQ(f.CurrentState(), State::Viewing);

    Password();
    user.click(f.cmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    // In an edit the date stays open, while the number and the link button are closed.
    EXPECT_TRUE(f.DTPOrder.Enabled());
    EXPECT_FALSE(f.TxtDocNo.Enabled());
    EXPECT_FALSE(f.CmdLink.Enabled());
    user.cell(f.fg, 1, SO::cQty);
    user.keys("12\r");
    user.click(f.cmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);
    // The edit rewrites the order under its old key, so rows elsewhere that point to it still fit.
    EXPECT_EQ(Count("SELECT SPOrdId FROM SPOrd"), key);
    EXPECT_EQ(Count("SELECT Qty FROM SPOrdDet"), 12);
    EXPECT_EQ(Count("SELECT LnkNew1Id FROM LnkNew1"), offer);
    // The offer follows the order, from 10 to 12, so later documents draw on the new quantity.
    EXPECT_EQ(Count("SELECT Qty FROM LnkNew2"), 12);

    // A schedule locks date, account and the open box.
    co.exec(kTrn, "INSERT INTO SPOrdSch (SpOrdSchId, SPOrdId, DocId) VALUES (1, ?, 1)", {key});
    Search(f, 1);
    user.click(f.cmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    // The casts give the list one common pointer type, which the loop needs.
    for (Control* c : {static_cast<Control*>(&f.DTPOrder), static_cast<Control*>(&f.TxtParty),
                       static_cast<Control*>(&f.CboParty), static_cast<Control*>(&f.ChOpen)})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_TRUE(f.TxtJW.Enabled());
    // The focus left the locked date for a control that takes it, and keys go on from there.
    ASSERT_NE(ActiveControl(), nullptr);
    EXPECT_TRUE(ActiveControl()->HasFocus());
    EXPECT_TRUE(ActiveControl()->CanFocus()) << ActiveControl()->Name();
    Control* first = ActiveControl();
    user.press(vbKeyTab);
    EXPECT_NE(ActiveControl(), first);
}

// Two definitions offer this order but it is drawn on under the first alone, and that use is
// enough to refuse the edit. No password answer is prepared, since the refusal comes before the
// password is asked.
TEST_F(SoSearch, EditRefusedWhenDrawnOnUnderAnyDefinition) {
    const long key = Saved("1");
    co.exec(kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
            "(2, ?, '2', 1, '1', 128, '2')",
            {Ctx().intNewId});
    // One link row naming the order as its source is all it takes to count as drawn on.
    co.exec(kTrn,
            "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (1, 1, 1, '2', ?)",
            {key});
    SO& f = Open();
    Search(f, 1);
    co.expectMsg("In Link defination it is defined that it can not be Edited.");
    user.click(f.cmdEdit);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
    EXPECT_EQ(f.CurrentState(), State::Viewing);
}

// Goes through what can stop a delete in turn: a schedule, the answer No, and another desk's lock.
// Only then does the delete go through.
TEST_F(SoSearch, DeletedAfterItsGuardsAndTheQuestion) {
    const long key = Saved();
    co.exec(kTrn, "INSERT INTO SPOrdSch (SpOrdSchId, SPOrdId, DocId) VALUES (1, ?, 1)", {key});
    SO& f = Open();
    Search(f, 1);
    Password();
    co.expectMsg("Can't Delete. Schedule is defined for this order.");
    user.click(f.cmdDelete);
    EXPECT_EQ(co.dialogs.lastBox().Icon, vbCritical);
    EXPECT_EQ(f.CurrentState(), State::Viewing);

    co.exec(kTrn, "DELETE FROM SPOrdSch");
    co.expectMsg("Are you sure to delete the Sales Order?", vbNo);
    user.click(f.cmdDelete);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);

    // Another desk's lock: its notice, nothing goes, the window idle.
    co.expectMsg("Are you sure to delete the Sales Order?", vbYes);
    {
        // Nothing releases this lock by hand; it ends with the block, after the click has met it.
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn);
        user.click(f.cmdDelete);
    }
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);
    EXPECT_EQ(f.CurrentState(), State::Idle);

    // Unlike a save that meets a lock, the failed delete leaves the window idle, so the order has
    // to be found again first.
    Search(f, 1);
    co.expectMsg("Are you sure to delete the Sales Order?", vbYes);
    user.click(f.cmdDelete);
    // The order's lines and its offer go with it; a leftover offer row would still present a
    // deleted order to other documents.
    for (const char* table : {"SPOrd", "SPOrdDet", "LnkNew1", "LnkNew2"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(ActiveControl(), &f.TxtDocPrefix);
}

TEST_F(SoSearch, PrintHandsTheOrderToItsDialog) {
    const long key = Saved();
    int shown = 0;
    RegisterForm("RptSO", [] { return std::make_shared<Form>("RptSO"); });
    co.dialogs.onModal("RptSO", [&](Form& rpt) {
        ++shown;
        rpt.Unload();
    });
    SO& f = Open();
    Search(f, 1);
    // A wrong kind planted on purpose, so the check below proves that Print sets it itself.
    Ctx().intCurDocId = 77;
    user.click(f.CmdPrint);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Ctx().intCurDocId, orders::kSalesOrder);
    EXPECT_EQ(Ctx().lngCurSpId, key);
    // A whole amount has no paise part in its words.
    EXPECT_EQ(Ctx().strAmtWords, "Rupees Fifty");
}

// Turns the links round: here the order draws on bills instead of being drawn on. The bills and
// their offers are in place before the window opens, and Load then works both pickers.
class SoFromLinks : public SoSearch {
protected:
    // Bills 700 (for Ravi Stores: 20 rods at 0, 5 nuts at 8) and 701 (3 nuts
    // at 9) of the party, offered to sales orders.
    SoFromLinks() {
        ZeroDutyAllowed();
        // Source and target are swapped against the definition in Saved: type '1', document 161
        // now offers to type '2', document 1.
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, BaseEdit) "
            "VALUES (3, ?, 'Bill to order', '1', 161, '2', 1, '3')",
            {Ctx().intNewId});
        // With the next bill this gives the picker three pending lines: row 1 the rods, row 2 the
        // nuts at 8, row 3 the nuts at 9. The tests tick by these positions.
        Bill(700, ravi, {{rod, 20, 0}, {nut, 5, 8}});
        Bill(701, interest, {{nut, 3, 9}});
    }
    struct PickLine {
        long prdId;
        double qty, rate;
    };
    // Writes the bill's head by hand and its offer through the same function that links use. The
    // key serves as the document number too.
    void Bill(long key, long customer, std::vector<PickLine> lines) {
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, CustId) VALUES (?, "
            "'B', ?, ?, ?, 161, ?, ?, ?)",
            {key, key, Ctx().intNewId, Ctx().intOldId, Day(5, 1), acme, customer});
        links::LinkDoc doc{.docType = "1",
                           .trnId = key,
                           .docId = 161,
                           .docPref = "B",
                           .docNo = key,
                           .docDate = Day(5, 1),
                           .actId = acme};
        // The serial number is taken from the size before the line is added, so the lines run 1, 2
        // and on.
        for (const PickLine& l : lines)
            doc.lines.push_back({.srNo = static_cast<int>(doc.lines.size()) + 1,
                                 .prdId = l.prdId,
                                 .qty = l.qty,
                                 .rate = l.rate});
        // An offer is a head row with its line rows, so they are written in one transaction and
        // committed before any window reads them.
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(5, 1));
        t.Commit();
    }
    // Load from Link ticking the picker's rows given (from 1).
    void Load(SO& f, std::vector<int> rows) {
        // Two dialogs follow each other: the first is accepted as it opens, taking the link it has
        // selected, and the second gets the ticks. Both answers must be ready before the click.
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
        co.dialogs.onModal("frmPrdOrdSel", [this, rows](Form& s) {
            auto& p = dynamic_cast<frmPrdOrdSel&>(s);
            // An empty list ticks nothing and still presses Done.
            for (int r : rows) user.check(p.LvwLnkNew2.ListItems(r));
            user.click(p.CmdDone);
        });
        user.click(f.CmdLink);
    }
    // Stops before the party, so that a test can try the link button without one.
    SO& Adding() {
        SO& f = Open();
        Leave(f.TxtDocPrefix, "SO");
        co.expectMsg("Do you want to add new Sales Order?", vbYes);
        Leave(f.TxtDocNo, "1");
        f.DTPOrder.SetValue(kv::Date::FromYmd(2024, 6, 1));  // a day of the open year
        return f;
    }
};

TEST_F(SoFromLinks, TickedLinesReplaceTheOrdersLines) {
    SO& f = Adding();
    // Without a party there is nothing to look up pending lines for; the button refuses and puts
    // the focus where the party is typed.
    co.expectMsg("Select name of customer.");
    user.click(f.CmdLink);
    EXPECT_EQ(ActiveControl(), &f.TxtParty);
    Leave(f.TxtParty, "AC1");

    // The rod of bill 700 and the nut of bill 701, in the picker's order.
    Load(f, {1, 3});
    // Heading, two linked lines and the blank row for the next one.
    ASSERT_EQ(f.fg.Rows(), 4);
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cCode), "BR");
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cQty), "20.0000");
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cPending), "20.0000");
    // The bill offered the rods at rate 0, and the line comes in at 1, so 20 rods amount to 20.00.
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cRate), "1");
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cAmount), "20.00");
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cEDRate), "0.00");
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cTaxRate), "0.00");
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cTaxType), "VAT");
    EXPECT_EQ(f.fg.TextMatrix(2, SO::cName), "Steel Nut");
    EXPECT_EQ(f.fg.TextMatrix(2, SO::cRate), "9.00");
    EXPECT_EQ(f.fg.TextMatrix(3, SO::cSr), "3");
    // 20 x 1 + 3 x 9 = 47, with no tax added.
    EXPECT_EQ(f.LblNetAmt1.Caption(), "47.00");
    EXPECT_EQ(f.Caption(), "Sales Order  (Linked)");
    EXPECT_EQ(f.LinkStatus(), "2");
    EXPECT_FALSE(f.DTPOrder.Enabled());
    EXPECT_FALSE(f.ChOpen.Enabled());
    // The customer of the first line's bill.
    EXPECT_EQ(f.CboCustomer.Text(), "Ravi Stores");

    // Done with nothing ticked empties the grid.
    Load(f, {});
    // Just the heading and a blank row are left: each load replaces the lines and adds nothing to
    // the earlier ones.
    EXPECT_EQ(f.fg.Rows(), 2);
    Load(f, {1, 3});

    user.click(f.cmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    // One link head for the whole order, even though its two lines come from two bills; LnkTrn3
    // has a row for each line.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE DocType = '2' AND AgQDefId = 3"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3"), 2);
    // The same 2 that the window gave as its link status before the save.
    EXPECT_EQ(Count("SELECT SttsId FROM SPOrd"), 2);

    // Saved and shown again: linked, Edit refused, Delete allowed and the bills' lines pending again.
    Leave(f.TxtDocPrefix, "SO");
    Leave(f.TxtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(f.Caption(), "Sales Order  (Linked)");
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\n"
        "Instead Delete & Add New document.");
    user.click(f.cmdEdit);
    // Prepared only now, because the refused edit never got as far as the password.
    Password();
    co.expectMsg("Are you sure to delete the Sales Order?", vbYes);
    user.click(f.cmdDelete);
    // The link rows must go with the order, or the bills' quantities would stay taken.
    for (const char* table : {"SPOrd", "LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// A linked line keeps its product; its rate changes only under the edit password.
TEST_F(SoFromLinks, ALinkedLinesRateAsksTheEditPassword) {
    SO& f = Adding();
    Leave(f.TxtParty, "AC1");
    Load(f, {1});
    ASSERT_EQ(f.fg.TextMatrix(1, SO::cCode), "BR");
    user.cell(f.fg, 1, SO::cName);
    user.keys("x");
    // The key is simply swallowed: no editor opens and no message comes.
    EXPECT_EQ(f.fg.OpenEditor(), nullptr);

    user.cell(f.fg, 1, SO::cRate);
    Password("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    // The first key raises the password dialog before any editor opens, so a wrong password leaves
    // the rate untouched.
    user.keys("7");
    EXPECT_EQ(f.fg.OpenEditor(), nullptr);
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cRate), "1");

    Password();
    // After the right password the key that raised the dialog is not lost: the 7 reaches the
    // editor and Enter stores it.
    user.keys("7\r");
    // Compared as a number, so the way the cell formats the rate does not matter.
    EXPECT_EQ(kv::Val(f.fg.TextMatrix(1, SO::cRate)), 7);
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cCode), "BR");
}

// A bill brings its own customer into the order, as the test of ticked lines shows; a source that
// is itself an order must leave the typed one alone.
TEST_F(SoFromLinks, ACustomerTypedStaysForAnOrderSource) {
    // Another order of the party offers its line to sales orders.
    co.exec(
        kMst,
        "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
        "(4, ?, 'Order to order', '2', 1, '2', 1, '3')",
        {Ctx().intNewId});
    // A second customer, so the name that stays cannot be mistaken for the one on bill 700.
    co.addAccount("Kiran Mills", 4);
    SO& f = Adding();
    Leave(f.TxtParty, "AC1");
    Leave(f.CboCustomer, "Kiran Mills");
    // Load accepts the first link listed. Renamed to 'z', the bills' definition falls behind
    // 'Order to order', which is then the one taken.
    co.exec(kMst, "UPDATE AgQDef SET LinkName = 'z' WHERE AgQDefId = 3");
    // Only the offer is written for order 40, with no order row of its own; the pickers need no
    // more than that.
    links::LinkDoc doc{.docType = "2",
                       .trnId = 40,
                       .docId = 1,
                       .docPref = "O",
                       .docNo = 4,
                       .docDate = Day(5, 1),
                       .actId = acme};
    doc.lines.push_back({.srNo = 1, .prdId = rod, .qty = 2, .rate = 3});
    {
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(5, 1));
        t.Commit();
    }
    // Row 1 is the order's single line, 2 rods at 3.
    Load(f, {1});
    EXPECT_EQ(f.fg.TextMatrix(1, SO::cQty), "2.0000");
    EXPECT_EQ(f.CboCustomer.Text(), "Kiran Mills");
}

}  // namespace
