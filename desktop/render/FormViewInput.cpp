#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <algorithm>

#include "desktop/render/Convert.h"
#include "desktop/render/FocusFile.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewHost.h"
#include "desktop/render/ViewParts.h"
#include "desktop/render/Widgets.h"

// The form's window's side of input: keys, clicks and access keys handed to
// the form, and the texts and boxes the tests and the run-time errors read.

namespace desktop {

using namespace view;
using ui::Prop;
bool FormView::act(const std::function<bool()>& fn) {
    if (detached_) return false;
    if (!keepingDate_) platform_.CommitTypedDates();
    if (detached_) return false;
    platform_.Flush();
    try {
        const bool done = fn();
        if (!keepingDate_) dateFromDay();
        return done;
    } catch (const ui::Error& e) {
        ShowRunTimeError(e.Number(), e.Description());
    } catch (const std::exception& e) {
        ShowRunTimeError(0, e.what());
    }
    return false;
}
void FormView::ensureActive() {
    if (ui::ActiveForm() != &form_ && form_.Visible())
        act([this] { return ui::input::ActivateWindow(form_); });
}

FormView* FormView::modalInFront() {
    ui::Form* active = ui::ActiveForm();
    if (!active || active == &form_ || !active->IsModal() || !active->Visible()) return nullptr;
    FormView* view = platform_.View(*active);
    return view && !view->Detached() ? view : nullptr;
}

bool FormView::KeyPressed(ui::Control* control, QKeyEvent& event) {
    if (detached_) return false;
    // A modal window keeps the keys, also one that reached a window behind it.
    if (FormView* modal = modalInFront()) {
        modal->Activate();
        return modal->KeyPressed(nullptr, event);
    }
    // A key that reaches the main window itself (no widget has Qt's focus) is
    // the active child window's, as its access keys are.
    if (FormView* child = accessKeyView(); child != this && ownArea_)
        return child->KeyPressed(nullptr, event);
    (void)control;
    ensureActive();
    int code = KeyCode(event);
    int shift = ShiftState(event.modifiers());
    if (event.key() == Qt::Key_Backtab) shift |= ui::vbShiftMask;
    const QString text = event.text();
    const bool ctrlAlt = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool printable =
        !text.isEmpty() && !ctrlAlt && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127;
    ui::Control* focused = ui::ActiveControl();
    if (focused && focused->Parent() != &form_) focused = nullptr;

    // The keys a date box edits with keep its typed date waiting; any other
    // key hands it to the form first.
    const bool inDate = focused && focused->Kind() == ControlKind::DatePicker && !ctrlAlt;
    keepingDate_ = inDate && (printable || event.key() == Qt::Key_Left || event.key() == Qt::Key_Right ||
                              event.key() == Qt::Key_Up || event.key() == Qt::Key_Down ||
                              event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Home ||
                              event.key() == Qt::Key_End);
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{keepingDate_};

    if (focused && focused->Kind() == ControlKind::ComboBox &&
        comboKey(static_cast<ui::ComboBox&>(*focused), event, ctrlAlt))
        return true;

    if (printable) {
        const QByteArray bytes = text.toUtf8();
        act([&bytes] {
            bool done = true;
            for (char ch : bytes) done = ui::input::Char(ch) && done;
            return done;
        });
    } else if (code) {
        act([code, shift] { return ui::input::Key(code, shift); });
    }
    if (ui::Form* now = ui::ActiveForm())
        if (FormView* view = platform_.View(*now)) view->dumpFocus();
    if (detached_) return true;

    clipboardKey(focused, event);

    // A date picker edits its own fields; the runtime has seen the key first.
    if (focused && focused->Kind() == ControlKind::DatePicker && focused->HasFocus() && !ctrlAlt)
        return dateKey(static_cast<ui::DatePicker&>(*focused), event, printable);
    return true;
}

bool FormView::MousePressed(ui::Control* control, QObject* receiver, QMouseEvent& event, bool doubleClick) {
    if (detached_) return false;
    ensureActive();
    if (!control) return false;
    if (event.button() != Qt::LeftButton) return !control->IsUsable();
    platform_.Flush();
    switch (control->Kind()) {
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Picture:
        case ControlKind::Line:
        case ControlKind::Shape:
        case ControlKind::StatusBar:
        case ControlKind::ProgressBar:
        case ControlKind::Toolbar:
        case ControlKind::TabStrip:
            if (doubleClick) act([control] { return ui::input::DblClick(*control); });
            return false;
        case ControlKind::FlexGrid:
            return gridPressed(static_cast<ui::FlexGrid&>(*control), receiver, event, doubleClick);
        case ControlKind::ComboBox:
            return comboPressed(static_cast<ui::ComboBox&>(*control), receiver, doubleClick);
        default:
            if (doubleClick) {
                if (control->Kind() == ControlKind::TextBox || control->Kind() == ControlKind::ListBox)
                    act([control] { return ui::input::DblClick(*control); });
                return false;
            }
            if (!control->HasFocus()) {
                if (!act([control] { return ui::input::Focus(*control); })) return true;
                // The box selected its text on arriving, as by Tab: the press that
                // brought the focus leaves it selected, so typing replaces it.
                if (control->Kind() == ControlKind::TextBox) {
                    auto& box = static_cast<ui::TextBox&>(*control);
                    // A full one-character box would take no typing at the caret.
                    if (box.MaxLength() == 1 && !box.Text().empty() && box.HasFocus()) {
                        act([&box] {
                            box.SetSelStart(0);
                            box.SetSelLength(static_cast<int>(box.Text().size()));
                            return true;
                        });
                        return true;
                    }
                    if (!box.Text().empty() && box.SelLength() == static_cast<int>(box.Text().size()))
                        return true;
                }
            }
            return false;
    }
}

bool FormView::MouseReleased(ui::Control* control, QObject*) {
    if (detached_ || !control) return false;
    if (control->Kind() == ControlKind::Label && control->IsUsable())
        act([control] { return ui::input::Click(*control); });
    return false;
}

bool FormView::AccessKey(QObject* receiver) {
    // A label's access key moves the focus to its field, through the runtime.
    for (auto& [c, b] : bound_)
        if (b->widget == receiver) {
            if (c->Kind() == ControlKind::Label) {
                if (b->buddy) act([field = b->buddy] { return ui::input::Focus(*field); });
                return true;
            }
            return c->Kind() == ControlKind::Frame;
        }
    return false;
}

FormView* FormView::accessKeyView() {
    if (FormView* modal = modalInFront()) return modal;
    // The keys of the main window and its child windows go to the child window
    // the runtime has active, also while the area's own activation is on its
    // way (after a box closed) or a widget of another child still has Qt's focus.
    if (ui::Form* active = ui::ActiveForm();
        active && active != &form_ && active->MDIChild() && active->Visible() && (ownArea_ || area_))
        if (FormView* view = platform_.View(*active); view && !view->Detached() && view->InArea())
            return view;
    // The main window's keys go to its active child window first.
    if (ownArea_)
        if (QMdiSubWindow* sub = ownArea_->activeSubWindow())
            if (auto* view = static_cast<FormView*>(sub->property(kView).value<void*>());
                view && !view->Detached() && view->Form().Visible())
                return view;
    return this;
}

namespace {

char LetterOf(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return 0;
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<char>('0' + (key - Qt::Key_0));
    return 0;
}

}  // namespace

ui::Control* FormView::labelFieldFor(char letter) {
    for (ui::Control* c : form_.Controls()) {
        if (c->Kind() != ControlKind::Label || !c->IsUsable()) continue;
        Bound* b = find(*c);
        if (b && b->buddy && b->buddy->CanFocus() &&
            ui::AccessKeyOf(static_cast<ui::Label*>(c)->Caption()) == letter)
            return b->buddy;
    }
    return nullptr;
}

bool FormView::HasAccessKey(const QKeyEvent& event) {
    if (detached_) return false;
    const char letter = LetterOf(event);
    if (!letter) return false;
    FormView* view = accessKeyView();
    return ui::AccessKeyTarget(view->form_, letter) || view->labelFieldFor(letter);
}

bool FormView::AccessKeyPressed(const QKeyEvent& event) {
    if (!HasAccessKey(event)) return false;
    const char letter = LetterOf(event);
    FormView* view = accessKeyView();
    if (ui::AccessKeyTarget(view->form_, letter)) {
        view->act([view, letter] { return ui::input::AccessKey(view->form_, letter); });
    } else if (ui::Control* field = view->labelFieldFor(letter)) {
        view->act([field] { return ui::input::Focus(*field); });
    }
    return true;
}

QString ShownText(QWidget* w) {
    if (!w) return {};
    if (auto* l = As<QLabel>(w)) return l->text();
    if (auto* le = As<QLineEdit>(w)) return le->displayText();
    if (auto* p = As<QPlainTextEdit>(w)) return p->toPlainText();
    if (auto* c = As<QComboBox>(w)) return c->currentText();
    if (auto* d = As<QDateTimeEdit>(w)) return d->text();
    if (auto* b = As<QAbstractButton>(w)) return b->text();
    if (auto* g = As<QGroupBox>(w)) return g->title();
    if (auto* list = As<QListWidget>(w)) return list->currentItem() ? list->currentItem()->text() : QString();
    return {};
}

void ShowRunTimeError(long number, const std::string& description) {
    QMessageBox box(QMessageBox::Critical, Q(ui::AppTitle()),
                    QStringLiteral("Run-time error '%1':\n\n%2").arg(number).arg(Q(description)),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace desktop
