// The sales bill window walked as a user meets it: its kinds, settings,
// states, header and keys.
#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "masters/frmActMst.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "rules/RulesForms.h"
#include "rules/frmQASelPrdGrp.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/sales/InSales.h"

using namespace ui;
using Sales165 = frmSales165;

// Fixture for driving the sales window through simulated clicks, keys and focus moves. The helpers
// open a copy by its menu and bring it to Adding; the tests then compare captions, control states
// and database rows. Message boxes are answered from expectations queued with co.expectMsg, so the
// expectation has to stand before the action that raises the box. Settings, customisation and
// lists are prepared in the databases first, and a changed setting is checked on a newly opened
// copy. The grid, footer and save fixtures further down inherit these helpers.
class SalesWindow : public InSales {
protected:
    // A new copy through the main window's menu item.
    Sales165& Open(const char* menu) {
        user.menu(*MainWindow().Menu(menu));
        // The new window is picked up as the active form, so the menu click must leave it in
        // front.
        auto* f = dynamic_cast<Sales165*>(ActiveForm());
        EXPECT_NE(f, nullptr) << menu;
        return *f;
    }
    // The sales invoice of the company's entry-form choice.
    Sales165& OpenInvoice() {
        co.exec(
            kSet,
            "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, 1, ?, 'mnuSal1', "
            "'frmSales165')",
            {Ctx().intOldId});
        return Open("mnuSI2");
    }
    // Replaces the row of one document kind, so a test may call it again for the same kind with
    // other flags. The kind's number also serves as the row's own id. Set1 is read by character
    // position, and Set2 stays empty; a test that needs Set2 inserts its own row.
    void DocSet(int docId, const std::string& set1) {
        co.exec(kSet, "DELETE FROM DocSet WHERE DocId = ?", {docId});
        co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1, Set2) VALUES (?, 1, ?, ?, '')",
                {docId, docId, set1});
    }
    // Writes a bare bill header, without lines or postings, which is enough for the number series
    // and for the goods a new bill proposes. exGoodId lands in NatRmvId, the column that proposal
    // is taken from.
    void AddBill(long spId, int docId, const std::string& prefix, long docNo, const std::string& date,
                 long exGoodId = 0) {
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, NatRmvId) VALUES (?, ?, "
                "?, 1, ?, "
                "?, ?, ?)",
                {spId, prefix, docNo, Ctx().intOldId, docId, date, exGoodId});
    }
    // New, and Yes to the new number: the window is Adding.
    void StartNew(Sales165& f) {
        // The question comes up inside the click, so its answer has to be queued beforehand.
        co.expectMsg("Do you want to add new Sales bill?", vbYes);
        user.click(f.CmdNew);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(f.BillState(), Sales165::State::Adding);
        // A fixed day keeps results apart from the day of the run. It lies after the 1 April on
        // which tests date their stock, rates and taxes, so those already apply to the bill.
        user.date(f.dtpDate, Day(2024, 4, 10));
    }
    // Types a name over what the box held.
    void Retype(EditBase& box, const std::string& text) {
        // Keys go to the control with the focus, hence the focus first; emptying the box keeps the
        // new text from joining the old. No Enter is sent, so the caller adds "\r" when the name
        // or code is to be looked up.
        user.focus(box);
        box.SetText("");
        user.keys(text);
    }
    // The names are sorted, so a comparison does not depend on the order in which the form holds
    // its controls.
    static std::vector<std::string> EnabledButLabels(const Sales165& f) {
        std::vector<std::string> names;
        for (const Control* c : f.Controls())
            if (c->Kind() != ControlKind::Label && c->Enabled()) names.push_back(c->Name());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A reference to the company's own driver: user.click and co.user.click act on the same
    // session.
    testing_support::FormDriver& user = co.user;
};

TEST_F(SalesWindow, EachMenuOpensANewCopyOfItsKind) {
    struct Case {
        const char* menu;
        int docId;
        // The caption right after opening, while "cleared" is the one that New and Cancel leave.
        // For the labour bill they differ in a single capital, "labour" against "Labour", so the
        // comparison has to stay exact about case.
        const char* opened;
        const char* cleared;
    };
    for (const Case& c :
         {Case{"mnuSalLabour2", 228, "Sales Invoice labour charges", "Sales Invoice Labour charges"},
          Case{"mnuPrInvoice2", 221, "Proforma Invoice", "Proforma Invoice"},
          Case{"mnuSalCom2", 259, "Sales invoice Commercial", "Sales invoice Commercial"}}) {
        // The copies are left open on purpose: the count at the end of the test includes them.
        Sales165& f = Open(c.menu);
        EXPECT_EQ(f.DocId(), c.docId);
        EXPECT_EQ(f.Caption(), c.opened);
        StartNew(f);
        EXPECT_EQ(f.Caption(), c.cleared) << c.menu;
        user.click(f.CmdCancel);
        EXPECT_EQ(f.Caption(), c.cleared) << c.menu;
    }
    Sales165& invoice = OpenInvoice();
    EXPECT_EQ(invoice.DocId(), 165);
    EXPECT_EQ(invoice.Caption(), "Sales invoice");
    user.click(invoice.CmdCancel);
    EXPECT_EQ(invoice.Caption(), "Sales Invoice");
    Open("mnuSalLabour2");
    int copies = 0;
    for (const Form* f : LoadedForms()) copies += f->Name() == "frmSales165";
    // Three copies from the loop, the invoice and the second labour bill make 5. A menu that
    // brought an open copy forward instead of making a new one would give fewer.
    EXPECT_EQ(copies, 5);
}

TEST_F(SalesWindow, DocumentSettingsSwitchTheHeaderGroups) {
    // Row 161 holds the settings shared by the kinds of sales invoice. Twenty zeros switch off
    // each group checked below.
    DocSet(161, std::string(20, '0'));
    Sales165& off = Open("mnuSalLabour2");
    EXPECT_FALSE(off.Settings().exciseShown);
    // The controls are of different classes, so the list is spelled out as pointers to their
    // common base.
    for (const Control* c : std::initializer_list<const Control*>{
             &off.CboExGood, &off.cmbChptNo, &off.DTPIssDate, &off.txtLRNo, &off.TxtOrderNo, &off.TxtJW,
             &off.TxtDestination, &off.txtVehNo, &off.cboTrpt, &off.CboCnge, &off.TxtCustCode})
        EXPECT_FALSE(c->Visible()) << c->Name();
    EXPECT_TRUE(off.lblAddress.Visible());
    // A column is hidden by giving it no width; it stays in the grid and keeps its index.
    EXPECT_EQ(off.Fg.ColWidth(sales::col::kExRate), 0);

    // An empty Set1 is not the same as a row of zeros: the excise group is shown by default, while
    // the L.R. number stays hidden.
    DocSet(161, "");
    Sales165& empty = Open("mnuSalLabour2");
    EXPECT_TRUE(empty.Settings().exciseShown);
    EXPECT_TRUE(empty.CboExGood.Visible());
    EXPECT_FALSE(empty.txtLRNo.Visible());

    // The kind's own row wins over the one of all sales invoices.
    DocSet(161, std::string(10, '0') + "0" + std::string(9, '1'));
    // Position 11 governs the excise group and position 20 the consignee. The shared row has 0 at
    // 11 and 1 from 12 to 20; the labour row has 1 at 11 and 20 and 0 between. Own settings
    // therefore show the goods and the consignee but no L.R. number, which proves that the two
    // rows are not merged.
    DocSet(228, std::string(10, '0') + "1" + "000000001");
    Sales165& own = Open("mnuSalLabour2");
    EXPECT_TRUE(own.CboExGood.Visible());
    EXPECT_TRUE(own.CboCnge.Visible());
    EXPECT_FALSE(own.txtLRNo.Visible());
    // Kind 259 has no row of its own and falls back to row 161, with the opposite result: goods
    // hidden, L.R. number shown.
    Sales165& general = Open("mnuSalCom2");
    EXPECT_FALSE(general.CboExGood.Visible());
    EXPECT_TRUE(general.txtLRNo.Visible());
}

