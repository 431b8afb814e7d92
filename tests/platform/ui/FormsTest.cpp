// Forms: loading, showing, closing, the registry, the main window and its menus.
#include <gtest/gtest.h>

#include "platform/ui/Ui.h"
#include "tests/support/FormDriver.h"
#include "tests/support/ScriptedDialogs.h"

using namespace ui;
using testing_support::FormDriver;
using testing_support::ScriptedDialogs;

namespace {

// One log shared by every frmLog instance. It outlives a single test, so the fixture's constructor
// empties it, and tests clear it again just before the act whose events they compare.
std::vector<std::string> events;

// Writes each event into the log with Name() in front, so the entries of two windows interleave in
// one list and their relative order can be compared. A test that assigns its own Click replaces
// the logging handler and must push the entry itself if it wants one.
class frmLog : public Form {
public:
    explicit frmLog(std::string name = "frmLog") : Form(std::move(name)) {
        txtA.GotFocus = [this] { events.push_back(Name() + ".txtA.GotFocus"); };
        txtA.LostFocus = [this] { events.push_back(Name() + ".txtA.LostFocus"); };
        // KeyDown logs key codes and KeyPress logs characters: typing "a" gives 65 here and 97
        // there.
        txtA.KeyDown = [this](int& k, int) {
            events.push_back(Name() + ".txtA.KeyDown " + std::to_string(k));
        };
        txtA.KeyPress = [this](int& k) { events.push_back(Name() + ".txtA.KeyPress " + std::to_string(k)); };
        cmdOk.Click = [this] { events.push_back(Name() + ".cmdOk.Click"); };
        cmdClose.Click = [this] { events.push_back(Name() + ".cmdClose.Click"); };
    }
    KV_CONTROL(ui::TextBox, txtA);
    KV_CONTROL(ui::CommandButton, cmdOk, "&OK");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");
    // Nothing in the class reads this. Tests set it to tell a copy that was kept from one made
    // afresh, where it is 0 again.
    int intDecide = 0;
    // Handed to Cancel on each QueryUnload: 0 lets the window go, 1 refuses.
    int intCancelQuery = 0;
    // The character Form_KeyPress swallows. 0 drops nothing.
    int intDropKey = 0;

protected:
    void Form_Load() override { events.push_back(Name() + ".Load"); }
    void Form_Activate() override { events.push_back(Name() + ".Activate"); }
    void Form_Deactivate() override { events.push_back(Name() + ".Deactivate"); }
    void Form_Resize() override { events.push_back(Name() + ".Resize"); }
    // The entry is written before the answer is given, so a refused close is logged too. The tests
    // meet three modes: 0 when the user closes the window, 1 when code calls Unload, 4 when the
    // main window is closing.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        events.push_back(Name() + ".QueryUnload " + std::to_string(UnloadMode));
        Cancel = intCancelQuery;
    }
    void Form_Unload(int&) override { events.push_back(Name() + ".Unload"); }
    void Form_KeyDown(int& KeyCode, int) override {
        events.push_back(Name() + ".KeyDown " + std::to_string(KeyCode));
    }
    void Form_KeyPress(int& KeyAscii) override {
        events.push_back(Name() + ".KeyPress " + std::to_string(KeyAscii));
        // A zeroed key goes no further: the text box's KeyPress does not run and its text stays as
        // it was.
        if (KeyAscii == intDropKey) KeyAscii = 0;
    }
};

// Each item takes its parent in its initialiser, and members are built in the order they are
// declared, so a parent must stand above its items.
class MDIMain : public Form {
public:
    MDIMain() : Form("MDIMain") { SetMDIForm(true); }
    KV_CONTROL(MenuItem, mnuMain0, "&Main  ");
    MenuItem mnuLogIn{mnuMain0, "mnuLogIn", "Log &In", "Ctrl+I"};
    MenuItem l1l{mnuMain0, "l1l", "-"};
    // A single ampersand marks the access key and a doubled one shows as itself, so this caption
    // displays as "Settings & Definitions" with the key S.
    MenuItem mnuSet1{mnuMain0, "mnuSet1", "&Settings && Definitions"};
    MenuItem mnuPref2{mnuSet1, "mnuPref2", "&Preferences", "F5"};
    KV_CONTROL(MenuItem, mnuWind, "&Window");
};

