/*
 * Runs the entry window for vouchers and notes: a header account and amount above a grid of
 * account lines, with buttons to save, edit, delete, search and print. A VoucherSetup decides how
 * the window behaves for a document kind. The screen is the working copy: ShowVoucher spreads a
 * loaded document over the controls, Doc gathers them back, and Save checks, plans and writes the
 * result. SetState decides which controls are live, while lngFile1Id and shown_ remember the
 * document on view. The constructor builds and wires; Form_Load fills the lists before the first
 * reset.
 */
#include "vouchers/VoucherWindow.h"

#include <algorithm>
#include <cmath>

#include "billwise/FrmBilAdjDoc.h"
#include "docs/DocScope.h"
#include "docs/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Input.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"
#include "vouchers/Notes.h"
#include "vouchers/RptVoucherWP.h"
#include "vouchers/frmSearchVchr.h"

using namespace ui;
using masters::AccountRef;

namespace {

// The bytes run blue, green, red, which is why this value is a cyan and not a yellow.
constexpr long kCurrentCell = 0xFFFFC0;  // light cyan
constexpr long kWhite = 0xFFFFFF;
// These values index the cmdVchr buttons and the captions array in the constructor, so all three
// must keep the same order.
enum { btnNew, btnEdit, btnDelete, btnSearch, btnPrint, btnSavePrint, btnSave, btnCancel, btnClose };

// Ids travel as text in control tags: txtActCode carries the account id and cmbActName the group
// id. An emptied tag stands for no account.
long TagId(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

// Setting KeyAscii to zero swallows the key before the control takes it.
void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

std::string Amount(double v) { return FormatDec(v, 2); }

}  // namespace

// A document that has gone is told to the user in its own words; other failures go to the common
// save box with a prefix naming the step.
void ShowVoucherFailure(const std::exception& e) {
    if (dynamic_cast<const docs::DocumentGone*>(&e)) {
        MsgBox(e.what(), vbExclamation, "Informative message");
        return;
    }
    ShowSaveFailure("(Saving): ", e);
}

// The walk's callbacks capture this and read the number boxes when they run, so each step starts
// from the numbers then on screen. The rest builds captions, grid columns, handlers and layout in
// that order; lists and grid rows wait for Form_Load.
VoucherWindow::VoucherWindow(std::string formName, VoucherSetup setup)
    : Form(std::move(formName)),
      setup_(std::move(setup)),
      walk_({.read = [this] { return vouchers::VoucherSeries(Books(), setup_.docId, txtDocNo(0).Text()); },
             .numberShown = [this] { return txtDocNo(1).Text(); },
             .show = [this](long key) { LoadVoucher(key); },
             .none =
                 [this](series::Step s) {
                     // Running out of vouchers blanks the form in either direction; going back
                     // past the first also resets the window to idle, with the default prefix put
                     // in again.
                     ClearForm(*this);
                     if (s == series::Step::Previous) ResetVchr();
                 },
             .texts = {.noneTitle = "Search Cash Deposit"}}) {
    SetCaption(setup_.caption);
    lblAccount.SetCaption(setup_.accountCaption);
    // With a fixed effect there is nothing to choose, and SetEffect ignores whatever the combo
    // would pass.
    if (!setup_.fixedEffect.empty()) cmbCrDr.SetVisible(false);
    // The header amount is hidden here because Doc then replaces it with the total of the lines.
    if (setup_.amountFromLines)
        for (Control* c : std::initializer_list<Control*>{&txtAmt, &lblAmount}) c->SetVisible(false);
    SetMDIChild(true);
    SetKeyPreview(true);
    const char* captions[] = {"&New",  "&Edit",   "&Delete", "Sea&rch", "&Print", "S&a&ve && Print",
                              "&Save", "&Cancel", "C&lose"};
    for (int i = 0; i < 9; ++i) cmdVchr(i).SetCaption(captions[i]);
    // Cancel and Close must work while the focused control holds a value its Validate would
    // refuse; otherwise a wrong account code would trap the user in its box.
    cmdVchr(btnCancel).SetCausesValidation(false);
    cmdVchr(btnClose).SetCausesValidation(false);
    lblBalance.SetTag("val");
    lblTotal.SetTag("val");
    lblTotal.SetAlignment(vbRightJustify);

    // Makes the check for an amount cell: zero or text without a number is refused, anything else
    // is rewritten with two decimals, so 2.5 becomes 2.50. A negative figure is not stopped here
    // but by ChkLine, when the line is left.
    const auto num = [this](int col) {
        return [this, col](int row, std::string& text, bool& Cancel) {
            (void)row;
            if (kv::Val(text) == 0) {
                Cancel = true;
                return;
            }
            text = Amount(kv::Val(text));
            (void)col;
        };
    };
    // Shown under-account columns take their room from the account's.
    const bool under = setup_.underAccountColumns;
    // The position of each entry is its column number, so this order must match the col constants
    // used throughout the window. Zero-width columns still hold data: the last three keep the two
    // account ids and the group type that Doc and ChkLine read. The next and nextRow settings end
    // a line at the amount, or at the under-account balance when those columns are shown.
    Fg.SetColumns(
        {
            {.caption = "Sr.", .width = 500},
            {.caption = "Acct. Code",
             .width = under ? 1000 : 1500,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Text,
             .Validate =
                 [this](int row, std::string& text, bool& Cancel) {
                     // Validate just judges the text; the cells are filled later by Write, which
                     // repeats the lookup with the same exclusions. If the two lists differed, an
                     // accepted code could end up writing nothing.
                     const auto a = masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                                               masters::AllBut(vouchers::kLineLeavesOut));
                     if (!a) {
                         MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
                         Cancel = true;
                     } else if (a->actId == TagId(txtActCode)) {
                         // The header account may not stand on a line as well. HeaderByCode and
                         // HeaderByName enforce the same rule from the other side through OnALine.
                         MsgBox("Account Name already selected.", vbExclamation, "Validation Message");
                         Cancel = true;
                     } else if (setup_.oneLinePerAccount && OnAnotherLine(a->actId, row)) {
                         MsgBox("This account is already selected.", vbExclamation, "validation Message");
                         Cancel = true;
                     }
                 },
             .Write =
                 [this](int row, const std::string& text) {
                     if (text.empty()) return;
                     if (const auto a = masters::FindAccountByCode(
                             Ctx().cnMst, Ctx().intNewId, text, masters::AllBut(vouchers::kLineLeavesOut))) {
                         LineAccountWrite(row, *a, false);
                         // LineAccountWrite has just put the account's stored code in this cell;
                         // the text as typed replaces it.
                         Fg.SetTextMatrix(row, colCode, text);
                     }
                 }},
            {.caption = setup_.lineNameCaption,
             .width = under ? 2000 : 4000,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Combo,
             .combo = &cmbAct,
             .Validate =
                 [this](int row, std::string& text, bool& Cancel) {
                     // The name column follows the same three checks as the code column, in the
                     // same order: the account exists, it is not the header's, and, where the
                     // setup asks for it, it is on no other line.
                     const auto a = masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, text,
                                                               masters::AllBut(vouchers::kLineLeavesOut));
                     if (!a) {
                         MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
                         Cancel = true;
                     } else if (a->actId == TagId(txtActCode)) {
                         MsgBox("Account Name already selected.", vbExclamation, "Validation Message");
                         Cancel = true;
                     } else if (setup_.oneLinePerAccount && OnAnotherLine(a->actId, row)) {
                         MsgBox("This account is already selected.", vbExclamation, "validation Message");
                         Cancel = true;
                     }
                 },
             .Write =
                 [this](int row, const std::string& text) {
                     if (text.empty()) {
                         // An emptied name takes the line away, unless it is the entry line.
                         if (row < Fg.Rows() - 1) {
                             // DelGridRow also brings the total up to date, since the removed line
                             // may have carried an amount.
                             DelGridRow(row);
                         } else {
                             for (int c : {colActId, colName, colCode}) Fg.SetTextMatrix(row, c, "");
                         }
                         return;
                     }
                     if (const auto a = masters::FindAccountByName(
                             Ctx().cnMst, Ctx().intNewId, text, masters::AllBut(vouchers::kLineLeavesOut))) {
                         LineAccountWrite(row, *a, true);
                         Fg.SetTextMatrix(row, colName, text);
                     }
                 }},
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
             .nextRowAfterEdit = !under,
             .Validate = num(colAmt),
             .Write =
                 [this](int row, const std::string& text) {
                     if (text.empty()) return;
                     Fg.SetTextMatrix(row, colAmt, text);
                     // The total is summed from the cells, so the new amount has to be in the grid
                     // before this call.
                     CalcTotal();
                 }},
            {.caption = "Under Acct. Code",
             .width = under ? 1600 : 0,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Text,
             .Validate =
                 [](int, std::string& text, bool& Cancel) {
                     // Unlike the line account, the under account is checked for existence alone:
                     // it may repeat on several lines or equal the header account.
                     if (!masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                                     masters::AllBut(vouchers::kUnderLeavesOut))) {
                         MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
                         Cancel = true;
                     }
                 },
             .Write =
                 [this](int row, const std::string& text) {
                     // Empty text skips the lookup and leaves no account, which UnderAccountWrite
                     // takes as a request to clear the under-account cells.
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
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kCurrentCell); };
    Fg.LostFocus = [this] { Fg.SetCellBackColor(kWhite); };
    Fg.LeaveCell = [this] {
        if (Fg.Row() >= 1 && Fg.Col() >= 1) Fg.SetCellBackColor(kWhite);
    };
    Fg.EnterCell = [this] {
        if (Fg.Row() >= 1 && Fg.Col() >= 1 && Fg.HasFocus()) Fg.SetCellBackColor(kCurrentCell);
    };
    // Holds the user on a line until ChkLine accepts it. lastRow_ is the row being left; it moves
    // on once that row has passed. Going from row 2 to row 3 with no amount on row 2 sets the row
    // back to 2, and should that raise the event again, the first test ends it because row and
    // lastRow_ agree.
    Fg.RowColChange = [this] {
        if (Fg.Row() == lastRow_) return;
        const int old = lastRow_;
        // The row left may have been deleted meanwhile, so its number is compared with the row
        // count before it is checked.
        if (old < Fg.Rows() && !ChkLine(old)) {
            Fg.SetRow(old);
            return;
        }
        lastRow_ = Fg.Row();
    };
    // RowColChange covers moves inside the grid; this covers leaving the grid from an incomplete
    // line. Idle and viewing are exempt, as nothing is being entered then.
    Fg.Validate = [this](bool& Cancel) {
        if (state_ != State::Idle && state_ != State::Viewing && !ChkLine(Fg.Row())) Cancel = true;
    };

    for (TextBox* t : {&txtDocNo(0), &txtDocNo(1), &txtActCode, &txtGrid}) t->KeyPress = DropApostrophe;
    for (ComboBox* c : {&cmbActName, &cmbAct, &cmbUnderAct}) {
        c->KeyPress = DropApostrophe;
        c->GotFocus = [c] { c->SetDroppedDown(true); };
    }
    txtDocNo(0).SetMaxLength(20);
    txtDocNo(1).SetMaxLength(20);
    // Replaces the apostrophe filter given to this box just above; letting through digits,
    // Backspace and Enter keeps apostrophes out as well.
    txtDocNo(1).KeyPress = [](int& KeyAscii) {
        if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
            KeyAscii = 0;
    };
    txtAmt.KeyPress = [](int& KeyAscii) {
        if (!(KeyAscii >= '.' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
            KeyAscii = 0;
    };
    for (TextBox* t : {&txtDocNo(0), &txtDocNo(1), &txtActCode, &txtAmt})
        t->GotFocus = [t] { SelectAllText(*t); };
    // The two number boxes work as a pair: leaving the prefix proposes the next number in that
    // series, and leaving the number looks it up and either shows the voucher or starts a new one.
    txtDocNo(0).Validate = [this](bool&) { ProposeNumber(); };
    txtDocNo(0).KeyDown = [this](int& KeyCode, int) {
        if (walk_.KeyDown(KeyCode)) txtDocNo(0).SetFocus();
    };
    txtDocNo(1).Validate = [this](bool&) { LookUpNumber(); };
    // The header checks return true for acceptable input, while Cancel means keep the focus here,
    // hence the negation.
    txtActCode.Validate = [this](bool& Cancel) { Cancel = !HeaderByCode(); };
    cmbActName.Validate = [this](bool& Cancel) { Cancel = !HeaderByName(); };
    cmbCrDr.SetStyle(vbComboDropdownList);
    if (!setup_.fixedEffect.empty()) cmbCrDr.SetVisible(false);
    // The effect is stored as text, "2" for credit and "1" for debit. Click and Validate both set
    // it, so the amount heading follows the choice by either route.
    cmbCrDr.Validate = [this](bool&) { SetEffect(cmbCrDr.Text() == "Credit" ? "2" : "1"); };
    cmbCrDr.Click = [this] { SetEffect(cmbCrDr.Text() == "Credit" ? "2" : "1"); };
    txtAmt.Validate = [this](bool&) { txtAmt.SetText(Amount(kv::Val(txtAmt.Text()))); };
    // The date is brought into the working year as the box is left; Save repeats this for a date
    // whose box was not left.
    dtpDate.Validate = [this](bool&) {
        dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    };

    cmdUp.Click = [this] { walk_.Next(); };
    cmdDown.Click = [this] { walk_.Previous(); };
    cmdVchr(btnNew).Click = [this] { New_Click(); };
    cmdVchr(btnEdit).Click = [this] { Edit_Click(); };
    cmdVchr(btnDelete).Click = [this] { Delete_Click(); };
    cmdVchr(btnSearch).Click = [this] { Search_Click(); };
    cmdVchr(btnPrint).Click = [this] { Print_Click(); };
    // Printing waits for a successful save. Save leaves the new id and the amount in words in
    // place for it, although it clears the screen.
    cmdVchr(btnSavePrint).Click = [this] {
        if (Save()) PrintVoucher();
    };
    cmdVchr(btnSave).Click = [this] { Save(); };
    cmdVchr(btnCancel).Click = [this] {
        // The reset comes first because it turns the number boxes on again; the focus can then go
        // to the prefix.
        ResetVchr();
        walk_.Close();
        txtDocNo(0).SetFocus();
    };
    cmdVchr(btnClose).Click = [this] {
        if (MsgBox("Are you sure to quit?", vbYesNo + vbQuestion, "") == vbYes) Unload();
    };

    SetVoucherLayout(cmbCrDr, nullptr);
}

// Builds the whole layout anew from the same controls. The caller chooses what stands beside the
// account and may add one row directly above the grid.
void VoucherWindow::SetVoucherLayout(Control& besideAccount, Control* aboveGrid) {
    layout::Node root = layout::Column({
        layout::Row({layout::Field(lblPrefix, txtDocNo(0)), layout::Field(lblNo, txtDocNo(1)),
                     layout::Item(cmdUp), layout::Item(cmdDown), layout::Stretch(),
                     layout::Field(lblDate, dtpDate)}),
        layout::Row(
            {layout::Field(lblAccount, txtActCode), layout::Item(cmbActName), layout::Item(besideAccount)}),
        layout::Row({layout::Field(lblAmount, txtAmt), layout::Field(lblBal, lblBalance)}),
        layout::Row({layout::Field(lblNarration, txtRmk)}),
        layout::Fill(Fg),
        layout::Row({layout::Stretch(), layout::Field(lblTot, lblTotal)}),
        layout::Buttons({layout::Item(cmdVchr(0)), layout::Item(cmdVchr(1)), layout::Item(cmdVchr(2)),
                         layout::Item(cmdVchr(3)), layout::Item(cmdVchr(4)), layout::Item(cmdVchr(5)),
                         layout::Item(cmdVchr(6)), layout::Item(cmdVchr(7)), layout::Item(cmdVchr(8))}),
    });
    if (aboveGrid) {
        // The grid's row is found by its control and not by a fixed position, so rows can be added
        // or moved above without breaking the insertion.
        const auto grid = std::find_if(root.children.begin(), root.children.end(),
                                       [this](const layout::Node& n) { return n.control == &Fg; });
        root.children.insert(grid, layout::Row({layout::Item(*aboveGrid)}));
    }
    SetLayout(std::move(root));
}

vouchers::VoucherBooks VoucherWindow::Books() const { return vouchers::VoucherBooks::Current(); }

// Lets a caller that knows the window just as a form set the document id by name. False means the
// name is not one this window takes.
bool VoucherWindow::SetMember(std::string_view name, long value) {
    if (name != "lngFile1Id") return false;
    lngFile1Id = value;
    return true;
}

// The window must be loaded first, because Form_Load resets the screen and would wipe a voucher
// shown earlier. True says the method is known, not that the voucher was found: LoadVoucher
// reports its own failures.
bool VoucherWindow::Call(std::string_view method, long a, long) {
    if (method != "LoadVoucher") return false;
    if (!Loaded()) Load();
    walk_.Close();
    LoadVoucher(a);
    return true;
}

// The effect combo and the account lists are filled before ResetVchr, which selects the first
// effect. A voucher asked for by the caller is shown last, over the cleared screen.
void VoucherWindow::Form_Load() {
    Move(0, 500, 11910, 6480);
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    Fg.SetRowHeightMin(315);
    cmbCrDr.Clear();
    cmbCrDr.AddItem("Credit");
    cmbCrDr.AddItem("Debit");
    cmbCrDr.SetListIndex(0);
    FillLists();
    ResetVchr();
    if (Ctx().lngOpenTrnId > 0) {
        const long key = Ctx().lngOpenTrnId;
        // The request is cleared before loading, so it is used once and does not open the same
        // voucher in the next window.
        Ctx().lngOpenTrnId = 0;
        LoadVoucher(key);
    }
}

void VoucherWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void VoucherWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }
void VoucherWindow::Form_Unload(int&) { walk_.Close(); }

