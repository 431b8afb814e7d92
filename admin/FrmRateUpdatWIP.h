#pragma once
// "Rate Update Utility": values the lines of the issues to production or of
// the dispatches for processing at the weighted average rate of their date.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class FrmRateUpdatWIP : public ui::Form {
public:
    FrmRateUpdatWIP();

    KV_CONTROL(ui::Frame, Frame2, "Document option");
    KV_CONTROL(ui::OptionButton, optIus, "Issue to production");
    KV_CONTROL(ui::OptionButton, optGDNProc, "GDN Process");
    KV_CONTROL(ui::Frame, Frame1, "Update options");
    KV_CONTROL(ui::OptionButton, OptOverWrite, "&Over Write Existing Rate");
    KV_CONTROL(ui::OptionButton, OptSkip, "&Skip Existing Rate");
    KV_CONTROL(ui::CommandButton, CmdUpdate, "&Update");
    KV_CONTROL(ui::CommandButton, CmdClose, "&Close");
    KV_CONTROL(ui::ProgressBar, ProgUpdate);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void CmdUpdate_Click();
    void CmdClose_Click();
};
