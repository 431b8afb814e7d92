/*
 * Runs a window over one product's dated sets as a machine of two states: in Viewing the date box
 * is free and the entry locked, in Entering the day is fixed and Save is enabled. A day comes from
 * typing, from leaving the box or from the picker, and HasSet decides whether its set is shown or
 * a new one is offered. Derived windows supply the storage and the entry controls, while the state
 * changes go through SetViewing and SetEntering. The picker must be filled with PopListView before
 * it is shown, and its answer is read after it closes.
 */
#include "masters/DatedSetWindow.h"

#include "masters/FrmProductMaster.h"
#include "masters/ProductDated.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/DocPicker.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace masters;

using namespace ui;

namespace {
constexpr long kDatedCyan = 0xFFFFC0;  // red 192, green 255, blue 255
}

DatedSetWindow::DatedSetWindow(std::string name, std::string caption, Texts texts)
    : Form(std::move(name)), texts_(texts) {
    SetCaption(std::move(caption));
    SetKeyPreview(true);
    dtpDate.SetCustomFormat("dd-MM-yyyy");
    cmdCancel.SetCausesValidation(false);
    dtpDate.Change = [this] { DateChanged(); };
    dtpDate.Validate = [this](bool&) {
        // The box is disabled in Entering; a Validate arriving then must not ask about the day a
        // second time.
        if (dtpDate.Enabled()) DateEntered();
    };
    cmdEdit.Click = [this] {
        SetEntering();
        FocusEntry();
    };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdDelete.Click = [this] { cmdDelete_Click(); };
    CmdSearch.Click = [this] { CmdSearch_Click(); };
    cmdCancel.Click = [this] { Unload(); };
}

void DatedSetWindow::Form_Load() {
    auto& c = Ctx();
    prdId_ = Get<FrmProductMaster>("FrmProductMaster").intId;
    lblPrdName.SetCaption(
        GetFieldValue(c.cnMst, "Select PrdName from PrdMst where PrdId = ?", {prdId_}).ToString());
    // Must precede Settle, whose default shows the set of whatever day the box holds.
    dtpDate.SetValue(kv::Date::Today());
    Settle();
}

void DatedSetWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void DatedSetWindow::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbKeyReturn && ActiveControl() == &dtpDate) {
        // Enter is used up here, since DateEntered may open a question or move the focus to the
        // entry. The box is still enabled afterwards only if Entering has not begun, and only then
        // does Enter move on as Tab.
        KeyCode = 0;
        DateEntered();
        if (dtpDate.Enabled()) EnterAsTabDate(&dtpDate, vbKeyReturn);
    }
}

// Follows the date as it changes without asking anything; the question about a day without a set
// waits for DateEntered.
void DatedSetWindow::DateChanged() {
    try {
        if (HasSet(dtpDate.Value()))
            ShowSet();
        else
            ClearEntry();
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
    }
}

void DatedSetWindow::ShowSet() {
    // Remembered before the read, as the day DateEntered goes back to when the user declines to
    // add a set.
    lastShown_ = dtpDate.Value();
    try {
        ShowStored();
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
    }
    // Outside the try, so the window reaches Viewing even when the rows could not be read.
    SetViewing(true);
}

void DatedSetWindow::SetViewing(bool editable) {
    entering_ = false;
    cmdEdit.SetEnabled(editable);
    cmdDelete.SetEnabled(editable);
    cmdSave.SetEnabled(false);
    dtpDate.SetEnabled(true);
    LockEntry(true);
}

void DatedSetWindow::SetEntering() {
    entering_ = true;
    cmdEdit.SetEnabled(false);
    cmdDelete.SetEnabled(false);
    cmdSave.SetEnabled(true);
    // Keeps the day fixed while the entry is open, so Store gets the day the entry was begun for.
    dtpDate.SetEnabled(false);
    LockEntry(false);
}

void PaintCurrentCell(FlexGrid& grid) {
    const auto paint = [&grid](long color) {
        // Fixed rows and columns are headings and keep their own colour.
        if (grid.Row() >= grid.FixedRows() && grid.Col() >= grid.FixedCols()) grid.SetCellBackColor(color);
    };
    grid.GotFocus = [paint] { paint(kDatedCyan); };
    grid.LostFocus = [paint] { paint(vbWhite); };
    grid.LeaveCell = [paint] { paint(vbWhite); };
    grid.EnterCell = [paint, &grid] {
        // Code that fills the grid also moves the current cell; without this test it would leave
        // cyan cells in a grid that has no focus.
        if (grid.Parent()->ActiveControl() == &grid) paint(kDatedCyan);
    };
}

// Settles a day the user has finished typing. With a stored set it is shown. Without one, Yes
// starts an empty entry for the day and No restores the last shown day: after viewing 1 April,
// typing 5 May and answering No brings 1 April back.
void DatedSetWindow::DateEntered() {
    bool has = false;
    try {
        has = HasSet(dtpDate.Value());
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
        return;
    }
    if (has) return ShowSet();
    if (MsgBox(texts_.addQuestion, vbYesNo + vbQuestion, "Question") == vbYes) {
        SetEntering();
        ClearEntry();
        FocusEntry();
        return;
    }
    dtpDate.SetFocus();
    // Set before ShowSet, which takes its day from the box.
    dtpDate.SetValue(lastShown_);
    ShowSet();
}

