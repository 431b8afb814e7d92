/*
 * Lists party names with their percentages and prints the list as text or graphics. Loading the
 * form reads the group and date from the registered frmPrtyWEx and asks PartyPercents for the
 * rows, using the open company's ids. The print button sends the filled list on, so what is
 * printed is what was read at load time.
 */
#include "excise/RptPrtyWEx.h"

#include "excise/PartyExcise.h"
#include "excise/frmPrtyWEx.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlZQWLvwPrnt.h"

using namespace ui;

RptPrtyWEx::RptPrtyWEx() : Form("RptPrtyWEx") {
    SetCaption("Report for Party wise Excise Definition");
    SetKeyPreview(true);
    lvwList.SetView(lvwReport);
    lvwList.SetGridLines(true);
    lvwList.SetFullRowSelect(true);
    lvwList.SetMultiSelect(false);
    lvwList.SetLabelEdit(false);
    // The list print takes its heading lines from the tag.
    lvwList.SetTag(lblHeading.Caption() + "~");
    lvwList.ColumnHeaders.Add("Sr No.", 800);
    lvwList.ColumnHeaders.Add("Party Name", 5500);
    lvwList.ColumnHeaders.Add("MRP", 1700, lvwColumnRight);
    SetLayout(layout::Column({layout::Item(lblHeading), layout::Fill(lvwList),
                              layout::Row({layout::Item(optText), layout::Item(optGraphics)}),
                              layout::Buttons({layout::Item(cmdPrint), layout::Item(cmdClose)})}));
    cmdPrint.Click = [this] {
        // With neither option chosen, nothing is printed.
        if (optText.Value())
            PrintLvw(lvwList, kLvwTextMode, false);
        else if (optGraphics.Value())
            PrintLvw(lvwList, kLvwWindowMode, false);
    };
    cmdClose.Click = [this] { Unload(); };
}

void RptPrtyWEx::Form_Load() {
    Move(2500, 1500, 8670, 7185);
    lvwList.ListItems.Clear();
    // Group and date have no other source, so without that window the list stays empty.
    if (!IsFormRegistered("frmPrtyWEx")) return;
    const auto& w = dynamic_cast<const frmPrtyWEx&>(GetForm("frmPrtyWEx"));
    try {
        int n = 0;
        for (const excise::PartyPercent& p : excise::PartyPercents(
                 Ctx().cnMst, Ctx().intNewId, Ctx().intLocId, w.GroupId(), w.DTPEffDate.Value())) {
            // The item's own text is the first column, counted from 1; subitems 1 and 2 fill the
            // party and MRP columns.
            ListItem& item = lvwList.ListItems.Add(std::to_string(++n));
            item.SetSubItems(1, p.name);
            item.SetSubItems(2, FormatDec(p.per, 0));
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Popup List) ", e, "Information");
    }
}

void RptPrtyWEx::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
