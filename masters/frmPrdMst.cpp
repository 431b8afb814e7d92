/*
 * Maintains the values of one product part at a time. The chosen combo entry gives the part
 * number, FillList reads that part's values into the list, and LoadItem copies a row into the name
 * box. The box's Tag carries the id being edited: a loaded row puts its id there, New empties it,
 * and Save reads it back. After a save or delete the list is read again from the database, not
 * patched, so the rows follow what is stored.
 */
#include "masters/frmPrdMst.h"

#include "masters/ProductCategories.h"
#include "masters/ProductSearch.h"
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

constexpr const char* kPrdListValidation = "Validation Message";

// Undoes the key FillList builds: "K12" loses its first character and gives 12. The key must not
// be empty, since substr(1) would then throw.
long PrdItemId(const ListItem& item) { return static_cast<long>(kv::Val(item.Key().substr(1))); }

}  // namespace

frmPrdMst::frmPrdMst() : Form("frmPrdMst") {
    SetCaption("Product Category");
    SetKeyPreview(true);
    cmbPrdCat.SetStyle(vbComboDropdownList);
    lvwPrd.SetView(lvwReport);
    lvwPrd.SetHideSelection(false);
    lvwPrd.SetLabelEdit(false);
    txtName.SetMaxLength(40);
    cmdClose.SetCancel(true);
    SetLayout(layout::Column({layout::Field(lblCat, cmbPrdCat), layout::Fill(lvwPrd),
                              layout::Field(lblName, txtName),
                              layout::Buttons({layout::Item(cmdNew), layout::Item(cmdSave),
                                               layout::Item(cmdDelete), layout::Item(cmdClose)})}));
    cmbPrdCat.Click = [this] { FillList(); };
    // Leaving the chooser shows its part; a click into the list then picks
    // from the rows it was shown, not from a fresh copy.
    cmbPrdCat.LostFocus = [this] {
        if (Part() != shownPart_) FillList();
    };
    lvwPrd.ItemClick = [this](ListItem& item) { LoadItem(item); };
    lvwPrd.KeyUp = [this](int& KeyCode, int) {
        // The codes from vbKeyLeft to vbKeyDown run from 37 to 40, which are the four arrow keys;
        // other keys leave the name box alone, so typing in the list does not reload it.
        if (KeyCode < vbKeyLeft || KeyCode > vbKeyDown) return;
        if (const ListItem* item = lvwPrd.SelectedItem()) LoadItem(*item);
    };
    txtName.GotFocus = [this] { SelectAllText(txtName); };
    cmdNew.Click = [this] { cmdNew_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdDelete.Click = [this] { cmdDelete_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

// Fills the part chooser and starts on its first entry. A failed read leaves parts empty and so
// takes the same exit as a company without parts: entry is disabled and the name box and its id
// are cleared.
void frmPrdMst::Form_Load() {
    Move(2500, 50, 6600, 7125);
    std::vector<CategoryPart> parts;
    try {
        parts = CategoryParts(Ctx().cnMst, Ctx().intNewId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product Category) ", e);
    }
    // A captions row with every caption empty names no part either.
    if (parts.empty()) {
        MsgBox("Please defince product parts then proceed.", vbInformation, kPrdListValidation);
        // The list type is spelled out because the pointers are to different control classes, from
        // which a bare braced list could not deduce a common type.
        for (Control* c : std::initializer_list<Control*>{&lvwPrd, &cmdNew, &cmdDelete, &cmdSave, &txtName})
            c->SetEnabled(false);
        txtName.SetText("");
        txtName.SetTag("");
        return;
    }
    for (const CategoryPart& p : parts) AddComboItem(cmbPrdCat, p.caption, p.part);
    // The column has to exist before a part is chosen, because FillList only renames column 1 and
    // never adds it.
    lvwPrd.ColumnHeaders.Add(parts.front().caption, 6000);
    cmbPrdCat.SetListIndex(0);
}

void frmPrdMst::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

// Gives the part number stored as item data, or 0 with nothing chosen. FillList takes 0 as nothing
// to show, so a real part can't be numbered 0.
int frmPrdMst::Part() const {
    const int i = cmbPrdCat.ListIndex();
    return i < 0 ? 0 : static_cast<int>(cmbPrdCat.ItemData(i));
}

// Shows the chosen part from a fresh read and loads its first row. shownPart_ is set before the
// read, so leaving the chooser afterwards does not fill the same part a second time, even if the
// read failed.
void frmPrdMst::FillList() {
    const int part = Part();
    if (part == 0) return;
    shownPart_ = part;
    cmdNew.SetEnabled(true);
    lvwPrd.ListItems.Clear();
    lvwPrd.ColumnHeaders.SetText(1, cmbPrdCat.List(cmbPrdCat.ListIndex()));
    std::vector<ListValue> values;
    try {
        values = ClassValues(Ctx().cnMst, Ctx().intNewId, part);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product Category) ", e);
    }
    // With no values there is nothing to rename or delete, but New stays enabled: it is the way
    // out, as cmdNew_Click turns the name box and Save back on.
    if (values.empty()) {
        for (Control* c : std::initializer_list<Control*>{&lvwPrd, &cmdDelete, &cmdSave, &txtName})
            c->SetEnabled(false);
        txtName.SetText("");
        txtName.SetTag("");
        remembered_.clear();
        return;
    }
    for (const ListValue& v : values) lvwPrd.ListItems.Add(v.name, "K" + std::to_string(v.id));
    lvwPrd.SetEnabled(true);
    cmdDelete.SetEnabled(true);
    // List items count from 1, and the empty case has returned above, so item 1 exists here.
    lvwPrd.SetSelectedItem(&lvwPrd.ListItems(1));
    LoadItem(lvwPrd.ListItems(1));
}

// Makes the row the one being edited: its id goes into the Tag for Save, and its name into
// remembered_ so that a refused rename can be undone.
void frmPrdMst::LoadItem(const ListItem& item) {
    txtName.SetText(item.Text());
    txtName.SetTag(std::to_string(PrdItemId(item)));
    remembered_ = item.Text();
    txtName.SetEnabled(true);
    cmdSave.SetEnabled(true);
    cmdNew.SetEnabled(true);
}

void frmPrdMst::cmdNew_Click() {
    txtName.SetText("");
    // An empty Tag reads as id 0 in cmdSave_Click, which tells a new value from a rename of an
    // existing one.
    txtName.SetTag("");
    txtName.SetEnabled(true);
    txtName.SetFocus();
    cmdNew.SetEnabled(false);
    cmdSave.SetEnabled(true);
}

void frmPrdMst::cmdSave_Click() {
    auto& c = Ctx();
    const int part = Part();
    const long id = static_cast<long>(kv::Val(txtName.Tag()));
    CategoryFault fault = CategoryFault::None;
    try {
        fault = CheckCategoryValue(c.cnMst, c.intNewId, part, id, txtName.Text());
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product Category) ", e);
        return;
    }
    if (fault == CategoryFault::NoName) {
        MsgBox("Enter name of Product.", vbInformation, kPrdListValidation);
        txtName.SetFocus();
        return;
    }
    if (fault == CategoryFault::NameTaken) {
        MsgBox("Product Name already entered.", vbInformation, kPrdListValidation);
        txtName.SetFocus();
        // Puts back the name last loaded from the list. Renaming "Steel" to a "Brass" that is
        // already there, for example, brings "Steel" back.
        txtName.SetText(remembered_);
        return;
    }
    try {
        SaveCategoryValue(c.cnMst, c.intNewId, part, id, txtName.Text());
    } catch (const std::exception& e) {
        ShowSaveFailure("(Product Category) ", e, std::nullopt, LibraryBox("Save Error"));
        return;
    }
    MsgBox("Product Record saved.", vbInformation, kPrdListValidation);
    // Reading again also moves the selection to the first row, whichever value was just saved.
    FillList();
    if (lvwPrd.ListItems.Count() > 1) lvwPrd.SetFocus();
}

// Checks for products using the value before asking, so the user is never asked to confirm a
// delete that would then be refused. If that check itself fails, nothing is deleted.
void frmPrdMst::cmdDelete_Click() {
    const ListItem* item = lvwPrd.SelectedItem();
    if (!item) return;
    const int part = Part();
    const long id = PrdItemId(*item);
    try {
        if (CategoryValueInUse(Ctx().cnMst, part, id)) {
            MsgBox("Can't Delete. Products found for this category.", vbCritical, kPrdListValidation);
            lvwPrd.SetFocus();
            return;
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product Category) ", e);
        return;
    }
    // No is the default button, so a stray Enter keeps the value.
    if (MsgBox("Are you sure to delete \n" + item->Text(), vbQuestion + vbYesNo + vbDefaultButton2) ==
        vbYes) {
        try {
            DeleteCategoryValue(Ctx().cnMst, part, id);
        } catch (const std::exception& e) {
            ShowSaveFailure("(Product Category) ", e, std::nullopt, LibraryBox("Delete Error"));
            return;
        }
        FillList();
    }
    if (lvwPrd.ListItems.Count() >= 2) lvwPrd.SetFocus();
}
