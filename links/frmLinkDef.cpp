/*
 * Edits the link definitions in a grid and writes them back together. Form_Load turns the stored
 * definitions into rows that hold visible names and hidden codes side by side, and closes the grid
 * with one empty row for a new entry. Edits go through Validate and Write handlers set per column,
 * which keep text and code in step, and RowCheck guards the leaving of a row. Ok checks the rows
 * again and gives SaveLinkDefs the removed keys in deleted_ and the rows from Defs, while Cancel
 * just unloads. checking_ holds the row check off while SetRow moves the cursor.
 */
#include "links/frmLinkDef.h"

#include "links/LinkCodes.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "rules/LockClash.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

namespace {

// Red sits in the lowest byte of the number: 0xC0 is 192, and the two 0xFF bytes above it are
// green and blue.
constexpr long kCurrentCellColor = 0xFFFFC0;  // light cyan, RGB(192, 255, 255)

// "Qty" or "Value" (trimmed, any case) as its LinkBase code; 0 for neither.
int LinkOnCode(const std::string& text) {
    // The 0 for unknown text serves twice: the Link On column's Validate refuses on it, and
    // LinkOn_Write blanks the cell on it.
    const std::string t = kv::Trim(text);
    if (kv::IEquals(t, links::kLinkOnQtyText)) return links::kLinkOnQty;
    if (kv::IEquals(t, links::kLinkOnValueText)) return links::kLinkOnValue;
    return 0;
}

}  // namespace

frmLinkDef::frmLinkDef() : Form("frmLinkDef") {
    SetCaption("Link Defination");
    SetMDIChild(true);
    for (ComboBox* c : {&CboType1, &CboId1, &CboType2, &CboId2, &CboLink, &CboEDelete}) c->SetHeight(315);

    auto combo = [](const char* caption, int width, ComboBox& box) {
        return GridColumn{.caption = caption, .width = width, .editor = CellEditor::Combo, .combo = &box};
    };
    // The entries must stand in the order of the column enum, because the handlers below are
    // attached by index, as in columns[colLinkOn], and the rest of the form addresses cells by the
    // same numbers.
    std::vector<GridColumn> columns = {
        {.caption = "SrNo", .width = 450, .alignment = flexAlignCenterCenter},
        {.caption = "Link Name",
         .width = 1500,
         .alignment = flexAlignLeftCenter,
         .editor = CellEditor::Text,
         .Validate = [this](int row, std::string& text, bool& Cancel) { Name_Validate(row, text, Cancel); },
         .Write = [this](int row, const std::string& text) { Name_Write(row, text); }},
        combo("Base Module", 1150, CboType1),
        combo("Base Document", 1650, CboId1),
        combo("Next Module", 1150, CboType2),
        combo("Next Document", 1650, CboId2),
        combo("Link On", 750, CboLink),
        combo("Edit/Delete", 1850, CboEDelete),
        {.caption = "Next Doc Compulsory", .width = 1000, .alignment = flexAlignCenterCenter},
    };
    // Nine columns are listed above, so this appends numbers 9 to 15 with width 0 and brings the
    // table to colCount, which is 16.
    for (int c = colDocType1; c < colCount; ++c) columns.push_back({.width = 0});

    columns[colBaseModule].Validate = [this](int, std::string& text, bool& Cancel) {
        if (!kinds_.ModuleNamed(text).empty()) return;
        MsgBox("Base module is not valid.", vbInformation, "Validation Message");
        Cancel = true;
    };
    columns[colBaseModule].Write = [this](int row, const std::string& text) {
        Module_Write(row, text, true);
    };
    columns[colNextModule].Validate = [this](int, std::string& text, bool& Cancel) {
        if (!kinds_.ModuleNamed(text).empty()) return;
        MsgBox("Next module is not valid.", vbInformation, "Validation Message");
        Cancel = true;
    };
    columns[colNextModule].Write = [this](int row, const std::string& text) {
        Module_Write(row, text, false);
    };
    columns[colBaseDoc].Validate = [this](int row, std::string& text, bool& Cancel) {
        Doc_Validate(row, text, true, Cancel);
    };
    columns[colBaseDoc].Write = [this](int row, const std::string& text) { Doc_Write(row, text, true); };
    columns[colNextDoc].Validate = [this](int row, std::string& text, bool& Cancel) {
        Doc_Validate(row, text, false, Cancel);
    };
    columns[colNextDoc].Write = [this](int row, const std::string& text) { Doc_Write(row, text, false); };
    columns[colLinkOn].Validate = [](int, std::string& text, bool& Cancel) {
        if (LinkOnCode(text) != 0) return;
        MsgBox("Link on value not valid", vbInformation, "Validation Message");
        Cancel = true;
    };
    columns[colLinkOn].Write = [this](int row, const std::string& text) { LinkOn_Write(row, text); };
    // The cursor goes on from here to the link name and not to the neighbouring Next Doc
    // Compulsory column.
    columns[colEditDelete].next = colName;
    columns[colEditDelete].Validate = [](int, std::string& text, bool& Cancel) {
        if (links::BaseEditCode(text) != 0) return;
        MsgBox("Edit/Delete value is not valid", vbInformation, "Validation Message");
        Cancel = true;
    };
    columns[colEditDelete].Write = [this](int row, const std::string& text) { EditDelete_Write(row, text); };

    Fg.SetFixedCols(1);
    // The table is moved into the grid, so handlers must be attached before this line and columns
    // must not be used after it.
    Fg.SetColumns(std::move(columns), &TxtGrid);
    // A combo box fits over a cell.
    Fg.SetRowHeightMin(CboType1.Height());

    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    Fg.KeyDown = [this](int& KeyCode, int Shift) { Fg_KeyDown(KeyCode, Shift); };
    Fg.EnterCell = [this] { Fg_EnterCell(); };
    Fg.LeaveCell = [this] { Paint(vbWhite); };
    Fg.GotFocus = [this] { Paint(kCurrentCellColor); };
    Fg.LostFocus = [this] { Paint(vbWhite); };
    Fg.Validate = [this](bool& Cancel) { Fg_Validate(Cancel); };
    CmdOk.Click = [this] { CmdOk_Click(); };
    CmdCancel.SetCancel(true);
    // Without this, Fg_Validate would hold the focus in the grid while a row is incomplete, and
    // the window could not be cancelled from there.
    CmdCancel.SetCausesValidation(false);
    CmdCancel.Click = [this] { Unload(); };

    SetLayout(
        layout::Column({layout::Fill(Fg), layout::Buttons({layout::Item(CmdOk), layout::Item(CmdCancel)})}));
}

