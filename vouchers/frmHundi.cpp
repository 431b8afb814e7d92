/*
 * Runs the hundi window, where sales bills of one party are gathered under a number, a party and a
 * financer. The combos hold the account ids, the grid holds the bills with their ids in hidden
 * columns, and hundiId_ tells a stored hundi from a new one. ShowDoc puts a loaded hundi on the
 * screen and Doc reads the screen back; saving, deleting and printing first pass through
 * ValidHundi, which checks what Doc returns. After a successful save or delete, Browse empties the
 * window for the next number.
 */
#include "vouchers/frmHundi.h"

#include <memory>

#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "vouchers/RptHundiInv.h"
#include "vouchers/frmSearchHundiInv.h"
#include "vouchers/frmSelectInv.h"

using namespace ui;

namespace {

// The colour bytes run blue, green, red, so FF FF C0 is full blue and green with slightly less
// red.
constexpr long kCurrentCell = 0xFFFFC0;  // light cyan
constexpr long kWhite = 0xFFFFFF;

}  // namespace

frmHundi::frmHundi() : DocFrame("frmHundi") {
    SetCaption("Form1");
    SetMDIChild(true);
    SetKeyPreview(true);
    // The two code boxes only mirror the combo choices, so they can't be typed in and Tab passes
    // over them.
    TxtParty.SetLocked(true);
    txtFinancer.SetLocked(true);
    TxtParty.SetTabStop(false);
    txtFinancer.SetTabStop(false);
    // With a pure drop-down list no free text can be entered, so the list index alone tells which
    // account is chosen.
    CboParty.SetStyle(vbComboDropdownList);
    cboFinancer.SetStyle(vbComboDropdownList);
    lblTotAmount.SetTag("val");
    lblTotAmount.SetAlignment(vbRightJustify);

    // The cell editor opens on the amount and PO columns, but what is typed
    // there is not carried into the line: the amounts and PO numbers saved
    // are the bills' own.
    const auto keepCell = [](int, const std::string&) {};
    fg.SetColumns(
        {
            {.caption = "Sr.No.", .width = 700},
            {.caption = "Invoice No", .width = 1600, .alignment = flexAlignLeftCenter},
            {.caption = "Invoice Date", .width = 1700, .alignment = flexAlignLeftCenter},
            {.caption = "Invoice Amount",
             .width = 2600,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .Write = keepCell},
            {.caption = "PO No.",
             .width = 2500,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .next = colInvNo,
             .Write = keepCell},
            {.caption = "", .width = 0},
            {.caption = "", .width = 0},
            {.caption = "", .width = 0},
        },
        &txtGrid);
    fg.GotFocus = [this] { PaintCell(true); };
    fg.LostFocus = [this] { PaintCell(false); };
    // LeaveCell fires while the old cell is still current, so it is the old one that turns white.
    // EnterCell fires after the move and colours the new cell only if the grid has the focus.
    fg.LeaveCell = [this] { PaintCell(false); };
    fg.EnterCell = [this] { PaintCell(fg.HasFocus()); };

    // No to a new hundi keeps the number typed and lets the focus go on.
    SetNumberRow(TxtDocPrefix, TxtDocNo,
                 {.preset = NumberRowPreset::Plain(),
                  .newQuestion = "Do you want to add new Hundi Entry?",
                  .nextFailure = {.code = "Text DocPrefix Valide ", .title = "Informaton"},
                  .findFailure = {.code = "(DocNo Validate) ", .title = "Information"}});
    TxtDocPrefix.GotFocus = [this] { SelectAllText(TxtDocPrefix); };
    TxtDocNo.GotFocus = [this] { SelectAllText(TxtDocNo); };
    // Close leaves the number without looking it up.
    cmdClose.SetCausesValidation(false);
    for (ComboBox* combo : {&CboParty, &cboFinancer}) {
        combo->KeyPress = [](int& KeyAscii) {
            // Setting KeyAscii to 0 swallows the key, so an apostrophe never reaches the combo.
            if (KeyAscii == '\'') KeyAscii = 0;
        };
        // The pointer is captured by value because the loop variable is gone by the time the event
        // fires.
        combo->GotFocus = [combo] { combo->SetDroppedDown(true); };
    }
    CboParty.LostFocus = [this] { ShowUserCode(CboParty, TxtParty); };
    cboFinancer.LostFocus = [this] { ShowUserCode(cboFinancer, txtFinancer); };

    cmbSelInv.Click = [this] { cmbSelInv_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdDelete.Click = [this] { cmdDelete_Click(); };
    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdNew.Click = [this] { NewDoc(); };
    cmdClose.Click = [this] { Unload(); };
    cmdLeterFin.Click = [this] { Report(vouchers::kLetterToFinancer); };
    cmdLeterPrty.Click = [this] { Report(vouchers::kLetterToParty); };
    cmdInvDetail.Click = [this] { Report(vouchers::kInvoiceDetail); };

    SetLayout(layout::Column({
        layout::Row({layout::Item(lblHundiNo), layout::Field(lblPrefix, TxtDocPrefix),
                     layout::Field(lblNo, TxtDocNo), layout::Field(lblDate, DTPDate)}),
        layout::Row({layout::Field(lblParty, CboParty), layout::Item(TxtParty)}),
        layout::Row(
            {layout::Field(lblFinancer, cboFinancer), layout::Item(txtFinancer), layout::Item(cmbSelInv)}),
        layout::Fill(fg),
        layout::Row({layout::Stretch(), layout::Field(lblTotal, lblTotAmount)}),
        layout::Row({layout::Item(cmdInvDetail), layout::Item(cmdLeterPrty), layout::Item(cmdLeterFin)}),
        layout::Buttons({layout::Item(cmdNew), layout::Item(cmdSave), layout::Item(cmdDelete),
                         layout::Item(cmdSearch), layout::Item(cmdCancel), layout::Item(cmdClose)}),
    }));
}

void frmHundi::Form_Load() {
    Move(2500, 0, 10380, 6045);
    // The lists are filled before ResetHundi sets their index to -1, so the window opens with no
    // party or financer chosen.
    PopupCombo();
    ResetHundi();
    ClearForm(*this);
    for (CommandButton* b : {&cmdNew, &cmdSearch, &cmdClose}) b->SetEnabled(true);
}

long frmHundi::PartyId() const {
    // Index 0 is the blank row that PopupCombo adds and -1 means no choice, so both give 0. The
    // first real account stands at index 1.
    return CboParty.ListIndex() > 0 ? CboParty.ItemData(CboParty.ListIndex()) : 0;
}

long frmHundi::FinancerId() const {
    return cboFinancer.ListIndex() > 0 ? cboFinancer.ItemData(cboFinancer.ListIndex()) : 0;
}

// Fills both combos from one pass over the accounts of the current NewId, so any account can be
// chosen as party or as financer. An error is told and leaves the lists as far as they got.
void frmHundi::PopupCombo() {
    try {
        for (ComboBox* combo : {&CboParty, &cboFinancer}) {
            combo->Clear();
            // This blank row takes index 0, which PartyId and FinancerId rely on when they test
            // for an index above 0.
            combo->AddItem("");
            combo->SetItemData(combo->NewIndex(), 0);
        }
        db::Recordset rs;
        for (rs.Open(Ctx().cnMst, "SELECT ActId, ActName FROM ActMst WHERE NewId = ? ORDER BY ActName",
                     {Ctx().intNewId});
             !rs.Eof(); rs.MoveNext())
            for (ComboBox* combo : {&CboParty, &cboFinancer})
                AddComboItem(*combo, rs["ActName"].ToString(), static_cast<long>(rs["ActId"].ToLong()));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Popup Combo) ", e, "Information");
    }
}

