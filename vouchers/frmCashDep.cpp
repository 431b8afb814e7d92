/*
 * Runs the cash deposit window, where cash is counted note by note in a grid and booked to a bank
 * account. The constructor wires the grid's editing and keys, and the shared voucher frame reaches
 * the rest through the overrides. FillNotes turns a list of denominations into grid rows and Doc
 * reads the rows back, so the grid itself holds the count while it is edited. The deposit last
 * loaded stays in shown_, which supplies the key for later edits and deletes. The check leaves its
 * document in entry_ for the save, so it has to run first.
 */
#include "vouchers/frmCashDep.h"

#include "document/core/RefusalBox.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "vouchers/ReceiptVoucher.h"

using namespace ui;
using masters::AccountRef;
using vouchers::kCashDeposit;

namespace {

constexpr int kLastNoteRow = 10;  // Enter on its amount leaves the grid

// Account and group ids are kept as decimal text in the Tags of the header boxes, apart from the
// code and name on view.
long DepTagId(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }
std::string DepAmount(double v) { return FormatDec(v, 2); }
bool AmountKey(int KeyAscii) {
    return (KeyAscii >= '.' && KeyAscii <= '9') || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
}
// A whole count: the number as typed, without decimals.
std::string Count(double v) {
    // A count of 12 formats as 12.00 and is shown as 12, while 12.5 stays 12.50, so a fraction is
    // never hidden.
    const std::string s = FormatDec(v, 2);
    return s.ends_with(".00") ? s.substr(0, s.size() - 3) : s;
}

}  // namespace

frmCashDep::frmCashDep()
    : VoucherFrame("frmCashDep", {.docId = kCashDeposit,
                                  .caption = "Cash Deposit",
                                  .searchForm = "frmSearchVchr",
                                  .closeDefault = vbDefaultButton2}) {
    TabAfter(dtpDate, {&lblBank, &txtBnkCode, &cmbBnkName});
    TabAfter(txtRmk, {&lblDenom, &Fg, &txtGrid, &lblTot, &lblTotal});
    SetHeaderAccount(txtBnkCode, cmbBnkName);
    lblTotal.SetTag("val");
    lblTotal.SetAlignment(vbRightJustify);

    Fg.SetColumns(
        {
            {.caption = "Sr.", .width = 500},
            {.caption = "Note Type", .width = 1500, .alignment = flexAlignRightCenter, .locked = true},
            {.caption = "No.s /Rs. for Coins",
             .width = 2000,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .Validate =
                 [this](int row, std::string& text, bool& Cancel) {
                     // A note is counted whole; only the coins row takes rupees and paise.
                     if (row != Fg.Rows() - 1 && text.find_first_not_of("0123456789") != std::string::npos)
                         Cancel = true;
                 },
             .Write =
                 [this](int row, const std::string& text) {
                     // The grid keeps no separate note value: it is read back from the caption in
                     // the row, so NoteOfCaption has to undo what NoteCaption wrote in FillNotes.
                     const vouchers::Denomination d{vouchers::NoteOfCaption(Fg.TextMatrix(row, colNote)),
                                                    kv::Val(text)};
                     Fg.SetTextMatrix(row, colAmt, DepAmount(vouchers::DenominationAmount(d)));
                     // The total sums the amount cells, so the row's new amount must already be in
                     // place.
                     CalcTotal();
                     Fg.SetTextMatrix(row, colNos,
                                      d.note == vouchers::kCoinsNote ? DepAmount(d.nos) : Count(d.nos));
                     // A finished count moves down to the next note; the coins row is the last and
                     // stays put.
                     if (row < Fg.Rows() - 1) Fg.SetRow(row + 1);
                 }},
            {.caption = "Amount", .width = 2200, .alignment = flexAlignRightCenter, .locked = true},
        },
        &txtGrid);
    // Enter steps right to the amount column, then to the note column of the next row: from the
    // amount of row 3 to the note type of row 4. It is handled before the state is tested, so the
    // grid can be walked even when line entry is off.
    Fg.KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            if (Fg.Col() < colAmt) {
                Fg.SetCol(Fg.Col() + 1);
            } else if (Fg.Row() == kLastNoteRow || Fg.Row() == Fg.Rows() - 1) {
                SendKey(vbKeyTab);
            } else {
                Fg.SetRow(Fg.Row() + 1);
                Fg.SetCol(colNote);
            }
            return;
        }
        if (!document::Enables(CurrentState(), document::DocPart::LineEntry)) {
            KeyAscii = 0;
            return;
        }
        // The decimal point is meaningful only for coins, so it is dropped on the other rows
        // before it reaches the count cell.
        if (Fg.Col() == colNos && KeyAscii == '.' && Fg.Row() != Fg.Rows() - 1) KeyAscii = 0;
    };
    txtGrid.KeyPress = [this](int& KeyAscii) {
        // Row 0 holds the captions, so Rows() - 1 is the last denomination, the coins row.
        // Backspace and Enter pass on every row.
        const bool coinsRow = Fg.Row() == Fg.Rows() - 1;
        if (KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn) return;
        if (coinsRow ? !AmountKey(KeyAscii) : !(KeyAscii >= '0' && KeyAscii <= '9')) KeyAscii = 0;
    };
    txtGrid.SetTag("NOENTER");
    Fg.SetTag("NOENTER");

    SetLayout(layout::Column({
        NumberRow(),
        layout::Row({layout::Field(lblBank, txtBnkCode), layout::Item(cmbBnkName),
                     layout::Field(lblBal, lblBalance)}),
        layout::Row({layout::Field(lblAmount, txtAmt)}),
        layout::Row({layout::Field(lblNarration, txtRmk)}),
        layout::Row({layout::Item(lblDenom)}),
        layout::Fill(Fg),
        layout::Row({layout::Stretch(), layout::Field(lblTot, lblTotal)}),
        ButtonRow(),
    }));
}