TEST_F(SalesWindow, TheSalesInvoiceCustomisationGovernsEveryKind) {
    // A new company starts as after a reset: the footer taxes show.
    DocSet(161, std::string(20, '0'));
    Sales165& standard = Open("mnuSalLabour2");
    for (const Control* c :
         std::initializer_list<const Control*>{&standard.optSTax, &standard.TxtSTaxRate, &standard.TxtSTaxVal,
                                               &standard.optCST, &standard.TxtAORate, &standard.TxtAOVal})
        EXPECT_TRUE(c->Visible()) << c->Name();
    EXPECT_FALSE(standard.txtLRNo.Visible());
    EXPECT_GT(standard.Fg.ColWidth(sales::col::kRemark), 0);

    // Column 26 of the grid is the remark. With Required at 0 the next copy opened gives it no
    // width.
    co.exec(kSet,
            "UPDATE FormDef2 SET Required = 0 WHERE FormDef1Id = 1 AND CtrlType = 'FG' AND CtrlName2 = '26'");
    // Both kinds lose their rows and just 165 gets a new one, so a note seen in the labour window,
    // kind 228, can have come from no other place than the sales invoice's row.
    co.exec(kMst, "DELETE FROM DocValid WHERE DocType = '1' AND DocId IN (165, 228)");
    co.exec(kMst,
            "INSERT INTO DocValid (NewId, DocType, DocId, DocValid, DocNote) VALUES (1, '1', 165, '1', "
            "'Check the party first')");
    // A second copy is opened because the customisation is checked as a window starts, not on one
    // already open.
    Sales165& customised = Open("mnuSalLabour2");
    EXPECT_EQ(customised.Fg.ColWidth(sales::col::kRemark), 0);
    EXPECT_TRUE(customised.Settings().compulsoryFields);
    EXPECT_EQ(customised.lblNote.Caption(), "Check the party first");
}

TEST_F(SalesWindow, TheGridStartsWithItsHeadingsAndOneEntryRow) {
    Sales165& f = Open("mnuSalCom2");
    // Row 0 holds the headings and row 1 is the empty entry row, already numbered.
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(f.Fg.Cols(), 38);
    EXPECT_EQ(f.Fg.TextMatrix(1, 0), "1");
    // Headings are compared without their outer blanks, so padding in the grid's heading text does
    // not matter.
    EXPECT_EQ(kv::Trim(f.Fg.TextMatrix(0, sales::col::kPrdName)), "Product Name");
    EXPECT_EQ(kv::Trim(f.Fg.TextMatrix(0, sales::col::kPrdId)), "PackId");
    EXPECT_EQ(f.Fg.ColWidth(sales::col::kPrdName), 5000);
    EXPECT_EQ(f.Fg.ColWidth(sales::col::kUnitFactor), 0);
    EXPECT_EQ(f.Fg.Tag(), "NOENTER");
}

// Enter walks the header as Tab does, each box once, and ends in the grid's
// first cell, in every kind of bill.
TEST_F(SalesWindow, EnterWalksTheHeaderIntoTheGridsFirstCell) {
    for (const char* menu : {"mnuSalLabour2", "mnuSalCom2"}) {
        SCOPED_TRACE(menu);
        Sales165& f = Open(menu);
        StartNew(f);
        std::vector<std::string> byTab;
        user.focus(f.TxtParty);
        // The limit of 40 steps ends the walk if the focus goes round in a circle without reaching
        // the grid; the test then fails instead of hanging.
        for (int i = 0; i < 40 && ActiveControl() != &f.Fg; ++i) {
            byTab.push_back(ActiveControl()->Name());
            user.press(vbKeyTab);
        }
        // The Tab walk passed the party box empty. For the Enter walk a known party is typed, so
        // that Enter is accepted there and moves on.
        Retype(f.CboParty, "acme traders");
        user.keys("\r");
        // The first two names are put in by hand because Enter has already been pressed on the
        // party box; the loop starts at the box after it.
        std::vector<std::string> byEnter{"TxtParty", "CboParty"};
        for (int i = 0; i < 40 && ActiveControl() != &f.Fg; ++i) {
            byEnter.push_back(ActiveControl()->Name());
            user.press(vbKeyReturn);
        }
        EXPECT_EQ(byEnter, byTab);
        std::vector<std::string> sorted = byEnter;
        std::sort(sorted.begin(), sorted.end());
        // Sorting brings equal names together, so a box visited twice shows up as two neighbours.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a box visited twice";
        ASSERT_EQ(ActiveControl(), &f.Fg);
        EXPECT_EQ(f.Fg.Row(), 1);
        EXPECT_EQ(f.Fg.Col(), sales::col::kPrdCode);
        // Unloading from code expects no question, unlike user.close on a bill with a party typed.
        f.Unload();
    }
}

// "Load from Lin&k" and "C&lose" each answer their own letter.
TEST_F(SalesWindow, AltKLoadsFromLinkAndAltLCloses) {
    Sales165& f = OpenInvoice();
    StartNew(f);
    user.focus(f.TxtParty);
    // No party is chosen, so the link button answers with this message, which shows that K reached
    // it. The quit question does the same for L, and answering No keeps the window open for the
    // last check.
    co.expectMsg("Select name of Party.");
    EXPECT_TRUE(input::AccessKey(f, 'K'));
    co.expectMsg("Are you sure to Quit?", vbNo);
    EXPECT_TRUE(input::AccessKey(f, 'L'));
    EXPECT_TRUE(f.Loaded());
}

TEST_F(SalesWindow, StatesEnableTheirOwnControls) {
    Sales165& f = Open("mnuSalLabour2");
    // The order is that of plain character codes, capitals before small letters, which is why
    // "cmdClose" comes after "TxtDocPrefix". A control newly enabled in Idle has to be added at
    // its place in that order.
    EXPECT_EQ(EnabledButLabels(f),
              (std::vector<std::string>{"CmdCancel", "CmdNew", "CmdSearch", "TxtDocPrefix", "cmdClose",
                                        "cmdDown", "cmdUp", "txtDocNo"}));
    StartNew(f);
    const auto adding = EnabledButLabels(f);
    // Save & Print waits for the document print window, which does not exist yet.
    for (const char* off : {"cmdUp", "cmdDown", "TxtDocPrefix", "txtDocNo", "CmdNew", "CmdEdit", "cmdLabPrnt",
                            "cmdActEnv", "cmdConsignee", "cmdCustomer", "CmdDelete", "CmdSearch", "CmdPrint",
                            "cmdSelPurBill", "cmdPrnTrBill", "CmdsavePrint"})
        EXPECT_EQ(std::count(adding.begin(), adding.end(), off), 0) << off;
    // A count of exactly 1 checks two things: the control is enabled, and its name occurs once on
    // the form.
    for (const char* on : {"CmdSave", "CmdCancel", "cmdClose", "dtpDate", "CboParty", "Fg", "cmdFields",
                           "cmdExtra", "cmdBnkInfo", "CmdLink"})
        EXPECT_EQ(std::count(adding.begin(), adding.end(), on), 1) << on;
    EXPECT_EQ(ActiveControl(), &f.dtpDate);

    // Cancel asks nothing and validates nothing.
    Retype(f.CboParty, "nobody at all");
    // The click takes the focus from a party box holding an unknown name. No answer is queued, as
    // the "no party with this name" question must not come up on the way to Cancel.
    user.click(f.CmdCancel);
    EXPECT_EQ(f.BillState(), Sales165::State::Idle);
    EXPECT_EQ(f.CboParty.Text(), "");
    EXPECT_EQ(ActiveControl(), &f.TxtDocPrefix);

    co.expectMsg("Are you sure to Quit?", vbNo);
    user.click(f.cmdClose);
    EXPECT_TRUE(f.Loaded());
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(f.cmdClose);
    EXPECT_FALSE(f.Loaded());
}

