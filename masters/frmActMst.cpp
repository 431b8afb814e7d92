/*
 * Lets the user add, find, change and delete accounts, with their address and tax details. Shown
 * collects the boxes into an Account and ShowAccount does the reverse; saving passes the collected
 * account through the checks, asks for profit shares if it is a capital account, and then writes.
 * Editing and deleting first ask for the password, and deleting also searches the years for use of
 * the account. The flags isNew_ and groupAtEdit_ tell the save how the entry began, and Reset
 * clears both. The group list is refilled at several points, with refilling_ holding back its
 * click handler meanwhile.
 */
#include "masters/frmActMst.h"

#include <cstdint>

#include "masters/MasterKeys.h"
#include "masters/MasterSearch.h"
#include "masters/ProfitShareWindow.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace masters;

using namespace ui;

namespace {

constexpr const char* kValidation = "Validation message";
constexpr const char* kDeletion = "Deletion Message";
constexpr const char* kInUse =
    " There are some transactions posted to this account, therefore it can't be delete";

// The group types whose accounts keep an address and tax details.
bool KeepsDetails(std::string_view type) {
    // The type is trimmed and compared without regard to case, so a stored "asst " counts as ASST.
    const std::string t = kv::Trim(type);
    return kv::IEquals(t, "ASST") || kv::IEquals(t, "LIAB") || kv::IEquals(t, "EMPY");
}

}  // namespace

