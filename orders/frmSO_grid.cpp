// The sales order's line grid: the column table, the keys, the product, unit
// and tax editors, the row check, the footer and the education cess boxes.
#include "docs/DocContext.h"
#include "masters/Lookups.h"
#include "orders/frmSO.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "rules/Orders.h"
#include "rules/Rates.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using orders::CellResult;
using orders::LineCell;
using orders::OrderLine;

namespace {

std::optional<LineCell> CellOf(int col) {
    switch (col) {
        case OrderFrame::cQty:
            return LineCell::Qty;
        case OrderFrame::cRate:
            return LineCell::Rate;
        case OrderFrame::cAddRate:
            return LineCell::AddRate;
        case OrderFrame::cAddVal:
            return LineCell::AddVal;
        case OrderFrame::cAmount:
            return LineCell::Amount;
        case OrderFrame::cDiscRate:
            return LineCell::DiscRate;
        case OrderFrame::cDiscVal:
            return LineCell::DiscVal;
        case OrderFrame::cEDRate:
            return LineCell::EDRate;
        case OrderFrame::cEDVal:
            return LineCell::EDVal;
        case OrderFrame::cTaxRate:
            return LineCell::TaxRate;
        case OrderFrame::cTaxVal:
            return LineCell::TaxVal;
        default:
            return std::nullopt;
    }
}

std::string Dec(double v) { return FormatDec(v, 2); }

}  // namespace

void frmSO::SetGridColumns() {
    std::vector<GridColumn> cols = fg.Columns();
    for (int c = cQty; c <= cTaxVal; ++c) {
        if (!CellOf(c)) continue;
        cols[c].Validate = [this, c](int row, std::string& text, bool& Cancel) {
            NumberCell_Validate(c, row, text, Cancel);
        };
        cols[c].Write = [this, c](int row, const std::string& text) { NumberCell_Write(c, row, text); };
    }
    cols[cName].Validate = [this](int row, std::string& text, bool& Cancel) {
        Name_Validate(row, text, Cancel);
    };
    cols[cName].Write = [this](int row, const std::string& text) { Name_Write(row, text); };
    cols[cUnit].Validate = [this](int row, std::string& text, bool& Cancel) {
        Unit_Validate(row, text, Cancel);
    };
    cols[cUnit].Write = [this](int row, const std::string& text) { Unit_Write(row, text); };
    cols[cTaxType].Write = [this](int row, const std::string& text) { Tax_Write(row, text); };
    // The code is typed, or taken from the code list, which leaves the cursor on it.
    cols[cCode].Validate = [this](int row, std::string& text, bool& Cancel) {
        // A code from the list leaves the cursor on it; a typed one moves on.
        GridColumn& code = fg.Column(cCode);
        code.nextAfterEdit = code.combo ? cCode : -1;
        if (code.combo)
            CodeList_Validate(row, text, Cancel);
        else
            Code_Validate(row, text, Cancel);
    };
    cols[cCode].Write = [this](int row, const std::string& text) {
        if (fg.Column(cCode).combo)
            CodeList_Write(row, text);
        else
            Code_Write(row, text);
    };
    // Enter on the total goes to the code of the next row.
    cols[cTotal].next = cCode;
    cols[cTotal].nextRow = true;
    fg.SetColumns(std::move(cols), &txtGrid);
    fg.SetRows(2);
    fg.SetTextMatrix(1, cSr, "1");
    CboTax.SetStyle(vbComboDropdownList);

    WireLineGrid();

    const auto listOn = [this](ComboBox& box, int idCol) {
        box.GotFocus = [this, &box, idCol] {
            const long id = static_cast<long>(kv::Val(fg.TextMatrix(fg.Row(), idCol)));
            if (fg.Col() == (&box == &CboUnit ? cUnit : &box == &CboPrd ? cName : cCode)) {
                if (&box == &cmbPrdCode) {
                    SetComboValue(box, id, fg.TextMatrix(fg.Row(), cCode));
                } else if (id > 0) {
                    int found = -1;
                    for (int i = 0; i < box.ListCount() && found < 0; ++i)
                        if (box.ItemData(i) == id) found = i;
                    // The typed key stays the box's text.
                    if (found >= 0 && box.Text() == fg.TextMatrix(fg.Row(), &box == &CboUnit ? cUnit : cName))
                        box.SetListIndex(found);
                }
            }
            box.SetDroppedDown(true);
        };
    };
    listOn(CboPrd, cPrdId);
    listOn(cmbPrdCode, cPrdId);
    listOn(CboUnit, cUnitId);
    CboTax.GotFocus = [this] {
        if (CboTax.ListIndex() < 0 && CboTax.ListCount() > 0) CboTax.SetListIndex(0);
        CboTax.SetDroppedDown(true);
    };
    cmbPrdCode.Validate = [this](bool& Cancel) {
        // Left without Enter: the code list's product, as Enter takes it.
        if (committing_ || !cmbPrdCode.Visible()) return;
        std::string text = cmbPrdCode.Text();
        const int row = fg.Row();
        CodeList_Validate(row, text, Cancel);
        if (!Cancel) CodeList_Write(row, text);
        committing_ = false;
    };
    ChOpen.Click = [this] { ChOpen_Click(); };
    SetCessBoxes();
}

