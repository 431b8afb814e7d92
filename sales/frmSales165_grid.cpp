// The line grid of the sales bill: its column table, the keys, the cell
// checks and the row check. The arithmetic lives in sales/LineCalc and
// sales/LineDefaults; the grid maps cells to lines and shows the messages.
#include <exception>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "rules/AddProduct.h"
#include "sales/LineDefaults.h"
#include "sales/frmSales165.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using namespace sales::col;

namespace {

constexpr const char* kValidation = "Validation Message";

// The key column 27 holds; 0 when the row has no product.
long RowProduct(const FlexGrid& g, int row) { return static_cast<long>(kv::Val(g.TextMatrix(row, kPrdId))); }

// Clearing one of these columns stores 0.00 and recalculates the row in WriteGridCell. Quantity,
// rate and the kAddRate and kAddVal columns are left out, so clearing them does not write a zero.
// The middle test is a range, so it depends on the column numbers between kExRate and kPackFwd
// staying together.
bool TakesZero(int col) {
    return col == kDiscRate || col == kDiscVal || (col >= kExRate && col <= kPackFwd) || col == kTaxRate ||
           col == kTaxVal;
}

// A found key as the hidden key column holds it: empty for none.
std::string KeyText(long id) { return id != 0 ? std::to_string(id) : std::string(); }

}  // namespace

// Builds the column table once and hands it to the grid together with the shared text editor. The
// branches run from the named columns to the general case, and their order matters: the remark
// must be caught as text before the range test on kPrdId can see it. The loop starts at 1, so
// column 0 keeps what CellColumns gave it.
void frmSales165::SetGridColumns() {
    std::vector<GridColumn> cols = CellColumns(kCount);
    for (int c = 1; c < kCount; ++c) {
        GridColumn& g = cols[static_cast<std::size_t>(c)];
        if (c == kPrdCode || c == kRemark) {
            g.editor = CellEditor::Text;
        } else if (c == kPrdName || c == kPackName || c == kUnitName || c == kTaxType) {
            g.editor = CellEditor::Combo;
            // The table keeps pointers to the form's own combos, so a column and the code that
            // reads CboPrd or cmbPrdTax work on the same control.
            g.combo = c == kPrdName    ? &CboPrd
                      : c == kPackName ? &CboPack
                      : c == kUnitName ? &CboUnit
                                       : &cmbPrdTax;
        } else if (c == kAssVal || c == kAmount || c >= kPrdId) {
            // Worked-out values and the key columns from kPrdId on are not typed. Fg_KeyPress
            // tests this flag and swallows keys there.
            g.locked = true;
        } else {
            g.editor = CellEditor::Text;
            // The two add columns accept text keys although ChkGridCell still reads them as
            // numbers and refuses a result of zero or less.
            g.keys = c == kAddRate || c == kAddVal ? CellKeys::Text : CellKeys::Number;
        }
    }
    // Enter on the remark goes to the code of the next row.
    cols[kRemark].next = kPrdCode;
    cols[kRemark].nextRowAfterEdit = true;
    cols[kPrdName].writesOnLeave = true;
    // The table is moved into the grid, so cols must not be used after this call.
    Fg.SetColumns(std::move(cols), &txtGrid);
    SetGridEvents();
    SetListEditors({&CboPrd, &CboPack, &CboUnit, &cmbPrdTax}, {&cmbPrdTax});
}

// ---- lines and the bill they make -----------------------------------------------