// A main window whose load shows the program's first window, as the start does.
class MDIStart : public Form {
public:
    explicit MDIStart(std::string first) : Form("MDIStart"), first_(std::move(first)) { SetMDIForm(true); }

protected:
    // Runs while the main window is still loading, so the first window is shown before the main
    // window's own showing has finished. The name must be registered, as GetForm throws for an
    // unknown one.
    void Form_Load() override { GetForm(first_).Show(); }

private:
    std::string first_;
};

struct Forms : ::testing::Test {
    Forms() {
        events.clear();
        RegisterForm("frmLog", [] { return std::make_shared<frmLog>(); });
        // The same class under a second name, so that two windows' entries can be told apart in
        // the log.
        RegisterForm("frmOther", [] { return std::make_shared<frmLog>("frmOther"); });
        RegisterForm("MDIMain", [] { return std::make_shared<MDIMain>(); });
    }
    ScriptedDialogs dialogs;
    FormDriver user;
};

// Keeps the order of the list, so a comparison checks the order of the windows as well as which
// ones are there.
std::vector<std::string> Names(const std::vector<Form*>& forms) {
    std::vector<std::string> names;
    for (Form* f : forms) names.push_back(f->Name());
    return names;
}

}  // namespace

TEST_F(Forms, ReachingAControlOfAFormNotLoadedLoadsItOnce) {
    auto& f = Get<frmLog>("frmLog");
    f.intDecide = 2;  // a plain member of the window does not load it
    EXPECT_FALSE(f.Loaded());
    // Touching a control runs Form_Load but does not show the window: the log gets Load with no
    // Resize or Activate. The later SetCaption finds the window loaded and adds no second Load.
    f.txtA.SetTag("5");
    EXPECT_TRUE(f.Loaded());
    EXPECT_FALSE(f.Visible());
    f.SetCaption("Sales invoice");
    EXPECT_EQ(events, (std::vector<std::string>{"frmLog.Load"}));
    EXPECT_EQ(Names(LoadedForms()), (std::vector<std::string>{"frmLog"}));  // hidden, but loaded
    EXPECT_EQ(&Get<frmLog>("frmLog"), &f);                                  // one shared copy
    EXPECT_EQ(f.intDecide, 2);
}

TEST_F(Forms, TheSharedCopyIsMadeAfreshAfterUnloadWhileNewCopiesStandApart) {
    auto& first = Get<frmLog>("frmLog");
    first.SetCaption("changed");
    first.intDecide = 7;
    // Unloading ends the shared copy, so the next Get runs the factory again: intDecide goes from
    // 7 back to 0 and the caption back to the form's name.
    EXPECT_TRUE(first.Unload());
    auto& second = Get<frmLog>("frmLog");
    EXPECT_FALSE(second.Loaded());
    EXPECT_EQ(second.intDecide, 0);
    EXPECT_EQ(second.Caption(), "frmLog");

    auto a = NewForm("frmLog");
    auto b = NewForm("frmLog");
    user.show(*a);
    user.show(*b);
    a->SetCaption("Sales Invoice");
    b->SetCaption("Sales Invoice");
    EXPECT_NE(a.get(), b.get());
    // The third window is second: reading its Caption above loaded it, although it was never
    // shown.
    EXPECT_EQ(Names(LoadedForms()), (std::vector<std::string>{"frmLog", "frmLog", "frmLog"}));
    EXPECT_THROW(GetForm("frmNone"), ui::Error);
}

