/*
 * Works out what is still open on bill-wise items and finds the ledger a part of an invoice is
 * posted to. Both pending readers pass amount and adjustments through PendingAmount, so one item
 * and a whole year round alike. For posting, a caller gets the definition from
 * PostingDefinitionInForce and passes its id to ComponentLedger. The single lookups answer 0 when
 * no row is found.
 */
#include "rules/Accounts.h"

#include <string>

#include "platform/db/Recordset.h"
#include "rules/Decimals.h"

double BillPending(const db::Connection& cnTrn, std::int64_t aga1Id) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT DocAmt, COALESCE((SELECT SUM(AdjAmt) FROM AgA2 WHERE AgA2.AgA1Id = AgA1.AgA1Id), 0) "
            "FROM AgA1 WHERE AgA1Id = ?",
            {static_cast<long long>(aga1Id)});
    return rs.Eof() ? 0 : PendingAmount(rs[0].ToDouble(), rs[1].ToDouble());
}

std::map<std::int64_t, double> BillPendings(const db::Connection& cnTrn, std::int16_t newId,
                                            std::int16_t oldId) {
    std::map<std::int64_t, double> pending;
    db::Recordset rs;
    // The left join keeps items nobody has adjusted yet; their sum is null and becomes 0, so the
    // full amount is pending.
    for (rs.Open(cnTrn,
                 "SELECT AgA1.AgA1Id, AgA1.DocAmt, COALESCE(SUM(AgA2.AdjAmt), 0) FROM AgA1 LEFT JOIN AgA2 ON "
                 "AgA2.AgA1Id = AgA1.AgA1Id WHERE AgA1.NewId = ? AND AgA1.OldId = ? GROUP BY AgA1.AgA1Id, "
                 "AgA1.DocAmt",
                 {newId, oldId});
         !rs.Eof(); rs.MoveNext())
        pending.emplace_hint(pending.end(), rs[0].ToLong(),
                             PendingAmount(rs[1].ToDouble(), rs[2].ToDouble()));
    return pending;
}

double PendingAmount(double docAmt, double adjusted) {
    // Adjustments of 0.10 and 0.20 against 0.30 must leave nothing, not a float residue.
    return RoundTo(docAmt - adjusted, kAmountDecimals);
}

std::int64_t PostingDefinitionInForce(const db::Connection& cnSet, std::int16_t newId, std::int16_t oldId,
                                      std::int16_t docId, const kv::Date& docDate) {
    // Compared by day: a definition dated the document's day is in force.
    db::Recordset rs;
    // The first ten characters drop any time of day, and ISO dates sort as text in date order. Of
    // two definitions for one day, the higher TaxSet1Id wins.
    rs.Open(cnSet,
            "SELECT TaxSet1Id FROM TaxSet1 WHERE NewId = ? AND OldId = ? AND DocId = ? "
            "AND substr(TaxDt, 1, 10) <= ? ORDER BY substr(TaxDt, 1, 10) DESC, TaxSet1Id DESC LIMIT 1",
            {newId, oldId, docId, docDate.DateOnly().ToIso()});
    return rs.Eof() ? 0 : rs[0].ToLong();
}

std::int64_t ComponentLedger(const db::Connection& cnSet, std::int64_t taxSet1Id,
                             const PostingComponent& component) {
    db::Recordset rs;
    // A null STaxType is read as empty text, because in SQL a null equals nothing and the row
    // would not be found.
    rs.Open(cnSet,
            "SELECT ValActId FROM TaxSet2 WHERE TaxSet1Id = ? AND ValType = ? AND trim(COALESCE(STaxType, "
            "'')) = ?",
            {static_cast<long long>(taxSet1Id), component.valType, component.sTaxType});
    return rs.Eof() ? 0 : rs[0].ToLong();
}
