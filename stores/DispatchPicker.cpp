/*
 * Carries data between the pending-line picker and a dispatch window: PickedLines turns the
 * selection grid's text into records for LinesFromPicked, and ShowRef puts a reference that comes
 * back into its header box.
 */
#include "stores/DispatchPicker.h"

#include "links/frmPrdOrdSel.h"
#include "platform/base/Text.h"

namespace stores {

std::vector<PickedLine> PickedLines(const frmPrdOrdSel& picker) {
    const ui::FlexGrid& sel = picker.ArrSelPrd;
    std::vector<PickedLine> picked;
    // Unticked rows are kept too, so entry i stays grid row i + 1, the number LinesFromPicked
    // reports to progress.
    for (int row = 1; row < sel.Rows(); ++row) {
        const auto key = [&](int col) { return static_cast<long>(kv::Val(sel.TextMatrix(row, col))); };
        picked.push_back({.prdId = key(frmPrdOrdSel::selPrdId),
                          .pending = kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selQty)),
                          .rate = kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selRate)),
                          .lnkNew1Id = key(frmPrdOrdSel::selLnkNew1Id),
                          .ticked = kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selTicked)) == 1,
                          .baseLineId = key(frmPrdOrdSel::selBaseLineId)});
    }
    return picked;
}

void ShowRef(ui::TextBox& box, ui::DatePicker* date, const std::optional<std::string>& text,
             const std::optional<kv::Date>& day) {
    // A text that is present but empty still clears the box; only a missing one leaves it.
    if (text) box.SetText(*text);
    // An empty date in the base leaves the picker's own.
    if (date && day && *day != kv::Date{}) date->SetValue(*day);
}

}  // namespace stores