void frmHundi::ResetHundi() {
    fg.CancelEdit();
    txtGrid.SetVisible(false);
    // A key of 0 makes Doc mark the hundi as new, so the next save can't fall on the one shown
    // before.
    hundiId_ = 0;
    CboParty.SetListIndex(-1);
    cboFinancer.SetListIndex(-1);
}

// Looks up the user code of the chosen account by its id and shows it beside the combo. With no
// choice, or on the blank row, nothing is looked up and the box keeps its text.
void frmHundi::ShowUserCode(const ComboBox& combo, TextBox& box) {
    if (combo.ListIndex() <= 0) return;
    box.SetText(GetFieldValue(Ctx().cnMst, "SELECT ActUsrCode1 FROM ActMst WHERE ActId = ?",
                              {combo.ItemData(combo.ListIndex())})
                    .ToString());
}

void frmHundi::PaintCell(bool current) {
    // The colour goes to the grid's current cell, so the header row and any fixed columns are
    // skipped here to keep their own look.
    if (fg.Row() < fg.FixedRows() || fg.Col() < fg.FixedCols()) return;
    fg.SetCellBackColor(current ? kCurrentCell : kWhite);
}

// Hundis are numbered across their prefixes.
long frmHundi::NextNumber(std::string_view) const {
    return vouchers::NextHundiNo(document::CurrentDocFiles());
}

