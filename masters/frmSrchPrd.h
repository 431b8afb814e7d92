/*
 * Declares one search form whose mode, fixed at construction, decides which controls show, how
 * rows are selected and what Ok hands back. The three small classes at the end differ only in the
 * mode they pass. Each search refills the list and current_, and Ok or Cancel then writes the
 * result to the working context.
 */
#pragma once
// The product searches: by name or code (frmSrchPrd), on all fields
// (frmSrchPrdAll: also by classification, extra-field value and supplier), and
// the same with a check box on every row (frmSrchMultiPrd). One window in three
// modes; the choice goes back in lngSelPrdId, the ticked rows in strSelPrdIds.
#include <vector>

#include "masters/ProductSearch.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

class ProductSearchWindow : public ui::Form {
public:
    enum class Mode { One, All, Multi };

    // Columns of the extra-field grid.
    enum { colSr, colField, colValue, colFldId, colValid };

    KV_CONTROL(ui::ControlArray<ui::OptionButton>, optPrdSel, 2);
    KV_CONTROL(ui::TextBox, txtPrdName);
    KV_CONTROL(ui::TextBox, txtPrdCode);
    KV_CONTROL(ui::Frame, fr1, "Product Parts");
    KV_CONTROL(ui::ComboBox, cmbPrd1);
    KV_CONTROL(ui::ComboBox, cmbPrd2);
    KV_CONTROL(ui::ComboBox, cmbPrd3);
    KV_CONTROL(ui::ComboBox, cmbPrd4);
    KV_CONTROL(ui::ComboBox, cmbPrd5);
    KV_CONTROL(ui::CommandButton, cmdShow1, "Show");
    KV_CONTROL(ui::Frame, fr2, "Extra Filelds");
    KV_CONTROL(ui::FlexGrid, Fg);
    // The editor that SetUpGrid hands to Fg for typing in its value cells.
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::CommandButton, cmdShow2, "Show");
    KV_CONTROL(ui::Frame, fr3, "Product Source");
    KV_CONTROL(ui::TextBox, txtPrdSrc);
    KV_CONTROL(ui::ComboBox, cmbPrdSrc);
    KV_CONTROL(ui::ListView, lvwPrd);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");
    // Shown in Mode::Multi only.
    KV_CONTROL(ui::CheckBox, ChSelAll, "&Select All");
    // The captions of lbl1 to lbl5 are starting values; LoadCriteria replaces them when captions
    // are stored.
    KV_CONTROL(ui::Label, lbl1, "Unit");
    KV_CONTROL(ui::Label, lbl2, "Type");
    KV_CONTROL(ui::Label, lbl3, "Min Level");
    KV_CONTROL(ui::Label, lbl4, "Record");
    KV_CONTROL(ui::Label, lbl5, "Max Level");
    KV_CONTROL(ui::Label, lblSrcCode, "Code");
    KV_CONTROL(ui::Label, lblSrcName, "Name");
    KV_CONTROL(ui::Label, Label1);

    ui::ComboBox& cmbPrd(int part);  // 1 to 5
    ui::Label& lbl(int part);
    // The product "&Ok" hands back in the all-fields searches.
    long CurrentProduct() const { return current_; }

protected:
    // Protected, so the window is opened through one of the three classes below, which settle the
    // mode.
    explicit ProductSearchWindow(Mode mode);
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void SetLayoutOfMode();
    void SetUpGrid();
    void LoadCriteria();
    void ChooseKind(int index);
    void NameBox_Validate(ui::TextBox& box, masters::SearchField field, bool& Cancel);
    void Class_Validate(int part, bool& Cancel);
    void EnableClassShow();
    void cmdShow1_Click();
    void cmdShow2_Click();
    void Supplier_Validate(bool byCode, bool& Cancel);
    void Grid_KeyPress(int& KeyAscii);
    // Each search ends here; with keepSorting false the order set on a heading is dropped.
    void ShowRows(const std::vector<masters::ProductRow>& rows, bool keepSorting);
    long HighlightedId() const;
    void TakeHighlighted();
    void cmdOk_Click();
    void Dismiss();

    Mode mode_;
    // Shared by the name and code boxes, which both hand it to the key filter.
    bool emptyBox_ = true;
    // Set at the first activation, so that later ones leave the focus alone.
    bool activated_ = false;
    // Id of the row last highlighted, 0 while the list is empty. Ticking a row does not by itself
    // set it.
    long current_ = 0;
    // fields_[i] is shown in row i + 1 of Fg.
    std::vector<masters::ExtraField> fields_;
};

class frmSrchPrd : public ProductSearchWindow {
public:
    frmSrchPrd() : ProductSearchWindow(Mode::One) {}
};

class frmSrchPrdAll : public ProductSearchWindow {
public:
    frmSrchPrdAll() : ProductSearchWindow(Mode::All) {}
};

class frmSrchMultiPrd : public ProductSearchWindow {
public:
    frmSrchMultiPrd() : ProductSearchWindow(Mode::Multi) {}
};
