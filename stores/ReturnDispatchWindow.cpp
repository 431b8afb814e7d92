#include "stores/ReturnDispatchWindow.h"

#include "docs/RefusalBox.h"
#include "links/frmPrdOrdSel.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "rules/LinkSteps.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchEntry.h"
#include "stores/DispatchPicker.h"

using namespace ui;
using stores::DispatchLine;
using RDW = ReturnDispatchWindow;

namespace {

constexpr const char* kReturnCaption = "GDN - Process & Return";
constexpr const char* kRejectionCaption = "REJECTION GOODS DISPATCH NOTE";

// The rejection keeps no source line: its grid ends before that column.
#define RETURN_GRID_COLUMNS                                                                     \
    {RDW::colSr, &DispatchLine::srNo}, {RDW::colCode, &DispatchLine::prdCode},                  \
        {RDW::colName, &DispatchLine::prdName}, {RDW::colPacks, &DispatchLine::packs},          \
        {RDW::colMethod, &DispatchLine::packName}, {RDW::colQty, &DispatchLine::qty},           \
        {RDW::colUnit, &DispatchLine::unitName}, {RDW::colRate, &DispatchLine::rate, 2},        \
        {RDW::colAmount, &DispatchLine::amount, 2}, {RDW::colRemark, &DispatchLine::remark},    \
        {RDW::colPrdId, &DispatchLine::prdId}, {RDW::colUnitId, &DispatchLine::unitId},         \
        {RDW::colPackId, &DispatchLine::packId}, {RDW::colLnkNew1Id, &DispatchLine::lnkNew1Id}, \
        {RDW::colPending, &DispatchLine::pending}, {                                            \
        RDW::colLoadedRate, &DispatchLine::loadedRate, 2                                        \
    }
const LineColumns<DispatchLine> kRejectionLines{RETURN_GRID_COLUMNS};
const LineColumns<DispatchLine> kProcessReturnLines{RETURN_GRID_COLUMNS,
                                                    {RDW::colSrcLine, &DispatchLine::lnkSPDetId}};
#undef RETURN_GRID_COLUMNS

const ProductEntryCols kReturnEntry{.code = RDW::colCode,
                                    .prdId = RDW::colPrdId,
                                    .unitId = RDW::colUnitId,
                                    .unitName = RDW::colUnit,
                                    .qty = RDW::colQty,
                                    .rate = RDW::colRate,
                                    .amount = RDW::colAmount};

// A heading padded with blanks to its width in characters.
std::string ReturnHeading(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

StockDocSetup ReturnDispatchSetup(int docId) {
    const bool rejection = docId == stores::kRejection;
    std::string format = "Sr.|" + ReturnHeading("Prod.Code", 25) + "|" + ReturnHeading("Product Name", 98) +
                         "|Pack Nos|" + ReturnHeading("Pack Method", 20) + "|" + ReturnHeading(">Qty", 18) +
                         "|" + ReturnHeading("Units", 18) + "|" + ReturnHeading(">Rate", 26) + "|" +
                         ReturnHeading(">Amount", 27) + "|" + ReturnHeading("Remark", 23) +
                         "|   |   |   |   |   |   ";
    //                     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16
    std::vector<int> kinds{3, 0, 2, 1, 2, 1, 2, 1, 1, 0, 3, 3, 3, 3, 3, 3, 3};
    if (rejection)
        kinds.pop_back();
    else
        format += "|";
    return {.caption = rejection ? kRejectionCaption : kReturnCaption,
            .kinds = {docId},
            .word = "DC",
            .searchTitle = "Search DC",
            .newQuestion = "Do you want to add new delivery challan?",
            .closeDefault = vbDefaultButton2,
            .partyGroup = 4,
            // The rejection starts from today and never takes the working date.
            .workDateWhenIdle = !rejection,
            .numberKeys = "",
            .gridFormat = format,
            .colKinds = kinds,
            // Enter on the last column shown goes back to the code of the same row.
            .lastCol = rejection ? RDW::colRemark : RDW::colUnit,
            .backToFirstAfter = RDW::colRemark,
            .firstHiddenCol = RDW::colPrdId,
            .prdListCol = RDW::colName,
            .unitListCol = RDW::colUnit,
            .packListCol = RDW::colMethod,
            .rateCol = RDW::colRate,
            .prdKeyCol = RDW::colPrdId,
            .left = 10,
            .top = 0,
            .width = 11910,
            .height = 6870};
}

}  // namespace

ReturnDispatchWindow::ReturnDispatchWindow(std::string formName, int docId)
    : DispatchWindow(std::move(formName), ReturnDispatchSetup(docId)) {
    const bool rejection = docId == stores::kRejection;
    for (TextBox* t : {&TxtOrderNo, &txtLRNo, &txtVehNo}) t->SetMaxLength(20);
    txtTnpt.SetMaxLength(50);
    for (TextBox* t : {&TxtOrderNo, &txtInvNo, &txtDCNo, &txtLRNo, &txtVehNo, &txtTnpt, &txtRmk})
        t->GotFocus = [t] { SelectAllText(*t); };
    CboType.GotFocus = [this] { CboType.SetDroppedDown(true); };
    LblNet.SetTag("val");
    lblType.SetVisible(rejection);
    CboType.SetVisible(rejection);
    if (rejection) {
        lblOrdNo.SetCaption("RCIA No");
        lblOrdDt.SetCaption("RCIA Date");
        lblInvNo.SetCaption("INV/57F4 No");
        lblInvDt.SetCaption("Invoice Date");
        lblDCNo.SetCaption("DC No");
        lblDCDt.SetCaption("DC Date");
    }
    SetHeaderFields({&CboType, &TxtOrderNo, &DTPOrderDate, &txtInvNo, &DtpInvDate, &txtDCNo, &DTPDCDate,
                     &txtLRNo, &DTPLRDate, &txtVehNo, &txtTnpt, &txtRmk});
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    // Rate and amount serve the checks only; the process return shows the source line instead of the remark.
    for (int c = colRate; c < Fg.Cols(); ++c) {
        if (rejection && c == colRemark) continue;
        const int width = c == colSrcLine ? -1 : 0;
        Fg.Column(c).width = width;
        Fg.SetColWidth(c, width);
    }
    // Enter never leaves the row; a known unit moves on to the code (the
    // rejection: to its remark).
    const int last = rejection ? colRemark : colUnit;
    Fg.Column(last).nextRow = false;
    Fg.Column(last).next = colCode;
    Fg.Column(colUnit).nextAfterEdit = rejection ? colRemark : colCode;
    SetLayout(layout::Column(
        {NumberRow(), layout::Row({layout::Field(lblType, CboType)}),
         layout::Row({layout::Field(lblOrdNo, TxtOrderNo), layout::Field(lblOrdDt, DTPOrderDate),
                      layout::Field(lblInvNo, txtInvNo), layout::Field(lblInvDt, DtpInvDate)}),
         layout::Row({layout::Field(lblDCNo, txtDCNo), layout::Field(lblDCDt, DTPDCDate),
                      layout::Field(lblLRNo, txtLRNo), layout::Field(lblLRDt, DTPLRDate)}),
         layout::Row({layout::Field(lblVehNo, txtVehNo), layout::Field(lblTnpt, txtTnpt)}), layout::Fill(Fg),
         layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}),
         layout::Row({layout::Field(lblNet, LblNet)}), ButtonRow({})}));
}

