// The order frame's terms grid and extra-field grid: their keys, the term
// combo and value editor, the extra values checked by kind, and the terms'
// row check.
#include "docs/DocContext.h"
#include "orders/OrderFrame.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"

using namespace ui;

namespace {

constexpr long kCurrentCell = 0xFFFFC0;
constexpr long kCell = 0xFFFFFF;

}  // namespace

void OrderFrame::WireSideGrids() {
    GridColumn& term = fgTerm.Column(tName);
    term.Validate = [this](int, std::string& text, bool& Cancel) { Term_Validate(text, Cancel); };
    term.Write = [this](int row, const std::string& text) { Term_Write(row, text); };
    // A value written sends the cursor back to the term.
    fgTerm.Column(tValue).nextAfterEdit = tName;
    CboTerm.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    CboTerm.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyEscape || KeyCode == vbKeyReturn) termCommitting_ = true;
    };
    CboTerm.GotFocus = [this] {
        const long id = static_cast<long>(kv::Val(fgTerm.TextMatrix(fgTerm.Row(), tId)));
        if (fgTerm.Col() == tName && id > 0 && CboTerm.Text() == fgTerm.TextMatrix(fgTerm.Row(), tName))
            for (int i = 0; i < CboTerm.ListCount(); ++i)
                if (CboTerm.ItemData(i) == id) {
                    CboTerm.SetListIndex(i);
                    break;
                }
        CboTerm.SetDroppedDown(true);
    };
    CboTerm.Validate = [this](bool&) { CboTerm_Left(); };
    fgTerm.KeyPress = [this](int& KeyAscii) { FgTerm_KeyPress(KeyAscii); };
    fgTerm.GotFocus = [this] { fgTerm.SetCellBackColor(kCurrentCell); };
    fgTerm.LeaveCell = [this] {
        fgTerm.SetCellBackColor(kCell);
        lngRowLeft = fgTerm.Row();
    };
    fgTerm.EnterCell = [this] {
        fgTerm.SetCellBackColor(kCurrentCell);
        if (!FollowRow(fgTerm, lngRowLeft, docs::Entering(state_),
                       [this](int row) { return ZQRowValid(row); }))
            fgTerm.SetFocus();
    };
    fgTerm.Validate = [this](bool& Cancel) {
        lngRowLeft = fgTerm.Row();
        if (docs::Entering(state_) && !ZQRowValid(fgTerm.Row())) Cancel = true;
    };

    // Every value is written as typed, an empty one too.
    fgExtra.Column(xValue).Write = [this](int row, const std::string& text) {
        fgExtra.SetTextMatrix(row, xValue, text);
    };
    fgExtra.KeyPress = [this](int& KeyAscii) { FgExtra_KeyPress(KeyAscii); };
    TxtExtra.KeyDown = [this](int& KeyCode, int) { TxtExtra_KeyDown(KeyCode); };
    fgExtra.GotFocus = [this] {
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

// ---- terms ---------------------------------------------------------------------------------

bool OrderFrame::ZQRowValid(int row) {
    if (row < 1 || row >= fgTerm.Rows()) return true;
    if (kv::Trim(fgTerm.TextMatrix(row, tId)).empty() || !fgTerm.TextMatrix(row, tValue).empty()) return true;
    MsgBox("Value should not be blank.", vbInformation, "Validation message");
    return false;
}

void OrderFrame::FgTerm_KeyPress(int& KeyAscii) {
    try {
        if (!newOrder_ && cmdEdit.Enabled()) {
            KeyAscii = 0;
            return;
        }
        const int row = fgTerm.Row(), col = fgTerm.Col();
        if (KeyAscii == vbKeyReturn) {
            // One column on, and the focus on to the next control as Tab takes it.
            KeyAscii = 0;
            SendKey(col >= tValue ? vbKeyHome : vbKeyRight);
            SendKey(vbKeyTab);
            return;
        }
        if (col >= tValue && kv::Trim(fgTerm.TextMatrix(row, tId)).empty()) {
            MsgBox("Please select the term first.", vbInformation, "Validation message");
            fgTerm.SetFocus();
            fgTerm.SetCol(tName);
            KeyAscii = 0;
            return;
        }
        if (KeyAscii == '\'') KeyAscii = 0;
        blnEnterDone = false;
        termCommitting_ = false;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(fgTerm keyPress) ", e);
    }
}

void OrderFrame::Term_Validate(std::string& text, bool& Cancel) {
    blnEnterDone = true;
    try {
        termFound_ = orders::FindTerm(Files().cnMst, text);
        if (termFound_ <= 0) {
            MsgBox("The following term not found in master. \r\n" + text, vbInformation,
                   "Informative message");
            termCommitting_ = false;
            Cancel = true;
            return;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboTerm KeyPress) ", e);
        Cancel = true;
    }
}

void OrderFrame::TermFound(int row, const std::string& text, long termId, bool writeName) {
    if (writeName) fgTerm.SetTextMatrix(row, tName, text);
    fgTerm.SetTextMatrix(row, tId, std::to_string(termId));
    const int last = fgTerm.Rows() - 1;
    if (!kv::Trim(fgTerm.TextMatrix(last, tId)).empty()) {
        fgTerm.SetRows(last + 2);
        fgTerm.SetTextMatrix(last + 1, tSr, std::to_string(last + 1));
    }
}

void OrderFrame::Term_Write(int row, const std::string& text) {
    termCommitting_ = false;
    if (text.empty()) {
        fgTerm.SetTextMatrix(row, tId, "");
        fgTerm.SetTextMatrix(row, tName, "");
        if (row != fgTerm.Rows() - 1) RemoveRow(fgTerm, row, fgTerm.Rows() - 2, fgTerm.Cols() - 1);
        return;
    }
    TermFound(row, text, termFound_, true);
}

void OrderFrame::CboTerm_Left() {
    // Enter has done the work; a list left some other way still takes its term.
    if (termCommitting_ || !CboTerm.Visible()) return;
    try {
        const int row = fgTerm.Row();
        const std::string text = CboTerm.Text();
        if (text.empty()) {
            Term_Write(row, text);
            return;
        }
        const long id = orders::FindTerm(Files().cnMst, text);
        if (id <= 0) {
            MsgBox("The following term not found in master. \r\n" + text, vbInformation,
                   "Informative message");
            return;
        }
        TermFound(row, text, id, !blnEnterDone);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboTerm Validate) ", e);
    }
}

