/*
 * Carries a stock document window from an empty form through entry, viewing and saving, with a
 * setup record deciding the texts, the columns and the differences between kinds. A document is
 * reached by number, search, series arrows or an opener's key, and these ways meet in
 * ShowDocument, which has LoadDoc fill the window. Typed cells go through the column table to
 * CommitCell or WriteListText, and rows are checked as they are left. Saving runs CheckDoc,
 * WriteDoc and ClearWindow in that order. ResetWindow is the common way back to idle; where
 * ClearForm is called too, it runs first, because ResetWindow fills in the prefix, dates and first
 * serial again.
 */
#include "document/frames/StockDocWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/core/DocContext.h"
#include "document/core/DocStateView.h"
#include "document/core/StockDocs.h"
#include "links/frmPrdOrdSel.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "rules/MasterAdds.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"

using namespace ui;

namespace {

constexpr long kStockDocCellColor = 0xFFFFC0;  // RGB(192, 255, 255)
constexpr long kStockDocWhite = 0xFFFFFF;

void StockDocDropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

}  // namespace

// The base is initialised before setup is moved into setup_, so its texts may still read setup;
// party_ and the body must read setup_. For the same reason the callbacks may run only once
// construction is over.
StockDocWindow::StockDocWindow(std::string formName, StockDocSetup setup)
    : DocFrame(std::move(formName), {.read = [this] { return SeriesRows(TxtDocPrefix.Text()); },
                                     .numberShown = [this] { return txtDocNo.Text(); },
                                     .tryShow = [this](long key) { return ShowDocument(key); },
                                     .none =
                                         [this](series::Step step) {
                                             ClearForm(*this);
                                             // With emptyUpOnlyClears set, a step Next that finds
                                             // nothing clears the form but skips the reset; a step
                                             // the other way still resets the window.
                                             if (step != series::Step::Next || !setup_.emptyUpOnlyClears)
                                                 ResetWindow();
                                         },
                                     .texts = {.last = "Last " + setup.word + " of the series",
                                               .first = "First " + setup.word + " of the series",
                                               .none = "No records",
                                               .noneTitle = setup.searchTitle}}),
      setup_(std::move(setup)),
      party_{.code = &TxtParty,
             .name = &CboParty,
             .group = setup_.partyGroup,
             .preset = setup_.party,
             .noticeTitle = ""} {
    // The first kind of the setup stands until AssignId names another; 0 means no kind yet.
    intDocId = setup_.kinds.empty() ? 0 : setup_.kinds.front();
    SetCaption(setup_.caption);
    SetMDIChild(true);
    SetKeyPreview(true);
    // Without this, a party box refusing its text would hold the focus and the user could neither
    // cancel nor close.
    CmdCancel.SetCausesValidation(false);
    CmdClose.SetCausesValidation(false);

    TxtDocPrefix.SetMaxLength(20);
    for (TextBox* t : {&TxtDocPrefix, &txtDocNo, &TxtParty}) t->GotFocus = [t] { SelectAllText(*t); };
    TxtDocPrefix.KeyPress = StockDocDropApostrophe;
    SetNumberRow(
        TxtDocPrefix, txtDocNo,
        {.preset = setup_.numberRow, .newQuestion = setup_.newQuestion, .up = &cmdUp, .down = &cmdDown});
    // Some kinds take more than digits in the number.
    txtDocNo.KeyPress = [this](int& KeyAscii) {
        // This handler is assigned after SetNumberRow so that it is the one in force. The test for
        // KeyAscii above 0 keeps a key already swallowed from being searched for in numberKeys;
        // with numberKeys empty only digits, Backspace and Enter pass.
        const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
        const bool other =
            KeyAscii > 0 && setup_.numberKeys.find(static_cast<char>(KeyAscii)) != std::string::npos;
        if (!digit && !other && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn) KeyAscii = 0;
    };
    dtpDate.Validate = [this](bool&) {
        dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    };
    TxtParty.KeyPress = StockDocDropApostrophe;
    TxtParty.Validate = [this](bool& Cancel) { Cancel = !PartyByCode(party_); };
    CboParty.KeyPress = StockDocDropApostrophe;
    CboParty.GotFocus = [this] { CboParty.SetDroppedDown(true); };
    CboParty.Validate = [this](bool& Cancel) { Cancel = !PartyByName(party_); };

    CmdNew.Click = [this] { New_Click(); };
    CmdEdit.Click = [this] { EditDoc(); };
    CmdDelete.Click = [this] { RemoveDoc(); };
    CmdSearch.Click = [this] { Search_Click(); };
    CmdPrint.Click = [this] { Print_Click(); };
    CmdSave.Click = [this] { Save_Click(false); };
    CmdsavePrint.Click = [this] { Save_Click(true); };
    CmdCancel.Click = [this] { Cancel_Click(); };
    CmdClose.Click = [this] { Close_Click(); };
    CmdLink.Click = [this] { Link_Click(); };

    BuildGrid();
    BuildExtraGrid();
    // Rows as high as the lists and the editor put over their cells.
    Fg.SetRowHeightMin(CboPrd.Height());
    fgExtra.SetRowHeightMin(TxtExtra.Height());
    if (!setup_.gridFont.empty()) Fg.SetFontName(setup_.gridFont);
    // FrameControls hands this list over as the header part, so these controls open and close with
    // the document's state.
    header_ = {&dtpDate, &TxtParty, &CboParty, &CmdLink};
}

