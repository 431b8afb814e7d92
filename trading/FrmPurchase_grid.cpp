// The trading purchase voucher's lines: the column table, the keys a cell
// takes, the product, unit and tax-type editors, and the row check.
#include <exception>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "rules/AddProduct.h"
#include "rules/Rates.h"
#include "rules/TaxType.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "trading/FrmPurchase.h"

using namespace ui;
using namespace trading;
using namespace trading::pcol;

namespace {

// One column's heading. Rows are matched to columns by position alone, so a new column needs its
// row at the same index as its pcol constant. Leaving a row out still compiles, but it shifts the
// later headings and gives the last column a null caption.
struct TrdPurHeading {
    const char* caption;
    int width;
    bool right;
};

// The headings and widths of the voucher's grid, column 0 on.
constexpr TrdPurHeading kTrdPurHeadings[kCount] = {
    {"Sr.", 400, false},
    {"Prod.Code", 1000, false},
    {"Prod Name", 2800, false},
    {"Qty", 900, true},
    {"Unit", 700, false},
    {"Rate", 900, true},
    {"Amount", 1000, true},
    {"Disc1 Rate", 900, true},
    {"Disc1 value", 1000, true},
    {"Disc2 Rate", 900, true},
    {"Disc2 value", 1000, true},
    {"TaxType", 900, true},
    {"Tax%", 700, true},
    {"Tax Val", 1100, true},
    {"Tot Amount", 1100, true},
    {"Exice Rate", 1000, true},
    {"Ex Duty Per Unit", 1400, true},
    {"Ex Duty Total", 1200, true},
    {"Edu.Cess Rate", 1300, true},
    {"Edu.Cess Value", 1300, true},
    {"HECess Rate", 1500, true},
    {"HECess Value", 1400, true},
    {"Entry No.", 900, false},
    {"Page No", 1200, false},
    {"", 0, false},
    {"", 0, false},
    {"", 0, false},
};

// Columns that take no typing: the line total, and the columns from kPrdId on. SetGridColumns and
// Fg_KeyPress both ask here, so a cell's editor and its key rule agree. A typed column added after
// kPrdId would be locked as well.
bool TrdPurLocked(int col) { return col == kTotal || col >= kPrdId; }

}  // namespace

void FrmPurchase::SetGridColumns() {
    std::vector<GridColumn> cols(kCount);
    for (int c = 0; c < kCount; ++c) {
        GridColumn& g = cols[static_cast<std::size_t>(c)];
        const TrdPurHeading& h = kTrdPurHeadings[c];
        g.caption = h.caption;
        g.width = h.width;
        g.alignment = h.right ? flexAlignRightCenter : flexAlignLeftCenter;
        // The serial number gets a caption, width and alignment but no editor or handlers.
        if (c == kSr) continue;
        if (TrdPurLocked(c)) {
            g.locked = true;
            continue;
        }
        if (c == kPrdName || c == kUnit || c == kTaxType) {
            g.editor = CellEditor::Combo;
            g.combo = c == kPrdName ? &cmbPrd : c == kUnit ? &CmbUnits : &cmbPrdTax;
        } else {
            g.editor = CellEditor::Text;
            g.keys = c == kPrdCode ? CellKeys::Text : CellKeys::Number;
        }
        // The column is captured by value because the handler runs long after the loop has ended.
        // ChkCell decides whether the text may stand, and WriteCell then changes the row.
        g.Validate = [this, c](int row, std::string& text, bool& Cancel) { ChkCell(c, row, text, Cancel); };
        g.Write = [this, c](int row, const std::string& text) { WriteCell(c, row, text); };
    }
    // From the page number back to the code of the same line.
    cols[kPageNo].next = kPrdCode;
    // The table is moved into the grid here, so later changes to cols would be lost; the jump from
    // page number to product code has to be set before this.
    Fg.SetColumns(std::move(cols), &txtGrid);
    Fg.SetFixedCols(1);

    SetGridEvents();
    // F4 is the key that drops a combo box's list, so the choices open as soon as the editor takes
    // the focus.
    for (ComboBox* list : {&cmbPrd, &CmbUnits, &cmbPrdTax}) list->GotFocus = [] { SendKey(vbKeyF4); };
    for (Control* c :
         {static_cast<Control*>(&cmbPrd), static_cast<Control*>(&CmbUnits), static_cast<Control*>(&txtGrid)})
        c->KeyPress = [](int& KeyAscii) {
            if (KeyAscii == '\'') KeyAscii = 0;
        };
}

// ---- lines ---------------------------------------------------------------------------------

TrdPurLine FrmPurchase::LineAt(int row) const { return TrdPurLineColumns(intRateDec).Read(Fg, row); }

void FrmPurchase::PutLine(int row, const TrdPurLine& l) { TrdPurLineColumns(intRateDec).Show(Fg, row, l); }

