/*
 * Runs the entry windows for excess and shortage documents and the search window that picks one of
 * them. A shared base keeps the document in controls and a grid: ShowStkAdj fills them from the
 * database, Doc reads them back for checking and saving, and lngSF1Id is the key of the document
 * shown, 0 for none. The two derived windows differ in their setup and in how a typed product name
 * is resolved. Product and unit ids sit in zero-width grid columns and must change with the texts
 * beside them. The search hands its choice back through SetMember.
 */
#include "stock/StockAdjustWindow.h"

#include <algorithm>

#include "document/core/DocContext.h"
#include "document/core/DocStateView.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "rules/AddProduct.h"
#include "rules/DocPicker.h"
#include "rules/Rates.h"
#include "rules/SaveFailure.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

namespace {

// The high byte is blue and the low byte red, so the trailing C0 is the red 192.
constexpr long kCellColor = 0xFFFFC0;  // RGB(192, 255, 255)
constexpr long kWhite = 0xFFFFFF;
constexpr const char* kAdjValidation = "Validation message";

// A key code set to 0 is swallowed, so the apostrophe does not reach the box.
void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

std::string Dec(double v) { return FormatDec(v, 2); }

}  // namespace

// The base is built before setup_, so these callbacks capture the window and read setup_ only when
// they are called; the base must not call them while it is being constructed.
StockAdjustWindow::StockAdjustWindow(std::string formName, StockAdjustSetup setup)
    : DocFrame(std::move(formName), {.read =
                                         [this] {
                                             return stock::AdjustSeries(
                                                 Ctx().cnTrn, document::CurrentDocScope(), setup_.kind,
                                                 kv::Trim(TxtDocPrefix.Text()));
                                         },
                                     .numberShown = [this] { return txtDocNo.Text(); },
                                     .show = [this](long key) { ShowSaved(key); },
                                     .none =
                                         [this](series::Step step) {
                                             ClearForm(*this);
                                             ClearGrid();
                                             if (step == series::Step::Previous) ResetStkAdj();
                                         },
                                     .texts = {.noneTitle = "Search Record"}}),
      setup_(std::move(setup)) {
    SetCaption(setup_.caption);
    SetMDIChild(true);
    SetKeyPreview(true);
    // Without this, a field whose validation refuses its text would also block Cancel and Close.
    CmdCancel.SetCausesValidation(false);
    cmdClose.SetCausesValidation(false);

    TxtDocPrefix.SetMaxLength(20);
    for (TextBox* t : {&TxtDocPrefix, &txtDocNo}) t->GotFocus = [t] { SelectAllText(*t); };
    TxtDocPrefix.KeyPress = DropApostrophe;
    SetNumberRow(TxtDocPrefix, txtDocNo,
                 {.preset = NumberRowPreset::Plain(), .up = &cmdUp, .down = &cmdDown});
    dtpDate.Validate = [this](bool&) {
        dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    };

    CmdNew.Click = [this] { NewDoc(); };
    CmdEdit.Click = [this] { Edit_Click(); };
    CmdDelete.Click = [this] { Delete_Click(); };
    CmdSearch.Click = [this] { Search_Click(); };
    // The number boxes may hold something typed since the document was shown; they are put back
    // first, as the print goes by the key in lngTemp and not by the boxes.
    CmdPrint.Click = [this] {
        PutBackNumber();
        ShowPrint();
    };
    CmdSave.Click = [this] { SaveStkAdj(false); };
    CmdsavePrint.Click = [this] { SaveStkAdj(true); };
    CmdCancel.Click = [this] { Cancel_Click(); };
    cmdClose.Click = [this] {
        CloseAsked("Are you sure to Quit?", vbYesNo + vbQuestion + vbDefaultButton2, "");
    };

    BuildGrid();
    SetLayout(layout::Column(
        {layout::Row({layout::Item(lblDoc), layout::Field(lblPrefix, TxtDocPrefix),
                      layout::Field(lblNo, txtDocNo), layout::Item(cmdDown), layout::Item(cmdUp),
                      layout::Field(lblDate, dtpDate)}),
         layout::Fill(Fg),
         layout::Buttons({layout::Item(CmdNew), layout::Item(CmdEdit), layout::Item(CmdDelete),
                          layout::Item(CmdSearch), layout::Item(CmdPrint), layout::Item(CmdSave),
                          layout::Item(CmdsavePrint), layout::Item(CmdCancel), layout::Item(cmdClose)})}));
}

