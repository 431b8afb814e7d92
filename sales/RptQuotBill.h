#pragma once
// "Quotation Report": one saved quotation (lngCurSpId) as text on 6 x 6 or
// 8 x 6 stationery, or on the company's report layout to the screen, the
// printer or a file. The dialog stays open for another destination.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

class RptQuotBill : public ui::Form {
public:
    RptQuotBill();

    // The quotation's net, for its words.
    double dblQtnNet = 0;

    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Under, .caption = "Out Put"}};
    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optTextMode, "Text Mode (Stanard)");
    KV_CONTROL(ui::OptionButton, OptText66, "Text Mode (6 X 6)");
    KV_CONTROL(ui::OptionButton, OptText86, "Text Mode (8 X 6)");
    KV_CONTROL(ui::OptionButton, optWinMode, "Window Mode");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void SetModeEnabled(bool on);
    void cmdOk_Click();
};