void frmLinkDef::Form_Load() {
    Move(50, 500, 11910, 6285);
    const auto& c = Ctx();
    // The kinds have to be loaded before any AddRow, which looks up the module and document names
    // in them.
    kinds_ = links::LoadDocKinds(c.cnDatSet);
    for (ComboBox* box : {&CboType1, &CboType2}) {
        box->Clear();
        for (const std::string& m : kinds_.modules) box->AddItem(m);
    }
    CboLink.Clear();
    CboLink.AddItem(std::string(links::kLinkOnQtyText));
    CboLink.AddItem(std::string(links::kLinkOnValueText));
    CboEDelete.Clear();
    for (std::string_view text : links::kBaseEditTexts) CboEDelete.AddItem(std::string(text));

    // Row 0 is the header. Cutting the grid down to it makes the first AddRow write row 1, so that
    // row numbers and SrNo agree.
    Fg.SetRows(1);
    for (const links::LinkDef& def : links::LoadLinkDefs(c.cnMst, c.intNewId)) AddRow(def);
    AddEmptyRow();
    deleted_.clear();
    // Row 1 exists even with no definitions stored, since AddEmptyRow has run. The flag keeps an
    // EnterCell raised by this move from checking a row through an outdated lastRow_.
    checking_ = true;
    Fg.SetRow(1);
    Fg.SetCol(colName);
    checking_ = false;
    lastRow_ = 1;
}

