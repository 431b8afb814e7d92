// The line grid of the dispatch for processing: keys, the product, the two
// units' quantities, rate and amount, and the stock control of a line.
#include "document/core/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchEntry.h"
#include "stores/frmDCProcess.h"

using namespace ui;
using stores::DispatchLine;

namespace {

// Ties every grid column, hidden ones included, to a field of the line. ShowLine writes through
// this table and the frame gets it from LineTable, so a column missing here would not be filled.
// Note that colBase holds the pending field.
const LineColumns<DispatchLine> kProcessGridLines{
    {frmDCProcess::colSr, &DispatchLine::srNo},
    {frmDCProcess::colCode, &DispatchLine::prdCode},
    {frmDCProcess::colName, &DispatchLine::prdName},
    {frmDCProcess::colPacks, &DispatchLine::packs},
    {frmDCProcess::colMethod, &DispatchLine::packName},
    {frmDCProcess::colQty, &DispatchLine::qty},
    {frmDCProcess::colUnit, &DispatchLine::unitName},
    {frmDCProcess::colQty2, &DispatchLine::qty2},
    {frmDCProcess::colUnit2, &DispatchLine::unit2Name},
    {frmDCProcess::colRate, &DispatchLine::rate, 2},
    {frmDCProcess::colAmount, &DispatchLine::amount, 2},
    {frmDCProcess::colRemark, &DispatchLine::remark},
    {frmDCProcess::colPrdId, &DispatchLine::prdId},
    {frmDCProcess::colUnitId, &DispatchLine::unitId},
    {frmDCProcess::colPackId, &DispatchLine::packId},
    {frmDCProcess::colLnkNew1Id, &DispatchLine::lnkNew1Id},
    {frmDCProcess::colBase, &DispatchLine::pending},
    {frmDCProcess::colLoadedRate, &DispatchLine::loadedRate, 2},
    {frmDCProcess::colUnit2Id, &DispatchLine::unit2Id},
    {frmDCProcess::colConv, &DispatchLine::unitConv},
    {frmDCProcess::colDecimals, &DispatchLine::decimals},
    {frmDCProcess::colOpenedQty, &DispatchLine::openedQty},
};

// Decimals of 0 count as not set and give 2, so a line with 3 decimals shows 3 and a line with
// none shows 2.
long LineDec(const DispatchLine& l) { return l.decimals > 0 ? l.decimals : 2; }

}  // namespace

const LineColumns<DispatchLine>& frmDCProcess::LineTable() const { return kProcessGridLines; }

// The table fills the whole row first, then the quantities are written again with the line's own
// decimals, and zeros are blanked last. Run the other way round, the table would overwrite both. A
// quantity of 12.5 with 3 decimals ends as 12.500.
void frmDCProcess::ShowLine(int row, const DispatchLine& l) {
    kProcessGridLines.Show(Fg, row, l);
    const auto dec = static_cast<int>(LineDec(l));
    Fg.SetTextMatrix(row, colQty, FormatDec(l.qty, dec));
    Fg.SetTextMatrix(row, colQty2, FormatDec(l.qty2, dec));
    // Keys and figures a line has not got stay empty.
    Fg.SetTextMatrix(row, colOpenedQty, l.openedQty != 0 ? FormatDec(l.openedQty, dec) : "");
    if (l.lnkNew1Id == 0) Fg.SetTextMatrix(row, colLnkNew1Id, "");
    if (l.pending == 0) Fg.SetTextMatrix(row, colBase, "");
    if (l.packId == 0) Fg.SetTextMatrix(row, colPackId, "");
    if (l.packs == 0) Fg.SetTextMatrix(row, colPacks, "");
}

document::Check frmDCProcess::CheckLine(const DispatchLine& l) const {
    return stores::CheckProcessLine(l, Linked());
}

// ---- quantities, rate and amount ---------------------------------------------------------

