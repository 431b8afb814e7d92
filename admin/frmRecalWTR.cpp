/*
 * Runs the rebuild of the weighted average rates behind a small window with a progress bar. The
 * start handler reads the lines first, sizes the bar by their number, then passes them on with a
 * callback that moves the bar. Success closes the window; an error shows a box and leaves it open.
 */
#include "admin/frmRecalWTR.h"

#include <exception>
#include <vector>

#include "admin/StockRates.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmRecalWTR::frmRecalWTR() : Form("frmRecalWTR") {
    SetCaption("Recalculate Weighted Average Rates");
    SetLayout(layout::Column({layout::Item(Label1), layout::Fill(pg),
                              layout::Buttons({layout::Item(cmdStart), layout::Item(cmdClose)})}));
    cmdStart.Click = [this] { cmdStart_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmRecalWTR::Form_Load() {
    SetHeight(3495);
    SetWidth(4800);
    Label1.SetCaption("This will recalculate the weighter average rates of all products.");
}

void frmRecalWTR::cmdStart_Click() {
    auto& c = Ctx();
    try {
        const std::vector<admin::RebuildLine> lines =
            admin::RebuildLines(c.cnTrn, c.cnDatSet, c.intNewId, c.intOldId);
        // With no lines the handler ends without a message, and the rebuild is not started.
        if (lines.empty()) return;
        pg.SetMin(0);
        pg.SetValue(0);
        // 40 lines give a maximum of 41, so forty steps of one stop just short of the end.
        pg.SetMax(static_cast<double>(lines.size()) + 1);
        admin::RebuildWeightedRates(c.cnTrn, c.intNewId, lines, [this] { pg.SetValue(pg.Value() + 1); });
    } catch (const std::exception& e) {
        // The delete and the rebuild were one transaction: the rates stand as they were.
        ShowLibraryInfoBox("(Updating rates) ", e);
        return;
    }
    MsgBox("Recalcuation of weighted average rate is completed successfully.", vbInformation,
           "Informative message");
    Unload();
}
