/*
 * Runs two entry windows, one for main product groups and one for the product groups under them,
 * each used both to add and to edit. For an edit, TxtNameChange or TxtDisplay must fill the boxes
 * before the window loads, because Form_Load then leaves them alone; for a new group Form_Load
 * empties them and proposes the next code. Save gathers the boxes into a ProductGroup, has it
 * checked, writes it and only then sets saved and unloads. A fault or a database error keeps the
 * window open with what was typed.
 */
#include "masters/FrmMGroupAddMaster.h"

#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace masters;

using namespace ui;

namespace {

constexpr const char* kGroupAddValidation = "Validation message";

void KeysOfEntry(Form& f, int& KeyAscii) {
    // The active control is tested for null before its kind is read. The apostrophe is dropped in
    // text boxes only.
    if (KeyAscii == '\'' && f.ActiveControl() && f.ActiveControl()->Kind() == ControlKind::TextBox) {
        KeyAscii = 0;
        return;
    }
    EnterAsTab(f.ActiveControl(), KeyAscii);
}

}  // namespace

FrmMGroupAddMaster::FrmMGroupAddMaster() : Form("FrmMGroupAddMaster") {
    SetCaption("Add/Edit Main Group Master");
    SetKeyPreview(true);
    TxtRemark.SetMultiLine(true);
    SetLayout(layout::Column({layout::Field(lblCode, txtCode), layout::Field(lblName, TxtName),
                              layout::Field(lblRemark, TxtRemark),
                              layout::Buttons({layout::Item(CmdSave), layout::Item(CmdCancel)})}));
    TxtName.GotFocus = [this] { SelectAllText(TxtName); };
    TxtRemark.GotFocus = [this] { SelectAllText(TxtRemark); };
    CmdCancel.SetCausesValidation(false);
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdCancel.Click = [this] {
        // Overwrites a true left by an earlier save.
        saved = false;
        Unload();
    };
}

void FrmMGroupAddMaster::Form_Load() {
    Move(2100, 2000, 5670, 3285);
    TxtName.SetMaxLength(100);
    // The code is not typed: it comes from NextMainCode or from the stored row.
    txtCode.SetLocked(true);
    if (!adding) return;  // TxtNameChange has filled the boxes
    id_ = 0;
    TxtName.SetText("");
    TxtRemark.SetText("");
    try {
        txtCode.SetText(NextMainCode(Ctx().cnMst, Ctx().intNewId));
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Main group) ", e);
    }
}

void FrmMGroupAddMaster::Form_KeyPress(int& KeyAscii) { KeysOfEntry(*this, KeyAscii); }

void FrmMGroupAddMaster::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        // Goes through the button's handler, so Escape also sets saved to false.
        CmdCancel.Click();
    }
}

void FrmMGroupAddMaster::TxtNameChange() {
    // Set from groupId because Save writes to id_ whenever adding is false.
    id_ = groupId;
    try {
        if (const auto g = LoadMainGroup(Ctx().cnMst, id_)) {
            TxtName.SetText(g->name);
            txtCode.SetText(g->code);
            TxtRemark.SetText(g->remark);
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Main group) ", e);
    }
}

void FrmMGroupAddMaster::CmdSave_Click() {
    auto& c = Ctx();
    // Key 0 marks a new group. Name and code are trimmed before both the check and the write, so "
    // Oil " is compared and stored as "Oil"; the remark is kept as typed.
    const ProductGroup g{.id = adding ? 0 : id_,
                         .name = kv::Trim(TxtName.Text()),
                         .code = kv::Trim(txtCode.Text()),
                         .remark = TxtRemark.Text()};
    try {
        switch (CheckMainGroup(c.cnMst, c.intNewId, g)) {
            case PrdGroupFault::NoName:
                MsgBox("Please enter Main Group name", vbInformation, kGroupAddValidation);
                TxtName.SetFocus();
                return;
            case PrdGroupFault::NameTaken:
                MsgBox("This name already exists.", vbInformation, kGroupAddValidation);
                return;
            case PrdGroupFault::CodeTaken:
                MsgBox("This Code already exists.", vbInformation, kGroupAddValidation);
                return;
            // Takes None, and also NoMain, which concerns a choice this window has no box for.
            default:
                break;
        }
        SaveMainGroup(c.cnMst351, c.intNewId, g);
    } catch (const db::Error& e) {
        ShowSaveFailure("(Main group) ", e, std::nullopt, kSaveErrorBox);
        return;
    }
    // Set only after the write has returned, so a refused or failed save never reports true.
    saved = true;
    Unload();
}