bool frmDCProcess::PutQuantity(int row, std::string& text) {
    // Takes a typed first quantity: the stock check comes first, then the rules of the line, and
    // the grid is written only when both agree. Text that is not a number above 0 is turned down
    // without a message.
    const double qty = kv::Val(text);
    if (!(qty > 0)) return false;
    // This is a copy of the row, so a refusal below leaves the grid as it was.
    DispatchLine l = Line(row);
    document::Check refusal;
    try {
        // The opening stock is not issued from the store, so no stock is asked for. For a
        // dispatch, a stock figure that cannot be read refuses the quantity.
        if (!IsVendorStock()) {
            dblStockQty = StockLeft(row, l.prdId, true);
            refusal = stores::CheckTypedIssue(switches_, dblStockQty, qty, AskQuestion);
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return false;
    }
    if (!refusal) refusal = stores::PutProcessQty(l, qty, Linked());
    if (refusal) {
        // A refusal may come without text; it still refuses, but shows no box.
        if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
        return false;
    }
    ShowLine(row, l);
    ShowNet();
    // The caller gets back the cell as formatted, so a typed 7 returns as 7.00 at two decimals.
    text = Fg.TextMatrix(row, colQty);
    return true;
}

bool frmDCProcess::PutConvQuantity(int row, std::string& text) {
    const double qty2 = kv::Val(text);
    if (!(qty2 > 0)) return false;
    DispatchLine l = Line(row);
    const auto dec = static_cast<int>(LineDec(l));
    // A factor of 0 asks nothing: the typed quantity stands alone.
    const bool convert =
        l.unitConv != 0 && MsgBox("Do you want to convert first quantity as per conversion factor " +
                                      kv::NumberToText(l.unitConv) + " ?",
                                  vbYesNo + vbQuestion, "Confirmation question") == vbYes;
    document::Check refusal;
    try {
        // Only a conversion changes the first quantity, so only then is stock checked, and against
        // the converted figure: 30 at a factor of 2.5 checks 12. The division never meets a factor
        // of 0, because convert is false for it.
        if (convert && !IsVendorStock())
            refusal = stores::CheckConvertedIssue(switches_, StockLeft(row, l.prdId, true), qty2 / l.unitConv,
                                                  AskQuestion);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return false;
    }
    // Runs only when the stock check let the conversion through, so a refused conversion never
    // reaches the line's figures.
    if (!refusal) refusal = stores::PutProcessQty2(l, qty2, convert, Linked());
    // A refused conversion keeps the new second quantity; the first stays.
    Fg.SetTextMatrix(row, colQty2, FormatDec(qty2, dec));
    if (refusal) {
        if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
        return false;
    }
    ShowLine(row, l);
    ShowNet();
    text = Fg.TextMatrix(row, colQty2);
    return true;
}

// Rate and amount share one path, and only the rate is measured against intRateReq. Both cells are
// written whichever was typed, because the line's rules may change the other one. A refusal shows
// no message here; the caller sees only false.
bool frmDCProcess::PutRateOrAmount(int row, int col, std::string& text) {
    DispatchLine l = Line(row);
    const double value = kv::Val(text);
    const auto refusal =
        col == colRate ? stores::PutProcessRate(l, value, intRateReq) : stores::PutProcessAmount(l, value);
    if (refusal) return false;
    Fg.SetTextMatrix(row, colRate, FormatDec(l.rate, 2));
    Fg.SetTextMatrix(row, colAmount, FormatDec(l.amount, 2));
    text = Fg.TextMatrix(row, col);
    ShowNet();
    return true;
}

// ---- before the save -----------------------------------------------------------------------

bool frmDCProcess::CheckStockBeforeSave() {
    // PutQuantity sees one line at a time as it is typed. This check takes the whole dispatch as
    // it stands at the save, with the same switches and the same way of asking the user.
    return PassesStockCheck(
        [this] { return stores::CheckProcessStock(Files(), Scope(), Doc(), switches_, AskQuestion); });
}
