/*
 * Declares a child window with a label, a progress bar and two buttons; its one handler is private
 * and runs through the update button's click.
 */
#pragma once
// The update of the open company's database files.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmUpDatabase : public ui::Form {
public:
    frmUpDatabase();

    KV_CONTROL(ui::Label, Label1, "This will update the database for new changes in MERLOX / Kestravon");
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, cmdUpdate, ">> &Update");
    KV_CONTROL(ui::CommandButton, cmdClose, "X C&lose");

private:
    void cmdUpdate_Click();
};
