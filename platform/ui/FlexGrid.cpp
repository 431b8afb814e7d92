/*
 * Keeps a grid of text cells with fixed heading rows and columns, one current cell and a scroll
 * position, and tells the outside of changes through notify and raise. The cell table, row
 * heights, column widths and alignments are parallel arrays, so code that changes a row or column
 * count resizes them together and then pulls the current cell and scroll position back into range.
 * Moves by code and by key both end in moveTo, which scrolls and raises the cell events. FollowRow
 * sits on top of that and lets a caller refuse to leave a row.
 */
#include "platform/ui/FlexGrid.h"

#include <algorithm>

#include "platform/ui/Form.h"

namespace ui {

FlexGrid::FlexGrid(Form* form, std::string name, int index)
    : Control(form, ControlKind::FlexGrid, std::move(name), index) {
    cells_.assign(rows_, std::vector<Cell>(cols_));
    // -1 marks a size that was not set, and ColWidth and RowHeight answer the default for it. Zero
    // is a real size: a column of width 0 is hidden and the cursor keys skip it.
    colWidth_.assign(cols_, -1);
    colAlign_.assign(cols_, flexAlignGeneral);
    rowHeight_.assign(rows_, -1);
}

void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= rows_) throw Error(errInvalidRowValue, "Invalid Row value");
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= cols_) throw Error(errInvalidColValue, "Invalid Col value");
}

// The reference points into the row vectors, so use it before anything adds, removes or resizes
// rows or columns.
FlexGrid::Cell& FlexGrid::cell(int row, int col) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw Error(errSubscriptOutOfRange, "Subscript out of range");
    return cells_[row][col];
}

const FlexGrid::Cell& FlexGrid::cell(int row, int col) const {
    // The cast shares one bounds check between both overloads; the other one changes nothing
    // itself, so a const grid stays unchanged.
    return const_cast<FlexGrid*>(this)->cell(row, col);
}

int FlexGrid::Rows() const {
    touch();
    return rows_;
}
int FlexGrid::Cols() const {
    touch();
    return cols_;
}
int FlexGrid::FixedRows() const {
    touch();
    return fixedRows_;
}
int FlexGrid::FixedCols() const {
    touch();
    return fixedCols_;
}

void FlexGrid::SetRows(int rows) {
    touch();
    // A count equal to the fixed rows is allowed and leaves a grid with nothing to scroll or move
    // through.
    if (rows < fixedRows_ || rows < 0) throw Error(errInvalidPropertyValue, "Invalid property value");
    // An editor on a row about to be cut is closed while that row still exists.
    if (open_ && editRow_ >= rows) closeEditor();
    rows_ = rows;
    // Rows that stay keep their contents, and new ones get cols_ blank cells, so all rows have the
    // same length.
    cells_.resize(rows, std::vector<Cell>(cols_));
    rowHeight_.resize(rows, -1);
    // The current cell stays on a row that exists; no cell events for this move.
    if (row_ >= rows_) row_ = std::max(rows_ - 1, 0);
    // A current row among the fixed ones moves to the first row below them, if there is one. With
    // no rows at all row_ stays 0, which matches no cell, so Text then raises an error.
    if (row_ < fixedRows_ && rows_ > fixedRows_) row_ = fixedRows_;
    // A scroll position that is cut off goes back to the start, not to the new end: with 1 fixed
    // row and topRow_ 8, shrinking to 5 rows gives topRow_ 1.
    if (topRow_ >= rows_ || topRow_ < fixedRows_) topRow_ = std::min(fixedRows_, std::max(rows_ - 1, 0));
    notify(Prop::Items);
}

void FlexGrid::SetCols(int cols) {
    touch();
    if (cols < fixedCols_ || cols < 0) throw Error(errInvalidPropertyValue, "Invalid property value");
    cols_ = cols;
    // Each existing row is resized separately, because rows are separate vectors; cut columns lose
    // their text and colours for good.
    for (auto& r : cells_) r.resize(cols);
    colWidth_.resize(cols, -1);
    colAlign_.resize(cols, flexAlignGeneral);
    if (col_ >= cols_) col_ = std::max(cols_ - 1, 0);
    if (col_ < fixedCols_ && cols_ > fixedCols_) col_ = fixedCols_;
    if (leftCol_ >= cols_ || leftCol_ < fixedCols_) leftCol_ = std::min(fixedCols_, std::max(cols_ - 1, 0));
    notify(Prop::Items);
}

