// The delivery schedule windows walked as a user types: an open order picked,
// periods entered in the period grid, a line deleted, saved, found again,
// edited, deleted; the purchase kind's differences.
#include "masters/MastersForms.h"
#include "orders/OrdersForms.h"
#include "orders/Schedule.h"
#include "orders/frmSchedule.h"
#include "orders/frmSearchSO.h"
#include "rules/RulesForms.h"
#include "rules/rows/OrderRows.h"
#include "rules/rows/ScheduleRows.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/ReportWindow.h"
#include "shell/frmEdtDelPass.h"
#include "tests/orders/OrdersCompany.h"

using namespace ui;
using State = document::DocState;
using W = ScheduleWindow;

namespace {

// Drives the schedule windows with simulated menus, clicks and keys, then compares the grids with
// the rows in the transaction file. The line grid Fg shows the order's products and fgSch the
// periods of the current line; F3 goes from one to the other. Answers to dialogs and message boxes
// are registered before the click or key that brings them up, because they are needed while that
// call is still running. The steps of a test build on the focus, row and window state left by the
// ones before.
class ScheduleWindowTest
    : public OrdersCompanyOf<RegisterRulesForms, RegisterMastersForms, RegisterOrdersForms> {
protected:
    ScheduleWindowTest() {
        // The stored value is the hash of the text that Password types, so the two must be changed
        // together.
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(1, ?, '2', 1, '1', 161, '1'), (2, ?, '2', 1, '1', 165, '1'), (3, ?, '2', 2, '1', 180, '1')",
                {Ctx().intNewId, Ctx().intNewId, Ctx().intNewId});
    }
    W& Open(const char* menu, const char* form) {
        user.menu(*MainWindow().Menu(menu));
        // The cast to a reference throws when the form is of another type, so a wrong window ends
        // the test here.
        return dynamic_cast<W&>(GetForm(form));
    }
    // An open order of the kind dated 13 May 2024 with three lines: rod at 50, nut at 10, rod at 20.
    long OpenOrder(long key, int docId = orders::kSalesOrder) {
        Order(key, docId == orders::kSalesOrder ? "SO" : "PO", key, docId);
        co.exec(kTrn, "UPDATE SPOrd SET OrdIsOpen = '1', DocDate = ? WHERE SPOrdId = ?", {Day(5, 13), key});
        co.exec(kTrn, "UPDATE SPOrdDet SET Rate = 50, Qty = -1 WHERE SPOrdId = ?", {key});
        // The ids are built from the order's key, 401 and 402 for order 40, so the added lines of
        // two orders do not collide.
        co.exec(kTrn,
                "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate) VALUES "
                "(?, ?, 2, ?, -1, ?, 10), (?, ?, 3, ?, -1, ?, 20)",
                {key * 10 + 1, key, nut, nos, key * 10 + 2, key, rod, nos});
        return key;
    }
    void PickFirstOrder(W& f) {
        // No row is chosen first, so this relies on the picker having one selected when it opens.
        co.dialogs.onModal("frmSrchOrder",
                           [this](Form& form) { user.click(dynamic_cast<OrderPicker&>(form).cmdDoc(0)); });
        user.click(f.CmdSO);
    }
    void Search(W& f, int row) {
        // The row is captured by value, since the handler runs later, when the search dialog
        // opens. List rows count from 1.
        co.dialogs.onModal("frmSearchSch", [this, row](Form& form) {
            auto& p = dynamic_cast<OrderPicker&>(form);
            if (row > 0) user.pick(p.lvwDoc.ListItems(row));
            user.click(p.cmdDoc(row > 0 ? 0 : 1));
        });
        user.click(f.cmdSearch);
    }
    // Only registers the answer; call it just before the click that asks for the password.
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    void Date(W& f, kv::Date d) {
        // The key only opens the date picker over the cell. Enter stores the date and moves on,
        // which is why two calls in a row fill From and To.
        user.keys("x");
        user.date(f.DTPFrTo, d);
        user.press(vbKeyReturn);
    }
    // A period typed into the row of the period grid: month, from, to, quantity.
    void Period(W& f, int row, const std::string& month, kv::Date from, kv::Date to, const std::string& qty) {
        // Only the month cell is selected by hand: Enter after each value leads to the next
        // column.
        user.cell(f.fgSch, row, W::pMonth);
        user.keys(month + "\r");
        Date(f, from);
        Date(f, to);
        user.keys(qty + "\r");
    }
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        // With the whole text selected the keys replace it, and Tab then leaves the box so that
        // its check runs.
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    long Count(const std::string& sql) { return static_cast<long>(co.count(kTrn, sql)); }
};

