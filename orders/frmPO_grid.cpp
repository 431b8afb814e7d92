// The purchase order's line grid: the column table, the keys, the product,
// unit, duty-kind and tax editors, the row check and the footer.
#include "docs/DocContext.h"
#include "masters/Lookups.h"
#include "orders/frmPO.h"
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
using orders::OrderLine;
using orders::PoCell;

namespace {

std::optional<PoCell> PoCellOf(int col) {
    switch (col) {
        case OrderFrame::cQty:
            return PoCell::Qty;
        case frmPO::pRate:
            return PoCell::Rate;
        case frmPO::pAmount:
            return PoCell::Amount;
        case frmPO::pDiscRate:
            return PoCell::DiscRate;
        case frmPO::pDiscVal:
            return PoCell::DiscVal;
        case frmPO::pPackRate:
            return PoCell::PackRate;
        case frmPO::pPackVal:
            return PoCell::PackVal;
        case frmPO::pEDRate:
            return PoCell::EDRate;
        case frmPO::pEDVal:
            return PoCell::EDVal;
        case frmPO::pECRate:
            return PoCell::ECRate;
        case frmPO::pECVal:
            return PoCell::ECVal;
        case frmPO::pHECRate:
            return PoCell::HECRate;
        case frmPO::pHECVal:
            return PoCell::HECVal;
        case frmPO::pTaxRate:
            return PoCell::TaxRate;
        case frmPO::pTaxVal:
            return PoCell::TaxVal;
        default:
            return std::nullopt;
    }
}

// The error code of a column's check.
std::string PoCheckCode(int col) {
    switch (col) {
        case frmPO::pPackRate:
            return "(ValidCol_gPackChrg) ";
        case frmPO::pPackVal:
            return "(ValidCol_gPackChrgVal) ";
        case frmPO::pEDRate:
            return "(ValidCol_9) ";
        case frmPO::pEDVal:
            return "(ValidCol_10) ";
        case frmPO::pECRate:
            return "(ValidCol_gECRate) ";
        case frmPO::pECVal:
            return "(ValidCol_gECVal) ";
        case frmPO::pHECRate:
            return "(ValidCol_gHECRate) ";
        case frmPO::pHECVal:
            return "(ValidCol_gHECVal) ";
        case frmPO::pTaxRate:
            return "(ValidCol_12) ";
        case frmPO::pTaxVal:
            return "(ValidCol_13) ";
        default:
            return "(ValidCol_" + std::to_string(col) + ") ";
    }
}

std::string PoDec(double v) { return FormatDec(v, 2); }

}  // namespace

void frmPO::SetGridColumns() {
    std::vector<GridColumn> cols = fg.Columns();
    for (int c = cQty; c <= pTaxVal; ++c) {
        if (!PoCellOf(c)) continue;
        cols[c].Validate = [this, c](int row, std::string& text, bool& Cancel) {
            NumberCell_Validate(c, row, text, Cancel);
        };
        cols[c].Write = [this, c](int row, const std::string& text) { NumberCell_Write(c, row, text); };
    }
    cols[cCode].Validate = [this](int row, std::string& text, bool& Cancel) {
        Code_Validate(row, text, Cancel);
    };
    cols[cCode].Write = [this](int row, const std::string& text) { Code_Write(row, text); };
    cols[cName].Validate = [this](int row, std::string& text, bool& Cancel) {
        Name_Validate(row, text, Cancel);
    };
    cols[cName].Write = [this](int row, const std::string& text) { Name_Write(row, text); };
    cols[cUnit].Validate = [this](int row, std::string& text, bool& Cancel) {
        Unit_Validate(row, text, Cancel);
    };
    cols[cUnit].Write = [this](int row, const std::string& text) { Unit_Write(row, text); };
    cols[pTaxType].Write = [this](int row, const std::string& text) { Tax_Write(row, text); };
    cols[pDutyKind].editor = CellEditor::Combo;
    cols[pDutyKind].combo = &CmbEDST;
    cols[pDutyKind].Write = [this](int row, const std::string& text) { DutyKind_Write(row, text); };
    // Enter on the remark goes to the code of the next row.
    cols[pRemark].next = cCode;
    cols[pRemark].nextRow = true;
    cols[pRemark].nextRowAfterEdit = true;
    fg.SetColumns(std::move(cols), &txtGrid);
    fg.SetRows(2);
    fg.SetTextMatrix(1, cSr, "1");
    CboTax.SetStyle(vbComboDropdownList);
    CmbEDST.SetStyle(vbComboDropdownList);
    CmbEDST.SetVisible(false);
    CmbEDST.SetTag("NOENTER");

    WireLineGrid();

    const auto listOn = [this](ComboBox& box, int col, int idCol) {
        box.GotFocus = [this, &box, col, idCol] {
            const long id = static_cast<long>(kv::Val(fg.TextMatrix(fg.Row(), idCol)));
            if (fg.Col() == col && id > 0) {
                for (int i = 0; i < box.ListCount(); ++i)
                    // The typed key stays the box's text.
                    if (box.ItemData(i) == id && box.Text() == fg.TextMatrix(fg.Row(), col)) {
                        box.SetListIndex(i);
                        break;
                    }
            }
            box.SetDroppedDown(true);
        };
    };
    listOn(CboPrd, cName, pPrdId);
    listOn(CboUnit, cUnit, pUnitId);
    for (ComboBox* c : {&CboTax, &CmbEDST}) c->GotFocus = [c] { c->SetDroppedDown(true); };
    ChOpen.Click = [this] { ChOpen_Click(); };
    SetCessBoxes();
}

