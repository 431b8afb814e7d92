/*
 * Declares a form whose state is split in two: the controls hold what is on screen, and the
 * private fields hold ids and remembered values beside them. The product tree reaches it through
 * ui::Form, to show it modally, and through ProductEntryWindow, to fill it before it is shown for
 * an edit. The five classification boxes can be reached by number through an array of pointers to
 * controls that the form itself owns.
 */
#pragma once
// The product entry window, opened modally by the product tree: adds a
// product (the tree's blnAdd) or changes product intId, with its
// classifications, extra-field values and suppliers. After a save it stays
// open, emptied, to add the next product.
#include <array>
#include <optional>
#include <string>

#include "masters/FrmProductMaster.h"
#include "masters/ProductEntry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

// The second base is what FrmProductMaster::CmdpEdit_Click looks for with a dynamic_cast before it
// calls TxtDisplay. Without that base the cast gives null, and the window would open for an edit
// without being filled by the tree.
class FrmProductAddMaster : public ui::Form, public ProductEntryWindow {
public:
    FrmProductAddMaster();

    // Loads the window, then the product named by the tree's selected node.
    void TxtDisplay() override;

    // Columns of the two grids.
    static constexpr int fgName = 1, fgValue = 2, fgFldId = 3, fgKind = 4;
    // The two sets of column numbers overlap, so 2 is both fgValue and srcCode: a constant has a
    // meaning only together with its own grid. Column 0 has no name in either set.
    static constexpr int srcDate = 1, srcCode = 2, srcName = 3, srcSuppl = 4, srcActId = 5;

    KV_CONTROL(ui::Label, lblMGroup, "Main Group");
    KV_CONTROL(ui::ComboBox, cboMGroup);
    KV_CONTROL(ui::Label, lblGroup, "Sub Group");
    KV_CONTROL(ui::ComboBox, CboGroup);
    KV_CONTROL(ui::Label, lbl1, "Unit");
    KV_CONTROL(ui::ComboBox, cmbPrd1);
    KV_CONTROL(ui::Label, lbl2, "Type");
    KV_CONTROL(ui::ComboBox, cmbPrd2);
    KV_CONTROL(ui::Label, lbl3, "Min Level");
    KV_CONTROL(ui::ComboBox, cmbPrd3);
    KV_CONTROL(ui::Label, lbl4, "Record");
    KV_CONTROL(ui::ComboBox, cmbPrd4);
    KV_CONTROL(ui::Label, lbl5, "Max Level");
    KV_CONTROL(ui::ComboBox, cmbPrd5);
    KV_CONTROL(ui::Label, lblName, "Name");
    KV_CONTROL(ui::TextBox, TxtName);
    KV_CONTROL(ui::Label, lblCode, "Code");
    KV_CONTROL(ui::TextBox, txtCode);
    KV_CONTROL(ui::Label, lblType, "Type");
    KV_CONTROL(ui::ComboBox, CboType);
    KV_CONTROL(ui::Label, lblUnit, "Unit");
    KV_CONTROL(ui::ComboBox, CboUnit);
    KV_CONTROL(ui::Label, lblUnit2, "Unit");
    KV_CONTROL(ui::ComboBox, cmbUnit2);
    KV_CONTROL(ui::Label, lblConv, "Conversion  ");
    KV_CONTROL(ui::TextBox, txtConv);
    KV_CONTROL(ui::Label, lblMinLvl, "Min Level");
    KV_CONTROL(ui::TextBox, TxtMinLvl);
    KV_CONTROL(ui::Label, lblMaxLvl, "Max Level");
    KV_CONTROL(ui::TextBox, txtMaxLvl);
    KV_CONTROL(ui::Label, lblRecord, "Reorder Qty");
    KV_CONTROL(ui::TextBox, TxtRecord);
    KV_CONTROL(ui::Label, lblSpec, "Specifications");
    KV_CONTROL(ui::TextBox, txtSpec);
    KV_CONTROL(ui::Label, lblTrfCls, "Teriff Heading No");
    KV_CONTROL(ui::TextBox, TxtTrfCls);
    KV_CONTROL(ui::Label, lblChptHd, "Chapter Heading");
    KV_CONTROL(ui::TextBox, TxtChptHd);
    KV_CONTROL(ui::Label, lblPrdType, "Product Type");
    KV_CONTROL(ui::ComboBox, CmbPrdType);
    KV_CONTROL(ui::Label, lblDecimalQty, "Decimal Places Qty");
    KV_CONTROL(ui::TextBox, txtDecimalQty);
    KV_CONTROL(ui::Label, lblDecimalRate, "Decimal PlacesRate");
    KV_CONTROL(ui::TextBox, txtDecimalRate);
    // The ampersand marks the access key, here Alt+N, so a new caption must not reuse a letter
    // taken by another control of the window.
    KV_CONTROL(ui::CheckBox, ChEnbCtrl, "Enable &Number Control");
    KV_CONTROL(ui::Label, lblFg, "Extra Fields");
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::Label, lblSource, "Source/Supplier Of Product :");
    KV_CONTROL(ui::FlexGrid, fgSource);
    KV_CONTROL(ui::ComboBox, cmbVal);
    KV_CONTROL(ui::TextBox, txtSGrid);
    KV_CONTROL(ui::ComboBox, cmbAct);
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

    // Boxes are numbered from 1 to 5, so ClassBox(1) reads index 0 and ClassBox(5) index 4. For 0
    // the cast turns -1 into a huge index, and at() throws std::out_of_range. Only the index is
    // checked: the entries start as null pointers and must be set before the first call.
    ui::ComboBox& ClassBox(int n) { return *classBoxes_.at(static_cast<std::size_t>(n - 1)); }
    long TypeIdTaken() const { return typeId_; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void SetUpGrids();
    void FillLists();
    void ReadOptions();
    void ClearFields();
    void ShowFields(const std::vector<masters::ProductFieldValue>& fields);
    std::vector<masters::ProductFieldValue> GridFields() const;
    void ShowSources(const std::vector<masters::ProductSourceRow>& rows);
    void NumberSources();
    void GenerateCode();
    void FillSubGroups(long mainId);
    void ShowGroupsOf(long subId);
    void GroupsInTabOrder(bool in);

    void ClassBox_Validate(int n, bool& Cancel);
    void RebuildName();
    void Value_KeyPress(int& KeyAscii);
    void Value_Write(int row, const std::string& text);
    void RecomputeWeight();
    void Source_KeyPress(int& KeyAscii);
    void Date_Write(int row, const std::string& text);
    // An empty optional lets the caller say that there is no account, without making up a blank
    // row.
    void Account_Write(int row, const std::optional<masters::ProductSourceRow>& account);
    bool SourceRowFails(int row);
    void cboMGroup_Validate(bool& Cancel);
    void CboGroup_Validate();
    void CmbPrdType_Validate(bool& Cancel);

    void CmdSave_Click();
    bool FirstCheck();
    bool SecondCheck();
    void ResetAfterSave();

    // These arrays point at member controls and own nothing, so the pointers are good only as long
    // as this very form object lives.
    std::array<ui::Label*, 5> captions_{};
    std::array<ui::ComboBox*, 5> classBoxes_{};
    std::array<long, 5> classIds_{};
    long subId_ = 0, mainId_ = 0, editId_ = 0;
    std::string subCode_, mainShown_, subShown_;
    long typeId_ = 0, otherTypeId_ = 0;
    bool hadNumberControl_ = false;
    int lastSourceRow_ = 1;
    // Test it before reading, because dereferencing an empty optional is undefined.
    std::optional<masters::ProductSourceRow> found_;  // the account a code or name check found
};
