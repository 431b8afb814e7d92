/*
 * Shows one check box per dispatch kind and stores which kinds are ticked for the shared number
 * series. Loading and saving both walk boxes_ and stores::kSeriesBoxes by the same index, so the
 * two lists must keep the same order and length. A successful save closes the window.
 */
#include "stores/frmGDNSr.h"

#include "document/core/SaveRunner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/WorkingContext.h"
#include "stores/DispatchSeries.h"

using namespace ui;

frmGDNSr::frmGDNSr()
    : Form("frmGDNSr"), boxes_{&chkSales, &chkRet,   &chkProcess, &chkProcRet, &chkCharge,
                               &chkRej,   &chkLnRej, &chkOnLoan,  &chkResale} {
    SetCaption("GDN Series Settings");
    SetMDIChild(true);
    layout::Node column = layout::Column({});
    for (CheckBox* box : boxes_) column.children.push_back(layout::Item(*box));
    column.children.push_back(layout::Buttons({layout::Item(cmdSave), layout::Item(cmdClose)}));
    SetLayout(std::move(column));
    cmdSave.Click = [this] { SaveSeries(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmGDNSr::Form_Load() {
    Move(2500, 1500, 5715, 4770);
    const auto& c = Ctx();
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->SetValue(
            stores::InSeries(c.cnSet, c.intNewId, stores::kSeriesBoxes[i].docId) ? vbChecked : vbUnchecked);
}

void frmGDNSr::SaveSeries() {
    std::vector<stores::SeriesTick> ticks;
    // Unticked boxes are sent too, with false, so the save receives the full state of the series
    // and not just the kinds that were added.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        ticks.push_back({stores::kSeriesBoxes[i].docId, boxes_[i]->Value() == vbChecked});
    auto& c = Ctx();
    // Rolled back on a failure: the window stays open with the boxes as ticked.
    if (!RunSave(*this, "", std::nullopt, [&] { stores::SaveSeries(c.cnSet, c.intNewId, ticks); },
                 {.box = kSaveErrorBox}))
        return;
    MsgBox("Setting saved successfully.", vbInformation, "Informative message");
    Unload();
}
