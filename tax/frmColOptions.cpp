/*
 * Shows one check box for each entry of the tax column table and stores the ticks as the report's
 * column switches. The constructor builds the boxes in table order, so one index serves
 * kTaxColumns, boxes_ and the stored values alike. Form_Load fills them from the database and
 * cmdOk_Click writes them back. The opener sets strReport and intDecide before showing the window,
 * because Form_Load reads both.
 */
#include "tax/frmColOptions.h"

#include <exception>
#include <vector>

#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "tax/TaxBoxes.h"

using namespace ui;

namespace {

// The row starts empty and gets its children afterwards, as their number is known only at run
// time.
layout::Node RowOf(std::vector<layout::Node> items) {
    layout::Node row = layout::Row({});
    row.children = std::move(items);
    return row;
}

}  // namespace

frmColOptions::frmColOptions() : Form("frmColOptions") {
    SetCaption("Customize Coloumns");
    for (int i = 0; i < tax::kTaxColumnCount; ++i) {
        const tax::TaxColumn& c = tax::kTaxColumns[static_cast<std::size_t>(i)];
        auto& box = boxes_[static_cast<std::size_t>(i)];
        box = std::make_unique<CheckBox>(this, c.checkBox, c.caption);
        if (c.lineLevel) box->SetContainer(&frameDetail);
    }
    // Four boxes a row, the line-level ones in their frame.
    const auto rows = [this](bool lineLevel) {
        std::vector<layout::Node> out;
        std::vector<layout::Node> row;
        for (int i = 0; i < tax::kTaxColumnCount; ++i) {
            if (tax::kTaxColumns[static_cast<std::size_t>(i)].lineLevel != lineLevel) continue;
            row.push_back(layout::Item(Box(i)));
            if (row.size() == 4) {
                out.push_back(RowOf(std::move(row)));
                row.clear();
            }
        }
        // Catches a last row that is not full: six matching boxes give a row of four in the loop
        // and a row of two here.
        if (!row.empty()) out.push_back(RowOf(std::move(row)));
        return out;
    };
    std::vector<layout::Node> all = rows(false);
    layout::Node frame = layout::Framed(frameDetail, {});
    frame.children = rows(true);
    all.push_back(std::move(frame));
    all.push_back(layout::Row({layout::Item(ChkAll)}));
    all.push_back(layout::Buttons({layout::Item(cmdOk)}));
    layout::Node column = layout::Column({});
    column.children = std::move(all);
    SetLayout(std::move(column));
    ChkAll.Click = [this] { ChkAll_Click(); };
    cmdOk.Click = [this] { cmdOk_Click(); };
}

CheckBox& frmColOptions::Box(std::string_view column) { return Box(tax::TaxColumnIndex(column)); }

void frmColOptions::Form_Load() {
    ClearForm(*this);
    frameDetail.SetVisible(intDecide != 1);
    Move(1500, 1300, 12480, 6075);
    try {
        // With nothing stored the boxes stay as ClearForm left them; a stored value other than 1
        // leaves its box unticked.
        if (const auto stored = tax::LoadTaxDetails(Ctx().cnTrn2))
            for (int i = 0; i < tax::kTaxColumnCount; ++i)
                Box(i).SetValue(stored->value[static_cast<std::size_t>(i)] == 1 ? vbChecked : vbUnchecked);
    } catch (const std::exception& e) {
        TaxStepBox("(Loading) ", e);
    }
    // Comes after the stored values are applied, so a switch stored as off cannot untick these
    // columns.
    for (const char* always : {"DocDate", "BillNo"}) {
        Box(always).SetValue(vbChecked);
        Box(always).SetEnabled(false);
    }
    const bool purchase = strReport == "Purchase";
    for (const char* partyBill : {"BillNoNew", "BillDate"}) {
        Box(partyBill).SetVisible(purchase);
        if (!purchase) continue;
        Box(partyBill).SetValue(vbChecked);
        Box(partyBill).SetEnabled(false);
    }
}

void frmColOptions::ChkAll_Click() {
    // Unticking Select All leaves the other boxes as they are.
    if (ChkAll.Value() != vbChecked) return;
    for (auto& box : boxes_) box->SetValue(vbChecked);
    cmdOk.SetFocus();
}

void frmColOptions::cmdOk_Click() {
    std::array<bool, tax::kTaxColumnCount> shown{};
    for (int i = 0; i < tax::kTaxColumnCount; ++i)
        shown[static_cast<std::size_t>(i)] = Box(i).Value() == vbChecked;
    try {
        tax::SaveTaxDetails(Ctx().cnTrn2, shown);
    } catch (const std::exception& e) {
        TaxStepBox("(Saving) ", e);
    }
    Unload();
}
