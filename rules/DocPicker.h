#pragma once
// What the document search pickers share: a report-style list whose row
// clicked, or moved to by the arrow and page keys, is the choice (its key in
// a hidden column), sorted by a clicked heading; Ok and Cancel that hand the
// choice back; and the box of an empty list.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

struct PickerColumn {
    std::string caption;
    int width = 0;  // twips; 0 for a hidden column
};

// The list as a pick list: report view, whole rows, the selection kept in
// sight; choose gets the row clicked, or moved to by the arrow and page keys
// (a letter that moves the selection does not choose).
void SetUpPickList(ui::ListView& list, std::function<void(const ui::ListItem*)> choose);
// A heading clicked sorts ascending by its column; "Doc Date" by the sortable
// copy in dateAscColumn when that is not -1.
void SortOnHeading(ui::ListView& list, int dateAscColumn = -1);

// "&Ok" the default button, "&Cancel" the cancel button.
void SetOkCancel(ui::CommandButton& ok, ui::CommandButton& cancel);

// The list as a picker with its columns. choose gets the key of the row
// chosen. A heading clicked sorts ascending by its column; "Doc Date" by the
// sortable copy in dateAscColumn, or by the shown text when that is -1.
void SetUpPicker(ui::ListView& list, const std::vector<PickerColumn>& columns, int keyColumn,
                 int dateAscColumn, std::function<void(long)> choose);

// An empty list is told in its box, and the list and Ok are disabled. True when it is empty.
bool NoneToPick(ui::ListView& list, ui::CommandButton& ok, const std::string& text, const std::string& title);

// A picker whose choice comes back in lngSelId: the chosen key on Ok, 0 on
// Cancel and when the window is closed by its close box.
class DocPicker : public ui::Form {
protected:
    explicit DocPicker(std::string name) : Form(std::move(name)) {}

    // Ok and Cancel hand the choice back and close the window.
    void SetUpButtons(ui::CommandButton& ok, ui::CommandButton& cancel);
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    std::int32_t chosen_ = 0;
};
