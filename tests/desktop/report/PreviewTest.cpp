// The report preview window under Qt's offscreen platform: the sample report
// run to the window destination, as a child of the main window and on its own.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "tests/desktop/QtTestApp.h"

#include <deque>

#include "desktop/render/FormView.h"
#include "desktop/render/QtPlatform.h"
#include "desktop/report/QtPrinting.h"
#include "desktop/report/ReportPreview.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Menu.h"
#include "tests/platform/report/ReportFixture.h"

namespace {

KV_QT_TEST_APP();
using testing_support::Settle;

// Boxes are noted and save dialogs answered from a script, so no test waits on a user.
class ScriptedPlatform : public desktop::QtPlatform {
public:
    // Answers OK at once and keeps the prompt, so a test can check both which boxes came up and in
    // what order.
    int MsgBox(const ui::MsgBoxRequest& request) override {
        boxes.push_back(request.Prompt);
        return ui::vbOK;
    }
    // Each dialog takes the next answer from the front of the queue; with none left it returns
    // false and leaves the request alone. The filter index counts from 1: the answer {"Sales", 2}
    // picks rich text, the second filter, and the file becomes Sales.rtf.
    bool CommonDialog(ui::CommonDialogRequest& request) override {
        if (answers.empty()) return false;
        filters.push_back(request.Filter);
        request.FileName = answers.front().first;
        request.FilterIndex = answers.front().second;
        answers.pop_front();
        return true;
    }
    std::vector<std::string> boxes;
    std::deque<std::pair<std::string, int>> answers;  // file, filter index
    std::vector<std::string> filters;
};

class frmMain : public ui::Form {
public:
    frmMain() : Form("frmMain") {
        SetMDIForm(true);
        mnuWind.SetWindowList(true);
    }
    ui::MenuItem mnuWind{this, "mnuWind", "&Window"};

protected:
    void Form_Load() override {
        SetCaption("Kestravon");
        SetWidth(14000);
        SetHeight(10000);
    }
};

// An option window: a child window whose Ok runs its report and then moves its
// own focus, as a report window's Ok that greys itself does.
class frmOptions : public ui::Form {
public:
    frmOptions() : Form("frmOptions") {
        SetMDIChild(true);
        SetCaption("Day Book");
        SetLayout(
            ui::layout::Column({ui::layout::Item(txtFrom),
                                ui::layout::Buttons({ui::layout::Item(cmdOk), ui::layout::Item(cmdClose)})}));
        // The order matters to the test: the report runs first, and only then does the handler
        // grey Ok and move the focus to Close. The preview is already open at that point and has
        // to stay in front all the same.
        cmdOk.Click = [this] {
            Cr.PrintReport();
            cmdOk.SetEnabled(false);
            cmdClose.SetFocus();
        };
    }
    ui::TextBox txtFrom{this, "txtFrom"};
    ui::CommandButton cmdOk{this, "cmdOk", "&Ok"};
    ui::CommandButton cmdClose{this, "cmdClose", "&Close"};
    report::ReportControl Cr;

protected:
    void Form_Load() override { Move(600, 600, 5000, 2500); }
};

// A printer whose texts stay when the preview lets it go.
class KeptPrinter : public print::RecordingPrinter {
public:
    explicit KeptPrinter(std::vector<std::string>& out) : out_(out) {}
    // The texts are copied out here because the recording base is still whole while this
    // destructor runs. The vector must outlive the printer. Two pages are read, as many as the
    // sample has.
    ~KeptPrinter() override {
        for (int page = 1; page <= 2; ++page)
            for (auto& t : TextsOfPage(page)) out_.push_back(t);
    }

private:
    std::vector<std::string>& out_;
};

class PreviewTest : public ReportTest {
protected:
    PreviewTest() { platform.SetQuitWithMainWindow(false); }
    ~PreviewTest() override {
        // Some tests install a lambda that captures this fixture, so the preview hook is cleared
        // while the platform it reads still exists.
        report::SetPreviewWindow(nullptr);
        // Deleting one window takes its popups with it: hold the rest by guarded pointers.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
        // Only previews that are windows of their own are met here. One inside the main window has
        // a parent and is deleted along with it.
        for (auto& w : windows)
            if (w && dynamic_cast<desktop::ReportPreview*>(w.data())) delete w.data();
    }

