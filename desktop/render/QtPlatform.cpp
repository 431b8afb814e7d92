#include "desktop/render/QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>

#include "desktop/render/Convert.h"
#include "desktop/render/FileDialogs.h"
#include "desktop/render/FormView.h"
#include "desktop/render/Widgets.h"
#include "platform/ui/Ui.h"

namespace desktop {

// Sends the user's keys, clicks and access keys aimed at a form's widgets to the
// view that draws that form.
namespace {

// Whether the widget is in a window of the desktop's own, not a form's (the
// report preview, also as a child window of the main window).
bool InOwnWindow(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property("kvOwnInput").toBool()) return true;
    return false;
}

constexpr int kSettle = 600;  // ms; longer than the X platform's wait for a focus

// Whether a window of the program other than the one given has the keys where
// they can be used: one that a modal window blocks does not count.
bool KeysTaken(const QWidget* except) {
    QWidget* active = QApplication::activeWindow();
    if (!active || active == except) return false;
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal->window() == except || modal->window() == active;
}

// Without a window manager the X server hands the keys of a closed window to
// the root window: the program then has no active window, Alt keys type their
// letters and the rest go nowhere. So a box or dialog that closes with the keys
// (the program's, or one Qt shows inside its own dialogs) gives them to the
// window it stands on, or to the modal window still open. A form's own window is
// left to the runtime, which brings the next form to the front.
void GiveBackKeys(QWidget* closing, QWidget* main) {
    // Qt has let go of a closing window's activation by the time it tells of the hiding.
    if (!closing->isWindow() || closing->property("kvView").isValid() || KeysTaken(closing)) return;
    if (closing->windowType() == Qt::Popup || closing->windowType() == Qt::ToolTip) return;
    // A modal window still open blocks the others; else the window it stood on.
    QWidget* owner =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget()->window() : nullptr;
    if (owner == closing || (owner && !owner->isVisible())) owner = nullptr;
    if (!owner) owner = closing->parentWidget() ? closing->parentWidget()->window() : main;
    while (owner && owner != main && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : main;
    if (!owner || owner == closing || !owner->isVisible()) return;
    owner->activateWindow();
    // An activation asked for while the closing window still went can be lost:
    // once the program has learnt that none of its windows is active (it waits a
    // while for a focus on its way), the owner takes the keys again, unless
    // another box or list has come meanwhile.
    QTimer::singleShot(kSettle, owner, [owner = QPointer<QWidget>(owner)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (owner && owner->isVisible() && !KeysTaken(nullptr) && !QApplication::activePopupWidget() &&
            (!modal || modal->window() == owner))
            owner->activateWindow();
    });
}

}  // namespace

class QtPlatform::InputFilter : public QObject {
public:
    explicit InputFilter(QtPlatform& platform) : platform_(platform) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A box closes; or the window system tells of its activation only after
        // it has closed (it was answered at once), which leaves nothing active.
        if (type == QEvent::Hide || type == QEvent::WindowActivate) {
            auto* w = object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
            if (w && (type == QEvent::Hide || !w->isVisible())) GiveBackKeys(w, platform_.MainWindow());
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride &&
            type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease && type != QEvent::Shortcut)
            return false;
        if (!object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        // A key goes up the parents to the main window: one for the preview is the preview's.
        const bool key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride;
        if (InOwnWindow(widget) || (key && InOwnWindow(QApplication::focusWidget()))) return false;
        ui::Control* control = nullptr;
        FormView* view = nullptr;
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (!control) {
                if (QVariant v = w->property("kvControl"); v.isValid())
                    control = static_cast<ui::Control*>(v.value<void*>());
            }
            if (QVariant v = w->property("kvView"); v.isValid()) {
                view = static_cast<FormView*>(v.value<void*>());
                break;
            }
            // Another window (a message box, a menu) is not a form's; a combo's list is.
            if (w->isWindow() && !w->property("kvPopup").toBool()) return false;
        }
        if (!view || view->Detached()) return false;
        switch (type) {
            case QEvent::ShortcutOverride: {
                // Keys are the runtime's, not the widgets' own shortcuts (a combo's list
                // would take Enter); only Alt keeps the access keys of menus and buttons.
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->modifiers() & Qt::AltModifier) {
                    // The window's access key, before the menu bar's of the same letter.
                    if (!view->HasAccessKey(*key)) return false;
                    key->accept();
                    return true;
                }
                key->accept();
                return true;
            }
            case QEvent::KeyPress: {
                // A key goes once to the widget with the focus, not again to its parents.
                QWidget* focus = QApplication::focusWidget();
                QWidget* popup = QApplication::activePopupWidget();
                bool first =
                    widget == focus || (!focus && widget->isWindow()) || (popup && widget->window() == popup);
                if (!first) return false;
                auto* key = static_cast<QKeyEvent*>(event);
                if ((key->modifiers() & Qt::AltModifier) && view->AccessKeyPressed(*key)) {
                    key->accept();
                    return true;
                }
                bool taken = view->KeyPressed(control, *key);
                if (taken) key->accept();
                return taken;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return view->MousePressed(control, object, *static_cast<QMouseEvent*>(event),
                                          type == QEvent::MouseButtonDblClick);
            case QEvent::MouseButtonRelease:
                return view->MouseReleased(control, object);
            case QEvent::Shortcut:
                return view->AccessKey(object);
            default:
                return false;
        }
    }

private:
    QtPlatform& platform_;
};

