/*
 * Offers the automatic-issue definitions in a list and keeps the key of the chosen one in chosen_.
 * The constructor sets up the list and buttons, and the first activation fills the rows through
 * ShowBomRows, shared with the bill picker. After that the first row is preset, and the picker's
 * callback replaces it with the user's choice.
 */
#include "production/frmSearchAutoIsue.h"

#include "platform/base/Text.h"
#include "production/ProductionRegisters.h"
#include "production/frmSearchBOM.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr const char* kAutoIsueCaption = "Search for Auto Issue Entry";
}  // namespace

frmSearchAutoIsue::frmSearchAutoIsue() : DocPicker("frmSearchAutoIsue") {
    SetCaption(kAutoIsueCaption);
    SetKeyPreview(true);
    cmdDoc(0).SetCaption("&Ok");
    cmdDoc(0).SetDefault(true);
    cmdDoc(1).SetCaption("&Cancel");
    cmdDoc(1).SetCancel(true);
    // The columns must stand in the order ShowBomRows writes them. Width 0 hides the key and the
    // sortable date, which the picker still reads.
    SetUpPicker(lvwDoc,
                {{"Doc No", 1000},
                 {"Doc Date", 1200},
                 {"Doc Id", 0},
                 {"DateAsc", 0},
                 {"Product Code", 1200},
                 {"Output product", 3700}},
                kBomKeyColumn, kBomDateAscColumn,
                [this](long key) { chosen_ = static_cast<std::int32_t>(key); });
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));
    SetUpButtons(cmdDoc(0), cmdDoc(1));
}

void frmSearchAutoIsue::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(3500, 1500, 6705, 6060);
}

void frmSearchAutoIsue::Form_Activate() {
    if (filled_) return;
    // A form can be activated repeatedly; the flag, set before reading, keeps the rows from being
    // added twice.
    filled_ = true;
    const auto& c = Ctx();
    try {
        ShowBomRows(lvwDoc, production::AutoIsueList(c.cnMst, c.intNewId));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Search for Auto Issue Entry) ", e);
    }
    lvwDoc.SetSortOrder(lvwAscending);
    if (NoneToPick(lvwDoc, cmdDoc(0), "There is no Auto Issue Entry.", kAutoIsueCaption)) return;
    // Read after the sort order is set, so Ok without a click hands over the row at the top.
    chosen_ = static_cast<std::int32_t>(kv::Val(lvwDoc.ListItems(1).SubItems(kBomKeyColumn)));
}

void frmSearchAutoIsue::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void frmSearchAutoIsue::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }
