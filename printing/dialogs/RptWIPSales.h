#pragma once
// "Report View" of the sales bill and the purchase invoice: prints the bill in
// hand (intCurDocId, lngCurSpId) through the text layout its format code
// chooses, or through a report by option or from the kind's list of further
// reports, to the screen, the printer or a file. It stays open after OK, so
// the same bill can be printed as several copies.
#include "document/print/BillPrint.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Ui.h"
#include "printing/dialogs/BillReport.h"
#include "shell/ReportWindow.h"

class RptWIPSales : public ui::Form, public document::DocumentPrintDialog {
public:
    RptWIPSales();

    void TakeShown(const document::BillShown& shown) override { shown_ = shown; }

    KV_CONTROL(ui::Frame, fraCopy, "Report for");
    KV_CONTROL(ui::ControlArray<ui::OptionButton>, optRptType, 4);
    KV_CONTROL(ui::Frame, fraReport, "Report");
    KV_CONTROL(ui::OptionButton, optBill, "Print &Bill");
    KV_CONTROL(ui::OptionButton, optAnnex, "Print &Annexture");
    KV_CONTROL(ui::OptionButton, optSumBill, "Print Summary &Bill");
    KV_CONTROL(ui::OptionButton, optSumBillPP, "Print Summary &Bill (PrePrinted)");
    ReportOutput output{
        this, {.fileBox = ReportOutput::FileBox::InFrame, .caption = "Destination", .safeName = true}};
    KV_CONTROL(ui::OptionButton, OptEmail, "&Email");
    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optTextMode, "Text Mode");
    KV_CONTROL(ui::OptionButton, optWinMode, "Window Mode");
    KV_CONTROL(ui::CheckBox, chkSelect, "&Select from list");
    KV_CONTROL(ui::ListView, lvwListFrmt);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void OutputChosen();
    void FillList();
    void cmdOk_Click();
    printing::BillOption ChosenOption() const;
    // The report file of this OK; "" ends the OK after its message.
    bool ChooseLayout(bool& fromList);

    document::BillShown shown_;
    int copy_ = 0;
    std::string layout_;  // stays from one OK to the next
};
