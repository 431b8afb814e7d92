#pragma once
// The flex grid: a table of text cells with fixed header rows and columns, a
// current cell, and editors that a window lays over the current cell.
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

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

    // A text box, combo box or date picker that the window lays over the current
    // cell; a front end draws it over the cell whenever the window shows it.
    void AttachEditor(Control& editor);
    const std::vector<Control*>& Editors() const { return editors_; }

    std::function<void()> EnterCell;
    std::function<void()> LeaveCell;
    std::function<void()> RowColChange;

    static constexpr int DefaultColWidth = 960;
    static constexpr int DefaultRowHeight = 240;

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;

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

    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    std::vector<std::vector<Cell>> cells_;
    std::vector<int> colWidth_;
    std::vector<int> colAlign_;
    std::vector<int> rowHeight_;
    std::string format_;
    int row_ = 1, col_ = 1, topRow_ = 1, leftCol_ = 1;
    int rowHeightMin_ = 0;
    bool redraw_ = true;
    std::vector<Control*> editors_;
};

}  // namespace ui
