#pragma once
// "Sales Bill/Invoice": prints a trading bill through its own layout, with the
// duty of the purchase bill it resells from, to the screen, a printer or a file.
#include "document/print/BillPrint.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

class RptPrnBill : public ui::Form, public document::BillPrintDialog {
public:
    RptPrnBill();

    // Set by the opener.
    long lngSalId = 0;
    long lngPurBId = 0;
    long lngPurPId = 0;
    void TakeKeys(const document::BillPrintKeys& keys) override {
        lngSalId = keys.salId;
        lngPurBId = keys.purBId;
        lngPurPId = keys.purPId;
    }

    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Beside}};
    KV_CONTROL(ui::Frame, fraCopies, "Excise bill copies");
    KV_CONTROL(ui::OptionButton, opt1, "Orignal for buyer");
    KV_CONTROL(ui::OptionButton, opt2, "Duplicate");
    KV_CONTROL(ui::OptionButton, opt3, "Triplicate");
    KV_CONTROL(ui::OptionButton, opt4, "Quadraplicate");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void cmdOk_Click();
    int ChosenCopy() const;
};