void FlexGrid::SetFixedRows(int rows) {
    touch();
    if (rows < 0 || rows > rows_) throw Error(errInvalidPropertyValue, "Invalid property value");
    fixedRows_ = rows;
    if (row_ < fixedRows_ && rows_ > fixedRows_) row_ = fixedRows_;
    // This only pushes the scroll position down out of the fixed rows. Going from 3 fixed rows to
    // 1 leaves topRow_ at 3. The inner limit keeps it on an existing row when all rows are fixed.
    topRow_ = std::max(topRow_, std::min(fixedRows_, rows_ - 1));
    notify(Prop::Style);
}

void FlexGrid::SetFixedCols(int cols) {
    touch();
    if (cols < 0 || cols > cols_) throw Error(errInvalidPropertyValue, "Invalid property value");
    fixedCols_ = cols;
    if (col_ < fixedCols_ && cols_ > fixedCols_) col_ = fixedCols_;
    leftCol_ = std::max(leftCol_, std::min(fixedCols_, cols_ - 1));
    notify(Prop::Style);
}

std::string FlexGrid::TextMatrix(int row, int col) const {
    touch();
    return cell(row, col).text;
}

void FlexGrid::SetTextMatrix(int row, int col, std::string text) {
    touch();
    Cell& c = cell(row, col);
    // Writing the same text again sends no notification, so refilling a grid with unchanged data
    // stays quiet.
    if (c.text == text) return;
    c.text = std::move(text);
    notify(Prop::Cells);
}

std::string FlexGrid::Text() const { return TextMatrix(row_, col_); }
void FlexGrid::SetText(std::string text) { SetTextMatrix(row_, col_, std::move(text)); }

// Blanks the text of fixed cells too, but keeps colours, bold, sizes and the current cell.
void FlexGrid::Clear() {
    touch();
    for (auto& r : cells_)
        for (auto& c : r) c.text.clear();
    notify(Prop::Cells);
}

