#pragma once
// Choosing the company and financial year to work on.
#include <string>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"

class frmSelAccKest : public ui::Form {
public:
    frmSelAccKest();

    KV_CONTROL(ui::TreeView, TvwNewOld);
    KV_CONTROL(ui::CommandButton, cmdOK, "OK");
    KV_CONTROL(ui::CommandButton, cmdCancel, "Cancel");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdOK_Click();

    std::string strKey_;  // the node last clicked or collapsed
    db::Connection cn_;   // the chooser's own connection to the installation database
};

// The companies by name with their years by start, keyed "N" & NewId and
// "O" & OldId.
void FillCompanyYearTree(ui::TreeView& tree, const db::Connection& sys);
