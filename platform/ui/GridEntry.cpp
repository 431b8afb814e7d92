// The editing of an entry grid: its column table and the one editor at a time
// laid over the current cell.
#include <algorithm>
#include <cctype>

#include "platform/base/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Runtime.h"

namespace ui {

namespace {

bool IsStartOfNumber(int keyAscii) { return keyAscii >= '+' && keyAscii <= '9'; }

// The text less its last character, a whole UTF-8 sequence.
std::string WithoutLastChar(std::string text) {
    while (!text.empty()) {
        // Continuation bytes have the form 10xxxxxx, so popping goes on until a lead byte or a
        // plain ASCII byte has gone. For "5€" that removes three bytes and leaves "5".
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80) break;
    }
    return text;
}

int EditorAlignment(const GridColumn& column) {
    switch (column.alignment) {
        case flexAlignRightTop:
        case flexAlignRightCenter:
        case flexAlignRightBottom:
            return vbRightJustify;
        case flexAlignCenterTop:
        case flexAlignCenterCenter:
        case flexAlignCenterBottom:
            return vbCenter;
        case flexAlignGeneral:
            // Without an explicit alignment the keys decide: columns that take numbers align
            // right, free text left.
            return column.keys == CellKeys::Text ? vbLeftJustify : vbRightJustify;
        default:
            return vbLeftJustify;
    }
}

}  // namespace

// Tries ISO first, then collects up to three parts, skipping whatever separates them.
// "05/Apr/2004" yields 5, 4 and 2004, read as day, month and year.
std::optional<kv::Date> CellDate(std::string_view text) {
    if (auto iso = kv::Date::ParseIso(text)) return iso;
    int parts[3] = {0, 0, 0};
    int found = 0;
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    for (size_t i = 0; i < text.size() && found < 3;) {
        if (std::isalpha(static_cast<unsigned char>(text[i]))) {
            // A month by its name ("05/Apr/2024").
            size_t end = i;
            while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
            // Only the first three letters count, so "April" and "apr" both give 4. A shorter or
            // unknown word adds no part.
            const std::string name = kv::ToLower(text.substr(i, std::min<size_t>(end - i, 3)));
            for (int m = 0; m < 12; ++m)
                if (end - i >= 3 && name == kMonths[m]) parts[found++] = m + 1;
            i = end;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        int value = 0, digits = 0;
        // Five digits at most go into one part, which keeps the value from overflowing; the rest
        // of a longer run starts the next part.
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 5;
             ++i, ++digits)
            value = value * 10 + (text[i] - '0');
        parts[found++] = value;
    }
    auto [day, month, year] = parts;
    // Two-digit years are refused rather than completed, so "05-04-04" holds no date.
    if (found < 3 || month < 1 || month > 12 || day < 1 || year < 100 || year > 9999) return std::nullopt;
    kv::Date date = kv::Date::FromYmd(year, month, day);
    if (date.Day() != day) return std::nullopt;  // 31-04 is no date
    return date;
}

void FlexGrid::SetColumns(std::vector<GridColumn> columns, TextBox* textEditor) {
    touch();
    // An open editor belongs to the old table, and editCol_ indexes it, so it is closed before the
    // table is replaced.
    CancelEdit();
    // All entries are checked before any is stored, so a throw here leaves the previous column
    // table in place. It also lets the code below use a column's combo or picker without a null
    // test.
    for (const GridColumn& c : columns) {
        if ((c.editor == CellEditor::Text && !textEditor) || (c.editor == CellEditor::Combo && !c.combo) ||
            (c.editor == CellEditor::Date && !c.picker))
            throw Error(errInvalidPropertyValue, "A column of " + Name() + " names no editor");
    }
    columns_ = std::move(columns);
    textEditor_ = textEditor;
    // The table may be shorter than the fixed columns; the grid then keeps the fixed ones, and
    // columns past the table cannot be edited.
    SetCols(std::max(static_cast<int>(columns_.size()), fixedCols_));
    int tallestEditor = 0;
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        const GridColumn& column = columns_[c];
        if (column.editor == CellEditor::Combo)
            tallestEditor = std::max(tallestEditor, column.combo->Height());
        SetColWidth(c, column.width);
        SetColAlignment(c, column.alignment);
        if (fixedRows_ > 0) SetTextMatrix(0, c, column.caption);
        if (Control* editor = editorOf(column)) {
            // One editor may serve several columns but is attached only once.
            if (std::find(editors_.begin(), editors_.end(), editor) == editors_.end()) AttachEditor(*editor);
            editor->SetVisible(false);
            editor->SetTag("NOENTER");
            editor->SetTabStop(false);
            // Opening an editor is no leaving of the grid: no row check runs.
            editor->SetCausesValidation(false);
        }
    }
    // The rows are at least as tall as a list laid over their cells, so that it covers the cell.
    if (RowHeightMin() < tallestEditor) SetRowHeightMin(tallestEditor);
    SetTag("NOENTER");
}

