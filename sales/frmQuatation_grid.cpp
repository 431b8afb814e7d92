// The quotation's lines grid: keys, cell editors, the column checks and
// their arithmetic, products by code and by name, units, tax types, rows
// removed and the net; and its terms grid, the orders' piece.
#include <utility>

#include "document/core/DocContext.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "rules/AddProduct.h"
#include "rules/Rates.h"
#include "sales/frmQuatation.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using sales::QuotCell;
using sales::QuotLine;

// ---- lines ----------------------------------------------------------------------------------

void frmQuatation::Fg_KeyPress(int& KeyAscii) {
    try {
        // Setting KeyAscii to 0 swallows the key, so a quotation that is only being viewed takes
        // no typing in its grid.
        if (Viewing()) {
            KeyAscii = 0;
            return;
        }
        const int row = Fg.Row(), col = Fg.Col();
        const bool hasProduct = !kv::Trim(Fg.TextMatrix(row, cPrdId)).empty();
        if (KeyAscii == vbKeyReturn) {
            // Out of the grid from the name of a line without product.
            if (col == cName && !hasProduct) {
                KeyAscii = 0;
                SendKey(vbKeyTab);
            }
            return;
        }
        // The test leans on the order of Col: serial, code and name come first and stay open on a
        // line without product, since they are where the product gets chosen.
        if (col > cName && !hasProduct) {
            MsgBox("Please select the product first.", vbInformation, "Validation message");
            Fg.SetFocus();
            KeyAscii = 0;
            return;
        }
        if (KeyAscii == '\'') KeyAscii = 0;
        // CmbPrd_Left reads both marks: committing_ makes it return at once, and blnEnterDone
        // makes it keep the name already in the cell.
        blnEnterDone = false;
        committing_ = false;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Fg KeyPress) ", e);
    }
}

// Looks the column up in a small table. A column missing from it, such as cTotal, gives nullopt
// and so cannot be typed as a figure.
std::optional<QuotCell> frmQuatation::NumberCellOf(int col) {
    static constexpr std::pair<int, QuotCell> kCells[] = {
        {cQty, QuotCell::Qty},           {cRate, QuotCell::Rate},       {cAmount, QuotCell::Amount},
        {cDiscRate, QuotCell::DiscRate}, {cDiscVal, QuotCell::DiscVal}, {cTaxRate, QuotCell::TaxRate},
        {cTaxVal, QuotCell::TaxVal}};
    for (const auto& [c, cell] : kCells)
        if (c == col) return cell;
    return std::nullopt;
}

// A 0 is refused for quantity, rate and amount but taken for discount and tax, where it means
// none; a negative figure is refused in both groups.
bool frmQuatation::NumberAccepted(int col, double v) {
    const bool positive = col == cQty || col == cRate || col == cAmount;
    return positive ? v > 0 : v >= 0;
}

void frmQuatation::NumberCell_Write(int col, int row, const std::string& text) {
    blnEnterDone = true;
    const double v = kv::Val(text);
    // An emptied editor is a 0: the discount and tax cells take it, the others refuse it.
    if (!NumberAccepted(col, v)) return;
    // The figure is entered in a copy of the whole line and the copy is written back only once
    // accepted, so a refusal leaves the row as it was.
    QuotLine line = LineAt(row);
    if (!sales::EnterQuotCell(line, NumberCellOf(col).value_or(QuotCell::TaxVal), v)) return;
    ShowLine(row, line);
    CalNet();
}

void frmQuatation::Code_Validate(int, std::string& text, bool& Cancel) {
    blnEnterDone = true;
    try {
        const auto p = masters::FindProductByCode(document::CurrentDocFiles().cnMst, Ctx().intNewId, text);
        if (!p || p->id < 1) {
            MsgBox("There is no product with this code!", vbInformation, "Validation message");
            Cancel = true;
            return;
        }
        // Code_Write takes the product from foundId_ and does not search for the code again, so
        // this check must run before it.
        foundId_ = p->id;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridColValid) ", e);
        Cancel = true;
    }
}

void frmQuatation::Code_Write(int row, const std::string& text) {
    try {
        if (kv::Trim(text).empty()) {
            EmptiedProduct(row, true);
            return;
        }
        const auto p = masters::ProductById(document::CurrentDocFiles().cnMst, foundId_);
        PlaceProduct(row, foundId_, p ? p->name : "");
        // The typed code goes in last, so that it stands whatever code PlaceProduct has put in the
        // cell.
        Fg.SetTextMatrix(row, cCode, text);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridColValid) ", e);
    }
}

void frmQuatation::Name_Write(int row, const std::string& text) {
    committing_ = false;
    try {
        // Unlike EmptiedProduct, this clears the three cells and keeps the row in place.
        if (text.empty()) {
            for (int c : {cPrdId, cName, cCode}) Fg.SetTextMatrix(row, c, "");
            return;
        }
        PlaceProduct(row, foundId_, text);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmbPrd KeyPress) ", e);
    }
}

void frmQuatation::CmbPrd_Left(bool& Cancel) {
    // Enter has done the work; a list left some other way still takes its product.
    if (committing_ || !cmbPrd.Visible()) return;
    try {
        const int row = Fg.Row();
        const std::string text = cmbPrd.Text();
        if (kv::Trim(text).empty()) {
            EmptiedProduct(row, false);
            return;
        }
        // An id of 0 or less means no product came of the text, and Cancel then keeps the focus in
        // the list.
        const long id = static_cast<long>(FindOrAddPrd(text, Ctx().cnMst));
        if (id <= 0) {
            Cancel = true;
            return;
        }
        PlaceProduct(row, id, blnEnterDone ? Fg.TextMatrix(row, cName) : text);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmbPrd Validate) ", e);
    }
}

