// The trading sales invoice's lines: the column table, the keys a cell
// takes, the product entry that opens the batch picker, and the row check.
#include <exception>

#include "document/core/DocContext.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "rules/AddProduct.h"
#include "rules/Rates.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "trading/FrmSales.h"

using namespace ui;
using namespace trading;
using namespace trading::scol;

namespace {

// The columns a batch taken writes on its line.
const std::vector<int> kBatchWrites{kEntryNo,   kPageNo, kQty,     kBatchQty,  kExRate,
                                    kExPerUnit, kExDuty, kPurSPId, kECessRate, kECessVal};

// Rows of this type are matched to columns by position alone, so a heading's place in the table
// decides which column it describes.
struct TrdSalHeading {
    const char* caption;
    int width;
    bool right;
};

// The index is the column code, so a new column needs its row at the same place as its constant in
// scol. A row left out at the end still compiles, but leaves a null caption. The rows with an
// empty caption and width 0 hold values the code works with, such as the product, pack and unit
// ids.
constexpr TrdSalHeading kTrdSalHeadings[kCount] = {
    {"Sr.", 400, false},
    {"Prod.Code", 1000, false},
    {"Prod Name", 2800, false},
    {"Nos.", 700, true},
    {"Pack Method", 1100, false},
    {"Qty", 900, true},
    {"Unit", 800, false},
    {"Rate", 900, true},
    {"Value", 1000, true},
    {"Disc1Rate", 900, true},
    {"Disc1Val", 1000, true},
    {"Disc2Rate", 900, true},
    {"Disc2Val", 1000, true},
    {"Exice Rate", 1000, true},
    {"Ex Duty Per Unit", 1400, true},
    {"Ex Duty Total", 1200, true},
    {"Edu.Cess Rate", 1300, true},
    {"Edu.Cess Value", 1300, true},
    {"HECess Rate", 1300, true},
    {"HECess Value", 1300, true},
    {"TaxType", 900, true},
    {"Tax%", 700, true},
    {"Tax Val", 1100, true},
    {"Net Amount", 1300, true},
    {"Entry No.", 900, false},
    {"Page No", 1200, false},
    {"", 0, false},
    {"", 0, false},
    {"", 0, false},
    {"", 0, false},
    {"", 0, false},
    {"", 0, false},
    {"", 0, false},
};

// Tested as ranges over the column codes, so renumbering the columns changes what is locked.
// SetGridColumns gives a locked column no editor, and Fg_KeyPress passes the same answer to
// LineKeyOpen. The code still fills these cells itself, for example when a batch is taken.
bool TrdSalLocked(int col) { return (col >= kExRate && col <= kExDuty) || col >= kNet; }

}  // namespace

void FrmSales::SetGridColumns() {
    std::vector<GridColumn> cols(kCount);
    for (int c = 0; c < kCount; ++c) {
        GridColumn& g = cols[static_cast<std::size_t>(c)];
        const TrdSalHeading& h = kTrdSalHeadings[c];
        g.caption = h.caption;
        g.width = h.width;
        g.alignment = h.right ? flexAlignRightCenter : flexAlignLeftCenter;
        // The serial number is the fixed column, so it gets neither an editor nor handlers.
        if (c == kSr) continue;
        if (TrdSalLocked(c)) {
            g.locked = true;
            continue;
        }
        if (c == kPrdName || c == kPack || c == kUnit || c == kTaxType) {
            g.editor = CellEditor::Combo;
            g.combo = c == kPrdName ? &cmbPrd : c == kPack ? &CboPack : c == kUnit ? &cmbUnits : &cmbPrdTax;
        } else {
            g.editor = CellEditor::Text;
            g.keys = c == kPrdCode ? CellKeys::Text : CellKeys::Number;
        }
        // The column is captured by value because the handlers run long after the loop variable is
        // gone. ChkCell may refuse the text through Cancel; WriteCell puts it on the row.
        g.Validate = [this, c](int row, std::string& text, bool& Cancel) { ChkCell(c, row, text, Cancel); };
        g.Write = [this, c](int row, const std::string& text) { WriteCell(c, row, text); };
    }
    cols[kPageNo].next = kPrdCode;
    Fg.SetColumns(std::move(cols), &txtGrid);
    Fg.SetFixedCols(1);

    SetGridEvents();
}

// ---- lines ---------------------------------------------------------------------------------

TrdSalLine FrmSales::LineAt(int row) const { return TrdSalLineColumns().Read(Fg, row); }