// The reference points into columns_, so it must not be kept across a call to SetColumns.
GridColumn& FlexGrid::Column(int col) {
    touch();
    if (col < 0 || col >= static_cast<int>(columns_.size()))
        throw Error(errInvalidColValue, "Invalid Col value");
    return columns_[col];
}

Control* FlexGrid::editorOf(const GridColumn& column) const {
    switch (column.editor) {
        case CellEditor::Text:
            return textEditor_;
        case CellEditor::Combo:
            return column.combo;
        case CellEditor::Date:
            return column.picker;
        case CellEditor::None:
            break;
    }
    return nullptr;
}

void FlexGrid::charDefault(int keyAscii) {
    // A key on the grid itself: an editor still open lost the focus some other way.
    if (open_ && !open_->HasFocus()) closeEditor();
    // Also guarantees that columns_[col_] exists for the code below and for openEditor. If an
    // editor is still open here it has the focus, and the key is ignored.
    if (columns_.empty() || open_ || row_ < fixedRows_ || col_ < fixedCols_ ||
        col_ >= static_cast<int>(columns_.size()))
        return;
    if (keyAscii == vbKeyReturn) {
        moveOn(columns_[col_].nextRow);
        return;
    }
    openEditor(keyAscii);
}

// Works out the starting text from the key, lays the column's editor over the current cell, fills
// it and moves the focus there. A locked column, a control key other than Backspace, and Backspace
// on an empty cell open nothing.
void FlexGrid::openEditor(int keyAscii) {
    const GridColumn& column = columns_[col_];
    Control* editor = editorOf(column);
    if (!editor || column.locked) return;
    if (keyAscii < 32 && keyAscii != vbKeyBack) return;
    const std::string cell = Text();
    if (keyAscii == vbKeyBack && cell.empty()) return;

    // Space brings the cell's text to change, Backspace that text less its last
    // character; any other key starts a new text, when the column takes it.
    std::string start;
    bool selectAll = false;
    if (keyAscii == ' ') {
        start = cell;
        selectAll = true;
    } else if (keyAscii == vbKeyBack) {
        // "12.50" opens as "12.5"; the cell itself changes only when the edit is written.
        start = WithoutLastChar(cell);
    } else if ((keyAscii != '\'' || column.takesQuote) &&
               (column.keys == CellKeys::Text || column.keys == CellKeys::AnyFirstNumber ||
                IsStartOfNumber(keyAscii))) {
        // A key the column refuses leaves the start empty but still opens the editor, so "x" on a
        // Number column gives an empty box.
        start = std::string(1, static_cast<char>(keyAscii));
    }

    // The cell's position is measured inside the grid, so the grid's own position is added.
    const int left = Left() + CellLeft(), top = Top() + CellTop();
    // The edited cell is remembered apart from row_ and col_, so the text goes back to it even if
    // the current cell changes meanwhile.
    editRow_ = row_;
    editCol_ = col_;
    switch (column.editor) {
        case CellEditor::Text: {
            TextBox& box = *textEditor_;
            // A length given by the column wins, 0 included; only a negative one falls back to the
            // limit for the column's keys.
            const int limit = column.maxLength >= 0           ? column.maxLength
                              : column.keys == CellKeys::Text ? kTextCellLength
                                                              : kNumberCellLength;
            box.SetMaxLength(limit);
            box.Move(left, top, CellWidth(), CellHeight());
            box.SetAlignment(EditorAlignment(column));
            box.SetText(start);
            break;
        }
        case CellEditor::Combo: {
            ComboBox& combo = *column.combo;
            // A combo keeps its own height when it has one and takes the cell's only otherwise.
            combo.Move(left, top, CellWidth(), combo.Height() > 0 ? combo.Height() : CellHeight());
            if (combo.Style() == vbComboDropdownList) {
                // A list takes no typing: it opens on the item the cell names.
                int found = -1;
                for (int i = 0; i < combo.ListCount() && found < 0; ++i)
                    if (kv::IEquals(combo.List(i), cell)) found = i;
                // When no item matches, -1 leaves the list without a selection.
                combo.SetListIndex(found);
                selectAll = false;
                start.clear();
            } else {
                combo.SetText(start);
            }
            break;
        }
        case CellEditor::Date: {
            DatePicker& picker = *column.picker;
            picker.Move(left, top, CellWidth(), CellHeight());
            // The typed key plays no part here. The picker starts on the cell's date, or on today
            // when the cell holds none, and is brought within its limits.
            kv::Date date = CellDate(cell).value_or(kv::Date::Today());
            picker.SetValue(std::clamp(date, picker.MinDate(), picker.MaxDate()));
            break;
        }
        case CellEditor::None:
            return;
    }
    if (column.editor == CellEditor::Text ||
        (column.editor == CellEditor::Combo && column.combo->Style() != vbComboDropdownList)) {
        auto& edit = static_cast<EditBase&>(*editor);
        // After Space the whole text is selected, so the next key replaces it. Otherwise the caret
        // stands at the end: after "7" opened the editor, a typed "5" makes "75".
        edit.SetSelStart(selectAll ? 0 : static_cast<int>(start.size()));
        if (selectAll) edit.SetSelLength(static_cast<int>(start.size()));
    }
    // Set before the focus moves, so that editingGrid already recognises the editor during the
    // move.
    open_ = editor;
    editor->SetVisible(true);
    if (!editor->SetFocus()) {
        // An editor that cannot take the focus would stay open with no key reaching it, so it is
        // closed again.
        closeEditor();
        return;
    }
    if (column.editor == CellEditor::Combo) column.combo->SetDroppedDown(true);
}