void StockDocWindow::SetPrintLike(std::initializer_list<Control*> buttons) {
    printLike_.insert(printLike_.end(), buttons.begin(), buttons.end());
}

layout::Node StockDocWindow::NumberRow() {
    return layout::Row({layout::Field(lblPrefix, TxtDocPrefix), layout::Field(lblNo, txtDocNo),
                        layout::Item(cmdDown), layout::Item(cmdUp), layout::Field(lblDate, dtpDate),
                        layout::Field(lblParty, TxtParty), layout::Item(CboParty)});
}

layout::Node StockDocWindow::ButtonRow(std::initializer_list<Control*> more) {
    // The shared buttons come first and the window's own follow. The casts give the list one
    // pointer type, as the range loop needs.
    std::vector<layout::Node> items;
    for (Control* c : {static_cast<Control*>(&CmdNew), static_cast<Control*>(&CmdEdit),
                       static_cast<Control*>(&CmdDelete), static_cast<Control*>(&CmdSearch),
                       static_cast<Control*>(&CmdSave), static_cast<Control*>(&CmdsavePrint),
                       static_cast<Control*>(&CmdPrint), static_cast<Control*>(&CmdCancel),
                       static_cast<Control*>(&CmdClose), static_cast<Control*>(&CmdLink)})
        items.push_back(layout::Item(*c));
    for (Control* c : more) items.push_back(layout::Item(*c));
    layout::Node bar = layout::Buttons({});
    bar.children = std::move(items);
    return bar;
}

std::string StockDocWindow::ProposedPrefix() const {
    return document::ProposedPrefix(Files(), Scope(), intDocId);
}

long StockDocWindow::NextNumber(std::string_view prefix) const {
    return document::NextReceiptNo(Files(), Scope(), intDocId, prefix);
}

long StockDocWindow::FindNumber(std::string_view prefix, long docNo) const {
    return document::FindReceipt(Files(), Scope(), intDocId, prefix, docNo);
}

std::vector<series::SeriesRow> StockDocWindow::SeriesRows(std::string_view prefix) const {
    return document::ReceiptSeries(Files(), Scope(), intDocId, prefix);
}

// Files and scope are asked for at each use and not kept, so a change of the current context
// reaches the next lookup.
document::DocFiles StockDocWindow::Files() const { return document::CurrentDocFiles(); }
document::DocScope StockDocWindow::Scope() const { return document::CurrentDocScope(); }

// An opener sets these by name and learns from false that the name is not known. Setting lngTrnId
// only stores the key; Frm_lngTrnId is the one Form_Load turns into a shown document.
bool StockDocWindow::SetMember(std::string_view name, long value) {
    if (name == "intQCDept") {
        intQCDept = static_cast<int>(value);
        return true;
    }
    if (name == "lngTrnId") {
        lngTrnId = value;
        return true;
    }
    if (name == "Frm_lngTrnId") {
        Frm_lngTrnId = value;
        return true;
    }
    return false;
}

void StockDocWindow::AssignId(int docKind) {
    intDocId = docKind;
    // A window shown before its kind came reads again what depends on the kind.
    if (!Loaded()) return;
    ReadKindSettings();
    RebuildExtras();
    TxtDocPrefix.SetText(ProposedPrefix());
}

// ---- load, states and reset -------------------------------------------------------

void StockDocWindow::Form_Load() {
    // The lists are filled and the window reset before an opener's key is tried, because
    // ResetWindow would wipe a document already shown.
    Move(setup_.left, setup_.top, setup_.width, setup_.height);
    FillLists();
    ReadKindSettings();
    ClearDisableControls(*this);
    ResetWindow();
    // An opener may ask for a saved document; one that cannot be shown leaves the window empty.
    const long key = std::exchange(Frm_lngTrnId, 0);
    // The key was swapped for 0 as it was read, so another load does not bring the same document
    // up again.
    if (key > 0) ShowDocument(key);
}

