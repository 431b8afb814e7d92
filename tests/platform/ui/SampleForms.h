#pragma once
// Two small windows written the way the system's windows are: an entry window
// and a modal picker it opens.
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/ui/Ui.h"

// Picks one line of a list and hands its key back in lngSelId; 0 when cancelled.
class frmSamplePick : public ui::Form {
public:
    frmSamplePick();
    long lngSelId = 0;

    ui::ListView lvwItems{this, "lvwItems"};
    ui::CommandButton cmdOk{this, "cmdOk", "&OK"};
    ui::CommandButton cmdCancel{this, "cmdCancel", "&Cancel"};

protected:
    void Form_Load() override;

private:
    void cmdOk_Click();
};

class frmSample : public ui::Form {
public:
    frmSample();

    ui::Label lblParty{this, "lblParty", "&Party"};
    ui::TextBox txtParty{this, "txtParty"};
    ui::Label lblQty{this, "lblQty", "&Qty"};
    ui::TextBox txtQty{this, "txtQty"};
    ui::Label lblUnit{this, "lblUnit", "&Unit"};
    ui::ComboBox cboUnit{this, "cboUnit"};
    ui::Label lblDate{this, "lblDate", "&Date"};
    ui::DatePicker dtpDate{this, "dtpDate"};
    ui::Label lblNote{this, "lblNote", "&Note"};
    ui::TextBox txtNote{this, "txtNote"};
    ui::CheckBox chkTax{this, "chkTax", "&Tax"};
    ui::Frame fraOut{this, "fraOut", "Output"};
    ui::OptionButton optScreen{this, "optScreen", "&Screen"};
    ui::OptionButton optPrinter{this, "optPrinter", "&Printer"};
    ui::FlexGrid Fg{this, "Fg"};
    ui::TextBox txtGrid{this, "txtGrid"};
    ui::ListView lvwDocs{this, "lvwDocs"};
    ui::Label lblTotal{this, "lblTotal"};
    ui::Line linSep{this, "linSep"};
    ui::CommandButton cmdPick{this, "cmdPick", "P&ick"};
    ui::CommandButton cmdSave{this, "cmdSave", "&Save"};
    ui::CommandButton cmdCancel{this, "cmdCancel", "&Cancel"};

    // What the handlers saw, for the tests.
    std::vector<std::string> unitClicks;
    long lngPicked = -1;
    int intSaves = 0;
    int intCancels = 0;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void txtParty_KeyPress(int& KeyAscii);
    void txtQty_Validate(bool& Cancel);
    void cboUnit_GotFocus();
    void Fg_KeyPress(int& KeyAscii);
    void txtGrid_KeyPress(int& KeyAscii);
    void txtGrid_LostFocus();
    void lvwDocs_ColumnClick(const ui::ColumnHeader& header);
    void cmdPick_Click();
    void cmdCancel_Click();
};
