/*
 * Shows the tax reports in a list window and prints them from that list. Loading sets the print
 * defaults and calls the Fill of the concrete view, which writes the heading, queries the bills,
 * has the rows built and hands them to ShowList. The criteria must therefore be set before the
 * window loads. When reading fails, the views tell it in a box and build the list again from an
 * empty source, so the window still gets its columns.
 */
#include "tax/RptLvTax.h"

#include <exception>

#include "platform/base/Text.h"
#include "platform/print/PrintSystem.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlZQWLvwPrnt.h"
#include "tax/CustomTax.h"
#include "tax/TaxBoxes.h"

using namespace ui;

namespace {

std::string DayText(const kv::Date& d) { return d.Format("dd-mmm-yyyy"); }

// The year's column options; none, told in a box, when none is chosen.
std::optional<tax::TaxSwitches> ChosenColumns(const db::Connection& cnTrn2) {
    // The value stays empty after a failed load too, so the user then sees the error box followed
    // by the one about missing options.
    std::optional<tax::TaxSwitches> switches;
    try {
        switches = tax::LoadTaxDetails(cnTrn2);
    } catch (const std::exception& e) {
        TaxStepBox("(Designng) ", e);
    }
    if (!switches) {
        MsgBox("You have not selected any coloumn options. Please select required coloumn option",
               vbInformation, "Information Message");
        return std::nullopt;
    }
    // An older file without a switch shows its column; one box for the view.
    if (switches->AnyMissing())
        MsgBox("(Designng) Some column options are missing from this year's file; their columns are shown.",
               vbInformation, "Information Message");
    return switches;
}

}  // namespace

TaxListView::TaxListView(std::string name, bool printerSetting, int height, int width)
    : Form(std::move(name)), height_(height), width_(width) {
    SetCaption("Tax Report");
    SetMDIChild(true);
    // Each pair of options gets its own frame, so that the print mode and the orientation are
    // chosen independently.
    optText.SetContainer(&frPrMode);
    optWinMode.SetContainer(&frPrMode);
    optPortate.SetContainer(&frPaperMode);
    optLandscape.SetContainer(&frPaperMode);
    lblHd.SetFontBold(true);
    // The bill-wise and line-wise views show this button, the rate-wise view hides it.
    cmdPrnSet.SetVisible(printerSetting);
    SetLayout(layout::Column(
        {layout::Item(lblHd), layout::Fill(lvwsales),
         layout::Row(
             {layout::Framed(frPrMode, {layout::Row({layout::Item(optText), layout::Item(optWinMode)})}),
              layout::Framed(frPaperMode,
                             {layout::Row({layout::Item(optPortate), layout::Item(optLandscape)})})}),
         layout::Buttons({layout::Item(cmdPrnSet), layout::Item(cmdPrint), layout::Item(cmdOk)})}));
    // The orientation counts in window mode only; cmdPrint_Click returns before reading it in text
    // mode.
    optText.Click = [this] { frPaperMode.SetEnabled(false); };
    optWinMode.Click = [this] { frPaperMode.SetEnabled(true); };
    cmdPrnSet.Click = [] {
        try {
            GetForm("frmPrnFrmtSet").Show();
        } catch (const std::exception& e) {
            TaxStepBox("(Print Click) ", e);
        }
    };
    cmdPrint.Click = [this] { cmdPrint_Click(); };
    cmdOk.Click = [this] { Unload(); };
}

void TaxListView::Form_Load() {
    Move(0, 0, width_, height_);
    optText.SetValue(true);
    // Landscape is preselected although its frame starts disabled, so it is ready when the user
    // changes to window mode.
    optLandscape.SetValue(true);
    frPaperMode.SetEnabled(false);
    lvwsales.SetView(lvwReport);
    lvwsales.SetHideSelection(false);
    lvwsales.SetFullRowSelect(true);
    lvwsales.SetLabelEdit(false);
    lvwsales.SetGridLines(true);
    // Fill is pure virtual in this class, so it is called on loading and not from the constructor,
    // where the derived view does not exist yet.
    Fill();
}

bool TaxListView::ReadCompOption() {
    const auto& x = Ctx();
    try {
        return tax::ShowsMarketCharges(
            GetFieldValue(x.cnSys2, "SELECT NewRes1 FROM NewMst WHERE NewId = ?", {x.intNewId}).ToString());
    } catch (const std::exception& e) {
        // After a failure the option counts as off and the view is still built.
        TaxStepBox("GetSetting ", e);
        return false;
    }
}

// Replaces the columns as well as the rows, since the columns come with the list and depend on the
// chosen options.
void TaxListView::ShowList(const tax::TaxList& list) {
    lvwsales.ColumnHeaders.Clear();
    lvwsales.ListItems.Clear();
    for (const tax::ListColumn& c : list.columns)
        lvwsales.ColumnHeaders.Add(c.heading, c.width,
                                   c.alignment == 1   ? lvwColumnRight
                                   : c.alignment == 2 ? lvwColumnCenter
                                                      : lvwColumnLeft);
    for (const tax::ListRow& r : list.rows) {
        ListItem& item = lvwsales.ListItems.Add(r.text);
        item.SetBold(r.bold);
        for (std::size_t i = 0; i < r.cells.size(); ++i) {
            // The row's own text takes the first column, so the cells start one further on:
            // cells[0] becomes sub-item 1, the second column.
            const int sub = static_cast<int>(i) + 1;
            item.SetSubItems(sub, r.cells[i].text);
            if (r.cells[i].bold) item.SetSubItemBold(sub, true);
        }
    }
}