// Each list is emptied before it is filled, so a second call does not double its entries.
void StockDocWindow::FillLists() {
    const document::DocFiles files = Files();
    const int newId = Scope().newId;
    CboParty.Clear();
    AddComboItems(CboParty, masters::AccountNames(files.cnMst, newId, masters::Only(masters::kPartyKinds)));
    CboPrd.Clear();
    for (const masters::ProductRef& p : masters::Products(files.cnMst, newId))
        AddComboItem(CboPrd, p.name, p.id);
    CboPack.Clear();
    // Only the names go into this list; PutPack finds the key from the name when a pack is written
    // to a line.
    for (const auto& [name, id] : masters::PackList(files.cnMst)) CboPack.AddItem(name);
    CboUnit.Clear();
    AddComboItems(CboUnit, masters::UnitList(files.cnMst));
}

// Asks for a source for the party and date now on the form. A result of 0 or less changes nothing.
// With a link, its key is kept, but the lines are shown and the document marked as linked only
// when blnLinesFromLink is set. The focus ends on focusAfter in each case.
void StockDocWindow::DrawFromLink(LinkCaller& caller, int docId, const std::function<void()>& showLinked,
                                  Control& focusAfter) {
    const long link =
        ::LoadFromLink(caller, 1, docId, static_cast<long>(kv::Val(TxtParty.Tag())), dtpDate.Value());
    if (link > 0) {
        lngAgQDefId = link;
        if (blnLinesFromLink) {
            showLinked();
            strDocStts = "2";
            blnLinked = true;
            LockDateAndParty();
            Fg.SetFocus();
        }
    }
    focusAfter.SetFocus();
}

// The link was chosen for this date and party, so changing either afterwards would leave lines
// that do not belong to them.
void StockDocWindow::LockDateAndParty() {
    for (Control* c : std::initializer_list<Control*>{&dtpDate, &TxtParty, &CboParty}) c->SetEnabled(false);
}

// Undoes the status, key and line flag of a link, but not blnLinked, the lines or the locked
// boxes; those are reset elsewhere.
void StockDocWindow::ForgetLink() {
    strDocStts = "1";
    lngAgQDefId = 0;
    blnLinesFromLink = false;
}

document::DocControls StockDocWindow::FrameControls() {
    document::DocControls c = document::BillControls(*this);
    // The header list replaces the one BillControls gives, while the print buttons are added to
    // its own.
    c.header = header_;
    c.print.insert(c.print.end(), printLike_.begin(), printLike_.end());
    return c;
}

void StockDocWindow::StateShown(State s) {
    // Print buttons with no dialog behind them would do nothing.
    if (!IsFormRegistered(setup_.printWindow)) {
        CmdPrint.SetEnabled(false);
        CmdsavePrint.SetEnabled(false);
    }
    // The extra fields follow the header part of the state and not the lines, so the two grids may
    // differ. ApplyState comes last and can still change what was set here.
    Fg.SetEnabled(document::Enables(s, document::DocPart::Lines));
    fgExtra.SetEnabled(document::Enables(s, document::DocPart::Header));
    ApplyState(s);
}

