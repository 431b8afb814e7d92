/*
 * Runs the entry window for one product: it fills the lists, takes typed values through per-box
 * checks, and writes a single ProductRecord with SaveProduct. Whether a product is added or edited
 * comes from Hub().blnAdd and Hub().intId; Form_Load prepares a new product, while TxtDisplay
 * loads the window and then lays a stored product over it. Validate handlers turn box texts into
 * ids such as classIds_, typeId_ and subId_, and the save relies on these, so setting a box from
 * code means setting its id too. The two grids hold their own data, including ids in zero-width
 * columns, until CmdSave_Click reads them back. A successful save puts the window into add mode
 * for the next product.
 */
#include "masters/FrmProductAddMaster.h"

#include "masters/MasterData.h"
#include "masters/ProductCategories.h"
#include "masters/ProductGroups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace masters;

using namespace ui;

namespace {

constexpr const char* kCode = "(Product entry) ";
constexpr const char* kPrdAddValidation = "Validation Message";
constexpr const char* kValidationLower = "Validation message";
constexpr const char* kValueTitle = "Validaiton Message";
constexpr long kLightCyan = 0xFFFFC0;  // red 192, green 255, blue 255
// Longest class text, in characters, that the key handler of the five class boxes lets the user
// type.
constexpr int kClassWidth = 40;
// The position in this list plus one is what gets stored: "Finished" sits at index 2 and is saved
// as "3". Reordering the entries would change the meaning of products already saved, and Form_Load
// and ReadOptions pick index 2 as the default.
const char* const kTypes[] = {"Raw", "Semi", "Finished", "Service"};

// The product tree window, which carries the state shared with this one: add or edit mode, the id
// to edit, the selected node, and the flag that reports back.
FrmProductMaster& Hub() { return Get<FrmProductMaster>("FrmProductMaster"); }

// Marks the current cell by colouring it on entry and whitening it on leaving. The handlers keep
// references to the form and the grid, so both must outlive them, and they take the place of
// earlier handlers for the same four events. Header and fixed cells are left alone by the range
// test in paint.
void PaintCurrentCell(Form& form, FlexGrid& grid) {
    const auto paint = [&grid](long color) {
        if (grid.Row() >= grid.FixedRows() && grid.Col() >= grid.FixedCols()) grid.SetCellBackColor(color);
    };
    grid.GotFocus = [paint] { paint(kLightCyan); };
    grid.LostFocus = [paint] { paint(vbWhite); };
    grid.LeaveCell = [paint] { paint(vbWhite); };
    grid.EnterCell = [&form, &grid, paint] {
        // Code also moves the current cell while the focus is elsewhere; without this test such a
        // move would leave a coloured cell in a grid nobody is using.
        if (form.ActiveControl() == &grid) paint(kLightCyan);
    };
}

// Selects the first entry whose item data equals the given id. An id that is not in the list
// leaves the combo with no selection, so the list has to be filled before this is called.
void SelectByData(ComboBox& combo, long data) {
    combo.SetListIndex(-1);
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.ItemData(i) == data) return combo.SetListIndex(i);
}

// Returns 0 when nothing is selected, which is how FirstCheck recognises a missing group.
long SelectedData(const ComboBox& combo) {
    return combo.ListIndex() >= 0 ? combo.ItemData(combo.ListIndex()) : 0;
}

// Enter and Backspace have to count as number keys, because the handler that uses this zeroes
// whatever is refused here.
bool IsNumberKey(int k) { return (k >= '.' && k <= '9') || k == vbKeyBack || k == vbKeyReturn; }

}  // namespace