frmActMst::frmActMst() : Form("frmActMst") {
    SetCaption("Account Master");
    SetKeyPreview(true);
    cmbGrp.SetStyle(vbComboDropdownList);
    CboMType.SetStyle(vbComboDropdownList);
    // Pairs each detail box with its field, so Shown and ShowAccount copy both ways from one
    // table. A new detail box needs an entry here, or it is neither loaded nor saved.
    details_ = {
        {&TxtAdd1, &AccountDetails::MAdd1},       {&TxtAdd2, &AccountDetails::MAdd2},
        {&TxtAdd3, &AccountDetails::MAdd3},       {&TxtCity, &AccountDetails::MCity},
        {&TxtPin, &AccountDetails::MPin},         {&TxtState, &AccountDetails::MState},
        {&TxtCountry, &AccountDetails::MCountry}, {&TxtPhoneR, &AccountDetails::MPhoneR},
        {&TxtPhoneO, &AccountDetails::MPhoneO},   {&TxtMobile, &AccountDetails::MMobile},
        {&TxtEmail, &AccountDetails::MEmail},     {&TxtMURL, &AccountDetails::MURL},
        {&TxtCSTNo, &AccountDetails::CSTNo},      {&TxtBSTNo, &AccountDetails::BSTNo},
        {&TxtExRegNo, &AccountDetails::ExRegNo},  {&TxtEccNo, &AccountDetails::ECCNo},
        {&TxtExRng, &AccountDetails::ExRng},      {&TxtExCom, &AccountDetails::ExCom},
        {&TxtExDiv, &AccountDetails::ExDiv},
    };
    // These are the longest texts the boxes accept, set in one place so that a box added to the
    // window can get its limit here too.
    const std::pair<TextBox*, int> lengths[] = {
        {&txtActName, 50}, {&txtActCode, 15}, {&TxtAdd1, 100}, {&TxtAdd2, 100},   {&TxtAdd3, 100},
        {&TxtCity, 30},    {&TxtPin, 10},     {&TxtState, 50}, {&TxtCountry, 50}, {&TxtPhoneR, 30},
        {&TxtPhoneO, 30},  {&TxtMobile, 50},  {&TxtEmail, 50}, {&TxtMURL, 50},    {&TxtCSTNo, 50},
        {&TxtBSTNo, 50},   {&TxtExRegNo, 50}, {&TxtEccNo, 50}, {&TxtExRng, 50},   {&TxtExCom, 50},
        {&TxtExDiv, 50},
    };
    for (auto [box, length] : lengths) box->SetMaxLength(length);

    SetLayout(layout::Column({
        layout::Row({layout::Field(lblIdCap, lblId)}),
        layout::Field(lblActName, txtActName),
        layout::Row({layout::Field(lblActCode, txtActCode), layout::Field(lblGrp, cmbGrp)}),
        layout::Row({layout::Field(lblCrAmt, txtCrAmt), layout::Field(lblCrDays, txtCrDays),
                     layout::Item(OptMod), layout::Item(OptNonMod)}),
        layout::Framed(
            FrameActMst,
            {
                layout::Field(lblMType, CboMType),
                layout::Field(lblAdd1, TxtAdd1),
                layout::Field(lblAdd2, TxtAdd2),
                layout::Field(lblAdd3, TxtAdd3),
                layout::Row({layout::Field(lblCity, TxtCity), layout::Field(lblPin, TxtPin)}),
                layout::Row({layout::Field(lblState, TxtState), layout::Field(lblCountry, TxtCountry)}),
                layout::Row({layout::Field(lblPhoneR, TxtPhoneR), layout::Field(lblPhoneO, TxtPhoneO)}),
                layout::Row({layout::Field(lblMobile, TxtMobile), layout::Field(lblEmail, TxtEmail)}),
                layout::Field(lblMURL, TxtMURL),
                layout::Row({layout::Field(lblCSTNo, TxtCSTNo), layout::Field(lblBSTNo, TxtBSTNo)}),
                layout::Row({layout::Field(lblExRegNo, TxtExRegNo), layout::Field(lblEccNo, TxtEccNo)}),
                layout::Row({layout::Field(lblExRng, TxtExRng), layout::Field(lblExCom, TxtExCom)}),
                layout::Field(lblExDiv, TxtExDiv),
            }),
        layout::Buttons({layout::Item(CmdNew), layout::Item(CmdEdit), layout::Item(cmdDel),
                         layout::Item(CmdSearch), layout::Item(CmdSave), layout::Item(CmdCancel),
                         layout::Item(cmdClose)}),
    }));

    // Covers the text boxes by kind instead of by name, so a new one gets select-on-focus without
    // a line of its own.
    for (Control* c : Controls())
        if (c->Kind() == ControlKind::TextBox) {
            auto* box = static_cast<TextBox*>(c);
            box->GotFocus = [box] { SelectAllText(*box); };
        }
    for (TextBox* box : {&txtCrAmt, &txtCrDays}) {
        // Drops keys outside codes 46 to 57, apart from Backspace and Enter. A typed 7 is code 55
        // and passes, while a minus sign is 45 and is dropped; Enter must pass so that
        // Form_KeyPress can use it to move on.
        box->KeyPress = [](int& KeyAscii) {
            if (KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn && (KeyAscii < 46 || KeyAscii > 57))
                KeyAscii = 0;
        };
        // An emptied amount or day count becomes a visible 0 when the user leaves the box.
        box->LostFocus = [box] {
            if (box->Text().empty()) box->SetText("0");
        };
    }
    // The lists drop open when they get the focus and close when they lose it.
    for (ComboBox* list : {&cmbGrp, &CboMType}) {
        list->GotFocus = [list] { list->SetDroppedDown(true); };
        list->LostFocus = [list] { list->SetDroppedDown(false); };
    }
    // Typing is swallowed, so the kind is not changed by letter keys.
    CboMType.KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    cmbGrp.Click = [this] { cmbGrp_Click(); };
    CmdNew.Click = [this] { CmdNew_Click(); };
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    cmdDel.Click = [this] { cmdDel_Click(); };
    CmdSearch.Click = [this] { CmdSearch_Click(); };
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdCancel.Click = [this] { CmdCancel_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

// Lets other code start a new account by method name; false tells the caller that the name is not
// handled here.
bool frmActMst::Call(std::string_view method, long, long) {
    if (method != "CmdNew_Click") return false;
    CmdNew_Click();
    return true;
}

void frmActMst::Form_Load() {
    Move(1150, 0, 9450, 7020);
    FrameActMst.SetEnabled(false);
    CboMType.SetEnabled(false);
    Reset();
    FillGroups();
    // Every account needs a group to be saved under, so the user is told at once, and the list of
    // kinds is left empty.
    if (cmbGrp.ListCount() == 0) {
        MsgBox("There is no group defined. First add some group then proceed", vbInformation,
               "Information message");
        return;
    }
    for (const char* kind : kMTypes) CboMType.AddItem(kind);
    // The last kind is the one selected to begin with.
    CboMType.SetListIndex(CboMType.ListCount() - 1);
}

// A group added since the window opened, here or at another desk, can be chosen.
void frmActMst::Form_Activate() { FillGroups(); }

void frmActMst::Form_KeyPress(int& KeyAscii) {
    // An apostrophe never reaches a box: names are compared and saved as typed.
    if (KeyAscii == '\'' && ActiveControl() && ActiveControl()->Kind() == ControlKind::TextBox) {
        // A code of 0 discards the key, and returning here keeps it from EnterAsTab.
        KeyAscii = 0;
        return;
    }
    EnterAsTab(ActiveControl(), KeyAscii);
}

void frmActMst::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmActMst::SetMode(MasterMode mode) {
    mode_ = mode;
    buttons_.Show(mode);
}

void frmActMst::EnableEntry(bool on) {
    for (Control* c :
         std::initializer_list<Control*>{&txtActName, &txtActCode, &txtCrAmt, &txtCrDays, &cmbGrp})
        c->SetEnabled(on);
}

// Returns the window to idle with empty boxes and entry disabled. It leaves the selection in
// CboMType alone, so CmdSave_Click clears that itself.
void frmActMst::Reset() {
    SetMode(MasterMode::Idle);
    for (Control* c : Controls())
        if (c->Kind() == ControlKind::TextBox) static_cast<TextBox*>(c)->SetText("");
    lblId.SetCaption("");
    EnableEntry(false);
    FrameActMst.SetEnabled(false);
    cmbGrp.SetListIndex(-1);
    OptMod.SetValue(false);
    OptNonMod.SetValue(false);
    isNew_ = false;
    // 0 stands for no group, the same value ChosenGroup gives when nothing is selected.
    groupAtEdit_ = 0;
}

// Rebuilds the group list from the database and selects the earlier choice again by its id, since
// its position may have moved. If group 40 stood third and a new name now sorts before it, it is
// found fourth. A group that has since been deleted ends up unselected.
void frmActMst::FillGroups() {
    const long chosen = ChosenGroup();
    // While this is set, cmbGrp_Click returns at once, so reselecting a group does not switch the
    // details frame on or off. Database errors are caught below, which lets the flag be cleared
    // after them too.
    refilling_ = true;
    try {
        db::Recordset rs;
        rs.Open(Ctx().cnMst, "select ActGrpId, ActGrpName from ActGrpMst where NewId = ? order by ActGrpName",
                {Ctx().intNewId});
        cmbGrp.Clear();
        for (; !rs.Eof(); rs.MoveNext()) {
            cmbGrp.AddItem(rs[1].ToString());
            cmbGrp.SetItemData(cmbGrp.NewIndex(), static_cast<long>(rs[0].ToLong()));
        }
        for (int i = 0; i < cmbGrp.ListCount(); ++i)
            if (cmbGrp.ItemData(i) == chosen) cmbGrp.SetListIndex(i);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Account master) ", e);
    }
    refilling_ = false;
}

long frmActMst::ChosenGroup() const {
    return cmbGrp.ListIndex() < 0 ? 0 : cmbGrp.ItemData(cmbGrp.ListIndex());
}

void frmActMst::cmbGrp_Click() {
    // Besides a refill, an empty selection is ignored, as it has no group to look up.
    if (refilling_ || cmbGrp.ListIndex() < 0) return;
    try {
        const db::Value type = GetFieldValue(
            Ctx().cnMst, "select ActGrpType from ActGrpMst where ActGrpId = ?", {ChosenGroup()});
        // The type is read afresh for the chosen group, and the details can be filled in just for
        // the types KeepsDetails names.
        FrameActMst.SetEnabled(KeepsDetails(type.ToString()));
    } catch (const db::Error&) {
        // Without a known type the details stay closed.
        FrameActMst.SetEnabled(false);
    }
}

void frmActMst::CmdNew_Click() {
    // Refilled first, so that a group added elsewhere can be chosen for the new account.
    FillGroups();
    isNew_ = true;
    EnableEntry(true);
    SetMode(MasterMode::New);
    txtActName.SetLocked(false);
    try {
        // A failure here is reported but does not leave New mode; the id label then keeps what it
        // had.
        lblId.SetCaption(
            std::to_string(ProposeMasterKey(Ctx().cnMst, "ActMst", "ActId", kFirstUserAccountId)));
    } catch (const db::Error& e) {
        ShowSaveFailure("(Account master) ", e, std::nullopt, kSaveErrorBox);
    }
    txtActName.SetFocus();
    CboMType.SetEnabled(true);
    OptMod.SetValue(false);
    OptNonMod.SetValue(false);
}

// Builds the account from what the window holds now. Nothing is checked here; Passes and
// SaveAccount do that.
Account frmActMst::Shown() const {
    Account a{.ActId = static_cast<long>(kv::Val(lblId.Caption())),
              .ActName = txtActName.Text(),
              .ActUsrCode1 = txtActCode.Text(),
              .ActGrpId = ChosenGroup(),
              .Mstts = OptMod.Value()      ? ModvatStatus::Modvate
                       : OptNonMod.Value() ? ModvatStatus::NonModvate
                                           : ModvatStatus::Neither,
              .ActLimitDr = kv::Val(txtCrAmt.Text()),
              .ActLimitDays = static_cast<long>(kv::Val(txtCrDays.Text()))};
    // The boxes are read whether or not the frame is enabled, so details loaded from the database
    // go back with the save.
    for (auto [box, field] : details_) a.Details.*field = box->Text();
    // MType counts from 1 while the list counts from 0: the first kind is stored as 1, and no
    // selection, index -1, as 0.
    a.Details.MType = CboMType.ListIndex() + 1;
    return a;
}

void frmActMst::ShowAccount(const Account& a) {
    txtActName.SetText(a.ActName);
    txtActCode.SetText(a.ActUsrCode1);
    // Finds the group by the id in the item data. The list must have been filled before, which is
    // why CmdSearch_Click calls FillGroups first.
    for (int i = 0; i < cmbGrp.ListCount(); ++i)
        if (cmbGrp.ItemData(i) == a.ActGrpId) cmbGrp.SetListIndex(i);
    txtCrAmt.SetText(kv::NumberToText(a.ActLimitDr));
    txtCrDays.SetText(std::to_string(a.ActLimitDays));
    OptMod.SetValue(a.Mstts == ModvatStatus::Modvate);
    OptNonMod.SetValue(a.Mstts == ModvatStatus::NonModvate);
    for (auto [box, field] : details_) box->SetText(a.Details.*field);
    const int type = a.Details.MType;
    // Undoes the shift made in Shown, so a stored 2 selects index 1. A value outside the list
    // leaves the selection as it is.
    if (type >= 1 && type <= CboMType.ListCount()) CboMType.SetListIndex(type - 1);
}

// Shows the fault's text and moves the focus to the box it concerns, with the name box for faults
// that have no case of their own.
void frmActMst::Refuse(AccountFault fault) {
    MsgBox(AccountFaultText(fault), vbInformation, kValidation);
    switch (fault) {
        case AccountFault::NoGroup:
            cmbGrp.SetFocus();
            break;
        case AccountFault::CodeTaken:
            txtActCode.SetFocus();
            break;
        case AccountFault::CreditDaysTooMany:
            txtCrDays.SetFocus();
            break;
        default:
            txtActName.SetFocus();
    }
}

// Answers true when the account has no fault. A fault or a database error has already been shown
// to the user when it answers false, so the caller just stops.
bool frmActMst::Passes(const Account& a) {
    try {
        const AccountFault fault = CheckAccount(Ctx().cnMst, Ctx().intNewId, a);
        if (fault == AccountFault::None) return true;
        Refuse(fault);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Account master) ", e);
    }
    return false;
}