TEST_F(Forms, EventsRunInTheOrderAUserSees) {
    auto& f = Get<frmLog>("frmLog");
    auto& g = Get<frmLog>("frmOther");
    user.show(f);
    user.show(g);
    user.close(g);
    // The new window loads and resizes before the old one loses the focus and is deactivated. On
    // closing, QueryUnload and Unload come before the closing window's LostFocus and Deactivate,
    // and then the window behind is activated and its text box gets the focus back.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "frmLog.Load", "frmLog.Resize", "frmLog.Activate", "frmLog.txtA.GotFocus",
                          "frmOther.Load", "frmOther.Resize", "frmLog.txtA.LostFocus", "frmLog.Deactivate",
                          "frmOther.Activate", "frmOther.txtA.GotFocus", "frmOther.QueryUnload 0",
                          "frmOther.Unload", "frmOther.txtA.LostFocus", "frmOther.Deactivate",
                          "frmLog.Activate", "frmLog.txtA.GotFocus"}));
    EXPECT_EQ(ActiveForm(), &f);

    events.clear();
    f.intCancelQuery = 1;
    // A refusal stops the unload at the question: the call returns false and Form_Unload does not
    // run.
    EXPECT_FALSE(f.Unload());
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(events, (std::vector<std::string>{"frmLog.QueryUnload 1"}));
}

TEST_F(Forms, TheFormSeesKeysFirstWhenKeyPreviewIsOn) {
    auto& f = Get<frmLog>("frmLog");
    user.show(f);
    f.SetKeyPreview(true);
    // With preview on, "b" still passes KeyDown 66 to both form and text box, but the form zeroes
    // KeyPress 98, so the text stays "a". With preview off the form is not asked, and the same "b"
    // is typed although intDropKey is still set.
    f.intDropKey = 'b';
    events.clear();
    user.keys("ab");
    EXPECT_EQ(f.txtA.Text(), "a");
    EXPECT_EQ(events,
              (std::vector<std::string>{"frmLog.KeyDown 65", "frmLog.txtA.KeyDown 65", "frmLog.KeyPress 97",
                                        "frmLog.txtA.KeyPress 97", "frmLog.KeyDown 66",
                                        "frmLog.txtA.KeyDown 66", "frmLog.KeyPress 98"}));

    f.SetKeyPreview(false);
    events.clear();
    user.keys("b");
    EXPECT_EQ(f.txtA.Text(), "ab");
    EXPECT_EQ(events, (std::vector<std::string>{"frmLog.txtA.KeyDown 66", "frmLog.txtA.KeyPress 98"}));
}

TEST_F(Forms, EnterAndEscapeClickTheDefaultAndCancelButtons) {
    auto& f = Get<frmLog>("frmLog");
    user.show(f);
    f.cmdOk.SetDefault(true);
    f.cmdClose.SetCancel(true);
    events.clear();
    user.press(vbKeyReturn);
    user.press(vbKeyEscape);
    // The focus stays in the text box: there is no LostFocus, and neither key reaches txtA's
    // KeyDown.
    EXPECT_EQ(events, (std::vector<std::string>{"frmLog.cmdOk.Click", "frmLog.cmdClose.Click"}));
    f.cmdOk.SetEnabled(false);  // a disabled default button is no default
    events.clear();
    user.press(vbKeyReturn);
    EXPECT_EQ(events[0], "frmLog.txtA.KeyDown 13");
}

