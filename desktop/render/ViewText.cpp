// The text box, and the text part of an editable combo box: text, caret and
// selection kept with the runtime's, and the clipboard keys.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "desktop/render/Convert.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewParts.h"

namespace desktop {

using namespace view;

// MultiLine is read here, when the widget is made. Afterwards syncEdit goes by the widget's class,
// so a later change of the property does not change the widget.
QWidget* FormView::makeText(Bound& b, QWidget* parent) {
    if (static_cast<ui::TextBox&>(*b.control).MultiLine()) return new QPlainTextEdit(parent);
    return new QLineEdit(parent);
}

// Both signals are needed: a caret that moves without a selection reports only its position, while
// selecting reports a changed selection. The control is captured by reference and must outlive the
// line edit; its binding is looked up at each signal.
void FormView::connectEditSelection(ui::Control& c, QLineEdit* le) {
    QObject::connect(le, &QLineEdit::selectionChanged, [this, &c] {
        if (Bound* now = find(c)) editSelectionFromWidget(*now);
    });
    QObject::connect(le, &QLineEdit::cursorPositionChanged, [this, &c] {
        if (Bound* now = find(c)) editSelectionFromWidget(*now);
    });
}

// Copies text, selection and lock state from the control to the widget; editSelectionFromWidget
// goes the other way. Offsets are converted because the control's text and the widget's may count
// positions differently.
void FormView::syncEdit(Bound& b) {
    auto& e = static_cast<ui::EditBase&>(*b.control);
    const std::string& text = e.Text();
    const int start = WidgetOffset(text, e.SelStart());
    const int end = WidgetOffset(text, e.SelStart() + e.SelLength());
    // Setting the text moves Qt's caret and emits signals. While the count is above zero
    // editSelectionFromWidget ignores them; otherwise that passing caret would overwrite the
    // control's selection. A count, unlike a flag, also allows nested syncs.
    ++syncing_;
    if (auto* plain = As<QPlainTextEdit>(b.widget)) {
        const QString t = WidgetText(text);
        // Setting equal text again would still reset the caret and the undo history.
        if (plain->toPlainText() != t) plain->setPlainText(t);
        QTextCursor cursor = plain->textCursor();
        // The first call moves anchor and caret together, the second moves the caret alone, so the
        // text between them is selected. Equal offsets leave a bare caret.
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
        plain->setReadOnly(e.Locked());
    } else if (QLineEdit* le = LineEditOf(b.widget)) {
        const QString t = WidgetText(text);
        if (le->text() != t) le->setText(t);
        if (end > start) {
            // Touched only on a difference: start 2 and end 5 ask for a selection at 2 with length
            // 3, and one already there stays as it is.
            if (le->selectionStart() != start || le->selectionLength() != end - start)
                le->setSelection(start, end - start);
        } else if (le->hasSelectedText() || le->cursorPosition() != start) {
            // Moving the caret also drops a selection the control no longer has.
            le->setCursorPosition(start);
        }
        le->setReadOnly(e.Locked());
        // An editable combo box comes this way too, but it is no ui::TextBox, so the cast below is
        // valid for the text box alone.
        if (b.control->Kind() == ControlKind::TextBox) {
            auto& box = static_cast<ui::TextBox&>(*b.control);
            le->setEchoMode(box.PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
            le->setAlignment(TextAlignment(box.Alignment()));
        }
    }
    --syncing_;
}

void FormView::editSelectionFromWidget(Bound& b) {
    // The mouse placed the caret or selected: the runtime's SelStart follows.
    if (syncing_ || detached_) return;
    QLineEdit* le = LineEditOf(b.widget);
    if (!le) return;
    auto& e = static_cast<ui::EditBase&>(*b.control);
    const std::string& text = e.Text();
    // Without a selection Qt gives -1 as its start, so the caret's place is used with length 0.
    int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    int length = le->hasSelectedText() ? le->selectionLength() : 0;
    int s = ModelOffset(text, start);
    // Both ends are converted and then subtracted, so the length comes out in the control's units,
    // not the widget's.
    int l = ModelOffset(text, start + length) - s;
    // Qt may send both signals for one move; the second finds equal values and ends here.
    if (s == e.SelStart() && l == e.SelLength()) return;
    ++syncing_;
    e.SetSelStart(s);
    e.SetSelLength(l);
    --syncing_;
}

void FormView::clipboardKey(ui::Control* focused, QKeyEvent& event) {
    // The clipboard keys of a text box, after its events saw them.
    const bool ctrlOnly = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) ==
                          Qt::ControlModifier;
    if (IsEdit(focused) && focused->HasFocus() && ctrlOnly &&
        (event.key() == Qt::Key_C || event.key() == Qt::Key_X || event.key() == Qt::Key_V)) {
        auto& edit = static_cast<ui::EditBase&>(*focused);
        const bool secret = focused->Kind() == ControlKind::TextBox &&
                            !static_cast<ui::TextBox&>(*focused).PasswordChar().empty();
        if (event.key() == Qt::Key_V) {
            // A paste takes the first line alone, in a multi-line box too: "12\r\n34" gives "12".
            const QByteArray bytes = QApplication::clipboard()
                                         ->text()
                                         .section(QLatin1Char('\n'), 0, 0)
                                         .remove(QLatin1Char('\r'))
                                         .toUtf8();
            // The text goes in byte by byte as typed characters, so a letter of several UTF-8
            // bytes takes several calls. The first refused byte ends the paste, and those before
            // it stay. The bytes are captured by reference, so they must be used before this block
            // ends.
            act([&bytes] {
                for (char ch : bytes)
                    if (!ui::input::Char(ch)) return false;
                return true;
            });
        } else if (!secret && edit.SelLength() > 0) {
            // The copy comes from the control's selection, not the widget's. A box with a password
            // character never gets here, and a locked one can copy but not cut.
            QApplication::clipboard()->setText(Q(edit.SelText()));
            if (event.key() == Qt::Key_X && !edit.Locked()) {
                act([&edit] {
                    // Cutting 3 characters from 2 in "abcdef" leaves "abf" with the caret at 2.
                    // The start is saved first, so that the caret can be put back after SetText.
                    ui::input::Run([&edit] {
                        std::string rest = edit.Text();
                        const int start = edit.SelStart();
                        rest.erase(static_cast<size_t>(start), static_cast<size_t>(edit.SelLength()));
                        edit.SetText(rest);
                        edit.SetSelStart(start);
                    });
                    return true;
                });
            }
        }
    }
}

}  // namespace desktop
