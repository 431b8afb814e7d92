/*
 * Lets the user enter, view, edit and delete a voucher made of one header account and a grid of
 * account lines. The grid is the working copy: line ids and group types sit in hidden columns,
 * ShowDoc fills the rows from a loaded voucher, and Doc reads them back. The last row is an empty
 * entry line that totals, checks and saves leave out. A save goes through CheckEntry, which stores
 * the voucher in entry_, and then WriteEntry, which plans, gathers and writes that same object.
 * Deleting and the edit rules work from shown_, the voucher as it was loaded. Kinds differ by
 * their VoucherSetup and by overriding the virtual hooks.
 */
#include "document/voucher/VoucherWindow.h"

#include <algorithm>
#include <cmath>

#include "billwise/FrmBilAdjDoc.h"
#include "document/core/DocScope.h"
#include "document/core/RefusalBox.h"
#include "document/voucher/Notes.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using masters::AccountRef;

namespace {

// Colours are written blue, green, red: FFFFC0 lowers red to C0, which gives cyan. Read as red,
// green, blue it would be a yellow.
constexpr long kGridCurrentCell = 0xFFFFC0;  // light cyan
constexpr long kGridWhite = 0xFFFFFF;

// The header's ids travel as text in control tags: txtActCode holds the account id and cmbActName
// the group id, as ShowDoc sets them and Doc reads them.
long TagId(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

void DropVoucherApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

std::string VoucherAmount(double v) { return FormatDec(v, 2); }

FrameSetup FrameOf(const VoucherSetup& s) {
    return {.docId = s.docId,
            .caption = s.caption,
            .searchForm = s.searchForm,
            .printForm = s.printForm,
            .numberRow = s.numberRow,
            .newQuestion = s.newQuestion,
            .deleteQuestion = s.deleteQuestion,
            .savedMessage = s.savedMessage,
            .savedText = s.savedText,
            .searchParent = s.searchParent,
            .keepTypedCode = true};
}

}  // namespace

// The base is initialised before setup_, so FrameOf still reads a whole setup before the move
// empties it. From there on only setup_ may be used.
VoucherWindow::VoucherWindow(std::string formName, VoucherSetup setup)
    : VoucherFrame(std::move(formName), FrameOf(setup)), setup_(std::move(setup)) {
    lblAccount.SetCaption(setup_.accountCaption);
    if (!setup_.fixedEffect.empty()) cmbCrDr.SetVisible(false);
    if (setup_.amountFromLines)
        for (Control* c : std::initializer_list<Control*>{&txtAmt, &lblAmount}) c->SetVisible(false);
    TabAfter(dtpDate, {&lblAccount, &txtActCode, &cmbActName, &cmbCrDr});
    TabAfter(lblBalance, {&lblTot, &lblTotal, &Fg, &txtGrid, &cmbAct, &cmbUnderAct});
    SetHeaderAccount(txtActCode, cmbActName, {&cmbCrDr});
    lblTotal.SetTag("val");
    lblTotal.SetAlignment(vbRightJustify);

    // Shared check for a typed amount: zero is refused, anything else is rewritten with two
    // decimals, so 12.5 becomes 12.50. A negative amount gets through here and is stopped by
    // ChkLine, unless the kind sets zeroLines.
    const auto num = [this](int col) {
        return [this, col](int row, std::string& text, bool& Cancel) {
            (void)row;
            if (kv::Val(text) == 0) {
                Cancel = true;
                return;
            }
            text = VoucherAmount(kv::Val(text));
            (void)col;
        };
    };
    // Shown under-account columns take their room from the account's.
    const bool under = setup_.underAccountColumns;
    // The entries must stand in the order of the col enum, because the rest of the class addresses
    // cells by those numbers. Columns not in use get width 0 instead of being left out, which
    // keeps the numbers the same for every kind.
    Fg.SetColumns(
        {
            {.caption = "Sr.", .width = 500},
            {.caption = "Acct. Code",
             .width = under ? 1000 : 1500,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Text,
             .Validate =
                 [this](int row, std::string& text, bool& Cancel) {
                     if (!LineAccountValid(row, text, false)) Cancel = true;
                 },
             .Write = [this](int row, const std::string& text) { LineAccountTyped(row, text, false); }},
            {.caption = setup_.lineNameCaption,
             .width = under ? 2000 : 4000,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Combo,
             .combo = &cmbAct,
             .Validate =
                 [this](int row, std::string& text, bool& Cancel) {
                     if (!LineAccountValid(row, text, true)) Cancel = true;
                 },
             .Write = [this](int row, const std::string& text) { LineAccountTyped(row, text, true); }},
            {.caption = "Balance Amount",
             .width = under ? 1600 : 1700,
             .alignment = flexAlignRightCenter,
             .locked = true},
            {.caption = "Debit Amount",
             .width = under ? 1400 : 2000,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .next = under ? colUnderCode : colCode,
             .nextRow = !under,
             .nextRowAfterEdit = !under && setup_.amountToNextLine,
             .Validate = num(colAmt),
             .Write =
                 [this](int row, const std::string& text) {
                     // Empty text returns before the write, so this handler leaves both the
                     // earlier amount and the total as they were.
                     if (text.empty()) return;
                     Fg.SetTextMatrix(row, colAmt, text);
                     CalcTotal();
                 }},
            {.caption = "Under Acct. Code",
             .width = under ? 1600 : 0,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Text,
             .Validate =
                 [](int, std::string& text, bool& Cancel) {
                     if (!masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                                     masters::AllBut(vouchers::kUnderLeavesOut))) {
                         MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
                         Cancel = true;
                     }
                 },
             .Write =
                 [this](int row, const std::string& text) {
                     // The account is looked up again because Validate hands on only the text.
                     // Empty text or a failed lookup passes null, which makes UnderAccountWrite
                     // clear the under-account cells.
                     const auto a = text.empty() ? std::nullopt
                                                 : masters::FindAccountByCode(
                                                       Ctx().cnMst, Ctx().intNewId, text,
                                                       masters::AllBut(vouchers::kUnderLeavesOut));
                     UnderAccountWrite(row, a ? &*a : nullptr);
                 }},
            {.caption = "Under Account Name",
             .width = under ? 1500 : 0,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Combo,
             .combo = &cmbUnderAct,
             .Validate =
                 [](int, std::string& text, bool& Cancel) {
                     if (!masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, text,
                                                     masters::AllBut(vouchers::kUnderLeavesOut))) {
                         MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
                         Cancel = true;
                     }
                 },
             .Write =
                 [this](int row, const std::string& text) {
                     const auto a = text.empty() ? std::nullopt
                                                 : masters::FindAccountByName(
                                                       Ctx().cnMst, Ctx().intNewId, text,
                                                       masters::AllBut(vouchers::kUnderLeavesOut));
                     UnderAccountWrite(row, a ? &*a : nullptr);
                 }},
            {.caption = "Balance Amount",
             .width = under ? 1600 : 0,
             .locked = true,
             .next = colCode,
             .nextRow = true},
            {.caption = "Act Id", .width = 0, .locked = true},
            {.caption = "Under Act Id", .width = 0, .locked = true},
            {.caption = "Grp Type", .width = 0, .locked = true},
        },
        &txtGrid);
    Fg.KeyPress = [this](int& KeyAscii) { Grid_KeyPress(KeyAscii); };
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kGridCurrentCell); };
    Fg.LostFocus = [this] { Fg.SetCellBackColor(kGridWhite); };
    Fg.LeaveCell = [this] {
        if (Fg.Row() >= 1 && Fg.Col() >= 1) Fg.SetCellBackColor(kGridWhite);
    };
    // The focus test keeps row moves made by code, while the user is in another control, from
    // leaving a coloured cell behind.
    Fg.EnterCell = [this] {
        if (Fg.Row() >= 1 && Fg.Col() >= 1 && Fg.HasFocus()) Fg.SetCellBackColor(kGridCurrentCell);
    };
    // Checks the line being left, not the one entered. lastRow_ remembers it: going from row 2
    // with a refused amount to row 3 shows the message and puts the row back to 2, with lastRow_
    // still 2. If setting the row raises this event again, the first test ends it at once.
    Fg.RowColChange = [this] {
        if (Fg.Row() == lastRow_) return;
        const int old = lastRow_;
        // Rows may have been cut while lastRow_ still holds the old number, as in ClearEntry,
        // which shrinks the grid before it resets lastRow_.
        if (old < Fg.Rows() && !ChkLine(old)) {
            Fg.SetRow(old);
            return;
        }
        lastRow_ = Fg.Row();
    };
    // Leaving the grid changes no row, so RowColChange would not check the current line; this
    // does. Outside entry the check is skipped, so a voucher on view can be left whatever its
    // lines hold.
    Fg.Validate = [this](bool& Cancel) {
        if (document::Entering(CurrentState()) && !ChkLine(Fg.Row())) Cancel = true;
    };

    txtGrid.KeyPress = DropVoucherApostrophe;
    for (ComboBox* c : {&cmbAct, &cmbUnderAct}) {
        c->KeyPress = DropVoucherApostrophe;
        c->GotFocus = [c] { c->SetDroppedDown(true); };
    }
    cmbCrDr.SetStyle(vbComboDropdownList);
    // Effect "2" is credit and "1" is debit throughout this class. For a kind with a fixed effect,
    // SetEffect ignores the choice passed here.
    cmbCrDr.Validate = [this](bool&) { SetEffect(cmbCrDr.Text() == "Credit" ? "2" : "1"); };
    cmbCrDr.Click = [this] { SetEffect(cmbCrDr.Text() == "Credit" ? "2" : "1"); };

    SetVoucherLayout(cmbCrDr, nullptr);
}

