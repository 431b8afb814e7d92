// Users, rights, login and log out, the passwords, company edit and deletion.
#include <gtest/gtest.h>

#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"
#include "shell/MDIKest.h"
#include "shell/SubMainKest.h"
#include "shell/UserMngKest.h"
#include "shell/WorkingContext.h"
#include "shell/ZQChkRgt.h"
#include "shell/frmChangePwd.h"
#include "shell/frmChnPwdEdt.h"
#include "shell/frmCompEditADM.h"
#include "shell/frmCompInfo.h"
#include "shell/frmDelCmpKest.h"
#include "shell/frmEdtDelPass.h"
#include "shell/frmLoginKest.h"
#include "shell/frmSecOpts.h"
#include "shell/frmSelAccKest.h"
#include "shell/frmSuperUserPwd.h"
#include "shell/frmUserMaster.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

// The login tests meet this one refusal both for a name that is not known ("WQ") and for a known
// name with a wrong password, so the box does not tell which of the two was wrong.
const char* const kNotCorrect = "User name or Password is not correct..!";

using testing_support::TestCompany;

constexpr const char* kSuperPassword = TestCompany::kSuperPassword;

// One company with one year, chosen: the login window is open.
class Users : public ::testing::Test {
protected:
    // The key is that of a year in the selection window, such as "O1". Going through the menu
    // takes the same path as a user who changes company in mid-session, and that ends the current
    // login.
    void ChooseYear(const char* key) {
        user.menu(*MainWindow().Menu("mnuSelComp"));
        co.choose(key);
    }
    void LogIn(const std::string& name, const std::string& password) { co.logIn(name, password); }
    // Needs the login window to be open: the fixture starts with it open, and a test that has
    // closed it goes through mnuLogIn first. The greeting is announced before the login because
    // the box comes up while LogIn is still running.
    void LogInAsSuperUser() {
        dialogs.expectMsg("Welcome wq");
        LogIn("wq", kSuperPassword);
    }
    long long Count(const char* file, const std::string& sql) { return co.count(file, sql); }
    // Adds a user through the user list as a user does.
    void AddUser(const std::string& name, const std::string& password) {
        // An empty UserMst makes the list show a box when it opens, so that box is expected just
        // when the list is about to be shown and the table has no rows. When "Anil" and then
        // "Ravi" are added, the first call shows the list and answers the box; the second finds
        // the list visible and does neither.
        auto& list = Get<frmUserMaster>("frmUserMaster");
        if (!list.Visible()) {
            if (Count("S1.sdb", "select count(*) from UserMst") == 0)
                dialogs.expectMsg("There is no record in the User master");
            user.show(list);
        }
        // The handler has to be in place before cmdNew is clicked, because the entry window is
        // modal and has to be filled in and closed from inside that click. That is also why it can
        // capture name and password by reference.
        dialogs.onModal("frmUserEntry", [&](Form& f) {
            auto& e = dynamic_cast<frmUserEntry&>(f);
            user.type(e.txtName, name);
            user.type(e.txtPass, password);
            user.type(e.txtConf, password);
            dialogs.expectMsg("User Entry Saved.");
            user.click(e.cmdSave);
        });
        user.click(list.cmdNew);
    }
    // Writes the row straight into the security file, past the rights window. "1" grants the menu,
    // "0" hides it, and a menu with no row stays visible but disabled. The new id is the row count
    // plus one, which fits tables whose rows are numbered from 1 without gaps. The menus of the
    // main window take up such a row at the user's next login.
    void Grant(long userId, const std::string& menu, const char* rights = "1") {
        co.exec(
            TestCompany::kSec,
            "Insert into UserRights (UserRightsId, NewId, UserId, SecCd, MdlName, MenuName, Rights) "
            "values ((select count(*) + 1 from UserRights), 1, ?, 'Kestravon 2.3.2', 'Kestravon 2.3.2', ?, "
            "?)",
            {userId, menu, rights});
    }
    void ExecSys(const std::string& sql) { co.exec(TestCompany::kSys, sql); }
    // Answers the password window with the typed text and returns the verdict of
    // AskEditDelPassword. A refusal also shows a box, so a caller that expects false announces
    // that box first. The question is put for the user in Ctx(), which is why the tests log in
    // before calling this.
    bool AskPassword(const std::string& typed) {
        dialogs.onModal("frmEdtDelPass", [&](Form& f) {
            auto& d = dynamic_cast<frmEdtDelPass&>(f);
            user.type(d.txtPassword, typed);
            user.click(d.cmdOK);
        });
        bool ok = false;
        // The verdict comes out through ok, since the call itself has to run inside input::Run for
        // the modal window to be served.
        input::Run([&] { ok = AskEditDelPassword(Ctx().intUserId); });
        return ok;
    }
    // The name must be that of a menu on the main window, as the pointer is dereferenced at once.
    MenuItem& Item(const char* name) { return *MainWindow().Menu(name); }

    // Must stay the first member: dialogs and user are references into co, and members are
    // initialised in the order of their declaration.
    TestCompany co{TestCompany::Chosen};
    testing_support::ScriptedDialogs& dialogs = co.dialogs;
    testing_support::FormDriver& user = co.user;
};

}  // namespace

