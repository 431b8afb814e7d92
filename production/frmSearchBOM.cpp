#include "production/frmSearchBOM.h"

#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "production/BomEntry.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr int kKeyColumn = 2;      // sub-item of the hidden key
constexpr int kDateAscColumn = 3;  // sub-item of the hidden sortable date
}  // namespace

frmSearchBOM::frmSearchBOM() : Form("frmSearchBOM") {
    SetCaption("Search for BOM Entry");
    Move(3500, 1500, 8760, 6060);
    SetKeyPreview(true);
    lvwBOM.SetView(lvwReport);
    lvwBOM.SetFullRowSelect(true);
    lvwBOM.SetHideSelection(false);
    lvwBOM.SetLabelEdit(false);
    lvwBOM.ColumnHeaders.Add("Doc No", 1000);
    lvwBOM.ColumnHeaders.Add("Doc Date", 1500);
    lvwBOM.ColumnHeaders.Add("Doc Id", 0);
    lvwBOM.ColumnHeaders.Add("DateAsc", 0);
    lvwBOM.ColumnHeaders.Add("product Code", 1500);
    lvwBOM.ColumnHeaders.Add("Output product", 3950);
    SetLayout(layout::Column(
        {layout::Fill(lvwBOM), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    cmdOk.SetDefault(true);
    cmdCancel.SetCancel(true);

    lvwBOM.ItemClick = [this](ListItem& item) { Choose(&item); };
    lvwBOM.KeyUp = [this](int& KeyCode, int) {
        if (KeyCode >= vbKeyPageUp && KeyCode <= vbKeyDown) Choose(lvwBOM.SelectedItem());
    };
    lvwBOM.ColumnClick = [this](const ColumnHeader& h) {
        lvwBOM.SetSortKey(h.Text == "Doc Date" ? kDateAscColumn : h.Index - 1);
        lvwBOM.SetSortOrder(lvwAscending);
        lvwBOM.SetSorted(true);
    };
    cmdOk.Click = [this] {
        Ctx().lngSelId = chosen_;
        Unload();
    };
    cmdCancel.Click = [this] {
        Ctx().lngSelId = 0;
        Unload();
    };
}

void frmSearchBOM::Form_Activate() {
    if (filled_) return;
    filled_ = true;
    const auto& c = Ctx();
    try {
        for (const production::BomListRow& r : production::BomList(c.cnMst, c.intNewId)) {
            ListItem& item = lvwBOM.ListItems.Add(r.prefix + "  " + std::to_string(r.docNo));
            item.SetSubItems(1, r.date ? r.date->Format("dd/mmm/yyyy") : "");
            item.SetSubItems(kKeyColumn, std::to_string(r.key));
            item.SetSubItems(kDateAscColumn, r.date ? r.date->Format("yyyy/mm/dd") : "");
            item.SetSubItems(4, r.prdCode);
            item.SetSubItems(5, r.prdName);
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search for BOM Entry) ", e);
    }
    lvwBOM.SetSortOrder(lvwAscending);
    if (lvwBOM.ListItems.Count() == 0) {
        MsgBox("There is no BOM Entry.", vbInformation, "Search for BOM Entry");
        lvwBOM.SetEnabled(false);
        cmdOk.SetEnabled(false);
        return;
    }
    Choose(&lvwBOM.ListItems(1));
    lvwBOM.SetFocus();
}

void frmSearchBOM::Choose(const ListItem* item) {
    if (item) chosen_ = static_cast<std::int32_t>(kv::Val(item->SubItems(kKeyColumn)));
}

void frmSearchBOM::Form_QueryUnload(int&, int UnloadMode) {
    // The close box cancels, as "&Cancel" does: no caller acts on an earlier choice.
    if (UnloadMode == vbFormControlMenu) Ctx().lngSelId = 0;
}
