#include "desktop/render/FormView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/render/Convert.h"
#include "desktop/render/LockKeys.h"
#include "desktop/render/ViewHost.h"
#include "desktop/render/Widgets.h"
#include "platform/ui/Ui.h"

namespace desktop {

using ui::ControlKind;
using ui::Prop;

namespace {

const char* const kControl = "kvControl";
const char* const kView = "kvView";
constexpr int kItemRole = Qt::UserRole + 1;

template <class T>
T* As(QWidget* w) {
    return dynamic_cast<T*>(w);
}

void* ItemKey(QTreeWidgetItem* item) { return item ? item->data(0, kItemRole).value<void*>() : nullptr; }

// Widgets lists and grids whose content is redrawn once per event.
bool Heavy(ControlKind k) {
    return k == ControlKind::FlexGrid || k == ControlKind::ListView || k == ControlKind::TreeView ||
           k == ControlKind::ListBox || k == ControlKind::ComboBox || k == ControlKind::StatusBar ||
           k == ControlKind::Toolbar;
}

bool IsEdit(const ui::Control* c) {
    if (!c) return false;
    if (c->Kind() == ControlKind::TextBox) return true;
    return c->Kind() == ControlKind::ComboBox &&
           static_cast<const ui::ComboBox*>(c)->Style() != ui::vbComboDropdownList;
}

// Horizontal alignment of a grid column: general puts numbers right.
Qt::Alignment GridAlignment(int align, const std::string& text) {
    switch (align) {
        case ui::flexAlignLeftTop:
        case ui::flexAlignLeftCenter:
        case ui::flexAlignLeftBottom:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case ui::flexAlignCenterTop:
        case ui::flexAlignCenterCenter:
        case ui::flexAlignCenterBottom:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ui::flexAlignRightTop:
        case ui::flexAlignRightCenter:
        case ui::flexAlignRightBottom:
            return Qt::AlignRight | Qt::AlignVCenter;
        default: {
            bool number = false;
            QString(Q(text)).trimmed().toDouble(&number);
            return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        }
    }
}

Qt::Alignment TextAlignment(int align) {
    if (align == ui::vbRightJustify) return Qt::AlignRight | Qt::AlignVCenter;
    if (align == ui::vbCenter) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

Qt::Alignment ColumnAlignment(int align) {
    if (align == ui::lvwColumnRight) return Qt::AlignRight | Qt::AlignVCenter;
    if (align == ui::lvwColumnCenter) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void NoFocusAnywhere(QWidget* w) {
    w->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : w->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

QLineEdit* LineEditOf(QWidget* w) {
    if (auto* le = As<QLineEdit>(w)) return le;
    if (auto* combo = As<QComboBox>(w)) return combo->lineEdit();
    return nullptr;
}

// Toolbar images by key: the desktop's own icons where the key names one.
QIcon ToolIcon(const std::string& image) {
    if (image.empty()) return {};
    QIcon icon = QIcon::fromTheme(Q(image));
    if (!icon.isNull()) return icon;
    static const std::map<std::string, QStyle::StandardPixmap> known = {
        {"open", QStyle::SP_DialogOpenButton},
        {"save", QStyle::SP_DialogSaveButton},
        {"new", QStyle::SP_FileIcon},
        {"delete", QStyle::SP_TrashIcon},
        {"help", QStyle::SP_DialogHelpButton},
        {"close", QStyle::SP_DialogCloseButton},
        {"find", QStyle::SP_FileDialogContentsView},
        {"folder", QStyle::SP_DirIcon},
        {"print", QStyle::SP_FileDialogDetailedView},
        {"report", QStyle::SP_FileDialogListView},
        {"home", QStyle::SP_DirHomeIcon},
        {"computer", QStyle::SP_ComputerIcon},
    };
    auto it = known.find(S(Q(image).toLower()));
    if (it == known.end()) return {};
    return QApplication::style()->standardIcon(it->second);
}

// The section takes the cursor with its text selected, so that typing replaces it.
void SelectSection(QDateTimeEdit* edit, int index) {
    index = std::clamp(index, 0, edit->sectionCount() - 1);
    edit->setCurrentSectionIndex(index);
    edit->setSelectedSection(edit->sectionAt(index));
}

// Across, the current cell shows with as many columns left of it as fit beside
// it, so names and headings stay in view while a value is typed or shown.
void ShowCurrentColumn(const ui::FlexGrid& g, QTableWidget* t) {
    QHeaderView* head = t->horizontalHeader();
    const int cur = g.Col() - (g.FixedCols() > 0 ? 1 : 0);
    const int room = t->viewport()->width();
    if (g.Col() < g.FixedCols() || cur >= t->columnCount() || head->sectionSize(cur) <= 0 || room <= 0)
        return;
    int left = cur, used = head->sectionSize(cur);
    while (left > 0 && used + head->sectionSize(left - 1) <= room) used += head->sectionSize(--left);
    t->horizontalScrollBar()->setValue(
        std::min(t->horizontalScrollBar()->maximum(), head->sectionPosition(left)));
}

}  // namespace

struct FormView::Bound {
    ui::Control* control = nullptr;
    QWidget* widget = nullptr;
    ui::Control* buddy = nullptr;  // a field label's field
    bool dirty = false;
    std::vector<QLabel*> panels;
};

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
    ui::Control& c = *b.control;
    switch (c.Kind()) {
        case ControlKind::Label: {
            auto* l = new LabelWidget(parent);
            l->setTextFormat(Qt::PlainText);
            return l;
        }
        case ControlKind::TextBox:
            if (static_cast<ui::TextBox&>(c).MultiLine()) return new QPlainTextEdit(parent);
            return new QLineEdit(parent);
        case ControlKind::CommandButton: {
            auto* button = new ButtonWidget(parent);
            button->setAutoDefault(false);
            return button;
        }
        case ControlKind::CheckBox:
            return new CheckWidget(parent);
        case ControlKind::OptionButton: {
            auto* r = new OptionWidget(parent);
            r->setAutoExclusive(false);
            return r;
        }
        case ControlKind::Frame:
            return new QGroupBox(parent);
        case ControlKind::Picture: {
            if (const auto* chart = dynamic_cast<const ui::Chart*>(&c)) {
                auto* w = new ChartWidget(parent, *chart);
                w->setMinimumHeight(120);
                return w;
            }
            auto* l = new QLabel(parent);
            l->setAlignment(Qt::AlignCenter);
            return l;
        }
        case ControlKind::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
        case ControlKind::Shape: {
            auto* shape = new QFrame(parent);
            shape->setFrameShape(QFrame::Box);
            return shape;
        }
        case ControlKind::ComboBox: {
            auto* combo = new ComboWidget(parent);
            combo->setEditable(static_cast<ui::ComboBox&>(c).Style() != ui::vbComboDropdownList);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setMinimumContentsLength(8);
            if (combo->lineEdit()) combo->lineEdit()->setCompleter(nullptr);
            return combo;
        }
        case ControlKind::ListBox:
            return new QListWidget(parent);
        case ControlKind::DatePicker: {
            auto* edit = new QDateTimeEdit(parent);
            edit->setLocale(QLocale::c());
            edit->setCalendarPopup(true);
            return edit;
        }
        case ControlKind::FlexGrid: {
            auto* table = new ColumnsGrid(parent);
            table->setSelectionMode(QAbstractItemView::SingleSelection);
            table->setSelectionBehavior(QAbstractItemView::SelectItems);
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            table->setWordWrap(false);
            table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            table->horizontalHeader()->setHighlightSections(false);
            table->verticalHeader()->setHighlightSections(false);
            table->setMinimumHeight(96);
            return table;
        }
        case ControlKind::ListView: {
            auto* tree = new ColumnsList(parent);
            tree->setRootIsDecorated(false);
            tree->setUniformRowHeights(true);
            tree->setAllColumnsShowFocus(true);
            tree->header()->setSectionsClickable(true);
            tree->header()->setSectionsMovable(false);
            tree->header()->setStretchLastSection(false);
            tree->setMinimumHeight(80);
            return tree;
        }
        case ControlKind::TreeView: {
            auto* tree = new QTreeWidget(parent);
            tree->setHeaderHidden(true);
            tree->setColumnCount(1);
            tree->setMinimumHeight(80);
            return tree;
        }
        case ControlKind::TabStrip: {
            auto* tabs = new QTabWidget(parent);
            tabs->tabBar()->setProperty(kControl, QVariant::fromValue(static_cast<void*>(&c)));
            return tabs;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(0, 1000);
            bar->setTextVisible(false);
            return bar;
        }
        case ControlKind::StatusBar: {
            auto* bar = new QStatusBar(parent);
            bar->setSizeGripEnabled(form_.IsMDIForm());
            return bar;
        }
        case ControlKind::Toolbar: {
            auto* bar = new QToolBar(parent);
            bar->setMovable(false);
            bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            return bar;
        }
        default:
            return nullptr;
    }
}

void FormView::connectWidget(Bound& b) {
    ui::Control* c = b.control;
    QWidget* w = b.widget;
    switch (c->Kind()) {
        case ControlKind::CommandButton:
            QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked,
                             [this, c] { act([c] { return ui::input::Click(*c); }); });
            break;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, [this, c] {
                act([c] { return ui::input::Click(*c); });
                if (Bound* now = find(*c)) syncContent(*now);  // shows the model's value, whatever Qt toggled
            });
            break;
        case ControlKind::TextBox:
            if (auto* le = As<QLineEdit>(w)) {
                QObject::connect(le, &QLineEdit::selectionChanged, [this, c] {
                    if (Bound* now = find(*c)) editSelectionFromWidget(*now);
                });
                QObject::connect(le, &QLineEdit::cursorPositionChanged, [this, c] {
                    if (Bound* now = find(*c)) editSelectionFromWidget(*now);
                });
            }
            break;
        case ControlKind::ComboBox: {
            auto* combo = static_cast<ComboWidget*>(w);
            auto& model = static_cast<ui::ComboBox&>(*c);
            QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), [this, &model](int index) {
                if (syncing_) return;
                act([&model, index] { return ui::input::Choose(model, index); });
                if (Bound* now = find(model)) syncContent(*now);
            });
            // The list's own state only: the widget already shows it.
            auto listShown = [this, &model](bool shown) {
                if (syncing_ || detached_ || model.DroppedDown() == shown) return;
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
                if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut ||
                    e->type() == QEvent::Hide)
                    syncPeek();
                return false;
            });
            // The list closes on its own too (a click outside it).
            QWidget* popup = combo->view()->parentWidget();
            popup->setProperty("kvPopup", true);
            new EventHook(popup, [listShown](QEvent* e) {
                if (e->type() == QEvent::Hide) listShown(false);
                return false;
            });
            if (QLineEdit* le = combo->lineEdit()) {
                QObject::connect(le, &QLineEdit::selectionChanged, [this, c] {
                    if (Bound* now = find(*c)) editSelectionFromWidget(*now);
                });
                QObject::connect(le, &QLineEdit::cursorPositionChanged, [this, c] {
                    if (Bound* now = find(*c)) editSelectionFromWidget(*now);
                });
            }
            break;
        }
        case ControlKind::ListBox:
            QObject::connect(
                static_cast<QListWidget*>(w), &QListWidget::currentRowChanged, [this, c](int row) {
                    if (syncing_ || row < 0) return;
                    act([c, row] { return ui::input::Choose(static_cast<ui::ListBox&>(*c), row); });
                    if (Bound* now = find(*c)) syncContent(*now);
                });
            break;
        case ControlKind::DatePicker:
            QObject::connect(
                static_cast<QDateTimeEdit*>(w), &QDateTimeEdit::dateTimeChanged,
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
                        return ui::input::SetDate(static_cast<ui::DatePicker&>(*c), FromQDateTime(value));
                    });
                    if (Bound* now = find(*c)) syncContent(*now);
                });
            break;
        case ControlKind::FlexGrid: {
            auto* table = static_cast<QTableWidget*>(w);
            auto place = [this, c] {
                if (Bound* now = find(*c)) placeEditors(*now);
            };
            QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, place);
            QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, place);
            // The grid sized anew (shown, resized): the current cell in view again.
            QObject::connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, table,
                             [c, table] { ShowCurrentColumn(static_cast<ui::FlexGrid&>(*c), table); });
            QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, place);
            break;
        }
        case ControlKind::ListView: {
            auto* tree = static_cast<QTreeWidget*>(w);
            auto& list = static_cast<ui::ListView&>(*c);
            QObject::connect(tree, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
                if (syncing_) return;
                if (auto* li = static_cast<ui::ListItem*>(ItemKey(item)))
                    act([li] { return ui::input::ClickItem(*li); });
            });
            QObject::connect(tree, &QTreeWidget::itemDoubleClicked, [this, c](QTreeWidgetItem*, int) {
                if (!syncing_) act([c] { return ui::input::DblClick(*c); });
            });
            QObject::connect(tree, &QTreeWidget::itemChanged, [this, c](QTreeWidgetItem* item, int column) {
                if (syncing_ || detached_ || column != 0) return;
                auto* li = static_cast<ui::ListItem*>(ItemKey(item));
                bool checked = item->checkState(0) == Qt::Checked;
                if (li && li->Checked() != checked)
                    act([li, checked] { return ui::input::CheckItem(*li, checked); });
                if (Bound* now = find(*c)) schedule(*now);
            });
            QObject::connect(tree->header(), &QHeaderView::sectionClicked, [this, &list](int section) {
                act([&list, section] { return ui::input::ClickColumn(list, section + 1); });
            });
            break;
        }
        case ControlKind::TreeView: {
            auto* tree = static_cast<QTreeWidget*>(w);
            QObject::connect(tree, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
                if (syncing_) return;
                if (auto* node = static_cast<ui::Node*>(ItemKey(item)))
                    act([node] { return ui::input::ClickNode(*node); });
            });
            QObject::connect(tree, &QTreeWidget::itemDoubleClicked, [this, c](QTreeWidgetItem*, int) {
                if (!syncing_) act([c] { return ui::input::DblClick(*c); });
            });
            QObject::connect(tree, &QTreeWidget::itemChanged, [this, c](QTreeWidgetItem* item, int) {
                if (syncing_ || detached_) return;
                auto* node = static_cast<ui::Node*>(ItemKey(item));
                bool checked = item->checkState(0) == Qt::Checked;
                if (node && node->Checked() != checked)
                    act([node, checked] { return ui::input::CheckNode(*node, checked); });
                if (Bound* now = find(*c)) schedule(*now);
            });
            auto toggled = [this, c](QTreeWidgetItem* item) {
                if (syncing_ || detached_) return;
                auto* node = static_cast<ui::Node*>(ItemKey(item));
                if (node && node->Expanded() != item->isExpanded())
                    act([node] { return ui::input::ToggleNode(*node); });
                if (Bound* now = find(*c)) schedule(*now);
            };
            QObject::connect(tree, &QTreeWidget::itemExpanded, toggled);
            QObject::connect(tree, &QTreeWidget::itemCollapsed, toggled);
            break;
        }
        case ControlKind::TabStrip:
            QObject::connect(static_cast<QTabWidget*>(w), &QTabWidget::currentChanged, [this, c](int page) {
                if (syncing_ || page < 0) return;
                act([c, page] { return ui::input::ChooseTab(static_cast<ui::TabStrip&>(*c), page); });
                if (Bound* now = find(*c)) syncContent(*now);
            });
            break;
        default:
            break;
    }
}

