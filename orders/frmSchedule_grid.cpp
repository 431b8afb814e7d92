// The schedule window's two grids: the order's lines with their type and
// total, and the periods of the current line with their cell editors, their
// row check and the period list they are kept in.
#include <algorithm>
#include <array>

#include "orders/frmSchedule.h"
#include "platform/base/Text.h"
#include "platform/ui/LineColumns.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"

using namespace ui;

namespace {

// Back colours of the current cell and of the others: EnterCell and GotFocus paint the first,
// LeaveCell puts the second back.
constexpr long kSchCurrentCell = 0xFFFFC0;
constexpr long kSchCell = 0xFFFFFF;

// The heading padded with blanks to its length, which sets the column's width.
std::string SchHeading(std::string heading, std::size_t length) {
    // A heading already as long as asked is left whole, never cut.
    if (heading.size() < length) heading.append(length - heading.size(), ' ');
    return heading;
}

// Joins the headings with bars, so "Sr.No" and "Month" give "Sr.No|Month". A bar is added only
// once out holds text, so the first heading must not be empty or its column would be lost.
std::string SchFormat(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "|") + p;
    return out;
}

}  // namespace

// Sets up both grids, their cell editors and their events. It is meant to run once per window,
// since the month and type lists are appended to and a second run would list each entry twice.
void ScheduleWindow::BuildGrids() {
    for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August",
                              "September", "October", "November", "December"})
        CboMonth.AddItem(month);
    for (const char* type : {"Annual", "Monthly", "Weekly", "Daily"}) CboSch.AddItem(type);
    for (Control* c : {static_cast<Control*>(&Fg), static_cast<Control*>(&fgSch),
                       static_cast<Control*>(&CboSch), static_cast<Control*>(&CboMonth),
                       static_cast<Control*>(&DTPFrTo), static_cast<Control*>(&txtSGrid)})
        c->SetTag("NOENTER");

    Fg.SetFontName("Verdana");
    // The format string has to come first: the loop below reads the captions and widths back from
    // the grid to build the column records.
    Fg.SetFormatString(
        SchFormat({"Sr.No", SchHeading("Item Code", 23), SchHeading("Descrprion", 83),
                   SchHeading("Schedule Type", 17), SchHeading("Total Quantity", 14), "   ", "   "}));
    Fg.SetCols(cCount);
    std::vector<GridColumn> lines;
    // Columns from cRate on get width 0, so they carry their values out of the user's sight.
    for (int c = 0; c < cCount; ++c)
        lines.push_back({.caption = Fg.TextMatrix(0, c), .width = c >= cRate ? 0 : Fg.ColWidth(c)});
    lines[cType].editor = CellEditor::Combo;
    lines[cType].combo = &CboSch;
    lines[cType].Validate = [this](int, std::string& text, bool& Cancel) { Type_Validate(text, Cancel); };
    // Writing the cell ends the commit that Enter began, so the flag is lowered here and the
    // list's leaving check works again.
    lines[cType].Write = [this](int row, const std::string& text) {
        committing_ = false;
        Fg.SetTextMatrix(row, cType, text);
    };
    lines[cTotal].next = cSr;
    Fg.SetColumns(std::move(lines));
    // Two rows are the heading and one numbered row to start entry in.
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, cSr, "1");

    fgSch.SetFormatString(SchFormat({"Sr.No", SchHeading("Month", 39), SchHeading("From", 28),
                                     SchHeading("To", 25), SchHeading("Qty", 22), "   ", "   "}));
    fgSch.SetCols(pCount);
    std::vector<GridColumn> periods;
    for (int c = 0; c < pCount; ++c)
        periods.push_back(
            {.caption = fgSch.TextMatrix(0, c), .width = c >= pMonthNo ? 0 : fgSch.ColWidth(c)});
    periods[pMonth].editor = CellEditor::Combo;
    periods[pMonth].combo = &CboMonth;
    periods[pMonth].Validate = [this](int, std::string& text, bool& Cancel) { Month_Validate(text, Cancel); };
    periods[pMonth].Write = [this](int row, const std::string& text) { Month_Write(row, text); };
    // Both dates share one picker and one check, which needs the row number to leave the row's own
    // period out of the comparison.
    for (int c : {pFrom, pTo}) {
        periods[c].editor = CellEditor::Date;
        periods[c].picker = &DTPFrTo;
        periods[c].Validate = [this](int row, std::string& text, bool& Cancel) {
            Date_Validate(row, text, Cancel);
        };
    }
    periods[pQty].editor = CellEditor::Text;
    periods[pQty].keys = CellKeys::Number;
    periods[pQty].next = pMonth;
    periods[pQty].nextAfterEdit = pMonth;
    periods[pQty].Validate = [this](int, std::string& text, bool& Cancel) { Qty_Validate(text, Cancel); };
    periods[pQty].Write = [this](int row, const std::string& text) { Qty_Write(row, text); };
    fgSch.SetColumns(std::move(periods), &txtSGrid);
    fgSch.SetRows(2);
    fgSch.SetTextMatrix(1, pSr, "1");
    Fg.SetRowHeightMin(CboSch.Height());
    fgSch.SetRowHeightMin(CboMonth.Height());

    // Setting KeyAscii to 0 discards the key. The grids' own KeyPress handlers drop the apostrophe
    // too, so it can't come in by the key that opens an editor.
    const auto dropQuote = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    for (ComboBox* c : {&CboSch, &CboMonth}) {
        c->KeyPress = dropQuote;
        // Escape may have left the flag up from an earlier edit; lowering it on entry keeps the
        // leaving check alive for this one.
        c->GotFocus = [this] { committing_ = false; };
        // Enter commits a list through the grid and Escape drops it: neither runs the leaving check.
        c->KeyDown = [this](int& KeyCode, int) {
            if (KeyCode == vbKeyEscape || KeyCode == vbKeyReturn) committing_ = true;
        };
    }
    CboSch.Validate = [this](bool& Cancel) { CboSch_Left(Cancel); };
    CboMonth.Validate = [this](bool& Cancel) { CboMonth_Left(Cancel); };

    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    Fg.KeyDown = [this](int& KeyCode, int) { Fg_KeyDown(KeyCode); };
    // Coming back to the product grid reloads the periods, so the lower grid matches the current
    // line even when no cell was changed.
    Fg.GotFocus = [this] {
        Fg.SetCellBackColor(kSchCurrentCell);
        ShowPeriods(Fg.Row());
    };
    Fg.LeaveCell = [this] { Fg.SetCellBackColor(kSchCell); };
    Fg.EnterCell = [this] {
        Fg.SetCellBackColor(kSchCurrentCell);
        // On a false answer the focus returns to this grid. ShowPeriods runs after that, with the
        // row as it then stands, so the periods shown belong to the line the user ends up on.
        if (!FollowRow(Fg, lineLeft_, Entering(), [this](int row) { return CheckLineQty(row); }))
            Fg.SetFocus();
        ShowPeriods(Fg.Row());
    };
    // The F3 jump is let through by toPeriods_: a new line has no total until its periods are
    // keyed, so checking it here would keep the user from ever reaching the period grid.
    Fg.Validate = [this](bool& Cancel) {
        if (Entering() && !toPeriods_ && !CheckLineQty(Fg.Row())) Cancel = true;
    };

    fgSch.KeyPress = [this](int& KeyAscii) { FgSch_KeyPress(KeyAscii); };
    fgSch.KeyDown = [this](int& KeyCode, int) { FgSch_KeyDown(KeyCode); };
    fgSch.GotFocus = [this] { fgSch.SetCellBackColor(kSchCurrentCell); };
    fgSch.LeaveCell = [this] { fgSch.SetCellBackColor(kSchCell); };
    fgSch.EnterCell = [this] {
        fgSch.SetCellBackColor(kSchCurrentCell);
        // ShowPeriods moves the cell itself while it refills the grid. Those moves only record the
        // row; checking them would judge, and perhaps store, half-filled rows.
        if (showing_) {
            periodLeft_ = fgSch.Row();
            return;
        }
        if (!FollowRow(fgSch, periodLeft_, Entering(), [this](int row) { return CheckPeriodRow(row); }))
            fgSch.SetFocus();
    };
    // Moving between rows is checked in EnterCell; this covers the last row touched when the focus
    // leaves the grid.
    fgSch.Validate = [this](bool& Cancel) {
        if (Entering() && !CheckPeriodRow(fgSch.Row())) Cancel = true;
    };
}