// The three combos have different exclusions: header, line and under account. An error ends the
// filling at that point with a message, leaving the later lists as they were, and the window still
// opens.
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

// The balance is taken as of the date in dtpDate, so that date must be set before calling. A
// failure gives empty text, so a missing balance does not stop a voucher from being shown or
// entered.
std::string VoucherWindow::Balance(long actId) const {
    try {
        return vouchers::BalanceCaption(Books(), actId, dtpDate.Value());
    } catch (const std::exception&) {
        return "";
    }
}

// The one place that decides what can be used in each state. New and Editing open the header and
// lines, Locked leaves just the amounts open, Viewing offers edit, delete and print, and Idle
// shuts the grid. EnableControls runs first because it opens controls broadly and the lines after
// it narrow that down; the other way round it would undo them.
void VoucherWindow::SetState(State s) {
    state_ = s;
    const bool entering = s == State::New || s == State::Editing || s == State::Locked;
    if (entering) EnableControls(*this);
    // Number, walk, New and Search are shut during entry, so the document cannot be swapped for
    // another under the changes being made.
    for (Control* c : std::initializer_list<Control*>{&txtDocNo(0), &txtDocNo(1), &cmdUp, &cmdDown,
                                                      &cmdVchr(btnNew), &cmdVchr(btnSearch)})
        c->SetEnabled(!entering);
    cmdVchr(btnEdit).SetEnabled(s == State::Viewing);
    cmdVchr(btnDelete).SetEnabled(s == State::Viewing);
    cmdVchr(btnPrint).SetEnabled(s == State::Viewing);
    cmdVchr(btnSave).SetEnabled(entering);
    cmdVchr(btnSavePrint).SetEnabled(entering);
    cmdVchr(btnCancel).SetEnabled(true);
    cmdVchr(btnClose).SetEnabled(true);
    Fg.SetEnabled(s != State::Idle);
    const bool header = s == State::New || s == State::Editing;
    for (Control* c :
         std::initializer_list<Control*>{&dtpDate, &txtActCode, &cmbActName, &cmbCrDr, &txtAmt, &txtRmk})
        c->SetEnabled(header || (s == State::Locked && c == &txtAmt));
    // Covers the code, name, amount and two under-account columns. The balances and hidden ids are
    // left out because their own lock must stay on in every state. In Locked, the amount remains
    // the one open column.
    for (int c = colCode; c < colCount; ++c)
        if (c != colBal && c < colUnderBal) Fg.Column(c).locked = s == State::Locked && c != colAmt;
    StateChanged();
}