orders::PoRules frmPO::Rules() const { return {.exManual = exManual_, .linked = LinkStatus() == "2"}; }

// ---- keys --------------------------------------------------------------------------------

void frmPO::Fg_KeyPress(int& KeyAscii) {
    try {
        if (!GridKeyGoesOn(KeyAscii, pAmount)) return;
        const int row = fg.Row(), col = fg.Col();
        const auto refuse = [&](const std::string& text, const char* title) {
            RefuseGridKey(KeyAscii, text, title);
        };
        if (col >= pTaxRate && kv::Trim(fg.TextMatrix(row, pTaxType)).empty())
            return refuse("Please select Tax Type", "Validation Message");
        if (KeyAscii == '\'') KeyAscii = 0;
        intCessMode = orders::kCessAny;
        // An open line's amounts follow from nothing typed.
        if (kv::ToUpper(kv::Trim(fg.TextMatrix(row, cQty))) == "OPEN" &&
            (col == pAmount || col == pDiscVal || col == pEDVal || col == pECVal || col == pTaxVal)) {
            KeyAscii = 0;
            return;
        }
        blnEnterDone = false;
        committing_ = false;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Fg Keypress) ", e);
    }
}

bool frmPO::ZQGridRowValid(int row) {
    try {
        if (row < 1 || row >= fg.Rows()) return true;
        if (const docs::Check refused = orders::CheckPoLine(LineAt(row))) {
            MsgBox(refused->text, refused->icon, refused->title);
            return false;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ZQGridRowValid) ", e);
    }
    return true;
}

// ---- number cells ------------------------------------------------------------------------

void frmPO::NumberCell_Validate(int col, int row, std::string& text, bool& Cancel) {
    blnEnterDone = true;
    try {
        checked_ = LineAt(row);
        if (CellTaken(orders::EnterPoCell(checked_, *PoCellOf(col), kv::Val(text), Rules()))) return;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(PoCheckCode(col), e);
    }
    Cancel = true;
}

void frmPO::NumberCell_Write(int col, int row, const std::string& text) {
    blnEnterDone = true;
    if (text.empty()) {
        // An emptied editor: the column's check on 0, the cell as it was.
        checked_ = LineAt(row);
        if (orders::EnterPoCell(checked_, *PoCellOf(col), 0, Rules(), false) != CellResult::Taken) return;
    }
    ShowLine(row, checked_);
    CalNet();
}

// ---- products ----------------------------------------------------------------------------