std::string FlexGrid::editorText() const {
    if (!open_) return {};
    switch (open_->Kind()) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
            return static_cast<const EditBase*>(open_)->Text();
        case ControlKind::DatePicker:
            // A date is written back as the picker displays it, and CellDate reads that text when
            // the cell is next opened.
            return static_cast<const DatePicker*>(open_)->DisplayText();
        default:
            return {};
    }
}

void FlexGrid::closeEditor() {
    Control* editor = open_;
    if (!editor) return;
    // Closed first, so that the focus leaving it is no leaving without Enter.
    open_ = nullptr;
    // The focus goes back to the grid only if the editor still holds it; if it has already gone
    // elsewhere, it is left there.
    if (editor->HasFocus() && CanFocus()) SetFocus();
    if (editor->Kind() == ControlKind::ComboBox) static_cast<ComboBox*>(editor)->SetDroppedDown(false);
    // The text box is shared by the Text columns, so its text must not linger for the next cell.
    if (editor == textEditor_) textEditor_->SetText("");
    editor->SetVisible(false);
}

void FlexGrid::CancelEdit() { closeEditor(); }

// Enter in the editor: checks the text, closes the editor, writes and moves on. The editor is
// closed before the write, so the Write hook runs with none open.
void FlexGrid::commitEdit() {
    const int row = editRow_, col = editCol_;
    // The column's hooks may change the table; these copies stay.
    auto validate = columns_[col].Validate;
    auto write = columns_[col].Write;
    const bool nextRow = columns_[col].nextRowAfterEdit;
    std::string text = editorText();
    if (!text.empty() && validate) {
        bool cancel = false;
        validate(row, text, cancel);
        if (cancel) {
            // The check may have taken the focus away, for instance by showing a window, so a
            // refusal gives it back to the editor.
            if (open_ && !open_->HasFocus()) open_->SetFocus();
            return;
        }
        if (!open_) return;  // the check closed the editor itself
    }
    closeEditor();
    if (write)
        write(row, text);
    else if (!text.empty())
        SetTextMatrix(row, col, text);
    // An empty text is written through the hook but does not move on. Nor is there a move when a
    // hook has already changed the current cell, so its choice stands.
    if (!text.empty() && row_ == row && col_ == col) moveOn(nextRow, true);
}