// Must leave out the same accounts as FindHeader; otherwise a name picked from the list could be
// refused as unknown.
std::vector<AccountRef> VoucherWindow::HeaderAccounts() const {
    return masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::AllBut(vouchers::kHeaderLeavesOut));
}

std::optional<AccountRef> VoucherWindow::FindHeader(std::string_view text, bool byCode) const {
    return byCode ? masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::AllBut(vouchers::kHeaderLeavesOut))
                  : masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::AllBut(vouchers::kHeaderLeavesOut));
}

// Returns the window to idle with one empty entry line. The open cell edit is dropped first,
// before its row is emptied. The id and shown_ are cleared together, since PutBackNumber uses the
// one to decide whether the other can be trusted as the source. Save has to restore the id after
// calling this.
void VoucherWindow::ResetVchr() {
    Fg.CancelEdit();
    cmbActName.SetText("");
    ClearDisableControls(*this);
    ClearForm(*this);
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    lastRow_ = 1;
    txtGrid.SetVisible(false);
    cmbAct.SetVisible(false);
    cmbUnderAct.SetVisible(false);
    cmbCrDr.SetListIndex(0);
    SetEffect(DefaultEffect());
    SetFormDates(*this);
    lblTotal.SetCaption("");
    lblBalance.SetCaption("");
    txtActCode.SetTag("");
    cmbActName.SetTag("");
    lngFile1Id = 0;
    shown_ = {};
    Cleared();
    SetState(State::Idle);
    try {
        // The prefix goes in last because ClearForm above has emptied the number boxes. If it
        // cannot be read, the window is already idle and usable.
        txtDocNo(0).SetText(vouchers::DefaultVoucherPrefix(Books(), setup_.docId));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
}

// A fixed effect from the setup wins over the choice passed in. The heading is written to the cell
// on screen and to the column definition, so the two agree.
void VoucherWindow::SetEffect(const std::string& chosen) {
    const std::string& effect = setup_.fixedEffect.empty() ? chosen : setup_.fixedEffect;
    effect_ = effect;
    Fg.SetTextMatrix(0, colAmt, vouchers::AmountHeading(effect));
    Fg.Column(colAmt).caption = vouchers::AmountHeading(effect);
}

// The line's own row is passed over, so confirming the account already on it is no duplicate. With
// account 7 on row 1, entering 7 on row 1 passes and on row 3 is refused.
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

// Besides the texts, this sets the two tags Doc reads: the account id on the code box and the
// group id on the name combo. Setting a text alone would leave the old account in the saved
// voucher.
void VoucherWindow::TakeHeaderAccount(const AccountRef& a) {
    txtActCode.SetTag(std::to_string(a.actId));
    txtActCode.SetText(a.code);
    cmbActName.SetText(a.name);
    cmbActName.SetTag(std::to_string(a.grpId));
    lblBalance.SetCaption(Balance(a.actId));
}

bool VoucherWindow::HeaderByCode() {
    if (kv::Trim(txtActCode.Text()).empty()) return true;
    const auto a = FindHeader(txtActCode.Text(), true);
    if (!a) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(txtActCode);
        return false;
    }
    if (OnALine(a->actId)) {
        MsgBox("Account Name already selected.", vbExclamation, "Validation Message");
        return false;
    }
    const std::string typed = txtActCode.Text();
    TakeHeaderAccount(*a);
    // TakeHeaderAccount filled in the stored code; what the user typed goes back in its place.
    txtActCode.SetText(typed);
    HeaderChanged();
    return true;
}

