/*
 * Deletes a chosen part of a company's data and supplies the texts and the check that go with it.
 * DeleteData clears the transactions first and commits, then for the two wider choices clears
 * accounts or products from the master in a second transaction. YearHoldingData tells whether
 * another year of the company still has data, and WhatGoes describes each choice in words. The
 * description is plain text and does not follow the code, so a change to what is deleted needs the
 * same change there.
 */
#include "admin/DeleteData.h"

#include <filesystem>

#include "billwise/OpeningBalances.h"
#include "links/LinkRows.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/WeightedRates.h"
#include "rules/rows/Rekeying.h"
#include "shell/Company.h"

namespace admin {

namespace {

// Emptied completely, with no reserved rows kept, unlike accounts and their groups.
const char* const kProductTables[] = {
    "PrdMst",    "PrdDet",  "PrdDetFld", "PrdFld",  "PrdFldValMst", "PrdGrpMn", "PrdGrpMst", "PrdSetDet",
    "PrdSetMst", "PrdMst1", "PrdMst2",   "PrdMst3", "PrdMst4",      "PrdMst5",  "PrdSource", "PrtyWRate"};

// The year's transactions: documents, vouchers, stock, openings, the register
// and the rows that hang on them alone, each by the unit that writes it.
// Bill-wise records, links, duty lines and PLA entries stay but for the rows
// that would name a deleted document; orders with their offers stay, and so
// do items and offers carried from an earlier year's documents.
void DeleteTransactions(db::Connection& cnTrn) {
    // Bill-wise items and adjustments of the year's vouchers and bills, and
    // the opening balances' own items.
    cnTrn.Execute(
        "DELETE FROM AgA2 WHERE File1Id <> 0 OR AgA1Id IN (SELECT AgA1Id FROM AgA1 WHERE File1Id <> 0 OR "
        "DocId = -1)");
    // Must follow the delete above, which finds part of the AgA2 rows through these AgA1 rows; the
    // other way round they would be left behind.
    cnTrn.Execute("DELETE FROM AgA1 WHERE File1Id <> 0 OR DocId = -1");
    // The duty lines of the year's documents; debit entries stand alone.
    cnTrn.Execute("DELETE FROM Ex1 WHERE ExTrnId <> 0");
    links::DeleteLinksOfDocuments(cnTrn);
    rows::EmptyVouchers(cnTrn);
    rows::EmptyStock(cnTrn);
    rows::EmptyDocuments(cnTrn);
    rows::EmptyDocumentTerms(cnTrn);
    rows::EmptyCrossRefs(cnTrn);
    EmptyOpeningBalances(cnTrn);
    rows::EmptyOpeningStock(cnTrn);
    rows::EmptyRegister(cnTrn);
    // Worked out from the stock that went.
    EmptyWeightedRates(cnTrn);
}

}  // namespace

// Gives the label of the earliest other year with data, or nothing when none has any. Doubt counts
// as data: a year whose file is missing or cannot be read is reported as well.
std::optional<std::string> YearHoldingData(const db::Connection& sys, std::int16_t newId,
                                           std::int16_t oldId) {
    db::Recordset years;
    for (years.Open(
             sys,
             "SELECT OldId, OldFrDt, OldToDt, DbName FROM OldMst WHERE NewId = ? AND OldId <> ? ORDER BY "
             "OldFrDt",
             {newId, oldId});
         !years.Eof(); years.MoveNext()) {
        const std::string name = kv::Trim(years["DbName"].ToString());
        const std::string label = years["OldFrDt"].ToDate().Format("dd-MMM-yyyy") + " To " +
                                  years["OldToDt"].ToDate().Format("dd-MMM-yyyy") + " (" + name + ")";
        const auto path = YearFilePath(newId, static_cast<int>(years["OldId"].ToLong()), name);
        try {
            if (!path || !db::DatabaseExists(*path)) return label;
            db::Connection year;
            year.Open(*path);
            // One row of the company in documents, vouchers, opening balances or opening stock is
            // enough. An empty table still yields a count of 0, so rs[0] can be read directly.
            for (const char* t : {"SP", "File1", "OpBal", "OpStk"}) {
                db::Recordset rs;
                rs.Open(year, std::string("SELECT COUNT(*) FROM ") + t + " WHERE NewId = ?", {newId});
                if (rs[0].ToLong() > 0) return label;
            }
        } catch (const db::Error&) {
            // A table that cannot be queried ends here too, so a damaged year is never taken for
            // an empty one.
            return label;
        }
    }
    return std::nullopt;
}

std::string WhatGoes(DeleteOption option) {
    const std::string year =
        "the year's vouchers, bills, challans, quotations and stock documents with their lines, terms and "
        "cross-references, the opening balances, the opening stock, the excise register entries, the "
        "weighted "
        "rates, and the bill-wise items, duty lines and links of those documents and balances";
    const std::string stays =
        "\n\nOrders and schedules with their links, PLA entries, debit entries, and bill-wise items and "
        "links "
        "carried from an earlier year stay.";
    switch (option) {
        case DeleteOption::AccountsAndTransactions:
            return "This deletes every account and account group but the reserved ones, all account details, "
                   "and " +
                   year + "." + stays;
        case DeleteOption::ProductsAndTransactions:
            return "This deletes every product with its groups, fields, sets, parts, sources and party "
                   "rates, "
                   "and " +
                   year + "." + stays;
        case DeleteOption::Transactions:
            return "This deletes " + year + "." + stays;
        case DeleteOption::OpeningStock:
            return "This deletes the company's opening stock of the year.";
    }
    // Reached only for a value outside the four options.
    return {};
}

void DeleteData(db::Connection& cnMst, db::Connection& cnTrn, std::int16_t newId, DeleteOption option) {
    // The one choice limited to company newId; the others clear the transaction file without using
    // that key.
    if (option == DeleteOption::OpeningStock) {
        db::Transaction t(cnTrn);
        rows::EmptyOpeningStockOf(cnTrn, newId);
        t.Commit();
        return;
    }
    {
        // Committed before the master is touched, as the two files have separate transactions. If
        // the master part then fails, the accounts or products remain without transactions; the
        // reverse order could leave vouchers naming deleted accounts.
        db::Transaction t(cnTrn);
        DeleteTransactions(cnTrn);
        t.Commit();
    }
    if (option == DeleteOption::Transactions) return;
    db::Transaction t(cnMst);
    if (option == DeleteOption::AccountsAndTransactions) {
        // Keys below the first user key are the reserved accounts and stay. The same limit serves
        // for groups, while the detail tables lose the reserved accounts' rows as well.
        cnMst.Execute("DELETE FROM ActMst WHERE ActId >= ?", {masters::kFirstUserAccountId});
        cnMst.Execute("DELETE FROM ActGrpMst WHERE ActGrpId >= ?", {masters::kFirstUserAccountId});
        rows::EmptyTable(cnMst, "ActDet");
        rows::EmptyTable(cnMst, "ActDef1");
    } else {
        // Only the products choice gets here, since the other two have returned. A new option
        // would land in this branch unless it is handled earlier.
        for (const char* table : kProductTables) rows::EmptyTable(cnMst, table);
    }
    t.Commit();
}

}  // namespace admin
