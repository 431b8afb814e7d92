/*
 * Wires a list view and an Ok and Cancel pair into a picker. A row reached by mouse or keys goes
 * to a callback, which SetUpPicker feeds with the number in the key column. SetUpButtons stores
 * the outcome in the shared lngSelId before it unloads the form, so the choice outlives the
 * window.
 */
#include "rules/DocPicker.h"

#include <utility>

#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/WorkingContext.h"

using namespace ui;

void SetUpPickList(ListView& list, std::function<void(const ListItem*)> choose) {
    list.SetView(lvwReport);
    list.SetFullRowSelect(true);
    list.SetHideSelection(false);
    list.SetLabelEdit(false);
    list.ItemClick = [choose](ListItem& item) { choose(&item); };
    list.KeyUp = [&list, choose](int& KeyCode, int) {
        // The key range also takes in Home, End, Left and Right. The pointer passed on may be
        // null, hence the test in SetUpPicker.
        if (KeyCode >= vbKeyPageUp && KeyCode <= vbKeyDown) choose(list.SelectedItem());
    };
}

void SortOnHeading(ListView& list, int dateAscColumn) {
    list.ColumnClick = [&list, dateAscColumn](const ColumnHeader& h) {
        // Headings count from 1 and sort keys from 0, so the third heading sorts by key 2.
        list.SetSortKey(dateAscColumn >= 0 && h.Text == "Doc Date" ? dateAscColumn : h.Index - 1);
        list.SetSortOrder(lvwAscending);
        list.SetSorted(true);
    };
}

void SetOkCancel(CommandButton& ok, CommandButton& cancel) {
    ok.SetCaption("&Ok");
    ok.SetDefault(true);
    cancel.SetCaption("&Cancel");
    cancel.SetCancel(true);
}

void SetUpPicker(ListView& list, const std::vector<PickerColumn>& columns, int keyColumn, int dateAscColumn,
                 std::function<void(long)> choose) {
    for (const PickerColumn& c : columns) list.ColumnHeaders.Add(c.caption, c.width);
    SetUpPickList(list, [keyColumn, choose = std::move(choose)](const ListItem* item) {
        if (item) choose(static_cast<long>(kv::Val(item->SubItems(keyColumn))));
    });
    SortOnHeading(list, dateAscColumn);
}

bool NoneToPick(ListView& list, CommandButton& ok, const std::string& text, const std::string& title) {
    if (list.ListItems.Count() > 0) return false;
    MsgBox(text, vbInformation, title);
    list.SetEnabled(false);
    ok.SetEnabled(false);
    return true;
}

void DocPicker::SetUpButtons(CommandButton& ok, CommandButton& cancel) {
    // chosen_ starts at 0, so Ok without a choice returns the same as Cancel.
    ok.Click = [this] {
        Ctx().lngSelId = chosen_;
        Unload();
    };
    cancel.Click = [this] {
        Ctx().lngSelId = 0;
        Unload();
    };
}

void DocPicker::Form_QueryUnload(int&, int UnloadMode) {
    // The close box cancels, as "&Cancel" does: no caller acts on an earlier choice.
    if (UnloadMode == vbFormControlMenu) Ctx().lngSelId = 0;
}