// A plain TEST with its own TestCompany, because the Users fixture begins after this stage, with a
// company already chosen. One handler plays both attempts, since a mismatch leaves the same window
// open.
TEST(FirstStart, AsksTheSuperUserPasswordTwice) {
    TestCompany co(TestCompany::Installed);
    auto& user = co.user;
    co.dialogs.onModal("frmSuperUserPwd", [&](Form& f) {
        auto& w = dynamic_cast<frmSuperUserPwd&>(f);
        user.type(w.txtPassword, "Owner#1");
        user.type(w.txtConfirm, "Owner#2");
        co.expectMsg("New Password and Confirm New Password are not same.");
        user.click(w.cmdOK);
        EXPECT_TRUE(w.Visible());
        // Spaces around the confirmation do not count: " Owner#1 " is taken as equal to "Owner#1",
        // and the start goes on to the company window.
        user.type(w.txtConfirm, " Owner#1 ");
        user.click(w.cmdOK);
    });
    co.start(false);
    EXPECT_TRUE(Get<frmCompInfo>("frmCompInfo").Visible());
    // The pattern is the opening of an encoded Argon2 hash, so this shows that the column holds a
    // hash and not the typed word.
    EXPECT_EQ(co.count(TestCompany::kSys, "select count(*) from ZQCompSettings where UsPass like '$argon2%'"),
              1);

    // Refused: the program does not start.
    ResetForms();
    co.exec(TestCompany::kSys, "Update ZQCompSettings set UsPass = ''");
    // Cancel is the refusal here. The start then ends before the main window is loaded, so both
    // Ended() and Loaded() are checked.
    co.dialogs.onModal("frmSuperUserPwd",
                       [&](Form& f) { user.click(dynamic_cast<frmSuperUserPwd&>(f).cmdCancel); });
    co.expectMsg("The super user's password has not been given.\nThe program ends.");
    co.start(false);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(MainWindow().Loaded());
}

TEST_F(Users, SuperUserLogin) {
    // Capitals make an ordinary name; the company has no user yet.
    dialogs.expectMsg("Not even a single user been defined yet now.!");
    dialogs.expectMsg(kNotCorrect);
    LogIn("WQ", kSuperPassword);
    EXPECT_EQ(dialogs.lastBox().Title, "Login message");
    // Two boxes came up, and this is the earlier one. The titles differ in a single capital:
    // "Login Message" for the missing users, "Login message" for the refusal.
    EXPECT_EQ(dialogs.boxes()[dialogs.boxes().size() - 2].Title, "Login Message");

    dialogs.expectMsg(kNotCorrect);
    LogIn("wq", "owner#1");
    EXPECT_EQ(Ctx().intUserId, 0);

    // The super user may type spaces around both name and password. The name is then shown as
    // typed, which is why the greeting and the status bar carry " wq " with its spaces. Ordinary
    // names get no such allowance: "Anil " is refused in the next test.
    dialogs.expectMsg("Welcome  wq ");
    LogIn(" wq ", std::string(" ") + kSuperPassword);
    EXPECT_EQ(dialogs.lastBox().Title, "Login success.");
    // The super user's id is -1, nobody logged in is 0, and an ordinary user has the UserId of the
    // UserMst row, counted from 1.
    EXPECT_EQ(Ctx().intUserId, -1);
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User:  wq ");
    EXPECT_FALSE(Get<frmLoginKest>("frmLoginKest").Loaded());
    for (Control* c : MainWindow().Controls()) {
        if (c->Kind() == ControlKind::Menu || c->Kind() == ControlKind::Toolbar) {
            EXPECT_TRUE(c->Visible() && c->Enabled()) << c->Name();
        }
    }
}

TEST_F(Users, UserLoginTakesItsRightsAndAFailedLoginDropsThem) {
    LogInAsSuperUser();
    AddUser("Anil", "Pw 1");
    AddUser("Ravi", "ravi");
    EXPECT_EQ(Count("S1.sdb", "select count(*) from UserMst where UserId = 1 and UserName = 'Anil'"), 1);
    Get<frmUserMaster>("frmUserMaster").Unload();
    // Anil is user 1 and gets this single row. Ravi, user 2, is left without any, so the two
    // logins below show a granted menu and an ungranted one.
    Grant(1, "mnuChPWD1");

    user.menu(Item("mnuLogIn"));
    dialogs.expectMsg(kNotCorrect);
    LogIn("Anil ", "Pw 1");  // names compare exactly
    // The super user was still logged in when the login window was reopened. The failed attempt
    // puts the id to 0 and does not fall back to the former -1.
    EXPECT_EQ(Ctx().intUserId, 0);
    // The super user's menus do not survive the failed login.
    EXPECT_FALSE(Item("mnuChPWD1").Enabled());
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User: Not log in");

    dialogs.expectMsg("Welcome Anil");
    LogIn("Anil", "Pw 1");
    EXPECT_EQ(Ctx().intUserId, 1);
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User: Anil");
    EXPECT_TRUE(Item("mnuChPWD1").Visible() && Item("mnuChPWD1").Enabled());
    EXPECT_TRUE(MainWindow().Toolbar1.Visible());
    EXPECT_FALSE(MainWindow().Toolbar1.Enabled());
    // Anil's one row is for mnuChPWD1, so Exit is open to a user without a right of its own. The
    // toolbar above behaves otherwise: it is shown but stays disabled.
    EXPECT_TRUE(Item("mnuExit").Enabled());
    EXPECT_FALSE(MainWindow().StatusBar1.Visible());

    // Without any row: every rights item visible and disabled.
    user.menu(Item("mnuLogIn"));
    dialogs.expectMsg("Welcome Ravi");
    LogIn("Ravi", "ravi");
    EXPECT_EQ(Ctx().intUserId, 2);
    EXPECT_TRUE(Item("mnuChPWD1").Visible());
    EXPECT_FALSE(Item("mnuChPWD1").Enabled());
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User: Ravi");

    // Choosing a company again drops the rights too.
    user.menu(Item("mnuLogIn"));
    Get<frmLoginKest>("frmLoginKest").Unload();
    ChooseYear("O1");
    EXPECT_EQ(Ctx().intUserId, 0);
}