orders::LineRules frmSO::Rules() const {
    return {.addMethod = Settings().addMethod, .linked = LinkStatus() == "2"};
}

// ---- keys --------------------------------------------------------------------------------

void frmSO::Fg_KeyPress(int& KeyAscii) {
    try {
        if (!GridKeyGoesOn(KeyAscii, cAmount)) return;
        const int row = fg.Row(), col = fg.Col();
        const auto refuse = [&](const std::string& text, const char* title) {
            RefuseGridKey(KeyAscii, text, title);
        };
        if (col >= cEDVal && kv::Val(fg.TextMatrix(row, cEDRate)) == 0)
            return refuse("Excise Duty rate can not be zero.", "Message");
        if (col >= cTaxRate && kv::Trim(fg.TextMatrix(row, cTaxType)).empty())
            return refuse("Please select Tax Type", "Validation Message");
        if (KeyAscii == '\'') KeyAscii = 0;
        intCessMode = orders::kCessAny;
        blnEnterDone = false;
        committing_ = false;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(fg KeyPress) ", e);
    }
}

bool frmSO::ZQGridRowValid(int row) {
    try {
        if (row < 1 || row >= fg.Rows()) return true;
        if (const docs::Check refused = orders::CheckLine(LineAt(row), Settings().zeroDutyAllowed)) {
            MsgBox(refused->text, refused->icon, refused->title);
            return false;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridRowValid) ", e);
    }
    return true;
}

// ---- number cells ------------------------------------------------------------------------

void frmSO::NumberCell_Validate(int col, int row, std::string& text, bool& Cancel) {
    blnEnterDone = true;
    try {
        checked_ = LineAt(row);
        if (CellTaken(orders::EnterLineCell(checked_, *CellOf(col), kv::Val(text), Rules()))) return;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ValidCol_" +
                               std::to_string(col == cTaxRate  ? 14
                                              : col == cTaxVal ? 15
                                                               : col) +
                               ") ",
                           e);
    }
    Cancel = true;
}

void frmSO::NumberCell_Write(int col, int row, const std::string& text) {
    blnEnterDone = true;
    if (text.empty()) {
        // An emptied editor: the column's check on 0, the cell as it was.
        checked_ = LineAt(row);
        if (orders::EnterLineCell(checked_, *CellOf(col), 0, Rules(), false) != CellResult::Taken) return;
    }
    ShowLine(row, checked_);
    CalNet();
}

// ---- products ----------------------------------------------------------------------------

