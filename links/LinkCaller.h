#pragma once
// A document window that loads lines from a link: the pending-line picker
// hands it the ticked lines through ShowGrid.
namespace ui {
class ProgressBar;
}

class LinkCaller {
public:
    // Called once by the picker's Done, before the picker unloads, maybe with
    // no ticked row at all (never by Close). It reads rows 1 to the last of the
    // picker's ArrSelPrd and takes exactly those whose column 5 is "1", one line
    // each: product (column 0), the whole pending quantity (1), rate (2), and the
    // source LnkNew1Id (4) its save needs; 3 and 6 to 9 give the offered line,
    // its number and quantity and the base document's line with its Add1Rate.
    // It may advance Pg while it works. The window counts as loaded from a link
    // only when it took a row.
    virtual void ShowGrid(ui::ProgressBar& Pg) = 0;

protected:
    ~LinkCaller() = default;
};
