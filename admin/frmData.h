#pragma once
// "Data management": the launch pad of the data utilities, each opened once
// and brought forward when open. A button whose window is not in the program
// is disabled.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmData : public ui::Form {
public:
    frmData();

    KV_CONTROL(ui::CommandButton, cmd1, "&1. Import products from other companies");
    KV_CONTROL(ui::CommandButton, cmd2, "&2. Import masters");
    KV_CONTROL(ui::CommandButton, cmd3, "&3. Merge data");
    KV_CONTROL(ui::CommandButton, cmd4, "&4. Recalculate weighted rate");
    KV_CONTROL(ui::CommandButton, w, "&5. Update rates in GRN from PO");
    KV_CONTROL(ui::CommandButton, cmd6, "&6. Update rates in issue documents");
    KV_CONTROL(ui::CommandButton, cmd7, "&7. Update database");
    KV_CONTROL(ui::CommandButton, cmd8, "&8. Delete data");
    KV_CONTROL(ui::CommandButton, cmd9, "&9. Data management");
    KV_CONTROL(ui::CommandButton, cmdDiag, "1&0. Accounts Diagnosis");
    KV_CONTROL(ui::CommandButton, cmdRecal, "&11. Recalculate Transactions");
    KV_CONTROL(ui::CommandButton, cmdAutoEntRep, "&12. Auto Entry Reprocess");
    KV_CONTROL(ui::CommandButton, cmdCNCorEnt, "&13. Check && correct entries");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;

private:
    void ShowWindow(const std::string& name);
    void cmd8_Click();
};