    // The buttons and boxes of the preview's toolbar, by name, in order.
    static QStringList Controls(desktop::ReportPreview* preview) {
        // An action with an object name gives that name. The zoom box and the page label are
        // widgets placed on the bar, whose actions have no name, so the widget's own name is used
        // instead. Separators are left out.
        QStringList names;
        auto* bar = preview->findChild<QToolBar*>("toolbar");
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            if (!a->objectName().isEmpty())
                names << a->objectName();
            else if (QWidget* w = bar->widgetForAction(a))
                names << w->objectName();
        }
        return names;
    }

    // Needs a preview with a page label; one whose page controls are switched off has none.
    static QString PageText(desktop::ReportPreview* preview) {
        return preview->findChild<QLabel*>("page")->text();
    }
    // Returns the page as an image of its own, so a caller can keep it and compare it after the
    // preview has moved to another page or zoom.
    static QImage Sheet(desktop::ReportPreview* preview) {
        auto* scroll = preview->findChild<QScrollArea*>("pages");
        return static_cast<QLabel*>(scroll->widget())->pixmap().toImage();
    }
    // The rightmost column of the image with anything drawn in it.
    static int RightmostInk(const QImage& image) {
        // Columns are scanned from the right edge inwards, and the first with a pixel darker than
        // mid grey wins. Faint smoothing at the edge of a line does not count, and a blank image
        // gives -1.
        for (int x = image.width() - 1; x >= 0; --x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128) return x;
        return -1;
    }
    static void Key(desktop::ReportPreview* preview, Qt::Key key,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Keys go to the widget with the focus, as from a real keyboard, so these tests also
        // notice when the focus is not in the preview. The preview itself gets the key only when
        // nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview, key, mods);
        Settle();
    }
    static void Trigger(desktop::ReportPreview* preview, const char* name) {
        preview->findChild<QAction*>(name)->trigger();
        Settle();
    }

    // Searches all widgets, not just top level ones, since a preview in the main window is a child
    // of its sub window. With two previews visible it returns whichever comes first, so call it
    // while one is open.
    static desktop::ReportPreview* Shown() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = dynamic_cast<desktop::ReportPreview*>(w); p && p->isVisible()) return p;
        return nullptr;
    }

    // Members are destroyed in reverse order, so this one, declared before the platform, runs
    // after it is gone. Deferred deletes wait for an event loop to handle them, and none runs
    // here, so they are sent by hand before the next test starts.
    struct Reset {
        ~Reset() {
            ui::ResetForms();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } reset;
    ScriptedPlatform platform;
};

}  // namespace