TEST_F(SalesWindow, TheCloseBoxAsksOnlyWhileABillIsTyped) {
    Sales165& f = OpenInvoice();
    StartNew(f);
    Retype(f.CboParty, "acme traders");
    co.expectMsg("Are you sure to Quit?", vbNo);
    user.close(f);
    ASSERT_TRUE(f.Loaded());
    // Answering No must leave the state and the typed party untouched, not just the window loaded.
    EXPECT_EQ(f.BillState(), Sales165::State::Adding);
    EXPECT_EQ(f.CboParty.Text(), "acme traders");
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.close(f);
    EXPECT_FALSE(f.Loaded());

    // Opened by the menu directly, because OpenInvoice has already written the FormDef row for
    // this company.
    Sales165& idle = Open("mnuSI2");
    user.close(idle);  // nothing typed, nothing asked
    EXPECT_FALSE(idle.Loaded());
}

TEST_F(SalesWindow, NumbersFollowTheirOwnSeries) {
    // "inv " and "INV" are meant to count as one series: case and outer blanks do not separate
    // prefixes.
    AddBill(1, 165, "inv ", 1, "2024-04-02");
    AddBill(2, 165, "INV", 2, "2024-04-03");
    Sales165& invoice = OpenInvoice();
    EXPECT_EQ(invoice.TxtDocPrefix.Text(), "INV");  // the newest bill's prefix
    struct Case {
        const char* prefix;
        const char* proposed;
    };
    // The highest INV number is 2, so both spellings propose 3, while EXP has no bills and starts
    // at 1. Cancel brings the window back to Idle before the next prefix.
    for (const Case& c : {Case{"Inv", "3"}, Case{" inv", "3"}, Case{"EXP", "1"}}) {
        user.type(invoice.TxtDocPrefix, c.prefix);
        user.keys("\r");
        EXPECT_EQ(invoice.txtDocNo.Text(), c.proposed) << c.prefix;
        user.click(invoice.CmdCancel);
    }
    Sales165& labour = Open("mnuSalLabour2");
    user.type(labour.TxtDocPrefix, "INV");
    user.keys("\r");
    // The series belongs to the kind as well as to the prefix: the sales invoices hold INV 1 and
    // 2, yet the labour bill starts INV at 1.
    EXPECT_EQ(labour.txtDocNo.Text(), "1");
    EXPECT_EQ(ActiveControl(), &labour.txtDocNo);

    // A number that is not there asks; No leaves the window as it was.
    user.type(labour.txtDocNo, "7x");
    // The letter is dropped as it is typed, so only digits remain.
    EXPECT_EQ(labour.txtDocNo.Text(), "7");
    co.expectMsg("Do you want to add new Sales bill?", vbNo);
    user.keys("\r");
    EXPECT_EQ(labour.BillState(), Sales165::State::Idle);
    EXPECT_EQ(ActiveControl(), &labour.txtDocNo);
    // An emptied number clears the window back to the newest prefix.
    user.type(labour.txtDocNo, "");
    user.press(vbKeyBack);
    // Leaving the box is what triggers the clearing. The newest prefix is that of the window's own
    // kind; no labour bill exists, so it is empty here even though the sales invoices have INV.
    user.focus(labour.TxtDocPrefix);
    EXPECT_EQ(labour.TxtDocPrefix.Text(), "");
    EXPECT_EQ(labour.BillState(), Sales165::State::Idle);
}

TEST_F(SalesWindow, DueDaysAndDueDateFollowEachOther) {
    Sales165& f = Open("mnuSalLabour2");
    StartNew(f);
    user.date(f.dtpDate, Day(2024, 4, 1));
    user.type(f.TxtDueDays, "30");
    // 1 April plus 30 days is 1 May.
    EXPECT_EQ(f.DTPDueDate.Value(), Day(2024, 5, 1));
    user.date(f.dtpDate, Day(2024, 4, 5));
    // A new bill date leaves the due date alone and works out the days again: from 5 April to 1
    // May is 26. The issue date, by contrast, moves along with the bill date.
    EXPECT_EQ(f.DTPDueDate.Value(), Day(2024, 5, 1));
    EXPECT_EQ(f.TxtDueDays.Text(), "26") << "the days count from the new bill date";
    EXPECT_EQ(f.DTPIssDate.Value(), Day(2024, 4, 5));
    user.date(f.dtpDate, Day(2024, 4, 1));
    user.date(f.DTPDueDate, Day(2024, 3, 25));
    // A due date before the bill date is allowed and gives negative days: 25 March is 7 days
    // before 1 April.
    EXPECT_EQ(f.TxtDueDays.Text(), "-7");

    // The year check comes when the date box is left, not when the date changes, so the message is
    // expected just before the focus moves. The date is then pulled back to the last day of the
    // year, 31 March 2025.
    user.date(f.dtpDate, Day(2025, 4, 10));
    co.expectMsgContaining("Date is after the selected financial year. ");
    user.focus(f.TxtDueDays);
    EXPECT_EQ(f.dtpDate.Value(), Day(2025, 3, 31));
    EXPECT_NE(co.dialogs.boxes().back().Prompt.find(" will be assigned."), std::string::npos);
}

TEST_F(SalesWindow, APartyIsFoundByNameOrCodeOrAdded) {
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'AC01' WHERE ActId = ?", {party});
    co.exec(
        kMst,
        "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity) VALUES (?, '4 Mill Road', 'Sion', 'East', "
        "'Mumbai')",
        {party});
    const long clerk = co.addAccount("RAM CLERK", 22);
    co.addAccount("COMMISSION RECEIVED", 10);
    Sales165& f = Open("mnuSalLabour2");
    bool listed = false;
    // ItemData holds the account id of each list entry, so the clerk is looked for by id and not
    // by name.
    for (int i = 0; i < f.CboParty.ListCount(); ++i) listed = listed || f.CboParty.ItemData(i) == clerk;
    EXPECT_TRUE(listed) << "employees are offered";
    StartNew(f);

    // The leading blank and the small letters do not hinder the match. The account id ends up in
    // the Tag of the code box, and that Tag is what tells whether a party has been chosen.
    Retype(f.CboParty, " acme' traders");  // the apostrophe is never taken
    user.keys("\r");
    EXPECT_EQ(f.TxtParty.Text(), "AC01");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(party));
    EXPECT_EQ(f.lblAddress.Caption(), "4 Mill Road Sion East Mumbai");
    EXPECT_NE(ActiveControl(), &f.CboParty);

    // COMMISSION RECEIVED exists as an account, but in a group that gives no parties, so it is
    // treated like an unknown name. No keeps the focus in the box and clears the id of the party
    // chosen before.
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbNo);
    Retype(f.CboParty, "commission received");
    user.keys("\r");
    EXPECT_EQ(ActiveControl(), &f.CboParty);
    EXPECT_EQ(f.TxtParty.Tag(), "");

    // Yes opens the account master with the name in capitals and the debtors' group filled in. The
    // bill then remembers that it is waiting for a party until the name is found.
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    Retype(f.CboParty, "new buyer");
    user.keys("\r");
    auto& master = Get<frmActMst>("frmActMst");
    ASSERT_TRUE(master.Visible());
    EXPECT_EQ(master.txtActName.Text(), "NEW BUYER");
    EXPECT_EQ(master.cmbGrp.Text(), "Sundry Debtors");
    EXPECT_TRUE(f.PartyBeingAdded());
    // The master is closed without saving and the account is written straight to the database, so
    // the test covers the bill's side of the exchange alone.
    master.Unload();
    const long added = co.addAccount("NEW BUYER");  // as the account master saves it
    // The name is still in the box, so coming back and pressing Enter looks it up afresh. The
    // match ends the waiting, and NewIndex shows that the name was also put into the list.
    user.focus(f.CboParty);
    user.keys("\r");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(added));
    EXPECT_FALSE(f.PartyBeingAdded());
    EXPECT_EQ(f.CboParty.List(f.CboParty.NewIndex()), "NEW BUYER");

    co.expectMsg("There is no party with this code.");
    user.type(f.TxtParty, "ZZ9");
    user.keys("\r");
    EXPECT_EQ(ActiveControl(), &f.TxtParty);
    // Codes, like names, are matched without regard to case, and a match by code fills in the
    // name.
    Retype(f.TxtParty, "ac01");
    user.keys("\r");
    EXPECT_EQ(f.CboParty.Text(), "ACME TRADERS");
    EXPECT_EQ(f.TxtParty.Tag(), std::to_string(party));
}