void frmCashDep::Prepare() {
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    Fg.SetRowHeightMin(315);
    Fg.SetFontName("Verdana");
    try {
        cmbBnkName.Clear();
        for (const AccountRef& a :
             masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kBankOnly)))
            AddComboItem(cmbBnkName, a.name, a.actId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Popup Combo) ", e, "Information");
    }
}

// Bank accounts only, as the name list: cash is never deposited into cash.
std::optional<AccountRef> frmCashDep::FindHeader(std::string_view text, bool byCode) const {
    return byCode ? masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::Only(masters::kBankOnly))
                  : masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::Only(masters::kBankOnly));
}

// Lines decides whether the grid can be used at all; the grid's KeyPress asks separately for
// LineEntry before it lets a typed key through.
void frmCashDep::ApplyState(State s) { Fg.SetEnabled(document::Enables(s, document::DocPart::Lines)); }

// Rebuilds the whole grid, one row per denomination under the caption row. The coins entry has to
// come last in the list, because the validation and key rules take the final row for coins.
void frmCashDep::FillNotes(const std::vector<vouchers::Denomination>& notes) {
    // An open cell editor belongs to a row about to be replaced, so it is closed before the rows
    // change.
    Fg.CancelEdit();
    Fg.SetRows(static_cast<int>(notes.size()) + 1);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const vouchers::Denomination& d = notes[i];
        Fg.SetTextMatrix(r, colSr, std::to_string(r));
        Fg.SetTextMatrix(r, colNote, vouchers::NoteCaption(d.note));
        // Coins worth 7.5 show as 7.50, but an untouched coins row shows a plain 0 like the notes.
        Fg.SetTextMatrix(r, colNos,
                         d.note == vouchers::kCoinsNote && d.nos != 0 ? DepAmount(d.nos) : Count(d.nos));
        Fg.SetTextMatrix(r, colAmt, DepAmount(vouchers::DenominationAmount(d)));
    }
    CalcTotal();
}

void frmCashDep::CalcTotal() {
    double t = 0;
    // Adds the amounts as displayed, already rounded to two decimals, so the total agrees with the
    // column above it.
    for (int r = 1; r < Fg.Rows(); ++r) t += kv::Val(Fg.TextMatrix(r, colAmt));
    lblTotal.SetCaption(DepAmount(t));
}

