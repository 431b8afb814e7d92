// The sales order's line grid: the column table, the keys, the product, unit
// and tax editors, the row check, the footer and the education cess boxes.
#include "document/core/DocContext.h"
#include "masters/Lookups.h"
#include "orders/frmSO.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "rules/Orders.h"
#include "rules/Rates.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using orders::CellResult;
using orders::LineCell;
using orders::OrderLine;

namespace {

// Ties each numeric grid column to the cell name the order rules use; other columns give nullopt.
// IsNumberCell asks only whether a value comes back, so a new numeric column needs its own case
// here before the grid treats it as a number.
std::optional<LineCell> CellOf(int col) {
    switch (col) {
        case OrderFrame::cQty:
            return LineCell::Qty;
        case OrderFrame::cRate:
            return LineCell::Rate;
        case OrderFrame::cAddRate:
            return LineCell::AddRate;
        case OrderFrame::cAddVal:
            return LineCell::AddVal;
        case OrderFrame::cAmount:
            return LineCell::Amount;
        case OrderFrame::cDiscRate:
            return LineCell::DiscRate;
        case OrderFrame::cDiscVal:
            return LineCell::DiscVal;
        case OrderFrame::cEDRate:
            return LineCell::EDRate;
        case OrderFrame::cEDVal:
            return LineCell::EDVal;
        case OrderFrame::cTaxRate:
            return LineCell::TaxRate;
        case OrderFrame::cTaxVal:
            return LineCell::TaxVal;
        default:
            return std::nullopt;
    }
}

std::string Dec(double v) { return FormatDec(v, 2); }

}  // namespace

// Starts from the grid's present column table and lets WireColumns do the shared wiring first, so
// the code column's own handlers set below replace whatever it put there. The table goes back in
// one piece through SetColumns. The handlers read fg.Column(cCode), the live column, because cols
// is local and has been moved away by the time they run.
void frmSO::SetGridColumns() {
    std::vector<GridColumn> cols = fg.Columns();
    WireColumns(cols, cTaxVal, cTaxType);
    // The code is typed, or taken from the code list, which leaves the cursor on it.
    cols[cCode].Validate = [this](int row, std::string& text, bool& Cancel) {
        // A code from the list leaves the cursor on it; a typed one moves on.
        GridColumn& code = fg.Column(cCode);
        code.nextAfterEdit = code.combo ? cCode : -1;
        if (code.combo)
            CodeList_Validate(row, text, Cancel);
        else
            Code_Validate(row, text, Cancel);
    };
    // Must branch on the same flag as Validate above: CodeList_Write relies on the product id that
    // CodeList_Validate has just stored in foundId_.
    cols[cCode].Write = [this](int row, const std::string& text) {
        if (fg.Column(cCode).combo)
            CodeList_Write(row, text);
        else
            Code_Write(row, text);
    };
    // Enter on the total goes to the code of the next row.
    cols[cTotal].next = cCode;
    cols[cTotal].nextRow = true;
    fg.SetColumns(std::move(cols), &txtGrid);
    // Row 0 is the heading and row 1 the first entry row, numbered 1.
    fg.SetRows(2);
    fg.SetTextMatrix(1, cSr, "1");
    CboTax.SetStyle(vbComboDropdownList);

    WireLineGrid();

    OpenListOnLine(CboPrd, cName, cPrdId);
    OpenListOnLine(CboUnit, cUnit, cUnitId);
    // The row's product is preset only when the cursor stands on the code column; the list drops
    // down in either case.
    cmbPrdCode.GotFocus = [this] {
        if (fg.Col() == cCode)
            SetComboValue(cmbPrdCode, static_cast<long>(kv::Val(fg.TextMatrix(fg.Row(), cPrdId))),
                          fg.TextMatrix(fg.Row(), cCode));
        cmbPrdCode.SetDroppedDown(true);
    };
    CboTax.GotFocus = [this] {
        // A first entry is selected only when the list has one, so an empty tax list opens with
        // nothing chosen.
        if (CboTax.ListIndex() < 0 && CboTax.ListCount() > 0) CboTax.SetListIndex(0);
        CboTax.SetDroppedDown(true);
    };
    cmbPrdCode.Validate = [this](bool& Cancel) {
        // Left without Enter: the code list's product, as Enter takes it.
        if (committing_ || !cmbPrdCode.Visible()) return;
        // A copy, because CodeList_Validate takes the text by reference. The write follows only an
        // accepted text, since a refused one leaves foundId_ at its earlier value.
        std::string text = cmbPrdCode.Text();
        const int row = fg.Row();
        CodeList_Validate(row, text, Cancel);
        if (!Cancel) CodeList_Write(row, text);
        committing_ = false;
    };
    ChOpen.Click = [this] { ChOpen_Click(); };
    SetCessBoxes();
}

