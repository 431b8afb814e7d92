// The two line grids of the bill of material window: inputs (Fg) and
// by-products (Fg2), typed through the grid's editors.
#include "document/core/DocState.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "production/frmBOM.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

using namespace ui;
using production::BomProduct;

namespace {

// colName and colQty equal col2Name and col2Qty (2 and 3), so the shared handlers can use one pair
// of numbers for both grids. Code is column 1 in both as well. From column 4 on only Unit still
// matches, so the id columns are chosen by grid. Moving a column in one enum alone would break
// this.
constexpr int kName = 2, kQty = 3;  // alike in both grids

// Ids are kept as text in the zero-width columns. A blank cell counts as 0, which the callers take
// as a row without a product.
long PrdIdAt(const FlexGrid& fg, int row, int col) {
    return static_cast<long>(kv::Val(fg.TextMatrix(row, col)));
}

}  // namespace

// The column list must follow the order of the enum in the header, since the handlers address
// cells by those numbers. Validate may refuse a typed text through Cancel or reformat it in place;
// Write then puts the accepted text and what follows from it into the row. The two zero-width
// columns hold the product id and unit id.
void frmBOM::SetupInputGrid() {
    Fg.SetColumns(
        {
            {.caption = "Sr.", .width = 500},
            {.caption = "Prod.Code",
             .width = 1500,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Text,
             .Validate = [this](int row, std::string& text,
                                bool& Cancel) { CodeValidate(Fg, row, text, Cancel); },
             .Write = [this](int row, const std::string& text) { CodeWrite(Fg, row, text); }},
            {.caption = "Product Name",
             .width = 4300,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Combo,
             .combo = &CboPrd,
             .Validate = [this](int row, std::string& text,
                                bool& Cancel) { NameValidate(Fg, row, text, Cancel); },
             .Write = [this](int row, const std::string& text) { NameWrite(Fg, row, text); }},
            {.caption = "Qty",
             .width = 1100,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .Validate = [this](int row, std::string& text,
                                bool& Cancel) { QtyValidate(Fg, row, text, Cancel); },
             .Write = [this](int row, const std::string& text) { QtyWrite(Fg, row, text); }},
            {.caption = "Unit", .width = 900},
            {.caption = "Qty Waste",
             .width = 1000,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .Validate =
                 [this](int row, std::string& text, bool& Cancel) {
                     // Unlike a quantity, a waste of 0 is accepted; a negative one is refused
                     // without a message.
                     const double waste = kv::Val(text);
                     if (waste < 0) {
                         Cancel = true;
                         return;
                     }
                     // Shown with the decimals of the row's product, the same ones WasteWrite uses
                     // for the net quantity.
                     text = FormatDec(waste, DecimalsOf(PrdIdAt(Fg, row, colPrdId)));
                 },
             .Write = [this](int row, const std::string& text) { WasteWrite(row, text); }},
            {.caption = "Qty Net", .width = 1000, .alignment = flexAlignRightCenter},
            {.caption = "Rate",
             .width = 1200,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .next = colCode,
             .Validate = [](int, std::string& text, bool&) { text = FormatDec(kv::Val(text), 0); }},
            {.width = 0},
            {.width = 0},
        },
        &txtGrid);
    Fg.KeyPress = [this](int& KeyAscii) { GridKeyPress(Fg, KeyAscii); };
    Fg.SetFontName("Verdana");
    WireRowCheck(Fg, lastRow_);
    // Comes after SetColumns, because it empties as many columns as the grid has by then.
    ResetGrid(Fg);
}

// Cell colours, and the row check on leaving a row or the grid while entering.
void frmBOM::WireRowCheck(FlexGrid& fg, int& lastRow) {
    fg.SetTag("NOENTER");
    fg.EnterCell = [&fg] { fg.SetCellBackColor(kCurrentCell); };
    fg.GotFocus = [&fg] { fg.SetCellBackColor(kCurrentCell); };
    fg.LeaveCell = [&fg] { fg.SetCellBackColor(kCell); };
    // lastRow is captured by reference and is lastRow_ or lastRow2_, so each grid follows its own
    // row and ResetGrid and ShowLines can set it back from outside.
    fg.RowColChange = [this, &fg, &lastRow] {
        ui::FollowRow(fg, lastRow, document::Entering(docState),
                      [this, &fg](int row) { return CheckRow(fg, row); });
    };
    // RowColChange does not cover leaving the grid itself from a bad row, so the current row is
    // checked here too and Cancel keeps the focus.
    fg.Validate = [this, &fg](bool& Cancel) {
        if (document::Entering(docState) && !CheckRow(fg, fg.Row())) Cancel = true;
    };
}