// Wires the controls once; the data arrives later, in Form_Load and TxtDisplay. Each handler
// captures this or a control that is a member of the form, so none of them may be called after the
// form is gone.
FrmProductAddMaster::FrmProductAddMaster() : Form("FrmProductAddMaster") {
    SetCaption("Add/Edit Product Add Master");
    SetKeyPreview(true);
    captions_ = {&lbl1, &lbl2, &lbl3, &lbl4, &lbl5};
    // Must stay in the same order as captions_: index i in both arrays, and in classIds_, belongs
    // to class number i + 1.
    classBoxes_ = {&cmbPrd1, &cmbPrd2, &cmbPrd3, &cmbPrd4, &cmbPrd5};
    for (ComboBox* c : {&cboMGroup, &CboGroup, &CboType, &CboUnit, &cmbUnit2, &CmbPrdType})
        c->SetStyle(vbComboDropdownList);
    SetUpGrids();
    SetLayout(layout::Column({
        layout::Row({layout::Field(lblMGroup, cboMGroup), layout::Field(lblGroup, CboGroup)}),
        layout::Row(
            {layout::Field(lbl1, cmbPrd1), layout::Field(lbl2, cmbPrd2), layout::Field(lbl3, cmbPrd3)}),
        layout::Row({layout::Field(lbl4, cmbPrd4), layout::Field(lbl5, cmbPrd5)}),
        layout::Row({layout::Field(lblName, TxtName), layout::Field(lblCode, txtCode)}),
        layout::Row({layout::Field(lblType, CboType), layout::Field(lblUnit, CboUnit),
                     layout::Field(lblUnit2, cmbUnit2), layout::Field(lblConv, txtConv)}),
        layout::Row({layout::Field(lblMinLvl, TxtMinLvl), layout::Field(lblMaxLvl, txtMaxLvl),
                     layout::Field(lblRecord, TxtRecord)}),
        layout::Field(lblSpec, txtSpec),
        layout::Row({layout::Field(lblTrfCls, TxtTrfCls), layout::Field(lblChptHd, TxtChptHd)}),
        layout::Row({layout::Field(lblPrdType, CmbPrdType), layout::Field(lblDecimalQty, txtDecimalQty),
                     layout::Field(lblDecimalRate, txtDecimalRate), layout::Item(ChEnbCtrl)}),
        layout::Item(lblFg),
        layout::Fill(Fg),
        layout::Item(lblSource),
        layout::Fill(fgSource),
        layout::Buttons({layout::Item(CmdSave), layout::Item(CmdCancel)}),
    }));

    for (int n = 1; n <= 5; ++n) {
        ComboBox& box = ClassBox(n);
        box.GotFocus = [&box] { box.SetDroppedDown(true); };
        box.KeyPress = [&box](int& KeyAscii) {
            if (KeyAscii == '\'') KeyAscii = 0;
            // With 40 characters in the box the next character is swallowed, but Enter and
            // Backspace still pass so the user can leave the box or shorten the text. The count is
            // taken in characters, not bytes.
            if (KeyAscii != vbKeyReturn && KeyAscii != vbKeyBack &&
                kv::CharCount(box.Text()) >= static_cast<std::size_t>(kClassWidth))
                KeyAscii = 0;
        };
        box.Validate = [this, n](bool& Cancel) { ClassBox_Validate(n, Cancel); };
    }
    for (TextBox* t : {&TxtName, &txtCode, &TxtTrfCls, &TxtChptHd}) {
        t->KeyPress = [](int& KeyAscii) {
            if (KeyAscii == '\'') KeyAscii = 0;
        };
    }
    for (TextBox* t : {&txtConv, &TxtMinLvl, &txtMaxLvl, &TxtRecord, &txtDecimalQty, &txtDecimalRate})
        t->KeyPress = [](int& KeyAscii) {
            if (!IsNumberKey(KeyAscii)) KeyAscii = 0;
        };
    // Once the name is reached the groups are settled: Tab passes them by until one is visited again.
    for (ComboBox* g : {&cboMGroup, &CboGroup})
        g->GotFocus = [this, g] {
            GroupsInTabOrder(true);
            g->SetDroppedDown(true);
        };
    for (TextBox* t : {&TxtName, &txtCode, &txtConv, &TxtMinLvl, &txtMaxLvl, &TxtRecord, &txtSpec, &TxtTrfCls,
                       &TxtChptHd, &txtDecimalQty, &txtDecimalRate})
        t->GotFocus = [t] { SelectAllText(*t); };
    for (ComboBox* c : {&CboType, &CboUnit, &cmbUnit2, &CmbPrdType})
        c->GotFocus = [c] { c->SetDroppedDown(true); };
    // Has to come after the loop above, which also gives TxtName a GotFocus handler. This
    // assignment replaces that one, so it repeats the text selection besides taking the groups out
    // of the tab order.
    TxtName.GotFocus = [this] {
        GroupsInTabOrder(false);
        SelectAllText(TxtName);
    };
    CboType.KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    cboMGroup.Validate = [this](bool& Cancel) { cboMGroup_Validate(Cancel); };
    CboGroup.Validate = [this](bool&) { CboGroup_Validate(); };
    CmbPrdType.Validate = [this](bool& Cancel) { CmbPrdType_Validate(Cancel); };
    // Equal levels pass: 5 and 5 is accepted, minimum 5 with maximum 4 keeps the focus here.
    // FirstCheck makes the same comparison at the save, since the minimum can be changed
    // afterwards without a visit to this box.
    txtMaxLvl.Validate = [this](bool& Cancel) {
        if (kv::Val(TxtMinLvl.Text()) <= kv::Val(txtMaxLvl.Text())) return;
        MsgBox("Maximum level can not be less than minimum level.", vbInformation, kPrdAddValidation);
        Cancel = true;
    };
    // Lets Cancel be clicked while the current box holds something its Validate would refuse, such
    // as an empty first class; otherwise the user could not get out of the window.
    CmdCancel.SetCausesValidation(false);
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdCancel.Click = [this] { Unload(); };
}

