#pragma once
// The prints of the hundi on display in the hundi window: the letter to the
// financer (1), the letter to the party (2) and the bills of the hundi (3).
// The party, prefix and number are asked of the opener at Ok.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"

class RptHundiInv : public ui::Form {
public:
    RptHundiInv();

    std::int16_t intDecideReport = 0;

    // The hundi on display in the window that opened this one.
    struct Shown {
        long party = 0;
        std::string prefix;
        long docNo = 0;
    };
    std::function<Shown()> shown;

    KV_CONTROL(ui::Frame, fraOut, "Out Put");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, optPrinter, "&Printer");
    KV_CONTROL(ui::OptionButton, optFile, "&File");
    KV_CONTROL(ui::Label, lblFileName, "File Name");
    KV_CONTROL(ui::TextBox, txtFileName);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl cr;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdOk_Click();
};