// Emptying the name is the way to take the header account away: texts, both tags and the balance
// go together. A name that is unknown or already on a line is refused and leaves the tags alone.
bool VoucherWindow::HeaderByName() {
    if (kv::Trim(cmbActName.Text()).empty()) {
        txtActCode.SetText("");
        txtActCode.SetTag("");
        cmbActName.SetTag("");
        lblBalance.SetCaption("");
        HeaderChanged();
        return true;
    }
    const auto a = FindHeader(cmbActName.Text(), false);
    if (!a) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        return false;
    }
    if (OnALine(a->actId)) {
        MsgBox("Account Name already selected.", vbExclamation, "Validation Message");
        return false;
    }
    TakeHeaderAccount(*a);
    HeaderChanged();
    return true;
}

void VoucherWindow::AddTrailingLine() {
    Fg.SetRows(Fg.Rows() + 1);
    // Row 0 is the heading, so a row's serial equals its index: growing from 2 to 3 rows numbers
    // the new one 2.
    Fg.SetTextMatrix(Fg.Rows() - 1, colSr, std::to_string(Fg.Rows() - 1));
}

// Fills all cells that depend on the line's account in one go, whether it was found by code or by
// name, so id, texts, balance and group type describe the same account.
void VoucherWindow::LineAccountWrite(int row, const AccountRef& a, bool fromName) {
    Fg.SetTextMatrix(row, colActId, std::to_string(a.actId));
    Fg.SetTextMatrix(row, colName, a.name);
    Fg.SetTextMatrix(row, colCode, a.code);
    Fg.SetTextMatrix(row, colBal, Balance(a.actId));
    Fg.SetTextMatrix(row, colGrpType, a.grpType);
    // An under account belongs to a PERS line alone. Changing the line to another group type drops
    // the earlier one, so that Doc does not save it.
    if (a.grpType != "PERS")
        for (int c : {colUnderCode, colUnderName, colUnderActId}) Fg.SetTextMatrix(row, c, "");
    // Filling the last row adds a fresh one, which keeps an empty entry line at the bottom of the
    // grid.
    if (row == Fg.Rows() - 1) AddTrailingLine();
    (void)fromName;
}