// Drops open edits before hiding their controls. The leaving checks of both lists do nothing while
// their list is hidden, so no message comes up afterwards.
void ScheduleWindow::HideEditors() {
    Fg.CancelEdit();
    fgSch.CancelEdit();
    for (Control* c : {static_cast<Control*>(&CboSch), static_cast<Control*>(&CboMonth),
                       static_cast<Control*>(&DTPFrTo), static_cast<Control*>(&txtSGrid)})
        c->SetVisible(false);
    committing_ = false;
}

// Rows outside the grid and the heading row answer false, so callers may pass a row number that no
// longer exists.
bool ScheduleWindow::LineHasProduct(int row) const {
    return row >= 1 && row < Fg.Rows() && kv::Val(Fg.TextMatrix(row, cPrdId)) > 0;
}

// ---- the period grid shows the current line's part of the period list ----

void ScheduleWindow::ShowPeriods(int line) {
    // Stays up for the whole refill, because the row and column set below raise EnterCell.
    showing_ = true;
    shownLine_ = line;
    // An open editor belongs to a row that is about to go, so it is dropped first.
    fgSch.CancelEdit();
    fgSch.SetRows(1);
    std::vector<orders::SchedulePeriod> list;
    // Periods are tied to a line by its serial number, not by its product. A line without a
    // product shows the blank entry row alone.
    if (LineHasProduct(line))
        list = orders::PeriodsOfLine(periods_, static_cast<int>(kv::Val(Fg.TextMatrix(line, cSr))));
    // The heading and a blank entry row are added: three periods make five rows, with periods in 1
    // to 3 and the entry row at 4. Loops over the periods therefore stop at Rows() - 2.
    fgSch.SetRows(static_cast<int>(list.size()) + 2);
    int r = 0;
    for (const orders::SchedulePeriod& p : list) {
        ++r;
        fgSch.SetTextMatrix(r, pSr, std::to_string(r));
        fgSch.SetTextMatrix(r, pMonth, p.month);
        fgSch.SetTextMatrix(r, pFrom, p.from ? p.from->Format("dd/mmm/yyyy") : "");
        fgSch.SetTextMatrix(r, pTo, p.to ? p.to->Format("dd/mmm/yyyy") : "");
        fgSch.SetTextMatrix(r, pQty, NumberCell(p.qty, -1));
        fgSch.SetTextMatrix(r, pMonthNo, std::to_string(p.monthNo));
        fgSch.SetTextMatrix(r, pId, std::to_string(p.id));
    }
    fgSch.SetTextMatrix(r + 1, pSr, std::to_string(r + 1));
    fgSch.SetRow(1);
    fgSch.SetCol(pMonth);
    periodLeft_ = 1;
    showing_ = false;
}