// Inserts one row from tab-separated text; a negative row, or one equal to the row count, appends.
// In a grid of 3 columns "a\tb" fills two cells and leaves the third blank, while fields past the
// last column are dropped.
void FlexGrid::AddItem(const std::string& text, int row) {
    touch();
    if (row > rows_) throw Error(errSubscriptOutOfRange, "Subscript out of range");
    int at = row < 0 ? rows_ : row;
    std::vector<Cell> cells(cols_);
    size_t start = 0;
    for (int c = 0; c < cols_; ++c) {
        size_t tab = text.find('\t', start);
        cells[c].text = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    cells_.insert(cells_.begin() + at, std::move(cells));
    rowHeight_.insert(rowHeight_.begin() + at, -1);
    ++rows_;
    notify(Prop::Items);
}

void FlexGrid::RemoveItem(int row) {
    touch();
    if (row < fixedRows_ || row >= rows_) throw Error(errSubscriptOutOfRange, "Subscript out of range");
    // The grid keeps at least one row beyond the fixed ones.
    if (rows_ - 1 <= fixedRows_) throw Error(30015, "Cannot remove last non-fixed row");
    // Rows below the removed one move up, so an editor further down would sit over the wrong row
    // and is closed as well.
    if (open_ && editRow_ >= row) closeEditor();
    cells_.erase(cells_.begin() + row);
    rowHeight_.erase(rowHeight_.begin() + row);
    --rows_;
    // The row number stays, so the following row becomes current; only removing at the end steps
    // back. The check above leaves a non-fixed row, so this cannot land on a fixed one. No cell
    // events are raised.
    if (row_ >= rows_) row_ = rows_ - 1;
    if (topRow_ >= rows_) topRow_ = rows_ - 1;
    notify(Prop::Items);
}

int FlexGrid::Row() const {
    touch();
    return row_;
}
int FlexGrid::Col() const {
    touch();
    return col_;
}

// The caller checks the range first. Moving to the cell that is already current does nothing and
// raises nothing, so a handler that sets the same cell again does not start another round.
void FlexGrid::moveTo(int row, int col) {
    if (row == row_ && col == col_) return;
    // Another cell, by the user or by code, abandons an edit.
    closeEditor();
    // The order matters to handlers: LeaveCell still reads the old Row and Col, while EnterCell
    // and RowColChange run after the move and the scrolling and read the new ones.
    raise(LeaveCell);
    row_ = row;
    col_ = col;
    keepRowVisible();
    keepColVisible();
    notify(Prop::Selection);
    raise(EnterCell);
    raise(RowColChange);
}

void FlexGrid::SetRow(int row) {
    touch();
    checkRow(row);
    moveTo(row, col_);
}

void FlexGrid::SetCol(int col) {
    touch();
    checkCol(col);
    moveTo(row_, col);
}

int FlexGrid::TopRow() const {
    touch();
    return topRow_;
}

void FlexGrid::SetTopRow(int row) {
    touch();
    checkRow(row);
    // A fixed row cannot be the top scrolling row: with 2 fixed rows in a longer grid, asking for
    // 0 gives 2.
    topRow_ = std::max(row, std::min(fixedRows_, rows_ - 1));
    notify(Prop::Geometry);
}

int FlexGrid::LeftCol() const {
    touch();
    return leftCol_;
}

void FlexGrid::SetLeftCol(int col) {
    touch();
    checkCol(col);
    leftCol_ = std::max(col, std::min(fixedCols_, cols_ - 1));
    notify(Prop::Geometry);
}

// Counts the whole rows that fit below the fixed ones, starting at topRow_. With height 1200 and
// rows of 240, one of them fixed, the answer is 4. It is at least 1, so paging and scrolling keep
// working in a very low grid; without a height all rows count as visible.
int FlexGrid::visibleRows() const {
    int h = Height();
    if (h <= 0) return rows_;
    int used = 0;
    for (int r = 0; r < fixedRows_; ++r) used += RowHeight(r);
    int n = 0;
    for (int r = topRow_; r < rows_ && used + RowHeight(r) <= h; ++r, ++n) used += RowHeight(r);
    return std::max(n, 1);
}

void FlexGrid::keepRowVisible() {
    if (row_ < fixedRows_) return;
    if (row_ < topRow_) topRow_ = row_;
    int shown = visibleRows();
    // Scrolls just far enough to make the current row the last one shown: row 10 with 4 rows
    // visible gives topRow_ 7.
    if (row_ >= topRow_ + shown) topRow_ = row_ - shown + 1;
}

void FlexGrid::keepColVisible() {
    // The current cell shows, with as many columns left of it as fit beside it.
    const int width = Width();
    if (col_ < fixedCols_ || width <= 0) return;
    int room = width;
    for (int c = 0; c < fixedCols_; ++c) room -= ColWidth(c);
    int used = ColWidth(col_);
    // Walks left from the current column while whole columns still fit. With room 4000 and columns
    // of 1500, column 5 takes in column 4 (3000) but not column 3 (4500), so leftCol_ becomes 4. A
    // current column wider than the room becomes the left one itself.
    int left = col_;
    while (left - 1 >= fixedCols_ && used + ColWidth(left - 1) <= room) used += ColWidth(--left);
    leftCol_ = left;
}

// Finds the nearest column with a width, from the given one on in the direction of step, which is
// 1 or -1. A start outside the scrolling columns gives -1 at once, so callers may pass the
// neighbour of an edge column unchecked.
int FlexGrid::shownCol(int from, int step) const {
    for (int c = from; c >= fixedCols_ && c < cols_; c += step)
        if (ColWidth(c) != 0) return c;
    return -1;
}

int FlexGrid::ColWidth(int col) const {
    touch();
    checkCol(col);
    return colWidth_[col] < 0 ? DefaultColWidth : colWidth_[col];
}

void FlexGrid::SetColWidth(int col, int twips) {
    touch();
    checkCol(col);
    // Negative widths are all stored as -1, the mark for the default.
    colWidth_[col] = twips < 0 ? -1 : twips;
    notify(Prop::Geometry);
}

int FlexGrid::ColAlignment(int col) const {
    touch();
    checkCol(col);
    return colAlign_[col];
}

void FlexGrid::SetColAlignment(int col, int alignment) {
    touch();
    checkCol(col);
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        throw Error(errInvalidPropertyValue, "Invalid property value");
    colAlign_[col] = alignment;
    notify(Prop::Style);
}

const std::string& FlexGrid::FormatString() const {
    touch();
    return format_;
}

namespace {

std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

// The width the grid gives a heading: its characters, blanks included, in the
// default font, with the cell's margins.
int WidthOfHeading(const std::string& text) {
    constexpr int twipsPerChar = 90;
    constexpr int margins = 60;
    // "Name" gives 4 * 90 + 60 = 420. An empty heading still gets 60, so its column is not hidden.
    return static_cast<int>(text.size()) * twipsPerChar + margins;
}

}  // namespace

// Column headings stand before the semicolon, row headings after it, each split at bars.
// "<Name|>Qty;|A|B" makes column 0 left-aligned and 420 wide, column 1 right-aligned and 330 wide,
// and puts A and B in the first cells of rows 1 and 2.
void FlexGrid::SetFormatString(std::string format) {
    touch();
    format_ = format;
    std::string colPart = format;
    std::string rowPart;
    if (size_t semi = format.find(';'); semi != std::string::npos) {
        colPart = format.substr(0, semi);
        rowPart = format.substr(semi + 1);
    }
    if (!colPart.empty()) {
        std::vector<std::string> cols = SplitBars(colPart);
        // The format only adds columns, and further down rows; a shorter one leaves the rest of
        // the grid as it was. Growing comes before the loop because the loop indexes the arrays
        // directly.
        if (static_cast<int>(cols.size()) > cols_) SetCols(static_cast<int>(cols.size()));
        if (rows_ < 1) SetRows(1);
        for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
            std::string text = cols[c];
            int align = -1;
            if (!text.empty() && (text[0] == '<' || text[0] == '>' || text[0] == '^')) {
                align = text[0] == '<'   ? flexAlignLeftCenter
                        : text[0] == '>' ? flexAlignRightCenter
                                         : flexAlignCenterCenter;
                text.erase(0, 1);
            }
            // A heading without a mark keeps the alignment the column already has.
            if (align >= 0) colAlign_[c] = align;
            colWidth_[c] = WidthOfHeading(text);
            if (fixedRows_ > 0) cells_[0][c].text = text;
        }
    }
    if (!rowPart.empty() && fixedCols_ > 0) {
        std::vector<std::string> rows = SplitBars(rowPart);
        if (static_cast<int>(rows.size()) > rows_) SetRows(static_cast<int>(rows.size()));
        // Row 0 shares its first cell with the first column heading, so an empty first part leaves
        // that heading alone. Later empty parts do blank their cells.
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            if (!rows[r].empty() || r > 0) cells_[r][0].text = rows[r];
    }
    notify(Prop::Items);
}

