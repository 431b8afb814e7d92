/*
 * Supplies what the tree-based stock report windows have in common: a period, a tree of product
 * groups, a product source and a closing-stock filter. The constructor wires the controls,
 * StartPeriod and ShowFresh give them their starting content, and TickedGroups, SourceId and
 * ClosingFilter read the choices back as criteria. Ids travel inside the controls: a tree key is a
 * letter for the level plus the group id, and the source combo's tag holds the id of the validated
 * source. The free functions run a build under a progress display, choose a report's destination,
 * and set up and colour result lists.
 */
#include "stock/StockTreeWindow.h"

#include <exception>

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"
#include "stock/ProductTree.h"

using namespace ui;

// The progress must hold a value on entry, since the callback goes straight through it. On success
// it is left running and Ok is not touched, so ending the progress is the caller's part.
bool BuildRun(std::optional<ReportProgress>& progress, CommandButton& ok,
              const std::function<void(const stock::RunProgress&)>& build) {
    try {
        build([&](long value, long max) { progress->Step(value, max); });
        return true;
    } catch (const std::exception& e) {
        // Cleared before the box, so that no progress display stands behind the message.
        progress.reset();
        ShowLibraryInfoBox("(Printing) ", e);
        ok.SetEnabled(true);
        return false;
    }
}

void TextFileOrPreview(report::ReportControl& cr, const ReportOutput& output, bool printer) {
    if (output.optFile.Value()) {
        cr.Destination = report::Destination::File;
        cr.PrintFileType = report::kFileTypeText;
        cr.PrintFileName = stock::kStkMntFile;
    } else {
        // The printer is chosen only when the flag and the button agree; with the flag false, a
        // selected optPrinter still gives the window. The destination is set on both paths, so one
        // from an earlier report does not linger.
        cr.Destination =
            printer && output.optPrinter.Value() ? report::Destination::Printer : report::Destination::Window;
    }
}

// The array must hold at least five buttons. Windows cast a button's index to the rate basis, so
// moving a caption would make its button value by another basis. Without a frame the buttons keep
// the container they have.
void RateBasisOptions(ControlArray<OptionButton>& options, Frame* frame) {
    const char* bases[] = {"Last Purchase Rate", "Last Sales Rate", "As Per Master Purchase Rate",
                           "As Per Master Sales Rate", "Last Revised Purchase Rate"};
    for (int i = 0; i < 5; ++i) {
        options(i).SetCaption(bases[i]);
        if (frame) options(i).SetContainer(frame);
    }
}

// stkOptions must be at least 4, because the methods here use optStk(0) to optStk(3). The header
// declares stkOptions_ ahead of optStk because the array takes its size from it during
// construction.
StockTreeWindow::StockTreeWindow(std::string name, report::WorkRun run, int stkOptions)
    : CriteriaWindow(std::move(name), std::move(run), "(Printing) "), stkOptions_(stkOptions) {
    const char* captions[] = {"Show Products with &Zero Closing Stock",
                              "Show &Non - Zero Closing Stock Products", "Show &All Selected Produtcs",
                              "Filter Quantity"};
    for (int i = 0; i < stkOptions_; ++i) {
        // A window with more than four options gives the further ones their captions itself; here
        // they get only the frame and the click handler.
        if (i < 4) optStk(i).SetCaption(captions[i]);
        optStk(i).SetContainer(&fraStk);
        optStk(i).Click = [this, i] { optStk_Click(i); };
    }
    CboComp.SetContainer(&fraStk);
    TxtQty.SetContainer(&fraStk);
    CboComp.SetStyle(vbComboDropdownList);
    TvwPrd.SetCheckboxes(true);
    TvwPrd.NodeCheck = [this](Node& n) { TvwPrd_NodeCheck(n); };
    chSel.Click = [this] { chSel_Click(); };
    cmbSource.GotFocus = [this] { cmbSource.SetDroppedDown(true); };
    cmbSource.Validate = [this](bool& Cancel) { cmbSource_Validate(Cancel); };
    TxtQty.GotFocus = [this] { SelectAllText(TxtQty); };
    KeepInYear(dtpStartDate);
    KeepInYear(dtpEndDate);
}

