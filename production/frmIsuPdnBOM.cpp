/*
 * Runs one document window for two kinds of production document based on a bill of material: a
 * receipt, and an issue with product lines; IsReceipt() tells them apart. Picking a bill fills
 * drawn_, the boxes and, for an issue, the grid, and later changes of batch size or net quantity
 * recalculate from there. Doc() gathers shown_, drawn_, the boxes and the grid into one document,
 * on which the recalculations, the total, the checks and the save work. While code fills the
 * boxes, filling_ must be up, or their Change handlers would recalculate half-filled data.
 */
#include "production/frmIsuPdnBOM.h"

#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "document/frames/StockLines.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "rules/Rates.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using production::BatchLine;
using BW = frmIsuPdnBOM;

namespace {

// Pairs each grid column with its field for both directions: ShowLines writes the grid by it and
// Doc() reads the lines back by it. A field left out here would be lost as soon as the lines are
// read again.
const LineColumns<BatchLine> kBatchLines{
    {BW::colSr, &BatchLine::srNo},          {BW::colCode, &BatchLine::prdCode},
    {BW::colName, &BatchLine::prdName},     {BW::colQty, &BatchLine::qty},
    {BW::colUnit, &BatchLine::unitName},    {BW::colRate, &BatchLine::rate, 2},
    {BW::colAmount, &BatchLine::amount, 2}, {BW::colRemark, &BatchLine::remark},
    {BW::colPrdId, &BatchLine::prdId},      {BW::colUnitId, &BatchLine::unitId},
    {BW::colIPQty, &BatchLine::ipQty},
};

std::string BatchMoney(double v) { return FormatDec(v, 2); }

// Pads with blanks on the right and does not cut a longer text: "Units" at width 18 gets 13
// blanks, "Sr." at width 3 stays as it is.
std::string Padded(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

StockDocSetup BatchSetup() {
    // In a FlexGrid format string the length of a heading sets the column's width and ">" aligns
    // it to the right, hence the padding. The last three blank headings are the hidden columns
    // from colPrdId on, which makes 11 columns, as many as colKinds has entries.
    const std::string format = Padded("Sr.", 3) + "|" + Padded("Prod.Code", 23) + "|" +
                               Padded("Product Name", 98) + "|" + Padded(">Qty", 17) + "|" +
                               Padded("Units", 18) + "|" + Padded(">Rate", 25) + "|" + Padded(">Amount", 26) +
                               "|" + Padded("Remark", 39) + "|   |   |   ";
    return {.caption = "Receive From Production with BOM ",
            .kinds = {production::kReceiptBom, production::kIssueBom},
            .word = "DC",
            .searchTitle = "Search DC",
            .newQuestion = "Do you want to add new Document?",
            .closeDefault = vbDefaultButton2,
            .party = PartyPreset::NoOffer(),
            .numberKeys = "",
            .gridFormat = format,
            .gridFont = "",
            //            0  1  2  3  4  5  6  7  8  9 10
            .colKinds = {3, 0, 2, 1, 2, 1, 1, 0, 3, 3, 3},
            .lastCol = BW::colRemark,
            .backToFirstAfter = BW::colRemark,
            .firstHiddenCol = BW::colPrdId,
            .prdListCol = BW::colName,
            .unitListCol = BW::colUnit,
            .rateCol = BW::colRate,
            .prdKeyCol = BW::colPrdId,
            .height = 7100};
}

// The quantity boxes take a number only; the batch size also "," and "-".
void BatchNumberKeys(int& KeyAscii, int lowest) {
    // The range ends at 57, the digit 9; the caller's lowest code, 46 for "." or 44 for ",", opens
    // it further down. Backspace and Enter lie outside the range and are let through by name. Any
    // other key is swallowed.
    if (!(KeyAscii >= lowest && KeyAscii <= 57) && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
        KeyAscii = 0;
}

}  // namespace

frmIsuPdnBOM::frmIsuPdnBOM()
    : PdnDocWindow("frmIsuPdnBOM", BatchSetup(), {"ASST", "LIAB", "EMPY", "CUST", "SUPL"}) {
    LblNet.SetTag("val");
    // These three boxes are filled by code: bill and product by ShowBill, the quantity from the
    // bill or from produced less rejected.
    TxtBomNo.SetLocked(true);
    TxtProduct.SetLocked(true);
    TxtQty.SetLocked(true);
    for (TextBox* t : {&txtBatchSize, &txtQtyPrd, &txtQtyRej, &txtRate, &TxtQty})
        t->SetAlignment(vbRightJustify);
    // The batch number's columns hold 20 characters.
    txtBatchNo.SetMaxLength(static_cast<int>(production::kBatchNoWidth));
    for (TextBox* t :
         {&TxtBomNo, &txtBatchNo, &txtBatchSize, &txtQtyPrd, &txtQtyRej, &txtRate, &TxtQty, &txtRmk})
        t->GotFocus = [t] { SelectAllText(*t); };
    for (TextBox* t : {&txtQtyPrd, &txtQtyRej, &txtRate, &TxtQty})
        t->KeyPress = [](int& KeyAscii) { BatchNumberKeys(KeyAscii, 46); };
    txtBatchSize.KeyPress = [](int& KeyAscii) { BatchNumberKeys(KeyAscii, 44); };
    // Change also fires when code sets the text, so these handlers test filling_ before they act.
    txtBatchSize.Change = [this] { BatchSize_Change(); };
    txtQtyPrd.Change = [this] { Produced_Change(); };
    txtQtyRej.Change = [this] { Produced_Change(); };
    for (TextBox* t : {&txtQtyPrd, &txtQtyRej})
        t->LostFocus = [this, t] {
            // Formatted on leaving the box, not while typing, and with the decimals of the bill
            // drawn at that moment.
            if (!filling_) t->SetText(FormatDec(kv::Val(t->Text()), drawn_.qtyDec));
        };
    txtRate.LostFocus = [this] { txtRate.SetText(BatchMoney(kv::Val(txtRate.Text()))); };
    TxtQty.Validate = [this](bool& Cancel) { Qty_Validate(Cancel); };
    CmdBOM.Click = [this] { Bom_Click(); };
    SetHeaderFields({&CmdBOM, &txtBatchNo, &txtBatchSize, &txtQtyPrd, &txtQtyRej, &txtRate, &txtRmk});
    // Heading and one empty line, numbered like the lines that follow later.
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    SetLayout(layout::Column(
        {NumberRow(),
         layout::Row({layout::Field(lblBom, TxtBomNo), layout::Item(CmdBOM), layout::Item(TxtProduct),
                      layout::Field(lblBatchNo, txtBatchNo), layout::Field(lblBatchSize, txtBatchSize)}),
         layout::Row({layout::Field(lblQtyPrd, txtQtyPrd), layout::Field(lblQtyRej, txtQtyRej),
                      layout::Field(lblRate, txtRate), layout::Field(lblQty, TxtQty), layout::Item(lblUnit)}),
         layout::Fill(Fg), layout::Row({layout::Item(fgExtra), layout::Field(lblRmk, txtRmk)}),
         layout::Row({layout::Field(lblNet, LblNet)}), ButtonRow({})}));
}

// ---- the kind ----------------------------------------------------------------------

void frmIsuPdnBOM::ReadKindSettings() {
    SetCaption(IsReceipt() ? "Receive From Production with BOM " : "Issue To Production with BOM ");
    // A receipt has no lines, as Doc() reads none for it, so the grid and its total are hidden.
    for (Control* c : std::initializer_list<Control*>{&Fg, &lblNet, &LblNet}) c->SetVisible(!IsReceipt());
    // CheckDoc and WriteDoc rely on these settings, so they must be read before either runs.
    settings_ = production::ReadPdnSettings(Files(), Ctx().cnSys, Scope());
}

bool frmIsuPdnBOM::LoadDoc(long key) {
    return ShowLoaded(*this, production::LoadPrdDocBOM(Files(), Scope(), key));
}

// Both records must go together: Doc() starts from shown_ and takes the bill from drawn_, so what
// stayed behind in either would turn up in the next document.
void frmIsuPdnBOM::ForgetShown() {
    shown_ = {};
    drawn_ = {};
    LblNet.SetCaption("");
    lblUnit.SetCaption("");
}

// The base class sets the controls first; the net quantity box is then decided here, so the order
// matters. It is open only while an issue with a drawn bill is being added or edited.
void frmIsuPdnBOM::ApplyState(State s) {
    PdnDocWindow::ApplyState(s);
    TxtQty.SetEnabled((s == State::Adding || s == State::Editing) && !IsReceipt() && drawn_.bomId > 0);
}

// ---- the document and the window -------------------------------------------------------

production::BatchDoc frmIsuPdnBOM::Doc() const {
    // Starting from the shown document keeps the fields that have no box in this window. What is
    // typed or drawn is then laid over it.
    production::BatchDoc d = shown_;
    d.head = TypedHead(TxtParty, "1");
    d.remark = txtRmk.Text();
    // The bill's data come from drawn_ and not from its boxes, which hold formatted text.
    d.bomId = drawn_.bomId;
    d.bomText = drawn_.bomText;
    d.productId = drawn_.productId;
    d.productName = drawn_.productName;
    d.opQty = drawn_.opQty;
    d.qtyDec = drawn_.qtyDec;
    d.unitId = drawn_.unitId;
    d.unitName = drawn_.unitName;
    d.batchNo = txtBatchNo.Text();
    d.batchSize = kv::Val(txtBatchSize.Text());
    d.qtyPrd = kv::Val(txtQtyPrd.Text());
    d.qtyRej = kv::Val(txtQtyRej.Text());
    d.qty = kv::Val(TxtQty.Text());
    d.rate = kv::Val(txtRate.Text());
    // Even if the hidden grid still held rows, a receipt is given no lines.
    d.lines = IsReceipt() ? std::vector<BatchLine>{} : kBatchLines.ReadLines(Fg);
    d.extras = Extras();
    return d;
}

// Fills the window from a document. Without filling_, setting the batch size would recalculate the
// produced quantity and the lines, overwriting the stored figures with computed ones. The bill
// goes in before the lines, because the total at the end of ShowLines is worked out through Doc(),
// which reads drawn_.
void frmIsuPdnBOM::ShowDoc(const production::BatchDoc& d) {
    filling_ = true;
    ShowPdnHead(d.head);
    txtRmk.SetText(d.remark);
    ShowBill(d);
    txtBatchNo.SetText(d.batchNo);
    txtBatchSize.SetText(kv::NumberToText(d.batchSize));
    txtQtyPrd.SetText(FormatDec(d.qtyPrd, d.qtyDec));
    txtQtyRej.SetText(FormatDec(d.qtyRej, d.qtyDec));
    TxtQty.SetText(FormatDec(d.qty, d.qtyDec));
    txtRate.SetText(BatchMoney(d.rate));
    ShowLines(d, false);
    ShowExtras(d.extras);
    filling_ = false;
    shown_ = d;
}

// Keeps the bill twice: in drawn_, from which Doc() takes it, and in the boxes and their tags. The
// two must be changed together. The quantity itself is left to the callers, which format it
// differently.
void frmIsuPdnBOM::ShowBill(const production::BatchDoc& d) {
    drawn_.bomId = d.bomId;
    drawn_.bomText = d.bomText;
    drawn_.productId = d.productId;
    drawn_.productName = d.productName;
    drawn_.opQty = d.opQty;
    drawn_.qtyDec = d.qtyDec;
    drawn_.unitId = d.unitId;
    drawn_.unitName = d.unitName;
    TxtBomNo.SetText(d.bomText);
    TxtBomNo.SetTag(d.bomId > 0 ? std::to_string(d.bomId) : "");
    TxtProduct.SetText(d.productName);
    TxtProduct.SetTag(d.productId > 0 ? std::to_string(d.productId) : "");
    TxtQty.SetTag(kv::NumberToText(d.opQty));
    lblUnit.SetCaption(d.unitName);
    lblUnit.SetTag(d.unitId > 0 ? std::to_string(d.unitId) : "");
}

// Does nothing for a receipt. An open editor is closed first, so that it cannot write into lines
// that are being replaced.
void frmIsuPdnBOM::ShowLines(const production::BatchDoc& d, bool trailingZero) {
    if (IsReceipt()) return;
    Fg.CancelEdit();
    kBatchLines.ShowLines(Fg, d.lines);
    // The empty last line numbered by its row.
    Fg.SetTextMatrix(LastRow(), colSr, std::to_string(LastRow()));
    // After a change of batch size the empty last line shows 0 for quantity and amount instead of
    // blanks.
    if (trailingZero)
        for (int c : {colQty, colAmount}) Fg.SetTextMatrix(LastRow(), c, "0");
    // Has to come last, as the total is read back from the grid just filled.
    ShowNet();
}

// The total is taken from the window as it stands, so a changed cell must be in the grid before
// this is called.
void frmIsuPdnBOM::ShowNet() { LblNet.SetCaption(BatchMoney(production::BatchTotal(Doc()))); }

// ---- the bill and the batch fields ---------------------------------------------------------

void frmIsuPdnBOM::Bom_Click() {
    // lngSelId is how the search window hands back its choice. It is cleared first, so that
    // closing the search without choosing leaves 0 and the method ends, rather than picking up an
    // older selection.
    Ctx().lngSelId = 0;
    GetForm("frmSearchBOM").Show(vbModal);
    const long bomId = Ctx().lngSelId;
    if (bomId < 1) return;
    std::optional<production::BatchDoc> d;
    try {
        // Drawing starts from Doc(), so the header already typed goes in with it. Nothing in the
        // window has been touched yet, so after an error or an empty result it stays as it was.
        d = production::DrawBom(Files(), Doc(), bomId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(BOM) ", e, "Informative message");
        return;
    }
    if (!d) return;
    // Setting the boxes and the grid here must not set off the recalculations meant for typing.
    filling_ = true;
    ShowBill(*d);
    TxtQty.SetText(IsReceipt() ? BatchMoney(d->qty) : FormatDec(d->qty, d->qtyDec));
    ShowLines(*d, false);
    filling_ = false;
    // ApplyState ran before there was a bill and left the box closed for an issue, so it is opened
    // here.
    TxtQty.SetEnabled(!IsReceipt());
    txtBatchNo.SetFocus();
}

// Recalculates on a copy of the document, then shows the results.
void frmIsuPdnBOM::BatchSize_Change() {
    if (filling_) return;
    production::BatchDoc d = Doc();
    production::ApplyBatchSize(d, kv::Val(txtBatchSize.Text()));
    // Set while filling_ is still down, so that Produced_Change runs and brings the net quantity
    // along.
    txtQtyPrd.SetText(BatchMoney(d.qtyPrd));
    // The lines below exist for an issue alone.
    if (IsReceipt()) return;
    filling_ = true;
    // The empty last line too: 0 times its bill quantity.
    ShowLines(d, true);
    filling_ = false;
}

// Net is produced less rejected: 100 and 4 give 96, shown with the bill's decimals. The lines are
// not touched here; Qty_Validate adjusts them.
void frmIsuPdnBOM::Produced_Change() {
    if (filling_) return;
    const double net = kv::Val(txtQtyPrd.Text()) - kv::Val(txtQtyRej.Text());
    TxtQty.SetText(FormatDec(net, drawn_.qtyDec));
}

void frmIsuPdnBOM::Qty_Validate(bool& Cancel) {
    // Without a bill there is nothing to derive the lines from, and any quantity passes.
    if (drawn_.bomId <= 0) return;
    if (kv::Val(TxtQty.Text()) == 0) {
        MsgBox("Quantity can not be zero.", vbInformation, "Validation Message");
        Cancel = true;
    }
    production::BatchDoc d = Doc();
    // Works on a copy of the document, whose lines are then shown again.
    production::ApplyNetQty(d);
    filling_ = true;
    ShowLines(d, false);
    // Line n of the document, counted from 0, stands in row n + 1. The quantities are rewritten
    // with two decimals after ShowLines has filled the grid; the limits keep the loop off the
    // empty last row and within the document's lines.
    for (int row = 1; row < LastRow() && row <= static_cast<int>(d.lines.size()); ++row)
        Fg.SetTextMatrix(row, colQty, BatchMoney(d.lines[static_cast<std::size_t>(row - 1)].qty));
    filling_ = false;
}

// ---- the line grid ----------------------------------------------------------------------

bool frmIsuPdnBOM::RefuseKeyOn(int col, int keyAscii) {
    (void)keyAscii;
    // A drawn bill's products stay.
    return drawn_.bomId > 0 && (col == colCode || col == colName) && keyAscii != vbKeyReturn;
}

// Tells whether a cell must stay closed, testing in the order a line is filled: the products of a
// drawn bill are fixed, columns from the quantity on need a product, and columns after it need a
// quantity. On a line with a product but no quantity, Qty opens and Rate is refused.
bool frmIsuPdnBOM::RefuseEditOn(int row, int col) {
    if (drawn_.bomId > 0 && (col == colCode || col == colName)) return true;
    if (col >= colQty && kv::Val(Fg.TextMatrix(row, colPrdId)) <= 0) {
        MsgBox("Please select the product first.", vbInformation, "Validation message");
        return true;
    }
    if (col > colQty && !(kv::Val(Fg.TextMatrix(row, colQty)) > 0)) {
        MsgBox("Quantity can not be zero.", vbInformation, "Validation message");
        return true;
    }
    return false;
}

// Shared by the code and the name entry. It sets product and unit and leaves quantity, rate and
// amount to the caller, then has an empty row kept below for the next line.
void frmIsuPdnBOM::PutProduct(int row, long prdId, const std::string& code, const std::string& name,
                              long unitId, const std::string& unitName) {
    Fg.SetTextMatrix(row, colPrdId, std::to_string(prdId));
    Fg.SetTextMatrix(row, colCode, code);
    Fg.SetTextMatrix(row, colName, name);
    Fg.SetTextMatrix(row, colUnitId, std::to_string(unitId));
    Fg.SetTextMatrix(row, colUnit, unitName);
    AddTrailingRow();
}

// Takes the text chosen from the unit or product list. Units and names are chosen by text, so the
// matching id has to be looked up and stored with it.
void frmIsuPdnBOM::WriteListText(int row, int col, const std::string& text) {
    if (col == colUnit) {
        Fg.SetTextMatrix(row, colUnit, text);
        // The hidden id must change with the text, since the lines are read back with both; an
        // emptied unit clears its id.
        Fg.SetTextMatrix(row, colUnitId,
                         text.empty() ? "" : std::to_string(masters::FindUnit(Files().cnMst, text)));
        return;
    }
    // An emptied or unknown name leaves the line as it was.
    if (col != colName || text.empty()) return;
    const auto p = masters::FindProductByName(Files().cnMst, Scope().newId, text);
    if (!p) return;
    // The general sales rate in force on the document's date.
    const double rate = GetPrtyRate(dtpDate.Value(), p->id, 0, 2);
    // A product picked by name starts with quantity 1, so the amount equals the rate: at 12.5 both
    // show 12.50.
    Fg.SetTextMatrix(row, colQty, "1");
    Fg.SetTextMatrix(row, colRate, BatchMoney(rate));
    Fg.SetTextMatrix(row, colAmount, BatchMoney(rate));
    PutProduct(row, p->id, p->code, text, p->unitId, p->unitName);
    ShowNet();
}

// True accepts the typed text and false refuses it. The text is passed by reference, so a case may
// also hand back a tidied form.
bool frmIsuPdnBOM::CommitCell(int row, int col, std::string& text) {
    switch (col) {
        case colCode: {
            // A blank code is accepted and leaves the row's product unchanged.
            if (kv::Trim(text).empty()) return true;
            const auto p = masters::FindProductByCode(Files().cnMst, Scope().newId, text);
            if (!p) {
                MsgBox("There is no product with this code!", vbInformation, "Validation message");
                return false;
            }
            // Unlike a choice by name, a typed code sets no quantity or rate.
            PutProduct(row, p->id, p->code, p->name, p->unitId, p->unitName);
            return true;
        }
        case colQty: {
            const double qty = kv::Val(text);
            if (!(qty > 0)) return false;
            // 3 at a rate of 12.5 gives 37.50.
            Fg.SetTextMatrix(row, colAmount, BatchMoney(qty * kv::Val(Fg.TextMatrix(row, colRate))));
            text = kv::NumberToText(qty);
            // Written here already, because ShowNet reads the grid and would otherwise total the
            // old quantity.
            Fg.SetTextMatrix(row, colQty, text);
            ShowNet();
            return true;
        }
        case colRate:
        case colAmount:
            // Rate and amount depend on each other through the quantity, so one helper gets all
            // three columns and the edited one.
            return PutRateOrAmount(row, col, colQty, colRate, colAmount, text);
        default:
            return true;
    }
}

// ---- the save and the delete -------------------------------------------------------------

bool frmIsuPdnBOM::CheckDoc() {
    // Doc() is called inside the lambda, so the check sees the window as it is when the check
    // runs.
    return PassesSaveChecks(*this, [this] {
        return production::CheckBatchNo(Files(), Doc(), settings_.unitRequired, AskQuestion);
    });
}

long frmIsuPdnBOM::WriteDoc() {
    // Read once, before the save starts, so the whole save works from one state of the window.
    const production::BatchDoc typed = Doc();
    long key = 0;
    RunSave(*this, "(Saving): ", lngTrnId, [&] {
        const production::BatchDoc saved =
            IsReceipt() ? production::SaveReceiptBOM(Files(), Scope(), typed, settings_.pdnSet1)
                        : production::SaveIssueBOM(Files(), Scope(), typed);
        // The key comes from the saved document, not the typed one. It stays 0 if the save does
        // not get this far.
        key = saved.head.key;
    });
    return key;
}

// Deletes by the key of the document on show, whatever has been typed over it since.
void frmIsuPdnBOM::DeleteShown() { production::DeletePrdDocBOM(Files(), lngTrnId); }