TEST_F(SalesWindow, ExcisableGoodsAddedUnderAnotherDesksLockShowTheClashNotice) {
    Sales165& f = Open("mnuSalLabour2");
    StartNew(f);
    // The lock is on the masters, where new goods are stored, so the insert fails after the user
    // has said Yes. Two boxes follow in order: the question, then the clash notice.
    AnotherDeskHolds(kMst, Ctx().cnMst);
    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    co.expectMsg(kClashText);
    Retype(f.CboExGood, "Copper Wire");
    user.keys("\r");
    EXPECT_EQ(ActiveControl(), &f.CboExGood);
    // The failed insert must leave no row behind, and the name has to stay in the box, since the
    // retry is a bare Enter without retyping.
    EXPECT_EQ(Count(kMst, "SELECT count(*) FROM ExGood"), 0);
    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    user.keys("\r");
    // On success the Tag holds the id of the stored row, as it does for goods picked from the
    // list.
    EXPECT_EQ(f.CboExGood.Tag(),
              std::to_string(
                  co.value(kMst, "SELECT ExGoodId FROM ExGood WHERE ExGoodName = 'Copper Wire'").ToLong()));
}

TEST_F(SalesWindow, ExcisableGoodsAreFoundAddedAndProposed) {
    co.exec(kMst, "INSERT INTO ExGood (ExGoodId, ExGoodName) VALUES (4, 'Steel Tubes')");
    Sales165& f = Open("mnuSalLabour2");
    StartNew(f);
    // Outer blanks and case are ignored when the goods are looked up.
    Retype(f.CboExGood, " steel tubes ");
    user.keys("\r");
    EXPECT_EQ(f.CboExGood.Tag(), "4");

    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbNo);
    // The two blanks inside the name are deliberate: they are stored as typed, not squeezed into
    // one.
    Retype(f.CboExGood, "Brass  Rods");
    user.keys("\r");
    EXPECT_EQ(ActiveControl(), &f.CboExGood);
    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    user.keys("\r");
    // The new row takes the next id after the highest, 4 + 1 = 5.
    EXPECT_EQ(co.value(kMst, "SELECT ExGoodName FROM ExGood WHERE ExGoodId = 5").ToString(), "Brass  Rods");
    EXPECT_EQ(f.CboExGood.Tag(), "5");

    // A new bill proposes the goods of the kind's newest bill, while they exist.
    AddBill(1, 228, "LC", 1, "2024-04-02", 4);
    // Bill 2 is the newest of kind 228, so its goods 5 are proposed. Bill 3 is later still, but of
    // kind 165, and must not count.
    AddBill(2, 228, "LC", 2, "2024-04-05", 5);
    AddBill(3, 165, "LC", 3, "2024-04-09", 4);
    user.click(f.CmdCancel);
    EXPECT_EQ(f.CboExGood.Text(), "Brass  Rods");
    EXPECT_EQ(f.CboExGood.Tag(), "5");
    // With the goods gone the box stays empty; the window does not go back to bill 1, whose goods
    // 4 still exist.
    co.exec(kMst, "DELETE FROM ExGood WHERE ExGoodId = 5");
    user.click(f.CmdCancel);
    EXPECT_EQ(f.CboExGood.Text(), "");
    EXPECT_EQ(f.CboExGood.Tag(), "");
    // Goods added elsewhere after the window filled its list.
    co.exec(kMst, "INSERT INTO ExGood (ExGoodId, ExGoodName) VALUES (6, 'Zinc Ingots')");
    // Bill 4 is now the newest and points to goods that the window's list never held, so the name
    // has to come from the master and not from the list.
    AddBill(4, 228, "LC", 4, "2024-04-20", 6);
    user.click(f.CmdCancel);
    EXPECT_EQ(f.CboExGood.Text(), "Zinc Ingots");
    EXPECT_EQ(f.CboExGood.Tag(), "6");
}

TEST_F(SalesWindow, EachOpenBillKeepsItsOwnScratchRows) {
    Sales165& first = Open("mnuSalLabour2");
    Sales165& second = Open("mnuSalLabour2");
    ASSERT_NE(first.ScratchKey(), second.ScratchKey());
    // Scratch rows of the open windows share one table and are told apart by WinKey. The key also
    // serves as the row id here, so that the two rows do not collide.
    for (const Sales165* f : {&first, &second})
        Ctx().cnWork.Execute(
            "INSERT INTO SPPrdDet (SPPrdDetId, SPId, PrdId, SrNo, PrdDet, WinKey) VALUES (?, 0, ?, 1, "
            "'text', ?)",
            {f->ScratchKey(), product, f->ScratchKey()});
    // Cancel clears the scratch rows of its own window alone. Deleting without the key would wipe
    // the details typed in the other open bill.
    user.click(first.CmdCancel);
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT WinKey FROM SPPrdDet");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToLong(), second.ScratchKey());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(SalesWindow, SideDialogsOpenByNameAndFieldsWantAProduct) {
    Sales165& f = Open("mnuSalCom2");
    StartNew(f);
    // The grid has just its empty entry row, so there is no product whose fields could be shown.
    co.expectMsg("Please select proper product from product list.");
    user.click(f.cmdFields);
    std::vector<std::string> shown;
    // The handlers are set before the clicks, because a modal dialog holds up the click until it
    // is closed. Each handler notes the form's name and unloads it at once.
    for (const char* name : {"frmPrdDetExtra", "frmBankInfo"})
        co.dialogs.onModal(name, [&](Form& d) {
            shown.push_back(d.Name());
            d.Unload();
        });
    user.click(f.cmdExtra);
    user.click(f.cmdBnkInfo);
    EXPECT_EQ(shown, (std::vector<std::string>{"frmPrdDetExtra", "frmBankInfo"}));
    EXPECT_EQ(f.BillState(), Sales165::State::Adding);
}

TEST_F(SalesWindow, AUserWalksThroughANewBill) {
    Sales165& f = OpenInvoice();
    co.expectMsg("Do you want to add new Sales bill?", vbYes);
    user.click(f.CmdNew);
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    EXPECT_EQ(ActiveControl(), &f.dtpDate);
    user.date(f.dtpDate, Day(2024, 6, 1));
    user.type(f.TxtDueDays, "15");
    user.focus(f.CboParty);
    // Getting the focus drops the party list down by itself.
    EXPECT_TRUE(f.CboParty.DroppedDown());
    user.focus(f.TxtDueDays);
    // Both digits of "15" are selected on entry, so typing replaces the old number.
    EXPECT_EQ(f.TxtDueDays.SelLength(), 2);
    Retype(f.CboParty, "acme traders");
    user.keys("\r");
    EXPECT_NE(ActiveControl(), &f.CboParty);
    co.expectMsg("Excisable Goods Name not found.\nDo you want add new one? ", vbYes);
    Retype(f.CboExGood, "Copper Wire");
    user.keys("\r");
    // The goods are in the master as soon as the question is answered, before the bill itself is
    // saved.
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ExGood WHERE ExGoodName = 'Copper Wire'"), 1);
    user.click(f.CmdCancel);
    EXPECT_EQ(f.BillState(), Sales165::State::Idle);
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(f.cmdClose);
    EXPECT_FALSE(f.Loaded());
}

