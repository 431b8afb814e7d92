#pragma once
// "Report View": the bill of material in lngCurSpId through rptBom23.rpt, with
// its by-products in the subreport BOM3, to the preview, the printer or a file.
// Stays open for another destination until Close.
#include <exception>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

inline constexpr const char* kBomLayout = "rptBom23.rpt";
inline constexpr const char* kBomSubreport = "BOM3";

// The settings of the main report and of the by-products' subreport for one bill.
report::ReportSettings BomReportSettings(long bom1Id);
report::ReportSettings BomByProductSettings(long bom1Id);

// The box of a print step that failed: "Displaying " with the error's number
// and description; the caller goes on.
void ShowDisplayingBox(const std::exception& e);

// The report control back to fresh, the destination and its file kept.
void ResetKeepingDestination(report::ReportControl& cr);

class RptBom : public OutputWindow {
public:
    RptBom();

protected:
    void Form_Load() override;
    void cmdOk_Click() override;
};
