#pragma once
// Product labels of a saved sales bill: the bill's lines with their label
// counts, blank labels first, printed in one of seven label layouts.
#include "document/print/BillPrint.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"

class frmLabel : public ui::Form, public document::BillLabelDialog {
public:
    frmLabel();

    KV_CONTROL(ui::ListView, lvwPrd);
    KV_CONTROL(ui::CheckBox, ChkAll, "&Select All");
    KV_CONTROL(ui::Label, lblBlnk, "Blank labels");
    KV_CONTROL(ui::TextBox, txtBlnkLbl);
    KV_CONTROL(ui::Frame, fraMode, "Label");
    KV_CONTROL(ui::ControlArray<ui::OptionButton>, optPrMode, 6);
    KV_CONTROL(ui::OptionButton, optLblWSRate, "5 X 13 WS Rate");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::ProgressBar, PrgBar);
    KV_CONTROL(ui::Label, lblRpt);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Print");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

    report::ReportControl CRLbl;

    void cmdOk_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void FillList();
    void ChkAll_Click();
    void lvwPrd_KeyPress(int& KeyAscii);
    // The chosen layout's code, 0 for none.
    int ChosenLayout() const;
    ui::OptionButton& LayoutOption(int code);
};
