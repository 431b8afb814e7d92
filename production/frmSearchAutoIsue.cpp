#include "production/frmSearchAutoIsue.h"

#include "platform/base/Text.h"
#include "production/ProductionRegisters.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr int kAutoIsueKeyColumn = 2;      // sub-item of the hidden key
constexpr int kAutoIsueDateAscColumn = 3;  // sub-item of the hidden sortable date
constexpr const char* kAutoIsueCaption = "Search for Auto Issue Entry";
}  // namespace

frmSearchAutoIsue::frmSearchAutoIsue() : Form("frmSearchAutoIsue") {
    SetCaption(kAutoIsueCaption);
    SetKeyPreview(true);
    cmdDoc(0).SetCaption("&Ok");
    cmdDoc(0).SetDefault(true);
    cmdDoc(1).SetCaption("&Cancel");
    cmdDoc(1).SetCancel(true);
    lvwDoc.SetView(lvwReport);
    lvwDoc.SetFullRowSelect(true);
    lvwDoc.SetHideSelection(false);
    lvwDoc.SetLabelEdit(false);
    const std::pair<const char*, int> columns[] = {{"Doc No", 1000},       {"Doc Date", 1200},
                                                   {"Doc Id", 0},          {"DateAsc", 0},
                                                   {"Product Code", 1200}, {"Output product", 3700}};
    for (const auto& [heading, width] : columns) lvwDoc.ColumnHeaders.Add(heading, width);
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));

    lvwDoc.ItemClick = [this](ListItem& item) { Choose(&item); };
    lvwDoc.KeyUp = [this](int& KeyCode, int) {
        if (KeyCode >= vbKeyPageUp && KeyCode <= vbKeyDown) Choose(lvwDoc.SelectedItem());
    };
    lvwDoc.ColumnClick = [this](const ColumnHeader& h) {
        lvwDoc.SetSortKey(h.Text == "Doc Date" ? kAutoIsueDateAscColumn : h.Index - 1);
        lvwDoc.SetSortOrder(lvwAscending);
        lvwDoc.SetSorted(true);
    };
    cmdDoc(0).Click = [this] {
        Ctx().lngSelId = chosen_;
        Unload();
    };
    cmdDoc(1).Click = [this] {
        Ctx().lngSelId = 0;
        Unload();
    };
}

void frmSearchAutoIsue::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(3500, 1500, 6705, 6060);
}

void frmSearchAutoIsue::Form_Activate() {
    if (filled_) return;
    filled_ = true;
    const auto& c = Ctx();
    try {
        for (const production::BomListRow& r : production::AutoIsueList(c.cnMst, c.intNewId)) {
            ListItem& item = lvwDoc.ListItems.Add(r.prefix + "  " + std::to_string(r.docNo));
            item.SetSubItems(1, r.date ? r.date->Format("dd/MMM/yyyy") : "");
            item.SetSubItems(kAutoIsueKeyColumn, std::to_string(r.key));
            item.SetSubItems(kAutoIsueDateAscColumn, r.date ? r.date->Format("yyyy/MM/dd") : "");
            item.SetSubItems(4, r.prdCode);
            item.SetSubItems(5, r.prdName);
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Search for Auto Issue Entry) ", e);
    }
    lvwDoc.SetSortOrder(lvwAscending);
    if (lvwDoc.ListItems.Count() == 0) {
        MsgBox("There is no Auto Issue Entry.", vbInformation, kAutoIsueCaption);
        lvwDoc.SetEnabled(false);
        cmdDoc(0).SetEnabled(false);
        return;
    }
    Choose(&lvwDoc.ListItems(1));
}

void frmSearchAutoIsue::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void frmSearchAutoIsue::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmSearchAutoIsue::Choose(const ListItem* item) {
    if (item) chosen_ = static_cast<std::int32_t>(kv::Val(item->SubItems(kAutoIsueKeyColumn)));
}

void frmSearchAutoIsue::Form_QueryUnload(int&, int UnloadMode) {
    // The close box cancels, as "&Cancel" does.
    if (UnloadMode == vbFormControlMenu) Ctx().lngSelId = 0;
}
