/*
 * Lets the user add, find, change and delete account groups in one window. The id label carries
 * the key between the steps: New puts a proposed one there, the search is given the label as its
 * target, and saving and deleting read it back. Each step also sets a mode, which is passed to the
 * buttons, and Reset returns the window to idle after a save, a deletion or a cancel. Checks and
 * loads read through cnMst, while saves and deletions go through cnMst351.
 */
#include "masters/frmActGrpMst.h"

#include "masters/MasterKeys.h"
#include "masters/MasterSearch.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/Masters.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace masters;

using namespace ui;

frmActGrpMst::frmActGrpMst() : Form("frmActGrpMst") {
    SetCaption("Account Group Master");
    SetKeyPreview(true);
    cmbGrpType.SetStyle(vbComboDropdownList);
    SetLayout(layout::Column({
        layout::Row({layout::Field(lblIdCap, lblId)}),
        layout::Field(lblGrpName, txtGrpName),
        layout::Field(lblGrpCode, txtGrpCode),
        layout::Field(lblGrpType, cmbGrpType),
        layout::Item(chkPNL),
        layout::Buttons({layout::Item(CmdNew), layout::Item(CmdEdit), layout::Item(cmdDel),
                         layout::Item(CmdSearch), layout::Item(CmdSave), layout::Item(CmdCancel),
                         layout::Item(cmdClose)}),
    }));
    txtGrpName.GotFocus = [this] { SelectAllText(txtGrpName); };
    txtGrpCode.GotFocus = [this] { SelectAllText(txtGrpCode); };
    cmbGrpType.GotFocus = [this] { cmbGrpType.SetDroppedDown(true); };
    cmbGrpType.LostFocus = [this] { cmbGrpType.SetDroppedDown(false); };
    CmdNew.Click = [this] { CmdNew_Click(); };
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    cmdDel.Click = [this] { cmdDel_Click(); };
    CmdSearch.Click = [this] { CmdSearch_Click(); };
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdCancel.Click = [this] {
        Reset();
        CmdNew.SetFocus();
    };
    cmdClose.Click = [this] { Unload(); };
}

void frmActGrpMst::Form_Load() {
    Move(2000, 500, 6240, 3945);
    Reset();
    const auto& types = GroupTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        cmbGrpType.AddItem(types[i].caption);
        // The item data is the position in GroupTypes, from which Shown gets the code to store.
        cmbGrpType.SetItemData(cmbGrpType.NewIndex(), static_cast<long>(i));
    }
}

void frmActGrpMst::Form_KeyPress(int& KeyAscii) {
    // Setting the key code to 0 discards the key, so an apostrophe typed in a text box does not
    // get into the text; other keys go on to EnterAsTab.
    if (KeyAscii == '\'' && ActiveControl() && ActiveControl()->Kind() == ControlKind::TextBox) {
        KeyAscii = 0;
        return;
    }
    EnterAsTab(ActiveControl(), KeyAscii);
}

void frmActGrpMst::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmActGrpMst::SetMode(MasterMode mode) {
    mode_ = mode;
    buttons_.Show(mode);
}

void frmActGrpMst::EnableEntry(bool on) {
    for (Control* c : std::initializer_list<Control*>{&txtGrpName, &txtGrpCode, &cmbGrpType, &chkPNL})
        c->SetEnabled(on);
}

void frmActGrpMst::Reset() {
    SetMode(MasterMode::Idle);
    chkPNL.SetValue(vbUnchecked);
    txtGrpName.SetText("");
    txtGrpCode.SetText("");
    lblId.SetCaption("");
    cmbGrpType.SetListIndex(-1);
    EnableEntry(false);
    // A search followed by an edit leaves this false, so the save is told it is a change; New is
    // what sets it.
    isNew_ = false;
    storedType_.clear();
}

void frmActGrpMst::CmdNew_Click() {
    isNew_ = true;
    storedType_.clear();
    EnableEntry(true);
    SetMode(MasterMode::New);
    try {
        // The number is a proposal to show; if it cannot be had, the error is reported and the
        // window still stays in New mode.
        lblId.SetCaption(
            std::to_string(ProposeMasterKey(Ctx().cnMst, "ActGrpMst", "ActGrpId", kFirstUserAccountId)));
    } catch (const db::Error& e) {
        ShowSaveFailure("(Account group master) ", e, std::nullopt, kSaveErrorBox);
    }
    txtGrpName.SetFocus();
}

