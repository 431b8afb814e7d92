// The line grid of the opening stock window, typed through the grid's editors.
#include <algorithm>
#include <cmath>
#include <set>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "rules/Rates.h"
#include "shell/CompanyPreferences.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "stock/FrmOpStkWIP.h"

using namespace ui;
namespace os = opening_stock;

namespace {

// Nine cells: the headings, ">" right-aligns, the lengths give the widths.
const std::string kFormat = "Sr.  |Prod.Code|" + std::string("Prod Name") + std::string(77 - 9, ' ') + "|" +
                            ">Qty" + std::string(18 - 4, ' ') + "|Unit" + std::string(11 - 4, ' ') +
                            "|>Qty2" + std::string(19 - 5, ' ') + "|Unit2" + std::string(12 - 5, ' ') +
                            "|>Rate" + std::string(21 - 5, ' ') + "|>Amount" + std::string(19 - 7, ' ');

// Rates and amounts are stored in the cells as text with two decimals, so a later kv::Val on such
// a cell works with the shortened figure.
std::string Money(double v) { return FormatDec(v, 2); }

// A failing statement of a cell rule is reported and the rule goes on.
template <class Fn>
void Step(Fn&& fn) {
    // Stops db::Error alone; other exceptions pass through. After the notice Step returns
    // normally, so the caller's next statements run with whatever fn had set before it failed.
    // FillLine relies on this to go on with rate 0.
    try {
        fn();
    } catch (const db::Error& e) {
        MsgBox("Validating " + std::to_string(e.number()) + " " + e.what(), vbInformation,
               "Information Message");
    }
}

}  // namespace

// Builds the column definitions and hangs the editors and cell rules on them. A validator judges
// the typed text and sets Cancel to refuse it; the matching writer puts accepted text into the
// cells. The code and name validators leave the product they found in pending_, so those two pairs
// have to stay together.
void FrmOpStkWIP::SetupGrid() {
    Fg.SetFormatString(kFormat);
    Fg.SetCols(colCount);
    std::vector<GridColumn> columns;
    // The nine visible columns read caption, width and alignment back from the grid, which is why
    // the format string is set first. From colPrdId on the columns hold ids and keys at width 0:
    // out of sight, yet read by the cell rules.
    for (int c = 0; c < colCount; ++c)
        columns.push_back({.caption = c < colPrdId ? Fg.TextMatrix(0, c) : "",
                           .width = c < colPrdId ? Fg.ColWidth(c) : 0,
                           .alignment = c < colPrdId ? Fg.ColAlignment(c) : flexAlignGeneral});
    auto& code = columns[colCode];
    code.editor = CellEditor::Text;
    code.Validate = [this](int row, std::string& text, bool& Cancel) { CodeValidate(row, text, Cancel); };
    code.Write = [this](int row, const std::string& text) { CodeWrite(row, text); };
    auto& name = columns[colName];
    name.editor = CellEditor::Combo;
    name.combo = &cmbPrd;
    name.Validate = [this](int row, std::string& text, bool& Cancel) { NameValidate(row, text, Cancel); };
    name.Write = [this](int row, const std::string& text) { NameWrite(row, text); };
    // Both unit columns share CmbUnit and the same rules. The column is captured by value, so that
    // UnitWrite knows which name and id pair to change.
    for (int col : {colUnit, colUnit2}) {
        auto& unit = columns[col];
        unit.editor = CellEditor::Combo;
        unit.combo = &CmbUnit;
        unit.Validate = [this](int, std::string& text, bool& Cancel) { UnitValidate(text, Cancel); };
        unit.Write = [this, col](int row, const std::string& text) { UnitWrite(row, col, text); };
    }
    for (int col : {colQty, colQty2, colRate, colAmt}) {
        columns[col].editor = CellEditor::Text;
        columns[col].keys = CellKeys::Number;
    }
    // An empty quantity is refused in its editor, as a typed 0 is.
    columns[colQty].Validate = [this](int row, std::string& text, bool& Cancel) {
        QtyValidate(row, text, Cancel);
    };
    // QtyValidate has already put the quantity in its cell to get the totals right; this write
    // repeats it and leaves the cell alone for a value that reads as 0.
    columns[colQty].Write = [this](int row, const std::string& text) {
        if (kv::Val(text) == 0) return;
        Fg.SetTextMatrix(row, colQty, text);
    };
    columns[colQty2].Validate = [this](int row, std::string& text, bool& Cancel) {
        Qty2Validate(row, text, Cancel);
    };
    // Unlike the first quantity, the second reaches its cell here and not in its validator, which
    // may have changed the text on the way.
    columns[colQty2].Write = [this](int row, const std::string& text) {
        if (kv::Val(text) == 0) return;
        Fg.SetTextMatrix(row, colQty2, text);
    };
    // Rate and amount have no validator, so a 0 is accepted in either. Each writer recalculates
    // the other figure from the quantity.
    columns[colRate].Write = [this](int row, const std::string& text) { RateWrite(row, text); };
    columns[colAmt].Write = [this](int row, const std::string& text) { AmountWrite(row, text); };
    // The grid's Enter on the amount goes to the next line, the editor's to this line's code.
    columns[colAmt].next = colCode;
    columns[colAmt].nextRow = true;
    columns[colAmt].nextAfterEdit = colCode;
    // The definitions are moved into the grid, so whatever a column needs has to be set above this
    // line.
    Fg.SetColumns(std::move(columns), &txtGrid);
    Fg.SetTag("NOENTER");
    Fg.KeyPress = [this](int& KeyAscii) { GridKeyPress(KeyAscii); };
    Fg.EnterCell = [this] { Fg.SetCellBackColor(kCurrentCell); };
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kCurrentCell); };
    Fg.LeaveCell = [this] { Fg.SetCellBackColor(kCell); };
    // The lists open on the line's own product or first unit when the editor starts with its text.
    const auto preselect = [this](ComboBox& list, int keyCol) {
        // The text is compared with the cell first, so that an editor opened by typing a letter
        // keeps that letter instead of jumping to the old product or unit. The entry is then
        // picked by id, not by its name.
        const int row = Fg.Row();
        const long id = static_cast<long>(kv::Val(Fg.TextMatrix(row, keyCol)));
        if (id > 0 && kv::IEquals(list.Text(), Fg.TextMatrix(row, Fg.Col())))
            for (int i = 0; i < list.ListCount(); ++i)
                if (list.ItemData(i) == id) list.SetListIndex(i);
        list.SetDroppedDown(true);
    };
    cmbPrd.GotFocus = [this, preselect] { preselect(cmbPrd, colPrdId); };
    CmbUnit.GotFocus = [this, preselect] {
        if (Fg.Col() == colUnit)
            preselect(CmbUnit, colUnitId);
        else
            CmbUnit.SetDroppedDown(true);
    };
    ResetGrid();
}

