#pragma once
// What the processing receipts do to a receipt beyond the non-returnable
// one: goods received for processing take a bill of material's inputs scaled
// to its output and name the product to return for each line; goods back
// from processing keep the accepted quantity in the product's second unit.
// Both are saved, opened and deleted by the receipt's own units.
#include <optional>
#include <string>

#include "document/core/Refusal.h"
#include "stores/GoodsReceipt.h"

namespace stores {

// Output per input of the bill in force that takes a product as an input.
struct ReturnRatio {
    long outputPrdId = 0;
    std::string outputName;
    double opQty = 0, ipQty = 0;
    // An input of quantity 0 gives no ratio.
    bool Known() const { return ipQty != 0; }
};
std::optional<ReturnRatio> ReturnFor(const db::Connection& cnMst, int newId, long prdId, kv::Date day);

// A product chosen by name: the product to return and its quantity per unit
// (four decimals) from the bill; nothing without one.
void TakeReturnProduct(ReceiptLine& l, const std::optional<ReturnRatio>& ratio);

// ---- a line's quantities ----
enum class QtyCol { Challan, Received, Rejected, Accepted };

// For processing: the quantity check of the column, rejected = received -
// accepted, and the product to return's quantity following the accepted one
// by the ratio (to four decimals, as typed on the accepted column).
document::Check PutProcessQty(ReceiptLine& l, QtyCol col, double qty, bool fromLinks,
                              const std::optional<ReturnRatio>& ratio);
// For processing a rate or an amount of 0 stands; a negative one is refused.
document::Check PutProcessRate(ReceiptLine& l, double rate);
document::Check PutProcessAmount(ReceiptLine& l, double amount);
// Back from processing: the same check; the converted quantity follows.
document::Check PutReturnQty(ReceiptLine& l, QtyCol col, double qty);
// Converted = accepted x factor, at the line's decimals.
void RecalcConverted(ReceiptLine& l);
// A typed converted quantity stands; with convertFirst (and a factor) the
// first-unit quantities become it divided by the factor.
document::Check PutConvertedQty(ReceiptLine& l, double qty, bool convertFirst);
std::string ConvertQuestion(double factor);
// The product's second unit, its factor and the converted quantity.
void TakeSecondUnit(const db::Connection& cnMst, ReceiptLine& l);

// ---- the bill of material ----

// The bill's block and its inputs as the lines; false (the receipt as it was)
// for a bill that is gone or has no input.
bool TakeBom(const db::Connection& cnMst, long bomId, Receipt& r);
// A new quantity of the output: the lines' challan quantities rescaled
// against the reference quantity, received and accepted lowered to them. A
// receipt without a bill takes the quantity unchecked.
document::Check RescaleToOutput(Receipt& r, double qty);

}  // namespace stores
