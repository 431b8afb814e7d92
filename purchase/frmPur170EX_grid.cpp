// The line grid of the purchase invoice: its column table on the platform's
// cell editors, the key rules, the product and list entry and the row check.
// The arithmetic of a committed cell is purchase/PurInvoice's.
#include <exception>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "purchase/frmPur170EX.h"
#include "rules/AddProduct.h"
#include "rules/Rates.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using namespace purchase;
using namespace purchase::col;

namespace {

constexpr const char* kValidation = "Validation Message";

// The columns a new duty rate writes on a line.
const std::vector<int> kDutyRateWrites{kExRate, kDuty, kExPerUnit, kECessVal, kHECessVal, kTaxVal, kAmount};

// A blank id cell reads as 0, which the code here takes as a row without a product, such as the
// entry row at the bottom.
long RowProduct(const FlexGrid& g, int row) { return static_cast<long>(kv::Val(g.TextMatrix(row, kPrdId))); }

}  // namespace

void frmPur170EX::SetGridColumns() {
    std::vector<GridColumn> cols = CellColumns(kCount);
    for (int c = 1; c < kCount; ++c) {
        GridColumn& g = cols[static_cast<std::size_t>(c)];
        if (c == kPrdCode || c == kRemark) {
            g.editor = CellEditor::Text;
        } else if (c == kPrdName || c == kPack || c == kUnit || c == kTaxType || c == kStExc) {
            g.editor = CellEditor::Combo;
            g.combo = c == kPrdName ? &CboPrd
                      : c == kPack  ? &CboPack
                      : c == kUnit  ? &CboUnit
                      : c == kStExc ? &CmbStExc
                                    : &cmbPrdTax;
        } else if (c == kAmount || c >= kPrdId) {
            // The amount and the columns from kPrdId on are filled by code, so they get no editor.
            // A new column that the user should type in has to stand before kPrdId or be tested
            // above.
            g.locked = true;
        } else {
            g.editor = CellEditor::Text;
            g.keys = CellKeys::Number;
        }
    }
    // A typed remark goes to the code of the same row.
    cols[kRemark].next = kPrdCode;
    Fg.SetColumns(std::move(cols), &txtGrid);
    SetGridEvents();
    SetListEditors({&CboPrd, &CboPack, &CboUnit, &cmbPrdTax, &CmbStExc}, {&cmbPrdTax, &CmbStExc});
    txtDutyRate.KeyPress = [](int& KeyAscii) {
        const bool taken =
            (KeyAscii >= 46 && KeyAscii <= 57) || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
        if (!taken) KeyAscii = 0;
    };
    txtDutyRate.GotFocus = [this] { SelectAllText(txtDutyRate); };
    txtDutyRate.Change = [this] { txtDutyRate_Change(); };
    txtDutyRate.Validate = [this](bool&) {
        CalcFooter();
        txtDutyRate.SetText(FormatDec(kv::Val(txtDutyRate.Text()), 0));
    };
}

// ---- lines --------------------------------------------------------------------------

PurLine frmPur170EX::LineAt(int row) const { return PurLineColumns().Read(Fg, row); }

void frmPur170EX::PutLine(int row, const PurLine& line) {
    // The line number too: a line drawn from a link carries its own.
    PurLineColumns().Show(Fg, row, line);
}

void frmPur170EX::PutLine(int row, const PurLine& line, const std::vector<int>& written) {
    PurLineColumns().Update(Fg, row, line, written);
}

std::vector<PurLine> frmPur170EX::Lines() const {
    std::vector<PurLine> lines;
    // Row 0 holds the headings. The entry row at the bottom is included and comes through as a
    // line without a product.
    for (int r = 1; r < Fg.Rows(); ++r) lines.push_back(LineAt(r));
    return lines;
}

// The footer rates and the duty rate are looked up for the product in row 1, whichever row is
// being edited.
long frmPur170EX::FirstLineProduct() const { return RowProduct(Fg, 1); }

LineRules frmPur170EX::Rules() const { return {.supplier = intPartyMType == 3, .linked = strDocStts == "2"}; }

// ---- keys -------------------------------------------------------------------------