TEST_F(Users, RightsOnAWindowOfMenus) {
    Get<frmLoginKest>("frmLoginKest").Unload();
    // A small window with three levels of menus, so that the rights can be tested apart from the
    // main window. Each submenu takes its parent in its constructor, so a parent has to be
    // declared before its children.
    struct Menus : Form {
        Menus() : Form("Menus") {}
        KV_CONTROL(MenuItem, mnuEnt0, "&Entries");
        MenuItem mnuSalEnt1{mnuEnt0, "mnuSalEnt1", "&Sales Entries"};
        MenuItem mnuSO2{mnuSalEnt1, "mnuSO2", "Sales &Order"};
        MenuItem mnuSE2{mnuSalEnt1, "mnuSE2", "Sales &Enquiry"};
        MenuItem mnuPurEnt1{mnuEnt0, "mnuPurEnt1", "&Purchase Entries"};
        MenuItem mnuPO2{mnuPurEnt1, "mnuPO2", "Purchase &Order"};
    };
    auto w = New<Menus>();
    Grant(5, "mnuSalEnt1");
    Grant(5, "mnuSO2");
    // The parent is hidden while its child mnuPO2 is granted, to show which of the two wins.
    Grant(5, "mnuPurEnt1", "0");
    Grant(5, "mnuPO2");
    // User 5 has rights rows but was never added as a user; the rows alone decide here. They cover
    // a granted parent with a granted child, a child without a row, and a refused parent over a
    // granted child.
    ApplyUserRights(5, "Kestravon 2.3.2", Ctx().cnSec, *w, 1);
    EXPECT_TRUE(w->mnuSO2.Enabled());
    // Enabled() is the item's own flag, while EffectiveEnabled() also depends on the menus above
    // it. It holds here because mnuSalEnt1 is granted as well.
    EXPECT_TRUE(w->mnuSO2.EffectiveEnabled());
    EXPECT_TRUE(w->mnuSE2.Visible());  // no row: visible, disabled
    EXPECT_FALSE(w->mnuSE2.Enabled());
    EXPECT_FALSE(w->mnuPurEnt1.Visible());
    // The child keeps its own visible flag, so showing the parent again would bring it back
    // without touching the child.
    EXPECT_TRUE(w->mnuPO2.Visible());
    EXPECT_FALSE(w->mnuPO2.EffectiveVisible());  // the hidden parent takes it along
    EXPECT_TRUE(w->mnuEnt0.Enabled());           // top menus are not rights items
}

