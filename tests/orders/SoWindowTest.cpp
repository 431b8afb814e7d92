// The sales order window walked as a sales clerk works it.
#include "masters/MastersForms.h"
#include "masters/frmActMst.h"
#include "orders/OrdersForms.h"
#include "orders/frmSO.h"
#include "platform/ui/Input.h"
#include "rules/RulesForms.h"
#include "shell/MDIKest.h"
#include "tests/orders/OrdersCompany.h"

using namespace ui;
using F = frmSO;
using State = document::DocState;

namespace {

// Drives the order window through simulated menus, keys and clicks, then reads its controls back.
// Leave is the central step, because the window looks up codes, names and numbers when a box is
// left. A message is queued with co.expectMsg, together with its answer, before the action that
// raises it. Open and Adding bring the window to its idle and its new-order state.
class SoWindow : public OrdersCompanyOf<RegisterRulesForms, RegisterMastersForms, RegisterOrdersForms> {
protected:
    // The cast to a reference throws std::bad_cast if the form found under that name is of another
    // class, so a test stops here and does not go on with a wrong object.
    F& Open() {
        user.menu(*MainWindow().Menu("mnuSO2"));
        return dynamic_cast<F&>(GetForm("frmSO"));
    }
    // The box's text replaced by typing, and the box left with Tab.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        // Selecting the whole text makes the first typed key replace it. An empty text types
        // nothing, so Delete has to remove the selection instead.
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        if (text.empty())
            user.press(vbKeyDelete);
        else
            user.keys(text);
        user.press(vbKeyTab);
    }
    // The order of steps matters: leaving the prefix can propose a number, which is then typed
    // over. The number must be free in the series, since a number already in use shows that order
    // and asks no question.
    F& Adding(const std::string& prefix = "SO", const std::string& no = "1") {
        F& f = Open();
        Leave(f.TxtDocPrefix, prefix);
        co.expectMsg("Do you want to add new Sales Order?", vbYes);
        Leave(f.TxtDocNo, no);
        EXPECT_EQ(f.CurrentState(), State::Adding);
        // A day of the open year: leaving another would move it, with a notice.
        f.DTPOrder.SetValue(Day(6, 1));
        return f;
    }
    // The loops share two source lines between many controls, so the name is added to the failure
    // text to tell which control was wrong. EXPECT lets the remaining controls be checked as well.
    static void ExpectEnabled(std::initializer_list<Control*> on, std::initializer_list<Control*> off) {
        for (Control* c : on) EXPECT_TRUE(c->Enabled()) << c->Name();
        for (Control* c : off) EXPECT_FALSE(c->Enabled()) << c->Name();
    }
};

TEST_F(SoWindow, OpensOnceIdleAtTheTopLeft) {
    F& f = Open();
    EXPECT_EQ(f.Caption(), "Sales Order");
    EXPECT_EQ(f.Width(), 11850);
    EXPECT_EQ(f.Height(), 7290);
    EXPECT_EQ(f.Left(), 0);
    EXPECT_EQ(f.Top(), 0);
    EXPECT_EQ(f.cmdUp.Caption(), series::kUpCaption);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "");
    EXPECT_EQ(f.fg.Cols(), 25);
    EXPECT_EQ(f.fg.ColWidth(2), 6000);
    // Width 0 keeps a column in the grid but out of sight. The saved order's test reads the unit's
    // id from column 18 this way.
    EXPECT_EQ(f.fg.ColWidth(18), 0);
    EXPECT_EQ(kv::Trim(f.fg.TextMatrix(0, 2)), "Descrprion");
    EXPECT_EQ(f.fgTerm.ColWidth(F::tId), 0);
    EXPECT_EQ(f.fgExtra.ColWidth(F::xValid), 0);
    ExpectEnabled({&f.cmdNew, &f.cmdUp, &f.cmdDown, &f.cmdSearch, &f.cmdCancel, &f.cmdClose, &f.TxtDocNo,
                   &f.TxtDocPrefix},
                  {&f.cmdEdit, &f.cmdDelete, &f.CmdPrint, &f.cmdSave, &f.cmdSavePrint, &f.TxtParty,
                   &f.CboCustomer, &f.TxtOldSoNo, &f.fg});
    // Choosing the menu entry again must find the window already loaded. The cast gives null for
    // forms of other classes, so only order windows add to the count.
    user.menu(*MainWindow().Menu("mnuSO2"));
    int copies = 0;
    for (Form* w : LoadedForms()) copies += dynamic_cast<F*>(w) != nullptr;
    EXPECT_EQ(copies, 1);
    // An empty year's series starts at 1.
    Leave(f.TxtDocPrefix, "");
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
}

