#pragma once
// The dispatch windows' side of the pending-line picker: its ticked rows read
// for LinesFromPicked, and the base document's references put in the boxes.
#include <vector>

#include "stores/DispatchLinks.h"

class frmPrdOrdSel;
namespace ui {
class DatePicker;
class TextBox;
}  // namespace ui

namespace stores {

// Every row of the picker's selection grid, ticked or not, in its order.
std::vector<PickedLine> PickedLines(const frmPrdOrdSel& picker);

// A number box and its date picker; a reference without a value leaves them.
void ShowRef(ui::TextBox& box, ui::DatePicker* date, const std::optional<std::string>& text,
             const std::optional<kv::Date>& day = std::nullopt);

}  // namespace stores