void VoucherWindow::SetVoucherLayout(Control& besideAccount, Control* aboveGrid) {
    layout::Node root = layout::Column({
        NumberRow(),
        layout::Row(
            {layout::Field(lblAccount, txtActCode), layout::Item(cmbActName), layout::Item(besideAccount)}),
        layout::Row({layout::Field(lblAmount, txtAmt), layout::Field(lblBal, lblBalance)}),
        layout::Row({layout::Field(lblNarration, txtRmk)}),
        layout::Fill(Fg),
        layout::Row({layout::Stretch(), layout::Field(lblTot, lblTotal)}),
        ButtonRow(),
    });
    if (aboveGrid) {
        // The grid's row is found by its control, not by a position, so rows can be added to or
        // taken from the column above without moving the insertion to the wrong place.
        const auto grid = std::find_if(root.children.begin(), root.children.end(),
                                       [this](const layout::Node& n) { return n.control == &Fg; });
        root.children.insert(grid, layout::Row({layout::Item(*aboveGrid)}));
    }
    SetLayout(std::move(root));
}

// Row 0 is the heading and row 1 the empty entry line, so the smallest grid has 2 rows and
// LastLine gives 0. The side box must get Credit first and Debit second, since FixedSideIndex and
// ShowDoc select by 0 and 1.
void VoucherWindow::Prepare() {
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    Fg.SetRowHeightMin(315);
    cmbCrDr.Clear();
    cmbCrDr.AddItem("Credit");
    cmbCrDr.AddItem("Debit");
    cmbCrDr.SetListIndex(FixedSideIndex());
    FillLists();
}