QtPlatform::QtPlatform() : filter_(std::make_unique<InputFilter>(*this)) {
    qApp->installEventFilter(filter_.get());
    QApplication::setQuitOnLastWindowClosed(false);
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(ProgramIcon());
    ui::SetPlatform(this);
}

QtPlatform::~QtPlatform() {
    if (ui::CurrentPlatform() == this) ui::SetPlatform(nullptr);
    qApp->removeEventFilter(filter_.get());
    for (auto& [form, view] : views_) view->Detach();
    views_.clear();
    gone_.clear();
}

FormView* QtPlatform::View(const ui::Form& form) const {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : it->second.get();
}

QMdiArea* QtPlatform::MdiArea() const {
    FormView* main = mainView();
    return main ? main->ChildArea() : nullptr;
}

QWidget* QtPlatform::DialogParent() const {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    // A box from the main window's load belongs on the main window.
    if (FormView* main = mainView(); main && !main->Form().Loaded()) return main->Window();
    if (QWidget* w = QApplication::activeWindow()) return w;
    return MainWindow();
}

QWidget* QtPlatform::MainWindow() const {
    FormView* main = mainView();
    return main ? main->Window() : nullptr;
}

FormView* QtPlatform::mainView() const {
    for (auto& [form, view] : views_)
        if (form->IsMDIForm()) return view.get();
    return nullptr;
}

void QtPlatform::showMainFrame(bool forChild) {
    FormView* main = mainView();
    if (!main || !main->Window() || main->Window()->isVisible()) return;
    if (!forChild && main->Form().Loaded()) return;
    main->ShowFrame();
    adoptChildWindows();
}

void QtPlatform::adoptChildWindows() {
    QMdiArea* area = MdiArea();
    if (!area) return;
    for (auto& [form, view] : views_)
        if (form->MDIChild() && !form->IsMDIForm() && !view->InArea()) view->MoveInto(area);
}

void QtPlatform::Flush() {
    for (auto& [form, view] : views_) view->Flush();
}

void QtPlatform::CommitTypedDates() {
    std::vector<FormView*> views;
    for (auto& [form, view] : views_) views.push_back(view.get());
    for (FormView* view : views) view->CommitTypedDate();
}

// ---- forms ----

void QtPlatform::FormLoaded(ui::Form& form) {
    // The main window's frame, its area and its place as the owner of the
    // top-level windows are there before its load shows the first windows.
    if (!form.IsMDIForm() || View(form)) return;
    views_[&form] = std::make_unique<FormView>(*this, form, nullptr);
}