TEST_F(SalesWindow, AUserWithoutTheAccountsRightAddsNoParty) {
    Sales165& f = Open("mnuSalCom2");
    StartNew(f);
    // The user is switched after the window is open, so the right has to be tested when the party
    // is about to be added.
    Ctx().intUserId = 7;
    // Two boxes in a row: the question is asked even of a user without the right, and the refusal
    // follows the Yes.
    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    co.expectMsg("You have no rights for Accounts Master, so the party can not be added.");
    Retype(f.CboParty, "new buyer");
    user.keys("\r");
    EXPECT_FALSE(GetForm("frmActMst").Loaded());
    EXPECT_EQ(co.count(kMst, "SELECT count(*) FROM ActMst WHERE ActName = 'NEW BUYER'"), 0);
}

TEST_F(SalesWindow, ConsigneeAndCustomerTakeTheirOwnAccountsAndLeaveTheParty) {
    // Position 20 shows the consignee and customer boxes. The party's address gives way to them,
    // as the check on lblAddress shows.
    DocSet(161, std::string(19, '0') + "1");
    const long supplier = co.addAccount("STEEL SUPPLIERS", 5);
    // The type of the account's group decides where it is offered: SUPL accounts serve as
    // consignee or customer but not as party.
    co.exec(kMst, "UPDATE ActGrpMst SET ActGrpType = 'SUPL' WHERE ActGrpId = 5");
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'SS1' WHERE ActId = ?", {supplier});
    Sales165& f = Open("mnuSalLabour2");
    ASSERT_TRUE(f.CboCnge.Visible());
    EXPECT_FALSE(f.lblAddress.Visible());
    StartNew(f);
    // Holds references, so one loop body can run the same steps on both pairs of boxes. The word
    // in "who" also goes into the expected messages.
    struct Box {
        ComboBox& names;
        TextBox& code;
        const char* who;
    };
    for (const Box& b :
         {Box{f.CboCnge, f.TxtCnge, "consignee"}, Box{f.CboCustName, f.TxtCustCode, "customer"}}) {
        Retype(b.names, "steel suppliers");
        user.keys("\r");
        EXPECT_EQ(b.code.Text(), "SS1") << b.who;
        EXPECT_EQ(b.code.Tag(), std::to_string(supplier)) << b.who;

        co.expectMsg(std::string("There is no ") + b.who + " with this name.\n Do you want to add new one?",
                     vbNo);
        Retype(b.names, "nobody");
        user.keys("\r");
        EXPECT_EQ(ActiveControl(), &b.names) << b.who;
        EXPECT_EQ(b.code.Tag(), "") << b.who;
        // The box is emptied before the move to the code box, because an unknown name left in it
        // would be asked about again.
        Retype(b.names, "");

        co.expectMsg(std::string("There is no ") + b.who + " with this code.");
        Retype(b.code, "ZZ");
        user.keys("\r");
        EXPECT_EQ(ActiveControl(), &b.code) << b.who;
        Retype(b.code, "ss1");
        user.keys("\r");
        EXPECT_EQ(b.names.Text(), "STEEL SUPPLIERS") << b.who;
    }
    // Both pairs were filled in and the party still has no id, so the three lookups do not write
    // into each other's boxes.
    EXPECT_EQ(f.TxtParty.Tag(), "");
    // A supplier is no party of a bill.
    co.expectMsg("There is no party with this code.");
    // The same code was accepted twice above, so the refusal here comes from the account's group
    // and not from the code.
    Retype(f.TxtParty, "SS1");
    user.keys("\r");
}

// ---- the line grid ----

class SalesGrid : public SalesWindow {
protected:
    // kKey is the product id of the line. The tests read it to see whether a row has a product:
    // empty means none.
    static constexpr int kCode = sales::col::kPrdCode, kName = sales::col::kPrdName, kQty = sales::col::kQty,
                         kRate = sales::col::kRate, kAmount = sales::col::kAmount, kKey = sales::col::kPrdId;

    // Company options (NewRes1) with the characters given set, the rest "0".
    void Options(std::initializer_list<std::pair<int, char>> set) {
        // Positions count from 1, as the options are numbered, so {8, '1'} changes index 7. The
        // other 39 characters are reset to "0" on each call.
        std::string res1(40, '0');
        for (const auto& [pos, c] : set) res1[static_cast<std::size_t>(pos - 1)] = c;
        co.exec(TestCompany::kSys, "UPDATE NewMst SET NewRes1 = ?", {res1});
    }
    // An invoice being added for ACME TRADERS, with BOLT (code P01) in the masters.
    Sales165& NewBill() {
        // The fixture's existing product is renamed, not added to, so the master still holds a
        // single product and counts on PrdMst stay simple.
        co.exec(kMst, "UPDATE PrdMst SET PrdName = 'BOLT', PrdCode = 'P01' WHERE PrdId = ?", {product});
        Sales165& f = OpenInvoice();
        StartNew(f);
        Retype(f.CboParty, "acme traders");
        user.keys("\r");
        return f;
    }
    // Stock of the product received before the bill.
    void Stock(double qty) {
        // One receipt header with one line, dated before the day StartNew gives the bill, so that
        // the quantity is in the balance the bill sees.
        co.exec(kTrn, "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (900, 1, ?, 1, ?)",
                {Ctx().intOldId, Day(2024, 4, 1)});
        co.exec(kTrn, "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (900, 900, 1, ?, ?)",
                {product, qty});
    }
    // A line of BOLT by its code on the row, the cursor left on its quantity.
    void CodeLine(Sales165& f, int row) {
        // The first Enter takes the code, in small letters against P01 in the master, and the
        // others walk on to the quantity. If a column on that way is shown, hidden or moved, the
        // number of Enters has to follow; the ASSERT below catches it.
        user.cell(f.Fg, row, kCode);
        user.keys("p01\r\r\r\r");
        ASSERT_EQ(f.Fg.Col(), kQty);
    }
};

TEST_F(SalesGrid, ACodeQuantityAndRateMakeTheLine) {
    Sales165& f = NewBill();
    CodeLine(f, 1);
    EXPECT_EQ(f.Fg.TextMatrix(1, kName), "BOLT");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "1.00");  // no rate anywhere: 1 by code
    // The first Enter takes the quantity and the second carries the cursor on to the rate. With
    // 100 typed there, 10 x 100 gives the amount 1000.00.
    user.keys("10\r\r");
    EXPECT_EQ(f.Fg.Col(), kRate);
    user.keys("100\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "1000.00");
    // Headings, the finished line and a new entry row: a complete line adds the next row, already
    // numbered 2.
    ASSERT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(2, sales::col::kSrNo), "2");

    // A key on a line's name opens the box with that key, on the line's product.
    user.cell(f.Fg, 1, kName);
    user.keys("b");
    EXPECT_EQ(f.CboPrd.Text(), "b");
    user.press(vbKeyEscape);
    // Space, unlike a letter, opens the box on the line's present product, so the list index
    // points at BOLT. Escape then closes it with the line unchanged.
    user.keys(" ");
    ASSERT_GE(f.CboPrd.ListIndex(), 0);
    EXPECT_EQ(f.CboPrd.ItemData(f.CboPrd.ListIndex()), product);
    user.press(vbKeyEscape);
    EXPECT_EQ(f.Fg.TextMatrix(1, kName), "BOLT");

    // Enter on the remark goes to the code of the next row.
    user.cell(f.Fg, 1, sales::col::kRemark);
    user.keys("urgent\r");
    EXPECT_EQ(f.Fg.Row(), 2);
    EXPECT_EQ(f.Fg.Col(), kCode);

    // Enter on the name of a row without a product leaves the grid.
    user.cell(f.Fg, 2, kName);
    user.keys("\r");
    EXPECT_NE(ActiveControl(), &f.Fg);

    user.cell(f.Fg, 2, kCode);
    co.expectMsg("There is no product with this code!");
    user.keys("P09\r");
    // An unknown code must not leave an id behind, or the row would pass for a line with a
    // product.
    EXPECT_EQ(f.Fg.TextMatrix(2, kKey), "");
}

