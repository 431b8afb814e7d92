// The Qt front end under Qt's offscreen platform: the sample windows and the
// main window drawn from their models, typed into and clicked as a user does,
// with screenshots under the build folder.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "tests/desktop/QtDrive.h"
#include "tests/desktop/QtTestApp.h"

#include "SampleForms.h"
#include "app/StartProgram.h"
#include "data/DeliveredFiles.h"
#include "desktop/render/Convert.h"
#include "desktop/render/FormView.h"
#include "desktop/render/QtPlatform.h"
#include "frmSampleDoc.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmCompInfo.h"
#include "shell/frmLoginKest.h"
#include "shell/frmSelAccKest.h"
#include "shell/frmSuperUserPwd.h"
#include "tests/support/TempFolder.h"

using namespace ui;
using desktop::ShownText;

namespace {

// Shows forms through the Qt platform, finds the widget that stands for a control, sends it real
// mouse and key events, and then compares the form's model with what Qt shows. Small forms defined
// here cover single layout or event cases; sample forms and the program's own windows cover the
// rest. The fixture owns the platform, a watchdog for unanswered windows and the cleanup of the
// forms. Grids and lists are redrawn after an event has ended, so tests settle the event queue
// before they read them. Handlers for modal windows must be armed before the action that opens the
// window, because that action does not return until the window closes.
KV_QT_TEST_APP();
using namespace testing_support;

// Tabs, a checked tree and list, a progress bar and a toolbar.
class frmKinds : public Form {
public:
    frmKinds() : Form("frmKinds") {
        using namespace layout;
        SetLayout(Column({Tabbed(tabs, {Column({Fill(tvw)}), Column({Fill(lvw), Fill(prg)})})}));
        // The three callbacks write into one list, so a test can check both which control reported
        // and in what order. Ticking "Cash", ticking "Bolt" and pressing the button leaves C, B,
        // open.
        tvw.NodeCheck = [this](ui::Node& n) { checked.push_back(n.Key()); };
        lvw.ItemCheck = [this](ListItem& i) { checked.push_back(i.Key()); };
        tbr.ButtonClick = [this](const Toolbar::Button& b) { checked.push_back(b.Key); };
    }
    KV_CONTROL(TabStrip, tabs);
    KV_CONTROL(TreeView, tvw);
    KV_CONTROL(ListView, lvw);
    KV_CONTROL(ProgressBar, prg);
    KV_CONTROL(Toolbar, tbr);
    std::vector<std::string> checked;

protected:
    void Form_Load() override {
        tabs.AddTab("&Groups");
        tabs.AddTab("&Items");
        tvw.SetCheckboxes(true);
        tvw.Nodes.Add("R", "Assets");
        // Hangs "Cash" under the node keyed "R", so the widget tree has one top-level item with
        // one child. Expanding the parent lets a test check that the expanded state reaches the
        // widget as well.
        tvw.Nodes.Add("R", tvwChild, "C", "Cash");
        tvw.Nodes("R").SetExpanded(true);
        lvw.SetCheckboxes(true);
        lvw.ColumnHeaders.Add("Name");
        lvw.ListItems.Add("Bolt", "B");
        tbr.AddButton("open", "Open");
    }
};

// A list whose choice fills a combo, as a settings window picks the forms of a document.
class frmListFills : public Form {
public:
    frmListFills() : Form("frmListFills") {
        using namespace layout;
        SetLayout(Row({Fill(lst), Item(cbo)}));
        // Rebuilds the combo with one entry more than the chosen index. Choosing "Purchase", index
        // 1, gives "Purchase 0" and "Purchase 1" with item data 40 and 41. Clearing first keeps
        // entries of the previous choice from piling up.
        lst.Click = [this] {
            cbo.Clear();
            for (int i = 0; i <= lst.ListIndex(); ++i) {
                cbo.AddItem(lst.Text() + " " + std::to_string(i));
                cbo.SetItemData(cbo.NewIndex(), 40 + i);
            }
            cbo.SetText({});
        };
    }
    KV_CONTROL(ListBox, lst);
    KV_CONTROL(ComboBox, cbo);

protected:
    void Form_Load() override {
        lst.AddItem("Sales");
        lst.AddItem("Purchase");
        // A choice made by code runs Click as well: the combo test finds one entry in the combo as
        // soon as the window has shown, before the user has clicked.
        lst.SetListIndex(0);
    }
};

// A list whose columns are wider than a default list, in a window of no size of its own.
class frmWideList : public Form {
public:
    frmWideList() : Form("frmWideList") {
        using namespace layout;
        SetLayout(Column({Fill(lvw), Buttons({Item(cmdClose)})}));
        cmdClose.Click = [this] { Unload(); };
    }
    KV_CONTROL(ListView, lvw);
    KV_CONTROL(CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override {
        lvw.SetView(lvwReport);
        // The widths add up to 5300 + 5 × 1000 = 10300. At 15 twips to a pixel, as on a 96 dpi
        // screen, that is about 686 pixels, which clears the 650 the screen test asks for. The
        // "PrdId" column added next has width 0 and adds nothing.
        for (const char* h : {"Product", "Unit", "Bal Stock", "Min level", "Dificit", "Max level"})
            lvw.ColumnHeaders.Add(h, std::string_view(h) == "Product" ? 5300 : 1000);
        lvw.ColumnHeaders.Add("PrdId", 0);
        lvw.ListItems.Add("Flat bar");
    }
};

// A window sized wider and taller than any screen, placed left of it, as a
// window centred on a smaller main window would be.
class frmHuge : public Form {
public:
    frmHuge() : Form("frmHuge") {
        using namespace layout;
        SetLayout(Column({Fill(lvw)}));
        // Position and size both have to be corrected for this window to fit. Moving the left edge
        // from -1500 to 0 alone would still leave a width of 30000 twips, 2000 pixels at 96 dpi.
        Move(-1500, 0, 30000, 16000);
    }
    KV_CONTROL(ListView, lvw);
};

// A footer of totals wider than its window, as an order's: a caption and its
// figure for each total.
class frmTotals : public Form {
public:
    frmTotals() : Form("frmTotals") {
        using namespace layout;
        // The row starts empty and takes its children in a loop, so the number of caption and
        // figure pairs follows kTotals. The row must be complete before it goes into SetLayout,
        // which is given the finished tree.
        layout::Node fields = Row({});
        for (int i = 0; i < kTotals; ++i) fields.children.push_back(Field(caption(i), total(i)));
        SetLayout(Column({Fill(lvw), fields}));
        // Even positions get "Excise Duty" and odd ones "Total Amount", so captions of different
        // widths stand side by side. The 6000 twips set next are 400 pixels at 96 dpi, to be
        // shared by eight captions and eight figures.
        for (int i = 0; i < kTotals; ++i) caption(i).SetCaption(i % 2 ? "Total Amount" : "Excise Duty");
        Move(0, 0, 6000, 3000);
    }
    // Sizes both label arrays and bounds the loops here and in the totals test. Changing it
    // changes all of them together. The constructor may use it above its declaration because
    // member function bodies see the whole class.
    static constexpr int kTotals = 8;
    KV_CONTROL(ListView, lvw);
    KV_CONTROL(ControlArray<Label>, caption, kTotals);
    KV_CONTROL(ControlArray<Label>, total, kTotals);
};

// Gives each test a fresh platform and leaves no forms behind. Members are destroyed in reverse
// order of declaration: the watchdog goes first, then the platform with its views, and the reset
// object last, which releases the forms. Reordering the members changes that sequence.
class Desktop : public ::testing::Test {
protected:
    Desktop() {
        // A box nobody answers would wait for ever: it fails the test instead.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            // Runs every two seconds, also inside a modal window's own event loop. A window is
            // closed when two ticks in a row find it active, so it gets between two and four
            // seconds. One that opens half a second after a tick is noted 1.5 seconds later and
            // closed two seconds after that.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal == lastModal) {
                ADD_FAILURE() << "Unanswered window: " << modal->windowTitle().toStdString() << " "
                              << (qobject_cast<QMessageBox*>(modal)
                                      ? qobject_cast<QMessageBox*>(modal)->text().toStdString()
                                      : "");
                // Closing the window ends its nested loop, so the blocked call in the test returns
                // and the test finishes with the failure already recorded.
                modal->close();
            }
            // Also stores null when no modal window is active, so a later window starts its count
            // afresh.
            lastModal = modal;
        });
        watchdog.start(2000);
        // One QApplication serves all tests of this program, and several of them close the main
        // window. Quitting along with it would reach beyond the test that closed it.
        platform.SetQuitWithMainWindow(false);
        // Registers the forms that tests fetch by name through Get. The other forms defined here
        // are made directly with New and need no entry.
        RegisterForm("frmSample", [] { return std::make_shared<frmSample>(); });
        RegisterForm("frmSamplePick", [] { return std::make_shared<frmSamplePick>(); });
        RegisterForm("frmListFills", [] { return std::make_shared<frmListFills>(); });
    }

    // Goes from the control to its parent form, to that form's view and to the widget. Returns
    // null while the form has no view. Callers cast the result to the Qt class that draws this
    // kind of control.
    QWidget* W(const Control& c) const {
        desktop::FormView* view = platform.View(*c.Parent());
        return view ? view->WidgetOf(c) : nullptr;
    }
    // The form must already have a view, since the result is dereferenced unchecked. Ask again
    // after a main window appears: a child form's window can change from a top-level widget to a
    // subwindow.
    QWidget* Window(const Form& f) const { return platform.View(f)->Window(); }

    // A program folder whose super user has a password, so that a start goes
    // straight to the main window.
    static void PrepareFolder(const std::filesystem::path& folder) {
        data::EnsureDeliveredFiles(folder);
        // Has to precede HashPassword, so that the stored hash is made with the fast setting.
        UseFastPasswordHashing(true);
        db::Connection sys;
        sys.Open(folder / "ZQSYSDB.MDB");
        sys.Execute("Update ZQCompSettings set UsPass = ?", {HashPassword("Owner#1")});
    }

    // A first start that creates one company, then the program closed again.
    void StartAndCreateACompany(const std::filesystem::path& folder) {
        // Uses fatal assertions, which return from this helper alone. The calling test runs on
        // after a failure here, so a failed company creation shows up first as a failure reported
        // from this function.
        PrepareFolder(folder);
        app::StartProgram(folder);
        Settle();
        auto& comp = Get<frmCompInfo>("frmCompInfo");
        ASSERT_TRUE(comp.Visible());
        ClickOn(W(comp.txtName));
        Type("Shree Metals");
        ClickOn(W(comp.cmdsave));
        ASSERT_FALSE(comp.Loaded());
        // Closes the main window as a user would before ending the program. The check that no form
        // is still loaded matters to the caller: its next start must build its windows anew
        // instead of finding old ones.
        input::Close(*MDIForm());
        app::EndProgram();
        Settle();
        ASSERT_TRUE(LoadedForms().empty());
    }

    // Shows the registered sample form as one input event, then settles so that its deferred grids
    // and lists are drawn. The reference points at the form held by the form registry, which the
    // fixture clears at the end of the test.
    frmSample& ShowSample() {
        auto& f = Get<frmSample>("frmSample");
        input::Run([&] { f.Show(); });
        Settle();
        return f;
    }

    // Forms go after the platform, so that no view outlives its form.
    struct Reset {
        // Runs after the platform has gone. Releasing the forms can leave objects waiting for
        // deletion, and sending the deferred deletes here clears them before the next test begins.
        ~Reset() {
            ResetForms();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } reset;
    desktop::QtPlatform platform;
    // Declared after the platform, so it is destroyed before it; its tick therefore cannot run
    // while the views are being torn down.
    QTimer watchdog;
    QWidget* lastModal = nullptr;
};

}  // namespace

