#pragma once
// The terms grid of an order or a quotation: a term chosen by name from the
// term list laid over its cell, its value typed beside it, and a term
// without a value held as its row is left. The window builds the grid's
// columns and fills the list; this piece runs its keys, editors and checks.
#include <functional>
#include <string>

#include "platform/ui/Ui.h"

class TermsGrid {
public:
    enum { tSr, tName, tValue, tId, tCount };

    struct Hooks {
        std::function<bool()> viewing;   // a saved document only shown: no keys
        std::function<bool()> entering;  // rows are checked as they are left
        // Removes the row, the rows below moving up with their cells but the number.
        std::function<void(int row)> removeRow;
        int* rowLeft = nullptr;  // the window's row last left, which its grids share
        bool deleteKey = false;  // Delete asks and removes the term's row
    };

    TermsGrid(ui::FlexGrid& grid, ui::ComboBox& list);
    // Once the columns are set.
    void Wire(Hooks hooks);
    // A term without a value may not be left.
    bool RowValid(int row) const;

private:
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode);
    void Validate(std::string& text, bool& Cancel);
    void Write(int row, const std::string& text);
    void Left();
    void Found(int row, const std::string& text, long termId, bool writeName);

    ui::FlexGrid& grid_;
    ui::ComboBox& list_;
    Hooks hooks_;
    long found_ = 0;
    // Enter committed the list: its leaving check stays out.
    bool committing_ = false;
    bool enterDone_ = false;
};