// Defines both grids and their cell editors. In each, Validate may refuse an entry and Write then
// puts the accepted text in the row, so values that one step finds for the next are passed through
// members such as found_.
void FrmProductAddMaster::SetUpGrids() {
    // The last two columns have no width and are locked: they keep each row's field id and kind,
    // which the value checks and GridFields read back. The column order must match the fg
    // constants used everywhere else to address cells.
    Fg.SetColumns({{.caption = "Sr.", .width = 500},
                   {.caption = "Extra Field", .width = 3500, .locked = true},
                   {.caption = "value",
                    .width = 3500,
                    .editor = CellEditor::Combo,
                    .combo = &cmbVal,
                    .Write = [this](int row, const std::string& text) { Value_Write(row, text); }},
                   {.caption = "PrdFldId", .width = 0, .locked = true},
                   {.caption = "FldValid", .width = 0, .locked = true}});
    Fg.SetFixedCols(1);
    PaintCurrentCell(*this, Fg);
    Fg.KeyPress = [this](int& KeyAscii) { Value_KeyPress(KeyAscii); };
    cmbVal.GotFocus = [this] { cmbVal.SetDroppedDown(true); };
    // An empty value never reaches the grid's check: its refusal is taken here.
    cmbVal.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != vbKeyReturn || !cmbVal.Text().empty()) return;
        if (const char* fault = FieldEnterFault(Fg.TextMatrix(Fg.Row(), fgKind), "")) {
            MsgBox(fault, vbInformation, kValueTitle);
            KeyCode = 0;
        }
    };
    // Refuses a value that does not suit the field's kind before it reaches Value_Write.
    // SecondCheck tests the rows again with FieldSaveFault, since a field that was never visited
    // does not pass through here.
    Fg.Column(fgValue).Validate = [this](int row, std::string& text, bool& Cancel) {
        if (const char* fault = FieldEnterFault(Fg.TextMatrix(row, fgKind), text)) {
            MsgBox(fault, vbInformation, kValueTitle);
            Cancel = true;
        }
    };

    dtpDate.SetFormat(dtpCustom);
    dtpDate.SetCustomFormat("dd/MMM/yyyy");
    dtpDate.SetShowCheckBox(true);
    // Builds the check for the code column (true) or the name column (false). Both leave the
    // account they found in found_, from which the column's Write fills the row, so a row can be
    // completed from either side.
    const auto account = [this](bool byCode) {
        return [this, byCode](int, std::string& text, bool& Cancel) {
            // Emptied first, so that a failed lookup cannot leave the account of an earlier row to
            // be written into this one.
            found_.reset();
            const std::string fault = byCode ? "Account Code not found." : "Account Name not found.";
            try {
                auto& c = Ctx();
                if (byCode) {
                    // The code is looked up among all accounts first, so the user can tell a code
                    // that does not exist from one that exists but gives no supplier; the second
                    // case ends in the message further down.
                    if (!RowExists(
                            c.cnMst,
                            "Select ActId from ActMst where upper(trim(ActUsrCode1)) = upper(trim(?)) And "
                            "NewId = ?",
                            {text, c.intNewId})) {
                        MsgBox(fault, vbInformation, kPrdAddValidation);
                        Cancel = true;
                        return;
                    }
                    found_ = SupplierByCode(c.cnMst, c.intNewId, text);
                } else {
                    found_ = SupplierByName(c.cnMst, c.intNewId, text);
                }
            } catch (const db::Error& e) {
                ShowLibraryInfoBox(kCode, e);
                Cancel = true;
                return;
            }
            if (!found_) {
                MsgBox("Account Name not found.", vbInformation, kPrdAddValidation);
                Cancel = true;
            }
        };
    };
    fgSource.SetColumns({{.caption = "Sr.", .width = 500},
                         {.caption = "Date",
                          .width = 1500,
                          .editor = CellEditor::Date,
                          .picker = &dtpDate,
                          .Write = [this](int row, const std::string& text) { Date_Write(row, text); }},
                         {.caption = "ActCode",
                          .width = 1200,
                          .editor = CellEditor::Text,
                          .Validate = account(true),
                          .Write =
                              [this](int row, const std::string& text) {
                                  // An empty code writes nothing and moves on to the name column,
                                  // where the account can be chosen by name instead.
                                  if (text.empty()) return fgSource.SetCol(srcName);
                                  Account_Write(row, found_);
                              }},
                         {.caption = "Account Name",
                          .width = 3500,
                          .editor = CellEditor::Combo,
                          .combo = &cmbAct,
                          .Validate = account(false),
                          .Write =
                              [this](int row, const std::string& text) {
                                  // An empty name blanks the whole account of the row, whatever
                                  // found_ holds, and steps on to the supplier code.
                                  Account_Write(row, text.empty() ? std::nullopt : found_);
                                  if (text.empty()) fgSource.SetCol(srcSuppl);
                              }},
                         {.caption = "Supplier Code",
                          .width = 1800,
                          .editor = CellEditor::Text,
                          .next = srcDate,
                          .Write =
                              [this](int row, const std::string& text) {
                                  fgSource.SetTextMatrix(row, srcSuppl, text);
                                  if (text.empty()) fgSource.SetCol(srcDate);
                              }},
                         {.caption = "ActId", .width = 0, .locked = true}},
                        &txtSGrid);
    fgSource.SetFixedCols(1);
    PaintCurrentCell(*this, fgSource);
    fgSource.KeyPress = [this](int& KeyAscii) { Source_KeyPress(KeyAscii); };
    cmbAct.GotFocus = [this] { cmbAct.SetDroppedDown(true); };
    // A row with a date names its party before it is left.
    fgSource.RowColChange = [this] {
        // The event also comes for moves within a row, so lastSourceRow_ remembers the row being
        // left and the check runs just when the row changes. The test against Rows() covers a row
        // that has been removed in the meantime.
        const int left = lastSourceRow_;
        if (fgSource.Row() == left) return;
        lastSourceRow_ = fgSource.Row();
        if (left < fgSource.Rows() && SourceRowFails(left)) {
            MsgBox("Enter Account Name.", vbInformation, kValidationLower);
            // Put back before SetRow: if that call raises this event again, the row equals
            // lastSourceRow_ and the handler returns at once instead of repeating the message.
            lastSourceRow_ = left;
            fgSource.SetRow(left);
        }
    };
    // Leaving the grid changes no row, so the current row needs its own check here.
    fgSource.Validate = [this](bool& Cancel) {
        if (!SourceRowFails(fgSource.Row())) return;
        MsgBox("Enter Account Name.", vbInformation, kValidationLower);
        Cancel = true;
    };
}

// True for a data row that has a date but no account id. Row 0 is the header, and a row without a
// date passes, which lets the blank entry row at the bottom be left freely. The id is tested
// rather than the name, because the id is what gets saved.
bool FrmProductAddMaster::SourceRowFails(int row) {
    return row >= 1 && row < fgSource.Rows() && !fgSource.TextMatrix(row, srcDate).empty() &&
           kv::Val(fgSource.TextMatrix(row, srcActId)) == 0;
}

// Prepares the window for both modes and then stops early for an edit, whose values TxtDisplay
// supplies. The lists are filled first because the later selections search them.
void FrmProductAddMaster::Form_Load() {
    Move(500, 500, 11370, 8325);
    txtCode.SetLocked(true);
    dtpDate.SetValue(kv::Date::Today());
    CboType.Clear();
    for (const char* t : kTypes) CboType.AddItem(t);
    CboType.SetListIndex(2);
    TxtName.SetMaxLength(200);
    txtCode.SetMaxLength(20);
    for (TextBox* t : {&TxtMinLvl, &txtMaxLvl, &TxtRecord}) t->SetMaxLength(20);
    TxtTrfCls.SetMaxLength(25);
    TxtChptHd.SetMaxLength(25);
    txtDecimalQty.SetMaxLength(1);
    txtDecimalRate.SetMaxLength(1);
    txtDecimalQty.SetText("0");
    txtDecimalRate.SetText("0");
    FillLists();
    ReadOptions();
    // Cleared on each load, so the opener does not see the result of an earlier visit.
    Hub().blnAddOk = false;
    if (!Hub().blnAdd) return;
    // Blanks the type, the unit, the code and typeId_, so the defaults set further down have to
    // come after it; this is also why ReadOptions runs a second time.
    ClearFields();
    SelectByData(CmbPrdType, otherTypeId_);
    // The type the box shows is the type taken, without a visit to the box.
    typeId_ = otherTypeId_;
    ReadOptions();
    GenerateCode();
    try {
        // A new product has no values of its own, so its extra fields come from the company's
        // field list; an edit shows the fields stored with the product.
        ShowFields(CompanyFields(Ctx().cnMst, Ctx().intNewId));
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
    }
}