// Walks one preview through its whole life in the main window: opened, run again, joined by a
// second, picked from the Window menu, paged, zoomed and closed with Escape. The steps build on
// each other; the image of page 1 taken early on is the measure for the later ones.
TEST_F(PreviewTest, TheSampleShowsInTheMainWindowAndPagesWithButtonsAndKeys) {
    auto main = ui::New<frmMain>();
    ui::input::Run([&] { main->Show(); });
    Settle();
    auto* mw = qobject_cast<QMainWindow*>(platform.View(*main)->Window());
    ASSERT_NE(mw, nullptr);
    // The area is asked for through a function, so it is looked up when needed and not fixed at
    // installation. A null result makes the preview a window of its own, as the later tests use
    // it.
    desktop::InstallReportPreview([this] { return platform.MdiArea(); });

    report::ReportControl cr;
    SetUpSample(cr);
    // As the report windows prepare it: every option on, maximised, with its control box.
    for (int id : {118, 122, 120, 117, 121, 124, 126, 119, 125, 123}) cr.SetWindowOption(id, 1);
    cr.SetWindowOption(67, 2);
    cr.SetWindowOption(116, 1);
    cr.Window.title = "Sales Register";
    cr.PrintReport();
    Settle();

    desktop::ReportPreview* preview = Shown();
    ASSERT_NE(preview, nullptr);
    auto* area = mw->findChild<QMdiArea*>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList()[0];
    EXPECT_EQ(preview->Frame(), sub);
    EXPECT_EQ(sub->windowTitle(), "Sales Register");
    // A maximised child fills the viewport exactly, from its origin at 0, 0.
    EXPECT_EQ(sub->geometry(), QRect(QPoint(), area->viewport()->size()));
    EXPECT_EQ(Controls(preview),
              (QStringList{"print", "export", "zoom", "first", "previous", "page", "next", "last", "close"}));
    EXPECT_EQ(PageText(preview), "Page 1 of 2");
    EXPECT_FALSE(preview->findChild<QAction*>("previous")->isEnabled());

    // The page shown is the page printed: the same drawing at the same size.
    const QImage first = Sheet(preview);
    // RenderPage counts pages from 0 while the label counts from 1, so index 0 is "Page 1". The
    // screen's own resolution is passed, as images of different sizes would never be equal.
    EXPECT_EQ(first, desktop::RenderPage(cr.LastDocument(), 0, preview->logicalDpiX()));
    // A full line of the grid keeps to the right margin at a screen's resolution too.
    const report::Document& doc = cr.LastDocument();
    // Scales paper units to pixels. With a paper width of 12000, a margin of 500 and an image 800
    // pixels wide, the last ink must lie at or before pixel 766 (11500 * 800 / 12000) and beyond
    // 733 (11000 * 800 / 12000). The second bound makes sure the line really reaches the margin.
    EXPECT_LE(RightmostInk(first), (doc.paperWidth - doc.margin) * first.width() / doc.paperWidth);
    EXPECT_GT(RightmostInk(first), (doc.paperWidth - 2 * doc.margin) * first.width() / doc.paperWidth);

    // A second run of the same control shows in the same preview; another control gets its own.
    cr.PrintReport();
    Settle();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(Shown(), preview);
    report::ReportControl other;
    SetUpSample(other);
    other.Window.title = "Sales Summary";
    other.PrintReport();
    Settle();
    ASSERT_EQ(area->subWindowList().size(), 2);
    // The Window menu lists the previews as child windows, the active one ticked.
    QMenu* windows = mw->menuBar()->actions()[0]->menu();
    // The menu is not opened here, so the signal that opening it would send is emitted by hand
    // before its entries are read.
    emit windows->aboutToShow();
    QStringList entries;
    for (QAction* a : windows->actions()) entries << a->text() + (a->isChecked() ? " *" : "");
    EXPECT_EQ(entries, (QStringList{"&1 Sales Register", "&2 Sales Summary *"}));
    windows->actions()[0]->trigger();
    Settle();
    EXPECT_EQ(area->activeSubWindow(), sub);
    // The list is in order of creation, so index 1 is the second report's window. Closing it
    // leaves a single preview for the steps that follow.
    area->subWindowList()[1]->close();
    Settle();
    ASSERT_EQ(area->subWindowList().size(), 1);
    area->setActiveSubWindow(sub);

    QDir().mkpath(KV_SCREENSHOT_DIR);
    EXPECT_TRUE(mw->grab().save(KV_SCREENSHOT_DIR "/report-preview.png"));

    // PageDown reaches the preview, not the main window's form.
    Key(preview, Qt::Key_PageDown);
    EXPECT_EQ(PageText(preview), "Page 2 of 2");
    EXPECT_FALSE(preview->findChild<QAction*>("next")->isEnabled());
    EXPECT_NE(Sheet(preview), first);
    // On the last page the key changes nothing: no wrap to page 1 and no page 3.
    Key(preview, Qt::Key_PageDown);
    EXPECT_EQ(PageText(preview), "Page 2 of 2");

    Trigger(preview, "previous");
    EXPECT_EQ(PageText(preview), "Page 1 of 2");
    Trigger(preview, "last");
    EXPECT_EQ(PageText(preview), "Page 2 of 2");
    Key(preview, Qt::Key_PageUp);
    EXPECT_EQ(PageText(preview), "Page 1 of 2");
    EXPECT_EQ(Sheet(preview), first);

    auto* zoom = preview->findChild<QComboBox*>("zoom");
    zoom->setCurrentIndex(zoom->findData(200));
    // Twice the zoom gives twice the width of the first image; two pixels are allowed for
    // rounding.
    EXPECT_NEAR(Sheet(preview).width(), 2 * first.width(), 2);
    zoom->setCurrentIndex(zoom->findData(0));
    // The viewport is measured after the zoom has changed, because a scroll bar that comes or goes
    // alters its width. With 1000 pixels of room the sheet must be over 750 and at most 1000 wide.
    const int room = preview->findChild<QScrollArea*>("pages")->viewport()->width();
    EXPECT_LE(Sheet(preview).width(), room);
    EXPECT_GT(Sheet(preview).width(), room * 3 / 4);

    // Escape has to take the surrounding sub window along with the preview, or an empty frame
    // would stay in the area.
    Key(preview, Qt::Key_Escape);
    EXPECT_TRUE(area->subWindowList().empty());
    EXPECT_EQ(Shown(), nullptr);
}

