/*
 * Runs the payment advice window, and its receipt variant when intPubDocId is the receipt kind, by
 * filling in the hooks of the voucher frame. A loaded voucher is kept in shown_ and spread over
 * the boxes by ShowDoc; Doc builds a voucher back from the boxes, and ListParty uses that to fill
 * the adjustment grid. Saving takes two steps: CheckEntry stores the voucher and listing that
 * passed, and WriteEntry writes exactly that pair. Deleting and printing the advice work from
 * shown_, not from what is typed, so shown_ has to match the saved voucher.
 */
#include "vouchers/FrmPayAdvVchr.h"

#include "billwise/BillWiseReports.h"
#include "document/core/DocContext.h"
#include "document/core/DocStateView.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/Balances.h"
#include "rules/Decimals.h"
#include "rules/DocAmounts.h"
#include "rules/SaveFailure.h"
#include "rules/SeriesWalk.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

namespace {

std::string Money(double v) { return FormatDec(v, 2); }

// The accounts a payment advice pays or receives for.
const std::vector<std::string> kPayeeKinds = {"ASST", "LIAB", "EMPY", "PRTY"};

// Each entry carries the account id as its item data, which is what ComboId later reads. The list
// is emptied first, so a second call doesn't double the names.
void FillAccounts(ComboBox& combo, std::span<const std::string> kinds) {
    const auto& c = Ctx();
    combo.Clear();
    for (const auto& [name, id] : masters::AccountNames(c.cnMst, c.intNewId, masters::Only(kinds))) {
        combo.AddItem(name);
        combo.SetItemData(combo.NewIndex(), id);
    }
}

std::string GroupType(std::int64_t actId) {
    return masters::GroupKindOf(Ctx().cnMst, static_cast<long>(actId));
}

// With no row selected the result is 0, which the callers treat as no account. Text in the box
// without a selected row therefore also counts as no account.
long ComboId(const ComboBox& c) { return c.ListIndex() >= 0 ? c.ItemData(c.ListIndex()) : 0; }

}  // namespace

