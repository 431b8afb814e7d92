// The whole first start of an installation through the Qt front end, as its
// administrator walks it: the super user's password, the first company, its
// choice and the login, a user with his rights, the company edited, a second
// company, the first deleted and created again; the toolbar is photographed on
// the way.
#include <functional>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/StartProgram.h"
#include "data/DeliveredFiles.h"
#include "desktop/render/FormView.h"
#include "desktop/render/QtPlatform.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Input.h"
#include "shell/Passwords.h"
#include "shell/UserMngKest.h"
#include "shell/WorkingContext.h"
#include "shell/frmCompEditADM.h"
#include "shell/frmCompInfo.h"
#include "shell/frmDelCmpKest.h"
#include "shell/frmLoginKest.h"
#include "shell/frmSecOpts.h"
#include "shell/frmSelAccKest.h"
#include "shell/frmSuperUserPwd.h"
#include "shell/frmUserMaster.h"
#include "tests/desktop/QtDrive.h"
#include "tests/support/TempFolder.h"

using namespace ui;
using namespace testing_support;

namespace {

KV_QT_TEST_APP();

// The documents and masters the toolbar stands for, where no area has
// registered its own window yet.
class StandIn : public Form {
public:
    explicit StandIn(std::string name) : Form(name) { SetCaption(std::move(name)); }
};

long long Count(const std::filesystem::path& file, const std::string& sql) {
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    rs.Open(cn, sql);
    return rs[0].ToLong();
}

class FirstStart : public ::testing::Test {
protected:
    FirstStart() {
        platform.SetQuitWithMainWindow(false);
        for (const char* name : {"frmActMst", "FrmProductMaster", "frmRecVchrWP", "frmPayVchrWP", "frmJVWP",
                                 "frmDCSale", "frmGRNNonRet", "frmSales165", "frmPur170EX"})
            if (!IsFormRegistered(name))
                RegisterForm(name, [name] { return std::make_shared<StandIn>(name); });
        UseFastPasswordHashing(true);
    }
    ~FirstStart() override { app::EndProgram(); }

    QWidget* W(const Control& c) const { return platform.View(*c.Parent())->WidgetOf(c); }
    QWidget* Window(const Form& f) const { return platform.View(f)->Window(); }
    QMainWindow* Main() const { return qobject_cast<QMainWindow*>(Window(*MDIForm())); }

    // A menu item of the main window by its caption, chosen as a user does.
    void Menu(const QString& caption) {
        for (QAction* a : Main()->findChildren<QAction*>()) {
            if (a->text().section('\t', 0, 0) != caption) continue;
            ASSERT_TRUE(a->isVisible() && a->isEnabled()) << caption.toStdString();
            a->trigger();
            Settle();
            return;
        }
        FAIL() << "no menu item " << caption.toStdString();
    }
    QToolButton* ToolButton(const QString& text) {
        auto* bar = Main()->findChild<QToolBar*>();
        for (QAction* a : bar->actions())
            if (a->text() == text) return qobject_cast<QToolButton*>(bar->widgetForAction(a));
        return nullptr;
    }
    QString Panel(int i) { return Main()->statusBar()->findChildren<QLabel*>()[i - 1]->text(); }
    void TypeInto(const Control& c, const std::string& text) {
        ClickOn(W(c));
        Type(text);
    }
    void CreateCompany(const std::string& name) {
        auto& comp = Get<frmCompInfo>("frmCompInfo");
        ASSERT_TRUE(comp.Visible());
        TypeInto(comp.txtName, name);
        ClickOn(W(comp.cmdsave));
        ASSERT_FALSE(comp.Loaded());
    }
    // A new installation started: the super user's password set and the first company created.
    void StartWithTheFirstCompany() {
        data::EnsureDeliveredFiles(folder.path());
        WhenModal([this](QWidget*) {
            auto& pwd = dynamic_cast<frmSuperUserPwd&>(*ActiveForm());
            TypeInto(pwd.txtPassword, "Owner#1");
            TypeInto(pwd.txtConfirm, "Owner#1");
            ClickOn(W(pwd.cmdOK));
        });
        app::StartProgram(folder.path());
        Settle();
        CreateCompany("Shree Metals");
    }
    void ChooseTheOnlyYear() {
        Menu("&Select Company");
        auto& chooser = Get<frmSelAccKest>("frmSelAccKest");
        ASSERT_TRUE(chooser.Visible());
        auto* tree = static_cast<QTreeWidget*>(W(chooser.TvwNewOld));
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        tree->expandItem(tree->topLevelItem(0));
        Settle();
        ClickOn(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)->child(0)).center());
        ClickOn(W(chooser.cmdOK));
    }
    void LogIn(const std::string& name, const std::string& password) {
        auto& login = Get<frmLoginKest>("frmLoginKest");
        ASSERT_TRUE(login.Visible());
        TypeInto(login.txtUserName, name);
        TypeInto(login.txtPassword, password);
        Box welcome;
        Answer(welcome, QMessageBox::Ok);
        ClickOn(W(login.cmdOK));
        EXPECT_EQ(welcome.text.toStdString(), "Welcome " + name);
    }
    void SecurityWindow(OptionButton frmSecOpts::*option) {
        Menu("Sec&urity");
        auto& opts = Get<frmSecOpts>("frmSecOpts");
        ClickOn(W(opts.*option));
        ClickOn(W(opts.cmdNext));
    }

    struct Reset {
        ~Reset() {
            ResetForms();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } reset;
    desktop::QtPlatform platform;
    TempFolder folder;
};

}  // namespace

