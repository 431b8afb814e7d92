// The order frame's terms grid and extra-field grid: the terms grid's piece
// wired to the frame, the extra values' keys and their checks by kind.
#include "document/core/DocContext.h"
#include "orders/OrderFrame.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"

using namespace ui;

namespace {

constexpr long kCurrentCell = 0xFFFFC0;
constexpr long kCell = 0xFFFFFF;

}  // namespace

void OrderFrame::WireSideGrids() {
    // The terms piece gets the address of lngRowLeft, and the extra grid's LeaveCell below writes
    // the same member, so its value is not tied to one grid.
    terms_.Wire(
        {.viewing = [this] { return Viewing(); },
         .entering = [this] { return document::Entering(docState); },
         .removeRow = [this](int row) { RemoveRow(fgTerm, row, fgTerm.Rows() - 2, fgTerm.Cols() - 1); },
         .rowLeft = &lngRowLeft});

    // Every value is written as typed, an empty one too.
    fgExtra.Column(xValue).Write = [this](int row, const std::string& text) {
        fgExtra.SetTextMatrix(row, xValue, text);
    };
    fgExtra.KeyPress = [this](int& KeyAscii) { FgExtra_KeyPress(KeyAscii); };
    TxtExtra.KeyDown = [this](int& KeyCode, int) { TxtExtra_KeyDown(KeyCode); };
    fgExtra.GotFocus = [this] {
        // Row 0 does not take the highlight. LeaveCell puts the plain colour back when the cursor
        // moves on.
        if (fgExtra.Row() > 0) fgExtra.SetCellBackColor(kCurrentCell);
    };
    fgExtra.LeaveCell = [this] {
        fgExtra.SetCellBackColor(kCell);
        lngRowLeft = fgExtra.Row();
    };
    fgExtra.EnterCell = [this] {
        if (fgExtra.Row() > 0) fgExtra.SetCellBackColor(kCurrentCell);
    };
}

// ---- extra fields ----------------------------------------------------------------------------

void OrderFrame::FgExtra_KeyPress(int& KeyAscii) {
    try {
        const int col = fgExtra.Col();
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            // Return itself is swallowed and replaced by two keys: Home then Tab from the value
            // column, Right then Tab from another one.
            SendKey(col == xValue ? vbKeyHome : vbKeyRight);
            SendKey(vbKeyTab);
            return;
        }
        // Keys typed in the other columns are dropped, so typing can start an edit in the value
        // column only.
        if (col != xValue) {
            KeyAscii = 0;
            return;
        }
        // The row's kind sets the keys its editor takes.
        const std::string kind = kv::Trim(fgExtra.TextMatrix(fgExtra.Row(), xValid));
        // The accepted keys belong to the whole column but the kind belongs to the row, so they
        // are set again at each typed key. A kind outside 0 to 4, a blank one included, drops the
        // key.
        GridColumn& value = fgExtra.Column(xValue);
        if (kind == "0" || kind == "1")
            value.keys = CellKeys::Text;
        else if (kind == "2" || kind == "3")
            value.keys = CellKeys::Number;
        else if (kind == "4")
            value.keys = CellKeys::SignedNumber;
        else
            KeyAscii = 0;
        blnEnterDone = false;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(fgExtra KeyPress) ", e);
    }
}

void OrderFrame::TxtExtra_KeyDown(int& KeyCode) {
    // The value is checked on Return alone, and it is read from the editor rather than from the
    // grid cell.
    if (KeyCode != vbKeyReturn) return;
    try {
        const std::string kind = kv::Trim(fgExtra.TextMatrix(fgExtra.Row(), xValid));
        const std::string text = TxtExtra.Text();
        std::string refusal;
        // Kinds 0 and 4 have no check here. A typed 0 passes for kind 2 but is refused for kind 3,
        // and -1 is refused for both.
        if (kind == "1" && text.empty())
            refusal = "Blank Value is not allowded.";
        else if (kind == "2" && kv::Val(text) < 0)
            refusal = "Value less than zero is not allowded.";
        else if (kind == "3" && kv::Val(text) <= 0)
            refusal = "Value less than or equal to zero or blank is not allowded.";
        if (refusal.empty()) return;
        MsgBox(refusal, vbInformation, "Validaiton Message");
        // Clearing the key code cancels the Return that would have taken the refused value.
        KeyCode = 0;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQExtraColValid) ", e);
    }
}