// Leaves the heading row and one empty trailing row, the smallest grid the other methods work
// with. The hidden ids and the key are cleared too, or a new line would inherit them from an old
// one.
void FrmOpStkWIP::ResetGrid() {
    Fg.CancelEdit();
    Fg.SetRows(2);
    for (int c = 0; c < colCount; ++c) Fg.SetTextMatrix(1, c, "");
    Fg.SetTextMatrix(1, colSr, "1");
}

// An empty cell reads as 0, which stands for "no product on this line" throughout the grid's
// rules.
long FrmOpStkWIP::PrdIdAt(int row) const { return static_cast<long>(kv::Val(Fg.TextMatrix(row, colPrdId))); }

// Filters keys on the grid itself; setting KeyAscii to 0 swallows the key. The order matters:
// Enter returns before the hidden column and product checks, so it can still move through a line
// that has no product.
void FrmOpStkWIP::GridKeyPress(int& KeyAscii) {
    const int row = Fg.Row(), col = Fg.Col();
    if (KeyAscii == '\'') {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == vbKeyReturn) {
        // Enter on an empty product name ends the entry: the key becomes a Tab instead of going on
        // along the line.
        if (col == colName && PrdIdAt(row) == 0) {
            KeyAscii = 0;
            SendKey(vbKeyTab);
        }
        return;
    }
    if (col >= colPrdId) {
        KeyAscii = 0;
        return;
    }
    // Quantities, units, rate and amount all depend on the product, its factor or its default
    // units, so they stay closed until the line has a product id.
    if (col >= colQty && col <= colAmt && PrdIdAt(row) == 0) {
        MsgBox("Please select the product first.", vbInformation, "Validation message");
        KeyAscii = 0;
        Fg.SetFocus();
        return;
    }
}

// ---- products ----