void DatedSetWindow::cmdSave_Click() {
    try {
        Store(dtpDate.Value());
    } catch (const db::Error& e) {
        // Rolled back: the window stays in Entering with what was typed.
        ShowSaveFailure("", e, std::nullopt, kSaveErrorBox);
        return;
    }
    // Reached only after Store has returned; by default it reads the day back, so the window shows
    // what was stored.
    Settle();
}

void DatedSetWindow::cmdDelete_Click() {
    if (MsgBox(texts_.deleteQuestion, vbYesNo + vbQuestion, "Confirmation Message") != vbYes) return;
    try {
        Remove(dtpDate.Value());
    } catch (const db::Error& e) {
        ShowSaveFailure("", e, std::nullopt, kSaveErrorBox);
        return;
    }
    Settle();
}

void DatedSetWindow::CmdSearch_Click() {
    auto& picker = Get<frmSearchDated>(texts_.picker);
    picker.PopListView(prdId_);
    picker.Show(vbModal);
    if (const auto day = picker.Chosen()) dtpDate.SetValue(*day);
    try {
        // After Cancel the box keeps its day, and that day's set is simply shown again.
        if (HasSet(dtpDate.Value())) ShowSet();
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
    }
}

frmSearchDated::frmSearchDated(std::string name, std::string caption, std::string column, std::string none)
    : Form(std::move(name)), column_(std::move(column)), none_(std::move(none)) {
    SetCaption(std::move(caption));
    SetOkCancel(cmdDoc(0), cmdDoc(1));
    SetUpPickList(lvwDoc, [this](const ListItem*) { Choose(); });
    lvwDoc.ColumnClick = [this](const ColumnHeader&) {
        // Whichever heading is clicked, the order comes from the hidden yyyymmdd column. Sorted as
        // text, "02/01/2024" would come before "15/12/2023".
        lvwDoc.SetSortKey(1);
        lvwDoc.SetSortOrder(lvwAscending);
        lvwDoc.SetSorted(true);
    };
    cmdDoc(0).Click = [this] {
        // The selection becomes the answer only here, so Cancel and the close box leave result_
        // empty.
        result_ = chosen_;
        Unload();
    };
    cmdDoc(1).Click = [this] { Unload(); };
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));
}

void frmSearchDated::PopListView(long lngPrdId) {
    chosen_.reset();
    // Clears the answer of an earlier search, which would otherwise be returned after a Cancel.
    result_.reset();
    lvwDoc.ListItems.Clear();
    lvwDoc.ColumnHeaders.Clear();
    lvwDoc.ColumnHeaders.Add(column_, 3000);
    lvwDoc.ColumnHeaders.Add("AscDate", 0);
    std::vector<kv::Date> dates;
    try {
        dates = Dates(lngPrdId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
    }
    if (dates.empty()) {
        MsgBox(none_, vbInformation, "Search for Voucher");
        lvwDoc.SetEnabled(false);
        cmdDoc(0).SetEnabled(false);
        return;
    }
    lvwDoc.SetEnabled(true);
    cmdDoc(0).SetEnabled(true);
    for (const kv::Date& d : dates) {
        ListItem& item = lvwDoc.ListItems.Add(d.Format("dd/mm/yyyy"));
        item.SetSubItems(1, d.Format("yyyymmdd"));
    }
    lvwDoc.SetSortKey(1);
    lvwDoc.SetSortOrder(lvwAscending);
    lvwDoc.SetSorted(true);
    // Read after the sort, so item 1 is the oldest day. Choose is called directly so that OK works
    // without a click in the list.
    lvwDoc.SetSelectedItem(&lvwDoc.ListItems(1));
    Choose();
}

void frmSearchDated::Choose() {
    const ListItem* item = lvwDoc.SelectedItem();
    if (!item) return;
    const std::string ymd = item->SubItems(1);
    // Cuts the hidden key into its parts: "20240331" gives 2024, 3 and 31.
    if (ymd.size() == 8)
        chosen_ = kv::Date::FromYmd(std::stoi(ymd.substr(0, 4)), std::stoi(ymd.substr(4, 2)),
                                    std::stoi(ymd.substr(6, 2)));
}

frmSearchTax::frmSearchTax()
    : frmSearchDated("frmSearchTax", "Search Tax", "Tax Date", "There is no Tax Entries for this Product.") {}

std::vector<kv::Date> frmSearchTax::Dates(long prdId) { return TaxDates(Ctx().cnMst, Ctx().intNewId, prdId); }

frmSearchRate::frmSearchRate()
    : frmSearchDated("frmSearchRate", "Search Rate", "Rate Date",
                     "There is no Rate Entries for this Product.") {}

std::vector<kv::Date> frmSearchRate::Dates(long prdId) {
    return RateDates(Ctx().cnMst, Ctx().intNewId, prdId);
}
