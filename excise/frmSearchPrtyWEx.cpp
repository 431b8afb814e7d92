/*
 * Lists the definition dates and, on Ok, writes the chosen one straight into the open definitions
 * window before closing. The date is kept as the row's text, so the format written in Form_Load
 * must stay one that CellDate can read in Ok.
 */
#include "excise/frmSearchPrtyWEx.h"

#include "excise/PartyExcise.h"
#include "excise/frmPrtyWEx.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmSearchPrtyWEx::frmSearchPrtyWEx() : Form("frmSearchPrtyWEx") {
    SetCaption("Search Definition Date");
    SetKeyPreview(true);
    lvwDate.SetView(lvwReport);
    lvwDate.SetFullRowSelect(true);
    lvwDate.SetHideSelection(false);
    lvwDate.SetLabelEdit(false);
    lvwDate.ColumnHeaders.Add("Defination Date", 3600);
    // cmdCancel starts without elements, so button 1 has to be loaded before its caption, layout
    // and Click are set.
    cmdCancel.Load(1);
    cmdOk(0).SetCaption("&Ok");
    cmdCancel(1).SetCaption("&Cancel");
    SetLayout(layout::Column(
        {layout::Fill(lvwDate), layout::Buttons({layout::Item(cmdOk(0)), layout::Item(cmdCancel(1))})}));
    cmdOk(0).Click = [this] { Ok(); };
    cmdCancel(1).Click = [this] { Unload(); };
}

void frmSearchPrtyWEx::Form_Load() {
    Move(2500, 1500, 4000, 5500);
    lvwDate.ListItems.Clear();
    try {
        for (const kv::Date& d : excise::DefinitionDates(Ctx().cnMst, Ctx().intNewId, Ctx().intLocId))
            lvwDate.ListItems.Add(d.Format("dd-mm-yyyy"));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying Date) ", e, "Information");
    }
    // List items count from 1. The first date is preselected so Ok has a row at once.
    if (lvwDate.ListItems.Count() > 0) lvwDate.SetSelectedItem(&lvwDate.ListItems(1));
    // Nothing to choose: Ok stays shut.
    cmdOk(0).SetEnabled(lvwDate.ListItems.Count() > 0);
}

void frmSearchPrtyWEx::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSearchPrtyWEx::Ok() {
    const ListItem* item = lvwDate.SelectedItem();
    if (!item) return;
    const auto date = ui::CellDate(item->Text());
    // A text that gives no date, or a definitions window that is not registered, changes nothing;
    // this window still closes.
    if (date && IsFormRegistered("frmPrtyWEx"))
        dynamic_cast<frmPrtyWEx&>(GetForm("frmPrtyWEx")).DTPEffDate.SetValue(*date);
    Unload();
}
