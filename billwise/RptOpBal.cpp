/*
 * Runs the opening balance report from its window: Ok hands the chosen output to the report
 * control and prints the layout on the year and master files.
 */
#include "billwise/RptOpBal.h"

#include "masters/CodeLists.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

report::ReportSettings OpBalReportSettings() {
    // The company heading as every master report has it; the data files are this report's.
    report::ReportSettings s = masters::CodeListReportSettings();
    // Entries inherited from the code lists are cleared first, leaving exactly the year file at 0
    // and the master file at 1.
    s.DataFiles.clear();
    s.DataFiles[0] = Ctx().strTrnPath;
    s.DataFiles[1] = Ctx().strMstPath;
    return s;
}

RptOpBal::RptOpBal() : OutputWindow("RptOpBal") {
    SetCaption("Report of Opening Balance");
    cmdClose.SetCausesValidation(false);
}

void RptOpBal::Form_Load() {
    Move(3000, 1500, 5340, 3120);
    output.Reset();
}

void RptOpBal::cmdOk_Click() {
    // When the output choice is not accepted, no report runs.
    if (!output.Apply(Cr)) return;
    try {
        RunReport(Cr, Caption(), "RptOpBal.rpt", OpBalReportSettings());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Report of Opening Balance) ", e, "Informative message");
    }
}