TEST_F(Users, RightsTree) {
    // The mark before a letter is dropped and trailing spaces are kept. In the second caption "&&"
    // disappears whole and leaves two spaces, while the "&" that stands before a space remains.
    EXPECT_EQ(RightsCaption("&Main  "), "Main  ");
    EXPECT_EQ(RightsCaption("Sales && Cash & Memo"), "Sales  Cash & Memo");
    LogInAsSuperUser();
    AddUser("Anil", "Pw 1");
    Get<frmUserMaster>("frmUserMaster").Unload();

    // A row gives the menu's name, its parent's name and its caption. The names become the node
    // keys of the tree, which is how the checks below find their nodes.
    std::vector<MenuEntry> table = {
        {"mnuMain0", "", "&Main  ", "", ""},
        {"mnuLogIn", "mnuMain0", "Log &In", "", ""},
        {"mnuEnt0", "", "&Entries", "", ""},
        {"mnuSalEnt1", "mnuEnt0", "&Sales Entries", "", ""},
        {"mnuPurEnt1", "mnuEnt0", "&Purchase Entries", "", ""},
        {"mnuStk1", "mnuEnt0", "Stoc&k", "", ""},
        {"mnuOpStkPrty1", "mnuStk1", "Opening Stock Party", "", ""},
        {"mnuOpStkVend2", "mnuOpStkPrty1", "Opening Stock With Vendor", "", ""},
    };
    const char* const sales[] = {"mnuSO2", "mnuSQ2", "mnuSB2", "mnuSC2", "mnuSD2",
                                 "mnuSE2", "mnuSF2", "mnuSG2", "mnuSH2"};
    const char* const purchase[] = {"mnuPO2", "mnuPQ2", "mnuPB2", "mnuPC2"};
    std::vector<std::string> names;
    for (auto n : sales) names.push_back(n);
    for (auto n : purchase) names.push_back(n);
    // The entries follow their menus.
    std::vector<MenuEntry> ordered;
    for (const auto& e : table) {
        ordered.push_back(e);
        // names holds the nine sales entries at 0 to 8 and the four purchase entries at 9 to 12.
        // So mnuSalEnt1 takes the range 0 to 9, mnuPurEnt1 takes 9 to 13, and for the other menus
        // the range is not used.
        const std::size_t from = e.name == "mnuSalEnt1" ? 0 : 9,
                          to = e.name == "mnuSalEnt1" ? 9 : names.size();
        if (e.name == "mnuSalEnt1" || e.name == "mnuPurEnt1")
            for (std::size_t i = from; i < to; ++i) ordered.push_back({names[i], e.name, names[i], "", ""});
    }

    auto& f = Get<UserMngKest>("UserMngKest");
    // Set before the window is shown. The form keeps a pointer and no copy, so ordered has to live
    // as long as the tree may be built from it, which includes the later clicks on cmdShow.
    f.menuTable = &ordered;
    user.show(f);
    EXPECT_FALSE(f.cmdSave.Enabled());
    dialogs.expectMsg("Select User ");
    user.click(f.cmdShow);
    user.choose(f.cmbUser, "Anil");
    user.choose(f.cmbModule, 0);
    user.click(f.cmdShow);
    auto& nodes = f.tvwMenu.Nodes;
    // The sum is the root "M", two top menus, three menus under Entries, nine sales entries, four
    // purchase entries and the two nested stock menus: 21 in all.
    EXPECT_EQ(nodes.Count(), 1 + 2 + 3 + 9 + 4 + 2);  // no node for Log In
    EXPECT_EQ(nodes("mnuMain0").Text(), "Main  ");
    EXPECT_EQ(nodes("mnuOpStkVend2").Parent()->Key(), "mnuOpStkPrty1");
    // The tag is the cleaned caption of the top menu, however deep the node lies: from
    // mnuOpStkVend2 it goes up through mnuOpStkPrty1 and mnuStk1 to mnuEnt0, "Entries".
    EXPECT_EQ(nodes("mnuOpStkVend2").Tag(), "Entries");

    user.check(nodes("mnuPurEnt1"));
    for (auto n : purchase) EXPECT_TRUE(nodes(n).Checked()) << n;
    // Unlike mnuPurEnt1 just before, mnuSalEnt1 does not take its entries along at this point, so
    // a tick on a menu must not be assumed to reach its children in each state of the tree.
    user.check(nodes("mnuSalEnt1"));
    EXPECT_FALSE(nodes("mnuSO2").Checked());
    EXPECT_TRUE(nodes("mnuEnt0").Checked());
    // Clearing a node clears what lies below it, yet its parent, the root "M", stays ticked.
    user.check(nodes("mnuEnt0"), false);
    EXPECT_FALSE(nodes("mnuPO2").Checked());
    EXPECT_FALSE(nodes("mnuSalEnt1").Checked());
    EXPECT_TRUE(nodes("M").Checked());
    // Ticked afresh, mnuEnt0 fills its whole branch, down to the deepest stock menu, but leaves
    // its neighbour mnuMain0 alone.
    user.check(nodes("mnuEnt0"));
    EXPECT_TRUE(nodes("mnuSO2").Checked());
    EXPECT_TRUE(nodes("mnuOpStkVend2").Checked());
    EXPECT_FALSE(nodes("mnuMain0").Checked());
    user.check(nodes("M"), false);
    EXPECT_FALSE(nodes("mnuSO2").Checked());

    // Only Sales Order: its ancestors come along.
    user.check(nodes("mnuSO2"));
    dialogs.expectMsg("Rights saved.");
    user.click(f.cmdSave);
    // Opens a connection of its own on each call, so it reports what is stored in the file and not
    // what the form holds. The order by UserRightsId makes the string show the order of writing as
    // well: a menu comes before the entries under it.
    auto rows = [&] {
        db::Connection cn;
        cn.Open(co.folder / "S1.sdb");
        db::Recordset rs;
        rs.Open(
            cn,
            "select MenuName from UserRights where UserId = 1 and NewId = 1 and SecCd = 'Kestravon 2.3.2' "
            "and MdlName = SecCd and Rights = '1' order by UserRightsId");
        std::string s;
        for (; !rs.Eof(); rs.MoveNext()) s += rs[0].ToString() + " ";
        return s;
    };
    EXPECT_EQ(rows(), "M mnuEnt0 mnuSalEnt1 mnuSO2 ");

    // A save that fails keeps the rights it was to replace.
    {
        db::Connection cn;
        cn.Open(co.folder / "S1.sdb");
        // The trigger refuses mnuPO2 alone, so the save fails part way, after it has begun to
        // replace the old rights. The old four rows can then survive only if the whole save is
        // undone. The connection ends with this block, before the form writes.
        cn.Execute(
            "CREATE TRIGGER NoPO BEFORE INSERT ON UserRights WHEN NEW.MenuName = 'mnuPO2' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // Showing the tree again loads the stored rights, so mnuSO2 is ticked before anything new is
    // added.
    user.click(f.cmdShow);
    EXPECT_TRUE(nodes("mnuSO2").Checked());
    EXPECT_TRUE(f.txtNewPass.Text().empty());
    user.check(nodes("mnuPurEnt1"));
    dialogs.expectMsgContaining("refused");
    user.click(f.cmdSave);
    EXPECT_EQ(rows(), "M mnuEnt0 mnuSalEnt1 mnuSO2 ");

    // A key that cannot be had: one box, shown after the rollback, and nothing written.
    co.exec(TestCompany::kSec, "DROP TRIGGER NoPO");
    co.exec(TestCompany::kSec, "DROP TABLE KeyMarks");
    user.click(f.cmdCancel);
    user.choose(f.cmbUser, "Anil");
    user.choose(f.cmbModule, 0);
    user.click(f.cmdShow);
    user.check(nodes("mnuPurEnt1"));
    const auto before = dialogs.boxes().size();
    dialogs.expectMsgContaining(testing_support::MissingTableWords("KeyMarks"));
    user.click(f.cmdSave);
    EXPECT_EQ(dialogs.boxes().size(), before + 1);
    EXPECT_EQ(rows(), "M mnuEnt0 mnuSalEnt1 mnuSO2 ");
}

// Another desk holds the security file: the user is not added and the one
// lock notice says why.
TEST_F(Users, UserEntryMeetingAnotherDesksLockShowsTheOneNotice) {
    LogInAsSuperUser();
    auto& list = Get<frmUserMaster>("frmUserMaster");
    dialogs.expectMsg("There is no record in the User master");
    user.show(list);
    dialogs.onModal("frmUserEntry", [&](Form& f) {
        auto& e = dynamic_cast<frmUserEntry&>(f);
        user.type(e.txtName, "Anil");
        user.type(e.txtPass, "Pw 1");
        user.type(e.txtConf, "Pw 1");
        // The lock is taken after the fields are filled, so it is the save that meets it.
        testing_support::AnotherDesk otherDesk(co, TestCompany::kSec, &e.cnSecure);
        user.click(e.cmdSave);
        // Released before Cancel, because closing the entry window makes the list read UserMst
        // again from the very file that was held.
        otherDesk.release();
        EXPECT_EQ(dialogs.lastBox().Title, "Help message - Save bill after some time");
        dialogs.expectMsg("There is no record in the User master");  // the list again, still empty
        user.click(e.cmdCancel);
    });
    user.click(list.cmdNew);
    EXPECT_EQ(Count("S1.sdb", "select count(*) from UserMst"), 0);
}

TEST_F(Users, LogOut) {
    // With the login window closed and nobody logged in, Log Out has nothing to end and says so
    // without asking.
    Get<frmLoginKest>("frmLoginKest").Unload();
    dialogs.expectMsg("Nobody is logged in");
    user.menu(Item("mnuLogOut"));

    user.menu(Item("mnuLogIn"));
    LogInAsSuperUser();
    user.show(Get<frmSecOpts>("frmSecOpts"));
    // Two boxes for one click: the question comes first, and after the Yes the open window is
    // found and listed, which calls the log out off. User, company and menus are then checked to
    // be as before.
    dialogs.expectMsg("Are you sure you want to log out?", vbYes);
    dialogs.expectMsgContaining("Security System Options\n");
    user.menu(Item("mnuLogOut"));
    EXPECT_EQ(dialogs.lastBox().Title, "Some forms are opened.");
    EXPECT_EQ(Ctx().intUserId, -1);
    EXPECT_EQ(Ctx().intNewId, 1);
    EXPECT_TRUE(Item("mnuChPWD1").Enabled());

    Get<frmSecOpts>("frmSecOpts").Unload();
    dialogs.expectMsg("Are you sure you want to log out?", vbNo);
    user.menu(Item("mnuLogOut"));
    EXPECT_EQ(Ctx().intUserId, -1);
    dialogs.expectMsg("Are you sure you want to log out?", vbYes);
    user.menu(Item("mnuLogOut"));
    EXPECT_EQ(Ctx().intUserId, 0);
    // A log out drops the chosen company and year along with the user, and the first status panel
    // is emptied. The user panel then ends in a full stop, which the text after a failed login
    // does not have.
    EXPECT_EQ(Ctx().intNewId, 0);
    EXPECT_EQ(Ctx().intOldId, 0);
    EXPECT_FALSE(Item("mnuChPWD1").Enabled());
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User: Not log in.");
    EXPECT_EQ(MainWindow().StatusBar2.Panels(1).Text, "");
}

TEST_F(Users, EditDeletePassword) {
    LogInAsSuperUser();
    // A new company's password is blank.
    EXPECT_TRUE(AskPassword(""));
    dialogs.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    EXPECT_FALSE(AskPassword("x"));
    EXPECT_EQ(dialogs.lastBox().Title, "Pass ward not correct.");

    auto& f = co.open<frmChnPwdEdt>();
    EXPECT_TRUE(f.txtUserName.Locked());
    user.type(f.txtOldPass, "x");
    dialogs.expectMsg("Old password is incorrect.\nPasswords are case sensitive.");
    user.click(f.cmdSave);
    f.txtOldPass.SetText("");
    // The new password has 18 characters and the confirmation 17. They agree in the first fifteen,
    // yet the box reports a difference: the comparison is made on the full text, before the
    // password is shortened for storing.
    user.type(f.txtNewPass, "Secret123456789XYZ");
    user.type(f.txtConfPass, "Secret123456789XY");
    dialogs.expectMsg("New Password and Confirm New Password are not same.");
    user.click(f.cmdSave);
    // Checks that some limit is set on the box, not how large it is.
    EXPECT_FALSE(f.txtNewPass.MaxLength() == 0);
    f.txtConfPass.SetText("");
    user.type(f.txtConfPass, "Secret123456789XYZ");
    dialogs.expectMsg("Edit/Delete Passward has been changed successfully.");
    user.click(f.cmdSave);
    EXPECT_FALSE(f.Loaded());

    EXPECT_TRUE(AskPassword("Secret123456789"));  // the first fifteen characters
    // The shortening applies when the password is set and not when it is asked for. All 18
    // characters are therefore refused although they were typed as the new password, and so are
    // the fifteen with a space after them.
    dialogs.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    EXPECT_FALSE(AskPassword("Secret123456789XYZ"));
    dialogs.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    EXPECT_FALSE(AskPassword("Secret123456789 "));
    EXPECT_EQ(Count("ZQSYSDB.MDB", "select count(*) from NewMst where NewRes2 = ''"), 1);

    // A damaged row refuses, the blank entry included.
    ExecSys("Update NewMst set EdtDelPass = 'Secret123456789'");
    dialogs.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    EXPECT_FALSE(AskPassword("Secret123456789"));
    // NULL does not count as the blank password of a new company, so a blank entry is refused too.
    ExecSys("Update NewMst set EdtDelPass = NULL");
    dialogs.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    EXPECT_FALSE(AskPassword(""));
}

TEST_F(Users, OwnPasswordChange) {
    Get<frmLoginKest>("frmLoginKest").Unload();
    dialogs.expectMsg("No user has been log on currently.");
    // The window can be asked for with nobody logged in, but it shows the message and does not
    // stay loaded.
    user.show(Get<frmChangePwd>("frmChangePwd"));
    EXPECT_FALSE(Get<frmChangePwd>("frmChangePwd").Loaded());

    user.menu(Item("mnuLogIn"));
    LogInAsSuperUser();
    user.menu(Item("mnuChPWD1"));
    auto& f = Get<frmChangePwd>("frmChangePwd");
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(f.txtUserName.Text(), "wq");
    EXPECT_EQ(f.txtOldPass.PasswordChar(), "*");
    user.type(f.txtOldPass, "owner#1");
    dialogs.expectMsg("Old password is incorrect.\nPasswords are case sensitive.");
    user.click(f.cmdSave);
    EXPECT_EQ(f.ActiveControl(), &f.txtOldPass);
    f.txtOldPass.SetText("");
    // For the super user the spaces around the passwords do not count: the old one passes with a
    // space after it, "New Pass " equals its confirmation "New Pass", and the login below takes
    // "New Pass".
    user.type(f.txtOldPass, std::string(kSuperPassword) + " ");
    user.type(f.txtNewPass, "New Pass ");
    user.type(f.txtConfPass, "New Pass");
    dialogs.expectMsg("Your password has been changed.");
    user.click(f.cmdSave);

    // The next login takes the new password.
    user.menu(Item("mnuLogIn"));
    dialogs.expectMsg(kNotCorrect);
    LogIn("wq", kSuperPassword);
    dialogs.expectMsg("Welcome wq");
    LogIn("wq", "New Pass");

    // A user's own password, as typed.
    AddUser("Anil", "Pw 1");
    Get<frmUserMaster>("frmUserMaster").Unload();
    user.menu(Item("mnuLogIn"));
    dialogs.expectMsg("Welcome Anil");
    LogIn("Anil", "Pw 1");
    Grant(1, "mnuChPWD1");
    auto& g = co.open<frmChangePwd>();
    EXPECT_EQ(g.txtUserName.Text(), "Anil");
    EXPECT_TRUE(g.txtUserName.Locked());
    // An ordinary user's password is compared with its spaces, so "Pw 1 " is wrong where the super
    // user's trailing space was accepted.
    user.type(g.txtOldPass, "Pw 1 ");
    dialogs.expectMsg("Old password is incorrect.\nPasswords are case sensitive.");
    user.click(g.cmdSave);
    EXPECT_EQ(dialogs.lastBox().Title, "Change Password");
    g.txtOldPass.SetText("");
    user.type(g.txtOldPass, "Pw 1");
    user.type(g.txtNewPass, "Pw 2");
    user.type(g.txtConfPass, "Pw 2");
    dialogs.expectMsg("Your password has been changed.");
    user.click(g.cmdSave);
    user.menu(Item("mnuLogIn"));
    dialogs.expectMsg("Welcome Anil");
    LogIn("Anil", "Pw 2");
}

// Another desk holds the installation file: the password stays as it was and
// the one lock notice says why (after the file's own wait for the lock).
TEST_F(Users, PasswordChangeMeetingAnotherDesksLockShowsTheOneNotice) {
    LogInAsSuperUser();
    user.menu(Item("mnuChPWD1"));
    auto& f = Get<frmChangePwd>("frmChangePwd");
    user.type(f.txtOldPass, kSuperPassword);
    user.type(f.txtNewPass, "New Pass");
    user.type(f.txtConfPass, "New Pass");
    testing_support::AnotherDesk otherDesk(co, TestCompany::kSys, nullptr);
    user.click(f.cmdSave);
    // Released before the login below, which has to read the super user's password from this same
    // file.
    otherDesk.release();
    EXPECT_EQ(dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_TRUE(f.Visible());
    user.menu(Item("mnuLogIn"));
    dialogs.expectMsg("Welcome wq");
    // A login with the old password is the proof that the failed change stored nothing.
    LogIn("wq", kSuperPassword);
}

TEST_F(Users, UserEntryRules) {
    LogInAsSuperUser();
    AddUser("Anil", "");
    auto& list = Get<frmUserMaster>("frmUserMaster");
    ASSERT_EQ(list.lvwUsers.ListItems.Count(), 1);
    EXPECT_EQ(list.lvwUsers.ListItems(1).SubItems(1), "Anil");
    dialogs.onModal("frmUserEntry", [&](Form& f) {
        auto& e = dynamic_cast<frmUserEntry&>(f);
        dialogs.expectMsg("Enter User Name.");
        user.click(e.cmdSave);
        // The test for a name already in use ignores capitals and outer spaces, so " anil " meets
        // "Anil". The login is stricter and compares names exactly.
        user.type(e.txtName, " anil ");
        dialogs.expectMsg("User Name already exist");
        // Called directly for its result: the box shown on leaving the name field stops the click,
        // so cmdSave is never pressed and the refused name is emptied.
        EXPECT_FALSE(input::Click(e.cmdSave));  // leaving the name box checks it
        EXPECT_EQ(e.txtName.Text(), "");
        // The apostrophe is dropped from the name while it is typed.
        user.type(e.txtName, "Ra'vi");
        EXPECT_EQ(e.txtName.Text(), "Ravi");
        user.type(e.txtPass, "a");
        user.type(e.txtConf, "b");
        dialogs.expectMsg("The Passward does not match the Confirm Passward, please reenter.");
        // The mismatch leaves the window open, so it has to be cancelled for the click on cmdNew
        // to return.
        user.click(e.cmdSave);
        user.click(e.cmdCancel);
    });
    user.click(list.cmdNew);
    EXPECT_EQ(list.lvwUsers.ListItems.Count(), 1);

    // An edit shows no password and keeps it when the boxes stay empty.
    const auto hash = [&] {
        db::Connection cn;
        cn.Open(co.folder / "S1.sdb");
        db::Recordset rs;
        rs.Open(cn, "select UserPass from UserMst where UserId = 1");
        return rs[0].ToString();
    };
    const std::string before = hash();
    user.pick(list.lvwUsers.ListItems(1));
    dialogs.onModal("frmUserEntry", [&](Form& f) {
        auto& e = dynamic_cast<frmUserEntry&>(f);
        EXPECT_EQ(e.txtName.Text(), "Anil");
        EXPECT_EQ(e.txtPass.Text(), "");
        user.type(e.txtSName, "AN");
        dialogs.expectMsg("User Entry Saved.");
        user.click(e.cmdSave);
    });
    user.click(list.cmdEdit);
    EXPECT_EQ(hash(), before);
    EXPECT_EQ(list.lvwUsers.ListItems(1).SubItems(2), "AN");

    // Empty password: accepted, and it logs in with an empty entry.
    list.Unload();
    user.menu(Item("mnuLogIn"));
    dialogs.expectMsg("Welcome Anil");
    LogIn("Anil", "");
}

TEST_F(Users, NoPasswordIsStoredInTheClear) {
    LogInAsSuperUser();
    AddUser("Anil", "UserSecret");
    Get<frmUserMaster>("frmUserMaster").Unload();
    // A new company's edit and delete password is blank, so the old password box is left empty.
    auto& f = co.open<frmChnPwdEdt>();
    user.type(f.txtNewPass, "EditSecret");
    user.type(f.txtConfPass, "EditSecret");
    dialogs.expectMsg("Edit/Delete Passward has been changed successfully.");
    user.click(f.cmdSave);

    struct Source {
        const char* file;
        const char* table;
    };
    // Goes through each column of each row of the three tables and looks for the secrets as parts
    // of the text. A column added later is covered without a change here.
    for (const Source s : {Source{"ZQSYSDB.MDB", "ZQCompSettings"}, Source{"ZQSYSDB.MDB", "NewMst"},
                           Source{"S1.sdb", "UserMst"}}) {
        db::Connection cn;
        cn.Open(co.folder / s.file);
        db::Recordset rs;
        rs.Open(cn, std::string("select * from ") + s.table);
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i)
                for (const char* secret : {kSuperPassword, "UserSecret", "EditSecret"})
                    EXPECT_EQ(rs[i].ToString().find(secret), std::string::npos)
                        << s.table << "." << rs.FieldName(i);
    }
}

TEST_F(Users, CompanyEdit) {
    LogInAsSuperUser();
    // Two columns get values that the edit must carry through unchanged. The leading spaces in
    // NewRes2 would show if the text were trimmed on the way.
    ExecSys("Update NewMst set NewRes1 = '0123', NewRes2 = '               01'");
    // The lambda is called on the spot, so before is the stored text itself, read before the form
    // can write.
    const auto before = [&] {
        db::Connection cn;
        cn.Open(co.folder / "ZQSYSDB.MDB");
        db::Recordset rs;
        rs.Open(cn, "select EdtDelPass from NewMst");
        return rs[0].ToString();
    }();
    auto& f = co.open<frmCompEditADM>();
    EXPECT_EQ(f.txtName.Text(), "Shree Metals");
    f.txtName.SetText("");
    EXPECT_FALSE(f.cmdsave.Enabled());
    user.type(f.txtName, "Shree Metal Works");
    user.type(f.txtCity, "Pune");
    user.click(f.cmdsave);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(
        Count("ZQSYSDB.MDB",
              "select count(*) from NewMst where NewName = 'Shree Metal Works' and NewCity = 'Pune' and "
              "NewRes1 = '0123' and NewRes2 = '               01' and EdtDelPass = '" +
                  before + "'"),
        1);
    // The edited company is the open one, so the new name has to reach the working context and the
    // status bar at once and not at the next choice of a company.
    EXPECT_EQ(Ctx().strCompName, "Shree Metal Works");
    EXPECT_EQ(MainWindow().StatusBar2.Panels(1).Text, "Shree Metal Works");
}

TEST_F(Users, DeletingAYearAndACompany) {
    LogInAsSuperUser();
    // A second year and a second company without years.
    ExecSys(
        "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values "
        "(2, 1, '2005-04-01', '2006-03-31', 'T12.sdb'), (3, 1, '2006-04-01', '2007-03-31', "
        "'../ZQSYSDB.MDB')");
    ExecSys("Insert into NewMst (NewId, NewName) values (2, 'Alpha')");
    // Gives year 2 a real file, so that its removal, and its survival when the deletion is
    // refused, can be seen on disk.
    db::CopyDatabase(co.folder / "ZQDATF.MDB", co.folder / "T12.sdb");

    auto& f = co.open<frmDelCmpKest>();
    // Two companies and three years. The keys are "N" with the company's id and "O" with the
    // year's id; the company without years has a node too.
    EXPECT_EQ(f.TvwNewOld.Nodes.Count(), 5);
    dialogs.expectMsg("Please select Company / year to delete.");
    user.click(f.cmdDelete);

    // The open year: its connection is closed before its file goes.
    user.pick(f.TvwNewOld.Nodes("O1"));
    dialogs.expectMsg("Are you sure to delete the Company / Year.", vbNo);
    user.click(f.cmdDelete);
    EXPECT_TRUE(db::DatabaseExists(co.folder / "T11.sdb"));
    dialogs.expectMsg("Are you sure to delete the Company / Year.", vbYes);
    dialogs.expectMsg("Company / Year Deleted.");
    user.click(f.cmdDelete);
    EXPECT_EQ(dialogs.lastBox().Title, "Information");
    EXPECT_FALSE(f.Loaded());
    EXPECT_FALSE(db::DatabaseExists(co.folder / "T11.sdb"));
    EXPECT_EQ(Count("ZQSYSDB.MDB", "select count(*) from OldMst where OldId = 1"), 0);
    // Deleting the open year leaves nothing to work in, so the transaction connection is closed
    // and both the user and the company are dropped from the context.
    EXPECT_FALSE(Ctx().cnTrn.IsOpen());
    EXPECT_EQ(Ctx().intUserId, 0);
    EXPECT_EQ(Ctx().intNewId, 0);
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User: Not log in.");

    // The whole company: a year whose stored name is no year file of it stops
    // the deletion before anything goes.
    auto& g = co.open<frmDelCmpKest>();
    EXPECT_EQ(g.TvwNewOld.Nodes.Count(), 4);
    user.pick(g.TvwNewOld.Nodes("N1"));
    dialogs.expectMsg("Are you sure to delete the Company / Year.", vbYes);
    dialogs.expectMsgContaining("The year's file name '../ZQSYSDB.MDB' is not a year file of the company.");
    user.click(g.cmdDelete);
    // Year 2 has a proper name and a file, yet it is kept: the names of all the years are checked
    // before the first file or row is removed.
    EXPECT_TRUE(db::DatabaseExists(co.folder / "T12.sdb"));
    EXPECT_EQ(Count("ZQSYSDB.MDB", "select count(*) from OldMst"), 2);

    // Then its rows go, with its year files and its fixed-name files.
    ExecSys("Delete from OldMst where OldId = 3");
    // The refusal left the window open with company 1 still picked, so the second attempt needs no
    // new choice.
    dialogs.expectMsg("Are you sure to delete the Company / Year.", vbYes);
    dialogs.expectMsg("Company / Year Deleted.");
    user.click(g.cmdDelete);
    // One year file and six files named after the company's id, 1. The installation file stays,
    // and so does the row of company 2.
    for (const char* file : {"T12.sdb", "M1.sdb", "F1.sdb", "X1.sdb", "S1.sdb", "P1.sdb", "AT1.sdb"})
        EXPECT_FALSE(db::DatabaseExists(co.folder / file)) << file;
    EXPECT_TRUE(db::DatabaseExists(co.folder / "ZQSYSDB.MDB"));
    EXPECT_EQ(Count("ZQSYSDB.MDB", "select count(*) from OldMst"), 0);
    EXPECT_EQ(Count("ZQSYSDB.MDB", "select count(*) from NewMst"), 1);
}

TEST_F(Users, SecurityOptionsOpenTheChosenWindow) {
    LogInAsSuperUser();
    auto& f = co.open<frmSecOpts>();
    user.click(f.optEdtDel);
    user.click(f.cmdNext);
    // The options window closes itself when the chosen one opens. Left open, it would stand in the
    // way of a log out, as the LogOut test shows.
    EXPECT_FALSE(f.Loaded());
    EXPECT_TRUE(Get<frmChnPwdEdt>("frmChnPwdEdt").Visible());
}