// Guards the meeting of a maximised preview with an ordinary child window: the preview must keep
// the front although the option window moves its own focus afterwards, and the option window must
// keep its size. That size is noted before the report runs.
TEST_F(PreviewTest, AReportRunFromItsOptionWindowComesToTheFrontAndLeavesThatWindowItsSize) {
    auto main = ui::New<frmMain>();
    ui::input::Run([&] { main->Show(); });
    desktop::InstallReportPreview([this] { return platform.MdiArea(); });
    auto options = ui::New<frmOptions>();
    ui::input::Run([&] { options->Show(); });
    Settle();
    QWidget* optionsFrame = platform.View(*options)->Window();
    const QSize ownSize = optionsFrame->size();

    SetUpSample(options->Cr);
    options->Cr.SetWindowOption(67, 2);  // maximised, as the report windows ask
    options->Cr.Window.title = "Day Book";
    ui::input::Click(options->cmdOk);
    Settle();

    desktop::ReportPreview* preview = Shown();
    ASSERT_NE(preview, nullptr);
    auto* area = platform.MdiArea();
    EXPECT_EQ(area->activeSubWindow(), preview->Frame());
    // A widget does not count as its own ancestor, so focus on the preview itself is asked for
    // separately.
    EXPECT_TRUE(preview->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == preview);
    EXPECT_EQ(preview->Frame()->geometry(), QRect(QPoint(), area->viewport()->size()));
    // QMdiArea by default carries the maximised state over to the next sub window activated, which
    // would blow up the option window as the focus moves between the two.
    EXPECT_FALSE(optionsFrame->isMaximized());
    EXPECT_EQ(optionsFrame->size(), ownSize);

    // The Window menu tells the two apart.
    QMenu* windows =
        qobject_cast<QMainWindow*>(platform.View(*main)->Window())->menuBar()->actions()[0]->menu();
    emit windows->aboutToShow();
    QStringList entries;
    for (QAction* a : windows->actions()) entries << a->text();
    // Both windows are titled "Day Book", so the preview's entry gets a suffix. In the test above
    // the titles differ and stand as they are.
    EXPECT_EQ(entries, (QStringList{"&1 Day Book", "&2 Day Book - Preview"}));

    // The option window taken up again keeps its size, and the preview stays whole in the area.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(optionsFrame));
    Settle();
    EXPECT_FALSE(optionsFrame->isMaximized());
    EXPECT_EQ(optionsFrame->size(), ownSize);
    EXPECT_TRUE(QRect(QPoint(), area->viewport()->size()).contains(preview->Frame()->geometry()));
}

// With no area to sit in, the preview is a window of its own. Printing is tried twice, once with a
// printer that records and once with none to be had.
TEST_F(PreviewTest, OnItsOwnItHasOnlyTheButtonsAskedAndPrintsOrTellsWhyNot) {
    desktop::InstallReportPreview([] { return nullptr; });
    report::ReportControl cr;
    SetUpSample(cr);
    // Only a setting takes a standard button away.
    for (int id : {119, 120, 121, 117}) cr.SetWindowOption(id, 0);
    cr.PrintReport();
    Settle();

    desktop::ReportPreview* preview = Shown();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isWindow());
    EXPECT_FALSE(preview->isMaximized());
    EXPECT_EQ(preview->windowTitle(), "Document List");
    EXPECT_EQ(Controls(preview), QStringList{"print"});
    EXPECT_EQ(preview->findChild<QLabel*>("page"), nullptr);

    std::vector<std::string> printed;
    {
        // Copies the current print system and replaces only the way a printer is opened. The
        // former system is back at the closing brace, so the second block starts afresh.
        print::PrintSystem system = print::CurrentPrintSystem();
        system.openPrinter = [&printed] { return std::make_unique<KeptPrinter>(printed); };
        print::ScopedPrintSystem scoped(system);
        Key(preview, Qt::Key_P, Qt::ControlModifier);
    }
    // The texts arrive only when the printer is destroyed, so finding them also shows that the
    // preview has let it go.
    EXPECT_NE(std::find(printed.begin(), printed.end(), "Grand total"), printed.end());
    EXPECT_TRUE(platform.boxes.empty());

    {
        print::PrintSystem system = print::CurrentPrintSystem();
        system.openPrinter = []() -> std::unique_ptr<print::Printer> {
            // The preview has to catch this error and put its text in a message box; an exception
            // that got out of the action would end the test.
            throw print::Error(print::ErrorKind::NoSuchPrinter, "No printer is available.");
        };
        print::ScopedPrintSystem scoped(system);
        Trigger(preview, "print");
    }
    // Comparing the whole list shows that the failed print raised exactly one box and the earlier
    // good one raised none.
    EXPECT_EQ(platform.boxes, std::vector<std::string>{"No printer is available."});
    Key(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->CurrentPage(), 1);
}

