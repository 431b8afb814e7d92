/*
 * Keeps a grid of terms in which each name is looked up in the term master and its id stored in
 * the same row. Wire ties the grid and list events to the methods. Write relies on the id that
 * Validate found, while Left does its own lookup for a list left without Enter or Escape; both
 * store through Found, which keeps a free row at the end. The flags committing_ and enterDone_
 * tell Left what the earlier handlers have already done.
 */
#include "document/frames/TermsGrid.h"

#include "document/core/DocContext.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"

using namespace ui;

namespace {

constexpr long kTermCurrentCell = 0xFFFFC0;
constexpr long kTermCell = 0xFFFFFF;

void TermNotFound(const std::string& text) {
    MsgBox("The following term not found in master. \r\n" + text, vbInformation, "Informative message");
}

}  // namespace

TermsGrid::TermsGrid(FlexGrid& grid, ComboBox& list) : grid_(grid), list_(list) {}

// The handlers capture this object and use rowLeft, viewing and entering without a test, so those
// hooks must be set and the object must live as long as the grid and list raise events. The
// deleteKey hook is read only here; changing it later has no effect.
void TermsGrid::Wire(Hooks hooks) {
    hooks_ = std::move(hooks);
    GridColumn& term = grid_.Column(tName);
    term.Validate = [this](int, std::string& text, bool& Cancel) { Validate(text, Cancel); };
    term.Write = [this](int row, const std::string& text) { Write(row, text); };
    // A value written sends the cursor back to the term.
    grid_.Column(tValue).nextAfterEdit = tName;
    list_.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    list_.KeyDown = [this](int& KeyCode, int) {
        // Escape counts too, so that Left does not take the text of an abandoned list.
        if (KeyCode == vbKeyEscape || KeyCode == vbKeyReturn) committing_ = true;
    };
    list_.GotFocus = [this] {
        const long id = static_cast<long>(kv::Val(grid_.TextMatrix(grid_.Row(), tId)));
        // The entry is picked by id, and only while the list still shows the cell's own name; text
        // just typed over it is left alone.
        if (grid_.Col() == tName && id > 0 && list_.Text() == grid_.TextMatrix(grid_.Row(), tName))
            for (int i = 0; i < list_.ListCount(); ++i)
                if (list_.ItemData(i) == id) {
                    list_.SetListIndex(i);
                    break;
                }
        list_.SetDroppedDown(true);
    };
    list_.Validate = [this](bool&) { Left(); };
    grid_.KeyPress = [this](int& KeyAscii) { KeyPress(KeyAscii); };
    if (hooks_.deleteKey) grid_.KeyDown = [this](int& KeyCode, int) { KeyDown(KeyCode); };
    grid_.GotFocus = [this] { grid_.SetCellBackColor(kTermCurrentCell); };
    grid_.LeaveCell = [this] {
        grid_.SetCellBackColor(kTermCell);
        *hooks_.rowLeft = grid_.Row();
    };
    grid_.EnterCell = [this] {
        grid_.SetCellBackColor(kTermCurrentCell);
        if (!FollowRow(grid_, *hooks_.rowLeft, hooks_.entering(), [this](int row) { return RowValid(row); }))
            grid_.SetFocus();
    };
    // The same check as between rows, for the focus leaving the grid: Cancel keeps it there.
    grid_.Validate = [this](bool& Cancel) {
        *hooks_.rowLeft = grid_.Row();
        if (hooks_.entering() && !RowValid(grid_.Row())) Cancel = true;
    };
}

bool TermsGrid::RowValid(int row) const {
    // Row 0 and rows past the end pass unchecked: with Rows() at 3, only rows 1 and 2 are tested.
    if (row < 1 || row >= grid_.Rows()) return true;
    // A row without a term id needs no value. The value is not trimmed, so a single blank counts
    // as one.
    if (kv::Trim(grid_.TextMatrix(row, tId)).empty() || !grid_.TextMatrix(row, tValue).empty()) return true;
    MsgBox("Value should not be blank.", vbInformation, "Validation message");
    return false;
}

