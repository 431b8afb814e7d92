/*
 * Lists the lines of a saved bill with their label counts and prints the labels in a chosen
 * layout. Form_Load fills and ticks the list and restores the remembered layout. The list is then
 * the working copy: cmdOk_Click reads its rows back, has the label rows built through the work
 * connection and runs the report after that, so the build must come first. Form_Unload clears
 * those rows. Depending on an option, Form_Activate hides the window and prints at once.
 */
#include "printing/labels/frmLabel.h"

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/report/ReportError.h"
#include "printing/labels/Labels.h"
#include "shell/LibFun01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

namespace {

// The box of a failing step of a print, after which the print goes on.
void LabelBox(const std::exception& e) {
    // These values serve an exception of neither known type. A report error replaces all three,
    // while a database error replaces the number and description and keeps this source.
    long number = 5;
    std::string source = "Kestravon", description = e.what();
    if (const auto* r = dynamic_cast<const report::Error*>(&e)) {
        number = r->number();
        description = r->description();
        source = r->source();
    } else if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        number = d->number();
        description = d->description();
    }
    MsgBox("(Printing label) " + description + " " + std::to_string(number) + " " + source, vbExclamation,
           "Informative message");
}

}  // namespace

frmLabel::frmLabel() : Form("frmLabel") {
    SetCaption("Print Label");
    SetKeyPreview(true);
    const auto& layouts = labels::LabelLayouts();
    // Button i stands for layout code i + 1, so the order of LabelLayouts decides what each button
    // prints. The seventh code belongs to optLblWSRate, which has its own caption.
    for (int i = 0; i < 6; ++i) {
        optPrMode(i).SetCaption(layouts[i].caption);
        optPrMode(i).SetContainer(&fraMode);
    }
    optLblWSRate.SetContainer(&fraMode);
    optPrMode(0).SetValue(true);
    ChkAll.Click = [this] { ChkAll_Click(); };
    lvwPrd.KeyPress = [this](int& KeyAscii) { lvwPrd_KeyPress(KeyAscii); };
    // Leaves the edited text as typed; no check of the count is made here.
    lvwPrd.AfterLabelEdit = [](int&, std::string&) {};
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);
    cmdCancel.Click = [this] { Unload(); };
    dtpDate.SetVisible(false);
    using namespace layout;
    SetLayout(Column(
        {Fill(lvwPrd), Row({Item(ChkAll), Field(lblBlnk, txtBlnkLbl)}),
         Framed(fraMode, {Row({Column({Item(optPrMode(0)), Item(optPrMode(1)), Item(optPrMode(2)),
                                       Item(optPrMode(3))}),
                               Column({Item(optPrMode(4)), Item(optPrMode(5)), Item(optLblWSRate)})})}),
         Item(PrgBar), Item(lblRpt), Item(dtpDate), Buttons({Item(cmdOk), Item(cmdCancel)})}));
}

void frmLabel::Form_Load() {
    Move(2500, 1000, 7830, 7380);
    lvwPrd.SetView(lvwReport);
    lvwPrd.SetCheckboxes(true);
    lvwPrd.SetFullRowSelect(true);
    lvwPrd.SetLabelEdit(true);
    lvwPrd.ColumnHeaders.Clear();
    lvwPrd.ColumnHeaders.Add("Quantity", 800);
    lvwPrd.ColumnHeaders.Add("Product Name", 4650);
    // Columns of width 0 keep values out of sight that the print reads back. Column 1 is the
    // item's text and column n is SubItems(n - 1), so PrdId in column 3 is SubItems(2); FillList
    // and cmdOk_Click depend on this order.
    lvwPrd.ColumnHeaders.Add("PrdId", 0);
    lvwPrd.ColumnHeaders.Add("DetId", 0);
    lvwPrd.ColumnHeaders.Add("Retail Code", 1500);
    lvwPrd.ColumnHeaders.Add("WS Qty", 0);
    lvwPrd.ColumnHeaders.Add("WS Rate", 0);
    lvwPrd.ColumnHeaders.Add("Product code", 1500);
    FillList();
    ChkAll.SetValue(vbChecked);
    // Must follow FillList, since it ticks only rows already in the list. The direct call sets the
    // ticks whether or not SetValue raises Click.
    ChkAll_Click();
    try {
        // Code 0 means that no layout is remembered. The first layout, set in the constructor,
        // then stays chosen, as it does when the reading fails.
        if (const int code = labels::RememberedLayout(Ctx().cnSet, Ctx().intNewId))
            LayoutOption(code).SetValue(true);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Populating) ", e);
    }
    PrgBar.SetVisible(false);
}