void TaxListView::cmdPrint_Click() {
    // Text mode leaves the printer's orientation as it is.
    if (optText.Value()) {
        PrintLvw(lvwsales, kLvwTextMode);
        return;
    }
    // The orientation stays with the printer for the prints that follow.
    if (optLandscape.Value())
        print::SetPrinterOrientation(2);
    else if (optPortate.Value())
        print::SetPrinterOrientation(1);
    PrintLvw(lvwsales, kLvwWindowMode);
}

// ---- the bill-wise view ----

RptLvTax::RptLvTax() : TaxListView("RptLvTax", true, 8955, 15300) {}

void RptLvTax::Fill() {
    const auto& x = Ctx();
    const tax::BillViewOptions options{criteria_.option, criteria_.rg1, ReadCompOption()};
    lblHd.SetCaption(tax::TaxViewHeading(criteria_));
    lvwsales.SetTag(lblHd.Caption() + "~");
    std::optional<tax::TaxSwitches> switches;
    // The RG-1 report brings its own column switches, so the year's options are neither read nor
    // required for it.
    if (criteria_.rg1) {
        switches = tax::Rg1Switches();
    } else {
        switches = ChosenColumns(x.cnTrn2);
        if (!switches) return;
    }
    // Declared outside the try because the list built after a failure needs the party book too, in
    // whatever state the load left it.
    tax::PartyBook parties;
    tax::TaxList list;
    try {
        parties.Load(x.cnMst351);
        list = tax::BillWiseList(
            tax::QryBills(x.cnTrn2, criteria_, x.intNewId, x.intOldId, {.byBillDate = true}), *switches,
            options, parties, criteria_.progress);
    } catch (const std::exception& e) {
        // The sub-heading and Total rows still show.
        TaxStepBox("(Populating) ", e);
        list = tax::BillWiseList(tax::BillSource{}, *switches, options, parties, criteria_.progress);
    }
    ShowList(list);
}

// ---- the line-wise and rate-wise views ----

RptLvTaxDetail::RptLvTaxDetail() : TaxListView("RptLvTaxDetail", true, 8955, 15300) {}

void RptLvTaxDetail::Fill() {
    const auto& x = Ctx();
    // The RG-1 flag is cleared on a copy, so the heading and the query are those of an ordinary
    // report even when the criteria carry the flag.
    tax::TaxCriteria c = criteria_;
    c.rg1 = false;
    lblHd.SetCaption(tax::TaxViewHeading(c));
    const std::optional<tax::TaxSwitches> switches = ChosenColumns(x.cnTrn2);
    if (!switches) return;
    const tax::BillViewOptions options{c.option, false, ReadCompOption()};
    tax::PartyBook parties;
    tax::LineMasters masters;
    tax::TaxList list;
    try {
        parties.Load(x.cnMst351);
        // The switches are needed before the masters, because they decide whether the product
        // columns, and so the product masters, are wanted.
        masters.Load(x.cnMst351, tax::LineWiseShowsProducts(*switches));
        list = tax::LineWiseList(tax::QryBills(x.cnTrn2, c, x.intNewId, x.intOldId), *switches, options,
                                 parties, masters, c.progress);
    } catch (const std::exception& e) {
        TaxStepBox("(Populating) ", e);
        list = tax::LineWiseList(tax::BillSource{}, *switches, options, parties, masters, c.progress);
    }
    ShowList(list);
}

// With key preview the form gets the keys before the focused control does, which the two key
// handlers below depend on.
RptNewTax::RptNewTax() : TaxListView("RptNewTax", false, 7620, 14130) { SetKeyPreview(true); }

void RptNewTax::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void RptNewTax::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

// Needs no column options: CustomTaxBills selects and totals the bills, and RateWiseList turns
// them into rows. That last step stands after the try, so a normal run and a failed one share it.
void RptNewTax::Fill() {
    const auto& x = Ctx();
    lblHd.SetCaption(std::string("Tax Summery Report of ") + tax::ViewName(criteria_.option) + " From " +
                     DayText(criteria_.from) + " TO " + DayText(criteria_.to) + " Tax Type = " +
                     kv::Trim(criteria_.taxTypeText) + " && Tax % = " + kv::Trim(criteria_.taxPerText));
    tax::PartyBook parties;
    tax::CustomBills bills;
    try {
        parties.Load(x.cnMst351);
        // A rate picks the lines of that rate, or of bills charged at it.
        bills = tax::CustomTaxBills(
            tax::QryBills(x.cnTrn2, criteria_, x.intNewId, x.intOldId, {.billRateToo = true}),
            criteria_.taxCode, criteria_.progress);
    } catch (const std::exception& e) {
        TaxStepBox("(Populating) ", e);
        // The tax code is passed again so that the empty report is built for the same choice.
        bills = tax::CustomTaxBills(tax::BillSource{}, criteria_.taxCode, criteria_.progress);
    }
    ShowList(tax::RateWiseList(bills, criteria_.option, parties));
}