// Four rows compete for the numbering: sales orders 1 and 2 under "AB " with a trailing blank,
// purchase order 7 under "AB", and number 9 in SP.
TEST_F(SoWindow, NumbersAndTheNewQuestion) {
    Order(1, "AB ", 1);
    Order(2, "AB ", 2);
    Order(3, "AB", 7, orders::kPurchaseOrder);
    co.exec(kTrn, "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (1, 'AB', 9, ?, ?, 161)",
            {Ctx().intNewId, Ctx().intOldId});
    F& f = Open();
    // The trailing blank shows that the proposed prefix came from a sales order, as the purchase
    // order's prefix has none.
    EXPECT_EQ(f.TxtDocPrefix.Text(), "AB ");
    Leave(f.TxtDocPrefix, "ab");
    // The highest sales order is 2, so the next is 3. The typed "ab" matches the stored "AB "
    // despite its case and missing blank, while the 7 and the 9 do not count. The prefix stays as
    // typed.
    EXPECT_EQ(f.TxtDocNo.Text(), "3");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "ab");

    // A shown order, then a free number answered No: the shown order's number comes back.
    Leave(f.TxtDocNo, "2");
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(f.lngTrnId, 2);
    // The prefix is emptied as well, so that the answer No has to bring back both halves of the
    // shown order, "AB " and 2.
    user.focus(f.TxtDocPrefix);
    f.TxtDocPrefix.SetText("");
    co.expectMsg("Do you want to add new Sales Order?", vbNo);
    Leave(f.TxtDocNo, "5");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "AB ");
    EXPECT_EQ(f.TxtDocNo.Text(), "2");
    EXPECT_EQ(ActiveControl(), &f.TxtDocNo);
    EXPECT_EQ(f.CurrentState(), State::Viewing);

    // Yes on 007: number 7, today, the new mode's enabled set.
    co.expectMsg("Do you want to add new Sales Order?", vbYes);
    Leave(f.TxtDocNo, "007");
    // The leading zeros are dropped. Purchase order 7 does not keep a sales order from taking the
    // same number.
    EXPECT_EQ(f.TxtDocNo.Text(), "7");
    EXPECT_EQ(f.TxtDocPrefix.Text(), "AB ");
    EXPECT_EQ(f.DTPOrder.Value(), kv::Date::Today());
    EXPECT_TRUE(f.IsNewOrder());
    EXPECT_EQ(ActiveControl(), &f.DTPOrder);
    ExpectEnabled({&f.cmdSave, &f.cmdSavePrint, &f.cmdCancel, &f.cmdClose, &f.DTPOrder, &f.TxtParty,
                   &f.CboCustomer, &f.TxtOldSoNo, &f.CmdLink, &f.ChOpen, &f.fg, &f.fgTerm, &f.fgExtra},
                  {&f.cmdUp, &f.cmdDown, &f.TxtDocPrefix, &f.TxtDocNo, &f.cmdNew, &f.cmdEdit, &f.cmdDelete,
                   &f.cmdSearch, &f.CmdPrint});

    // Cancel asks nothing and goes idle; Close asks.
    user.click(f.cmdCancel);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_FALSE(f.TxtParty.Enabled());
    // The question comes even though the window is idle, and No must leave it loaded.
    // KeyboardWalkFromTheMenu gives the other answer.
    co.expectMsg("Are you sure to Quit?", vbNo);
    user.click(f.cmdClose);
    EXPECT_TRUE(f.Loaded());
}

