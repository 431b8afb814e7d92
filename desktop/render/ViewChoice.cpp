// The combo box and the list box: lists of texts with a current item. A list
// the window drops on focus shows beside its box without taking the keys.
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "desktop/render/Convert.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewParts.h"
#include "desktop/render/Widgets.h"

namespace desktop {

using namespace view;

QWidget* FormView::makeChoice(Bound& b, QWidget* parent) {
    ui::Control& c = *b.control;
    if (c.Kind() == ControlKind::ListBox) return new QListWidget(parent);
    auto* combo = new ComboWidget(parent);
    // Only the plain drop-down list has no edit line; the other styles let the user type, and
    // lineEdit() is null for that one style.
    combo->setEditable(static_cast<ui::ComboBox&>(c).Style() != ui::vbComboDropdownList);
    // Otherwise Qt would add typed text to the list on Enter, and the widget would hold an item
    // the model doesn't have. The default completer is removed below for a like reason: it would
    // complete the text by itself.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(8);
    if (combo->lineEdit()) combo->lineEdit()->setCompleter(nullptr);
    return combo;
}

void FormView::connectCombo(Bound& b) {
    ui::Control* c = b.control;
    QWidget* w = b.widget;
    auto* combo = static_cast<ComboWidget*>(w);
    auto& model = static_cast<ui::ComboBox&>(*c);
    // Unlike currentIndexChanged, activated comes only from the user, and also when the item
    // already current is picked again.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), [this, &model](int index) {
        if (syncing_) return;
        act([&model, index] { return ui::input::Choose(model, index); });
        if (Bound* now = find(model)) syncContent(*now);
    });
    // The list's own state only: the widget already shows it.
    auto listShown = [this, &model](bool shown) {
        // The same closing can be reported twice, by onPopup and by the popup's hide event; the
        // second finds the model already in that state and stops here.
        if (syncing_ || detached_ || model.DroppedDown() == shown) return;
        // Raised around the change so that a notice from the model isn't taken for something the
        // view must act on. It is a counter, so such sections can nest.
        ++syncing_;
        model.SetDroppedDown(shown);
        --syncing_;
    };
    combo->onPopup = [this, listShown](bool shown) {
        listShown(shown);
        syncPeek();
    };
    // The keys come and go with the window's activation (a box in front).
    new EventHook(combo, [this](QEvent* e) {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut || e->type() == QEvent::Hide)
            syncPeek();
        // The event is only watched; false lets it go on to the box.
        return false;
    });
    // The list closes on its own too (a click outside it).
    QWidget* popup = combo->view()->parentWidget();
    popup->setProperty("kvPopup", true);
    new EventHook(popup, [listShown](QEvent* e) {
        if (e->type() == QEvent::Hide) listShown(false);
        return false;
    });
    if (QLineEdit* le = combo->lineEdit()) connectEditSelection(*c, le);
}

void FormView::connectListBox(Bound& b) {
    ui::Control* c = b.control;
    QWidget* w = b.widget;
    QObject::connect(static_cast<QListWidget*>(w), &QListWidget::currentRowChanged, [this, c](int row) {
        // Row -1 comes when the list is emptied, which is no choice.
        if (syncing_ || row < 0) return;
        act([c, row] { return ui::input::Choose(static_cast<ui::ListBox&>(*c), row); });
        if (Bound* now = find(*c)) syncContent(*now);
    });
}

void FormView::syncComboContent(Bound& b) {
    ui::Control& c = *b.control;
    QWidget* w = b.widget;
    auto& m = static_cast<ui::ComboBox&>(c);
    auto* combo = static_cast<ComboWidget*>(w);
    QStringList items;
    for (int i = 0; i < m.ListCount(); ++i) items << Q(m.List(i));
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    // Refilled only when the texts differ, because clear() also drops the current item and the
    // text typed in an editable box.
    if (items != shown) {
        combo->clear();
        combo->addItems(items);
        combo->FitPopup();
    }
    syncSelection(b);
}

void FormView::syncListBoxContent(Bound& b) {
    ui::Control& c = *b.control;
    QWidget* w = b.widget;
    auto& m = static_cast<ui::ListBox&>(c);
    auto* list = static_cast<QListWidget*>(w);
    // Emptying the list loses the current row, so syncSelection must follow the refill.
    list->clear();
    for (int i = 0; i < m.ListCount(); ++i) list->addItem(Q(m.List(i)));
    syncSelection(b);
}