// The search window delivers the chosen key here. Setting it shows nothing yet; Search_Click loads
// the document once the search has closed.
bool StockAdjustWindow::SetMember(std::string_view name, long value) {
    if (name == "lngSF1Id") {
        lngSF1Id = value;
        return true;
    }
    return false;
}

// ---- load and states ----------------------------------------------------------------

void StockAdjustWindow::Form_Load() {
    Move(400, 550, 11160, 5775);
    const document::DocFiles files = document::CurrentDocFiles();
    // The product list is read once per load, so a product added to the master while the window is
    // open has to be appended to the box, as ProductByName does.
    cmbPrd.Clear();
    for (const masters::ProductRef& p : masters::Products(files.cnMst, Ctx().intNewId))
        AddComboItem(cmbPrd, p.name, p.id);
    cmbUnit.Clear();
    AddComboItems(cmbUnit, masters::UnitList(files.cnMst));
    ClearDisableControls(*this);
    ClearGrid();
    ResetStkAdj();
    auto& ctx = Ctx();
    // Another window can ask for a document to be opened through the context. This comes after
    // ResetStkAdj, which would set the key back to 0, and the request is cleared before showing so
    // that the next load does not open the same document again.
    if (ctx.lngOpenTrnId > 0) {
        const long key = ctx.lngOpenTrnId;
        ctx.lngOpenTrnId = 0;
        ShowSaved(key);
    }
}

document::DocControls StockAdjustWindow::FrameControls() {
    document::DocControls c = document::BillControls(*this);
    c.header = {&dtpDate};
    return c;
}

void StockAdjustWindow::StateShown(State s) { Fg.SetEnabled(document::Enables(s, document::DocPart::Lines)); }