// Fills each list of the window under one try: a database error is shown once and the lists after
// that point stay as they were.
void FrmProductAddMaster::FillLists() {
    auto& c = Ctx();
    try {
        cboMGroup.Clear();
        db::Recordset rs;
        rs.Open(c.cnMst,
                "Select PrdGrpMnId, PrdGrpMnName from PrdGrpMn where NewId = ? order by PrdGrpMnName",
                {c.intNewId});
        for (; !rs.Eof(); rs.MoveNext())
            AddComboItem(cboMGroup, rs[1].ToString(), static_cast<long>(rs[0].ToDouble()));
        // The tree's node: a sub group, or a product under its sub group.
        Node* n = Hub().TView1.SelectedItem();
        // A product node steps up to its parent, so that a new product starts in the same sub
        // group as the one selected in the tree. Nodes of other kinds leave the groups unset.
        if (n && NodeKind(n->Key()) == "P") n = n->Parent();
        if (n && NodeKind(n->Key()) == "S") ShowGroupsOf(NodeId(n->Key()));

        for (ComboBox* u : {&CboUnit, &cmbUnit2}) {
            u->Clear();
            db::Recordset units;
            units.Open(c.cnMst, "select UnitId, UnitName from UnitMst order by UnitId");
            for (; !units.Eof(); units.MoveNext())
                AddComboItem(*u, units[1].ToString(), static_cast<long>(units[0].ToDouble()));
            u->SetListIndex(u->ListCount() > 0 ? 0 : -1);
        }
        cmbAct.Clear();
        for (const std::string& name : SupplierNames(c.cnMst, c.intNewId)) cmbAct.AddItem(name);

        db::Recordset cap;
        cap.Open(c.cnMst,
                 "Select Cap1, Cap2, Cap3, Cap4, Cap5 from PrdCaption where NewId = ? order by PrdCapId",
                 {c.intNewId});
        // The first caption row names all five classes at once, one column each; with no row the
        // labels keep their present captions. Class values are asked for by number from 1, hence i
        // + 1.
        for (int i = 0; i < 5; ++i) {
            if (!cap.Eof()) captions_[i]->SetCaption(cap[i].ToString());
            ComboBox& box = *classBoxes_[i];
            box.Clear();
            for (const ListValue& v : ClassValues(c.cnMst, c.intNewId, i + 1)) box.AddItem(v.name);
        }
        CmbPrdType.Clear();
        db::Recordset types;
        types.Open(c.cnDatSet, "Select PrdTypeId, PrdTypeName from PrdType order by PrdType");
        for (; !types.Eof(); types.MoveNext()) {
            const long id = static_cast<long>(types[0].ToDouble());
            AddComboItem(CmbPrdType, types[1].ToString(), id);
            // The id of the type named "Other", in any letter case, is kept as the starting type
            // of a new product.
            if (kv::IEquals(kv::Trim(types[1].ToString()), "Other")) otherTypeId_ = id;
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
    }
}

// Shows a sub group together with its main group. An unknown id returns before anything is
// changed. Database errors are passed to the caller, and both callers handle them.
void FrmProductAddMaster::ShowGroupsOf(long subId) {
    auto& c = Ctx();
    db::Recordset rs;
    rs.Open(c.cnMst, "Select PrdGrpMnId, PrdGrpCode from PrdGrpMst where PrdGrpId = ?", {subId});
    if (rs.Eof()) return;
    subId_ = subId;
    mainId_ = static_cast<long>(rs[0].ToDouble());
    subCode_ = kv::Trim(rs[1].ToString());
    SelectByData(cboMGroup, mainId_);
    // Has to stand between the two selections: the sub group can be selected only after the list
    // of its main group is loaded.
    FillSubGroups(mainId_);
    SelectByData(CboGroup, subId_);
    // The texts now on show are remembered so that the group checks can tell a real change from a
    // mere visit, and do not refill the list or take a new code for nothing.
    mainShown_ = cboMGroup.Text();
    subShown_ = CboGroup.Text();
}

// Replaces the sub group list with those of one main group, by name. Choosing an entry is left to
// the caller.
void FrmProductAddMaster::FillSubGroups(long mainId) {
    auto& c = Ctx();
    CboGroup.Clear();
    db::Recordset rs;
    rs.Open(
        c.cnMst,
        "select PrdGrpId, PrdGrpName from PrdGrpMst where PrdGrpMnId = ? And NewId = ? order by PrdGrpName",
        {mainId, c.intNewId});
    for (; !rs.Eof(); rs.MoveNext())
        AddComboItem(CboGroup, rs[1].ToString(), static_cast<long>(rs[0].ToDouble()));
}

// Applies the company's settings and the default type and unit. It overwrites what the type, unit
// and control boxes show, so a stored product must be displayed after it, not before.
void FrmProductAddMaster::ReadOptions() {
    auto& c = Ctx();
    const std::string res =
        GetFieldValue(c.cnSys, "Select NewRes1 from NewMst where NewId = ?", {c.intNewId}).ToString();
    // The setting is read by position: a first character '0' opens the code box, and a second
    // character '1' ticks the control box. "01" gives an open box and a tick, "1" a locked box and
    // no tick, and an empty setting a locked box and no tick.
    txtCode.SetLocked(res.empty() || res[0] != '0');
    ChEnbCtrl.SetValue(res.size() > 1 && res[1] == '1' ? vbChecked : vbUnchecked);
    CboType.SetListIndex(2);
    CboUnit.SetListIndex(CboUnit.ListCount() > 0 ? 0 : -1);
}

// Empties the product's own entries and the ids behind them. The groups and subCode_ are kept on
// purpose of the next entry, which continues in the same sub group; the extra field grid is also
// untouched, and callers refill it with ShowFields.
void FrmProductAddMaster::ClearFields() {
    for (TextBox* t :
         {&TxtName, &txtSpec, &txtCode, &txtMaxLvl, &TxtMinLvl, &TxtRecord, &TxtTrfCls, &TxtChptHd})
        t->SetText("");
    for (TextBox* t : {&txtDecimalQty, &txtDecimalRate, &txtConv}) t->SetText("0");
    for (ComboBox* c : {&CboUnit, &CboType, &CmbPrdType, &cmbUnit2}) c->SetListIndex(-1);
    for (ComboBox* box : classBoxes_) box->SetText("");
    classIds_ = {};
    cmbVal.SetText("");
    txtSGrid.SetText("");
    cmbAct.SetText("");
    typeId_ = 0;
    editId_ = 0;
    hadNumberControl_ = false;
    // An empty list still leaves one blank row for the first supplier.
    ShowSources({});
}

// Row 0 is the header, so field i goes to row i + 1 and three fields make four rows. The id and
// kind are stored beside the value because GridFields later rebuilds the list from the grid alone.
void FrmProductAddMaster::ShowFields(const std::vector<ProductFieldValue>& fields) {
    Fg.SetRows(static_cast<int>(fields.size()) + 1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        Fg.SetTextMatrix(r, 0, std::to_string(r));
        Fg.SetTextMatrix(r, fgName, fields[i].name);
        Fg.SetTextMatrix(r, fgValue, fields[i].value);
        Fg.SetTextMatrix(r, fgFldId, std::to_string(fields[i].fieldId));
        Fg.SetTextMatrix(r, fgKind, fields[i].kind);
    }
}

// The reverse of ShowFields, in the same order: element i comes from row i + 1, which
// RecomputeWeight uses to write back to the right row.
std::vector<ProductFieldValue> FrmProductAddMaster::GridFields() const {
    std::vector<ProductFieldValue> fields;
    for (int r = 1; r < Fg.Rows(); ++r)
        fields.push_back({.fieldId = static_cast<long>(kv::Val(Fg.TextMatrix(r, fgFldId))),
                          .name = Fg.TextMatrix(r, fgName),
                          .kind = Fg.TextMatrix(r, fgKind),
                          .value = Fg.TextMatrix(r, fgValue)});
    return fields;
}

// Rebuilds the supplier grid and keeps its rule that the last row is a blank one for the next
// entry. Date_Write and both loops of the save depend on that row being there.
void FrmProductAddMaster::ShowSources(const std::vector<ProductSourceRow>& rows) {
    // An editor still open belongs to the old rows and must be closed before they are replaced.
    fgSource.CancelEdit();
    // Header, data rows and one blank row: three suppliers make five rows. The last row is then
    // cleared cell by cell, because it may have held data before.
    fgSource.SetRows(static_cast<int>(rows.size()) + 2);
    for (int col = 1; col < fgSource.Cols(); ++col) fgSource.SetTextMatrix(fgSource.Rows() - 1, col, "");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        fgSource.SetTextMatrix(r, srcDate, rows[i].date.Format("dd/mmm/yyyy"));
        fgSource.SetTextMatrix(r, srcCode, rows[i].actCode);
        fgSource.SetTextMatrix(r, srcName, rows[i].actName);
        fgSource.SetTextMatrix(r, srcSuppl, rows[i].supplCode);
        fgSource.SetTextMatrix(r, srcActId, std::to_string(rows[i].actId));
    }
    NumberSources();
    // Brought in line with the new rows, so the next row change does not check a row number from
    // the previous list.
    lastSourceRow_ = fgSource.Row();
}

