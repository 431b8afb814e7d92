#include "admin/StockRates.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/StockSets.h"

namespace admin {

std::vector<RebuildLine> RebuildLines(const db::Connection& cnTrn, const db::Connection& cnDatSet,
                                      std::int16_t newId, std::int16_t oldId) {
    // Each kind's direction from its document row, read once: a kind's first
    // row is often its order's, which moves no stock.
    const auto directions = stock_sets::StockDirections(cnDatSet);
    std::vector<RebuildLine> lines;
    db::Recordset rs;
    for (rs.Open(cnTrn,
                 "SELECT SF1.DocDate, SF1.DocId, SF2.PrdId, SF2.Qty FROM SF1 INNER JOIN SF2 ON SF1.SF1Id = "
                 "SF2.SF1Id WHERE SF1.NewId = ? AND SF1.OldId = ? ORDER BY SF1.DocDate, SF1.SF1Id, SF2.SrNo, "
                 "SF2.SF2Id",
                 {newId, oldId});
         !rs.Eof(); rs.MoveNext()) {
        const auto d = directions.find(static_cast<std::int16_t>(rs[1].ToLong()));
        std::optional<WTMove> kind;
        if (d != directions.end())
            kind = d->second == stock_sets::Direction::In ? WTMove::Receipt : WTMove::Issue;
        lines.push_back(
            {.date = rs[0].ToDate(), .prdId = rs[2].ToLong(), .qty = rs[3].ToDouble(), .kind = kind});
    }
    return lines;
}

void RebuildWeightedRates(db::Connection& cnTrn, std::int16_t newId, const std::vector<RebuildLine>& lines,
                          const std::function<void()>& step) {
    db::Transaction t(cnTrn);
    cnTrn.Execute("DELETE FROM WTRate WHERE NewId = ?", {newId});
    // Every line goes to the rate rules at once: each batch reads the history
    // of its products again, and on the server each such read passes every
    // rate row the rebuild deleted and wrote before it (ten parts took six
    // times as long as one). The bar moves once the rates are written.
    std::vector<WTLine> moves;
    moves.reserve(lines.size());
    for (const RebuildLine& l : lines)
        if (l.kind) moves.push_back({.date = l.date, .prdId = l.prdId, .kind = *l.kind, .qty = l.qty});
    if (!moves.empty()) UpWTRates(cnTrn, moves);
    if (step)
        for (std::size_t i = 0; i < lines.size(); ++i) step();
    t.Commit();
}

bool UpIsuRates(db::Connection& cnTrn, db::Connection& cnWork, std::int16_t newId, std::int16_t oldId,
                int kind, bool overwrite, const IssueRateProgress& progress) {
    struct Line {
        std::int64_t spId = 0, spDetId = 0, prdId = 0;
        kv::Date date;
        double rate = 0;
    };
    std::vector<Line> lines;
    db::Recordset rs;
    for (rs.Open(
             cnTrn,
             "SELECT SP.SPId, SP.DocDate, SPDet.SPDetId, SPDet.PrdId, SPDet.Rate FROM SP INNER JOIN SPDet ON "
             "SP.SPId = SPDet.SPId WHERE SP.DocId = ? AND SP.NewId = ? ORDER BY SP.SPId, SPDet.SrNo, "
             "SPDet.SPDetId",
             {kind, newId});
         !rs.Eof(); rs.MoveNext())
        lines.push_back({rs[0].ToLong(), rs[2].ToLong(), rs[3].ToLong(), rs[1].ToDate(), rs[4].ToDouble()});

    // Each document's stock (2) and production-stock (3) headers, the first
    // cross-reference of each.
    std::map<std::pair<std::int64_t, int>, std::int64_t> headers;
    for (rs.Open(
             cnTrn,
             "SELECT MdlFrTrnId, EngnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = 19 AND EngnId IN (2, 3) AND "
             "MdlFrTrnId IN (SELECT SPId FROM SP WHERE DocId = ? AND NewId = ?) ORDER BY MdlDefMId",
             {kind, newId});
         !rs.Eof(); rs.MoveNext())
        headers.try_emplace({rs[0].ToLong(), rs[1].ToInt()}, rs[2].ToLong());
    const auto header = [&](std::int64_t spId, int engine) {
        const auto h = headers.find({spId, engine});
        return h == headers.end() ? 0 : h->second;
    };

    if (!lines.empty() && progress.start) progress.start(static_cast<int>(lines.size()));
    bool valued = false;
    db::Transaction t(cnTrn);
    std::map<std::pair<std::int64_t, std::int64_t>, double> rates;  // (document, product) -> rate
    for (const Line& l : lines) {
        if (progress.step) progress.step();
        if (!overwrite && l.rate > 0) continue;
        valued = true;
        auto r = rates.find({l.spId, l.prdId});
        if (r == rates.end()) {
            const double rate =
                GetAvgRate(newId, oldId, l.prdId, l.date, cnTrn, cnWork, l.spId, kLeaveOutDocument);
            r = rates.emplace(std::pair{l.spId, l.prdId}, rate).first;
            // Every stock line of the product under the document's headers.
            if (const auto sf1 = header(l.spId, 2))
                cnTrn.Execute("UPDATE SF2 SET Rate = ? WHERE SF1Id = ? AND PrdId = ?", {rate, sf1, l.prdId});
            if (const auto psf1 = header(l.spId, 3))
                cnTrn.Execute("UPDATE PSF2 SET Rate = ? WHERE PSF1Id = ? AND PrdId = ?",
                              {rate, psf1, l.prdId});
        }
        cnTrn.Execute("UPDATE SPDet SET Rate = ? WHERE SPDetId = ?", {r->second, l.spDetId});
    }
    t.Commit();
    return valued;
}

}  // namespace admin