// HeaderAccounts is virtual, and a call from this class's constructor would not reach a kind's
// override; the lists are therefore filled from Prepare. An exception ends the filling with a
// message, and the lists not yet reached stay unfilled while the window carries on.
void VoucherWindow::FillLists() {
    try {
        const auto fill = [](ComboBox& c, std::span<const std::string> leaveOut) {
            c.Clear();
            for (const AccountRef& a :
                 masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::AllBut(leaveOut)))
                AddComboItem(c, a.name, a.actId);
        };
        cmbActName.Clear();
        for (const AccountRef& a : HeaderAccounts()) AddComboItem(cmbActName, a.name, a.actId);
        fill(cmbAct, vouchers::kLineLeavesOut);
        fill(cmbUnderAct, vouchers::kUnderLeavesOut);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Popup Combo) ", e, "Information");
    }
}

// The loop sets or clears the lock on columns 1, 2, 4, 5 and 6. Both balances and the hidden
// columns are skipped and keep the lock given in the constructor. In a state other than Locked the
// same loop opens the columns again, so a locked edit leaves nothing shut for the next voucher.
void VoucherWindow::ApplyState(State s) {
    Fg.SetEnabled(document::Enables(s, document::DocPart::Lines));
    // Locked to the amounts: every line column but the amount stays shut.
    for (int c = colCode; c < colCount; ++c)
        if (c != colBal && c < colUnderBal) Fg.Column(c).locked = s == State::Locked && c != colAmt;
}