void StockTreeWindow::StartPeriod() {
    dtpStartDate.SetValue(Ctx().dtYrFr);
    dtpEndDate.SetValue(DefEndDate(kv::Date::Today()));
    // Option 2 is the one that ClosingFilter turns into no filter at all.
    optStk(2).SetValue(true);
}

// Only the first four options are laid out. A window with more has to place the rest itself.
layout::Node StockTreeWindow::ClosingFrame() {
    return layout::Framed(
        fraStk, {layout::Item(optStk(0)), layout::Item(optStk(1)), layout::Item(optStk(2)),
                 layout::Row({layout::Item(optStk(3)), layout::Item(CboComp), layout::Item(TxtQty)})});
}

void StockTreeWindow::FillSources() {
    CboComp.Clear();
    const char* comps[] = {"Equal To", "Less Than", "Greater Than"};
    for (int i = 0; i < 3; ++i) {
        CboComp.AddItem(comps[i]);
        // The number stored with each item is cast back to stock::Comparison by ClosingFilter, so
        // the captions must stay in that enum's order: "Less Than" carries 1.
        CboComp.SetItemData(CboComp.NewIndex(), i);
    }
    CboComp.SetListIndex(0);
    cmbSource.Clear();
    for (const auto& s : stock::ProductSources(Ctx().cnMst, Ctx().intNewId)) cmbSource.AddItem(s.name);
    // The tag goes with the old items; otherwise SourceId would still return the source chosen
    // before the refill.
    cmbSource.SetTag("");
}

void StockTreeWindow::ShowFresh(Label& note, ProgressBar& bar, ReportOutput& output) {
    note.SetCaption("");
    bar.SetVisible(false);
    output.Reset();
    FillSources();
    FillPrdTree();
}

void StockTreeWindow::FillPrdTree() {
    TvwPrd.Nodes.Clear();
    for (const auto& m : stock::ProductGroupTree(Ctx().cnMst, Ctx().intNewId)) {
        // The letter keeps the two levels apart where their ids meet: main group 7 is "M7" and sub
        // group 7 is "S7". The cascade and TickedGroups both rely on it.
        Node& main = TvwPrd.Nodes.Add("M" + std::to_string(m.id), m.name);
        for (const auto& s : m.subs) TvwPrd.Nodes.Add(main, tvwChild, "S" + std::to_string(s.id), s.name);
    }
}

void StockTreeWindow::TvwPrd_NodeCheck(Node& node) {
    // A main group gives its own sub groups its state; a sub group changes alone.
    if (node.Key().starts_with("M"))
        for (Node* child : node.ChildNodes()) child->SetChecked(node.Checked());
}

// Sets main and sub groups directly, so it does not depend on the cascade. The node collection
// counts from 1.
void StockTreeWindow::chSel_Click() {
    const bool on = chSel.Value() == vbChecked;
    for (int i = 1; i <= TvwPrd.Nodes.Count(); ++i) TvwPrd.Nodes(i).SetChecked(on);
}

// A blank entry passes and clears the tag. An unknown name sets Cancel and leaves the tag alone. A
// match stores its id in the tag, say "12" for account 12, and replaces the typed text with the
// name as found.
void StockTreeWindow::cmbSource_Validate(bool& Cancel) {
    if (kv::Trim(cmbSource.Text()).empty()) {
        cmbSource.SetTag("");
        return;
    }
    const auto found = stock::FindProductSource(Ctx().cnMst, Ctx().intNewId, cmbSource.Text());
    if (!found) {
        MsgBox("Product Source not found.", vbInformation, "Validation Message");
        Cancel = true;
        return;
    }
    cmbSource.SetTag(std::to_string(found->actId));
    cmbSource.SetText(found->name);
}

// The comparison and quantity serve option 3 alone. Moving to another option puts the quantity
// back to 0 but keeps the chosen comparison.
void StockTreeWindow::optStk_Click(int index) {
    const bool quantity = index == 3;
    CboComp.SetEnabled(quantity);
    TxtQty.SetEnabled(quantity);
    if (!quantity) TxtQty.SetText("0");
}

