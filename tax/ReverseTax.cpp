/*
 * Works out a tax type and rate for the products billed in a period and keeps them in TempTax
 * under a run number. The steps are separate functions that the caller runs in order: empty the
 * run, collect the product ids from the bill lines, resolve them against the masters, write the
 * rows. Writing only adds rows, so a run that was not emptied first would hold its old rows beside
 * the new ones.
 */
#include "tax/ReverseTax.h"

#include <map>
#include <utility>

#include "platform/db/BatchInsert.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Rates.h"

namespace tax {

std::vector<std::int64_t> PeriodProducts(const db::Connection& trn, int newId, int oldId,
                                         const kv::Date& from, const kv::Date& to) {
    std::vector<std::int64_t> products;
    db::Recordset rs;
    // The end is the day after the period, exclusive, so a bill with a time of day on the last day
    // still counts: a period up to 31 March asks for DocDate before 1 April.
    rs.Open(trn,
            "SELECT DISTINCT SPDet.PrdId FROM SP, SPDet WHERE SP.SPId = SPDet.SPId AND SP.NewId = ? AND "
            "SP.OldId = ? AND SP.DocDate >= ? AND SP.DocDate < ? ORDER BY SPDet.PrdId",
            {newId, oldId, from.DateOnly().ToIso(), to.DateOnly().AddDays(1).ToIso()});
    for (; !rs.Eof(); rs.MoveNext()) products.push_back(rs[0].ToLong());
    return products;
}

std::vector<ReverseTaxRow> ReverseTaxRows(const db::Connection& mst, int newId, const kv::Date& firstDay,
                                          const std::vector<std::int64_t>& products) {
    std::vector<ReverseTaxRow> rows;
    if (products.empty()) return rows;
    const auto defs = TaxDefinitionsInForce(mst, static_cast<std::int16_t>(newId), firstDay);
    // Both group tables are read whole, so the loop over the products runs no query of its own.
    std::map<std::int64_t, std::int64_t> subGroupOf, mainGroupOf;
    db::Recordset rs;
    rs.Open(mst, "SELECT PrdId, PrdGrpId FROM PrdMst WHERE NewId = ?", {newId});
    for (; !rs.Eof(); rs.MoveNext()) subGroupOf[rs[0].ToLong()] = rs[1].ToLong();
    rs.Open(mst, "SELECT PrdGrpId, PrdGrpMnId FROM PrdGrpMst WHERE NewId = ?", {newId});
    for (; !rs.Eof(); rs.MoveNext()) mainGroupOf[rs[0].ToLong()] = rs[1].ToLong();

    const auto find = [&](char level, std::int64_t key) -> const TaxDefinition* {
        // Key 0 means that no group was found, so it never matches a definition.
        if (key == 0) return nullptr;
        const auto it = defs.find({level, key});
        return it == defs.end() ? nullptr : &it->second;
    };
    for (const std::int64_t prd : products) {
        const auto sub = subGroupOf.find(prd);
        const std::int64_t subGroup = sub == subGroupOf.end() ? 0 : sub->second;
        const auto main = mainGroupOf.find(subGroup);
        const std::int64_t mainGroup = main == mainGroupOf.end() ? 0 : main->second;
        // The narrowest level wins: a product with its own definition never takes that of its sub
        // group or main group.
        const TaxDefinition* d = find(kDefProduct, prd);
        if (!d) d = find(kDefSubGroup, subGroup);
        if (!d) d = find(kDefMainGroup, mainGroup);
        if (d) rows.push_back({prd, d->taxType, d->taxRate, subGroup});
    }
    return rows;
}

void ClearReverseTax(db::Connection& work, long runId) {
    db::Transaction t(work);
    work.Execute("DELETE FROM TempTax WHERE TempId = ?", {runId});
    t.Commit();
}

void WriteReverseTax(db::Connection& work, long runId, const std::vector<ReverseTaxRow>& rows) {
    db::Transaction t(work);
    db::BatchInsert insert(work, "INSERT INTO TempTax (TempId, PrdId, TaxType, TaxRate, PrdGrpId)", 5);
    for (const ReverseTaxRow& r : rows) insert.Add({runId, r.prdId, r.taxType, r.taxRate, r.prdGrpId});
    // Flush comes before the commit so that rows still waiting in the batch belong to the
    // transaction.
    insert.Flush();
    t.Commit();
}

}  // namespace tax