// New, the order picked, periods typed with their refusals, a line deleted,
// Save: the rows and offers; Search shows it again.
TEST_F(ScheduleWindowTest, WalkedFromNewToSavedAndFoundAgain) {
    OpenOrder(40);
    W& f = Open("mnuSOSch2", "frmSOSch");
    EXPECT_EQ(f.Caption(), "Sales Order Shedule");
    EXPECT_EQ(f.Fg.FontName(), "Verdana");
    EXPECT_FALSE(f.cmdSave.Enabled());
    user.click(f.cmdNew);
    ASSERT_EQ(f.CurrentState(), State::Adding);
    // Proposed on New, before an order is chosen.
    EXPECT_EQ(f.txtShedule.Text(), "1");
    EXPECT_FALSE(f.DTPSoNo.Enabled());
    PickFirstOrder(f);
    EXPECT_EQ(f.txtSoNo.Text(), "SO40");
    EXPECT_EQ(f.txtCustomer.Text(), "AC1");
    EXPECT_EQ(f.cboCustomer.Text(), "ACME TRADERS");
    // A sales order brings its own date as the start of the range; the purchase window keeps the
    // range already entered.
    EXPECT_EQ(f.DTPFrDt.Value(), Day(5, 13));
    // The heading, the order's three lines and an empty line for entry.
    ASSERT_EQ(f.Fg.Rows(), 5);
    // An open order's line has no quantity yet, so the total shows the placeholder 1 until periods
    // are entered.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.Fg.TextMatrix(r, W::cTotal), "1") << r;
    EXPECT_EQ(f.Fg.TextMatrix(4, W::cSr), "4");
    EXPECT_EQ(f.Fg.TextMatrix(2, W::cName), "Steel Nut");
    EXPECT_EQ(f.fgSch.Rows(), 2);

    user.cell(f.Fg, 1, W::cType);
    co.expectMsg("Schedule type is not correct.");
    user.keys("fortnightly\r");
    // A refused type leaves the editor open; Escape drops the text before the next try.
    user.press(vbKeyEscape);
    user.keys("weekly\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::cType), "weekly");
    // Row 4 is the empty entry line, so there is no product to give a type to.
    user.cell(f.Fg, 4, W::cType);
    co.expectMsg("Please select the product first.");
    user.keys("a");

    user.cell(f.Fg, 1, W::cName);
    user.press(vbKeyF3);
    ASSERT_EQ(ActiveControl(), &f.fgSch);
    user.cell(f.fgSch, 1, W::pFrom);
    co.expectMsg("Please select the month first.");
    user.keys("x");
    // The refusal also takes the user back to the cell that has to be filled first.
    EXPECT_EQ(f.fgSch.Col(), W::pMonth);
    co.expectMsg("The following month not found.\nJuin");
    user.keys("Juin\r");
    user.press(vbKeyEscape);
    Period(f, 1, "june", Day(6, 5), Day(6, 20), "10");
    EXPECT_EQ(f.fgSch.TextMatrix(1, W::pFrom), "05/Jun/2024");
    EXPECT_EQ(f.fgSch.TextMatrix(1, W::pMonthNo), "6");
    // Completing the first period added an empty row below it.
    ASSERT_EQ(f.fgSch.Rows(), 3);
    EXPECT_EQ(f.fgSch.TextMatrix(2, W::pSr), "2");
    // A date inside another period of the line is refused in the picker.
    user.cell(f.fgSch, 2, W::pMonth);
    user.keys("JUNE\r");
    user.keys("x");
    // 15 June lies within the stored 5 to 20 June. The picker stays open after the refusal until
    // Escape, and 21 June is then accepted.
    user.date(f.DTPFrTo, Day(6, 15));
    co.expectMsg("Schedule of this Date for selected product already defined.");
    user.press(vbKeyReturn);
    user.press(vbKeyEscape);
    Date(f, Day(6, 21));
    Date(f, Day(6, 30));
    user.keys("5\r");
    // A July date on a June row is refused when the row is left, and mended.
    user.cell(f.fgSch, 3, W::pMonth);
    user.keys("june\r");
    Date(f, Day(7, 1));
    Date(f, Day(7, 5));
    co.expectMsg("'Month of From Date' is not matching with Month selected.");
    user.cell(f.fgSch, 2, W::pMonth);
    // The move was refused, so the grid is still on the faulty row.
    EXPECT_EQ(f.fgSch.Row(), 3);
    user.cell(f.fgSch, 3, W::pMonth);
    user.keys(" july\r");
    // The two Enters pass over the dates already there, 1 and 5 July, which fit the mended month.
    user.press(vbKeyReturn);
    user.press(vbKeyReturn);
    user.keys("2\r");
    EXPECT_EQ(f.fgSch.Rows(), 5);
    // 10 + 5 + 2 = 17.
    EXPECT_EQ(f.Fg.TextMatrix(1, W::cTotal), "17");  // with the quantity just keyed, the row not yet left
    user.press(vbKeyF3);
    EXPECT_EQ(ActiveControl(), &f.Fg);
    EXPECT_EQ(f.Fg.TextMatrix(1, W::cTotal), "17");
    // The empty row at the end of the grid is not stored as a period.
    ASSERT_EQ(f.Periods().list.size(), 3u);

    // Line 3 planned, then line 2 deleted: line 3 becomes line 2 with its period.
    user.cell(f.Fg, 3, W::cCode);
    user.press(vbKeyF3);
    Period(f, 1, "july", Day(7, 1), Day(7, 31), "4");
    user.press(vbKeyF3);
    EXPECT_EQ(f.Fg.TextMatrix(3, W::cTotal), "4");
    user.cell(f.Fg, 2, W::cName);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    user.press(vbKeyDelete);
    // The heading, two lines and the entry line, which is renumbered from 4 to 3.
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(2, W::cSr), "2");
    EXPECT_EQ(f.Fg.TextMatrix(2, W::cTotal), "4");
    EXPECT_EQ(f.Fg.TextMatrix(3, W::cSr), "3");
    EXPECT_EQ(f.Fg.TextMatrix(3, W::cPrdId), "");
    // The period grid follows the deletion: it shows the July period of the line that has moved
    // up.
    EXPECT_EQ(f.fgSch.TextMatrix(1, W::pMonth), "july");

    Leave(f.txtRemarks, "by road");
    // The range has to reach the last period, 31 July, or the schedule's own check refuses the
    // save.
    f.DTPToDt.SetValue(Day(7, 31));
    user.click(f.cmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdSch WHERE SchNo = 1 AND DocId = 1 AND SchRmk = 'by road'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdSchD"), 2);
    // The rate of 20 identifies the order's former third line, now stored as number 2.
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdSchD WHERE SrNo = 2 AND PrdQty = 4 AND PrdRate = 20"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdSchD WHERE SrNo = 1 AND SchType = '3' AND PrdQty = 17"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM PrdSch"), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocType = '3'"), 2);
    // 17 at a rate of 50 makes 850, once for each of the two sales definitions.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE Qty = 17 AND Amt = 850"), 2);

    Search(f, 1);
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(f.txtShedule.Text(), "1");
    EXPECT_EQ(f.Fg.TextMatrix(1, W::cType), "Weekly");
    EXPECT_EQ(f.fgSch.TextMatrix(2, W::pTo), "30/Jun/2024");
    EXPECT_FALSE(f.fgSch.Enabled());
    EXPECT_FALSE(f.CmdSO.Enabled());
    // Browsing takes no keys.
    user.cell(f.Fg, 1, W::cType);
    user.keys("d");
    // No editor opened, although the same key would start one while adding.
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
}