// The product list left without Enter takes the typed name as the line's product;
// an unknown name the user does not add leaves the line as it was.
TEST_F(SalesGrid, AProductNameLeftWithoutEnterIsTaken) {
    Sales165& f = NewBill();
    user.cell(f.Fg, 1, kName);
    user.keys("bolt");
    user.cell(f.Fg, 1, sales::col::kRemark);  // a click on another cell, no Enter
    EXPECT_FALSE(f.CboPrd.Visible());
    EXPECT_EQ(f.Fg.TextMatrix(1, kKey), std::to_string(product));
    // Compared without case, as the cell may show the name as typed or as stored; the id checked
    // above is what counts.
    EXPECT_TRUE(kv::IEquals(f.Fg.TextMatrix(1, kName), "BOLT"));
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "1");

    user.cell(f.Fg, 1, kName);
    // The leading blank opens the box as Space does, and the rest makes up a name that no product
    // has.
    user.keys(" - no such");
    co.expectMsgContaining("not found in master", vbNo);
    // The click on another cell raises the question. After No the box closes and the line keeps
    // both its id and its name, so a failed change never empties a good line.
    user.cell(f.Fg, 1, sales::col::kRemark);
    EXPECT_FALSE(f.CboPrd.Visible());
    EXPECT_EQ(f.Fg.TextMatrix(1, kKey), std::to_string(product));
    EXPECT_TRUE(kv::IEquals(f.Fg.TextMatrix(1, kName), "BOLT"));
}

TEST_F(SalesGrid, KeysAreRefusedInTheirOrder) {
    Sales165& f = NewBill();
    // The product is tested before anything else: on an empty row a key gets this message and no
    // editor opens.
    co.expectMsg("Please select the product first.");
    user.cell(f.Fg, 1, kQty);
    user.keys("5");
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);

    CodeLine(f, 1);
    user.keys("a");  // a letter opens the number editor empty
    EXPECT_EQ(f.txtGrid.Text(), "");
    user.cell(f.Fg, 1, kName);  // leaving without Enter drops the text
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "1");

    // The cell is set directly to bring about a state without a tax type. It is put back after the
    // refusal, so that the next step meets its own message and not this one.
    f.Fg.SetTextMatrix(1, sales::col::kTaxCode, "0");
    co.expectMsg("Tax Type is not selected.");
    user.cell(f.Fg, 1, sales::col::kTaxRate);
    user.keys("4");
    f.Fg.SetTextMatrix(1, sales::col::kTaxCode, "1");

    // A zero quantity blocks the rate. Then, with the quantity right and the amount at zero, the
    // remark is blocked in turn.
    f.Fg.SetTextMatrix(1, kQty, "0");
    co.expectMsg("Quantity can not be zero.");
    user.cell(f.Fg, 1, kRate);
    user.keys("5");
    f.Fg.SetTextMatrix(1, kQty, "2");
    f.Fg.SetTextMatrix(1, kAmount, "0");
    co.expectMsg("Amount can not be zero.");
    user.cell(f.Fg, 1, sales::col::kRemark);
    user.keys("x");
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);

    // Backspace on an empty cell opens nothing; Space on a filled one brings its text.
    user.cell(f.Fg, 1, sales::col::kDiscRate);
    user.press(vbKeyBack);
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
    user.cell(f.Fg, 1, kQty);
    user.keys(" ");
    EXPECT_EQ(f.txtGrid.Text(), "2");
    // The text brought in by Space is selected, so the next key replaces it.
    EXPECT_EQ(f.txtGrid.SelLength(), 1);
}