std::vector<AccountRef> VoucherWindow::HeaderAccounts() const {
    return masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::AllBut(vouchers::kHeaderLeavesOut));
}

// Uses the same leave-out list as HeaderAccounts. A kind that overrides one should keep the other
// in step, or the list would offer accounts that typing refuses, or the reverse.
std::optional<AccountRef> VoucherWindow::FindHeader(std::string_view text, bool byCode) const {
    return byCode ? masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::AllBut(vouchers::kHeaderLeavesOut))
                  : masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::AllBut(vouchers::kHeaderLeavesOut));
}

// Brings the window back to one entry line. The side box and effect_ are both reset, since the box
// alone does not decide the heading or the saved effect.
void VoucherWindow::ClearEntry() {
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    lastRow_ = 1;
    txtGrid.SetVisible(false);
    cmbAct.SetVisible(false);
    cmbUnderAct.SetVisible(false);
    cmbCrDr.SetListIndex(FixedSideIndex());
    SetEffect(DefaultEffect());
    lblTotal.SetCaption("");
}

// A kind of one side shows that side while typed, as it does once saved.
int VoucherWindow::FixedSideIndex() const { return setup_.fixedEffect == "1" ? 1 : 0; }

// A fixed effect overrides whatever is passed in. The result sets the amount column's heading,
// selects the message in ChkLine and is read by Doc, so changes of side should come through here.
void VoucherWindow::SetEffect(const std::string& chosen) {
    const std::string& effect = setup_.fixedEffect.empty() ? chosen : setup_.fixedEffect;
    effect_ = effect;
    Fg.SetTextMatrix(0, colAmt, vouchers::AmountHeading(effect));
    Fg.Column(colAmt).caption = vouchers::AmountHeading(effect);
}

// The row being typed is left out because it may already hold this account; without that,
// confirming a line's own account again would count as a duplicate.
bool VoucherWindow::OnAnotherLine(long actId, int row) const {
    for (int r = 1; r <= LastLine(); ++r)
        if (r != row && static_cast<long>(kv::Val(Fg.TextMatrix(r, colActId))) == actId) return true;
    return false;
}

bool VoucherWindow::OnALine(long actId) const {
    for (int r = 1; r <= LastLine(); ++r)
        if (static_cast<long>(kv::Val(Fg.TextMatrix(r, colActId))) == actId) return true;
    return false;
}

// The counterpart of the header test in LineAccountValid. Either side can be typed first, so both
// are needed to keep the header account off the lines.
bool VoucherWindow::AcceptHeader(const AccountRef& a) {
    if (!OnALine(a.actId)) return true;
    MsgBox("Account Name already selected.", vbExclamation, "Validation Message");
    return false;
}

// With the heading in row 0, a line's serial number equals its row index: growing from 2 to 3 rows
// numbers the new row 2.
void VoucherWindow::AddTrailingLine() {
    Fg.SetRows(Fg.Rows() + 1);
    Fg.SetTextMatrix(Fg.Rows() - 1, colSr, std::to_string(Fg.Rows() - 1));
}

std::optional<AccountRef> VoucherWindow::FindLineAccount(const std::string& text, bool byName) const {
    const auto& c = Ctx();
    return byName ? masters::FindAccountByName(c.cnMst, c.intNewId, text,
                                               masters::AllBut(vouchers::kLineLeavesOut))
                  : masters::FindAccountByCode(c.cnMst, c.intNewId, text,
                                               masters::AllBut(vouchers::kLineLeavesOut));
}

