// The flex grid: a table whose first fixed row and column are its headers,
// with the window's editors drawn over the current cell.
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

#include "desktop/render/Convert.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewParts.h"
#include "desktop/render/Widgets.h"

namespace desktop {

using namespace view;

namespace {

// Horizontal alignment of a grid column: general puts numbers right.
Qt::Alignment GridAlignment(int align, const std::string& text) {
    // The top, centre and bottom variants of each side fold into one: only the horizontal half of
    // the grid's setting counts, and text is centred vertically in its row whichever was asked
    // for.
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
            // The whole text must parse in the C locale: "12.50" goes right, while "1,250.00", "12
            // kg" and an empty cell fail and go left.
            QString(Q(text)).trimmed().toDouble(&number);
            return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        }
    }
}

// Across, the current cell shows with as many columns left of it as fit beside
// it, so names and headings stay in view while a value is typed or shown.
void ShowCurrentColumn(const ui::FlexGrid& g, QTableWidget* t) {
    QHeaderView* head = t->horizontalHeader();
    // Grid columns are turned into table columns: with fixed columns, grid column 0 is the
    // vertical header, so grid column 3 is table column 2.
    const int cur = g.Col() - (g.FixedCols() > 0 ? 1 : 0);
    const int room = t->viewport()->width();
    // The first test also keeps cur from going below zero, and a hidden column has size 0. With no
    // room measured yet there is nothing to fit into.
    if (g.Col() < g.FixedCols() || cur >= t->columnCount() || head->sectionSize(cur) <= 0 || room <= 0)
        return;
    // Columns are added leftwards while the sum still fits. With widths 100, 60, 80 and 50, room
    // 200 and cur 3, used grows 50, 130, 190; adding 100 would pass 200, so left stops at 1. A
    // current column wider than the room simply starts at its own left edge.
    int left = cur, used = head->sectionSize(cur);
    while (left > 0 && used + head->sectionSize(left - 1) <= room) used += head->sectionSize(--left);
    // The header gives a position in pixels, and makeGrid sets ScrollPerPixel so that the bar's
    // value counts pixels too.
    t->horizontalScrollBar()->setValue(
        std::min(t->horizontalScrollBar()->maximum(), head->sectionPosition(left)));
}

// A grid narrower than its columns: its widest text column (a name) gives up
// the difference, down to half its width, so the columns after it (the quantity
// after a product's name) are in view without scrolling across. Numbers keep
// their width.
void FitWidestColumn(const ui::FlexGrid& g, QTableWidget* t) {
    const int c0 = g.FixedCols() > 0 ? 1 : 0;
    const int room = t->viewport()->width();
    // A hidden table has no settled width to fit. The column counts must agree as well, since a
    // grid whose columns changed but are not yet synced would give an index meant for another
    // table column.
    if (!t->isVisible() || room <= 0 || g.Cols() - c0 != t->columnCount()) return;
    int total = 0, widest = -1, widestPx = 0;
    for (int c = c0; c < g.Cols(); ++c) {
        const int twips = g.ColWidth(c) < 0 ? ui::FlexGrid::DefaultColWidth : g.ColWidth(c);
        // A column of width 0 is hidden, so it neither takes room nor can be the one to shrink.
        if (twips == 0) continue;
        const int px = Px(twips);
        total += px;
        const int align = g.ColAlignment(c);
        // Only the column's own setting is looked at, not its cells: a column of general alignment
        // counts as text even when it holds numbers.
        const bool number = align == ui::flexAlignRightTop || align == ui::flexAlignRightCenter ||
                            align == ui::flexAlignRightBottom;
        if (!number && px > widestPx) widest = c - c0, widestPx = px;
    }
    if (widest < 0) return;
    // Worked from the grid's own widths, not the table's present ones, so the column grows back
    // when there is room. A 300 px column in a total of 500 becomes 220 in a room of 420; in a
    // room of 300 it would become 100, but stops at half, 150.
    const int width = std::max(widestPx / 2, widestPx - std::max(0, total - room));
    if (t->columnWidth(widest) != width) t->setColumnWidth(widest, width);
}

}  // namespace

