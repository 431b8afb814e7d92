#pragma once
// The flex grid: a table of text cells with fixed header rows and columns, a
// current cell, and editors that a window lays over the current cell.
//
// An entry grid also has a column table (SetColumns): each column says how it
// looks, which editor a typed key opens over its cells, which keys that editor
// takes, how its text is checked and written back, and where Enter goes. The
// grid then runs the editing itself: the first key typed opens the editor with
// it, Enter checks and writes the cell and moves on, Escape closes the editor
// leaving the cell as it was, and leaving the editor any other way drops what
// was typed.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/Control.h"

namespace ui {

class TextBox;
class ComboBox;
class DatePicker;

// The editor a key typed on a cell opens.
enum class CellEditor { None, Text, Combo, Date };

// The keys a text or combo editor takes; the apostrophe never.
enum class CellKeys {
    Text,          // any character
    Number,        // "." to "9" and Backspace; a first key from "+" to "9" starts the
                   // text, any other opens the editor empty
    SignedNumber,  // "+" to "9" ("+" "," "-" "." "/" and the digits) and Backspace
    // The first key, whatever it is, starts the text; the later ones as Number.
    AnyFirstNumber,
};

// What a cell's text editor takes when its column names no length: a number
// its thirteen whole digits, the point and two decimals, as the stored amounts
// hold them; a text as much as a stored text column holds.
inline constexpr int kNumberCellLength = 16;
inline constexpr int kTextCellLength = 255;

struct GridColumn {
    std::string caption{};  // the heading in the first fixed row
    int width = -1;         // twips; -1 the default width, 0 hides the column
    int alignment = flexAlignGeneral;
    CellEditor editor = CellEditor::None;
    CellKeys keys = CellKeys::Text;
    ComboBox* combo = nullptr;      // the editor of a Combo column
    DatePicker* picker = nullptr;   // the editor of a Date column
    bool locked = false;            // the editor stays closed; keys are ignored
    bool takesQuote = false;        // the editor keeps an apostrophe typed; others drop it
    int maxLength = -1;             // characters the text editor takes; -1 by the keys, 0 any number
    int next = -1;                  // the column Enter moves to; -1 the next shown one
    bool nextRow = false;           // Enter on the cell also moves down a row
    bool nextRowAfterEdit = false;  // so does Enter that writes the cell
    int nextAfterEdit = -1;         // the column Enter that writes the cell moves to; -1 as `next`
    bool writesOnLeave = false;     // leaving the editor without Enter checks and writes as Enter does
    // Checks a typed text on Enter and may rewrite it (a number to its decimals);
    // Cancel keeps the editor open with its text. Not run for an empty text.
    std::function<void(int row, std::string& text, bool& Cancel)> Validate{};
    // Writes the text back, empty text included. Without it the cell takes a
    // text that is not empty and keeps its own for an empty one.
    std::function<void(int row, const std::string& text)> Write{};
};

// The date in a cell that a date editor wrote: day, month and year in that
// order ("05-04-2004", "05/Apr/2004"), or an ISO date. Empty when the text holds none.
std::optional<kv::Date> CellDate(std::string_view text);

class FlexGrid : public Control {
public:
    FlexGrid(Form* form, std::string name, int index = -1);