void frmLabel::FillList() {
    lvwPrd.ListItems.Clear();
    try {
        auto& ctx = Ctx();
        for (const labels::LabelLine& line : labels::ReadLabelLines(ctx.cnTrn, ctx.cnMst, ctx.lngCurSpId)) {
            ListItem& item = lvwPrd.ListItems.Add(line.count);
            item.SetSubItems(1, line.prdName);
            item.SetSubItems(2, std::to_string(line.prdId));
            item.SetSubItems(3, std::to_string(line.detId));
            item.SetSubItems(4, line.retlCode);
            item.SetSubItems(5, line.wsQty);
            item.SetSubItems(6, line.wsRate);
        }
        // List items count from 1, so an empty list has no first row to select.
        if (lvwPrd.ListItems.Count() > 0) lvwPrd.SetSelectedItem(&lvwPrd.ListItems(1));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Populating) ", e);
    }
}

void frmLabel::ChkAll_Click() {
    const bool on = ChkAll.Value() == vbChecked;
    for (int i = 1; i <= lvwPrd.ListItems.Count(); ++i) lvwPrd.ListItems(i).SetChecked(on);
}

void frmLabel::lvwPrd_KeyPress(int& KeyAscii) {
    // Digits, Enter and Backspace change the count of the row; nothing else is
    // typed. Space stays the list's own key, which ticks or unticks the row.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyReturn || KeyAscii == vbKeyBack)
        lvwPrd.StartLabelEdit();
    else if (KeyAscii != vbKeySpace)
        KeyAscii = 0;
}

// Takes codes 1 to 7 only: code 3 gives optPrMode(2) and code 7 gives optLblWSRate. Code 0 would
// ask for index -1, so callers must sort out "none" first.
OptionButton& frmLabel::LayoutOption(int code) { return code == 7 ? optLblWSRate : optPrMode(code - 1); }

int frmLabel::ChosenLayout() const {
    // Only reads the buttons; the cast is there because LayoutOption hands out a button that can
    // be changed.
    for (int code = 1; code <= 7; ++code)
        if (const_cast<frmLabel*>(this)->LayoutOption(code).Value()) return code;
    return 0;
}

// Option value 1 prints without asking, with every row ticked and the layout that Form_Load left
// chosen. It relies on the list having been filled by then.
void frmLabel::Form_Activate() {
    if (document::LabelPrintOption(Ctx().cnSys, Ctx().intNewId) != 1) return;
    Hide();
    cmdOk_Click();
}

void frmLabel::cmdOk_Click() {
    auto& ctx = Ctx();
    const int code = ChosenLayout();
    // Remembering the layout is only a convenience for the next time, so a failure here is
    // reported and the print continues.
    try {
        labels::RememberLayout(ctx.cnSet, ctx.intNewId, code);
    } catch (const std::exception& e) {
        ShowPrintInfoBox("(Printong) ", e);
    }
    labels::LabelPrint print;
    print.billNo = strBillNo;
    print.blanks = txtBlnkLbl.Text();
    print.heading = {ctx.strCompName, ctx.strCompAdd1,  ctx.strCompAdd2,
                     ctx.strCompCity, ctx.strCompPhone, ctx.strCompExtra2};
    // Rows without a tick are passed on too, with ticked false, so choosing among them is left to
    // BuildLabelRows. The ids come back from column text to numbers through Val.
    for (int i = 1; i <= lvwPrd.ListItems.Count(); ++i) {
        const ListItem& item = lvwPrd.ListItems(i);
        print.lines.push_back({.count = item.Text(),
                               .prdName = item.SubItems(1),
                               .prdId = static_cast<long>(kv::Val(item.SubItems(2))),
                               .detId = static_cast<long>(kv::Val(item.SubItems(3))),
                               .retlCode = item.SubItems(4),
                               .wsQty = item.SubItems(5),
                               .wsRate = item.SubItems(6),
                               .ticked = item.Checked()});
    }
    try {
        // An empty list would give the bar a maximum of 0; it gets at least 1.
        PrgBar.SetMax(std::max(1, lvwPrd.ListItems.Count()));
        PrgBar.SetValue(0);
        PrgBar.SetVisible(true);
        labels::BuildLabelRows(ctx.cnWork, ctx.cnTrn, ctx.cnMst, print,
                               [this](int done) { PrgBar.SetValue(done); });
    } catch (const std::exception& e) {
        LabelBox(e);
    }
    try {
        // Layout codes start at 1 and the layout table at 0, so code 7 reads entry 6. With no
        // layout chosen the name is empty.
        const std::string file = code ? labels::LabelLayouts()[code - 1].file : "";
        lblRpt.SetCaption((report::ReportFolder() / file).string());
        RunReport(CRLbl, Caption(), file,
                  labels::LabelSettings(ctx.strCompName, ctx.strMstPath, ctx.strWorkPath));
    } catch (const std::exception& e) {
        LabelBox(e);
    }
    // Stands outside the try blocks, so the bar is hidden after a failed step as well.
    PrgBar.SetVisible(false);
}

void frmLabel::Form_Unload(int&) {
    try {
        labels::ClearLabelRows(Ctx().cnWork);
    } catch (const std::exception&) {
        // The next print empties the table again.
    }
}