// ---- the kind ----------------------------------------------------------------------

std::string ReturnDispatchWindow::Caption0() const {
    return IsRejection() ? kRejectionCaption : kReturnCaption;
}

void ReturnDispatchWindow::ReadKindSettings() {
    SetCaption(Caption0());
    switches_ = stores::ReadSwitches(Files(), Ctx().cnSys, Scope());
    // The rejection reads no option: it always refuses above stock.
    intNegStock = IsRejection() ? 0 : static_cast<int>(kv::Val(switches_.negStock));
    blnHeaderRequired =
        IsDocValid(static_cast<std::int16_t>(Scope().newId), "1", static_cast<std::int16_t>(intDocId));
}

void ReturnDispatchWindow::FillLists() {
    CboType.Clear();
    if (IsRejection())
        for (const char* type : {"BO", "SC"}) CboType.AddItem(type);
    StockDocWindow::FillLists();
}

std::string ReturnDispatchWindow::ProposedPrefix() const {
    return stores::ProposedPrefix(Files(), Scope(), intDocId);
}

long ReturnDispatchWindow::NextNumber(std::string_view prefix) const {
    return stores::NextDispatchNo(Files(), Scope(), intDocId, prefix);
}

long ReturnDispatchWindow::FindNumber(std::string_view prefix, long docNo) const {
    return stores::FindDispatch(Files(), Scope(), intDocId, prefix, docNo);
}

