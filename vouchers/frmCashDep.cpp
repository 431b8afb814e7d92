#include "vouchers/frmCashDep.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"
#include "vouchers/Receipt.h"
#include "vouchers/RptVoucherWP.h"
#include "vouchers/VoucherWindow.h"

using namespace ui;
using masters::AccountRef;
using vouchers::kCashDeposit;

namespace {

enum { btnNew, btnEdit, btnDelete, btnSearch, btnPrint, btnSavePrint, btnSave, btnCancel, btnClose };
constexpr int kLastNoteRow = 10;  // Enter on its amount leaves the grid

long TagId(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }
std::string Amount(double v) { return FormatDec(v, 2); }
void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}
bool AmountKey(int KeyAscii) {
    return (KeyAscii >= '.' && KeyAscii <= '9') || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
}
// A whole count: the number as typed, without decimals.
std::string Count(double v) {
    const std::string s = FormatDec(v, 2);
    return s.ends_with(".00") ? s.substr(0, s.size() - 3) : s;
}

}  // namespace

frmCashDep::frmCashDep()
    : Form("frmCashDep"),
      walk_({.read =
                 [this] {
                     return vouchers::VoucherSeries(vouchers::VoucherBooks::Current(), kCashDeposit,
                                                    txtDocNo(0).Text());
                 },
             .numberShown = [this] { return txtDocNo(1).Text(); },
             .show = [this](long key) { LoadVoucher(key); },
             .none =
                 [this](series::Step s) {
                     ClearForm(*this);
                     if (s == series::Step::Previous) ResetVchr();
                 },
             .texts = {.noneTitle = "Search Cash Deposit"}}) {
    SetCaption("Cash Deposit");
    SetMDIChild(true);
    SetKeyPreview(true);
    const char* captions[] = {"&New",  "&Edit",   "&Delete", "Sea&rch", "&Print", "S&a&ve && Print",
                              "&Save", "&Cancel", "C&lose"};
    for (int i = 0; i < 9; ++i) cmdVchr(i).SetCaption(captions[i]);
    cmdVchr(btnCancel).SetCausesValidation(false);
    cmdVchr(btnClose).SetCausesValidation(false);
    lblBalance.SetTag("val");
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
                     const vouchers::Denomination d{vouchers::NoteOfCaption(Fg.TextMatrix(row, colNote)),
                                                    kv::Val(text)};
                     Fg.SetTextMatrix(row, colAmt, Amount(vouchers::DenominationAmount(d)));
                     CalcTotal();
                     Fg.SetTextMatrix(row, colNos,
                                      d.note == vouchers::kCoinsNote ? Amount(d.nos) : Count(d.nos));
                     if (row < Fg.Rows() - 1) Fg.SetRow(row + 1);
                 }},
            {.caption = "Amount", .width = 2200, .alignment = flexAlignRightCenter, .locked = true},
        },
        &txtGrid);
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
        if (state_ != State::New && state_ != State::Editing) {
            KeyAscii = 0;
            return;
        }
        if (Fg.Col() == colNos && KeyAscii == '.' && Fg.Row() != Fg.Rows() - 1) KeyAscii = 0;
    };
    txtGrid.KeyPress = [this](int& KeyAscii) {
        const bool coinsRow = Fg.Row() == Fg.Rows() - 1;
        if (KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn) return;
        if (coinsRow ? !AmountKey(KeyAscii) : !(KeyAscii >= '0' && KeyAscii <= '9')) KeyAscii = 0;
    };
    txtGrid.SetTag("NOENTER");
    Fg.SetTag("NOENTER");

    for (TextBox* t : {&txtDocNo(0), &txtDocNo(1), &txtBnkCode}) t->KeyPress = DropApostrophe;
    cmbBnkName.KeyPress = DropApostrophe;
    cmbBnkName.GotFocus = [this] { cmbBnkName.SetDroppedDown(true); };
    txtDocNo(0).SetMaxLength(20);
    txtDocNo(1).SetMaxLength(20);
    txtDocNo(1).KeyPress = [](int& KeyAscii) {
        if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
            KeyAscii = 0;
    };
    txtAmt.KeyPress = [](int& KeyAscii) {
        if (!AmountKey(KeyAscii)) KeyAscii = 0;
    };
    for (TextBox* t : {&txtDocNo(0), &txtDocNo(1), &txtBnkCode, &txtAmt})
        t->GotFocus = [t] { SelectAllText(*t); };
    txtDocNo(0).Validate = [this](bool&) { ProposeNumber(); };
    txtDocNo(0).KeyDown = [this](int& KeyCode, int) {
        if (walk_.KeyDown(KeyCode)) txtDocNo(0).SetFocus();
    };
    txtDocNo(1).Validate = [this](bool&) { LookUpNumber(); };
    txtBnkCode.Validate = [this](bool& Cancel) { Cancel = !BankByCode(); };
    cmbBnkName.Validate = [this](bool& Cancel) { Cancel = !BankByName(); };
    txtAmt.Validate = [this](bool&) { txtAmt.SetText(Amount(kv::Val(txtAmt.Text()))); };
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
    cmdVchr(btnSavePrint).Click = [this] {
        if (Save()) ShowPrintDialog();
    };
    cmdVchr(btnSave).Click = [this] { Save(); };
    cmdVchr(btnCancel).Click = [this] {
        ResetVchr();
        walk_.Close();
        txtDocNo(0).SetFocus();
    };
    cmdVchr(btnClose).Click = [this] {
        if (MsgBox("Are you sure to quit?", vbYesNo + vbQuestion + vbDefaultButton2, "") == vbYes) Unload();
    };

    SetLayout(layout::Column({
        layout::Row({layout::Field(lblPrefix, txtDocNo(0)), layout::Field(lblNo, txtDocNo(1)),
                     layout::Item(cmdUp), layout::Item(cmdDown), layout::Stretch(),
                     layout::Field(lblDate, dtpDate)}),
        layout::Row({layout::Field(lblBank, txtBnkCode), layout::Item(cmbBnkName),
                     layout::Field(lblBal, lblBalance)}),
        layout::Row({layout::Field(lblAmount, txtAmt)}),
        layout::Row({layout::Field(lblNarration, txtRmk)}),
        layout::Row({layout::Item(lblDenom)}),
        layout::Fill(Fg),
        layout::Row({layout::Stretch(), layout::Field(lblTot, lblTotal)}),
        layout::Buttons({layout::Item(cmdVchr(0)), layout::Item(cmdVchr(1)), layout::Item(cmdVchr(2)),
                         layout::Item(cmdVchr(3)), layout::Item(cmdVchr(4)), layout::Item(cmdVchr(5)),
                         layout::Item(cmdVchr(6)), layout::Item(cmdVchr(7)), layout::Item(cmdVchr(8))}),
    }));
}

