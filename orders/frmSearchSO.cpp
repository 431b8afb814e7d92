/*
 * Lists documents for the user to choose from and leaves the chosen key in the shared context's
 * lngSelId. OrderPicker does the common work: the constructor wires the controls, Form_Load resets
 * the state and builds the columns, and the first Form_Activate fills the list from the virtual
 * Rows(). Choose keeps chosen_ in step with the selected row, and both buttons end in Hand, which
 * writes a key or 0 and unloads. The derived pickers supply only their look and their query.
 */
#include "orders/frmSearchSO.h"

#include "document/core/DocContext.h"
#include "platform/base/Text.h"
#include "rules/DocPicker.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// The caption of every order picker's "nothing to list" box.
constexpr const char* kSearchForDocument = "Search for Document";

}  // namespace

OrderPicker::OrderPicker(std::string formName, Look look)
    : Form(std::move(formName)), look_(std::move(look)) {
    SetCaption(look_.caption);
    SetKeyPreview(true);
    SetOkCancel(cmdDoc(0), cmdDoc(1));
    // Choose reads the selection from the list itself, so the item passed in is not needed.
    SetUpPickList(lvwDoc, [this](const ListItem*) { Choose(); });
    lvwDoc.ColumnClick = [this](const ColumnHeader& header) {
        // The date sorts by its hidden year-first twin, the last column.
        const int dateCol = 1;
        // The list sorts as text, where 02/Mar/2024 would come before 10/Jan/2024; the year-first
        // form sorts in date order. Header indexes start at 1 and sort keys at 0.
        const int key =
            header.Index - 1 == dateCol ? static_cast<int>(look_.columns.size()) - 1 : header.Index - 1;
        lvwDoc.SetSortKey(key);
        lvwDoc.SetSortOrder(lvwAscending);
        lvwDoc.SetSorted(true);
    };
    cmdDoc(0).Click = [this] { Hand(chosen_); };
    cmdDoc(1).Click = [this] { Hand(0); };
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));
}

void OrderPicker::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(look_.left, look_.top, look_.width, look_.height);
    chosen_ = 0;
    // Both flags restart with each load, so a form loaded again fills its list anew and its close
    // box counts again.
    filled_ = handed_ = false;
    lvwDoc.ListItems.Clear();
    lvwDoc.ColumnHeaders.Clear();
    for (const auto& [heading, width] : look_.columns) lvwDoc.ColumnHeaders.Add(heading, width);
}

void OrderPicker::Form_Activate() {
    // Activate can come more than once for one load; without the flag the rows would be added
    // again.
    if (filled_) return;
    filled_ = true;
    std::vector<orders::OrderPick> rows;
    try {
        rows = Rows();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Activate) ", e);
    }
    // A failed read also ends here with no rows: the list and Ok are disabled and Cancel gets the
    // focus, so only 0 can be handed back.
    if (rows.empty()) {
        MsgBox(look_.emptyText, vbInformation, look_.emptyTitle);
        lvwDoc.SetEnabled(false);
        cmdDoc(0).SetEnabled(false);
        cmdDoc(1).SetFocus();
        return;
    }
    // Five columns mean that a party column is present; it shifts the key from sub-item 2 to 3 and
    // the sort date from 3 to 4.
    const bool withParty = look_.columns.size() == 5;
    for (const orders::OrderPick& r : rows) {
        ListItem& item = lvwDoc.ListItems.Add(r.docPref + look_.numberGap + std::to_string(r.docNo));
        int col = 1;
        item.SetSubItems(col++, r.date ? r.date->Format("dd/MMM/yyyy") : std::string());
        if (withParty) item.SetSubItems(col++, r.party);
        item.SetSubItems(col++, std::to_string(r.key));
        item.SetSubItems(col, r.date ? r.date->Format("yyyy/MM/dd") : std::string());
    }
    lvwDoc.SetSortOrder(lvwAscending);
    lvwDoc.SetSelectedItem(&lvwDoc.ListItems(1));
    // Ok pressed straight away hands the first row's key.
    chosen_ = rows.front().key;
}