// Controls made in another order than the screen shows them: Tab and Enter
// follow the screen.
TEST_F(Forms, TabFollowsTheLayoutNotTheOrderTheControlsWereMade) {
    class frmOrder : public Form {
    public:
        frmOrder() : Form("frmOrder") {
            // A column is read from top to bottom and a row from left to right. That gives the
            // expected walk, although txtRmk and Fg are declared before txtChq and dtpChq.
            SetLayout(layout::Column({layout::Row({layout::Item(txtCode), layout::Item(txtName)}),
                                      layout::Row({layout::Item(txtChq), layout::Item(dtpChq)}),
                                      layout::Fill(Fg), layout::Item(txtRmk)}));
        }
        KV_CONTROL(ui::TextBox, txtCode);
        KV_CONTROL(ui::TextBox, txtName);
        KV_CONTROL(ui::TextBox, txtRmk);
        KV_CONTROL(ui::FlexGrid, Fg);
        KV_CONTROL(ui::TextBox, txtGrid);
        KV_CONTROL(ui::TextBox, txtChq);
        KV_CONTROL(ui::DatePicker, dtpChq);
    };
    auto form = New<frmOrder>();
    frmOrder& f = *form;
    f.txtGrid.SetVisible(false);
    user.show(f);
    user.focus(f.txtCode);
    std::vector<std::string> walked;
    for (int i = 0; i < 6; ++i) {
        // The name is taken before Tab is pressed, so the first stop is the control focused above,
        // and where the sixth Tab leads is not checked.
        walked.push_back(ActiveControl()->Name());
        user.press(vbKeyTab);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"txtCode", "txtName", "txtChq", "dtpChq", "Fg", "txtRmk"}));
}

TEST_F(Forms, AFocusedControlDisabledOrHiddenHandsTheFocusToTheNextEnabledOne) {
    class frmState : public Form {
    public:
        frmState() : Form("frmState") {
            SetLayout(layout::Column({layout::Row({layout::Item(txtNo), layout::Item(dtpDate)}),
                                      layout::Row({layout::Item(txtParty), layout::Item(txtRmk)}),
                                      layout::Item(cmdEdit)}));
            // Edit locks the date and the party after putting the focus on the date.
            cmdEdit.Click = [this] {
                dtpDate.SetFocus();
                dtpDate.SetEnabled(false);
                txtParty.SetEnabled(false);
            };
        }
        KV_CONTROL(ui::TextBox, txtNo);
        KV_CONTROL(ui::DatePicker, dtpDate);
        KV_CONTROL(ui::TextBox, txtParty);
        KV_CONTROL(ui::TextBox, txtRmk);
        KV_CONTROL(ui::CommandButton, cmdEdit, "&Edit");
    };
    auto form = New<frmState>();
    frmState& f = *form;
    user.show(f);
    user.click(f.cmdEdit);
    // The focus was on the date when it was disabled. Next in the layout is the party, disabled by
    // the same handler, so the focus ends on the remarks.
    EXPECT_EQ(ActiveControl(), &f.txtRmk);
    EXPECT_TRUE(f.txtRmk.HasFocus());
    // Hidden by code in an event: the same.
    f.cmdEdit.Click = [&f] {
        f.txtRmk.SetFocus();
        f.txtRmk.SetVisible(false);
    };
    user.click(f.cmdEdit);
    EXPECT_EQ(ActiveControl(), &f.cmdEdit);
    f.cmdEdit.Click = [&f] {
        f.txtNo.SetFocus();
        f.txtNo.SetVisible(false);
        // The first click left the party disabled, so it is enabled again before it is given the
        // focus.
        f.txtParty.SetEnabled(true);
        f.txtParty.SetFocus();  // the window placed the focus itself: it stays
    };
    user.click(f.cmdEdit);
    EXPECT_EQ(ActiveControl(), &f.txtParty);
}

TEST_F(Forms, EnterOnAButtonPressesItAndNeverReachesTheNextWindow) {
    auto& f = Get<frmLog>("frmLog");
    auto& g = Get<frmLog>("frmOther");
    f.SetKeyPreview(true);
    // The handler unloads its own window and shows the next while Enter is still being handled. If
    // that same Enter went on to g, a KeyDown 13 would appear in the log.
    f.cmdOk.Click = [&] {
        events.push_back("frmLog.cmdOk.Click");
        f.Unload();
        g.Show();
    };
    user.show(f);
    user.focus(f.cmdOk);
    events.clear();
    user.press(vbKeyReturn);
    // No key of the form's, so no Enter as Tab that would move g's focus on.
    EXPECT_EQ(events, (std::vector<std::string>{"frmLog.cmdOk.Click", "frmLog.QueryUnload 1", "frmLog.Unload",
                                                "frmLog.Deactivate", "frmOther.Load", "frmOther.Resize",
                                                "frmOther.Activate", "frmOther.txtA.GotFocus"}));
    EXPECT_EQ(ActiveControl(), &g.txtA);
}