bool frmCashDep::SetMember(std::string_view name, long value) {
    if (name != "lngFile1Id") return false;
    lngFile1Id = value;
    return true;
}

bool frmCashDep::Call(std::string_view method, long a, long) {
    if (method != "LoadVoucher") return false;
    if (!Loaded()) Load();
    walk_.Close();
    LoadVoucher(a);
    return true;
}

void frmCashDep::Form_Load() {
    Move(0, 500, 11910, 6480);
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    Fg.SetRowHeightMin(315);
    try {
        cmbBnkName.Clear();
        for (const AccountRef& a :
             masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kBankOnly)))
            AddComboItem(cmbBnkName, a.name, a.actId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Popup Combo) ", e, "Information");
    }
    ResetVchr();
    if (Ctx().lngOpenTrnId > 0) {
        const long key = Ctx().lngOpenTrnId;
        Ctx().lngOpenTrnId = 0;
        LoadVoucher(key);
        walk_.Close();
    }
}

void frmCashDep::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void frmCashDep::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }
void frmCashDep::Form_Unload(int&) { walk_.Close(); }

std::string frmCashDep::Balance(long actId) const {
    try {
        return vouchers::BalanceCaption(vouchers::VoucherBooks::Current(), actId, dtpDate.Value());
    } catch (const std::exception&) {
        return "";
    }
}

void frmCashDep::SetState(State s) {
    state_ = s;
    const bool entering = s == State::New || s == State::Editing;
    if (entering) EnableControls(*this);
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
    for (Control* c : std::initializer_list<Control*>{&dtpDate, &txtBnkCode, &cmbBnkName, &txtAmt, &txtRmk})
        c->SetEnabled(entering);
}

void frmCashDep::FillNotes(const std::vector<vouchers::Denomination>& notes) {
    Fg.CancelEdit();
    Fg.SetRows(static_cast<int>(notes.size()) + 1);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const vouchers::Denomination& d = notes[i];
        Fg.SetTextMatrix(r, colSr, std::to_string(r));
        Fg.SetTextMatrix(r, colNote, vouchers::NoteCaption(d.note));
        Fg.SetTextMatrix(r, colNos,
                         d.note == vouchers::kCoinsNote && d.nos != 0 ? Amount(d.nos) : Count(d.nos));
        Fg.SetTextMatrix(r, colAmt, Amount(vouchers::DenominationAmount(d)));
    }
    CalcTotal();
}