// Takes a null account as a request to clear; otherwise the four under-account cells are set
// together, so the hidden id matches the visible name.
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

// Decides whether a key may start or continue an entry in the current cell; zeroing it refuses the
// key. Enter is handled first because it moves about and must work in read-only states too. The
// tests then go from the state to the column, the line's account and its group type.
void VoucherWindow::Grid_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) {
        // Enter on the name of a line without an account leaves the grid.
        if (Fg.Col() == colName && kv::Val(Fg.TextMatrix(Fg.Row(), colActId)) == 0) {
            KeyAscii = 0;
            SendKey(vbKeyTab);
        }
        return;
    }
    if (state_ == State::Idle || state_ == State::Viewing) {
        KeyAscii = 0;
        return;
    }
    const int col = Fg.Col();
    if (col == colBal || col >= colUnderBal) {
        KeyAscii = 0;
        return;
    }
    const bool hasAccount = kv::Val(Fg.TextMatrix(Fg.Row(), colActId)) != 0;
    // The columns after the name depend on the account, so an account must be chosen first. Code
    // and name stay open, being the way to choose it.
    if (col > colName && !hasAccount) {
        MsgBox("Please select the Account first.", vbInformation, "Validation message");
        KeyAscii = 0;
        return;
    }
    if (state_ == State::Locked && col != colAmt) {
        KeyAscii = 0;
        return;
    }
    if ((col == colUnderCode || col == colUnderName) && Fg.TextMatrix(Fg.Row(), colGrpType) != "PERS") {
        MsgBox("Selected account is not Personal account.", vbInformation, "Validation Message");
        KeyAscii = 0;
    }
}

