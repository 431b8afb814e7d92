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

const LineColumns<ReceiptLine> kLines{
    {F::colSr, &ReceiptLine::srNo},
    {F::colCode, &ReceiptLine::prdCode},
    {F::colName, &ReceiptLine::prdName},
    {F::colChlQty, &ReceiptLine::chlQty},
    {F::colUnit, &ReceiptLine::unitName},
    {F::colRecQty, &ReceiptLine::recQty},
    {F::colRejQty, &ReceiptLine::rejQty},
    {F::colAccQty, &ReceiptLine::accQty},
    {F::colConvQty, &ReceiptLine::convQty},
    {F::colUnit2, &ReceiptLine::unit2Name},
    {F::colUnitId, &ReceiptLine::unitId},
    {F::colPrdId, &ReceiptLine::prdId},
    {F::colLnkNew1Id, &ReceiptLine::lnkNew1Id},
    {F::colPending, &ReceiptLine::pending},
    {F::colDecimals, &ReceiptLine::decimals},
    {F::colUnit2Id, &ReceiptLine::unit2Id},
    {F::colFactor, &ReceiptLine::unitConv},
};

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

std::string Id(long key) { return key > 0 ? std::to_string(key) : std::string(); }

}  // namespace

frmGRNReturn::frmGRNReturn()
    : ProcessWindow("frmGRNReturn", ReturnSetup(), "Informative message",
                    {colCode, colName, colPrdId, colDecimals, colUnit, colUnitId, colChlQty, colRecQty,
                     colRejQty, colAccQty}) {
    SetLayout(
        layout::Column({NumberRow(), PaperRows(), layout::Fill(Fg),
                        layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}), ButtonRow({})}));
}

// ---- the lines -----------------------------------------------------------------------

ReceiptLine frmGRNReturn::Line(int row) const { return kLines.Read(Fg, row); }

std::vector<ReceiptLine> frmGRNReturn::Lines() const { return kLines.ReadLines(Fg); }

void frmGRNReturn::ShowLine(int row, const ReceiptLine& l) {
    for (auto [col, qty] :
         {std::pair{colChlQty, l.chlQty}, std::pair{colRecQty, l.recQty}, std::pair{colRejQty, l.rejQty},
          std::pair{colAccQty, l.accQty}, std::pair{colConvQty, l.convQty}})
        Fg.SetTextMatrix(row, col, FormatDec(qty, l.decimals));
    Fg.SetTextMatrix(row, colLnkNew1Id, Id(l.lnkNew1Id));
    Fg.SetTextMatrix(row, colPending, l.pending != 0 ? FormatDec(l.pending, l.decimals) : "");
    Fg.SetTextMatrix(row, colUnit2Id, std::to_string(l.unit2Id));
}

void frmGRNReturn::ShowLines(const std::vector<ReceiptLine>& lines) {
    Fg.CancelEdit();
    kLines.ShowLines(Fg, lines);
    for (int row = 1; row <= static_cast<int>(lines.size()); ++row) ShowLine(row, lines[row - 1]);
    Fg.SetTextMatrix(LastRow(), colSr, std::to_string(LastRow()));
}

ReceiptLine frmGRNReturn::DrawnLine(long prdId, double pending, long lnkNew1Id) const {
    ReceiptLine l = stores::LinkedLine(Files().cnMst, prdId, pending, 0, 0, lnkNew1Id);
    l.amount = 0;
    stores::TakeSecondUnit(Files().cnMst, l);
    return l;
}

void frmGRNReturn::LineRemoved(int row) {
    if (!HasProduct(row)) return;
    ReceiptLine l = Line(row);
    stores::RecalcConverted(l);
    Fg.SetTextMatrix(row, colConvQty, FormatDec(l.convQty, l.decimals));
}

// ---- keys and cells ------------------------------------------------------------------

void frmGRNReturn::PutProduct(int row, const masters::ProductRef& p) {
    ReceiptLine l = Line(row);
    l.prdId = p.id;
    l.decimals = stores::QtyDecimals(p.ext1);
    // By code as by name: the second unit comes with the product.
    stores::TakeSecondUnit(Files().cnMst, l);
    ProcessWindow::PutProduct(row, p);
    Fg.SetTextMatrix(row, colUnit2Id, std::to_string(l.unit2Id));
    Fg.SetTextMatrix(row, colFactor, NumberCell(l.unitConv, -1));
    Fg.SetTextMatrix(row, colUnit2, l.unit2Name);
    Fg.SetTextMatrix(row, colConvQty, FormatDec(l.convQty, l.decimals));
}

bool frmGRNReturn::PutCell(int row, int col, double value, std::string& text) {
    ReceiptLine l = Line(row);
    document::Check refusal;
    if (const auto q = QtyColOf(col)) {
        refusal = stores::PutReturnQty(l, *q, value);
    } else if (col == colConvQty) {
        // Without a factor there is nothing to ask.
        const bool convert = value > 0 && l.unitConv != 0 &&
                             MsgBox(stores::ConvertQuestion(l.unitConv), vbYesNo + vbQuestion,
                                    "Confirmation question") == vbYes;
        refusal = stores::PutConvertedQty(l, value, convert);
    }
    if (refusal) {
        if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
        text = Fg.TextMatrix(row, col);
        return false;
    }
    ShowLine(row, l);
    if (col == colConvQty) {
        text = FormatDec(l.convQty, 2);
        Fg.SetTextMatrix(row, col, text);
        return true;
    }
    text = Fg.TextMatrix(row, col);
    return true;
}

bool frmGRNReturn::CommitCell(int row, int col, std::string& text) {
    switch (col) {
        case colCode:
            return PutProductCode(row, text);
        case colChlQty:
        case colRecQty:
        case colRejQty:
        case colAccQty:
        case colConvQty:
            // An emptied editor runs the check as 0 and leaves the cell to it.
            return PutCell(row, col, kv::Val(text), text);
        default:
            return true;
    }
}
