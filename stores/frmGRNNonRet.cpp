/*
 * Runs the line grid and header block of the non-returnable goods receipt on top of ProcessWindow.
 * The constructor passes the grid's setup and column roles to the base, which calls back into the
 * overrides here. Key and edit refusals come before a value is typed; PutValue then applies the
 * value to a copy of the line, and the grid is written only if the rules accept it. ShowLine draws
 * a whole line with fixed decimals, while ShowFigures refreshes the figures after an edit. Rules()
 * and strDocStts decide which of these steps are open.
 */
#include "stores/frmGRNNonRet.h"

#include "document/core/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/LineColumns.h"
#include "rules/LinkSteps.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"

using namespace ui;
using stores::ReceiptLine;
using F = frmGRNNonRet;

namespace {

const char* const kCaption = "Non Returnable GRN";

// Both the field table kLines and the constructor build on these roles, so a column moved here
// changes reading, drawing and editing together.
ProcessWindow::ProductCols NonRetCols() {
    ProcessWindow::ProductCols c = ProcessWindow::ProductCols::Of<F>(
        {F::colChlQty, F::colRecQty, F::colRejQty, F::colAccQty, F::colRate, F::colAmount},
        {F::colPOQty, F::colSecQty});
    c.method = F::colMethod;
    c.packId = F::colPackId;
    c.packages = F::colPack;
    return c;
}

// The pending, saved accepted and pack id values live in columns behind the visible ones, so a
// line read back from the grid still carries them.
const LineColumns<ReceiptLine> kLines{NonRetCols().Fields({
    {F::colPack, &ReceiptLine::packs},
    {F::colMethod, &ReceiptLine::packName},
    {F::colPOQty, &ReceiptLine::poQty},
    {F::colSecQty, &ReceiptLine::secQty},
    {F::colRemark, &ReceiptLine::remark},
    {F::colRate, &ReceiptLine::rate, 2},
    {F::colAmount, &ReceiptLine::amount, 2},
    {F::colQCBy, &ReceiptLine::qcBy},
    {F::colQCRemark, &ReceiptLine::qcRemark},
    {F::colPending, &ReceiptLine::pending},
    {F::colSavedAcc, &ReceiptLine::savedAcc},
    {F::colPackId, &ReceiptLine::packId},
})};

std::string Plain(double v) { return NumberCell(v, -1); }

// The colKinds entries go by position and must follow the column enum: 24 entries for columns 0 to
// 23. For example, the 2s at positions 2, 4 and 7 fall on colName, colMethod and colUnit, the
// three list columns named below, and the 3s start at 17, which is colUnitId, the first hidden
// column.
StockDocSetup GrnSetup() {
    return {
        .caption = kCaption,
        .kinds = {stores::kGrnNonReturnable, stores::kGrnRejection},
        .gridFormat =
            "Sr.|Prod.Code              |Product Name                                                        "
            "|Pack     |Method                 |>PO Qty           |Chl_Qty     |Unit        "
            "|>Qty Received |>Qty Rejected |>Qty Accepted|Qty Second       |Remarks     "
            "|>Rate           |>Amount         |>QC By   |>Remarks   | | | |",
        //            0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23
        .colKinds = {0, 0, 2, 1, 2, 1, 1, 2, 1, 1, 1, 1, 0, 1, 1, 0, 0, 3, 3, 3, 3, 3, 3, 3},
        .lastCol = F::colQCRemark,
        .backToFirstAfter = F::colAccQty,
        .firstHiddenCol = F::colUnitId,
        .prdListCol = F::colName,
        .unitListCol = F::colUnit,
        .packListCol = F::colMethod,
        .rateCol = F::colRate,
        .prdKeyCol = F::colPrdId};
}

}  // namespace