void StockDocWindow::ResetWindow() {
    // Open cell edits are cancelled before the editors are hidden, so no typed text is left
    // waiting for a row of the old document.
    Fg.CancelEdit();
    fgExtra.CancelEdit();
    for (Control* editor :
         {static_cast<Control*>(&txtGrid), static_cast<Control*>(&CboPrd), static_cast<Control*>(&CboUnit),
          static_cast<Control*>(&TxtExtra), static_cast<Control*>(&CboPack)})
        editor->SetVisible(false);
    // The general dates are set first because the next step may replace dtpDate. It tests that the
    // year's start is not after its end, as std::clamp has no defined result for reversed bounds.
    // For a year ending 31 March, a today of 5 April becomes 31 March.
    SetFormDates(*this);
    // Kinds that never set the working date start from today, kept within the year.
    if (!setup_.workDateWhenIdle && Ctx().dtYrFr <= Ctx().dtYrTo)
        dtpDate.SetValue(std::clamp(kv::Date::Today(), Ctx().dtYrFr, Ctx().dtYrTo));
    lngTrnId = 0;
    blnNewDoc = false;
    // An empty prefix and 0 leave no earlier number to put back.
    RememberNumber("", 0);
    blnLinked = false;
    partyAdding_ = false;
    prevRow_ = 1;
    TxtParty.SetTag("");
    CboParty.SetText("");
    if (Fg.Rows() > 1 && Fg.TextMatrix(1, 0).empty()) Fg.SetTextMatrix(1, 0, "1");
    ForgetShown();
    // The idle state is set before the lookups below, so a failure there still leaves the window
    // idle, with a message and without the proposed prefix.
    SetState(State::Idle);
    try {
        RebuildExtras();
        TxtDocPrefix.SetText(ProposedPrefix());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
}

void StockDocWindow::RebuildExtras() {
    ShowExtras(document::ExtraFields(Files().cnMst, Scope().newId, intDocId));
}

void StockDocWindow::ShowExtras(const std::vector<document::ExtraField>& fields) {
    fgExtra.CancelEdit();
    // One row leaves just the heading. Each field then adds its own row, so two fields give three
    // rows and, unlike the line grid, no empty row at the end.
    fgExtra.SetRows(1);
    int row = 0;
    for (const document::ExtraField& f : fields) {
        fgExtra.SetRows(++row + 1);
        fgExtra.SetTextMatrix(row, xSr, std::to_string(row));
        fgExtra.SetTextMatrix(row, xName, f.name);
        fgExtra.SetTextMatrix(row, xValue, f.value);
        fgExtra.SetTextMatrix(row, xId, std::to_string(f.fieldId));
        fgExtra.SetTextMatrix(row, xValid, f.valid);
    }
    prevExtraRow_ = 1;
}

// Reads back what ShowExtras wrote, hidden key and rule included, so the fields can be stored
// without asking the master again. Row 0 is the heading.
std::vector<document::ExtraField> StockDocWindow::Extras() const {
    std::vector<document::ExtraField> fields;
    for (int row = 1; row < fgExtra.Rows(); ++row)
        fields.push_back({static_cast<long>(kv::Val(fgExtra.TextMatrix(row, xId))),
                          fgExtra.TextMatrix(row, xName), fgExtra.TextMatrix(row, xValid),
                          fgExtra.TextMatrix(row, xValue)});
    return fields;
}

// LoadDoc needs the key and the number kept together: PutBackNumber restores the number boxes only
// while lngTrnId is above 0.
void StockDocWindow::Showing(long key, const std::string& prefix, long docNo) {
    lngTrnId = key;
    RememberNumber(prefix, docNo);
}

void StockDocWindow::PutBackNumber() { PutBackShown(lngTrnId > 0); }

// False means only that LoadDoc found nothing to show. A failure answers true, and then neither
// prevRow_ nor the state changes, so Viewing is entered only with a document loaded.
bool StockDocWindow::ShowDocument(long key) {
    bool shown = false;
    try {
        shown = LoadDoc(key);
    } catch (const std::exception& e) {
        // The box has told the user; a walk stops here rather than reading on.
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
        return true;
    }
    if (!shown) return false;
    prevRow_ = 1;
    SetState(State::Viewing);
    return true;
}

// ---- numbering ---------------------------------------------------------------------

bool StockDocWindow::ShowSaved(long key) {
    ShowDocument(key);
    return true;
}

void StockDocWindow::NumberEmptied() {
    ClearForm(*this);
    ResetWindow();
}

bool StockDocWindow::NewRefused() {
    blnNewDoc = false;
    txtDocNo.SetFocus();
    return true;
}

void StockDocWindow::ClearForNew() {
    ResetWindow();
    Fg.SetTextMatrix(1, 0, "1");
}

// The flag is set here because the ResetWindow in ClearForNew has put it to false; this hook must
// therefore run after that one.
void StockDocWindow::NewStarted() {
    blnNewDoc = true;
    dtpDate.SetFocus();
}

void StockDocWindow::New_Click() {
    NewDoc();
    // Holds even if NewDoc was refused, since NewRefused puts the flag to false.
    if (setup_.newAlwaysMarksNew) blnNewDoc = true;
}

// ---- buttons -----------------------------------------------------------------------

void StockDocWindow::Search_Click() {
    // A number typed over the shown one is put back first, so the boxes match the document again
    // if the search is given up.
    if (lngTrnId > 0) PutBackNumber();
    blnNewDoc = false;
    auto& ctx = Ctx();
    ctx.intCurDocId = static_cast<std::int16_t>(intDocId);
    // Zeroed before the dialog opens, so a choice from an earlier search is not taken for a new
    // one.
    ctx.lngSelId = 0;
    GetForm("frmSearchDoc").Show(vbModal);
    // Without a choice lngTrnId keeps its value, and the document in hand is simply shown again.
    // Only when there was none are the number emptied and the focus sent to the prefix.
    if (ctx.lngSelId > 0) lngTrnId = ctx.lngSelId;
    if (lngTrnId <= 0) {
        txtDocNo.SetText("");
        TxtDocPrefix.SetFocus();
        return;
    }
    ShowDocument(lngTrnId);
    // The document now shown did not come from the series walk, so the walk is closed.
    walk_.Close();
}

void StockDocWindow::ShowPrintDialog() {
    Ctx().intCurDocId = static_cast<std::int16_t>(intDocId);
    if (IsFormRegistered(setup_.printWindow)) GetForm(setup_.printWindow).Show(vbModal);
}

void StockDocWindow::Print_Click() {
    // What is printed is the document under lngTrnId, so the number boxes are made to show its
    // number and not one typed since.
    PutBackNumber();
    Ctx().lngCurSpId = static_cast<std::int32_t>(lngTrnId);
    ShowPrintDialog();
}

void StockDocWindow::Save_Click(bool print) {
    // A cell still being edited is dropped, not saved.
    Fg.CancelEdit();
    dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    if (!CheckDoc()) return;
    const long key = WriteDoc();
    // With no key nothing was saved, and the window keeps its entries so the user can correct them
    // and try again.
    if (key <= 0) return;
    // The key goes into the context before ClearWindow sets lngTrnId to 0; the print dialog opened
    // afterwards depends on it.
    Ctx().lngCurSpId = static_cast<std::int32_t>(key);
    ClearWindow();
    if (print) ShowPrintDialog();
}

void StockDocWindow::ClearWindow() {
    ClearDisableControls(*this);
    ClearForm(*this);
    ResetWindow();
    TxtDocPrefix.SetFocus();
}

void StockDocWindow::Deleted() {
    ClearWindow();
    // Read again after the window is clear, so the arrows no longer offer the deleted document.
    walk_.Reread();
}

void StockDocWindow::StartEdit() {
    walk_.Close();
    // Opening the controls comes before the state, which then closes whatever Editing does not
    // allow. The editors are hidden after that, since they belong over a cell only while it is
    // edited.
    EnableControls(*this);
    SetState(State::Editing);
    blnNewDoc = false;
    Fg.CancelEdit();
    for (Control* editor : {static_cast<Control*>(&txtGrid), static_cast<Control*>(&CboPrd)})
        editor->SetVisible(false);
    dtpDate.SetFocus();
}

void StockDocWindow::Cancel_Click() {
    lngTrnId = 0;
    ClearForm(*this);
    ClearDisableControls(*this);
    ResetWindow();
    walk_.Close();
    TxtDocPrefix.SetFocus();
}

void StockDocWindow::Close_Click() {
    CloseAsked("Are you sure to Quit?", vbYesNo + vbQuestion + setup_.closeDefault, "");
}

void StockDocWindow::Link_Click() {
    // DrawFromLink passes this tag as the party's key, so a link cannot be asked for before a
    // party is chosen.
    if (kv::Val(TxtParty.Tag()) <= 0) {
        MsgBox("Select name of Party.", vbInformation, "Validation Message");
        PartyBox().SetFocus();
        return;
    }
    LoadFromLink();
}

// ---- the line grid -------------------------------------------------------------------

void StockDocWindow::BuildGrid() {
    // The format string gives the headings, widths and alignments that the loop below reads back
    // into the column table, so it has to be set first.
    Fg.SetFormatString(setup_.gridFormat);
    // A format string with fewer columns than colKinds would leave kinds without a cell to act on.
    Fg.SetCols(std::max(Fg.Cols(), static_cast<int>(setup_.colKinds.size())));
    std::vector<GridColumn> columns;
    for (int c = 0; c < Fg.Cols(); ++c) {
        GridColumn col{.caption = Fg.TextMatrix(0, c),
                       .width = c >= setup_.firstHiddenCol ? 0 : Fg.ColWidth(c),
                       .alignment = Fg.ColAlignment(c)};
        // Kind 0 is text, 1 a number and 2 a list; anything else has no editor. Column 0 and
        // columns past the end of colKinds count as 3: with six kinds, column 7 is locked.
        const int kind = c > 0 && c < static_cast<int>(setup_.colKinds.size()) ? setup_.colKinds[c] : 3;
        if (kind == 0 || kind == 1) {
            col.editor = CellEditor::Text;
            col.keys = kind == 1 ? CellKeys::Number : CellKeys::Text;
            col.alignment = kind == 1 ? flexAlignRightCenter : flexAlignLeftCenter;
            col.Validate = [this, c](int row, std::string& text, bool& Cancel) {
                Cancel = !CommitCell(row, c, text);
            };
            col.Write = [this, c](int row, const std::string& text) {
                // Emptied text is written without Validate having run, so the commit is made here.
                if (!text.empty()) {
                    Fg.SetTextMatrix(row, c, text);
                    return;
                }
                // The commit may remove the whole row, which RemoveRow reports through this flag.
                // If row 2 of 4 goes, the old row 3 now stands at 2, and writing the empty text
                // there would blank a cell of the wrong line.
                rowRemoved_ = false;
                // The commit may give back what the cell keeps instead.
                std::string none;
                CommitCell(row, c, none);
                if (!rowRemoved_ && row < Fg.Rows()) Fg.SetTextMatrix(row, c, none);
            };
        } else if (kind == 2) {
            // The product list serves two columns. A list column matching none of the settings
            // gets no editor.
            ComboBox* list = c == setup_.prdListCol || c == setup_.otherPrdListCol ? &CboPrd
                             : c == setup_.unitListCol                             ? &CboUnit
                             : c == setup_.packListCol                             ? &CboPack
                                                                                   : nullptr;
            if (list) {
                col.editor = CellEditor::Combo;
                col.combo = list;
                col.Validate = [this, c](int row, std::string& text, bool& Cancel) {
                    Cancel = !CheckListText(row, c, text);
                };
                col.Write = [this, c](int row, const std::string& text) { WriteListText(row, c, text); };
                // A name list left without Enter takes its text as Enter does;
                // the pack list only closes.
                col.writesOnLeave = list != &CboPack;
            }
        } else {
            col.locked = c > 0;
        }
        // Enter on the last column goes to the code column of the next row, but after an edit the
        // cursor stays on the last column. The test that follows comes later, so backToFirstAfter
        // wins if both name the same column.
        if (c == setup_.lastCol) {
            col.next = setup_.codeCol;
            col.nextRow = true;
            col.nextAfterEdit = setup_.lastCol;
        }
        if (c == setup_.backToFirstAfter) col.nextAfterEdit = setup_.codeCol;
        columns.push_back(std::move(col));
    }
    Fg.SetColumns(std::move(columns), &txtGrid);
    for (ComboBox* list : {&CboPrd, &CboUnit, &CboPack}) list->KeyPress = StockDocDropApostrophe;
    Fg.KeyPress = [this](int& KeyAscii) { Grid_KeyPress(KeyAscii); };
    Fg.KeyDown = [this](int& KeyCode, int Shift) { Grid_KeyDown(KeyCode, Shift); };
    Fg.EnterCell = [this] { Grid_EnterCell(); };
    Fg.LeaveCell = [this] { Fg.SetCellBackColor(kStockDocWhite); };
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kStockDocCellColor); };
    Fg.Validate = [this](bool& Cancel) {
        // A document that is only shown can be left unchecked; during entry a refused row keeps
        // the focus in the grid.
        if (document::Entering(docState) && !CheckGridRow(Fg.Row())) Cancel = true;
    };
}