// Reads a grid row back into a period. The line number comes from the product grid at shownLine_,
// so that must be a valid row there; callers test it with LineHasProduct first.
orders::SchedulePeriod ScheduleWindow::PeriodAt(int row) const {
    return {.id = static_cast<long>(kv::Val(fgSch.TextMatrix(row, pId))),
            .month = fgSch.TextMatrix(row, pMonth),
            .monthNo = static_cast<int>(kv::Val(fgSch.TextMatrix(row, pMonthNo))),
            .from = CellDate(fgSch.TextMatrix(row, pFrom)),
            .to = CellDate(fgSch.TextMatrix(row, pTo)),
            .qty = kv::Val(fgSch.TextMatrix(row, pQty)),
            .lineNo = static_cast<int>(kv::Val(Fg.TextMatrix(shownLine_, cSr)))};
}

// Adds up the cells rather than periods_, so quantities not stored yet count as well. Rows of 10
// and 15 above the entry row give 25.
void ScheduleWindow::ShowLineTotal() {
    if (!LineHasProduct(shownLine_)) return;
    double total = 0;
    for (int r = 1; r <= fgSch.Rows() - 2; ++r) total += kv::Val(fgSch.TextMatrix(r, pQty));
    Fg.SetTextMatrix(shownLine_, cTotal, NumberCell(total, -1));
}