void frmPO::PlaceProductAt(int row, long prdId, bool byName) {
    const auto p = masters::ProductById(docs::CurrentDocFiles().cnMst, prdId);
    OrderLine l = LineAt(row);
    l.prdId = prdId;
    if (byName) l.prdCode = p ? p->code : "";
    l.unitId = p ? p->unitId : 0;
    l.unitName = p ? p->unitName : "";
    const double rate =
        GetPrtyRate(DTPOrder.Value(), prdId, static_cast<long>(kv::Val(TxtParty.Tag())), kPurchaseRate);
    const bool open = ChOpen.Value() == vbChecked;
    if (byName)
        orders::PlacePoProductByName(l, rate, open, TaxesOf(prdId), Rules());
    else
        orders::PlacePoProductByCode(l, rate, open, TaxesOf(prdId), Rules());
    ShowLine(row, l);
    const int last = fg.Rows() - 1;
    if (!kv::Trim(fg.TextMatrix(last, pPrdId)).empty()) {
        fg.SetRows(last + 2);
        fg.SetTextMatrix(last + 1, cSr, std::to_string(last + 1));
    }
    CalNet();
    // The education tax follows the product of the first line.
    const long first = static_cast<long>(kv::Val(fg.TextMatrix(1, pPrdId)));
    const double cess = orders::Paise(GetPrdTax(first, Ctx().intNewId, DTPOrder.Value(),
                                                kv::Val(LblNetAmt.Caption()), orders::kCessTax, kTaxAsRate));
    TxtETRate.SetText(PoDec(cess));
    dblETRate = cess;
    CalNet();
}

// ---- unit, duty kind and tax -------------------------------------------------------------

void frmPO::DutyKind_Write(int row, const std::string& text) {
    blnEnterDone = true;
    try {
        OrderLine l = LineAt(row);
        orders::SetDutyKind(l, text);
        fg.SetTextMatrix(row, pDutyKind, l.dutyKind);
        fg.SetTextMatrix(row, pDutyFlag, l.dutyFlag);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmbEDST KeyPress) ", e);
    }
}

void frmPO::Tax_Write(int row, const std::string& text) {
    blnEnterDone = true;
    try {
        if (text.empty()) return;
        OrderLine l = LineAt(row);
        orders::SetPoTaxType(l, text, TaxesOf(l.prdId));
        ShowLine(row, l);
        CalNet();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboTax KeyPress) ", e);
    }
}

// ---- open quantity and the footer ----------------------------------------------------------

void frmPO::ChOpen_Click() {
    if (!docs::Entering(CurrentState())) return;
    try {
        intCessMode = orders::kCessAny;
        std::vector<OrderLine> lines = GridLines();
        orders::SetPoOpenQuantity(lines, ChOpen.Value() == vbChecked, Rules());
        for (std::size_t i = 0; i < lines.size(); ++i) ShowLine(static_cast<int>(i) + 1, lines[i]);
        CalNet();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ChOpen Click) ", e);
    }
}

void frmPO::CalNet() {
    try {
        std::vector<OrderLine> lines;
        for (int r = 1; r < fg.Rows() - 1; ++r) lines.push_back(LineAt(r));
        const orders::PoFooter f =
            orders::PoCalNet(lines, intCessMode, kv::Val(TxtETRate.Text()), kv::Val(TxtETVal.Text()));
        lblTotQty.SetCaption(kv::NumberToText(f.qty));
        lblTotAmt.SetCaption(PoDec(f.amount));
        lblTotDisc.SetCaption(PoDec(f.disc));
        lblTotED.SetCaption(PoDec(f.ed));
        lblTotStax.SetCaption(PoDec(f.stax));
        lblECess.SetCaption(kv::NumberToText(f.ec));
        lblHECess.SetCaption(kv::NumberToText(f.hec));
        lblPack.SetCaption(kv::NumberToText(f.pack));
        if (f.etValSet) {
            dblETVal = f.etVal;
            TxtETVal.SetText(PoDec(f.etVal));
        }
        if (f.etRateSet) {
            dblETRate = f.etRate;
            TxtETRate.SetText(PoDec(f.etRate));
        }
        LblNetAmt.SetCaption(PoDec(f.net));
        LblNetAmt1.SetCaption(PoDec(f.net));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CalNet) ", e);
    }
}
