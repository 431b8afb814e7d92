#pragma once
// The register-batch picker's side of a trading sales line: the batches a
// product can be sold from, and taking one into the line.
#include <string>
#include <vector>

#include "document/core/Refusal.h"
#include "trading/SalInvoice.h"

namespace db {
class Connection;
}

namespace trading {

// A batch of a product as the picker lists it: the purchase that opened it
// (its first receipt, by voucher and then line), its supplier and the
// purchase line's excise figures.
struct BatchChoice {
    long prdEntId = 0;
    std::string entryNo, pageNo;
    long purSPId = 0, purSPDetId = 0, supplierId = 0;
    std::string supplier;
    double purchaseQty = 0, eCessRate = 0, exRate = 0, exPerUnit = 0;
};
// Every batch of the product, by the entry number's numeric value (text
// counts 0), then key; one read of the register.
std::vector<BatchChoice> BatchesOfProduct(const db::Connection& cnTrn, const db::Connection& cnMst,
                                          long prdId);

// Takes the chosen batch into the line at row: entry and page, the smaller of
// the stock and the batch's purchase quantity, the purchase's duty per unit
// and cess rate, and what follows from them. Refused when another line
// draws on another entry number, or when there is no stock.
document::Check TakeBatch(std::vector<TrdSalLine>& lines, std::size_t row, const BatchChoice& batch,
                          double stock);

}  // namespace trading