// Checks a row and, when it passes, stores it in periods_ and refreshes the line's total. True
// also means there was nothing to check, as with a line that has no product; false means the
// message was shown and the cursor put back.
bool ScheduleWindow::CheckPeriodRow(int row) {
    if (row < 1 || row >= fgSch.Rows() || !LineHasProduct(shownLine_)) return true;
    const orders::SchedulePeriod p = PeriodAt(row);
    if (const document::Check refused = orders::CheckPeriodRow(p, periods_)) {
        MsgBox(refused->text, refused->icon, refused->title);
        // Set before SetRow, because the EnterCell that move raises reads periodLeft_.
        periodLeft_ = row;
        fgSch.SetRow(row);
        fgSch.SetFocus();
        return false;
    }
    // A row without a month is not stored. The id that comes back is kept in the row, so the next
    // check of it refers to the same period.
    if (p.monthNo > 0) fgSch.SetTextMatrix(row, pId, std::to_string(orders::StorePeriod(periods_, p)));
    ShowLineTotal();
    return true;
}

// A line without a product passes, so the user can leave the blank entry row. On false the caller
// decides what to do: EnterCell refocuses the grid, Validate cancels the leaving.
bool ScheduleWindow::CheckLineQty(int row) {
    if (!LineHasProduct(row) || kv::Val(Fg.TextMatrix(row, cTotal)) > 0) return true;
    MsgBox("Quantity should not be zero.", vbInformation, "Validation message");
    return false;
}

// ---- the product grid ----

void ScheduleWindow::Fg_KeyPress(int& KeyAscii) {
    if (!Entering() || KeyAscii == '\'') {
        KeyAscii = 0;
        return;
    }
    const int row = Fg.Row(), col = Fg.Col();
    // Enter only moves on.
    if (col != cType || KeyAscii == vbKeyReturn) return;
    if (!LineHasProduct(row)) {
        KeyAscii = 0;
        MsgBox("Please select the product first.", vbInformation, "Validation message");
        return;
    }
    // Backspace in an empty cell has nothing to clear, so the key is dropped.
    if (KeyAscii == vbKeyBack && Fg.TextMatrix(row, col).empty()) KeyAscii = 0;
}

void ScheduleWindow::Fg_KeyDown(int& KeyCode) {
    if (!Entering()) return;
    try {
        if (KeyCode == vbKeyF3) {
            KeyCode = 0;
            // Raised only around SetFocus, as the grid's Validate runs during that call and must
            // know that the focus is going to the periods.
            toPeriods_ = true;
            fgSch.SetFocus();
            toPeriods_ = false;
            return;
        }
        const int row = Fg.Row(), col = Fg.Col();
        // Delete works on the code and name columns only, and only on a line with a product, so
        // the blank entry row can't be removed.
        if (KeyCode != vbKeyDelete || (col != cCode && col != cName) || !LineHasProduct(row)) return;
        KeyCode = 0;
        DeleteLine(row);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Fg KeyDown) ", e);
    }
}

