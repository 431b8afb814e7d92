#pragma once
// "Excise Options": the panel every excise window is opened from, each window
// once. A button whose window is not in the program is not shown.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmExOptions : public ui::Form {
public:
    frmExOptions();

    KV_CONTROL(ui::CommandButton, cmdTR6Ch, "TR-6 Challan");
    KV_CONTROL(ui::CommandButton, cmdExDbEnt, "CENVAT Debit Entry");
    KV_CONTROL(ui::CommandButton, cmdExcise, "Excise &Ledger");
    KV_CONTROL(ui::CommandButton, cmdCENVAT, "&CENVAT Register");
    KV_CONTROL(ui::CommandButton, Command2, "PLA Reports");
    KV_CONTROL(ui::CommandButton, Command1, "Excise &Opening Balance");
    KV_CONTROL(ui::CommandButton, cmdRG1, "&RG-1 Report");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;

private:
    void ShowWindow(const std::string& name, long rg1 = -1);
};
