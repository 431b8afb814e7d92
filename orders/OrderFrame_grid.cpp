// What the order kinds' line grids share: the grid's events, Delete on a
// product, the row check as the grid moves on, the unit list and the
// messages of a refused cell.
#include "document/core/DocContext.h"
#include "masters/Lookups.h"
#include "orders/OrderFrame.h"
#include "platform/base/Text.h"
#include "rules/Rates.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

namespace {

// Cell back colours, used by the grid events below: the first marks the cell in use, the second
// puts the cell back to white when it is left.
constexpr long kOrderCurrentCell = 0xFFFFC0;
constexpr long kOrderCell = 0xFFFFFF;

// A quantity counts as given when it is a number above zero or the word OPEN in any letter case,
// so "5" and " open " pass while "0" and an empty cell do not.
bool OrderQtyGiven(const std::string& cell) {
    return kv::Val(cell) > 0 || kv::ToUpper(kv::Trim(cell)) == "OPEN";
}

// Setting KeyAscii to 0 swallows the key, so an apostrophe never enters the text of the lists that
// use this handler.
void DropGridApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

}  // namespace

void OrderFrame::WireLineGrid() {
    fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    fg.KeyDown = [this](int& KeyCode, int) { Fg_KeyDown(KeyCode); };
    fg.GotFocus = [this] { fg.SetCellBackColor(kOrderCurrentCell); };
    // lngRowLeft has to be stored before the next cell is entered, because Fg_EnterCell hands it
    // to FollowLineRow to tell which row was left.
    fg.LeaveCell = [this] {
        fg.SetCellBackColor(kOrderCell);
        lngRowLeft = fg.Row();
    };
    fg.EnterCell = [this] { Fg_EnterCell(); };
    // Focus leaving the whole grid fires no change of row, so the current row is checked here as
    // well. Outside entry the grid can be left whatever the row holds.
    fg.Validate = [this](bool& Cancel) {
        lngRowLeft = fg.Row();
        if (document::Entering(CurrentState()) && !ZQGridRowValid(fg.Row())) Cancel = true;
    };
    for (ComboBox* c : {&CboPrd, &CboUnit}) c->KeyPress = DropGridApostrophe;
    // Enter commits a list through the grid and Escape drops it: neither runs the leaving check.
    for (ComboBox* c : {&CboPrd, &CboUnit, &cmbPrdCode})
        c->KeyDown = [this](int& KeyCode, int) {
            // The flag makes CboUnit_Left return at once. It stays up until the unit is written or
            // refused, in Unit_Write or Unit_Validate.
            if (KeyCode == vbKeyEscape || KeyCode == vbKeyReturn) committing_ = true;
        };
    CboPrd.Validate = [this](bool& Cancel) { CboPrd_Left(Cancel); };
    CboUnit.Validate = [this](bool& Cancel) { CboUnit_Left(Cancel); };
}

// Delete removes a line only while the order is being entered, from the code or name cell, and
// only when the row carries a product id above zero. In other cells, and on the empty entry row,
// the key is left untouched for the grid.
void OrderFrame::Fg_KeyDown(int& KeyCode) {
    try {
        const int row = fg.Row(), col = fg.Col();
        if (KeyCode != vbKeyDelete || Viewing() || !document::Entering(CurrentState())) return;
        if ((col != cCode && col != cName) || kv::Val(fg.TextMatrix(row, PrdIdCol())) <= 0) return;
        // The key is consumed before the question is asked, so answering No leaves nothing for the
        // grid to act on.
        KeyCode = 0;
        // The second button, No, is the default, so a stray Enter does not delete. Rows() - 2 is
        // the row above the last one, which leaves the entry row out: with 5 rows it is row 3, and
        // row 4 is the entry row.
        if (MsgBox("Are you sure to delete the product?", vbYesNo + vbQuestion + vbDefaultButton2) == vbYes)
            RemoveRow(fg, row, fg.Rows() - 2, fg.Cols() - 1);
        fg.SetFocus();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(setup_.keyDownCode, e);
    }
}

// The row check is passed to FollowLineRow as a function together with the row just left, so the
// same ZQGridRowValid rules apply to moving between rows and to leaving the grid.
void OrderFrame::Fg_EnterCell() {
    txtGrid.SetVisible(false);
    fg.SetCellBackColor(kOrderCurrentCell);
    FollowLineRow(fg, lngRowLeft, [this](int row) { return ZQGridRowValid(row); });
}