// The order date is kept inside the open year, as the purchase order's is:
// leaving a date outside it moves it to the nearer bound with a notice.
TEST_F(SoWindow, AnOrderDateOutsideTheYearMovesToItsNearerBound) {
    F& f = Adding();
    struct Case {
        kv::Date typed;
        std::string notice;
        kv::Date kept;
    };
    // The two outside dates lie just one day beyond the year's bounds, so a bound compared wrongly
    // by a day would show. The third date is inside, raises no notice and must stay as it is.
    for (const Case& c : {Case{Ctx().dtYrTo.AddDays(1),
                               "Date is after the selected financial year. " +
                                   Ctx().dtYrTo.Format("dd-mm-yyyy") + " will be assigned.",
                               Ctx().dtYrTo},
                          Case{Ctx().dtYrFr.AddDays(-1),
                               "Date is ealier than the selected financial year. " +
                                   Ctx().dtYrFr.Format("dd-mm-yyyy") + " will be assigned.",
                               Ctx().dtYrFr},
                          Case{Day(6, 1), "", Day(6, 1)}}) {
        // The date is checked on leaving the box, so the box needs the focus before the value is
        // set and Tab pressed.
        user.focus(f.DTPOrder);
        f.DTPOrder.SetValue(c.typed);
        if (!c.notice.empty()) co.expectMsg(c.notice);
        user.press(vbKeyTab);
        EXPECT_EQ(f.DTPOrder.Value(), c.kept);
    }
}

TEST_F(SoWindow, SeriesWalk) {
    Order(4, "SO", 1);
    Order(5, "SO", 2);
    Order(6, "SO", 3);
    Order(7, "X", 1);
    F& f = Open();
    Leave(f.TxtDocPrefix, "SO");
    Leave(f.TxtDocNo, "3");
    user.click(f.cmdUp);  // the first press wraps to the first
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    EXPECT_EQ(f.CurrentState(), State::Viewing);
    // Down does not wrap at the first order: it gives the notice and stays on 1.
    co.expectMsg("First order of the series");
    user.click(f.cmdDown);
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    // Page Up in the prefix box steps as the Up button does, from 1 to 2 to 3. The third press
    // finds no later order, so it gives the notice and leaves 3 in place.
    user.focus(f.TxtDocPrefix);
    user.press(vbKeyPageUp);
    user.press(vbKeyPageUp);
    EXPECT_EQ(f.TxtDocNo.Text(), "3");
    co.expectMsg("Last Order of the series");
    user.press(vbKeyPageUp);
    EXPECT_EQ(f.TxtDocNo.Text(), "3");

    // Emptying the number leaves Edit, Delete and Print as they were.
    Leave(f.TxtDocNo, "");
    EXPECT_EQ(f.lngTrnId, 0);
    ExpectEnabled({&f.cmdEdit, &f.cmdDelete, &f.CmdPrint}, {});

    // An empty prefix walks every order of the year.
    user.click(f.cmdCancel);
    EXPECT_EQ(f.TxtDocPrefix.Text(), "X");  // the newest order's
    // Cancel has put the focus back in the prefix box, so the keys go there without another call
    // to focus.
    user.press(vbKeyDelete);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        user.press(vbKeyPageUp);
        seen.push_back(f.TxtDocPrefix.Text() + f.TxtDocNo.Text());
    }
    // The first step writes SO into the prefix box, yet the walk still passes from SO3 to X1. It
    // must therefore keep to the empty prefix it began with and not take up the one it has just
    // shown.
    EXPECT_EQ(seen, (std::vector<std::string>{"SO1", "SO2", "SO3", "X1"}));

    user.click(f.cmdCancel);
    user.press(vbKeyDelete);
    user.keys("NONE");
    // A prefix without orders gives a notice of its own, and neither a number nor an order id is
    // left behind.
    co.expectMsg("No records");
    user.press(vbKeyPageUp);
    EXPECT_EQ(f.TxtDocNo.Text(), "");
    EXPECT_EQ(f.lngTrnId, 0);
}

// Both settings are stored before Open, because the window takes them up while loading; storing
// them afterwards would come too late for these checks.
TEST_F(SoWindow, SettingsReadAtLoad) {
    std::string set1(50, '0');
    // The index counts from 0, so this switches on the 47th character of the option string.
    set1[46] = '1';
    Set1(161, set1);
    co.exec(kMst, "INSERT INTO DocValid (NewId, DocType, DocId, DocValid) VALUES (?, '2', 1, '1')",
            {Ctx().intNewId});
    F& f = Open();
    EXPECT_TRUE(f.FieldsRequired());
    EXPECT_EQ(f.TxtDocNo.Width(), 300);
    EXPECT_EQ(f.TxtDocNo.Left(), 3300);
    EXPECT_EQ(f.TxtDocPrefix.Width(), 2000);
    EXPECT_TRUE(f.Settings().noDocumentNumber);
}

