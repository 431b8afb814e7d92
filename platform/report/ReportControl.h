#pragma once
// The report control a window holds: it is given a layout name, a selection,
// named formulas, data files and a destination, and PrintReport runs it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/report/Document.h"
#include "platform/report/Engine.h"
#include "platform/report/ReportFolder.h"

namespace report {

enum class Destination { Window = 0, Printer = 1, File = 2 };

// Print file types; without one the file name's ending decides (".pdf" PDF,
// ".rtf" and ".doc" rich text, anything else plain text).
inline constexpr int kFileTypeText = 2;
inline constexpr int kFileTypeWord = 17;  // written as rich text

// What the preview window offers. A preview nobody set up has the standard
// buttons and its close box; only an explicit setting takes one away.
struct WindowOptions {
    bool showPrintBtn = true;
    bool showExportBtn = true;
    bool showZoomCtl = true;
    bool showNavigationCtls = true;  // first, previous, next and last page
    bool showCloseBtn = true;
    bool showCancelBtn = false;
    bool showPrintSetupBtn = false;
    bool showRefreshBtn = false;
    bool showSearchBtn = false;
    bool showGroupTree = false;
    bool controlBox = true;
    int state = 0;  // 0 normal, 1 minimised, 2 maximised
    std::string title;
    // The control that runs the report: each run of one control shows in the
    // same preview while it is open. 0 for none.
    std::uint64_t source = 0;
};

// The program folder: layouts are read from its report folder and files are
// written into it. Set once at start.
void SetProgramFolder(const std::filesystem::path& folder);
const std::filesystem::path& ProgramFolder();
// The folder of the layouts in the program folder.
std::filesystem::path ReportFolder();
// Whether the program folder holds a layout of that name (any case).
bool LayoutExists(std::string_view name);

// Shows a rendered report; the desktop puts its preview window here.
using PreviewWindow = std::function<void(const Document&, const WindowOptions&)>;
void SetPreviewWindow(PreviewWindow window);

// Writes a document to a file as a print file of that type is written (0: the
// ending decides). Throws Error for a database of the program (by its ending or
// its content), a database's log, shared-memory or journal file, and a file that
// cannot be written. The print files and the preview's export both come here.
void WriteDocument(const Document& doc, const std::filesystem::path& file, int fileType = 0);

class ReportControl : public ReportSettings {
public:
    ReportControl();
    std::string ReportFileName;  // a layout name, as "RptTermMst.rpt"
    report::Destination Destination = Destination::Window;
    int PrintFileType = 0;
    std::string PrintFileName;  // a file name in the program folder
    WindowOptions Window;

    // The settings of a subreport of the layout, by name.
    ReportSettings& Subreport(std::string_view name);

    // Back to a fresh control: no layout, selection, formulas, data files or
    // subreports, the standard window options; the preview window as destination.
    void Reset();

    // The window options by their automation numbers (116 to 126 the buttons
    // and boxes, 67 the window state). Throws Error for a number it does not know.
    void SetWindowOption(int id, int value);

    // Renders the report and sends it to the destination. Throws Error, or
    // print::Error from the printer.
    void PrintReport();

    // The document of the last run.
    const Document& LastDocument() const { return last_; }

private:
    void WriteFile(const Document& doc) const;

    SubreportSettings subreports_;
    Document last_;
    std::uint64_t key_;  // kept through Reset, so the preview stays this control's
};

}  // namespace report
