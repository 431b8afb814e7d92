/*
 * Keeps the GDNSr rows that say which dispatch kinds a company numbers together, and turns a list
 * of kinds into a condition on DocId. The list readers go through Kinds, which collects the first
 * column of each row in GDNSrId order, and KindsText joins the numbers. GetGDNSrCond and
 * GetGDNSrOthers chain the two steps for the company in the working context, and SaveSeries makes
 * its changes in one transaction.
 */
#include "stores/DispatchSeries.h"

#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"

namespace stores {

namespace {

std::vector<int> Kinds(const db::Connection& cnSet, const std::string& sql, const db::Params& p) {
    std::vector<int> kinds;
    db::Recordset rs;
    for (rs.Open(cnSet, sql, p); !rs.Eof(); rs.MoveNext()) kinds.push_back(static_cast<int>(rs[0].ToLong()));
    return kinds;
}

}  // namespace

bool InSeries(const db::Connection& cnSet, int newId, int docId) {
    // The query returns the kind's own number, so a hit gives docId itself and the test against 0
    // works for kinds above 0.
    return db::QueryKey(cnSet, "SELECT GDNDocId FROM GDNSr WHERE NewId = ? AND GDNDocId = ? ORDER BY GDNSrId",
                        {newId, docId}) > 0;
}

std::vector<int> SeriesOf(const db::Connection& cnSet, int newId, int docId) {
    // Without this test an unticked kind would be handed the series of the others.
    if (!InSeries(cnSet, newId, docId)) return {};
    return Kinds(cnSet, "SELECT GDNDocId FROM GDNSr WHERE NewId = ? ORDER BY GDNSrId", {newId});
}

std::vector<int> OtherSeriesKinds(const db::Connection& cnSet, int newId, int docId) {
    return Kinds(cnSet, "SELECT GDNDocId FROM GDNSr WHERE NewId = ? AND GDNDocId <> ? ORDER BY GDNSrId",
                 {newId, docId});
}

std::string KindsText(const std::vector<int>& kinds) {
    std::string text;
    // The condition carries no brackets, so a caller that joins it to another one with AND has to
    // add them.
    for (int k : kinds) text += (text.empty() ? "DocId = " : " or DocId = ") + std::to_string(k);
    return text;
}

void SaveSeries(db::Connection& cnSet, int newId, const std::vector<SeriesTick>& ticks) {
    db::Transaction t(cnSet);
    for (const SeriesTick& tick : ticks) {
        const long row =
            db::QueryKey(cnSet, "SELECT GDNSrId FROM GDNSr WHERE NewId = ? AND GDNDocId = ? ORDER BY GDNSrId",
                         {newId, tick.docId});
        // A tick that agrees with the table writes nothing, so a kind that stays ticked keeps its
        // GDNSrId and its place in the readers' order.
        if (row == 0 && tick.ticked)
            cnSet.Execute(
                "INSERT INTO GDNSr (GDNSrId, NewId, GDNDocId, GDNExt1, GDNExt2) VALUES (?, ?, ?, 0, ' ')",
                {db::NextKey(cnSet, "GDNSr", "GDNSrId"), newId, tick.docId});
        else if (row != 0 && !tick.ticked)
            cnSet.Execute("DELETE FROM GDNSr WHERE NewId = ? AND GDNDocId = ?", {newId, tick.docId});
    }
    t.Commit();
}

}  // namespace stores

std::string GetGDNSrCond(int gdnDocId, const db::Connection& cn) {
    return stores::KindsText(stores::SeriesOf(cn, Ctx().intNewId, gdnDocId));
}

std::string GetGDNSrOthers(int gdnDocId, const db::Connection& cn) {
    return stores::KindsText(stores::OtherSeriesKinds(cn, Ctx().intNewId, gdnDocId));
}