// The tests run from existence to clash with the header to repetition, and the first failure shows
// its own message. A repeated account is refused only for kinds with oneLinePerAccount.
bool VoucherWindow::LineAccountValid(int row, const std::string& text, bool byName) {
    const auto a = FindLineAccount(text, byName);
    if (!a) {
        MsgBox(byName ? "There is no Account with this name!" : "There is no Account with this code!",
               vbExclamation, "Validation message");
        return false;
    }
    if (a->actId == TagId(txtActCode)) {
        MsgBox("Account Name already selected.", vbExclamation, "Validation Message");
        return false;
    }
    if (setup_.oneLinePerAccount && OnAnotherLine(a->actId, row)) {
        MsgBox("This account is already selected.", vbExclamation, "validation Message");
        return false;
    }
    return true;
}

// Empty text means the line should go. When no account is found nothing is written, so the row
// keeps its former account and id together.
void VoucherWindow::LineAccountTyped(int row, const std::string& text, bool byName) {
    if (text.empty()) {
        RemoveEmptiedLine(row);
        return;
    }
    if (const auto a = FindLineAccount(text, byName)) {
        LineAccountWrite(row, *a, byName);
        // LineAccountWrite has just filled in the record's own code and name; this puts the typed
        // text back in the edited cell, even where its spelling differs from the record.
        Fg.SetTextMatrix(row, byName ? colName : colCode, text);
    }
}

void VoucherWindow::LineAccountWrite(int row, const AccountRef& a, bool fromName) {
    Fg.SetTextMatrix(row, colActId, std::to_string(a.actId));
    Fg.SetTextMatrix(row, colName, a.name);
    Fg.SetTextMatrix(row, colCode, a.code);
    Fg.SetTextMatrix(row, colBal, Balance(a.actId));
    Fg.SetTextMatrix(row, colGrpType, a.grpType);
    // Doc copies the under-account id whatever the group type, so an id left over from an earlier
    // PERS account would be saved with this line.
    if (a.grpType != "PERS")
        for (int c : {colUnderCode, colUnderName, colUnderActId}) Fg.SetTextMatrix(row, c, "");
    // Filling the entry line turns it into a real one and a new entry line must follow. With 2
    // rows, writing row 1 makes 3, and LastLine goes from 0 to 1; without this the line would be
    // missing from totals and saves.
    if (row == Fg.Rows() - 1) AddTrailingLine();
    (void)fromName;
}

void VoucherWindow::UnderAccountWrite(int row, const AccountRef* a) {
    if (!a) {
        for (int c : {colUnderActId, colUnderName, colUnderCode, colUnderBal}) Fg.SetTextMatrix(row, c, "");
        return;
    }
    Fg.SetTextMatrix(row, colUnderActId, std::to_string(a->actId));
    Fg.SetTextMatrix(row, colUnderCode, a->code);
    Fg.SetTextMatrix(row, colUnderName, a->name);
    Fg.SetTextMatrix(row, colUnderBal, Balance(a->actId));
}

// Filters keys before an edit starts; setting KeyAscii to 0 swallows the key. Enter is handled
// first so that it still moves about in states that allow no line entry. The later tests go from
// state to column to account, so a message appears only where typing could otherwise have been
// allowed.
void VoucherWindow::Grid_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) {
        // Enter on the name of a line without an account leaves the grid.
        if (Fg.Col() == colName && kv::Val(Fg.TextMatrix(Fg.Row(), colActId)) == 0) {
            KeyAscii = 0;
            SendKey(vbKeyTab);
        }
        return;
    }
    if (!document::Enables(CurrentState(), document::DocPart::LineEntry)) {
        KeyAscii = 0;
        return;
    }
    const int col = Fg.Col();
    // Covers the account balance and columns 7 to 10, which are filled by code and not by typing.
    if (col == colBal || col >= colUnderBal) {
        KeyAscii = 0;
        return;
    }
    const bool hasAccount = kv::Val(Fg.TextMatrix(Fg.Row(), colActId)) != 0;
    if (col > colName && !hasAccount) {
        MsgBox("Please select the Account first.", vbInformation, "Validation message");
        KeyAscii = 0;
        return;
    }
    if (CurrentState() == State::Locked && col != colAmt) {
        KeyAscii = 0;
        return;
    }
    // The group type comes from the hidden column that LineAccountWrite and ShowLine fill, so no
    // lookup is needed for each key.
    if ((col == colUnderCode || col == colUnderName) && Fg.TextMatrix(Fg.Row(), colGrpType) != "PERS") {
        MsgBox("Selected account is not Personal account.", vbInformation, "Validation Message");
        KeyAscii = 0;
    }
}

