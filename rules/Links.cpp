/*
 * Works out how much of a base document is still open, across all the year files of a company.
 * LinkYears supplies the files, ForEachBaseRow finds the base document's rows in each, and the
 * visitors of GetLinkQty and GetLinkQtys collect what was offered and what was drawn. Both finish
 * in PendingQty, so the single and the all-products answers are rounded alike. Draws are added up
 * over every year, but the offer is taken from the base's own year only.
 */
#include "rules/Links.h"

#include <algorithm>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/Decimals.h"
#include "shell/Company.h"

LinkYears::LinkYears(const db::Connection& cnSys, const db::Connection& cnOpenYear)
    : cnSys_(cnSys), cnOpenYear_(cnOpenYear) {}

// Reads and opens a company's years once and then answers from the map. The returned reference
// stays valid while the object lives, because map entries don't move and none is erased. A failed
// open is kept too, so that file is not tried again by this object.
const std::vector<LinkYears::Year>& LinkYears::Of(int newId) {
    auto found = years_.find(newId);
    if (found != years_.end()) return found->second;
    std::vector<Year> years;
    db::Recordset rs;
    for (rs.Open(cnSys_, "SELECT OldId, DbName FROM OldMst WHERE NewId = ?", {newId}); !rs.Eof();
         rs.MoveNext()) {
        Year year;
        year.oldId = rs["OldId"].ToInt();
        const std::string name = kv::Trim(rs["DbName"].ToString());
        // A name that yields no path is recorded as a failure instead of thrown, so the other
        // years can still be listed. Whoever uses a Year must look at failure before cn.
        const auto path = YearFilePath(newId, year.oldId, name);
        if (!path) {
            year.failure = "The year's file name '" + name + "' is not a year file of the company.";
        } else if (cnOpenYear_.IsOpen() && cnOpenYear_.Path() == path->string()) {
            // Reuses the connection already open on this path instead of opening the file a second
            // time.
            year.cn = cnOpenYear_;
        } else {
            try {
                year.cn.Open(*path);
            } catch (const db::Error& e) {
                year.failure = e.description();
            }
        }
        years.push_back(std::move(year));
    }
    // Stored only when the whole list is built: if reading OldMst throws, nothing is kept and the
    // next call starts afresh.
    return years_.emplace(newId, std::move(years)).first->second;
}

// The first call for a company prepares all its years, not just the one asked for. The pointer
// leads into the stored list, and the year it names may still carry a failure.
const LinkYears::Year* LinkYears::YearOf(int newId, int oldId) {
    for (const Year& year : Of(newId))
        if (year.oldId == oldId) return &year;
    return nullptr;
}

double OfferedQty(const db::Connection& cn, std::int64_t lnkNew1Id, std::int64_t prdId) {
    db::Recordset sum;
    sum.Open(cn, "SELECT COALESCE(SUM(Qty), 0) FROM LnkNew2 WHERE LnkNew1Id = ? AND PrdId = ?",
             {static_cast<long long>(lnkNew1Id), static_cast<long long>(prdId)});
    // A SUM without grouping returns one row even when no line matches, and COALESCE makes that
    // row 0, so no Eof test is needed.
    return sum[0].ToDouble();
}