TEST_F(FirstStart, FromThePasswordToTheCompanyCreatedAgain) {
    StartWithTheFirstCompany();

    // Before any login the toolbar is there but cannot be used.
    auto* bar = Main()->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    // The bar is drawn afresh whenever its buttons change: each look finds the button again.
    const auto receipt = [this] { return ToolButton("Receipt"); };
    ASSERT_NE(receipt(), nullptr);
    EXPECT_FALSE(receipt()->isEnabled());
    Screenshot(Main(), "first-start-toolbar-before-login");

    ChooseTheOnlyYear();
    LogIn("wq", "Owner#1");
    EXPECT_EQ(Panel(1), "Shree Metals");
    EXPECT_TRUE(receipt()->isEnabled());
    QStringList buttons;
    for (QAction* a : bar->actions())
        if (a->isVisible() && !a->isSeparator()) buttons << a->text();
    EXPECT_EQ(buttons, (QStringList{"Sales Invoice", "Purchase Bill", "GDN - Sales", "GRN", "Receipt",
                                    "Payment", "Journal", "Accounts", "Products"}));
    Screenshot(Main(), "first-start-toolbar-logged-in");
    // The ampersand of "Profit & Loss" reaches Qt doubled: shown as itself, no access mark.
    QStringList pnl;
    for (QAction* a : Main()->findChildren<QAction*>())
        if (a->text().startsWith("Profit")) pnl << a->text();
    EXPECT_EQ(pnl, QStringList{"Profit && Loss Account"});
    // A company is open: the button does nothing.
    ClickOn(receipt());
    EXPECT_EQ(LoadedForms().size(), 1u);

    // A user, then his rights.
    Box none;
    Answer(none, QMessageBox::Ok);
    SecurityWindow(&frmSecOpts::optUserMst);
    EXPECT_EQ(none.text, "There is no record in the User master");
    auto& users = Get<frmUserMaster>("frmUserMaster");
    ASSERT_TRUE(users.Visible());
    WhenModal([this](QWidget*) {
        auto& entry = dynamic_cast<frmUserEntry&>(*ActiveForm());
        TypeInto(entry.txtName, "Anil");
        TypeInto(entry.txtPass, "Pw1");
        TypeInto(entry.txtConf, "Pw1");
        Box saved;
        Answer(saved, QMessageBox::Ok);
        ClickOn(W(entry.cmdSave));
        EXPECT_EQ(saved.text, "User Entry Saved.");
    });
    ClickOn(W(users.cmdNew));
    ASSERT_EQ(users.lvwUsers.ListItems.Count(), 1);
    Screenshot(Window(users), "first-start-user-list");
    ClickOn(W(users.cmdClose));

    SecurityWindow(&frmSecOpts::optUserRights);
    auto& rights = Get<UserMngKest>("UserMngKest");
    ASSERT_TRUE(rights.Visible());
    ASSERT_TRUE(input::Choose(rights.cmbUser, 0));
    ASSERT_TRUE(input::Choose(rights.cmbModule, 0));
    ClickOn(W(rights.cmdShow));
    ASSERT_TRUE(input::CheckNode(rights.tvwMenu.Nodes("mnuRctVchr2"), true));
    Box saved;
    Answer(saved, QMessageBox::Ok);
    ClickOn(W(rights.cmdSave));
    EXPECT_EQ(saved.text, "Rights saved.");
    Screenshot(Window(rights), "first-start-rights");
    ClickOn(W(rights.cmdExit));
    EXPECT_EQ(Count(folder / "S1.sdb",
                    "select count(*) from UserRights where UserId = 1 and MenuName in ('M', 'mnuEnt0', "
                    "'mnuActEnt1', 'mnuRctVchr2')"),
              4);

    // The company's heading.
    Menu("&Edit Company Information");
    auto& edit = Get<frmCompEditADM>("frmCompEditADM");
    ASSERT_TRUE(edit.Visible());
    TypeInto(edit.txtCity, "Pune");
    ClickOn(W(edit.cmdsave));
    EXPECT_FALSE(edit.Loaded());
    EXPECT_EQ(Ctx().strCompCity, "Pune");

    // A second company leaves none chosen: a toolbar button asks for one.
    Menu("&Add New Company");
    CreateCompany("Second Co");
    EXPECT_EQ(Ctx().intNewId, 0);
    Box notice;
    Answer(notice, QMessageBox::Ok);
    ClickOn(receipt());
    EXPECT_EQ(notice.text, "Please select the company then proceed.");
    EXPECT_EQ(notice.title, "Informative message.");
    EXPECT_EQ(notice.icon, QMessageBox::Information);

    // The first company deleted: its files go and its user is logged off.
    Menu("&Remove Company Or Year");
    auto& del = Get<frmDelCmpKest>("frmDelCmpKest");
    auto* tree = static_cast<QTreeWidget*>(W(del.TvwNewOld));
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == "Shree Metals") first = tree->topLevelItem(i);
    ASSERT_NE(first, nullptr);
    ClickOn(tree->viewport(), tree->visualItemRect(first).center());
    Box sure, deleted;
    AnswerInTurn({{&sure, QMessageBox::Yes}, {&deleted, QMessageBox::Ok}});
    ClickOn(W(del.cmdDelete));
    EXPECT_EQ(sure.text, "Are you sure to delete the Company / Year.");
    EXPECT_EQ(deleted.text, "Company / Year Deleted.");
    for (const char* file : {"M1.sdb", "S1.sdb", "X1.sdb", "F1.sdb", "T11.sdb"})
        EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
    EXPECT_EQ(Panel(3), "User: Not log in.");
    EXPECT_FALSE(receipt()->isEnabled());
    Screenshot(Main(), "first-start-after-deletion");

    // And created again: nothing of the deleted one comes back.
    ChooseTheOnlyYear();
    LogIn("wq", "Owner#1");
    Menu("&Add New Company");
    CreateCompany("Shree Metals");
    EXPECT_EQ(Count(folder / "ZQSYSDB.MDB", "select count(*) from NewMst where NewName = 'Shree Metals'"), 1);
    EXPECT_EQ(Count(folder / "S3.sdb", "select count(*) from UserMst"), 0);
    EXPECT_EQ(Count(folder / "S3.sdb", "select count(*) from UserRights"), 0);
    Screenshot(Main(), "first-start-created-again");
}