// Built afresh for each number entered, so a change of the setting or of the link status counts
// from the next cell on.
orders::LineRules frmSO::Rules() const {
    return {.addMethod = Settings().addMethod, .linked = LinkStatus() == "2"};
}

// ---- keys --------------------------------------------------------------------------------

void frmSO::Fg_KeyPress(int& KeyAscii) {
    // GridKeyGoesOn has the first say; after it the duty rate is tested before the tax type, so a
    // row lacking both gets the duty message when the cursor is right of both limits. The tests
    // compare column numbers, so moving a column in the enum also changes which cells they guard.
    try {
        if (!GridKeyGoesOn(KeyAscii, cAmount)) return;
        const int row = fg.Row(), col = fg.Col();
        const auto refuse = [&](const std::string& text, const char* title) {
            RefuseGridKey(KeyAscii, text, title);
        };
        // Covers cEDVal and every column to its right, not just the duty amount.
        if (col >= cEDVal && kv::Val(fg.TextMatrix(row, cEDRate)) == 0)
            return refuse("Excise Duty rate can not be zero.", "Message");
        if (col >= cTaxRate && kv::Trim(fg.TextMatrix(row, cTaxType)).empty())
            return refuse("Please select Tax Type", "Validation Message");
        if (KeyAscii == '\'') KeyAscii = 0;
        // A key that goes on into the grid drops the earlier cess mode. CalNet hands this mode to
        // the rules, so the next totals are worked out with kCessAny unless something sets it
        // again.
        intCessMode = orders::kCessAny;
        blnEnterDone = false;
        committing_ = false;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(fg KeyPress) ", e);
    }
}

document::Check frmSO::CheckGridLine(const OrderLine& line) const {
    return orders::CheckLine(line, Settings().zeroDutyAllowed);
}

// ---- number cells ------------------------------------------------------------------------

bool frmSO::IsNumberCell(int col) const { return CellOf(col).has_value(); }

// Call it only for a column that IsNumberCell accepts: CellOf is dereferenced without a test, and
// an empty optional has no value to give.
CellResult frmSO::EnterNumber(OrderLine& line, int col, double value, bool typed) const {
    return orders::EnterLineCell(line, *CellOf(col), value, Rules(), typed);
}

// The tax columns keep the fixed codes 14 and 15 wherever they stand in the grid; any other column
// reports its own number. cTaxRate thus gives "(ValidCol_14) ".
std::string frmSO::NumberCheckCode(int col) const {
    return "(ValidCol_" + std::to_string(col == cTaxRate ? 14 : col == cTaxVal ? 15 : col) + ") ";
}

// ---- products ----------------------------------------------------------------------------

void frmSO::PlaceProductAt(int row, long prdId, bool codeFromMaster) {
    // ProductLine hands the rate back through its last argument, and FillProduct then needs it, so
    // the two calls cannot change places. The line must be on the grid before CalNet, which reads
    // the rows back from the cells and not from l.
    double rate = 0;
    OrderLine l = ProductLine(row, prdId, codeFromMaster, kSalesRate, rate);
    orders::FillProduct(l, rate, ChOpen.Value() == vbChecked, TaxesOf(prdId));
    ShowLine(row, l);
    CalNet();
    // The cess follows the product of the first line.
    CessOfFirstLine();
    // Comes last, so the totals and the cess are worked out before the grid grows by a row.
    AddEntryRowAfterProduct();
}