void OrderPicker::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void OrderPicker::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void OrderPicker::Choose() {
    // The key is the last column but one, with or without a party. With nothing selected, the
    // earlier choice stands.
    if (ListItem* item = lvwDoc.SelectedItem())
        chosen_ = static_cast<long>(kv::Val(item->SubItems(static_cast<int>(look_.columns.size()) - 2)));
}

// The flag goes up before Unload, so Form_QueryUnload does not overwrite the key with 0.
void OrderPicker::Hand(long key) {
    handed_ = true;
    Ctx().lngSelId = static_cast<std::int32_t>(key);
    Unload();
}

void OrderPicker::Form_QueryUnload(int&, int UnloadMode) {
    // The close box counts as Cancel.
    if (UnloadMode == vbFormControlMenu && !handed_) {
        handed_ = true;
        Ctx().lngSelId = 0;
    }
}

// The last two columns have width 0 but are still read by Choose and the date sort, so they must
// stay last and in this order.
frmSearchSO::frmSearchSO()
    : OrderPicker(
          "frmSearchSO",
          {.caption = "Search for Order",
           .columns = {{"Doc No", 2500}, {"Doc Date", 1500}, {"Party", 3800}, {"Doc Id", 0}, {"DateAsc", 0}},
           .left = 3500,
           .top = 1500,
           .width = 8775,
           .height = 6060,
           .emptyText = "There is no Document.",
           .emptyTitle = kSearchForDocument}) {}

std::vector<orders::OrderPick> frmSearchSO::Rows() {
    return orders::OrdersToPick(document::CurrentDocFiles(), document::CurrentDocScope(), Ctx().intCurDocId,
                                false);
}

frmSrchOrder::frmSrchOrder()
    : OrderPicker("frmSrchOrder", {.caption = "Search for Order",
                                   .columns = {{"Doc No", 1500},
                                               {"Doc Date", 1200},
                                               {"Party Name", 2800},
                                               {"Doc Id", 0},
                                               {"DateAsc", 0}},
                                   .left = 3000,
                                   .top = 1500,
                                   .width = 6570,
                                   .height = 6060,
                                   .emptyText = "There is no Document.",
                                   .emptyTitle = kSearchForDocument}) {}

// Differs from frmSearchSO's query only in the last argument, which limits the list to orders with
// open quantity.
std::vector<orders::OrderPick> frmSrchOrder::Rows() {
    return orders::OrdersToPick(document::CurrentDocFiles(), document::CurrentDocScope(), Ctx().intCurDocId,
                                true);
}

frmSearchSPOA::frmSearchSPOA()
    : OrderPicker("frmSearchSPOA",
                  {.caption = "Search for Order Amendment",
                   .columns = {{"Amend No", 2500}, {"Amend Date", 1500}, {"Doc Id", 0}, {"DateAsc", 0}},
                   .left = 3500,
                   .top = 1500,
                   .width = 4755,
                   .height = 6060,
                   .emptyText = "There is no Amendment.",
                   .emptyTitle = "Search for Amendment"}) {}

std::vector<orders::OrderPick> frmSearchSPOA::Rows() {
    return orders::AmendmentsToPick(Ctx().cnTrn, Ctx().intCurDocId);
}

// With an empty gap the number follows its prefix directly: prefix A and number 12 show as A12.
frmSearchSch::frmSearchSch()
    : OrderPicker("frmSearchSch",
                  {.caption = "Search for Sales Order Schedule",
                   .columns = {{"Doc No", 2500}, {"Doc Date", 1500}, {"Doc Id", 0}, {"DateAsc", 0}},
                   .left = 3500,
                   .top = 1500,
                   .width = 4755,
                   .height = 6060,
                   .emptyText = "There is no Document.",
                   .emptyTitle = kSearchForDocument,
                   .numberGap = ""}) {}

std::vector<orders::OrderPick> frmSearchSch::Rows() {
    return orders::SchedulesToPick(document::CurrentDocFiles().cnTrn, document::CurrentDocScope(),
                                   Ctx().intCurDocId);
}