// Puts the window back to idle with no document. It leaves the grid's rows and lngTemp alone:
// callers pair it with ClearGrid, and ShowPrint can still print the document last shown or saved.
void StockAdjustWindow::ResetStkAdj() {
    Fg.CancelEdit();
    for (Control* editor :
         {static_cast<Control*>(&txtGrid), static_cast<Control*>(&cmbPrd), static_cast<Control*>(&cmbUnit)})
        editor->SetVisible(false);
    SetFormDates(*this);
    prevRow_ = 1;
    lngSF1Id = 0;
    RememberNumber("", 0);
    SetState(State::Idle);
    // The database read comes last, so when it fails the window is already idle and just the old
    // prefix text remains.
    try {
        TxtDocPrefix.SetText(
            stock::LatestAdjustPrefix(Ctx().cnTrn, document::CurrentDocScope(), setup_.kind));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
}

// Leaves the heading row 0 and one empty line, row 1, which is where the next product goes.
void StockAdjustWindow::ClearGrid() {
    Fg.CancelEdit();
    Fg.SetRows(2);
    for (int c = 0; c < colCount; ++c) Fg.SetTextMatrix(1, c, "");
    Fg.SetTextMatrix(1, colSr, "1");
    prevRow_ = 1;
}

void StockAdjustWindow::PutBackNumber() { PutBackShown(lngSF1Id > 0); }

// ---- numbering --------------------------------------------------------------------

long StockAdjustWindow::NextNumber(std::string_view prefix) const {
    // The window's kind is part of the key of the search, so excess and shortage documents are
    // numbered apart even under the same prefix.
    return document::NextDocNo(Ctx().cnTrn, stock::AdjustDocs(document::CurrentDocScope(), setup_.kind),
                               prefix);
}

long StockAdjustWindow::FindNumber(std::string_view prefix, long docNo) const {
    return document::FindDoc(Ctx().cnTrn, stock::AdjustDocs(document::CurrentDocScope(), setup_.kind), prefix,
                             docNo);
}

void StockAdjustWindow::NumberEmptied() {
    ClearForm(*this);
    ClearGrid();
    ResetStkAdj();
}

bool StockAdjustWindow::NewRefused() {
    txtDocNo.SetFocus();
    return false;
}

void StockAdjustWindow::ClearForNew() {
    ClearGrid();
    ResetStkAdj();
}

// ---- showing a document -------------------------------------------------------------

bool StockAdjustWindow::ShowStkAdj(long key, int kind) {
    // A kind of 0 accepts a document of either kind, otherwise it must match. The load comes
    // before any control is touched, so a missing document or a failing read leaves the form as it
    // was.
    const auto doc = stock::LoadAdjust(Ctx().cnTrn, Ctx().cnMst, key, kind);
    if (!doc) return false;
    lngSF1Id = doc->head.key;
    RememberNumber(doc->head.docPref, doc->head.docNo);
    PutBackShown(true);
    dtpDate.SetValue(doc->head.docDate);
    Fg.CancelEdit();
    // Only the heading row is left, so each appended row's index is also its line number: the
    // first line lands in row 1 with "1" as its Sr.
    Fg.SetRows(1);
    for (const stock::AdjustLine& l : doc->lines) {
        const int row = Fg.Rows();
        Fg.SetRows(row + 1);
        Fg.SetTextMatrix(row, colSr, std::to_string(row));
        Fg.SetTextMatrix(row, colCode, l.code);
        Fg.SetTextMatrix(row, colName, l.name);
        Fg.SetTextMatrix(row, colQty, Qty(l.qty));
        Fg.SetTextMatrix(row, colUnit, l.unit);
        Fg.SetTextMatrix(row, colRate, Dec(l.rate));
        Fg.SetTextMatrix(row, colPrdId, std::to_string(l.prdId));
        Fg.SetTextMatrix(row, colUnitId, std::to_string(l.unitId));
        // The amount is not stored but worked out again from the line: quantity 3 at rate 12.5
        // shows 37.50.
        Fg.SetTextMatrix(row, colAmt, Dec(l.qty * l.rate));
    }
    // One empty row follows the lines for the next product: two lines give four rows, with row 3
    // empty and numbered 3.
    Fg.SetRows(Fg.Rows() + 1);
    Fg.SetTextMatrix(LastRow(), colSr, std::to_string(LastRow()));
    prevRow_ = 1;
    // Kept for ShowPrint, because lngSF1Id is cleared by the next reset.
    lngTemp = lngSF1Id;
    return true;
}

// The result is true in each case, also after a failed read, so it does not tell whether a
// document was found. Only a document really shown moves the window to Viewing.
bool StockAdjustWindow::ShowSaved(long key) {
    bool shown = false;
    try {
        shown = ShowStkAdj(key, setup_.kind);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
        return true;
    }
    if (shown) SetState(State::Viewing);
    return true;
}

// Takes the document from the controls as they stand. Whatever state is not Editing counts as a
// new document, for which SaveAdjust takes a fresh key and ignores the one given here. Rows
// without a product are passed over, so a line's place in doc.lines can be lower than its grid
// row.
stock::StockAdjust StockAdjustWindow::Doc() const {
    stock::StockAdjust doc;
    doc.head.docId = setup_.kind;
    doc.head.key = lngSF1Id;
    doc.head.isNew = docState != State::Editing;
    doc.head.docPref = TxtDocPrefix.Text();
    doc.head.docNo = static_cast<long>(kv::Val(txtDocNo.Text()));
    doc.head.docDate = dtpDate.Value();
    for (int row = 1; row < Fg.Rows(); ++row) {
        if (!HasProduct(row)) continue;
        doc.lines.push_back({.prdId = static_cast<long>(kv::Val(Fg.TextMatrix(row, colPrdId))),
                             .qty = kv::Val(Fg.TextMatrix(row, colQty)),
                             .unitId = static_cast<long>(kv::Val(Fg.TextMatrix(row, colUnitId))),
                             .rate = kv::Val(Fg.TextMatrix(row, colRate)),
                             .code = Fg.TextMatrix(row, colCode),
                             .name = Fg.TextMatrix(row, colName),
                             .unit = Fg.TextMatrix(row, colUnit)});
    }
    return doc;
}

// ---- buttons --------------------------------------------------------------------------

void StockAdjustWindow::SaveStkAdj(bool print) {
    // An edit still open in a cell is ended first, as Doc reads the grid's texts and not the
    // editor.
    Fg.CancelEdit();
    txtGrid.SetVisible(false);
    // Fitted once more because Doc takes the date straight from the control.
    dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    const stock::StockAdjust doc = Doc();
    if (const document::Check refusal = stock::CheckAdjust(doc)) {
        MsgBox(refusal->text, refusal->icon, refusal->title);
        if (refusal->line > 0) {
            // The refused line: the rows with a product, counted from the top.
            int seen = 0;
            for (int row = 1; row < Fg.Rows(); ++row)
                if (HasProduct(row) && ++seen == refusal->line) {
                    // prevRow_ is moved before the row is selected, so that Grid_EnterCell finds
                    // no change of row to follow.
                    prevRow_ = row;
                    Fg.SetRow(row);
                }
        }
        Fg.SetFocus();
        return;
    }
    stock::StockAdjust saved;
    // When the save fails, the window returns with its entries untouched, so nothing has to be
    // typed again.
    if (!RunSave(*this, "(Saving): ", std::nullopt,
                 [&] { saved = stock::SaveAdjust(Ctx().cnTrn, document::CurrentDocScope(), doc); },
                 {.box = LibraryBox("Informative message"), .goneTitle = ""}))
        return;
    // Taken before the reset below, so that the print after the save finds the key of the document
    // just stored.
    lngTemp = saved.head.key;
    MsgBox("Record Saved.", vbInformation, "");
    ClearDisableControls(*this);
    ClearForm(*this);
    ClearGrid();
    ResetStkAdj();
    TxtDocPrefix.SetFocus();
    if (print) ShowPrint();
}

// The print window reads its kind from intCurDocId while loading, so the kind is set before the
// form is fetched. The key goes through EntryWindow by name, which spares this code the print
// window's type. If the form is not registered, nothing is printed.
void StockAdjustWindow::ShowPrint() {
    Ctx().intCurDocId = static_cast<std::int16_t>(setup_.kind);
    if (!IsFormRegistered("RptStock")) return;
    Form& print = GetForm("RptStock");
    if (auto* entry = dynamic_cast<EntryWindow*>(&print)) entry->SetMember("lngTemp", lngTemp);
    print.Show(vbModal);
}

void StockAdjustWindow::Edit_Click() {
    if (!AskStartEdit()) return;
    Fg.CancelEdit();
    EnableControls(*this);
    // The state is set after the general enabling, so that it has the last word on what may be
    // changed.
    SetState(State::Editing);
    PutBackNumber();
    dtpDate.SetFocus();
}

// Deletes by lngSF1Id and not by the number in the box. The number is therefore put back before
// the question, so that the user confirms the document that will really go. A refused password or
// an answer other than Yes leaves everything as it is.
void StockAdjustWindow::Delete_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    PutBackNumber();
    if (MsgBox(setup_.deleteQuestion, vbYesNo + vbQuestion, "") != vbYes) return;
    if (!RunSave(*this, "(Deleting): ", std::nullopt, [&] { stock::DeleteAdjust(Ctx().cnTrn, lngSF1Id); },
                 {.box = LibraryBox("Informative message")}))
        return;
    ClearDisableControls(*this);
    ClearForm(*this);
    ClearGrid();
    ResetStkAdj();
    TxtDocPrefix.SetFocus();
    // The series is read again so that stepping does not offer the deleted key.
    walk_.Reread();
}