void frmLinkDef::AddRow(const links::LinkDef& def) {
    const int r = Fg.Rows();
    Fg.SetRows(r + 1);
    Fg.SetTextMatrix(r, colSrNo, std::to_string(r));
    Fg.SetTextMatrix(r, colName, def.LinkName);
    Fg.SetTextMatrix(r, colDocType1, def.DocType1);
    Fg.SetTextMatrix(r, colDocId1, std::to_string(def.DocId1));
    // A kind that is not found leaves both names blank while the stored class and id stay in the
    // hidden cells. RowCheck then refuses the row until a module is chosen.
    if (const links::DocKind* k = kinds_.Find(def.DocType1, def.DocId1)) {
        Fg.SetTextMatrix(r, colBaseModule, k->moduleName);
        Fg.SetTextMatrix(r, colBaseDoc, k->docName);
    }
    Fg.SetTextMatrix(r, colDocType2, def.DocType2);
    Fg.SetTextMatrix(r, colDocId2, std::to_string(def.DocId2));
    if (const links::DocKind* k = kinds_.Find(def.DocType2, def.DocId2)) {
        Fg.SetTextMatrix(r, colNextModule, k->moduleName);
        Fg.SetTextMatrix(r, colNextDoc, k->docName);
    }
    Fg.SetTextMatrix(r, colKey, std::to_string(def.AgQDefId));
    Fg.SetTextMatrix(r, colLinkBase, std::to_string(def.LinkBase));
    Fg.SetTextMatrix(
        r, colLinkOn,
        std::string(def.LinkBase == links::kLinkOnQty ? links::kLinkOnQtyText : links::kLinkOnValueText));
    Fg.SetTextMatrix(r, colBaseEdit, std::to_string(def.BaseEdit));
    Fg.SetTextMatrix(r, colEditDelete, std::string(links::BaseEditText(def.BaseEdit)));
    Fg.SetTextMatrix(r, colCompulsory, def.nextCompulsory ? "YES" : "NO");
}

// The other cells stay blank, which Defs later reads as key 0, for a definition not yet saved, and
// as not compulsory.
void frmLinkDef::AddEmptyRow() {
    const int r = Fg.Rows();
    Fg.SetRows(r + 1);
    Fg.SetTextMatrix(r, colSrNo, std::to_string(r));
}

// Reads the hidden codes and not the displayed kind names, so a handler that changes one must
// change the other. With the header, two definitions and the empty row, Rows() is 4 and LastRow()
// is 3, and the loop takes rows 1 and 2.
std::vector<links::LinkDef> frmLinkDef::Defs() const {
    std::vector<links::LinkDef> defs;
    for (int r = 1; r < LastRow(); ++r) {
        defs.push_back({.AgQDefId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colKey))),
                        .LinkName = Fg.TextMatrix(r, colName),
                        .DocType1 = Fg.TextMatrix(r, colDocType1),
                        .DocId1 = static_cast<int>(kv::Val(Fg.TextMatrix(r, colDocId1))),
                        .DocType2 = Fg.TextMatrix(r, colDocType2),
                        .DocId2 = static_cast<int>(kv::Val(Fg.TextMatrix(r, colDocId2))),
                        .LinkBase = static_cast<int>(kv::Val(Fg.TextMatrix(r, colLinkBase))),
                        .BaseEdit = static_cast<int>(kv::Val(Fg.TextMatrix(r, colBaseEdit))),
                        .nextCompulsory = kv::IEquals(kv::Trim(Fg.TextMatrix(r, colCompulsory)), "YES")});
    }
    return defs;
}

bool frmLinkDef::InUse(int row) const {
    // A row that was never saved has a blank key, which reads as 0, and is answered without asking
    // the database.
    const long key = static_cast<long>(kv::Val(Fg.TextMatrix(row, colKey)));
    return key > 0 && links::IsLinkDefInUse(Ctx().cnTrn, key);
}

void frmLinkDef::ShowInUse() const {
    MsgBox("Some Transactions are using this Link.\nLink Defination can not be deleted.", vbCritical,
           "Validation Mesasge");
}

void frmLinkDef::Paint(long color) {
    // The colour goes to the grid's current cell, so the old cell must be whitened in LeaveCell,
    // while it is still current. The header row and the SrNo column are left alone.
    if (Fg.Row() < Fg.FixedRows() || Fg.Col() < Fg.FixedCols()) return;
    Fg.SetCellBackColor(color);
}

