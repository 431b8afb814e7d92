/*
 * Deletes, for a range of dates, the production entries generated from another kind of document.
 * Form_Load fills both lists from the one table in Entries and stores each entry's value as item
 * data. cmdDel_Click turns the chosen value back into its table entry, then passes the source and
 * each generated kind to DelAutoEnt inside one transaction on the context's cnTrn.
 */
#include "admin/frmAutoEntRep.h"

#include <vector>

#include "admin/AdminProgress.h"
#include "admin/AutoEntries.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"

using namespace ui;

namespace {

constexpr int kIssueToProduction = 179, kReceiptFromProduction = 180;

// value ties a list row to its entry, so it must differ between entries; source and generated are
// handed to DelAutoEnt as they stand.
struct Entry {
    const char* text;
    long value;
    int source;                  // 0: nothing is removed
    std::vector<int> generated;  // in this order
};

// Built once on the first call and then kept, so the pointer cmdDel_Click takes into the table
// stays valid after its loop.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"Sales Invoice", 1, 165, {kIssueToProduction, kReceiptFromProduction}},
        {"GDN - Sales", 2, 128, {kIssueToProduction, kReceiptFromProduction}},
        {"GDN - Chargeable", 3, 0, {}},
        {"Receipt From Production", 4, kReceiptFromProduction, {kIssueToProduction}},
    };
    return entries;
}

}  // namespace

frmAutoEntRep::frmAutoEntRep() : Form("frmAutoEntRep") {
    SetCaption("Auto Entry Reprocess");
    SetMDIChild(true);
    Move(2500, 0, 7305, 5610);
    using namespace layout;
    SetLayout(
        Column({Row({Field(lblFrDt, DTPFrDt), Field(lblToDt, DTPToDt)}),
                Framed(Frame2, {Row({Item(optSel2), Item(optRMDel1)}), Row({Fill(cmbDoc3), Item(cmdDel)})}),
                Framed(Frame1, {Row({Item(optSel1), Item(optRM2)}), Row({Fill(cmbDoc2), Item(cmdReproc)})}),
                Item(pg), Buttons({Item(cmdClose)})}));
    cmdDel.Click = [this] { cmdDel_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmAutoEntRep::Form_Load() {
    const auto& c = Ctx();
    optSel1.SetValue(true);
    optSel2.SetValue(true);
    DTPFrDt.SetValue(c.dtYrFr);
    DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, kv::Date::Today()));
    for (ComboBox* list : {&cmbDoc3, &cmbDoc2}) {
        list->Clear();
        for (const Entry& e : Entries()) {
            list->AddItem(e.text);
            list->SetItemData(list->ListCount() - 1, e.value);
        }
    }
}

void frmAutoEntRep::cmdDel_Click() {
    if (cmbDoc3.ListIndex() < 0) {
        MsgBox("Please select option for to delete", vbInformation, "Help message");
        return;
    }
    const long value = cmbDoc3.ItemData(cmbDoc3.ListIndex());
    const Entry* entry = nullptr;
    for (const Entry& e : Entries())
        if (e.value == value) entry = &e;
    // GDN - Chargeable, value 3, has source 0 and ends here, before the question is asked.
    if (!entry || entry->source == 0) return;
    // No is the default button, so a stray Enter deletes nothing.
    if (MsgBox("This will start process of deleting automatic entries of 'Issue to production'\r"
               "Do you want to proceed?",
               vbQuestion + vbYesNo + vbDefaultButton2) != vbYes)
        return;
    auto& c = Ctx();
    try {
        // Both kinds of one source go together or not at all.
        db::Transaction t(c.cnTrn);
        // Sales Invoice deletes kind 179 and then 180, both for source 165. If the second call
        // throws, Commit is not reached and the first deletion is undone too.
        for (int kind : entry->generated)
            DelAutoEnt(c.cnTrn, c.intNewId, c.intOldId, entry->source, kind, DTPFrDt.Value(), DTPToDt.Value(),
                       ProgressOn(pg));
        t.Commit();
    } catch (const db::Error& e) {
        MsgBox("(Deleting) " + e.description() + " " + std::to_string(e.number()) + " " + e.source(),
               vbInformation, "Information message");
        return;
    }
    MsgBox("Deleted enteries as per your selection.", vbInformation, "Auto Entries are deleted");
}
