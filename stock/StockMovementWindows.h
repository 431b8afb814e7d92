#pragma once
// The stock movement report's option window, its transaction options and
// the two list windows its run is shown in.
#include <cstdint>
#include <string>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"
#include "stock/StockMovement.h"
#include "stock/StockTreeWindow.h"

// What a list window reads of the window whose run it shows.
class StkMntOwner {
public:
    virtual ~StkMntOwner() = default;
    virtual long StkMntRunId() const = 0;
    virtual kv::Date StkMntFrom() const = 0;
    virtual kv::Date StkMntTo() const = 0;
    virtual bool StkMntValue() const = 0;
    virtual bool StkMntSales() const = 0;
    virtual bool StkMntExcessShortage() const = 0;
};

// "Stock Movement Report".
class rptStkMntTree : public StockTreeWindow, public StkMntOwner {
public:
    rptStkMntTree();

    KV_CONTROL(ui::Frame, fraMove, "Movement Options");
    KV_CONTROL(ui::OptionButton, OptAll, "Show All Products");
    KV_CONTROL(ui::OptionButton, OptNonMov, "Show Only Non-Moving Products");
    KV_CONTROL(ui::OptionButton, OptMov, "Show Only Moved Products");
    KV_CONTROL(ui::Frame, fraLayout);
    KV_CONTROL(ui::OptionButton, OptSimple, "&Simple Report");
    KV_CONTROL(ui::OptionButton, OptDetail, "&Detail Report");
    KV_CONTROL(ui::CheckBox, chRate, "Print with &Value");
    KV_CONTROL(ui::Frame, FrVal, "Calculate Value By");
    ui::ControlArray<ui::OptionButton> OptVal{this, "OptVal", 5};
    KV_CONTROL(ui::CheckBox, ChkSalQty, "Sales &Quantity");
    KV_CONTROL(ui::CheckBox, chkExSh, "Show Excess / Shortage Col");
    KV_CONTROL(ui::CheckBox, chkPhyStk, "Physicl stock");  // read by no step; kept, not drawn
    KV_CONTROL(ui::CommandButton, CmdTransOpt, "Transaction Options");
    // The destination: "&Screen" is the list window, the second option the preview.
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::None, .caption = "Destination"}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    KV_CONTROL(ui::Label, Picture1);
    KV_CONTROL(ui::ProgressBar, PrgBar);

    report::ReportControl cr;

    long lngStkMntId() const { return run_.Id(); }
    // The criteria as the window holds them, with the context's class lists.
    stock::StkMntCriteria Criteria() const;

    long StkMntRunId() const override { return run_.Id(); }
    kv::Date StkMntFrom() const override { return dtpStartDate.Value(); }
    kv::Date StkMntTo() const override { return dtpEndDate.Value(); }
    bool StkMntValue() const override { return chRate.Value() == ui::vbChecked; }
    bool StkMntSales() const override { return ChkSalQty.Value() == ui::vbChecked; }
    bool StkMntExcessShortage() const override { return chkExSh.Value() == ui::vbChecked; }

protected:
    void Form_Load() override;

private:
    void chRate_Click();
    void cmdOk_Click();
    bool ChkDates();
};

// The movement's run on the screen: the simple list or the detailed one.
void ShowStkMntList(bool simple);

// "Transaction option": which classes count as receipts and as issues.
class FrmTransOpt : public ui::Form {
public:
    FrmTransOpt();
    KV_CONTROL(ui::CheckBox, chkOpening, "Opening Stock");
    KV_CONTROL(ui::CheckBox, chkShortage, "Shortage of Stock");
    KV_CONTROL(ui::CheckBox, chkExcess, "Excess of Stock");
    KV_CONTROL(ui::CheckBox, chkPurRet, "Purchase Return");
    KV_CONTROL(ui::CheckBox, chkPurchase, "Purchase Voucher");
    KV_CONTROL(ui::CheckBox, chkGRN, "GRN");
    KV_CONTROL(ui::CheckBox, chkSales, "Sales Invoice");
    KV_CONTROL(ui::CheckBox, chkSalRet, "Sales Return");
    KV_CONTROL(ui::CheckBox, chkChallan, "Delivery Challan");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Load() override;
};

// "Stock Movement": the detail list (LVWStkMnt) or the simple list (LVWStkMntSmpl).
class StkMntList : public StockRunList {
protected:
    StkMntList(std::string name, bool simple);
    void Form_Load() override;

private:
    void AddLine(const stock::ListLine& line);
    bool simple_;
};

class LVWStkMnt : public StkMntList {
public:
    LVWStkMnt() : StkMntList("LVWStkMnt", false) {}
};
class LVWStkMntSmpl : public StkMntList {
public:
    LVWStkMntSmpl() : StkMntList("LVWStkMntSmpl", true) {}
};
