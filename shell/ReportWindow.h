#pragma once
// Prepares a report control's preview window before a report is run.

namespace report {
class ReportControl;
}

// The preview shows all its buttons and boxes and opens maximised.
void SetRptWindow(report::ReportControl& cr);