TEST_F(PreviewTest, ExportWritesTheChosenKindAndNeverADatabase) {
    // Holds the print system found at the start, so that the Qt one installed next does not stay
    // behind for other tests.
    print::ScopedPrintSystem keep(print::CurrentPrintSystem());
    desktop::InstallQtPrinting();
    desktop::InstallReportPreview([] { return nullptr; });
    report::ReportControl cr;
    SetUpSample(cr);
    for (int id : {118, 120, 121, 117}) cr.SetWindowOption(id, 0);
    cr.PrintReport();
    Settle();
    desktop::ReportPreview* preview = Shown();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(Controls(preview), QStringList{"export"});

    const std::string database = Read(folder / "M.sdb");
    // The print's kept read connection may hold the year's log open: the refused export leaves it as it is.
    const auto wal = folder / "T.sdb-wal";
    const bool walThere = std::filesystem::exists(wal);
    const std::string walBytes = walThere ? Read(wal) : std::string();
    // Answers are used in this order, one for each export, so box i belongs to answer i. The two
    // database files are asked for under different kinds, PDF and text, since the refusal must not
    // hang on the filter. "Sales" has no extension and must get .rtf from its filter.
    platform.answers = {{(folder / "M.sdb").string(), 1},
                        {(folder / "T.sdb-wal").string(), 3},
                        {(folder / "Sales").string(), 2},
                        {(folder / "Sales.pdf").string(), 3},
                        {(folder / "Sales.txt").string(), 1}};
    for (int i = 0; i < 5; ++i) Trigger(preview, "export");

    // The refusals, then where each written file is.
    ASSERT_EQ(platform.boxes.size(), 5u);
    EXPECT_NE(platform.boxes[0].find("M.sdb is a database"), std::string::npos) << platform.boxes[0];
    EXPECT_NE(platform.boxes[1].find("T.sdb-wal belongs to the database T.sdb"), std::string::npos)
        << platform.boxes[1];
    EXPECT_EQ(platform.boxes[2], "The report is written to " + (folder / "Sales.rtf").string() + ".");
    EXPECT_EQ(platform.boxes[4], "The report is written to " + (folder / "Sales.txt").string() + ".");
    EXPECT_EQ(Read(folder / "M.sdb"), database);
    // Stops the test if the log has appeared or vanished, as its bytes can be compared only when
    // it was there before and still is.
    ASSERT_EQ(std::filesystem::exists(wal), walThere);
    if (walThere) {
        EXPECT_EQ(Read(wal), walBytes);
    }
    EXPECT_EQ(platform.filters[0], "PDF (*.pdf)|*.pdf|Rich text (*.rtf)|*.rtf|Text (*.txt)|*.txt");
    const std::string rtf = Read(folder / "Sales.rtf");
    // rfind with position 0 looks only at the very start, so a result of 0 means that the file
    // begins with this mark.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("Grand total"), std::string::npos);
    EXPECT_EQ(Read(folder / "Sales.pdf").rfind("%PDF", 0), 0u);
    // The text file must match the converted document byte for byte, with nothing added or lost on
    // the way to disk.
    EXPECT_EQ(Read(folder / "Sales.txt"), report::ToText(cr.LastDocument()));
}