void StockAdjustWindow::Cancel_Click() {
    walk_.Close();
    lngSF1Id = 0;
    ClearForm(*this);
    ClearGrid();
    ClearDisableControls(*this);
    ResetStkAdj();
    TxtDocPrefix.SetFocus();
}

// The search is modal, so the code after Show runs when it has closed. By then its Ok has set
// lngSF1Id; if it was cancelled, the key is still the earlier one and that document is loaded
// afresh. With no key at all the number is emptied and the focus goes to the prefix.
void StockAdjustWindow::Search_Click() {
    if (lngSF1Id > 0) PutBackNumber();
    if (docState == State::Adding) SetState(State::Idle);
    Ctx().intCurDocId = static_cast<std::int16_t>(setup_.kind);
    GetForm("frmSearchStk").Show(vbModal);
    bool shown = false;
    try {
        shown = lngSF1Id > 0 && ShowStkAdj(lngSF1Id, 0);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
    if (!shown) {
        txtDocNo.SetText("");
        TxtDocPrefix.SetFocus();
        return;
    }
    walk_.Close();
    SetState(State::Viewing);
}

// ---- the line grid ------------------------------------------------------------------------

std::string StockAdjustWindow::Qty(double qty) const {
    // Quantity 5 shows as 5.00 in a window with qtyDecimals and as 5 in the other.
    return setup_.qtyDecimals ? Dec(qty) : kv::NumberToText(qty);
}

// Sets up columns, editors and grid events. The columns must be listed in the order of the col
// constants, because the checks address cells by those constants and Grid_KeyPress compares them
// as ranges, such as colQty to colAmt.
void StockAdjustWindow::BuildGrid() {
    // Shared by the three number columns. The column is captured by value because the check runs
    // long after this helper has returned.
    const auto number = [this](int col) {
        return GridColumn{.width = 1100,
                          .alignment = flexAlignRightCenter,
                          .editor = CellEditor::Text,
                          .keys = CellKeys::Number,
                          .Validate = [this, col](int row, std::string& text, bool& Cancel) {
                              Cancel = !CommitGridCell(row, col, text);
                          }};
    };
    GridColumn qty = number(colQty), rate = number(colRate), amount = number(colAmt);
    qty.caption = "Qty";
    rate.caption = "Rate";
    amount.caption = "Amount";
    // From the amount Enter goes back to the code: of the same row after a write, else of the next.
    amount.next = colCode;
    amount.nextRow = true;
    amount.nextAfterEdit = colCode;
    Fg.SetColumns(
        {
            {.caption = "Sr.", .width = 500, .locked = true},
            {.caption = "Prod.Code",
             .width = 1300,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Text,
             .Validate = [this](int row, std::string& text,
                                bool& Cancel) { Cancel = !CommitGridCell(row, colCode, text); },
             .Write =
                 [this](int row, const std::string& text) {
                     if (!text.empty()) {
                         Fg.SetTextMatrix(row, colCode, text);
                         return;
                     }
                     std::string none;
                     CommitGridCell(row, colCode, none);
                 }},
            {.caption = "Prod Name",
             .width = 3600,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Combo,
             .combo = &cmbPrd,
             .Validate =
                 [this](int row, std::string& text, bool& Cancel) {
                     // The check fills the whole row itself, not just the name. An id of 0, from
                     // an unknown product the user did not want to add, keeps the cell in edit.
                     const long id = ProductByName(text);
                     Cancel = id <= 0;
                     if (id > 0) FillRow(row, id, text);
                 },
             .Write =
                 [this](int row, const std::string& text) {
                     if (!text.empty()) return;  // filled by the check
                     Fg.SetTextMatrix(row, colPrdId, "");
                     Fg.SetTextMatrix(row, colName, "");
                     Fg.SetTextMatrix(row, colCode, "");
                     // The last row is the place for the next product, so it is emptied but not
                     // removed.
                     if (row < LastRow()) RemoveGridRow(row);
                 }},
            qty,
            {.caption = "Unit",
             .width = 900,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Combo,
             .combo = &cmbUnit,
             .Validate =
                 [this](int, std::string& text, bool& Cancel) {
                     if (masters::FindUnit(Ctx().cnMst, kv::Trim(text)) > 0) return;
                     MsgBox("The following Unit not found in master.\r\n" + text, vbInformation,
                            "Informative message");
                     Cancel = true;
                 },
             .Write =
                 [this](int row, const std::string& text) {
                     // The unit is looked up a second time because the check hands on only the
                     // text. An empty text clears the unit and its id together.
                     const long id = text.empty() ? 0 : masters::FindUnit(Ctx().cnMst, kv::Trim(text));
                     Fg.SetTextMatrix(row, colUnit, text);
                     Fg.SetTextMatrix(row, colUnitId, id > 0 ? std::to_string(id) : "");
                 }},
            rate,
            amount,
            {.width = 0, .locked = true},
            {.width = 0, .locked = true},
        },
        &txtGrid);
    for (Control* c : {static_cast<Control*>(&Fg), static_cast<Control*>(&txtGrid),
                       static_cast<Control*>(&cmbPrd), static_cast<Control*>(&cmbUnit)})
        c->SetTag("NOENTER");
    cmbPrd.KeyPress = DropApostrophe;
    cmbUnit.KeyPress = DropApostrophe;
    cmbPrd.GotFocus = [this] { cmbPrd.SetDroppedDown(true); };
    cmbUnit.GotFocus = [this] { cmbUnit.SetDroppedDown(true); };
    Fg.KeyPress = [this](int& KeyAscii) { Grid_KeyPress(KeyAscii); };
    Fg.EnterCell = [this] { Grid_EnterCell(); };
    // White on leaving and the colour on entering keep a single cell marked; without the first,
    // visited cells would stay coloured.
    Fg.LeaveCell = [this] { Fg.SetCellBackColor(kWhite); };
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kCellColor); };
    // Moves between rows are checked in Grid_EnterCell; this covers leaving the grid altogether
    // from a row whose quantity is not above 0.
    Fg.Validate = [this](bool& Cancel) {
        if (document::Entering(docState) && !CheckLineQty(Fg.Row())) Cancel = true;
    };
}