// Each of the four bill controls takes the tab index lblOrderNo has at that moment, which is read
// again on every pass of the loop.
frmGRNNonRet::frmGRNNonRet()
    : ProcessWindow("frmGRNNonRet", GrnSetup(), "Informative message", NonRetCols()) {
    // The supplier's bill comes before the papers, in tab order too.
    for (Control* c : {static_cast<Control*>(&lblBillNo), static_cast<Control*>(&txtBillNo),
                       static_cast<Control*>(&lblBillDate), static_cast<Control*>(&DTPBillDate)})
        c->SetTabIndex(lblOrderNo.TabIndex());
    txtBillNo.GotFocus = [this] { SelectAllText(txtBillNo); };
    SetHeaderFields({&txtBillNo, &DTPBillDate});
    SetPrintLike({&cmdDocAdjRpt});
    cmdDocAdjRpt.Click = [this] { DocAdjRpt_Click(); };
    SetLayout(layout::Column(
        {NumberRow(),
         layout::Row({layout::Field(lblBillNo, txtBillNo), layout::Field(lblBillDate, DTPBillDate),
                      layout::Field(lblOrderNo, TxtOrderNo), layout::Field(lblOrderDate, DTPOrderDate)}),
         layout::Row({layout::Field(lblDCNo, txtDCNo), layout::Field(lblDCDate, dtpDCDate),
                      layout::Field(lblLRNo, txtLRNo), layout::Field(lblLRDate, DTPLRDate)}),
         layout::Row({layout::Field(lblVehNo, txtVehNo), layout::Field(lblTnpt, txtTnpt)}), layout::Fill(Fg),
         layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}), ButtonRow({&cmdDocAdjRpt})}));
}

// ---- the kind ----------------------------------------------------------------------

void frmGRNNonRet::ReadKindSettings() {
    ProcessWindow::ReadKindSettings();
    // Rate and amount are switched together, since a visible amount divided by the quantity would
    // give the rate away.
    for (int c : {colRate, colAmount}) ShowColumn(c, Rules().RateColumns());
}

// ---- the receipt and the window ------------------------------------------------------

void frmGRNNonRet::TakeBlock(stores::Receipt& r) const {
    r.billNo = txtBillNo.Text();
    r.billDate = DTPBillDate.Value();
}

void frmGRNNonRet::ShowBlock(const stores::Receipt& r) {
    txtBillNo.SetText(r.billNo);
    // An unset bill date is not pushed into the picker, which keeps the date it has.
    if (r.billDate != kv::Date{}) DTPBillDate.SetValue(r.billDate);
}

// ShowFigures must run first: it writes the amount unformatted, and the lines after it replace
// that with two decimals. A link id or pending quantity of 0 is shown as an empty cell.
void frmGRNNonRet::ShowLine(int row, const ReceiptLine& l) {
    ShowFigures(row, l);
    Fg.SetTextMatrix(row, colPOQty, FormatDec(l.poQty, l.decimals));
    Fg.SetTextMatrix(row, colAmount, FormatDec(l.amount, 2));
    Fg.SetTextMatrix(row, colSavedAcc, FormatDec(l.savedAcc, l.decimals));
    if (l.lnkNew1Id == 0) Fg.SetTextMatrix(row, colLnkNew1Id, "");
    if (l.pending == 0) Fg.SetTextMatrix(row, colPending, "");
}

// ---- the line grid -----------------------------------------------------------------

const LineColumns<ReceiptLine>& frmGRNNonRet::LineTable() const { return kLines; }

void frmGRNNonRet::ShowFigures(int row, const ReceiptLine& l) {
    ShowQuantities(row, l);
    Fg.SetTextMatrix(row, colSecQty, Plain(l.secQty));
    Fg.SetTextMatrix(row, colAmount, Plain(l.amount));
}

bool frmGRNNonRet::RefuseAnyKey() {
    // Status "2" is let through even under the link-only rule, because such a document can still
    // be opened for a change of its rates.
    if (!Rules().linkOnly || strDocStts == "2") return false;
    MsgBox(
        "As per link definition settings this document should be made from link only. Please click button "
        "'Load from link'",
        vbInformation, "Control message");
    return true;
}