// Decides whether a key may start an edit in the current cell; setting KeyAscii to 0 swallows the
// key.
void frmLinkDef::Fg_KeyPress(int& KeyAscii) {
    const int row = Fg.Row(), col = Fg.Col();
    if (col >= colDocType1) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == vbKeyReturn) return;  // the grid moves on by its column table
    // Each test covers its column and those to the right of it, so a row is filled from left to
    // right: a key in Next Document needs the name, the base module and the next module, in that
    // order.
    if (col >= colBaseModule && kv::Trim(Fg.TextMatrix(row, colName)).empty()) {
        MsgBox("Enter Link Name first.", vbInformation, "Validation Message");
        KeyAscii = 0;
        return;
    }
    if (col >= colBaseDoc && kv::Trim(Fg.TextMatrix(row, colBaseModule)).empty()) {
        MsgBox("Please select the base module first.", vbInformation, "Validation message");
        KeyAscii = 0;
        return;
    }
    if (col >= colNextDoc && kv::Trim(Fg.TextMatrix(row, colNextModule)).empty()) {
        MsgBox("Please select the next module first.", vbInformation, "Validation message");
        KeyAscii = 0;
        return;
    }
    // Once transactions use the definition its modules and documents are fixed, but the name, Link
    // On, Edit/Delete and the compulsory flag can still be changed.
    if (col >= colBaseModule && col <= colNextDoc && InUse(row)) {
        ShowInUse();
        KeyAscii = 0;
        return;
    }
    // This column has no editor: Y or N in either case sets the cell at once, and other keys do
    // nothing.
    if (col == colCompulsory) {
        if (KeyAscii == 'Y' || KeyAscii == 'y') Fg.SetTextMatrix(row, col, "YES");
        if (KeyAscii == 'N' || KeyAscii == 'n') Fg.SetTextMatrix(row, col, "NO");
        KeyAscii = 0;
        return;
    }
    // The kind list offers the kinds of the row's module only.
    if (col == colBaseDoc || col == colNextDoc) {
        ComboBox& box = col == colBaseDoc ? CboId1 : CboId2;
        // One box serves the column in every row, so its list is rebuilt for the row at hand
        // before the editor is used.
        box.Clear();
        for (const std::string& name :
             kinds_.KindNamesOf(Fg.TextMatrix(row, col == colBaseDoc ? colBaseModule : colNextModule)))
            box.AddItem(name);
    }
}

void frmLinkDef::Fg_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // With an editor open, Delete belongs to the text being edited and must not remove the row.
    if (KeyCode != vbKeyDelete || Fg.OpenEditor()) return;
    KeyCode = 0;
    const int row = Fg.Row();
    // The empty last row is left out, as it has to remain for the next entry.
    if (row >= Fg.FixedRows() && row < LastRow()) DeleteRow(row, true);
}

void frmLinkDef::Fg_EnterCell() {
    Paint(kCurrentCellColor);
    if (checking_) return;
    const int row = Fg.Row();
    if (row == lastRow_) return;
    // The check runs on the row just left, not on the one entered. The bounds come first because
    // lastRow_ may point past the end once rows have been removed.
    if (lastRow_ >= Fg.FixedRows() && lastRow_ < Fg.Rows() && !RowCheck(lastRow_)) {
        checking_ = true;
        // Puts the cursor back on the incomplete row. lastRow_ stays as it is, so the next attempt
        // to leave is checked again.
        Fg.SetRow(lastRow_);
        checking_ = false;
        return;
    }
    lastRow_ = row;
}

void frmLinkDef::Fg_Validate(bool& Cancel) {
    // Leaving the grid for another control changes no row, so EnterCell would not catch an
    // incomplete current row.
    if (!RowCheck(Fg.Row())) Cancel = true;
}