// The hidden product id decides, not the code or name text. Row 0 is the heading and rows outside
// the grid count as empty, so callers may pass any row number.
bool StockAdjustWindow::HasProduct(int row) const {
    return row >= 1 && row < Fg.Rows() && kv::Val(Fg.TextMatrix(row, colPrdId)) > 0;
}

// Fills a row from the product master. An empty name means the product was found by its code: the
// name then comes from the master and the code cell is left to its own Write. With a name given it
// is the other way round, the name staying as typed and the code coming from the master.
void StockAdjustWindow::FillRow(int row, long prdId, const std::string& name) {
    const auto p = masters::ProductById(Ctx().cnMst, prdId);
    Fg.SetTextMatrix(row, colPrdId, std::to_string(prdId));
    Fg.SetTextMatrix(row, colName, name.empty() && p ? p->name : name);
    if (!name.empty() && p) Fg.SetTextMatrix(row, colCode, p->code);
    Fg.SetTextMatrix(row, colUnitId, p && p->unitId > 0 ? std::to_string(p->unitId) : "");
    Fg.SetTextMatrix(row, colUnit, p ? p->unitName : "");
    // The quantity starts at 1, also when another product is put in a filled row, which is why the
    // amount below equals the rate.
    Fg.SetTextMatrix(row, colQty, setup_.qtyDecimals ? "1.00" : "1");
    // Party 0 stands for no party, as these documents have none. A shortage window asks for the
    // sales rate and an excess window for the purchase rate, both for the document's date.
    const double rate = GetPrtyRate(dtpDate.Value(), prdId, 0, setup_.salesRate ? kSalesRate : kPurchaseRate);
    Fg.SetTextMatrix(row, colRate, setup_.salesRate ? Dec(rate) : kv::NumberToText(rate));
    Fg.SetTextMatrix(row, colAmt, Dec(rate));
    // Only filling the last row adds a new empty one; changing the product of an earlier row
    // leaves the row count alone.
    if (HasProduct(LastRow())) {
        Fg.SetRows(Fg.Rows() + 1);
        Fg.SetTextMatrix(LastRow(), colSr, std::to_string(LastRow()));
    }
}