void FrmProductAddMaster::NumberSources() {
    for (int r = 1; r < fgSource.Rows(); ++r) fgSource.SetTextMatrix(r, 0, std::to_string(r));
}

// Offers the next code for the current sub group, or an empty one while no sub group code is
// known. It replaces whatever the code box holds, and FirstCheck still tests the result against
// existing codes at the save.
void FrmProductAddMaster::GenerateCode() {
    try {
        txtCode.SetText(subCode_.empty() ? std::string()
                                         : NextProductCode(Ctx().cnMst, Ctx().intNewId, subCode_));
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
    }
}

void FrmProductAddMaster::GroupsInTabOrder(bool in) {
    cboMGroup.SetTabStop(in);
    CboGroup.SetTabStop(in);
}

// Shows the product Hub().intId for editing. It expects the hub to be in edit mode already, since
// Form_Load would otherwise set up a new product.
void FrmProductAddMaster::TxtDisplay() {
    // The lists must be loaded before the selections below can find their ids in them.
    Load();
    GroupsInTabOrder(false);
    auto& c = Ctx();
    const long id = Hub().intId;
    std::optional<ProductRecord> p;
    try {
        p = LoadProduct(c.cnMst, c.intNewId, id);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
        return;
    }
    if (!p) {
        MsgBox("Some body else might have deleted this record.\nPlease search once again", vbInformation);
        return;
    }
    // Set once the product is known to exist; from here on the save updates this id and the
    // duplicate checks leave it out.
    editId_ = id;
    try {
        // Has its own try, so a failure with the groups still lets the rest of the product be
        // shown.
        ShowGroupsOf(p->subGroupId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
    }
    SelectByData(CboUnit, p->unitId);
    SelectByData(cmbUnit2, p->unit2Id);
    txtConv.SetText(PlainNumber(p->unitConv));
    TxtName.SetText(p->name);
    txtSpec.SetText(p->spec);
    txtCode.SetText(p->code);
    txtMaxLvl.SetText(PlainNumber(p->maxLevel));
    TxtMinLvl.SetText(PlainNumber(p->minLevel));
    TxtRecord.SetText(PlainNumber(p->reorder));
    TxtTrfCls.SetText(p->tariff);
    TxtChptHd.SetText(p->chapter);
    SelectByData(CmbPrdType, p->productTypeId);
    // Setting the box from code does not run its Validate, so the id is taken from the record as
    // well.
    typeId_ = p->productTypeId;
    txtDecimalQty.SetText(std::to_string(p->qtyDecimals));
    txtDecimalRate.SetText(std::to_string(p->rateDecimals));
    // Stored types count from 1 and the list from 0: "3" selects index 2, "Finished". A value
    // outside 1 to 4 selects nothing.
    const int type = static_cast<int>(kv::Val(p->prdType));
    CboType.SetListIndex(type >= 1 && type <= 4 ? type - 1 : -1);
    ChEnbCtrl.SetValue(p->numberControl ? vbChecked : vbUnchecked);
    // Remembers the stored state, because SecondCheck must know whether the tick is being taken
    // away from a product that had it.
    hadNumberControl_ = p->numberControl;
    try {
        for (int i = 0; i < 5; ++i) {
            // The id is kept even if no class value matches it; the box is then blank, but an
            // unchanged class is saved back as it was.
            classIds_[i] = p->classIds[i];
            std::string name;
            for (const ListValue& v : ClassValues(c.cnMst, c.intNewId, i + 1))
                if (v.id == p->classIds[i]) name = v.name;
            classBoxes_[i]->SetText(name);
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
    }
    ShowFields(p->fields);
    ShowSources(p->sources);
}

void FrmProductAddMaster::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FrmProductAddMaster::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// ---- classifications ----

void FrmProductAddMaster::ClassBox_Validate(int n, bool& Cancel) {
    // Turns the text of class box n into an id, offering to add a value the master lacks, and then
    // rebuilds the product name. Here n runs from 1 to 5 while the arrays start at 0, so box 3
    // uses index 2.
    ComboBox& box = ClassBox(n);
    const int i = n - 1;
    auto& c = Ctx();
    if (box.Text().empty()) {
        classIds_[i] = 0;
        // The first class is required and holds the focus; the other four may be empty and are
        // saved as 0.
        if (n == 1) {
            MsgBox("Enter " + lbl1.Caption() + " of the product.", vbInformation, kPrdAddValidation);
            Cancel = true;
        }
        RebuildName();
        return;
    }
    std::optional<ListValue> value;
    try {
        value = FindClassValue(c.cnMst, c.intNewId, n, box.Text());
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
        // The text is left for another try and the name is not rebuilt, since the class could not
        // be settled.
        Cancel = true;
        return;
    }
    // The question is asked just when the lookup found nothing, as the second half of the
    // condition is not evaluated otherwise.
    if (!value && MsgBox(captions_[i]->Caption() + " not found in the master.\nDo you want to add new one?",
                         vbYesNo + vbQuestion) == vbYes) {
        try {
            value = AddClassValue(c.cnMst, c.intNewId, n, box.Text());
            box.AddItem(value->name);
            value->name = box.Text();  // the box keeps the whole text typed
        } catch (const db::Error& e) {
            ShowLibraryInfoBox(kCode, e);
            value.reset();
        }
    }
    // Text and id are set together so they cannot disagree. A refused or failed addition empties
    // the box, and the first class keeps the focus because it may not stay empty.
    if (value) {
        box.SetText(value->name);
        classIds_[i] = value->id;
    } else {
        box.SetText("");
        classIds_[i] = 0;
        if (n == 1) Cancel = true;
    }
    RebuildName();
}

// Composes the name from the five class texts and replaces what is in the name box. A name changed
// by hand therefore lasts until one of the class boxes is validated again.
void FrmProductAddMaster::RebuildName() {
    std::array<std::string, 5> texts;
    for (int i = 0; i < 5; ++i) texts[i] = classBoxes_[i]->Text();
    TxtName.SetText(ProductNameOf(texts));
}

// ---- extra fields ----

void FrmProductAddMaster::Value_KeyPress(int& KeyAscii) {
    // Acts on the key that would open the editor of a value cell; once the editor is open, its
    // keys are not handled here.
    if (Fg.Col() != fgValue || Fg.OpenEditor()) return;
    if (KeyAscii == vbKeyReturn) return;
    const std::string kind = Fg.TextMatrix(Fg.Row(), fgKind);
    // A field of a kind that cannot be edited swallows the key, so typing does not start an entry.
    if (!FieldKindEditable(kind)) {
        KeyAscii = 0;
        return;
    }
    // The column and its combo serve every row, but each row may be of another kind. Both are
    // therefore set for the current row before editing: signed numbers for kind "4", unsigned for
    // "2" and "3", text for the rest, with that field's own allowed values in the list.
    Fg.Column(fgValue).keys = kind == "4"                  ? CellKeys::SignedNumber
                              : kind == "2" || kind == "3" ? CellKeys::Number
                                                           : CellKeys::Text;
    cmbVal.Clear();
    try {
        for (const std::string& v :
             AllowedValues(Ctx().cnMst, static_cast<long>(kv::Val(Fg.TextMatrix(Fg.Row(), fgFldId)))))
            cmbVal.AddItem(v);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
    }
}

void FrmProductAddMaster::Value_Write(int row, const std::string& text) {
    if (text.empty()) {
        Fg.SetTextMatrix(row, fgValue, "");
        return;
    }
    const long fieldId = static_cast<long>(kv::Val(Fg.TextMatrix(row, fgFldId)));
    try {
        // Answering No keeps the value for this product and merely leaves it out of the allowed
        // values, as the cell is written in either case.
        if (!AllowedValueExists(Ctx().cnMst, fieldId, text) &&
            MsgBox("Value for field not found.\nDo you want add new one?", vbYesNo + vbQuestion) == vbYes)
            AddAllowedValue(Ctx().cnMst, fieldId, text);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
    }
    Fg.SetTextMatrix(row, fgValue, text);
    // A weight typed by hand stays as typed; a change to another field may recompute it.
    if (fieldId != kFieldWeight) RecomputeWeight();
}

// Works on a copy of the grid's fields and writes back just the weight cell. When PutWeight
// returns false the grid stays untouched. The result also depends on typeId_, which is why a
// change of product type calls this too.
void FrmProductAddMaster::RecomputeWeight() {
    std::vector<ProductFieldValue> fields = GridFields();
    if (!PutWeight(fields, typeId_)) return;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].fieldId == kFieldWeight) {
            Fg.SetTextMatrix(static_cast<int>(i) + 1, fgValue, fields[i].value);
            return;
        }
}