void frmCashDep::CalcTotal() {
    double t = 0;
    for (int r = 1; r < Fg.Rows(); ++r) t += kv::Val(Fg.TextMatrix(r, colAmt));
    lblTotal.SetCaption(Amount(t));
}

void frmCashDep::ResetVchr() {
    Fg.CancelEdit();
    cmbBnkName.SetText("");
    ClearDisableControls(*this);
    ClearForm(*this);
    try {
        FillNotes(vouchers::EmptyCount(vouchers::NoteList(Ctx().cnMst)));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
    txtGrid.SetVisible(false);
    SetFormDates(*this);
    lblTotal.SetCaption("");
    lblBalance.SetCaption("");
    txtBnkCode.SetTag("");
    cmbBnkName.SetTag("");
    lngFile1Id = 0;
    shown_ = {};
    SetState(State::Idle);
    try {
        txtDocNo(0).SetText(vouchers::DefaultVoucherPrefix(vouchers::VoucherBooks::Current(), kCashDeposit));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
}

vouchers::CashDeposit frmCashDep::Doc() const {
    vouchers::CashDeposit d;
    d.file1Id = state_ == State::New ? 0 : shown_.file1Id;
    d.docPref = txtDocNo(0).Text();
    d.docNo = static_cast<long>(kv::Val(txtDocNo(1).Text()));
    d.docDate = dtpDate.Value();
    d.bankId = TagId(txtBnkCode);
    d.grpId = TagId(cmbBnkName);
    d.amount = kv::Val(txtAmt.Text());
    d.remark = txtRmk.Text();
    for (int r = 1; r < Fg.Rows(); ++r)
        d.notes.push_back(
            {vouchers::NoteOfCaption(Fg.TextMatrix(r, colNote)), kv::Val(Fg.TextMatrix(r, colNos))});
    return d;
}

void frmCashDep::TakeBank(const AccountRef& a) {
    txtBnkCode.SetTag(std::to_string(a.actId));
    txtBnkCode.SetText(a.code);
    cmbBnkName.SetText(a.name);
    cmbBnkName.SetTag(std::to_string(a.grpId));
    lblBalance.SetCaption(Balance(a.actId));
}

bool frmCashDep::BankByCode() {
    if (kv::Trim(txtBnkCode.Text()).empty()) return true;
    // Bank accounts only, as the name list: cash is never deposited into cash.
    const auto a = masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, txtBnkCode.Text(),
                                              masters::Only(masters::kBankOnly));
    if (!a) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(txtBnkCode);
        return false;
    }
    TakeBank(*a);
    return true;
}

bool frmCashDep::BankByName() {
    if (kv::Trim(cmbBnkName.Text()).empty()) {
        txtBnkCode.SetText("");
        txtBnkCode.SetTag("");
        cmbBnkName.SetTag("");
        lblBalance.SetCaption("");
        return true;
    }
    const auto a = masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, cmbBnkName.Text(),
                                              masters::Only(masters::kBankOnly));
    if (!a) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        return false;
    }
    TakeBank(*a);
    return true;
}

void frmCashDep::ShowDeposit(const vouchers::CashDeposit& d) {
    shown_ = d;
    lngFile1Id = d.file1Id;
    Ctx().lngCurSpId = static_cast<std::int32_t>(d.file1Id);
    txtDocNo(0).SetText(d.docPref);
    txtDocNo(1).SetText(std::to_string(d.docNo));
    dtpDate.SetValue(d.docDate);
    txtAmt.SetText(Amount(d.amount));
    txtRmk.SetText(d.remark);
    txtBnkCode.SetTag(std::to_string(d.bankId));
    cmbBnkName.SetTag(std::to_string(d.grpId));
    const auto a = masters::AccountById(Ctx().cnMst, d.bankId);
    txtBnkCode.SetText(a ? a->code : "");
    cmbBnkName.SetText(a ? a->name : "");
    lblBalance.SetCaption(Balance(d.bankId));
    FillNotes(d.notes);
    SetState(State::Viewing);
}

void frmCashDep::LoadVoucher(long file1Id) {
    try {
        if (const auto d = vouchers::LoadDeposit(vouchers::VoucherBooks::Current(), file1Id)) ShowDeposit(*d);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
}

void frmCashDep::ProposeNumber() {
    walk_.Close();
    try {
        txtDocNo(1).SetText(std::to_string(
            vouchers::NextVoucherNo(vouchers::VoucherBooks::Current(), kCashDeposit, txtDocNo(0).Text())));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Doc number) ", e, "Information message");
    }
}

void frmCashDep::PutBackNumber() {
    txtDocNo(0).SetText(lngFile1Id > 0 ? shown_.docPref : "");
    txtDocNo(1).SetText(lngFile1Id > 0 ? std::to_string(shown_.docNo) : "");
}

