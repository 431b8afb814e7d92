#pragma once
// "Material Requirement Report": the orders and schedules of a sales-order
// link with something pending at a date, listed to be ticked; Ok explodes the
// ticked documents' pending products through their bills of material and
// prints one of five layouts. The run lives until the window closes.
#include <string>

#include "masters/CriteriaWindow.h"
#include "platform/report/ReportControl.h"
#include "platform/report/WorkRun.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

class RptMtrlRqmt : public CriteriaWindow {
public:
    RptMtrlRqmt();

    KV_CONTROL(ui::Label, lblLink, "Link Name");
    KV_CONTROL(ui::ComboBox, CboLink);
    KV_CONTROL(ui::Label, lblFrDt, "From Date :");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date :");
    KV_CONTROL(ui::DatePicker, DtpDate);
    KV_CONTROL(ui::CommandButton, CmdShow, "S&how");
    KV_CONTROL(ui::ListView, LVWDoc);
    KV_CONTROL(ui::CheckBox, ChkSelAll, "Select All");
    KV_CONTROL(ui::CheckBox, ChkStock, "Show Available Stock");
    KV_CONTROL(ui::Frame, fraGroup, "Group By");
    KV_CONTROL(ui::OptionButton, OptParty, "Par&ty");
    KV_CONTROL(ui::OptionButton, OptPrd, "&Product");
    KV_CONTROL(ui::Frame, fraReport, "Report");
    KV_CONTROL(ui::OptionButton, OptGenSum, "&General Summary");
    KV_CONTROL(ui::OptionButton, OptDet, "&Detail");
    KV_CONTROL(ui::OptionButton, OptSum, "S&ummary");
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::InFrame, .bareName = true}};
    KV_CONTROL(ui::OptionButton, OptPrintView, "Print Previe&w");
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdClose, "&Close");
    KV_CONTROL(ui::ProgressBar, PrgBar1);

    report::ReportControl Cr;

protected:
    void Form_Load() override;

private:
    void CboLink_Validate(bool& Cancel);
    void ChkSelAll_Click();
    void CmdShow_Click();
    void CmdOk_Click();
    void Progress(long value, long max);
    int ticked_ = 0;
    std::string lastDocument_;  // the last ticked document and its party, for the heading
};