// Moves the rows below up by one and cuts the last: of rows 1 to 4, removing 2 puts 3 into 2 and 4
// into 3, and row 4 goes. Meant for a row above the last, whose cells would not be overwritten but
// simply cut.
void StockAdjustWindow::RemoveGridRow(int row) {
    // The line numbers stay where they are, so they run on without a gap.
    for (int r = row; r < LastRow(); ++r)
        for (int c = colCode; c < colCount; ++c) Fg.SetTextMatrix(r, c, Fg.TextMatrix(r + 1, c));
    Fg.SetRows(Fg.Rows() - 1);
    // The remembered row may have been the one cut, so it is held within the grid.
    prevRow_ = std::min(prevRow_, LastRow());
    rowRemoved_ = true;
}

// A row without a product passes, as it is not saved; otherwise the quantity must be above 0.
bool StockAdjustWindow::CheckLineQty(int row) {
    if (!HasProduct(row) || kv::Val(Fg.TextMatrix(row, colQty)) > 0) return true;
    MsgBox("Quantity can not be zero.", vbInformation, kAdjValidation);
    return false;
}

// Checks a typed cell and brings the cells that depend on it into line; false refuses the text.
// The grid still holds the old value of the edited cell, so the new one is taken from text, which
// may come back reformatted.
bool StockAdjustWindow::CommitGridCell(int row, int col, std::string& text) {
    const double qty = kv::Val(Fg.TextMatrix(row, colQty)), rate = kv::Val(Fg.TextMatrix(row, colRate));
    switch (col) {
        case colCode: {
            if (kv::Trim(text).empty()) {
                Fg.SetTextMatrix(row, colCode, "");
                Fg.SetTextMatrix(row, colName, "");
                // A removed row takes over the product id of the row below. The last row has none
                // below it, so its id must be cleared by hand or the row would still count as a
                // product.
                if (row < LastRow())
                    RemoveGridRow(row);
                else
                    Fg.SetTextMatrix(row, colPrdId, "");
                return true;
            }
            const auto p = masters::FindProductByCode(Ctx().cnMst, Ctx().intNewId, kv::Trim(text));
            if (!p || p->id <= 0) {
                MsgBox("There is no product with this code!", vbInformation, kAdjValidation);
                return false;
            }
            FillRow(row, p->id, "");
            return true;
        }
        case colQty:
            if (kv::Val(text) <= 0) return false;
            // At rate 12.5 a quantity of 4 makes the amount 50.00.
            Fg.SetTextMatrix(row, colAmt, Dec(rate * kv::Val(text)));
            return true;
        case colRate:
            Fg.SetTextMatrix(row, colAmt, Dec(qty * kv::Val(text)));
            text = Dec(kv::Val(text));
            return true;
        case colAmt:
            // Here the amount leads and the rate follows: 50 for a quantity of 4 gives 12.50. The
            // test keeps a zero quantity from being divided by and leaves the rate alone.
            if (qty > 0) Fg.SetTextMatrix(row, colRate, Dec(kv::Val(text) / qty));
            text = Dec(kv::Val(text));
            return true;
        default:
            return true;
    }
}