// Only Taken gives true. Refused is silent, while the other two results explain themselves in a
// box before false goes back to the caller, which then cancels the entry.
bool OrderFrame::CellTaken(orders::CellResult result) {
    switch (result) {
        case orders::CellResult::Taken:
            return true;
        case orders::CellResult::Refused:
            break;
        case orders::CellResult::AmountZero:
            MsgBox("Amount is zero.", vbInformation, "validation Message");
            break;
        case orders::CellResult::OverBalance:
            MsgBox("Quantity can not more than balance quantity.", vbInformation, "Validation Message");
            break;
    }
    return false;
}

// ---- the unit list -----------------------------------------------------------------------

void OrderFrame::Unit_Validate(int, std::string& text, bool& Cancel) {
    blnEnterDone = true;
    try {
        foundId_ = masters::FindUnit(document::CurrentDocFiles().cnMst, text);
        if (foundId_ <= 0) {
            MsgBox("The following Unit not found in master.\n" + text, vbInformation, "Informative message");
            // The commit has failed, so the flag is dropped; otherwise the check on leaving the
            // list would be skipped from now on.
            committing_ = false;
            Cancel = true;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboUnit KeyPress) ", e);
        Cancel = true;
    }
}

// For text that is not empty, Unit_Validate must have run just before, since foundId_ is its
// result. Empty text clears the id along with the name.
void OrderFrame::Unit_Write(int row, const std::string& text) {
    committing_ = false;
    fg.SetTextMatrix(row, cUnit, text);
    fg.SetTextMatrix(row, UnitIdCol(), text.empty() ? "" : std::to_string(foundId_));
}

// The second way a unit gets into the line: focus leaves the list without Enter or Escape. It
// looks the unit up itself instead of using foundId_, and an unknown unit keeps the focus in the
// list through Cancel.
void OrderFrame::CboUnit_Left(bool& Cancel) {
    if (committing_ || !CboUnit.Visible()) return;
    try {
        const int row = fg.Row();
        const std::string text = CboUnit.Text();
        // A blank list clears both cells, so that no id is left behind without its name.
        if (kv::Trim(text).empty()) {
            fg.SetTextMatrix(row, UnitIdCol(), "");
            fg.SetTextMatrix(row, cUnit, "");
            return;
        }
        const long id = masters::FindUnit(document::CurrentDocFiles().cnMst, text);
        if (id <= 0) {
            MsgBox("The following Unit not found in master.\n" + text, vbInformation, "Informative message");
            Cancel = true;
            return;
        }
        // The name is written only when blnEnterDone is not set, but the id is refreshed either
        // way.
        if (!blnEnterDone) fg.SetTextMatrix(row, cUnit, text);
        fg.SetTextMatrix(row, UnitIdCol(), std::to_string(id));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboUnit Validate) ", e);
    }
}

// The product, the id and the order date are copied into the returned function. It does not depend
// on the frame afterwards, and a later change of DTPOrder does not alter the rates it gives.
orders::TaxRateOf OrderFrame::TaxesOf(long prdId) const {
    const auto newId = Ctx().intNewId;
    const kv::Date date = DTPOrder.Value();
    return [prdId, newId, date](int kind, double amount) {
        return GetPrdTax(prdId, newId, date, amount, kind, kTaxAsRate, ShowNotice);
    };
}

