#include "shell/ReportWindow.h"

#include <utility>

#include "platform/base/Text.h"
#include "platform/report/Error.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"

void SetRptWindow(report::ReportControl& cr) {
    // The preview's options by their numbers: each button and box on, state 2 (maximised).
    constexpr std::pair<int, int> kOptions[] = {{118, 1}, {122, 1}, {120, 1}, {117, 1}, {121, 1}, {124, 1},
                                                {126, 1}, {119, 1}, {125, 1}, {123, 1}, {67, 2},  {116, 1}};
    for (const auto& [id, value] : kOptions) {
        try {
            cr.SetWindowOption(id, value);
        } catch (const report::Error& e) {
            ShowLibraryInfoBox("(01/21) ", e.number(), e.description(), e.source());
        }
    }
}

bool SetRptDestination(report::ReportControl& cr, const ui::OptionButton& printer,
                       const ui::OptionButton& file, ui::TextBox& fileName) {
    if (printer.Value()) {
        cr.Destination = report::Destination::Printer;
    } else if (file.Value()) {
        if (kv::Trim(fileName.Text()).empty()) {
            ui::MsgBox("Please enter correct file name.", ui::vbInformation, "Validation message");
            fileName.SetFocus();
            return false;
        }
        cr.Destination = report::Destination::File;
        cr.PrintFileName = kv::Trim(fileName.Text());
    } else {
        cr.Destination = report::Destination::Window;
    }
    return true;
}
