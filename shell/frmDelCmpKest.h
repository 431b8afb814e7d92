#pragma once
// Deleting a company with its years, or one year.
#include <string>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"

class frmDelCmpKest : public ui::Form {
public:
    frmDelCmpKest();

    KV_CONTROL(ui::TreeView, TvwNewOld);
    KV_CONTROL(ui::CommandButton, cmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdDelete_Click();

    std::string strKey_;  // the node last clicked or collapsed
    db::Connection cn_;   // the window's own connection to the installation database
};