TEST_F(SalesGrid, NoStockBeyondTheBalance) {
    // Option 8 at '1' refuses an issue beyond the balance outright; at '2' it asks the user
    // instead.
    Options({{8, '1'}});
    Stock(10);
    Sales165& f = NewBill();
    CodeLine(f, 1);
    co.expectMsg("The balance qty of this product is 10 and you are issuing 10.5");
    user.keys("10.5\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "1");
    // The refused entry stays in the open editor, so it is emptied before the next try. Issuing 10
    // out of 10 is accepted: the limit is the balance itself.
    f.txtGrid.SetText("");
    user.keys("10\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "10");

    // A second line of the product sees what the first one takes.
    CodeLine(f, 2);
    // The first line, though unsaved, already takes its 10, so the balance left for the second is
    // 10 - 10 = 0 and even 1 is too much.
    co.expectMsg("The balance qty of this product is 0 and you are issuing 1");
    user.keys("1\r");
    EXPECT_EQ(co.dialogs.boxes().back().Title, "Stock Control Message");
}

TEST_F(SalesGrid, AskedStockIsAskedAgainOnLeavingTheRow) {
    Options({{8, '2'}});
    Stock(10);
    Sales165& f = NewBill();
    CodeLine(f, 1);
    co.expectMsg(
        "The balance qty of this product is 10 and you are issuing 12\r\rDo you want to issue more than "
        "balance stock?",
        vbYes);
    // Yes lets the 12 stand although just 10 are in stock.
    user.keys("12\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "12");
    co.expectMsg(
        "The balance qty of BOLT is 10 and you are issuing 12\r\rDo you want to issue more than "
        "balance stock?",
        vbNo);
    // Leaving the row asks once more, this time naming the product. No puts the cursor back on row
    // 1, where the quantity can be corrected.
    user.cell(f.Fg, 2, kCode);
    EXPECT_EQ(f.Fg.Row(), 1);
}

TEST_F(SalesGrid, DeletingALineMovesTheOthersUp) {
    Sales165& f = NewBill();
    // The quantities 1, 2 and 3 mark the lines, so after the deletion it can be seen which one
    // moved. Rows come to 5: headings, three lines and the entry row.
    for (int row = 1; row <= 3; ++row) {
        CodeLine(f, row);
        user.keys(std::to_string(row) + "\r");
    }
    ASSERT_EQ(f.Fg.Rows(), 5);
    co.expectMsg("Are you sure to delete the product?", vbYes);
    user.cell(f.Fg, 2, kName);
    user.press(vbKeyDelete);
    EXPECT_EQ(f.Fg.Rows(), 4);
    // The line with quantity 3 has moved from row 3 to row 2 and takes serial number 2. The entry
    // row is renumbered as well, from 4 to 3.
    EXPECT_EQ(f.Fg.TextMatrix(2, kQty), "3");
    EXPECT_EQ(f.Fg.TextMatrix(2, sales::col::kSrNo), "2");
    EXPECT_EQ(f.Fg.TextMatrix(3, sales::col::kSrNo), "3");
}

TEST_F(SalesGrid, NoPartyNoProduct) {
    // The product is set up as in NewBill but no party is entered, so the missing party is the one
    // reason for the refusal.
    co.exec(kMst, "UPDATE PrdMst SET PrdName = 'BOLT', PrdCode = 'P01' WHERE PrdId = ?", {product});
    Sales165& f = OpenInvoice();
    StartNew(f);
    co.expectMsg("Please select customer.");
    user.cell(f.Fg, 1, kCode);
    user.keys("P01\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kKey), "");
}

TEST_F(SalesGrid, ANewProductNameIsAddedToTheMaster) {
    // The group picker is opened by its name, so its form has to be registered before the product
    // is added.
    RegisterRulesForms();
    co.exec(kMst,
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) VALUES (1, 1, 1, "
            "'Sheets', '0101')");
    Sales165& f = NewBill();
    // Set before the keys, because the picker is modal and runs inside the Enter that adds the
    // product. The group chosen there decides where the new product goes.
    co.dialogs.onModal("frmQASelPrdGrp", [this](ui::Form& form) {
        auto& picker = dynamic_cast<frmQASelPrdGrp&>(form);
        user.choose(picker.CboGroup, "Sheets");
        user.click(picker.cmdOk);
    });
    co.expectMsg("The following product not found in master.\nBrass Nut\n\nDo you want to add in master?",
                 vbYes);
    user.cell(f.Fg, 1, kName);
    user.keys("Brass Nut\r");
    const long added = co.value(kMst, "SELECT PrdId FROM PrdMst WHERE PrdName = 'Brass Nut'").ToLong();
    EXPECT_GT(added, 0);
    EXPECT_EQ(f.Fg.TextMatrix(1, kKey), std::to_string(added));
    EXPECT_EQ(f.Fg.TextMatrix(1, kName), "Brass Nut");
}

TEST_F(SalesGrid, AProtectedRateAsksThePasswordFirst) {
    Options({{36, '1'}});
    // The password is stored as a hash, so the test writes it through the same function instead of
    // as plain text.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    Sales165& f = NewBill();
    // Asked before the product test: a wrong one opens nothing and shows nothing else.
    co.dialogs.onModal("frmEdtDelPass", [this](ui::Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "wrong");
        user.click(d.cmdOK);
    });
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.cell(f.Fg, 1, kRate);
    // The row has no product yet, and still no product message is expected: after a wrong password
    // the key ends there.
    user.keys("5");
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);

    // Now the row has a product, so once the right password is given nothing else stands between
    // the key and the editor.
    CodeLine(f, 1);
    co.dialogs.onModal("frmEdtDelPass", [this](ui::Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "Edit#1");
        user.click(d.cmdOK);
    });
    user.cell(f.Fg, 1, kRate);
    // The first key opens the password dialog and still counts: after the right password the whole
    // "25" arrives in the cell.
    user.keys("25\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "25.00");
}

TEST_F(SalesGrid, UnitsAndPacksAreFoundInTheirMasters) {
    co.addUnit("KG");
    co.exec(kMst, "INSERT INTO PackMst (TypeId, PackType) VALUES (7, 'CARTON')");
    Sales165& f = NewBill();
    CodeLine(f, 1);
    user.cell(f.Fg, 1, sales::col::kUnitName);
    user.keys("kg \r");  // a first blank would bring the cell's text
    // The cell keeps the text as typed, with its blank and small letters, while the id beside it
    // is that of KG. Code that needs the unit should go by the id.
    EXPECT_EQ(f.Fg.TextMatrix(1, sales::col::kUnitName), "kg ");
    EXPECT_EQ(f.Fg.TextMatrix(1, sales::col::kUnitId),
              std::to_string(co.value(kMst, "SELECT UnitId FROM UnitMst WHERE UnitsName = 'KG'").ToLong()));
    user.cell(f.Fg, 1, sales::col::kUnitName);
    co.expectMsg("The following Unit not found in master.\nbox");
    user.keys("box\r");
    // An unknown unit keeps the editor open for correction, and a later move to another cell drops
    // the text without a second message.
    EXPECT_NE(f.Fg.OpenEditor(), nullptr);

    user.cell(f.Fg, 1, sales::col::kPackName);
    co.expectMsg("Packing Method does not found in Packing Master");
    user.keys("crate\r");
    // The refused "crate" is still in the box and would otherwise join the next word.
    f.CboPack.SetText("");
    user.keys("carton\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, sales::col::kPackId), "7");
}

TEST_F(SalesGrid, AListItemOfCodeAndNameIsItsProduct) {
    // With this option the product list shows "code - name". It is set before the window opens and
    // fills its list.
    Ctx().intPrdByCode = 1;
    Sales165& f = NewBill();
    user.cell(f.Fg, 1, kName);
    user.keys("x");
    user.choose(f.CboPrd, "P01 - BOLT");
    user.keys("\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, kKey), std::to_string(product));
    EXPECT_EQ(f.Fg.TextMatrix(1, kCode), "P01");
    // Still one product: the combined text was split back to BOLT and not offered as a new name
    // for the master.
    EXPECT_EQ(Count(kMst, "SELECT COUNT(*) FROM PrdMst"), 1);
}

TEST_F(SalesGrid, ATypedRateKeepsTheAssessableValueOnTheMrp) {
    // Index 10 is position 11 and index 49 is position 50. The row is inserted directly because
    // DocSet leaves Set2 empty, and the 40 there is needed for the assessable value.
    std::string set1(50, '0');
    set1[10] = '1';  // excise shown
    set1[49] = '1';  // excise on the MRP
    co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1, Set2) VALUES (165, 1, 165, ?, '40')",
            {set1});
    co.exec(
        kMst,
        "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, SalRate, MRP) VALUES "
        "(1, 1, ?, '1', ?, 0, 50, 100)",
        {product, Day(2024, 4, 1)});
    Sales165& f = NewBill();
    CodeLine(f, 1);
    EXPECT_EQ(f.Fg.TextMatrix(1, sales::col::kMrp), "100.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "50.00");
    // The MRP of 100 less 40 per cent gives 60.00 for one piece; the rate of 50 plays no part.
    EXPECT_EQ(f.Fg.TextMatrix(1, sales::col::kAssVal), "60.00");
    user.keys("10\r\r");
    // Ten pieces at 60.00 give 600.00. Typing another rate changes the amount, 10 x 60 = 600.00,
    // and leaves this value on its MRP basis.
    EXPECT_EQ(f.Fg.TextMatrix(1, sales::col::kAssVal), "600.00");
    user.keys("60\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, sales::col::kAssVal), "600.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "600.00");
}

// ---- footer and save ----

class SalesFooterAndSave : public SalesGrid {
protected:
    // A bill of BOLT: 10 at 100 on the first line.
    Sales165& BillOfOneLine(const char* gross = "1000.00") {
        Sales165& f = NewBill();
        CodeLine(f, 1);
        user.keys("10\r\r");
        user.keys("100\r");
        // The gross is checked here so that each footer test starts from a known sum. A test whose
        // product carries a tax passes its own figure, such as 1040.00.
        EXPECT_EQ(f.LblGross.Caption(), gross);
        return f;
    }
};

TEST_F(SalesFooterAndSave, FooterBoxesFollowTheBoxTouchedLast) {
    Sales165& f = BillOfOneLine();
    EXPECT_EQ(f.LblNet.Caption(), "1000.00");
    Retype(f.TxtDiscRate, "10");
    // 10 per cent of the gross 1000 is 100, which leaves 900 net.
    EXPECT_EQ(f.TxtDiscVal.Text(), "100.00");
    EXPECT_EQ(f.LblNet.Caption(), "900.00");
    Retype(f.txtSurRate, "5");
    // The surcharge is taken on what remains after the discount: 5 per cent of 900 is 45, so the
    // net becomes 945.
    EXPECT_EQ(f.txtSurVal.Text(), "45.00");
    EXPECT_EQ(f.LblNet.Caption(), "945.00");
    Retype(f.txtInsurence, "100");
    // The insurance is a plain sum added to the net, 945 + 100 = 1045. The amount in txtTransIns,
    // typed next, leaves the net as it is.
    EXPECT_EQ(f.LblNet.Caption(), "1045.00");
    Retype(f.txtTransIns, "100");
    EXPECT_EQ(f.LblNet.Caption(), "1045.00");
    // Letters never reach a footer box.
    Retype(f.txtLessOthRate, "a2");
    EXPECT_EQ(f.txtLessOthRate.Text(), "2");
    // A box takes the digits an amount holds, however many come.
    const std::string most = "1234567890123.45";
    for (TextBox* box : {&f.txtLessOthVal, &f.TxtRound}) {
        // The text is filled up to 10000 characters. Just the first 16 stay: 13 digits, the point
        // and 2 decimals.
        Retype(*box, most + std::string(10000 - most.size(), '9'));
        EXPECT_EQ(box->Text(), most) << box->Name();
    }
}

TEST_F(SalesFooterAndSave, SavedBillIsShownAgainAndFoundByItsNumberLater) {
    // Saving opens the bill adjustment dialog by name, so the billwise forms must be registered
    // first.
    RegisterBillwiseForms();
    Sales165& f = BillOfOneLine();
    CodeLine(f, 2);
    user.keys("5\r\r");
    user.keys("100\r");
    ASSERT_EQ(f.LblGross.Caption(), "1500.00");
    bool adjusted = false;
    // The flag proves that the dialog really came up; without it a save that skipped the
    // adjustment would pass unnoticed.
    co.dialogs.onModal("FrmBilAdjDoc", [&](ui::Form& form) {
        adjusted = true;
        co.user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose);
    });
    user.click(f.CmdSave);
    EXPECT_TRUE(adjusted);
    EXPECT_TRUE(f.Saved());
    // One save writes the bill, its stock movement, the ledger and the outstanding entry, so each
    // of these tables must have received at least one row.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "Ex1", "File1", "File2", "AgA1", "MdlsDefM"})
        EXPECT_GE(Count(kTrn, std::string("SELECT count(*) FROM ") + table), 1) << table;
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SPDet"), 2);
    EXPECT_EQ(co.value(kTrn, "SELECT DocAmt FROM File1").ToDouble(), 1500.0);

    // The saved bill is on screen again, to be viewed.
    const auto shown = [&](const char* when) {
        // The same checks run after the save and after a fresh lookup, so a value that was merely
        // left over on the screen is caught the second time. Four rows are the headings, two lines
        // and the entry row.
        EXPECT_EQ(f.BillState(), Sales165::State::Viewing) << when;
        EXPECT_EQ(f.txtDocNo.Text(), "1") << when;
        EXPECT_EQ(f.CboParty.Text(), "ACME TRADERS") << when;
        EXPECT_EQ(f.Fg.Rows(), 4) << when;
        EXPECT_EQ(f.Fg.TextMatrix(2, kName), "BOLT") << when;
        EXPECT_EQ(f.Fg.TextMatrix(2, kAmount), "500.00") << when;
        EXPECT_EQ(f.Fg.TextMatrix(3, sales::col::kSrNo), "3") << when;
        EXPECT_EQ(f.LblNet.Caption(), "1500.00") << when;
        EXPECT_TRUE(f.CmdEdit.Enabled()) << when;
        EXPECT_FALSE(f.CmdSave.Enabled()) << when;
    };
    shown("after the save");

    user.click(f.CmdCancel);
    ASSERT_EQ(f.BillState(), Sales165::State::Idle);
    // The number is matched by value, so "01" finds bill 1 and the box then shows "1".
    user.type(f.txtDocNo, "01");
    user.keys("\r");
    shown("by its number");

    // A number not there, declined: the bill on screen keeps its own.
    user.type(f.txtDocNo, "9");
    co.expectMsg("Do you want to add new Sales bill?", vbNo);
    user.keys("\r");
    // The box had been overtyped with 9; after No it goes back to the number of the bill on
    // screen, so number and contents stay together.
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    EXPECT_EQ(f.BillState(), Sales165::State::Viewing);
}

TEST_F(SalesFooterAndSave, ClosingTheAdjustmentByItsCloseBoxSavesTheWholeBillOnAccount) {
    RegisterBillwiseForms();
    // An open receipt of 300 from the party, which the window pre-allocates.
    co.exec(kTrn,
            "INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, ActId, "
            "ActEffect, DocAmt) VALUES (1, ?, ?, ?, 67, 'R', 1, ?, ?, ?, '2', 300)",
            {Ctx().intNewId, Ctx().intOldId, Ctx().intLocId, Ctx().dtYrFr, Ctx().dtYrFr, party});
    Sales165& f = BillOfOneLine();
    co.dialogs.onModal("FrmBilAdjDoc", [&](ui::Form& form) {
        // The dialog has already set the receipt's 300 against the bill. Closing it by the close
        // box must drop that proposal but not the save.
        EXPECT_EQ(dynamic_cast<FrmBilAdjDoc&>(form).grid.lblAdjust.Caption(), "300.00");
        co.user.close(form);
    });
    user.click(f.CmdSave);
    EXPECT_TRUE(f.Saved());
    // The bill stands open for its full 1000, AgA2 holds no row joining it to the receipt, and the
    // receipt keeps its whole 300.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM AgA1 WHERE ActId = ? AND ActEffect = '1' AND DocAmt = 1000",
                    {party}),
              1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM AgA2"), 0);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM AgA1 WHERE AgA1Id = 1 AND DocAmt = 300"), 1);
}

