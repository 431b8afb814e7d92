/*
 * Shows the profit shares in a grid, lets the user change the percentages and hands back the
 * edited list. SetShares gives the list, before or after loading, and FillShares turns it into
 * grid rows. From then on the grid text is the working copy: an edit rewrites its cell and the
 * total label, and the total check reads that label. Save builds the result from the grid, while
 * Close leaves it unset, so a caller can tell the two apart. Both go through Leave, whose flag
 * lets the unload pass without a second check.
 */
#include "books/FrmProfitShrDist.h"

#include <charconv>

#include "platform/base/Text.h"
#include "shell/LibFun01.h"

using namespace ui;

namespace {

constexpr long kCurrentCellColor = 0xFFFFC0;  // light cyan, RGB(192, 255, 255)

// A cell's text as a share: the number it starts with, 0 for none.
double ShareOf(const std::string& text) { return kv::Val(text); }

// Text that reads whole as a number gets two decimals; any other text stands
// as typed and counts 0.
std::string ShareText(const std::string& typed) {
    // from_chars takes no leading plus sign, so one is stepped over first. The number must then
    // reach the end of the trimmed text: "+12.5" is formatted, while "12.5x" comes back as typed.
    const std::string t = kv::Trim(typed);
    double value = 0;
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return typed;
    return FormatDec(value, 0);
}

}  // namespace

// The last column has no width: it carries the account id of its row, which Save reads back.
FrmProfitShrDist::FrmProfitShrDist() : Form("FrmProfitShrDist") {
    SetCaption("Profit Share Distribution");
    std::vector<GridColumn> columns = {
        {.caption = "Sr.  ", .width = 500},
        {.caption = "Account Name", .width = 3600},
        {.caption = "Share",
         .width = 1300,
         .alignment = flexAlignRightCenter,
         .editor = CellEditor::Text,
         .keys = CellKeys::AnyFirstNumber,
         .next = colName,
         .nextRow = true,
         .nextRowAfterEdit = true,
         .Write = [this](int row, const std::string& text) { Share_Write(row, text); }},
        {.width = 0},
    };
    Fg.SetFixedCols(1);
    Fg.SetColumns(std::move(columns), &txtGrid);
    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    // The fixed heading row and serial column are left out, so moving through the grid colours
    // just the data cells.
    const auto paint = [this](long color) {
        if (Fg.Row() >= Fg.FixedRows() && Fg.Col() >= Fg.FixedCols()) Fg.SetCellBackColor(color);
    };
    Fg.GotFocus = [paint] { paint(kCurrentCellColor); };
    Fg.LeaveCell = [paint] { paint(vbWhite); };
    Fg.EnterCell = [paint] { paint(kCurrentCellColor); };
    LblNet.SetAlignment(vbRightJustify);
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdClose.Click = [this] { CmdClose_Click(); };
    SetLayout(layout::Column({layout::Fill(Fg), layout::Row({layout::Field(Label1, LblNet)}),
                              layout::Buttons({layout::Item(CmdSave), layout::Item(CmdClose)})}));
}

// Clearing the earlier result keeps a previous Save from being taken for an answer to the new
// list. Before loading, the shares just wait for Form_Load to fill the grid.
void FrmProfitShrDist::SetShares(std::vector<masters::ProfitShare> shares) {
    shares_ = std::move(shares);
    saved_.reset();
    if (Loaded()) FillShares();
}

void FrmProfitShrDist::Form_Load() {
    // Reset at each load, or a form shown again after Save or Close would skip the close box's
    // check.
    leaving_ = false;
    InitShareGrid();
    FillShares();
    txtGrid.SetVisible(false);
    Move(500, 2500, 5970, 4860);
}

void FrmProfitShrDist::InitShareGrid() {
    Fg.CancelEdit();
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, colSr, "1");
    Fg.SetRowHeightMin(txtGrid.Height());
}

void FrmProfitShrDist::FillShares() {
    // Cutting back to the heading row drops the old lines, so a refill never mixes two lists.
    Fg.SetRows(1);
    int sr = 0;
    for (const masters::ProfitShare& s : shares_) {
        const int r = Fg.Rows();
        Fg.SetRows(r + 1);
        Fg.SetTextMatrix(r, colSr, std::to_string(++sr));
        Fg.SetTextMatrix(r, colName, s.ActName);
        Fg.SetTextMatrix(r, colShare, FormatDec(s.CapShare, 0));
        Fg.SetTextMatrix(r, colActId, std::to_string(s.ActId));
    }
    ShowShareTotal();
    // The spare row below the accounts, never edited nor saved.
    Fg.SetRows(Fg.Rows() + 1);
    // Row 1 exists even with no accounts, since the spare row has just been added.
    Fg.SetRow(1);
    Fg.SetCol(colName);
}

void FrmProfitShrDist::ShowShareTotal() {
    double total = 0;
    for (int r = 1; r < Fg.Rows(); ++r) total += ShareOf(Fg.TextMatrix(r, colShare));
    LblNet.SetCaption(FormatDec(total, 0));
}

// Works on the rounded caption, not a raw sum of doubles, so tiny binary remainders don't matter.
// Three shares of 33.33 make 99.99 and are refused; 33.33, 33.33 and 33.34 pass.
bool FrmProfitShrDist::ChkShareTotal() {
    // The label holds the sum to the paisa.
    if (kv::Val(LblNet.Caption()) == 100) return true;
    MsgBox("Please make total of all profit share as 100", vbInformation, "Validation message");
    return false;
}

void FrmProfitShrDist::Share_Write(int row, const std::string& text) {
    // An empty entry leaves the old share and total standing.
    if (text.empty()) return;
    Fg.SetTextMatrix(row, colShare, ShareText(text));
    ShowShareTotal();
}

void FrmProfitShrDist::Fg_KeyPress(int& KeyAscii) {
    // Zeroing the key discards typing in the spare row's share cell.
    if (Fg.Col() == colShare && Fg.Row() == Fg.Rows() - 1) KeyAscii = 0;
}

void FrmProfitShrDist::CmdSave_Click() {
    if (!ChkShareTotal()) {
        Fg.SetFocus();
        return;
    }
    // The loop stops before the spare row. Shares are taken from the cell text, so what is saved
    // is the figure as shown.
    std::vector<masters::ProfitShare> saved;
    for (int r = 1; r < Fg.Rows() - 1; ++r)
        saved.push_back({.ActId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colActId))),
                         .ActName = Fg.TextMatrix(r, colName),
                         .CapShare = ShareOf(Fg.TextMatrix(r, colShare))});
    saved_ = std::move(saved);
    Leave();
}

void FrmProfitShrDist::CmdClose_Click() {
    if (!ChkShareTotal()) {
        Fg.SetFocus();
        return;
    }
    Leave();
}

void FrmProfitShrDist::Leave() {
    leaving_ = true;
    Unload();
}

void FrmProfitShrDist::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // Only the close box is checked here; Save and Close have checked already, and other kinds of
    // unload are not held up.
    if (leaving_ || UnloadMode != vbFormControlMenu) return;
    if (!ChkShareTotal()) {
        Cancel = 1;
        Fg.SetFocus();
    }
}
