#pragma once
// "Report View ": the batch issues (181) or receipts (182) of a period of the
// open year through RptIsuRecProdBom.rpt. The window prints the kind its menu
// item gave it, whatever other windows put in intCurDocId meanwhile; a menu
// item that brings it forward hands its own kind again.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "shell/ReportWindow.h"

class RptIsuRecProdBom : public ui::Form, public EntryWindow {
public:
    RptIsuRecProdBom();

    KV_CONTROL(ui::Label, lblFrDt, "Date From");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    ReportOutput output{this,
                        {.fileBox = ReportOutput::FileBox::Outside, .caption = "OutPut", .bareName = true}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

    void AssignId(int docKind) override { kind_ = docKind; }
    int Kind() const { return kind_; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void ShowFileName(bool shown);
    void cmdOk_Click();

    int kind_ = 0;  // 0 until the menu names one: the kind in intCurDocId at load
};