void FormView::buildMenus(QWidget* host) {
    QMenuBar* bar = As<QMainWindow>(host) ? static_cast<QMainWindow*>(host)->menuBar() : As<QMenuBar>(host);
    if (!bar) return;
    for (ui::MenuItem* top : form_.Menus()) {
        top->SetObserver(this);
        if (top->Items().empty() && !top->WindowList()) {
            QAction* a = bar->addAction(Q(top->Caption()));
            actions_[top] = a;
            QObject::connect(a, &QAction::triggered,
                             [this, top] { act([top] { return ui::input::ChooseMenu(*top); }); });
            continue;
        }
        QMenu* menu = bar->addMenu(Q(top->Caption()));
        actions_[top] = menu->menuAction();
        for (ui::MenuItem* item : top->Items()) addMenu(menu, *item);
        if (top->WindowList())
            QObject::connect(menu, &QMenu::aboutToShow, [this, menu, top] { fillWindowList(menu, *top); });
    }
}

void FormView::addMenu(QMenu* into, ui::MenuItem& item) {
    item.SetObserver(this);
    if (item.IsSeparator()) {
        actions_[&item] = into->addSeparator();
        return;
    }
    if (!item.Items().empty() || item.WindowList()) {
        QMenu* sub = into->addMenu(Q(item.Caption()));
        actions_[&item] = sub->menuAction();
        for (ui::MenuItem* child : item.Items()) addMenu(sub, *child);
        if (item.WindowList())
            QObject::connect(sub, &QMenu::aboutToShow, [this, sub, &item] { fillWindowList(sub, item); });
        return;
    }
    QAction* a = into->addAction(QString());
    actions_[&item] = a;
    QObject::connect(a, &QAction::triggered,
                     [this, &item] { act([&item] { return ui::input::ChooseMenu(item); }); });
}

