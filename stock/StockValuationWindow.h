#pragma once
// "Stock Valuation Report": the stock of every product, or of one group, at a
// day and at a rate of the chosen basis.
#include "masters/CriteriaWindow.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"
#include "stock/StockValuation.h"

class RptStkVal : public CriteriaWindow {
public:
    RptStkVal();

    KV_CONTROL(ui::Label, lblDate, "Stock Value As On Date :");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Frame, fraGroup, "Product Group");
    ui::ControlArray<ui::OptionButton> OptPrd{this, "OptPrd", 2};
    KV_CONTROL(ui::ComboBox, cmbPrdGrp);
    KV_CONTROL(ui::Frame, FrVal, "Calculate Value By");
    ui::ControlArray<ui::OptionButton> OptVal{this, "OptVal", 5};
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Outside, .caption = "Destination"}};
    KV_CONTROL(ui::ProgressBar, PrgBar);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    report::ReportControl cr;

protected:
    void Form_Load() override;
    void CriteriaKeyPress(int& KeyAscii) override;

private:
    void cmdOk_Click();
};

// The moving items: the stock and movement of every product, or of one
// group, over a period, at a rate of the chosen basis. Fast, slow and
// non-moving share all but their build's kind and their Ok's order of checks.
class MovingItemsWindow : public CriteriaWindow {
public:
    KV_CONTROL(ui::Label, lblFrom, "From Date :");
    KV_CONTROL(ui::DatePicker, dtpFrDt);
    KV_CONTROL(ui::Label, lblTo, "To Date :");
    KV_CONTROL(ui::DatePicker, dtpToDt);
    KV_CONTROL(ui::Frame, fraGroup, "Product Group");
    ui::ControlArray<ui::OptionButton> OptPrd{this, "OptPrd", 2};
    KV_CONTROL(ui::ComboBox, cmbPrdGrp);
    KV_CONTROL(ui::Frame, FrVal, "Calculate Value By");
    ui::ControlArray<ui::OptionButton> OptVal{this, "OptVal", 4};
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::Outside, .caption = "Destination"}};
    KV_CONTROL(ui::ProgressBar, PrgBar);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    report::ReportControl cr;

protected:
    MovingItemsWindow(std::string name, const char* caption, stock::MovingKind kind);
    void Form_Load() override;
    void CriteriaKeyPress(int& KeyAscii) override;

private:
    void cmdOk_Click();
    bool FileNamed();

    stock::MovingKind kind_;
};

// "Fast Moving Items Report".
class RptFstMovItm : public MovingItemsWindow {
public:
    RptFstMovItm();
};

// "Slow Moving Items Report".
class RptSlwMovItm : public MovingItemsWindow {
public:
    RptSlwMovItm();
};

// "Non Moving Items Report".
class RptNonMovItm : public MovingItemsWindow {
public:
    RptNonMovItm();
};