// Adds rows 1 to LastLine, so 100.00 and 250.50 show 350.50. PrintAmount reads this caption back,
// which means a change to amounts that skips this call would also print an old total.
void VoucherWindow::CalcTotal() {
    double t = 0;
    for (int r = 1; r <= LastLine(); ++r) t += kv::Val(Fg.TextMatrix(r, colAmt));
    lblTotal.SetCaption(VoucherAmount(t));
}

// True means the line may be left. A row out of range or without an account passes, so the empty
// entry line does not hold the user. Otherwise the amount must be above zero, unless zeroLines is
// set, and a PERS account needs an under-account id.
bool VoucherWindow::ChkLine(int row) {
    if (row < 1 || row >= Fg.Rows() || kv::Val(Fg.TextMatrix(row, colActId)) == 0) return true;
    if (!setup_.zeroLines && kv::Val(Fg.TextMatrix(row, colAmt)) <= 0) {
        MsgBox(vouchers::ZeroAmountText(effect_), vbInformation, "Validation message");
        return false;
    }
    if (Fg.TextMatrix(row, colGrpType) == "PERS" && kv::Val(Fg.TextMatrix(row, colUnderActId)) <= 0) {
        MsgBox("Enter Under Account name.", vbExclamation, "Validation Message");
        return false;
    }
    return true;
}

// An emptied account code or name takes the line away, unless it is the entry line.
void VoucherWindow::RemoveEmptiedLine(int row) {
    // The last row has to remain as the entry line, so it only loses its account cells; an earlier
    // row is deleted whole.
    if (row < Fg.Rows() - 1) {
        DelGridRow(row);
    } else {
        for (int c : {colActId, colName, colCode}) Fg.SetTextMatrix(row, c, "");
    }
}

// Moves each later row up by one and then drops the last. Deleting row 2 of 5 copies row 3 to 2
// and the empty row 4 to 3, leaving 4 rows. The copy starts at colCode, so the serial numbers stay
// in place and still run without a gap.
void VoucherWindow::DelGridRow(int row) {
    for (int r = row; r < Fg.Rows() - 1; ++r)
        for (int c = colCode; c < colCount; ++c) Fg.SetTextMatrix(r, c, Fg.TextMatrix(r + 1, c));
    Fg.SetRows(Fg.Rows() - 1);
    // If the remembered row was the one cut off, it moves to the new last row, so RowColChange
    // does not compare with a row that is gone.
    lastRow_ = std::min(lastRow_, Fg.Rows() - 1);
    CalcTotal();
}