void FrmSales::PutLine(int row, const TrdSalLine& l) { TrdSalLineColumns().Show(Fg, row, l); }

void FrmSales::PutLine(int row, const TrdSalLine& l, const std::vector<int>& written) {
    TrdSalLineColumns().Update(Fg, row, l, written);
}

// Stops short of LastRow(), the row kept for the next entry, so a product still being entered
// there is not part of the result.
std::vector<TrdSalLine> FrmSales::Lines() const {
    std::vector<TrdSalLine> lines;
    for (int r = 1; r < LastRow(); ++r) lines.push_back(LineAt(r));
    return lines;
}

// Takes in the entry row too. Grid row r lands at index r - 1, which TakeBatchChoice relies on.
std::vector<TrdSalLine> FrmSales::AllRows() const {
    std::vector<TrdSalLine> lines;
    for (int r = 1; r < Fg.Rows(); ++r) lines.push_back(LineAt(r));
    return lines;
}

// The row being typed is left out of the search, so typing its own product again is not taken for
// a duplicate.
bool FrmSales::OnAnotherRow(long prdId, int row) const {
    for (int r = 1; r < Fg.Rows(); ++r)
        if (r != row && static_cast<long>(kv::Val(Fg.TextMatrix(r, kPrdId))) == prdId) return true;
    return false;
}

// A row outside the grid or without a product passes, so the empty entry row does not hold the
// user back. A product with a zero or negative value is refused with a message.
bool FrmSales::RowValid(int row) {
    if (row < 1 || row >= Fg.Rows()) return true;
    const TrdSalLine l = LineAt(row);
    if (!l.HasProduct() || l.value > 0) return true;
    MsgBox("Amount should not be zero.", vbOKOnly, "Validation message");
    return false;
}

void FrmSales::Fg_KeyPress(int& KeyAscii) {
    const int row = Fg.Row(), col = Fg.Col();
    // A shown invoice's lines take no key.
    if (!LineKeyOpen(KeyAscii, TrdSalLocked(col))) return;
    // The tests run from the product to the quantity to the value, and the first that fails gives
    // the message. The limits let the missing figure itself be typed: with quantity 0 a key in Qty
    // passes but one in Rate is refused, and with value 0 a key in Value passes but one in
    // Disc1Rate is refused.
    const TrdSalLine l = LineAt(row);
    const char* refusal = nullptr;
    if (col >= kNos && l.prdId == 0)
        refusal = "Please select the product first.";
    else if (col > kQty && l.qty == 0)
        refusal = "Quantity can not be zero.";
    else if (col > kValue && l.value == 0)
        refusal = "Amount can not be zero.";
    if (refusal) {
        KeyAscii = 0;
        MsgBox(refusal, vbOKOnly, "Validation message");
        Fg.SetFocus();
        return;
    }
    footer_.editFld = sbox::kLines;
}

// ---- typed cells ----------------------------------------------------------------------------

void FrmSales::ChkCell(int col, int row, std::string& text, bool& Cancel) {
    // Decides whether the typed text may stand and writes nothing to the row; WriteCell looks the
    // product, pack or unit up again when it stores the text. An exception counts as a refusal, so
    // a failed lookup cannot let a value through.
    auto& ctx = Ctx();
    try {
        switch (col) {
            case kPrdCode: {
                const auto p = masters::FindProductByCode(ctx.cnMst, ctx.intNewId, text);
                if (!p) {
                    MsgBox("There is no product with this code!", vbOKOnly, "Validation message");
                    Cancel = true;
                } else if (OnAnotherRow(p->id, row)) {
                    MsgBox("This product is already selected!", vbOKOnly, "Validation message");
                    Cancel = true;
                }
                return;
            }
            case kPrdName: {
                // Unlike the lookup by code, this may add the product to the master. An id of zero
                // or less refuses the cell without a message from here.
                const long id = static_cast<long>(FindOrAddPrd(text, ctx.cnMst));
                if (id <= 0) {
                    Cancel = true;
                } else if (OnAnotherRow(id, row)) {
                    MsgBox("This Product is already selected!", vbOKOnly, "Validation message");
                    Cancel = true;
                }
                return;
            }
            case kPack:
                if (masters::FindPack(ctx.cnMst, text) <= 0) {
                    MsgBox("Packing Method does not found in Packing Master", vbOKOnly, "Validation Message");
                    Cancel = true;
                }
                return;
            case kUnit:
                if (masters::FindUnit(ctx.cnMst, text) <= 0) {
                    MsgBox("The following unit not found in master.\n" + text, vbOKOnly,
                           "Informative message");
                    Cancel = true;
                }
                return;
            case kNos:
            case kTaxType:
                return;
            default: {
                // A trial on a copy of the line: the recomputed figures are dropped and only the
                // acceptance counts. WriteCell runs the same validator again and keeps its result.
                TrdSalLine l = LineAt(row);
                if (!ValidateSalCell(l, col, text).accepted) Cancel = true;
            }
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridColValid) ", e);
        Cancel = true;
    }
}