FrmPayAdvVchr::FrmPayAdvVchr()
    : VoucherKindFrame("FrmPayAdvVchr", {.docId = vouchers::kPaymentVoucher,
                                         .caption = "Payment advise and Voucher",
                                         .savedMessage = false,
                                         .closeDefault = vbDefaultButton2,
                                         .top = 0,
                                         .width = 10425,
                                         .height = 7785,
                                         .fitDateOnLeave = false,
                                         .deletedTitle = ""}) {
    // The nine buttons are handed over in the order of the enum cmdNew to cmdClose. ApplyState
    // indexes cmdVchr by that enum, so the two orders must stay the same.
    SetVoucherControls({.prefix = &txtDocNo(0),
                        .number = &txtDocNo(1),
                        .up = &cmdUp,
                        .down = &cmdDown,
                        .date = &dtpDate,
                        .narration = &txtRmk,
                        .balance = &lblBalance,
                        .buttons = {&cmdVchr(0), &cmdVchr(1), &cmdVchr(2), &cmdVchr(3), &cmdVchr(4),
                                    &cmdVchr(5), &cmdVchr(6), &cmdVchr(7), &cmdVchr(8)}});
    // The advice's number boxes take a number of any length.
    for (TextBox* t : {&txtDocNo(0), &txtDocNo(1)}) t->SetMaxLength(0);
    SSTab1.AddTab("&Bill wise Adjustment");
    SSTab1.AddTab("&Payment voucher");
    // This window has no "on account" box: "Clear Adj." does its work.
    grid.ChZero.SetVisible(false);
    grid.lblAccountCap.SetVisible(false);
    grid.lblAccount.SetVisible(false);
    grid.lblAdjustCap.SetCaption("Adjusted Amount");
    grid.lblUnAdjustCap.SetCaption("On A/c");
    dtpDate.SetFormat(dtpCustom);
    dtpDate.SetCustomFormat("dd-MM-yyyy");
    dtpDate.Change = [this] { lblDate.SetCaption(dtpDate.Value().Format("dd-MM-yyyy")); };

    TextBox& pref = txtDocNo(0);
    // The prefix is remembered on entry so that Validate can tell whether it was edited. Leaving
    // the box proposes a new number unless a series walk is open and the prefix is unchanged.
    pref.GotFocus = [this, &pref] {
        prefixAtFocus_ = pref.Text();
        SelectAllText(pref);
    };
    pref.Validate = [this, &pref](bool&) {
        // Stepping with PageUp/PageDown and then the buttons keeps the series.
        if (walk_.IsOpen() && pref.Text() == prefixAtFocus_) return;
        ProposeNumber();
    };
    cmdShow.Click = [this] { cmdShow_Click(); };
    cmdClearAdj.Click = [this] { cmdClearAdj_Click(); };
    cmbAct.Validate = [this](bool& Cancel) { cmbAct_Validate(Cancel); };
    cmbActName.Validate = [this](bool& Cancel) { cmbActName_Validate(Cancel); };
    for (ComboBox* c : {&cmbAct, &cmbActName}) {
        c->GotFocus = [c] { c->SetDroppedDown(true); };
        // Setting the key to 0 drops the apostrophe. PrintAdvice puts the text of both combos
        // between single quotes in the report formulas.
        c->KeyPress = [](int& k) {
            if (k == '\'') k = 0;
        };
    }
    txtActCode.GotFocus = [this] { SelectAllText(txtActCode); };
    txtActCode.KeyPress = [](int& k) {
        if (k == '\'') k = 0;
    };
    // The filter gets the text already in the box as well as the key, so its decision can depend
    // on what has been typed so far.
    txtAmount.KeyPress = [this](int& k) { k = NumKeyFilter(txtAmount.Text(), k); };
    txtAmount.Validate = [this](bool& Cancel) { txtAmount_Validate(Cancel); };
    cmdPadAdv.Click = [this] { PrintAdvice(); };
    txtBnkCode.Validate = [this](bool& Cancel) { txtBnkCode_Validate(Cancel); };
    cmbBnkName.Validate = [this](bool& Cancel) { cmbBnkName_Validate(Cancel); };

    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblNo, pref), layout::Item(txtDocNo(1)), layout::Item(cmdDown),
                      layout::Item(cmdUp), layout::Field(lblDateCap, dtpDate), layout::Item(lblDate)}),
         layout::Row(
             {layout::Field(lblAct, cmbAct), layout::Field(lblAmount, txtAmount), layout::Item(cmdShow)}),
         layout::Tabbed(
             SSTab1,
             {layout::Column({grid.Layout(), layout::Row({layout::Item(cmdClearAdj)})}),
              layout::Column(
                  {layout::Row({layout::Field(lblPayBy, txtActCode), layout::Item(cmbActName)}),
                   layout::Field(lblBalanceCap, lblBalance),
                   layout::Row({layout::Field(lblChqNo, txtChqNo), layout::Field(lblChqDate, dtpCheque)}),
                   layout::Field(lblRmk, txtRmk)})}),
         layout::Item(pg),
         layout::Buttons({layout::Item(cmdPadAdv), layout::Item(cmdVchr(0)), layout::Item(cmdVchr(1)),
                          layout::Item(cmdVchr(2)), layout::Item(cmdVchr(3)), layout::Item(cmdVchr(4)),
                          layout::Item(cmdVchr(5)), layout::Item(cmdVchr(6)), layout::Item(cmdVchr(7)),
                          layout::Item(cmdVchr(8))})}));
}

FrmPayAdvVchr::~FrmPayAdvVchr() = default;

bool FrmPayAdvVchr::SetMember(std::string_view name, long value) {
    if (name == "intPubDocId") {
        intPubDocId = static_cast<int>(value);
        // Before the window is loaded only the kind is stored, as Prepare applies the layout
        // later. Once loaded, the captions and cheque boxes have to be switched at once.
        if (Loaded()) ShowLayoutOfKind();
        return true;
    }
    return VoucherKindFrame::SetMember(name, value);
}