bool frmGRNNonRet::RefuseKeyOn(int col, int keyAscii) {
    // Enter and Tab pass, so the user can still move across the quality columns when their values
    // are reserved for QC.
    if (!Rules().qcSystem || keyAscii == vbKeyReturn || keyAscii == vbKeyTab) return false;
    if (col != colRejQty && col != colAccQty && col != colQCBy && col != colQCRemark) return false;
    MsgBox("This value will be entered by QC", vbInformation, "Information Message");
    return true;
}

bool frmGRNNonRet::RefuseEditOn(int row, int col) {
    if (ProcessWindow::RefuseEditOn(row, col)) return true;
    // Without the QC system, the columns from colSecQty rightwards stay closed until the accepted
    // quantity is above 0. With it the test is skipped, as the accepted quantity is not typed
    // here.
    if (Rules().qcSystem || col < colSecQty || kv::Val(Fg.TextMatrix(row, colAccQty)) > 0) return false;
    MsgBox("Quantity Accepted can not be zero.", vbInformation, "Validation message");
    return true;
}

void frmGRNNonRet::ProductByCode(int row, const masters::ProductRef& p) {
    // Typed by code: the bare rate of the newest order line.
    const double rate = stores::OrderRate(Files(), Scope(), p.id);
    // The cell shows the rate at two decimals, but the amount uses the full rate: 10 accepted at
    // 12.345 gives 123.45. With nothing accepted yet the amount is 0.
    Fg.SetTextMatrix(row, colRate, FormatDec(rate, 2));
    Fg.SetTextMatrix(row, colAmount, Plain(kv::Val(Fg.TextMatrix(row, colAccQty)) * rate));
}

void frmGRNNonRet::ProductByName(int row, const masters::ProductRef& p) {
    // Chosen by name: the landed rate of the newest order line.
    const double rate = stores::LandedOrderRate(Files(), Scope(), p.id);
    // Unlike a product typed by code, the landed rate is written without rounding to two decimals;
    // only a zero rate gets the fixed text.
    Fg.SetTextMatrix(row, colRate, rate == 0 ? "0.00" : Plain(rate));
    Fg.SetTextMatrix(row, colAmount, Plain(kv::Val(Fg.TextMatrix(row, colAccQty)) * rate));
}

// An emptied editor leaves the line as it was.
bool frmGRNNonRet::PutValue(int row, int col, std::string& text) {
    if (text.empty()) return true;
    // The rules below change this copy, not the grid, so a refused value leaves the row's other
    // cells untouched.
    ReceiptLine l = Line(row);
    const double value = kv::Val(text);
    document::Check refusal;
    if (const auto q = QtyColOf(col)) {
        // The split into units is read only for the quantities it governs.
        const bool split = *q == stores::QtyCol::Rejected || *q == stores::QtyCol::Accepted;
        refusal = PutNoteQty(l, *q, value, strDocStts == "2",
                             split ? stores::UnitConvOf(Files().cnMst, l.prdId) : 0);
    } else if (col == colRate) {
        refusal = stores::PutRate(l, value, Rules().qcSystem);
    } else if (col == colAmount) {
        refusal = stores::PutAmount(l, value, Rules().qcSystem);
    }
    // Nothing has been written to the grid up to here; returning false turns the typed value down.
    if (Refused(refusal)) return false;
    // Rate and amount depend on each other, so an edit of one also rewrites the other from the
    // line. Under the QC system the partner cell is left as it is.
    if (col == colRate) {
        text = FormatDec(l.rate, 2);
        if (!Rules().qcSystem) Fg.SetTextMatrix(row, colAmount, FormatDec(l.amount, 2));
        return true;
    }
    if (col == colAmount) {
        text = FormatDec(l.amount, 2);
        if (!Rules().qcSystem) Fg.SetTextMatrix(row, colRate, FormatDec(l.rate, 2));
        return true;
    }
    // One quantity can change others, so all figures are redrawn. The editor's text is then read
    // back from the cell, or the raw typed text would differ from what was drawn.
    ShowFigures(row, l);
    text = Fg.TextMatrix(row, col);
    return true;
}