bool ReturnDispatchWindow::RefuseNewNumber(std::string_view prefix, long docNo) {
    if (!stores::NumberInOtherKind(Files(), Scope(), intDocId, prefix, docNo)) return false;
    MsgBox("This number is found in other document with common series.", vbInformation,
           "Informative message");
    return true;
}

std::vector<series::SeriesRow> ReturnDispatchWindow::SeriesRows(std::string_view prefix) const {
    return stores::DispatchSeries(Files(), Scope(), intDocId, prefix);
}

void ReturnDispatchWindow::ForgetShown() {
    shown_ = {};
    ForgetLink();
    SetCaption(Caption0());
    lngPrdId = 0;
    dblTotal = 0;
    LblNet.SetCaption("");
}

// ---- the note and the window ---------------------------------------------------------

stores::Dispatch ReturnDispatchWindow::Doc() const {
    stores::Dispatch d;
    d.head = {.docId = intDocId,
              .key = lngTrnId,
              .isNew = CurrentState() == State::Adding,
              .docPref = TxtDocPrefix.Text(),
              .docNo = static_cast<long>(kv::Val(txtDocNo.Text())),
              .docDate = dtpDate.Value(),
              .partyId = static_cast<long>(kv::Val(TxtParty.Tag())),
              .status = strDocStts};
    d.partyCode = TxtParty.Text();
    d.orderNo = TxtOrderNo.Text();
    d.orderDate = DTPOrderDate.Value();
    d.invNo = txtInvNo.Text();
    d.invDate = DtpInvDate.Value();
    d.dcNo = txtDCNo.Text();
    d.dcDate = DTPDCDate.Value();
    d.lrNo = txtLRNo.Text();
    d.lrDate = DTPLRDate.Value();
    d.vehNo = txtVehNo.Text();
    d.transport = txtTnpt.Text();
    d.remark = txtRmk.Text();
    // The type chosen is kept by its code; none leaves the empty time.
    const std::string type = CboType.Text();
    d.issTime = type == "BO" ? "1" : type == "SC" ? "2" : "00:00";
    d.lines = IsRejection() ? kRejectionLines.ReadLines(Fg) : kProcessReturnLines.ReadLines(Fg);
    d.extras = Extras();
    d.sf1Id = shown_.sf1Id;
    d.mdlDefMId = shown_.mdlDefMId;
    d.lnkTrn1Id = shown_.lnkTrn1Id;
    d.agQDefId = d.head.isNew ? lngAgQDefId : shown_.agQDefId;
    return d;
}

void ReturnDispatchWindow::ShowDoc(const stores::Dispatch& d) {
    Showing(d.head.key, d.head.docPref, d.head.docNo);
    TxtDocPrefix.SetText(d.head.docPref);
    txtDocNo.SetText(std::to_string(d.head.docNo));
    auto date = [](DatePicker& picker, const kv::Date& day) {
        if (day != kv::Date{}) picker.SetValue(day);
    };
    date(dtpDate, d.head.docDate);
    TxtParty.SetText(d.partyCode);
    TxtParty.SetTag(std::to_string(d.head.partyId));
    SetComboValue(CboParty, d.head.partyId, "");
    TxtOrderNo.SetText(d.orderNo);
    date(DTPOrderDate, d.orderDate);
    txtInvNo.SetText(d.invNo);
    date(DtpInvDate, d.invDate);
    txtDCNo.SetText(d.dcNo);
    date(DTPDCDate, d.dcDate);
    txtLRNo.SetText(d.lrNo);
    date(DTPLRDate, d.lrDate);
    txtVehNo.SetText(d.vehNo);
    txtTnpt.SetText(d.transport);
    txtRmk.SetText(d.remark);
    if (IsRejection()) {
        if (d.issTime == "1") CboType.SetText("BO");
        if (d.issTime == "2") CboType.SetText("SC");
    }
    strDocStts = d.head.status;
    blnLinked = Linked();
    // The two kinds space their saved captions differently.
    SetCaption(blnLinked ? Caption0() + (IsRejection() ? "   (Linked)" : " (Linked)") : Caption0());
    ShowLines(d.lines);
    ShowExtras(d.extras);
    shown_ = d;
}

bool ReturnDispatchWindow::LoadDoc(long key) {
    const auto d = stores::LoadDispatch(Files(), Scope(), key);
    if (!d) return false;
    ShowDoc(*d);
    return true;
}