namespace {

// A line's fields and the columns they show in; the tax value with the tax decimals.
ui::LineColumns<sales::SalesLine> LineTable(int taxDecimals, const SalesLineFormats& formats = {}) {
    using L = sales::SalesLine;
    // This one table serves reading, full writes and partial writes, so a new field of a line
    // needs its row here or it is lost on the way between cell and line. The third value is the
    // number of decimals, and -1 shows the number without fixed decimals.
    return {
        {kSrNo, &L::srNo},
        {kPrdCode, &L::prdCode},
        {kPrdName, &L::prdName},
        {kNos, &L::nos},
        {kPackName, &L::packName},
        {kQty, &L::qty, formats.qty},
        {kUnitName, &L::unitName},
        // A rate of a unit factor shows as typed, without fixed decimals.
        {kRate, &L::rate, 2, [](const L& l) { return l.unitFactor > 0 ? -1 : 2; }},
        {kMrp, &L::mrp, 2},
        {kDiscRate, &L::discRate, 2},
        {kDiscVal, &L::discVal, 2},
        {kAddRate, &L::addRate, formats.addRate},
        {kAddVal, &L::addVal, 2},
        {kAssVal, &L::assVal, 2},
        {kExRate, &L::exRate, 2},
        {kExPerUnit, &L::exPerUnit, 2},
        {kExVal, &L::exVal, 2},
        {kECessRate, &L::eCessRate, 2},
        {kECessVal, &L::eCessVal, 2},
        {kHECessRate, &L::heCessRate, 2},
        {kHECessVal, &L::heCessVal, 2},
        {kPackFwd, &L::packFwd, 2},
        {kTaxType, &L::taxType},
        {kTaxRate, &L::taxRate, 2},
        {kTaxVal, &L::taxVal, taxDecimals > 0 ? taxDecimals : 2},
        {kAmount, &L::amount, 2},
        {kRemark, &L::remark},
        {kPrdId, &L::prdId},
        {kPackId, &L::packId},
        {kLnkNew2Id, &L::lnkNew2Id},
        {kLnkNew1Id, &L::lnkNew1Id},
        {kPendingQty, &L::pendingQty},
        {kRefRate, &L::refRate, 2},
        {kUnitId, &L::unitId},
        {kPrdExt4, &L::prdExt4},
        {kTaxCode, &L::taxCode},
        {kUnitFactor, &L::unitFactor},
        {kEx1Id, &L::ex1Id},
    };
}

}  // namespace

// The cells are where the form keeps its lines; a SalesLine is rebuilt from them on each call. A
// value therefore comes back as it was shown: 12.346 written with two decimals is read again as
// 12.35.
sales::SalesLine frmSales165::LineAt(int row) const { return LineTable(settings_.taxDecimals).Read(Fg, row); }

// Writes the whole line, the serial number and the hidden keys included. Use the overload with a
// column list when the other cells of the row must stay as they are.
void frmSales165::PutLine(int row, const sales::SalesLine& line, const SalesLineFormats& formats) {
    LineTable(settings_.taxDecimals, formats).Show(Fg, row, line);
}

// Writes just the listed columns, so cells the calculation did not touch keep their text.
void frmSales165::PutLine(int row, const sales::SalesLine& line, const std::vector<int>& written,
                          const SalesLineFormats& formats) {
    LineTable(settings_.taxDecimals, formats).Update(Fg, row, line, written);
    // The rate of a unit-factor line is put back without fixed decimals even when kRate is not in
    // the list.
    if (line.unitFactor > 0) Fg.SetTextMatrix(row, kRate, ui::NumberCell(line.rate, -1));
}

// The party's key lives in the Tag of the code box, where SetAccount puts it. Callers take zero or
// less to mean that no party is chosen.
long frmSales165::PartyKey() const { return static_cast<long>(kv::Val(TxtParty.Tag())); }

// Takes a snapshot of the form for the rules that need the whole bill. Row 0 is the heading, so
// grid row r becomes lines[r - 1], and callers index with row - 1. The blank entry row at the end
// is included as well.
sales::SalesBill frmSales165::LinesBill() const {
    sales::SalesBill b;
    b.head.docId = docId_;
    b.head.isNew = isNew_;
    b.head.status = status_;
    b.agQDefId = agQDefId_;
    b.head.docDate = dtpDate.Value();
    b.head.partyId = PartyKey();
    b.dcKey = static_cast<long>(kv::Val(TxtDcNo.Tag()));
    b.keys = keys_;
    for (int r = 1; r < Fg.Rows(); ++r) b.lines.push_back(LineAt(r));
    return b;
}

// Made afresh on each call, so a change of the trading box or of mrpPercent_ counts at once.
// Whoever depends on the party's percentage must set mrpPercent_ before calling this.
sales::LineRules frmSales165::LineRulesNow() const {
    return sales::RulesOf(settings_, chkTradingBill.Value() == vbChecked, mrpPercent_);
}