TEST_F(Desktop, TypingGoesThroughTheWindowsKeyEventsAndCodeChangesShowAtOnce) {
    frmSample& f = ShowSample();
    QWidget* party = W(f.txtParty);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), party);

    Type("O'Neil");  // the window's KeyPress drops the apostrophe
    EXPECT_EQ(f.txtParty.Text(), "ONeil");
    EXPECT_EQ(ShownText(party), "ONeil");
    // Home and Shift+Right select just the first letter of "ONeil", so the typed J replaces the O
    // and gives "JNeil". This shows that the selection made in the widget is respected when the
    // key passes through the form.
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Type("J");
    EXPECT_EQ(ShownText(party), "JNeil");
    Key(Qt::Key_Return);  // Enter moves on as Tab does
    EXPECT_EQ(ActiveControl(), &f.txtQty);
    EXPECT_EQ(QApplication::focusWidget(), W(f.txtQty));
    Type("5");

    // These changes are made by code, outside any user event. Captions, enabled state, visibility
    // and dates are checked at once, while the new combo entry and the grid text are checked after
    // the settle further down.
    f.lblTotal.SetCaption("1,250.00");
    f.cmdSave.SetEnabled(false);
    f.chkTax.SetVisible(false);
    f.cboUnit.AddItem("Box");
    f.Fg.SetTextMatrix(1, 1, "Bolt");
    f.dtpDate.SetFormat(dtpCustom);
    f.dtpDate.SetCustomFormat("dd/MMM/yyyy");
    f.dtpDate.SetValue(kv::Date::FromYmd(2004, 3, 31));
    EXPECT_EQ(ShownText(W(f.lblTotal)), "1,250.00");
    EXPECT_FALSE(W(f.cmdSave)->isEnabled());
    EXPECT_TRUE(W(f.chkTax)->isHidden());
    EXPECT_EQ(ShownText(W(f.dtpDate)).toStdString(), f.dtpDate.DisplayText());
    EXPECT_EQ(ShownText(W(f.dtpDate)), "31/Mar/2004");
    f.dtpDate.SetCustomFormat("dd-MM-yyyy");
    EXPECT_EQ(ShownText(W(f.dtpDate)), "31-03-2004");
    Settle();  // grids and lists are drawn once the event has ended
    // The sample's three units and the added "Box" make four.
    EXPECT_EQ(static_cast<QComboBox*>(W(f.cboUnit))->count(), 4);
    auto* grid = static_cast<QTableWidget*>(W(f.Fg));
    EXPECT_EQ(grid->item(0, 0)->text(), "Bolt");  // row 1, col 1 under the fixed row and column
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text().trimmed(), "Qty");
    // Tests the one flag with a bit mask, because Qt's alignment value can also carry a vertical
    // flag and a plain comparison would then fail.
    EXPECT_TRUE(grid->horizontalHeaderItem(1)->textAlignment() & Qt::AlignRight);
    auto* docs = static_cast<QTreeWidget*>(W(f.lvwDocs));
    EXPECT_EQ(docs->topLevelItemCount(), 3);
    EXPECT_TRUE(docs->isColumnHidden(2));  // the hidden sort key

    // Clicks five pixels inside the left edge of the second header section. The position is asked
    // from the header, so the click still lands there when column widths change or the list is
    // scrolled.
    ClickOn(docs->header()->viewport(), QPoint(docs->header()->sectionViewportPosition(1) + 5, 5));
    Settle();
    EXPECT_EQ(docs->topLevelItem(0)->text(0), "2");  // sorted by the hidden date key
    Screenshot(Window(f), "sample-window");
}

