#pragma once
// Chooses, for the open company and year, the entry form that serves each menu
// of the definitions catalogue, with the options of that form.
#include <string>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmFormSetting : public ui::Form {
public:
    frmFormSetting();

    // True while the selected menu has no stored choice.
    bool StrNewFlg = false;

    ui::Label lblFrmSetLst{this, "lblFrmSetLst", "Document Name"};
    ui::ListBox lstFrmSet{this, "lstFrmSet"};
    ui::Label lblFrmSetDesc{this, "lblFrmSetDesc", "Description"};
    ui::TextBox txtFrmSet{this, "txtFrmSet"};
    ui::Label lblFrmSet{this, "lblFrmSet", "Entry Screen"};
    ui::ComboBox cboFrmSet{this, "cboFrmSet"};
    ui::Label lblEntColOpt{this, "lblEntColOpt", "Entry columns options"};
    ui::ComboBox cboEntColOpt{this, "cboEntColOpt"};
    ui::Label lblDiscOpt{this, "lblDiscOpt", "Discount optios"};
    ui::ComboBox cboDiscOpt{this, "cboDiscOpt"};
    ui::Label lblTaxOpt{this, "lblTaxOpt", "Tax position"};
    ui::ComboBox cboTaxOpt{this, "cboTaxOpt"};
    ui::Label lblTaxWhat{this, "lblTaxWhat", "Tax on what?"};
    ui::ComboBox cboTaxWhat{this, "cboTaxWhat"};
    ui::CheckBox chkFreeQty{this, "chkFreeQty", "Free Qty column required"};
    ui::CheckBox chkRateProtect{this, "chkRateProtect", "Rate && remarks protection required"};
    ui::CommandButton cmdsave{this, "cmdsave", "&Save"};
    ui::CommandButton cmdClose{this, "cmdClose", "&Close"};

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    // The options a form offers; each is shown with its caption and loaded
    // from the form's stored option string.
    enum Option { EntryCols = 1, Discount = 2, TaxPos = 4, TaxBase = 8, FreeQty = 16, RateProtect = 32 };
    enum class EntryList { None, Sales, Purchase };

    void lstFrmSet_Click();
    void cboFrmSet_Click();
    void cmdsave_Click();

    void ShowOption(int option, bool shown);
    void HideAllOptions();
    void EmptyOptionLists();
    void LoadOptions(const std::string& formName, int options, EntryList entryList);
    void FillTaxPositions();
    std::string ComposeExt1() const;

    db::Connection cnSet_;     // the window's own connection to the settings file
    db::Connection cnDatSet_;  // and to the definitions database
    long menuListId_ = 0;
    std::string ext1_;  // the option string last read
};