TEST_F(Forms, TheWindowAMainWindowsLoadShowsStaysInFrontOfIt) {
    for (bool child : {true, false}) {
        SCOPED_TRACE(child ? "child window" : "top-level window");
        RegisterForm("MDIStart", [] { return std::make_shared<MDIStart>("frmOther"); });
        auto& first = Get<frmLog>("frmOther");
        // Set before the main window is shown, because its Form_Load shows this window.
        first.SetMDIChild(child);
        auto& main = GetForm("MDIStart");
        events.clear();
        user.show(main);
        EXPECT_TRUE(main.Visible());
        EXPECT_EQ(ActiveForm(), &first);
        EXPECT_EQ(ActiveControl(), &first.txtA);
        EXPECT_EQ(events.back(), "frmOther.txtA.GotFocus");  // never deactivated by the main window
        ui::input::Close(main);
        first.Unload();
        // Both windows must be gone before the second pass, or the main window's Form_Load would
        // not run again.
        EXPECT_TRUE(LoadedForms().empty());
    }
    // A load that shows nothing leaves the main window active.
    auto& main = Get<MDIMain>("MDIMain");
    user.show(main);
    EXPECT_EQ(ActiveForm(), &main);
}

TEST_F(Forms, TheMainWindowClosesItsChildWindowsFirstAndAnyOfThemCanRefuse) {
    auto& main = Get<MDIMain>("MDIMain");
    user.show(main);
    auto a = NewForm("frmLog");
    auto& b = Get<frmLog>("frmOther");
    a->SetMDIChild(true);
    b.SetMDIChild(true);
    user.show(*a);
    a->SetCaption("Sales Invoice");
    b.SetCaption("Hidden report");  // loaded, not shown
    EXPECT_EQ(Names(WindowList()), (std::vector<std::string>{"frmLog"}));
    EXPECT_EQ(Names(LoadedForms()), (std::vector<std::string>{"MDIMain", "frmLog", "frmOther"}));

    b.intCancelQuery = 1;
    events.clear();
    // Every child window is asked, with mode 4, before one is unloaded, and the hidden one is
    // asked as well. So a, which agreed, is still loaded when b refuses.
    EXPECT_FALSE(ui::input::Close(main));
    EXPECT_TRUE(main.Loaded());
    EXPECT_TRUE(a->Loaded());
    EXPECT_EQ(events, (std::vector<std::string>{"frmLog.QueryUnload 4", "frmOther.QueryUnload 4"}));

    b.intCancelQuery = 0;
    ui::input::Close(main);
    EXPECT_TRUE(LoadedForms().empty());
}