TEST_F(Desktop, AComboFilledByAnotherControlsEventShowsItsNewItems) {
    auto& f = Get<frmListFills>("frmListFills");
    input::Run([&] { f.Show(); });
    Settle();
    auto* combo = static_cast<QComboBox*>(W(f.cbo));
    EXPECT_EQ(combo->count(), 1);
    auto* list = static_cast<QListWidget*>(W(f.lst));
    // Picks the second row, whose Click refills the combo. The combo gets no event of its own
    // here, so its widget must pick up the new entries from the model change.
    ClickOn(list->viewport(), list->visualItemRect(list->item(1)).center());
    Settle();
    EXPECT_EQ(f.cbo.ListCount(), 2);
    // Fatal, because the next check reads the entry at index 1, which exists only if the widget
    // has two.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "Purchase 1");
}

TEST_F(Desktop, AValidateThatCancelsKeepsTheFocusAgainstAClick) {
    frmSample& f = ShowSample();
    ClickOn(W(f.txtQty));
    Type("0");
    Box box;
    // Armed before the click, since the message box opens inside ClickOn and blocks it until
    // answered. The box record is captured by reference and must outlive the wait; the handler
    // stays armed until a modal window shows.
    Answer(box, QMessageBox::Ok);
    ClickOn(W(f.txtNote));
    EXPECT_EQ(box.text, "Quantity can not be zero.");
    EXPECT_EQ(box.title, "Validation Message");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(ActiveControl(), &f.txtQty);
    EXPECT_EQ(QApplication::focusWidget(), W(f.txtQty));

    // The first answer used up its handler, so the second attempt to leave, by Tab, needs one of
    // its own.
    Answer(box, QMessageBox::Ok);
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W(f.txtQty));

    ClickOn(W(f.cmdCancel));  // takes no part in validation
    EXPECT_EQ(f.intCancels, 1);
    EXPECT_EQ(QApplication::focusWidget(), W(f.cmdCancel));
}

TEST_F(Desktop, AClickIntoAFullOneCharacterBoxLetsTypingReplaceIt) {
    frmSample& f = ShowSample();
    // The box holds one character and is already full. The typed 5 can get in only if the click
    // leaves the old text selected; a bare caret would leave no room for it.
    f.txtNote.SetMaxLength(1);
    f.txtNote.SetText("2");
    ClickOn(W(f.txtNote));
    EXPECT_EQ(ActiveControl(), &f.txtNote);
    Type("5");
    EXPECT_EQ(f.txtNote.Text(), "5");
    EXPECT_EQ(ShownText(W(f.txtNote)), "5");
}

// An access key is drawn as a line under its letter at least as wide as an
// average letter, also under a narrow one such as the "l" of "C&lose": what a
// caption with the key draws more than the same caption without it is that line.
TEST_F(Desktop, EveryAccessKeyIsUnderlinedVisibly) {
    frmSample& f = ShowSample();
    // Pairs a widget with a function that sets its caption through the form's model, so the three
    // control kinds run through the same comparison. The two captions differ only in the
    // ampersand.
    struct Case {
        const char* name;
        QWidget* widget;
        std::function<void(const char*)> caption;
        const char *with, *without;
    };
    const Case cases[] = {
        {"button", W(f.cmdCancel), [&](const char* t) { f.cmdCancel.SetCaption(t); }, "C&lose", "Close"},
        {"check box", W(f.chkTax), [&](const char* t) { f.chkTax.SetCaption(t); }, "&Include", "Include"},
        {"field label", W(f.lblParty), [&](const char* t) { f.lblParty.SetCaption(t); }, "Fi&le", "File"},
    };
    QRect buttonLine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.caption(c.without);
        Settle();
        // Both pictures are taken of the same widget in the same state, so the caption is the one
        // thing that changes between them. Equal sizes are asserted before the pixel loop, which
        // reads both images at the same coordinates.
        const QImage plain = c.widget->grab().toImage();
        c.caption(c.with);
        Settle();
        const QImage keyed = c.widget->grab().toImage();
        ASSERT_EQ(plain.size(), keyed.size());
        // Grows into the bounding rectangle of the differing pixels; uniting an empty rectangle
        // with a pixel gives that pixel. A shifted glyph would stretch it well past the height of
        // two allowed below, so the check also catches text that moves when the key is added.
        QRect line;
        for (int y = 0; y < keyed.height(); ++y)
            for (int x = 0; x < keyed.width(); ++x)
                if (keyed.pixel(x, y) != plain.pixel(x, y)) line |= QRect(x, y, 1, 1);
        ASSERT_FALSE(line.isEmpty()) << "no access key drawn";
        EXPECT_LE(line.height(), 2);
        EXPECT_GE(line.width(), QFontMetrics(c.widget->font()).averageCharWidth());
        if (c.widget == W(f.cmdCancel)) buttonLine = line;
    }
    // Under the letter: the button's caption stands in its middle.
    const QFontMetrics fm(W(f.cmdCancel)->font());
    // Adds the margin left of the centred text, the width of "C" and half the "l". With a button
    // 100 wide, "Close" 40, "C" 9 and "l" 4, the letter's middle is at 30 + 9 + 2 = 41. Three
    // pixels either way are allowed for rounding and style.
    const int letter = (W(f.cmdCancel)->width() - fm.horizontalAdvance("Close")) / 2 +
                       fm.horizontalAdvance("C") + fm.horizontalAdvance('l') / 2;
    EXPECT_NEAR(buttonLine.center().x(), letter, 3);
}

