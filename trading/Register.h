#pragma once
// The register of duty-paid batches: a trading purchase line receives goods
// into a batch (a product under a register entry and page number), a trading
// sales line issues them out of one. Every operation works on the connection
// to the year transaction file it is given, inside the caller's transaction
// where it writes.
#include <string>
#include <string_view>

#include "platform/base/Date.h"

namespace db {
class Connection;
}
namespace rows {
struct SPDet;
}

namespace trading {

// Movement kinds the balances count as receipts and as issues; the trading
// documents write only the first of each.
inline constexpr int kReceiptDoc = 1;
inline constexpr int kIssueDoc = 2;

// Balance kinds of GetPrdEntQty.
inline constexpr int kBalanceReceipts = 2;
inline constexpr int kBalanceIssues = 3;

// A batch's receipts (kind 2) or issues (kind 3) up to a date: "Op" before
// the day, "Cl" to its end. Any other kind or period gives 0, as does a
// batch without movements. Only documents that update stock count.
double GetPrdEntQty(const db::Connection& cnTrn, int kind, long prdEntId, const kv::Date& date,
                    std::string_view period);

// The batch of a product, entry and page (compared trimmed, in capitals);
// 0 when there is none.
long BatchKey(const db::Connection& cnTrn, long prdId, std::string_view entryNo, std::string_view pageNo);

// The document a movement belongs to.
struct RegisterDoc {
    long spId = 0;
    kv::Date date;
    std::string prefix;
    long docNo = 0;
};

// A document line as the register records it.
struct RegisterLine {
    long prdId = 0;
    std::string entryNo, pageNo;
    long spDetId = 0, sf1Id = 0, sf2Id = 0;
    double qty = 0;
    long unitId = 0;
    double rate = 0;
};

// Writes a saved document line's stock row under the document's stock header
// and gives the line as the register records it.
RegisterLine WriteStockLine(db::Connection& cnTrn, long sf1Id, const rows::SPDet& line);

// Receives a purchase line: opens the batch or tops it up (it then takes the
// line's entry and page texts) and records the movement, the prefix trimmed.
// Gives the batch key.
long WriteReceipt(db::Connection& cnTrn, const RegisterDoc& doc, const RegisterLine& line);

// Issues a sales line from its batch, 0 when the line names none; gives the
// batch key.
long WriteIssue(db::Connection& cnTrn, const RegisterDoc& doc, const RegisterLine& line);

// Whether any document issued goods from a batch the voucher's lines received into.
bool PurchaseDrawnOn(const db::Connection& cnTrn, long spId);

// What a sales line may still take from its batch on the invoice date, the
// line's own quantity given back so a saved invoice is not counted against itself.
double AvailableQty(const db::Connection& cnTrn, long prdEntId, const kv::Date& date, double lineQty);

// What is left of an against-register entry: its quantity less what the
// invoices drew on it; 0 when there is no such entry.
double AgainstRegisterBalance(const db::Connection& cnTrn, int newId, int oldId, std::string_view entryNo,
                              long prdId, long finYrId);

}  // namespace trading