// Decides whether a key typed on a grid cell may go on to the cell's editor. The tests run from
// the general to the particular, and the first that fails ends the matter. A refused key is
// zeroed, but Enter mostly returns false with KeyAscii intact, so the caller can still act on it.
bool OrderFrame::GridKeyGoesOn(int& KeyAscii, int amountCol) {
    if (Viewing()) {
        KeyAscii = 0;
        return false;
    }
    const int row = fg.Row(), col = fg.Col();
    const bool noProduct = kv::Trim(fg.TextMatrix(row, PrdIdCol())).empty();
    if (KeyAscii == vbKeyReturn) {
        // Out of the grid from the name of a line without product.
        if (col == cName && noProduct) {
            KeyAscii = 0;
            SendKey(vbKeyTab);
        }
        return false;
    }
    // With the box ticked the lines stand as open, so a quantity may not be typed over that.
    if (ChOpen.Value() == vbChecked && col == cQty) {
        KeyAscii = 0;
        return false;
    }
    // On a linked order the product and the amount come from the pending line and stay fixed. The
    // rate can be changed, but only after the password.
    if (blnLinked) {
        if (col == cCode || col == cName || col == amountCol) {
            KeyAscii = 0;
            return false;
        }
        if (col == cRate && !AskEditDelPassword(Ctx().intUserId)) {
            KeyAscii = 0;
            return false;
        }
    }
    if (fg.Column(col).editor == CellEditor::None) {
        KeyAscii = 0;
        return false;
    }
    // This test and the next rely on the order of the columns: from cUnit on a product is needed,
    // from cRate on a quantity too. Moving a column across either one changes what it demands.
    if (col >= cUnit && noProduct)
        return RefuseGridKey(KeyAscii, "Please select the product first.", "Validation message");
    if (col >= cRate && !OrderQtyGiven(fg.TextMatrix(row, cQty)))
        return RefuseGridKey(KeyAscii, "Please enter quantity of product.", "Validation Message");
    return true;
}

// The result is always false, so a caller can refuse the key and return in one statement. Focus is
// put back on the grid after the box has closed.
bool OrderFrame::RefuseGridKey(int& KeyAscii, const std::string& text, const char* title) {
    MsgBox(text, vbInformation, title);
    fg.SetFocus();
    KeyAscii = 0;
    return false;
}

// ---- the column table's hooks both kinds share ---------------------------------------------

void OrderFrame::WireColumns(std::vector<GridColumn>& cols, int lastNumberCol, int taxTypeCol) {
    // The number columns share one pair of handlers, each holding its own copy of the column
    // number. Columns in the range that hold no number are passed over, and cols must already
    // reach past lastNumberCol.
    for (int c = cQty; c <= lastNumberCol; ++c) {
        if (!IsNumberCell(c)) continue;
        cols[c].Validate = [this, c](int row, std::string& text, bool& Cancel) {
            NumberCell_Validate(c, row, text, Cancel);
        };
        cols[c].Write = [this, c](int row, const std::string& text) { NumberCell_Write(c, row, text); };
    }
    cols[cName].Validate = [this](int row, std::string& text, bool& Cancel) {
        Name_Validate(row, text, Cancel);
    };
    cols[cName].Write = [this](int row, const std::string& text) { Name_Write(row, text); };
    cols[cUnit].Validate = [this](int row, std::string& text, bool& Cancel) {
        Unit_Validate(row, text, Cancel);
    };
    cols[cUnit].Write = [this](int row, const std::string& text) { Unit_Write(row, text); };
    // The tax type gets no check here, only a write, so Tax_Write has to cope with whatever text
    // arrives.
    cols[taxTypeCol].Write = [this](int row, const std::string& text) { Tax_Write(row, text); };
}

// The row is read when the list gets the focus, not when it is wired, so one handler serves all
// rows. The entry is matched by id, and the list drops down even when nothing matches.
void OrderFrame::OpenListOnLine(ComboBox& box, int col, int idCol) {
    box.GotFocus = [this, &box, col, idCol] {
        const long id = static_cast<long>(kv::Val(fg.TextMatrix(fg.Row(), idCol)));
        if (fg.Col() == col && id > 0) {
            for (int i = 0; i < box.ListCount(); ++i)
                // The typed key stays the box's text.
                if (box.ItemData(i) == id && box.Text() == fg.TextMatrix(fg.Row(), col)) {
                    box.SetListIndex(i);
                    break;
                }
        }
        box.SetDroppedDown(true);
    };
}

// Rows outside the lines, such as the heading row 0 or a remembered row that has since been
// removed, count as valid. An exception is shown and also counts as valid, so that an error cannot
// hold the user in the row.
bool OrderFrame::ZQGridRowValid(int row) {
    try {
        if (row < 1 || row >= fg.Rows()) return true;
        if (const document::Check refused = CheckGridLine(LineAt(row))) {
            MsgBox(refused->text, refused->icon, refused->title);
            return false;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridRowValid) ", e);
    }
    return true;
}