TEST_F(Desktop, AComboOpensItsListWhenAskedAndTheGridsEditorSitsOverTheCell) {
    frmSample& f = ShowSample();
    ClickOn(W(f.txtQty));
    Type("5");
    Key(Qt::Key_Return);
    auto* combo = static_cast<QComboBox*>(W(f.cboUnit));
    // The window drops its list on focus (F4 from its GotFocus): the list shows under
    // the box, and the box keeps the keys.
    EXPECT_TRUE(f.cboUnit.DroppedDown());
    EXPECT_FALSE(combo->view()->isVisible());
    // There are two lists: this one, found by its object name, which leaves the keys with the box,
    // and the combo's own popup, reached through view(). The checks below must say which of the
    // two is visible.
    auto* dropped = Window(f)->findChild<QListWidget*>("kvDroppedList");
    ASSERT_NE(dropped, nullptr);
    ASSERT_TRUE(dropped->isVisible());
    EXPECT_EQ(dropped->count(), 3);
    // The dropped list's geometry is compared in screen coordinates, so the combo's last pixel row
    // is mapped to the screen first. The list may touch that row but not begin above it.
    EXPECT_GE(dropped->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height() - 1)).y());
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // Nothing is chosen yet, so the first Down takes row 0, "Kg". The three entries stand in the
    // order Kg, Nos, Mtr, which the row numbers below rely on.
    Key(Qt::Key_Down);
    EXPECT_EQ(f.cboUnit.Text(), "Kg");
    EXPECT_EQ(dropped->currentRow(), 0);
    // Esc closes the list alone: the window's cancel button is not pressed.
    input::Run([&] { f.cmdCancel.SetCancel(true); });
    // The cancel button was just made to answer Esc, so an Esc that got past the open list would
    // raise intCancels.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(dropped->isVisible());
    EXPECT_FALSE(f.cboUnit.DroppedDown());
    EXPECT_EQ(f.intCancels, 0);
    EXPECT_EQ(ActiveControl(), &f.cboUnit);
    input::Run([&] { f.cmdCancel.SetCancel(false); });
    // Back into the box: the list shows again, typing goes into the box and Enter takes
    // the item the list highlights.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    Key(Qt::Key_Tab);
    ASSERT_EQ(ActiveControl(), &f.cboUnit);
    EXPECT_TRUE(dropped->isVisible());
    // Home and Shift+End select the whole text, so "nos" replaces "Kg". The list highlights "Nos"
    // at row 1 without regard to case, while the box keeps the letters as typed until Enter takes
    // the highlighted entry.
    Key(Qt::Key_Home);
    Key(Qt::Key_End, Qt::ShiftModifier);
    Type("nos");
    EXPECT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(ShownText(combo), "nos");
    EXPECT_EQ(dropped->currentRow(), 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(dropped->currentRow(), 2);
    Key(Qt::Key_Return);
    EXPECT_EQ(f.cboUnit.Text(), "Mtr");
    EXPECT_EQ(ActiveControl(), &f.dtpDate);
    EXPECT_FALSE(dropped->isVisible());
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(dropped->isVisible());
    // Alt+Down shows the list; Enter takes the item it highlights: here the mouse moved on.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->view()->isVisible());
    // Sets the popup's current row directly, as hovering the mouse would. Enter must then take
    // this row, and the focus must move on to the date just as it did from the dropped list.
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    Key(Qt::Key_Return);
    EXPECT_EQ(f.cboUnit.Text(), "Mtr");
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(ActiveControl(), &f.dtpDate);
    EXPECT_EQ(combo->currentText(), "Mtr");
    Key(Qt::Key_Tab, Qt::ShiftModifier);  // back: F4 opens the list and a click chooses
    // The list opens as wide as its longest entry, wider than the box.
    const QString longest = "Purchase Invoice - Excise Trading, duty passed on to the buyer";
    input::Run([&] { f.cboUnit.AddItem(longest.toStdString()); });
    // The dropped list is already showing from the focus change. F4 replaces it with the combo's
    // own popup, so one list is visible and the other hidden.
    Key(Qt::Key_F4);
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_FALSE(dropped->isVisible());
    EXPECT_GT(combo->view()->width(), combo->width());
    // Measured on the viewport, not on the whole view, because frame and scroll bar take space
    // that the entry's text cannot use.
    EXPECT_GE(combo->view()->viewport()->width(),
              QFontMetrics(combo->view()->font()).horizontalAdvance(longest));
    ClickOn(combo->view()->viewport(), combo->view()->visualRect(combo->model()->index(2, 0)).center());
    EXPECT_EQ(f.cboUnit.ListIndex(), 2);
    EXPECT_EQ(f.unitClicks.back(), "Mtr");
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_FALSE(f.cboUnit.DroppedDown());

    auto* grid = static_cast<QTableWidget*>(W(f.Fg));
    ClickOn(grid->viewport(), grid->visualItemRect(grid->item(0, 0)).center());
    EXPECT_EQ(ActiveControl(), &f.Fg);
    // The first letter typed on the grid opens the editor over the cell and must not be lost: the
    // rest of the word goes into the editor, and Enter writes the complete "Bolt" back to the
    // cell.
    Type("B");
    QWidget* editor = W(f.txtGrid);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_TRUE(editor->geometry().contains(grid->visualItemRect(grid->item(0, 0)).center()));
    Screenshot(Window(f), "sample-grid-editor");
    Type("olt");
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid->item(0, 0)->text(), "Bolt");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentColumn(), 1);  // Enter moved right
}

TEST_F(Desktop, AModalPickerRunsItsOwnLoopUntilItCloses) {
    frmSample& f = ShowSample();
    // This handler runs inside the picker's own event loop, started by the click on cmdPick
    // further down. That click returns once cmdOk has closed the picker, so the picked number can
    // be read right after it.
    WhenModal([this](QWidget* w) {
        auto& pick = Get<frmSamplePick>("frmSamplePick");
        EXPECT_EQ(w, Window(pick));
        Screenshot(w, "sample-picker");
        auto* list = static_cast<QTreeWidget*>(W(pick.lvwItems));
        ClickOn(list->viewport(), list->visualItemRect(list->topLevelItem(1)).center());
        ClickOn(W(pick.cmdOk));
    });
    ClickOn(W(f.cmdPick));
    EXPECT_EQ(f.lngPicked, 12);  // "Nut"
    EXPECT_EQ(ActiveForm(), &f);
}

// Browse's folder dialog refuses a folder that is not there with a box of its
// own; that box gives the dialog back the keys, the folder typed next in the
// "Directory:" line is the one chosen (not the folder listed), and the window
// Browse was pressed in has the keys again.
TEST_F(Desktop, TheFolderDialogKeepsTheKeysPastItsOwnBoxAndGivesTheFolderTyped) {
    frmSample& f = ShowSample();
    QWidget* window = Window(f);
    // A precondition for the last check, which expects this same window to be active again once
    // the dialog has closed.
    ASSERT_EQ(QApplication::activeWindow(), window);
    TempFolder folder;
    const std::filesystem::path listed = folder / "backups", monday = listed / "monday";
    std::filesystem::create_directories(monday);
    QString refusal;
    QWidget* dialog = nullptr;
    QWidget* keysAfterBox = nullptr;
    WhenModal([&](QWidget* w) {
        dialog = w;
        // "fileNameEdit" is the name Qt's own file dialog gives its input line. Without that line
        // the dialog is closed, so that BrowseForFolder returns and the test can fail instead of
        // waiting.
        auto* line = w->findChild<QLineEdit*>("fileNameEdit");
        if (!line) {
            ADD_FAILURE() << "no Directory: line";
            w->close();
            return;
        }
        line->setFocus();
        QTest::keyClicks(line, "tuesday");
        // The dialog's box, answered once it shows over the dialog.
        auto* watch = new QTimer;
        watch->setInterval(5);
        // Answer would not do here: the first modal window it met would be the folder dialog
        // itself, which it would report as a failure and close. This watcher passes over the
        // dialog and waits for a message box above it.
        QObject::connect(watch, &QTimer::timeout, [watch, w, &refusal] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == w || !box->isVisible()) return;
            watch->stop();
            watch->deleteLater();
            refusal = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        watch->start();
        // Blocks until the watcher has answered the refusal. The active window read after the
        // settle is therefore the one that got the keys back from the box.
        QTest::keyClick(line, Qt::Key_Return);
        Settle();
        keysAfterBox = QApplication::activeWindow();
        // Selects the refused name so that "monday" replaces it. The name is relative to the
        // listed folder, so the expected result is backups/monday and not backups.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, "monday");
        QTest::keyClick(line, Qt::Key_Return);
    });
    // Blocks for as long as the dialog is open. The handler has filled the captured variables by
    // the time it returns.
    const std::string chosen = BrowseForFolder("BackUp Data To :", listed.string());
    Settle();
    EXPECT_TRUE(refusal.contains("Directory not found")) << refusal.toStdString();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(keysAfterBox, dialog);
    EXPECT_EQ(chosen, monday.string());
    EXPECT_EQ(QApplication::activeWindow(), window);
}