void frmSO::PlaceProductAt(int row, long prdId, bool codeFromMaster) {
    const auto& cnMst = docs::CurrentDocFiles().cnMst;
    const auto p = masters::ProductById(cnMst, prdId);
    OrderLine l = LineAt(row);
    l.prdId = prdId;
    if (codeFromMaster) l.prdCode = p ? p->code : "";
    l.unitId = p ? p->unitId : 0;
    l.unitName = p ? p->unitName : "";
    const double rate =
        GetPrtyRate(DTPOrder.Value(), prdId, static_cast<long>(kv::Val(TxtParty.Tag())), kSalesRate);
    orders::FillProduct(l, rate, ChOpen.Value() == vbChecked, TaxesOf(prdId));
    ShowLine(row, l);
    CalNet();
    // The cess follows the product of the first line.
    const long first = static_cast<long>(kv::Val(fg.TextMatrix(1, cPrdId)));
    const double cess = orders::Paise(GetPrdTax(first, Ctx().intNewId, DTPOrder.Value(),
                                                kv::Val(LblNetAmt.Caption()), orders::kCessTax, kTaxAsRate));
    TxtETRate.SetText(Dec(cess));
    dblETRate = cess;
    CalNet();
    const int last = fg.Rows() - 1;
    if (!kv::Trim(fg.TextMatrix(last, cPrdId)).empty()) {
        fg.SetRows(last + 2);
        fg.SetTextMatrix(last + 1, cSr, std::to_string(last + 1));
    }
}

void frmSO::CodeList_Validate(int, std::string& text, bool& Cancel) {
    if (kv::Trim(text).empty()) return;
    long id = 0;
    const int i = cmbPrdCode.ListIndex();
    if (i >= 0 && cmbPrdCode.List(i) == text) id = cmbPrdCode.ItemData(i);
    for (int k = 0; id <= 0 && k < cmbPrdCode.ListCount(); ++k)
        if (kv::IEquals(kv::Trim(cmbPrdCode.List(k)), kv::Trim(text))) id = cmbPrdCode.ItemData(k);
    if (id <= 0) {
        MsgBox("The following product not found in master.\n" + text, vbInformation, "Informative message");
        committing_ = false;
        Cancel = true;
        return;
    }
    foundId_ = id;
}

void frmSO::CodeList_Write(int row, const std::string& text) {
    committing_ = false;
    try {
        if (kv::Trim(text).empty()) {
            EmptiedProduct(row, {cPrdId, cCode});
            return;
        }
        const auto p = masters::ProductById(docs::CurrentDocFiles().cnMst, foundId_);
        fg.SetTextMatrix(row, cCode, text);
        fg.SetTextMatrix(row, cName, p ? p->name : "");
        PlaceProductAt(row, foundId_, false);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Product code) ", e);
    }
}

// ---- unit and tax ------------------------------------------------------------------------

void frmSO::Tax_Write(int row, const std::string& text) {
    blnEnterDone = true;
    try {
        if (text.empty()) return;
        OrderLine l = LineAt(row);
        orders::SetTaxType(l, text, TaxesOf(l.prdId));
        ShowLine(row, l);
        CalNet();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboTax KeyPress) ", e);
    }
}

// ---- open quantity, the footer and the cess -------------------------------------------------

void frmSO::ChOpen_Click() {
    if (!docs::Entering(CurrentState())) return;
    try {
        intCessMode = orders::kCessAny;
        std::vector<OrderLine> lines = GridLines();
        orders::SetOpenQuantity(lines, ChOpen.Value() == vbChecked, Settings().addMethod);
        for (std::size_t i = 0; i < lines.size(); ++i) ShowLine(static_cast<int>(i) + 1, lines[i]);
        CalNet();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ChOpen Click) ", e);
    }
}

void frmSO::CalNet() {
    try {
        // Every row, the entry row too: a product may stand on it before its new row is added.
        std::vector<OrderLine> lines;
        for (int r = 1; r < fg.Rows(); ++r) lines.push_back(LineAt(r));
        const orders::OrderFooter f =
            orders::CalNet(lines, intCessMode, kv::Val(TxtETRate.Text()), kv::Val(TxtETVal.Text()));
        lblTotQty.SetCaption(kv::NumberToText(f.qty));
        lblTotAmt.SetCaption(Dec(f.amount));
        lblTotDisc.SetCaption(Dec(f.disc));
        lblTotED.SetCaption(Dec(f.ed));
        lblTotStax.SetCaption(Dec(f.stax));
        LblNetAmt.SetCaption(Dec(f.total));
        if (f.etValSet) {
            dblETVal = f.etVal;
            TxtETVal.SetText(Dec(f.etVal));
        }
        if (f.etRateSet) {
            dblETRate = f.etRate;
            TxtETRate.SetText(Dec(f.etRate));
        }
        LblNetAmt1.SetCaption(Dec(f.net));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CalNet) ", e);
    }
}