// The whole recalculated line is left in checked_ for NumberCell_Write. A result other than Taken,
// like an exception, falls through to Cancel at the end.
void OrderFrame::NumberCell_Validate(int col, int row, std::string& text, bool& Cancel) {
    blnEnterDone = true;
    try {
        checked_ = LineAt(row);
        if (CellTaken(EnterNumber(checked_, col, kv::Val(text), true))) return;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(NumberCheckCode(col), e);
    }
    Cancel = true;
}

// Shows the line that NumberCell_Validate left in checked_, not the text itself, so for text that
// is not empty the check must have run on the same row.
void OrderFrame::NumberCell_Write(int col, int row, const std::string& text) {
    blnEnterDone = true;
    if (text.empty()) {
        // An emptied editor: the column's check on 0, the cell as it was.
        checked_ = LineAt(row);
        // The result is compared directly instead of through CellTaken, so an emptied cell that
        // refuses 0 is left alone without a message.
        if (EnterNumber(checked_, col, 0, false) != orders::CellResult::Taken) return;
    }
    ShowLine(row, checked_);
    CalNet();
}

void OrderFrame::Tax_Write(int row, const std::string& text) {
    blnEnterDone = true;
    try {
        if (text.empty()) return;
        orders::OrderLine l = LineAt(row);
        SetLineTax(l, text);
        ShowLine(row, l);
        CalNet();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboTax KeyPress) ", e);
    }
}

// Ticking or unticking reworks all the lines together and then the totals.
void OrderFrame::ChOpen_Click() {
    if (!document::Entering(CurrentState())) return;
    try {
        intCessMode = orders::kCessAny;
        std::vector<orders::OrderLine> lines = GridLines();
        SetLinesOpen(lines, ChOpen.Value() == vbChecked);
        // The list counts from 0 while row 0 of the grid is the heading, so line i belongs in row
        // i + 1.
        for (std::size_t i = 0; i < lines.size(); ++i) ShowLine(static_cast<int>(i) + 1, lines[i]);
        CalNet();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ChOpen Click) ", e);
    }
}

// Starts from the line as it stands in the row, so cells that do not belong to the product keep
// their values. An id without a master record still goes into the line, with the unit emptied. The
// party's rate goes back through the reference and is not put into the line.
orders::OrderLine OrderFrame::ProductLine(int row, long prdId, bool byName, int rateKind,
                                          double& rate) const {
    const auto p = masters::ProductById(document::CurrentDocFiles().cnMst, prdId);
    orders::OrderLine l = LineAt(row);
    l.prdId = prdId;
    if (byName) l.prdCode = p ? p->code : "";
    l.unitId = p ? p->unitId : 0;
    l.unitName = p ? p->unitName : "";
    rate = GetPrtyRate(DTPOrder.Value(), prdId, static_cast<long>(kv::Val(TxtParty.Tag())), rateKind);
    return l;
}

// Adds a row only when the last one has a product id, so repeated calls do not pile up empty rows.
// With 4 rows the last is row 3; the grid grows to 5 and the new row 4 is numbered 4.
void OrderFrame::AddEntryRowAfterProduct() {
    const int last = fg.Rows() - 1;
    if (kv::Trim(fg.TextMatrix(last, PrdIdCol())).empty()) return;
    fg.SetRows(last + 2);
    fg.SetTextMatrix(last + 1, cSr, std::to_string(last + 1));
}

// The product in row 1 decides the cess rate for the whole order, looked up on the net amount
// shown at that moment. CalNet runs last, after the new rate is stored.
void OrderFrame::CessOfFirstLine() {
    const long first = static_cast<long>(kv::Val(fg.TextMatrix(1, PrdIdCol())));
    const double cess =
        orders::Paise(GetPrdTax(first, Ctx().intNewId, DTPOrder.Value(), kv::Val(LblNetAmt.Caption()),
                                orders::kCessTax, kTaxAsRate, ShowNotice));
    TxtETRate.SetText(FormatDec(cess, 2));
    dblETRate = cess;
    CalNet();
}

// Only the half flagged as worked out is written, so the figure the user typed in the other box is
// not overwritten.
void OrderFrame::ShowWorkedCess(bool valSet, double val, bool rateSet, double rate) {
    if (valSet) {
        dblETVal = val;
        TxtETVal.SetText(FormatDec(val, 2));
    }
    if (rateSet) {
        dblETRate = rate;
        TxtETRate.SetText(FormatDec(rate, 2));
    }
}