TEST_F(Desktop, TheMainWindowHoldsTheMenusStatusBarAndChildWindows) {
    testing_support::TempFolder folder;
    PrepareFolder(folder.path());
    app::StartProgram(folder.path());
    Settle();
    Form* main = MDIForm();
    ASSERT_NE(main, nullptr);
    auto* mw = qobject_cast<QMainWindow*>(Window(*main));
    ASSERT_NE(mw, nullptr);
    EXPECT_EQ(mw->windowTitle(), "Kestravon 2.3.2");
    QStringList menus;
    for (QAction* a : mw->menuBar()->actions()) menus << a->text();
    // Compares the raw captions, including ampersands and the two spaces after "&Main", in menu
    // bar order. The index of "&Window" in this list is used again below to find that menu.
    EXPECT_EQ(menus, (QStringList{"&Main  ", "&Entries", "&Reports", "M.&I.S.", "&Window", "A&dministration",
                                  "&Utilities", "&About"}));
    QMenu* mainMenu = mw->menuBar()->actions()[0]->menu();
    EXPECT_EQ(mainMenu->actions()[0]->text(), "Log &In\tCtrl+I");
    QAction* exitItem = nullptr;
    for (QAction* a : mainMenu->actions())
        if (a->text() == "E&xit\tCtrl+Q") exitItem = a;
    ASSERT_NE(exitItem, nullptr);
    QList<QLabel*> panels = mw->statusBar()->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 5);
    EXPECT_EQ(panels[2]->text(), "User: Not log in");
    EXPECT_GT(panels[0]->minimumWidth(), panels[3]->minimumWidth());

    auto child = New<frmSample>();
    // Must be set before the form is shown, so that it opens as a subwindow in the main window's
    // area and not as a window of its own.
    child->SetMDIChild(true);
    input::Run([&] { child->Show(); });
    Settle();
    auto* area = mw->findChild<QMdiArea*>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList()[0]->windowTitle(), "Sample entry");
    QMenu* windows = mw->menuBar()->actions()[menus.indexOf("&Window")]->menu();
    // Stands in for opening the Window menu: the signal brings its list of child windows up to
    // date without a popup that would have to be closed again.
    emit windows->aboutToShow();
    ASSERT_EQ(windows->actions().size(), 1);
    EXPECT_EQ(windows->actions()[0]->text(), "&1 Sample entry");
    EXPECT_TRUE(windows->actions()[0]->isChecked());
    Screenshot(mw, "main-window");

    // The shortcut works from inside a child window.
    EXPECT_EQ(QApplication::focusWidget(), W(child->txtParty));
    Box box;
    Answer(box, QMessageBox::No);
    // Answering No must leave the same main window in place, since mw and exitItem are used again
    // afterwards. The second round answers Yes through the menu item, and from then on those
    // pointers are no longer valid.
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(box.text, "Are you sure you want to Exit?");
    EXPECT_EQ(box.title, "Confirmation question.");
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(MDIForm(), main);

    Answer(box, QMessageBox::Yes);
    exitItem->trigger();
    EXPECT_EQ(MDIForm(), nullptr);
    EXPECT_TRUE(Ended());
    app::EndProgram();
}

// A new installation as its first user meets it: the super user's password,
// the first company, the choice of its year and the login.
TEST_F(Desktop, AFirstStartCreatesAndOpensTheFirstCompany) {
    testing_support::TempFolder folder;
    data::EnsureDeliveredFiles(folder.path());
    UseFastPasswordHashing(true);
    // Armed before the start, because StartProgram does not return while the super user's password
    // window is open. The password is typed twice and OK lets the start go on to the company
    // window.
    WhenModal([this](QWidget*) {
        auto& pwd = dynamic_cast<frmSuperUserPwd&>(*ActiveForm());
        ClickOn(W(pwd.txtPassword));
        Type("Owner#1");
        ClickOn(W(pwd.txtConfirm));
        Type("Owner#1");
        ClickOn(W(pwd.cmdOK));
    });
    app::StartProgram(folder.path());
    Settle();

    auto& comp = Get<frmCompInfo>("frmCompInfo");
    ASSERT_TRUE(comp.Visible());
    // A window of its own, owned by the main window and in front of it, with the keys.
    QWidget* main = Window(*MDIForm());
    QWidget* compWindow = Window(comp);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(compWindow->isWindow());
    // A widget has no window handle until its native window exists. The check guards the next
    // line, which compares the owner at that level, where the window system learns which window
    // stays in front.
    ASSERT_NE(compWindow->windowHandle(), nullptr);
    EXPECT_EQ(compWindow->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_EQ(ActiveForm(), &comp);
    EXPECT_EQ(QApplication::activeWindow(), compWindow);
    EXPECT_EQ(QApplication::focusWidget(), W(comp.txtName));
    Screenshot(Window(comp), "company-information");
    ClickOn(W(comp.txtName));
    Type("Shree Metals");
    ClickOn(W(comp.cmdsave));
    EXPECT_FALSE(comp.Loaded());
    EXPECT_TRUE(std::filesystem::exists(folder / "T11.sdb"));

    auto* mw = qobject_cast<QMainWindow*>(Window(*MDIForm()));
    ASSERT_NE(mw, nullptr);
    QAction* select = nullptr;
    for (QAction* a : mw->menuBar()->actions()[0]->menu()->actions())
        if (a->text() == "&Select Company") select = a;
    ASSERT_NE(select, nullptr);
    select->trigger();
    Settle();
    auto& chooser = Get<frmSelAccKest>("frmSelAccKest");
    ASSERT_TRUE(chooser.Visible());
    auto* tree = static_cast<QTreeWidget*>(W(chooser.TvwNewOld));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The tree shows companies with their years beneath them. The company must be expanded and the
    // queue settled before the year has a rectangle on screen to click.
    tree->expandItem(tree->topLevelItem(0));
    Settle();
    QTreeWidgetItem* year = tree->topLevelItem(0)->child(0);
    ASSERT_NE(year, nullptr);
    ClickOn(tree->viewport(), tree->visualItemRect(year).center());
    Screenshot(mw, "main-window-with-chooser");
    ClickOn(W(chooser.cmdOK));
    // The new company has a single year, so the current and the previous id are both 1.
    EXPECT_EQ(Ctx().intNewId, 1);
    EXPECT_EQ(Ctx().intOldId, 1);

    auto& login = Get<frmLoginKest>("frmLoginKest");
    ASSERT_TRUE(login.Visible());
    ClickOn(W(login.txtUserName));
    Type("wq");
    ClickOn(W(login.txtPassword));
    Type("Owner#1");
    Box welcome;
    // The greeting is a modal box shown from within the login's OK click, so its answer is armed
    // first. The login uses the password set in the first window of this start.
    Answer(welcome, QMessageBox::Ok);
    ClickOn(W(login.cmdOK));
    EXPECT_EQ(welcome.text, "Welcome wq");
    EXPECT_EQ(Ctx().intUserId, -1);
    QList<QLabel*> panels = mw->statusBar()->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 5);
    EXPECT_EQ(panels[0]->text(), "Shree Metals");
    EXPECT_EQ(panels[2]->text(), "User: wq");
    Screenshot(mw, "main-window-logged-in");
    app::EndProgram();
}

// A returning user finds the chooser inside the main window with the keys, and
// opens a year without the mouse.
TEST_F(Desktop, ASecondStartShowsTheChooserInsideTheMainWindowAndTheKeysOpenTheYear) {
    testing_support::TempFolder folder;
    StartAndCreateACompany(folder.path());
    app::StartProgram(folder.path());
    Settle();

    auto& chooser = Get<frmSelAccKest>("frmSelAccKest");
    ASSERT_TRUE(chooser.Visible());
    auto* mw = qobject_cast<QMainWindow*>(Window(*MDIForm()));
    ASSERT_NE(mw, nullptr);
    auto* area = mw->findChild<QMdiArea*>();
    // For a form inside the main window, its window is the Qt subwindow, hence the cast. The
    // window active for Qt remains the main window, as the checks below show.
    auto* sub = qobject_cast<QMdiSubWindow*>(Window(chooser));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), area);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle(), "Select Company");
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(ActiveForm(), &chooser);
    EXPECT_EQ(QApplication::activeWindow(), mw);
    EXPECT_EQ(QApplication::focusWidget(), W(chooser.TvwNewOld));
    Screenshot(mw, "main-window-at-second-start");

    // Key settles the queue after every press, so the expanded years are in place before the next
    // Down moves onto one of them.
    Key(Qt::Key_Down);    // the company
    Key(Qt::Key_Right);   // its years
    Key(Qt::Key_Down);    // the first year
    Key(Qt::Key_Return);  // on to OK
    Key(Qt::Key_Return);
    EXPECT_EQ(Ctx().intNewId, 1);
    EXPECT_EQ(Ctx().intOldId, 1);
    auto& login = Get<frmLoginKest>("frmLoginKest");
    ASSERT_TRUE(login.Visible());
    EXPECT_EQ(ActiveForm(), &login);
    EXPECT_EQ(area->activeSubWindow(), Window(login));
    EXPECT_EQ(QApplication::focusWidget(), W(login.txtUserName));
    app::EndProgram();
}