// ---- suppliers ----

void FrmProductAddMaster::Source_KeyPress(int& KeyAscii) {
    if (fgSource.OpenEditor() || KeyAscii == vbKeyReturn) return;
    const int col = fgSource.Col();
    if (col == srcActId) {
        KeyAscii = 0;
        return;
    }
    // The date comes first, since a dated last row is what makes Date_Write add the next one. The
    // test is a range, so it needs the code, name and supplier columns to stay next to each other.
    if (col >= srcCode && col <= srcSuppl && fgSource.TextMatrix(fgSource.Row(), srcDate).empty()) {
        MsgBox("Please enter the date.", vbInformation, kValidationLower);
        KeyAscii = 0;
    }
}

void FrmProductAddMaster::Date_Write(int row, const std::string& text) {
    if (!text.empty()) {
        fgSource.SetTextMatrix(row, srcDate, text);
        // A new blank row is added when the last row receives its date; changing the date of a row
        // further up adds none.
        if (!fgSource.TextMatrix(fgSource.Rows() - 1, srcDate).empty()) {
            fgSource.SetRows(fgSource.Rows() + 1);
            NumberSources();
        }
        return;
    }
    fgSource.SetTextMatrix(row, srcDate, "");
    // The blank last row has nothing to remove and must remain for the next entry.
    if (row >= fgSource.Rows() - 1) return;
    // A cleared date takes its row out; the rows below move up.
    for (int r = row; r < fgSource.Rows() - 1; ++r)
        for (int col = 1; col < fgSource.Cols(); ++col)
            fgSource.SetTextMatrix(r, col, fgSource.TextMatrix(r + 1, col));
    // With five rows, clearing the date in row 2 copies row 3 to 2 and the blank row 4 to 3, then
    // cuts the count to four. The remembered row is set before the cut, so the row-change handler
    // does not compare with a row that has moved.
    lastSourceRow_ = row;
    fgSource.SetRows(fgSource.Rows() - 1);
    NumberSources();
}