TEST_F(SalesFooterAndSave, SaveMeetingAnotherDesksLockKeepsTheBillAndSavesOnRetry) {
    RegisterBillwiseForms();
    Sales165& f = BillOfOneLine();
    co.dialogs.onModal("FrmBilAdjDoc", [&](ui::Form& form) {
        co.user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose);
    });
    // A second connection with an open transaction plays the other desk; the window's save cannot
    // write until it is released.
    db::Connection other;
    other.Open(co.path(kTrn));
    other.BeginTrans();
    // A short wait lets the save give up soon instead of holding up the test.
    Ctx().cnTrn.SetBusyTimeout(50);
    // The box comes once the other desk's lock is all that is held: this
    // window's own save has rolled back.
    co.dialogs.onEveryBox([&](const ui::MsgBoxRequest&) {
        // The other desk's lock goes first, so that the window's own transaction would be the one
        // thing left to block the probe. With no waiting time, the probe's BeginTrans succeeds
        // only if the failed save has already rolled back before showing its box. Its own
        // transaction is then undone, so that the retry finds the file free.
        other.RollbackTrans();
        db::Connection probe;
        probe.Open(co.path(kTrn));
        probe.SetBusyTimeout(0);
        EXPECT_NO_THROW(probe.BeginTrans());
        probe.RollbackTrans();
    });
    co.expectMsg(
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. ");
    user.click(f.CmdSave);
    EXPECT_FALSE(f.Saved());
    // The bill is still being added, with its number and lines, so the user can save again without
    // typing anything.
    EXPECT_EQ(f.BillState(), Sales165::State::Adding);
    EXPECT_EQ(f.txtDocNo.Text(), "1");
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "1000.00");
    user.click(f.CmdSave);
    EXPECT_TRUE(f.Saved());
    // One row after two attempts: the first left nothing behind.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(f.BillState(), Sales165::State::Viewing);
}

TEST_F(SalesFooterAndSave, RefusedBillKeepsWhatWasTyped) {
    Sales165& f = NewBill();
    // There is a party but no line, so the gross is zero. The refusal comes before anything is
    // written and without the adjustment dialog.
    co.expectMsg("Gross amount of bill can not be zero!");
    user.click(f.CmdSave);
    EXPECT_FALSE(f.Saved());
    EXPECT_EQ(f.BillState(), Sales165::State::Adding);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 0);
}

TEST_F(SalesFooterAndSave, CstTakesTheFirstProductsRateAndShutsTheTotBoxes) {
    // Gives the product a tax of 4 per cent from 1 April, so it is in force on the bill's date.
    co.exec(kMst,
            "INSERT INTO PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) VALUES (90, 1, ?, ?, "
            "3, 4)",
            {product, Day(2024, 4, 1)});
    // The line amounts to 1000 plus 4 per cent tax, so the gross is 1040.00.
    Sales165& f = BillOfOneLine("1040.00");  // the line takes the product's C.S.T. too
    // A rate is put in beforehand, so the zero found later shows that choosing C.S.T. cleared it.
    f.txtTOTRate.SetText("2");
    co.expectMsg("By Selecting this option will make TOT & SurCharge zero.");
    f.optCST.SetValue(true);
    EXPECT_EQ(f.TxtAORate.Text(), "4.00");
    // 4 per cent of the gross 1040 is 41.60.
    EXPECT_EQ(f.TxtAOVal.Text(), "41.60");
    for (TextBox* zero : {&f.TxtSTaxRate, &f.txtSurRate, &f.txtTOTRate}) EXPECT_EQ(zero->Text(), "0.00");
    EXPECT_EQ(f.LblNet.Caption(), "1040.00");  // the C.S.T. amount never enters the net
    // The box is still reachable, but while C.S.T. is chosen a typed digit must have no effect.
    user.focus(f.txtTOTRate);
    user.keys("5");
    EXPECT_EQ(f.txtTOTRate.Text(), "0.00");
}