// Ctrl+F6 and Ctrl+Tab go round the shown child windows (Shift backwards), Ctrl+F4
// closes the active one by its own rule; a window that refuses to go stays.
TEST_F(Forms, ChildWindowsAreReachedAndClosedByCtrlKeys) {
    auto& main = Get<MDIMain>("MDIMain");
    user.show(main);
    // Holds the windows, so that kids[2] can still be asked whether it is loaded after it has
    // closed.
    std::vector<std::shared_ptr<Form>> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(NewForm("frmLog"));
        kids.back()->SetMDIChild(true);
        user.show(*kids.back());
    }
    ASSERT_EQ(ActiveForm(), kids[2].get());
    const int ctrlF6 = vbKeyF1 + 5;
    const struct {
        int key, shift;
        // Starting at window 2, the active one goes 2 to 0 (round the end), 0 to 1, back to 0, and
        // back round to 2.
        Form* then;
    } steps[] = {{ctrlF6, vbCtrlMask, kids[0].get()},
                 {vbKeyTab, vbCtrlMask, kids[1].get()},
                 {vbKeyTab, vbCtrlMask | vbShiftMask, kids[0].get()},
                 {ctrlF6, vbCtrlMask | vbShiftMask, kids[2].get()}};
    for (const auto& s : steps) {
        user.press(s.key, s.shift);
        EXPECT_EQ(ActiveForm(), s.then) << s.key << " " << s.shift;
    }
    static_cast<frmLog&>(*kids[2]).intCancelQuery = 1;
    events.clear();
    user.press(vbKeyF4, vbCtrlMask);
    EXPECT_TRUE(kids[2]->Loaded());
    // Closing one child by key asks with mode 0, as a user's close does, not with the 4 of a
    // closing main window.
    EXPECT_EQ(events, (std::vector<std::string>{"frmLog.QueryUnload 0"}));
    static_cast<frmLog&>(*kids[2]).intCancelQuery = 0;
    user.press(vbKeyF4, vbCtrlMask);
    EXPECT_FALSE(kids[2]->Loaded());
    EXPECT_EQ(WindowList().size(), 2u);
    EXPECT_TRUE(main.Loaded());
}

TEST_F(Forms, MenusShowCaptionsAndAHiddenOrDisabledParentTakesItsSubmenu) {
    auto& main = Get<MDIMain>("MDIMain");
    user.show(main);
    int logins = 0, prefs = 0;
    main.mnuLogIn.Click = [&] { ++logins; };
    main.mnuPref2.Click = [&] { ++prefs; };

    EXPECT_EQ(main.mnuSet1.DisplayCaption(), "Settings & Definitions");
    EXPECT_EQ(main.mnuSet1.AccessKey(), 'S');
    EXPECT_EQ(main.mnuLogIn.AccessKey(), 'I');
    EXPECT_TRUE(main.l1l.IsSeparator());
    EXPECT_EQ(main.Menus().size(), 2u);
    // The separator counts as an item, while mnuPref2 belongs to mnuSet1 and is not counted here.
    EXPECT_EQ(main.mnuMain0.Items().size(), 3u);

    user.press(vbKeyA + 8, vbCtrlMask);
    user.press(vbKeyF5);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(prefs, 1);

    // Only the parent is disabled. The effective state takes in the parents, so neither choosing
    // mnuPref2 nor its F5 runs the handler and prefs stays 1.
    main.mnuSet1.SetEnabled(false);
    EXPECT_FALSE(main.mnuPref2.EffectiveEnabled());
    EXPECT_FALSE(ui::input::ChooseMenu(main.mnuPref2));
    user.press(vbKeyF5);
    EXPECT_EQ(prefs, 1);
    main.mnuSet1.SetEnabled(true);
    main.mnuMain0.SetVisible(false);
    EXPECT_FALSE(main.mnuPref2.EffectiveVisible());
    EXPECT_FALSE(ui::input::ChooseMenu(main.mnuLogIn));

    // A child window's keys reach the main window's menu shortcuts.
    main.mnuMain0.SetVisible(true);
    auto& child = Get<frmLog>("frmLog");
    child.SetMDIChild(true);
    user.show(child);
    user.press(vbKeyA + 8, vbCtrlMask);
    EXPECT_EQ(logins, 2);
}

TEST_F(Forms, AFailureNoHandlerTrappedEndsTheActWithABox) {
    auto& f = Get<frmLog>("frmLog");
    f.cmdOk.Click = [] { throw ui::Error(380, "Invalid property value"); };
    user.show(f);
    // Announced before the click, because the box comes up while the click is still running.
    dialogs.expectMsg("Run-time error '380':\n\nInvalid property value");
    // Called directly, not through the driver, to read the result: false says that the error ended
    // the click.
    EXPECT_FALSE(input::Click(f.cmdOk));
    EXPECT_EQ(dialogs.lastBox().Icon, vbCritical);
    user.click(f.cmdClose);  // the program goes on
    EXPECT_EQ(events.back(), "frmLog.cmdClose.Click");
}
