// The list view and the tree view: both drawn by a tree widget whose items
// carry the runtime's list item or node.
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

#include "desktop/render/Convert.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewParts.h"
#include "desktop/render/Widgets.h"

namespace desktop {

using namespace view;

namespace {

// Any value other than right or centre falls to the left.
Qt::Alignment ColumnAlignment(int align) {
    if (align == ui::lvwColumnRight) return Qt::AlignRight | Qt::AlignVCenter;
    if (align == ui::lvwColumnCenter) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QWidget* FormView::makeList(QWidget* parent) {
    auto* tree = new ColumnsList(parent);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    // Without clickable sections the header sends no sectionClicked, and connectList's column
    // clicks would never arrive.
    tree->header()->setSectionsClickable(true);
    tree->header()->setSectionsMovable(false);
    // The last column keeps the width syncListView gives it instead of filling the rest of the
    // view.
    tree->header()->setStretchLastSection(false);
    tree->setMinimumHeight(80);
    return tree;
}

QWidget* FormView::makeTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setMinimumHeight(80);
    return tree;
}

void FormView::connectList(Bound& b) {
    ui::Control* c = b.control;
    auto* tree = static_cast<QTreeWidget*>(b.widget);
    auto& list = static_cast<ui::ListView&>(*c);
    QObject::connect(tree, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
        if (syncing_) return;
        // The key is the runtime object's address that syncListView stored in the row; a row
        // without one is ignored.
        if (auto* li = static_cast<ui::ListItem*>(ItemKey(item)))
            act([li] { return ui::input::ClickItem(*li); });
    });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, [this, c](QTreeWidgetItem*, int) {
        if (!syncing_) act([c] { return ui::input::DblClick(*c); });
    });
    QObject::connect(tree, &QTreeWidget::itemChanged, [this, c](QTreeWidgetItem* item, int column) {
        // The check box is in column 0, so changes in other columns say nothing about it.
        if (syncing_ || detached_ || column != 0) return;
        auto* li = static_cast<ui::ListItem*>(ItemKey(item));
        bool checked = item->checkState(0) == Qt::Checked;
        // itemChanged also comes for a new text, font or colour, so only a real difference from
        // the runtime's state counts as the user's tick.
        if (li && li->Checked() != checked) act([li, checked] { return ui::input::CheckItem(*li, checked); });
        // Whatever the runtime made of the tick, the list is scheduled again so that the box shows
        // the runtime's state. The binding is looked up after act and may be gone by then.
        if (Bound* now = find(*c)) schedule(*now);
    });
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, [this, &list](int section) {
        // Header sections count from 0 and the runtime's columns from 1: section 0 is column 1.
        act([&list, section] { return ui::input::ClickColumn(list, section + 1); });
    });
}

void FormView::connectTree(Bound& b) {
    ui::Control* c = b.control;
    auto* tree = static_cast<QTreeWidget*>(b.widget);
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
        // As in the list, a change that leaves the tick equal to the node's state is not passed
        // on.
        if (node && node->Checked() != checked)
            act([node, checked] { return ui::input::CheckNode(*node, checked); });
        if (Bound* now = find(*c)) schedule(*now);
    });
    // One handler serves both opening and closing, since the item already has its new state when
    // the signal comes. ToggleNode only flips, so it is called just when node and item differ;
    // calling it when they agree would undo the state.
    auto toggled = [this, c](QTreeWidgetItem* item) {
        if (syncing_ || detached_) return;
        auto* node = static_cast<ui::Node*>(ItemKey(item));
        if (node && node->Expanded() != item->isExpanded())
            act([node] { return ui::input::ToggleNode(*node); });
        if (Bound* now = find(*c)) schedule(*now);
    };
    QObject::connect(tree, &QTreeWidget::itemExpanded, toggled);
    QObject::connect(tree, &QTreeWidget::itemCollapsed, toggled);
}

