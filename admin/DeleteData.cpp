#include "admin/DeleteData.h"

#include <filesystem>

#include "billwise/BillWiseRows.h"
#include "billwise/OpeningBalances.h"
#include "links/LinkRows.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/WeightedRates.h"
#include "rules/rows/ExciseRows.h"
#include "rules/rows/Rekeying.h"
#include "shell/Company.h"

namespace admin {

namespace {

const char* const kProductTables[] = {
    "PrdMst",    "PrdDet",  "PrdDetFld", "PrdFld",  "PrdFldValMst", "PrdGrpMn", "PrdGrpMst", "PrdSetDet",
    "PrdSetMst", "PrdMst1", "PrdMst2",   "PrdMst3", "PrdMst4",      "PrdMst5",  "PrdSource", "PrtyWRate"};

// The year's transactions: documents, vouchers, stock, openings and the
// records that hang on them (bill-wise items, duty lines, weighted rates and
// the links documents offered or drew), each by the unit that writes it.
// Orders and their offers stay.
void DeleteTransactions(db::Connection& cnTrn) {
    rows::EmptyVouchers(cnTrn);
    rows::EmptyStock(cnTrn);
    rows::EmptyDocuments(cnTrn);
    rows::EmptyDocumentTerms(cnTrn);
    rows::EmptyCrossRefs(cnTrn);
    EmptyOpeningBalances(cnTrn);
    rows::EmptyOpeningStock(cnTrn);
    rows::EmptyRegister(cnTrn);
    billwise::EmptyBillWise(cnTrn);
    rows::EmptyDuty(cnTrn);
    rows::EmptyPla(cnTrn);
    EmptyWeightedRates(cnTrn);
    links::EmptyDocumentLinks(cnTrn);
}

}  // namespace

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
            for (const char* t : {"SP", "File1", "OpBal", "OpStk"}) {
                db::Recordset rs;
                rs.Open(year, std::string("SELECT COUNT(*) FROM ") + t + " WHERE NewId = ?", {newId});
                if (rs[0].ToLong() > 0) return label;
            }
        } catch (const db::Error&) {
            return label;
        }
    }
    return std::nullopt;
}

void DeleteData(db::Connection& cnMst, db::Connection& cnTrn, std::int16_t newId, DeleteOption option) {
    if (option == DeleteOption::OpeningStock) {
        db::Transaction t(cnTrn);
        rows::EmptyOpeningStockOf(cnTrn, newId);
        t.Commit();
        return;
    }
    {
        db::Transaction t(cnTrn);
        DeleteTransactions(cnTrn);
        t.Commit();
    }
    if (option == DeleteOption::Transactions) return;
    db::Transaction t(cnMst);
    if (option == DeleteOption::AccountsAndTransactions) {
        cnMst.Execute("DELETE FROM ActMst WHERE ActId >= ?", {masters::kFirstUserAccountId});
        cnMst.Execute("DELETE FROM ActGrpMst WHERE ActGrpId >= ?", {masters::kFirstUserAccountId});
        rows::EmptyTable(cnMst, "ActDet");
        rows::EmptyTable(cnMst, "ActDef1");
    } else {
        for (const char* table : kProductTables) rows::EmptyTable(cnMst, table);
    }
    t.Commit();
}

}  // namespace admin