long frmHundi::FindNumber(std::string_view prefix, long docNo) const {
    const auto found =
        vouchers::FindHundi(document::CurrentDocFiles(), document::CurrentDocScope(), prefix, docNo);
    // Keys of stored hundis are above 0, so 0 can stand for a number not found.
    return found ? found->head.key : 0;
}

bool frmHundi::ShowFound(long key) {
    std::optional<vouchers::Hundi> h;
    try {
        h = vouchers::LoadHundi(document::CurrentDocFiles(), key);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DocNo Validate) ", e, "Information");
        // The failure has already been told, so it counts as dealt with. False is kept for a key
        // that has no hundi behind it.
        return true;
    }
    if (!h) return false;
    ShowDoc(*h);
    return true;
}

void frmHundi::NumberEmptied() {
    ClearForm(*this);
    ResetHundi();
}

void frmHundi::ClearForNew() {
    ResetHundi();
    // The first line only gets its serial number. Without a bill id in colSPId, Doc doesn't count
    // it as a line.
    fg.SetTextMatrix(1, colSrNo, "1");
}

void frmHundi::NewStarted() { DTPDate.SetFocus(); }

document::DocControls frmHundi::FrameControls() {
    return {.number = {&TxtDocPrefix, &TxtDocNo},
            .newDoc = {&cmdNew},
            .remove = {&cmdDelete},
            .search = {&cmdSearch},
            .save = {&cmdSave},
            .cancel = {&cmdCancel},
            .close = {&cmdClose}};
}

// The prints follow a stored hundi shown; a new one has them from the start.
void frmHundi::StateShown(State s) {
    if (s == State::Viewing)
        for (CommandButton* b : {&cmdInvDetail, &cmdLeterPrty, &cmdLeterFin}) b->SetEnabled(true);
}

// After a save, delete or cancel: the number row and New, Search, Cancel and Close.
void frmHundi::Browse() {
    // Also used by Cancel, so what was typed is dropped without a question. The fields are emptied
    // before the state goes to Idle, and the focus ends on the prefix, ready for the next number.
    ClearDisableControls(*this);
    ClearForm(*this);
    ResetHundi();
    SetState(State::Idle);
    TxtDocPrefix.SetFocus();
}

void frmHundi::ShowDoc(const vouchers::Hundi& h) {
    try {
        // With the key set, a later save or delete works on this stored hundi and not on a new
        // one.
        hundiId_ = h.head.key;
        TxtDocPrefix.SetText(h.head.docPref);
        TxtDocNo.SetText(std::to_string(h.head.docNo));
        DTPDate.SetValue(h.head.docDate);
        // The party must be selected before its code is looked up, since ShowUserCode reads the
        // combo's current choice. The same holds for the financer.
        SetComboValue(CboParty, h.head.partyId, "");
        ShowUserCode(CboParty, TxtParty);
        SetComboValue(cboFinancer, h.ActId2, "");
        ShowUserCode(cboFinancer, txtFinancer);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying) ", e, "INformation message");
    }
    // The lines have their own error box, so they are still shown when something in the header
    // fails.
    ShowHundiLines(h.lines);
    // A stored hundi is shown, not saved again.
    SetState(State::Viewing);
}