void frmActMst::CmdSave_Click() {
    const Account a = Shown();
    // Checked before the share window opens, so the user is not asked for shares of an account
    // that is then refused.
    if (!Passes(a)) return;
    auto& c = Ctx();
    // groupAtEdit is the group the account had when editing began, which lets the save compare it
    // with the chosen one; it is 0 for a new account.
    AccountSave how{.isNew = isNew_, .groupAtEdit = groupAtEdit_};
    try {
        // Asked before the save begins, so no file is locked while the user decides.
        if (a.ActGrpId == kCapitalGroupId)
            how.shares = AskProfitShares(c.cnMst, c.intNewId, {.ActId = a.ActId, .ActName = a.ActName});
        // The shares stay empty when the account is not in the capital group or the share window
        // was closed without saving.
        SaveAccount(c.cnMst351, c.cnTrn2, c.intNewId, c.intOldId, a, how);
    } catch (const AccountRefused& e) {
        // The save makes its own refusal, which is shown like one from Passes; the entries stay
        // for correction.
        Refuse(e.fault());
        return;
    } catch (const db::Error& e) {
        ShowMasterSaveFailure(e, "(Account master) ", [this] { Reset(); });
        return;
    }
    Reset();
    cmbGrp.SetListIndex(-1);
    // Reset does not touch this list, so the kind of the saved account is cleared here.
    CboMType.SetListIndex(-1);
    CmdNew.SetFocus();
}

