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

    KV_CONTROL(ui::ListView, lvwItems);
    KV_CONTROL(ui::CommandButton, cmdOk, "&OK");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Load() override;

private:
    void cmdOk_Click();
};

class frmSample : public ui::Form {
public:
    frmSample();

    KV_CONTROL(ui::Label, lblParty, "&Party");
    KV_CONTROL(ui::TextBox, txtParty);
    KV_CONTROL(ui::Label, lblQty, "&Qty");
    KV_CONTROL(ui::TextBox, txtQty);
    KV_CONTROL(ui::Label, lblUnit, "&Unit");
    KV_CONTROL(ui::ComboBox, cboUnit);
    KV_CONTROL(ui::Label, lblDate, "&Date");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblNote, "&Note");
    KV_CONTROL(ui::TextBox, txtNote);
    KV_CONTROL(ui::CheckBox, chkTax, "&Tax");
    KV_CONTROL(ui::Frame, fraOut, "Output");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, optPrinter, "&Printer");
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ListView, lvwDocs);
    KV_CONTROL(ui::Label, lblTotal);
    KV_CONTROL(ui::Line, linSep);
    KV_CONTROL(ui::CommandButton, cmdPick, "P&ick");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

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
    void lvwDocs_ColumnClick(const ui::ColumnHeader& header);
    void cmdPick_Click();
    void cmdCancel_Click();
};