void frmCashDep::LookUpNumber() {
    if (kv::Trim(txtDocNo(1).Text()).empty()) {
        txtDocNo(0).SetText("");
        ClearForm(*this);
        return;
    }
    long found = 0;
    try {
        found = vouchers::FindVoucher(vouchers::VoucherBooks::Current(), kCashDeposit, txtDocNo(0).Text(),
                                      static_cast<long>(kv::Val(txtDocNo(1).Text())));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Doc number) ", e, "Information message");
        return;
    }
    if (found) {
        LoadVoucher(found);
        return;
    }
    if (MsgBox("Do you want to add new voucher?", vbYesNo + vbQuestion, "New Voucher") != vbYes) {
        PutBackNumber();
        txtDocNo(1).SetFocus();
        return;
    }
    walk_.Close();
    const std::string prefix = txtDocNo(0).Text(), number = txtDocNo(1).Text();
    EnableControls(*this);
    ClearForm(*this);
    try {
        FillNotes(vouchers::EmptyCount(vouchers::NoteList(Ctx().cnMst)));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Doc number) ", e, "Information message");
    }
    txtDocNo(0).SetText(prefix);
    txtDocNo(1).SetText(number);
    lblBalance.SetCaption("");
    lblTotal.SetCaption("");
    cmbBnkName.SetText("");
    txtBnkCode.SetTag("");
    cmbBnkName.SetTag("");
    shown_ = {};
    SetState(State::New);
    dtpDate.SetFocus();
}

void frmCashDep::New_Click() {
    ProposeNumber();
    LookUpNumber();
}

void frmCashDep::Edit_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    walk_.Close();
    PutBackNumber();
    try {
        FillNotes(vouchers::WithMissingNotes(Doc().notes, vouchers::NoteList(Ctx().cnMst)));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Edit) ", e, "Information message");
    }
    SetState(State::Editing);
    dtpDate.SetFocus();
}

void frmCashDep::Delete_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    PutBackNumber();
    if (MsgBox("Are you sure to delete this Voucher?", vbYesNo + vbQuestion + vbDefaultButton2,
               "Confirmation Message") != vbYes)
        return;
    try {
        vouchers::VoucherBooks b = vouchers::VoucherBooks::Current();
        vouchers::DeleteDeposit(b, shown_.file1Id);
    } catch (const std::exception& e) {
        ShowVoucherFailure(e);
        return;
    }
    MsgBox("Voucher Deleted.", vbInformation);
    ResetVchr();
    walk_.Reread();
    txtDocNo(0).SetFocus();
}

void frmCashDep::Search_Click() {
    if (lngFile1Id > 0) PutBackNumber();
    Ctx().intCurDocId = static_cast<std::int16_t>(kCashDeposit);
    GetForm("frmSearchVchr").Show(vbModal);
    if (lngFile1Id <= 0) {
        txtDocNo(1).SetText("");
        txtDocNo(0).SetFocus();
        return;
    }
    LoadVoucher(lngFile1Id);
    walk_.Close();
}

void frmCashDep::ShowPrintDialog() {
    Ctx().intCurDocId = static_cast<std::int16_t>(kCashDeposit);
    auto& dialog = dynamic_cast<RptVoucherWP&>(GetForm("RptVoucherWP"));
    dialog.blnChqPrn = false;
    dialog.Show(vbModal);
}

void frmCashDep::Print_Click() {
    PutBackNumber();
    Ctx().strAmtWords = AmtInWords(kv::Val(txtAmt.Text()), 0) + " Only";
    ShowPrintDialog();
}

bool frmCashDep::Save() {
    Fg.CancelEdit();
    saved_ = false;
    dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    vouchers::CashDeposit d = Doc();
    if (const auto refusal = vouchers::CheckDeposit(d)) {
        MsgBox(refusal->text, vbExclamation, "Validation Message");
        if (refusal->field == vouchers::DepositRefusal::Bank)
            txtBnkCode.SetFocus();
        else
            txtAmt.SetFocus();
        return false;
    }
    try {
        vouchers::VoucherBooks b = vouchers::VoucherBooks::Current();
        vouchers::SaveDeposit(b, d);
    } catch (const std::exception& e) {
        ShowVoucherFailure(e);
        return false;
    }
    saved_ = true;
    Ctx().lngCurSpId = static_cast<std::int32_t>(d.file1Id);
    Ctx().strAmtWords = AmtInWords(d.amount, 0) + " Only";
    MsgBox("Voucher Saved.", vbInformation);
    ResetVchr();
    lngFile1Id = d.file1Id;
    txtDocNo(0).SetFocus();
    return true;
}
