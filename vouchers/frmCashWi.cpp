/*
 * Runs the cash withdrawal window on top of the voucher frame, with only bank accounts on offer. A
 * stored withdrawal is loaded into shown_ and put on the controls, with the account and group ids
 * kept in control tags. On a save, CheckEntry reads the screen into entry_ and WriteEntry stores
 * that same copy, so the check has to come first.
 */
#include "vouchers/frmCashWi.h"

#include "document/core/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "vouchers/ReceiptVoucher.h"

using namespace ui;

namespace {

// Reads back an id that ShowDoc stored as text in a control's tag, so "152" gives 152.
long WiTagId(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

}  // namespace

frmCashWi::frmCashWi()
    : VoucherFrame("frmCashWi", {.docId = vouchers::kCashWithdrawal,
                                 .caption = "Cash Withdraw",
                                 .searchForm = "frmSearchVchr",
                                 .printForm = "",
                                 .series = false,
                                 .makesCurrent = false,
                                 .closeDefault = vbDefaultButton2,
                                 .left = 500,
                                 .width = 10920,
                                 .height = 4740}) {
    TabAfter(dtpDate, {&lblBank, &txtBnkCode, &cmbBnkName});
    TabAfter(txtAmt, {&lblChq, &txtChq});
    SetHeaderAccount(txtBnkCode, cmbBnkName, {&txtChq});
    txtChq.GotFocus = [this] { SelectAllText(txtChq); };

    SetLayout(layout::Column({
        NumberRow(),
        layout::Row({layout::Field(lblBank, txtBnkCode), layout::Item(cmbBnkName), layout::Stretch(),
                     layout::Field(lblBal, lblBalance)}),
        layout::Row({layout::Field(lblAmount, txtAmt)}),
        layout::Row({layout::Field(lblChq, txtChq)}),
        layout::Row({layout::Field(lblNarration, txtRmk)}),
        ButtonRow(),
    }));
}

void frmCashWi::Prepare() {
    try {
        // Emptying the list first keeps the names from doubling if this runs again. A failed read
        // is told in a box and the window still opens.
        cmbBnkName.Clear();
        for (const auto& a :
             masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kBankOnly)))
            cmbBnkName.AddItem(a.name);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e, "Information");
    }
}

// Only banks: a cash account's code would move cash to cash.
std::optional<masters::AccountRef> frmCashWi::FindHeader(std::string_view text, bool byCode) const {
    return byCode ? masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::Only(masters::kBankOnly))
                  : masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::Only(masters::kBankOnly));
}

void frmCashWi::ShowEntry(long file1Id) {
    // If no withdrawal is found under the key, the screen and shown_ stay as they were.
    if (const auto w = vouchers::LoadWithdrawal(Files(), file1Id)) ShowDoc(*w);
}

void frmCashWi::ShowDoc(const vouchers::Withdrawal& w) {
    ClearDisableControls(*this);
    shown_ = w;
    Showing(w.head.key, w.head.docPref, w.head.docNo);
    dtpDate.SetValue(w.head.docDate);
    const auto a = masters::AccountById(Ctx().cnMst, w.bankId);
    // An account that is no longer found leaves code and name blank, but its id still goes into
    // the tag below.
    txtBnkCode.SetText(a ? a->code : "");
    cmbBnkName.SetText(a ? a->name : "");
    // Doc takes the ids from these two tags, not from the visible code and name, so they must be
    // set along with the texts.
    txtBnkCode.SetTag(std::to_string(w.bankId));
    cmbBnkName.SetTag(std::to_string(w.grpId));
    lblBalance.SetCaption(vouchers::BalanceCaption(Files(), Scope(), w.bankId, w.head.docDate));
    txtAmt.SetText(FormatDec(w.amount, 2));
    txtRmk.SetText(w.remark);
    txtChq.SetText(w.chqNo);
    SetState(State::Viewing);
}

vouchers::Withdrawal frmCashWi::Doc() const {
    // Starting from a copy of shown_ keeps the values that have no control here.
    vouchers::Withdrawal w = shown_;
    w.head.isNew = CurrentState() == State::Adding;
    // A new entry must not carry the key of the withdrawal shown before it, so its key is 0 while
    // adding.
    w.head.key = w.head.isNew ? 0 : shown_.head.key;
    w.head.docPref = txtDocNo(0).Text();
    w.head.docNo = static_cast<long>(kv::Val(txtDocNo(1).Text()));
    w.head.docDate = dtpDate.Value();
    w.bankId = WiTagId(txtBnkCode);
    w.grpId = WiTagId(cmbBnkName);
    w.amount = kv::Val(txtAmt.Text());
    w.chqNo = txtChq.Text();
    w.remark = txtRmk.Text();
    return w;
}

bool frmCashWi::CheckEntry() {
    // The copy is kept for WriteEntry, so what is stored is exactly what was checked.
    entry_ = Doc();
    return Passes(*this, vouchers::CheckWithdrawal(entry_));
}

std::optional<SavedEntry> frmCashWi::WriteEntry() {
    const document::DocFiles files = Files();
    const document::DocScope scope = Scope();
    vouchers::SaveWithdrawal(files, scope, entry_);
    return SavedEntry{entry_.head.key, entry_.head.docNo, entry_.amount};
}

void frmCashWi::RemoveEntry() {
    const document::DocFiles files = Files();
    const document::DocScope scope = Scope();
    // Deletes by the frame's own key of the entry on display, so entry_ plays no part here.
    vouchers::DeleteWithdrawal(files, lngFile1Id);
}
