/*
 * Lets the user type a list of free texts in a grid and stores it for one line of a bill.
 * Form_Load reads the texts under a key of four numbers, and CmdOk_Click saves the rows under the
 * same key, so the key has to be set before the form loads. In between, the grid is the only copy
 * of the texts. Row 0 is the heading and the last row is the empty entry row, which makes rows 1
 * to Rows() - 2 the texts.
 */
#include "sales/frmPrdDet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "sales/ProductDetails.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
// The order must match the column list given to DetailGridDialog in the constructor.
enum { colSr, colText };
}  // namespace

frmPrdDet::frmPrdDet()
    : DetailGridDialog("frmPrdDet",
                       {{.caption = "Sr.", .width = 500},
                        {.caption = "Product Details                                        ",
                         .width = 4500,
                         .alignment = flexAlignLeftCenter,
                         .editor = CellEditor::Text,
                         .Write = [this](int row, const std::string& text) { WriteDetail(row, text); }}}) {}

// Returns false for an unknown name, so the caller can tell that nothing was set.
bool frmPrdDet::SetMember(std::string_view name, long value) {
    if (name == "lngSpId")
        lngSpId = value;
    else if (name == "lngPrdId")
        lngPrdId = value;
    else if (name == "intSrNo")
        intSrNo = static_cast<int>(value);
    else
        return false;
    return true;
}

void frmPrdDet::Form_Load() {
    Move(4000, 2700, 5490, 5385);
    try {
        StartGrid();
        const auto texts = sales::LoadLineDetails(Ctx().cnWork, {lngWinKey, lngSpId, lngPrdId, intSrNo});
        // Counts on StartGrid leaving the heading and one empty row. Two texts then fill rows 1
        // and 2, the grid grows from 2 to 4 rows, and row 3 is left for entry.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            Fg.SetTextMatrix(row, colSr, std::to_string(row));
            Fg.SetTextMatrix(row, colText, texts[i]);
            Fg.SetRows(Fg.Rows() + 1);
        }
        txtGrid.SetVisible(false);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Loading ", e, "Information Message");
    }
}

void frmPrdDet::Fg_KeyPress(int& KeyAscii) {
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    // Return on an empty row leaves the grid as Tab would; on a filled row it goes one row down.
    if (Fg.TextMatrix(Fg.Row(), colText).empty())
        SendKey(vbKeyTab);
    else if (Fg.Row() < Fg.Rows() - 1)
        Fg.SetRow(Fg.Row() + 1);
}

// The entry row has no number until it holds a text.
void frmPrdDet::Renumber() {
    // Row 1 keeps its number even when it is the entry row: with 4 rows the numbers are 1, 2 and
    // blank, with 2 rows just 1.
    for (int r = 1; r < Fg.Rows(); ++r)
        Fg.SetTextMatrix(r, colSr, r < Fg.Rows() - 1 || r == 1 ? std::to_string(r) : "");
}

void frmPrdDet::WriteDetail(int row, const std::string& text) {
    try {
        // An emptied text deletes its row, so no gap is saved; the entry row stays, as the grid
        // needs it.
        if (text.empty()) {
            if (row < Fg.Rows() - 1) {
                Fg.RemoveItem(row);
                Renumber();
            }
            Fg.SetFocus();
            return;
        }
        Fg.SetTextMatrix(row, colSr, std::to_string(row));
        Fg.SetTextMatrix(row, colText, text);
        // Filling the entry row adds a new one. This must come before SetRow below, which would
        // otherwise point past the last row.
        if (row == Fg.Rows() - 1) Fg.SetRows(Fg.Rows() + 1);
        Fg.SetFocus();
        Fg.SetRow(row + 1);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("txtGrid KeyPress ", e, "Information Message");
    }
}

void frmPrdDet::CmdOk_Click() {
    std::vector<std::string> texts;
    // Stops before the entry row; with nothing typed, the save gets an empty list.
    for (int r = 1; r < Fg.Rows() - 1; ++r) texts.push_back(Fg.TextMatrix(r, colText));
    try {
        sales::SaveLineDetails(Ctx().cnWork, {lngWinKey, lngSpId, lngPrdId, intSrNo}, texts);
    } catch (const std::exception& e) {
        // The transaction has rolled back: the dialog keeps what was typed.
        ShowLibraryInfoBox("Saving ", e, "Information Message");
        return;
    }
    Unload();
}
