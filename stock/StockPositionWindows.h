#pragma once
// The stock position's option window and the list its run is shown in.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"
#include "stock/StockPosition.h"
#include "stock/StockTreeWindow.h"

// "Stock Position Report".
// A typed report file name is a file of the program folder: a folder in it
// is refused as no name is.
bool BareFileName(const std::string& name);

class RptStkPosTree : public StockTreeWindow {
public:
    RptStkPosTree();

    KV_CONTROL(ui::Label, lblDate, "Stock Position As On Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Outside, .caption = "Destination"}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    KV_CONTROL(ui::Label, Picture1);
    KV_CONTROL(ui::ProgressBar, PrgBar);

    report::ReportControl Cr;

    long lngStkPosId() const { return run_.Id(); }
    stock::StkPosCriteria Criteria() const;

protected:
    void Form_Load() override;

private:
    void cmdOk_Click();
};

// "Stock Position": the run of RptStkPosTree.
class LVWStkPos : public StockRunList {
public:
    LVWStkPos();

protected:
    void Form_Load() override;
};