// The rows are thrown away and built anew on each sync, so no pointer to a row may be kept across
// it. The runtime's collections count from 1 and the tree's columns from 0, hence the shifts by
// one throughout.
void FormView::syncListView(Bound& b) {
    auto& lv = static_cast<ui::ListView&>(*b.control);
    auto* tree = static_cast<QTreeWidget*>(b.widget);
    ++syncing_;
    QSignalBlocker block(tree);
    const int cols = lv.ColumnHeaders.Count();
    // A list without column headers still needs one column for the item texts; its header is
    // hidden below.
    tree->setColumnCount(std::max(1, cols));
    QStringList heads;
    for (int i = 1; i <= cols; ++i) heads << Q(lv.ColumnHeaders(i).Text);
    tree->setHeaderLabels(heads);
    tree->setHeaderHidden(cols == 0);
    for (int i = 1; i <= cols; ++i) {
        const ui::ColumnHeader& h = lv.ColumnHeaders(i);
        // A width of 0 hides the column, and a negative one leaves the width as it is.
        tree->setColumnHidden(i - 1, h.Width == 0);
        if (h.Width > 0) tree->setColumnWidth(i - 1, Px(h.Width));
        tree->headerItem()->setTextAlignment(i - 1, ColumnAlignment(h.Alignment));
    }
    tree->clear();
    QTreeWidgetItem* current = nullptr;
    for (int i = 1; i <= lv.ListItems.Count(); ++i) {
        ui::ListItem& li = lv.ListItems(i);
        auto* item = new QTreeWidgetItem;
        // The row holds a bare address and owns nothing: the click handlers, syncLabelEditor and
        // syncTreeSelection use it to get from row to list item.
        item->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(&li)));
        item->setText(0, Q(li.Text()));
        // With 3 columns, column 0 shows the item's text and columns 1 and 2 its SubItems 1 and 2.
        for (int k = 1; k < cols; ++k) item->setText(k, Q(li.SubItems(k)));
        for (int k = 0; k < cols; ++k)
            item->setTextAlignment(k, ColumnAlignment(lv.ColumnHeaders(k + 1).Alignment));
        // A row given no check state at all is drawn without a box, so nothing is set when the
        // list has no checkboxes.
        if (lv.Checkboxes()) item->setCheckState(0, li.Checked() ? Qt::Checked : Qt::Unchecked);
        for (int k = 0; k < std::max(1, cols); ++k) {
            // A bold item makes its whole row bold; a bold sub-item only its own cell.
            if (li.Bold() || (k > 0 && li.SubItemBold(k))) {
                QFont f = tree->font();
                f.setBold(true);
                item->setFont(k, f);
            }
            // A sub-item's own colour wins over the item's, and where both are default the tree's
            // colour stays. Column 0 has no colour apart from the item's.
            const long own = k > 0 ? li.SubItemForeColor(k) : ui::vbDefaultColor;
            if (QColor fore = ToQColor(own != ui::vbDefaultColor ? own : li.ForeColor()); fore.isValid())
                item->setForeground(k, fore);
        }
        tree->addTopLevelItem(item);
        // If several items are selected, the last one becomes the current row.
        if (li.Selected()) current = item;
    }
    if (current) tree->setCurrentItem(current);
    // Placed last because the editor is laid over one of the rows just built.
    syncLabelEditor(lv, *tree);
    --syncing_;
}

// The list's label editor: a line edit over the first column of the item
// being edited that shows the runtime's editor. The keys stay the list's, so
// the runtime takes them, and Enter, Tab and Escape end the edit there.
void FormView::syncLabelEditor(ui::ListView& lv, QTreeWidget& tree) {
    // The editor is found again by its object name, so no field has to hold it; the viewport owns
    // it.
    auto* editor = tree.viewport()->findChild<QLineEdit*>("kvLabelEditor");
    QTreeWidgetItem* at = nullptr;
    // Rows are matched by address, not text, so two items with the same text are not confused.
    if (ui::ListItem* editing = lv.EditingItem())
        for (int i = 0; i < tree.topLevelItemCount() && !at; ++i)
            if (ItemKey(tree.topLevelItem(i)) == editing) at = tree.topLevelItem(i);
    // Reached when nothing is being edited or the edited item has no row. The editor is only
    // hidden, ready for the next edit.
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
    // Text, caret and selection are touched only when the editor opens or the runtime's text has
    // changed. Editing "Milk" opens with all of it selected; once the text is "B" it no longer
    // equals the item's, and the caret goes to the end.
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
    // A std::function because the lambda calls itself for the children; each node is added before
    // them, so the branch grows from the top down.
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
        // Expanding has no effect on an item outside a tree, so this must come after the item was
        // attached above.
        item->setExpanded(node.Expanded());
        if (&node == tv.SelectedItem()) current = item;
    };
    ui::Node* first = nullptr;
    // The first parentless node in the collection need not be the topmost. If B was placed before
    // A but added later, Nodes(1) is A, and FirstSibling leads back to B. An empty collection
    // leaves first null and the tree blank.
    for (int i = 1; i <= tv.Nodes.Count() && !first; ++i)
        if (!tv.Nodes(i).Parent()) first = tv.Nodes(i).FirstSibling();
    for (ui::Node* n = first; n; n = n->Next()) add(*n, nullptr);
    if (current) tree->setCurrentItem(current);
    --syncing_;
}

// Serves both kinds of control and moves only the selection, keeping the rows; it relies on the
// addresses stored by the last full sync.
void FormView::syncTreeSelection(Bound& b) {
    ui::Control& c = *b.control;
    auto* tree = static_cast<QTreeWidget*>(b.widget);
    void* want = c.Kind() == ControlKind::ListView
                     ? static_cast<void*>(static_cast<ui::ListView&>(c).SelectedItem())
                     : static_cast<void*>(static_cast<ui::TreeView&>(c).SelectedItem());
    QTreeWidgetItem* found = nullptr;
    // The iterator also visits nested items, so a node is found at whatever depth it lies.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (ItemKey(*it) == want) found = *it;
    // With nothing selected in the runtime, or no row for it, found is null and the tree is left
    // without a current item or selection.
    tree->setCurrentItem(found);
    if (!found) tree->clearSelection();
}

}  // namespace desktop