void FrmPayAdvVchr::Prepare() {
    pg.SetVisible(false);
    // A database error is reported and the window still opens; combos filled before the error keep
    // their accounts. The layout call stays outside the try so that it runs either way.
    try {
        FillAccounts(cmbAct, kPayeeKinds);
        FillAccounts(cmbActName, masters::kCashAndBank);
        FillAccounts(cmbBnkName, masters::kBankOnly);
    } catch (const db::Error& e) {
        MsgBox("(PopUPCombo) Error no. =" + std::to_string(e.number()) + " Description = " + e.description() +
                   " Source = " + e.source(),
               vbInformation, "Informative message...");
    }
    ShowLayoutOfKind();
}

// Switches the captions and the two sets of cheque boxes by kind: a payment shows our own cheque,
// a receipt the party's cheque and the bank it is drawn on. Exactly one set is visible at a time.
void FrmPayAdvVchr::ShowLayoutOfKind() {
    SSTab1.SetTabCaption(1, IsReceipt() ? "Receipt &voucher" : "&Payment voucher");
    SetCaption(IsReceipt() ? "Receipt advise and Voucher" : "Payment advise and Voucher");
    for (Control* c : std::initializer_list<Control*>{&lblChqNo, &txtChqNo, &lblChqDate, &dtpCheque})
        c->SetVisible(!IsReceipt());
    for (Control* c : std::initializer_list<Control*>{&lblPartyChq, &txtChequeNo, &lblPartyChqDate,
                                                      &DTPicker1, &lblBank, &txtBnkCode, &cmbBnkName})
        c->SetVisible(IsReceipt());
}

// ---- idle ----

void FrmPayAdvVchr::ApplyState(State state) {
    // Search and print open windows of their own, where the program has them.
    if (!IsFormRegistered("frmSearchVchrWP")) cmdVchr(cmdSearch).SetEnabled(false);
    if (!IsFormRegistered("RptVoucherWP")) cmdVchr(cmdPrint).SetEnabled(false);
    // The number typed for a new voucher can still be corrected until it is saved.
    if (state == State::Adding)
        for (Control* c : {&txtDocNo(0), &txtDocNo(1)}) c->SetEnabled(true);
    // The cheque rules below are for editing only. In the other states the frame's own enabling
    // stands, apart from the search, print and number controls set above.
    if (state != State::Editing) return;
    // The cheque is a bank's.
    const bool bank = GroupType(PayById()) == "BANK";
    // An edited voucher paid from an account that isn't a bank loses its cheque number, and the
    // date goes back to today, before both boxes are disabled.
    if (!bank) {
        txtChqNo.SetText("");
        dtpCheque.SetValue(kv::Date::Today());
    }
    txtChqNo.SetEnabled(bank);
    dtpCheque.SetEnabled(bank);
    // The advice is printed from shown_, which during an edit can differ from the boxes.
    cmdPadAdv.SetEnabled(false);
}

void FrmPayAdvVchr::ClearEntry() {
    cmbAct.SetText("");
    grid.txtGrid.SetVisible(false);
    // Showing an empty listing removes the previous party's items, so that they can't be taken for
    // those of the next voucher.
    grid.Show(billwise::Listing{});
    for (Label* l : {&grid.lblTotal, &lblBalance, &grid.lblAdjust, &grid.lblUnAdjust}) l->SetCaption("");
    grid.Fg.SetEnabled(true);
    SSTab1.SetEnabled(true);
    cmbAct.SetListIndex(-1);
    cmbActName.SetListIndex(-1);
}

// A blank shown_ has key 0, which the other methods read as no voucher shown. With listed_ false,
// CheckEntry treats the grid as a new listing.
void FrmPayAdvVchr::ForgetShown() {
    shown_ = {};
    listed_ = false;
}

// The dates are today's, whatever the working date.
void FrmPayAdvVchr::Cleared() {
    for (DatePicker* d : {&dtpDate, &dtpCheque, &DTPicker1}) d->SetValue(kv::Date::Today());
    lblDate.SetCaption("");
}