void frmPur170EX::Fg_KeyPress(int& KeyAscii) {
    const int row = Fg.Row(), col = Fg.Col();
    // A null text refuses the key without a message; otherwise the message comes first and the
    // focus then returns to the grid.
    const auto refuse = [&](const char* text, int icon, const char* title) {
        if (text) MsgBox(text, icon, title);
        KeyAscii = 0;
        Fg.SetFocus();
    };
    if (settings_.linkOnly == 2 && strDocStts != "2")
        return refuse(
            "As per BOM settings this document should be made from link only. Please click button 'Load from "
            "link'",
            vbInformation, "Control message");
    if (docState == State::Viewing) {
        KeyAscii = 0;
        return;
    }
    // Enter is handled before the checks below, so moving through the grid is not stopped by a
    // missing product, quantity or rate.
    if (EnterInGrid(KeyAscii)) return;
    // Linked lines keep their product and amount, and their rate opens only after the password is
    // accepted.
    if (blnLinkedLines) {
        if (col == kPrdCode || col == kPrdName || col == kAmount) {
            KeyAscii = 0;
            return;
        }
        if (col == kRate && !AskEditDelPassword(Ctx().intUserId)) {
            KeyAscii = 0;
            return;
        }
    }
    if (arrColKind[static_cast<std::size_t>(col)] == 3) {
        KeyAscii = 0;
        return;
    }
    if ((col == kPrdCode || col == kPrdName) && kv::Val(TxtGRNNo.Tag()) > 0) {
        KeyAscii = 0;
        return;
    }
    // These checks lean on the order of the columns and run from the product onwards. A row with a
    // product and quantity 5 but rate 0 passes the first two and is stopped at kDiscRate by the
    // rate check.
    if (col >= kNos && RowProduct(Fg, row) == 0)
        return refuse("Please select the product first.", vbInformation, "Validation message");
    if (col >= kUnit && kv::Val(Fg.TextMatrix(row, kQty)) == 0)
        return refuse("Quantity can not be zero.", vbExclamation, kValidation);
    if (col == kRemark && kv::Val(Fg.TextMatrix(row, kAmount)) == 0)
        return refuse("Amount can not be zero.", vbExclamation, kValidation);
    if (col >= kDiscRate && kv::Val(Fg.TextMatrix(row, kRate)) <= 0)
        return refuse("Rate can not be zero.", vbExclamation, kValidation);
    if (KeyAscii == '\'') KeyAscii = 0;
    // The edit now comes from the grid. No footer box has the code -1, so the next calculation
    // treats none of them as the one just typed in.
    footer_.lastEdit = -1;
}

// ---- leaving cells and rows ---------------------------------------------------------

bool frmPur170EX::CheckLineAmount(int row) {
    if (row < 1 || row >= Fg.Rows()) return true;
    // A row without a product passes, so the user can leave the blank entry row; a row with one
    // needs an amount above zero.
    if (RowProduct(Fg, row) != 0 && kv::Val(Fg.TextMatrix(row, kAmount)) <= 0) {
        MsgBox("Amount should not be less than or zero.", vbInformation, "Validation message");
        return false;
    }
    return true;
}

void frmPur170EX::Fg_Validate(bool& Cancel) {
    if (!CheckLineAmount(Fg.Row())) Cancel = true;
}

// ---- committing a cell ----------------------------------------------------------------

void frmPur170EX::ChkGridCell(int col, int row, std::string& text, bool& Cancel) {
    // Judges a typed cell before WriteGridCell stores it; Cancel refuses the text. Code and name
    // are the exception: SetProduct already fills the row during this check.
    auto& ctx = Ctx();
    try {
        switch (col) {
            case kPrdCode: {
                const auto p = masters::FindProductByCode(ctx.cnMst, ctx.intNewId, text);
                if (!p) {
                    MsgBox("There is no product with this code!", vbInformation, "Validation message");
                    Cancel = true;
                    return;
                }
                Cancel = !SetProduct(row, *p, false);
                return;
            }
            case kPrdName: {
                long prd = 0;
                const int picked = CboPrd.ListIndex();
                // The selection counts only if its text is what the cell holds; text typed over an
                // older selection goes to the name search below.
                if (picked >= 0 && CboPrd.List(picked) == text) prd = CboPrd.ItemData(picked);
                bool added = false;
                if (prd <= 0) {
                    // The list is searched without regard to case or outer blanks before
                    // FindOrAddPrd is asked, so " bolt " finds a listed "Bolt" and creates no
                    // second product.
                    const long before = [&] {
                        for (int i = 0; i < CboPrd.ListCount(); ++i)
                            if (kv::ToUpper(kv::Trim(CboPrd.List(i))) == kv::ToUpper(kv::Trim(text)))
                                return CboPrd.ItemData(i);
                        return 0L;
                    }();
                    prd = before > 0 ? before : static_cast<long>(FindOrAddPrd(text, ctx.cnMst));
                    added = before <= 0 && prd > 0;
                }
                const auto p = prd > 0 ? masters::ProductById(ctx.cnMst, prd) : std::nullopt;
                if (!p) {
                    Cancel = true;
                    return;
                }
                Cancel = !SetProduct(row, *p, true);
                // Must follow SetProduct, which reads the product name from CboPrd's text;
                // refilling clears that combo.
                if (added) FillPrdList();
                return;
            }
            case kPack:
                if (masters::FindPack(ctx.cnMst, text) <= 0) {
                    MsgBox("Packing Method does not found in Packing Master", vbInformation, kValidation);
                    Cancel = true;
                }
                return;
            case kUnit:
                if (masters::FindUnit(ctx.cnMst, text) <= 0) {
                    MsgBox("The following Unit not found in master.\r\n" + text, vbInformation,
                           "Informative message");
                    Cancel = true;
                }
                return;
            case kTaxType:
            case kStExc:
                // No check is needed, as WriteGridCell takes the value from the combo's selected
                // entry and not from the typed text.
                return;
            default: {
                // A trial run on a copy: CommitCell changes this line but the grid stays as it
                // was. WriteGridCell repeats the commit and stores the result.
                PurLine line = LineAt(row);
                const Commit r = CommitCell(line, col, text, Rules());
                if (r == Commit::OverPending)
                    MsgBox("Quantity can not more than balance quantity.", vbInformation, kValidation);
                Cancel = r != Commit::Taken;
                return;
            }
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying body) ", e);
        // A failed lookup counts as a refusal, so the cell is not stored on an unknown result.
        Cancel = true;
    }
}