void ScheduleWindow::DeleteLine(int row) {
    // The second button, No, is the default, so a stray Enter deletes nothing.
    if (MsgBox("Are you sure to delete the product?", vbYesNo + vbQuestion + vbDefaultButton2) != vbYes) {
        Fg.SetFocus();
        return;
    }
    // The serial numbers are read before any row moves. Lines are renumbered by position, so the
    // period list is given both the deleted number and the last one.
    orders::RemoveLinePeriods(periods_, static_cast<int>(kv::Val(Fg.TextMatrix(row, cSr))),
                              static_cast<int>(kv::Val(Fg.TextMatrix(LastLine(), cSr))));
    // The rows below move up but for their numbers, so the lines stay numbered 1, 2, 3.
    for (int r = row; r < Fg.Rows() - 1; ++r)
        for (int c = cCode; c < cCount; ++c) Fg.SetTextMatrix(r, c, Fg.TextMatrix(r + 1, c));
    Fg.SetRows(Fg.Rows() - 1);
    // The same row number now stands for another line, so the remembered row and the period grid
    // are both brought up to date.
    lineLeft_ = Fg.Row();
    ShowPeriods(Fg.Row());
    Fg.SetFocus();
}

void ScheduleWindow::Type_Validate(std::string& text, bool& Cancel) {
    if (!orders::ScheduleTypeCode(text).empty()) return;
    // Lowered because the edit goes on: leaving the list after this refusal has to be checked
    // again.
    committing_ = false;
    MsgBox("Schedule type is not correct.", vbInformation, "Validation Message");
    Cancel = true;
}

// Handles a list left by Tab or mouse, where no Enter or Escape raised committing_. A blank choice
// is accepted and empties the type; an unknown one keeps the focus in the list.
void ScheduleWindow::CboSch_Left(bool& Cancel) {
    if (committing_ || !CboSch.Visible()) return;
    const std::string text = CboSch.Text();
    if (!kv::Trim(text).empty() && orders::ScheduleTypeCode(text).empty()) {
        MsgBox("Schedule type is not correct.", vbInformation, "Validation Message");
        Cancel = true;
        return;
    }
    Fg.SetTextMatrix(Fg.Row(), cType, text);
}

// ---- the period grid ----

void ScheduleWindow::FgSch_KeyPress(int& KeyAscii) {
    if (!Entering() || !LineHasProduct(shownLine_) || KeyAscii == '\'') {
        KeyAscii = 0;
        return;
    }
    const int row = fgSch.Row(), col = fgSch.Col();
    if (KeyAscii == vbKeyReturn) return;
    // Relies on the from, to and quantity columns standing side by side. The month comes first
    // because CheckPeriodRow stores no row without one.
    if (col >= pFrom && col <= pQty && kv::Val(fgSch.TextMatrix(row, pMonthNo)) <= 0) {
        KeyAscii = 0;
        MsgBox("Please select the month first.", vbInformation, "Validation message");
        fgSch.SetCol(pMonth);
        fgSch.SetFocus();
        return;
    }
    if (KeyAscii == vbKeyBack && fgSch.TextMatrix(row, col).empty()) KeyAscii = 0;
}

void ScheduleWindow::FgSch_KeyDown(int& KeyCode) {
    if (KeyCode != vbKeyF3 || !Entering()) return;
    KeyCode = 0;
    // The check also stores the row, so going back with F3 keeps what was keyed; a refused row
    // holds the focus here.
    if (CheckPeriodRow(fgSch.Row())) Fg.SetFocus();
}

void ScheduleWindow::Month_Validate(std::string& text, bool& Cancel) {
    if (orders::MonthNumber(text) > 0) return;
    committing_ = false;
    MsgBox("The following month not found.\n" + text, vbInformation, "Informative message");
    Cancel = true;
}