void frmHundi::ShowHundiLines(const std::vector<vouchers::HundiLine>& lines) {
    try {
        // Shrinking to the header row throws away the old lines' text, which would otherwise stay
        // in the reused rows.
        fg.SetRows(1);
        // One row is for the header and one stays blank at the end. Three bills give 5 rows: the
        // header in row 0, the bills in rows 1 to 3 and the blank row 4.
        fg.SetRows(static_cast<int>(lines.size()) + 2);
        double total = 0;
        int row = 0;
        for (const vouchers::HundiLine& l : lines) {
            ++row;
            fg.SetTextMatrix(row, colSrNo, std::to_string(row));
            // Prefix "AB" and number 12 show as "AB12". That text can't be split again with
            // certainty, so both parts are also kept apart in the hidden columns for Doc to read.
            fg.SetTextMatrix(row, colInvNo, l.DocPref + std::to_string(l.DocNo));
            fg.SetTextMatrix(row, colDate, l.DocDate ? l.DocDate->Format("dd-mm-yyyy") : "");
            fg.SetTextMatrix(row, colAmount, FormatDec(l.DocAmt, 2));
            fg.SetTextMatrix(row, colPONo, l.PONo);
            fg.SetTextMatrix(row, colSPId, std::to_string(l.SPid));
            fg.SetTextMatrix(row, colPref, l.DocPref);
            fg.SetTextMatrix(row, colNo, std::to_string(l.DocNo));
            total += l.DocAmt;
        }
        // Formatting to two decimals and reading the text back rounds the sum before it is shown.
        lblTotAmount.SetCaption(kv::NumberToText(kv::Val(FormatDec(total, 2))));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Display Body) ", e, "Information");
    }
}

void frmHundi::cmbSelInv_Click() {
    if (PartyId() == 0) {
        MsgBox("Please select Party Name", vbInformation, "Information");
        CboParty.SetFocus();
        return;
    }
    if (FinancerId() == 0) {
        MsgBox("Please select Financer Name", vbInformation, "Information");
        cboFinancer.SetFocus();
        return;
    }
    auto& picker = Get<frmSelectInv>("frmSelectInv");
    // Holding a shared pointer keeps the picker object alive after it is unloaded, so Loaded can
    // still be asked below.
    const std::shared_ptr<Form> keep = picker.shared_from_this();
    // The party has to be set before the modal Show, which doesn't return until the picker is
    // hidden or closed.
    picker.partyId = PartyId();
    picker.Show(vbModal);
    fg.CancelEdit();
    // The bills picked replace the earlier lines and are not added to them. If the picker was
    // unloaded, the grid is left with its header and one blank row, and the total is 0.
    fg.SetRows(1);
    fg.SetRows(2);
    double total = 0;
    // Ok hides the picker; Cancel and its close box unload it.
    if (picker.Loaded()) {
        int srNo = 0;
        for (int i = 1; i <= picker.LvwPrty.ListItems.Count(); ++i) {
            const ListItem& item = picker.LvwPrty.ListItems(i);
            if (item.Checked()) AddSelInv(item, ++srNo, total);
        }
        picker.Unload();
    }
    lblTotAmount.SetCaption(kv::NumberToText(kv::Val(FormatDec(total, 2))));
    for (CommandButton* b : {&cmdInvDetail, &cmdLeterPrty, &cmdLeterFin, &cmdDelete}) b->SetEnabled(true);
}

void frmHundi::AddSelInv(const ListItem& item, int srNo, double& total) {
    // Writes into the blank last row and adds a new blank one below it. The first bill finds 2
    // rows, fills row 1 and leaves 3 rows; the second fills row 2 and leaves 4.
    const int row = fg.Rows() - 1;
    fg.SetRows(row + 2);
    const double amount = kv::Val(item.SubItems(frmSelectInv::lvAmount));
    fg.SetTextMatrix(row, colSrNo, std::to_string(srNo));
    fg.SetTextMatrix(row, colInvNo, item.Text());
    fg.SetTextMatrix(row, colDate, item.SubItems(frmSelectInv::lvDate));
    fg.SetTextMatrix(row, colAmount, kv::NumberToText(amount));
    fg.SetTextMatrix(row, colPONo, item.SubItems(frmSelectInv::lvPONo));
    fg.SetTextMatrix(row, colSPId, item.SubItems(frmSelectInv::lvSPId));
    fg.SetTextMatrix(row, colPref, item.SubItems(frmSelectInv::lvPref));
    fg.SetTextMatrix(row, colNo, item.SubItems(frmSelectInv::lvNo));
    // Each amount is rounded to two decimals before it is added, and the sum goes back to the
    // caller through the reference.
    total += kv::Val(FormatDec(amount, 2));
}

// Checks the hundi as it stands on the screen. An error while reading or checking is told and
// counts as not valid, so the callers stop there.
bool frmHundi::ValidHundi() {
    try {
        return Passes(*this, vouchers::CheckHundi(Doc()));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Valid Form) ", e, "Information");
        return false;
    }
}