// Same editors as the inputs grid, without waste and net, and with the handlers that look up
// products or write cells wrapped so that an exception ends in a message box.
void frmBOM::SetupByProductGrid() {
    // A failing step of a by-products handler is reported and the handler goes on.
    const auto step = [this](const char* word, auto fn) {
        // The returned handler outlives this method, so it copies word and fn. The inner lambda
        // may capture by reference, because ByProductStep runs it before returning. A Cancel set
        // before an exception stays set.
        return [this, word, fn](int row, std::string& text, bool& Cancel) {
            ByProductStep(word, [&] { fn(row, text, Cancel); });
        };
    };
    // The same wrapper for Write handlers, which have no Cancel and take the text as const.
    const auto write = [this](const char* word, auto fn) {
        return [this, word, fn](int row, const std::string& text) {
            ByProductStep(word, [&] { fn(row, text); });
        };
    };
    Fg2.SetColumns(
        {
            {.caption = "Sr.", .width = 500},
            {.caption = "Prod.Code",
             .width = 1500,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Text,
             .Validate = step("Validating ", [this](int row, std::string& text,
                                                    bool& Cancel) { CodeValidate(Fg2, row, text, Cancel); }),
             .Write = write("Validating ",
                            [this](int row, const std::string& text) { CodeWrite(Fg2, row, text); })},
            {.caption = "Product Name",
             .width = 4300,
             .alignment = flexAlignLeftCenter,
             .editor = CellEditor::Combo,
             .combo = &CboPrd2,
             .Validate = step("Key Press ", [this](int row, std::string& text,
                                                   bool& Cancel) { NameValidate(Fg2, row, text, Cancel); }),
             .Write = write("Key Press ",
                            [this](int row, const std::string& text) { NameWrite(Fg2, row, text); })},
            {.caption = "Qty",
             .width = 1100,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .Validate = step("Validating ", [this](int row, std::string& text,
                                                    bool& Cancel) { QtyValidate(Fg2, row, text, Cancel); }),
             .Write = write("Validating ",
                            [this](int row, const std::string& text) { QtyWrite(Fg2, row, text); })},
            {.caption = "Unit", .width = 900},
            {.caption = "Rate",
             .width = 1200,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .keys = CellKeys::Number,
             .next = col2Code,
             .Validate = [](int, std::string& text, bool&) { text = FormatDec(kv::Val(text), 0); }},
            {.width = 0},
            {.width = 0},
        },
        &txtGrid2);
    // Wrapped by hand, since a key handler has neither row nor text and fits neither wrapper
    // above.
    Fg2.KeyPress = [this](int& KeyAscii) {
        ByProductStep("Key Press ", [&] { GridKeyPress(Fg2, KeyAscii); });
    };
    Fg2.SetFontName("Verdana");
    WireRowCheck(Fg2, lastRow2_);
    ResetGrid(Fg2);
}

// Runs one step and turns its exception into a message made of the word, an error number and the
// text. The database error is caught first so that its own number is shown; another standard
// exception gets 0, as in "Validating 0 ...". Anything not derived from std::exception passes on
// to the caller.
void frmBOM::ByProductStep(const char* word, const std::function<void()>& step) {
    try {
        step();
    } catch (const db::Error& e) {
        MsgBox(word + std::to_string(e.number()) + " " + e.what(), vbInformation, "Information Message");
    } catch (const std::exception& e) {
        MsgBox(word + std::string("0 ") + e.what(), vbInformation, "Information Message");
    }
}

// Brings a grid back to its heading and one empty entry row numbered 1. The open editor is
// cancelled first, so that it has no row left to write to. The followed row goes back to 1 as
// well, since the row it named may be gone.
void frmBOM::ResetGrid(FlexGrid& fg) {
    fg.CancelEdit();
    fg.SetRows(fg.FixedRows() + 1);
    for (int c = 0; c < fg.Cols(); ++c) fg.SetTextMatrix(1, c, "");
    fg.SetTextMatrix(1, 0, "1");
    (&fg == &Fg ? lastRow_ : lastRow2_) = 1;
}

// Decides whether a key may start an edit in the current cell; setting KeyAscii to 0 swallows it.
// Outside of entering, every key is swallowed, Enter included.
void frmBOM::GridKeyPress(FlexGrid& fg, int& KeyAscii) {
    if (!document::Entering(docState)) {
        KeyAscii = 0;
        return;
    }
    const int col = fg.Col(), row = fg.Row();
    // Enter and keys on columns without an editor need no check and go on unchanged.
    if (KeyAscii == vbKeyReturn || fg.Columns()[col].editor == CellEditor::None) return;
    const int prdCol = &fg == &Fg ? int(colPrdId) : int(col2PrdId);
    // The row is filled from left to right: columns after the name need a product, columns after
    // the quantity also need a quantity. On Qty itself (3) the first test applies, 3 > 2, but not
    // the second, 3 > 3, so the quantity can be typed while it is still empty.
    if (col > kName && PrdIdAt(fg, row, prdCol) == 0) {
        MsgBox("Please select the product first.", vbInformation, "Validation message");
        KeyAscii = 0;
        fg.SetFocus();
        return;
    }
    if (col > kQty && kv::Val(fg.TextMatrix(row, kQty)) <= 0) {
        MsgBox("Quantity can not be zero.", vbInformation, "Validation message");
        KeyAscii = 0;
        fg.SetFocus();
    }
}

// Products are read once by id and then served from products_. One that is not found is not
// remembered, so the next call asks the database again. The returned pointer stays valid while
// other products are added, because a std::map does not move its entries. Null means no id or no
// such product.
const BomProduct* frmBOM::ProductOf(long prdId) {
    if (prdId <= 0) return nullptr;
    auto it = products_.find(prdId);
    if (it == products_.end()) {
        auto p = production::BomProductById(Ctx().cnMst, prdId);
        if (!p) return nullptr;
        it = products_.emplace(prdId, std::move(*p)).first;
    }
    return &it->second;
}

// Falls back to 0 for a row without a product or with an unknown one, so callers need no null
// check.
int frmBOM::DecimalsOf(long prdId) {
    const BomProduct* p = ProductOf(prdId);
    return p ? p->decimals : 0;
}

// Tells whether an input product already stands on another line of either grid. The line being
// typed is skipped, so that entering its own product again is no clash; the by-products have no
// such line and are searched in full.
bool frmBOM::IsInputTaken(long prdId, int row) {
    bool taken = false;
    for (int r = Fg.FixedRows(); r < Fg.Rows() && !taken; ++r)
        taken = r != row && PrdIdAt(Fg, r, colPrdId) == prdId;
    for (int r = Fg2.FixedRows(); r < Fg2.Rows() && !taken; ++r) taken = PrdIdAt(Fg2, r, col2PrdId) == prdId;
    if (taken) MsgBox("Product is selected as Input Product.", vbInformation, "Validation Message");
    return taken;
}

// The mirror of IsInputTaken: here the skipped row belongs to the by-products, and the inputs are
// searched in full.
bool frmBOM::IsByProductTaken(long prdId, int row) {
    bool taken = false;
    for (int r = Fg2.FixedRows(); r < Fg2.Rows() && !taken; ++r)
        taken = r != row && PrdIdAt(Fg2, r, col2PrdId) == prdId;
    for (int r = Fg.FixedRows(); r < Fg.Rows() && !taken; ++r) taken = PrdIdAt(Fg, r, colPrdId) == prdId;
    if (taken) MsgBox("Product is selected as Input Product.", vbInformation, "Validation Message");
    return taken;
}

// Keeps a product from standing twice on one bill, be it as output, input or by-product. The
// output is compared first; with none chosen out_.id is 0 and matches no real product. Whichever
// test refuses also shows the notice, so callers add none.
bool frmBOM::RefusedProduct(FlexGrid& fg, long prdId, int row) {
    if (prdId == out_.id) {
        MsgBox("Product is selected as Output Product.", vbInformation, "Validatin Message");
        return true;
    }
    return &fg == &Fg ? IsInputTaken(prdId, row) : IsByProductTaken(prdId, row);
}

// Writes the product's code, name, unit and ids to the row; quantity, waste and rate stay as they
// are, so a changed product keeps them.
void frmBOM::FillRow(FlexGrid& fg, int row, const BomProduct& p) {
    const bool inputs = &fg == &Fg;
    fg.SetTextMatrix(row, colCode, p.code);
    fg.SetTextMatrix(row, kName, p.name);
    fg.SetTextMatrix(row, inputs ? int(colUnit) : int(col2Unit), p.unitName);
    fg.SetTextMatrix(row, inputs ? int(colPrdId) : int(col2PrdId), std::to_string(p.id));
    fg.SetTextMatrix(row, inputs ? int(colUnitId) : int(col2UnitId), std::to_string(p.unitId));
    // Filling the entry row makes it a line, so a new entry row follows. With rows 0 to 3, filling
    // row 3 gives the grid a fifth row, numbered 4. Changing an earlier line adds nothing.
    if (row == fg.Rows() - 1) {
        fg.SetRows(fg.Rows() + 1);
        fg.SetTextMatrix(row + 1, 0, std::to_string(row + 1));
    }
}

// A missing product is refused silently, as the caller has already told the user; the test also
// comes first so that an empty p is not read. An accepted product replaces any older copy in
// products_, where the quantity editor then finds its decimals without a query.
bool frmBOM::KeepGridProduct(FlexGrid& fg, int row, const std::optional<production::BomProduct>& p) {
    if (!p || RefusedProduct(fg, p->id, row)) return false;
    products_[p->id] = *p;
    return true;
}

// Both refusals end in one Cancel: not found, with the notice here, or already on the bill, with
// the notice from RefusedProduct.
void frmBOM::CodeValidate(FlexGrid& fg, int row, std::string& text, bool& Cancel) {
    const auto p = production::BomProductByCode(Ctx().cnMst, Ctx().intNewId, text);
    if (!p) MsgBox("There is no product with this code!", vbInformation, "Validation message");
    if (!KeepGridProduct(fg, row, p)) Cancel = true;
}

void frmBOM::CodeWrite(FlexGrid& fg, int row, const std::string& text) {
    if (text.empty()) {
        // An emptied code removes its line; the entry row stays.
        fg.SetTextMatrix(row, colCode, "");
        // Only a row above the last is removed. The last one is just emptied, or there would be no
        // row left to type the next product in.
        fg.SetTextMatrix(row, kName, "");
        if (row < fg.Rows() - 1) RemoveGridRow(fg, row);
        return;
    }
    // Write receives only the text, so the product is looked up a second time.
    if (auto p = production::BomProductByCode(Ctx().cnMst, Ctx().intNewId, text)) {
        FillRow(fg, row, *p);
        // FillRow has put the master's code here; the cell is to show the code as typed.
        fg.SetTextMatrix(row, colCode, text);
    }
}

// Works like CodeValidate, but by product name, and the notice repeats the name typed.
void frmBOM::NameValidate(FlexGrid& fg, int row, std::string& text, bool& Cancel) {
    const auto p = production::BomProductByName(Ctx().cnMst, Ctx().intNewId, text);
    if (!p)
        MsgBox("The following product not found in master.\r\n" + text, vbInformation, "Informative message");
    if (!KeepGridProduct(fg, row, p)) Cancel = true;
}

void frmBOM::NameWrite(FlexGrid& fg, int row, const std::string& text) {
    if (text.empty()) {
        // The line stays, without its product.
        fg.SetTextMatrix(row, colCode, "");
        // Clearing the id as well is what makes the row count as having no product: CheckRow lets
        // the user leave it and GridKeyPress asks for a product again. Unit and quantity remain.
        fg.SetTextMatrix(row, kName, "");
        fg.SetTextMatrix(row, &fg == &Fg ? int(colPrdId) : int(col2PrdId), "");
        return;
    }
    if (auto p = production::BomProductByName(Ctx().cnMst, Ctx().intNewId, text)) {
        FillRow(fg, row, *p);
        fg.SetTextMatrix(row, kName, text);
    }
}

// Refuses zero, a negative number and text without a number, all without a message. An accepted
// quantity is rewritten with the decimals of the row's product.
void frmBOM::QtyValidate(FlexGrid& fg, int row, std::string& text, bool& Cancel) {
    const double qty = kv::Val(text);
    if (qty <= 0) {
        Cancel = true;
        return;
    }
    text = FormatDec(qty, DecimalsOf(PrdIdAt(fg, row, &fg == &Fg ? int(colPrdId) : int(col2PrdId))));
}

// The quantity must be in its cell before WasteWrite runs, because that reads it from there to
// work out the net quantity. By-products have no waste or net column, so for them the cell is all.
void frmBOM::QtyWrite(FlexGrid& fg, int row, const std::string& text) {
    if (text.empty()) return;
    fg.SetTextMatrix(row, kQty, text);
    if (&fg == &Fg) WasteWrite(row, Fg.TextMatrix(row, colWaste));
}

// Stores the waste and recalculates Qty Net from the quantity cell. It serves the waste editor
// and, with the waste unchanged, QtyWrite, so the net follows a change of either.
void frmBOM::WasteWrite(int row, const std::string& text) {
    Fg.SetTextMatrix(row, colWaste, text);
    const int decimals = DecimalsOf(PrdIdAt(Fg, row, colPrdId));
    Fg.SetTextMatrix(
        row, colNet,
        FormatDec(production::NetQty(kv::Val(Fg.TextMatrix(row, colQty)), kv::Val(text), decimals),
                  decimals));
}

// Renumbers every remaining line by its row. After this a loaded bill whose serial numbers had
// gaps shows 1, 2, 3 and so on.
void frmBOM::RemoveGridRow(FlexGrid& fg, int row) {
    fg.RemoveItem(row);
    for (int r = fg.FixedRows(); r < fg.Rows(); ++r) fg.SetTextMatrix(r, 0, std::to_string(r));
}

// True lets the user leave the row. Rows outside the lines pass before a cell is read, since the
// followed row may have been removed meanwhile; a row without a product passes too, or the empty
// entry row could not be left.
bool frmBOM::CheckRow(FlexGrid& fg, int row) {
    const int prdCol = &fg == &Fg ? int(colPrdId) : int(col2PrdId);
    if (row < fg.FixedRows() || row >= fg.Rows() || PrdIdAt(fg, row, prdCol) == 0) return true;
    if (kv::Val(fg.TextMatrix(row, kQty)) != 0) return true;
    MsgBox("Quantity can not be zero.", vbInformation, "Validation Message");
    return false;
}

void frmBOM::ShowLines(const production::Bom& bom) {
    const auto& cn = Ctx().cnMst;
    ResetGrid(Fg);
    ResetGrid(Fg2);
    // Heading, lines and one empty entry row: three inputs need 5 rows, with the lines in 1 to 3
    // and the entry row at 4.
    Fg.SetRows(static_cast<int>(bom.inputs.size()) + 2);
    int row = 1;
    for (const production::BomInput& in : bom.inputs) {
        // A product that can no longer be found leaves code and name blank, but its id is still
        // written below, so the line keeps its reference.
        const BomProduct* p = ProductOf(in.prdId);
        const int decimals = p ? p->decimals : 0;
        Fg.SetTextMatrix(row, colSr, std::to_string(in.srNo));
        Fg.SetTextMatrix(row, colCode, p ? p->code : "");
        Fg.SetTextMatrix(row, colName, p ? p->name : "");
        Fg.SetTextMatrix(row, colQty, FormatDec(in.gross, decimals));
        // The unit comes from the bill's line and not from the product, whose own unit may differ
        // by now.
        Fg.SetTextMatrix(row, colUnit, production::UnitName(cn, in.unitId));
        Fg.SetTextMatrix(row, colWaste, FormatDec(in.waste, decimals));
        Fg.SetTextMatrix(row, colNet, FormatDec(in.net, decimals));
        Fg.SetTextMatrix(row, colRate, FormatDec(in.rate, 0));
        Fg.SetTextMatrix(row, colPrdId, std::to_string(in.prdId));
        Fg.SetTextMatrix(row, colUnitId, std::to_string(in.unitId));
        ++row;
    }
    // After the loop row stands on the entry row. It is blanked and numbered one above the last
    // line's stored serial number, which need not be its row: after serial 7 comes 8.
    for (int c = 0; c < colCount; ++c) Fg.SetTextMatrix(row, c, "");
    Fg.SetTextMatrix(row, colSr, std::to_string(bom.inputs.empty() ? 1 : bom.inputs.back().srNo + 1));
    Fg2.SetRows(static_cast<int>(bom.byProducts.size()) + 2);
    row = 1;
    for (const production::BomByProduct& by : bom.byProducts) {
        const BomProduct* p = ProductOf(by.prdId);
        Fg2.SetTextMatrix(row, col2Sr, std::to_string(by.srNo));
        Fg2.SetTextMatrix(row, col2Code, p ? p->code : "");
        Fg2.SetTextMatrix(row, col2Name, p ? p->name : "");
        Fg2.SetTextMatrix(row, col2Qty, FormatDec(by.qty, p ? p->decimals : 0));
        Fg2.SetTextMatrix(row, col2Unit, production::UnitName(cn, by.unitId));
        Fg2.SetTextMatrix(row, col2Rate, FormatDec(by.rate, 0));
        Fg2.SetTextMatrix(row, col2PrdId, std::to_string(by.prdId));
        Fg2.SetTextMatrix(row, col2UnitId, std::to_string(by.unitId));
        ++row;
    }
    for (int c = 0; c < col2Count; ++c) Fg2.SetTextMatrix(row, c, "");
    Fg2.SetTextMatrix(row, col2Sr,
                      std::to_string(bom.byProducts.empty() ? 1 : bom.byProducts.back().srNo + 1));
    // The rows followed for the row check belonged to the bill shown before.
    lastRow_ = lastRow2_ = 1;
}
