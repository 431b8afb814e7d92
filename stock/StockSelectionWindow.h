#pragma once
// The stock movement report's second option window: the products by the tree
// or by a list picked in the multi-product search, with a physical stock layout.
#include <string>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"
#include "stock/StockMovementWindows.h"
#include "stock/StockSelection.h"
#include "stock/StockTreeWindow.h"

// The multi-product search: its ids appended to a list that holds some, else
// the list started; true when a list was started, so the caller unticks its tree.
bool PickProducts(std::string& list);

// "Stock Movement Report" by selection.
class rptStkMntTreeSel : public StockTreeWindow, public StkMntOwner {
public:
    rptStkMntTreeSel();

    KV_CONTROL(ui::Frame, fraLayout);
    KV_CONTROL(ui::OptionButton, OptSimple, "&Simple Report");
    KV_CONTROL(ui::OptionButton, OptDetail, "&Detail Report");
    KV_CONTROL(ui::CheckBox, chRate, "Print with &Value");
    KV_CONTROL(ui::Frame, FrVal, "Calculate Value By");
    ui::ControlArray<ui::OptionButton> OptVal{this, "OptVal", 5};
    KV_CONTROL(ui::CheckBox, chkPhyStk, "Physical stock");
    KV_CONTROL(ui::CommandButton, CmdAdv, "Advance ...");
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::None, .caption = "Destination"}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    KV_CONTROL(ui::Label, Picture1);
    KV_CONTROL(ui::ProgressBar, PrgBar);

    report::ReportControl cr;

    // The picked products, and whether a tick in the tree came after them.
    std::string strPrdList;
    bool blnTreeSel = false;

    long lngStkMntId() const { return run_.Id(); }
    stock::StkMntCriteria Criteria() const;

    long StkMntRunId() const override { return run_.Id(); }
    kv::Date StkMntFrom() const override { return dtpStartDate.Value(); }
    kv::Date StkMntTo() const override { return dtpEndDate.Value(); }
    bool StkMntValue() const override { return chRate.Value() == ui::vbChecked; }
    bool StkMntSales() const override { return false; }
    bool StkMntExcessShortage() const override { return false; }

protected:
    void Form_Load() override;

private:
    void CmdAdv_Click();
    void chkPhyStk_Click();
    bool DatesOk();
    void cmdOk_Click();
};