// Filters keys before an editor opens, and the order of the tests matters: state first, then
// Enter, then locked columns, then the product, then the quantity. A key set to 0 goes no further.
void StockAdjustWindow::Grid_KeyPress(int& KeyAscii) {
    const int row = Fg.Row(), col = Fg.Col();
    // A document only viewed takes no keys.
    if (!document::Entering(docState)) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == vbKeyReturn) {
        // Enter on the name of an empty row means there are no more products, so it is turned into
        // a Tab.
        if (col == colName && !HasProduct(row)) {
            KeyAscii = 0;
            SendKey(vbKeyTab);
        }
        return;
    }
    if (col == colSr || col >= colPrdId || KeyAscii == '\'') {
        KeyAscii = 0;
        return;
    }
    if (col >= colQty && col <= colAmt && !HasProduct(row)) {
        MsgBox("Please select the product first.", vbInformation, kAdjValidation);
        KeyAscii = 0;
        Fg.SetFocus();
        return;
    }
    // Quantity itself is outside this range, or it could not be entered in the first place.
    if (col >= colUnit && col <= colAmt && kv::Val(Fg.TextMatrix(row, colQty)) <= 0) {
        MsgBox("Please enter Quantity.", vbInformation, kAdjValidation);
        KeyAscii = 0;
        Fg.SetFocus();
    }
}

void StockAdjustWindow::Grid_EnterCell() {
    Fg.SetCellBackColor(kCellColor);
    txtGrid.SetVisible(false);
    FollowLineRow(Fg, prevRow_, [this](int row) { return CheckLineQty(row); });
}

// ---- the two kinds ------------------------------------------------------------------------

FrmExcsStk::FrmExcsStk()
    : StockAdjustWindow("FrmExcsStk", {.caption = "Excess Of Stock",
                                       .kind = stock::kExcessKind,
                                       .deleteQuestion = "Are you sure to delete the stock entry?"}) {}

// Tries AddNewPrd first and asks about adding the product only when that gives no id. A result of
// 0 makes the name cell refuse the text.
long FrmExcsStk::ProductByName(const std::string& typed) {
    auto& ctx = Ctx();
    long id = static_cast<long>(AddNewPrd(ctx.cnMst, ctx.intNewId, "", typed, cmbPrd));
    if (id > 0) return id;
    if (MsgBox("The following product not found in master.\r\n" + typed +
                   "\r\n\r\nDo you want to add in master?",
               vbYesNo + vbQuestion, "Confirmation question") != vbYes)
        return 0;
    id = static_cast<long>(AddPrd(typed, ctx.intNewId, ctx.intOldId, ctx.cnMst));
    // The box was filled at load, so the new product is added to it by hand.
    if (id > 0) AddComboItem(cmbPrd, typed, id);
    return id;
}