// Recalculates one row after column col has changed. The new value must already be in its cell,
// because the line is read from the grid and not passed in.
void frmSales165::CalcLine(int row, int col) {
    sales::SalesLine line = LineAt(row);
    try {
        sales::CalcLine(line, col, LineRulesNow());
    } catch (const std::exception& e) {
        MsgBox(std::string("(Calculating product values) ") + e.what(), vbInformation, "Information message");
    }
    // CalcWrites names the columns that follow from col, and no others are listed for writing.
    // This also runs after a failure has been shown, and the footer is totalled again in both
    // cases.
    PutLine(row, line, sales::CalcWrites(col, LineRulesNow()));
    CalcFooter();
}

// ---- keys -------------------------------------------------------------------------

void frmSales165::Fg_KeyPress(int& KeyAscii) {
    // Decides whether a key may start an edit in the current cell; setting KeyAscii to 0 swallows
    // it. The tests go from the state of the document to the state of the row, and the first that
    // fails ends the matter. Several compare column numbers, so renumbering a column changes what
    // the user must fill in first.
    const int row = Fg.Row(), col = Fg.Col();
    if (!document::Enables(docState, document::DocPart::LineEntry)) {
        KeyAscii = 0;
        return;
    }
    // Enter is dealt with before the column rules, so the user can still move on from a cell that
    // takes no typing.
    if (EnterInGrid(KeyAscii)) return;
    // The lines of a linked bill belong to their source document, so their product cannot be
    // replaced by typing.
    if (linked_ && (col == kPrdCode || col == kPrdName || col == kAmount)) {
        KeyAscii = 0;
        return;
    }
    // With the setting at 1 the password is asked when a key reaches a rate cell, and a refusal
    // drops that key.
    if (col == kRate && settings_.protectRate == 1 && !AskEditDelPassword(Ctx().intUserId)) {
        KeyAscii = 0;
        return;
    }
    // The hidden columns take no keys.
    if (Fg.Column(col).locked || Fg.ColWidth(col) == 0) {
        KeyAscii = 0;
        return;
    }
    // The columns to the right of the tax type, such as the tax rate and the remark, wait until
    // the row has a tax code.
    if (col > kTaxType && kv::Val(Fg.TextMatrix(row, kTaxCode)) <= 0) {
        MsgBox("Tax Type is not selected.", vbInformation, "Informative message...");
        KeyAscii = 0;
        return;
    }
    // The Tag of TxtDcNo holds the key of a found challan. While it is set, the product cells stay
    // closed, as the line stands for that challan.
    if ((col == kPrdCode || col == kPrdName) && kv::Val(TxtDcNo.Tag()) > 0) {
        KeyAscii = 0;
        return;
    }
    if (col > kPrdName && RowProduct(Fg, row) == 0) {
        MsgBox("Please select the product first.", vbInformation, "Validation message");
        KeyAscii = 0;
        return;
    }
    // Packages, packing and quantity come before the unit and stay open at zero quantity;
    // otherwise the quantity could never be entered.
    if (col >= kUnitName && kv::Val(Fg.TextMatrix(row, kQty)) == 0) {
        MsgBox("Quantity can not be zero.", vbExclamation, kValidation);
        KeyAscii = 0;
        return;
    }
    if (col >= kRemark && kv::Val(Fg.TextMatrix(row, kAmount)) == 0) {
        MsgBox("Amount can not be zero.", vbExclamation, kValidation);
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == '\'') KeyAscii = 0;
    // A key that gets this far edits a line, so intFootEdit returns to -1, the value
    // AfterLinkLines also sets before it recalculates the footer.
    intFootEdit = -1;
}

// ---- leaving cells and rows ---------------------------------------------------------

void frmSales165::Fg_Validate(bool& Cancel) {
    // The row is remembered even when it is not checked. The check applies only while the document
    // is being entered, so merely viewing a bill raises no stock questions.
    prevRow_ = Fg.Row();
    if (document::Entering(docState) && !ChkGridRow(prevRow_)) Cancel = true;
}