bool frmLinkDef::RowCheck(int row) {
    // A row without a name passes, which lets the cursor leave the empty last row freely.
    if (kv::Trim(Fg.TextMatrix(row, colName)).empty()) return true;
    auto refuse = [](const char* text, const char* title = "Validation message") {
        MsgBox(text, vbInformation, title);
        return false;
    };
    auto empty = [&](int col) { return kv::Trim(Fg.TextMatrix(row, col)).empty(); };
    // A blank cell reads as 0 too, so this also catches codes that Module_Write, Doc_Write or
    // LinkOn_Write has cleared.
    auto zero = [&](int col) { return kv::Val(Fg.TextMatrix(row, col)) == 0; };
    if (empty(colBaseModule)) return refuse("Select the Base module.");
    if (zero(colDocId1)) return refuse("Select the Base document.");
    if (empty(colNextModule)) return refuse("Select the Next module.");
    if (zero(colDocId2)) return refuse("Select the next document.");
    if (zero(colLinkBase)) return refuse("Select the Link on.");
    // The same pair of kinds, whatever their classes, is one link.
    for (int r = 1; r < LastRow(); ++r) {
        if (r == row) continue;
        // The direction counts: with 1 to 2 on one row, a second 1 to 2 is refused, while 2 to 1
        // is accepted.
        if (kv::Val(Fg.TextMatrix(r, colDocId1)) == kv::Val(Fg.TextMatrix(row, colDocId1)) &&
            kv::Val(Fg.TextMatrix(r, colDocId2)) == kv::Val(Fg.TextMatrix(row, colDocId2)))
            return refuse("This Link is already defined.", "Validation Message");
    }
    return true;
}

void frmLinkDef::Name_Validate(int row, std::string& text, bool& Cancel) {
    const std::string name = kv::Trim(text);
    for (int r = 1; r < LastRow(); ++r) {
        // Case and outer blanks are ignored, so "Sale " clashes with "sale". Skipping the row
        // itself lets a name be entered again unchanged.
        if (r != row && kv::IEquals(kv::Trim(Fg.TextMatrix(r, colName)), name)) {
            MsgBox("Link Name already defined.", vbInformation, "Validation Message");
            Cancel = true;
            return;
        }
    }
}

void frmLinkDef::Name_Write(int row, const std::string& text) {
    // Clearing the name is a second way to delete a row, without the password question but still
    // subject to the in-use test.
    if (text.empty()) {
        DeleteRow(row, false);
        return;
    }
    Fg.SetTextMatrix(row, colName, text);
    // Naming the empty row turns it into a definition, because Defs and the checks stop before
    // LastRow(). If row 3 was last, a new row 4 takes its place and row 3 now counts.
    if (row == LastRow()) AddEmptyRow();
}

// Takes a row out of the grid only. The key of a saved definition is noted in deleted_, and the
// database is not changed until CmdOk_Click passes the list on.
void frmLinkDef::DeleteRow(int row, bool askPassword) {
    if (InUse(row)) {
        ShowInUse();
        return;
    }
    const long key = static_cast<long>(kv::Val(Fg.TextMatrix(row, colKey)));
    // The Delete key asks what every list's Delete asks of a saved record.
    if (askPassword && key > 0 && !AskEditDelPassword(Ctx().intUserId)) return;
    if (key > 0) deleted_.push_back(key);
    if (row == LastRow()) return;
    Fg.RemoveItem(row);
    // The numbers are plain cell text and do not follow the rows: after row 2 of three is removed
    // they read 1, 3 until they are written again.
    for (int r = 1; r < Fg.Rows(); ++r) Fg.SetTextMatrix(r, colSrNo, std::to_string(r));
    // The rows below have moved up, so the old number could name another row; the next row check
    // starts from where the cursor is now.
    lastRow_ = Fg.Row();
}

void frmLinkDef::Module_Write(int row, const std::string& text, bool base) {
    const int colModule = base ? colBaseModule : colNextModule;
    if (text.empty()) {
        Fg.SetTextMatrix(row, colModule, "");
        if (!base) Fg.SetCol(colNextDoc);
        return;
    }
    Fg.SetTextMatrix(row, colModule, text);
    // A kind of another module goes with the module change.
    const int colDoc = base ? colBaseDoc : colNextDoc, colType = base ? colDocType1 : colDocType2,
              colId = base ? colDocId1 : colDocId2;
    // Without a kind chosen yet there is nothing that could clash with the new module.
    if (Fg.TextMatrix(row, colId).empty() || kv::Val(Fg.TextMatrix(row, colId)) == 0) return;
    const links::DocKind* kind =
        kinds_.Find(Fg.TextMatrix(row, colType), static_cast<int>(kv::Val(Fg.TextMatrix(row, colId))));
    if (kind && kv::IEquals(kv::Trim(kind->moduleName), kv::Trim(text))) return;
    // Name, class and id are cleared together. Were the id left, RowCheck would accept the row and
    // Defs would return a kind that the grid no longer shows.
    for (int c : {colDoc, colType, colId}) Fg.SetTextMatrix(row, c, "");
}

void frmLinkDef::Doc_Validate(int row, const std::string& text, bool base, bool& Cancel) {
    // The search by name covers the kinds of all modules, so finding one is not enough: it must
    // also belong to the module in this row.
    const links::DocKind* kind = kinds_.FindByName(text);
    const std::string module = Fg.TextMatrix(row, base ? colBaseModule : colNextModule);
    if (kind && kv::IEquals(kv::Trim(kind->moduleName), kv::Trim(module))) return;
    MsgBox(base ? "Base document is not valid." : "Next document is not valid.", vbInformation,
           "Validation Message");
    Cancel = true;
}

void frmLinkDef::Doc_Write(int row, const std::string& text, bool base) {
    const int colDoc = base ? colBaseDoc : colNextDoc, colType = base ? colDocType1 : colDocType2,
              colId = base ? colDocId1 : colDocId2;
    // Empty text and an unknown name end alike, with name, class and id all blank, so that no old
    // code stays behind a changed name.
    const links::DocKind* kind = text.empty() ? nullptr : kinds_.FindByName(text);
    if (!kind) {
        for (int c : {colDoc, colType, colId}) Fg.SetTextMatrix(row, c, "");
        return;
    }
    Fg.SetTextMatrix(row, colDoc, text);
    Fg.SetTextMatrix(row, colType, kind->docClass);
    Fg.SetTextMatrix(row, colId, std::to_string(kind->docId));
}

void frmLinkDef::LinkOn_Write(int row, const std::string& text) {
    const int code = LinkOnCode(text);
    // Text and code are set or blanked together. A blank code makes RowCheck ask for Link On
    // again.
    Fg.SetTextMatrix(row, colLinkOn, code ? text : "");
    Fg.SetTextMatrix(row, colLinkBase, code ? std::to_string(code) : "");
}

void frmLinkDef::EditDelete_Write(int row, const std::string& text) {
    const int code = links::BaseEditCode(text);
    // The shown text and the code that Defs reads change together here as well; a code of 0 blanks
    // both.
    Fg.SetTextMatrix(row, colEditDelete, code ? text : "");
    Fg.SetTextMatrix(row, colBaseEdit, code ? std::to_string(code) : "");
}

void frmLinkDef::CmdOk_Click() {
    // Every named row is checked again before saving, since the checks on leaving a row look at
    // one row at a time. The first failure stops the save and takes the cursor there.
    for (int r = 1; r < LastRow(); ++r) {
        if (RowCheck(r)) continue;
        checking_ = true;
        Fg.SetRow(r);
        checking_ = false;
        // Set by hand because EnterCell does not update it while checking_ is on; the next move
        // then checks this same row.
        lastRow_ = r;
        if (Fg.CanFocus()) Fg.SetFocus();
        return;
    }
    std::string failure;
    try {
        links::SaveLinkDefs(Ctx().cnMst, Ctx().intNewId, deleted_, Defs());
    } catch (const std::exception& e) {
        // When ShowLockClash returns true nothing more is shown, and the window stays open so that
        // Ok can be pressed again.
        if (ShowLockClash(e)) return;
        // A database error gives its own description; other exceptions give their what() text.
        const auto* d = dynamic_cast<const db::Error*>(&e);
        failure = d ? d->description() : std::string(e.what());
    }
    if (!failure.empty()) {
        MsgBox(failure, vbCritical, "Link Defination");
        return;
    }
    Unload();
}
