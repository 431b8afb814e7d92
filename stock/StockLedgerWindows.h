#pragma once
// The stock ledger option windows: one product, the goods moved with a party,
// and the stock day by day.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"
#include "stock/StockLedger.h"

// The year and order checks of the ledger windows' Ok, each with its message
// and focus; false when one refused.
bool LedgerDatesOk(ui::DatePicker& start, ui::DatePicker& end);

// What every stock ledger window with a product box shares: the product by
// code, by name or through the search, the period, the destination and the
// run of StkLdgr, deleted when the window closes.
class StockLedgerWindow : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblCode, "Code");
    KV_CONTROL(ui::TextBox, txtPrdId);
    KV_CONTROL(ui::Label, lblProduct, "Product");
    KV_CONTROL(ui::ComboBox, cboProduct);
    KV_CONTROL(ui::CommandButton, cmdAdvSrchPrd, "&Advance Search");
    KV_CONTROL(ui::Label, lblStart, "Start Date :");
    KV_CONTROL(ui::DatePicker, dtpStartDate);
    KV_CONTROL(ui::Label, lblEnd, "End Date :");
    KV_CONTROL(ui::DatePicker, dtpEndDate);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::None, .caption = "Destination"}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");
    KV_CONTROL(ui::ProgressBar, PrgBar1);

    report::ReportControl cr;

    long RunId() const { return run_.Id(); }

protected:
    explicit StockLedgerWindow(std::string name);

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // The chosen product's key, from the code box's tag; 0 for none.
    std::int64_t ProductId() const;
    bool ProductChosen() const;
    // The year and order checks of the ledger windows' Ok, each with its
    // message and focus; false when one refused.
    bool LedgerDatesOk();
    // Builds through build and hands the run to the layout at the chosen destination.
    // False when the build failed: its box is shown and nothing is reported.
    bool RunLedger(const std::string& layout, const std::function<void(const stock::RunProgress&)>& build);
    void ShowProgress(long value, long max);

    report::WorkRun run_ = stock::StkLdgrWorkRun();

private:
    void txtPrdId_Validate(bool& Cancel);
    void cboProduct_Validate(bool& Cancel);
    void cmdAdvSrchPrd_Click();
};

// "Stock Ledger Report": one product's ledger.
class RptStockLedger : public StockLedgerWindow {
public:
    RptStockLedger();

private:
    void cmdOk_Click();
};

// "Party Wise Stock Ledger Report": what moved with one party.
class RptStkLdgParty : public StockLedgerWindow {
public:
    RptStkLdgParty();

    KV_CONTROL(ui::Label, lblParty, "Party");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CmbParty);
    KV_CONTROL(ui::Frame, fraProduct, "Product");
    ui::ControlArray<ui::OptionButton> OptPrd{this, "OptPrd", 2};

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void TxtParty_Validate(bool& Cancel);
    void CmbParty_Validate(bool& Cancel);
    void cmdOk_Click();
};

// "Stock Ledger": the ticked products' stock day by day.
class rptStkMntDtPrd : public ui::Form {
public:
    rptStkMntDtPrd();

    KV_CONTROL(ui::Frame, fraProducts, "    Select Products   ");
    KV_CONTROL(ui::CheckBox, chkSelAll, "Select All");
    KV_CONTROL(ui::ListView, lvwProducts);
    KV_CONTROL(ui::Label, lblStart, "Start Date :");
    KV_CONTROL(ui::DatePicker, dtpStartDate);
    KV_CONTROL(ui::Label, lblEnd, "End Date :");
    KV_CONTROL(ui::DatePicker, dtpEndDate);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::None, .caption = "Destination"}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "C&lose");
    KV_CONTROL(ui::ProgressBar, PrgBar1);

    report::ReportControl cr;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void chkSelAll_Click();
    void cmdOk_Click();
};