// Writes name, code and id together so that the three cells describe the same account, or blanks
// all three when there is none. The date and the supplier code are left alone.
void FrmProductAddMaster::Account_Write(int row, const std::optional<ProductSourceRow>& account) {
    fgSource.SetTextMatrix(row, srcName, account ? account->actName : "");
    fgSource.SetTextMatrix(row, srcCode, account ? account->actCode : "");
    fgSource.SetTextMatrix(row, srcActId, account ? std::to_string(account->actId) : "");
}

// ---- groups and type ----

void FrmProductAddMaster::cboMGroup_Validate(bool& Cancel) {
    // In an edit the product keeps its code, so a visit to the main group neither refills the sub
    // groups nor generates a new one.
    if (!Hub().blnAdd) return;
    try {
        // A changed main group brings a new sub group list, with the first one taken. An unchanged
        // one keeps the user's sub group.
        if (cboMGroup.Text() != mainShown_) {
            mainId_ = SelectedData(cboMGroup);
            mainShown_ = cboMGroup.Text();
            FillSubGroups(mainId_);
            // A product has to belong to a sub group, so a main group without any is refused and
            // the ids of the former choice are dropped.
            if (CboGroup.ListCount() == 0) {
                MsgBox("There are no SubGroups under this group.", vbInformation, kPrdAddValidation);
                subId_ = 0;
                subCode_.clear();
                Cancel = true;
                return;
            }
            CboGroup.SetListIndex(0);
            subShown_ = CboGroup.Text();
        }
        subId_ = SelectedData(CboGroup);
        subCode_ = kv::Trim(
            GetFieldValue(Ctx().cnMst, "Select PrdGrpCode from PrdGrpMst where PrdGrpId = ?", {subId_})
                .ToString());
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
    }
    GenerateCode();
}

void FrmProductAddMaster::CboGroup_Validate() {
    // The id follows the box in both modes, but a new code is generated just for a new product
    // whose sub group has changed.
    subId_ = SelectedData(CboGroup);
    if (!Hub().blnAdd || CboGroup.Text() == subShown_) return;
    subShown_ = CboGroup.Text();
    subCode_ =
        kv::Trim(GetFieldValue(Ctx().cnMst, "Select PrdGrpCode from PrdGrpMst where PrdGrpId = ?", {subId_})
                     .ToString());
    GenerateCode();
}

void FrmProductAddMaster::CmbPrdType_Validate(bool& Cancel) {
    // The text is looked up without regard to case or outer spaces. A type that is not found keeps
    // the focus and leaves the former typeId_ in place.
    const db::Value id = GetFieldValue(
        Ctx().cnDatSet, "Select PrdTypeId from PrdType where upper(trim(PrdTypeName)) = upper(trim(?))",
        {CmbPrdType.Text()});
    if (id.IsMissing() || id.ToString().empty()) {
        MsgBox("Product Tpye \"" + CmbPrdType.Text() + "\" not found.");
        Cancel = true;
        return;
    }
    typeId_ = static_cast<long>(id.ToDouble());
    // The weight is calculated from the type as well as the fields, so it has to follow the new
    // typeId_.
    RecomputeWeight();
}

// ---- the save ----

bool FrmProductAddMaster::FirstCheck() {
    auto& c = Ctx();
    // Keeps an edited product from clashing with itself: editing product 12 without renaming it
    // passes, as id 12 is left out. A new product passes 0, leaving no product out.
    const long except = Hub().blnAdd ? 0 : editId_;
    // Shows the message, moves to the box at fault and returns false, so a failed test can end the
    // check in one statement.
    const auto refuse = [](const char* text, Control& box) {
        MsgBox(text, vbInformation, kValidationLower);
        box.SetFocus();
        return false;
    };
    if (kv::Trim(TxtName.Text()).empty()) return refuse("Please enter Product name", TxtName);
    try {
        if (ProductNameTaken(c.cnMst, c.intNewId, TxtName.Text(), except))
            return refuse("This name already exists.", TxtName);
        if (ProductCodeTaken(c.cnMst, c.intNewId, txtCode.Text(), except))
            return refuse("This code already exists.", txtCode);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCode, e);
        return false;
    }
    if (kv::Val(TxtMinLvl.Text()) > kv::Val(txtMaxLvl.Text())) {
        MsgBox("Maximum level can not be less than minimum level.", vbInformation, kPrdAddValidation);
        txtMaxLvl.SetFocus();
        return false;
    }
    // The item data is 0 without a selection, so this also stops a save when the chosen main group
    // has no sub groups.
    if (SelectedData(CboGroup) == 0) return refuse("Please select group.", CboGroup);
    if (CboUnit.ListIndex() < 0) return refuse("Please select Unit.", CboUnit);
    return true;
}

