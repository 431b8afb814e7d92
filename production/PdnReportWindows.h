#pragma once
// The production report windows: "Production Report", "Production Report With
// Variance" and "Consumption Report". Each keeps its last run, builds a new one
// on Ok and hands it to its layout; closing deletes the run.
#include <cstdint>

#include "masters/CriteriaWindow.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "production/PdnReports.h"
#include "shell/ReportWindow.h"

// The product boxes of a report: "All Products" or "Selected" with a code and
// a name that find each other; the product's key in the code's tag.
class PdnProductPick {
public:
    explicit PdnProductPick(ui::Form* host);

    ui::OptionButton optAllPrd;
    ui::OptionButton OptSelPrd;
    ui::TextBox txtPrdCode;
    ui::ComboBox cboProduct;

    void FillNames();
    void AllChosen();
    std::int64_t ProductId() const;
    // "Selected" with no product found: the box, the focus on the code and false.
    bool Checked();

private:
    void Code_Validate(bool& Cancel);
    void Name_Validate(bool& Cancel);
};

class RptPrdn : public CriteriaWindow {
public:
    RptPrdn();

    KV_CONTROL(ui::Label, lblFrom, "From ");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblTo, "To");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Frame, fraType, "Report Type");
    KV_CONTROL(ui::OptionButton, optSum, "&Summary report");
    KV_CONTROL(ui::OptionButton, optDetail, "&Detail report");
    KV_CONTROL(ui::Frame, fraPrd, "Product");
    PdnProductPick product{this};
    KV_CONTROL(ui::Frame, fraParty, "Party");
    KV_CONTROL(ui::OptionButton, optInHouse, "In house");
    KV_CONTROL(ui::OptionButton, optParty, "Party");
    KV_CONTROL(ui::TextBox, txtParty);
    KV_CONTROL(ui::ComboBox, cmbParty);
    // A typed file is a bare name in the program folder, never one of its files.
    ReportOutput output{this, {.safeName = true}};
    KV_CONTROL(ui::Label, lblpg);
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void CriteriaKeyPress(int& KeyAscii) override;

private:
    void cmdOk_Click();
};

class RptPrdVar : public CriteriaWindow {
public:
    RptPrdVar();

    KV_CONTROL(ui::OptionButton, optDate, "Date Range");
    KV_CONTROL(ui::Label, lblFrom, "From ");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblTo, "To");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::OptionButton, optBatch, "Batch No");
    KV_CONTROL(ui::TextBox, txtBatchNo);
    KV_CONTROL(ui::Frame, fraPrd, "Product");
    PdnProductPick product{this};
    // A typed file is a bare name in the program folder, never one of its files.
    ReportOutput output{this, {.safeName = true}};
    KV_CONTROL(ui::ProgressBar, PrgBar1);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void CriteriaKeyPress(int& KeyAscii) override;

private:
    void ModeChanged();
    void cmdOk_Click();
};

class RptCons : public CriteriaWindow {
public:
    RptCons();

    KV_CONTROL(ui::Label, lblFrom, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblTo, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Frame, fraPrd, "Products");
    KV_CONTROL(ui::OptionButton, OptAll, "All");
    KV_CONTROL(ui::OptionButton, OptSelected, "Selected");
    KV_CONTROL(ui::ComboBox, CmbSelected);
    KV_CONTROL(ui::Frame, fraType, "Report type");
    KV_CONTROL(ui::OptionButton, optDet, "&Detail");
    KV_CONTROL(ui::OptionButton, optSum, "&Summary");
    KV_CONTROL(ui::Frame, fraDest, "Destination");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, optPrinter, "&Printer");
    KV_CONTROL(ui::ProgressBar, pg);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    void Form_Load() override;
    void CriteriaKeyPress(int& KeyAscii) override;

private:
    void Selected_Validate(bool& Cancel);
    void cmdOk_Click();
};