frmAddPrdGrp::frmAddPrdGrp() : Form("frmAddPrdGrp") {
    SetCaption("Add/Edit Product Group Master");
    SetKeyPreview(true);
    CboGroup.SetStyle(vbComboDropdownList);
    TxtRemark.SetMultiLine(true);
    SetLayout(layout::Column({layout::Field(lblGroup, CboGroup), layout::Field(lblCode, txtCode),
                              layout::Field(lblName, TxtName), layout::Field(lblRemark, TxtRemark),
                              layout::Buttons({layout::Item(CmdSave), layout::Item(CmdCancel)})}));
    TxtName.GotFocus = [this] { SelectAllText(TxtName); };
    TxtRemark.GotFocus = [this] { SelectAllText(TxtRemark); };
    CboGroup.GotFocus = [this] { CboGroup.SetDroppedDown(true); };
    CboGroup.LostFocus = [this] { CboGroup.SetDroppedDown(false); };
    CmdCancel.SetCausesValidation(false);
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdCancel.Click = [this] {
        saved = false;
        Unload();
    };
}

void frmAddPrdGrp::FillGroups() {
    // Both TxtDisplay and Form_Load call this. In an edit the second call must do nothing, since
    // clearing the list would lose the main group TxtDisplay has selected.
    if (filled_) return;
    // Set before the read, so a failure is told once and not again when Form_Load follows
    // TxtDisplay.
    filled_ = true;
    CboGroup.Clear();
    try {
        for (const TreeRow& m : ReadProductTree(Ctx().cnMst, Ctx().intNewId).mains) {
            CboGroup.AddItem(m.name);
            // The key travels with the item. NewIndex gives the place where the item just added
            // went, which in a sorted list need not be the end.
            CboGroup.SetItemData(CboGroup.NewIndex(), m.id);
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product group) ", e);
    }
}

void frmAddPrdGrp::SelectMain(long mainId) {
    // Deselects first, so a main group that is not in the list leaves nothing selected rather than
    // the previous choice.
    CboGroup.SetListIndex(-1);
    for (int i = 0; i < CboGroup.ListCount(); ++i)
        if (CboGroup.ItemData(i) == mainId) CboGroup.SetListIndex(i);
}

void frmAddPrdGrp::Form_Load() {
    Move(3000, 3000, 5670, 3285);
    txtCode.SetLocked(true);
    // The main group is not the user's to change here: it is the caller's mainId for a new group
    // and the stored one in an edit.
    CboGroup.SetLocked(true);
    FillGroups();
    if (!adding) return;  // TxtDisplay has filled the boxes
    id_ = 0;
    TxtName.SetText("");
    TxtRemark.SetText("");
    SelectMain(mainId);
    try {
        const auto m = LoadMainGroup(Ctx().cnMst, mainId);
        // The main group's trimmed code is what the next sub code is worked out from; if the main
        // group is gone, the code box is left empty.
        txtCode.SetText(m ? NextSubCode(Ctx().cnMst, Ctx().intNewId, kv::Trim(m->code)) : std::string());
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product group) ", e);
    }
}

void frmAddPrdGrp::Form_KeyPress(int& KeyAscii) { KeysOfEntry(*this, KeyAscii); }

void frmAddPrdGrp::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        CmdCancel.Click();
    }
}

void frmAddPrdGrp::TxtDisplay() {
    // Must come before SelectMain, which can only find a main group already in the list.
    FillGroups();
    id_ = groupId;
    try {
        if (const auto g = LoadSubGroup(Ctx().cnMst, id_)) {
            SelectMain(g->mainId);
            TxtName.SetText(g->name);
            txtCode.SetText(g->code);
            TxtRemark.SetText(g->remark);
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product group) ", e);
    }
}

void frmAddPrdGrp::CmdSave_Click() {
    auto& c = Ctx();
    const int item = CboGroup.ListIndex();
    // With nothing selected the index is -1; mainId then becomes 0 and no item data is read.
    const ProductGroup g{.id = adding ? 0 : id_,
                         .mainId = item >= 0 ? CboGroup.ItemData(item) : 0,
                         .name = kv::Trim(TxtName.Text()),
                         .code = kv::Trim(txtCode.Text()),
                         .remark = TxtRemark.Text()};
    try {
        // Each fault returns before the write, with the focus on the box concerned. There is no
        // default, so a compiler can warn when PrdGroupFault gains a value that is not handled
        // here.
        switch (CheckSubGroup(c.cnMst, c.intNewId, g)) {
            case PrdGroupFault::NoName:
                MsgBox("Please enter Product Group name", vbInformation, kGroupAddValidation);
                TxtName.SetFocus();
                return;
            case PrdGroupFault::NameTaken:
                MsgBox("This name already exists.", vbInformation, kGroupAddValidation);
                TxtName.SetFocus();
                return;
            case PrdGroupFault::CodeTaken:
                MsgBox("This code already exists.", vbInformation, kGroupAddValidation);
                txtCode.SetFocus();
                return;
            case PrdGroupFault::NoMain:
                MsgBox("Please select group.", vbInformation, kGroupAddValidation);
                CboGroup.SetFocus();
                return;
            case PrdGroupFault::None:
                break;
        }
        SaveSubGroup(c.cnMst351, c.intNewId, g);
    } catch (const db::Error& e) {
        ShowSaveFailure("(Product group) ", e, std::nullopt, kSaveErrorBox);
        return;
    }
    saved = true;
    Unload();
}
