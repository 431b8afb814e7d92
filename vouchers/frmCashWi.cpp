#include "vouchers/frmCashWi.h"

#include "docs/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "vouchers/Receipt.h"
#include "vouchers/VoucherWindow.h"

using namespace ui;

namespace {

enum { btnNew, btnEdit, btnDelete, btnSearch, btnPrint, btnSavePrint, btnSave, btnCancel, btnClose };

long TagId(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }
void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}
vouchers::VoucherBooks Books() { return vouchers::VoucherBooks::Current(); }

}  // namespace

frmCashWi::frmCashWi() : Form("frmCashWi") {
    SetCaption("Cash Withdraw");
    SetMDIChild(true);
    SetKeyPreview(true);
    const char* captions[] = {"&New",  "&Edit",   "&Delete", "Sea&rch", "&Print", "S&a&ve && Print",
                              "&Save", "&Cancel", "C&lose"};
    for (int i = 0; i < 9; ++i) cmdVchr(i).SetCaption(captions[i]);
    cmdVchr(btnCancel).SetCausesValidation(false);
    cmdVchr(btnClose).SetCausesValidation(false);
    for (TextBox* t : {&txtDocNo(0), &txtBnkCode}) t->KeyPress = DropApostrophe;
    cmbBnkName.KeyPress = DropApostrophe;
    cmbBnkName.GotFocus = [this] { cmbBnkName.SetDroppedDown(true); };
    txtDocNo(0).SetMaxLength(20);
    txtDocNo(1).SetMaxLength(20);
    txtDocNo(1).KeyPress = [](int& KeyAscii) {
        if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
            KeyAscii = 0;
    };
    txtAmt.KeyPress = [](int& KeyAscii) {
        if (!(KeyAscii >= '.' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
            KeyAscii = 0;
    };
    for (TextBox* t : {&txtDocNo(0), &txtDocNo(1), &txtBnkCode, &txtAmt, &txtChq})
        t->GotFocus = [t] { SelectAllText(*t); };
    txtDocNo(0).Validate = [this](bool&) { ProposeNumber(); };
    txtDocNo(1).Validate = [this](bool&) { LookUpNumber(); };
    txtBnkCode.Validate = [this](bool& Cancel) { Cancel = !BankByCode(); };
    cmbBnkName.Validate = [this](bool& Cancel) { Cancel = !BankByName(); };
    txtAmt.Validate = [this](bool&) { txtAmt.SetText(FormatDec(kv::Val(txtAmt.Text()), 2)); };
    dtpDate.Validate = [this](bool&) {
        dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    };
    cmdVchr(btnNew).Click = [this] {
        ProposeNumber();
        LookUpNumber();
    };
    cmdVchr(btnEdit).Click = [this] {
        if (!AskEditDelPassword(Ctx().intUserId)) return;
        SetState(State::Entering);
        dtpDate.SetFocus();
    };
    cmdVchr(btnDelete).Click = [this] { Delete_Click(); };
    cmdVchr(btnSearch).Click = [this] { Search_Click(); };
    // A withdrawal has no print of its own.
    cmdVchr(btnPrint).Click = [this] {
        if (lngFile1Id > 0) PutBackNumber();
    };
    cmdVchr(btnSavePrint).Click = [this] { Save(); };
    cmdVchr(btnSave).Click = [this] { Save(); };
    cmdVchr(btnCancel).Click = [this] {
        ResetVchr();
        txtDocNo(0).SetFocus();
    };
    cmdVchr(btnClose).Click = [this] {
        if (MsgBox("Are you sure to quit?", vbYesNo + vbQuestion + vbDefaultButton2, "") == vbYes) Unload();
    };
    lblBalance.SetTag("val");

    SetLayout(layout::Column({
        layout::Row({layout::Field(lblPrefix, txtDocNo(0)), layout::Field(lblNo, txtDocNo(1)),
                     layout::Stretch(), layout::Field(lblDate, dtpDate)}),
        layout::Row({layout::Field(lblBank, txtBnkCode), layout::Item(cmbBnkName), layout::Stretch(),
                     layout::Field(lblBal, lblBalance)}),
        layout::Row({layout::Field(lblAmount, txtAmt)}),
        layout::Row({layout::Field(lblChq, txtChq)}),
        layout::Row({layout::Field(lblNarration, txtRmk)}),
        layout::Buttons({layout::Item(cmdVchr(0)), layout::Item(cmdVchr(1)), layout::Item(cmdVchr(2)),
                         layout::Item(cmdVchr(3)), layout::Item(cmdVchr(4)), layout::Item(cmdVchr(5)),
                         layout::Item(cmdVchr(6)), layout::Item(cmdVchr(7)), layout::Item(cmdVchr(8))}),
    }));
}

bool frmCashWi::SetMember(std::string_view name, long value) {
    if (name != "lngFile1Id") return false;
    lngFile1Id = value;
    return true;
}

bool frmCashWi::Call(std::string_view method, long a, long) {
    if (method != "LoadVoucher") return false;
    if (!Loaded()) Load();
    LoadVoucher(a);
    return true;
}

void frmCashWi::Form_Load() {
    Move(500, 500, 10920, 4740);
    try {
        cmbBnkName.Clear();
        for (const auto& a :
             masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kBankOnly)))
            cmbBnkName.AddItem(a.name);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e, "Information");
    }
    ResetVchr();
    if (Ctx().lngOpenTrnId > 0) {
        const long key = Ctx().lngOpenTrnId;
        Ctx().lngOpenTrnId = 0;
        LoadVoucher(key);
    }
}

