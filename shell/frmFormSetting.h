#pragma once
// Chooses, for the open company and year, the entry form that serves each menu
// of the definitions catalogue, with the options of that form.
#include <string>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/WorkingContext.h"

class frmFormSetting : public ui::Form {
public:
    frmFormSetting();

    // True while the selected menu has no stored choice.
    bool StrNewFlg = false;

    KV_CONTROL(ui::Label, lblFrmSetLst, "Document Name");
    KV_CONTROL(ui::ListBox, lstFrmSet);
    KV_CONTROL(ui::Label, lblFrmSetDesc, "Description");
    KV_CONTROL(ui::TextBox, txtFrmSet);
    KV_CONTROL(ui::Label, lblFrmSet, "Entry Screen");
    KV_CONTROL(ui::ComboBox, cboFrmSet);
    KV_CONTROL(ui::Label, lblEntColOpt, "Entry columns options");
    KV_CONTROL(ui::ComboBox, cboEntColOpt);
    KV_CONTROL(ui::Label, lblDiscOpt, "Discount optios");
    KV_CONTROL(ui::ComboBox, cboDiscOpt);
    KV_CONTROL(ui::Label, lblTaxOpt, "Tax position");
    KV_CONTROL(ui::ComboBox, cboTaxOpt);
    KV_CONTROL(ui::Label, lblTaxWhat, "Tax on what?");
    KV_CONTROL(ui::ComboBox, cboTaxWhat);
    KV_CONTROL(ui::CheckBox, chkFreeQty, "Free Qty column required");
    KV_CONTROL(ui::CheckBox, chkRateProtect, "Rate && remarks protection required");
    KV_CONTROL(ui::CommandButton, cmdsave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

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
    // everyOption (a menu's stored choice): every list and box is loaded from
    // the form's string, shown or not, since Save writes them all.
    void LoadOptions(const std::string& formName, int options, EntryList entryList, bool everyOption = false);
    void FillTaxPositions();
    std::string ComposeExt1() const;

    db::Connection cnSet_;     // the window's own connection to the settings file
    db::Connection cnDatSet_;  // and to the definitions database
    long menuListId_ = 0;
    std::string ext1_;       // the option string last read
    LoadedCompany company_;  // the company and year whose choices it shows
};