AccountGroup frmActGrpMst::Shown() const {
    // With nothing chosen the index is -1 and storedType_ is saved again, so a group whose type
    // the list does not offer keeps it. For a new group storedType_ is empty.
    const int type = cmbGrpType.ListIndex();
    return {.ActGrpId = static_cast<long>(kv::Val(lblId.Caption())),
            .ActGrpName = txtGrpName.Text(),
            .ActGrpCode = txtGrpCode.Text(),
            .ActGrpType =
                type >= 0
                    ? std::string(GroupTypes()[static_cast<std::size_t>(cmbGrpType.ItemData(type))].code)
                    : storedType_};
}

void frmActGrpMst::Refuse(GroupFault fault) {
    MsgBox(GroupFaultText(fault), vbInformation, GroupFaultTitle(fault));
    // The focus goes to the box to correct: the type list for a missing type, the name for the
    // other faults.
    if (fault == GroupFault::NoType)
        cmbGrpType.SetFocus();
    else
        txtGrpName.SetFocus();
}

void frmActGrpMst::CmdSave_Click() {
    const AccountGroup g = Shown();
    auto& c = Ctx();
    try {
        // A fault found here, or an error while checking, returns before anything is written and
        // leaves the entries in place.
        if (const GroupFault fault = CheckGroup(c.cnMst, c.intNewId, g); fault != GroupFault::None)
            return Refuse(fault);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Account group master) ", e);
        return;
    }
    try {
        SaveGroup(c.cnMst351, c.intNewId, c.intOldId, g, isNew_, chkPNL.Value() == vbChecked);
    } catch (const GroupRefused& e) {
        // SaveGroup can refuse too, after CheckGroup has passed; the user gets the same kind of
        // answer and keeps the entries.
        Refuse(e.fault());
        return;
    } catch (const db::Error& e) {
        ShowMasterSaveFailure(e, "(Account group master) ", [this] { Reset(); });
        return;
    }
    Reset();
    CmdNew.SetFocus();
}

void frmActGrpMst::CmdEdit_Click() {
    // Ids below kFirstUserAccountId are reserved: editing one warns and goes on, while
    // cmdDel_Click refuses.
    if (kv::Val(lblId.Caption()) < kFirstUserAccountId)
        MsgBox("This is reserved group name, be carefull to modify this.", vbInformation,
               "Informative message");
    EnableEntry(true);
    SetMode(MasterMode::Editing);
    txtGrpName.SetFocus();
}

void frmActGrpMst::CmdSearch_Click() {
    auto& search = Get<frmSrchActGrp>("frmSrchActGrp");
    search.SetTarget(lblId, {&txtGrpName, &txtGrpCode});
    search.Show(vbModal);
    std::optional<AccountGroup> g;
    // The callback fills g, and the fields below are set from it once LoadSearched has returned
    // true.
    if (!LoadSearched(
            lblId, mode_, "(Account group master) ", [this] { Reset(); },
            [&](long id) {
                g = LoadGroup(Ctx().cnMst, id);
                return g.has_value();
            }))
        return;
    txtGrpName.SetText(g->ActGrpName);
    txtGrpCode.SetText(g->ActGrpCode);
    // A type this window does not offer shows as none and is kept unless one is chosen.
    storedType_ = kv::Trim(g->ActGrpType);
    // The list is filled in GroupTypes order, so a position among the types serves as the list
    // index as well.
    cmbGrpType.SetListIndex(GroupTypeIndex(storedType_));
    chkPNL.SetValue(IsTradingGroup(g->ActGrpExt) ? vbChecked : vbUnchecked);
    SetMode(MasterMode::Viewing);
}

void frmActGrpMst::cmdDel_Click() {
    const long grpId = static_cast<long>(kv::Val(lblId.Caption()));
    try {
        // Accounts are looked for before the reserved ids, so a reserved group with accounts gets
        // this message and not the next one.
        if (GroupHasAccounts(Ctx().cnMst, grpId)) {
            MsgBox("There are some accounts under this group, therefore it can not be deleted.",
                   vbInformation, "Validation message");
            return;
        }
        if (grpId < kFirstUserAccountId) {
            MsgBox("Upto 30 are reserved groups names, these can be edited but can not be delete.",
                   vbInformation, "Information");
            return;
        }
        // No is the default button, so pressing Enter without reading does not delete.
        if (MsgBox("Are you sure you want to delete?", vbYesNo + vbQuestion + vbDefaultButton2, "Warning") !=
            vbYes)
            return;
        // The group is read again because someone else may have deleted it while the question was
        // open. In both cases the window is reset below, as the group it shows is gone.
        if (!LoadGroup(Ctx().cnMst, grpId)) {
            MsgBox("Some body else has deleted this record.\nPlease search again.", vbOKOnly);
        } else {
            DeleteGroup(Ctx().cnMst351, grpId);
        }
    } catch (const db::Error& e) {
        ShowSaveFailure("(Account group master) ", e, std::nullopt, kSaveErrorBox);
        return;
    }
    Reset();
    CmdNew.SetFocus();
}