void frmCashWi::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void frmCashWi::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmCashWi::SetState(State s) {
    state_ = s;
    const bool entering = s == State::Entering;
    if (entering) EnableControls(*this);
    for (Control* c :
         std::initializer_list<Control*>{&txtDocNo(0), &txtDocNo(1), &cmdVchr(btnNew), &cmdVchr(btnSearch)})
        c->SetEnabled(!entering);
    cmdVchr(btnEdit).SetEnabled(s == State::Viewing);
    cmdVchr(btnDelete).SetEnabled(s == State::Viewing);
    cmdVchr(btnPrint).SetEnabled(s == State::Viewing);
    cmdVchr(btnSave).SetEnabled(entering);
    cmdVchr(btnSavePrint).SetEnabled(entering);
    cmdVchr(btnCancel).SetEnabled(true);
    cmdVchr(btnClose).SetEnabled(true);
    for (Control* c :
         std::initializer_list<Control*>{&dtpDate, &txtBnkCode, &cmbBnkName, &txtAmt, &txtChq, &txtRmk})
        c->SetEnabled(entering);
}

void frmCashWi::ResetVchr() {
    cmbBnkName.SetText("");
    ClearDisableControls(*this);
    ClearForm(*this);
    SetFormDates(*this);
    lblBalance.SetCaption("");
    txtBnkCode.SetTag("");
    cmbBnkName.SetTag("");
    lngFile1Id = 0;
    shown_ = {};
    SetState(State::Idle);
    try {
        txtDocNo(0).SetText(vouchers::DefaultVoucherPrefix(Books(), vouchers::kCashWithdrawal));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reset) ", e, "Information");
    }
}

void frmCashWi::TakeBank(const masters::AccountRef* a) {
    txtBnkCode.SetTag(a ? std::to_string(a->actId) : "");
    cmbBnkName.SetTag(a ? std::to_string(a->grpId) : "");
    if (a) {
        txtBnkCode.SetText(a->code);
        cmbBnkName.SetText(a->name);
    } else {
        txtBnkCode.SetText("");
    }
    lblBalance.SetCaption(a ? vouchers::BalanceCaption(Books(), a->actId, dtpDate.Value()) : "");
}

bool frmCashWi::BankByCode() {
    if (kv::Trim(txtBnkCode.Text()).empty()) return true;
    // Only banks: a cash account's code would move cash to cash.
    const auto a = masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, txtBnkCode.Text(),
                                              masters::Only(masters::kBankOnly));
    if (!a) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(txtBnkCode);
        return false;
    }
    TakeBank(&*a);
    return true;
}

bool frmCashWi::BankByName() {
    if (kv::Trim(cmbBnkName.Text()).empty()) {
        TakeBank(nullptr);
        return true;
    }
    const auto a = masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, cmbBnkName.Text(),
                                              masters::Only(masters::kBankOnly));
    if (!a) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        return false;
    }
    TakeBank(&*a);
    return true;
}