void FormView::fillWindowList(QMenu* menu, ui::MenuItem&) {
    for (QAction* a : menu->actions())
        if (a->property("kvWindowEntry").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const auto windows = ui::WindowList();
    int n = 0;
    bool ownItems = !menu->actions().isEmpty();
    const QMdiSubWindow* activeSub = ownArea_ ? ownArea_->activeSubWindow() : nullptr;
    const bool previewActive =
        activeSub && activeSub->widget() && activeSub->widget()->property("kvPreview").toBool();
    for (ui::Form* f : windows) {
        if (n == 0 && ownItems) menu->addSeparator()->setProperty("kvWindowEntry", true);
        ++n;
        QString text = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) +
                       PlainCaption(f->Caption()).replace('&', "&&");
        QAction* a = menu->addAction(text);
        a->setProperty("kvWindowEntry", true);
        a->setCheckable(true);
        a->setChecked(f == ui::ActiveForm() && !previewActive);
        QObject::connect(a, &QAction::triggered, [this, f] {
            const auto now = ui::WindowList();
            if (std::find(now.begin(), now.end(), f) == now.end()) return;
            act([f] { return ui::input::ActivateWindow(*f); });
        });
    }
    // Report previews are child windows too, though no form stands behind them.
    if (!ownArea_) return;
    for (QMdiSubWindow* sub : ownArea_->subWindowList()) {
        if (!sub->widget() || !sub->widget()->property("kvPreview").toBool() || !sub->isVisible()) continue;
        if (n == 0 && ownItems) menu->addSeparator()->setProperty("kvWindowEntry", true);
        ++n;
        QString text = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) +
                       QString(sub->windowTitle()).replace('&', "&&");
        QAction* a = menu->addAction(text);
        a->setProperty("kvWindowEntry", true);
        a->setCheckable(true);
        a->setChecked(sub == activeSub);
        QPointer<QMdiSubWindow> guard(sub);
        QObject::connect(a, &QAction::triggered, [this, guard] {
            if (!guard || !ownArea_) return;
            if (guard->isMinimized()) guard->showNormal();
            ownArea_->setActiveSubWindow(guard);
        });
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
    ui::Control& c = *b.control;
    QWidget* w = b.widget;
    ++syncing_;
    switch (c.Kind()) {
        case ControlKind::Label: {
            auto& l = static_cast<ui::Label&>(c);
            auto* label = static_cast<QLabel*>(w);
            label->setText(b.buddy ? Q(l.Caption()) : PlainCaption(l.Caption()));
            label->setTextFormat(b.buddy ? Qt::AutoText : Qt::PlainText);
            label->setAlignment(TextAlignment(l.Alignment()));
            if (label->font().bold() != l.FontBold()) {
                QFont font = label->font();
                font.setBold(l.FontBold());
                label->setFont(font);
            }
            // A label given a width breaks a long text into lines, as a window's help text.
            label->setWordWrap(l.Width() > 0);
            if (QColor back = ToQColor(l.BackColor()); back.isValid()) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::Window, back);
                label->setPalette(palette);
                label->setAutoFillBackground(true);
            } else {
                label->setAutoFillBackground(false);
            }
            break;
        }
        case ControlKind::TextBox:
            syncEdit(b);
            break;
        case ControlKind::CommandButton: {
            auto& m = static_cast<ui::CommandButton&>(c);
            auto* button = static_cast<QPushButton*>(w);
            button->setText(Q(m.Caption()));
            button->setDefault(m.Default());
            break;
        }
        case ControlKind::CheckBox: {
            auto& m = static_cast<ui::CheckBox&>(c);
            auto* box = static_cast<QCheckBox*>(w);
            box->setText(Q(m.Caption()));
            box->setTristate(m.Value() == ui::vbGrayed);
            box->setCheckState(m.Value() == ui::vbChecked  ? Qt::Checked
                               : m.Value() == ui::vbGrayed ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
            break;
        }
        case ControlKind::OptionButton: {
            auto& m = static_cast<ui::OptionButton&>(c);
            auto* r = static_cast<QRadioButton*>(w);
            r->setText(Q(m.Caption()));
            r->setChecked(m.Value());
            break;
        }
        case ControlKind::Frame:
            static_cast<QGroupBox*>(w)->setTitle(Q(static_cast<ui::Frame&>(c).Caption()));
            break;
        case ControlKind::Picture: {
            if (dynamic_cast<const ui::Chart*>(&c)) {
                w->update();
                break;
            }
            const std::string& path = static_cast<ui::Picture&>(c).PicturePath();
            if (auto* label = As<QLabel>(w)) label->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
            break;
        }
        case ControlKind::ComboBox: {
            auto& m = static_cast<ui::ComboBox&>(c);
            auto* combo = static_cast<ComboWidget*>(w);
            QStringList items;
            for (int i = 0; i < m.ListCount(); ++i) items << Q(m.List(i));
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            if (items != shown) {
                combo->clear();
                combo->addItems(items);
                combo->FitPopup();
            }
            syncSelection(b);
            break;
        }
        case ControlKind::ListBox: {
            auto& m = static_cast<ui::ListBox&>(c);
            auto* list = static_cast<QListWidget*>(w);
            list->clear();
            for (int i = 0; i < m.ListCount(); ++i) list->addItem(Q(m.List(i)));
            syncSelection(b);
            break;
        }
        case ControlKind::DatePicker: {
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
            break;
        }
        case ControlKind::FlexGrid:
            syncGrid(b);
            break;
        case ControlKind::ListView:
            syncListView(b);
            break;
        case ControlKind::TreeView:
            syncTreeView(b);
            break;
        case ControlKind::TabStrip: {
            auto& m = static_cast<ui::TabStrip&>(c);
            auto* tabs = static_cast<QTabWidget*>(w);
            for (int i = 0; i < tabs->count() && i < m.Tabs(); ++i) {
                tabs->setTabText(i, Q(m.TabCaption(i)));
                tabs->setTabVisible(i, m.TabVisible(i));
                tabs->setTabEnabled(i, m.TabEnabled(i));
            }
            if (m.Tab() < tabs->count()) tabs->setCurrentIndex(m.Tab());
            break;
        }
        case ControlKind::ProgressBar: {
            auto& m = static_cast<ui::ProgressBar&>(c);
            double span = m.Max() - m.Min();
            static_cast<QProgressBar*>(w)->setValue(
                span > 0 ? static_cast<int>((m.Value() - m.Min()) / span * 1000) : 0);
            break;
        }
        case ControlKind::StatusBar:
            syncStatusBar(b);
            break;
        case ControlKind::Toolbar:
            syncToolbar(b);
            break;
        default:
            break;
    }
    --syncing_;
}

