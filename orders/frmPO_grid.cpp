// The purchase order's line grid: the column table, the keys, the product,
// unit, duty-kind and tax editors, the row check and the footer.
#include "document/core/DocContext.h"
#include "masters/Lookups.h"
#include "orders/frmPO.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "rules/Orders.h"
#include "rules/Rates.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using orders::CellResult;
using orders::OrderLine;
using orders::PoCell;

namespace {

// Decides which columns are number cells: IsNumberCell is true just where this gives a cell, and
// EnterNumber passes that cell to the order rules. The line total is left out, so it is not
// entered as a number. A new number column needs a case here before its input is worked out.
std::optional<PoCell> PoCellOf(int col) {
    switch (col) {
        case OrderFrame::cQty:
            return PoCell::Qty;
        case frmPO::pRate:
            return PoCell::Rate;
        case frmPO::pAmount:
            return PoCell::Amount;
        case frmPO::pDiscRate:
            return PoCell::DiscRate;
        case frmPO::pDiscVal:
            return PoCell::DiscVal;
        case frmPO::pPackRate:
            return PoCell::PackRate;
        case frmPO::pPackVal:
            return PoCell::PackVal;
        case frmPO::pEDRate:
            return PoCell::EDRate;
        case frmPO::pEDVal:
            return PoCell::EDVal;
        case frmPO::pECRate:
            return PoCell::ECRate;
        case frmPO::pECVal:
            return PoCell::ECVal;
        case frmPO::pHECRate:
            return PoCell::HECRate;
        case frmPO::pHECVal:
            return PoCell::HECVal;
        case frmPO::pTaxRate:
            return PoCell::TaxRate;
        case frmPO::pTaxVal:
            return PoCell::TaxVal;
        default:
            return std::nullopt;
    }
}

// The error code of a column's check.
std::string PoCheckCode(int col) {
    // The named columns report fixed codes that do not follow their position: pTaxRate is column
    // 19 but reports ValidCol_12. The others report their column number, so their codes change if
    // the columns move.
    switch (col) {
        case frmPO::pPackRate:
            return "(ValidCol_gPackChrg) ";
        case frmPO::pPackVal:
            return "(ValidCol_gPackChrgVal) ";
        case frmPO::pEDRate:
            return "(ValidCol_9) ";
        case frmPO::pEDVal:
            return "(ValidCol_10) ";
        case frmPO::pECRate:
            return "(ValidCol_gECRate) ";
        case frmPO::pECVal:
            return "(ValidCol_gECVal) ";
        case frmPO::pHECRate:
            return "(ValidCol_gHECRate) ";
        case frmPO::pHECVal:
            return "(ValidCol_gHECVal) ";
        case frmPO::pTaxRate:
            return "(ValidCol_12) ";
        case frmPO::pTaxVal:
            return "(ValidCol_13) ";
        default:
            return "(ValidCol_" + std::to_string(col) + ") ";
    }
}

std::string PoDec(double v) { return FormatDec(v, 2); }

}  // namespace

// Works on a copy of the grid's columns and hands it back with SetColumns, so a column change made
// after that call would not reach the grid.
void frmPO::SetGridColumns() {
    std::vector<GridColumn> cols = fg.Columns();
    // Comes ahead of the code and duty-kind settings below, so that those are the last word on
    // their columns.
    WireColumns(cols, pTaxVal, pTaxType);
    cols[cCode].Validate = [this](int row, std::string& text, bool& Cancel) {
        Code_Validate(row, text, Cancel);
    };
    cols[cCode].Write = [this](int row, const std::string& text) { Code_Write(row, text); };
    cols[pDutyKind].editor = CellEditor::Combo;
    cols[pDutyKind].combo = &CmbEDST;
    cols[pDutyKind].Write = [this](int row, const std::string& text) { DutyKind_Write(row, text); };
    // Enter on the remark goes to the code of the next row.
    cols[pRemark].next = cCode;
    cols[pRemark].nextRow = true;
    cols[pRemark].nextRowAfterEdit = true;
    fg.SetColumns(std::move(cols), &txtGrid);
    // Row 0 holds the headings and row 1 is the first entry row, so an empty order has two rows.
    fg.SetRows(2);
    fg.SetTextMatrix(1, cSr, "1");
    CboTax.SetStyle(vbComboDropdownList);
    CmbEDST.SetStyle(vbComboDropdownList);
    CmbEDST.SetVisible(false);
    CmbEDST.SetTag("NOENTER");

    WireLineGrid();

    OpenListOnLine(CboPrd, cName, pPrdId);
    OpenListOnLine(CboUnit, cUnit, pUnitId);
    // The pointer is captured by value because c itself ends with each turn of the loop, while the
    // boxes live as long as the form.
    for (ComboBox* c : {&CboTax, &CmbEDST}) c->GotFocus = [c] { c->SetDroppedDown(true); };
    ChOpen.Click = [this] { ChOpen_Click(); };
    SetCessBoxes();
}

// Built anew on each call, so a changed link status counts from the next entry on.
orders::PoRules frmPO::Rules() const { return {.exManual = exManual_, .linked = LinkStatus() == "2"}; }

// ---- keys --------------------------------------------------------------------------------