// The width is changed in the column table and in the grid so that the two agree. A shown column
// gets 120 per character of its caption: "Amount" gives 720.
void StockDocWindow::ShowColumn(int col, bool shown) {
    Fg.Column(col).width = shown ? -1 : 0;
    Fg.SetColWidth(col, shown ? static_cast<int>(Fg.Column(col).caption.size()) * 120 : 0);
}

bool StockDocWindow::HasProduct(int row) const {
    // The range is tested before the cell is read, so callers may pass a row that is not in the
    // grid.
    return row >= 1 && row < Fg.Rows() && kv::Val(Fg.TextMatrix(row, setup_.prdKeyCol)) > 0;
}

void StockDocWindow::AddTrailingRow() {
    // A last row without a product is already the entry row, so repeated calls never pile up empty
    // ones.
    if (!HasProduct(LastRow())) return;
    Fg.SetRows(Fg.Rows() + 1);
    // LastRow() is asked again after the row was added, so the serial lands on the new row.
    Fg.SetTextMatrix(LastRow(), 0, std::to_string(LastRow()));
}

void StockDocWindow::RemoveRow(int row) {
    // Cells move up from column 1 on, and column 0 keeps its serials in order. Removing row 2 of 5
    // rows copies rows 3 and 4 into 2 and 3 and drops row 4.
    for (int r = row; r < Fg.Rows() - 1; ++r)
        for (int c = 1; c < Fg.Cols(); ++c) Fg.SetTextMatrix(r, c, Fg.TextMatrix(r + 1, c));
    // The grid keeps at least one line row, so a sole line is emptied in place.
    if (Fg.Rows() > 2)
        Fg.SetRows(Fg.Rows() - 1);
    else
        for (int c = 1; c < Fg.Cols(); ++c) Fg.SetTextMatrix(1, c, "");
    // The row last left may have been the one dropped; a prevRow_ of 4 becomes 3 when four rows
    // remain.
    prevRow_ = std::min(prevRow_, Fg.Rows() - 1);
    rowRemoved_ = true;
}