void FrmPurchase::PutLine(int row, const TrdPurLine& l, const std::vector<int>& written) {
    TrdPurLineColumns(intRateDec).Update(Fg, row, l, written);
}

// Rows run from 1, below the headings, and stop short of the last row, which is the one kept for
// entry. With LastRow() at 4, rows 1 to 3 are returned.
std::vector<TrdPurLine> FrmPurchase::Lines() const {
    std::vector<TrdPurLine> lines;
    for (int r = 1; r < LastRow(); ++r) lines.push_back(LineAt(r));
    return lines;
}

// Decides whether a key may start an edit. The checks follow the column order: a cell is refused
// when a figure to its left that it depends on is still missing. Setting KeyAscii to 0 swallows
// the key.
void FrmPurchase::Fg_KeyPress(int& KeyAscii) {
    const int row = Fg.Row(), col = Fg.Col();
    // A shown voucher's lines scroll and take no key.
    if (!LineKeyOpen(KeyAscii, TrdPurLocked(col))) return;
    const TrdPurLine l = LineAt(row);
    const char* refusal = nullptr;
    if (col >= kQty && !l.HasProduct()) {
        KeyAscii = 0;
        MsgBox("Please select the product first.", vbInformation, "Validation message");
        Fg.SetFocus();
        return;
    }
    // Each test uses "greater than", so the faulty cell itself stays open for correction. With a
    // quantity of 0 the quantity cell still takes keys, while the rate cell is refused. The first
    // failing test gives the message.
    if (col > kQty && l.qty == 0)
        refusal = "Quantity can not be zero.";
    else if (col > kAmount && l.amount <= 0)
        refusal = "Amount can not be less than or equal to zero.";
    else if (col > kTotal && l.total <= 0)
        refusal = "Total Amount can not be less than or equal to zero.";
    if (refusal) {
        KeyAscii = 0;
        MsgBox(refusal, vbExclamation, "Validation Message");
        return;
    }
    // Reached only by an accepted key: it marks the lines, not a footer box, as the part being
    // edited.
    footer_.editFld = pbox::kLines;
}

// Rows outside the grid and rows without a product pass, so the blank entry row never holds the
// user back. A row with a product needs a total above zero.
bool FrmPurchase::RowValid(int row) {
    if (row < 1 || row >= Fg.Rows()) return true;
    const TrdPurLine l = LineAt(row);
    if (!l.HasProduct() || l.total > 0) return true;
    MsgBox("Total Amount should not be less than or equal to zero.", vbInformation, "Validation message");
    return false;
}

// ---- typed cells ----------------------------------------------------------------------------

void FrmPurchase::ChkCell(int col, int row, std::string& text, bool& Cancel) {
    // Product and unit texts are checked against the masters, and the figures by ValidateCell. Any
    // exception refuses the cell, so a failed lookup cannot let an unchecked value through.
    auto& ctx = Ctx();
    try {
        if (col == kPrdCode) {
            if (!masters::FindProductByCode(ctx.cnMst, ctx.intNewId, text)) {
                MsgBox("There is no product with this code!", vbInformation, "Validation message");
                Cancel = true;
            }
            return;
        }
        if (col == kPrdName) {
            if (FindOrAddPrd(text, ctx.cnMst) <= 0) Cancel = true;
            return;
        }
        if (col == kUnit) {
            if (masters::FindUnit(ctx.cnMst, text) <= 0) {
                MsgBox("The following unit not found in master.\n" + text, vbInformation,
                       "Informative message");
                Cancel = true;
            }
            return;
        }
        // Any tax type text passes, because WriteCell takes the value from the list's selected
        // item instead of the text.
        if (col == kTaxType) return;
        // A trial run on a copy of the line: whatever ValidateCell works out here is dropped, and
        // WriteCell repeats the call to keep the result.
        TrdPurLine l = LineAt(row);
        const CellOutcome out = ValidateCell(l, col, text, Mode(), intRateDec);
        if (!out.accepted) Cancel = true;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridColValid) ", e);
        Cancel = true;
    }
}