TEST_F(SoWindow, AccountAndCustomer) {
    F& f = Adding();
    // The comparison is exact, case included, so it also proves how a name is spelt in the list.
    auto listed = [](const ComboBox& c, const std::string& name) {
        for (int i = 0; i < c.ListCount(); ++i)
            if (c.List(i) == name) return true;
        return false;
    };
    EXPECT_TRUE(listed(f.CboParty, "Mohan Lal"));  // an employee
    EXPECT_FALSE(listed(f.CboParty, "Interest Received"));

    // The leading blank and the small letters do not prevent the match. Leaving the name fills in
    // the code, and the account's id goes as text into the Tag of the code box; an empty Tag means
    // that no account is chosen.
    Leave(f.CboParty, " acme traders");
    EXPECT_EQ(f.TxtParty.Text(), "AC1");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(acme));
    Leave(f.TxtParty, "");  // emptying the code keeps the account
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(acme));
    Leave(f.CboParty, "");  // the name drops it
    EXPECT_EQ(f.TxtParty.Tag(), "");

    // An unknown code brings the focus back to its box, although Tab was pressed.
    co.expectMsg("There is no account with this code.");
    Leave(f.TxtParty, "INC");
    EXPECT_EQ(f.CboParty.Text(), "");
    EXPECT_EQ(ActiveControl(), &f.TxtParty);
    Leave(f.TxtParty, "rv");
    EXPECT_EQ(f.CboParty.Text(), "Ravi Stores");

    // This name is not among those listed, so it is treated as unknown. Answering No drops the id
    // of Ravi Stores, chosen just before, and returns the focus to the name.
    co.expectMsg("There is no account with this name.\n Do you want to add new one?", vbNo);
    Leave(f.CboParty, "Interest Received");
    EXPECT_EQ(f.TxtParty.Tag(), "");
    EXPECT_EQ(ActiveControl(), &f.CboParty);

    // Yes opens the account master; once the party is saved there, leaving the box takes it.
    co.expectMsg("There is no account with this name.\n Do you want to add new one?", vbYes);
    Leave(f.CboParty, "New Buyer");
    auto& master = dynamic_cast<frmActMst&>(GetForm("frmActMst"));
    ASSERT_TRUE(master.Loaded());
    // The account master opens with the typed name in capitals and a group already filled in.
    EXPECT_EQ(master.txtActName.Text(), "NEW BUYER");
    EXPECT_EQ(master.cmbGrp.Text(), "Sundry Debtors");
    // The account is put straight into the company's data, standing for a save in the master.
    // Leaving the box again must look the name up afresh and add it to the list, where it was not
    // when the window loaded.
    const long buyer = co.addAccount("NEW BUYER", 4);
    Leave(f.CboParty, "New Buyer");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(buyer));
    EXPECT_TRUE(listed(f.CboParty, "NEW BUYER"));

    // The customer's boxes work as the party's do, with the id in the code box's Tag, but the
    // notice for an unknown code speaks of a customer.
    Leave(f.CboCustomer, "mohan lal");
    EXPECT_EQ(f.TxtCustomer.Tag(), std::to_string(worker));
    co.expectMsg("There is no customer with this code.");
    Leave(f.TxtCustomer, "ZZ");
}

// Answering Yes stores the name at once, without the order being saved. The double blank in it
// must survive both in the table and in the box.
TEST_F(SoWindow, NewExcisableGoodsAreAddedOnce) {
    F& f = Adding();
    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    Leave(f.CboExGood, "Brass  Rods");
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ExGood WHERE ExGoodId = 4 AND ExGoodName = 'Brass  Rods'"),
              1);
    EXPECT_EQ(f.CboExGood.Text(), "Brass  Rods");
    EXPECT_EQ(f.CboExGood.Tag(), "4");
    // The name is now known, so no question is queued. The count of 2 is the one row there before
    // plus the one added, which shows that the second visit stored nothing.
    Leave(f.CboExGood, "Brass  Rods");
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ExGood"), 2);
}