// ---- the line grid -----------------------------------------------------------------

DispatchLine ReturnDispatchWindow::Line(int row) const {
    return IsRejection() ? kRejectionLines.Read(Fg, row) : kProcessReturnLines.Read(Fg, row);
}

void ReturnDispatchWindow::ShowLines(const std::vector<DispatchLine>& lines) {
    Fg.CancelEdit();
    if (IsRejection())
        kRejectionLines.ShowLines(Fg, lines);
    else
        kProcessReturnLines.ShowLines(Fg, lines);
    for (int row = 1; row <= static_cast<int>(lines.size()); ++row) {
        const DispatchLine& l = lines[row - 1];
        if (l.packs == 0) Fg.SetTextMatrix(row, colPacks, "");
        if (l.packId == 0) Fg.SetTextMatrix(row, colPackId, "");
        if (l.lnkNew1Id == 0) Fg.SetTextMatrix(row, colLnkNew1Id, "");
        if (l.pending == 0) Fg.SetTextMatrix(row, colPending, "");
        if (!IsRejection() && l.lnkSPDetId == 0) Fg.SetTextMatrix(row, colSrcLine, "");
    }
    Fg.SetTextMatrix(LastRow(), colSr, std::to_string(LastRow()));
    ShowNet();
}

void ReturnDispatchWindow::ShowNet() {
    dblTotal = 0;
    for (int row = 1; row < Fg.Rows(); ++row) dblTotal += kv::Val(Fg.TextMatrix(row, colAmount));
    LblNet.SetCaption(FormatDec(dblTotal, 0));
}

bool ReturnDispatchWindow::RefuseKeyOn(int col, int keyAscii) {
    if (!blnLinked || keyAscii == vbKeyReturn) return false;
    if (col == colCode || col == colName || col == colAmount) return true;
    if (col == colRate) return !AskEditDelPassword(Ctx().intUserId);
    return false;
}

bool ReturnDispatchWindow::RefuseEditOn(int row, int col) {
    const char* refusal = nullptr;
    if (col >= colPacks && !HasProduct(row))
        refusal = "Please select the product first.";
    else if (col > colQty && !(kv::Val(Fg.TextMatrix(row, colQty)) > 0))
        refusal = "Quantity can not be zero.";
    if (!refusal) return false;
    MsgBox(refusal, vbInformation, "Validation message");
    return true;
}

bool ReturnDispatchWindow::CheckGridRow(int row) {
    if (row < 1 || row >= Fg.Rows()) return true;
    return Passes(*this, stores::CheckReturnLine(Line(row), Linked()));
}

void ReturnDispatchWindow::EmptyProduct(int row) {
    if (row != LastRow()) {
        RemoveRow(row);
        ShowNet();
        return;
    }
    for (int col : {colCode, colName, colPrdId}) Fg.SetTextMatrix(row, col, "");
}

bool ReturnDispatchWindow::PutProductCode(int row, const std::string& text) {
    if (text.empty()) {
        EmptyProduct(row);
        return true;
    }
    const auto p = masters::FindProductByCode(Files().cnMst, Scope().newId, text);
    if (!p) {
        MsgBox("There is no product with this code!", vbInformation, "Validation message");
        return false;
    }
    // By code the product and its unit only; quantity and rate come with the name list.
    lngPrdId = p->id;
    Fg.SetTextMatrix(row, colPrdId, std::to_string(p->id));
    Fg.SetTextMatrix(row, colName, p->name);
    Fg.SetTextMatrix(row, colUnitId, std::to_string(p->unitId));
    Fg.SetTextMatrix(row, colUnit, p->unitName);
    AddTrailingRow();
    return true;
}

void ReturnDispatchWindow::PutProductByName(int row, const std::string& name) {
    const auto p = masters::FindProductByName(Files().cnMst, Scope().newId, name);
    if (!p) return;
    lngPrdId = p->id;
    const kv::Date date = dtpDate.Value();
    const double rate = stores::ProposedRate(Files(), Scope(), date, p->id,
                                             static_cast<long>(kv::Val(TxtParty.Tag())), 0, false);
    Fg.SetTextMatrix(row, colName, name);
    FillProductLine(Fg, row, kReturnEntry, Files(), Scope(), date, *p, rate);
    ShowNet();
    AddTrailingRow();
}

