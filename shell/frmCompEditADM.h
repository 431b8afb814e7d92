#pragma once
// Editing the heading of the open company.
#include "shell/CompanyHeading.h"
#include "shell/WorkingContext.h"

class frmCompEditADM : public CompanyHeadingForm {
public:
    frmCompEditADM();

    KV_CONTROL(ui::CommandButton, cmdsave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdclose, "C&lose");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void cmdsave_Click();

    db::Connection cn_;      // the window's own connection to the installation database
    LoadedCompany company_;  // the company whose heading it shows
};
