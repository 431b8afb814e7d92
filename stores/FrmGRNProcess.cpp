/*
 * Runs the entry window for material received to be processed. An edit reads the row into a
 * ReceiptLine, lets a store rule change that copy, and writes the whole line back so that
 * dependent cells agree. A bill of material works on the document instead: Bom_Click and
 * Qty_Validate take a copy, have its lines worked out, and show them again. The grid and the tags
 * of the header boxes are the working storage between events, so a value that must outlast an edit
 * needs a column or a tag.
 */
#include "stores/FrmGRNProcess.h"

#include "links/LinkReportWindows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using stores::ReceiptLine;
using F = FrmGRNProcess;

namespace {

ProcessWindow::ProductCols ProcessCols() {
    return ProcessWindow::ProductCols::Of<F>(
        {F::colChlQty, F::colRecQty, F::colRejQty, F::colAccQty, F::colRate, F::colAmount},
        {F::colRetQty, F::colRetRate});
}

// Reading a row fills the struct from these columns. The bill quantity and the return product's id
// are listed for that reason although their columns are hidden: without them each edit would lose
// the values.
const LineColumns<ReceiptLine> kLines{ProcessCols().Fields({
    {F::colRate, &ReceiptLine::rate, 2},
    {F::colAmount, &ReceiptLine::amount, 2},
    {F::colRetName, &ReceiptLine::retName},
    {F::colRetQty, &ReceiptLine::qtyPrd2},
    {F::colRetRate, &ReceiptLine::ratePrd2},
    {F::colBomQty, &ReceiptLine::bomQty},
    {F::colRetId, &ReceiptLine::prdId2},
})};

// Headings and colKinds go by column position, so a new enum member needs an entry in both. Kind 2
// stands at 2, 4 and 10, the product, unit and return lists named below; kind 3 begins at 13, the
// first hidden column.
StockDocSetup ProcessSetup() {
    return {
        .caption = "GRN For Process",
        .kinds = {stores::kGrnForProcess},
        .closeDefault = vbDefaultButton2,
        .gridFormat =
            "Sr.|Prod.Code              |Product Name                                                        "
            "|Chl_Qty     |Unit        |>Qty Received|>Qty Rejected|>Qty Accepted|>Rate          "
            "|>Amount              |Product to return                      |Qty          |Rate         "
            "|   |   |   |   |  |   ",
        //            0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18
        .colKinds = {0, 0, 2, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 3, 3, 3, 3, 3, 3},
        .lastCol = F::colAmount,
        .firstHiddenCol = F::colUnitId,
        .prdListCol = F::colName,
        .unitListCol = F::colUnit,
        .otherPrdListCol = F::colRetName,
        .prdKeyCol = F::colPrdId,
        .height = 7170};
}

// Enter walks to the last column, then on to the next line.
void LastColumn(FlexGrid& fg, int col, bool last) {
    // Clearing matters as much as setting. ReadKindSettings calls this for the accepted quantity
    // and the amount with opposite flags, so just one of the two carries the jump to the next
    // line's code.
    GridColumn& c = fg.Column(col);
    c.next = last ? F::colCode : -1;
    c.nextRow = last;
    c.nextAfterEdit = last ? col : -1;
}

// No key is written as empty text, which reads back as 0, so "none" survives the trip through a
// cell or tag.
std::string Id(long key) { return key > 0 ? std::to_string(key) : std::string(); }

}  // namespace