// Returns true when the row may be left. Rows outside the lines pass, and so does a row without a
// product, which lets the user leave the blank entry row. The test for a changed rate stands
// before the product test and applies whatever the stock setting is.
bool frmSales165::ChkGridRow(int row) {
    if (row < 1 || row >= Fg.Rows()) return true;
    const sales::SalesBill bill = LinesBill();
    // A reference into the local snapshot, valid as long as bill is. The range test above makes
    // the index good.
    const sales::SalesLine& line = bill.lines[static_cast<std::size_t>(row - 1)];
    if (sales::RateChangedWithoutRemark(bill, line)) {
        MsgBox("This invoice is linked, and you have changed the rate. Please enter the remarks.",
               vbInformation, kValidation);
        return false;
    }
    const long prd = line.prdId;
    if (prd == 0) return true;
    // Option 1 refuses a quantity above the stock, option 2 asks, and other values skip the stock
    // query altogether.
    const int option = settings_.negativeStock;
    if (option != 1 && option != 2) return true;
    auto& ctx = Ctx();
    const double stock = sales::StockFigure(ctx.cnTrn, ctx.intNewId, ctx.intOldId, bill, prd,
                                            static_cast<std::size_t>(row - 1));
    const double qty = line.qty;
    // Equal is enough: with a stock of 10, a quantity of 10 passes and 10.5 does not.
    if (stock >= qty) return true;
    const std::string text = sales::StockText(line.prdName, stock, qty);
    if (option == 1) {
        MsgBox(text, vbExclamation, "Stock Control Message");
        return false;
    }
    // No is the default button, so a hasty Enter does not issue more than the stock.
    return MsgBox(text + "\r\r" + "Do you want to issue more than balance stock?",
                  vbYesNo + vbQuestion + vbDefaultButton2, "Stock Contyrol Message") == vbYes;
}

// ---- cell checks ------------------------------------------------------------------

bool frmSales165::ChkQuantity(int row, double qty) {
    // Zero and negative quantities are refused without a message. The row must be a line row,
    // because the index row - 1 below is not checked here.
    if (qty <= 0) return false;
    // The grid still holds the old quantity at this point, so the tests below use qty, the new
    // one, and not line.qty.
    const sales::SalesBill bill = LinesBill();
    const sales::SalesLine& line = bill.lines[static_cast<std::size_t>(row - 1)];
    // A linked line is held to its pending quantity before the stock is looked at, and this
    // refusal does not depend on the stock option.
    if (sales::OverPending(bill, line, qty)) {
        MsgBox("Quantity can not more than balance quantity.", vbInformation, kValidation);
        return false;
    }
    const int option = settings_.negativeStock;
    if (option != 1 && option != 2) return true;
    auto& ctx = Ctx();
    const double stock = sales::StockFigure(ctx.cnTrn, ctx.intNewId, ctx.intOldId, bill, line.prdId,
                                            static_cast<std::size_t>(row - 1));
    if (qty <= stock) return true;
    const std::string text = sales::StockText("this product", stock, qty);
    if (option == 1) {
        MsgBox(text, vbExclamation, "Stock Control Message");
        return false;
    }
    return MsgBox(text + "\r\r" + "Do you want to issue more than balance stock?",
                  vbYesNo + vbQuestion + vbDefaultButton2, "Stock Contyrol Message") == vbYes;
}

// Judges the text of a cell and sets Cancel to refuse it. The product columns do more than check:
// they go through ChooseProduct, which fills the row, and CboPrd_Leave may also replace text. That
// is why WriteGridCell has nothing left to do for a product name.
void frmSales165::ChkGridCell(int col, int row, std::string& text, bool& Cancel) {
    const double v = kv::Val(text);
    auto& ctx = Ctx();
    try {
        switch (col) {
            case kPrdCode:
                Cancel = !GetPrdByCode(row, text);
                return;
            case kPrdName:
                // The list has lost the keys when it is left without Enter.
                Cancel = CboPrd.HasFocus() ? !CboPrd_Enter(row, text) : !CboPrd_Leave(row, text);
                return;
            case kNos:
            case kRate:
            case kAddRate:
            case kAddVal:
                // Text that reads as zero is refused here too, whereas the discount, cess and
                // packing columns below accept zero and refuse only negatives.
                Cancel = v <= 0;
                return;
            case kQty:
                Cancel = !ChkQuantity(row, v);
                return;
            case kDiscRate:
            case kDiscVal:
            case kECessRate:
            case kECessVal:
            case kHECessRate:
            case kHECessVal:
            case kPackFwd:
                Cancel = v < 0;
                return;
            case kPackName:
                // The name must be in the master, since WriteGridCell looks it up again to store
                // the key; 0 means not found.
                if (masters::FindPack(ctx.cnMst, text) == 0) {
                    MsgBox("Packing Method does not found in Packing Master", vbInformation, kValidation);
                    Cancel = true;
                }
                return;
            case kUnitName:
                if (masters::FindUnit(ctx.cnMst, text) == 0) {
                    MsgBox("The following Unit not found in master.\n" + text, vbInformation,
                           "Informative message");
                    Cancel = true;
                }
                return;
            default:
                return;
        }
    } catch (const std::exception& e) {
        // A failed lookup counts as a refused cell, so an unchecked value is not accepted. Columns
        // other than code and quantity share the last label.
        ShowLibraryInfoBox(col == kPrdCode ? "(Product) " : col == kQty ? "(In Quantity) " : "(In Rate) ", e);
        Cancel = true;
    }
}