void frmCashWi::ProposeNumber() {
    try {
        txtDocNo(1).SetText(
            std::to_string(vouchers::NextVoucherNo(Books(), vouchers::kCashWithdrawal, txtDocNo(0).Text())));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Doc number) ", e, "Information message");
    }
}

void frmCashWi::PutBackNumber() {
    txtDocNo(0).SetText(lngFile1Id > 0 ? shown_.docPref : "");
    txtDocNo(1).SetText(lngFile1Id > 0 ? std::to_string(shown_.docNo) : "");
}

void frmCashWi::LookUpNumber() {
    if (kv::Trim(txtDocNo(1).Text()).empty()) {
        txtDocNo(0).SetText("");
        ClearForm(*this);
        return;
    }
    long found = 0;
    try {
        found = vouchers::FindVoucher(Books(), vouchers::kCashWithdrawal, txtDocNo(0).Text(),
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
    const std::string prefix = txtDocNo(0).Text(), no = txtDocNo(1).Text();
    ClearForm(*this);
    cmbBnkName.SetText("");
    txtBnkCode.SetTag("");
    cmbBnkName.SetTag("");
    lblBalance.SetCaption("");
    shown_ = {};
    lngFile1Id = 0;
    SetState(State::Entering);
    txtDocNo(0).SetText(prefix);
    txtDocNo(1).SetText(no);
    dtpDate.SetFocus();
}

void frmCashWi::LoadVoucher(long file1Id) {
    try {
        const auto w = vouchers::LoadWithdrawal(Books(), file1Id);
        if (!w) return;
        ClearDisableControls(*this);
        shown_ = *w;
        lngFile1Id = w->file1Id;
        txtDocNo(0).SetText(w->docPref);
        txtDocNo(1).SetText(std::to_string(w->docNo));
        dtpDate.SetValue(w->docDate);
        const auto a = masters::AccountById(Ctx().cnMst, w->bankId);
        txtBnkCode.SetText(a ? a->code : "");
        cmbBnkName.SetText(a ? a->name : "");
        txtBnkCode.SetTag(std::to_string(w->bankId));
        cmbBnkName.SetTag(std::to_string(w->grpId));
        lblBalance.SetCaption(vouchers::BalanceCaption(Books(), w->bankId, w->docDate));
        txtAmt.SetText(FormatDec(w->amount, 2));
        txtRmk.SetText(w->remark);
        txtChq.SetText(w->chqNo);
        SetState(State::Viewing);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
}

void frmCashWi::Save() {
    dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    vouchers::Withdrawal w = shown_;
    w.file1Id = lngFile1Id;
    w.docPref = txtDocNo(0).Text();
    w.docNo = static_cast<long>(kv::Val(txtDocNo(1).Text()));
    w.docDate = dtpDate.Value();
    w.bankId = TagId(txtBnkCode);
    w.grpId = TagId(cmbBnkName);
    w.amount = kv::Val(txtAmt.Text());
    w.chqNo = txtChq.Text();
    w.remark = txtRmk.Text();
    if (!Passes(*this, vouchers::CheckWithdrawal(w))) return;
    try {
        vouchers::VoucherBooks b = Books();
        vouchers::SaveWithdrawal(b, w);
    } catch (const std::exception& e) {
        ShowVoucherFailure(e);
        return;
    }
    txtDocNo(1).SetText(std::to_string(w.docNo));
    MsgBox("Voucher Saved.", vbInformation);
    ResetVchr();
    txtDocNo(0).SetFocus();
}

void frmCashWi::Delete_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    if (MsgBox("Are you sure to delete this Voucher?", vbYesNo + vbQuestion + vbDefaultButton2,
               "Confirmation Message") != vbYes)
        return;
    try {
        vouchers::VoucherBooks b = Books();
        vouchers::DeleteWithdrawal(b, lngFile1Id);
    } catch (const std::exception& e) {
        ShowVoucherFailure(e);
        return;
    }
    MsgBox("Voucher Deleted.", vbInformation);
    ResetVchr();
}

void frmCashWi::Search_Click() {
    if (lngFile1Id > 0) PutBackNumber();
    Ctx().intCurDocId = static_cast<std::int16_t>(vouchers::kCashWithdrawal);
    GetForm("frmSearchVchr").Show(vbModal);
    if (lngFile1Id <= 0) {
        txtDocNo(1).SetText("");
        txtDocNo(0).SetFocus();
        return;
    }
    LoadVoucher(lngFile1Id);
}