FrmGRNProcess::FrmGRNProcess()
    : ProcessWindow("FrmGRNProcess", ProcessSetup(), "INformation message", ProcessCols()) {
    // Both boxes carry an id in their tag. Typing over the text would leave the name and the id
    // pointing at different things.
    TxtBomNo.SetLocked(true);
    TxtProduct.SetLocked(true);
    TxtQty.GotFocus = [this] { SelectAllText(TxtQty); };
    // A key set to 0 is dropped. The minus sign is code 45, just below the range, so it cannot be
    // typed; backspace and Enter pass so that editing and moving on still work.
    TxtQty.KeyPress = [](int& KeyAscii) {
        if (!(KeyAscii >= 46 && KeyAscii <= 57) && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
            KeyAscii = 0;
    };
    TxtQty.Validate = [this](bool& Cancel) { Qty_Validate(Cancel); };
    CmdBOM.Click = [this] { Bom_Click(); };
    cmdDocAdj.Click = [this] { DocAdj_Click(); };
    SetHeaderFields({&CmdBOM, &TxtQty});
    SetPrintLike({&cmdDocAdj});
    SetLayout(
        layout::Column({NumberRow(), PaperRows(),
                        layout::Row({layout::Field(lblBom, TxtBomNo), layout::Item(CmdBOM),
                                     layout::Item(TxtProduct), layout::Field(lblQty, TxtQty)}),
                        layout::Fill(Fg), layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}),
                        ButtonRow({&cmdDocAdj})}));
}

void FrmGRNProcess::Form_KeyPress(int& KeyAscii) {
    // Enter on the name of an empty line leaves the grid: the lines are done.
    if (KeyAscii == vbKeyReturn && Form::ActiveControl() == &Fg && Fg.Col() == colName &&
        !HasProduct(Fg.Row())) {
        // Enter is cancelled and Tab sent in its place, and the early return keeps the base
        // handler from acting on the key as well.
        KeyAscii = 0;
        SendKey(vbKeyTab);
        return;
    }
    StockDocWindow::Form_KeyPress(KeyAscii);
}

// The base runs first so that the choices made here stand. Mode 1 shows the bill's boxes, mode 2
// the return columns, and other modes neither. With rates off, Enter has to turn to the next line
// at the accepted quantity, or it would walk into hidden columns.
void FrmGRNProcess::ReadKindSettings() {
    ProcessWindow::ReadKindSettings();
    intProcMode = Rules().ProcMode();
    const bool rates = Rules().RateColumns();
    intLastCol = rates ? static_cast<int>(colAmount) : static_cast<int>(colAccQty);
    for (int c : {colRate, colAmount}) ShowColumn(c, rates);
    for (int c : {colRetName, colRetQty, colRetRate}) ShowColumn(c, intProcMode == 2);
    LastColumn(Fg, colAccQty, !rates);
    LastColumn(Fg, colAmount, rates);
    // The list type is spelled out because the pointers are of different control classes, from
    // which a bare brace list cannot deduce one type.
    for (Control* c :
         std::initializer_list<Control*>{&lblBom, &TxtBomNo, &CmdBOM, &TxtProduct, &lblQty, &TxtQty})
        c->SetVisible(intProcMode == 1);
}

// ---- the lines -----------------------------------------------------------------------

const LineColumns<ReceiptLine>& FrmGRNProcess::LineTable() const { return kLines; }

// A link's balance travels through the grid in colBomQty: DrawnLine puts 30 there and this gives
// it back as pending 30.
ReceiptLine FrmGRNProcess::Line(int row) const {
    ReceiptLine l = kLines.Read(Fg, row);
    // A drawn line's column holds its balance instead of the bill's quantity.
    if (l.lnkNew1Id > 0) l.pending = l.bomQty;
    return l;
}

void FrmGRNProcess::ShowLine(int row, const ReceiptLine& l) {
    ShowQuantities(row, l);
    Fg.SetTextMatrix(row, colRate, FormatDec(l.rate, 2));
    Fg.SetTextMatrix(row, colAmount, FormatDec(l.amount, 2));
    // A return cell is blanked only when there is neither a return product nor a figure.
    Fg.SetTextMatrix(row, colRetQty, l.prdId2 > 0 || l.qtyPrd2 != 0 ? NumberCell(l.qtyPrd2, -1) : "");
    Fg.SetTextMatrix(row, colRetRate, l.prdId2 > 0 || l.ratePrd2 != 0 ? NumberCell(l.ratePrd2, -1) : "");
    Fg.SetTextMatrix(row, colRetId, Id(l.prdId2));
    Fg.SetTextMatrix(row, colLnkNew1Id, Id(l.lnkNew1Id));
    Fg.SetTextMatrix(row, colBomQty, l.bomQty != 0 ? FormatDec(l.bomQty, l.decimals) : "");
}

