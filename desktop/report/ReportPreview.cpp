#include "desktop/report/ReportPreview.h"

#include <QApplication>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "desktop/render/FocusFile.h"
#include "desktop/report/QtPrinting.h"
#include "platform/print/PrintSystem.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace desktop {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The exports the save dialog offers, in the order of its filter.
constexpr const char* kExportEndings[] = {".pdf", ".rtf", ".txt"};

}  // namespace

ReportPreview::ReportPreview(report::Document doc, const report::WindowOptions& options)
    : doc_(std::move(doc)) {
    // Keys and clicks here are the preview's own, not a form's of the main window.
    setProperty("kvOwnInput", true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setObjectName("toolbar");
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setFocusPolicy(Qt::NoFocus);
    auto button = [bar](const char* name, const QString& text, std::function<void()> fn) {
        QAction* a = bar->addAction(text);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, a, [fn = std::move(fn)] { fn(); });
        return a;
    };
    if (options.showPrintBtn) {
        QAction* print = button("print", tr("Print"), [this] { Print(); });
        // The shortcut holds while the keyboard is in the preview, also as a child window.
        print->setShortcut(QKeySequence::Print);
        print->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(print);
    }
    if (options.showExportBtn) button("export", tr("Export..."), [this] { Export(); });
    if (options.showZoomCtl) {
        auto* zoom = new QComboBox(bar);
        zoom->setObjectName("zoom");
        zoom->setFocusPolicy(Qt::NoFocus);
        for (int percent : {50, 75, 100, 150, 200})
            zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
        zoom->addItem(tr("Fit width"), 0);
        zoom->setCurrentIndex(zoom->findData(100));
        connect(zoom, &QComboBox::currentIndexChanged, this,
                [this, zoom](int i) { SetZoom(zoom->itemData(i).toInt()); });
        bar->addWidget(zoom);
    }
    if (options.showNavigationCtls) {
        if (!bar->actions().isEmpty()) bar->addSeparator();
        first_ = button("first", tr("First"), [this] { ShowPage(0); });
        previous_ = button("previous", tr("Previous"), [this] { ShowPage(page_ - 1); });
        pageLabel_ = new QLabel(bar);
        pageLabel_->setObjectName("page");
        pageLabel_->setContentsMargins(8, 0, 8, 0);
        bar->addWidget(pageLabel_);
        next_ = button("next", tr("Next"), [this] { ShowPage(page_ + 1); });
        last_ = button("last", tr("Last"), [this] { ShowPage(PageCount() - 1); });
    }
    if (options.showCloseBtn) {
        if (!bar->actions().isEmpty()) bar->addSeparator();
        button("close", tr("Close"), [this] { Frame()->close(); });
    }
    bar->setVisible(!bar->actions().isEmpty());
    column->addWidget(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("pages");
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    sheet_ = new QLabel;
    sheet_->setFrameShape(QFrame::Box);
    sheet_->setLineWidth(1);
    scroll_->setWidget(sheet_);
    column->addWidget(scroll_, 1);
    setFocusProxy(scroll_);

    addKey(Qt::Key_PageDown, [this] { ShowPage(page_ + 1); });
    addKey(Qt::Key_PageUp, [this] { ShowPage(page_ - 1); });
    addKey(Qt::Key_Escape, [this] { Frame()->close(); });
    scroll_->installEventFilter(this);

    setProperty("kvPreview", true);
    setWindowTitle(Q(doc_.title));
    resize(900, 760);
    ShowPage(0);
}

void ReportPreview::SetDocument(report::Document doc) {
    doc_ = std::move(doc);
    setWindowTitle(Q(doc_.title));
    if (QWidget* frame = Frame(); frame != this) frame->setWindowTitle(windowTitle());
    ShowPage(0);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // The keys of a child window, before any shortcut of its frame: Ctrl+F4
    // closes it, Ctrl+F6 goes on to the next one.
    if (watched == scroll_ &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (ctrl && (key->key() == Qt::Key_F4 || key->key() == Qt::Key_F6)) {
            key->accept();
            if (event->type() == QEvent::KeyPress) {
                auto* sub = qobject_cast<QMdiSubWindow*>(Frame());
                if (key->key() == Qt::Key_F4)
                    Frame()->close();
                else if (sub && sub->mdiArea())
                    sub->mdiArea()->activateNextSubWindow();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QAction* ReportPreview::addKey(const QKeySequence& key, std::function<void()> fn) {
    auto* a = new QAction(this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
    addAction(a);
    return a;
}

QWidget* ReportPreview::Frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<ReportPreview*>(this);
}

void ReportPreview::ShowPage(int page) {
    page_ = std::clamp(page, 0, std::max(0, PageCount() - 1));
    const bool atFirst = page_ == 0, atLast = page_ >= PageCount() - 1;
    if (first_) first_->setEnabled(!atFirst);
    if (previous_) previous_->setEnabled(!atFirst);
    if (next_) next_->setEnabled(!atLast);
    if (last_) last_->setEnabled(!atLast);
    if (pageLabel_)
        pageLabel_->setText(tr("Page %1 of %2").arg(PageCount() == 0 ? 0 : page_ + 1).arg(PageCount()));
    render();
}

void ReportPreview::SetZoom(int percent) {
    zoom_ = std::max(0, percent);
    render();
}

void ReportPreview::render() {
    int dpi = logicalDpiX() * zoom_ / 100;
    if (zoom_ == 0) {
        // The scroll bar is counted whether it shows or not, so that fitting does not make it come and go.
        const int room = scroll_->width() - 2 * scroll_->frameWidth() -
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2 * sheet_->frameWidth() - 16;
        dpi = static_cast<int>(std::max(room, 100) * 1440.0 / doc_.paperWidth);
    }
    sheet_->setPixmap(QPixmap::fromImage(RenderPage(doc_, page_, std::max(dpi, 10))));
    sheet_->adjustSize();
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (zoom_ == 0) render();
}

void ReportPreview::tell(const std::string& text) {
    if (ui::Platform* platform = ui::CurrentPlatform()) {
        ui::MsgBoxRequest box;
        box.Prompt = text;
        box.Title = doc_.title;
        box.Icon = ui::vbExclamation;
        platform->MsgBox(box);
    } else {
        QMessageBox::warning(this, Q(doc_.title), Q(text));
    }
}

void ReportPreview::Print() {
    try {
        auto printer = print::OpenPrinter();
        report::Draw(doc_, *printer);
    } catch (const std::exception& e) {
        tell(e.what());
    }
}

void ReportPreview::Export() {
    ui::Platform* platform = ui::CurrentPlatform();
    if (!platform) return;
    ui::CommonDialogRequest dialog;
    dialog.Kind = ui::CommonDialogKind::Save;
    dialog.DialogTitle = tr("Export").toStdString();
    dialog.Filter = "PDF (*.pdf)|*.pdf|Rich text (*.rtf)|*.rtf|Text (*.txt)|*.txt";
    dialog.InitDir = report::ProgramFolder().string();
    if (!platform->CommonDialog(dialog) || dialog.FileName.empty()) return;
    std::filesystem::path file = dialog.FileName;
    // A name without an ending takes the chosen kind's; any other is written as a print file of that name is.
    if (!file.has_extension()) file += kExportEndings[std::clamp(dialog.FilterIndex, 1, 3) - 1];
    try {
        report::WriteDocument(doc_, file);
    } catch (const std::exception& e) {
        tell(e.what());
        return;
    }
    ui::MsgBoxRequest box;
    box.Prompt = "The report is written to " + file.string() + ".";
    box.Title = doc_.title;
    box.Icon = ui::vbInformation;
    platform->MsgBox(box);
}

namespace {

// The open preview of each report control, so a second run replaces the first.
std::map<std::uint64_t, QPointer<ReportPreview>>& OpenPreviews() {
    static std::map<std::uint64_t, QPointer<ReportPreview>> previews;
    return previews;
}

}  // namespace

namespace {

// With KV_FOCUS_FILE set, the preview that takes the keys writes its place
// there, as the form windows do, for walks that check it lies on the screen.
void DumpFocus(QWidget* frame, QWidget* preview) {
    if (!FocusFileWanted()) return;
    const auto rect = [](QWidget* w) {
        const QPoint at = w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint());
        const QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
        return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(size.width()).arg(size.height());
    };
    WriteFocusLine(QStringLiteral("ReportPreview preview %1 window %2").arg(rect(preview), rect(frame)));
}

// Activates the preview's window and gives it the keys; again once the event
// that asked for it has ended, since the option window it came from moves its
// own focus after its run (a disabled Ok) and would come back in front.
void BringToFront(QWidget* frame, ReportPreview* preview) {
    const auto bring = [](QWidget* frame, ReportPreview* preview) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        frame->window()->raise();
        frame->window()->activateWindow();
        preview->setFocus(Qt::OtherFocusReason);
        DumpFocus(frame, preview);
    };
    bring(frame, preview);
    QTimer::singleShot(0, preview, [bring, frame = QPointer<QWidget>(frame), preview = QPointer(preview)] {
        if (!frame || !preview || !frame->isVisible() || frame->isMinimized()) return;
        // A box shown after the run keeps the keys until it is answered.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != frame->window()) return;
        bring(frame, preview);
    });
}

}  // namespace

ReportPreview* ShowReportPreview(const report::Document& doc, const report::WindowOptions& options,
                                 QMdiArea* area) {
    auto& open = OpenPreviews();
    std::erase_if(open, [](const auto& entry) { return entry.second.isNull(); });
    if (options.source != 0) {
        if (auto it = open.find(options.source); it != open.end()) {
            ReportPreview* preview = it->second;
            preview->SetDocument(doc);
            QWidget* frame = preview->Frame();
            if (frame->isMinimized()) frame->showNormal();
            BringToFront(frame, preview);
            return preview;
        }
    }
    auto* preview = new ReportPreview(doc, options);
    if (options.source != 0) open[options.source] = preview;
    // Without the control box the frame has no buttons of its own.
    const Qt::WindowFlags bare = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QWidget* frame = preview;
    // From a modal dialog (a print window) the preview is a window of its own
    // above it, owned by neither, so that it is usable and outlives the dialog.
    const bool overModal = QApplication::activeModalWidget() != nullptr;
    if (overModal) {
        preview->setWindowFlags(options.controlBox ? Qt::Window : Qt::Window | bare);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowModality(Qt::ApplicationModal);
        // Centred on the dialog it comes from, and wholly on the screen.
        QWidget* over = QApplication::activeModalWidget()->window();
        const QRect room = over->screen() ? over->screen()->availableGeometry() : QRect(0, 0, 900, 760);
        QRect r(QPoint(), QSize(900, 760).boundedTo(room.size()));
        r.moveCenter(over->frameGeometry().center());
        r.moveTo(std::clamp(r.left(), room.left(), room.right() + 1 - r.width()),
                 std::clamp(r.top(), room.top(), room.bottom() + 1 - r.height()));
        preview->setGeometry(r);
    } else if (area && area->window()->isVisible()) {
        QMdiSubWindow* sub =
            area->addSubWindow(preview, options.controlBox ? Qt::WindowFlags() : Qt::SubWindow | bare);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(preview->windowTitle());
        sub->resize(std::min(900, area->width()), std::min(760, area->height()));
        frame = sub;
    } else {
        preview->setWindowFlags(options.controlBox ? Qt::Window : Qt::Window | bare);
        preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    auto* inArea = qobject_cast<QMdiSubWindow*>(frame);
    switch (options.state) {
        case 1:
            frame->showMinimized();
            break;
        case 2:
            // In the area the whole area, not the area's maximised mode: that mode
            // passes to every child window activated after it (an option window
            // stretched over the area) and leaves the preview off the edges when
            // it ends.
            if (inArea) {
                inArea->setGeometry(QRect(QPoint(), area->viewport()->size()));
                inArea->show();
            } else {
                frame->showMaximized();
            }
            break;
        default:
            frame->show();
            break;
    }
    // A child window wholly in the area: from its top-left corner when larger.
    if (inArea && options.state == 0) {
        const QSize room = area->viewport()->size();
        inArea->move(std::max(0, std::min(inArea->x(), room.width() - inArea->width())),
                     std::max(0, std::min(inArea->y(), room.height() - inArea->height())));
    }
    if (options.state != 1) BringToFront(frame, preview);
    return preview;
}

void InstallReportPreview(std::function<QMdiArea*()> area) {
    report::SetPreviewWindow(
        [area = std::move(area)](const report::Document& doc, const report::WindowOptions& options) {
            ShowReportPreview(doc, options, area ? area() : nullptr);
        });
}

}  // namespace desktop