void FrmPayAdvVchr::SeriesEnded(series::Step step) {
    // The prefix is read before the reset and put back after it, so the user stays in the same
    // series. After a step to Previous the box is left as the reset leaves it.
    const std::string pref = txtDocNo(0).Text();
    ResetVchr();
    walk_.Close();
    if (step != series::Step::Previous) txtDocNo(0).SetText(pref);
}

// ---- numbering ----

std::string FrmPayAdvVchr::DefaultPrefix() const {
    return vouchers::LatestAdvicePrefix(Files(), Scope(), intPubDocId);
}

long FrmPayAdvVchr::NextNumber(std::string_view prefix) const {
    return vouchers::NextAdviceNo(Files(), Scope(), std::string(prefix), intPubDocId);
}

long FrmPayAdvVchr::FindNumber(std::string_view prefix, long docNo) const {
    return vouchers::FindAdvice(Files(), Scope(), std::string(prefix), docNo, intPubDocId);
}

// Lists the vouchers of this kind, company and year for stepping, ordered by number and then by
// key, so that equal numbers keep a fixed order. The prefix is compared trimmed and in upper case
// on both sides: " pa" finds rows stored as "PA".
std::vector<series::SeriesRow> FrmPayAdvVchr::SeriesRows(std::string_view prefix) const {
    const auto& c = Ctx();
    const std::string pref = kv::ToUpper(kv::Trim(std::string(prefix)));
    std::string sql = "SELECT File1Id, DocNo FROM File1 WHERE DocId = ? AND NewId = ? AND OldId = ?";
    db::Params p = {std::to_string(intPubDocId), c.intNewId, c.intOldId};
    // An empty prefix adds no condition, so the rows of all prefixes are returned. The marker and
    // its parameter are added together, as parameters are matched to markers by position.
    if (!pref.empty()) {
        sql += " AND Ucase(trim(DocPref)) = ?";
        p.push_back(pref);
    }
    return series::ReadSeriesRows(c.cnTrn, sql + " ORDER BY DocNo, File1Id", p);
}

bool FrmPayAdvVchr::LooksUpNumbers() const { return docState == State::Idle || docState == State::Viewing; }

bool FrmPayAdvVchr::ShowFound(long key) {
    // The voucher shown stays as it is.
    if (shown_.head.key && key == shown_.head.key) return true;
    return VoucherKindFrame::ShowFound(key);
}

void FrmPayAdvVchr::PutBackNumber() {
    txtDocNo(0).SetText(shown_.head.docPref);
    // With no voucher shown the number box is emptied instead of showing 0.
    txtDocNo(1).SetText(shown_.head.key ? std::to_string(shown_.head.docNo) : std::string());
}

void FrmPayAdvVchr::NumberEmptied() {
    ResetVchr();
    walk_.Close();
    txtDocNo(0).SetText("");
}

void FrmPayAdvVchr::NewStarted() {
    cmdPadAdv.SetEnabled(false);
    // The cheque boxes start disabled; cmbActName_Validate enables them once a bank account is
    // chosen to pay by.
    txtChqNo.SetEnabled(false);
    dtpCheque.SetEnabled(false);
    cmbAct.SetFocus();
}

// ---- the party and its items ----

std::int64_t FrmPayAdvVchr::PartyId() const { return ComboId(cmbAct); }
std::int64_t FrmPayAdvVchr::PayById() const { return ComboId(cmbActName); }
double FrmPayAdvVchr::Amount() const { return kv::Val(txtAmount.Text()); }

