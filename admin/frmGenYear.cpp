/*
 * Sets up and runs the making of the year after or before the open one. The option handlers keep
 * the new period in dtNewFr and dtNewTo and show it in lblNextDate. cmdGenerate_Click gathers the
 * period and the check marks into a GeneratePlan for GenerateYear, whose hooks bring questions,
 * text lines and progress back to this window. The outcome is either a PeriodCheck, which picks
 * the closing message, or an exception, shown under the code of the step under way.
 */
#include "admin/frmGenYear.h"

#include <exception>
#include <string>

#include "admin/YearGeneration.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

std::string Shown(const kv::Date& d) { return d.Format("dd-MMM-yyyy"); }

}  // namespace

frmGenYear::frmGenYear() : Form("frmGenYear") {
    SetCaption("Generate Year");
    SetKeyPreview(true);
    optYear(0).SetCaption("Generate Next Financial Year");
    optYear(1).SetCaption("Generate Previous Financial Year");
    const char* const rates[] = {"Last Purchase Rate", "Last Sales Rate", "As Per Master Purchase Rate",
                                 "As Per Master Sales Rate", "Last Revised Purchase Rate"};
    // The position of a rate becomes its RateBy value, as cmdGenerate_Click casts the index, so
    // captions and enum must keep the same order.
    for (int i = 0; i < OptVal.Count(); ++i) OptVal(i).SetCaption(rates[i]);
    DTPClDate.SetFormat(dtpCustom);
    DTPClDate.SetCustomFormat("dd-MM-yyyy");
    namespace L = layout;
    SetLayout(
        L::Column({L::Field(lblCompCap, lblCompName), L::Field(lblCurCap, lblCurDate),
                   L::Field(lblNextCap, lblNextDate),
                   L::Row({L::Framed(fraOption, {L::Item(optYear(0)), L::Item(optYear(1)), L::Item(ChOvrWrt),
                                                 L::Row({L::Item(ChClD), L::Item(DTPClDate)})}),
                           L::Framed(fraCarry, {L::Item(chActBal), L::Item(chPrdStk), L::Item(ChLink)}),
                           L::Framed(fraRate, {L::Item(OptVal(0)), L::Item(OptVal(1)), L::Item(OptVal(2)),
                                               L::Item(OptVal(3)), L::Item(OptVal(4))})}),
                   L::Item(PicPrg), L::Item(pic), L::Fill(PrgBar),
                   L::Buttons({L::Item(cmdGenerate), L::Item(cmdClose), L::Item(CmdHelp)})}));
    for (int i = 0; i < optYear.Count(); ++i) optYear(i).Click = [this, i] { optYear_Click(i); };
    ChClD.Click = [this] { ChClD_Click(); };
    ChOvrWrt.Click = [this] { ChOvrWrt_Click(); };
    DTPClDate.Change = [this] { DTPClDate_Change(); };
    cmdGenerate.Click = [this] { cmdGenerate_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmGenYear::Form_Load() {
    Move(2000, 1000, 7395, 5745);
    const auto& c = Ctx();
    PrgBar.SetVisible(false);
    PicPrg.SetVisible(false);
    DTPClDate.SetEnabled(false);
    // A closing date must lie within the twelve months after the open year. For a year ending
    // 31-03-2024 the range runs from 01-04-2024 to 31-03-2025, and its last day is the starting
    // value.
    DTPClDate.SetMinDate(c.dtYrTo.AddDays(1));
    DTPClDate.SetMaxDate(c.dtYrTo.AddMonths(12));
    DTPClDate.SetValue(c.dtYrTo.AddMonths(12));
    lblCompName.SetCaption(" " + c.strCompName);
    lblCurDate.SetCaption(" " + Shown(c.dtYrFr) + " To " + Shown(c.dtYrTo));
    OptVal(0).SetValue(true);
    optYear(0).SetValue(true);
    // Called directly so that the period and its label are filled in whether or not setting the
    // option raises a click.
    optYear_Click(0);
}

void frmGenYear::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmGenYear::ShowNextDate() { lblNextDate.SetCaption(" " + Shown(dtNewFr) + " To " + Shown(dtNewTo)); }

void frmGenYear::optYear_Click(int index) {
    const auto& c = Ctx();
    if (index == 0) {
        for (CheckBox* b : {&chActBal, &chPrdStk, &ChClD}) b->SetEnabled(true);
        dtNewFr = c.dtYrTo.AddDays(1);
        dtNewTo = ChClD.Value() == vbChecked ? DTPClDate.Value() : c.dtYrTo.AddMonths(12);
    } else {
        // A previous year carries nothing; "Carry Links" keeps its state, to no effect.
        for (CheckBox* b : {&chActBal, &chPrdStk, &ChClD}) {
            b->SetValue(vbUnchecked);
            b->SetEnabled(false);
        }
        // Set after the loop because ChClD_Click, if unticking raises it, writes a next-year
        // period into the same two fields. An open year starting 1 Apr 2023 gives 1 Apr 2022 to 31
        // Mar 2023.
        dtNewFr = c.dtYrFr.AddMonths(-12);
        dtNewTo = c.dtYrFr.AddDays(-1);
    }
    ShowNextDate();
}

void frmGenYear::ChClD_Click() {
    const auto& c = Ctx();
    if (ChClD.Value() == vbChecked) {
        DTPClDate.SetEnabled(true);
        // A chosen closing date and overwriting exclude each other, so the overwrite mark is
        // removed and locked while the date is in use.
        ChOvrWrt.SetValue(vbUnchecked);
        ChOvrWrt.SetEnabled(false);
        dtNewTo = DTPClDate.Value();
    } else {
        DTPClDate.SetEnabled(false);
        ChOvrWrt.SetEnabled(true);
        dtNewFr = c.dtYrTo.AddDays(1);
        dtNewTo = c.dtYrTo.AddMonths(12);
    }
    ShowNextDate();
}

void frmGenYear::DTPClDate_Change() {
    // The picker's date counts only while its check box is ticked.
    if (ChClD.Value() != vbChecked) return;
    dtNewTo = DTPClDate.Value();
    ShowNextDate();
}

void frmGenYear::ChOvrWrt_Click() {
    // Unticking needs no question, which also covers the resets made by ChClD_Click and by a No
    // below.
    if (ChOvrWrt.Value() != vbChecked) return;
    const int answer = MsgBox(
        "Enabling this option will overwrite existing data, \nthat means your data for Next/Previous year "
        "will "
        "lost.\nAre you sure you want to overwrite?",
        vbYesNo + vbExclamation);
    if (answer != vbYes) ChOvrWrt.SetValue(vbUnchecked);
}

void frmGenYear::PrintLine(const std::string& text) {
    // The caption itself holds the lines printed so far, so emptying it starts a new list.
    const std::string shown = PicPrg.Caption();
    PicPrg.SetCaption(shown.empty() ? text : shown + "\n" + text);
}

void frmGenYear::ClearProgress() {
    PicPrg.SetCaption("");
    PicPrg.SetVisible(false);
}

void frmGenYear::cmdGenerate_Click() {
    const auto& c = Ctx();
    const bool next = optYear(0).Value();
    PicPrg.SetCaption("");
    PicPrg.SetVisible(true);
    if (next) {
        PrintLine("Generating Next Financial year ...");
    } else {
        PrintLine("Generating Previous Financial year ...");
        dtNewFr = c.dtYrFr.AddMonths(-12);
        dtNewTo = c.dtYrTo.AddMonths(-12);
    }
    admin::GeneratePlan plan{.from = dtNewFr,
                             .to = dtNewTo,
                             .next = next,
                             .overwrite = ChOvrWrt.Value() == vbChecked,
                             .carryBalances = chActBal.Value() == vbChecked,
                             .carryStock = chPrdStk.Value() == vbChecked,
                             .carryLinks = ChLink.Value() == vbChecked};
    for (int i = 0; i < OptVal.Count(); ++i)
        if (OptVal(i).Value()) plan.rate = static_cast<admin::RateBy>(i);

    // The code of the step under way names a failure.
    std::string code = "(Generating year) ";
    admin::GenerateHooks hooks;
    // True keeps the existing data. No is the default button and returns false, the answer the
    // text describes as erasing.
    hooks.keepExisting = [] {
        return MsgBox(
                   "Database for this year exits, do you want to use existing data? If you say no, then "
                   "existing "
                   "data, will be erased.",
                   vbYesNo + vbQuestion + vbDefaultButton2, "Confirmation question") == vbYes;
    };
    // The steps are known by their exact text, so a line reworded in GenerateYear would leave the
    // earlier code in place. Capturing code by reference lets the catch below see the change.
    hooks.line = [this, &code](const std::string& text) {
        PrintLine(text);
        if (text == "Updating Account Balances ...") code = "(Updating Accounts bal) ";
        if (text == "Updating Product Balances ...") code = "(Updating stock) ";
        if (text == "Updating Links ...") code = "(Updating links) ";
    };
    hooks.progress.start = [this](int max) {
        // Back to 0 first, so that a maximum smaller than the last one does not fall below the
        // current value.
        PrgBar.SetValue(0);
        PrgBar.SetMax(max);
        PrgBar.SetVisible(true);
    };
    hooks.progress.step = [this] {
        // Steps beyond the announced number are dropped: with a maximum of 3, a fourth step leaves
        // the bar at 3.
        if (PrgBar.Value() < PrgBar.Max()) PrgBar.SetValue(PrgBar.Value() + 1);
    };
    hooks.progress.definition = [this](const std::string& name) { pic.SetCaption(name); };

    admin::Generated g;
    try {
        // src and sys end with the try block, so both are gone before a closing or failure box
        // waits for the user.
        admin::CarrySource src = admin::ContextCarrySource();
        db::Connection sys;
        sys.Open(c.strSysPath);
        g = admin::GenerateYear(src, sys, plan, hooks);
    } catch (const std::exception& e) {
        PrgBar.SetVisible(false);
        ShowLibraryInfoBox(code, e);
        return;
    }
    PrgBar.SetVisible(false);
    pic.SetCaption("");
    // A refused period is a normal return, not an exception. Here, as after an exception, the
    // printed lines stay on view; the other endings clear them.
    if (g.period.check == admin::PeriodCheck::Negative) {
        MsgBox("Next year Period becomes less than zero.", vbInformation, "Validation message");
        return;
    }
    if (g.period.check == admin::PeriodCheck::Taken) {
        MsgBox("Can't generate. Year already generated.", vbCritical, "Validation Message");
        ClearProgress();
        return;
    }
    MsgBox("Completed Process.", vbInformation);
    ClearProgress();
}