void StockDocWindow::EmptyProduct(int row) {
    // The last row is the entry row and stays, losing only its product cells. Any other line
    // without a product is removed, and the net follows.
    if (row != LastRow()) {
        RemoveRow(row);
        ShowNet();
        return;
    }
    for (int col : {setup_.codeCol, setup_.nameCol, setup_.prdKeyCol}) Fg.SetTextMatrix(row, col, "");
}

bool StockDocWindow::PutProductCode(int row, const std::string& text) {
    // An emptied code counts as taking the product off the line, not as an error; false is kept
    // for a code that was not found.
    if (text.empty()) {
        EmptyProduct(row);
        return true;
    }
    const auto p = masters::FindProductByCode(Files().cnMst, Scope().newId, text);
    if (!p) {
        // An unknown code would leave the line with another product under it.
        MsgBox("There is no product with this code!", vbInformation, "Validation message");
        return false;
    }
    ProductCodeTaken(row, *p);
    return true;
}

document::DocHead StockDocWindow::TypedHead(const TextBox& who, std::string status) const {
    // Whether the document is new is read from the state and not from blnNewDoc, which
    // newAlwaysMarksNew can set on its own.
    return {.docId = intDocId,
            .key = lngTrnId,
            .isNew = CurrentState() == State::Adding,
            .docPref = TxtDocPrefix.Text(),
            .docNo = static_cast<long>(kv::Val(txtDocNo.Text())),
            .docDate = dtpDate.Value(),
            .partyId = static_cast<long>(kv::Val(who.Tag())),
            .status = std::move(status)};
}