void FormView::syncSelection(Bound& b) {
    ui::Control& c = *b.control;
    ++syncing_;
    switch (c.Kind()) {
        case ControlKind::TextBox:
            syncEdit(b);
            break;
        case ControlKind::ComboBox: {
            auto& m = static_cast<ui::ComboBox&>(c);
            auto* combo = static_cast<ComboWidget*>(b.widget);
            if (combo->currentIndex() != m.ListIndex()) combo->setCurrentIndex(m.ListIndex());
            if (m.Style() != ui::vbComboDropdownList) syncEdit(b);
            QAbstractItemView* view = combo->view();
            if (m.ListIndex() >= 0) view->setCurrentIndex(combo->model()->index(m.ListIndex(), 0));
            const bool open = view->isVisible();
            // The list opens when the user asks (a click, F4, Alt+Down); one that a
            // window drops on focus shows without taking the keys (syncPeek).
            if (m.DroppedDown() && !open && combo->isVisible() && shown_ && dropAsked_ == &c) {
                dropAsked_ = nullptr;
                combo->showPopup();
            }
            if (!m.DroppedDown() && dropAsked_ == &c) dropAsked_ = nullptr;
            if (!m.DroppedDown() && open) combo->hidePopup();
            syncPeek();
            break;
        }
        case ControlKind::ListBox: {
            auto& m = static_cast<ui::ListBox&>(c);
            static_cast<QListWidget*>(b.widget)->setCurrentRow(m.ListIndex());
            break;
        }
        case ControlKind::FlexGrid:
            syncGridCurrent(b);
            break;
        case ControlKind::ListView:
        case ControlKind::TreeView: {
            auto* tree = static_cast<QTreeWidget*>(b.widget);
            void* want = c.Kind() == ControlKind::ListView
                             ? static_cast<void*>(static_cast<ui::ListView&>(c).SelectedItem())
                             : static_cast<void*>(static_cast<ui::TreeView&>(c).SelectedItem());
            QTreeWidgetItem* found = nullptr;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (ItemKey(*it) == want) found = *it;
            tree->setCurrentItem(found);
            if (!found) tree->clearSelection();
            break;
        }
        default:
            syncContent(b);
            break;
    }
    --syncing_;
}