// Builds a voucher from the boxes. It starts from shown_ so that values without a box, such as the
// key and savedPartyId, survive an edit; the number also stays that of shown_.
vouchers::PayVoucher FrmPayAdvVchr::Doc() const {
    vouchers::PayVoucher v = shown_;
    // A new voucher starts blank, so nothing of the one shown before gets into it, and its prefix
    // and number come from the boxes.
    if (docState == document::DocState::Adding) {
        v = {};
        v.head.docId = intPubDocId;
        v.head.docPref = txtDocNo(0).Text();
        v.head.docNo = static_cast<long>(kv::Val(txtDocNo(1).Text()));
    }
    v.head.docDate = dtpDate.Value().DateOnly();
    v.head.partyId = PartyId();
    v.amount = Amount();
    v.payById = PayById();
    v.narration = txtRmk.Text();
    // The cheque number and date are read from the set of boxes that belongs to the kind. A
    // payment has no drawn-on bank and stores 0.
    v.chqNo = IsReceipt() ? txtChequeNo.Text() : txtChqNo.Text();
    v.chqDate = (IsReceipt() ? DTPicker1.Value() : dtpCheque.Value()).DateOnly();
    v.drawnBank = IsReceipt() ? ComboId(cmbBnkName) : 0;
    return v;
}

void FrmPayAdvVchr::ListParty(int status) {
    vouchers::PayVoucher v = Doc();
    // With "Show", a voucher being added is listed without prefix and with number 0, whatever its
    // number boxes hold.
    if (status == 1 && docState == document::DocState::Adding) {
        v.head.docPref.clear();
        v.head.docNo = 0;
    }
    pg.SetVisible(status == 1);
    const billwise::Listing l = billwise::ListAdjustment(
        Ctx().cnMst, Ctx().cnTrn,
        vouchers::AdviceDoc(document::CurrentDocScope(), v, v.head.partyId, kv::Date::Today()), status);
    pg.SetVisible(false);
    grid.Show(l);
    // Tells CheckEntry that the mode in the grid's listing comes from a real listing and is to be
    // kept.
    listed_ = true;
}

// Needs an account and an amount above 0 before it lists the open items. The messages put the
// focus on the box to fill in, and the grid is left as it was.
void FrmPayAdvVchr::cmdShow_Click() {
    if (PartyId() <= 0) {
        MsgBox("Please select the Account first. ", vbInformation, "Informative message...");
        cmbAct.SetFocus();
        return;
    }
    if (Amount() <= 0) {
        MsgBox("Amount should not be zero.", vbInformation, "Validation Message");
        txtAmount.SetFocus();
        return;
    }
    try {
        ListParty(1);
    } catch (const db::Error& e) {
        MsgBox("(ShowButton) Error no. = " + std::to_string(e.number()) +
                   " Description = " + e.description() + " Source = " + e.source(),
               vbInformation, "Informative message...");
    }
    // Tab 0 holds the adjustment grid; it is brought forward even after an error.
    SSTab1.SetTab(0);
}

void FrmPayAdvVchr::cmdClearAdj_Click() {
    // The listing is a copy, so zeroing its rows does nothing until it is shown again. The items
    // stay listed; only their adjusted amounts go.
    billwise::Listing l = grid.Current();
    for (auto& r : l.rows) r.adjusted = 0;
    grid.Show(l);
}

// Sets the grid's total to the amount, rounded to 2 decimals, and clears the adjustments made
// against the earlier total. An amount of 1234.567 gives a total of 1234.57 with every row at 0.
void FrmPayAdvVchr::txtAmount_Validate(bool& Cancel) {
    (void)Cancel;
    billwise::Listing l = grid.Current();
    l.total = RoundTo(Amount(), 2);
    for (auto& r : l.rows) r.adjusted = 0;
    grid.Show(l);
    grid.lblTotal.SetCaption(Money(Amount()));
}

// Relists the items when the account box is left on a saved voucher. While a new one is being
// added it does nothing, and the user lists the items with "Show".
void FrmPayAdvVchr::cmbAct_Validate(bool& Cancel) {
    (void)Cancel;
    if ((docState != document::DocState::Viewing && docState != document::DocState::Editing) ||
        !shown_.head.key || PartyId() <= 0)
        return;
    // The comparison is with the party as saved, not the one last picked. Yes lists the new
    // party's items as "Show" does; No puts the saved party back and leaves the grid alone.
    if (PartyId() != shown_.savedPartyId) {
        if (MsgBox("You have changed the Account,\r this will show bill wise addjestment of the New account. "
                   "\r Do "
                   "you want to proceed ?",
                   vbYesNo + vbInformation, "Informative message...") == vbYes) {
            ListParty(1);
        } else {
            SetComboValue(cmbAct, static_cast<long>(shown_.savedPartyId), "");
        }
        return;
    }
    // The account is the saved one, so the voucher's own adjustments are listed again.
    ListParty(2);
}

