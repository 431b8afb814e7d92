/*
 * Moves the references of one product or account key to another, table group by table group,
 * through the row-moving functions of the rules and bill-wise parts. A product is moved within one
 * transaction on the year file, an account in one on the year file and then one on the master
 * file.
 */
#include "admin/ReplaceData.h"

#include <array>
#include <string>

#include "billwise/BillWiseRows.h"
#include "billwise/OpeningBalances.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/Rekeying.h"

namespace admin {

namespace {

// The recalculation's sales list together with kind 2. The size is written out, so a kind added
// needs a larger size, and one removed without a smaller size would leave a kind 0.
constexpr std::array<std::int16_t, 27> kSalesInvoiceKinds{2,   5,   7,   14,  87,  93,  108, 110, 112,
                                                          114, 116, 118, 120, 122, 124, 135, 141, 142,
                                                          146, 148, 162, 163, 165, 186, 210, 224, 228};

}  // namespace

// The span points to a constant that lives as long as the program, so callers may keep it.
std::span<const std::int16_t> SalesInvoiceKinds() { return kSalesInvoiceKinds; }

void ReplaceProduct(db::Connection& cnTrn, std::int64_t from, std::int64_t to, ReplaceScope scope) {
    // The sales invoice kinds' lines and duty lines alone, or every kind's.
    const rows::Kinds kinds = scope == ReplaceScope::SalesInvoices ? SalesInvoiceKinds() : rows::Kinds{};
    db::Transaction t(cnTrn);
    rows::MoveDocumentProduct(cnTrn, from, to, kinds);
    rows::MoveStockProduct(cnTrn, from, to, kinds);
    // These rows are not limited by kind, so the sales scope leaves them on the old key.
    if (scope == ReplaceScope::AllTransactions) {
        rows::MoveOpeningStockProduct(cnTrn, from, to);
        rows::MoveRegisterProduct(cnTrn, from, to);
    }
    rows::MoveDutyProduct(cnTrn, from, to, kinds);
    t.Commit();
}

void ReplaceAccount(db::Connection& cnMst, db::Connection& cnTrn, std::int64_t from, std::int64_t to) {
    db::Value group = 0LL;
    {
        // The block closes the reading of the master file before the transactions start.
        db::Recordset rs;
        rs.Open(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {static_cast<long long>(to)});
        if (!rs.Eof()) group = rs[0].ToLong();
    }
    // Each column of the master file to be moved has an entry; a table with two such columns
    // stands twice.
    static const struct {
        const char *table, *column;
    } kMaster[] = {
        {"ActDef1", "SupActId"},
        {"ActDef1", "ByDnActId"},
        {"PrdSource", "ActId"},
        {"PrtyWRate", "ActId"},
    };
    // In the order the replacement always ran, groups before keys: their
    // condition tests the old key.
    {
        db::Transaction t(cnTrn);
        rows::MoveDocumentAccount(cnTrn, from, to, group);
        rows::MoveStockParty(cnTrn, from, to);
        MoveOpeningBalanceAccount(cnTrn, from, to, group);
        rows::MoveVoucherAccount(cnTrn, from, to, group);
        billwise::MoveBillWiseAccount(cnTrn, from, to, group);
        rows::MoveDutyAccount(cnTrn, from, to);
        t.Commit();
    }
    db::Transaction t(cnMst);
    // MoveKey takes the new key before the old one, the reverse of the calls above.
    for (const auto& m : kMaster) rows::MoveKey(cnMst, m.table, m.column, m.column, to, from);
    t.Commit();
}

}  // namespace admin
