/*
 * Runs the parts of a sales or purchase document window that do not depend on its kind. The
 * constructor wires the control events to methods here, and these call the window's hooks for
 * whatever the kind decides. SetGridEvents, SetListEditors and CellColumns are left for the window
 * to call. The grid's cells hold the lines, and a product key above zero marks a row as filled.
 * LeaveCell stores the row in prevRow_ and EnterCell checks that row, so the two handlers must
 * stay paired.
 */
#include "document/frames/SPFrame.h"

#include <utility>

#include "document/core/DocNumbers.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "rules/MasterAdds.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

namespace {

constexpr long kCurrentCellColor = 0xFFFFC0;
constexpr long kCellColor = 0xFFFFFF;
// The group the account master proposes for a party added from a document.
constexpr long kPartyGroup = 4;

}  // namespace

// The base is built before the controls, frame_ and party_, so the callbacks given to it may run
// only after construction. Some reach pure virtual hooks, which cannot be called from here either.
SPFrame::SPFrame(std::string formName, SPFrameSetup setup)
    : DocFrame(std::move(formName), {.read = [this] { return SeriesRows(); },
                                     .numberShown = [this] { return txtDocNo.Text(); },
                                     .show = [this](long key) { ShowSaved(key); },
                                     .none = [this](series::Step) { ClearShown(); },
                                     .texts = kBillSeriesTexts}),
      frame_(std::move(setup)),
      party_{.code = &TxtParty,
             .name = &CboParty,
             .group = kPartyGroup,
             .preset = PartyPreset::Offering(),
             .codeFailure = "(Party selection) ",
             .nameFailure = "(Party selection) "} {
    SetMDIChild(true);
    SetNumberRow(TxtDocPrefix, txtDocNo,
                 {.preset = NumberRowPreset::Bill(),
                  .newQuestion = frame_.newQuestion,
                  .nextFailure = {.code = frame_.nextFailure},
                  .findFailure = {.code = frame_.findFailure},
                  .up = &cmdUp,
                  .down = &cmdDown});
    CboParty.Validate = [this](bool& Cancel) { CboParty_Validate(Cancel); };
    TxtParty.Validate = [this](bool& Cancel) { TxtParty_Validate(Cancel); };
    // A date that does not fit the working year is replaced by the one FitDateToYear gives, not
    // refused, so Cancel is left alone.
    dtpDate.Validate = [this](bool&) {
        auto& ctx = Ctx();
        const kv::Date fitted = FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpDate.Value());
        if (fitted != dtpDate.Value()) dtpDate.SetValue(fitted);
    };
    SelectOnFocus({&TxtDocPrefix, &txtDocNo, &TxtDueDays, &TxtParty, &txtLRNo, &txtVehNo, &TxtDestination,
                   &TxtJW, &TxtColor});
    DropOnFocus({&CboParty, &CboExGood, &cmbChptNo, &CmbSTaxType});
    // CboParty is left out because its own handler below replaces KeyPress and drops the
    // apostrophe itself.
    NoQuote({&TxtDocPrefix, &TxtParty, &CboExGood, &TxtJW, &TxtColor});
    CboParty.KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
        // A document built from links keeps the party its sources gave it.
        if (PartyFixed()) KeyAscii = 0;
    };
    // Digits, Backspace and Enter pass; a KeyAscii of 0 swallows the key, so no sign or decimal
    // point can be typed.
    TxtDueDays.KeyPress = [](int& KeyAscii) {
        const bool taken =
            (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
        if (!taken) KeyAscii = 0;
    };
    CmdNew.Click = [this] { NewDoc(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
}

long SPFrame::TagKey(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

void SPFrame::PutText(TextBox& box, const std::optional<std::string>& text) {
    if (text) box.SetText(*text);
}

void SPFrame::PutDate(DatePicker& box, const std::optional<kv::Date>& date) {
    if (date) box.SetValue(*date);
}

void SPFrame::SelectOnFocus(std::initializer_list<TextBox*> boxes) {
    for (TextBox* box : boxes) box->GotFocus = [box] { SelectAllText(*box); };
}

// F4 drops down the list of whichever combo box has the focus, so the handler needs no pointer to
// it.
void SPFrame::DropOnFocus(std::initializer_list<ComboBox*> lists) {
    for (ComboBox* list : lists) list->GotFocus = [] { SendKey(vbKeyF4); };
}

// Sets KeyPress outright: a control needing more than this filter must get its own handler after
// this call and repeat the apostrophe test there.
void SPFrame::NoQuote(std::initializer_list<Control*> controls) {
    for (Control* c : controls)
        c->KeyPress = [](int& KeyAscii) {
            if (KeyAscii == '\'') KeyAscii = 0;
        };
}

// ---- keys and states ---------------------------------------------------------------

document::DocControls SPFrame::FrameControls() { return document::BillControls(*this); }

void SPFrame::cmdClose_Click() { CloseAsked("Are you sure to Quit?", vbQuestion | vbYesNo, std::nullopt); }

bool SPFrame::StartEdit() {
    if (!AskStartEdit()) return false;
    // The order matters: the controls are opened first, the state then sets what Editing allows,
    // and the link button and the two editors are taken back last so that neither call leaves them
    // open.
    EnableControls(*this);
    SetState(State::Editing);
    CmdLink.SetEnabled(false);
    SetShown({&txtGrid, &CboPrd}, false);
    return true;
}

// ---- the party -------------------------------------------------------------------------

bool SPFrame::AskAddAccount(const std::string& who, const std::string& typed) {
    return AskAddParty({.noun = who, .group = kPartyGroup}, typed);
}

void SPFrame::CboParty_Validate(bool& Cancel) {
    if (PartyFixed()) return;
    Cancel = !PartyByName(party_);
}

void SPFrame::TxtParty_Validate(bool& Cancel) { Cancel = !PartyByCode(party_); }

// ---- numbering -----------------------------------------------------------------------

long SPFrame::NextNumber(std::string_view prefix) const {
    auto& ctx = Ctx();
    return document::NextDocNo(ctx.cnTrn, document::SPSeriesDocs(ctx.intNewId, ctx.intOldId, DocKind()),
                               prefix);
}

long SPFrame::FindNumber(std::string_view prefix, long docNo) const {
    auto& ctx = Ctx();
    return document::FindDoc(ctx.cnTrn, document::SPDocs(ctx.intNewId, ctx.intOldId, DocKind()), prefix,
                             docNo);
}

void SPFrame::ClearForNew() {
    ClearDoc();
    Fg.SetTextMatrix(1, 0, "1");
}

// ---- the grid --------------------------------------------------------------------------

void SPFrame::SetGridEvents() {
    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    Fg.KeyDown = [this](int& KeyCode, int Shift) { Fg_KeyDown(KeyCode, Shift); };
    Fg.Validate = [this](bool& Cancel) { Fg_Validate(Cancel); };
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kCurrentCellColor); };
    Fg.EnterCell = [this] { Fg_EnterCell(); };
    Fg.LeaveCell = [this] { Fg_LeaveCell(); };
}

std::vector<GridColumn> SPFrame::CellColumns(int count) {
    std::vector<GridColumn> cols(static_cast<std::size_t>(count));
    // Column 0 gets no callbacks. A count of 5 gives entries 0 to 4, with checks and writes on 1
    // to 4; each lambda keeps its own copy of c.
    for (int c = 1; c < count; ++c) {
        GridColumn& g = cols[static_cast<std::size_t>(c)];
        g.Validate = [this, c](int row, std::string& text, bool& Cancel) {
            ChkGridCell(c, row, text, Cancel);
        };
        g.Write = [this, c](int row, const std::string& text) { WriteGridCell(c, row, text); };
    }
    return cols;
}

bool SPFrame::EnterInGrid(int& KeyAscii) {
    if (KeyAscii != vbKeyReturn) return false;
    KeyAscii = 0;
    const int col = Fg.Col();
    // Home then Down puts the cursor at the start of the next row.
    if (col == frame_.remarkCol) {
        SendKey(vbKeyHome);
        SendKey(vbKeyDown);
    } else if (col == frame_.prdNameCol && kv::Val(Fg.TextMatrix(Fg.Row(), frame_.prdIdCol)) == 0) {
        // Without a product there is nothing more to fill on the row, so Tab leaves the grid.
        SendKey(vbKeyTab);
    } else {
        SendKey(vbKeyRight);
    }
    return true;
}

void SPFrame::Fg_KeyDown(int& KeyCode, int) {
    const int row = Fg.Row(), col = Fg.Col();
    if (KeyCode != vbKeyDelete || !document::Enables(docState, document::DocPart::LineEntry)) return;
    if (col != frame_.prdCodeCol && col != frame_.prdNameCol) return;
    if (kv::Val(Fg.TextMatrix(row, frame_.prdIdCol)) <= 0) return;
    KeyCode = 0;
    // The last row has none below it to copy from, hence Rows() - 2. With 5 rows and row 2
    // deleted, rows 2 and 3 take the cells of 3 and 4, and row 4 goes.
    if (MsgBox("Are you sure to delete the product?", vbYesNo + vbQuestion + vbDefaultButton2) == vbYes)
        RemoveLines(row, Fg.Rows() - 2, Fg.Cols() - 1);
    Fg.SetFocus();
}

void SPFrame::RemoveLines(int firstRow, int lastRow, int lastCol) {
    // Column 0 is skipped, so the serial numbers stay in sequence while the lines move up. Row
    // lastRow + 1 must exist.
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= lastCol; ++c) Fg.SetTextMatrix(r, c, Fg.TextMatrix(r + 1, c));
    Fg.SetRows(Fg.Rows() - 1);
    CalcFooter();
}

