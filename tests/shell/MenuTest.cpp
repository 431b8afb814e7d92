/*
 * Drives the main window's menus and toolbar as a user would and checks what opens, under which
 * caption and document kind, and with which message. Menus::Start builds a company and registers
 * StandIn windows; Choose then clicks an item, and the StandIn copies record what they were
 * handed. Results are read from the loaded forms, from Ctx() and from the recorded dialogs, and an
 * expected box is announced before the step that raises it. FormSetting extends the same fixture
 * and follows the choice of an entry form from its window into the FormDef table and back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"
#include "shell/EntryFormChoice.h"
#include "shell/EntryWindow.h"
#include "shell/MDIKest.h"
#include "shell/MenuTable.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/ZQChkRgt.h"
#include "shell/frmCompInfo.h"
#include "shell/frmFormSetting.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

// A window standing in for one a later part of the system builds: it takes
// intDecide and AssignId and notes when AssignId came.
class StandIn : public Form, public EntryWindow {
public:
    // The name goes on to Form, where Loaded() and GetForm() look for it, so it has to equal the
    // registered name.
    explicit StandIn(std::string name) : Form(std::move(name)) {}
    bool SetMember(std::string_view name, long value) override {
        // False tells the caller that the value was not taken. Both accepted names write to
        // intDecide, so a test sees the last value given under either of them.
        if (name != "intDecide" && name != "intQCDept") return false;
        intDecide = static_cast<int>(value);
        return true;
    }
    // Visibility is read at the moment of the call, because a later look at the form could not
    // tell which came first. Kind 125 handed over before showing is kept as "125 not shown".
    void AssignId(int docKind) override {
        assigned.push_back(std::to_string(docKind) + (Visible() ? " shown" : " not shown"));
    }
    // Stays at -1 when no value arrives, apart from the 1 and 2 the sales items hand over.
    int intDecide = -1;
    // One entry for each call, so comparing the whole list also proves that AssignId came just
    // once.
    std::vector<std::string> assigned;
};

// The factory makes a new StandIn at each call, so one item can open several copies. It keeps the
// pointer and not the text, so the name has to outlive the registration; the tests pass string
// literals.
void RegisterStandIn(const char* name) {
    RegisterForm(name, [name] { return std::make_shared<StandIn>(name); });
}

using testing_support::TestCompany;

// The main window with a company and year open and the super user logged in;
// stand-ins for the windows a test needs are registered before the start.
class Menus : public ::testing::Test {
protected:
    // A second Start in one test destroys the earlier company before the new one is built. The
    // list is copied into the callback, which therefore does not refer to the parameter.
    void Start(std::vector<const char*> standIns = {}) {
        co.emplace(TestCompany::LoggedIn, [standIns] {
            for (const char* name : standIns) RegisterStandIn(name);
        });
    }

    void Choose(const char* item) {
        MenuItem* m = MainWindow().Menu(item);
        ASSERT_NE(m, nullptr) << item;
        co->user.menu(*m);
    }

    // Stores a choice without the setting window. The key is the row count plus one, so 1 in an
    // empty table, which fits as long as the rows present are numbered from 1 without gaps.
    void ChooseEntryForm(const char* menuName, const char* formName) {
        Ctx().cnSet.Execute(
            "insert into FormDef (FormDefId, NewID, OldId, MenuName, FormName) values "
            "((select count(*) + 1 from FormDef), 1, 1, ?, ?)",
            {menuName, formName});
    }

    // The pointers are good only while the windows are loaded, so ask again after a further
    // choice. The order of LoadedForms() is kept, and tests take the last entry as the newest.
    static std::vector<Form*> Loaded(const std::string& name) {
        std::vector<Form*> forms;
        for (Form* f : LoadedForms())
            if (f->Name() == name) forms.push_back(f);
        return forms;
    }

    // Empty until Start, which therefore has to come before Choose and every other use of co.
    std::optional<TestCompany> co;
};

}  // namespace

// Each part of the system that registers its windows makes their items appear;
// an item whose window is chosen at run time appears once a window it may open exists.
TEST_F(Menus, ShowsTheItemsWhoseWindowsExist) {
    const auto shown = [] {
        std::vector<std::string> names;
        for (Control* c : MainWindow().Controls())
            if (c->Kind() == ControlKind::Menu) names.push_back(c->Name());
        return names;
    };
    Start();
    // Submenus with nothing to open are left out, such as Masters and Data Management. With them
    // go the separators l18l and l22l, which would have nothing on one side. mnuWind stays
    // although the table puts nothing under it.
    EXPECT_EQ(shown(),
              (std::vector<std::string>{"mnuMain0",        "mnuLogIn",      "mnuLogOut",   "mnuChPWD1",
                                        "l20ll",           "mnuSelComp",    "l1l",  //
                                        "mnuExit",         "mnuWind",       "mnuAdm0",     "mnuSet1",
                                        "mnuPref2",        "mnuEntFrmSet2",  //
                                        "mnuEntFormCust2", "mnuDocSet2",    "mnuWTSet1",   "l19l",
                                        "mnuSec1",         "l20l",          "mnuComp1",  //
                                        "mnuCompEdit2",    "mnuCompAdd2",   "mnuCompRem2", "mnuAbout"}));

    // The Main menu supplies the first eight names, so places 8 to 11 are where Entries begins.
    // Its parents mnuEnt0 and mnuPUREnt1 appear because something under them does, while l9l stays
    // out, as no sales item stands above it.
    Start({"frmPO", "frmPur170EX"});
    const auto names = shown();
    const std::vector<std::string> entries(names.begin() + 8, names.begin() + 12);
    EXPECT_EQ(entries, (std::vector<std::string>{"mnuEnt0", "mnuPUREnt1", "mnuPO2", "mnuPurBill2"}));
    EXPECT_EQ(MainWindow().Menu("mnuSI2"), nullptr);
}

TEST_F(Menus, EntryMenuWithoutAChosenFormTellsWhereToChooseIt) {
    Start({"frmSales165"});
    co->dialogs.expectMsg(
        "You have not defined which entry form you want to work on.Please go to menu "
        "'Administration\\Settings & Definitions\\Entry Form Setting' then start working.");
    Choose("mnuSI2");
    EXPECT_EQ(co->dialogs.lastBox().Title, "Informative message");
    EXPECT_EQ(co->dialogs.lastBox().Icon, vbInformation);
    EXPECT_EQ(LoadedForms().size(), 1u);  // the main window alone
}

TEST_F(Menus, SalesBillOpensAsANewCopyOnEveryChoice) {
    Start({"frmSales165"});
    Choose("mnuSalLabour2");
    Choose("mnuSalLabour2");
    auto bills = Loaded("frmSales165");
    // Fatal, as the lines below index both entries.
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_NE(bills[0], bills[1]);
    for (Form* f : bills) {
        EXPECT_EQ(f->Caption(), "Sales Invoice labour charges");
        // The cast needs no null check, as the registered factory builds StandIn objects. The
        // number tells apart items that share a form: 2 for labour charges here, 1 for the sales
        // invoice below.
        EXPECT_EQ(dynamic_cast<StandIn*>(f)->intDecide, 2);
        EXPECT_TRUE(f->Visible());
        EXPECT_TRUE(f->MDIChild());
    }

    // The chosen entry form of the sales invoice menu: a third copy.
    ChooseEntryForm("mnuSal1", "frmSales165");
    // This item looks its form up under the name mnuSal1, not under its own, so that is the name
    // the row was stored with.
    Choose("mnuSI2");
    bills = Loaded("frmSales165");
    ASSERT_EQ(bills.size(), 3u);
    EXPECT_EQ(bills[2]->Caption(), "Sales invoice");
    EXPECT_EQ(dynamic_cast<StandIn*>(bills[2])->intDecide, 1);
}

TEST_F(Menus, ReportWindowSharedByMenusFollowsTheLastChoice) {
    // These items share one window and differ in its caption and in Ctx().intCurDocId. Each choice
    // has to set both even when the window is already open, or it would show one report under the
    // name of another.
    Start({"RptWIPDatewise"});
    Choose("mnu1DtWs3");
    EXPECT_EQ(Ctx().intCurDocId, 128);
    EXPECT_EQ(GetForm("RptWIPDatewise").Caption(), "GDN Sales Report - Date Wise");

    Choose("mnuDT2");
    ASSERT_EQ(Loaded("RptWIPDatewise").size(), 1u);
    EXPECT_EQ(GetForm("RptWIPDatewise").Caption(), "Purchase Report - General");
    EXPECT_EQ(Ctx().intCurDocId, 170);

    // The sales report asks for the chosen sales form; without one the kind is 0.
    co->dialogs.expectMsgContaining("You have not defined which entry form");
    // The notice does not stop the item: the window still takes the new caption, and the kind
    // drops to 0 instead of keeping the 170 of the purchase report.
    Choose("mnuSRDt2");
    EXPECT_EQ(Ctx().intCurDocId, 0);
    EXPECT_EQ(GetForm("RptWIPDatewise").Caption(), "Sales Report - Date Wise");
    ChooseEntryForm("mnuSal1", "frmSales165");
    Choose("mnuSRDt2");
    EXPECT_EQ(Ctx().intCurDocId, 165);
    EXPECT_EQ(Loaded("RptWIPDatewise").size(), 1u);
}

TEST_F(Menus, ReceiptNotesTakeTheirKindBeforeOrAfterShowing) {
    // Both items open a new copy of the same form but call AssignId at different times, one before
    // the window is shown and one after. A form behind them has to cope with either order.
    Start({"frmGRNNonRet"});
    Choose("mnuGRN1NonRet2");
    Choose("mnuGRNRej2");
    auto notes = Loaded("frmGRNNonRet");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->Caption(), "GRN - Non Returnable");
    EXPECT_EQ(dynamic_cast<StandIn*>(notes[0])->assigned, std::vector<std::string>{"125 not shown"});
    EXPECT_EQ(notes[1]->Caption(), "GRN - Rejection");
    EXPECT_EQ(dynamic_cast<StandIn*>(notes[1])->assigned, std::vector<std::string>{"199 shown"});
}

TEST_F(Menus, GetEntryFormGivesTheKindOfTheChosenSalesForm) {
    Start();
    auto& c = Ctx();
    ChooseEntryForm("mnuSal1", "frmPO");
    EXPECT_EQ(GetEntryForm(c.cnSet, c.cnDatSet, "mnuSal1"), 161);
    // The answer changes from 161 to 165 with the stored name alone, so the table is read at each
    // call and no earlier result is kept.
    c.cnSet.Execute("update FormDef set FormName = 'frmSales165'");
    EXPECT_EQ(GetEntryForm(c.cnSet, c.cnDatSet, "mnuSal1"), 165);
    // Another year has no choice yet.
    c.intOldId = 2;
    // The stored row belongs to year 1. With year 2 open it no longer matches, and the result is
    // the same as with no choice at all.
    co->dialogs.expectMsgContaining("You have not defined which entry form");
    EXPECT_EQ(GetEntryForm(c.cnSet, c.cnDatSet, "mnuSal1"), 0);

    // A closed connection makes the query fail. The result is again 0, so the value alone does not
    // tell a failure from a missing choice; the box does.
    c.cnSet.Close();
    co->dialogs.expectMsgContaining("Dorvane library detected following error.");
    EXPECT_EQ(GetEntryForm(c.cnSet, c.cnDatSet, "mnuSal1"), 0);
    EXPECT_EQ(co->dialogs.lastBox().Title, "Dorvane internal error");
}

// Every window a menu item hands values to takes them.
TEST_F(Menus, RegisteredWindowsTakeWhatTheirItemsHandOver) {
    // Runs without Start, so the windows are built without a test company. Entries without steps,
    // without a fixed window or with an unregistered one are passed over.
    for (const MenuEntry& e : MenuTree()) {
        if (e.steps.empty() || e.window.empty() || !IsFormRegistered(e.window)) continue;
        auto form = NewForm(e.window);
        for (const MenuStep& s : e.steps) {
            SCOPED_TRACE(std::string(e.name) + " " + std::string(s.target));
            switch (s.kind) {
                case MenuStep::Member:
                    // Fatal, because the next line uses the cast result. SetMember must return
                    // true, so a misspelt member name in the table is found here.
                    ASSERT_NE(dynamic_cast<EntryWindow*>(form.get()), nullptr);
                    EXPECT_TRUE(dynamic_cast<EntryWindow*>(form.get())->SetMember(s.target, s.value));
                    break;
                // Checks that the form can take the call, without making it.
                case MenuStep::AssignId:
                case MenuStep::Call:
                    EXPECT_NE(dynamic_cast<EntryWindow*>(form.get()), nullptr);
                    break;
                // These steps act on a control of the form, so a control with that name and index
                // has to exist.
                case MenuStep::Hide:
                case MenuStep::Tag:
                case MenuStep::NoSelection:
                case MenuStep::Text:
                case MenuStep::ControlCaption:
                case MenuStep::Focus:
                    EXPECT_NE(form->FindControl(s.target, s.index), nullptr);
                    break;
                default:
                    break;
            }
        }
    }
}

// The toolbar's buttons stand for menu items: shown and usable with them, and
// a click does nothing while a company is open and asks for one otherwise.
TEST_F(Menus, ToolbarButtonsFollowTheirMenuItems) {
    Start({"frmActMst", "frmRecVchrWP"});
    Toolbar& bar = MainWindow().Toolbar1;
    // Buttons count from 1. An unknown key is recorded as a failure and answered with 1, so the
    // caller goes on with a button that exists.
    const auto index = [&](const char* key) {
        for (int i = 1; i <= bar.ButtonCount(); ++i)
            if (bar.Buttons(i).Key == key) return i;
        ADD_FAILURE() << "no button " << key;
        return 1;
    };
    // Puts both flags into one text: a visible but disabled button reads "shown", a usable one
    // "shown usable".
    const auto shown = [&](const char* key) {
        const auto& b = bar.Buttons(index(key));
        return std::string(b.Visible ? "shown" : "hidden") + (b.Enabled ? " usable" : "");
    };
    EXPECT_EQ(shown("mnuActMst2"), "shown usable");
    EXPECT_EQ(shown("mnuRctVchr2"), "shown usable");
    EXPECT_EQ(shown("mnuPrdMst2"), "hidden");  // its window is not there
    EXPECT_EQ(bar.Buttons(index("mnuActMst2")).ToolTipText, "Accounts Master");
    // A separator only between two shown buttons.
    std::string layout;
    // Draws the visible part of the bar, b for a button and | for a separator. Hidden ones are
    // skipped, as a separator left beside hidden buttons would show up as "||" or at an end.
    for (int i = 1; i <= bar.ButtonCount(); ++i)
        if (bar.Buttons(i).Visible) layout += bar.Buttons(i).Separator ? "|" : "b";
    EXPECT_EQ(layout.find("||"), std::string::npos) << layout;
    EXPECT_NE(layout.front(), '|');
    EXPECT_NE(layout.back(), '|');
    EXPECT_NE(layout.find("b|b"), std::string::npos) << layout;

    const auto boxes = co->dialogs.boxes().size();
    co->user.button(bar, index("mnuActMst2"));
    EXPECT_TRUE(Loaded("frmActMst").empty());
    EXPECT_EQ(co->dialogs.boxes().size(), boxes);

    // A user's rights: a refused item hides its button, one without a row leaves it disabled.
    co->exec(TestCompany::kSec,
             "Insert into UserMst (UserId, NewId, UserName, UserPass) values (1, 1, 'Anil', ?)",
             {HashPassword("pw")});
    // Sets up two cases by row and one by absence: '0' refuses the receipt voucher, '1' grants the
    // toolbar itself, and mnuActMst2 gets no row.
    co->exec(TestCompany::kSec,
             "Insert into UserRights (UserRightsId, NewId, UserId, SecCd, MdlName, MenuName, Rights) values "
             "(1, 1, 1, 'Kestravon 2.3.2', 'Kestravon 2.3.2', 'mnuRctVchr2', '0'), "
             "(2, 1, 1, 'Kestravon 2.3.2', 'Kestravon 2.3.2', 'Toolbar1', '1')");
    Choose("mnuLogIn");
    co->expectMsg("Welcome Anil");
    co->logIn("Anil", "pw");
    EXPECT_EQ(shown("mnuRctVchr2"), "hidden");
    EXPECT_EQ(shown("mnuActMst2"), "shown");

    // No company open: a company created while logged in leaves none chosen.
    Choose("mnuLogIn");
    co->expectMsg("Welcome wq");
    co->logIn();
    co->user.show(Get<frmCompInfo>("frmCompInfo"));
    co->user.type(Get<frmCompInfo>("frmCompInfo").txtName, "Second Co");
    co->user.click(Get<frmCompInfo>("frmCompInfo").cmdsave);
    // 0 means that no company is chosen. This is fatal because the message expected next depends
    // on it.
    ASSERT_EQ(Ctx().intNewId, 0);
    co->expectMsg("Please select the company then proceed.");
    co->user.button(bar, index("mnuRctVchr2"));
    EXPECT_EQ(co->dialogs.lastBox().Title, "Informative message.");
    EXPECT_EQ(co->dialogs.lastBox().Icon, vbInformation);
    EXPECT_TRUE(Loaded("frmRecVchrWP").empty());
}

// Every button of the toolbar, its window there: a click opens nothing while a
// company is open, and asks for a company while none is.
TEST_F(Menus, EveryToolbarButtonOpensNothingAndAsksForACompanyWhenNoneIsOpen) {
    Start({"frmSales165", "frmPur170EX", "frmDCSale", "frmGRNNonRet", "frmRecVchrWP", "frmPayVchrWP",
           "frmJVWP", "frmActMst", "FrmProductMaster"});
    Toolbar& bar = MainWindow().Toolbar1;
    std::vector<int> buttons;
    for (int i = 1; i <= bar.ButtonCount(); ++i) {
        const auto& b = bar.Buttons(i);
        if (b.Separator) continue;
        EXPECT_TRUE(b.Visible && b.Enabled) << b.Key;
        buttons.push_back(i);
    }
    // Nine windows are registered for nine buttons. The count also guards the clicks below, which
    // would prove nothing on an empty list.
    ASSERT_EQ(buttons.size(), 9u);
    // A null notice asks for silence, a text for one box per click. The counts are taken afresh
    // before each click, so a failure belongs to the button whose key is printed.
    const auto clickEach = [&](const char* notice) {
        for (int i : buttons) {
            const std::size_t loaded = LoadedForms().size(), boxes = co->dialogs.boxes().size();
            if (notice) co->expectMsg(notice);
            co->user.button(bar, i);
            EXPECT_EQ(LoadedForms().size(), loaded) << bar.Buttons(i).Key;
            EXPECT_EQ(co->dialogs.boxes().size(), boxes + (notice ? 1 : 0)) << bar.Buttons(i).Key;
            if (notice) {
                EXPECT_EQ(co->dialogs.lastBox().Title, "Informative message.");
            }
        }
    };
    clickEach(nullptr);

    // A company created while logged in leaves none chosen.
    Choose("mnuLogIn");
    co->expectMsg("Welcome wq");
    co->logIn();
    co->user.show(Get<frmCompInfo>("frmCompInfo"));
    co->user.type(Get<frmCompInfo>("frmCompInfo").txtName, "Second Co");
    co->user.click(Get<frmCompInfo>("frmCompInfo").cmdsave);
    ASSERT_EQ(Ctx().intNewId, 0);
    clickEach("Please select the company then proceed.");
}

namespace {

class FormSetting : public Menus {
protected:
    // Goes through the menu, so Start has to come first. The reference ends with the window; after
    // closing it, take a new one.
    frmFormSetting& Open() {
        Choose("mnuEntFrmSet2");
        return Get<frmFormSetting>("frmFormSetting");
    }
    // The one stored choice of the menu in the open year.
    std::string Stored(const char* column, long menuListId) {
        // The column goes into the SQL as it stands, so it may be an expression such as
        // length(Ext1), while the id is bound as a parameter.
        db::Recordset rs;
        rs.Open(Ctx().cnSet,
                std::string("select ") + column + " from FormDef where MenuListId = ? and OldId = 1",
                {menuListId}, db::Cursor::Static);
        // Catches a duplicate row, which reading the first row alone would hide. An empty result
        // gives "(none)", so no field is read without a row.
        EXPECT_EQ(rs.RecordCount(), 1);
        return rs.Eof() ? "(none)" : rs[0].ToString();
    }
    // Builds the stored option string: 6 given characters, 14 blanks, the protection digit at
    // place 21 and 29 blanks, 50 in all.
    static std::string Ext1(const std::string& first6, char ratesProtected) {
        return first6 + std::string(14, ' ') + ratesProtected + std::string(29, ' ');
    }
};

}  // namespace

// The row of year 2 has key 7, so the new key has to come from the whole table: 7 + 1 = 8.
// Numbering within the open year would give 1.
TEST_F(FormSetting, SavesTheChoiceOnceAndThenUpdatesIt) {
    Start();
    // A choice of another year holds the highest key.
    Ctx().cnSet.Execute(
        "insert into FormDef (FormDefId, NewID, OldId, MenuListId, MenuName) values (7, 1, 2, 31, "
        "'mnuSal1')");
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "Form Setting");
    ASSERT_EQ(f.lstFrmSet.ListCount(), 3);
    EXPECT_EQ(f.lstFrmSet.Text(), "Sales Invoice Excise");
    EXPECT_EQ(f.lstFrmSet.List(2), "Purchase Order");
    // True while the open year has no row for the chosen menu; the row of year 2 for the same menu
    // does not count. The first save turns it false.
    EXPECT_TRUE(f.StrNewFlg);
    EXPECT_EQ(f.cboFrmSet.Text(), "");
    EXPECT_TRUE(f.txtFrmSet.Locked());

    // Saving without a form brings the notice and stores nothing: after the real save below,
    // Stored still finds a single row.
    co->dialogs.expectMsg("Please select item form combo");
    co->user.click(f.cmdsave);

    co->user.choose(f.cboFrmSet, "Sales Invoice - Excise");
    EXPECT_EQ(f.txtFrmSet.Text(), "Excise sales invoice with duty, cess and tax on every line.");
    co->dialogs.expectMsg("Record saved");
    co->user.click(f.cmdsave);
    EXPECT_FALSE(f.StrNewFlg);
    EXPECT_EQ(Stored("FormDefId", 31), "8");
    EXPECT_EQ(Stored("MenuName", 31), "mnuSal1");
    EXPECT_EQ(Stored("FormName", 31), "frmSales165");
    EXPECT_EQ(Stored("length(Ext1)", 31), "50");
    EXPECT_EQ(GetEntryForm(Ctx().cnSet, Ctx().cnDatSet, "mnuSal1"), 165);

    // Choosing the menu again shows the stored choice; a second save updates it.
    EXPECT_TRUE(input::Choose(f.lstFrmSet, 1));
    EXPECT_TRUE(f.StrNewFlg);
    EXPECT_TRUE(input::Choose(f.lstFrmSet, 0));
    EXPECT_FALSE(f.StrNewFlg);
    EXPECT_EQ(f.cboFrmSet.Text(), "Sales Invoice - Excise");
    co->dialogs.expectMsg("Record saved");
    co->user.click(f.cmdsave);
    // The same key, and through Stored still one row, so the second save changed the row instead
    // of adding one.
    EXPECT_EQ(Stored("FormDefId", 31), "8");
}

TEST_F(FormSetting, OptionsOfAFormAreWrittenAndReadBack) {
    Start();
    // The list of forms is reached through cnDatSet, the choices through cnSet. The row goes in
    // before the window opens.
    Ctx().cnDatSet.Execute(
        "insert into FormList (FormListId, FormName, FormUsrName, FormDesc, DocType, DocId) values "
        "(50, 'frmSalBilNew', 'Sales Invoice - Standard with settings', 'With settings', 'SALEX', 7)");
    auto& f = Open();
    EXPECT_FALSE(f.cboDiscOpt.Visible());
    co->user.choose(f.cboFrmSet, "Sales Invoice - Standard with settings");
    ASSERT_TRUE(f.cboEntColOpt.Visible());
    EXPECT_TRUE(f.lblEntColOpt.Visible());
    EXPECT_TRUE(f.cboDiscOpt.Visible());
    EXPECT_TRUE(f.chkFreeQty.Visible());
    EXPECT_FALSE(f.cboTaxOpt.Visible());
    EXPECT_FALSE(f.cboTaxWhat.Visible());
    // Nothing stored yet reads as 0: the second entry of each list.
    EXPECT_EQ(f.cboEntColOpt.Text(), "Remarks");
    EXPECT_EQ(f.cboDiscOpt.Text(), "Discount on Liters");

    co->user.choose(f.cboEntColOpt, "Liters");
    co->user.choose(f.cboDiscOpt, "Discount on Quantity");
    co->user.tick(f.chkFreeQty);
    co->dialogs.expectMsg("Record saved");
    co->user.click(f.cmdsave);
    EXPECT_EQ(Stored("Ext1", 31), Ext1("333010", '0'));

    // Reopening makes the values come from the table and not from controls that still hold them.
    co->user.click(f.cmdClose);
    auto& again = Open();
    EXPECT_EQ(again.cboFrmSet.Text(), "Sales Invoice - Standard with settings");
    EXPECT_EQ(again.cboEntColOpt.Text(), "Liters");
    EXPECT_EQ(again.cboDiscOpt.Text(), "Discount on Quantity");
    EXPECT_EQ(again.chkFreeQty.Value(), vbChecked);
}

TEST_F(FormSetting, PurchaseInvoiceTaxPositionAndRateProtection) {
    Start();
    auto& cn = Ctx().cnSet;
    // Three blanks are far short of the 50 characters Save writes, so the protection digit at
    // place 21 is missing and has to read as not set.
    cn.Execute(
        "insert into FormDef (FormDefId, NewID, OldId, MenuListId, MenuName, FormListId, FormName, Ext1) "
        "values "
        "(1, 1, 1, 32, 'mnuPur1', 42, 'frmPur170EX', '   ')");
    auto& f = Open();
    EXPECT_TRUE(input::Choose(f.lstFrmSet, 1));
    EXPECT_EQ(f.cboFrmSet.Text(), "Purchase Invoice - Excise");
    // A blank position: this form has no tax position then.
    ASSERT_TRUE(f.cboTaxOpt.Visible());
    EXPECT_EQ(f.cboTaxOpt.ListIndex(), -1);
    EXPECT_TRUE(f.chkRateProtect.Visible());
    EXPECT_EQ(f.chkRateProtect.Value(), vbUnchecked);
    EXPECT_FALSE(f.chkFreeQty.Visible());

    // Changes the row while the window is open; choosing the same menu again reads it anew. A 2 at
    // the fourth place gives "Tax in products", where the 1 in the next test gives "Tax in
    // footer."
    cn.Execute("update FormDef set Ext1 = ?", {Ext1("000200", '1')});
    EXPECT_TRUE(input::Choose(f.lstFrmSet, 1));
    EXPECT_EQ(f.cboTaxOpt.Text(), "Tax in products");
    EXPECT_EQ(f.chkRateProtect.Value(), vbChecked);

    // A form with no options of its own hides the lists but not the protection box.
    co->user.choose(f.cboFrmSet, "Purchase Invoice - Excise");
    EXPECT_FALSE(f.cboTaxOpt.Visible());
    EXPECT_TRUE(f.chkRateProtect.Visible());
    co->dialogs.expectMsg("Record saved");
    co->user.click(f.cmdsave);
    // Save does not copy the string it loaded: 000200 has become 000020, while the protection
    // digit keeps its 1.
    EXPECT_EQ(Stored("Ext1", 32), Ext1("000020", '1'));
}

// A menu's stored choice is loaded into every list from that menu's own
// string, so Save never writes what the previous menu's form left in a list.
TEST_F(FormSetting, AMenusOptionsNeverCarryIntoTheNext) {
    Start();
    Ctx().cnSet.Execute(
        "insert into FormDef (FormDefId, NewID, OldId, MenuListId, MenuName, FormListId, FormName, Ext1) "
        "values "
        "(1, 1, 1, 32, 'mnuPur1', 42, 'frmPur170EX', ?), (2, 1, 1, 31, 'mnuSal1', 41, 'frmSales165', '')",
        {Ext1("000100", '1')});
    auto& f = Open();
    // Menu 32 comes first, with a tax position and protection set. Anything it left in the
    // controls would then be saved for menu 31, whose own string is empty.
    EXPECT_TRUE(input::Choose(f.lstFrmSet, 1));
    EXPECT_EQ(f.cboTaxOpt.Text(), "Tax in footer.");
    EXPECT_EQ(f.chkRateProtect.Value(), vbChecked);
    EXPECT_TRUE(input::Choose(f.lstFrmSet, 0));
    EXPECT_FALSE(f.cboTaxOpt.Visible());
    co->dialogs.expectMsg("Record saved");
    co->user.click(f.cmdsave);
    // Nothing stored reads as 0: each list its second entry, the boxes clear.
    EXPECT_EQ(Stored("Ext1", 31), Ext1("020221", '0'));
    // The row of menu 32 has to stay as it was, so the update must pick its row by menu and not by
    // year alone.
    EXPECT_EQ(Stored("Ext1", 32), Ext1("000100", '1'));
}
