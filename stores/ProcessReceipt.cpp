/*
 * Applies the quantity, rate and bill-of-material rules of receipts for processing and back from
 * processing to a receipt in memory. The Put functions first run the shared quantity check for the
 * column, then derive what follows from it: the rejected quantity, and the return product's or the
 * converted quantity. TakeBom turns a bill's inputs into lines, and RescaleToOutput later
 * recalculates those lines from the bill quantities TakeBom stored. The database is read for
 * bills, products and units, and never written.
 */
#include "stores/ProcessReceipt.h"

#include <cmath>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "rules/Boms.h"
#include "rules/rows/DocumentRows.h"

namespace stores {

namespace {

std::string UnitName(const db::Connection& cnMst, long unitId) {
    return db::QueryText(cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {unitId});
}

// Accepted times output over input: 10 accepted at 1 output per 3 inputs gives 3.3333 with
// fourDecimals, else the unrounded quotient. Without a usable ratio the quantity stays as it was,
// which also avoids dividing by zero.
void ApplyRatio(ReceiptLine& l, const std::optional<ReturnRatio>& ratio, bool fourDecimals) {
    if (!ratio || !ratio->Known()) return;
    const double q = l.accQty * ratio->opQty / ratio->ipQty;
    l.qtyPrd2 = fourDecimals ? AtDecimals(q, 4) : q;
}

// Has to run after the quantity check, which may itself change received or accepted.
void Rejected(ReceiptLine& l) { l.rejQty = AtDecimals(l.recQty - l.accQty, l.decimals); }

// The 0 passed for rejected and accepted is the second-unit factor; receipts back from processing
// convert separately in RecalcConverted.
document::Check PutQty(ReceiptLine& l, QtyCol col, double qty, bool fromLinks) {
    switch (col) {
        case QtyCol::Challan:
            return PutChallanQty(l, qty, fromLinks);
        case QtyCol::Received:
            return PutReceivedQty(l, qty);
        case QtyCol::Rejected:
            return PutRejectedQty(l, qty, 0);
        case QtyCol::Accepted:
            return PutAcceptedQty(l, qty, 0);
    }
    return std::nullopt;
}

}  // namespace

// Takes the first input row of the bill that names the product. If none does, ipQty stays 0 and
// Known() is false, yet the output product is still returned. Its name stays empty when the
// product is not found.
std::optional<ReturnRatio> ReturnFor(const db::Connection& cnMst, int newId, long prdId, kv::Date day) {
    const auto bill = boms::BomWithInput(cnMst, newId, prdId, day);
    if (!bill) return std::nullopt;
    ReturnRatio r{.outputPrdId = bill->head.OPPrdId, .opQty = bill->head.OpQty};
    for (const rows::BOM2& in : bill->inputs)
        if (in.IPPrdId == prdId) {
            r.ipQty = in.IPQty;
            break;
        }
    if (const auto p = masters::ProductById(cnMst, r.outputPrdId)) r.outputName = p->name;
    return r;
}

void TakeReturnProduct(ReceiptLine& l, const std::optional<ReturnRatio>& ratio) {
    if (!ratio) return;
    l.prdId2 = ratio->outputPrdId;
    l.retName = ratio->outputName;
    // This is the quantity for one unit of input, whatever is accepted: 5 out of 2 gives 2.5.
    // PutProcessQty replaces it with the quantity for the accepted amount.
    if (ratio->Known()) l.qtyPrd2 = AtDecimals(ratio->opQty / ratio->ipQty, 4);
}

document::Check PutProcessQty(ReceiptLine& l, QtyCol col, double qty, bool fromLinks,
                              const std::optional<ReturnRatio>& ratio) {
    // Kept from before the check, so that a change the check makes to the accepted quantity can be
    // noticed below.
    const double accepted = l.accQty;
    if (auto refusal = PutQty(l, col, qty, fromLinks)) return refusal;
    Rejected(l);
    // Challan and received move the product to return only when they lowered the acceptance.
    const bool moved = col == QtyCol::Rejected || col == QtyCol::Accepted || l.accQty != accepted;
    if (moved) ApplyRatio(l, ratio, col != QtyCol::Accepted);
    return std::nullopt;
}

document::Check PutProcessRate(ReceiptLine& l, double rate) {
    if (rate < 0) return document::Refuse("Fg", "Rate is negative...!");
    l.rate = AtDecimals(rate, 2);
    // Worked out from the rate as stored, not as typed: 100 accepted at a typed 0.333 is stored as
    // 0.33 and gives 33.00.
    l.amount = AtDecimals(l.accQty * l.rate, 2);
    return std::nullopt;
}

document::Check PutProcessAmount(ReceiptLine& l, double amount) {
    if (amount < 0) return document::Refuse("Fg", "Amount is negative...!");
    // The typed amount stands and the rate is derived from it, so the two may differ by a
    // rounding: 10 for 3 accepted gives a rate of 3.33, and the amount stays 10.
    l.amount = AtDecimals(amount, 2);
    // Nothing accepted leaves the rate as it was.
    if (l.accQty > 0) l.rate = AtDecimals(l.amount / l.accQty, 2);
    return std::nullopt;
}

document::Check PutReturnQty(ReceiptLine& l, QtyCol col, double qty) {
    if (auto refusal = PutQty(l, col, qty, false)) return refusal;
    Rejected(l);
    RecalcConverted(l);
    return std::nullopt;
}

void RecalcConverted(ReceiptLine& l) { l.convQty = AtDecimals(l.accQty * l.unitConv, l.decimals); }

document::Check PutConvertedQty(ReceiptLine& l, double qty, bool convertFirst) {
    // Written as a negation so that zero and negative values are both refused. The refusal carries
    // no text, so no message is shown.
    if (!(qty > 0)) return document::Refusal{.field = "Fg"};
    // Without a factor there is nothing to convert back by.
    if (convertFirst && l.unitConv != 0) {
        // 50 in the second unit at a factor of 2.5 makes challan, received and accepted 20 each,
        // with nothing rejected.
        l.chlQty = l.recQty = l.accQty = AtDecimals(qty / l.unitConv, l.decimals);
        l.rejQty = 0;
    }
    // The typed value is kept rather than recalculated from the rounded first quantity, which
    // could come out slightly different.
    l.convQty = AtDecimals(qty, 2);
    return std::nullopt;
}

std::string ConvertQuestion(double factor) {
    return "Do you want to convert first quantity as per conversion factor " + kv::NumberToText(factor) +
           " ?";
}

// Needs the line's product id to be set. The converted quantity comes last because it uses the
// factor just read; a factor of 0 makes it 0.
void TakeSecondUnit(const db::Connection& cnMst, ReceiptLine& l) {
    l.unit2Id = db::QueryKey(cnMst, "SELECT Unit2Id FROM PrdMst WHERE PrdId = ?", {l.prdId});
    l.unitConv = UnitConvOf(cnMst, l.prdId);
    l.unit2Name = l.unit2Id > 0 ? UnitName(cnMst, l.unit2Id) : std::string();
    RecalcConverted(l);
}

// Every return of false comes before the first assignment to the receipt, which is what leaves it
// unchanged for a bill that can't be used.
bool TakeBom(const db::Connection& cnMst, long bomId, Receipt& r) {
    if (bomId <= 0) return false;
    const auto head = rows::Load<rows::BOM1>(cnMst, bomId);
    if (!head) return false;
    const std::vector<rows::BOM2> inputs = rows::LoadOf<rows::BOM2>(cnMst, bomId);
    if (inputs.empty()) return false;
    r.bomId = bomId;
    r.bomNo = head->DocPref + std::to_string(head->DocNo);
    r.outputPrdId = head->OPPrdId;
    // Cleared first, so that an output product that is not found doesn't leave the name and
    // decimals of an earlier bill.
    r.outputName.clear();
    r.outputDecimals = 0;
    if (const auto p = masters::ProductById(cnMst, head->OPPrdId)) {
        r.outputName = p->name;
        r.outputDecimals = QtyDecimals(p->ext1);
    }
    // Both start at the bill's own output, so the lines begin at the bill's quantities. Later only
    // outputQty moves, while refQty stays as the base for scaling.
    r.outputQty = r.refQty = AtDecimals(head->OpQty, r.outputDecimals);
    r.lines.clear();
    for (const rows::BOM2& in : inputs) {
        ReceiptLine l;
        l.srNo = in.SrNo;
        l.prdId = in.IPPrdId;
        if (const auto p = masters::ProductById(cnMst, in.IPPrdId)) {
            l.prdCode = p->code;
            l.prdName = p->name;
            l.decimals = QtyDecimals(p->ext1);
        }
        l.bomQty = AtDecimals(in.IPQty, l.decimals);
        // A bill for no output quantity scales to nothing.
        l.chlQty = r.refQty != 0 ? AtDecimals(r.outputQty * l.bomQty / r.refQty, l.decimals) : 0;
        // A new line counts as fully received and accepted, so its rejected quantity keeps the
        // default 0.
        l.recQty = l.accQty = l.chlQty;
        l.unitId = in.IPUnitId;
        l.unitName = UnitName(cnMst, in.IPUnitId);
        r.lines.push_back(std::move(l));
    }
    return true;
}

document::Check RescaleToOutput(Receipt& r, double qty) {
    if (r.bomId <= 0) {
        r.outputQty = qty;
        return std::nullopt;
    }
    if (qty == 0)
        return document::Refuse("TxtQty", "Quantity can not be zero.", ui::vbInformation,
                                document::kValidationCap);
    r.outputQty = AtDecimals(qty, r.outputDecimals);
    // With no reference quantity there is nothing to scale by: the new output is kept and the
    // lines stay as they are.
    if (r.refQty == 0) return std::nullopt;
    for (ReceiptLine& l : r.lines) {
        // Scaled from the bill quantity each time, not from the previous challan, so roundings
        // don't add up. With 4 per 10 of output, an output of 25 gives 10.
        l.chlQty = AtDecimals(r.outputQty * l.bomQty / r.refQty, l.decimals);
        // A received quantity above the new challan comes down to it, and a zero one takes it.
        // With a challan of 6, a received 8 becomes 6 and a received 5 stays.
        if (l.recQty > l.chlQty || l.recQty == 0) l.recQty = l.chlQty;
        if (l.accQty > l.chlQty || l.accQty == 0) l.accQty = l.chlQty;
        Rejected(l);
    }
    return std::nullopt;
}

}  // namespace stores