namespace {

// The drawn lines of a base document through a link, of one product or of
// all; the period of the drawing documents is inclusive, an open bound none.
db::Recordset OpenDrawn(const db::Connection& cn, std::int64_t agQDefId, std::int64_t trnId,
                        std::string_view docType, std::optional<std::int64_t> prdId,
                        std::optional<kv::Date> from, std::optional<kv::Date> to) {
    // Callers read the product as field 0 and the sum as field 1. Every optional condition below
    // appends its text and its parameter together, which keeps placeholders and values in step.
    std::string sql =
        "SELECT LnkTrn3.PrdId, COALESCE(SUM(LnkTrn3.Qty), 0) FROM LnkTrn2 INNER JOIN LnkTrn1 ON "
        "LnkTrn1.LnkTrn1Id = "
        "LnkTrn2.LnkTrn1Id INNER JOIN LnkTrn3 ON LnkTrn3.LnkTrn2Id = LnkTrn2.LnkTrn2Id WHERE "
        "LnkTrn2.AgQDefId = ? "
        "AND LnkTrn2.TrnId = ? AND Ucase(trim(LnkTrn2.DocType)) = ?";
    db::Params params{static_cast<long long>(agQDefId), static_cast<long long>(trnId),
                      kv::ToUpper(kv::Trim(docType))};
    if (prdId) {
        sql += " AND LnkTrn3.PrdId = ?";
        params.emplace_back(static_cast<long long>(*prdId));
    }
    if (from) {
        // Written as yyyyMMdd, dates sort as text: "20240131" comes before "20240201". The time of
        // day drops out, so documents of the boundary days count whole.
        sql += " AND Format(LnkTrn1.DocDate, 'yyyyMMdd') >= ?";
        params.emplace_back(from->Format("yyyyMMdd"));
    }
    if (to) {
        sql += " AND Format(LnkTrn1.DocDate, 'yyyyMMdd') <= ?";
        params.emplace_back(to->Format("yyyyMMdd"));
    }
    db::Recordset rs;
    // Grouping gives one row per product and none at all when nothing was drawn, so callers must
    // test Eof.
    rs.Open(cn, sql + " GROUP BY LnkTrn3.PrdId", params);
    return rs;
}

}  // namespace

double DrawnQty(const db::Connection& cn, std::int64_t agQDefId, std::int64_t trnId, std::string_view docType,
                std::int64_t prdId, std::optional<kv::Date> from, std::optional<kv::Date> to) {
    db::Recordset rs = OpenDrawn(cn, agQDefId, trnId, docType, prdId, from, to);
    // With the product fixed there is at most one group, and its absence means nothing was drawn.
    return rs.Eof() ? 0 : rs[1].ToDouble();
}

std::map<std::int64_t, double> DrawnByProduct(const db::Connection& cn, std::int64_t agQDefId,
                                              std::int64_t trnId, std::string_view docType,
                                              std::optional<kv::Date> from, std::optional<kv::Date> to) {
    std::map<std::int64_t, double> drawn;
    // Only products with drawn lines get an entry; a missing key means 0.
    for (db::Recordset rs = OpenDrawn(cn, agQDefId, trnId, docType, std::nullopt, from, to); !rs.Eof();
         rs.MoveNext())
        drawn[rs[0].ToLong()] = rs[1].ToDouble();
    return drawn;
}

namespace {

// Walks the LnkNew1 rows of the base document in every year of the company,
// handing each to visit(year, row). The class and the base key narrow the
// search: an order and its schedule may share kind, prefix and number.
template <class Visit>
void ForEachBaseRow(std::int64_t agQDefId, int newId, int oldId, std::string_view docType, std::int64_t trnId,
                    int docId, std::string_view docPref, std::int64_t docNo, kv::Date docDate,
                    std::int64_t actId, LinkYears& years, Visit visit) {
    for (const LinkYears::Year& year : years.Of(newId)) {
        // Thrown rather than skipped, since leaving out a year's draws would make the pending
        // quantity too high. Rows of earlier years have been visited by then, so totals collected
        // so far must be dropped, as happens when the exception leaves the callers here.
        if (!year.failure.empty()) throw db::Error(db::ErrorKind::CannotOpen, year.failure);
        db::Recordset base;
        // oldId stays the base's own year in every file searched, which is how a carried copy is
        // found in another year's file. The date is an upper limit, so a row dated before docDate
        // matches too.
        base.Open(
            year.cn,
            "SELECT LnkNew1Id, AgQDefId, TrnId, DocType, DocDate FROM LnkNew1 WHERE NewId = ? AND OldId = ? "
            "AND AgQDefId = ? AND Ucase(trim(DocType)) = ? AND TrnId = ? AND ActId = ? AND DocId = ? AND "
            "Format(DocDate, 'yyyyMMdd') <= ? AND Ucase(trim(DocPref)) = ? AND DocNo = ? ORDER BY LnkNew1Id",
            {newId, oldId, static_cast<long long>(agQDefId), kv::ToUpper(kv::Trim(docType)),
             static_cast<long long>(trnId), static_cast<long long>(actId), docId, docDate.Format("yyyyMMdd"),
             kv::ToUpper(kv::Trim(docPref)), static_cast<long long>(docNo)});
        for (; !base.Eof(); base.MoveNext()) visit(year, base);
    }
}

}  // namespace