// Rate and offered quantity go in as 0, so a drawn line starts without a price, while its challan,
// received and accepted quantities start at the balance.
ReceiptLine FrmGRNProcess::DrawnLine(long prdId, double pending, long lnkNew1Id) const {
    ReceiptLine l = stores::LinkedLine(Files().cnMst, prdId, pending, 0, 0, lnkNew1Id);
    l.bomQty = pending;
    l.amount = 0;
    return l;
}

// ---- the bill of material --------------------------------------------------------------

bool FrmGRNProcess::BomChosen() const { return kv::Val(TxtBomNo.Tag()) > 0; }

// The tags hold what the texts cannot: the ids, the output's decimals and refQty. That last one is
// the output quantity the lines' bomQty belongs to, so a receipt saved for 50 with a line of 20
// reopens as refQty 50 and bomQty 20.
void FrmGRNProcess::TakeBlock(stores::Receipt& r) const {
    r.bomId = static_cast<long>(kv::Val(TxtBomNo.Tag()));
    r.bomNo = TxtBomNo.Text();
    r.outputPrdId = static_cast<long>(kv::Val(TxtProduct.Tag()));
    r.outputName = TxtProduct.Text();
    r.outputDecimals = static_cast<long>(kv::Val(lblQty.Tag()));
    r.outputQty = kv::Val(TxtQty.Text());
    r.refQty = kv::Val(TxtQty.Tag());
}

void FrmGRNProcess::ShowBlock(const stores::Receipt& r) {
    TxtBomNo.SetText(r.bomNo);
    TxtBomNo.SetTag(Id(r.bomId));
    TxtProduct.SetText(r.outputName);
    TxtProduct.SetTag(Id(r.outputPrdId));
    lblQty.SetTag(std::to_string(r.outputDecimals));
    // With a bill chosen a zero quantity is shown as a figure; without one the box stays empty.
    const bool qty = r.bomId > 0 || r.outputQty != 0;
    TxtQty.SetText(qty ? FormatDec(r.outputQty, r.outputDecimals) : "");
    TxtQty.SetTag(r.bomId > 0 ? FormatDec(r.refQty, r.outputDecimals) : "");
}

void FrmGRNProcess::Bom_Click() {
    // The search hands its choice back through the shared context. Clearing it first keeps an
    // earlier id from being taken when the search is closed without a choice.
    Ctx().lngSelId = 0;
    GetForm("frmSearchBOM").Show(vbModal);
    const long bomId = Ctx().lngSelId;
    if (bomId < 1) return;
    // The bill is taken into a copy, so a failure leaves the window as it was.
    stores::Receipt r = Doc();
    try {
        if (!stores::TakeBom(Files().cnMst, bomId, r)) return;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(BOM) ", e, "Information message");
        return;
    }
    ShowBlock(r);
    ShowLines(r.lines);
    CmdLink.SetEnabled(false);
    TxtQty.SetEnabled(true);
    TxtQty.SetFocus();
}

void FrmGRNProcess::Qty_Validate(bool& Cancel) {
    if (!BomChosen()) return;
    stores::Receipt r = Doc();
    if (const auto refusal = stores::RescaleToOutput(r, kv::Val(TxtQty.Text()))) {
        MsgBox(refusal->text, refusal->icon, refusal->title);
        Cancel = true;
        return;
    }
    // The tag is not rewritten, so refQty stays the base and a second change does not start from
    // the figure typed last.
    TxtQty.SetText(FormatDec(r.outputQty, r.outputDecimals));
    ShowLines(r.lines);
}