void VoucherWindow::CalcTotal() {
    double t = 0;
    for (int r = 1; r <= LastLine(); ++r) t += kv::Val(Fg.TextMatrix(r, colAmt));
    lblTotal.SetCaption(Amount(t));
}

// Accepts a row that is out of range or has no account, so the empty entry line does not hold the
// user. A row with an account needs an amount above zero and, for group type PERS, an under
// account. Each refusal shows its message here, so callers just stop the move.
bool VoucherWindow::ChkLine(int row) {
    if (row < 1 || row >= Fg.Rows() || kv::Val(Fg.TextMatrix(row, colActId)) == 0) return true;
    if (kv::Val(Fg.TextMatrix(row, colAmt)) <= 0) {
        MsgBox(vouchers::ZeroAmountText(effect_), vbInformation, "Validation message");
        return false;
    }
    if (Fg.TextMatrix(row, colGrpType) == "PERS" && kv::Val(Fg.TextMatrix(row, colUnderActId)) <= 0) {
        MsgBox("Enter Under Account name.", vbExclamation, "Validation Message");
        return false;
    }
    return true;
}

void VoucherWindow::DelGridRow(int row) {
    for (int r = row; r < Fg.Rows() - 1; ++r)
        for (int c = colCode; c < colCount; ++c) Fg.SetTextMatrix(r, c, Fg.TextMatrix(r + 1, c));
    Fg.SetRows(Fg.Rows() - 1);
    // The row count has just shrunk, so the remembered row is pulled back inside the grid.
    lastRow_ = std::min(lastRow_, Fg.Rows() - 1);
    CalcTotal();
}

vouchers::Voucher VoucherWindow::Doc() const {
    // Starting from the shown document carries over what has no control on screen, such as its id
    // and the tied bill. A new voucher starts empty, so nothing of an earlier one comes along.
    vouchers::Voucher v = shown_;
    if (state_ == State::New) v = {};
    v.docPref = txtDocNo(0).Text();
    v.docNo = static_cast<long>(kv::Val(txtDocNo(1).Text()));
    v.docDate = dtpDate.Value();
    v.actId = TagId(txtActCode);
    v.grpId = TagId(cmbActName);
    // The setup's fixed effect takes precedence here as it does in SetEffect.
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
    // Comes after the lines are gathered, since the total is worked out from them. It replaces
    // whatever the hidden amount box held.
    if (setup_.amountFromLines) v.amount = vouchers::VoucherTotal(v);
    return v;
}

// Expects a row already blanked by ShowVoucher: an account that cannot be found leaves its code
// and name empty while its id stays, so saving keeps the link.
void VoucherWindow::ShowLine(int row, const vouchers::VoucherLine& l) {
    Fg.SetTextMatrix(row, colSr, std::to_string(row));
    Fg.SetTextMatrix(row, colActId, std::to_string(l.actId));
    Fg.SetTextMatrix(row, colAmt, Amount(l.amount));
    Fg.SetTextMatrix(row, colBal, Balance(l.actId));
    Fg.SetTextMatrix(row, colUnderActId, std::to_string(l.underActId));
    // Group types other than PERS are shown as empty, which the under-account checks treat alike.
    Fg.SetTextMatrix(row, colGrpType, l.grpType == "PERS" ? "PERS" : "");
    Fg.SetTextMatrix(row, colUnderBal, l.underActId ? Balance(l.underActId) : "");
    if (const auto a = masters::AccountById(Ctx().cnMst, l.actId)) {
        Fg.SetTextMatrix(row, colCode, a->code);
        Fg.SetTextMatrix(row, colName, a->name);
    }
    if (l.underActId)
        if (const auto a = masters::AccountById(Ctx().cnMst, l.underActId)) {
            Fg.SetTextMatrix(row, colUnderCode, a->code);
            Fg.SetTextMatrix(row, colUnderName, a->name);
        }
}

// Puts a document on screen and ends in Viewing. The date goes in before any Balance call because
// balances are taken as of that date, and shown_ is set first so later steps, such as
// PutBackNumber, have the document as it was read.
void VoucherWindow::ShowVoucher(const vouchers::Voucher& v) {
    shown_ = v;
    lngFile1Id = v.file1Id;
    Ctx().lngCurSpId = static_cast<std::int32_t>(v.file1Id);
    txtDocNo(0).SetText(v.docPref);
    txtDocNo(1).SetText(std::to_string(v.docNo));
    dtpDate.SetValue(v.docDate);
    txtActCode.SetTag(std::to_string(v.actId));
    cmbActName.SetTag(std::to_string(v.grpId));
    txtRmk.SetText(v.remark);
    txtAmt.SetText(Amount(v.amount));
    // Form_Load added Credit first and Debit second, so effect "1" selects index 1 and anything
    // else index 0.
    cmbCrDr.SetListIndex(v.effect == "1" ? 1 : 0);
    SetEffect(v.effect);
    lblBalance.SetCaption(Balance(v.actId));
    const auto a = masters::AccountById(Ctx().cnMst, v.actId);
    txtActCode.SetText(a ? a->code : "");
    cmbActName.SetText(a ? a->name : "");
    Fg.CancelEdit();
    // Two rows more than lines: the heading and the empty entry line. Three lines give five rows,
    // with the entry line at row 4.
    Fg.SetRows(static_cast<int>(v.lines.size()) + 2);
    // Rows kept from the voucher shown before still hold its text, so every cell below the heading
    // is blanked before the lines are written.
    for (int c = 0; c < colCount; ++c)
        for (int r = 1; r < Fg.Rows(); ++r) Fg.SetTextMatrix(r, c, "");
    for (std::size_t i = 0; i < v.lines.size(); ++i) ShowLine(static_cast<int>(i) + 1, v.lines[i]);
    Fg.SetTextMatrix(Fg.Rows() - 1, colSr, std::to_string(Fg.Rows() - 1));
    lastRow_ = 1;
    CalcTotal();
    // The state comes after the data, and the ShownVoucher hook runs last, when screen, id and
    // state already describe the voucher.
    SetState(State::Viewing);
    ShownVoucher(v);
}