// A repeated product, when the company does not allow one.
bool FrmOpStkWIP::Refused(long prdId, int row) {
    // The seventh character of the first option string decides. A missing or shorter string, a '0'
    // or a blank there allows repeats; another character forbids them.
    const auto& c = Ctx();
    const auto options = ReadOptionStrings(c.cnSys, c.intNewId);
    const std::string newRes1 = options ? (*options)[0] : "";
    if (newRes1.size() < 7 || newRes1[6] == '0' || newRes1[6] == ' ') return false;
    // The line being edited is left out, so entering its own product again is no repeat. The
    // trailing row has id 0 and does not match a real product.
    for (int r = 1; r < Fg.Rows(); ++r)
        if (r != row && PrdIdAt(r) == prdId) {
            MsgBox("This product is already selected!", vbInformation, "Validation message");
            return true;
        }
    return false;
}

void FrmOpStkWIP::CodeValidate(int row, std::string& text, bool& Cancel) {
    // Cleared before the lookup, so a failed or refused check cannot leave the product of an
    // earlier cell for CodeWrite to fill in.
    pending_.reset();
    Step([&] {
        const auto& c = Ctx();
        pending_ = os::ProductByCode(c.cnMst, c.intNewId, text);
        if (!pending_) {
            MsgBox("There is no product with this code!", vbInformation, "Validation message");
            Cancel = true;
            return;
        }
        if (Refused(pending_->id, row)) {
            pending_.reset();
            Cancel = true;
        }
    });
}

void FrmOpStkWIP::CodeWrite(int row, const std::string& text) {
    // Emptying the code removes the line. The trailing row only has its text cleared, because the
    // grid needs it for the next entry.
    if (kv::Trim(text).empty()) {
        Fg.SetTextMatrix(row, colCode, "");
        Fg.SetTextMatrix(row, colName, "");
        if (!Trailing(row)) RemoveLine(row);
        return;
    }
    // Without a pending product the line stays as it was, for instance after a lookup that ended
    // in a database error.
    if (pending_) FillLine(row, *pending_);
    pending_.reset();
}

// Works as CodeValidate does, but finds the product by its name; NameWrite then uses the pending
// product.
void FrmOpStkWIP::NameValidate(int row, std::string& text, bool& Cancel) {
    pending_.reset();
    Step([&] {
        const auto& c = Ctx();
        pending_ = os::ProductByName(c.cnMst, c.intNewId, text);
        if (!pending_) {
            MsgBox("The following product not found in master.\r\n" + text, vbInformation,
                   "Informative message");
            Cancel = true;
            return;
        }
        if (Refused(pending_->id, row)) {
            pending_.reset();
            Cancel = true;
        }
    });
}

void FrmOpStkWIP::NameWrite(int row, const std::string& text) {
    if (kv::Trim(text).empty()) {
        Fg.SetTextMatrix(row, colPrdId, "");
        Fg.SetTextMatrix(row, colCode, "");
        Fg.SetTextMatrix(row, colName, "");
        if (!Trailing(row)) RemoveLine(row);
        return;
    }
    // The find box lists the products by name, so it is rebuilt once the line has its new one.
    if (pending_) {
        FillLine(row, *pending_);
        FillSearchList();
    }
    pending_.reset();
}

// The product's defaults on the line: quantity 1 at today's general purchase rate.
void FrmOpStkWIP::FillLine(int row, const os::Product& p) {
    // colKey is not touched here, so a shown line keeps its key when its product is changed.
    const bool wasTrailing = Trailing(row);
    Fg.SetTextMatrix(row, colPrdId, std::to_string(p.id));
    Fg.SetTextMatrix(row, colCode, p.code);
    Fg.SetTextMatrix(row, colName, p.name);
    Fg.SetTextMatrix(row, colUnitId, std::to_string(p.unitId));
    Fg.SetTextMatrix(row, colUnit, p.unit);
    Fg.SetTextMatrix(row, colQty, "1");
    Fg.SetTextMatrix(row, colUnit2Id, std::to_string(p.unit2Id));
    Fg.SetTextMatrix(row, colUnit2, p.unit2);
    Fg.SetTextMatrix(row, colQty2, kv::NumberToText(1 * p.conv));
    double rate = 0;
    // The rate starts at 0 and stays there if the lookup fails; the line is still completed, with
    // amount 0.00.
    Step([&] { rate = GetPrtyRate(kv::Date::Today(), p.id, 0, kPurchaseRate); });
    Fg.SetTextMatrix(row, colRate, Money(rate));
    Fg.SetTextMatrix(row, colAmt, Money(1 * rate));
    // Filling the trailing row adds a new empty one below, which keeps the last row free for
    // entry. With the headings in row 0, a row's index is also its serial number. The totals
    // follow afterwards, since ShowTotals skips the last row and would miss this line before the
    // grid grew.
    if (wasTrailing) {
        Fg.SetRows(Fg.Rows() + 1);
        const int next = Fg.Rows() - 1;
        for (int c = 0; c < colCount; ++c) Fg.SetTextMatrix(next, c, "");
        Fg.SetTextMatrix(next, colSr, std::to_string(next));
    }
    ShowTotals();
}