void SPFrame::SetListEditors(std::initializer_list<ComboBox*> lists, std::initializer_list<ComboBox*> fixed) {
    const auto rowProduct = [this] {
        return static_cast<long>(kv::Val(Fg.TextMatrix(Fg.Row(), frame_.prdIdCol)));
    };
    for (ComboBox* box : lists) {
        box->GotFocus = [this, box, rowProduct] {
            // Opened on the row's name, the product box stands on its product;
            // a key typed over it stays the box's text.
            if (box == &CboPrd) {
                const long prd = rowProduct();
                const std::string typed = CboPrd.Text();
                int found = -1;
                for (int i = 0; prd > 0 && i < CboPrd.ListCount() && found < 0; ++i)
                    if (CboPrd.ItemData(i) == prd) found = i;
                if (found >= 0 && typed == Fg.TextMatrix(Fg.Row(), frame_.prdNameCol)) {
                    CboPrd.SetListIndex(found);
                } else {
                    // Changing the index can disturb the text, so the typed text and the caret are
                    // put back after it.
                    const int start = CboPrd.SelStart();
                    CboPrd.SetListIndex(-1);
                    CboPrd.SetText(typed);
                    CboPrd.SetSelStart(start);
                }
            }
            SendKey(vbKeyF4);
        };
        bool takesQuote = false;
        for (ComboBox* f : fixed) takesQuote = takesQuote || f == box;
        if (!takesQuote) NoQuote({box});
    }
}

void SPFrame::Fg_LeaveCell() {
    Fg.SetCellBackColor(kCellColor);
    // The grid still stands on the old row when this event comes, so prevRow_ is the row
    // Fg_EnterCell has to check.
    prevRow_ = Fg.Row();
}

void SPFrame::Fg_EnterCell() {
    Fg.SetCellBackColor(kCurrentCellColor);
    // Nothing is checked within the same row, before a first line was left (prevRow_ is 0), or
    // when the row left no longer exists.
    if (checkingRow_ || Fg.Row() == prevRow_ || prevRow_ < 1 || prevRow_ >= Fg.Rows()) return;
    const int left = prevRow_;
    if (CheckRow(left)) return;
    // SetRow raises the cell events again. Going from row 2 to 4 with row 2 refused, the way back
    // sets prevRow_ to 4; without the flag row 4 would be checked too and could send the user
    // forward again.
    checkingRow_ = true;
    Fg.SetRow(left);
    checkingRow_ = false;
    Fg.SetFocus();
}