// Puts a product on the row with quantity 1 and the party's rate, replacing any quantity and rate
// already there. WriteCell calls it for both a typed code and a typed name, but the two ways give
// different totals.
void FrmPurchase::FillProduct(int row, long prdId, const std::string& code, const std::string& name) {
    TrdPurLine l = LineAt(row);
    // The grid's current column tells whether the product came by its code; the arguments do not
    // carry this.
    const bool byCode = Fg.Col() == kPrdCode;
    l.prdId = prdId;
    l.prdCode = code;
    l.prdName = name;
    // Prefix and number are joined without a separator, so "A" and "12" give "A12" as both the
    // page and the entry number.
    const std::string entry = TxtDocPrefix.Text() + TxtDocNo.Text();
    l.pageNo = entry;
    l.entryNo = entry;
    l.qty = 1;
    std::int64_t party = static_cast<long>(kv::Val(TxtParty.Tag()));
    const double rate = GetPrtyRateM(DTPDate.Value(), prdId, party, 1);
    l.rate = kv::Val(FormatDec(rate, intRateDec));
    l.amount = kv::Val(FormatDec(l.rate, 2));
    // The columns this step sets. PutLine rewrites these, while other figures keep their text if
    // their value is unchanged.
    std::vector<int> written{kPrdId, kPrdCode, kPrdName, kPageNo, kEntryNo, kQty, kRate, kAmount, kTotal};
    if (byCode) {
        // The line's other figures, kept from before, apply to the new product.
        const auto two = [](double v) { return kv::Val(FormatDec(v, 2)); };
        // Traced with rate 100, discounts of 10% and 5%, tax 20% and duties of 8: the first
        // discount is 10, the second 4.50 on the remaining 90, and the tax 18.70 on 93.50, duties
        // included. The total is 104.20 + 8 = 112.20.
        const double q = l.qty, r = l.rate;
        l.disc1Val = two(q * r * l.disc1Rate / 100);
        l.disc2Val = two((q * r - l.disc1Val) * l.disc2Rate / 100);
        const double duties = l.exDuty + l.eCessVal + l.heCessVal;
        l.taxVal = two((q * r - l.disc1Val - l.disc2Val + duties) * l.taxRate / 100);
        const double beforeDuty = two(l.amount - l.disc1Val - l.disc2Val + l.taxVal);
        l.total = kv::Val(PlainNumber(beforeDuty + duties));
        written.insert(written.end(), {kDisc1Val, kDisc2Val, kTaxVal});
    } else {
        l.total = kv::Val(FormatDec(l.amount, 2));
    }
    PutLine(row, l, written);
    footer_.editFld = pbox::kLines;
    CalculatingNet();
    AddEntryRowIfFull(kPrdId);
}

void FrmPurchase::WriteCell(int col, int row, const std::string& text) {
    auto& ctx = Ctx();
    try {
        if (col == kPrdCode || col == kPrdName) {
            if (kv::Trim(text).empty()) {
                // An emptied code or name clears the product from the row, and the row goes too
                // unless it is the last, which stays for the next entry.
                for (int c : {kPrdCode, kPrdName, kPrdId}) Fg.SetTextMatrix(row, c, "");
                if (row != LastRow()) RemoveRow(row);
                return;
            }
            const auto p = col == kPrdCode ? masters::FindProductByCode(ctx.cnMst, ctx.intNewId, text)
                                           : masters::FindProductByName(ctx.cnMst, ctx.intNewId, text);
            if (!p) return;
            // The text just typed is kept as it stands, and only its counterpart comes from the
            // master.
            if (col == kPrdCode)
                FillProduct(row, p->id, text, p->name);
            else
                FillProduct(row, p->id, p->code, text);
            return;
        }
        if (col == kUnit) {
            if (kv::Trim(text).empty()) {
                Fg.SetTextMatrix(row, kUnit, "");
                Fg.SetTextMatrix(row, kUnitId, "");
                return;
            }
            Fg.SetTextMatrix(row, kUnit, text);
            Fg.SetTextMatrix(row, kUnitId, std::to_string(masters::FindUnit(ctx.cnMst, text)));
            AddEntryRowIfFull(kPrdId);
            return;
        }
        if (col == kTaxType) {
            // The tax kind only: the line's tax stays as it is.
            const int i = cmbPrdTax.ListIndex();
            // Without a selected item ListIndex is negative, so the name is blanked and the id
            // becomes "0".
            const bool chosen = !kv::Trim(text).empty() && i >= 0;
            Fg.SetTextMatrix(row, kTaxType, chosen ? cmbPrdTax.List(i) : "");
            Fg.SetTextMatrix(row, kTaxTypeId, chosen ? std::to_string(cmbPrdTax.ItemData(i)) : "0");
            return;
        }
        TrdPurLine l = LineAt(row);
        const CellOutcome out = ValidateCell(l, col, text, Mode(), intRateDec);
        if (!out.accepted) return;
        // Set after ValidateCell so that the typed figure, in its stored form, is what the cell
        // ends up with. Empty text skips this and leaves what ValidateCell put there.
        if (!text.empty()) TrdPurLineColumns(intRateDec).SetText(l, col, StoredForm(col, text, intRateDec));
        PutLine(row, l, out.written);
        // A division by zero is reported only after the row has been written, so the accepted
        // figures stay.
        if (!out.failedIn.empty()) ShowLibraryInfoBox(out.failedIn, 11, "Division by zero", "Kestravon");
        footer_.editFld = pbox::kLines;
        CalculatingNet();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridColValid) ", e);
    }
}