// The main window takes the whole screen; a window without a size of its own
// opens wide enough for its list's columns; no window opens off the screen or
// larger than it.
TEST_F(Desktop, WindowsOpenOnTheScreenAtTheWidthOfTheirColumns) {
    testing_support::TempFolder folder;
    PrepareFolder(folder.path());
    app::StartProgram(folder.path());
    Settle();
    QWidget* mw = Window(*MDIForm());
    const QRect screen = mw->screen()->availableGeometry();
    EXPECT_EQ(mw->frameGeometry(), screen);

    auto wide = New<frmWideList>();
    input::Run([&] { wide->Show(); });
    Settle();
    auto* list = static_cast<QTreeWidget*>(W(wide->lvw));
    // The header's length is the sum of its visible sections, so a viewport at least that wide
    // shows every column without scrolling.
    EXPECT_GE(list->viewport()->width(), list->header()->length()) << "every column is in view";
    EXPECT_GT(list->header()->length(), 650);

    auto huge = New<frmHuge>();
    input::Run([&] { huge->Show(); });
    Settle();
    // Takes the frame with title bar and borders, not just the content. Contained in the screen
    // means that the left edge, the top edge and the size have all been brought within it.
    const QRect frame = Window(*huge)->frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    Screenshot(Window(*wide), "wide-list");
    app::EndProgram();
}

TEST_F(Desktop, AChildWindowWiderThanTheAreaOpensWhollyInItWithoutScrollBars) {
    testing_support::TempFolder folder;
    PrepareFolder(folder.path());
    app::StartProgram(folder.path());
    Settle();
    auto* area = Window(*MDIForm())->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    using F = frmSampleDoc;
    auto f = New<F>();
    f->SetMDIChild(true);
    input::Run([&] {
        // The product column alone is made twice as wide as the area, so the window's natural
        // width cannot fit whatever the screen. It is set before the show, so that the opening
        // size has to deal with it.
        f->Fg.SetColWidth(F::colPrd, desktop::Twips(2 * area->viewport()->width()));
        f->Show();
    });
    Settle();
    QWidget* sub = Window(*f);
    // A subwindow's geometry is relative to the area's viewport, so the room is a rectangle of the
    // viewport's size starting at 0,0.
    const QRect room(QPoint(), area->viewport()->size());
    EXPECT_TRUE(room.contains(sub->geometry())) << sub->x() << "," << sub->y() << " " << sub->width() << "x"
                                                << sub->height() << " in " << room.width();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    app::EndProgram();
}

TEST_F(Desktop, AChildWindowShownBeforeTheMainWindowMovesIntoItsArea) {
    auto child = New<frmSample>();
    child->SetMDIChild(true);
    input::Run([&] { child->Show(); });
    Settle();
    EXPECT_TRUE(Window(*child)->isWindow());  // no main window to hold it yet

    testing_support::TempFolder folder;
    PrepareFolder(folder.path());
    app::StartProgram(folder.path());
    Settle();
    auto* mw = qobject_cast<QMainWindow*>(Window(*MDIForm()));
    ASSERT_NE(mw, nullptr);
    auto* area = mw->findChild<QMdiArea*>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList()[0];
    // The same form now answers with a subwindow where it had a top-level window before. The view
    // was moved and the form was not shown again.
    EXPECT_EQ(Window(*child), sub);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle(), "Sample entry");
    EXPECT_TRUE(Get<frmCompInfo>("frmCompInfo").Visible());

    ClickOn(W(child->txtParty));  // and it still takes clicks and keys
    Type("Bolt");
    EXPECT_EQ(ActiveForm(), child.get());
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(ShownText(W(child->txtParty)), "Bolt");
    app::EndProgram();
}

TEST_F(Desktop, ABoxOfTheMainWindowsLoadShowsOverTheMainWindow) {
    testing_support::TempFolder folder;
    PrepareFolder(folder.path());
    {
        db::Connection setup;
        setup.Open(folder / "Settings.mdb");
        // Leaves the setup database without the entries that the main window's load looks for, so
        // the load stops with a critical message.
        setup.Execute("Delete from Files where MdlId = 16");
    }
    QWidget* owner = nullptr;
    bool ownerShown = false;
    Box box;
    // Two watchers wait for the same box. This one is armed first and just reads the box's parent,
    // leaving it open; the one from Answer then closes it. The visibility is recorded on the spot,
    // since the main window does not outlast the failed start.
    WhenModal([&](QWidget* w) {
        owner = w->parentWidget();
        ownerShown = owner && owner->isVisible() && owner == platform.MainWindow();
    });
    Answer(box, QMessageBox::Ok);
    app::StartProgram(folder.path());
    Settle();
    EXPECT_EQ(box.title, "Critical message");
    EXPECT_TRUE(ownerShown);
    EXPECT_TRUE(Ended());
    app::EndProgram();
}

TEST_F(Desktop, TabsTreesListsBarsFollowTheModelAndTellItOfTheUsersTicks) {
    auto f = New<frmKinds>();
    input::Run([&] { f->Show(); });
    Settle();
    auto* tree = static_cast<QTreeWidget*>(W(f->tvw));
    auto* tabs = static_cast<QTabWidget*>(W(f->tabs));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* cash = tree->topLevelItem(0)->child(0);
    ASSERT_NE(cash, nullptr);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(tabs->tabText(1), "&Items");

    cash->setCheckState(0, Qt::Checked);  // as the user's click on the box
    EXPECT_TRUE(f->tvw.Nodes("C").Checked());
    // A tick changed by code must not come back as one made by the user: the final list of reports
    // holds "C" once, from the check above, and nothing for this change.
    f->tvw.Nodes("C").SetChecked(false);
    Settle();
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);

    // The list stands on the second tab, so it becomes visible only after this click. The tick
    // that follows is then made on a list the user could see.
    ClickOn(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(f->tabs.Tab(), 1);
    auto* list = static_cast<QTreeWidget*>(W(f->lvw));
    EXPECT_TRUE(list->isVisible());
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(f->lvw.ListItems("B").Checked());
    f->tabs.SetTab(0);
    EXPECT_EQ(tabs->currentIndex(), 0);

    f->prg.SetValue(50);
    // The widget counts in finer steps than the model: 50 in the model stands at 500 in the
    // widget, ten steps to one unit.
    EXPECT_EQ(static_cast<QProgressBar*>(W(f->prg))->value(), 500);
    auto* bar = static_cast<QToolBar*>(W(f->tbr));
    ASSERT_EQ(bar->actions().size(), 1);
    bar->actions()[0]->trigger();
    EXPECT_EQ(f->checked, (std::vector<std::string>{"C", "B", "open"}));
    Screenshot(Window(*f), "controls");
}

