/*
 * Shows a Listing in a grid, lets the user allocate amounts by typing, ticking or auto-filling,
 * and reads the allocation back from the cells. Show comes first: it stores the listing, and
 * Current later copies it and replaces just the tick and the adjusted amounts with what the
 * controls hold. Listing row i must therefore stay on grid row i + 1. Edits, the tick and the
 * button finish in ShowAdjTotals, which works out both totals again from Current. The allocation
 * rules come from the billwise functions, and nothing here touches the database.
 */
#include "billwise/BilAdjGrid.h"

#include "platform/base/Text.h"
#include "rules/Decimals.h"
#include "shell/LibFun01.h"

using namespace ui;

namespace billwise {

namespace {
constexpr long kCurrentCellColor = 0xFFFFC0;  // light cyan, RGB(192, 255, 255)
std::string Amount(double v) { return FormatDec(v, 2); }
double CellNumber(const std::string& text) { return kv::Val(text); }
}  // namespace

BilAdjGrid::BilAdjGrid(Form* host, std::string prefix) : host_(host), prefix_(std::move(prefix)) {
    // The order must match the column enum. The last three, of zero width, are colAga1, colAga2
    // and colLoaded, which travel with the row unseen.
    std::vector<GridColumn> columns = {
        {.caption = "SrNo", .width = 500},
        {.caption = "Date", .width = 1200},
        {.caption = "Doc No", .width = 1500},
        {.caption = "Type", .width = 1200},
        {.caption = "Amount", .width = 1500, .alignment = flexAlignRightCenter},
        {.caption = "Dr/Cr", .width = 600},
        {.caption = "Amt. Adjusted",
         .width = 1500,
         .alignment = flexAlignRightCenter,
         .editor = CellEditor::Text,
         .keys = CellKeys::Number,
         .next = colDate,
         .Validate = [this](int row, std::string& text,
                            bool& Cancel) { Adjusted_Validate(row, text, Cancel); },
         .Write = [this](int row, const std::string& text) { Adjusted_Write(row, text); }},
        {.width = 0},
        {.width = 0},
        {.width = 0},
    };
    Fg.SetFixedCols(1);
    Fg.SetColumns(std::move(columns), &txtGrid);
    Fg.SetRowHeightMin(txtGrid.Height());
    // This stops short of colAdjusted, whose lock follows the on-account box in ChZero_Click.
    for (int c = colSrNo; c < colAdjusted; ++c) Fg.Column(c).locked = true;
    Fg.LeaveCell = [this] { Paint(vbWhite); };
    Fg.EnterCell = [this] { Paint(kCurrentCellColor); };
    Fg.GotFocus = [this] { Paint(kCurrentCellColor); };
    Fg.LostFocus = [this] { Paint(vbWhite); };
    ChZero.Click = [this] { ChZero_Click(); };
    CmdAdjust.Click = [this] { CmdAdjust_Click(); };
    for (Label* l : {&lblTotal, &lblAdjBy, &lblAdjust, &lblUnAdjust}) l->SetAlignment(vbRightJustify);
    lblTotal.SetCaption("0.00");
    lblAdjust.SetCaption("0.00");
    lblUnAdjust.SetCaption("0.00");
}

layout::Node BilAdjGrid::Layout() {
    return layout::Column(
        {layout::Field(lblAccountCap, lblAccount), layout::Fill(Fg),
         layout::Framed(fraAmt,
                        {layout::Field(lblTotalCap, lblTotal), layout::Field(lblAdjByCap, lblAdjBy),
                         layout::Field(lblAdjustCap, lblAdjust), layout::Field(lblUnAdjustCap, lblUnAdjust)}),
         layout::Row({layout::Item(ChZero), layout::Item(CmdAdjust)})});
}

void BilAdjGrid::Show(const Listing& l) {
    listing_ = l;
    lblAccount.SetCaption(l.accountName);
    Fg.SetRows(1 + static_cast<int>(l.rows.size()));
    // The rows are filled before the box is set below, because a ticked box makes ChZero_Click
    // overwrite the adjusted column with 0.00.
    for (std::size_t i = 0; i < l.rows.size(); ++i) {
        const AdjRow& r = l.rows[i];
        const int row = static_cast<int>(i) + 1;
        Fg.SetTextMatrix(row, colSrNo, std::to_string(row));
        Fg.SetTextMatrix(row, colDate, r.date);
        Fg.SetTextMatrix(row, colDocNo, r.docNo);
        Fg.SetTextMatrix(row, colType, r.type);
        Fg.SetTextMatrix(row, colAmount, Amount(r.amount));
        Fg.SetTextMatrix(row, colDrCr, r.drCr);
        Fg.SetTextMatrix(row, colAdjusted, Amount(r.adjusted));
        Fg.SetTextMatrix(row, colAga1, std::to_string(r.aga1Id));
        Fg.SetTextMatrix(row, colAga2, std::to_string(r.aga2Id));
        Fg.SetTextMatrix(row, colLoaded, r.loaded ? Amount(*r.loaded) : std::string());
    }
    lblTotal.SetCaption(Amount(l.total));
    lblAdjBy.SetCaption(l.mode == Mode::Edit ? Amount(l.adjBy) : std::string());
    // Setting the box from code runs its Click, as the user's tick does.
    ChZero.SetValue(l.chZero ? vbChecked : vbUnchecked);
    // Still needed after the box is set, since ChZero_Click returns before the totals when the box
    // is clear.
    ShowAdjTotals();
}

// Starting from the stored copy keeps the ids, loaded, preAmt, total and adjBy exactly as listed.
// SaveAdjustment needs those to tell whether the database has moved on, so they are not read back
// from cells.
Listing BilAdjGrid::Current() const {
    Listing l = listing_;
    l.chZero = ChZero.Value() == vbChecked;
    for (std::size_t i = 0; i < l.rows.size(); ++i)
        l.rows[i].adjusted = CellNumber(Fg.TextMatrix(static_cast<int>(i) + 1, colAdjusted));
    return l;
}

bool BilAdjGrid::Check() {
    const auto refusal = CheckAdjustment(Current());
    if (!refusal) return true;
    MsgBox(refusal->text, vbInformation, "Validation Message");
    // CheckAdjustment counts rows from 1, which is already the grid row below the header. A
    // refusal about the totals names no row.
    if (refusal->row > 0) {
        Fg.SetRow(refusal->row);
        if (Fg.Enabled()) Fg.SetFocus();
    }
    return false;
}

void BilAdjGrid::ShowAdjTotals() {
    const Listing l = Current();
    lblAdjust.SetCaption(Amount(AdjustedTotal(l)));
    lblUnAdjust.SetCaption(Amount(Unadjusted(l)));
}

void BilAdjGrid::ChZero_Click() {
    const bool on = ChZero.Value() == vbChecked;
    // While ticked nothing is allocated and no key opens the editor.
    Fg.Column(colAdjusted).locked = on;
    CmdAdjust.SetEnabled(!on);
    // Unticking brings no earlier allocation back: the cells stay at 0.00 until the user types or
    // presses the button.
    if (!on) return;
    for (int r = 1; r < Fg.Rows(); ++r) Fg.SetTextMatrix(r, colAdjusted, "0.00");
    ShowAdjTotals();
}

// AutoAdjust clears the copy before filling it, so amounts typed by hand are replaced too.
void BilAdjGrid::CmdAdjust_Click() {
    Listing l = Current();
    AutoAdjust(l);
    for (std::size_t i = 0; i < l.rows.size(); ++i)
        Fg.SetTextMatrix(static_cast<int>(i) + 1, colAdjusted, Amount(l.rows[i].adjusted));
    ShowAdjTotals();
}

// Tests the new value before it reaches the cell. With a total of 1000, 200 adjusted by others and
// 500 on the other rows, this row may take up to 300, and 300.01 is refused.
void BilAdjGrid::Adjusted_Validate(int row, std::string& text, bool& Cancel) {
    const double value = RoundTo(CellNumber(text), kAmountDecimals);
    const Listing l = Current();
    double others = 0;
    // The edited row's cell still holds its old amount, so it is left out and the new value is
    // added in its place.
    for (int r = 1; r < Fg.Rows(); ++r)
        if (r != row) others += CellNumber(Fg.TextMatrix(r, colAdjusted));
    const char* refusal = nullptr;
    if (value > CellNumber(Fg.TextMatrix(row, colAmount)))
        refusal = "Adjusted amount can not be more than Doc Amount.";
    else if (value > l.total)
        refusal = "Adjusted amount can not be more than Total Amount.";
    else if (RoundTo(others + value, kAmountDecimals) > RoundTo(l.total - l.adjBy, kAmountDecimals))
        refusal = "Total Adjusted amount can not be more than Total Amount.";
    if (refusal) {
        MsgBox(refusal, vbInformation, "Validation Message");
        Cancel = true;
        return;
    }
    // An accepted entry is handed back in the grid's format, so 12.5 becomes 12.50.
    text = Amount(value);
}

void BilAdjGrid::Adjusted_Write(int row, const std::string& text) {
    Fg.SetTextMatrix(row, colAdjusted, Amount(CellNumber(text)));
    ShowAdjTotals();
}

void BilAdjGrid::Paint(long color) {
    // The current cell can lie in the header or the fixed column, for instance when the listing is
    // empty, and those keep their own colour.
    if (Fg.Row() < Fg.FixedRows() || Fg.Col() < Fg.FixedCols()) return;
    Fg.SetCellBackColor(color);
}

}  // namespace billwise
