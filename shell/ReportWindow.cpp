/*
 * Lets the user send a report to the screen, a printer or a file, and runs it. ReportOutput holds
 * the option buttons and the file box; its Look decides where the box stands and how strictly a
 * name is checked. A window calls Apply first and goes on to RunReport only when it returned true.
 * OutputWindow is a form built around such a choice, and ReportProgress borrows a window's label
 * and bar while work is going on.
 */
#include "shell/ReportWindow.h"

#include <filesystem>
#include <utility>

#include "platform/base/OutputFile.h"
#include "platform/base/Text.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

void SetRptWindow(report::ReportControl& cr) {
    // The preview's options by their numbers: each button and box on, state 2 (maximised).
    constexpr std::pair<int, int> kOptions[] = {{118, 1}, {122, 1}, {120, 1}, {117, 1}, {121, 1}, {124, 1},
                                                {126, 1}, {119, 1}, {125, 1}, {123, 1}, {67, 2},  {116, 1}};
    for (const auto& [id, value] : kOptions) {
        // The try is inside the loop, so an option the control refuses is told and the remaining
        // ones are still set.
        try {
            cr.SetWindowOption(id, value);
        } catch (const report::Error& e) {
            ShowLibraryInfoBox("(01/21) ", e.number(), e.description(), e.source());
        }
    }
}

ReportOutput::ReportOutput(ui::Form* host) : ReportOutput(host, Look{}) {}

ReportOutput::ReportOutput(ui::Form* host, Look look, std::string prefix)
    : host_(host), prefix_(std::move(prefix)), look_(std::move(look)) {
    // A label or box the window does not place is not there for the user.
    lblFile.SetVisible(look_.fileBox == FileBox::InFrame || look_.fileBox == FileBox::Outside);
    // Beside and Under show the box without its label; only None hides both.
    txtFileName.SetVisible(look_.fileBox != FileBox::None);
}

ui::layout::Node ReportOutput::Layout() {
    namespace l = ui::layout;
    switch (look_.fileBox) {
        case FileBox::Beside:
            return l::Framed(
                fraOut,
                {l::Row({l::Item(optScreen), l::Item(optPrinter), l::Item(optFile), l::Item(txtFileName)})});
        case FileBox::Under:
            return l::Framed(fraOut, {l::Row({l::Item(optScreen), l::Item(optPrinter), l::Item(optFile)}),
                                      l::Item(txtFileName)});
        case FileBox::InFrame:
            return l::Framed(fraOut, {l::Row({l::Item(optScreen), l::Item(optPrinter), l::Item(optFile)}),
                                      l::Field(lblFile, txtFileName)});
        // Outside gets the same frame as None, with the buttons alone. The window then has to
        // place FileField() itself.
        case FileBox::Outside:
        case FileBox::None:
            break;
    }
    return l::Framed(fraOut, {l::Row({l::Item(optScreen), l::Item(optPrinter), l::Item(optFile)})});
}

ui::layout::Node ReportOutput::FileField() { return ui::layout::Field(lblFile, txtFileName); }

// Only the choice goes back to the screen; a file name already typed stays in the box.
void ReportOutput::Reset() { optScreen.SetValue(true); }

bool ReportOutput::Apply(report::ReportControl& cr) {
    const std::string name = kv::Trim(txtFileName.Text());
    // The printer is tested first, so whatever stands in the file box is ignored for it.
    if (optPrinter.Value()) {
        cr.Destination = report::Destination::Printer;
    } else if (optFile.Value() && !(name.empty() && look_.emptyFileToScreen)) {
        const bool fullPath = std::filesystem::path(name).is_absolute();
        // Only relative names count here: "sub/list.txt" and "../list.txt" do, while a full path
        // was left to the folder check.
        const bool folder = !fullPath && (name.find_first_of("/\\") != std::string::npos ||
                                          name.find("..") != std::string::npos);
        // A full path names a folder that must be there; the box says which.
        if (const std::string problem = kv::OutputFileProblem(Ctx().strAppPath, name);
            fullPath && !problem.empty()) {
            ui::MsgBox(problem, ui::vbInformation, "Validation message");
            txtFileName.SetFocus();
            return false;
        }
        // An empty name is refused under every look. The other two tests apply only when the look
        // asks for them, bareName against folders and safeName against names that
        // ResolveOutputFile does not accept.
        if (name.empty() || (look_.bareName && folder) || (look_.safeName && !ResolveOutputFile(name))) {
            ui::MsgBox("Please enter correct file name.", ui::vbInformation, "Validation message");
            // Leaving here keeps the control's previous destination, so a caller that went on
            // regardless would print to the wrong place.
            txtFileName.SetFocus();
            return false;
        }
        cr.Destination = report::Destination::File;
        // The trimmed name is handed over as typed; the result of ResolveOutputFile serves only as
        // a test.
        cr.PrintFileName = name;
    } else {
        cr.Destination = report::Destination::Window;
    }
    return true;
}

OutputWindow::OutputWindow(std::string name) : Form(std::move(name)) {
    SetKeyPreview(true);
    // The file box is placed by the window, below the frame, so the frame from Layout() must be
    // one that leaves it out, or the same box would be placed twice.
    SetLayout(
        ui::layout::Column({output.Layout(), output.FileField(),
                            ui::layout::Buttons({ui::layout::Item(cmdOk), ui::layout::Item(cmdClose)})}));
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void OutputWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

ReportProgress::ReportProgress(ui::Label& text, ui::ProgressBar& bar, std::string wait)
    : text_(text), bar_(bar) {
    text_.SetCaption(std::move(wait));
    bar_.SetVisible(true);
}

// Runs on every way out of the scope, an exception included, so the window is not left with a
// waiting text or a visible bar.
ReportProgress::~ReportProgress() {
    bar_.SetValue(bar_.Min());
    bar_.SetVisible(false);
    text_.SetCaption("");
}

void ReportProgress::Step(long value, long max) {
    // The range is set anew with each step, so max may change between calls. Step(3, 10) shows 3
    // on a scale from 0 to 10.
    bar_.SetMin(0);
    bar_.SetMax(static_cast<double>(max));
    bar_.SetValue(static_cast<double>(value));
}

void RunReport(report::ReportControl& cr, const std::string& title, const std::string& layout,
               const report::ReportSettings& settings, std::optional<ReportSetUp> setUp) {
    if (setUp && setUp->reset) {
        // Destination and file name were chosen before this call, by Apply for instance, and are
        // put back so that the reset cannot lose them.
        const auto destination = cr.Destination;
        const auto file = cr.PrintFileName;
        cr.Reset();
        cr.Destination = destination;
        cr.PrintFileName = file;
    }
    if (setUp && setUp->previewButtons) SetRptWindow(cr);
    cr.Window.title = title;
    // Assigns only the ReportSettings part of the control. The whole part is replaced, so a
    // setting made there earlier does not last; the layout name is set after it. A failure of
    // PrintReport is not caught here and reaches the caller.
    static_cast<report::ReportSettings&>(cr) = settings;
    cr.ReportFileName = layout;
    cr.PrintReport();
}