void frmPur170EX::WriteGridCell(int col, int row, const std::string& text) {
    auto& ctx = Ctx();
    if (col == kPrdCode || col == kPrdName) {
        if (!text.empty()) {
            if (col == kPrdCode) Fg.SetTextMatrix(row, kPrdCode, text);
            // ChkGridCell has already called SetProduct; only the code as typed is put back over
            // the one from the master.
            return;  // the product and its defaults are in
        }
        Fg.SetTextMatrix(row, kPrdCode, "");
        Fg.SetTextMatrix(row, kPrdName, "");
        Fg.SetTextMatrix(row, kPrdId, "");
        // Emptying the code or name drops the whole line, except in the last row, which stays as
        // the entry row. With four rows, clearing row 2 removes it while clearing row 3 only
        // blanks its product cells.
        if (row < Fg.Rows() - 1) RemoveLines(row, Fg.Rows() - 2, Fg.Cols() - 1);
        return;
    }
    if (col == kPack || col == kUnit) {
        // The id is looked up again from the text, so name and id are stored together; an emptied
        // cell gets an empty id.
        const long id = text.empty()   ? 0
                        : col == kPack ? masters::FindPack(ctx.cnMst, text)
                                       : masters::FindUnit(ctx.cnMst, text);
        Fg.SetTextMatrix(row, col, text);
        Fg.SetTextMatrix(row, col == kPack ? kPackId : kUnitId, id > 0 ? std::to_string(id) : "");
        return;
    }
    if (col == kTaxType) {
        const int i = cmbPrdTax.ListIndex();
        Fg.SetTextMatrix(row, kTaxType, i >= 0 ? cmbPrdTax.List(i) : "");
        Fg.SetTextMatrix(row, kTaxTypeId, i >= 0 ? std::to_string(cmbPrdTax.ItemData(i)) : "0");
        return;
    }
    if (col == kStExc) {
        const int i = CmbStExc.ListIndex();
        Fg.SetTextMatrix(row, kStExc, i >= 0 ? CmbStExc.List(i) : "");
        return;
    }
    PurLine line = LineAt(row);
    if (CommitCell(line, col, text, Rules()) != Commit::Taken) return;
    // CommitWrites names the columns this commit sets. Other figures whose value is unchanged keep
    // their text, so their formatting is not disturbed.
    PutLine(row, line, CommitWrites(col, Rules()));
    footer_.lastEdit = -1;
    CalcFooter();
}

// ---- products -----------------------------------------------------------------------

bool frmPur170EX::SetProduct(int row, const masters::ProductRef& p, bool byName) {
    PurLine line = LineAt(row);
    line.prdId = p.id;
    // By name, the line keeps the wording in the combo, which may differ from the master's name.
    line.prdName = byName ? CboPrd.Text() : p.name;
    line.prdCode = p.code;
    line.unitId = p.unitId;
    line.unit = p.unitName;
    std::vector<int> written{kPrdId, kPrdName, kPrdCode, kUnitId, kUnit};
    if (byName) {
        const auto at = [&](std::size_t i) {
            // Reads one character of ext1 as a digit, and 0 if the string is too short. With
            // "0023", at(2) gives 2 quantity decimals and at(3) gives 3 rate decimals.
            return p.ext1.size() > i ? static_cast<int>(kv::Val(std::string(1, p.ext1[i]))) : 0;
        };
        line.qtyDec = at(2);
        line.rateDec = at(3);
        written.insert(written.end(), {kQtyDec, kRateDec, kQty});
    }
    line.qty = 1;
    PutLine(row, line, written);
    // A product by code takes its quantity as the text "1".
    if (!byName) Fg.SetTextMatrix(row, kQty, "1");
    ProductDefaults(row, byName);
    const int last = Fg.Rows() - 1;
    // Keeps one blank entry row below the lines. If row 3 of four takes a product, last is 3, the
    // grid grows to five rows and the new row 4 is numbered "4".
    if (RowProduct(Fg, last) != 0) {
        Fg.SetRows(last + 2);
        Fg.SetTextMatrix(last + 1, kSr, std::to_string(row + 1));
    }
    return true;
}

