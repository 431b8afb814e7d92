#pragma once
// What every print window shares: the output frame, the preview's set-up and
// the hand-over of a report to the report control.
#include <optional>
#include <string>

#include "platform/report/ReportControl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"

// The preview shows all its buttons and boxes and opens maximised.
void SetRptWindow(report::ReportControl& cr);

// The output frame of a print window: screen, printer or file, and the file's
// name. One group of controls that a window embeds where its frame stood, so
// the tab order stays the window's; the names are the frame's own under the
// prefix.
class ReportOutput {
public:
    // Where the file name box stands.
    enum class FileBox {
        Beside,   // at the end of the row of options
        Under,    // under the options, without a label
        InFrame,  // under the options with its label
        Outside,  // under the frame with its label: the window places FileField()
        None,     // the window has none
    };
    struct Look {
        FileBox fileBox = FileBox::Outside;
        std::string caption = "Out Put";
        // A file without a name goes to the screen instead of being refused.
        bool emptyFileToScreen = false;
        // A name with a folder in it (a separator or "..") is refused as no name is.
        bool bareName = false;
        // Refused too: a database of the program, one's side file or a layout.
        bool safeName = false;
    };

    explicit ReportOutput(ui::Form* host);
    ReportOutput(ui::Form* host, Look look, std::string prefix = {});

private:
    ui::Form* host_;
    std::string prefix_;
    Look look_;

public:
    ui::Frame fraOut{host_, prefix_ + "fraOut", look_.caption};
    ui::OptionButton optScreen{host_, prefix_ + "optScreen", "&Screen"};
    ui::OptionButton optPrinter{host_, prefix_ + "optPrinter", "&Printer"};
    ui::OptionButton optFile{host_, prefix_ + "optFile", "&File"};
    ui::Label lblFile{host_, prefix_ + "lblFile", "File Name"};
    ui::TextBox txtFileName{host_, prefix_ + "txtFileName"};

    // The frame in its window's layout, and the file's field where it stands outside it.
    ui::layout::Node Layout();
    ui::layout::Node FileField();

    // The screen chosen, as every window opens.
    void Reset();
    // The destination chosen, on the report control; false, after the message
    // and with the focus on the name, when the file has no name.
    bool Apply(report::ReportControl& cr);
};

// A print window that is its output frame with the file's field under it,
// "&Ok" and "&Close": Enter moves on as Tab, Close unloads, Ok runs cmdOk_Click.
class OutputWindow : public ui::Form {
public:
    ReportOutput output{this};
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

protected:
    explicit OutputWindow(std::string name);
    void Form_KeyPress(int& KeyAscii) override;
    virtual void cmdOk_Click() = 0;
};

// The "please wait" text and the bar of a report run: shown from the start of
// the run, cleared and hidden when it ends, whichever way it ends.
class ReportProgress {
public:
    ReportProgress(ui::Label& text, ui::ProgressBar& bar, std::string wait);
    ~ReportProgress();
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;
    // The bar's place in a run of max steps.
    void Step(long value, long max);

private:
    ui::Label& text_;
    ui::ProgressBar& bar_;
};

// What a window does to the report control before it hands a report over:
// the control back to fresh (the destination chosen kept) and the preview's
// buttons. Registers and day books hand over without it.
struct ReportSetUp {
    bool reset = true;
    bool previewButtons = true;
};

// Hands a report to its control and runs it: the set-up when given, the
// window's title, the settings and the layout. Throws what the control throws;
// the window shows its own box.
void RunReport(report::ReportControl& cr, const std::string& title, const std::string& layout,
               const report::ReportSettings& settings, std::optional<ReportSetUp> setUp = ReportSetUp{});