int FlexGrid::RowHeight(int row) const {
    touch();
    checkRow(row);
    int h = rowHeight_[row] < 0 ? DefaultRowHeight : rowHeight_[row];
    // The minimum also beats a height set by hand: a row set to 0 with a minimum of 300 is 300
    // high.
    return std::max(h, rowHeightMin_);
}

void FlexGrid::SetRowHeight(int row, int twips) {
    touch();
    checkRow(row);
    rowHeight_[row] = twips < 0 ? -1 : twips;
    notify(Prop::Geometry);
}

int FlexGrid::RowHeightMin() const {
    touch();
    return rowHeightMin_;
}
void FlexGrid::SetRowHeightMin(int twips) {
    touch();
    rowHeightMin_ = std::max(0, twips);
    notify(Prop::Geometry);
}

long FlexGrid::CellBackColor() const { return CellBackColorAt(row_, col_); }
long FlexGrid::CellForeColor() const { return CellForeColorAt(row_, col_); }
bool FlexGrid::CellFontBold() const { return CellFontBoldAt(row_, col_); }
long FlexGrid::CellBackColorAt(int row, int col) const {
    touch();
    return cell(row, col).back;
}
long FlexGrid::CellForeColorAt(int row, int col) const {
    touch();
    return cell(row, col).fore;
}
bool FlexGrid::CellFontBoldAt(int row, int col) const {
    touch();
    return cell(row, col).bold;
}
void FlexGrid::SetCellBackColor(long color) {
    touch();
    cell(row_, col_).back = color;
    notify(Prop::Style);
}
void FlexGrid::SetCellForeColor(long color) {
    touch();
    cell(row_, col_).fore = color;
    notify(Prop::Style);
}
void FlexGrid::SetCellFontBold(bool bold) {
    touch();
    cell(row_, col_).bold = bold;
    notify(Prop::Style);
}

