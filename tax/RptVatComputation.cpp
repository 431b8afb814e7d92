/*
 * Adds up the VAT figures of a period and puts them on screen, on the printer or in a text file.
 * Each Ok starts from empty totals, counts the lines to scale the progress bar, then passes the
 * lines one by one to ClassifyVatLine, which adds them to totals_. The list and the file are both
 * made from totals_, so output begins only when the reading has ended without an error.
 */
#include "tax/RptVatComputation.h"

#include <exception>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/print/TextPageWriter.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"
#include "shell/mdlZQWLvwPrnt.h"

using namespace ui;

namespace {

void DisplayingBox(const std::exception& e) {
    // Only a database error has a number of its own; other failures are shown with 0.
    const auto* d = dynamic_cast<const db::Error*>(&e);
    MsgBox("(Displaying) " +
               (d ? std::to_string(d->number()) + " " + d->description() : std::string("0 ") + e.what()),
           vbInformation, "Information message");
}

}  // namespace

RptVatComputation::RptVatComputation() : Form("RptVatComputation") {
    SetCaption("VAT Computation Report");
    SetKeyPreview(true);
    for (Control* c : std::initializer_list<Control*>{&optScreen, &optPrinter, &optFile})
        c->SetContainer(&frDest);
    optWinMode.SetContainer(&frPrMode);
    optText.SetContainer(&frPrMode);
    namespace L = ui::layout;
    SetLayout(L::Column(
        {L::Row({L::Field(lblFrDt, DTPFrDt), L::Field(lblToDt, DTPToDt)}),
         L::Row({L::Framed(frDest, {L::Row({L::Item(optScreen), L::Item(optPrinter), L::Item(optFile)})}),
                 L::Framed(frPrMode, {L::Row({L::Item(optWinMode), L::Item(optText)})}), L::Item(TxtFile)}),
         L::Fill(lvwsales), L::Fill(Pg), L::Buttons({L::Item(cmdOk), L::Item(cmdClose)})}));
    // The three handlers keep the inputs in step with the destination: the file name is open for a
    // file only, the print mode for the printer only.
    optScreen.Click = [this] {
        TxtFile.SetEnabled(false);
        frPrMode.SetEnabled(false);
    };
    optPrinter.Click = [this] {
        TxtFile.SetEnabled(false);
        frPrMode.SetEnabled(true);
    };
    optFile.Click = [this] {
        TxtFile.SetEnabled(true);
        frPrMode.SetEnabled(false);
        TxtFile.SetFocus();
    };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.SetCancel(true);
    // Closing skips validation, so an unfinished entry cannot keep the window open.
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
}

void RptVatComputation::Form_Load() {
    Move(80, 0, 11745, 7230);
    for (DatePicker* d : {&DTPFrDt, &DTPToDt}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat("dd-MMM-yyyy");
    }
    DTPFrDt.SetValue(Ctx().dtYrFr);
    DTPToDt.SetValue(DefEndDate(kv::Date::Today()));
    InitLvw();
    Pg.SetVisible(false);
    // These starting states match the screen destination chosen below.
    TxtFile.SetEnabled(false);
    frPrMode.SetEnabled(false);
    optScreen.SetValue(true);
    optWinMode.SetValue(true);
}

void RptVatComputation::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void RptVatComputation::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

void RptVatComputation::InitLvw() {
    lvwsales.ColumnHeaders.Clear();
    lvwsales.ListItems.Clear();
    lvwsales.SetView(lvwReport);
    lvwsales.SetHideSelection(false);
    lvwsales.SetLabelEdit(false);
    // FillVatSummary relies on these three columns: the item's text and two sub-items.
    lvwsales.ColumnHeaders.Add("Percent", 4450);
    lvwsales.ColumnHeaders.Add("Basic Amount", 1600, lvwColumnRight);
    lvwsales.ColumnHeaders.Add("Amount", 1450, lvwColumnRight);
}

// The function of the same name in the tax namespace makes the rows from the totals; this method
// only paints them, replacing those of an earlier run.
void RptVatComputation::FillVatSummary() {
    lvwsales.ListItems.Clear();
    for (const tax::VatRow& row : tax::FillVatSummary(totals_)) {
        ListItem& item = lvwsales.ListItems.Add(row[0].text);
        // The first cell's look is the item's own.
        if (row[0].bold) item.SetBold(true);
        if (row[0].blue) item.SetForeColor(vbBlue);
        // Cell 0 is already the item's text, so cells 1 and 2 become the sub-items of the same
        // number.
        for (int k = 1; k < 3; ++k) {
            const tax::VatCell& cell = row[static_cast<std::size_t>(k)];
            item.SetSubItems(k, cell.text);
            if (cell.bold) item.SetSubItemBold(k, true);
        }
    }
}

void RptVatComputation::WriteFile() {
    const std::string name = kv::Trim(TxtFile.Text());
    // An empty name and one that cannot be resolved end alike, with a box and the focus back on
    // the name.
    const auto file = name.empty() ? std::nullopt : ResolveOutputFile(name);
    if (!file) {
        MsgBox("Please enter correct file name.", vbInformation, "Validation message");
        TxtFile.SetFocus();
        return;
    }
    try {
        print::TextPageWriter w(*file);
        tax::WriteVatText(w, totals_, DTPFrDt.Value(), DTPToDt.Value());
        // Finish stands inside the try, so a failure at the end of writing is told like one in the
        // middle.
        w.Finish(std::nullopt);
    } catch (const std::exception& e) {
        DisplayingBox(e);
    }
}

void RptVatComputation::cmdOk_Click() {
    // Without this reset a second Ok would add its period on top of the first.
    totals_ = {};
    const auto& c = Ctx();
    const kv::Date from = DTPFrDt.Value(), to = DTPToDt.Value();
    try {
        const long count = tax::CountVatLines(c.cnTrn2, c.intNewId, c.intOldId, from, to);
        Pg.SetVisible(true);
        Pg.SetMin(0);
        Pg.SetValue(0);
        // With no lines the bar still runs to 1, so its range is never empty.
        Pg.SetMax(count > 0 ? static_cast<double>(count) : 1);
        long done = 0;
        tax::ForEachVatLine(c.cnTrn2, c.intNewId, c.intOldId, from, to, [&](const tax::TaxLine& l) {
            // Lines beyond the count are still added up: with 100 counted and 103 read, the totals
            // hold all 103 while the bar stops at 100.
            tax::ClassifyVatLine(totals_, l);
            // Lines written meanwhile do not push the bar past its end.
            if (++done <= count) Pg.SetValue(static_cast<double>(done));
        });
    } catch (const std::exception& e) {
        // A run that cannot read its lines shows nothing of them.
        totals_ = {};
        DisplayingBox(e);
        return;
    }
    if (optScreen.Value()) {
        FillVatSummary();
        lvwsales.SetFocus();
    } else if (optFile.Value()) {
        WriteFile();
    } else if (optPrinter.Value()) {
        // PrintLvw prints what the list shows, so the list is filled first for the printer too.
        FillVatSummary();
        if (optWinMode.Value())
            PrintLvw(lvwsales, 1);
        else if (optText.Value())
            PrintLvw(lvwsales, 0);
    }
}