void frmActMst::CmdEdit_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    // Must be taken before the user can change the list, because Shown later reports the newly
    // chosen group.
    groupAtEdit_ = ChosenGroup();
    EnableEntry(true);
    // Opened for every group type here; choosing another group afterwards sets it by that group's
    // type again.
    FrameActMst.SetEnabled(true);
    CboMType.SetEnabled(true);
    SetMode(MasterMode::Editing);
    txtActName.SetFocus();
}

void frmActMst::CmdSearch_Click() {
    auto& search = Get<frmSrchAct>("frmSrchAct");
    search.SetTarget(lblId, {&txtActName, &txtActCode});
    search.Show(vbModal);
    std::optional<Account> a;
    // The callback keeps the loaded account in a, and the code below uses it after LoadSearched
    // has returned true.
    if (!LoadSearched(
            lblId, mode_, "(Account master) ", [this] { Reset(); },
            [&](long id) {
                a = LoadAccount(Ctx().cnMst, id);
                return a.has_value();
            }))
        return;
    FillGroups();
    ShowAccount(*a);
    // Must follow ShowAccount, because selecting the group there can enable the frame through
    // cmbGrp_Click, and a viewed account is not open for entry.
    FrameActMst.SetEnabled(false);
    SetMode(MasterMode::Viewing);
}