vouchers::Voucher VoucherWindow::Doc() const {
    // Starting from the loaded voucher carries over what the window does not show, such as the key
    // and the tie to a bill. A new voucher starts blank so that it cannot inherit them.
    vouchers::Voucher v = shown_;
    if (CurrentState() == State::Adding) v = {};
    v.head.docId = setup_.docId;
    v.head.docPref = txtDocNo(0).Text();
    v.head.docNo = static_cast<long>(kv::Val(txtDocNo(1).Text()));
    v.head.docDate = dtpDate.Value();
    v.actId = TagId(txtActCode);
    v.grpId = TagId(cmbActName);
    v.effect = setup_.fixedEffect.empty() ? effect_ : setup_.fixedEffect;
    v.amount = kv::Val(txtAmt.Text());
    v.remark = txtRmk.Text();
    v.lines.clear();
    for (int r = 1; r <= LastLine(); ++r) {
        vouchers::VoucherLine l;
        l.actId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colActId)));
        l.underActId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colUnderActId)));
        l.grpType = Fg.TextMatrix(r, colGrpType);
        l.amount = kv::Val(Fg.TextMatrix(r, colAmt));
        v.lines.push_back(l);
    }
    // Must follow the loop, since it totals the lines just collected. It replaces the amount read
    // from txtAmt, which is hidden for these kinds.
    if (setup_.amountFromLines) v.amount = vouchers::VoucherTotal(v);
    return v;
}

void VoucherWindow::ShowLine(int row, const vouchers::VoucherLine& l) {
    Fg.SetTextMatrix(row, colSr, std::to_string(row));
    Fg.SetTextMatrix(row, colActId, std::to_string(l.actId));
    Fg.SetTextMatrix(row, colAmt, VoucherAmount(l.amount));
    Fg.SetTextMatrix(row, colBal, Balance(l.actId));
    Fg.SetTextMatrix(row, colUnderActId, std::to_string(l.underActId));
    // This value lasts only if the account lookup below finds nothing; otherwise the account's own
    // group type replaces it.
    Fg.SetTextMatrix(row, colGrpType, l.grpType == "PERS" ? "PERS" : "");
    Fg.SetTextMatrix(row, colUnderBal, l.underActId ? Balance(l.underActId) : "");
    if (const auto a = masters::AccountById(Ctx().cnMst, l.actId)) {
        Fg.SetTextMatrix(row, colCode, a->code);
        Fg.SetTextMatrix(row, colName, a->name);
        // As line entry fills it: the under-account checks read it.
        Fg.SetTextMatrix(row, colGrpType, a->grpType);
    }
    if (l.underActId)
        if (const auto a = masters::AccountById(Ctx().cnMst, l.underActId)) {
            Fg.SetTextMatrix(row, colUnderCode, a->code);
            Fg.SetTextMatrix(row, colUnderName, a->name);
        }
}

// Fills the whole window from one voucher. shown_ is set first because the edit rules and tie
// messages read it, and ShownVoucher runs last, so a kind's hook finds the fields, lines and state
// complete.
void VoucherWindow::ShowDoc(const vouchers::Voucher& v) {
    shown_ = v;
    Showing(v.head.key, v.head.docPref, v.head.docNo);
    dtpDate.SetValue(v.head.docDate);
    txtActCode.SetTag(std::to_string(v.actId));
    cmbActName.SetTag(std::to_string(v.grpId));
    txtRmk.SetText(v.remark);
    txtAmt.SetText(VoucherAmount(v.amount));
    cmbCrDr.SetListIndex(v.effect == "1" ? 1 : 0);
    SetEffect(v.effect);
    lblBalance.SetCaption(Balance(v.actId));
    const auto a = masters::AccountById(Ctx().cnMst, v.actId);
    txtActCode.SetText(a ? a->code : "");
    cmbActName.SetText(a ? a->name : "");
    // Ends an open cell edit before the rows under it are replaced.
    Fg.CancelEdit();
    // One row for the heading and one for the entry line: 3 lines give 5 rows, and LastLine
    // returns 3 again. The loop after it blanks every cell below the heading, so nothing of the
    // voucher shown before remains where ShowLine writes no value.
    Fg.SetRows(static_cast<int>(v.lines.size()) + 2);
    for (int c = 0; c < colCount; ++c)
        for (int r = 1; r < Fg.Rows(); ++r) Fg.SetTextMatrix(r, c, "");
    for (std::size_t i = 0; i < v.lines.size(); ++i) ShowLine(static_cast<int>(i) + 1, v.lines[i]);
    Fg.SetTextMatrix(Fg.Rows() - 1, colSr, std::to_string(Fg.Rows() - 1));
    lastRow_ = 1;
    CalcTotal();
    SetState(State::Viewing);
    ShownVoucher(v);
}