QWidget* FormView::makeGrid(QWidget* parent) {
    auto* table = new ColumnsGrid(parent);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The table itself never opens a cell for editing; typing goes to the grid's editor controls,
    // which placeEditors lays over the current cell.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setHighlightSections(false);
    table->setMinimumHeight(96);
    return table;
}

void FormView::connectGrid(Bound& b) {
    ui::Control* c = b.control;
    auto* table = static_cast<QTableWidget*>(b.widget);
    // The binding is looked up at each signal instead of keeping b, and a control no longer bound
    // is passed over.
    auto place = [this, c] {
        if (Bound* now = find(*c)) placeEditors(*now);
    };
    QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, place);
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, place);
    // The grid sized anew (shown, resized): the current cell in view again.
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, table,
                     [c, table] { ShowCurrentColumn(static_cast<ui::FlexGrid&>(*c), table); });
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, place);
    // FitWidestColumn does nothing on a hidden table, so a sync made before the table shows leaves
    // the widths unfitted until the Show event comes here.
    new EventHook(table, [c, table](QEvent* event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            FitWidestColumn(static_cast<ui::FlexGrid&>(*c), table);
        return false;
    });
}

// Existing table items are reused and overwritten, so each property is set on every pass, also
// when it goes back to its default. Sizes come first and the current cell last, because scrolling
// and editor placement depend on the finished rows and columns.
void FormView::syncGrid(Bound& b) {
    auto& g = static_cast<ui::FlexGrid&>(*b.control);
    auto* t = static_cast<QTableWidget*>(b.widget);
    // Editors the window attached after the grid was first drawn.
    for (ui::Control* editor : g.Editors())
        if (std::find(editors_.begin(), editors_.end(), editor) == editors_.end()) {
            // Once listed in editors_, an editor is not made again at the next sync. The viewport
            // is its parent, so its geometry shares the coordinates of the cells.
            editors_.push_back(editor);
            make(*editor, t->viewport());
        }
    ++syncing_;
    // This silences the table only. Its headers and scroll bars still signal, so placeEditors can
    // run while the cells are being filled.
    QSignalBlocker block(t);
    const int rows = g.Rows(), cols = g.Cols();
    const int fixedRows = g.FixedRows(), fixedCols = g.FixedCols();
    // The first fixed row and column are drawn as the table's headers, so they
    // stay in place while the cells scroll.
    const int r0 = fixedRows > 0 ? 1 : 0, c0 = fixedCols > 0 ? 1 : 0;
    // Only one fixed row becomes the header: 10 rows with 2 fixed give 9 table rows, the first of
    // them a fixed row drawn as ordinary cells. The floor of 0 covers a grid with no rows.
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
    // A negative width stands for the default one; 0 means hidden.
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
    // The loop above has just put each visible column back to its full width, so the fit has to be
    // made again.
    FitWidestColumn(g, t);
    if (c0) t->verticalHeader()->setFixedWidth(colWidth(0) == 0 ? 0 : Px(colWidth(0)));
    for (int r = r0; r < rows; ++r) {
        if (c0) {
            auto* head = t->verticalHeaderItem(r - r0);
            if (!head) t->setVerticalHeaderItem(r - r0, head = new QTableWidgetItem);
            head->setText(Q(g.TextMatrix(r, 0)));
        }
        // The row's own height or the grid's minimum, whichever is larger, but no lower than a
        // line of text plus 4 pixels. When both are 0 or less the table row keeps the height it
        // has.
        const int h = std::max(g.RowHeight(r), g.RowHeightMin());
        if (h > 0) t->setRowHeight(r - r0, std::max(Px(h), t->fontMetrics().height() + 4));
        for (int c = c0; c < cols; ++c) {
            auto* item = t->item(r - r0, c - c0);
            if (!item) t->setItem(r - r0, c - c0, item = new QTableWidgetItem);
            const std::string text = g.TextMatrix(r, c);
            item->setText(Q(text));
            item->setTextAlignment(GridAlignment(g.ColAlignment(c), text));
            // True also for the fixed rows and columns after the first, which lie among the
            // scrolling cells; they get the header colour and cannot be selected.
            const bool fixed = r < fixedRows || c < fixedCols;
            QColor back = ToQColor(g.CellBackColorAt(r, c));
            if (!back.isValid() && fixed) back = fixedBack;
            // An empty brush removes a colour left on the reused item by an earlier sync.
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
    // This must follow the filling, as it measures the new rows and columns.
    syncGridCurrent(b);
}

void FormView::syncGridCurrent(Bound& b) {
    auto& g = static_cast<ui::FlexGrid&>(*b.control);
    auto* t = static_cast<QTableWidget*>(b.widget);
    const int r0 = g.FixedRows() > 0 ? 1 : 0, c0 = g.FixedCols() > 0 ? 1 : 0;
    ++syncing_;
    {
        QSignalBlocker block(t);
        // A current cell in the header row or column gives -1 here and leaves the table's current
        // cell alone; placeEditors below then finds no item and hides the editors.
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
            // Comes after scrollToItem, which may also scroll sideways, so that the choice of
            // leftmost column made here is the one that stays.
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
    // Stays empty when the current cell has no table item, which hides the editors below.
    QRect cell;
    if (auto* item = t->item(g.Row() - r0, g.Col() - c0)) cell = t->visualItemRect(item);
    for (ui::Control* editor : g.Editors()) {
        Bound* e = find(*editor);
        // An editor attached since the last syncGrid has no widget yet.
        if (!e) continue;
        const bool show = editor->Visible() && !cell.isEmpty();
        if (show) {
            // At least as tall as the editor needs, centred on the cell.
            const int h =
                std::max(cell.height(), std::min(e->widget->sizeHint().height(), cell.height() + 8));
            // The editor may exceed the cell by 8 pixels at most. In a 20 px cell, a hint of 26
            // gives h 26, starting 3 above the cell; a hint of 40 is held to 28, starting 4 above.
            e->widget->setGeometry(cell.x(), cell.y() - (h - cell.height()) / 2, cell.width(), h);
            e->widget->raise();
        }
        e->widget->setVisible(show);
    }
}

bool FormView::gridPressed(ui::FlexGrid& g, QObject* receiver, QMouseEvent& event, bool doubleClick) {
    auto* t = static_cast<QTableWidget*>(WidgetOf(g));
    // A double click is reported for the grid as a whole, without a cell.
    if (doubleClick) {
        act([&g] { return ui::input::DblClick(g); });
        return true;
    }
    const int r0 = g.FixedRows() > 0 ? 1 : 0, c0 = g.FixedCols() > 0 ? 1 : 0;
    int row = -1, col = -1;
    // The position is relative to the widget that received the press, so each branch below asks
    // that same widget what lies there.
    const QPoint pos = event.position().toPoint();
    if (receiver == t->horizontalHeader()->viewport()) {
        row = 0;
        col = t->horizontalHeader()->logicalIndexAt(pos) + c0;
    } else if (receiver == t->verticalHeader()->viewport()) {
        row = t->verticalHeader()->logicalIndexAt(pos) + r0;
        col = 0;
    } else if (receiver == t->viewport()) {
        QModelIndex index = t->indexAt(pos);
        // With both headers in use, table row 3, column 2 is grid row 4, column 3. A press on the
        // empty area leaves both at -1 and ends below as a mere request for focus.
        if (index.isValid()) row = index.row() + r0, col = index.column() + c0;
    } else {
        return false;  // an editor over a cell, a scroll bar
    }
    if (row >= 0 && col >= 0)
        act([&g, row, col] { return ui::input::ClickCell(g, row, col); });
    else if (!g.HasFocus())
        act([&g] { return ui::input::Focus(g); });
    return true;
}

}  // namespace desktop