void FormView::syncChoiceSelection(Bound& b) {
    ui::Control& c = *b.control;
    if (c.Kind() == ControlKind::ListBox) {
        static_cast<QListWidget*>(b.widget)->setCurrentRow(static_cast<ui::ListBox&>(c).ListIndex());
        return;
    }
    auto& m = static_cast<ui::ComboBox&>(c);
    auto* combo = static_cast<ComboWidget*>(b.widget);
    // Must come before syncEdit: setting the index writes the item's text into the edit line, and
    // the model's own text has to win.
    if (combo->currentIndex() != m.ListIndex()) combo->setCurrentIndex(m.ListIndex());
    if (m.Style() != ui::vbComboDropdownList) syncEdit(b);
    QAbstractItemView* view = combo->view();
    // The popup's list has a current item of its own, apart from the box's; comboKey reads it on
    // Enter.
    if (m.ListIndex() >= 0) view->setCurrentIndex(combo->model()->index(m.ListIndex(), 0));
    const bool open = view->isVisible();
    // The list opens when the user asks (a click, F4, Alt+Down); one that a
    // window drops on focus shows without taking the keys (syncPeek).
    if (m.DroppedDown() && !open && combo->isVisible() && shown_ && dropAsked_ == &c) {
        // A request opens the list once. It is cleared before the popup shows, so a sync during
        // the opening doesn't open it again.
        dropAsked_ = nullptr;
        combo->showPopup();
    }
    // A request left on a closed list is dropped; otherwise a later drop by the window would open
    // the real popup and take the keys.
    if (!m.DroppedDown() && dropAsked_ == &c) dropAsked_ = nullptr;
    if (!m.DroppedDown() && open) combo->hidePopup();
    syncPeek();
}

bool FormView::peekShown() const { return peek_ && peek_->isVisible(); }

// Decides from the current state alone whether the list beside the box shows, so it can be called
// after any change and any number of times. One such list serves all the form's combo boxes, as
// only the active one can need it.
void FormView::syncPeek() {
    if (detached_) return;
    ui::Control* c = ui::ActiveControl();
    ui::ComboBox* model = nullptr;
    ComboWidget* combo = nullptr;
    if (shown_ && c && c->Parent() == &form_ && c->Kind() == ControlKind::ComboBox)
        if (Bound* b = find(*c)) {
            model = static_cast<ui::ComboBox*>(c);
            combo = static_cast<ComboWidget*>(b->widget);
        }
    // The last condition keeps this list and the box's own popup from showing together.
    const bool want = combo && model->DroppedDown() && model->ListCount() > 0 && combo->isVisible() &&
                      combo->hasFocus() && !combo->view()->isVisible();
    if (!want) {
        if (peek_ && peek_->isVisible()) peek_->hide();
        return;
    }
    // The list belongs to the window the box is in. If the box now sits in another window, a new
    // list is made there.
    if (!peek_ || peek_->parentWidget() != combo->window()) {
        if (peek_) peek_->deleteLater();
        // A window of its own that never takes the keys: they stay with the box.
        peek_ = new QListWidget(combo->window());
        peek_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        peek_->setAttribute(Qt::WA_ShowWithoutActivating);
        peek_->setObjectName(QStringLiteral("kvDroppedList"));
        peek_->setUniformItemSizes(true);
        peek_->setTextElideMode(Qt::ElideNone);
        NoFocusAnywhere(peek_);
        QObject::connect(peek_, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
            // The connection is made once but the box served changes, so the handler asks which
            // box is active at the time of the click.
            ui::Control* now = ui::ActiveControl();
            if (!peek_ || !item || !now || now->Parent() != &form_ || now->Kind() != ControlKind::ComboBox)
                return;
            auto& m = static_cast<ui::ComboBox&>(*now);
            const int row = peek_->row(item);
            act([&m, row] { return ui::input::Choose(m, row); });
            if (Bound* b = find(m)) syncContent(*b);
        });
    }
    QStringList items;
    for (int i = 0; i < model->ListCount(); ++i) items << Q(model->List(i));
    QStringList shown;
    for (int i = 0; i < peek_->count(); ++i) shown << peek_->item(i)->text();
    if (items != shown) {
        peek_->clear();
        peek_->addItems(items);
    }
    peek_->setFont(combo->font());
    peek_->setCurrentRow(model->ListIndex());
    if (model->ListIndex() < 0) peek_->clearSelection();
    // As wide as the box or its longest entry, as tall as the box's list would be.
    const QFontMetrics fm(peek_->font());
    int widest = 0;
    for (const QString& item : items) widest = std::max(widest, fm.horizontalAdvance(item));
    // With 25 entries and a limit of 10, ten rows show and the width gains a scroll bar; with 5
    // entries five show and none is added.
    const int rows = std::min(static_cast<int>(items.size()), combo->maxVisibleItems());
    const int scrollBar =
        static_cast<int>(items.size()) > rows ? peek_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int rowHeight = std::max(peek_->sizeHintForRow(0), fm.height());
    // A box 120 wide with a longest entry of 150, a frame of 1 and an average character of 7 gives
    // 150 + 2 + 28 = 180. Five rows of 18 give a height of 92.
    QSize size(
        std::max(combo->width(), widest + 2 * peek_->frameWidth() + scrollBar + 4 * fm.averageCharWidth()),
        rows * rowHeight + 2 * peek_->frameWidth());
    QPoint at = combo->mapToGlobal(QPoint(0, combo->height()));
    if (const QScreen* screen = combo->screen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(room.size());
        // QRect's bottom() is the last row inside, hence the + 1. On a screen ending at 1080, a
        // list 200 high below a box from 980 to 1000 would reach 1200, so it goes above the box,
        // to 780.
        if (at.y() + size.height() > room.bottom() + 1)
            at.setY(std::max(room.top(), combo->mapToGlobal(QPoint(0, 0)).y() - size.height()));
        // Shifts the list left if it would pass the right edge: 300 wide on a screen 1920 wide, it
        // starts at 1620 at most. The inner max keeps the upper limit from falling below the
        // lower, which std::clamp requires.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    }
    peek_->setGeometry(QRect(at, size));
    if (QListWidgetItem* current = peek_->currentItem()) peek_->scrollToItem(current);
    if (!peek_->isVisible()) peek_->show();
    peek_->raise();
}