// The line goes without a question; a shown row's key waits for the save's delete.
void FrmOpStkWIP::RemoveLine(int row) {
    Step([&] {
        // The key has to be read before the lines move up, as the next line's key then overwrites
        // it. A line typed since Show has no key and leaves nothing to delete.
        const long key = static_cast<long>(kv::Val(Fg.TextMatrix(row, colKey)));
        if (key > 0) removed_.push_back(key);
        for (int r = row; r < Fg.Rows() - 1; ++r)
            for (int c = 1; c < colCount; ++c) Fg.SetTextMatrix(r, c, Fg.TextMatrix(r + 1, c));
        Fg.SetRows(Fg.Rows() - 1);
        if (Fg.Row() >= Fg.Rows()) Fg.SetRow(Fg.Rows() - 1);
        ShowTotals();
    });
}

// ---- units ----

void FrmOpStkWIP::UnitValidate(std::string& text, bool& Cancel) {
    Step([&] {
        if (masters::FindUnit(Ctx().cnMst, text) > 0) return;
        MsgBox("The following Unit not found in master.\r\n" + text, vbInformation, "Informative message");
        Cancel = true;
    });
}

void FrmOpStkWIP::UnitWrite(int row, int col, const std::string& text) {
    const int idCol = col == colUnit ? colUnitId : colUnit2Id;
    if (kv::Trim(text).empty()) {
        Fg.SetTextMatrix(row, col, "");
        Fg.SetTextMatrix(row, idCol, "");
        return;
    }
    // The id is looked up before either cell changes, so a database error leaves the old unit name
    // and id together.
    Step([&] {
        const long unitId = masters::FindUnit(Ctx().cnMst, text);
        Fg.SetTextMatrix(row, col, text);
        Fg.SetTextMatrix(row, idCol, std::to_string(unitId));
    });
}

// ---- quantities, rate and amount ----

double FrmOpStkWIP::FactorOf(long prdId) {
    const auto p = os::ProductById(Ctx().cnMst, prdId);
    return p ? p->conv : 0;
}

void FrmOpStkWIP::QtyValidate(int row, std::string& text, bool& Cancel) {
    const double v = kv::Val(text);
    if (v == 0) {
        Cancel = true;
        return;
    }
    // Recalculates the dependent cells from the new quantity: 3 with factor 2.5 and rate 10 gives
    // a second quantity of 7.5 and an amount of 30.00.
    Step([&] {
        Fg.SetTextMatrix(row, colQty2, kv::NumberToText(v * FactorOf(PrdIdAt(row))));
        Fg.SetTextMatrix(row, colAmt, Money(v * kv::Val(Fg.TextMatrix(row, colRate))));
    });
    // ShowTotals reads the cells, not the editor, so the new quantity goes into its cell before
    // the sum.
    Fg.SetTextMatrix(row, colQty, text);
    ShowTotals();
}

