/*
 * Fills and prints two lists of material held by a party: a summary with a row per material, and a
 * detail that steps through materials one at a time. A window must receive its choice through
 * TakeChoice before it is shown, because Form_Load builds the list from it. The summary opens the
 * detail with a copy of its choice narrowed to the selected material. Printing is shared in the
 * base class, which asks the derived window for its heading.
 */
#include "stock/ProcOutWindows.h"

#include <algorithm>
#include <utility>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "shell/mdlZQWLvwPrnt.h"
#include "stock/StockTreeWindow.h"

using namespace ui;

namespace {

// The rows, the total labels and the printed heading all format quantities through this, so the
// same figure reads alike on screen and on paper.
std::string Dec(double v) { return FormatDec(v, 0); }

}  // namespace

ProcOutListWindow::ProcOutListWindow(std::string name, const char* caption) : Form(std::move(name)) {
    SetCaption(caption);
    // Lets the form see key presses ahead of the focused control, which Form_KeyPress needs to
    // turn Enter into a move to the next control.
    SetKeyPreview(true);
    SetMDIChild(true);
    cmdPrint.Click = [this] { cmdPrint_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void ProcOutListWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void ProcOutListWindow::cmdPrint_Click() {
    // Set anew on each print, because the detail's heading changes with the material on show. It
    // has to be in place before PrintLvw is called with the list.
    lvwLedger.SetTag(PrintHeading());
    if (optWindow.Value())
        PrintLvw(lvwLedger, kLvwWindowMode);
    else if (optText.Value())
        PrintLvw(lvwLedger, kLvwTextMode);
}

// ---- the summary ----

LvwStkMntNew::LvwStkMntNew() : ProcOutListWindow("LvwStkMntNew", "Material Reconsilation Report") {
    SetLayout(layout::Column({layout::Fill(lblHdng), layout::Fill(lvwLedger),
                              layout::Row({layout::Item(optText), layout::Item(optWindow)}),
                              layout::Buttons({layout::Item(cmdPrint), layout::Item(cmdClose)})}));
    lvwLedger.DblClick = [this] { OpenDetail(); };
    lvwLedger.KeyPress = [this](int& KeyAscii) {
        if (KeyAscii != vbKeyReturn) OpenDetail();
    };
}

void LvwStkMntNew::Form_Load() {
    optText.SetValue(true);
    ReportListView(lvwLedger);
    auto& cols = lvwLedger.ColumnHeaders;
    cols.Add("Product Name", 3500);
    // The text is compared as string_view because comparing the char pointers would compare
    // addresses, not characters.
    for (const char* h : {"Opening Stock", "Dispatched", "Consumed", "Balance"})
        cols.Add(h, std::string_view(h) == "Dispatched" || std::string_view(h) == "Consumed" ? 1600 : 1700,
                 lvwColumnRight);
    // A zero-width column keeps the product's key in the row without showing it. It is sub item 5,
    // which OpenDetail reads, so moving or adding columns means changing that index as well.
    cols.Add("PrdId", 0);
    lblHdng.SetCaption(stock::ProcOutHeading(false, choice_.partyName, choice_.from, choice_.to));
    // The opener's bar counts the tree's nodes: the chosen materials' rows,
    // then the nodes that give none.
    const auto progress = std::exchange(choice_.progress, nullptr);
    // The larger count is used so that the rows cannot outnumber the range: 5 nodes with 8
    // products give 8.
    const long nodes = std::max<long>(choice_.nodes, static_cast<long>(choice_.products.size()));
    if (progress) progress(0, nodes);
    long done = 0;
    for (const auto& r :
         stock::ProcOutSummary(choice_.partyId, choice_.from, choice_.to, choice_.products, ShowNotice)) {
        ListItem& item = lvwLedger.ListItems.Add(r.name);
        item.SetSubItems(1, Dec(r.opening));
        item.SetSubItems(2, Dec(r.dispatched));
        item.SetSubItems(3, Dec(r.consumed));
        item.SetSubItems(4, Dec(r.balance));
        item.SetSubItems(5, std::to_string(r.prdId));
        if (progress) progress(++done, nodes);
    }
    // Closes the gap left by nodes without a row: with 10 nodes and 7 rows the loop stops at 7,
    // and this moves the bar to 10 of 10.
    if (progress) progress(nodes, nodes);
}

std::string LvwStkMntNew::PrintHeading() const { return lblHdng.Caption() + "~"; }

// Works on a copy, so the summary keeps its full list of materials. The detail receives a single
// product, which means its Next and Previous can do no more than report the end of the list.
// Without a selected row nothing opens.
void LvwStkMntNew::OpenDetail() {
    const ListItem* row = lvwLedger.SelectedItem();
    if (!row) return;
    stock::ProcOutChoice one = choice_;
    one.progress = nullptr;
    one.products = {static_cast<std::int64_t>(kv::Val(row->SubItems(5)))};
    one.detail = true;
    auto detail = NewForm("LvwStkMntNewDet");
    // The window is created by name and known here as a plain form, hence the cast to the
    // interface that accepts a choice. This must come before Show, since the detail's Form_Load
    // reads the choice.
    if (auto* taker = dynamic_cast<ProcOutList*>(detail.get())) taker->TakeChoice(one);
    detail->Show();
}

// ---- the detail ----

LvwStkMntNewDet::LvwStkMntNewDet()
    : ProcOutListWindow("LvwStkMntNewDet", "Material Reconsilation Detail Report") {
    SetLayout(layout::Column(
        {layout::Fill(lblHdng), layout::Row({layout::Item(lblProducts), layout::Item(lblPos)}),
         layout::Row({layout::Field(lblOpening, lblOpVal), layout::Field(lblDispatched, lblDspVal),
                      layout::Field(lblConsume, lblConsVal), layout::Field(lblBalance, lblBalVal)}),
         layout::Fill(lblCaption), layout::Fill(lvwLedger), layout::Fill(Pg),
         layout::Row({layout::Item(optText), layout::Item(optWindow)}),
         layout::Buttons({layout::Item(cmdNext), layout::Item(cmdPrevious), layout::Item(cmdPrint),
                          layout::Item(cmdClose)})}));
    cmdNext.Click = [this] { Step(1); };
    cmdPrevious.Click = [this] { Step(-1); };
}

void LvwStkMntNewDet::Form_Load() {
    optText.SetValue(true);
    ReportListView(lvwLedger);
    auto& cols = lvwLedger.ColumnHeaders;
    cols.Add("Date", 1200);
    cols.Add("Doc No", 1000);
    cols.Add("Received Products", 3500);
    cols.Add("Qty", 1500, lvwColumnRight);
    cols.Add("Unit", 1600);
    cols.Add("Consumed Qty", 2000, lvwColumnRight);
    // The name is looked up again from the party's key. If the account is not found, the heading
    // is built with an empty name.
    const auto party = masters::AccountById(Ctx().cnMst, static_cast<long>(choice_.partyId));
    lblHdng.SetCaption(
        stock::ProcOutHeading(true, party ? party->name : std::string(), choice_.from, choice_.to));
    // The opener is not read again: the lines move this window's own bar.
    choice_.progress = nullptr;
    Pg.SetVisible(false);
    at_ = 0;
    // ShowMaterial indexes the products without a test of its own, so an empty choice must stop
    // here.
    if (!choice_.products.empty()) ShowMaterial();
}

// Loads the material at at_, which must be a valid index. It runs again on each step, so the old
// lines are cleared first. The position is shown counting from 1: index 0 of three materials reads
// "1 of 3.".
void LvwStkMntNewDet::ShowMaterial() {
    lvwLedger.ListItems.Clear();
    lblPos.SetCaption(std::to_string(at_ + 1) + " of " + std::to_string(choice_.products.size()) + ".");
    const auto d =
        stock::ProcOutDetailOf(choice_.products[at_], choice_.partyId, choice_.from, choice_.to, ShowNotice);
    // Kept for PrintHeading, which needs the figures after this function has returned.
    totals_ = d.totals;
    lblOpVal.SetCaption(Dec(d.totals.opening));
    lblDspVal.SetCaption(Dec(d.totals.dispatched));
    lblConsVal.SetCaption(Dec(d.totals.consumed));
    lblBalVal.SetCaption(Dec(d.totals.balance));
    lblCaption.SetCaption("Consumption Details of " + d.material + ".");
    Pg.SetMin(0);
    // The maximum is at least 1, so a material without lines gives the range 0 to 1 and not an
    // empty one.
    Pg.SetMax(static_cast<double>(std::max<std::size_t>(d.lines.size(), 1)));
    Pg.SetValue(0);
    Pg.SetVisible(true);
    for (const auto& l : d.lines) {
        ListItem& item = lvwLedger.ListItems.Add(l.date.Format("dd-MMM-yyyy"));
        item.SetSubItems(1, l.docNo);
        item.SetSubItems(2, l.product);
        item.SetSubItems(3, Dec(l.qty));
        item.SetSubItems(4, l.unit);
        item.SetSubItems(5, Dec(l.consumed));
        Pg.SetValue(Pg.Value() + 1);
    }
    Pg.SetVisible(false);
}

void LvwStkMntNewDet::Step(int by) {
    // Adding 1 to at_ avoids subtracting from an unsigned size, which would wrap for an empty
    // list. With three materials and at_ at 2, 3 >= 3 marks the last one. An empty list counts as
    // an end in both directions, so ShowMaterial is not reached.
    const bool last = by > 0 && at_ + 1 >= choice_.products.size();
    const bool first = by < 0 && at_ == 0;
    if (last || first) {
        MsgBox(last ? "This is Last selected Product" : "This is first selected Product", vbInformation,
               "Information Message");
        lvwLedger.SetFocus();
        return;
    }
    // Just the sign of by matters. The test above has ruled out at_ = 0 for a step back, so the
    // unsigned index cannot wrap below zero.
    at_ = by > 0 ? at_ + 1 : at_ - 1;
    ShowMaterial();
}

// Combines the labels on screen with the saved totals, so the print describes the material
// currently shown.
std::string LvwStkMntNewDet::PrintHeading() const {
    return lblHdng.Caption() + AlignText(30, "~Opening - " + Dec(totals_.opening) + " ", kAlignLeft) +
           AlignText(30, " Dspatched - " + Dec(totals_.dispatched), kAlignLeft) +
           AlignText(30, "~Consumed - " + Dec(totals_.consumed) + " ", kAlignLeft) +
           AlignText(30, " Balance - " + Dec(totals_.balance), kAlignLeft) + "~" + lblCaption.Caption() + "~";
}