void FrmGRNProcess::DocAdj_Click() {
    // Replacing the pointer drops this window's hold on the report opened before.
    rptDocAdj = std::make_shared<RptDocAdj23>();
    rptDocAdj->intDecide = 2;
    rptDocAdj->intLocDocId = stores::kGrnForProcess;
    rptDocAdj->strDocNo = kv::Trim(TxtDocPrefix.Text() + txtDocNo.Text());
    rptDocAdj->Show();
}

// ---- keys and cells ------------------------------------------------------------------

bool FrmGRNProcess::RefuseKeyOn(int col, int keyAscii) {
    // A bill's lines stay its inputs.
    return keyAscii != vbKeyReturn && BomChosen() && (col == colCode || col == colName);
}

// The ratio is looked up for the date on the receipt, so changing the date can change the answer.
std::optional<stores::ReturnRatio> FrmGRNProcess::RatioOf(long prdId) const {
    return stores::ReturnFor(Files().cnMst, Scope().newId, prdId, dtpDate.Value());
}

// An emptied editor runs the check as 0 and leaves the cell to it.
bool FrmGRNProcess::PutValue(int row, int col, std::string& text) {
    const double value = kv::Val(text);
    ReceiptLine l = Line(row);
    const bool linked = strDocStts == "2";
    document::Check refusal;
    try {
        if (const auto q = QtyColOf(col))
            refusal = stores::PutProcessQty(l, *q, value, linked, RatioOf(l.prdId));
        else if (col == colRate)
            refusal = stores::PutProcessRate(l, value);
        else if (col == colAmount)
            refusal = stores::PutProcessAmount(l, value);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Qty) ", e, "Information message");
    }
    if (refusal) {
        // A refusal may carry no text; the old value then comes back without a message.
        if (!refusal->text.empty())
            MsgBox(refusal->text, refusal->icon,
                   col <= colAccQty ? "Validation Message" : "Validation message");
        text = Fg.TextMatrix(row, col);
        return false;
    }
    // One figure can move others, so the full line is redrawn, and the editor then takes the
    // cell's text as it was formatted.
    ShowLine(row, l);
    text = Fg.TextMatrix(row, col);
    return true;
}

bool FrmGRNProcess::CheckListText(int row, int col, const std::string& text) {
    if (col != colRetName) return StockDocWindow::CheckListText(row, col, text);
    if (kv::Trim(text).empty() || masters::FindProductByName(Files().cnMst, Scope().newId, text)) return true;
    MsgBox("The following product not found in master.\n" + text, vbInformation, "Informative message");
    return false;
}

void FrmGRNProcess::ProductByName(int row, const masters::ProductRef& p) {
    // The ratio is asked for the product just named, not for the id read from the row. When no
    // return product results, the return cells are left alone.
    ReceiptLine l = Line(row);
    stores::TakeReturnProduct(l, RatioOf(p.id));
    if (l.prdId2 > 0) {
        Fg.SetTextMatrix(row, colRetId, std::to_string(l.prdId2));
        Fg.SetTextMatrix(row, colRetName, l.retName);
        Fg.SetTextMatrix(row, colRetQty, FormatDec(l.qtyPrd2, 4));
    }
}

void FrmGRNProcess::WriteListText(int row, int col, const std::string& text) {
    if (col != colRetName) {
        ProcessWindow::WriteListText(row, col, text);
        return;
    }
    // An empty or unknown name clears both cells, so a name never stays beside another product's
    // id.
    const auto p = kv::Trim(text).empty() ? std::nullopt
                                          : masters::FindProductByName(Files().cnMst, Scope().newId, text);
    Fg.SetTextMatrix(row, colRetName, p ? text : "");
    Fg.SetTextMatrix(row, colRetId, p ? std::to_string(p->id) : "");
}