TEST_F(Desktop, ADocumentsLinesAreTypedThroughEditorsLaidOverTheGridsCells) {
    using F = frmSampleDoc;
    auto f = New<F>();
    input::Run([&] { f->Show(); });
    Settle();
    auto* grid = static_cast<QTableWidget*>(W(f->Fg));
    // The fixed row and column are the table's headers.
    auto item = [grid](int row, int col) { return grid->item(row - 1, col - 1); };
    // Model rows and columns count the fixed ones, so model cell (1, c) is table item (0, c - 1).
    // The item is looked up on every call, which keeps the position right after the grid has
    // scrolled or been refilled.
    auto centre = [grid, item](int row, int col) { return grid->visualItemRect(item(row, col)).center(); };
    EXPECT_EQ(grid->horizontalHeaderItem(F::colQty - 1)->text(), "Qty");
    EXPECT_FALSE(grid->isColumnHidden(F::colAmt - 1));

    ClickOn(grid->viewport(), centre(1, F::colPrd));
    Type("b");
    auto* combo = static_cast<QComboBox*>(W(f->cboPrd));
    EXPECT_TRUE(combo->isVisible());
    EXPECT_TRUE(combo->geometry().contains(centre(1, F::colPrd)));
    Type("olt");
    EXPECT_EQ(f->cboPrd.Text(), "bolt");
    // Enter replaces the typed "bolt" with the list's own spelling, "Bolt", hides the combo and
    // gives the keys back to the grid. The grid then has a second line ready, which the last
    // checks move to.
    Key(Qt::Key_Return);
    Settle();
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(item(1, F::colPrd)->text(), "Bolt");
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->rowCount(), 2);

    Type("4");
    Key(Qt::Key_Return);
    Type("12.5");
    auto* editor = static_cast<QLineEdit*>(W(f->txtGrid));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_TRUE(editor->geometry().contains(centre(1, F::colRate)));
    EXPECT_TRUE(editor->alignment() & Qt::AlignRight);
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(item(1, F::colRate)->text(), "12.50");
    // Quantity 4 at a rate of 12.5 gives 50.00. The amount is computed and not typed, so the
    // cursor goes from the rate past it to the delivery date.
    EXPECT_EQ(item(1, F::colAmt)->text(), "50.00");
    EXPECT_EQ(ShownText(W(f->lblTotal)), "50.00");
    EXPECT_EQ(grid->currentColumn(), F::colDel - 1);

    ClickOn(grid->viewport(), centre(1, F::colQty));
    Type("9");
    // Esc throws away the 9 and closes the editor, leaving the old quantity. The unchanged cancel
    // count shows that the key went no further than the editor.
    Key(Qt::Key_Escape);
    Settle();
    EXPECT_EQ(item(1, F::colQty)->text(), "4");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(f->intCancels, 0);

    Box box;
    Answer(box, QMessageBox::Ok);
    Type("0");
    // The refused 0 stays in the open editor with the keys, so Backspace and 3 correct it in
    // place. The amount then follows as 3 × 12.5 = 37.50.
    Key(Qt::Key_Return);
    EXPECT_EQ(box.text, "Quantity can not be zero.");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(ShownText(editor), "0");
    Screenshot(Window(*f), "sample-document-editor");
    Key(Qt::Key_Backspace);
    Type("3");
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(item(1, F::colAmt)->text(), "37.50");
    EXPECT_EQ(ShownText(W(f->lblTotal)), "37.50");

    Key(Qt::Key_Return);  // from the rate past the amount to the delivery date
    // A space opens the date picker over the cell with today's date in it. Enter takes that date
    // and, as this is the last column, moves to the product of the next line.
    Type(" ");
    QWidget* picker = W(f->dtpGrid);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->geometry().contains(centre(1, F::colDel)));
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(item(1, F::colDel)->text().toStdString(), kv::Date::Today().Format("dd-mm-yyyy"));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), F::colPrd - 1);
    Screenshot(Window(*f), "sample-document");
}

TEST_F(Desktop, ADateIsTypedSectionBySectionAndReachesTheFormWhenTheBoxIsLeft) {
    frmSample& f = ShowSample();
    input::Run([&] { f.dtpDate.SetValue(kv::Date::FromYmd(2024, 4, 1)); });
    input::Run([&] { f.dtpDate.SetFocus(); });
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), W(f.dtpDate));
    // Day, month and year in turn, the separators moving on as typed.
    Type("10-12-2026");
    EXPECT_EQ(ShownText(W(f.dtpDate)), "10-12-2026");
    EXPECT_EQ(f.dtpDate.Value(), kv::Date::FromYmd(2024, 4, 1));  // not each keystroke
    // Leaving the box is what hands over the date. Passing on each keystroke would give the form
    // half-typed dates, such as a new day in the old month.
    Key(Qt::Key_Tab);
    EXPECT_EQ(f.dtpDate.Value(), kv::Date::FromYmd(2026, 12, 10));
    EXPECT_NE(ActiveControl(), &f.dtpDate);

    // Back in the box Up changes the section under the caret; Enter hands it over.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(ActiveControl(), &f.dtpDate);
    // The caret stands in the day, so Up turns 10 into 11. Right moves to the month, where Down
    // turns 12 into 11. The form keeps 10 December until Enter, which gives it 11 November.
    Key(Qt::Key_Up);
    EXPECT_EQ(ShownText(W(f.dtpDate)), "11-12-2026");
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(ShownText(W(f.dtpDate)), "11-11-2026");
    EXPECT_EQ(f.dtpDate.Value(), kv::Date::FromYmd(2026, 12, 10));
    Key(Qt::Key_Return);
    EXPECT_EQ(f.dtpDate.Value(), kv::Date::FromYmd(2026, 11, 11));
}

TEST_F(Desktop, ADateTypedIntoAMonthNameBoxIsReadAsTypedAndARefusalStartsAgainAtTheDay) {
    frmSample& f = ShowSample();
    input::Run([&] {
        f.dtpDate.SetFormat(dtpCustom);
        f.dtpDate.SetCustomFormat("dd/MMM/yyyy");
        f.dtpDate.SetValue(kv::Date::FromYmd(2026, 4, 1));
        f.dtpDate.SetFocus();
    });
    // A due date after the year end is refused with its message.
    f.dtpDate.Validate = [&f](bool& Cancel) {
        // Reads the control's value, so the typed date must have reached the model before Validate
        // runs. A date up to and including 31 December 2026 passes; the first one typed, 25 June,
        // therefore raises no box.
        if (f.dtpDate.Value() <= kv::Date::FromYmd(2026, 12, 31)) return;
        MsgBox("Due date is out of the year.", vbInformation, "Validation Message");
        Cancel = true;
    };
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), W(f.dtpDate));
    // The month is shown by name but typed as a number: 06 becomes "Jun", and the typed hyphens
    // count as separators although the format uses slashes.
    Type("25-06-2026");
    EXPECT_EQ(ShownText(W(f.dtpDate)), "25/Jun/2026");
    Key(Qt::Key_Tab);
    EXPECT_EQ(f.dtpDate.Value(), kv::Date::FromYmd(2026, 6, 25));

    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(ActiveControl(), &f.dtpDate);
    // A separator ends a section early, so the single digits 5 and 1 are read as day and month and
    // shown as "05/Jan". The year 2027 is what makes Validate refuse the date.
    Type("5/1/2027");
    EXPECT_EQ(ShownText(W(f.dtpDate)), "05/Jan/2027");
    Box box;
    Answer(box, QMessageBox::Ok);
    Key(Qt::Key_Tab);
    EXPECT_EQ(box.text, "Due date is out of the year.");
    ASSERT_EQ(ActiveControl(), &f.dtpDate);
    // The whole date typed again goes from the day, not into the year.
    Type("07-11-2026");
    // Had typing gone on in the year, where the refused entry ended, the result could not be 7
    // November 2026. The Tab is accepted this time and no box opens.
    Key(Qt::Key_Tab);
    EXPECT_EQ(f.dtpDate.Value(), kv::Date::FromYmd(2026, 11, 7));
    EXPECT_NE(ActiveControl(), &f.dtpDate);
}