// Completes the pay-by account from the typed name: code, group, balance and cheque boxes. An
// empty name clears them and lets the user leave; an unknown name sets Cancel, which keeps the
// focus in the box.
void FrmPayAdvVchr::cmbActName_Validate(bool& Cancel) {
    const auto& c = Ctx();
    if (kv::Trim(cmbActName.Text()).empty()) {
        txtActCode.SetText("");
        cmbActName.SetTag("");
        lblBalance.SetCaption("");
        txtChqNo.SetText("");
        txtChqNo.SetEnabled(false);
        dtpCheque.SetEnabled(false);
        if (IsReceipt()) {
            txtChequeNo.SetText("");
            txtChequeNo.SetEnabled(true);
            DTPicker1.SetEnabled(true);
        }
        return;
    }
    const auto a = masters::FindAccountByName(c.cnMst, c.intNewId, cmbActName.Text(),
                                              masters::Only(masters::kCashAndBank));
    if (!a) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        Cancel = true;
        return;
    }
    const std::int64_t id = a->actId;
    // Selects the matching row even when the name was typed, because PayById reads the id of the
    // selected row and not the text.
    SetComboValue(cmbActName, a->actId, "");
    txtActCode.SetText(a->code);
    // The tag keeps the account's group id as text; it is empty when no account is set.
    cmbActName.SetTag(std::to_string(a->grpId));
    // The balance is asked for the voucher's date, not for today.
    lblBalance.SetCaption(DrCr(GetActBal(id, dtpDate.Value(), "Cl", c.cnTrn, c.intNewId, c.intOldId)));
    // Each accepted account starts with an empty cheque number and today's date, so the cheque has
    // to be entered after the account.
    txtChqNo.SetText("");
    dtpCheque.SetValue(kv::Date::Today());
    const bool bank = GroupType(id) == "BANK";
    txtChqNo.SetEnabled(bank);
    dtpCheque.SetEnabled(bank);
    if (IsReceipt())
        for (Control* ctl :
             std::initializer_list<Control*>{&txtChequeNo, &DTPicker1, &txtBnkCode, &cmbBnkName})
            ctl->SetEnabled(bank);
}

void FrmPayAdvVchr::txtBnkCode_Validate(bool& Cancel) {
    const auto& c = Ctx();
    // An empty code is accepted and leaves the bank combo as it is; a code that is found selects
    // the account there.
    if (kv::Trim(txtBnkCode.Text()).empty()) return;
    const auto a = masters::FindAccountByCode(c.cnMst, c.intNewId, txtBnkCode.Text(),
                                              masters::Only(masters::kCashAndBank));
    if (!a) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        Cancel = true;
        return;
    }
    SetComboValue(cmbBnkName, a->actId, "");
}

// The counterpart of the code box: the name fills in the code, and clearing the name clears the
// code too.
void FrmPayAdvVchr::cmbBnkName_Validate(bool& Cancel) {
    const auto& c = Ctx();
    if (kv::Trim(cmbBnkName.Text()).empty()) {
        txtBnkCode.SetText("");
        return;
    }
    const auto a =
        masters::FindAccountByName(c.cnMst, c.intNewId, cmbBnkName.Text(), masters::Only(masters::kBankOnly));
    if (!a) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        Cancel = true;
        return;
    }
    txtBnkCode.SetText(a->code);
}

// ---- load ----

void FrmPayAdvVchr::ShowEntry(long file1Id) {
    // The key is set first because LoadDoc reads it from the member.
    lngFile1Id = file1Id;
    LoadDoc();
    cmdPadAdv.SetEnabled(true);
}