void FrmOpStkWIP::Qty2Validate(int row, std::string& text, bool& Cancel) {
    const double v = kv::Val(text);
    if (v == 0) {
        Cancel = true;
        return;
    }
    // The second quantity may stand on its own. Unless the answer is Yes, the typed value is kept
    // and the first quantity and amount do not change.
    if (MsgBox("Do you want to reverse calculate the First Qty ?", vbYesNo + vbQuestion + vbDefaultButton2,
               "") != vbYes)
        return;
    Step([&] {
        const double factor = FactorOf(PrdIdAt(row));
        // Doubles do not fail on a division by zero: reported as the division error, and
        // both quantities stay as they were.
        if (factor == 0) {
            MsgBox("Validating 11 Division by zero", vbInformation, "Information Message");
            text = Fg.TextMatrix(row, colQty2);
            return;
        }
        // The quantity is cut to two decimals before it is multiplied, so the amount agrees with
        // the quantity shown. Second quantity 10 with factor 3 gives 3.33; at rate 6 the amount is
        // 19.98, not 20.00.
        const double qty = kv::Val(Money(v / factor));
        Fg.SetTextMatrix(row, colQty, Money(qty));
        Fg.SetTextMatrix(row, colAmt, Money(qty * kv::Val(Fg.TextMatrix(row, colRate))));
    });
    ShowTotals();
}

void FrmOpStkWIP::RateWrite(int row, const std::string& text) {
    const double v = kv::Val(text);
    if (!text.empty()) Fg.SetTextMatrix(row, colRate, Money(v));
    Fg.SetTextMatrix(row, colAmt, Money(v * kv::Val(Fg.TextMatrix(row, colQty))));
    ShowTotals();
}

// Works the rate back from the amount: 100 for quantity 3 gives rate 33.33. The amount stays as
// typed and is not recalculated from the shortened rate.
void FrmOpStkWIP::AmountWrite(int row, const std::string& text) {
    const double v = kv::Val(text);
    if (!text.empty()) Fg.SetTextMatrix(row, colAmt, Money(v));
    const double qty = kv::Val(Fg.TextMatrix(row, colQty));
    // A loaded line may hold quantity 0: its rate stays as it was.
    if (qty != 0) Fg.SetTextMatrix(row, colRate, Money(v / qty));
    ShowTotals();
}

// ---- totals and the find box ----

void FrmOpStkWIP::ShowTotals() {
    double qty = 0, amount = 0;
    // Ends before the trailing row, which is not yet a line.
    for (int r = 1; r < Fg.Rows() - 1; ++r) {
        qty += kv::Val(Fg.TextMatrix(r, colQty));
        amount += kv::Val(Fg.TextMatrix(r, colAmt));
    }
    lblTotQty.SetCaption(FormatDec(qty, 2));
    LblTotAmt.SetCaption(FormatDec(amount, 2));
}

void FrmOpStkWIP::FillSearchList() {
    CboSrchPrd.Clear();
    std::set<long> listed;
    for (int r = 1; r < Fg.Rows(); ++r) {
        const long prdId = PrdIdAt(r);
        // A product standing on several lines is listed once, under the name on its first line.
        if (prdId > 0 && listed.insert(prdId).second)
            AddComboItem(CboSrchPrd, Fg.TextMatrix(r, colName), prdId);
    }
    CmdSearch.SetEnabled(false);
}

void FrmOpStkWIP::CboSrchPrd_Validate(bool& Cancel) {
    const std::string typed = CboSrchPrd.Text();
    if (typed.empty()) {
        CmdSearch.SetEnabled(false);
        return;
    }
    const auto& c = Ctx();
    // The name is checked against the product master, not the grid, so a product without a line
    // here passes and the search then simply finds nothing.
    try {
        if (!os::ProductByName(c.cnMst, c.intNewId, typed)) {
            MsgBox("Product Name not found.", vbOKOnly, "message");
            Cancel = true;
        }
    } catch (const db::Error& e) {
        MsgBox("Validating " + std::to_string(e.number()) + " " + e.what(), vbInformation,
               "Information Message");
    }
}

// The next line below with the product, else the first from the top.
void FrmOpStkWIP::CmdSearch_Click() {
    const std::string want = kv::ToUpper(kv::Trim(CboSrchPrd.Text()));
    if (want.empty()) return;
    const int current = Fg.Row(), last = Fg.Rows() - 1;
    const auto matches = [&](int r) { return kv::ToUpper(kv::Trim(Fg.TextMatrix(r, colName))) == want; };
    // Row 0 holds the headings, so 0 can mean "not found". From row 3 of 5 the order is 4, 5, 1,
    // 2, 3; the current row comes last and is found again if it is the only match.
    int found = 0;
    for (int r = current + 1; r <= last && !found; ++r)
        if (matches(r)) found = r;
    for (int r = 1; r <= current && !found; ++r)
        if (matches(r)) found = r;
    if (!found) return;
    Fg.SetRow(found);
    Fg.SetFocus();
}
