#pragma once
// What the product-tree stock report windows share: the period, the tree of
// main and sub groups with "Select All", the product source, and the
// closing-stock filter with its comparison.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "masters/CriteriaWindow.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"
#include "stock/StockMovement.h"

namespace ui {
class ListView;
}

// A line of a grouped stock list into the list: headings and totals bold in
// the colour of their level, and a total's figures in columns first to last
// too; products and blank lines plain.
void AddStockListLine(ui::ListView& list, const stock::ListLine& line, int first, int last);

// The run built under a window's progress. On a failure its box, the progress
// cleared and Ok back on, and false: the run kept is the previous one.
bool BuildRun(std::optional<ReportProgress>& progress, ui::CommandButton& ok,
              const std::function<void(const stock::RunProgress&)>& build);

// Where a movement-like report goes: File writes the text file of the stock
// movement, else the preview, or the printer where the window offers one.
void TextFileOrPreview(report::ReportControl& cr, const ReportOutput& output, bool printer = false);

// "Calculate Value By": the rate bases in the order of stock::RateBasis, in
// their frame where one is given.
void RateBasisOptions(ui::ControlArray<ui::OptionButton>& options, ui::Frame* frame);

// A list shown as a report, its columns cleared for the caller's own.
void ReportListView(ui::ListView& list);

// A run shown as a list: its heading, the list with its columns, and Close.
class StockRunList : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblHdng);
    KV_CONTROL(ui::ListView, lvwLedger);
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    StockRunList(std::string name, const std::string& caption);
    // The list emptied of its columns and lines, shown as a report.
    void ClearList();
};

class StockTreeWindow : public CriteriaWindow {
    // How many closing-stock options the window has; the first four are shared.
    const int stkOptions_;

public:
    KV_CONTROL(ui::Label, lblStart, "Start Date :");
    KV_CONTROL(ui::DatePicker, dtpStartDate);
    KV_CONTROL(ui::Label, lblEnd, "End Date :");
    KV_CONTROL(ui::DatePicker, dtpEndDate);
    KV_CONTROL(ui::TreeView, TvwPrd);
    KV_CONTROL(ui::CheckBox, chSel, "Select All");
    KV_CONTROL(ui::Label, lblSource, "Product Source ");
    KV_CONTROL(ui::ComboBox, cmbSource);
    KV_CONTROL(ui::Frame, fraStk);
    ui::ControlArray<ui::OptionButton> optStk{this, "optStk", stkOptions_};
    KV_CONTROL(ui::ComboBox, CboComp);
    KV_CONTROL(ui::TextBox, TxtQty);

protected:
    StockTreeWindow(std::string name, report::WorkRun run, int stkOptions = 4);

    // The combos and the tree filled from the masters.
    void FillSources();
    void FillPrdTree();
    // The end of a load: the progress note emptied and its bar hidden, the
    // destination reset, the combos and the tree filled.
    void ShowFresh(ui::Label& note, ui::ProgressBar& bar, ReportOutput& output);
    // The ticked sub groups, in node order.
    std::vector<std::int64_t> TickedGroups() const;
    std::int64_t SourceId() const;
    // The closing-stock filter as chosen.
    void ClosingFilter(stock::StkMntCriteria& c) const;
    // Both dates into the year, with the notice.
    void FitDates();
    // The period from the year's start to the default end, all selected products shown.
    void StartPeriod();
    // Apostrophes dropped in the source and the quantity's keys filtered.
    void CriteriaKeyPress(int& KeyAscii) override;

    ui::layout::Node ClosingFrame();

private:
    void TvwPrd_NodeCheck(ui::Node& node);
    void chSel_Click();
    void cmbSource_Validate(bool& Cancel);
    void optStk_Click(int index);
};