bool frmActMst::DeleteAllowed(long actId) {
    // Free is the one outcome that permits the deletion; a file that could not be opened or an
    // error refuses it just as a use does.
    const YearWalkResult use = FindAccountUse(actId);
    switch (use.outcome) {
        case YearWalkResult::Free:
            return true;
        case YearWalkResult::InUse:
            MsgBox(use.message, vbCritical, kDeletion);
            break;
        case YearWalkResult::FileNotFound:
            MsgBox("File " + use.message + " not found", vbCritical, "validation Message");
            break;
        case YearWalkResult::Failed:
            ShowLibraryInfoBox("", use.number, use.message, use.source);
            break;
    }
    // The general refusal is left out when the probe's own message was already this text, so it
    // does not appear twice.
    if (use.message != kInUse) MsgBox(kInUse, vbCritical, kDeletion);
    return false;
}

void frmActMst::cmdDel_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    const long actId = static_cast<long>(kv::Val(lblId.Caption()));
    // Reserved ids are turned away before the years are searched, which can mean opening a file
    // for each year.
    if (actId < kFirstUserAccountId) {
        MsgBox(
            "Upto 30 are reserved accounts, those cannot be deleted, it can be edited but can not be "
            "deleted.",
            vbInformation, kValidation);
        return;
    }
    // The search for use comes before the question, so the user is not asked to confirm a deletion
    // that would be refused.
    if (!DeleteAllowed(actId)) return;
    if (MsgBox("Are you sure you want to delete?", vbYesNo + vbQuestion + vbDefaultButton2, "Warning") !=
        vbYes)
        return;
    try {
        // Someone else may have deleted the account since it was loaded, so it is read again just
        // before the deletion.
        if (!LoadAccount(Ctx().cnMst, actId)) {
            MsgBox("Current record is deleted.\nPlease search again.", vbOKOnly);
            Reset();
            return;
        }
        DeleteAccount(Ctx().cnMst351, actId);
    } catch (const db::Error& e) {
        // After a failed deletion the account stays on display, and the user can try again.
        ShowSaveFailure("(Account master) ", e, std::nullopt, kSaveErrorBox);
        return;
    }
    Reset();
    CmdNew.SetFocus();
}

void frmActMst::CmdCancel_Click() {
    Reset();
    CmdNew.SetFocus();
}