// Starts the line with quantity 1 at the party's rate for the invoice date, both as the form holds
// them now. The value is therefore the rounded rate: a rate of 12.50 gives 12.50. The columns
// named in PutLine are the ones written, so the quantity has to be set apart from them.
void FrmSales::FillProduct(int row, long prdId, const std::string& code, const std::string& name) {
    TrdSalLine l = LineAt(row);
    l.prdId = prdId;
    l.prdCode = code;
    l.prdName = name;
    l.qty = 1;
    l.rate = kv::Val(FormatDec(GetPrtyRate(DTPDate.Value(), prdId, TagKey(TxtParty), 2), 2));
    l.value = kv::Val(FormatDec(l.rate, 2));
    PutLine(row, l, {kPrdId, kPrdCode, kPrdName, kRate, kValue});
    // A new product's quantity is the text "1".
    Fg.SetTextMatrix(row, kQty, "1");
    AddEntryRowIfFull(kPrdId);
}

// Opens the picker for the row's product and gives true when the row ends up with a batch
// quantity. The product id must already be in the row, so FillProduct comes first. Without a batch
// the row is removed, or emptied when it is the last one, so a caller may go on using the row only
// after true.
bool FrmSales::PickBatch(int row) {
    auto& ctx = Ctx();
    const long prdId = static_cast<long>(kv::Val(Fg.TextMatrix(row, kPrdId)));
    double stock = 0;
    try {
        stock = PickerStock(ctx.cnTrn, document::CurrentDocScope(), Doc(), prdId);
    } catch (const std::exception& e) {
        // A failed stock lookup is reported and the picker still opens, with a stock of 0.
        ShowLibraryInfoBox("(GetStock) ", e);
    }
    ctx.intCurDocId = kTrdSales;
    // Set before the picker opens, because TakeBatchChoice and BatchCancelled find their row
    // through it. Back at 0 after the picker closes, it makes both of them do nothing.
    pickRow_ = row;
    auto& picker = dynamic_cast<frmPrdNoQty&>(GetForm("frmPrdNoQty"));
    picker.taker = this;
    picker.stock = stock;
    picker.showPrdNoQty(prdId);
    picker.Show(vbModal);
    pickRow_ = 0;
    // The answer is read from the grid, where TakeBatchChoice has put it. The batch may have
    // changed the quantity and the duty per unit, so the value and duty are worked out again:
    // quantity 4 at rate 12.50 gives 50.00, and 4 at 1.25 duty per unit gives 5.00.
    if (kv::Val(Fg.TextMatrix(row, kBatchQty)) > 0) {
        DispSupplier();
        TrdSalLine l = LineAt(row);
        l.value = kv::Val(FormatDec(l.qty * l.rate, 2));
        l.exDuty = kv::Val(FormatDec(l.exPerUnit * l.qty, 2));
        PutLine(row, l, {kValue, kExDuty});
        footer_.editFld = sbox::kLines;
        CalculatingNet();
        return true;
    }
    // No batch, no line.
    if (row < LastRow()) {
        RemoveRow(row);
    } else {
        // Starts at column 1 so that the serial number stays.
        for (int c = 1; c < kCount; ++c) Fg.SetTextMatrix(row, c, "");
        CalculatingNet();
    }
    return false;
}

// Works on a copy of the rows, so a refusal leaves the grid as it was and goes back to the caller.
// AllRows is needed because the picked row can be the last one, which Lines leaves out. Of the
// changed copy, the picked row's kBatchWrites columns are shown; PickBatch then recomputes the
// value.
document::Check FrmSales::TakeBatchChoice(const BatchChoice& batch, double stock) {
    if (pickRow_ < 1) return std::nullopt;
    std::vector<TrdSalLine> rows = AllRows();
    const auto at = static_cast<std::size_t>(pickRow_ - 1);
    if (document::Check refused = TakeBatch(rows, at, batch, stock)) return refused;
    PutLine(pickRow_, rows[at], kBatchWrites);
    return std::nullopt;
}