// Stores a cell and whatever follows from it. Number columns end at the common write at the
// bottom, unless their case returns earlier; the new text goes in before CalcLine, which reads the
// row from the grid.
void frmSales165::WriteGridCell(int col, int row, const std::string& text) {
    auto& ctx = Ctx();
    const double v = kv::Val(text);
    // A cleared cell is handled apart from a typed zero. Columns not named in this branch, such as
    // kQty and kRate, keep their old value.
    if (text.empty()) {
        if (TakesZero(col)) {
            Fg.SetTextMatrix(row, col, "0.00");
            CalcLine(row, col);
        } else if (col == kRemark) {
            Fg.SetTextMatrix(row, col, "");
        } else if (col == kPrdCode || col == kPrdName) {
            Fg.SetTextMatrix(row, kPrdCode, "");
            Fg.SetTextMatrix(row, kPrdName, "");
            // Without the key RowProduct gives 0, and Fg_KeyPress then closes the columns to the
            // right of the name.
            if (col == kPrdName) Fg.SetTextMatrix(row, kPrdId, "");
            // Clearing the code removes the line, except on the last row, which is kept for entry.
            // With five rows in the grid, clearing row 2 passes the bounds 2 and 3, and row 4
            // stays out of it.
            if (col == kPrdCode && row < Fg.Rows() - 1) RemoveLines(row, Fg.Rows() - 2, Fg.Cols() - 1);
        } else if (col == kPackName || col == kUnitName || col == kTaxType) {
            Fg.SetTextMatrix(row, col, "");
            // The hidden key must go with the visible name, or the row would keep pointing at the
            // old record. A missing pack is stored as empty text, a missing unit or tax as 0.
            Fg.SetTextMatrix(row,
                             col == kPackName   ? kPackId
                             : col == kUnitName ? kUnitId
                                                : kTaxCode,
                             col == kPackName ? "" : "0");
        }
        return;
    }
    switch (col) {
        case kPrdCode:
        case kRemark:
            Fg.SetTextMatrix(row, col, text);
            return;
        case kPrdName:
            return;  // the product's defaults are in
        case kPackName:
            Fg.SetTextMatrix(row, col, text);
            Fg.SetTextMatrix(row, kPackId, KeyText(masters::FindPack(ctx.cnMst, text)));
            return;
        case kUnitName:
            Fg.SetTextMatrix(row, col, text);
            Fg.SetTextMatrix(row, kUnitId, KeyText(masters::FindUnit(ctx.cnMst, text)));
            return;
        case kTaxType:
            // Text and key both come from the combo, not from the text argument, so the two belong
            // to the same item. Without a selected item the code becomes 0, which Fg_KeyPress
            // takes as no tax type.
            Fg.SetTextMatrix(row, col, cmbPrdTax.Text());
            Fg.SetTextMatrix(
                row, kTaxCode,
                std::to_string(cmbPrdTax.ListIndex() >= 0 ? cmbPrdTax.ItemData(cmbPrdTax.ListIndex()) : 0));
            return;
        case kNos: {
            Fg.SetTextMatrix(row, col, kv::NumberToText(v));
            const long prd = RowProduct(Fg, row);
            sales::SalesLine line = LineAt(row);
            // LineAt has just read the new package count, so the quantity can be worked out from
            // it: 5 packages of 12 give 60.00. The quantity must then be in its cell before
            // CalcLine reads the row.
            sales::QtyFromPackages(line, sales::PrdFieldNumber(ctx.cnMst, prd, sales::kPackQtyField));
            // Fetched again for the current party and date, ahead of CalcLine, whose rules use
            // mrpPercent_.
            mrpPercent_ = sales::PartyMrpPercent(ctx.cnMst, ctx.intNewId, ctx.intLocId, PartyKey(),
                                                 dtpDate.Value(), settings_.mrpPercent);
            // Packages times their quantity, to two decimals.
            PutLine(row, line, std::vector<int>{kQty}, SalesLineFormats{.qty = 2});
            CalcLine(row, kQty);
            return;
        }
        case kQty:
            // The quantity keeps the decimals that were typed, so this case returns before the
            // two-decimal write at the end.
            Fg.SetTextMatrix(row, col, kv::NumberToText(v));
            CalcLine(row, col);
            return;
        case kAddVal: {
            const double q = kv::Val(Fg.TextMatrix(row, kQty));
            // Turns a typed total into a rate per unit: 50 on a quantity of 8 gives 6.25. At zero
            // quantity the old rate stays, which avoids dividing by zero.
            if (q != 0) Fg.SetTextMatrix(row, kAddRate, FormatDec(v / q, 2));
            break;
        }
        case kHECessVal: {
            const double duty = kv::Val(Fg.TextMatrix(row, kExVal));
            // The typed cess becomes a percentage of the excise value: 12 on a duty of 1200 gives
            // 1.00. Without duty the rate is left alone.
            if (duty != 0) Fg.SetTextMatrix(row, kHECessRate, FormatDec(v * 100 / duty, 2));
            break;
        }
        case kTaxVal: {
            double base = 0;
            // The tax is a percentage of packing, assessable value, excise and both cesses
            // together. With 50, 800, 100, 30 and 20 the base is 1000, so a tax of 125 gives
            // 12.50.
            for (int c : {kPackFwd, kAssVal, kExVal, kECessVal, kHECessVal})
                base += kv::Val(Fg.TextMatrix(row, c));
            // A zero base leaves the percentage as it was.
            if (base != 0) Fg.SetTextMatrix(row, kTaxRate, FormatDec(v * 100 / base, 2));
            break;
        }
        default:
            break;
    }
    // The common end for number columns. Any rate derived above is already in its cell, so
    // CalcLine sees the pair together.
    Fg.SetTextMatrix(row, col, FormatDec(v, 2));
    CalcLine(row, col);
}