// Main groups are skipped even when ticked, because they count only through their sub groups.
// "S15" gives 15; with no sub group ticked the result is empty.
std::vector<std::int64_t> StockTreeWindow::TickedGroups() const {
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= TvwPrd.Nodes.Count(); ++i) {
        const Node& n = TvwPrd.Nodes(i);
        if (n.Checked() && n.Key().starts_with("S"))
            ids.push_back(static_cast<std::int64_t>(kv::Val(n.Key().substr(1))));
    }
    return ids;
}

// Reads the tag and not the text, so a typed name counts only once cmbSource_Validate has accepted
// it.
std::int64_t StockTreeWindow::SourceId() const { return static_cast<std::int64_t>(kv::Val(cmbSource.Tag())); }

void StockTreeWindow::ClosingFilter(stock::StkMntCriteria& c) const {
    // All is the fall-through, so it also covers an option beyond the fourth and the case where
    // none is chosen.
    c.closing = optStk(0).Value()   ? stock::ClosingFilter::ZeroOrLess
                : optStk(1).Value() ? stock::ClosingFilter::NonZero
                : optStk(3).Value() ? stock::ClosingFilter::Quantity
                                    : stock::ClosingFilter::All;
    const int item = CboComp.ListIndex();
    // The comparison and quantity are filled in whatever the filter is. With no item selected the
    // comparison is 0, the number of "Equal To".
    c.comparison = static_cast<stock::Comparison>(item < 0 ? 0 : CboComp.ItemData(item));
    c.quantity = kv::Val(TxtQty.Text());
}

void StockTreeWindow::FitDates() {
    const auto& ctx = Ctx();
    // Each date is fitted on its own; whether the start still lies before the end is not checked
    // here.
    dtpEndDate.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpEndDate.Value()));
    dtpStartDate.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpStartDate.Value()));
}

void StockTreeWindow::CriteriaKeyPress(int& KeyAscii) {
    const Control* active = ActiveControl();
    if (active == &cmbSource && KeyAscii == '\'') KeyAscii = 0;
    // Only digits, backspace and Enter (13) pass. There is no way to type a sign or a decimal
    // point: the keys 1, 2, point, 5 leave 125.
    if (active == &TxtQty && !(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != 13)
        KeyAscii = 0;
}

void AddStockListLine(ListView& list, const stock::ListLine& line, int first, int last) {
    // The line must have at least one cell. Cell 0 becomes the item's text and cell k its sub item
    // k, so first and last count columns from 1 after the text.
    ListItem& item = list.ListItems.Add(line.cells[0]);
    for (std::size_t k = 1; k < line.cells.size(); ++k) item.SetSubItems(static_cast<int>(k), line.cells[k]);
    long color = vbDefaultColor;
    switch (line.kind) {
        case stock::LineKind::MainHeading:
        case stock::LineKind::MainTotal:
            color = vbBlue;
            break;
        case stock::LineKind::SubHeading:
        case stock::LineKind::SubTotal:
            color = vbMagenta;
            break;
        case stock::LineKind::GrandTotal:
            color = vbBlack;
            break;
        default:
            // Products and blank lines leave here, before any styling, so the default colour above
            // is never applied.
            return;
    }
    item.SetBold(true);
    item.SetForeColor(color);
    if (line.kind == stock::LineKind::MainHeading || line.kind == stock::LineKind::SubHeading) return;
    // Both ends are included: first 2 and last 4 style sub items 2, 3 and 4. Headings have already
    // returned.
    for (int k = first; k <= last; ++k) {
        item.SetSubItemBold(k, true);
        item.SetSubItemForeColor(k, color);
    }
}

StockRunList::StockRunList(std::string name, const std::string& caption) : Form(std::move(name)) {
    SetCaption(caption);
    SetLayout(layout::Column(
        {layout::Fill(lblHdng), layout::Fill(lvwLedger), layout::Buttons({layout::Item(cmdClose)})}));
    cmdClose.Click = [this] { Unload(); };
}

// Clears the columns but not the rows; ClearList removes both. Columns have to be added after this
// call, or they are lost.
void ReportListView(ListView& list) {
    list.SetView(lvwReport);
    list.SetHideSelection(false);
    list.SetLabelEdit(false);
    list.ColumnHeaders.Clear();
}

void StockRunList::ClearList() {
    ReportListView(lvwLedger);
    lvwLedger.ListItems.Clear();
}