void FormView::syncEdit(Bound& b) {
    auto& e = static_cast<ui::EditBase&>(*b.control);
    const std::string& text = e.Text();
    const int start = WidgetOffset(text, e.SelStart());
    const int end = WidgetOffset(text, e.SelStart() + e.SelLength());
    ++syncing_;
    if (auto* plain = As<QPlainTextEdit>(b.widget)) {
        const QString t = WidgetText(text);
        if (plain->toPlainText() != t) plain->setPlainText(t);
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
        plain->setReadOnly(e.Locked());
    } else if (QLineEdit* le = LineEditOf(b.widget)) {
        const QString t = WidgetText(text);
        if (le->text() != t) le->setText(t);
        if (end > start) {
            if (le->selectionStart() != start || le->selectionLength() != end - start)
                le->setSelection(start, end - start);
        } else if (le->hasSelectedText() || le->cursorPosition() != start) {
            le->setCursorPosition(start);
        }
        le->setReadOnly(e.Locked());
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
    int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    int length = le->hasSelectedText() ? le->selectionLength() : 0;
    int s = ModelOffset(text, start);
    int l = ModelOffset(text, start + length) - s;
    if (s == e.SelStart() && l == e.SelLength()) return;
    ++syncing_;
    e.SetSelStart(s);
    e.SetSelLength(l);
    --syncing_;
}

void FormView::syncGrid(Bound& b) {
    auto& g = static_cast<ui::FlexGrid&>(*b.control);
    auto* t = static_cast<QTableWidget*>(b.widget);
    // Editors the window attached after the grid was first drawn.
    for (ui::Control* editor : g.Editors())
        if (std::find(editors_.begin(), editors_.end(), editor) == editors_.end()) {
            editors_.push_back(editor);
            make(*editor, t->viewport());
        }
    ++syncing_;
    QSignalBlocker block(t);
    const int rows = g.Rows(), cols = g.Cols();
    const int fixedRows = g.FixedRows(), fixedCols = g.FixedCols();
    // The first fixed row and column are drawn as the table's headers, so they
    // stay in place while the cells scroll.
    const int r0 = fixedRows > 0 ? 1 : 0, c0 = fixedCols > 0 ? 1 : 0;
    t->setRowCount(std::max(0, rows - r0));
    t->setColumnCount(std::max(0, cols - c0));
    t->horizontalHeader()->setVisible(r0 == 1);
    t->verticalHeader()->setVisible(c0 == 1);
    if (!g.FontName().empty() && t->font().family() != Q(g.FontName())) {
        QFont font = t->font();
        font.setFamily(Q(g.FontName()));
        t->setFont(font);
    }
    const QColor fixedBack = t->palette().color(QPalette::Button);
    auto colWidth = [&](int col) {
        int w = g.ColWidth(col);
        return w < 0 ? ui::FlexGrid::DefaultColWidth : w;
    };
    for (int c = c0; c < cols; ++c) {
        if (r0) {
            auto* head = t->horizontalHeaderItem(c - c0);
            if (!head) t->setHorizontalHeaderItem(c - c0, head = new QTableWidgetItem);
            head->setText(Q(g.TextMatrix(0, c)));
            head->setTextAlignment(GridAlignment(g.ColAlignment(c), g.TextMatrix(0, c)));
        }
        const int w = colWidth(c);
        t->setColumnHidden(c - c0, w == 0);
        if (w > 0) t->setColumnWidth(c - c0, Px(w));
    }
    if (c0) t->verticalHeader()->setFixedWidth(colWidth(0) == 0 ? 0 : Px(colWidth(0)));
    for (int r = r0; r < rows; ++r) {
        if (c0) {
            auto* head = t->verticalHeaderItem(r - r0);
            if (!head) t->setVerticalHeaderItem(r - r0, head = new QTableWidgetItem);
            head->setText(Q(g.TextMatrix(r, 0)));
        }
        const int h = std::max(g.RowHeight(r), g.RowHeightMin());
        if (h > 0) t->setRowHeight(r - r0, std::max(Px(h), t->fontMetrics().height() + 4));
        for (int c = c0; c < cols; ++c) {
            auto* item = t->item(r - r0, c - c0);
            if (!item) t->setItem(r - r0, c - c0, item = new QTableWidgetItem);
            const std::string text = g.TextMatrix(r, c);
            item->setText(Q(text));
            item->setTextAlignment(GridAlignment(g.ColAlignment(c), text));
            const bool fixed = r < fixedRows || c < fixedCols;
            QColor back = ToQColor(g.CellBackColorAt(r, c));
            if (!back.isValid() && fixed) back = fixedBack;
            item->setBackground(back.isValid() ? QBrush(back) : QBrush());
            QColor fore = ToQColor(g.CellForeColorAt(r, c));
            item->setForeground(fore.isValid() ? QBrush(fore) : QBrush());
            QFont font = t->font();
            font.setBold(g.CellFontBoldAt(r, c));
            item->setFont(font);
            item->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    }
    --syncing_;
    syncGridCurrent(b);
}

void FormView::syncGridCurrent(Bound& b) {
    auto& g = static_cast<ui::FlexGrid&>(*b.control);
    auto* t = static_cast<QTableWidget*>(b.widget);
    const int r0 = g.FixedRows() > 0 ? 1 : 0, c0 = g.FixedCols() > 0 ? 1 : 0;
    ++syncing_;
    {
        QSignalBlocker block(t);
        if (g.Row() - r0 >= 0 && g.Col() - c0 >= 0 && g.Row() - r0 < t->rowCount() &&
            g.Col() - c0 < t->columnCount()) {
            t->setCurrentCell(g.Row() - r0, g.Col() - c0);
            if (g.TopRow() - r0 >= 0 && g.TopRow() - r0 < t->rowCount())
                t->verticalScrollBar()->setValue(
                    std::min(t->verticalScrollBar()->maximum(), g.TopRow() - g.FixedRows()));
            // The drawn rows are taller than the grid's twips may say: the current
            // cell, and so its editor, stays in view whatever the top row.
            if (QTableWidgetItem* item = t->item(g.Row() - r0, g.Col() - c0))
                t->scrollToItem(item, QAbstractItemView::EnsureVisible);
            ShowCurrentColumn(g, t);
        }
    }
    --syncing_;
    placeEditors(b);
}

void FormView::placeEditors(Bound& gridBound) {
    if (gridBound.control->Kind() != ControlKind::FlexGrid) return;
    auto& g = static_cast<ui::FlexGrid&>(*gridBound.control);
    auto* t = static_cast<QTableWidget*>(gridBound.widget);
    const int r0 = g.FixedRows() > 0 ? 1 : 0, c0 = g.FixedCols() > 0 ? 1 : 0;
    QRect cell;
    if (auto* item = t->item(g.Row() - r0, g.Col() - c0)) cell = t->visualItemRect(item);
    for (ui::Control* editor : g.Editors()) {
        Bound* e = find(*editor);
        if (!e) continue;
        const bool show = editor->Visible() && !cell.isEmpty();
        if (show) {
            // At least as tall as the editor needs, centred on the cell.
            const int h =
                std::max(cell.height(), std::min(e->widget->sizeHint().height(), cell.height() + 8));
            e->widget->setGeometry(cell.x(), cell.y() - (h - cell.height()) / 2, cell.width(), h);
            e->widget->raise();
        }
        e->widget->setVisible(show);
    }
}

void FormView::syncListView(Bound& b) {
    auto& lv = static_cast<ui::ListView&>(*b.control);
    auto* tree = static_cast<QTreeWidget*>(b.widget);
    ++syncing_;
    QSignalBlocker block(tree);
    const int cols = lv.ColumnHeaders.Count();
    tree->setColumnCount(std::max(1, cols));
    QStringList heads;
    for (int i = 1; i <= cols; ++i) heads << Q(lv.ColumnHeaders(i).Text);
    tree->setHeaderLabels(heads);
    tree->setHeaderHidden(cols == 0);
    for (int i = 1; i <= cols; ++i) {
        const ui::ColumnHeader& h = lv.ColumnHeaders(i);
        tree->setColumnHidden(i - 1, h.Width == 0);
        if (h.Width > 0) tree->setColumnWidth(i - 1, Px(h.Width));
        tree->headerItem()->setTextAlignment(i - 1, ColumnAlignment(h.Alignment));
    }
    tree->clear();
    QTreeWidgetItem* current = nullptr;
    for (int i = 1; i <= lv.ListItems.Count(); ++i) {
        ui::ListItem& li = lv.ListItems(i);
        auto* item = new QTreeWidgetItem;
        item->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(&li)));
        item->setText(0, Q(li.Text()));
        for (int k = 1; k < cols; ++k) item->setText(k, Q(li.SubItems(k)));
        for (int k = 0; k < cols; ++k)
            item->setTextAlignment(k, ColumnAlignment(lv.ColumnHeaders(k + 1).Alignment));
        if (lv.Checkboxes()) item->setCheckState(0, li.Checked() ? Qt::Checked : Qt::Unchecked);
        for (int k = 0; k < std::max(1, cols); ++k) {
            if (li.Bold() || (k > 0 && li.SubItemBold(k))) {
                QFont f = tree->font();
                f.setBold(true);
                item->setFont(k, f);
            }
            const long own = k > 0 ? li.SubItemForeColor(k) : ui::vbDefaultColor;
            if (QColor fore = ToQColor(own != ui::vbDefaultColor ? own : li.ForeColor()); fore.isValid())
                item->setForeground(k, fore);
        }
        tree->addTopLevelItem(item);
        if (li.Selected()) current = item;
    }
    if (current) tree->setCurrentItem(current);
    syncLabelEditor(lv, *tree);
    --syncing_;
}

