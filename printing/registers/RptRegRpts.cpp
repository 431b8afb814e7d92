/*
 * Runs the registration reports window, whose intDecide picks one of three modes. SetMember has to
 * store the mode before the window loads, because Form_Load takes the caption from it. At Ok the
 * choices are gathered into plain criteria, turned into report settings by the registers unit and
 * run through the window's own report control. Errors end in a message box, and the window stays
 * open for another try.
 */
#include "printing/registers/RptRegRpts.h"

#include "masters/Lookups.h"
#include "platform/report/ReportError.h"
#include "printing/registers/Registers.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"

using namespace ui;

RptRegRpts::RptRegRpts()
    : Form("RptRegRpts"), output(this, {.fileBox = ReportOutput::FileBox::Under, .safeName = true}) {
    SetCaption("Registration Reports");
    SetMDIChild(true);
    SetKeyPreview(true);
    cmdClose.SetCancel(true);
    for (DatePicker* d : {&DTPFrDt, &DTPToDt}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat("dd-MM-yyyy");
    }
    // "All" clears the chosen party as well as locking the list, so going back to "Select" starts
    // without an old choice.
    OptAll.Click = [this] {
        cmbParty.SetListIndex(-1);
        cmbParty.SetEnabled(false);
    };
    OptSel.Click = [this] { cmbParty.SetEnabled(true); };
    cmbParty.GotFocus = [this] { cmbParty.SetDroppedDown(true); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };
    using namespace layout;
    SetLayout(Column({Row({Field(lblFrDt, DTPFrDt), Field(lblToDt, DTPToDt)}),
                      Framed(fraParty, {Row({Item(lblParty), Item(OptAll), Item(OptSel)}), Item(cmbParty)}),
                      output.Layout(), Buttons({Item(cmdOk), Item(cmdClose)})}));
}

// A name other than intDecide is answered with false and changes nothing.
bool RptRegRpts::SetMember(std::string_view name, long value) {
    if (name != "intDecide") return false;
    intDecide = static_cast<int>(value);
    return true;
}

void RptRegRpts::Form_Load() {
    auto& c = Ctx();
    SetIcon(c.strIconPath);
    Move(2500, 0, 5790, 5280);
    DTPFrDt.SetValue(c.dtYrFr);
    DTPToDt.SetValue(DefEndDate(kv::Date::Today()));
    if (const auto mode = registers::RegistrationModeOf(intDecide)) {
        SetCaption(mode->caption);
        // Every register says sales invoice to the windows that read the kind.
        c.intCurDocId = 165;
    }
    output.Reset();
    OptAll.SetValue(true);
    cmbParty.SetListIndex(-1);
    cmbParty.SetEnabled(false);
    cmbParty.Clear();
    // A failed read is reported and the window opens all the same, with whatever entries the list
    // has. With none, "All" still works, and "Select" is stopped by the check at Ok.
    try {
        AddComboItems(cmbParty, masters::AccountNames(c.cnMst, c.intNewId, masters::kAnyKind));
    } catch (const std::exception& e) {
        MsgBox(std::string("(Popup Combo) ") + e.what(), vbInformation, "Information");
    }
}

void RptRegRpts::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RptRegRpts::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void RptRegRpts::cmdOk_Click() {
    // "Select" without a party would list every party's documents.
    if (OptSel.Value() && cmbParty.ListIndex() < 0) {
        MsgBox("Please Select the Party.", vbInformation, "Validation Message");
        cmbParty.SetFocus();
        return;
    }
    // The output choice must be settled before the run; a false answer ends the click here.
    if (!output.Apply(Cr)) return;
    registers::RegistrationCriteria criteria{
        .mode = intDecide, .from = DTPFrDt.Value(), .to = DTPToDt.Value()};
    if (OptSel.Value()) criteria.party = cmbParty.ItemData(cmbParty.ListIndex());
    // A mode outside 1 to 3 gives an empty layout name. The missing-file message below would then
    // have no file to show, so that case goes to the general error box.
    const auto mode = registers::RegistrationModeOf(intDecide);
    const std::string layout = mode ? mode->layout : "";
    try {
        RunReport(Cr, Caption(), layout, registers::RegistrationSettings(criteria));
    } catch (const report::Error& e) {
        if (!layout.empty() && e.kind() == report::ErrorKind::MissingLayout)
            MsgBox("Following file is missing.\n\n" + (report::ReportFolder() / layout).string(),
                   vbInformation, "Information message");
        else
            ShowLibraryInfoBox("(Printing) ", e.number(), e.description(), e.source());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
}