// A line never planned keeps its placeholder, is saved with total 0 and offers nothing.
TEST_F(ScheduleWindowTest, AnUnplannedLineIsStoredWithoutOffer) {
    OpenOrder(40);
    W& f = Open("mnuSOSch2", "frmSOSch");
    user.click(f.cmdNew);
    PickFirstOrder(f);
    f.DTPToDt.SetValue(Day(6, 30));
    user.cell(f.Fg, 1, W::cCode);
    user.press(vbKeyF3);
    Period(f, 1, "june", Day(6, 1), Day(6, 30), "12");
    user.press(vbKeyF3);
    // Visiting a line's periods without entering one holds the user there.
    user.cell(f.Fg, 2, W::cCode);
    user.press(vbKeyF3);
    user.press(vbKeyF3);
    // The visit replaced the placeholder 1 with the real sum, which is 0.
    EXPECT_EQ(f.Fg.TextMatrix(2, W::cTotal), "0");
    co.expectMsg("Quantity should not be zero.");
    user.cell(f.Fg, 3, W::cCode);
    EXPECT_EQ(f.Fg.Row(), 2);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    user.press(vbKeyDelete);
    EXPECT_EQ(f.Periods().list.size(), 1u);
    user.click(f.cmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdSchD WHERE PrdQty = 0"), 1);
    // One planned line under two definitions makes two rows; the unplanned line adds none.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE Qty = 12 AND Amt = 600"), 2);
    Search(f, 1);
    // The stored 0 is shown as the placeholder again when the schedule is loaded.
    EXPECT_EQ(f.Fg.TextMatrix(2, W::cTotal), "1");

    // Periods typed for one order's lines never land on another's.
    user.click(f.cmdNew);
    PickFirstOrder(f);
    user.cell(f.Fg, 1, W::cCode);
    user.press(vbKeyF3);
    Period(f, 1, "june", Day(6, 1), Day(6, 30), "12");
    user.press(vbKeyF3);
    ASSERT_EQ(f.Periods().list.size(), 1u);
    // The same order is picked a second time, and even then the periods typed so far are dropped.
    PickFirstOrder(f);
    EXPECT_TRUE(f.Periods().list.empty());
    EXPECT_EQ(f.Fg.TextMatrix(1, W::cTotal), "1");
}

// Edit under the password: the number tested against the others, a drawn
// schedule's date locked; Delete removes the schedule and its offers.
TEST_F(ScheduleWindowTest, EditedRenumberedAndDeleted) {
    OpenOrder(40);
    orders::OrderSchedule s{
        .docId = orders::kSalesOrder, .schDate = Day(5, 20), .fromDate = Day(6, 1), .toDate = Day(6, 30)};
    ASSERT_TRUE(orders::TakeOrder(files(), 40, s));
    // Set after TakeOrder, so that this range holds whatever the order brought along.
    s.fromDate = Day(6, 1);
    s.toDate = Day(6, 30);
    s.lines[0].unplanned = false;
    orders::StorePeriod(
        s.periods,
        {.month = "June", .monthNo = 6, .from = Day(6, 1), .to = Day(6, 30), .qty = 8, .lineNo = 1});
    // The returned copies are dropped and s keeps its unset key, so the two saves make two
    // schedules, numbers 1 and 2.
    for (long no : {1, 2}) {
        s.schNo = no;
        orders::SaveSchedule(files(), scope(), s);
    }
    W& f = Open("mnuSOSch2", "frmSOSch");
    Search(f, 1);
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    Password();
    user.click(f.cmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    EXPECT_TRUE(f.DTPShedule.Enabled());
    EXPECT_FALSE(f.cmdNew.Enabled());
    // Number 2 belongs to the other schedule, so the focus stays in the box until a free number is
    // entered.
    co.expectMsg("This No already exist.");
    Leave(f.txtShedule, "2");
    EXPECT_EQ(ActiveControl(), &f.txtShedule);
    // The number is kept as a whole number.
    co.expectMsg("Shedule No is too large.");
    Leave(f.txtShedule, "99999999999");
    EXPECT_EQ(ActiveControl(), &f.txtShedule);
    Leave(f.txtShedule, "7");
    user.click(f.cmdSave);
    ASSERT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdSch WHERE SchNo = 7"), 1);
    // The offers carry the schedule's number and have to change with it.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocNo = 7"), 2);

    // Drawn by a later document: the date stays, the lines are open.
    const long key = Count("SELECT SpOrdSchId FROM SPOrdSch WHERE SchNo = 7");
    // The row names the schedule by its key in TrnId, which is enough for it to count as drawn.
    co.exec(kTrn,
            "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, AgQDefId, DocType, TrnId) VALUES (1, 1, 1, '3', ?)",
            {key});
    // The list now holds numbers 2 and 7, so the renumbered schedule has moved to the second row;
    // the key check confirms it.
    Search(f, 2);
    ASSERT_EQ(f.lngTrnId, key);
    Password();
    user.click(f.cmdEdit);
    EXPECT_FALSE(f.DTPShedule.Enabled());
    EXPECT_TRUE(f.fgSch.Enabled());
    user.click(f.cmdCancel);

    Search(f, 2);
    co.expectMsg("Are you sure to delete this order schedule?", vbNo);
    user.click(f.cmdDelete);
    // Answering No leaves the schedule open on the screen, ready for the second attempt.
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    co.expectMsg("Are you sure to delete this order schedule?", vbYes);
    user.click(f.cmdDelete);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdSch"), 1);
    // Looked up by the deleted schedule's key, so the other schedule's offers do not count.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE TrnId = " + std::to_string(key)), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 1);  // what the later document wrote stays
}

// The purchase kind: its labels, its own number series, the range kept on a
// pick, its report and the offers of the purchase order's definitions.
TEST_F(ScheduleWindowTest, PurchaseScheduleKeepsItsRangeAndItsSeries) {
    OpenOrder(40);
    // A sales schedule with number 1 exists first, so the 1 proposed in the purchase window proves
    // that the kinds are numbered apart.
    orders::OrderSchedule sales{.docId = orders::kSalesOrder, .schNo = 1, .schDate = Day(5, 20)};
    ASSERT_TRUE(orders::TakeOrder(files(), 40, sales));
    orders::SaveSchedule(files(), scope(), sales);
    OpenOrder(41, orders::kPurchaseOrder);
    W& f = Open("mnuPOSch2", "frmPOSch");
    EXPECT_EQ(f.Caption(), "Purchase Order Shedule");
    EXPECT_EQ(f.lblCustomer.Caption(), "Vendor");
    EXPECT_EQ(f.lblSoNo.Caption(), "PO No");
    user.click(f.cmdNew);
    EXPECT_EQ(f.txtShedule.Text(), "1");
    // Entered before the order is picked, to show that the pick brings the order date but leaves
    // this range alone.
    f.DTPFrDt.SetValue(Day(6, 1));
    f.DTPToDt.SetValue(Day(6, 30));
    co.dialogs.onModal("frmSrchOrder", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        EXPECT_EQ(p.lvwDoc.ListItems.Count(), 1);  // the open purchase order only
        user.click(p.cmdDoc(0));
    });
    user.click(f.CmdSO);
    EXPECT_EQ(f.txtSoNo.Text(), "PO41");
    EXPECT_EQ(f.DTPFrDt.Value(), Day(6, 1));
    EXPECT_EQ(f.DTPSoNo.Value(), Day(5, 13));
    user.cell(f.Fg, 1, W::cCode);
    user.press(vbKeyF3);
    Period(f, 1, "june", Day(6, 1), Day(6, 30), "3");
    user.press(vbKeyF3);
    // Both kinds share this report form and differ in the caption. The handler closes it so that
    // Save and Print can finish.
    co.dialogs.onModal("RptSOSch", [this](Form& form) {
        EXPECT_EQ(form.Caption(), "Purchase Order Schedule Report");
        user.click(dynamic_cast<OutputWindow&>(form).cmdClose);
    });
    user.click(f.cmdSavePrint);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(Ctx().intCurDocId, orders::kPurchaseOrder);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdSch WHERE DocId = 2 AND SchNo = 1 AND SPOrdId = 41"), 1);
    // One definition has the purchase order as its source, so there is a single offer, under id 3.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocType = '3' AND DocId = 2 AND AgQDefId = 3"), 1);
    // The search lists the purchase schedule only.
    co.dialogs.onModal("frmSearchSch", [this](Form& form) {
        auto& p = dynamic_cast<OrderPicker&>(form);
        // The sales schedule saved at the start has the same number but must not be listed.
        EXPECT_EQ(p.lvwDoc.ListItems.Count(), 1);
        user.click(p.cmdDoc(0));
    });
    user.click(f.cmdSearch);
    EXPECT_EQ(f.txtSoNo.Text(), "PO41");
}

}  // namespace