// Builds a hundi from the screen without changing anything. Whether it is new depends on hundiId_
// alone, not on the number typed.
vouchers::Hundi frmHundi::Doc() const {
    vouchers::Hundi h;
    h.head.key = hundiId_;
    h.head.isNew = hundiId_ == 0;
    h.head.docPref = TxtDocPrefix.Text();
    h.head.docNo = static_cast<long>(kv::Val(TxtDocNo.Text()));
    h.head.docDate = DTPDate.Value();
    h.head.partyId = PartyId();
    h.ActId2 = FinancerId();
    // The last row is the blank one, so it is left out: with 5 rows, rows 1 to 3 are read.
    for (int row = 1; row < fg.Rows() - 1; ++row) {
        const long spId = static_cast<long>(kv::Val(fg.TextMatrix(row, colSPId)));
        // A row without a bill id holds no bill, such as the one ClearForNew numbers.
        if (spId <= 0) continue;
        h.lines.push_back({.SrNo = static_cast<int>(kv::Val(fg.TextMatrix(row, colSrNo))),
                           .SPid = spId,
                           .DocPref = fg.TextMatrix(row, colPref),
                           .DocNo = static_cast<long>(kv::Val(fg.TextMatrix(row, colNo))),
                           .DocDate = CellDate(fg.TextMatrix(row, colDate)),
                           .DocAmt = kv::Val(fg.TextMatrix(row, colAmount)),
                           .PONo = fg.TextMatrix(row, colPONo)});
    }
    return h;
}

void frmHundi::cmdSave_Click() {
    // An open cell editor is closed before the grid is read. What was typed in it is not part of
    // the hundi.
    fg.CancelEdit();
    if (!ValidHundi()) return;
    vouchers::Hundi h = Doc();
    // A bill of its lines deleted meanwhile is told as the save's error.
    if (!RunSave(*this, "(Saving): ", std::nullopt,
                 [&] { vouchers::SaveHundi(document::CurrentDocFiles(), document::CurrentDocScope(), h); },
                 {.box = {.advice = "\n\nPlease save this bill after some time."}, .goneAsError = true}))
        return;
    // Reached only when the save went through; after a failure the screen keeps its contents and
    // the user can try again.
    Browse();
}

void frmHundi::cmdDelete_Click() {
    // The delete passes the same check as a save, and only then is the user asked.
    if (!ValidHundi()) return;
    if (MsgBox("Are you sure to delete this Record?", vbYesNo + vbQuestion) != vbYes) return;
    if (!RunSave(*this, "(Deleting) ", std::nullopt,
                 [&] { vouchers::DeleteHundi(document::CurrentDocFiles(), hundiId_); },
                 {.box = LibraryBox("Information message"), .goneAsError = true}))
        return;
    Browse();
}

void frmHundi::cmdSearch_Click() {
    auto& search = Get<frmSearchHundiInv>("frmSearchHundiInv");
    // Keeps the search window's object alive, since the chosen key is read from it after the modal
    // Show has returned.
    const std::shared_ptr<Form> keep = search.shared_from_this();
    search.Show(vbModal);
    const long chosen = search.lngHundiId1;
    // Nothing was chosen, so the hundi on display stays as it is.
    if (chosen <= 0) return;
    std::optional<vouchers::Hundi> h;
    try {
        h = vouchers::LoadHundi(document::CurrentDocFiles(), chosen);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying1) ", e, "INformation message");
        return;
    }
    if (h) ShowDoc(*h);
}

void frmHundi::cmdCancel_Click() { Browse(); }

void frmHundi::Report(int decideReport) {
    if (!ValidHundi()) return;
    auto& r = Get<RptHundiInv>("RptHundiInv");
    r.intDecideReport = static_cast<std::int16_t>(decideReport);
    // Nothing is on display once this window has closed.
    r.shown = [self = std::weak_ptr<Form>(shared_from_this())] {
        const auto form = std::static_pointer_cast<frmHundi>(self.lock());
        if (!form || !form->Loaded()) return RptHundiInv::Shown{};
        return RptHundiInv::Shown{.party = form->PartyId(),
                                  .prefix = form->TxtDocPrefix.Text(),
                                  .docNo = static_cast<long>(kv::Val(form->TxtDocNo.Text()))};
    };
    r.Show();
}
