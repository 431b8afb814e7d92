#pragma once
// The option window of the books, once: period or as-on date, account
// chooser, destination and print mode, Ok and Close. What one report's window
// differs in is data (BookOptionLook); a window adds its own rows and its Ok.
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "masters/Lookups.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"

namespace print {
class Printer;
class TextPageWriter;
}  // namespace print

// The description, number and source of a failure, blank-separated.
std::string ErrorText(const std::exception& e);
// The number a failure carries, 0 for none; its description alone.
long ErrorNumber(const std::exception& e);
std::string ErrorDescription(const std::exception& e);

// The loaded window of that name, when it is one of T.
template <class T>
T* LoadedForm(std::string_view name) {
    for (ui::Form* f : ui::LoadedForms())
        if (f->Name() == name) return dynamic_cast<T*>(f);
    return nullptr;
}

struct BookOptionLook {
    std::string caption;
    int left = 2500, top = 1000, width = 6015, height = 6495;  // twips
    bool period = true;          // From and To; else DTPFrDt alone, "As On Date"
    bool accountChooser = true;  // txtActCode and cmbActName for an account
    enum class Start { YearStart, Today, EndDate };
    Start from = Start::YearStart;  // DTPFrDt at load; To is today
    bool fitFromOnLeave = false;    // DTPFrDt fitted into the year when left
    std::string printerCaption = "&Printer";
    enum class Preview { None, First, Last };
    Preview preview = Preview::None;  // "&Print Preview" among the destinations
    bool accelModes = true;           // "&Text Mode" or "Text Mode"
    // The print-mode choices switched one by one with Printer, the paper frame
    // "Setting" off in window mode, the page box emptied when unticked and
    // taking digits only.
    bool settingFrame = false;
    // The accounts the chooser lists and takes, by group kind; empty: any.
    std::span<const std::string> accountKinds;
    bool fitToDate = false;  // DTPToDt at load: today fitted into the year
};

class BookOptionWindow : public ui::Form {
public:
    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    KV_CONTROL(ui::Label, lblAct, "Account");
    KV_CONTROL(ui::TextBox, txtActCode);
    KV_CONTROL(ui::ComboBox, cmbActName);
    KV_CONTROL(ui::Frame, frDest, "Destination");
    KV_CONTROL(ui::OptionButton, optPreview, "&Print Preview");
    KV_CONTROL(ui::OptionButton, optScreen, "&Screen");
    KV_CONTROL(ui::OptionButton, optPrinter, "&Printer");
    KV_CONTROL(ui::OptionButton, optFile, "&File");
    KV_CONTROL(ui::Label, lblFileName, "File Name");
    KV_CONTROL(ui::TextBox, txtFileName);
    KV_CONTROL(ui::Frame, frPrMode, "Print Mode");
    KV_CONTROL(ui::OptionButton, optTextMode, "&Text Mode");
    KV_CONTROL(ui::OptionButton, optWinMode, "&Window Mode");
    KV_CONTROL(ui::Frame, Frame2, "Setting");
    KV_CONTROL(ui::OptionButton, OptA4, "A4 Size");
    KV_CONTROL(ui::OptionButton, Opt12, "12 inch");
    KV_CONTROL(ui::CheckBox, chSelPg, "Selected Pages");
    KV_CONTROL(ui::Label, lblPgNo, "From Page No. ");
    KV_CONTROL(ui::TextBox, txtPgNo);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");
    KV_CONTROL(ui::ProgressBar, pg);

    report::ReportControl Cr;
    // The first page to print, from the last Ok that reached the printer.
    int FirstPage() const { return firstPage_; }
    const BookOptionLook& Look() const { return look_; }

protected:
    BookOptionWindow(std::string name, BookOptionLook look);
    // The window's layout: the look's rows with the window's own after the chooser.
    void Arrange(std::vector<ui::layout::Node> own = {});
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    long AccountId() const;
    masters::GroupKinds AccountKinds() const;
    // The printer's page and the file's name, after the run; false after the message.
    bool DestinationChecks();
    // The page length of the paper chosen.
    int PageLength() const;
    void Progress(long value, long max);

    // A text print into target from the first page chosen, sent to the
    // company's printer when queue; write fills it. Throws what fails.
    void PrintText(const std::filesystem::path& target, bool toPrinter,
                   const std::function<void(print::TextPageWriter&)>& write) const;

    virtual void Ok() = 0;

private:
    void SetDestination();
    void SetPrintMode();
    void txtActCode_Validate(bool& Cancel);
    void cmbActName_Validate(bool& Cancel);

    BookOptionLook look_;
    int firstPage_ = 1;
};
