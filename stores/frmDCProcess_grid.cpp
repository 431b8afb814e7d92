// The line grid of the dispatch for processing: keys, the product, the two
// units' quantities, rate and amount, and the stock control of a line.
#include "docs/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchEntry.h"
#include "stores/frmDCProcess.h"

using namespace ui;
using stores::DispatchLine;

namespace {

const ProductEntryCols kProcessGridEntry{.code = frmDCProcess::colCode,
                                         .prdId = frmDCProcess::colPrdId,
                                         .unitId = frmDCProcess::colUnitId,
                                         .unitName = frmDCProcess::colUnit,
                                         .qty = frmDCProcess::colQty,
                                         .rate = frmDCProcess::colRate,
                                         .amount = frmDCProcess::colAmount,
                                         .unit2Id = frmDCProcess::colUnit2Id,
                                         .unitConv = frmDCProcess::colConv,
                                         .unit2Name = frmDCProcess::colUnit2,
                                         .decimals = frmDCProcess::colDecimals,
                                         .qty2 = frmDCProcess::colQty2};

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

long LineDec(const DispatchLine& l) { return l.decimals > 0 ? l.decimals : 2; }

}  // namespace

DispatchLine frmDCProcess::Line(int row) const { return kProcessGridLines.Read(Fg, row); }

std::vector<DispatchLine> frmDCProcess::Lines() const { return kProcessGridLines.ReadLines(Fg); }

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

void frmDCProcess::ShowLines(const std::vector<DispatchLine>& lines) {
    Fg.CancelEdit();
    kProcessGridLines.ShowLines(Fg, lines);
    for (int row = 1; row <= static_cast<int>(lines.size()); ++row) ShowLine(row, lines[row - 1]);
    Fg.SetTextMatrix(LastRow(), colSr, std::to_string(LastRow()));
    ShowNet();
}

void frmDCProcess::ShowNet() {
    dblTotal = 0;
    for (int row = 1; row < Fg.Rows(); ++row) dblTotal += kv::Val(Fg.TextMatrix(row, colAmount));
    LblNet.SetCaption(FormatDec(dblTotal, 2));
}

// ---- keys ------------------------------------------------------------------------------

bool frmDCProcess::RefuseKeyOn(int col, int keyAscii) {
    if (keyAscii == vbKeyReturn) return false;
    // A bill's lines stay its inputs.
    if (BomChosen() && (col == colCode || col == colName)) return true;
    if (!blnLinked) return false;
    if (col == colCode || col == colName || col == colAmount) return true;
    if (col == colRate) return !AskEditDelPassword(Ctx().intUserId);
    return false;
}

bool frmDCProcess::RefuseEditOn(int row, int col) {
    const char* refusal = nullptr;
    if (col >= colPacks && !HasProduct(row))
        refusal = "Please select the product first.";
    else if (col >= colUnit && !(kv::Val(Fg.TextMatrix(row, colQty)) > 0))
        refusal = "Quantity can not be zero.";
    if (!refusal) return false;
    MsgBox(refusal, vbInformation, "Validation message");
    return true;
}

bool frmDCProcess::CheckGridRow(int row) {
    if (row < 1 || row >= Fg.Rows()) return true;
    return Passes(*this, stores::CheckProcessLine(Line(row), Linked()));
}

// ---- the product -------------------------------------------------------------------------

void frmDCProcess::EmptyProduct(int row) {
    if (row != LastRow()) {
        RemoveRow(row);
        ShowNet();
        return;
    }
    for (int col : {colCode, colName, colPrdId}) Fg.SetTextMatrix(row, col, "");
}

bool frmDCProcess::PutProductCode(int row, const std::string& text) {
    if (text.empty()) {
        EmptyProduct(row);
        return true;
    }
    const auto p = masters::FindProductByCode(Files().cnMst, Scope().newId, text);
    if (!p) {
        MsgBox("There is no product with this code!", vbInformation, "Validation message");
        return false;
    }
    // By code only the product and its unit: the second unit comes with the name list.
    lngPrdId = p->id;
    Fg.SetTextMatrix(row, colPrdId, std::to_string(p->id));
    Fg.SetTextMatrix(row, colName, p->name);
    Fg.SetTextMatrix(row, colUnitId, std::to_string(p->unitId));
    Fg.SetTextMatrix(row, colUnit, p->unitName);
    AddTrailingRow();
    return true;
}

void frmDCProcess::PutProductByName(int row, const std::string& name) {
    const auto p = masters::FindProductByName(Files().cnMst, Scope().newId, name);
    if (!p) return;
    lngPrdId = p->id;
    const kv::Date date = dtpDate.Value();
    const double rate = stores::ProposedRate(Files(), Scope(), date, p->id,
                                             static_cast<long>(kv::Val(TxtParty.Tag())), 0, false);
    Fg.SetTextMatrix(row, colName, name);
    FillProductLine(Fg, row, kProcessGridEntry, Files(), Scope(), date, *p, rate);
    ShowNet();
    AddTrailingRow();
}

// ---- quantities, rate and amount ---------------------------------------------------------

double frmDCProcess::StockFor(int row, long prdId) const {
    // The earlier lines of the product have taken their share; the dispatch's
    // own saved issue is back in stock.
    double earlier = 0;
    for (int r = 1; r < row && r < Fg.Rows(); ++r)
        if (static_cast<long>(kv::Val(Fg.TextMatrix(r, colPrdId))) == prdId)
            earlier += kv::Val(Fg.TextMatrix(r, colQty));
    stores::Dispatch d;
    d.head.docDate = dtpDate.Value();
    d.sf1Id = shown_.sf1Id;
    return kv::Val(FormatDec(stores::DispatchStock(Files(), Scope(), d, prdId, earlier), 0));
}

bool frmDCProcess::PutQuantity(int row, std::string& text) {
    const double qty = kv::Val(text);
    if (!(qty > 0)) return false;
    DispatchLine l = Line(row);
    docs::Check refusal;
    try {
        if (!IsVendorStock()) {
            dblStockQty = StockFor(row, l.prdId);
            refusal = stores::CheckTypedIssue(switches_, dblStockQty, qty, AskQuestion);
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return false;
    }
    if (!refusal) refusal = stores::PutProcessQty(l, qty, Linked());
    if (refusal) {
        if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
        return false;
    }
    ShowLine(row, l);
    ShowNet();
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
    docs::Check refusal;
    try {
        if (convert && !IsVendorStock())
            refusal = stores::CheckConvertedIssue(switches_, StockFor(row, l.prdId), qty2 / l.unitConv,
                                                  AskQuestion);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return false;
    }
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
    docs::Check refusal;
    try {
        refusal = stores::CheckProcessStock(Files(), Scope(), Doc(), switches_, AskQuestion);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return false;
    }
    if (!refusal) return true;
    if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
    if (refusal->line >= 1 && refusal->line < Fg.Rows()) {
        Fg.SetRow(refusal->line);
        Fg.SetCol(colQty);
        Fg.SetCellBackColor(0xFFFFC0);  // light cyan
    }
    return false;
}