TEST_F(Desktop, AWideColumnShowsWithTheNamesLeftOfItAndTheKeysSkipHiddenOnes) {
    using F = frmSampleDoc;
    auto f = New<F>();
    input::Run([&] {
        f->Show();
        f->Fg.SetColWidth(F::colAmt, 0);
        f->Fg.SetColWidth(F::colDel, 0);
    });
    Settle();
    auto* grid = static_cast<QTableWidget*>(W(f->Fg));
    // Measured after the amount and delivery columns have been given width 0. The rate is then
    // made 30 twips narrower than this, two pixels at 96 dpi, so it fits the grid but leaves no
    // space for a neighbour.
    const int room = grid->viewport()->width();
    // The rate as wide as the grid: the quantity beside it no longer fits,
    // the product and quantity come back when the cursor does.
    input::Run([&] { f->Fg.SetColWidth(F::colRate, desktop::Twips(room) - 30); });
    Settle();
    ClickOn(grid->viewport(), grid->visualItemRect(grid->item(0, F::colPrd - 1)).center());
    // End goes to the last column that can be seen. With amount and delivery hidden that is the
    // rate, and the grid must scroll the product out to show it.
    Key(Qt::Key_End);
    Settle();
    ASSERT_EQ(f->Fg.Col(), F::colRate);
    const QRect seen = grid->viewport()->rect();
    EXPECT_TRUE(seen.contains(grid->visualItemRect(grid->item(0, F::colRate - 1))));
    EXPECT_FALSE(seen.intersects(grid->visualItemRect(grid->item(0, F::colPrd - 1))));
    Key(Qt::Key_Left);
    Settle();
    ASSERT_EQ(f->Fg.Col(), F::colQty);
    // The product's left edge and the quantity's right edge are both in view, so the two columns
    // between them are shown whole after the move left.
    EXPECT_TRUE(seen.contains(grid->visualItemRect(grid->item(0, F::colPrd - 1)).topLeft()));
    EXPECT_TRUE(seen.contains(grid->visualItemRect(grid->item(0, F::colQty - 1)).topRight()));
}

TEST_F(Desktop, AGridNarrowerThanItsColumnsNarrowsItsWidestSoTheQuantityAfterItIsInView) {
    using F = frmSampleDoc;
    auto f = New<F>();
    input::Run([&] { f->Show(); });
    Settle();
    auto* grid = static_cast<QTableWidget*>(W(f->Fg));
    const int room = grid->viewport()->width();
    // A product's name nearly as wide as the grid, as at 1024 x 768.
    const int twips = desktop::Twips(room * 19 / 20);
    // 19/20 of the room leaves too little for the quantity: of 600 pixels the name would take 570.
    // The view has to draw the name narrower, though by no more than half, while the model keeps
    // the width it was given.
    input::Run([&] { f->Fg.SetColWidth(F::colPrd, twips); });
    Settle();
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualItemRect(grid->item(0, F::colQty - 1))));
    EXPECT_GE(grid->columnWidth(F::colPrd - 1), desktop::Px(twips) / 2);
    EXPECT_EQ(f->Fg.ColWidth(F::colPrd), twips);
    // Room enough again: the name takes its own width.
    input::Run([&] { f->Fg.SetColWidth(F::colPrd, 1500); });
    Settle();
    EXPECT_EQ(grid->columnWidth(F::colPrd - 1), desktop::Px(1500));
}

TEST_F(Desktop, TheGridFollowsTheCurrentRowPastItsVisibleRowsAndTheEditorWithIt) {
    frmSample& f = ShowSample();
    input::Run([&] {
        f.Fg.SetRows(61);
        for (int r = 1; r < 61; ++r) f.Fg.SetTextMatrix(r, 0, std::to_string(r));
    });
    Settle();
    auto* grid = static_cast<QTableWidget*>(W(f.Fg));
    ClickOn(grid->viewport(), grid->visualItemRect(grid->item(0, 0)).center());
    ASSERT_EQ(ActiveControl(), &f.Fg);
    for (int i = 1; i < 50; ++i) Key(Qt::Key_Down);
    Settle();
    ASSERT_EQ(f.Fg.Row(), 50);
    const QRect seen = grid->viewport()->rect();
    EXPECT_TRUE(seen.contains(grid->visualItemRect(grid->item(49, 0))));
    Type("B");
    QWidget* editor = W(f.txtGrid);
    ASSERT_TRUE(editor->isVisible());
    // Checks the editor against the visible part as well as against the cell: an editor placed for
    // a row before the scroll would fail one of the two.
    EXPECT_TRUE(seen.contains(editor->geometry().center()));
    EXPECT_TRUE(editor->geometry().contains(grid->visualItemRect(grid->item(49, 0)).center()));
    Screenshot(Window(f), "sample-grid-line-50");
}

// A child window narrower than its totals is never squeezed: every figure stands
// whole beside its caption, apart from it and from the next caption, also once
// the figures grow.
TEST_F(Desktop, TotalsNeverStandOverTheirCaptions) {
    testing_support::TempFolder folder;
    PrepareFolder(folder.path());
    app::StartProgram(folder.path());
    Settle();
    auto f = New<frmTotals>();
    f->SetMDIChild(true);
    input::Run([&] { f->Show(); });
    Settle();
    // The figures are still empty when the window first opens, so its layout has to grow after the
    // show. A size worked out once at opening would be too small for the eight new texts.
    for (int i = 0; i < frmTotals::kTotals; ++i) f->total(i).SetCaption("16567.04");
    Settle();
    QWidget* content = W(f->total(0))->parentWidget();
    // Maps the labels into the coordinates of one common parent, so that rectangles of different
    // labels can be compared directly.
    const auto at = [&](const Control& c) { return QRect(W(c)->mapTo(content, QPoint()), W(c)->size()); };
    for (int i = 0; i < frmTotals::kTotals; ++i) {
        SCOPED_TRACE(i);
        const QRect caption = at(f->caption(i)), total = at(f->total(i));
        // A QRect's right edge is its last pixel. A caption 50 wide at 0 ends at 49, so its figure
        // may start at 52 at the earliest, with two empty pixels between them.
        EXPECT_GE(total.left(), caption.right() + 3) << "no gap after the caption";
        EXPECT_GE(total.width(), W(f->total(i))->fontMetrics().horizontalAdvance("16567.04"));
        if (i + 1 < frmTotals::kTotals) {
            EXPECT_LT(total.right(), at(f->caption(i + 1)).left());
        }
    }
    // The window shows all of its content.
    EXPECT_GE(Window(*f)->width(), content->minimumSizeHint().width());
    input::Close(*MDIForm());
    app::EndProgram();
}

TEST_F(Desktop, AChildWindowsAccessKeysWinOverTheMenuBarsOfTheSameLetter) {
    testing_support::TempFolder folder;
    PrepareFolder(folder.path());
    app::StartProgram(folder.path());
    Settle();
    auto* mw = qobject_cast<QMainWindow*>(Window(*MDIForm()));
    ASSERT_NE(mw, nullptr);
    auto child = New<frmSample>();
    child->SetMDIChild(true);
    input::Run([&] { child->Show(); });
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), W(child->txtParty));

    // "&Date" of the child, "A&dministration" of the menu bar.
    Key(Qt::Key_D, Qt::AltModifier);
    // The child's date box has taken Alt+D, and the absence of a popup shows that the menu bar did
    // not open its own menu for the same letter.
    EXPECT_EQ(ActiveControl(), &child->dtpDate);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(child->intCancels, 1);
    Key(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(child->chkTax.Value(), vbChecked);
    Key(Qt::Key_S, Qt::AltModifier);  // "&Screen" comes before "&Save"
    EXPECT_TRUE(child->optScreen.Value());
    EXPECT_EQ(child->intSaves, 0);
    input::Run([&] { child->cmdCancel.SetEnabled(false); });
    Key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(child->intCancels, 1);  // a disabled button does not answer

    // As a box has just closed: the area reports no active child window and no
    // widget has Qt's focus until the window system activates the main window
    // again. The keys reach the main window and still go to the child window.
    auto* area = mw->findChild<QMdiArea*>();
    // Clears Qt's two notions of where keys go, the active subwindow and the focus widget. The
    // program's own record, ActiveForm, still names the child, and the key has to be routed by
    // that.
    area->setActiveSubWindow(nullptr);
    ASSERT_EQ(area->activeSubWindow(), nullptr);
    if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
    ASSERT_EQ(ActiveForm(), child.get());
    // Sent straight to the main window, because no widget has the focus to receive it. The box was
    // ticked by the first Alt+T, so a second one that arrives unticks it.
    QTest::keyClick(mw, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(child->chkTax.Value(), vbUnchecked);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu bar took the key";

    Box box;
    Answer(box, QMessageBox::Yes);
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(MDIForm(), nullptr);
    app::EndProgram();
}