    int Rows() const;
    void SetRows(int rows);  // keeps the cells of the rows that stay
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int rows);
    int FixedCols() const;
    void SetFixedCols(int cols);

    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::string text);
    std::string Text() const;  // the current cell
    void SetText(std::string text);
    // Empties every cell; the size stays.
    void Clear();
    // Adds a row whose cells are the tab-separated parts of text, at the end or before row.
    void AddItem(const std::string& text, int row = -1);
    void RemoveItem(int row);

    // The current cell. A change fires LeaveCell on the old cell, then EnterCell
    // and RowColChange on the new one, from code as from the keyboard.
    int Row() const;
    int Col() const;
    void SetRow(int row);
    void SetCol(int col);
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);

    // Width in twips; -1 the default width, 0 hides the column.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int ColAlignment(int col) const;  // flexAlign...
    void SetColAlignment(int col, int alignment);
    // "Sr.|>Qty   |^Unit;row texts": one entry per column, a leading < > or ^
    // aligns the column left, right or centre, the entry's text is the heading of
    // the first fixed row and its length gives the column's width. Grows Cols to
    // the entries named; texts after ";" head the rows in the first fixed column.
    const std::string& FormatString() const;
    void SetFormatString(std::string format);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    int RowHeightMin() const;
    void SetRowHeightMin(int twips);

    // Looks of the current cell, and of any cell for reading.
    long CellBackColor() const;
    void SetCellBackColor(long color);
    long CellForeColor() const;
    void SetCellForeColor(long color);
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);
    long CellBackColorAt(int row, int col) const;
    long CellForeColorAt(int row, int col) const;
    bool CellFontBoldAt(int row, int col) const;

    // Position of the current cell inside the grid, in twips, for laying an editor over it.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    bool Redraw() const;
    void SetRedraw(bool redraw);
    // The font of every cell; empty for the front end's own.
    const std::string& FontName() const;
    void SetFontName(std::string name);

    // A text box, combo box or date picker that the window lays over the current
    // cell; a front end draws it over the cell whenever the window shows it.
    void AttachEditor(Control& editor);
    const std::vector<Control*>& Editors() const { return editors_; }

    // Makes the grid an entry grid: one entry per column, the fixed ones
    // included. Sets the column count, headings, widths and alignments, and
    // attaches the editors the columns name (hidden, tagged "NOENTER" so Enter
    // is theirs, not causing the grid's Validate when they open); textEditor
    // serves every Text column. Call it where the layout is set, so a front end
    // finds the editors when it draws the window.
    void SetColumns(std::vector<GridColumn> columns, TextBox* textEditor = nullptr);
    const std::vector<GridColumn>& Columns() const { return columns_; }
    // A column's entry, for a window that locks or unlocks it at run time.
    GridColumn& Column(int col);
    // The editor open over the current cell; null when none is.
    Control* OpenEditor() const { return open_; }
    // Closes the open editor without writing its text.
    void CancelEdit();

    std::function<void()> EnterCell;
    std::function<void()> LeaveCell;
    std::function<void()> RowColChange;

    static constexpr int DefaultColWidth = 960;
    static constexpr int DefaultRowHeight = 240;

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;
    void charDefault(int keyAscii) override;

private:
    friend struct InputAccess;
    struct Cell {
        std::string text;
        long back = vbDefaultColor;
        long fore = vbDefaultColor;
        bool bold = false;
    };
    Cell& cell(int row, int col);
    const Cell& cell(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    void moveTo(int row, int col);
    int visibleRows() const;
    void keepRowVisible();
    void keepColVisible();
    // The first shown (not zero-width) column from `from` on, in steps of `step`;
    // -1 when none is left before the fixed columns or past the last.
    int shownCol(int from, int step) const;

    // The editing of an entry grid.
    void openEditor(int keyAscii);
    Control* editorOf(const GridColumn& column) const;
    std::string editorText() const;
    void closeEditor();
    void commitEdit();
    void moveOn(bool nextRow, bool afterEdit = false);
    bool editorKeyDown(int keyCode);
    void editorChar(int& keyAscii) const;
    void editorLeft(const Control& editor, bool withinForm);

    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    std::vector<std::vector<Cell>> cells_;
    std::vector<int> colWidth_;
    std::vector<int> colAlign_;
    std::vector<int> rowHeight_;
    std::string format_;
    std::string fontName_;
    int row_ = 1, col_ = 1, topRow_ = 1, leftCol_ = 1;
    int rowHeightMin_ = 0;
    bool redraw_ = true;
    std::vector<Control*> editors_;
    std::vector<GridColumn> columns_;
    TextBox* textEditor_ = nullptr;
    Control* open_ = nullptr;
    int editRow_ = 0, editCol_ = 0;
};

// Follows the current row in `lastRow`. While `checking`, a row the check
// refuses to let go is made current again; false then.
bool FollowRow(FlexGrid& fg, int& lastRow, bool checking, const std::function<bool(int row)>& mayLeave);

}  // namespace ui