// At the main window's first size every caption of the sales bill and the
// purchase invoice can be read: no button, box or label is narrower than its text.
TEST_F(FirstStart, TheDocumentWindowsCaptionsFitTheMainWindow) {
    StartWithTheFirstCompany();
    ChooseTheOnlyYear();
    LogIn("wq", "Owner#1");
    // The smallest main window the windows are made for, as a user may size it.
    Main()->setWindowState(Qt::WindowNoState);
    Main()->setGeometry(0, 0, 1024, 720);
    Settle();
    ASSERT_EQ(Main()->width(), 1024);
    const auto plain = [](QString text) {
        return text.replace("&&", "\x01").remove('&').replace('\x01', '&');
    };
    const std::pair<const char*, std::function<void()>> windows[] = {
        {"frmSales165", [this] { Menu("Sales Invoice &Labour Charges"); }},
        {"frmPur170EX", [] { input::Run([] { GetForm("frmPur170EX").Show(); }); }}};
    for (const auto& [form, open] : windows) {
        open();
        Settle();
        Form* doc = nullptr;
        for (Form* f : LoadedForms())
            if (f->Name() == form) doc = f;
        ASSERT_NE(doc, nullptr) << form;
        QWidget* window = Window(*doc);
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(window) || b->text().isEmpty()) continue;
            // A push button's text needs its margins; a box or option its mark too.
            const int need = qobject_cast<QPushButton*>(b)
                                 ? b->fontMetrics().horizontalAdvance(plain(b->text())) + 8
                                 : b->sizeHint().width();
            EXPECT_GE(b->width(), need) << form << ": " << b->text().toStdString();
        }
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(window) || l->text().isEmpty() || l->wordWrap()) continue;
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(plain(l->text())))
                << form << ": " << l->text().toStdString();
        }
        // A row too wide for the window lays its controls over each other.
        std::vector<QWidget*> placed;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                 qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractScrollArea*>(w);
            bool inner = false;
            for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
                inner = inner || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
                        qobject_cast<QAbstractScrollArea*>(p);
            if (control && !inner && w->isVisibleTo(window)) placed.push_back(w);
        }
        for (QWidget* a : placed) {
            const bool captioned = qobject_cast<QLabel*>(a) || qobject_cast<QAbstractButton*>(a);
            const QRect ra(a->mapTo(window, QPoint()), a->size());
            for (QWidget* b : placed)
                if (captioned && a != b && ra.intersects(QRect(b->mapTo(window, QPoint()), b->size())))
                    ADD_FAILURE() << form << ": " << a->property("text").toString().toStdString() << " under "
                                  << b->metaObject()->className() << " "
                                  << b->property("text").toString().toStdString();
        }
        Screenshot(window, (std::string(form) + "-at-1024").c_str());
    }
}