// True means the key is used up here; false lets it go on to the widget.
bool FormView::comboKey(ui::ComboBox& combo, QKeyEvent& event, bool ctrlAlt) {
    if (event.key() == Qt::Key_F4 || (event.key() == Qt::Key_Down && (event.modifiers() & Qt::AltModifier))) {
        // Marks the opening as the user's wish, which is what lets syncChoiceSelection show the
        // real popup.
        dropAsked_ = &combo;
        // A list the window dropped and the box kept closed opens, rather than shuts.
        Bound* b = find(combo);
        if (b && combo.DroppedDown() && !static_cast<ComboWidget*>(b->widget)->view()->isVisible()) {
            // The model is already dropped down, so no change in it would start a sync; this one
            // finds the request and opens the popup.
            syncSelection(*b);
            return true;
        }
    }

    // Esc on a list its window dropped closes the list, and no more.
    if (event.key() == Qt::Key_Escape && !ctrlAlt && peekShown()) {
        act([&combo] {
            ui::input::Run([&combo] { combo.SetDroppedDown(false); });
            return true;
        });
        dumpFocus();
        return true;
    }

    // Enter on an open list takes the item it shows highlighted, also one the mouse moved to.
    if (!ctrlAlt && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter))
        if (Bound* b = find(combo)) {
            QAbstractItemView* list = static_cast<ComboWidget*>(b->widget)->view();
            const int row = list->isVisible() ? list->currentIndex().row() : -1;
            // If the model is at item 2 and the highlight at 4, item 4 is chosen; an equal row
            // needs no choice. The key still goes on to the widget.
            if (row >= 0 && row != combo.ListIndex())
                act([&combo, row] { return ui::input::Choose(combo, row); });
        }
    return false;
}

// True means the press is used up and the widget doesn't get it.
bool FormView::comboPressed(ui::ComboBox& combo, QObject* receiver, bool doubleClick) {
    auto* widget = static_cast<ComboWidget*>(WidgetOf(combo));
    if (doubleClick) return false;
    // A click inside the open list chooses its item (activated, above).
    if (static_cast<QWidget*>(receiver)->window() != widget->window()) return false;
    if (widget->lineEdit() && receiver == widget->lineEdit()) {
        // If the focus isn't granted, the press is held back, so the caret doesn't land in a box
        // the model hasn't made active.
        if (!combo.HasFocus() && !act([&combo] { return ui::input::Focus(combo); })) return true;
        return false;
    }
    if (combo.DroppedDown()) {
        // The model is told under syncing_, so the widgets are closed by hand: hidePopup for the
        // real list, syncPeek for the one beside the box.
        ++syncing_;
        combo.SetDroppedDown(false);
        --syncing_;
        widget->hidePopup();
        syncPeek();
    } else {
        // Set before DropDown, because the sync that follows from it looks for the request.
        dropAsked_ = &combo;
        act([&combo] { return ui::input::DropDown(combo); });
    }
    return true;
}

}  // namespace desktop