// The list's label editor: a line edit over the first column of the item
// being edited that shows the runtime's editor. The keys stay the list's, so
// the runtime takes them, and Enter, Tab and Escape end the edit there.
void FormView::syncLabelEditor(ui::ListView& lv, QTreeWidget& tree) {
    auto* editor = tree.viewport()->findChild<QLineEdit*>("kvLabelEditor");
    QTreeWidgetItem* at = nullptr;
    if (ui::ListItem* editing = lv.EditingItem())
        for (int i = 0; i < tree.topLevelItemCount() && !at; ++i)
            if (ItemKey(tree.topLevelItem(i)) == editing) at = tree.topLevelItem(i);
    if (!at) {
        if (editor) editor->hide();
        return;
    }
    if (!editor) {
        editor = new QLineEdit(tree.viewport());
        editor->setObjectName("kvLabelEditor");
        editor->setFocusPolicy(Qt::NoFocus);
    }
    editor->setGeometry(tree.visualRect(tree.indexFromItem(at, 0)));
    const QString text = Q(lv.EditText());
    if (editor->isHidden() || editor->text() != text) {
        editor->setText(text);
        // Opened on the item's own text, all of it is selected, as the first key replaces it.
        if (lv.EditText() == lv.EditingItem()->Text())
            editor->selectAll();
        else
            editor->end(false);
    }
    editor->show();
}

