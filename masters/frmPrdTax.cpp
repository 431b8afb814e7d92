/*
 * Edits a product's taxes for one day in a grid with one line for each tax that LoadTaxSet
 * returns. Fill builds the lines both for a stored set and for a blank entry, and the flag decides
 * whether the amounts or zeros appear. The tax id sits in a hidden column, from which Store reads
 * it back. DatedSetWindow supplies the date and button handling that calls these overrides.
 */
#include "masters/frmPrdTax.h"

#include "masters/ProductDated.h"
#include "platform/base/Text.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace masters;

using namespace ui;

frmPrdTax::frmPrdTax()
    : DatedSetWindow("frmPrdTax", "Product Tax",
                     {.addQuestion = "Do you want to add tax entries for this date?",
                      .deleteQuestion = "Are you sure to Delete the Tax Entries?",
                      .picker = "frmSearchTax"}) {
    const auto amount = [this](int col) {
        return GridColumn{
            .caption = col == colRate ? "Tax Rate" : "Tax Value",
            .width = 1400,
            .alignment = flexAlignRightCenter,
            .editor = CellEditor::Text,
            .keys = CellKeys::Number,
            .next = col == colRate ? colValue : colName,
            .Write = [this, col](int row, const std::string& text) { WriteAmount(row, col, text); }};
    };
    // The order must match the column constants used with TextMatrix. The name is locked and so is
    // the zero-width id column, so the user can change only the two amounts.
    Fg.SetColumns({{.caption = "Sr.", .width = 500},
                   {.caption = "Tax Name", .width = 3000, .locked = true},
                   amount(colRate),
                   amount(colValue),
                   {.caption = "", .width = 0, .locked = true}},
                  &txtGrid);
    Fg.SetFixedCols(1);
    Fg.SetFontName("Verdana");
    Fg.SetRowHeightMin(315);  // a combo box's height
    PaintCurrentCell(Fg);
    SetLayout(layout::Column({
        layout::Field(lblPrdCap, lblPrdName),
        layout::Row({layout::Field(lblDate, dtpDate), layout::Item(CmdSearch)}),
        layout::Fill(Fg),
        layout::Buttons(
            {layout::Item(cmdEdit), layout::Item(cmdDelete), layout::Item(cmdSave), layout::Item(cmdCancel)}),
    }));
}

void frmPrdTax::Form_Load() {
    Move(1500, 500, 7000, 5000);
    DatedSetWindow::Form_Load();
}

void frmPrdTax::WriteAmount(int row, int col, const std::string& text) {
    if (kv::Trim(text).empty()) return;  // an empty editor keeps the cell
    const double v = kv::Val(text);
    Fg.SetTextMatrix(row, col, FormatDec(v, 0));
    // A line holds either a rate or a value.
    if (v > 0) Fg.SetTextMatrix(row, col == colRate ? colValue : colRate, "0");
}

bool frmPrdTax::HasSet(kv::Date day) { return HasTaxSet(Ctx().cnMst, Ctx().intNewId, prdId_, day); }

// The set is loaded even for a blank entry, because it also brings the tax names and ids.
void frmPrdTax::Fill(bool stored) {
    auto& c = Ctx();
    const std::vector<TaxLine> lines = LoadTaxSet(c.cnMst, c.cnDatSet, c.intNewId, prdId_, dtpDate.Value());
    // One row for the heading and one for each tax, so 3 taxes give 4 rows. There is no free line
    // at the end as in the rate window.
    Fg.SetRows(static_cast<int>(lines.size()) + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const TaxLine& l = lines[i];
        // A line without any amount shows a plain "0" instead of a formatted zero.
        const bool any = stored && (l.rate != 0 || l.value != 0);
        Fg.SetTextMatrix(r, colSr, std::to_string(r));
        Fg.SetTextMatrix(r, colName, l.taxName);
        Fg.SetTextMatrix(r, colTaxId, std::to_string(l.taxId));
        Fg.SetTextMatrix(r, colRate, any ? FormatDec(l.rate, 0) : "0");
        Fg.SetTextMatrix(r, colValue, any ? FormatDec(l.value, 0) : "0");
    }
}

void frmPrdTax::ShowStored() { Fill(true); }

void frmPrdTax::ClearEntry() {
    // Catches its own read error, whereas ShowStored lets the same error pass to its caller.
    try {
        Fill(false);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
    }
}

void frmPrdTax::LockEntry(bool locked) { Fg.SetEnabled(!locked); }

void frmPrdTax::FocusEntry() { Fg.SetFocus(); }

void frmPrdTax::Store(kv::Date day) {
    std::vector<TaxLine> lines;
    // Runs through the last row too, since each line is a tax. Lines with both amounts at zero are
    // handed to SaveTaxSet as well.
    for (int r = 1; r < Fg.Rows(); ++r)
        lines.push_back({.taxId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colTaxId))),
                         .rate = kv::Val(Fg.TextMatrix(r, colRate)),
                         .value = kv::Val(Fg.TextMatrix(r, colValue))});
    SaveTaxSet(Ctx().cnMst351, Ctx().intNewId, prdId_, day, lines);
}

void frmPrdTax::Remove(kv::Date day) { DeleteTaxSet(Ctx().cnMst351, Ctx().intNewId, prdId_, day); }