FrmShortStk::FrmShortStk()
    : StockAdjustWindow("FrmShortStk", {.caption = "Shortage of Stock",
                                        .kind = stock::kShortageKind,
                                        .deleteQuestion = "Are you sure to delete the bill?",
                                        .salesRate = true,
                                        .qtyDecimals = true}) {}

// Looks the name up itself, trimmed and cut to 200 characters, before offering to add it; as in
// the excess window, 0 refuses the cell.
long FrmShortStk::ProductByName(const std::string& typed) {
    auto& ctx = Ctx();
    const std::string name = kv::Trim(std::string(kv::LeftChars(typed, 200)));
    if (const auto p = masters::FindProductByName(ctx.cnMst, ctx.intNewId, name)) return p->id;
    if (MsgBox("The following product not found in master.\r\n" + typed +
                   "\r\n\r\nDo you want to add in master?",
               vbYesNo + vbQuestion, "Confirmation question") != vbYes)
        return 0;
    const long id = static_cast<long>(AddPrd(typed, ctx.intNewId, ctx.intOldId, ctx.cnMst));
    if (id > 0) AddComboItem(cmbPrd, typed, id);
    return id;
}

// ---- the search ---------------------------------------------------------------------------

namespace {
// Counted from 0, the zero-width "Doc Id" column, whose text is the SF1 key of the row.
constexpr int kKeyColumn = 2;
}

frmSearchStk::frmSearchStk() : Form("frmSearchStk") {
    SetCaption("Search for Stock");
    SetKeyPreview(true);
    lvwDoc.SetTag("NOENTER");
    // The shown texts are compared: "Doc Date" sorts by the day of the month first.
    SetUpPicker(lvwDoc, {{"Doc No", 2500}, {"Doc Date", 1500}, {"Doc Id", 0}}, kKeyColumn, -1,
                [this](long key) { chosen = key; });
    cmdDoc(0).SetCaption("&Ok");
    cmdDoc(1).SetCaption("&Cancel");
    cmdDoc(1).SetCancel(true);
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));
    cmdDoc(0).Click = [this] { Ok(); };
    cmdDoc(1).Click = [this] { Unload(); };
}

void frmSearchStk::Form_Load() {
    Move(3800, 1500, 4755, 6060);
    // 0 means nothing chosen; a key left from an earlier search must not be handed on.
    chosen = 0;
    try {
        for (const stock::AdjustListRow& r :
             stock::AdjustList(Ctx().cnTrn, document::CurrentDocScope(), Ctx().intCurDocId)) {
            ListItem& item = lvwDoc.ListItems.Add(r.number);
            item.SetSubItems(1, r.date.Format("dd/mmm/yyyy"));
            item.SetSubItems(kKeyColumn, std::to_string(r.key));
            // The first row is the preset choice, so Ok works without a pick.
            if (chosen == 0) chosen = r.key;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Search for Stock) ", e);
    }
    NoneToPick(lvwDoc, cmdDoc(0), "There is no Stock Information.", "Search for Voucher");
}

// The kind left in intCurDocId by Search_Click names the window that receives the key. It is
// delivered before unloading, because the caller goes on as soon as this window closes. For a kind
// other than the two, nothing is delivered.
void frmSearchStk::Ok() {
    const int kind = Ctx().intCurDocId;
    const char* receiver = kind == stock::kShortageKind ? "FrmShortStk"
                           : kind == stock::kExcessKind ? "FrmExcsStk"
                                                        : "";
    if (*receiver && IsFormRegistered(receiver))
        if (auto* w = dynamic_cast<EntryWindow*>(&GetForm(receiver))) w->SetMember("lngSF1Id", chosen);
    Unload();
}

void frmSearchStk::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSearchStk::Form_KeyDown(int& KeyCode, int) {
    // Escape closes without delivering a key, so the caller keeps the one it had.
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        Unload();
        return;
    }
    EnterAsTabDate(ActiveControl(), KeyCode);
}