bool FrmProductAddMaster::SecondCheck() {
    // Closes entries still open in either grid, so the checks here and the reading in
    // CmdSave_Click see the same cell contents.
    Fg.CancelEdit();
    fgSource.CancelEdit();
    auto& c = Ctx();
    // The register is searched only when an edit removes the tick from a product that was stored
    // with it. If the search itself fails, the save is refused as well.
    if (!Hub().blnAdd && hadNumberControl_ && ChEnbCtrl.Value() != vbChecked) {
        try {
            if (HasRegisterEntries(c.cnTrn, editId_)) {
                MsgBox("Transactions found for product. Can not remove Product Control.", vbInformation,
                       kPrdAddValidation);
                return false;
            }
        } catch (const db::Error& e) {
            ShowLibraryInfoBox(kCode, e);
            return false;
        }
    }
    // Tests the id and not the text, because the id is what is saved and a text counts once its
    // box has been validated.
    if (classIds_[0] == 0) {
        MsgBox("Please select " + lbl1.Caption() + " of the product.", vbInformation, "Message");
        cmbPrd1.SetFocus();
        return false;
    }
    // ClearFields leaves typeId_ at 0, so a product entered without choosing a type is saved with
    // type 1.
    if (typeId_ == 0) typeId_ = 1;
    // Covers the fields the user never opened. The first fault stops the save with the cursor on
    // the cell concerned.
    for (int r = 1; r < Fg.Rows(); ++r)
        if (const char* fault = FieldSaveFault(Fg.TextMatrix(r, fgKind), Fg.TextMatrix(r, fgValue))) {
            MsgBox(fault, vbInformation, kPrdAddValidation);
            Fg.SetRow(r);
            Fg.SetCol(fgValue);
            Fg.SetFocus();
            return false;
        }
    // Stops before the last row, which is the blank one for the next entry. Every row above it
    // must name an account.
    for (int r = 1; r < fgSource.Rows() - 1; ++r)
        if (kv::Val(fgSource.TextMatrix(r, srcActId)) == 0) {
            MsgBox("Enter Account Name.", vbInformation, "validation Message");
            fgSource.SetRow(r);
            fgSource.SetFocus();
            return false;
        }
    return true;
}

// Checks, gathers the record from boxes, ids and grids, and saves it. Each failure returns with
// the entries still in the window, so the user can correct them and save again.
void FrmProductAddMaster::CmdSave_Click() {
    if (!FirstCheck()) return;
    Hub().blnAddOk = true;
    if (!SecondCheck()) return;
    auto& c = Ctx();
    ProductRecord p;
    // An id of 0 stands for a new product; otherwise the product loaded by TxtDisplay is meant.
    p.id = Hub().blnAdd ? 0 : editId_;
    p.name = TxtName.Text();
    p.spec = txtSpec.Text();
    // List index plus one, the reverse of the selection in TxtDisplay; no selection is saved as an
    // empty text.
    p.prdType = CboType.ListIndex() >= 0 ? std::to_string(CboType.ListIndex() + 1) : std::string();
    p.code = txtCode.Text();
    p.subGroupId = SelectedData(CboGroup);
    p.unitId = SelectedData(CboUnit);
    p.tariff = TxtTrfCls.Text();
    p.minLevel = kv::Val(TxtMinLvl.Text());
    p.maxLevel = kv::Val(txtMaxLvl.Text());
    p.reorder = kv::Val(TxtRecord.Text());
    p.numberControl = ChEnbCtrl.Value() == vbChecked;
    p.chapter = TxtChptHd.Text();
    p.productTypeId = typeId_;
    p.qtyDecimals = static_cast<int>(kv::Val(txtDecimalQty.Text()));
    p.rateDecimals = static_cast<int>(kv::Val(txtDecimalRate.Text()));
    p.classIds = classIds_;
    p.unit2Id = SelectedData(cmbUnit2);
    p.unitConv = kv::Val(txtConv.Text());
    p.fields = GridFields();
    // Leaves out the blank last row, as in SecondCheck. Account names and codes are not passed on,
    // since the account id identifies the party.
    for (int r = 1; r < fgSource.Rows() - 1; ++r)
        p.sources.push_back({.date = CellDate(fgSource.TextMatrix(r, srcDate)).value_or(kv::Date()),
                             .actId = static_cast<long>(kv::Val(fgSource.TextMatrix(r, srcActId))),
                             .supplCode = fgSource.TextMatrix(r, srcSuppl)});
    try {
        SaveProduct(c.cnMst351, c.intNewId, p);
    } catch (const std::exception& e) {
        ShowSaveFailure(kCode, e, std::nullopt, kSaveErrorBox);
        return;
    }
    Hub().blnAddOk = true;
    ResetAfterSave();
}

// Readies the window for another product in the same groups, after an edit as well as after an
// addition.
void FrmProductAddMaster::ResetAfterSave() {
    Hub().blnAdd = true;
    GenerateCode();
    // ClearFields empties the code box, so the new code is held here and put back at the end.
    const std::string code = txtCode.Text();
    ClearFields();
    ReadOptions();
    // The field rows are reused with their ids, names and kinds, and just the values are blanked,
    // so the field list need not be read again.
    std::vector<ProductFieldValue> fields = GridFields();
    for (ProductFieldValue& f : fields) f.value.clear();
    ShowFields(fields);
    dtpDate.SetValue(kv::Date::Today());
    txtCode.SetText(code);
    cmbPrd1.SetFocus();
}