double GetLinkQty(std::int64_t agQDefId, int newId, int oldId, std::string_view docType, std::int64_t trnId,
                  int docId, std::string_view docPref, std::int64_t docNo, kv::Date docDate,
                  std::int64_t actId, std::int64_t prdId, LinkYears& years) {
    // Both stay 0 when no row matches, which gives a pending quantity of 0.
    double offered = 0, drawn = 0;
    ForEachBaseRow(agQDefId, newId, oldId, docType, trnId, docId, docPref, docNo, docDate, actId, years,
                   [&](const LinkYears::Year& year, db::Recordset& base) {
                       // The offer counts as saved in the base's own year; a carried copy's
                       // quantity is what was left then, not what is left now.
                       if (year.oldId == oldId)
                           offered = OfferedQty(year.cn, base["LnkNew1Id"].ToLong(), prdId);
                       // Added for every row in every year, from the row's own date with no end
                       // date. If 100 were offered and 30 drawn in the first year, and 25 drawn
                       // from a carried copy of 70 in the next, the result is 100 - 55 = 45.
                       drawn += DrawnQty(year.cn, base["AgQDefId"].ToLong(), base["TrnId"].ToLong(),
                                         base["DocType"].ToString(), prdId, base["DocDate"].ToDate(),
                                         std::nullopt);
                   });
    return PendingQty(offered, drawn);
}

std::map<std::int64_t, double> GetLinkQtys(std::int64_t agQDefId, int newId, int oldId,
                                           std::string_view docType, std::int64_t trnId, int docId,
                                           std::string_view docPref, std::int64_t docNo, kv::Date docDate,
                                           std::int64_t actId, LinkYears& years) {
    // Kept apart until the walk is over, because draws can come from several files and from
    // products that were never offered.
    std::map<std::int64_t, double> offered, drawn;
    ForEachBaseRow(
        agQDefId, newId, oldId, docType, trnId, docId, docPref, docNo, docDate, actId, years,
        [&](const LinkYears::Year& year, db::Recordset& base) {
            if (year.oldId == oldId) {
                // A further matching row in the own year replaces the offer instead of adding to
                // it, just as the plain assignment in GetLinkQty does.
                offered.clear();
                db::Recordset rs;
                for (rs.Open(year.cn,
                             "SELECT PrdId, SUM(Qty) FROM LnkNew2 WHERE LnkNew1Id = ? GROUP BY PrdId",
                             {base["LnkNew1Id"].value()});
                     !rs.Eof(); rs.MoveNext())
                    offered[rs[0].ToLong()] = rs[1].ToDouble();
            }
            // The += carries a product's draws across years; assigning would keep only the last
            // file's sum.
            for (const auto& [prd, qty] :
                 DrawnByProduct(year.cn, base["AgQDefId"].ToLong(), base["TrnId"].ToLong(),
                                base["DocType"].ToString(), base["DocDate"].ToDate(), std::nullopt))
                drawn[prd] += qty;
        });
    std::map<std::int64_t, double> pending;
    for (const auto& [prd, qty] : offered) pending[prd] = qty;
    // try_emplace leaves an offered quantity alone and adds 0 for a product that was only drawn.
    // Offers {7: 10} and draws {7: 4, 9: 2} end as {7: 6, 9: -2}.
    for (const auto& [prd, qty] : drawn) pending.try_emplace(prd, 0);
    for (auto& [prd, qty] : pending) {
        // A product without draws keeps its whole offer. One drawn in full stays in the map with
        // 0, so callers that want open lines must filter.
        const auto d = drawn.find(prd);
        qty = PendingQty(qty, d == drawn.end() ? 0 : d->second);
    }
    return pending;
}

// For example, 0.3 offered less draws of 0.1 and 0.2 leaves about -0.00000000000000006 in binary
// floating point, which the rounding turns into 0. The sign is kept, so drawing 12 of 10 gives -2.
double PendingQty(double offered, double drawn) {
    // Drawn in full must read 0: a float residue would offer the line again.
    return RoundTo(offered - drawn, kMaxQtyDecimals);
}
