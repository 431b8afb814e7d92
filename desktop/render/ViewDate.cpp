// The date picker: a date edit whose typed date reaches the form when the
// user leaves the box or presses Enter; the keys move from section to section.
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

#include "desktop/render/Convert.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewParts.h"

namespace desktop {

using namespace view;

namespace {

// The section takes the cursor with its text selected, so that typing replaces it.
void SelectSection(QDateTimeEdit* edit, int index) {
    index = std::clamp(index, 0, edit->sectionCount() - 1);
    edit->setCurrentSectionIndex(index);
    edit->setSelectedSection(edit->sectionAt(index));
}

}  // namespace

QWidget* FormView::makeDate(QWidget* parent) {
    auto* edit = new QDateTimeEdit(parent);
    edit->setLocale(QLocale::c());
    edit->setCalendarPopup(true);
    return edit;
}

void FormView::connectDate(Bound& b) {
    ui::Control* c = b.control;
    QWidget* w = b.widget;
    QObject::connect(static_cast<QDateTimeEdit*>(w), &QDateTimeEdit::dateTimeChanged,
                     [this, c, w](const QDateTime& value) {
                         if (syncing_) return;
                         // Typing waits for the user to leave the box or press Enter;
                         // a day chosen from the calendar is the user's choice at once.
                         auto* edit = static_cast<QDateTimeEdit*>(w);
                         const bool calendar = edit->calendarWidget() && edit->calendarWidget()->isVisible();
                         if (edit->hasFocus() && !calendar) {
                             typedDate_ = c;
                             return;
                         }
                         act([c, value] {
                             return ui::input::SetDate(static_cast<ui::DatePicker&>(*c),
                                                       FromQDateTime(value));
                         });
                         if (Bound* now = find(*c)) syncContent(*now);
                     });
}

void FormView::syncDateContent(Bound& b) {
    ui::Control& c = *b.control;
    QWidget* w = b.widget;
    auto& m = static_cast<ui::DatePicker&>(c);
    auto* edit = static_cast<QDateTimeEdit*>(w);
    edit->setDisplayFormat(DisplayFormat(m.Format(), m.CustomFormat()));
    edit->setCalendarPopup(m.Format() != ui::dtpTime);
    edit->setDateTimeRange(ToQDateTime(m.MinDate()), ToQDateTime(m.MaxDate()).addSecs(86399));
    // A cleared picker shows no date: the range's first day stands for it.
    const bool cleared = !m.Checked();
    edit->setSpecialValueText(cleared ? QStringLiteral(" ") : QString());
    edit->setDateTime(cleared ? edit->minimumDateTime() : ToQDateTime(m.Value()));
    if (typedDate_ == &c) typedDate_ = nullptr;  // the form's date replaces the typed one
    // Wide enough for a whole date and its button.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->displayFormat() + "00") +
                          edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
}

void FormView::dateFromDay() {
    // A date typed after a refusal or a message starts with its day again.
    ui::Control* c = ui::ActiveControl();
    if (detached_ || !c || c->Parent() != &form_ || c->Kind() != ControlKind::DatePicker) return;
    Bound* b = find(*c);
    auto* edit = b ? static_cast<QDateTimeEdit*>(b->widget) : nullptr;
    if (!edit || edit->sectionCount() == 0) return;
    ++syncing_;
    SelectSection(edit, 0);
    --syncing_;
    dateSection_ = -1;
    monthDigits_.clear();
}
void FormView::CommitTypedDate() {
    ui::Control* c = typedDate_;
    typedDate_ = nullptr;
    if (!c || detached_) return;
    Bound* b = find(*c);
    if (!b) return;
    const kv::Date value = FromQDateTime(static_cast<QDateTimeEdit*>(b->widget)->dateTime());
    auto& picker = static_cast<ui::DatePicker&>(*c);
    if (picker.Checked() && picker.Value() == value) return;
    act([&picker, value] { return ui::input::SetDate(picker, value); });
    if (Bound* now = find(*c)) syncContent(*now);
}

bool FormView::dateKey(ui::DatePicker& picker, QKeyEvent& event, bool printable) {
    auto* dateEdit = static_cast<QDateTimeEdit*>(WidgetOf(picker));
    const bool clearable = picker.ShowCheckBox();
    const QString text = event.text();
    switch (event.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Right and Left go from section to section, whatever the caret.
            if (!clearable && dateEdit) {
                const int step = event.key() == Qt::Key_Right ? 1 : -1;
                SelectSection(dateEdit, dateEdit->currentSectionIndex() + step);
                dateSection_ = -1;
            }
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Delete:
            // The runtime has cleared a picker that can be cleared.
            return picker.ShowCheckBox();
        case Qt::Key_Backspace:
        case Qt::Key_Home:
        case Qt::Key_End:
            return false;
        default:
            if (printable) {
                auto* edit = dateEdit;
                const QChar ch = text.at(0);
                // A month shown by its name takes its number typed, as the day and year do.
                if (edit && ch.isDigit() && edit->currentSection() == QDateTimeEdit::MonthSection &&
                    edit->displayFormat().contains(QLatin1String("MMM"))) {
                    const int index = edit->currentSectionIndex();
                    if (dateSection_ != index) monthDigits_.clear();
                    monthDigits_ += ch;
                    dateSection_ = index;
                    const int month = monthDigits_.toInt();
                    if (month >= 1 && month <= 12) {
                        const QDate was = edit->date();
                        const int days = QDate(was.year(), month, 1).daysInMonth();
                        edit->setDate(QDate(was.year(), month, std::min(was.day(), days)));
                        edit->setCurrentSectionIndex(index);
                    }
                    // No second digit can follow: on to the year.
                    if (monthDigits_.size() >= 2 || month > 1) {
                        monthDigits_.clear();
                        SelectSection(edit, index + 1);
                    }
                    return true;
                }
                if (!edit || ch.isDigit()) {
                    if (edit) dateSection_ = edit->currentSectionIndex();
                    return false;
                }
                // A separator moves to the next section, unless the digits
                // before it filled their section and moved on already.
                if (ch == '-' || ch == '/' || ch == '.' || ch == ' ' || ch == ':') {
                    const int now = edit->currentSectionIndex();
                    if (now == dateSection_ || dateSection_ < 0) SelectSection(edit, now + 1);
                    dateSection_ = -1;
                    return true;
                }
                return false;
            }
    }
    return true;
}

}  // namespace desktop