void FrmPayAdvVchr::LoadDoc() {
    const auto v = vouchers::LoadPayAdvice(document::CurrentDocFiles(), lngFile1Id);
    // If the voucher no longer exists, the window keeps what it shows.
    if (v) ShowDoc(*v);
}

// Puts a voucher into the boxes. The order matters: shown_, the party and the amount must be set
// before ListParty, because Doc starts from shown_ and reads the rest from the boxes.
void FrmPayAdvVchr::ShowDoc(const vouchers::PayVoucher& v) {
    const auto& c = Ctx();
    shown_ = v;
    Showing(v.head.key, v.head.docPref, v.head.docNo);
    dtpDate.SetValue(v.head.docDate);
    lblDate.SetCaption(v.head.docDate.Format("dd-MM-yyyy"));
    SetComboValue(cmbActName, static_cast<long>(v.payById), "");
    // If the account isn't found in the master, code and tag are emptied so that those of the
    // previous voucher don't remain.
    const auto payBy = masters::AccountById(c.cnMst, static_cast<long>(v.payById));
    txtActCode.SetText(payBy ? payBy->code : std::string());
    cmbActName.SetTag(payBy ? std::to_string(payBy->grpId) : std::string());
    txtRmk.SetText(v.narration);
    if (IsReceipt()) {
        txtChequeNo.SetText(v.chqNo);
        if (v.chqDate) DTPicker1.SetValue(*v.chqDate);
        SetComboValue(cmbBnkName, v.drawnBank, "");
    } else {
        txtChqNo.SetText(v.chqNo);
        if (v.chqDate) dtpCheque.SetValue(*v.chqDate);
    }
    lblBalance.SetCaption(DrCr(GetActBal(v.payById, v.head.docDate, "Cl", c.cnTrn, c.intNewId, c.intOldId)));
    SetComboValue(cmbAct, static_cast<long>(v.head.partyId), "");
    txtAmount.SetText(Money(v.amount));
    // The state must be Viewing before the listing; in Adding, Doc would drop shown_ and build a
    // voucher without its key.
    SetState(document::DocState::Viewing);
    if (v.head.partyId > 0) ListParty(2);
    SSTab1.SetTab(1);
    grid.Fg.SetEnabled(true);
}

// ---- save ----

bool FrmPayAdvVchr::CheckEntry() {
    billwise::Listing l = grid.Current();
    // The total is taken from the amount box again, so the check compares the adjustments with the
    // amount being saved.
    l.total = RoundTo(Amount(), 2);
    // Without a listing made for this voucher, the grid's mode has no meaning and is set to New.
    if (!listed_) l.mode = billwise::Mode::New;
    if (!grid.Check()) return false;
    vouchers::PayVoucher v = Doc();
    const document::Check refusal = vouchers::CheckPayAdvice(v, l);
    // The pay-by account is on the second tab.
    if (refusal && refusal->field == cmbActName.Name()) SSTab1.SetTab(1);
    if (!Passes(*this, refusal)) return false;
    checked_ = std::move(v);
    checkedList_ = std::move(l);
    return true;
}

std::optional<SavedEntry> FrmPayAdvVchr::WriteEntry() {
    grid.txtGrid.SetVisible(false);
    vouchers::SavePayAdvice(Files(), Scope(), checked_, checkedList_);
    // shown_ takes over the voucher only after the save has returned; if the save throws, it still
    // holds the earlier one.
    shown_ = checked_;
    return SavedEntry{.key = checked_.head.key, .docNo = checked_.head.docNo, .amount = checked_.amount};
}

SaveBoxes FrmPayAdvVchr::FailureBoxes() const {
    return {.goneTitle = "Informative message", .billWiseClash = true};
}

SaveBoxes FrmPayAdvVchr::DeleteBoxes() const { return {.box = LibraryBox("Informative message")}; }