// ---- extra fields ----------------------------------------------------------------------------

void OrderFrame::FgExtra_KeyPress(int& KeyAscii) {
    try {
        const int col = fgExtra.Col();
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            SendKey(col == xValue ? vbKeyHome : vbKeyRight);
            SendKey(vbKeyTab);
            return;
        }
        if (col != xValue) {
            KeyAscii = 0;
            return;
        }
        // The row's kind sets the keys its editor takes.
        const std::string kind = kv::Trim(fgExtra.TextMatrix(fgExtra.Row(), xValid));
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
    if (KeyCode != vbKeyReturn) return;
    try {
        const std::string kind = kv::Trim(fgExtra.TextMatrix(fgExtra.Row(), xValid));
        const std::string text = TxtExtra.Text();
        std::string refusal;
        if (kind == "1" && text.empty())
            refusal = "Blank Value is not allowded.";
        else if (kind == "2" && kv::Val(text) < 0)
            refusal = "Value less than zero is not allowded.";
        else if (kind == "3" && kv::Val(text) <= 0)
            refusal = "Value less than or equal to zero or blank is not allowded.";
        if (refusal.empty()) return;
        MsgBox(refusal, vbInformation, "Validaiton Message");
        KeyCode = 0;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQExtraColValid) ", e);
    }
}