void frmPO::Fg_KeyPress(int& KeyAscii) {
    try {
        if (!GridKeyGoesOn(KeyAscii, pAmount)) return;
        const int row = fg.Row(), col = fg.Col();
        const auto refuse = [&](const std::string& text, const char* title) {
            RefuseGridKey(KeyAscii, text, title);
        };
        // Tested by position, so it covers the tax rate and the columns to the right of it, the
        // remark included.
        if (col >= pTaxRate && kv::Trim(fg.TextMatrix(row, pTaxType)).empty())
            return refuse("Please select Tax Type", "Validation Message");
        if (KeyAscii == '\'') KeyAscii = 0;
        // A key that gets this far puts the cess mode back to kCessAny, and CalNet passes that
        // mode on to the footer calculation.
        intCessMode = orders::kCessAny;
        // An open line's amounts follow from nothing typed.
        if (kv::ToUpper(kv::Trim(fg.TextMatrix(row, cQty))) == "OPEN" &&
            (col == pAmount || col == pDiscVal || col == pEDVal || col == pECVal || col == pTaxVal)) {
            KeyAscii = 0;
            return;
        }
        // Reached only by a key that may go on to edit the cell; the returns above leave both
        // flags as they were.
        blnEnterDone = false;
        committing_ = false;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Fg Keypress) ", e);
    }
}

document::Check frmPO::CheckGridLine(const OrderLine& line) const { return orders::CheckPoLine(line); }

// ---- number cells ------------------------------------------------------------------------

bool frmPO::IsNumberCell(int col) const { return PoCellOf(col).has_value(); }

// Call it only for a column that IsNumberCell accepts: for another one PoCellOf is empty and must
// not be dereferenced. It changes the line passed in, not the grid.
CellResult frmPO::EnterNumber(OrderLine& line, int col, double value, bool typed) const {
    return orders::EnterPoCell(line, *PoCellOf(col), value, Rules(), typed);
}

std::string frmPO::NumberCheckCode(int col) const { return PoCheckCode(col); }

// ---- products ----------------------------------------------------------------------------

void frmPO::PlaceProductAt(int row, long prdId, bool byName) {
    double rate = 0;
    OrderLine l = ProductLine(row, prdId, byName, kPurchaseRate, rate);
    const bool open = ChOpen.Value() == vbChecked;
    if (byName)
        orders::PlacePoProductByName(l, rate, open, TaxesOf(prdId), Rules());
    else
        orders::PlacePoProductByCode(l, rate, open, TaxesOf(prdId), Rules());
    // The order of these calls matters, because CalNet reads the lines back from the grid and
    // leaves out the last row. The line has to be shown first, and the new entry row has to exist,
    // or a product placed on the last row would be missing from the footer.
    ShowLine(row, l);
    AddEntryRowAfterProduct();
    CalNet();
    // The education tax follows the product of the first line.
    CessOfFirstLine();
}

// ---- duty kind, tax and open quantity -------------------------------------------------------

void frmPO::DutyKind_Write(int row, const std::string& text) {
    // Set before the work starts, so it stands even if the duty kind cannot be set.
    blnEnterDone = true;
    try {
        OrderLine l = LineAt(row);
        orders::SetDutyKind(l, text);
        // LineAt gives a separate line, so changes to it reach the grid only through these writes.
        // The kind and its hidden flag are written together so that they agree when the row is
        // read again.
        fg.SetTextMatrix(row, pDutyKind, l.dutyKind);
        fg.SetTextMatrix(row, pDutyFlag, l.dutyFlag);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmbEDST KeyPress) ", e);
    }
}

// The rates are looked up by the line's product, so prdId has to be filled before a tax type is
// set.
void frmPO::SetLineTax(OrderLine& line, const std::string& type) const {
    orders::SetPoTaxType(line, type, TaxesOf(line.prdId));
}

void frmPO::SetLinesOpen(std::vector<OrderLine>& lines, bool open) const {
    orders::SetPoOpenQuantity(lines, open, Rules());
}

// Everything is worked out before the first caption changes, so a failing calculation leaves the
// old footer standing and shows a message.
void frmPO::CalNet() {
    try {
        std::vector<OrderLine> lines;
        // Skips the heading row and the entry row at the end: with 5 rows, rows 1 to 3 are added
        // up. A grid of 2 rows gives an empty list.
        for (int r = 1; r < fg.Rows() - 1; ++r) lines.push_back(LineAt(r));
        const orders::PoFooter f =
            orders::PoCalNet(lines, intCessMode, kv::Val(TxtETRate.Text()), kv::Val(TxtETVal.Text()));
        lblTotQty.SetCaption(kv::NumberToText(f.qty));
        lblTotAmt.SetCaption(PoDec(f.amount));
        lblTotDisc.SetCaption(PoDec(f.disc));
        lblTotED.SetCaption(PoDec(f.ed));
        lblTotStax.SetCaption(PoDec(f.stax));
        lblECess.SetCaption(kv::NumberToText(f.ec));
        lblHECess.SetCaption(kv::NumberToText(f.hec));
        lblPack.SetCaption(kv::NumberToText(f.pack));
        ShowWorkedCess(f.etValSet, f.etVal, f.etRateSet, f.etRate);
        LblNetAmt.SetCaption(PoDec(f.net));
        LblNetAmt1.SetCaption(PoDec(f.net));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CalNet) ", e);
    }
}