void FormView::syncTreeView(Bound& b) {
    auto& tv = static_cast<ui::TreeView&>(*b.control);
    auto* tree = static_cast<QTreeWidget*>(b.widget);
    ++syncing_;
    QSignalBlocker block(tree);
    tree->clear();
    QTreeWidgetItem* current = nullptr;
    std::function<void(ui::Node&, QTreeWidgetItem*)> add = [&](ui::Node& node, QTreeWidgetItem* parent) {
        auto* item = new QTreeWidgetItem;
        item->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(&node)));
        item->setText(0, Q(node.Text()));
        if (tv.Checkboxes()) item->setCheckState(0, node.Checked() ? Qt::Checked : Qt::Unchecked);
        if (node.Bold()) {
            QFont f = tree->font();
            f.setBold(true);
            item->setFont(0, f);
        }
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
        for (ui::Node* child : node.ChildNodes()) add(*child, item);
        item->setExpanded(node.Expanded());
        if (&node == tv.SelectedItem()) current = item;
    };
    ui::Node* first = nullptr;
    for (int i = 1; i <= tv.Nodes.Count() && !first; ++i)
        if (!tv.Nodes(i).Parent()) first = tv.Nodes(i).FirstSibling();
    for (ui::Node* n = first; n; n = n->Next()) add(*n, nullptr);
    if (current) tree->setCurrentItem(current);
    --syncing_;
}

void FormView::syncStatusBar(Bound& b) {
    auto& sb = static_cast<ui::StatusBar&>(*b.control);
    auto* bar = static_cast<QStatusBar*>(b.widget);
    if (static_cast<int>(b.panels.size()) != sb.PanelCount()) {
        for (QLabel* l : b.panels) {
            bar->removeWidget(l);
            l->deleteLater();
        }
        b.panels.clear();
        bool timed = false;
        for (int i = 1; i <= sb.PanelCount(); ++i) {
            const auto& p = sb.Panels(i);
            auto* label = new QLabel(bar);
            label->setFrameShape(QFrame::StyledPanel);
            label->setFrameShadow(QFrame::Sunken);
            label->setContentsMargins(4, 0, 4, 0);
            if (p.Style == ui::sbrCaps || p.Style == ui::sbrNum || p.Style == ui::sbrIns)
                label->setAlignment(Qt::AlignCenter);
            timed = timed || p.Style != ui::sbrText;
            bar->addWidget(label, p.Width > 0 ? 0 : 1);
            b.panels.push_back(label);
        }
        if (timed && !clockTimer_) {
            clockTimer_ = new QTimer;
            clockTimer_->setInterval(500);
            QObject::connect(clockTimer_, &QTimer::timeout, [this] { refreshLockPanels(); });
            clockTimer_->start();
        }
    }
    for (int i = 1; i <= sb.PanelCount(); ++i) {
        const auto& p = sb.Panels(i);
        QLabel* label = b.panels[i - 1];
        label->setVisible(p.Visible);
        label->setMinimumWidth(p.Width > 0 ? Px(p.Width) : 0);
        if (p.Style == ui::sbrText) label->setText(Q(p.Text));
    }
    refreshLockPanels();
}

