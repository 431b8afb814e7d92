#pragma once
// The stock ledger windows that pick products in a tree of groups: by sub
// group, by product, and by product with a party (which also opens the
// process-out reconciliation), and the list window that shows a ledger run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"
#include "shell/ReportWindow.h"
#include "stock/StockLedger.h"
#include "stock/StockLedgerTree.h"
#include "stock/StockTreeWindow.h"

// What the ledger list reads of the window that opened it.
class StkLdgOwner {
public:
    virtual ~StkLdgOwner() = default;
    virtual long StkLdgRunId() const = 0;
    virtual kv::Date StkLdgFrom() const = 0;
    virtual kv::Date StkLdgTo() const = 0;
};

// A reconciliation list takes the tree window's choice before it loads.
class ProcOutList {
public:
    virtual ~ProcOutList() = default;
    virtual void TakeChoice(const stock::ProcOutChoice& choice) = 0;
};

// What the three tree windows share: the tree with "Select All", the period,
// the destination, Ok and the run of StkLdgr, deleted when the window closes.
class LedgerTreeWindow : public ui::Form, public StkLdgOwner {
public:
    KV_CONTROL(ui::TreeView, TvwPrd);
    KV_CONTROL(ui::CheckBox, chSel, "Select All");
    KV_CONTROL(ui::Label, lblStart, "Start Date :");
    KV_CONTROL(ui::DatePicker, dtpStartDate);
    KV_CONTROL(ui::Label, lblEnd, "End Date :");
    KV_CONTROL(ui::DatePicker, dtpEndDate);
    ReportOutput output{this, {.fileBox = ReportOutput::FileBox::None, .caption = "Destination"}};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");
    KV_CONTROL(ui::ProgressBar, PrgBar1);

    report::ReportControl cr;

    long lSLID() const { return run_.Id(); }
    long StkLdgRunId() const override { return run_.Id(); }
    kv::Date StkLdgFrom() const override { return dtpStartDate.Value().DateOnly(); }
    kv::Date StkLdgTo() const override { return dtpEndDate.Value().DateOnly(); }

protected:
    // withProducts: product nodes under the sub groups, and a tick reaching
    // every node below; otherwise a main group ticks its sub groups only.
    LedgerTreeWindow(std::string name, bool withProducts);

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // The ticked nodes of a kind ('S' or 'P'), in node order.
    std::vector<std::int64_t> Ticked(char kind) const;
    // Builds through build, then the list on screen (listOwner above 0:
    // intCurDocId for LVWStkLdg) or the report; a failure rolls the run back
    // and shows one box. Ok is disabled after a run that got through.
    void RunLedger(const std::function<void(const stock::RunProgress&)>& build, int listOwner);
    // Shows the progress bar at value of max.
    void Bar(long value, long max);
    // The tree beside the period and destination, the bar and the buttons below; Ok runs ok.
    void SetTreeLayout(std::function<void()> ok);
    virtual void NodeTicked(ui::Node& node);

    report::WorkRun run_ = stock::StkLdgrWorkRun();
    const bool withProducts_;

private:
    void chSel_Click();
};

// "Stock Ledger Report" of the ticked sub groups, printed.
class RptStkLdgrTree : public LedgerTreeWindow {
public:
    RptStkLdgrTree();

private:
    void cmdOk_Click();
};

// "Stock Ledger Report" of the ticked products, on screen or printed.
class RptStkLdgrTreePrd : public LedgerTreeWindow {
public:
    RptStkLdgrTreePrd();

private:
    void cmdOk_Click();
};

// "Stock Ledger Report" with a party: the ledger of the ticked or searched
// products, or, with intDecide 1 or 2, the process-out reconciliation.
class RptStkLdgTreeSel : public LedgerTreeWindow, public EntryWindow {
public:
    RptStkLdgTreeSel();

    KV_CONTROL(ui::Label, lblParty, "Party");
    KV_CONTROL(ui::ComboBox, CmbParty);
    KV_CONTROL(ui::Frame, fraOption, "Report Option");
    KV_CONTROL(ui::OptionButton, optDet, "Detail Report");
    KV_CONTROL(ui::OptionButton, otpSummery, "Summery Report");
    KV_CONTROL(ui::CommandButton, CmdAdv, "Advance ...");

    int intDecide = 0;
    std::string strPrdList;
    bool blnTreeSel = false;

    bool SetMember(std::string_view name, long value) override;
    // The choice the reconciliation lists take.
    stock::ProcOutChoice Choice() const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void NodeTicked(ui::Node& node) override;

private:
    void CmbParty_Validate(bool& Cancel);
    void CmdAdv_Click();
    void cmdOk_Click();
};

// "Ledger": a ledger run grouped by main group, sub group and product.
class LVWStkLdg : public StockRunList {
public:
    LVWStkLdg();

protected:
    void Form_Load() override;

private:
    void AddLine(const stock::LedgerLine& line);
};