void frmCashDep::ClearEntry() {
    try {
        FillNotes(vouchers::EmptyCount(vouchers::NoteList(Ctx().cnMst)));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
    txtGrid.SetVisible(false);
    // Comes after FillNotes, whose CalcTotal would otherwise leave a zero total on an empty
    // window.
    lblTotal.SetCaption("");
}

vouchers::CashDeposit frmCashDep::Doc() const {
    vouchers::CashDeposit d;
    d.head.isNew = CurrentState() == State::Adding;
    // Only a new deposit goes without a key; in any other state the document keeps the key of the
    // deposit loaded last.
    d.head.key = d.head.isNew ? 0 : shown_.head.key;
    d.head.docPref = txtDocNo(0).Text();
    d.head.docNo = static_cast<long>(kv::Val(txtDocNo(1).Text()));
    d.head.docDate = dtpDate.Value();
    d.bankId = DepTagId(txtBnkCode);
    d.grpId = DepTagId(cmbBnkName);
    // The amount is the one typed in the header, not the grid's total.
    d.amount = kv::Val(txtAmt.Text());
    d.remark = txtRmk.Text();
    // Every row is taken, those with a zero count too. Row amounts are left out, as they follow
    // from note and count.
    for (int r = 1; r < Fg.Rows(); ++r)
        d.notes.push_back(
            {vouchers::NoteOfCaption(Fg.TextMatrix(r, colNote)), kv::Val(Fg.TextMatrix(r, colNos))});
    return d;
}

void frmCashDep::ShowEntry(long file1Id) {
    // A key that finds no deposit leaves the window as it was.
    if (const auto d = vouchers::LoadDeposit(Files(), file1Id)) ShowDoc(*d);
}

void frmCashDep::ShowDoc(const vouchers::CashDeposit& d) {
    shown_ = d;
    Showing(d.head.key, d.head.docPref, d.head.docNo);
    dtpDate.SetValue(d.head.docDate);
    txtAmt.SetText(DepAmount(d.amount));
    txtRmk.SetText(d.remark);
    // Doc reads the ids from these Tags, so they are set even when the account lookup below finds
    // nothing and the code and name stay blank.
    txtBnkCode.SetTag(std::to_string(d.bankId));
    cmbBnkName.SetTag(std::to_string(d.grpId));
    const auto a = masters::AccountById(Ctx().cnMst, d.bankId);
    txtBnkCode.SetText(a ? a->code : "");
    cmbBnkName.SetText(a ? a->name : "");
    lblBalance.SetCaption(Balance(d.bankId));
    FillNotes(d.notes);
    SetState(State::Viewing);
}

void frmCashDep::StartEdit() {
    try {
        // Doc copies the count out of the grid before FillNotes rebuilds it, so the counts on view
        // are carried over while the current note list adds the types this deposit lacks.
        FillNotes(vouchers::WithMissingNotes(Doc().notes, vouchers::NoteList(Ctx().cnMst)));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Edit) ", e, "Information message");
    }
}

bool frmCashDep::CheckEntry() {
    // Takes one snapshot of the boxes and grid; WriteEntry saves this copy and does not read the
    // window again.
    entry_ = Doc();
    return Passes(*this, vouchers::CheckDeposit(entry_));
}

std::optional<SavedEntry> frmCashDep::WriteEntry() {
    const document::DocFiles files = Files();
    const document::DocScope scope = Scope();
    vouchers::SaveDeposit(files, scope, entry_);
    // Key and number are read from entry_ only after the save, since a new deposit goes in with
    // key 0.
    return SavedEntry{entry_.head.key, entry_.head.docNo, entry_.amount};
}

void frmCashDep::RemoveEntry() {
    const document::DocFiles files = Files();
    const document::DocScope scope = Scope();
    // Deletes by the loaded key, so a number typed over in the boxes cannot change which deposit
    // goes.
    vouchers::DeleteDeposit(files, shown_.head.key);
}