// If there is no such document, the screen stays as it was; a read failure is shown here and does
// not reach the caller.
void VoucherWindow::LoadVoucher(long file1Id) {
    try {
        if (const auto v = LoadDoc(file1Id)) ShowVoucher(*v);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
}

// Offers the next number in the series of the prefix on screen. On failure the number box keeps
// its text.
void VoucherWindow::ProposeNumber() {
    walk_.Close();
    try {
        txtDocNo(1).SetText(
            std::to_string(vouchers::NextVoucherNo(Books(), setup_.docId, txtDocNo(0).Text())));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Doc number) ", e, "Information message");
    }
}

// The number boxes stay open while viewing, so they may have been typed over since the voucher was
// shown. Edit, delete and print act on the shown document, and Doc reads these boxes: without this
// step an edit could be saved under the wrong number.
void VoucherWindow::PutBackNumber() {
    txtDocNo(0).SetText(lngFile1Id > 0 ? shown_.docPref : "");
    txtDocNo(1).SetText(lngFile1Id > 0 ? std::to_string(shown_.docNo) : "");
}

// An empty number clears the form, a known one shows its voucher, and an unknown one starts a new
// voucher under that number, after a question if the setup asks for it. An error while searching
// stops here, so it is not mistaken for a free number.
void VoucherWindow::LookUpNumber() {
    if (kv::Trim(txtDocNo(1).Text()).empty()) {
        txtDocNo(0).SetText("");
        ClearForm(*this);
        return;
    }
    long found = 0;
    try {
        found = vouchers::FindVoucher(Books(), setup_.docId, txtDocNo(0).Text(),
                                      static_cast<long>(kv::Val(txtDocNo(1).Text())));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Doc number) ", e, "Information message");
        return;
    }
    if (found) {
        LoadVoucher(found);
        return;
    }
    if (setup_.askNewVoucher &&
        MsgBox("Do you want to add new voucher?", vbYesNo + vbQuestion, "New Voucher") != vbYes) {
        PutBackNumber();
        txtDocNo(1).SetFocus();
        return;
    }
    walk_.Close();
    // Both texts are copied first because ClearForm empties the boxes; they are put back once it
    // has run.
    const std::string prefix = txtDocNo(0).Text(), number = txtDocNo(1).Text();
    EnableControls(*this);
    ClearForm(*this);
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    lastRow_ = 1;
    txtDocNo(0).SetText(prefix);
    txtDocNo(1).SetText(number);
    cmbCrDr.SetListIndex(0);
    SetEffect(DefaultEffect());
    lblBalance.SetCaption("");
    lblTotal.SetCaption("");
    cmbActName.SetText("");
    txtActCode.SetTag("");
    cmbActName.SetTag("");
    shown_ = {};
    Cleared();
    SetState(State::New);
    // SetState has just shut the number boxes and opened the date, so the focus moves there.
    dtpDate.SetFocus();
}

// The proposed number goes through the normal lookup. As a rule it is free and entry begins; if it
// has been taken meanwhile, that voucher is shown instead.
void VoucherWindow::New_Click() {
    ProposeNumber();
    LookUpNumber();
}

bool VoucherWindow::MayEditDelete() { return AskEditDelPassword(Ctx().intUserId); }

void VoucherWindow::WarnTiedEdit() {
    MsgBox("This voucher is entered from Sales Bill '" + shown_.tiedBillText +
               "' ; Editing this amount, will also change amount in Bill.",
           vbExclamation, "Warning");
}

// A voucher without a tied bill passes without a question, because the first test ends the
// expression. For a tied one, No is the default button, so a hasty Enter does not delete.
bool VoucherWindow::ConfirmTiedDelete() {
    return shown_.tiedBill <= 0 ||
           MsgBox("This Voucher is entered from Sales Bill '" + shown_.tiedBillText +
                      "' ; Deleting this will also change amount in Bill.\n Continue Process?",
                  vbYesNo + vbExclamation + vbDefaultButton2, "Warning") == vbYes;
}

void VoucherWindow::Edit_Click() {
    if (!MayEditDelete()) return;
    // Link kind 5 shuts out editing of a tied voucher altogether; for other vouchers LocksEditing
    // decides between full editing and amounts alone.
    if (shown_.tiedBill > 0 && shown_.linkId == 5) {
        MsgBox("Can't Edit. This voucher is entered from Sales Bill '" + shown_.tiedBillText + "'",
               vbCritical, "Edit Message");
        return;
    }
    walk_.Close();
    // The boxes must show the voucher's own number before SetState shuts them for the edit.
    PutBackNumber();
    const bool tied = LocksEditing();
    SetState(tied ? State::Locked : State::Editing);
    if (tied)
        WarnTiedEdit();
    else
        dtpDate.SetFocus();
}

