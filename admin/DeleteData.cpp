#include "admin/DeleteData.h"

#include <filesystem>

#include "admin/ReplaceData.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/Company.h"

namespace admin {

namespace {

// The year's transactions: documents, vouchers, stock, openings and the
// records that hang on them (bill-wise items, duty lines, weighted rates and
// the links documents offered or drew). Orders and their offers stay.
const char* const kTransactionTables[] = {"File1",  "File2",     "File3",  "File4",    "SF1",    "SF2",
                                          "SP",     "SPDet",     "SPTerm", "MdlsDefM", "OpBal",  "OpStk",
                                          "PrdEnt", "PrdEntDet", "AgA1",   "AgA2",     "System", "PSF1",
                                          "PSF2",   "Ex1",       "PLA",    "WTRate"};

const char* const kProductTables[] = {
    "PrdMst",    "PrdDet",  "PrdDetFld", "PrdFld",  "PrdFldValMst", "PrdGrpMn", "PrdGrpMst", "PrdSetDet",
    "PrdSetMst", "PrdMst1", "PrdMst2",   "PrdMst3", "PrdMst4",      "PrdMst5",  "PrdSource", "PrtyWRate"};

// A table a file lacks (made before the table came) is passed over.
void Empty(db::Connection& cn, const char* table) {
    if (FileHasTable(cn, table)) cn.Execute(std::string("DELETE FROM ") + table);
}

void DeleteTransactions(db::Connection& cnTrn) {
    for (const char* t : kTransactionTables) Empty(cnTrn, t);
    // The links of documents (class "1"): what they offered and what they drew.
    cnTrn.Execute(
        "DELETE FROM LnkNew2 WHERE LnkNew1Id IN (SELECT LnkNew1Id FROM LnkNew1 WHERE trim(DocType) = '1')");
    cnTrn.Execute("DELETE FROM LnkNew1 WHERE trim(DocType) = '1'");
    cnTrn.Execute(
        "DELETE FROM LnkTrn3 WHERE LnkTrn1Id IN (SELECT LnkTrn1Id FROM LnkTrn1 WHERE trim(DocType) = '1')");
    cnTrn.Execute(
        "DELETE FROM LnkTrn2 WHERE LnkTrn1Id IN (SELECT LnkTrn1Id FROM LnkTrn1 WHERE trim(DocType) = '1')");
    cnTrn.Execute("DELETE FROM LnkTrn1 WHERE trim(DocType) = '1'");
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
            std::error_code ec;
            if (!path || !std::filesystem::exists(*path, ec)) return label;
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
        cnTrn.Execute("DELETE FROM OpStk WHERE NewId = ?", {newId});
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
        Empty(cnMst, "ActDet");
        Empty(cnMst, "ActDef1");
    } else {
        for (const char* table : kProductTables) Empty(cnMst, table);
    }
    t.Commit();
}

}  // namespace admin