// Adds the fixed columns first, then the scrolling ones from leftCol_ on, because those between
// them are scrolled away. With widths of 500, one fixed column and leftCol_ 4, column 6 starts at
// 500 + 2 * 500 = 1500.
int FlexGrid::CellLeft() const {
    touch();
    int x = 0;
    for (int c = 0; c < fixedCols_ && c < col_; ++c) x += ColWidth(c);
    if (col_ >= fixedCols_)
        for (int c = leftCol_; c < col_; ++c) x += ColWidth(c);
    return x;
}

int FlexGrid::CellTop() const {
    touch();
    int y = 0;
    for (int r = 0; r < fixedRows_ && r < row_; ++r) y += RowHeight(r);
    if (row_ >= fixedRows_)
        for (int r = topRow_; r < row_; ++r) y += RowHeight(r);
    return y;
}

int FlexGrid::CellWidth() const {
    touch();
    return ColWidth(col_);
}
int FlexGrid::CellHeight() const {
    touch();
    return RowHeight(row_);
}

bool FlexGrid::Redraw() const {
    touch();
    return redraw_;
}

void FlexGrid::SetRedraw(bool redraw) {
    touch();
    redraw_ = redraw;
    // Only turning it on notifies, as a change of all items, so whatever changed meanwhile is
    // picked up at once.
    if (redraw) notify(Prop::Items);
}

const std::string& FlexGrid::FontName() const {
    touch();
    return fontName_;
}

void FlexGrid::SetFontName(std::string name) {
    touch();
    fontName_ = std::move(name);
    notify(Prop::Style);
}

void FlexGrid::AttachEditor(Control& editor) {
    // Only the address is stored, so the control must live as long as the grid may use it.
    editors_.push_back(&editor);
    editor.SetContainer(this);
    notify(Prop::Items);
}

void FlexGrid::keyDownDefault(int keyCode, int shift) {
    if (rows_ <= fixedRows_ || cols_ <= fixedCols_) return;
    int row = row_, col = col_;
    // Paging keeps one row of overlap: with 8 rows visible it moves by 7.
    int page = std::max(1, visibleRows() - 1);
    switch (keyCode) {
        // The cursor skips hidden columns: nothing would show where it is.
        case vbKeyLeft:
            if (int c = shownCol(col - 1, -1); c >= 0) col = c;
            break;
        case vbKeyRight:
            if (int c = shownCol(col + 1, 1); c >= 0) col = c;
            break;
        case vbKeyUp:
            row = std::max(fixedRows_, row - 1);
            break;
        case vbKeyDown:
            row = std::min(rows_ - 1, row + 1);
            break;
        case vbKeyPageUp:
            row = std::max(fixedRows_, row - page);
            break;
        case vbKeyPageDown:
            row = std::min(rows_ - 1, row + page);
            break;
        case vbKeyHome:
            if (int c = shownCol(fixedCols_, 1); c >= 0) col = c;
            if (shift & vbCtrlMask) row = fixedRows_;
            break;
        case vbKeyEnd:
            if (int c = shownCol(cols_ - 1, -1); c >= 0) col = c;
            if (shift & vbCtrlMask) row = rows_ - 1;
            break;
        default:
            return;
    }
    // At an edge the target equals the current cell, and moveTo then returns without events.
    moveTo(row, col);
}

// Asks mayLeave when the current row differs from lastRow, and returns false after putting the
// grid back on the old row. The question is skipped when checking is off or the old row no longer
// exists, for instance after a removal.
bool FollowRow(FlexGrid& fg, int& lastRow, bool checking, const std::function<bool(int row)>& mayLeave) {
    if (fg.Row() == lastRow) return true;
    const int left = lastRow;
    // Stored before mayLeave runs, so a nested call for the same row finds nothing to do and does
    // not ask again.
    lastRow = fg.Row();
    if (!checking || left >= fg.Rows() || mayLeave(left)) return true;
    // Restored before SetRow, whose cell events may lead back here; that call then sees equal rows
    // and returns true.
    lastRow = left;
    fg.SetRow(left);
    return false;
}

}  // namespace ui
