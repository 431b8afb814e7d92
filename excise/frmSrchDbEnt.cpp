/*
 * Lets the user pick a debit entry and answers with its key in Ctx().lngSelId. Form_Load sets that
 * answer to 0 and fills the list, chosen_ follows the selection through Choose, and Ok copies
 * chosen_ out. The caller has to read lngSelId after the window has closed.
 */
#include "excise/frmSrchDbEnt.h"

#include "excise/DebitEntry.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/DocPicker.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr int kKeyColumn = 2;   // sub-item of the hidden key
constexpr int kDateColumn = 3;  // sub-item of the hidden sortable date

}  // namespace

frmSrchDbEnt::frmSrchDbEnt() : Form("frmSrchDbEnt") {
    SetCaption("Search Debit Entry");
    SetKeyPreview(true);
    SetUpPickList(lvwDoc, [this](const ListItem* item) { Choose(item); });
    lvwDoc.ColumnHeaders.Add("Doc No", 2000);
    lvwDoc.ColumnHeaders.Add("Doc Date", 1800);
    lvwDoc.ColumnHeaders.Add("DebitEntId", 0);
    lvwDoc.ColumnHeaders.Add("Date", 0);
    cmdDoc(0).SetCaption("&Ok");
    cmdDoc(1).SetCaption("&Cancel");
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));
    SortOnHeading(lvwDoc, kDateColumn);
    cmdDoc(0).Click = [this] {
        // The one place a key is handed out; closing by other ways leaves the 0 set in Form_Load.
        Ctx().lngSelId = static_cast<std::int32_t>(chosen_);
        Unload();
    };
    cmdDoc(1).Click = [this] { Unload(); };
}

void frmSrchDbEnt::Form_Load() {
    Move(2500, 1500, 4935, 6060);
    // Cancel, Esc and the title bar answer 0.
    Ctx().lngSelId = 0;
    chosen_ = 0;
    lvwDoc.ListItems.Clear();
    try {
        for (const excise::DebitEntryItem& e :
             excise::DebitEntries(Ctx().cnTrn, Ctx().intNewId, Ctx().intOldId)) {
            ListItem& item = lvwDoc.ListItems.Add(e.docNo);
            item.SetSubItems(1, e.date.Format("dd-mmm-yyyy"));
            item.SetSubItems(kKeyColumn, std::to_string(e.key));
            // Year first, so text order is date order; in the shown form 01-Mar would come before
            // 28-Feb.
            item.SetSubItems(kDateColumn, e.date.Format("yyyy/mm/dd"));
            // The first entry counts as chosen from the start, so Ok works without a click.
            if (chosen_ == 0) chosen_ = e.key;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Form Activate ", e, "Information Message");
    }
    if (lvwDoc.ListItems.Count() == 0) {
        MsgBox("There is no Debit Entry", vbInformation, "Search for Voucher");
        lvwDoc.SetEnabled(false);
        cmdDoc(0).SetEnabled(false);
    }
}

void frmSrchDbEnt::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSrchDbEnt::Choose(const ListItem* item) {
    // The key is read back from the hidden column; a null item keeps the earlier choice.
    if (item) chosen_ = static_cast<long>(kv::Val(item->SubItems(kKeyColumn)));
}