// Turns the code text into a product id left in foundId_ for CodeList_Write. Blank text passes
// without touching foundId_, which does no harm because the write handles blank text before it
// looks at the id.
void frmSO::CodeList_Validate(int, std::string& text, bool& Cancel) {
    if (kv::Trim(text).empty()) return;
    long id = 0;
    const int i = cmbPrdCode.ListIndex();
    // The selected entry wins when its text matches exactly, so of two products with the same code
    // the one picked is taken. Otherwise the loop takes the first entry that matches regardless of
    // case and outer spaces, and stops once an id above 0 is found.
    if (i >= 0 && cmbPrdCode.List(i) == text) id = cmbPrdCode.ItemData(i);
    for (int k = 0; id <= 0 && k < cmbPrdCode.ListCount(); ++k)
        if (kv::IEquals(kv::Trim(cmbPrdCode.List(k)), kv::Trim(text))) id = cmbPrdCode.ItemData(k);
    if (id <= 0) {
        MsgBox("The following product not found in master.\n" + text, vbInformation, "Informative message");
        committing_ = false;
        Cancel = true;
        return;
    }
    foundId_ = id;
}

void frmSO::CodeList_Write(int row, const std::string& text) {
    committing_ = false;
    try {
        // Emptying the code removes the product from the row instead of looking one up.
        if (kv::Trim(text).empty()) {
            EmptiedProduct(row, {cPrdId, cCode});
            return;
        }
        // The master is read here only for the name; a product that is not found leaves the name
        // blank. The code cell keeps the list's text, which is why PlaceProductAt gets false for
        // codeFromMaster.
        const auto p = masters::ProductById(document::CurrentDocFiles().cnMst, foundId_);
        fg.SetTextMatrix(row, cCode, text);
        fg.SetTextMatrix(row, cName, p ? p->name : "");
        PlaceProductAt(row, foundId_, false);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Product code) ", e);
    }
}

// ---- tax and open quantity ---------------------------------------------------------------

void frmSO::SetLineTax(OrderLine& line, const std::string& type) const {
    // The taxes are looked up by the line's product, so prdId has to be set before a tax type is
    // applied.
    orders::SetTaxType(line, type, TaxesOf(line.prdId));
}

void frmSO::SetLinesOpen(std::vector<OrderLine>& lines, bool open) const {
    orders::SetOpenQuantity(lines, open, Settings().addMethod);
}

// Rebuilds the whole footer from the grid cells on every call and keeps no running totals, so a
// caller must write its cells first. The sums come from orders::CalNet; without the qualifier the
// name would mean this method.
void frmSO::CalNet() {
    try {
        // Every row, the entry row too: a product may stand on it before its new row is added.
        std::vector<OrderLine> lines;
        for (int r = 1; r < fg.Rows(); ++r) lines.push_back(LineAt(r));
        const orders::OrderFooter f =
            orders::CalNet(lines, intCessMode, kv::Val(TxtETRate.Text()), kv::Val(TxtETVal.Text()));
        lblTotQty.SetCaption(kv::NumberToText(f.qty));
        lblTotAmt.SetCaption(Dec(f.amount));
        lblTotDisc.SetCaption(Dec(f.disc));
        lblTotED.SetCaption(Dec(f.ed));
        lblTotStax.SetCaption(Dec(f.stax));
        LblNetAmt.SetCaption(Dec(f.total));
        // Each cess figure travels with a flag saying whether the rules worked it out.
        ShowWorkedCess(f.etValSet, f.etVal, f.etRateSet, f.etRate);
        LblNetAmt1.SetCaption(Dec(f.net));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CalNet) ", e);
    }
}
