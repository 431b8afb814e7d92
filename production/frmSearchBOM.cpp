/*
 * Fills a list with bills of material and keeps the key of the one picked. ShowBomRows writes the
 * rows for this window and for the automatic-issue picker, so both need the same column order. The
 * first activation reads the bills and presets the first one, and the picker's callback changes
 * chosen_ afterwards.
 */
#include "production/frmSearchBOM.h"

#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "production/BomEntry.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr int kKeyColumn = kBomKeyColumn;
}  // namespace

void ShowBomRows(ListView& list, const std::vector<production::BomListRow>& rows) {
    for (const production::BomListRow& r : rows) {
        // A prefix of AB and number 12 show as "AB  12".
        ListItem& item = list.ListItems.Add(r.prefix + "  " + std::to_string(r.docNo));
        item.SetSubItems(1, r.date ? r.date->Format("dd/mmm/yyyy") : "");
        item.SetSubItems(kBomKeyColumn, std::to_string(r.key));
        // Year first makes text order the same as date order: 2024/02/10 comes before 2024/11/05,
        // where the displayed form would sort by day. A row without a date gets blanks in both
        // columns.
        item.SetSubItems(kBomDateAscColumn, r.date ? r.date->Format("yyyy/mm/dd") : "");
        item.SetSubItems(4, r.prdCode);
        item.SetSubItems(5, r.prdName);
    }
}

frmSearchBOM::frmSearchBOM() : DocPicker("frmSearchBOM") {
    SetCaption("Search for BOM Entry");
    Move(3500, 1500, 8760, 6060);
    SetKeyPreview(true);
    SetUpPicker(lvwBOM,
                {{"Doc No", 1000},
                 {"Doc Date", 1500},
                 {"Doc Id", 0},
                 {"DateAsc", 0},
                 {"product Code", 1500},
                 {"Output product", 3950}},
                kKeyColumn, kBomDateAscColumn,
                [this](long key) { chosen_ = static_cast<std::int32_t>(key); });
    SetLayout(layout::Column(
        {layout::Fill(lvwBOM), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    cmdOk.SetDefault(true);
    cmdCancel.SetCancel(true);
    SetUpButtons(cmdOk, cmdCancel);
}

void frmSearchBOM::Form_Activate() {
    if (filled_) return;
    // Set before the read, so a failed read shows its notice once and is not tried again on the
    // next activation.
    filled_ = true;
    const auto& c = Ctx();
    try {
        ShowBomRows(lvwBOM, production::BomList(c.cnMst, c.intNewId));
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search for BOM Entry) ", e);
    }
    lvwBOM.SetSortOrder(lvwAscending);
    if (NoneToPick(lvwBOM, cmdOk, "There is no BOM Entry.", "Search for BOM Entry")) return;
    chosen_ = static_cast<std::int32_t>(kv::Val(lvwBOM.ListItems(1).SubItems(kKeyColumn)));
    lvwBOM.SetFocus();
}