void TermsGrid::KeyPress(int& KeyAscii) {
    try {
        if (hooks_.viewing()) {
            KeyAscii = 0;
            return;
        }
        const int row = grid_.Row(), col = grid_.Col();
        if (KeyAscii == vbKeyReturn) {
            // One column on, and the focus on to the next control as Tab takes it.
            KeyAscii = 0;
            // From tName (1) the key is Right; from tValue (2) on it is Home.
            SendKey(col >= tValue ? vbKeyHome : vbKeyRight);
            SendKey(vbKeyTab);
            return;
        }
        // A value needs its term first: RowValid passes a row without an id, so a value typed
        // there would go unnoticed.
        if (col >= tValue && kv::Trim(grid_.TextMatrix(row, tId)).empty()) {
            MsgBox("Please select the term first.", vbInformation, "Validation message");
            grid_.SetFocus();
            grid_.SetCol(tName);
            KeyAscii = 0;
            return;
        }
        if (KeyAscii == '\'') KeyAscii = 0;
        // A typed key begins a new edit. Flags left over from the last one would make Left skip
        // the list or leave the name unwritten.
        enterDone_ = false;
        committing_ = false;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(fgTerm keyPress) ", e);
    }
}

void TermsGrid::KeyDown(int& KeyCode) {
    if (KeyCode != vbKeyDelete || hooks_.viewing()) return;
    KeyCode = 0;
    // No is the default button. The last row is the free one for the next term and stays, whatever
    // the answer.
    if (MsgBox("Are you sure to delete this entry?", vbYesNo + vbQuestion + vbDefaultButton2, "") == vbYes &&
        grid_.Row() != grid_.Rows() - 1)
        hooks_.removeRow(grid_.Row());
    grid_.SetFocus();
}

void TermsGrid::Validate(std::string& text, bool& Cancel) {
    // Set before the lookup, so Left knows an edit has been through here even when the lookup
    // fails.
    enterDone_ = true;
    try {
        found_ = masters::FindTerm(document::CurrentDocFiles().cnMst, text);
        if (found_ <= 0) {
            TermNotFound(text);
            // Enter did not commit after all, so Left must look at the list again when it is left.
            committing_ = false;
            Cancel = true;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboTerm KeyPress) ", e);
        Cancel = true;
    }
}

void TermsGrid::Found(int row, const std::string& text, long termId, bool writeName) {
    if (writeName) grid_.SetTextMatrix(row, tName, text);
    grid_.SetTextMatrix(row, tId, std::to_string(termId));
    const int last = grid_.Rows() - 1;
    // Once the last row has a term, a new free row follows: with 4 rows, last is 3, the count
    // becomes 5 and row 4 gets the number "4". If the last row is still free, nothing is added.
    if (!kv::Trim(grid_.TextMatrix(last, tId)).empty()) {
        grid_.SetRows(last + 2);
        grid_.SetTextMatrix(last + 1, tSr, std::to_string(last + 1));
    }
}

void TermsGrid::Write(int row, const std::string& text) {
    committing_ = false;
    if (text.empty()) {
        grid_.SetTextMatrix(row, tId, "");
        grid_.SetTextMatrix(row, tName, "");
        // An emptied term takes its row with it, except the last, which must remain for the next
        // entry.
        if (row != grid_.Rows() - 1) hooks_.removeRow(row);
        return;
    }
    // found_ is the id from the preceding Validate; Write does no lookup of its own.
    Found(row, text, found_, true);
}

void TermsGrid::Left() {
    // Enter has done the work; a list left some other way still takes its term.
    if (committing_ || !list_.Visible()) return;
    try {
        const int row = grid_.Row();
        const std::string text = list_.Text();
        if (text.empty()) {
            // The emptied entry row is cleared whole.
            if (row == grid_.Rows() - 1)
                for (int c = tName; c <= tId; ++c) grid_.SetTextMatrix(row, c, "");
            else
                Write(row, text);
            return;
        }
        const long id = masters::FindTerm(document::CurrentDocFiles().cnMst, text);
        if (id <= 0) {
            TermNotFound(text);
            return;
        }
        // The id is always stored, but the name only when Validate has not run since the last
        // typed key.
        Found(row, text, id, !enterDone_);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboTerm Validate) ", e);
    }
}