// Common end of choosing a product by code, by name or by leaving the list. The unit comes from
// the product's master record, and the rate depends on the date and party at this moment. Val
// turns an empty party Tag into 0, so a product can be placed before a party is chosen.
void frmQuatation::PlaceProduct(int row, long prdId, const std::string& name) {
    const document::DocFiles files = document::CurrentDocFiles();
    const auto p = masters::ProductById(files.cnMst, prdId);
    const long unitId = p ? p->unitId : 0;
    const auto names = masters::NamesOfLines(files.cnMst, {{prdId, unitId}});
    const double rate = GetPrtyRate(DTPDate.Value(), prdId, static_cast<long>(kv::Val(TxtParty.Tag())), 2);
    QuotLine line = LineAt(row);
    sales::PlaceQuotProduct(line, prdId, names.empty() ? "" : names[0].prdCode, name, unitId,
                            names.empty() ? "" : names[0].unitName, rate);
    ShowLine(row, line);
    CalNet();
    // Runs after ShowLine, because it looks for the product id in the last row to decide whether a
    // fresh row is needed.
    AppendEntryRow(Fg, cPrdId);
}

// The last row is the entry row and is only blanked, never removed. codeToo therefore matters just
// there, as a removed row is overwritten by the one below it.
void frmQuatation::EmptiedProduct(int row, bool codeToo) {
    for (int c : {cPrdId, cName}) Fg.SetTextMatrix(row, c, "");
    if (codeToo) Fg.SetTextMatrix(row, cCode, "");
    if (row != Fg.Rows() - 1) ZQGridRemRow(Fg, row, Fg.Rows() - 2, Fg.Cols() - 1);
}

void frmQuatation::Unit_Validate(int, std::string& text, bool& Cancel) {
    try {
        // Kept in unitFound_ for Unit_Write, which puts it beside the name as the unit's id.
        unitFound_ = masters::FindUnit(document::CurrentDocFiles().cnMst, text);
        if (unitFound_ <= 0) {
            MsgBox("The following Unit not found in master.\n" + text, vbInformation, "Informative message");
            Cancel = true;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmbUnit KeyPress) ", e);
        Cancel = true;
    }
}

void frmQuatation::Unit_Write(int row, const std::string& text) {
    committing_ = false;
    Fg.SetTextMatrix(row, cUnit, text);
    // An emptied unit blanks the id too; otherwise the id found for an earlier cell would be
    // written here.
    Fg.SetTextMatrix(row, cUnitId, text.empty() ? "" : std::to_string(unitFound_));
}

void frmQuatation::Tax_Write(int row, const std::string& text) {
    committing_ = false;
    blnEnterDone = true;
    // The code stays 0 when the text matches no known type, and both tax cells are then blanked
    // together.
    long code = 0;
    for (const sales::QuotTaxType& t : sales::kQuotTaxTypes)
        if (kv::IEquals(kv::Trim(text), t.name)) code = t.code;
    // The type alone works nothing out: the tax comes from its rate or value.
    Fg.SetTextMatrix(row, cTaxType, code ? text : "");
    Fg.SetTextMatrix(row, cTaxCode, code ? std::to_string(code) : "");
    AppendEntryRow(Fg, cPrdId);
}

// Adds a row only when the last one has its id, so repeated calls leave a single empty row. With
// Rows at 3 and row 2 filled, Rows becomes 4 and row 3 is numbered 3.
void frmQuatation::AppendEntryRow(FlexGrid& grid, int idCol) {
    const int last = grid.Rows() - 1;
    if (kv::Trim(grid.TextMatrix(last, idCol)).empty()) return;
    grid.SetRows(last + 2);
    grid.SetTextMatrix(last + 1, 0, std::to_string(last + 1));
}

bool frmQuatation::ZQGridRowValid(int row) {
    // The heading row and rows past the end pass unchecked, as they hold no line.
    if (row < 1 || row >= Fg.Rows()) return true;
    if (const document::Check refused = sales::CheckQuotLine(LineAt(row))) {
        MsgBox(refused->text, vbInformation, refused->title.c_str());
        return false;
    }
    return true;
}

void frmQuatation::CalNet() {
    std::vector<QuotLine> lines;
    for (int r = 1; r < Fg.Rows(); ++r) lines.push_back(LineAt(r));
    LblNet.SetCaption(FormatDec(sales::QuotNet(lines), 2));
}

// Copies each row from the one below and then drops the last, so last must be Rows minus 2. With 5
// rows, removing row 2 moves 3 to 2 and 4 to 3, leaving 4 rows. Column 0 is not copied, which
// keeps the serial numbers in sequence.
void frmQuatation::ZQGridRemRow(FlexGrid& grid, int first, int last, int lastCol) {
    try {
        for (int r = first; r <= last; ++r)
            for (int c = 1; c <= lastCol; ++c) grid.SetTextMatrix(r, c, grid.TextMatrix(r + 1, c));
        grid.SetRows(grid.Rows() - 1);
        CalNet();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridRemRow) ", e);
    }
}

// ---- terms ----------------------------------------------------------------------------------

void frmQuatation::WireTerms() {
    // The terms grid shares ZQGridRemRow with the lines. The net worked out there is unaffected,
    // because CalNet reads Fg alone.
    terms_.Wire(
        {.viewing = [this] { return Viewing(); },
         .entering = [this] { return document::Entering(CurrentState()); },
         .removeRow = [this](int row) { ZQGridRemRow(fgTerm, row, fgTerm.Rows() - 2, fgTerm.Cols() - 1); },
         .rowLeft = &lngRowLeft,
         .deleteKey = true});
}