void frmPur170EX::ProductDefaults(int row, bool byName) {
    auto& ctx = Ctx();
    const kv::Date date = dtpDate.Value();
    const long prd = RowProduct(Fg, row);
    // The lookup clears the party it is given when the party has no rate of its own.
    std::int64_t party = static_cast<std::int64_t>(kv::Val(TxtParty.Tag()));
    const double rate = GetPrtyRateM(date, prd, party, kPurchaseRate);
    PurLine line = LineAt(row);
    line.rate = RoundDec(rate, byName ? line.rateDec : 0);
    // SetProduct has just set the quantity to 1, so the amount and the assessable value start out
    // equal to the rate.
    line.amount = RoundDec(line.rate, 0);
    line.assVal = line.amount;
    PutLine(row, line, {kRate, kAmount, kAssVal});

    const long first = FirstLineProduct();
    footer_.lastEdit = -1;
    // Setting this text can run txtDutyRate_Change, which rewrites the lines above the last row. A
    // product entered in the last row is not reached, because SetProduct adds the next entry row
    // only afterwards; hence the rate is applied to this row separately below.
    txtDutyRate.SetText(
        FormatDec(GetPrdTax(first, ctx.intNewId, date, line.amount, 1, kTaxAsRate, ShowNotice), 0));
    line = LineAt(row);
    ApplyDutyRate(line, kv::Val(txtDutyRate.Text()));
    PutLine(row, line, kDutyRateWrites);
    CalcFooter();

    // Records the new rate in last by hand, since with lastEdit at -1 the box's Change handler
    // ignores the text.
    const auto setRate = [&](TextBox& b, int code, double amount, int taxKind) {
        b.SetText(
            FormatDec(GetPrdTax(first, ctx.intNewId, date, amount, taxKind, kTaxAsRate, ShowNotice), 0));
        footer_.last[static_cast<std::size_t>(code)] = kv::Val(b.Text());
    };
    // The order from here matters, as each lookup takes an amount from the captions or boxes. The
    // ET rate needs the excise value, the recalculation then gives the second subtotal for TOT and
    // the chosen tax, and the tax value after one more is the base for the surcharge.
    setRate(TxtETRate, box::kETRate, kv::Val(lblExcVal.Caption()), 7);
    CalcFooter();
    setRate(txtTOTRate, box::kTotRate, kv::Val(lblSubTot2.Caption()), 6);
    double base = 0;
    if (optSTax.Value()) {
        setRate(TxtSTaxRate, box::kVatRate, kv::Val(lblSubTot2.Caption()), 2);
        CalcFooter();
        base = kv::Val(TxtSTaxVal.Text());
    } else {
        setRate(TxtAORate, box::kCstRate, kv::Val(lblSubTot2.Caption()), 3);
        CalcFooter();
        base = kv::Val(TxtAOVal.Text());
    }
    setRate(txtSurRate, box::kSurRate, base, 5);
    CalcFooter();
}

void frmPur170EX::FillPrdList() {
    auto& ctx = Ctx();
    try {
        // Cleared before the read, so a failing query leaves the list empty or partly filled; the
        // error is shown and not passed on.
        CboPrd.Clear();
        for (const masters::ProductRef& p : masters::Products(ctx.cnMst, ctx.intNewId))
            AddComboItem(CboPrd, p.name, p.id);
    } catch (const std::exception& e) {
        MsgBox(std::string(e.what()) + "(Populating products) ", vbInformation, "Information message");
    }
}

void frmPur170EX::txtDutyRate_Change() {
    if (kv::Val(LblGross.Caption()) == 0) return;
    const double rate = kv::Val(txtDutyRate.Text());
    // Stops one short of the last row, the entry row: with five rows the rate goes to rows 1 to 3.
    // The footer is calculated once after the loop, when all those lines carry the new rate.
    for (int r = 1; r <= Fg.Rows() - 2; ++r) {
        PurLine line = LineAt(r);
        ApplyDutyRate(line, rate);
        PutLine(r, line, kDutyRateWrites);
    }
    footer_.lastEdit = -1;
    CalcFooter();
}