// A voucher that isn't from a commission is confirmed without a question here. For one that is,
// the default button is No, so pressing Enter deletes nothing.
bool FrmPayAdvVchr::ConfirmDelete() {
    return !shown_.FromCommission() ||
           MsgBox("This Voucher is entered from Commission of Date '" + shown_.commDate +
                      "' ; Deleting this will also delete commission entry.\n Continue Process?",
                  vbYesNo + vbExclamation + vbDefaultButton2, "Warning") == vbYes;
}

void FrmPayAdvVchr::RemoveEntry() { vouchers::DeletePayAdvice(Files(), Scope(), shown_); }

void FrmPayAdvVchr::SearchVoucher() {
    if (!IsFormRegistered("frmSearchVchrWP")) return;
    auto& c = Ctx();
    // The search window is given the voucher kind through the shared context, and the earlier kind
    // is put back when it closes.
    const std::int16_t kept = c.intCurDocId;
    c.intCurDocId = static_cast<std::int16_t>(intPubDocId);
    const long before = lngFile1Id;
    // A key of 0 marks that nothing is chosen yet. The modal window returns only when closed, and
    // a key above 0 then means that a voucher was picked.
    lngFile1Id = 0;
    const std::shared_ptr<Form> search = NewForm("frmSearchVchrWP");
    if (auto* e = dynamic_cast<EntryWindow*>(search.get())) e->SetMember("lngFile1Id", 0);
    search->Show(vbModal);
    c.intCurDocId = kept;
    if (lngFile1Id > 0) {
        LoadDoc();
        cmdPadAdv.SetEnabled(true);
        // The open walk belongs to the voucher shown before the search, so stepping has to start
        // afresh from the chosen one.
        walk_.Close();
    } else {
        // Nothing chosen: the voucher shown stays, and so does its number.
        lngFile1Id = before;
    }
    txtDocNo(0).SetFocus();
}

void FrmPayAdvVchr::PrintVoucher() {
    if (!IsFormRegistered("RptVoucherWP")) return;
    auto& c = Ctx();
    // The kind and key are placed in the shared context before the report window opens, since
    // nothing is passed to the window itself.
    c.intCurDocId = static_cast<std::int16_t>(intPubDocId);
    c.lngCurSpId = static_cast<std::int32_t>(lngFile1Id);
    NewForm("RptVoucherWP")->Show(vbModal);
}

// Fills work rows for the advice, prints them and deletes them again. Each step has its own try,
// so an error is reported and the next step still runs; the rows are removed even when the report
// fails.
void FrmPayAdvVchr::PrintAdvice() {
    const auto& c = Ctx();
    if (!shown_.head.key) return;
    try {
        vouchers::FillAdviceRows(document::CurrentDocFiles(), document::CurrentDocScope(), shown_, advice_);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Processing advice) ", e, "Information message");
    }
    try {
        report::ReportSettings s;
        s.Formulas[1] = "CompName= '" + c.strCompName + "'";
        s.Formulas[2] = "TopAmtinWrd= '" + NumInWords(shown_.amount, 0) + "'";
        s.Formulas[3] = "ChqNo='" + shown_.chqNo + "'";
        // A voucher without a cheque date prints an empty one.
        s.Formulas[4] =
            "ChqDate='" + (shown_.chqDate ? shown_.chqDate->Format("dd-MMM-yyyy") : std::string()) + "'";
        s.Formulas[5] = "ChqBank='" + cmbActName.Text() + "'";
        s.Formulas[6] = "Vendore = '" + cmbAct.Text() + "'";
        s.DataFiles[0] = c.strWorkPath;
        // Limits the report to the rows of this run, so rows of other runs in the work table
        // aren't printed.
        s.SelectionFormula = "{BWAdjR.BWadjRId} = " + std::to_string(advice_.Id());
        Cr.Destination = report::Destination::Window;
        RunReport(Cr, Caption(), "RptPayAdvice.rpt", s);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Printing ", e, "Information Message");
    }
    try {
        // The run's id is noted before the rows are deleted, so AdviceRun can still give it
        // afterwards.
        printedAdvice_ = advice_.Id();
        advice_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Printing ", e, "Information Message");
    }
}