void FlexGrid::moveOn(bool nextRow, bool afterEdit) {
    if (rows_ <= fixedRows_ || col_ >= static_cast<int>(columns_.size())) return;
    const GridColumn& from = columns_[col_];
    // The column for a written cell comes first, then `next`; if both are negative, the nearest
    // shown column to the right is searched for.
    int col = afterEdit && from.nextAfterEdit >= 0 ? from.nextAfterEdit : from.next;
    if (col < 0) {
        // Starts from the present column, so the cell stays in its column when nothing shown lies
        // to the right. From column 2 with column 3 hidden, the move goes to 4.
        col = col_;
        for (int c = col_ + 1; c < cols_; ++c)
            if (ColWidth(c) != 0) {
                col = c;
                break;
            }
    }
    checkCol(col);
    // On the last row the move down stays put: with 5 rows and row 4 current, min(5, 4) gives 4.
    const int row = nextRow ? std::min(row_ + 1, rows_ - 1) : row_;
    // A target among the fixed columns is raised to the first free one, so 0 becomes 1 with one
    // fixed column.
    moveTo(row, std::max(col, fixedCols_));
}

// True means the key has been used up. Enter returns true even when the check refused the text and
// the editor stays open.
bool FlexGrid::editorKeyDown(int keyCode) {
    if (keyCode == vbKeyEscape) {
        closeEditor();
        return true;
    }
    if (keyCode != vbKeyReturn) return false;
    commitEdit();
    return true;
}

// Filters keys typed after the editor has opened; setting the code to 0 drops the key. openEditor
// judges the first key by its own rule.
void FlexGrid::editorChar(int& keyAscii) const {
    if (!open_ || open_->Kind() == ControlKind::DatePicker) return;
    if (keyAscii == '\'' && !columns_[editCol_].takesQuote) {
        keyAscii = 0;
        return;
    }
    // Let through before the ranges below, which would drop it because its code lies under "+".
    if (keyAscii == vbKeyBack) return;
    switch (columns_[editCol_].keys) {
        case CellKeys::Text:
            return;
        case CellKeys::Number:
        case CellKeys::AnyFirstNumber:
            // "-" lies just below "." and is dropped here, so an AnyFirstNumber column can start
            // with a minus but takes no later one.
            if (keyAscii < '.' || keyAscii > '9') keyAscii = 0;
            return;
        case CellKeys::SignedNumber:
            if (!IsStartOfNumber(keyAscii)) keyAscii = 0;
            return;
    }
}

// Runs when the focus leaves an editor. closeEditor clears open_ before it moves the focus, so a
// leave it causes itself ends at the first test.
void FlexGrid::editorLeft(const Control& editor, bool withinForm) {
    // Another window in front (a picker a check shows) is no leaving: the
    // editor has the focus again when this window comes back.
    if (open_ != &editor || !withinForm) return;
    const int row = editRow_;
    const GridColumn& column = columns_[editCol_];
    // The same check and write as in commitEdit, but without moveOn: the user has gone elsewhere,
    // so the current cell is not advanced.
    if (column.writesOnLeave) {
        auto validate = column.Validate;
        auto write = column.Write;
        std::string text = editorText();
        if (!text.empty() && validate) {
            bool cancel = false;
            validate(row, text, cancel);
            if (cancel) {
                // Refused: the editor keeps the focus and its text.
                if (open_ && !open_->HasFocus()) open_->SetFocus();
                return;
            }
            if (!open_) return;
        }
        closeEditor();
        if (write)
            write(row, text);
        else if (!text.empty())
            SetTextMatrix(row, editCol_, text);
        return;
    }
    // Left without Enter: what was typed is dropped and the grid takes the focus back.
    closeEditor();
    // Needed besides closeEditor, which returns the focus only while the editor still has it, and
    // here it may already have moved on.
    if (CanFocus()) SetFocus();
}

// Finds the grid whose open editor is this control. An editor attached to a grid but not open
// gives null, as does a control in any other container.
FlexGrid* InputAccess::editingGrid(const Control& c) {
    Control* container = c.Container();
    if (!container || container->Kind() != ControlKind::FlexGrid) return nullptr;
    auto* grid = static_cast<FlexGrid*>(container);
    return grid->open_ == &c ? grid : nullptr;
}

bool InputAccess::isEntryGrid(const Control& c) {
    // A grid counts as an entry grid once SetColumns has given it at least one column; the kind is
    // tested first so that the cast is valid.
    return c.Kind() == ControlKind::FlexGrid && !static_cast<const FlexGrid&>(c).columns_.empty();
}

bool InputAccess::editorKeyDown(FlexGrid& grid, int keyCode) { return grid.editorKeyDown(keyCode); }
void InputAccess::editorChar(const FlexGrid& grid, int& keyAscii) { grid.editorChar(keyAscii); }
void InputAccess::editorLeft(FlexGrid& grid, const Control& editor, bool withinForm) {
    grid.editorLeft(editor, withinForm);
}

}  // namespace ui