void FrmSales::BatchCancelled() {
    if (pickRow_ > 0) Fg.SetTextMatrix(pickRow_, kECessVal, "0");
}

// Stores a typed cell together with what depends on it: the hidden id, the recomputed figures or a
// whole product line. A product not found writes nothing.
void FrmSales::WriteCell(int col, int row, const std::string& text) {
    auto& ctx = Ctx();
    try {
        switch (col) {
            case kPrdCode:
            case kPrdName: {
                // A blank product takes the whole line away, except on the last row, which stays
                // for the next entry with its product cells emptied.
                if (kv::Trim(text).empty()) {
                    for (int c : {kPrdCode, kPrdName, kPrdId}) Fg.SetTextMatrix(row, c, "");
                    if (row != LastRow()) RemoveRow(row);
                    return;
                }
                const auto p = col == kPrdCode ? masters::FindProductByCode(ctx.cnMst, ctx.intNewId, text)
                                               : masters::FindProductByName(ctx.cnMst, ctx.intNewId, text);
                if (!p) return;
                if (col == kPrdCode) {
                    // The picker puts the batch's own in their place.
                    const std::string entry = TxtDocPrefix.Text() + " " + TxtDocNo.Text();
                    Fg.SetTextMatrix(row, kEntryNo, entry);
                    Fg.SetTextMatrix(row, kPageNo, entry);
                    FillProduct(row, p->id, text, p->name);
                } else {
                    FillProduct(row, p->id, p->code, text);
                }
                // Read again after PickBatch, which changed the row. The cess rate is derived from
                // the batch's cess and the duty, then the cess from the rounded rate so that the
                // two agree: cess 10 on duty 333 gives 3.00 percent and then 9.99. A zero duty is
                // passed over because it is the divisor.
                if (PickBatch(row) && col == kPrdCode) {
                    TrdSalLine l = LineAt(row);
                    if (l.exDuty != 0) {
                        l.eCessRate = kv::Val(FormatDec(l.eCessVal * 100 / l.exDuty, 2));
                        l.eCessVal = kv::Val(FormatDec(l.exDuty * l.eCessRate / 100, 2));
                        PutLine(row, l, {kECessRate, kECessVal});
                    }
                }
                return;
            }
            case kPack:
                Fg.SetTextMatrix(row, kPack, kv::Trim(text).empty() ? "" : text);
                Fg.SetTextMatrix(
                    row, kPackId,
                    kv::Trim(text).empty() ? "" : std::to_string(masters::FindPack(ctx.cnMst, text)));
                return;
            case kUnit:
                if (kv::Trim(text).empty()) {
                    Fg.SetTextMatrix(row, kUnit, "");
                    Fg.SetTextMatrix(row, kUnitId, "");
                    return;
                }
                Fg.SetTextMatrix(row, kUnit, text);
                Fg.SetTextMatrix(row, kUnitId, std::to_string(masters::FindUnit(ctx.cnMst, text)));
                AddEntryRowIfFull(kPrdId);
                return;
            case kTaxType: {
                // The tax kind only: the amounts stay.
                const int i = cmbPrdTax.ListIndex();
                const bool chosen = !kv::Trim(text).empty() && i >= 0;
                Fg.SetTextMatrix(row, kTaxType, chosen ? cmbPrdTax.List(i) : "");
                Fg.SetTextMatrix(row, kTaxTypeId, chosen ? std::to_string(cmbPrdTax.ItemData(i)) : "0");
                return;
            }
            case kNos:
                if (!text.empty()) Fg.SetTextMatrix(row, kNos, FormatDec(kv::Val(text), 2));
                return;
            default: {
                TrdSalLine l = LineAt(row);
                // The validator recomputes the line first; the typed cell then gets its own
                // two-decimal text and joins the written columns, since PutLine shows those alone.
                // Empty text skips that formatting.
                const SalCellOutcome out = ValidateSalCell(l, col, text);
                if (!text.empty() && out.accepted)
                    TrdSalLineColumns().SetText(l, col, FormatDec(kv::Val(text), 2));
                std::vector<int> written = out.written;
                written.push_back(col);
                PutLine(row, l, written);
                // The line is already on the grid at this point, so the message reports a rate
                // that could not be derived and undoes nothing.
                if (!out.failedIn.empty())
                    ShowLibraryInfoBox(out.failedIn, 11, "Division by zero", "Kestravon", out.title);
                // Set before CalculatingNet so that the footer is worked out as after a change in
                // the lines.
                footer_.editFld = sbox::kLines;
                CalculatingNet();
            }
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridColValid) ", e);
    }
}
