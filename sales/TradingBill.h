#pragma once
// The purchase invoice line a trading bill passes the duty of: the lines the
// picker offers and the text the bill shows for the one chosen.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

namespace sales {

// One line of a purchase invoice of the company and year.
struct PurchaseLine {
    std::string docNo;  // prefix and number joined
    std::optional<kv::Date> docDate, billDate;
    long spId = 0;
    std::string party, billNo, product;
    long prdId = 0;
    double exPUnit = 0, exRate = 0, eCessRate = 0, heCessRate = 0;
};
// Every line of every purchase invoice, by prefix and number, each
// document's lines in their order.
std::vector<PurchaseLine> PurchaseInvoiceLines(const db::Connection& cnTrn, const db::Connection& cnMst,
                                               int newId, int oldId);

// "Purchase Bill No : ... Purchase Bill Date dd-MMM-yyyy" of the invoice; "" when it is gone.
std::string PurchaseBillLabel(const db::Connection& cnTrn, long spId);

}  // namespace sales