// A voucher that cannot be loaded leaves the window as it was.
void VoucherWindow::ShowEntry(long file1Id) {
    if (const auto v = LoadDoc(file1Id)) ShowDoc(*v);
}

void VoucherWindow::WarnTiedEdit() {
    MsgBox("This voucher is entered from Sales Bill '" + shown_.tiedBillText +
               "' ; Editing this amount, will also change amount in Bill.",
           vbExclamation, "Warning");
}

// An untied voucher returns true without a box of its own. For a tied one, No is the default
// button, so pressing Enter by habit does not confirm.
bool VoucherWindow::ConfirmTiedDelete() {
    return shown_.tiedBill <= 0 ||
           MsgBox("This Voucher is entered from Sales Bill '" + shown_.tiedBillText +
                      "' ; Deleting this will also change amount in Bill.\n Continue Process?",
                  vbYesNo + vbExclamation + vbDefaultButton2, "Warning") == vbYes;
}

double VoucherWindow::PrintAmount() const { return kv::Val(lblTotal.Caption()); }

// Refuses the edit outright for a tied voucher with link 5. Other tied vouchers pass here and are
// limited by EditState, which opens them as Locked.
bool VoucherWindow::MayEdit() {
    if (shown_.tiedBill <= 0 || shown_.linkId != 5) return true;
    MsgBox("Can't Edit. This voucher is entered from Sales Bill '" + shown_.tiedBillText + "'", vbCritical,
           "Edit Message");
    return false;
}

// The tied flag selects the loader here and zeroLinkId in WriteDoc; the two must agree, so that a
// kind loaded as a note is also saved without a link.
std::optional<vouchers::Voucher> VoucherWindow::LoadDoc(long file1Id) {
    return setup_.tied ? vouchers::LoadVoucher(Files(), file1Id) : vouchers::LoadNote(Files(), file1Id);
}

bool VoucherWindow::CheckDoc(vouchers::Voucher& v) {
    return Passes(*this, vouchers::CheckVoucher(v, setup_.texts));
}

billwise::Plan VoucherWindow::PlanDoc(const document::DocFiles& files, const document::DocScope& scope,
                                      const vouchers::Voucher& v) {
    return vouchers::PlanBillWise(files, scope, v);
}

void VoucherWindow::WriteDoc(const document::DocFiles& files, const document::DocScope& scope,
                             vouchers::Voucher& v, const billwise::Plan& steps) {
    vouchers::SaveVoucher(files, scope, v, steps, {.zeroLinkId = !setup_.tied});
}

void VoucherWindow::RemoveDoc(const document::DocFiles& files, const document::DocScope& scope,
                              const vouchers::Voucher& v) {
    vouchers::DeleteVoucher(files, scope, v);
}

// Takes the snapshot that WriteEntry saves, so this has to run first. CheckDoc gets entry_ by
// reference, and whatever an override changes in it is therefore written too.
bool VoucherWindow::CheckEntry() {
    entry_ = Doc();
    return CheckDoc(entry_);
}

// The plan is made first, then Gather works on it with AdjustBillWise, and only then does WriteDoc
// receive it, as const. Nothing is re-read from the window, so what is saved is what was checked.
std::optional<SavedEntry> VoucherWindow::WriteEntry() {
    const document::DocFiles files = Files();
    const document::DocScope scope = Scope();
    billwise::Plan steps = PlanDoc(files, scope, entry_);
    billwise::Gather(files.cnMst, files.cnTrn, steps, AdjustBillWise);
    WriteDoc(files, scope, entry_, steps);
    // Read after WriteDoc, which takes entry_ by reference and can set the key and number.
    return SavedEntry{entry_.head.key, entry_.head.docNo, vouchers::VoucherTotal(entry_)};
}

// Deletes the voucher as loaded, not as it stands on screen, so values typed since then have no
// part in what is removed.
void VoucherWindow::RemoveEntry() {
    const document::DocFiles files = Files();
    const document::DocScope scope = Scope();
    RemoveDoc(files, scope, shown_);
}
