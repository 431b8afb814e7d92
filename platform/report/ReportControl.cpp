/*
 * Runs a report for a window and sends the finished document to the preview, the printer or a
 * file. PrintReport checks the names, renders into last_ and then branches on the destination.
 * File output ends in WriteDocument, which can also be called directly with a document. The
 * program folder and the preview function are shared by the whole process and have to be set
 * before a report that needs them is printed.
 */
#include "platform/report/ReportControl.h"

#include <fstream>

#include "platform/base/OutputFile.h"
#include "platform/base/Text.h"
#include "platform/print/PrintSystem.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"

namespace report {
namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

PreviewWindow& Preview() {
    static PreviewWindow window;
    return window;
}

// The ending with its dot in small letters, so "Terms.PDF" gives ".pdf"; empty without a dot.
std::string Ending(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : kv::ToLower(name.substr(dot));
}

void CheckOutputFile(const std::filesystem::path& folder, std::string_view name) {
    if (const std::string problem = kv::OutputFileProblem(folder, name); !problem.empty())
        throw Error(ErrorKind::BadFileName, problem);
}

}  // namespace

void SetProgramFolder(const std::filesystem::path& folder) { Folder() = folder; }
const std::filesystem::path& ProgramFolder() { return Folder(); }
std::filesystem::path ReportFolder() { return Folder() / kReportFolder; }

// A name that is not a bare file name counts as no layout here, where PrintReport would throw.
bool LayoutExists(std::string_view name) {
    try {
        return !FindLayoutFile(ReportFolder(), name).empty();
    } catch (const Error&) {
        return false;
    }
}

void SetPreviewWindow(PreviewWindow window) { Preview() = std::move(window); }

// Names match in any case. An unknown name gets fresh settings, so asking for a subreport also
// adds it.
ReportSettings& ReportControl::Subreport(std::string_view name) {
    for (auto& [n, s] : subreports_)
        if (kv::IEquals(n, name)) return s;
    subreports_.emplace_back(std::string(name), ReportSettings{});
    return subreports_.back().second;
}

ReportControl::ReportControl() {
    static std::uint64_t lastKey = 0;
    // Counts from 1, which leaves 0 to mean no control.
    key_ = ++lastKey;
}

void ReportControl::Reset() {
    // The assignment brings in the new control's key as well, so the old one is put aside and
    // written back.
    const std::uint64_t key = key_;
    *this = ReportControl();
    key_ = key;
}

void ReportControl::SetWindowOption(int id, int value) {
    const bool on = value != 0;
    switch (id) {
        case 67:
            Window.state = value;
            return;
        case 116:
            Window.controlBox = on;
            return;
        case 117:
            Window.showCloseBtn = on;
            return;
        case 118:
            Window.showPrintBtn = on;
            return;
        case 119:
            Window.showExportBtn = on;
            return;
        case 120:
            Window.showZoomCtl = on;
            return;
        case 121:
            Window.showNavigationCtls = on;
            return;
        case 122:
            Window.showCancelBtn = on;
            return;
        case 123:
            Window.showPrintSetupBtn = on;
            return;
        case 124:
            Window.showRefreshBtn = on;
            return;
        case 125:
            Window.showSearchBtn = on;
            return;
        case 126:
            Window.showGroupTree = on;
            return;
        default:
            throw Error(ErrorKind::Output, "The report window has no option " + std::to_string(id) + ".");
    }
}

void ReportControl::PrintReport() {
    if (ProgramFolder().empty()) throw Error(ErrorKind::MissingLayout, "The program folder is not set.");
    CheckBareName(ReportFileName, "report file");
    // Checked before rendering, so a refused file name costs no report run. WriteDocument checks
    // again for its other callers.
    if (Destination == Destination::File) CheckOutputFile(ProgramFolder(), PrintFileName);
    last_ = RenderReport(ReportFolder(), kv::Trim(ReportFileName), *this, subreports_);
    // A title set on the window wins over the one the rendering gave the document.
    if (!Window.title.empty()) last_.title = Window.title;
    switch (Destination) {
        case Destination::Window: {
            if (!Preview()) throw Error(ErrorKind::Output, "The report window is not available.");
            // The key goes into a copy, so the caller's Window options stay as they were set.
            WindowOptions shown = Window;
            shown.source = key_;
            Preview()(last_, shown);
            return;
        }
        case Destination::Printer: {
            // Opened only after rendering has succeeded, so a report that fails starts no print
            // job.
            auto printer = print::OpenPrinter();
            Draw(last_, *printer);
            return;
        }
        case Destination::File:
            WriteFile(last_);
            return;
    }
}

void ReportControl::WriteFile(const Document& doc) const {
    WriteDocument(doc, ProgramFolder() / kv::Trim(PrintFileName), PrintFileType);
}

void WriteDocument(const Document& doc, const std::filesystem::path& path, int fileType) {
    const std::string name = path.filename().string();
    CheckOutputFile(path.parent_path(), name);
    std::string ending = Ending(name);
    // A file type overrules the ending for the content only; the file keeps its name. Type 17 with
    // "a.txt" writes rich text into a.txt.
    if (fileType == kFileTypeText)
        ending = ".txt";
    else if (fileType == kFileTypeWord)
        ending = ".rtf";
    else if (fileType != 0)
        throw Error(ErrorKind::Output,
                    "The print file type " + std::to_string(fileType) + " is not supported.");
    if (ending == ".pdf") {
        auto pdf = print::OpenPdf(path, doc.paperWidth, doc.paperHeight);
        Draw(doc, *pdf);
        return;
    }
    const std::string content = ending == ".rtf" || ending == ".doc" ? ToRtf(doc) : ToText(doc);
    // Binary keeps the line ends as ToRtf and ToText made them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Closing flushes the last of the text, so the test below also catches a write that fails only
    // then, as on a full disk.
    out.close();
    if (!out) throw Error(ErrorKind::Output, "The file " + name + " cannot be written.");
}

}  // namespace report