// Puts a month in the row, or removes the row's period when the text names no month. Unknown names
// are refused before this point, so in practice that means an emptied cell.
void ScheduleWindow::Month_Write(int row, const std::string& text) {
    committing_ = false;
    const int monthNo = orders::MonthNumber(text);
    if (monthNo <= 0) {
        // An emptied month takes its period out, and its row unless it is the entry row.
        orders::RemovePeriod(periods_, static_cast<long>(kv::Val(fgSch.TextMatrix(row, pId))));
        for (int c : {pMonth, pFrom, pTo, pQty, pMonthNo, pId}) fgSch.SetTextMatrix(row, c, "");
        // With periods in rows 1 to 3 and the entry row at 4, emptying row 2 moves 3 to 2 and the
        // blank 4 to 3, then drops the last row. The copy starts at pMonth, so the serial numbers
        // stay in order.
        if (row < fgSch.Rows() - 1) {
            for (int r = row; r < fgSch.Rows() - 1; ++r)
                for (int c = pMonth; c < pCount; ++c) fgSch.SetTextMatrix(r, c, fgSch.TextMatrix(r + 1, c));
            fgSch.SetRows(fgSch.Rows() - 1);
            periodLeft_ = fgSch.Row();
        }
        ShowLineTotal();
        return;
    }
    fgSch.SetTextMatrix(row, pMonth, text);
    fgSch.SetTextMatrix(row, pMonthNo, std::to_string(monthNo));
    const int last = fgSch.Rows() - 1;
    // True once the entry row itself has got a month. A new blank row then goes below it, so the
    // grid keeps ending in an entry row, which the Rows() - 2 loops depend on.
    if (kv::Val(fgSch.TextMatrix(last, pMonthNo)) > 0) {
        fgSch.SetRows(last + 2);
        fgSch.SetTextMatrix(last + 1, pSr, std::to_string(row + 1));
    }
}

void ScheduleWindow::CboMonth_Left(bool& Cancel) {
    if (committing_ || !CboMonth.Visible()) return;
    const std::string text = CboMonth.Text();
    if (!kv::Trim(text).empty() && orders::MonthNumber(text) <= 0) {
        MsgBox("The following month not found.\n" + text, vbInformation, "Informative message");
        Cancel = true;
        return;
    }
    // Blanks alone are passed on as an empty text, which makes Month_Write remove the period.
    Month_Write(fgSch.Row(), kv::Trim(text).empty() ? "" : text);
}

void ScheduleWindow::Date_Validate(int row, std::string& text, bool& Cancel) {
    const auto picked = CellDate(text);
    // Without a readable date there is nothing to compare, so the text passes here.
    if (!picked) return;
    // Every other period of the line, above the row or below it.
    for (int r = 1; r <= fgSch.Rows() - 2; ++r) {
        if (r == row) continue;
        const auto from = CellDate(fgSch.TextMatrix(r, pFrom)), to = CellDate(fgSch.TextMatrix(r, pTo));
        // Both ends count as taken: against a period from 1 to 10 April, the 10th is refused and
        // the 11th accepted. Periods lacking either date are skipped.
        if (from && to && *picked >= *from && *picked <= *to) {
            MsgBox("Schedule of this Date for selected product already defined.", vbInformation,
                   "Validation Message");
            Cancel = true;
            return;
        }
    }
}

void ScheduleWindow::Qty_Validate(std::string& text, bool& Cancel) {
    const double qty = kv::Val(text);
    // Zero and negative quantities are refused without a message; the editor just stays open.
    if (qty <= 0) {
        Cancel = true;
        return;
    }
    text = NumberCell(qty, -1);
}

// Only the cells and the total change here; periods_ gets the quantity when CheckPeriodRow accepts
// the row.
void ScheduleWindow::Qty_Write(int row, const std::string& text) {
    if (!text.empty()) fgSch.SetTextMatrix(row, pQty, text);
    // The line's total follows its periods as they are keyed, not only when the row is left.
    ShowLineTotal();
}
