/*
 * Runs the print dialogs for an order, an amendment and a delivery schedule. The first two share
 * OrderPrintWindow, whose Ok asks the derived class for a layout, prepares the report window, lets
 * the class fill the report settings, applies the chosen destination and prints. The schedule
 * dialog does its work in one RunReport call instead. The document kind and key are read from the
 * shared working context when Ok is pressed, not when the dialog is opened.
 */
#include "orders/RptSO.h"

#include "orders/OrderPrint.h"
#include "platform/ui/Dialogs.h"
#include "rules/LinkSteps.h"
#include "shell/LibFun01.h"
#include "shell/PrintLookups.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// Each step of Ok shows its own failure and the next step runs.
template <class Step>
void PrintStep(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        // The cast gives null for an exception that is not a database error, and the message then
        // shows number 0.
        const auto* d = dynamic_cast<const db::Error*>(&e);
        MsgBox("Printing " + std::to_string(d ? d->number() : 0) + " " + e.what(), vbInformation,
               "Information Message");
    }
}

}  // namespace

OrderPrintWindow::OrderPrintWindow(std::string name) : OutputWindow(std::move(name)) {
    cmdClose.SetCancel(true);
    cmdClose.SetCausesValidation(false);
    output.optScreen.Click = [this] { output.txtFileName.SetEnabled(false); };
    output.optPrinter.Click = [this] { output.txtFileName.SetEnabled(false); };
    output.optFile.Click = [this] { output.txtFileName.SetEnabled(true); };
}

void OrderPrintWindow::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(2500, 2500, 5340, 3330);
    output.Reset();
    // The file name box starts enabled here, unlike in RptSOSch; choosing a destination then
    // switches it.
    output.txtFileName.SetEnabled(true);
}

// The caption is set at each activation because the current document kind may have changed
// meanwhile.
void OrderPrintWindow::Form_Activate() { SetCaption(CaptionOf(Ctx().intCurDocId)); }

void OrderPrintWindow::cmdOk_Click() {
    // Read once, so all the steps below work on the same kind.
    const int docId = Ctx().intCurDocId;
    std::pair<std::string, std::string> layout;
    PrintStep([&] {
        // The dialog can print several times, so the report is cleared of the previous run first.
        Cr.Reset();
        layout = Layout(docId);
    });
    // This also catches a failed Layout: the exception is shown by PrintStep and the name is still
    // empty, so nothing is printed.
    if (layout.first.empty()) {
        MsgBox("Please set Report File", vbInformation, "Validation Message");
        return;
    }
    PrintStep([&] {
        SetRptWindow(Cr);
        Cr.Window.title = Caption();
        Cr.ReportFileName = layout.first;
    });
    PrintStep([&] { SetUp(docId, layout.second); });
    // A destination that is not accepted ends the print but leaves the dialog open.
    if (!output.Apply(Cr)) return;
    PrintStep([&] { Cr.PrintReport(); });
}

RptSO::RptSO() : OrderPrintWindow("RptSO") { SetCaption("Sales Order Report"); }

std::string RptSO::CaptionOf(int docId) const { return orders::OrderPrintCaption(docId); }

std::pair<std::string, std::string> RptSO::Layout(int docId) {
    return {GetRptFile(docId, FormatClass::Order), ""};
}

void RptSO::SetUp(int docId, const std::string&) {
    const auto& c = Ctx();
    // Assigning through the base reference replaces the ReportSettings part of Cr and leaves the
    // members of its own class alone.
    static_cast<report::ReportSettings&>(Cr) = orders::OrderPrintSettings(docId, c.lngCurSpId, c.strAmtWords);
    Cr.Subreport(orders::kTermsSubreport) = orders::OrderTermsSettings(c.lngCurSpId);
}

RptSOA::RptSOA() : OrderPrintWindow("RptSOA") { SetCaption("Sales Order Amendment Report"); }

std::string RptSOA::CaptionOf(int docId) const { return orders::AmendmentPrintCaption(docId); }

std::pair<std::string, std::string> RptSOA::Layout(int docId) {
    const auto format = GetPrnFrmt(static_cast<std::int16_t>(docId), kReportLayout, "4");
    // The first entry is the report file and the second the heading that cmdOk_Click passes on to
    // SetUp.
    return {format[0], format[1]};
}

void RptSOA::SetUp(int, const std::string& heading) {
    const auto& c = Ctx();
    static_cast<report::ReportSettings&>(Cr) =
        orders::AmendmentPrintSettings(c.lngCurSpId, heading, c.strAmtWords);
    Cr.Subreport(orders::kAmendmentSubreport) = orders::AmendmentSubSettings(c.lngCurSpId);
}

RptSOSch::RptSOSch() : OutputWindow("RptSOSch") {
    SetCaption("Sales Order Schedule Report");
    cmdClose.SetCancel(true);
    cmdClose.SetCausesValidation(false);
    output.optScreen.Click = [this] { output.txtFileName.SetEnabled(false); };
    output.optPrinter.Click = [this] { output.txtFileName.SetEnabled(false); };
    output.optFile.Click = [this] { output.txtFileName.SetEnabled(true); };
}

void RptSOSch::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(2500, 2500, 5340, 3330);
    // Screen at opening; the file box only with File.
    output.Reset();
    output.txtFileName.SetEnabled(false);
}

void RptSOSch::Form_Activate() { SetCaption(orders::ScheduleReportCaption(Ctx().intCurDocId)); }

void RptSOSch::cmdOk_Click() {
    const auto& c = Ctx();
    if (!output.Apply(Cr)) return;
    try {
        // The layout is fixed, so there is no test for a missing report file, and one handler
        // covers the whole run.
        RunReport(Cr, Caption(), orders::kScheduleLayout,
                  orders::SchedulePrintSettings(c.intCurDocId, c.lngCurSpId), ReportSetUp{});
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
}