void StockDocWindow::PutUnit(int row, int col, int keyCol, const std::string& text) {
    Fg.SetTextMatrix(row, col, text);
    // Name and key are written together, so an emptied unit does not leave the old key behind.
    Fg.SetTextMatrix(row, keyCol, text.empty() ? "" : std::to_string(masters::FindUnit(Files().cnMst, text)));
}

void StockDocWindow::PutPack(int row, int col, int keyCol, const std::string& text) {
    Fg.SetTextMatrix(row, col, text);
    Fg.SetTextMatrix(row, keyCol, text.empty() ? "" : std::to_string(masters::FindPack(Files().cnMst, text)));
}

void StockDocWindow::Grid_KeyPress(int& KeyAscii) {
    const int row = Fg.Row(), col = Fg.Col();
    if (RefuseAnyKey()) {
        KeyAscii = 0;
        return;
    }
    // In the Locked state only the rate column gets past this test, and the tests below still
    // apply to it.
    if (docState == State::Locked && col != setup_.rateCol) {
        KeyAscii = 0;
        return;
    }
    if (!document::Entering(docState)) {
        KeyAscii = 0;
        return;
    }
    if (RefuseKeyOn(col, KeyAscii)) {
        KeyAscii = 0;
        Fg.SetFocus();
        return;
    }
    // Enter is left to the grid, which moves by the column table. It stands after RefuseKeyOn, so
    // a window can still hold Enter on a cell.
    if (KeyAscii == vbKeyReturn) return;
    // Products that came from a link stay as they are; the other columns of the line remain open
    // to the tests below.
    if (blnLinked && (col == setup_.codeCol || col == setup_.nameCol)) {
        KeyAscii = 0;
        return;
    }
    if (Fg.Column(col).locked || Fg.Column(col).editor == CellEditor::None) return;
    // Asked only where an editor would really open, so locked columns cause no refusal.
    if (RefuseEditOn(row, col)) {
        KeyAscii = 0;
        Fg.SetFocus();
    }
}

void StockDocWindow::Grid_KeyDown(int& KeyCode, int) {
    if (KeyCode != vbKeyDelete) return;
    // Delete is swallowed even when the row may not be removed.
    KeyCode = 0;
    RemoveGridRow();
}

bool StockDocWindow::CheckListText(int, int col, const std::string& text) {
    const auto& cnMst = Files().cnMst;
    if (col == setup_.prdListCol) {
        if (masters::FindProductByName(cnMst, Scope().newId, text)) return true;
        MsgBox("The following product not found in master.\n" + text, vbInformation, "Informative message");
        return false;
    }
    if (col == setup_.unitListCol) {
        if (masters::FindUnit(cnMst, text) > 0) return true;
        MsgBox("The following Unit not found in master.\n" + text, vbInformation, "Informative message");
        return false;
    }
    if (col == setup_.packListCol) {
        if (masters::FindPack(cnMst, text) > 0) return true;
        MsgBox("Packing Method does not found in Packing Master", vbInformation, "Validation Message");
        return false;
    }
    // A column that is none of the three is accepted as typed.
    return true;
}

void StockDocWindow::RemoveGridRow() {
    const int row = Fg.Row(), col = Fg.Col();
    if (docState != State::Adding && docState != State::Editing) return;
    // Delete works only from the code or name cell of a line with a product, and only if the
    // window allows it; otherwise there is no question at all.
    if ((col != setup_.codeCol && col != setup_.nameCol) || !HasProduct(row) || !MayRemoveLines()) return;
    if (MsgBox("Are you sure to delete the product?", vbYesNo + vbQuestion + vbDefaultButton2, "") == vbYes) {
        RemoveRow(row);
        // The row is already gone here, so this index now names the line that moved up, if there
        // was one.
        LineRemoved(row);
    }
    Fg.SetFocus();
}

void StockDocWindow::Grid_EnterCell() {
    Fg.SetCellBackColor(kStockDocCellColor);
    txtGrid.SetVisible(false);
    FollowLineRow(Fg, prevRow_, [this](int row) { return CheckGridRow(row); });
}

// ---- the extra-field grid --------------------------------------------------------------