// ---- products -----------------------------------------------------------------------

bool frmSales165::GetPrdByCode(int row, const std::string& typed) {
    auto& ctx = Ctx();
    const long prd = sales::FindPrdByCode(ctx.cnMst, ctx.intNewId, typed);
    if (prd <= 0) {
        MsgBox("There is no product with this code!", vbInformation, "Validation message");
        return false;
    }
    return ChooseProduct(row, static_cast<int>(sales::ProductWay::Code), prd, typed, true);
}

bool frmSales165::CboPrd_Enter(int row, const std::string& typed) {
    auto& ctx = Ctx();
    long prd = 0;
    bool added = false;
    // A list item picked as it stands is its product, whatever its text reads.
    const int picked = CboPrd.ListIndex();
    if (picked >= 0 && CboPrd.List(picked) == typed) prd = CboPrd.ItemData(picked);
    if (prd <= 0) {
        // Looked up by name first, because FindOrAddPrd alone would not tell an existing product
        // from one just added.
        const long before = sales::FindPrdByName(ctx.cnMst, ctx.intNewId, typed);
        prd = before > 0 ? before : static_cast<long>(FindOrAddPrd(typed, ctx.cnMst));
        added = before <= 0 && prd > 0;
    }
    if (prd <= 0) return false;
    const bool chosen = ChooseProduct(row, static_cast<int>(sales::ProductWay::NameEnter), prd, typed, true);
    // The list is refilled even when ChooseProduct refused the row, since the new product is in
    // the master either way.
    if (added) FillPrdCombo();
    return chosen;
}