// Follows one order through three forms: shown in the window, gathered back by Doc(), and copied
// into a new order.
TEST_F(SoWindow, ShowsASavedOrderAndCopiesIt) {
    SeedSo12();
    F& f = Open();
    Leave(f.TxtDocPrefix, "SO/");
    Leave(f.TxtDocNo, "12");
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    EXPECT_EQ(f.Caption(), "Sales Order  (Linked)");
    EXPECT_EQ(f.LinkStatus(), "2");
    EXPECT_EQ(f.DrawnHeaderKey(), 9);
    EXPECT_EQ(f.DTPOrder.Value(), Day(6, 3));
    EXPECT_EQ(f.TxtParty.Text(), "AC1");
    EXPECT_EQ(f.CboParty.Text(), "ACME TRADERS");
    EXPECT_EQ(f.CboCustomer.Text(), "Ravi Stores");
    EXPECT_EQ(f.TxtCustomer.Text(), "RV");
    EXPECT_EQ(f.CboType.Text(), "SC");
    EXPECT_EQ(f.DTPEffective.Value(), Day(6, 10));
    EXPECT_EQ(f.TxtJW.Text(), "Job A");
    EXPECT_EQ(f.TxtColor.Text(), "Red");
    EXPECT_EQ(f.cmbChptNo.Text(), "7408");
    EXPECT_EQ(f.CboExGood.Text(), "Copper Wire");
    EXPECT_EQ(f.TxtETRate.Text(), "2.00");
    EXPECT_EQ(f.TxtETVal.Text(), "3.50");
    EXPECT_EQ(f.txtRemarks.Text(), "urgent");
    EXPECT_EQ(f.ChOpen.Value(), vbUnchecked);
    ExpectEnabled({&f.cmdEdit, &f.cmdDelete, &f.CmdPrint, &f.fg, &f.fgTerm}, {&f.TxtJW, &f.cmdSave});

    // Row 0 holds the headings. The last row has its serial number 3 but no description.
    ASSERT_EQ(f.fg.Rows(), 4);
    // This line has no fixed quantity: the grid shows the word Open in its place. The last four
    // values are from the hidden end of the row, starting with the ids of the unit and the item.
    const std::vector<std::string> open = {"1",
                                           "BR",
                                           "Brass Rod",
                                           "Nos",
                                           "Open",
                                           "50.00",
                                           "0.00",
                                           "0.00",
                                           "0.00",
                                           "0.00",
                                           "0.00",
                                           "16.00",
                                           "0.00",
                                           "0.00",
                                           "VAT",
                                           "4.00",
                                           "0.00",
                                           "0.00",
                                           std::to_string(nos),
                                           std::to_string(rod),
                                           "0",
                                           "0"};
    for (int c = 0; c < static_cast<int>(open.size()); ++c) EXPECT_EQ(f.fg.TextMatrix(1, c), open[c]) << c;
    EXPECT_EQ(f.fg.TextMatrix(2, 4), "4");
    EXPECT_EQ(f.fg.TextMatrix(2, 3), "");
    EXPECT_EQ(f.fg.TextMatrix(2, 8), "100.00");
    EXPECT_EQ(f.fg.TextMatrix(2, 13), "97.20");
    EXPECT_EQ(f.fg.TextMatrix(2, 14), "CST");
    EXPECT_EQ(f.fg.TextMatrix(2, 17), "101.19");
    EXPECT_EQ(f.fg.TextMatrix(2, 18), "0");
    EXPECT_EQ(f.fg.TextMatrix(3, 0), "3");
    EXPECT_EQ(f.fg.TextMatrix(3, 2), "");

    ASSERT_EQ(f.fgTerm.Rows(), 4);
    // A term without a name still shows its stored wording, so old text is not lost from view.
    EXPECT_EQ(f.fgTerm.TextMatrix(1, F::tName), "");
    EXPECT_EQ(f.fgTerm.TextMatrix(1, F::tValue), "old wording");
    EXPECT_EQ(f.fgTerm.TextMatrix(2, F::tName), "Payment");
    EXPECT_EQ(f.fgTerm.TextMatrix(2, F::tId), "2");
    EXPECT_EQ(f.fgTerm.TextMatrix(3, F::tSr), "3");
    ASSERT_EQ(f.fgExtra.Rows(), 3);
    EXPECT_EQ(f.fgExtra.TextMatrix(1, F::xValue), "Pune");
    EXPECT_EQ(f.fgExtra.TextMatrix(2, F::xValue), "5");
    EXPECT_EQ(f.fgExtra.TextMatrix(2, F::xValid), "3");

    // Gathered back, the order reads as it was stored.
    const auto doc = f.Doc();
    EXPECT_EQ(doc.head.partyId, acme);
    EXPECT_EQ(doc.customerId, ravi);
    // The quantity shown as Open is held as -1 in the document, so gathering has to turn the word
    // back into that number.
    EXPECT_DOUBLE_EQ(doc.lines.at(0).qty, -1);
    // The type box shows SC, while the document carries the code "2" for it.
    EXPECT_EQ(doc.ordType, "2");
    EXPECT_EQ(doc.exGoodsId, 3);

    // Under status "2" the account boxes take no keys; the customer's do.
    user.click(f.cmdCancel);
    Leave(f.TxtDocPrefix, "SO/");
    co.expectMsg("Do you want to add new Sales Order?", vbYes);
    Leave(f.TxtDocNo, "13");
    f.DTPOrder.SetValue(Day(6, 1));  // a day of the open year
    // The old order is looked up by prefix and number typed together. SO/1 does not exist and
    // gives the notice; the lookup must then still work for the next try.
    co.expectMsg("Order not found.");
    Leave(f.TxtOldSoNo, "SO/1");
    // "so/12" finds order 12 under "SO/" whatever the case. The copy brings the party, lines and
    // extra fields, but the new order keeps number 13 and its own date, not the source's Day(6,
    // 3).
    Leave(f.TxtOldSoNo, "so/12");
    EXPECT_EQ(f.TxtDocNo.Text(), "13");
    EXPECT_EQ(f.DTPOrder.Value(), Day(6, 1)) << "the copy keeps the new order's date";
    // The link is not copied: the source has status "2", the new order has "1", and the caption
    // loses its "(Linked)".
    EXPECT_EQ(f.LinkStatus(), "1");
    EXPECT_EQ(f.Caption(), "Sales Order");
    EXPECT_EQ(f.CboParty.Text(), "ACME TRADERS");
    EXPECT_EQ(f.TxtJW.Text(), "Job A");
    EXPECT_EQ(f.fg.TextMatrix(1, 4), "Open");
    EXPECT_EQ(f.fgExtra.TextMatrix(1, F::xValue), "Pune");
    EXPECT_EQ(f.CurrentState(), State::Adding);
}