void QtPlatform::FormShown(ui::Form& form) {
    if (!form.IsMDIForm()) showMainFrame(form.MDIChild());
    FormView* view = View(form);
    if (!view) {
        QMdiArea* area = form.MDIChild() ? MdiArea() : nullptr;
        auto made = std::make_unique<FormView>(*this, form, area);
        view = made.get();
        views_[&form] = std::move(made);
    }
    view->Show();
    if (form.IsMDIForm()) adoptChildWindows();
}

void QtPlatform::FormHidden(ui::Form& form) {
    if (FormView* view = View(form)) view->Hide();
    for (auto& [f, loop] : modal_)
        if (f == &form) loop->quit();
}

void QtPlatform::FormUnloaded(ui::Form& form) {
    for (auto& [f, loop] : modal_)
        if (f == &form) loop->quit();
    auto it = views_.find(&form);
    if (it != views_.end()) {
        // The view may be in the middle of one of its own widgets' events: it
        // goes once they have ended.
        it->second->Detach();
        gone_.push_back(std::move(it->second));
        views_.erase(it);
        QTimer::singleShot(0, filter_.get(), [this] { gone_.clear(); });
    }
    // Windows shown before the main window (the first start's questions) come
    // and go without ending the program.
    if (quitWithMain_ && form.IsMDIForm())
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtPlatform::EndProgram() {
    for (auto& [f, loop] : modal_) loop->quit();
    if (quitWithMain_) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtPlatform::FormActivated(ui::Form& form) {
    if (FormView* view = View(form)) view->Activate();
}

void QtPlatform::FocusChanged(ui::Form& form, ui::Control* control) {
    if (FormView* view = View(form)) view->FocusControl(control);
}

void QtPlatform::RunModal(ui::Form& form) {
    if (!form.Loaded() || !form.Visible()) return;
    QEventLoop loop;
    modal_.emplace_back(&form, &loop);
    loop.exec(QEventLoop::DialogExec);
    std::erase_if(modal_, [&](const auto& m) { return m.second == &loop; });
}

// ---- boxes ----

int QtPlatform::MsgBox(const ui::MsgBoxRequest& r) {
    Flush();
    showMainFrame(false);
    QWidget* parent = DialogParent();
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> set;
    switch (r.Buttons) {
        case ui::vbOKCancel:
            set = {{QMessageBox::Ok, ui::vbOK}, {QMessageBox::Cancel, ui::vbCancel}};
            break;
        case ui::vbAbortRetryIgnore:
            set = {{QMessageBox::Abort, ui::vbAbort},
                   {QMessageBox::Retry, ui::vbRetry},
                   {QMessageBox::Ignore, ui::vbIgnore}};
            break;
        case ui::vbYesNoCancel:
            set = {{QMessageBox::Yes, ui::vbYes},
                   {QMessageBox::No, ui::vbNo},
                   {QMessageBox::Cancel, ui::vbCancel}};
            break;
        case ui::vbYesNo:
            set = {{QMessageBox::Yes, ui::vbYes}, {QMessageBox::No, ui::vbNo}};
            break;
        case ui::vbRetryCancel:
            set = {{QMessageBox::Retry, ui::vbRetry}, {QMessageBox::Cancel, ui::vbCancel}};
            break;
        default:
            set = {{QMessageBox::Ok, ui::vbOK}};
            break;
    }
    QMessageBox box(parent);
    box.setWindowTitle(Q(r.Title));
    box.setTextFormat(Qt::PlainText);
    box.setText(Q(r.Prompt)
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (r.Icon) {
        case ui::vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case ui::vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case ui::vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case ui::vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    for (const Choice& c : set) box.addButton(c.button);
    const int def = std::clamp(r.DefaultButton, 1, static_cast<int>(set.size()));
    box.setDefaultButton(set[def - 1].button);
    // Escape answers Cancel, or OK when that is the only button; a Yes/No box has no escape.
    int escape = 0;
    for (const Choice& c : set)
        if (c.answer == ui::vbCancel) escape = ui::vbCancel;
    if (set.size() == 1) escape = ui::vbOK;
    for (const Choice& c : set)
        if (c.answer == escape) box.setEscapeButton(box.button(c.button));
    if (!escape) box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    box.exec();
    for (const Choice& c : set)
        if (box.clickedButton() == box.button(c.button)) return c.answer;
    return escape ? escape : set.back().answer;
}

bool QtPlatform::InputBox(const ui::InputBoxRequest& r, std::string& answer) {
    Flush();
    showMainFrame(false);
    QWidget* parent = DialogParent();
    QInputDialog dialog(parent);
    dialog.setWindowTitle(Q(r.Title));
    dialog.setLabelText(Q(r.Prompt));
    dialog.setTextValue(Q(r.Default));
    if (dialog.exec() != QDialog::Accepted) return false;
    answer = S(dialog.textValue());
    return true;
}

namespace {

// "Text (*.txt)|*.txt|All files|*.*" as Qt's "Text (*.txt);;All files (*.*)".
QStringList NameFilters(const std::string& filter) {
    QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

}  // namespace

bool QtPlatform::CommonDialog(ui::CommonDialogRequest& r) {
    Flush();
    showMainFrame(false);
    QWidget* parent = DialogParent();
    switch (r.Kind) {
        case ui::CommonDialogKind::Open:
        case ui::CommonDialogKind::Save: {
            const bool save = r.Kind == ui::CommonDialogKind::Save;
            QFileDialog dialog(parent, Q(r.DialogTitle), Q(r.InitDir));
            ListWithoutReading(dialog);
            dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            const QStringList filters = NameFilters(r.Filter);
            if (!filters.isEmpty()) {
                dialog.setNameFilters(filters);
                dialog.selectNameFilter(
                    filters.value(std::clamp(r.FilterIndex, 1, static_cast<int>(filters.size())) - 1));
            }
            if (!r.DefaultExt.empty()) dialog.setDefaultSuffix(Q(r.DefaultExt));
            if (!r.FileName.empty()) dialog.selectFile(Q(r.FileName));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
            const QString chosen = dialog.selectedFiles().first();
            r.FileName = S(chosen);
            r.FileTitle = S(QFileInfo(chosen).fileName());
            r.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
            return true;
        }
        case ui::CommonDialogKind::Folder: {
            QFileDialog dialog(parent, Q(r.DialogTitle), Q(r.InitDir));
            MakeFolderDialog(dialog);
            if (dialog.exec() != QDialog::Accepted) return false;
            const QString folder = ChosenFolder(dialog);
            if (folder.isEmpty()) return false;
            r.FileName = S(folder);
            return true;
        }
        case ui::CommonDialogKind::Color: {
            const QColor color = QColorDialog::getColor(ToQColor(r.Color), parent, Q(r.DialogTitle));
            if (!color.isValid()) return false;
            r.Color = FromQColor(color);
            return true;
        }
        case ui::CommonDialogKind::Font: {
            QFont initial(Q(r.FontName));
            if (r.FontSize > 0) initial.setPointSizeF(r.FontSize);
            initial.setBold(r.FontBold);
            initial.setItalic(r.FontItalic);
            initial.setUnderline(r.FontUnderline);
            bool ok = false;
            const QFont font = QFontDialog::getFont(&ok, initial, parent, Q(r.DialogTitle));
            if (!ok) return false;
            r.FontName = S(font.family());
            r.FontSize = font.pointSizeF();
            r.FontBold = font.bold();
            r.FontItalic = font.italic();
            r.FontUnderline = font.underline();
            return true;
        }
        case ui::CommonDialogKind::Printer: {
            QPrinter printer;
            if (!r.PrinterName.empty()) printer.setPrinterName(Q(r.PrinterName));
            printer.setCopyCount(std::max(1, r.Copies));
            printer.setPageOrientation(r.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
            QPrintDialog dialog(&printer, parent);
            if (!r.DialogTitle.empty()) dialog.setWindowTitle(Q(r.DialogTitle));
            if (dialog.exec() != QDialog::Accepted) return false;
            r.PrinterName = S(printer.printerName());
            r.Copies = printer.copyCount();
            r.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
            return true;
        }
    }
    return false;
}

}  // namespace desktop