void FormView::refreshLockPanels() {
    if (detached_) return;
    const LockState locks = ReadLockState();
    for (auto& [c, b] : bound_) {
        if (c->Kind() != ControlKind::StatusBar) continue;
        auto& sb = static_cast<const ui::StatusBar&>(*c);
        for (int i = 1; i <= sb.PanelCount() && i <= static_cast<int>(b->panels.size()); ++i) {
            QLabel* label = b->panels[i - 1];
            switch (sb.Panels(i).Style) {
                case ui::sbrCaps:
                    label->setText(locks.known && locks.caps ? QStringLiteral("CAPS") : QString());
                    break;
                case ui::sbrNum:
                    label->setText(locks.known && locks.num ? QStringLiteral("NUM") : QString());
                    break;
                case ui::sbrIns:
                    label->setText(QStringLiteral("INS"));
                    break;
                case ui::sbrTime:
                    label->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
                    break;
                case ui::sbrDate:
                    label->setText(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
                    break;
                default:
                    break;
            }
        }
    }
}

void FormView::syncToolbar(Bound& b) {
    auto& tb = static_cast<ui::Toolbar&>(*b.control);
    auto* bar = static_cast<QToolBar*>(b.widget);
    bar->clear();
    for (int i = 1; i <= tb.ButtonCount(); ++i) {
        const auto& button = tb.Buttons(i);
        if (button.Separator) {
            bar->addSeparator()->setVisible(button.Visible);
            continue;
        }
        QAction* a =
            bar->addAction(ToolIcon(button.Image), Q(button.Caption.empty() ? button.Key : button.Caption));
        a->setToolTip(Q(button.ToolTipText));
        a->setEnabled(button.Enabled);
        a->setVisible(button.Visible);
        ui::Toolbar* model = &tb;
        QObject::connect(a, &QAction::triggered,
                         [this, model, i] { act([model, i] { return ui::input::ClickButton(*model, i); }); });
    }
    NoFocusAnywhere(bar);
}

void FormView::syncMenu(ui::MenuItem& item) {
    QAction* a = ActionOf(item);
    if (!a) return;
    if (!item.IsSeparator()) {
        QString text = Q(item.Caption());
        if (!item.Shortcut().empty() && item.Items().empty()) text += QLatin1Char('\t') + Q(item.Shortcut());
        a->setText(text);
        a->setCheckable(item.Checked());
        a->setChecked(item.Checked());
        a->setEnabled(item.Enabled());
    }
    a->setVisible(item.Visible());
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
    if (r.right() > room.width()) r.moveRight(room.width() - 1);
    if (r.bottom() > room.height()) r.moveBottom(room.height() - 1);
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

bool FormView::peekShown() const { return peek_ && peek_->isVisible(); }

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
    const bool want = combo && model->DroppedDown() && model->ListCount() > 0 && combo->isVisible() &&
                      combo->hasFocus() && !combo->view()->isVisible();
    if (!want) {
        if (peek_ && peek_->isVisible()) peek_->hide();
        return;
    }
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
    const int rows = std::min(static_cast<int>(items.size()), combo->maxVisibleItems());
    const int scrollBar =
        static_cast<int>(items.size()) > rows ? peek_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int rowHeight = std::max(peek_->sizeHintForRow(0), fm.height());
    QSize size(
        std::max(combo->width(), widest + 2 * peek_->frameWidth() + scrollBar + 4 * fm.averageCharWidth()),
        rows * rowHeight + 2 * peek_->frameWidth());
    QPoint at = combo->mapToGlobal(QPoint(0, combo->height()));
    if (const QScreen* screen = combo->screen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(room.size());
        if (at.y() + size.height() > room.bottom() + 1)
            at.setY(std::max(room.top(), combo->mapToGlobal(QPoint(0, 0)).y() - size.height()));
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    }
    peek_->setGeometry(QRect(at, size));
    if (QListWidgetItem* current = peek_->currentItem()) peek_->scrollToItem(current);
    if (!peek_->isVisible()) peek_->show();
    peek_->raise();
}

// With KV_FOCUS_FILE set, the file holds one line: the form and control with
// the keys and the control's rectangle on the screen; for a grid also the
// current row and column and that cell's rectangle.
void FormView::dumpFocus() {
    static const QString file = qEnvironmentVariable("KV_FOCUS_FILE");
    if (file.isEmpty() || detached_) return;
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
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write((line + '\n').toUtf8());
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

// ---- widgets to model ----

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
        (event.key() == Qt::Key_F4 ||
         (event.key() == Qt::Key_Down && (event.modifiers() & Qt::AltModifier)))) {
        dropAsked_ = focused;
        // A list the window dropped and the box kept closed opens, rather than shuts.
        Bound* b = find(*focused);
        if (b && static_cast<ui::ComboBox*>(focused)->DroppedDown() &&
            !static_cast<ComboWidget*>(b->widget)->view()->isVisible()) {
            syncSelection(*b);
            return true;
        }
    }

    // Esc on a list its window dropped closes the list, and no more.
    if (focused && focused->Kind() == ControlKind::ComboBox && event.key() == Qt::Key_Escape && !ctrlAlt &&
        peekShown()) {
        auto& combo = static_cast<ui::ComboBox&>(*focused);
        act([&combo] {
            ui::input::Run([&combo] { combo.SetDroppedDown(false); });
            return true;
        });
        dumpFocus();
        return true;
    }

    // Enter on an open list takes the item it shows highlighted, also one the mouse moved to.
    if (focused && focused->Kind() == ControlKind::ComboBox && !ctrlAlt &&
        (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter))
        if (Bound* b = find(*focused)) {
            QAbstractItemView* list = static_cast<ComboWidget*>(b->widget)->view();
            const int row = list->isVisible() ? list->currentIndex().row() : -1;
            auto& combo = static_cast<ui::ComboBox&>(*focused);
            if (row >= 0 && row != combo.ListIndex())
                act([&combo, row] { return ui::input::Choose(combo, row); });
        }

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

    // The clipboard keys of a text box, after its events saw them.
    const bool ctrlOnly = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) ==
                          Qt::ControlModifier;
    if (IsEdit(focused) && focused->HasFocus() && ctrlOnly &&
        (event.key() == Qt::Key_C || event.key() == Qt::Key_X || event.key() == Qt::Key_V)) {
        auto& edit = static_cast<ui::EditBase&>(*focused);
        const bool secret = focused->Kind() == ControlKind::TextBox &&
                            !static_cast<ui::TextBox&>(*focused).PasswordChar().empty();
        if (event.key() == Qt::Key_V) {
            const QByteArray bytes = QApplication::clipboard()
                                         ->text()
                                         .section(QLatin1Char('\n'), 0, 0)
                                         .remove(QLatin1Char('\r'))
                                         .toUtf8();
            act([&bytes] {
                for (char ch : bytes)
                    if (!ui::input::Char(ch)) return false;
                return true;
            });
        } else if (!secret && edit.SelLength() > 0) {
            QApplication::clipboard()->setText(Q(edit.SelText()));
            if (event.key() == Qt::Key_X && !edit.Locked()) {
                act([&edit] {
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

    // A date picker edits its own fields; the runtime has seen the key first.
    if (focused && focused->Kind() == ControlKind::DatePicker && focused->HasFocus() && !ctrlAlt) {
        auto* dateEdit = static_cast<QDateTimeEdit*>(WidgetOf(*focused));
        const bool clearable = static_cast<ui::DatePicker*>(focused)->ShowCheckBox();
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
                return static_cast<ui::DatePicker*>(focused)->ShowCheckBox();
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
    }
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
        case ControlKind::FlexGrid: {
            auto& g = static_cast<ui::FlexGrid&>(*control);
            auto* t = static_cast<QTableWidget*>(WidgetOf(g));
            if (doubleClick) {
                act([&g] { return ui::input::DblClick(g); });
                return true;
            }
            const int r0 = g.FixedRows() > 0 ? 1 : 0, c0 = g.FixedCols() > 0 ? 1 : 0;
            int row = -1, col = -1;
            const QPoint pos = event.position().toPoint();
            if (receiver == t->horizontalHeader()->viewport()) {
                row = 0;
                col = t->horizontalHeader()->logicalIndexAt(pos) + c0;
            } else if (receiver == t->verticalHeader()->viewport()) {
                row = t->verticalHeader()->logicalIndexAt(pos) + r0;
                col = 0;
            } else if (receiver == t->viewport()) {
                QModelIndex index = t->indexAt(pos);
                if (index.isValid()) row = index.row() + r0, col = index.column() + c0;
            } else {
                return false;  // an editor over a cell, a scroll bar
            }
            if (row >= 0 && col >= 0)
                act([&g, row, col] { return ui::input::ClickCell(g, row, col); });
            else if (!control->HasFocus())
                act([control] { return ui::input::Focus(*control); });
            return true;
        }
        case ControlKind::ComboBox: {
            auto& combo = static_cast<ui::ComboBox&>(*control);
            auto* widget = static_cast<ComboWidget*>(WidgetOf(combo));
            if (doubleClick) return false;
            // A click inside the open list chooses its item (activated, above).
            if (static_cast<QWidget*>(receiver)->window() != widget->window()) return false;
            if (widget->lineEdit() && receiver == widget->lineEdit()) {
                if (!control->HasFocus() && !act([control] { return ui::input::Focus(*control); }))
                    return true;
                return false;
            }
            if (combo.DroppedDown()) {
                ++syncing_;
                combo.SetDroppedDown(false);
                --syncing_;
                widget->hidePopup();
                syncPeek();
            } else {
                dropAsked_ = &combo;
                act([&combo] { return ui::input::DropDown(combo); });
            }
            return true;
        }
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