void StockDocWindow::BuildExtraGrid() {
    fgExtra.SetFormatString(
        "Sr.|Field Name                             |Field Value                                    |Field "
        "Id|Valid|");
    std::vector<GridColumn> columns;
    for (int c = 0; c < xCount; ++c) {
        GridColumn col{.caption = fgExtra.TextMatrix(0, c),
                       .width = c >= xId ? 0 : fgExtra.ColWidth(c),
                       .alignment = fgExtra.ColAlignment(c)};
        // Enter walks down the values.
        col.next = xValue;
        col.nextRow = true;
        col.nextRowAfterEdit = true;
        if (c == xValue) {
            col.editor = CellEditor::Text;
            col.Validate = [this](int row, std::string& text, bool& Cancel) {
                const auto refusal = document::CheckExtraValue(fgExtra.TextMatrix(row, xValid), text);
                if (refusal) MsgBox(*refusal, vbInformation, document::kExtraTitle);
                // A refused value skips the row check, so the user gets one message and not two.
                Cancel = refusal.has_value() || !CheckExtraRow(row);
            };
        }
        columns.push_back(std::move(col));
    }
    fgExtra.SetColumns(std::move(columns), &TxtExtra);
    fgExtra.SetCols(xCount);
    // An emptied value is checked too: the grid writes an empty text unchecked.
    TxtExtra.KeyDown = [this](int& KeyCode, int) {
        // Handles only Enter on a blank value; other text goes through Validate. Clearing KeyCode
        // keeps the editor open after a refusal.
        if (KeyCode != vbKeyReturn || !kv::Trim(TxtExtra.Text()).empty()) return;
        const auto refusal = document::CheckExtraValue(fgExtra.TextMatrix(fgExtra.Row(), xValid), "");
        if (!refusal) return;
        MsgBox(*refusal, vbInformation, document::kExtraTitle);
        KeyCode = 0;
    };
    fgExtra.EnterCell = [this] { Extra_EnterCell(); };
    fgExtra.LeaveCell = [this] { fgExtra.SetCellBackColor(kStockDocWhite); };
    fgExtra.GotFocus = [this] { fgExtra.SetCellBackColor(kStockDocCellColor); };
    fgExtra.KeyPress = [this](int& KeyAscii) { Extra_KeyPress(KeyAscii); };
    fgExtra.Validate = [this](bool& Cancel) {
        if (document::Entering(docState) && fgExtra.Row() >= 1 && !CheckExtraRow(fgExtra.Row()))
            Cancel = true;
    };
}

void StockDocWindow::Extra_EnterCell() {
    fgExtra.SetCellBackColor(kStockDocCellColor);
    const int row = fgExtra.Row();
    const std::string valid = row >= 1 ? fgExtra.TextMatrix(row, xValid) : std::string();
    GridColumn& value = fgExtra.Column(xValue);
    // The rule code belongs to the row, but the editor settings to the column, so they are set
    // anew at each cell entered. Codes "0" to "4" open the value; "4" allows a sign, "2" and "3"
    // take plain numbers, and "0" and "1" take text.
    value.locked = !(valid == "0" || valid == "1" || valid == "2" || valid == "3" || valid == "4");
    value.keys = valid == "4"                   ? CellKeys::SignedNumber
                 : valid == "2" || valid == "3" ? CellKeys::Number
                                                : CellKeys::Text;
    value.alignment = value.keys == CellKeys::Text ? flexAlignLeftCenter : flexAlignRightCenter;
    if (row != prevExtraRow_) {
        const int left = prevExtraRow_;
        // The new row is stored before the check, and the old one again before SetRow, which
        // raises this event once more. Going from row 2 to 5 with row 2 refused, the second call
        // finds row 2 equal to prevExtraRow_ and stops.
        prevExtraRow_ = row;
        if (document::Entering(docState) && left < fgExtra.Rows() && !CheckExtraRow(left)) {
            prevExtraRow_ = left;
            fgExtra.SetRow(left);
        }
    }
}

void StockDocWindow::Extra_KeyPress(int& KeyAscii) {
    // Without any fields only the heading is left, Rows() - 1 is 0, and Enter leaves the grid as
    // well.
    if (KeyAscii == vbKeyReturn) {
        // From the last row on, Enter moves on as Tab does.
        if (fgExtra.Row() >= fgExtra.Rows() - 1) {
            KeyAscii = 0;
            SendKey(vbKeyTab);
        }
        return;
    }
    if (fgExtra.Col() != xValue) {
        KeyAscii = 0;
        return;
    }
    // A value that may not be negative takes no sign.
    const std::string valid = fgExtra.TextMatrix(fgExtra.Row(), xValid);
    // Rule "4" is not listed, so its values may start with a minus.
    if ((valid == "2" || valid == "3") && (KeyAscii == '-' || KeyAscii == '+' || KeyAscii == ','))
        KeyAscii = 0;
}
