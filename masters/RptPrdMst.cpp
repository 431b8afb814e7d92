#include "masters/RptPrdMst.h"

#include "masters/ProductReport.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"

using namespace masters;

using namespace ui;

RptPrdMst::RptPrdMst() : OutputWindow("RptPrdMst") {
    SetCaption("Product Master Report");
    cmdClose.SetCancel(true);
}

void RptPrdMst::Form_Load() {
    Move(3000, 2000, 5340, 3120);
    output.Reset();
}

void RptPrdMst::cmdOk_Click() {
    if (!output.Apply(Cr)) return;
    // The hub sets the document kind to 2 when it opens the window; the
    // product list is the one report this window has.
    try {
        RunReport(Cr, Caption(), "RptPrdMst.rpt", ProductMasterReportSettings());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Product Master Report) ", e, "Report Error");
    }
}
