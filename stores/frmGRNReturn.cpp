/*
 * Runs the line grid of the receipt for goods back from processing, where every line also carries
 * a quantity in a second unit. Choosing a product or drawing a line from a link fetches the second
 * unit and its factor, which hidden columns keep with the row. PutValue works on a copy of the
 * line, lets the quantity rules change or refuse it, and redraws the whole line on success. There
 * are no rate or amount columns here.
 */
#include "stores/frmGRNReturn.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/LineColumns.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "stores/ProcessReceipt.h"

using namespace ui;
using stores::ReceiptLine;
using F = frmGRNReturn;

namespace {

ProcessWindow::ProductCols ReturnCols() {
    return ProcessWindow::ProductCols::Of<F>(
        {F::colChlQty, F::colRecQty, F::colRejQty, F::colAccQty, F::colConvQty});
}

// The factor and the second unit's id are part of the table, so Line(row) returns them and an edit
// can convert without a new lookup.
const LineColumns<ReceiptLine> kLines{ReturnCols().Fields({
    {F::colConvQty, &ReceiptLine::convQty},
    {F::colUnit2, &ReceiptLine::unit2Name},
    {F::colPending, &ReceiptLine::pending},
    {F::colUnit2Id, &ReceiptLine::unit2Id},
    {F::colFactor, &ReceiptLine::unitConv},
})};

StockDocSetup ReturnSetup() {
    return {
        .caption = "Returnable GRN",
        .kinds = {stores::kGrnProcessReturn},
        .closeDefault = vbDefaultButton2,
        .gridFormat =
            "Sr.|Prod.Code              |Product Name                                                        "
            "|Chl_Qty     |Unit        |>Qty Received|>Qty Rejected|>Qty Accepted|>Qty Converted"
            "|Unit       |   |   |   |   |  |   |  ",
        //            0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16
        .colKinds = {0, 0, 2, 1, 2, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3},
        .lastCol = F::colConvQty,
        .backToFirstAfter = F::colAccQty,
        .firstHiddenCol = F::colUnitId,
        .prdListCol = F::colName,
        .unitListCol = F::colUnit,
        .prdKeyCol = F::colPrdId};
}

// Gives an empty cell for a key of 0 or below, so an unlinked line shows no number.
std::string Id(long key) { return key > 0 ? std::to_string(key) : std::string(); }

}  // namespace

frmGRNReturn::frmGRNReturn()
    : ProcessWindow("frmGRNReturn", ReturnSetup(), "Informative message", ReturnCols()) {
    SetLayout(
        layout::Column({NumberRow(), PaperRows(), layout::Fill(Fg),
                        layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}), ButtonRow({})}));
}

// ---- the lines -----------------------------------------------------------------------

const LineColumns<ReceiptLine>& frmGRNReturn::LineTable() const { return kLines; }

void frmGRNReturn::ShowLine(int row, const ReceiptLine& l) {
    ShowQuantities(row, l);
    Fg.SetTextMatrix(row, colConvQty, FormatDec(l.convQty, l.decimals));
    Fg.SetTextMatrix(row, colLnkNew1Id, Id(l.lnkNew1Id));
    Fg.SetTextMatrix(row, colPending, l.pending != 0 ? FormatDec(l.pending, l.decimals) : "");
    Fg.SetTextMatrix(row, colUnit2Id, std::to_string(l.unit2Id));
}

// The pending quantity goes in as the line's quantity, with rate and document quantity 0. The
// second unit is fetched last because it needs the product already set on the line.
ReceiptLine frmGRNReturn::DrawnLine(long prdId, double pending, long lnkNew1Id) const {
    ReceiptLine l = stores::LinkedLine(Files().cnMst, prdId, pending, 0, 0, lnkNew1Id);
    l.amount = 0;
    stores::TakeSecondUnit(Files().cnMst, l);
    return l;
}

void frmGRNReturn::LineRemoved(int row) {
    // A row without a product has nothing to convert. Otherwise only the converted cell is
    // rewritten, from the quantities the row holds.
    if (!HasProduct(row)) return;
    ReceiptLine l = Line(row);
    stores::RecalcConverted(l);
    Fg.SetTextMatrix(row, colConvQty, FormatDec(l.convQty, l.decimals));
}

// ---- keys and cells ------------------------------------------------------------------

void frmGRNReturn::PutProduct(int row, const masters::ProductRef& p) {
    // The row still holds the old product at this point, so the new id and decimals are set on the
    // copy by hand before the second unit is looked up.
    ReceiptLine l = Line(row);
    l.prdId = p.id;
    l.decimals = stores::QtyDecimals(p.ext1);
    // By code as by name: the second unit comes with the product.
    stores::TakeSecondUnit(Files().cnMst, l);
    // The base fills the product's own cells first; the second-unit cells follow, so its writes
    // cannot replace them.
    ProcessWindow::PutProduct(row, p);
    Fg.SetTextMatrix(row, colUnit2Id, std::to_string(l.unit2Id));
    Fg.SetTextMatrix(row, colFactor, NumberCell(l.unitConv, -1));
    Fg.SetTextMatrix(row, colUnit2, l.unit2Name);
    Fg.SetTextMatrix(row, colConvQty, FormatDec(l.convQty, l.decimals));
}

// An emptied editor runs the check as 0 and leaves the cell to it.
bool frmGRNReturn::PutValue(int row, int col, std::string& text) {
    const double value = kv::Val(text);
    ReceiptLine l = Line(row);
    document::Check refusal;
    if (const auto q = QtyColOf(col)) {
        refusal = stores::PutReturnQty(l, *q, value);
    } else if (col == colConvQty) {
        // Without a factor there is nothing to ask.
        const bool convert = value > 0 && l.unitConv != 0 &&
                             MsgBox(stores::ConvertQuestion(l.unitConv), vbYesNo + vbQuestion,
                                    "Confirmation question") == vbYes;
        // convert is true only after a Yes; a value of 0 or less, or a factor of 0, reaches the
        // rule as false without a question.
        refusal = stores::PutConvertedQty(l, value, convert);
    }
    // On a refusal the editor gets the cell's old text back, and the row is not redrawn.
    if (Refused(refusal)) {
        text = Fg.TextMatrix(row, col);
        return false;
    }
    ShowLine(row, l);
    // ShowLine has just drawn this cell with the product's decimals; it is overwritten at two, so
    // 12.5 on a three-decimal product reads 12.50 after an edit.
    if (col == colConvQty) {
        text = FormatDec(l.convQty, 2);
        Fg.SetTextMatrix(row, col, text);
        return true;
    }
    text = Fg.TextMatrix(row, col);
    return true;
}
