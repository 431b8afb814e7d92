#include "desktop/render/FormView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/render/Convert.h"
#include "desktop/render/FocusFile.h"
#include "desktop/render/ViewHost.h"
#include "desktop/render/ViewParts.h"
#include "desktop/render/Widgets.h"

// The form's window, its layout and focus, and the dispatch of each control to
// the file of its kind: ViewPlain, ViewText, ViewChoice, ViewDate, ViewGrid,
// ViewLists and ViewBars.

namespace desktop {

using namespace view;
using ui::Prop;

namespace {

// Widgets lists and grids whose content is redrawn once per event.
bool Heavy(ControlKind k) {
    return k == ControlKind::FlexGrid || k == ControlKind::ListView || k == ControlKind::TreeView ||
           k == ControlKind::ListBox || k == ControlKind::ComboBox || k == ControlKind::StatusBar ||
           k == ControlKind::Toolbar;
}

}  // namespace

// ---- building ----

FormView::FormView(ViewHost& platform, ui::Form& form, QMdiArea* mdiArea)
    : platform_(platform), form_(form), area_(mdiArea) {
    flushTimer_ = new QTimer;
    flushTimer_->setSingleShot(true);
    flushTimer_->setInterval(0);
    QObject::connect(flushTimer_, &QTimer::timeout, [this] { Flush(); });
    build();
    form_.SetObserver(this);
}

FormView::~FormView() {
    if (!detached_) Detach();
    flushTimer_->deleteLater();
    if (clockTimer_) clockTimer_->deleteLater();
}

namespace {

// A child window of the main window's area around a form's content.
QMdiSubWindow* ChildIn(QMdiArea* area, QWidget* content, std::function<void()> onClose) {
    auto* sub = new ChildWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->onClose = std::move(onClose);
    sub->setWidget(content);
    // The frame grows with what its content needs (a total that got longer).
    if (sub->layout()) sub->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    area->addSubWindow(sub);
    return sub;
}

}  // namespace

void FormView::Detach() {
    if (detached_) return;
    detached_ = true;
    flushTimer_->stop();
    if (clockTimer_) clockTimer_->stop();
    if (form_.Observer() == this) form_.SetObserver(nullptr);
    for (ui::Control* c : form_.Controls())
        if (c->Observer() == this) c->SetObserver(nullptr);
    if (peek_) {
        peek_->hide();
        peek_->deleteLater();
    }
    if (window_) {
        // The window outlives this view until its deferred delete: activation must not reach back.
        window_->setProperty(kView, QVariant());
        window_->hide();
        window_->deleteLater();
    }
}

void FormView::build() {
    const bool isMain = form_.IsMDIForm();
    if (isMain) {
        auto* mw = new MainWindow;
        mw->onClose = [this] { CloseRequested(); };
        mw->onActivate = [this] { WindowActivated(); };
        window_ = mw;
        auto* central = new QWidget;
        auto* column = new QVBoxLayout(central);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        ownArea_ = new Backdrop;
        ownArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        column->addWidget(ownArea_, 1);
        mw->setCentralWidget(central);
        QObject::connect(ownArea_, &QMdiArea::subWindowActivated, [this](QMdiSubWindow* sub) {
            if (!sub || syncing_ || detached_) return;
            if (auto* view = static_cast<FormView*>(sub->property(kView).value<void*>());
                view && !view->Detached())
                view->WindowActivated();
        });
        buildMenus(mw);
        bool first = true;
        for (ui::Control* c : form_.Controls()) {
            if (c->Kind() == ControlKind::Toolbar) {
                mw->addToolBar(static_cast<QToolBar*>(make(*c, mw)));
            } else if (c->Kind() == ControlKind::StatusBar) {
                auto* bar = static_cast<QStatusBar*>(make(*c, mw));
                if (first)
                    mw->setStatusBar(bar);
                else
                    column->addWidget(bar);
                first = false;
            }
        }
    } else {
        QWidget* frame = nullptr;
        if (area_ && form_.MDIChild()) {
            auto* content = new QWidget;
            window_ = ChildIn(area_, content, [this] { CloseRequested(); });
            frame = content;
        } else {
            // Owned by the main window only: another form's window may go first.
            QWidget* owner = platform_.MainWindow();
            auto* top = new TopWindow(owner, form_.IsModal() ? Qt::Dialog : Qt::Window);
            top->onClose = [this] { CloseRequested(); };
            top->onActivate = [this] { WindowActivated(); };
            frame = top;
            window_ = top;
        }
        auto* root = new QVBoxLayout(frame);
        root->setContentsMargins(8, 8, 8, 8);
        // Never squeezed below what its controls need, a child window's content
        // included: a squeezed row would draw its boxes over one another. A
        // window larger than the area scrolls in it.
        root->setSizeConstraint(QLayout::SetMinimumSize);
        bool hasMenus = !form_.Menus().empty();
        if (hasMenus) {
            auto* bar = new QMenuBar(frame);
            root->setMenuBar(bar);
            buildMenus(bar);
        }
        buildContent(root);
    }
    window_->setProperty(kView, QVariant::fromValue(static_cast<void*>(this)));
    window_->setFocusPolicy(Qt::NoFocus);
    if (form_.Width() > 0 && form_.Height() > 0)
        window_->resize(Px(form_.Width()), Px(form_.Height()));
    else if (isMain)
        FillScreen(window_);
    syncCaption();
    for (auto& [c, b] : bound_) syncAll(*b);
    for (auto& [item, action] : actions_) syncMenu(*const_cast<ui::MenuItem*>(item));
}

void FormView::MoveInto(QMdiArea* area) {
    auto* top = As<TopWindow>(window_.data());
    if (detached_ || area_ || !top || !area || !form_.MDIChild()) return;
    const bool visible = top->isVisible();
    // The window's content stays as it is; only its frame changes.
    top->onClose = nullptr;
    top->onActivate = nullptr;
    top->setProperty(kView, QVariant());
    top->setWindowModality(Qt::NonModal);
    area_ = area;
    ++syncing_;
    window_ = ChildIn(area, top, [this] { CloseRequested(); });
    top->show();
    window_->setProperty(kView, QVariant::fromValue(static_cast<void*>(this)));
    window_->setFocusPolicy(Qt::NoFocus);
    if (form_.Width() > 0 && form_.Height() > 0) window_->resize(Px(form_.Width()), Px(form_.Height()));
    syncCaption();
    --syncing_;
    if (!visible) return;
    if (form_.Left() > 0 || form_.Top() > 0) window_->move(Px(form_.Left()), Px(form_.Top()));
    window_->show();
    if (ui::ActiveForm() == &form_) Activate();
}

void FormView::buildContent(QBoxLayout* root) {
    std::vector<ui::Control*> bars;
    if (const ui::layout::Node* layout = form_.Layout()) {
        place(*layout, root, Qt::Vertical);
        const auto placed = ui::layout::Placed(*layout);
        for (ui::Control* c : form_.Controls())
            if ((c->Kind() == ControlKind::Toolbar || c->Kind() == ControlKind::StatusBar) &&
                std::find(placed.begin(), placed.end(), c) == placed.end())
                bars.push_back(c);
    } else {
        // A window without a layout keeps the positions its controls were given.
        auto* canvas = new QWidget;
        int right = 0, bottom = 0;
        for (ui::Control* c : form_.Controls()) {
            switch (c->Kind()) {
                case ControlKind::Menu:
                case ControlKind::CommonDialog:
                    continue;
                case ControlKind::Toolbar:
                case ControlKind::StatusBar:
                    bars.push_back(c);
                    continue;
                default:
                    break;
            }
            if (std::find(editors_.begin(), editors_.end(), c) != editors_.end()) continue;
            QWidget* w = make(*c, canvas);
            if (!w) continue;
            w->setGeometry(Px(c->Left()), Px(c->Top()), std::max(Px(c->Width()), 8),
                           std::max(Px(c->Height()), 8));
            right = std::max(right, w->geometry().right());
            bottom = std::max(bottom, w->geometry().bottom());
        }
        canvas->setMinimumSize(right + 8, bottom + 8);
        root->addWidget(canvas, 1);
    }
    for (ui::Control* c : bars) {
        QWidget* w = make(*c, nullptr);
        if (c->Kind() == ControlKind::Toolbar)
            root->insertWidget(0, w);
        else
            root->addWidget(w);
    }
}

void FormView::place(const ui::layout::Node& node, QBoxLayout* into, Qt::Orientation orientation) {
    using ui::layout::Kind;
    auto sized = [](ui::Control& c, QWidget* w, bool fill) {
        if (c.Width() > 0) {
            // Twips were measured for a smaller font than the desktop's: a caption,
            // a date or a button's text keeps the room its font needs.
            int width = Px(c.Width());
            switch (c.Kind()) {
                case ControlKind::CommandButton:
                case ControlKind::CheckBox:
                case ControlKind::OptionButton:
                case ControlKind::DatePicker:
                    width = std::max(width, w->sizeHint().width());
                    break;
                case ControlKind::Label: {
                    // A caption, not a paragraph that breaks into lines.
                    const int need = w->fontMetrics().horizontalAdvance(
                                         PlainCaption(static_cast<ui::Label&>(c).Caption())) +
                                     4;
                    if (need > width && need < 2 * width) width = need;
                    break;
                }
                default:
                    break;
            }
            if (fill)
                w->setMinimumWidth(width);
            else
                w->setFixedWidth(width);
        }
        switch (c.Kind()) {
            case ControlKind::FlexGrid:
            case ControlKind::ListView:
            case ControlKind::TreeView:
            case ControlKind::ListBox:
            case ControlKind::Picture:
                if (c.Height() > 0) w->setMinimumHeight(Px(c.Height()));
                break;
            default:
                break;
        }
    };
    switch (node.kind) {
        case Kind::Column:
        case Kind::Row: {
            auto* box =
                new QBoxLayout(node.kind == Kind::Column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
            box->setSpacing(6);
            into->addLayout(box, node.kind == Kind::Column ? 1 : 0);
            for (const auto& child : node.children)
                place(child, box, node.kind == Kind::Column ? Qt::Vertical : Qt::Horizontal);
            if (node.kind == Kind::Row) box->addStretch(0);
            return;
        }
        case Kind::Field: {
            auto* box = new QHBoxLayout;
            box->setSpacing(4);
            QWidget* label = node.label ? make(*node.label, nullptr) : nullptr;
            QWidget* field = node.control ? make(*node.control, nullptr) : nullptr;
            if (label) {
                label->setMinimumWidth(
                    std::max(label->sizeHint().width(), std::max(Px(node.label->Width()), 56)));
                box->addWidget(label);
            }
            if (field) {
                sized(*node.control, field, false);
                box->addWidget(field, 1);
            }
            if (label && field && node.label->Kind() == ControlKind::Label) {
                find(*node.label)->buddy = node.control;
                static_cast<QLabel*>(label)->setBuddy(field);
                syncContent(*find(*node.label));
            }
            into->addLayout(box, orientation == Qt::Horizontal ? 1 : 0);
            return;
        }
        case Kind::Item:
            if (QWidget* w = make(*node.control, nullptr)) {
                sized(*node.control, w, false);
                into->addWidget(w, 0, orientation == Qt::Vertical ? Qt::AlignLeft : Qt::Alignment());
            }
            return;
        case Kind::Fill:
            if (QWidget* w = make(*node.control, nullptr)) {
                sized(*node.control, w, true);
                into->addWidget(w, 1);
            }
            return;
        case Kind::Frame: {
            QWidget* box = make(*node.control, nullptr);
            auto* inner = new QVBoxLayout(box);
            inner->setContentsMargins(8, 4, 8, 8);
            for (const auto& child : node.children) place(child, inner, Qt::Vertical);
            sized(*node.control, box, true);
            // A picture box holding controls sizes itself by its picture, not by
            // them: its controls' height is its least, or they are squeezed away.
            if (node.control->Kind() == ControlKind::Picture)
                box->setMinimumHeight(std::max(box->minimumHeight(), inner->sizeHint().height()));
            into->addWidget(box, 0);
            return;
        }
        case Kind::Tabs: {
            auto* tabs = static_cast<QTabWidget*>(make(*node.control, nullptr));
            auto& strip = static_cast<ui::TabStrip&>(*node.control);
            for (size_t i = 0; i < node.children.size(); ++i) {
                auto* page = new QWidget;
                auto* inner = new QVBoxLayout(page);
                place(node.children[i], inner, Qt::Vertical);
                const int n = static_cast<int>(i);
                tabs->addTab(page, n < strip.Tabs() ? Q(strip.TabCaption(n)) : QString());
            }
            syncContent(*find(*node.control));
            into->addWidget(tabs, 1);
            return;
        }
        case Kind::Buttons: {
            auto* box = new QHBoxLayout;
            box->addStretch(1);
            for (const auto& child : node.children) place(child, box, Qt::Horizontal);
            into->addLayout(box);
            return;
        }
        case Kind::Stretch:
            into->addStretch(1);
            return;
    }
}

QWidget* FormView::make(ui::Control& control, QWidget* parent) {
    if (Bound* existing = find(control)) return existing->widget;
    auto b = std::make_unique<Bound>();
    b->control = &control;
    QWidget* w = makeWidget(*b, parent);
    if (!w) return nullptr;
    b->widget = w;
    w->setProperty(kControl, QVariant::fromValue(static_cast<void*>(&control)));
    NoFocusAnywhere(w);
    Bound& ref = *b;
    bound_[&control] = std::move(b);
    connectWidget(ref);
    control.SetObserver(this);
    if (control.Kind() == ControlKind::FlexGrid) {
        // The window's editors live over the grid's cells.
        auto& grid = static_cast<ui::FlexGrid&>(control);
        auto* table = static_cast<QTableWidget*>(w);
        for (ui::Control* editor : grid.Editors()) {
            editors_.push_back(editor);
            make(*editor, table->viewport());
        }
    }
    // Visibility waits until the widget has its place: shown without a parent it
    // would open as a window of its own.
    syncContent(ref);
    return w;
}

QWidget* FormView::makeWidget(Bound& b, QWidget* parent) {
    switch (b.control->Kind()) {
        case ControlKind::Label:
        case ControlKind::CommandButton:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::Frame:
        case ControlKind::Picture:
        case ControlKind::Line:
        case ControlKind::Shape:
            return makePlain(b, parent);
        case ControlKind::TextBox:
            return makeText(b, parent);
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
            return makeChoice(b, parent);
        case ControlKind::DatePicker:
            return makeDate(parent);
        case ControlKind::FlexGrid:
            return makeGrid(parent);
        case ControlKind::ListView:
            return makeList(parent);
        case ControlKind::TreeView:
            return makeTree(parent);
        case ControlKind::TabStrip:
        case ControlKind::ProgressBar:
        case ControlKind::StatusBar:
        case ControlKind::Toolbar:
            return makeBar(b, parent);
        default:
            return nullptr;
    }
}

void FormView::connectWidget(Bound& b) {
    switch (b.control->Kind()) {
        case ControlKind::CommandButton:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            connectPlain(b);
            break;
        case ControlKind::TextBox:
            if (auto* le = As<QLineEdit>(b.widget)) connectEditSelection(*b.control, le);
            break;
        case ControlKind::ComboBox:
            connectCombo(b);
            break;
        case ControlKind::ListBox:
            connectListBox(b);
            break;
        case ControlKind::DatePicker:
            connectDate(b);
            break;
        case ControlKind::FlexGrid:
            connectGrid(b);
            break;
        case ControlKind::ListView:
            connectList(b);
            break;
        case ControlKind::TreeView:
            connectTree(b);
            break;
        case ControlKind::TabStrip:
            connectTabs(b);
            break;
        default:
            break;
    }
}

// ---- model to widgets ----

FormView::Bound* FormView::find(const ui::Control& control) const {
    auto it = bound_.find(&control);
    return it == bound_.end() ? nullptr : it->second.get();
}

QWidget* FormView::WidgetOf(const ui::Control& control) const {
    Bound* b = find(control);
    return b ? b->widget : nullptr;
}

QAction* FormView::ActionOf(const ui::MenuItem& item) const {
    auto it = actions_.find(&item);
    return it == actions_.end() ? nullptr : it->second;
}

void FormView::Changed(ui::Control& control, Prop what) {
    // A change the widgets made themselves needs no drawing.
    if (detached_ || syncing_) return;
    if (control.Kind() == ControlKind::Menu) {
        syncMenu(static_cast<ui::MenuItem&>(control));
        return;
    }
    if (Bound* b = find(control)) sync(*b, what);
}

void FormView::FormChanged(ui::Form&, Prop what) {
    if (detached_ || !window_) return;
    if (what == Prop::Text || what == Prop::Other) syncCaption();
    if (what == Prop::Geometry && form_.Width() > 0 && form_.Height() > 0)
        window_->resize(Px(form_.Width()), Px(form_.Height()));
}

void FormView::syncCaption() {
    if (!window_) return;
    window_->setWindowTitle(Q(form_.Caption()));
    // The window's own icon where its picture is there; else the program's.
    if (const QString icon = Q(form_.Icon()); !icon.isEmpty() && QFile::exists(icon))
        window_->setWindowIcon(QIcon(icon));
}

void FormView::sync(Bound& b, Prop what) {
    const ControlKind kind = b.control->Kind();
    const bool isEditor = std::find(editors_.begin(), editors_.end(), b.control) != editors_.end();
    switch (what) {
        case Prop::Visible:
        case Prop::Enabled:
            syncCommon(b);
            break;
        case Prop::Selection:
            if (!b.dirty) syncSelection(b);
            break;
        case Prop::DropDown:
            syncContent(b);
            break;
        default:
            if (Heavy(kind))
                schedule(b);
            else
                syncContent(b);
            if (what == Prop::Style) syncCommon(b);
            break;
    }
    if (isEditor && (what == Prop::Visible || what == Prop::Geometry)) {
        for (auto& [c, g] : bound_)
            if (c->Kind() == ControlKind::FlexGrid) placeEditors(*g);
    }
}

void FormView::schedule(Bound& b) {
    b.dirty = true;
    if (!flushTimer_->isActive()) flushTimer_->start();
}

void FormView::Flush() {
    if (detached_) return;
    for (auto& [c, b] : bound_)
        if (b->dirty) {
            b->dirty = false;
            syncContent(*b);
        }
}

void FormView::syncAll(Bound& b) {
    syncCommon(b);
    syncContent(b);
}

void FormView::syncCommon(Bound& b) {
    ui::Control& c = *b.control;
    QWidget* w = b.widget;
    const bool isEditor = std::find(editors_.begin(), editors_.end(), &c) != editors_.end();
    if (!isEditor && w->parentWidget()) w->setVisible(c.Visible());
    if (c.HasEnabled()) w->setEnabled(c.Enabled());
    w->setToolTip(Q(c.ToolTipText()));
}

void FormView::syncContent(Bound& b) {
    ++syncing_;
    switch (b.control->Kind()) {
        case ControlKind::TextBox:
            syncEdit(b);
            break;
        case ControlKind::ComboBox:
            syncComboContent(b);
            break;
        case ControlKind::ListBox:
            syncListBoxContent(b);
            break;
        case ControlKind::DatePicker:
            syncDateContent(b);
            break;
        case ControlKind::FlexGrid:
            syncGrid(b);
            break;
        case ControlKind::ListView:
            syncListView(b);
            break;
        case ControlKind::TreeView:
            syncTreeView(b);
            break;
        case ControlKind::TabStrip:
        case ControlKind::ProgressBar:
        case ControlKind::StatusBar:
        case ControlKind::Toolbar:
            syncBarContent(b);
            break;
        default:
            syncPlainContent(b);
            break;
    }
    --syncing_;
}

void FormView::syncSelection(Bound& b) {
    ++syncing_;
    switch (b.control->Kind()) {
        case ControlKind::TextBox:
            syncEdit(b);
            break;
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
            syncChoiceSelection(b);
            break;
        case ControlKind::FlexGrid:
            syncGridCurrent(b);
            break;
        case ControlKind::ListView:
        case ControlKind::TreeView:
            syncTreeSelection(b);
            break;
        default:
            syncContent(b);
            break;
    }
    --syncing_;
}

// ---- window ----

void FormView::Show() {
    if (detached_ || !window_) return;
    shown_ = true;
    if (form_.IsModal()) window_->setWindowModality(Qt::ApplicationModal);
    Flush();  // the lists' columns are there before the window takes its size
    // A window without a size of its own takes it from its content; a child
    // window once, as its area gave it a size of its own when it came.
    if (!form_.IsMDIForm() && (form_.Width() <= 0 || form_.Height() <= 0) &&
        (area_ ? !sized_ : !window_->testAttribute(Qt::WA_Resized)))
        window_->adjustSize();
    sized_ = true;
    if (!area_ && !form_.IsMDIForm()) {
        // Centred on its size.
        if (QWidget* owner = window_->parentWidget(); owner && form_.Left() == 0 && form_.Top() == 0) {
            QRect r = window_->frameGeometry();
            r.moveCenter(owner->window()->frameGeometry().center());
            window_->move(r.topLeft());
        } else if (form_.Left() > 0 || form_.Top() > 0) {
            window_->move(Px(form_.Left()), Px(form_.Top()));
        } else if (QScreen* screen = window_->screen()) {
            // Without an owner (the first start's question) the middle of the
            // screen, also where no window manager places windows.
            QRect r = window_->frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            window_->move(r.topLeft());
        }
    }
    if (area_ && (form_.Left() > 0 || form_.Top() > 0)) window_->move(Px(form_.Left()), Px(form_.Top()));
    // Room for every caption at the font's size, as far as the area allows.
    if (!form_.IsMDIForm() && !window_->isVisible())
        window_->resize(window_->size().expandedTo(window_->sizeHint()));
    if (area_)
        keepInArea();
    else if (!form_.IsMDIForm())
        KeepOnScreen(window_);
    window_->show();
    // Again with the frame the window system gave it.
    if (!area_ && !form_.IsMDIForm()) KeepOnScreen(window_);
    Flush();
    // The main window leaves the activation with the window its load showed.
    ui::Form* active = ui::ActiveForm();
    if (!form_.IsMDIForm() || !active || active == &form_ || !active->Visible()) Activate();
    for (auto& [c, b] : bound_)
        if (c->Kind() == ControlKind::ComboBox) syncSelection(*b);
}

void FormView::keepInArea() {
    // A child window is never larger than the area, nor out of it.
    const QSize room = area_->viewport()->size();
    if (room.width() < 50 || room.height() < 50) return;
    QRect r = window_->geometry();
    r.setSize(r.size().boundedTo(room).expandedTo(window_->minimumSizeHint()));
    // The last column and row inside the area are width - 1 and height - 1: a
    // window as wide as the area and one pixel in would add a scroll bar.
    if (r.right() >= room.width()) r.moveRight(room.width() - 1);
    if (r.bottom() >= room.height()) r.moveBottom(room.height() - 1);
    r.moveTopLeft(QPoint(std::max(0, r.left()), std::max(0, r.top())));
    window_->setGeometry(r);
}

void FormView::ShowFrame() {
    if (detached_ || !window_) return;
    window_->show();
    Flush();
}

void FormView::Hide() {
    if (detached_ || !window_) return;
    shown_ = false;
    if (peek_) peek_->hide();
    window_->hide();
}

namespace {

// The window system reports activations after the event that asked for them.
// While one asked for by the runtime is on its way, reports of other windows
// are stale: following them would make two windows take turns for ever.
struct PendingActivation {
    QPointer<QWidget> window;
    QElapsedTimer since;

    void Ask(QWidget* w) {
        window = w;
        since.start();
    }
    bool IsStale(QWidget* w) {
        if (!window || since.elapsed() > 500) return false;
        if (window == w) {
            window = nullptr;
            return false;
        }
        return true;
    }
};

PendingActivation& Pending() {
    static PendingActivation pending;
    return pending;
}

}  // namespace

void FormView::Activate() {
    if (detached_ || !window_) return;
    ++syncing_;
    if (auto* sub = As<QMdiSubWindow>(window_.data()); sub && area_) {
        if (area_->activeSubWindow() != sub) area_->setActiveSubWindow(sub);
        if (QWidget* top = area_->window(); !top->isActiveWindow()) {
            Pending().Ask(top);
            top->activateWindow();
        }
    } else if (!window_->isActiveWindow()) {
        Pending().Ask(window_->window());
        window_->raise();
        window_->activateWindow();
        // The windows the main window owns stay above it, also where no
        // window manager keeps them there.
        if (form_.IsMDIForm())
            for (QWidget* w : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isWindow() && w->isVisible()) w->raise();
    }
    --syncing_;
    if (ui::Control* c = form_.ActiveControl(); c && c->HasFocus()) FocusControl(c);
}

void FormView::FocusControl(ui::Control* control) {
    if (detached_ || !control) return;
    Bound* b = find(*control);
    if (!b) return;
    Flush();
    if (std::find(editors_.begin(), editors_.end(), control) != editors_.end())
        for (auto& [c, g] : bound_)
            if (c->Kind() == ControlKind::FlexGrid) placeEditors(*g);
    // The keyboard moves the focus here, so the window shows where it is.
    b->widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // A text box's own select-all on focus is not the runtime's selection.
    ++syncing_;
    b->widget->setFocus(Qt::TabFocusReason);
    --syncing_;
    if (IsEdit(control)) syncEdit(*b);
    syncPeek();
    dumpFocus();
}

// With KV_FOCUS_FILE set, the file holds one line: the form and control with
// the keys and the control's rectangle on the screen; for a grid also the
// current row and column and that cell's rectangle.
void FormView::dumpFocus() {
    if (!FocusFileWanted() || detached_) return;
    ui::Control* c = ui::ActiveControl();
    if (!c || c->Parent() != &form_) return;
    Bound* b = find(*c);
    if (!b || !b->widget) return;
    const auto rect = [](QWidget* w, QRect r) {
        const QPoint at = w->mapToGlobal(r.topLeft());
        return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
    };
    QString name = Q(c->Name());
    if (c->Index() >= 0) name += QStringLiteral("(%1)").arg(c->Index());
    QString line = Q(form_.Name()) + ' ' + name + ' ' + rect(b->widget, b->widget->rect());
    if (c->Kind() == ControlKind::FlexGrid) {
        auto& g = static_cast<ui::FlexGrid&>(*c);
        auto* t = static_cast<QTableWidget*>(b->widget);
        const int r0 = g.FixedRows() > 0 ? 1 : 0, c0 = g.FixedCols() > 0 ? 1 : 0;
        line += QStringLiteral(" cell %1 %2").arg(g.Row()).arg(g.Col());
        if (auto* item = t->item(g.Row() - r0, g.Col() - c0))
            line += ' ' + rect(t->viewport(), t->visualItemRect(item)) + " view " +
                    rect(t->viewport(), t->viewport()->rect());
    }
    // The window's frame on the screen, for walks that check it lies on it.
    if (QWidget* frame = window_.data()) {
        const QPoint at = frame->isWindow() ? frame->frameGeometry().topLeft() : frame->mapToGlobal(QPoint());
        const QSize size = frame->frameGeometry().size();
        line += QStringLiteral(" window %1 %2 %3 %4")
                    .arg(at.x())
                    .arg(at.y())
                    .arg(size.width())
                    .arg(size.height());
    }
    WriteFocusLine(line);
}

void FormView::CloseRequested() {
    if (detached_) return;
    act([this] { return ui::input::Close(form_); });
}

void FormView::WindowActivated() {
    if (detached_ || syncing_ || !form_.Visible()) return;
    // The keys come back to the window the runtime has active (a preview over it closed).
    if (ui::ActiveForm() == &form_) {
        dumpFocus();
        return;
    }
    // The main window's activation is that of its active child window.
    if (ownArea_)
        if (QMdiSubWindow* sub = ownArea_->activeSubWindow())
            if (auto* view = static_cast<FormView*>(sub->property(kView).value<void*>());
                view && view != this && !view->Detached() && view->Form().Visible()) {
                if (Pending().IsStale(window_->window())) return;
                view->WindowActivated();
                return;
            }
    // With none reported (the area's own activation on its way after a box
    // closed), the child window the runtime has active stays so.
    if (ownArea_ && !ownArea_->activeSubWindow())
        if (ui::Form* active = ui::ActiveForm(); active && active->MDIChild() && active->Visible())
            if (FormView* view = platform_.View(*active); view && !view->Detached() && view->InArea()) {
                view->Activate();
                return;
            }
    if (Pending().IsStale(window_->window())) return;
    // A modal window keeps the others out of reach.
    if (ui::Form* active = ui::ActiveForm(); active && active->IsModal()) return;
    act([this] { return ui::input::ActivateWindow(form_); });
}

}  // namespace desktop
