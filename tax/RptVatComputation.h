#pragma once
// "VAT Computation Report", the older one: the VAT and CST of every line of a
// period by section and rate, with the set-off, on screen, printed or as a
// text file. Opened by name only.
#include "platform/ui/Ui.h"
#include "tax/VatSummary.h"

class RptVatComputation : public ui::Form {
public:
    RptVatComputation();

    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Frame, frDest, "Destination");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, optPrinter, "Printer");
    KV_CONTROL(ui::OptionButton, optFile, "&File");
    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optWinMode, "Window Mode");
    KV_CONTROL(ui::OptionButton, optText, "Text Mode (A4)");
    KV_CONTROL(ui::TextBox, TxtFile);
    KV_CONTROL(ui::ListView, lvwsales);
    KV_CONTROL(ui::ProgressBar, Pg);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    const tax::VatTotals& Totals() const { return totals_; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void InitLvw();
    void FillVatSummary();
    void WriteFile();
    void cmdOk_Click();

    tax::VatTotals totals_{};
};
