#pragma once
// Prepares a report control's preview window before a report is run.

namespace report {
class ReportControl;
}
namespace ui {
class OptionButton;
class TextBox;
}  // namespace ui

// The preview shows all its buttons and boxes and opens maximised.
void SetRptWindow(report::ReportControl& cr);

// The destination the output frame chose: the printer, a file or else the
// preview; false, after the message, when the file has no name.
bool SetRptDestination(report::ReportControl& cr, const ui::OptionButton& printer,
                       const ui::OptionButton& file, ui::TextBox& fileName);
