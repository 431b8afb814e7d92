/*
 * Drives the window that prints a single automatic-issue definition. The option buttons only
 * switch the file name box, while OK prepares the report control and hands it to RunReport with
 * the settings. The key is read from Ctx().lngCurSpId when OK is clicked, so it must be set by
 * then.
 */
#include "production/RptAutoIsue.h"

#include "production/ProductionRegisters.h"
#include "production/RptBom.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

RptAutoIsue::RptAutoIsue() : OutputWindow("RptAutoIsue") {
    SetCaption("Report View");
    cmdClose.SetCausesValidation(false);
    output.optFile.Click = [this] { output.txtFileName.SetEnabled(true); };
    output.optScreen.Click = [this] { output.txtFileName.SetEnabled(false); };
    output.optPrinter.Click = [this] { output.txtFileName.SetEnabled(false); };
}

void RptAutoIsue::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(2500, 2500, 5340, 3330);
    output.Reset();
    output.txtFileName.SetEnabled(false);
}

void RptAutoIsue::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void RptAutoIsue::cmdOk_Click() {
    // The parameterless command first: the control back to fresh.
    const auto destination = Cr.Destination;
    Cr.Reset();
    Cr.Destination = destination;
    // A false result ends the click before any report is run.
    if (!output.Apply(Cr)) return;
    try {
        Cr.Window.state = 2;
        RunReport(Cr, Caption(), production::kAutoIsueLayout, production::AutoIsueSettings(Ctx().lngCurSpId),
                  std::nullopt);
    } catch (const std::exception& e) {
        ShowDisplayingBox(e);
    }
}