bool ReturnDispatchWindow::PutQuantity(int row, std::string& text) {
    const double qty = kv::Val(text);
    if (!(qty > 0)) return false;
    DispatchLine l = Line(row);
    docs::Check refusal;
    try {
        if (stores::ReturnReadsStock(intDocId, switches_)) {
            // The earlier lines of the product have taken their share; the
            // note's own saved issue is back in stock.
            double earlier = 0;
            for (int r = 1; r < row && r < Fg.Rows(); ++r)
                if (static_cast<long>(kv::Val(Fg.TextMatrix(r, colPrdId))) == l.prdId)
                    earlier += kv::Val(Fg.TextMatrix(r, colQty));
            stores::Dispatch d;
            d.head.docDate = dtpDate.Value();
            d.sf1Id = shown_.sf1Id;
            dblStockQty = kv::Val(FormatDec(stores::DispatchStock(Files(), Scope(), d, l.prdId, earlier), 0));
        }
        refusal = stores::PutReturnQty(l, intDocId, switches_, dblStockQty, qty, Linked(), AskQuestion);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return false;
    }
    if (refusal) {
        if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
        return false;
    }
    Fg.SetTextMatrix(row, colAmount, FormatDec(l.amount, 2));
    ShowNet();
    text = kv::NumberToText(qty);
    return true;
}

bool ReturnDispatchWindow::PutRateOrAmount(int row, int col, std::string& text) {
    DispatchLine l = Line(row);
    const double value = kv::Val(text);
    const auto refusal =
        col == colRate ? stores::PutDispatchRate(l, value) : stores::PutDispatchAmount(l, value);
    if (refusal) return false;
    Fg.SetTextMatrix(row, colRate, FormatDec(l.rate, 2));
    Fg.SetTextMatrix(row, colAmount, FormatDec(l.amount, 2));
    text = Fg.TextMatrix(row, col);
    ShowNet();
    return true;
}

bool ReturnDispatchWindow::CommitCell(int row, int col, std::string& text) {
    if (text.empty()) {
        // An emptied editor empties the code's line, the pack count or the
        // remark; a figure stays as it was.
        if (col == colCode) return PutProductCode(row, text);
        if (col != colPacks && col != colRemark) text = Fg.TextMatrix(row, col);
        return true;
    }
    switch (col) {
        case colCode:
            return PutProductCode(row, text);
        case colPacks:
            text = kv::NumberToText(kv::Val(text));
            return true;
        case colQty:
            return PutQuantity(row, text);
        case colRate:
        case colAmount:
            return PutRateOrAmount(row, col, text);
        default:
            return true;
    }
}

bool ReturnDispatchWindow::CheckListText(int row, int col, const std::string& text) {
    return text.empty() || StockDocWindow::CheckListText(row, col, text);
}

void ReturnDispatchWindow::WriteListText(int row, int col, const std::string& text) {
    switch (col) {
        case colName:
            if (text.empty())
                EmptyProduct(row);
            else
                PutProductByName(row, text);
            return;
        case colUnit:
            PutUnit(row, colUnit, colUnitId, text);
            return;
        case colMethod:
            PutPack(row, colMethod, colPackId, text);
            return;
    }
}

void ReturnDispatchWindow::ShowGrid(ProgressBar&) {
    const stores::DrawnLines drawn = stores::LinesFromPicked(
        Files(), Ctx().cnDatSet, Scope(), intDocId, dtpDate.Value(),
        static_cast<long>(kv::Val(TxtParty.Tag())), 0, stores::PickedLines(Get<frmPrdOrdSel>("frmPrdOrdSel")),
        {},
        [](const std::exception& e) { ShowLibraryInfoBox("(Displaying body) ", e, "Informative message"); });
    if (!drawn.lines.empty()) blnLinesFromLink = blnLinked = true;
    ShowLines(drawn.lines);
    const stores::DrawnRefs& refs = drawn.refs;
    stores::ShowRef(TxtOrderNo, &DTPOrderDate, refs.orderNo, refs.orderDate);
    stores::ShowRef(txtInvNo, &DtpInvDate, refs.invNo, refs.invDate);
    stores::ShowRef(txtDCNo, &DTPDCDate, refs.dcNo, refs.dcDate);
    stores::ShowRef(txtLRNo, &DTPLRDate, refs.lrNo, refs.lrDate);
    stores::ShowRef(txtVehNo, nullptr, refs.vehNo);
    stores::ShowRef(txtTnpt, nullptr, refs.transport);
}