// The milder path for leaving the list without Enter. It differs from CboPrd_Enter in two ways: no
// party is demanded, and a name that leads to no product does not hold the user in the cell.
bool frmSales165::CboPrd_Leave(int row, std::string& typed) {
    auto& ctx = Ctx();
    long prd = 0;
    const int picked = CboPrd.ListIndex();
    if (picked >= 0 && CboPrd.List(picked) == typed) prd = CboPrd.ItemData(picked);
    // A picked item counts as already known, which saves the lookup and keeps the list from being
    // refilled below.
    const long before = prd > 0 ? prd : sales::FindPrdByName(ctx.cnMst, ctx.intNewId, typed);
    if (prd <= 0) prd = before > 0 ? before : static_cast<long>(FindOrAddPrd(typed, ctx.cnMst));
    if (prd <= 0) {
        // Puts back the name the cell held before and lets the user go on.
        typed = Fg.TextMatrix(row, kPrdName);
        return true;
    }
    const bool chosen = ChooseProduct(row, static_cast<int>(sales::ProductWay::NameLeave), prd, typed, false);
    if (before <= 0) FillPrdCombo();
    // The row now shows the name ChooseProduct filled in, and the caller's text must agree with
    // it.
    if (chosen) typed = Fg.TextMatrix(row, kPrdName);
    return chosen;
}

// The common end of the three ways to pick a product, by code, by Enter and by leaving the list.
// It first applies the checks that can refuse the product, then fills the row and keeps a blank
// row at the end. A refusal returns false before a cell has been changed.
bool frmSales165::ChooseProduct(int row, int way, long prdId, const std::string& typed, bool askParty) {
    auto& ctx = Ctx();
    const long party = PartyKey();
    if (askParty && party <= 0) {
        MsgBox("Please select customer.", vbExclamation, "Controlling message");
        return false;
    }
    if (settings_.orderProductsOnly == 1 &&
        !sales::OnPartyOrder(ctx.cnTrn, ctx.intNewId, ctx.intOldId, prdId, party, dtpDate.Value())) {
        MsgBox(
            "This product is not present in Sales Order. As per your setting you can not make bill of a "
            "product which is not present in Sales Order.",
            vbCritical, "Controlling message");
        return false;
    }
    // Must come before LineRulesNow below, which takes the percentage from this member.
    mrpPercent_ = sales::PartyMrpPercent(ctx.cnMst, ctx.intNewId, ctx.intLocId, party, dtpDate.Value(),
                                         settings_.mrpPercent);
    sales::ProductChoice c;
    c.way = static_cast<sales::ProductWay>(way);
    c.prdId = prdId;
    c.typed = typed;
    c.partyId = party;
    c.date = dtpDate.Value();
    c.tell = ShowNotice;
    c.firstRow = row == 1;
    // On row 1 the cell does not hold the new product yet, so the key being chosen is passed
    // instead of the one in the grid.
    c.firstLinePrd = row == 1 ? prdId : RowProduct(Fg, 1);
    // Row 1 has only the heading above it, so it gets no rate from above.
    if (row > 1) c.addRateAbove = Fg.TextMatrix(row - 1, kAddRate);
    sales::SalesLine line = LineAt(row);
    std::vector<int> filled;
    const auto duty = sales::FillLineDefaults(line, c, settings_, LineRulesNow(), ctx.cnMst, ctx.cnTrn,
                                              ctx.intNewId, ctx.intOldId, &filled);
    // Only the columns FillLineDefaults reports as filled are listed, so other entries in the row
    // survive a change of product.
    PutLine(row, line, filled);
    if (duty) txtDutyRate.SetText(FormatDec(*duty, 2));
    CalcFooter();
    const int last = Fg.Rows() - 1;
    // As soon as the last row has a product, a further row is added for the next entry. If row 3
    // is the last, the count goes from 4 to 5.
    if (RowProduct(Fg, last) != 0) {
        Fg.SetRows(last + 2);
        Fg.SetTextMatrix(last + 1, kSrNo, std::to_string(row + 1));
    }
    return true;
}

// Each item carries the product key, which the two list handlers read back through ItemData. The
// list is cleared first, so after a failure it may be empty or incomplete, and names are then
// found by lookup instead.
void frmSales165::FillPrdCombo() {
    auto& ctx = Ctx();
    try {
        CboPrd.Clear();
        for (const masters::ProductRef& p : masters::Products(ctx.cnMst, ctx.intNewId))
            AddComboItem(CboPrd, p.name, p.id);
    } catch (const std::exception& e) {
        MsgBox(std::string("(Populating products) ") + e.what(), vbInformation, "Information message");
    }
}