TEST_F(SoWindow, AccountBoxesAreDeadInALinkedOrder) {
    SeedSo12();
    F& f = Open();
    Leave(f.TxtDocPrefix, "SO/");
    Leave(f.TxtDocNo, "12");
    // The boxes opened as an order built from links in new mode has them.
    f.TxtParty.SetEnabled(true);
    f.CboCustomer.SetEnabled(true);
    f.TxtCustomer.SetEnabled(true);
    user.focus(f.TxtParty);
    // The box is enabled and has the focus, so it is the order's status that refuses the key, not
    // a disabled control.
    user.keys("X");
    EXPECT_EQ(f.TxtParty.Text(), "AC1");
    // The customer is not held by the link, so the name typed here replaces Ravi Stores and its
    // code follows.
    Leave(f.CboCustomer, "acme traders");
    EXPECT_EQ(f.TxtCustomer.Text(), "AC1");
}

TEST_F(SoWindow, KeyboardWalkFromTheMenu) {
    F& f = Open();
    user.focus(f.TxtDocPrefix);
    user.keys("SO");
    user.press(vbKeyTab);
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    co.expectMsg("Do you want to add new Sales Order?", vbYes);
    // Enter leaves the number box as Tab would, accepting the proposed 1 without typing it.
    user.keys("\r");
    // ASSERT ends the test here, since the steps below need a new order with its boxes enabled.
    ASSERT_EQ(f.CurrentState(), State::Adding);
    f.DTPOrder.SetValue(Day(6, 1));  // a day of the open year
    Leave(f.TxtParty, "AC1");
    EXPECT_EQ(f.CboParty.Text(), "ACME TRADERS");
    Leave(f.CboCustomer, "Ravi Stores");
    EXPECT_EQ(f.TxtCustomer.Text(), "RV");
    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    Leave(f.CboExGood, "Zinc Sheet");
    EXPECT_EQ(f.CboExGood.Tag(), "4");
    user.click(f.cmdCancel);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(f.CboCustomer.Text(), "");
    // Yes unloads the window, but the form object remains, so f can still be asked whether it is
    // loaded.
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(f.cmdClose);
    EXPECT_FALSE(f.Loaded());
}

}  // namespace
