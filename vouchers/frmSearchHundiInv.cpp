/*
 * Lists the stored hundis and leaves the key of the chosen one in lngHundiId1 for the caller to
 * read after the form closes. Activation resets the key and rebuilds the list, Ok or a double
 * click takes the key from the selected row, and Cancel or the close box puts it back to 0.
 */
#include "vouchers/frmSearchHundiInv.h"

#include "document/core/DocContext.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "vouchers/Hundi.h"

using namespace ui;

namespace {
constexpr int kHundiKeyColumn = 3;  // the hidden Hundi1Id
}

frmSearchHundiInv::frmSearchHundiInv() : Form("frmSearchHundiInv") {
    SetCaption("Form1");
    SetKeyPreview(true);
    lvwHundiInv.SetView(lvwReport);
    lvwHundiInv.SetFullRowSelect(true);
    lvwHundiInv.SetGridLines(true);
    lvwHundiInv.SetLabelEdit(false);
    lvwHundiInv.SetHideSelection(false);
    cmdOk.Click = [this] {
        // With nothing selected, as in an empty list, the key keeps the 0 set on activation.
        if (const ListItem* item = lvwHundiInv.SelectedItem())
            lngHundiId1 = static_cast<std::int32_t>(kv::Val(item->SubItems(kHundiKeyColumn)));
        Unload();
    };
    cmdCancel.SetCancel(true);
    cmdCancel.Click = [this] {
        lngHundiId1 = 0;
        Unload();
    };
    lvwHundiInv.DblClick = [this] { cmdOk.Click(); };
    SetLayout(layout::Column(
        {layout::Fill(lvwHundiInv), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
}

void frmSearchHundiInv::Form_Load() { Move(2500, 1500, 4600, 6800); }

void frmSearchHundiInv::Form_Activate() {
    lngHundiId1 = 0;
    lvwHundiInv.ListItems.Clear();
    lvwHundiInv.ColumnHeaders.Clear();
    lvwHundiInv.ColumnHeaders.Add("Doc No", 1000);
    lvwHundiInv.ColumnHeaders.Add("Date", 1200);
    lvwHundiInv.ColumnHeaders.Add("Bill No.", 1500);
    // Width 0 hides the key column. Doc No is the item's own text, so the three later columns are
    // sub-items 1 to 3.
    lvwHundiInv.ColumnHeaders.Add("Hundi1Id", 0);
    try {
        for (const vouchers::HundiListing& h : vouchers::ListHundis(document::CurrentDocFiles())) {
            ListItem& item = lvwHundiInv.ListItems.Add(h.docNo);
            item.SetSubItems(1, h.DocDate ? h.DocDate->Format("dd-mm-yyyy") : "");
            item.SetSubItems(2, h.bills);
            item.SetSubItems(kHundiKeyColumn, std::to_string(h.Hundi1Id));
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Loading List) ", e, "Information");
    }
    // ListItems counts from 1. Preselecting the first row lets Ok work at once.
    if (lvwHundiInv.ListItems.Count() > 0) lvwHundiInv.SetSelectedItem(&lvwHundiInv.ListItems(1));
}

void frmSearchHundiInv::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSearchHundiInv::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// Unload called by the Ok button arrives with a different mode, so the chosen key survives it.
void frmSearchHundiInv::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)Cancel;
    // Closed by its close box: nothing was chosen.
    if (UnloadMode == vbFormControlMenu) lngHundiId1 = 0;
}