// Permission, the tied-bill question and the general question must all be passed before anything
// is removed. On failure the voucher stays on screen. After success the walk is read again, so it
// does not step onto the deleted voucher.
void VoucherWindow::Delete_Click() {
    if (!MayEditDelete()) return;
    PutBackNumber();
    if (!ConfirmTiedDelete()) return;
    if (MsgBox("Are you sure to delete this Voucher?", vbYesNo + vbQuestion + vbDefaultButton2,
               "Confirmation Message") != vbYes)
        return;
    try {
        vouchers::VoucherBooks b = Books();
        // The document goes as it was read, not as gathered from the controls.
        RemoveDoc(b, shown_);
    } catch (const std::exception& e) {
        ShowFailure(e);
        return;
    }
    MsgBox("Voucher Deleted.", vbInformation);
    ResetVchr();
    walk_.Reread();
    txtDocNo(0).SetFocus();
}

// The dialog is modal, so the code after Show runs once it has closed, and lngFile1Id then tells
// what to load. If the dialog leaves the id alone, the voucher shown before is read afresh; with
// no id at all the focus returns to the prefix.
void VoucherWindow::Search_Click() {
    if (lngFile1Id > 0) PutBackNumber();
    Ctx().intCurDocId = static_cast<std::int16_t>(setup_.docId);
    Form& search = GetForm(setup_.searchForm);
    if (auto* s = dynamic_cast<frmSearchVchr*>(&search); s && setup_.searchParent) s->Parent = this;
    search.Show(vbModal);
    if (lngFile1Id <= 0) {
        txtDocNo(1).SetText("");
        txtDocNo(0).SetFocus();
        return;
    }
    LoadVoucher(lngFile1Id);
    walk_.Close();
}

void VoucherWindow::ShowPrintDialog() {
    Ctx().intCurDocId = static_cast<std::int16_t>(setup_.docId);
    // The setup must name a form of this type: the cast is to a reference, so another type throws
    // and does not yield null.
    auto& dialog = dynamic_cast<RptVoucherWP&>(GetForm(setup_.printForm));
    dialog.blnChqPrn = false;
    dialog.Show(vbModal);
}

void VoucherWindow::Print_Click() {
    PutBackNumber();
    // The words must be in the context before the dialog opens, as the report settings take them
    // from there. They are made from the total of the lines, not the header amount.
    Ctx().strAmtWords = AmtInWords(kv::Val(lblTotal.Caption()), 0) + " Only";
    PrintVoucher();
}

void VoucherWindow::PrintVoucher() { ShowPrintDialog(); }

// The tied setting separates two kinds of document: tied ones are read as vouchers, the others as
// notes. WriteDoc uses the same setting to have the link id zeroed for the latter, so reading and
// writing must agree on it.
std::optional<vouchers::Voucher> VoucherWindow::LoadDoc(long file1Id) {
    return setup_.tied ? vouchers::LoadVoucher(Books(), file1Id) : vouchers::LoadNote(Books(), file1Id);
}

bool VoucherWindow::CheckDoc(vouchers::Voucher& v) {
    return Passes(*this, vouchers::CheckVoucher(v, setup_.texts));
}

billwise::Plan VoucherWindow::PlanDoc(vouchers::VoucherBooks& b, const vouchers::Voucher& v) {
    return vouchers::PlanBillWise(b, setup_.docId, v);
}

void VoucherWindow::WriteDoc(vouchers::VoucherBooks& b, vouchers::Voucher& v, const billwise::Plan& steps) {
    vouchers::SaveVoucher(b, setup_.docId, v, steps, {.zeroLinkId = !setup_.tied});
}

void VoucherWindow::RemoveDoc(vouchers::VoucherBooks& b, const vouchers::Voucher& v) {
    vouchers::DeleteVoucher(b, setup_.docId, v);
}

// Takes the voucher from the screen to the books and returns true once it is written. A refused
// check or an error returns false with the entry still on screen, so the user can correct it and
// save again; the screen is cleared after success alone.
bool VoucherWindow::Save() {
    Fg.CancelEdit();
    saved_ = false;
    dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    vouchers::Voucher v = Doc();
    if (!CheckDoc(v)) return false;
    try {
        vouchers::VoucherBooks b = Books();
        billwise::Plan steps = PlanDoc(b, v);
        // The bill-wise steps are completed between planning and writing, so WriteDoc receives
        // them whole. If this throws, WriteDoc is not reached.
        billwise::Gather(b.cnMst, b.cnTrn, steps, AdjustBillWise);
        WriteDoc(b, v, steps);
    } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
    }
    saved_ = true;
    // WriteDoc takes v by reference, so the id and number are read back from it and not from the
    // screen.
    lngFile1Id = v.file1Id;
    txtDocNo(1).SetText(std::to_string(v.docNo));
    Ctx().lngCurSpId = static_cast<std::int32_t>(v.file1Id);
    Ctx().strAmtWords = AmtInWords(vouchers::VoucherTotal(v), 0) + " Only";
    if (setup_.savedMessage) MsgBox(setup_.savedText, vbInformation);
    ResetVchr();
    // ResetVchr has set the id to zero; it is put back so that printing right after the save can
    // still find the voucher.
    lngFile1Id = v.file1Id;
    txtDocNo(0).SetFocus();
    return true;
}
