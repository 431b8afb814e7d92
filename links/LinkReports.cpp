/*
 * Builds the rows behind the link reports and the settings they print with. The period and single
 * document runs read base rows from LnkNew1, write one header per accepted row to TrnTmp, and have
 * AddProductRows put the product quantities under it in TrnDetTmp. Both stamp their rows with a
 * run number, which the settings functions need to select them, so the run is built first. The
 * adjustment run fills TrnTemN and TrnDetTemN instead; these carry no run number and are emptied
 * at its start. Reading goes through the year and master connections, writing through the work
 * connection.
 */
#include "links/LinkReports.h"

#include <optional>
#include <utility>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Decimals.h"
#include "rules/Links.h"
#include "shell/WorkingContext.h"

namespace links {

namespace {

// A stored document number reads as the prefix and the whole number: "SO12".
constexpr const char* kNumberText = "(COALESCE(DocPref, '') || CAST(CAST(DocNo AS INTEGER) AS TEXT))";

// Gives the same form as kNumberText does in SQL: prefix "SO" and number 12 make "SO12". The
// number goes through a whole number so that no decimals print.
std::string DocNumber(const std::string& pref, const db::Value& no) {
    return pref + std::to_string(no.ToLong());
}

// One LnkNew1 row as the runs use it.
struct BaseRow {
    // LnkNew1Id: it finds the offered lines in LnkNew2 and is stored with the header in TrnTmp.
    long key = 0;
    long agQDefId = 0;
    // The year the row belongs to; FileOf compares it with the open year to choose the file.
    int oldId = 0;
    // Decides which table trnId points into: "1" is SP, "2" is SPOrd, "3" is SPOrdSch. A trnId
    // means nothing without it.
    std::string docType;  // trimmed, in capitals
    long trnId = 0;
    std::string docPref;
    db::Value docNo, docDate, actId;
};

// Copies the rows into memory, so the callers can run further queries per row without holding this
// recordset open. The statement must return the LnkNew1 columns named here; no match gives an
// empty list.
std::vector<BaseRow> ReadBaseRows(const db::Connection& cn, const std::string& sql,
                                  const db::Params& params) {
    std::vector<BaseRow> rows;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
        rows.push_back({.key = static_cast<long>(rs["LnkNew1Id"].ToLong()),
                        .agQDefId = static_cast<long>(rs["AgQDefId"].ToLong()),
                        .oldId = rs["OldId"].ToInt(),
                        .docType = kv::ToUpper(kv::Trim(rs["DocType"].ToString())),
                        .trnId = static_cast<long>(rs["TrnId"].ToLong()),
                        .docPref = rs["DocPref"].ToString(),
                        .docNo = rs["DocNo"].value(),
                        .docDate = rs["DocDate"].value(),
                        .actId = rs["ActId"].value()});
    return rows;
}

// The base rows of a run, in table order.
std::vector<BaseRow> SelectBaseRows(const LinkRunCriteria& c) {
    const auto& ctx = Ctx();
    std::string sql = "SELECT * FROM LnkNew1 WHERE AgQDefId = ? AND NewId = ?";
    db::Params params{static_cast<long long>(c.agQDefId), ctx.intNewId};
    // The pending report has no such condition, so it also takes rows that come from earlier
    // years; FileOf then finds the file for their headers.
    if (c.kind == LinkReportKind::Executed) {
        sql += " AND OldId = ?";
        params.emplace_back(ctx.intOldId);
    }
    // A single document is found by its full number with prefix, ignoring case, so "so12" finds
    // "SO12". The period and party filters are not applied to it.
    if (c.single) {
        sql += std::string(" AND ") + kNumberText + " = ? COLLATE NOCASE";
        params.emplace_back(kv::Trim(c.docNo));
    } else {
        // As yyyyMMdd text the dates sort in calendar order and any time of day drops out, so both
        // end days count in full.
        sql += " AND Format(DocDate, 'yyyyMMdd') >= ? AND Format(DocDate, 'yyyyMMdd') <= ?";
        params.emplace_back(c.from.Format("yyyyMMdd"));
        params.emplace_back(c.to.Format("yyyyMMdd"));
        // Party 0 stands for no party filter.
        if (c.partyId) {
            sql += " AND ActId = ?";
            params.emplace_back(static_cast<long long>(c.partyId));
        }
    }
    return ReadBaseRows(ctx.cnTrn, sql + " ORDER BY LnkNew1Id", params);
}

// The order of a schedule; 0 when there is none.
long ScheduleOrder(const db::Connection& cn, long scheduleKey) {
    return static_cast<long>(db::QueryValue(cn, "SELECT SPOrdId FROM SPOrdSch WHERE SPOrdSchId = ?",
                                            {static_cast<long long>(scheduleKey)})
                                 .ToLong());
}

// The JobWork and Color filter: stock and sale documents pass; orders and
// schedules when their order carries the marks.
bool PassesMarks(const db::Connection& cn, const BaseRow& b, const std::string& jobWork,
                 const std::string& color) {
    // The marks are trimmed and put in capitals here because the queries below do the same to the
    // stored ones: " red" matches "Red". cn must be the file of the row's own year, since trnId is
    // looked up in it.
    const std::string jw = kv::ToUpper(kv::Trim(jobWork)), co = kv::ToUpper(kv::Trim(color));
    if (jw.empty() && co.empty()) return true;
    long order = 0;
    if (b.docType == "1") return true;
    if (b.docType == "2") {
        order = b.trnId;
    } else if (b.docType == "3") {
        order = ScheduleOrder(cn, b.trnId);
        // A schedule whose order is not found has no marks to compare, so it cannot match.
        if (order == 0) return false;
    } else {
        // Other document types are dropped only when a mark was entered; with both marks blank
        // they have already passed above.
        return false;
    }
    std::string sql = "SELECT SPOrdId FROM SPOrd WHERE SPOrdId = ?";
    db::Params params{static_cast<long long>(order)};
    if (!jw.empty()) {
        sql += " AND Ucase(trim(IdMark1)) = ?";
        params.emplace_back(jw);
    }
    if (!co.empty()) {
        sql += " AND Ucase(trim(IdMark2)) = ?";
        params.emplace_back(co);
    }
    // When both marks are given, the one order must carry both. No match leaves no key, which
    // counts as 0.
    return db::QueryValue(cn, sql, params).ToLong() > 0;
}

// What AddHeader writes for one base row. A document type that ReadHeader does not know leaves all
// of it empty.
struct Header {
    std::string idMark1, idMark2, ordNo;
    db::Value actId;  // empty when the header is not found
};

// The document number is set from the base row even when the document itself is not found, so such
// a header still shows its number, with blank marks and no party.
Header ReadHeader(const db::Connection& cn, const BaseRow& b) {
    Header h;
    db::Recordset rs;
    if (b.docType == "1") {
        rs.Open(cn, "SELECT IdMark1, IdMark2, CustId, Act1Id FROM SP WHERE SPId = ?",
                {static_cast<long long>(b.trnId)});
        if (!rs.Eof()) {
            h.idMark1 = rs["IdMark1"].ToString();
            h.idMark2 = rs["IdMark2"].ToString();
            // CustId comes first; Act1Id stands in when it is 0.
            h.actId = rs["CustId"].ToLong() == 0 ? rs["Act1Id"].value() : rs["CustId"].value();
        }
        h.ordNo = DocNumber(b.docPref, b.docNo);
    } else if (b.docType == "2" || b.docType == "3") {
        const long order = b.docType == "2" ? b.trnId : ScheduleOrder(cn, b.trnId);
        rs.Open(cn, "SELECT IdMark1, IdMark2, DocId, ActId, CNTId FROM SPOrd WHERE SPOrdId = ?",
                {static_cast<long long>(order)});
        if (!rs.Eof()) {
            h.idMark1 = rs["IdMark1"].ToString();
            h.idMark2 = rs["IdMark2"].ToString();
            // The party of a sales order is its consignee; a schedule's party is
            // the buyer of a purchase order and the consignee of any other.
            const int docId = rs["DocId"].ToInt();
            // DocId 1 gives CNTId and DocId 2 gives ActId for orders and schedules alike. They
            // differ on other values: with DocId 5 an order takes ActId, a schedule CNTId.
            const bool party = b.docType == "2" ? docId != 1 : docId == 2;
            h.actId = party ? rs["ActId"].value() : rs["CNTId"].value();
        }
        h.ordNo = (b.docType == "3" ? "Sch" : "") + DocNumber(b.docPref, b.docNo);
    }
    return h;
}

// Returns the new TrnId, which the product rows need to point back to their header. custId is
// empty in period runs and the document's party in single document runs.
long AddHeader(db::Connection& cnWork, long runId, const Header& h, const BaseRow& b,
               const db::Value& custId) {
    const long key = db::NextKey(cnWork, "TrnTmp", "TrnId");
    cnWork.Execute(
        "INSERT INTO TrnTmp (TmpId, TrnId, IdMark1, IdMark2, ActId, OrdNo, DocDate, LnkNew1Id, CustId) "
        "VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {static_cast<long long>(runId), static_cast<long long>(key), h.idMark1, h.idMark2, h.actId, h.ordNo,
         b.docDate, static_cast<long long>(b.key), custId});
    return key;
}

// The product rows of one base row: pending (offered less drawn, above 0) or
// executed (drawn, not 0 and not above the offer), each at the rate of the
// product's first offered line.
void AddProductRows(db::Connection& cnWork, const db::Connection& cn, LinkReportKind kind, long runId,
                    long headerKey, const BaseRow& b, long prdId, std::optional<kv::Date> from,
                    std::optional<kv::Date> to) {
    // Lines of one product are summed into one row, and the rate comes from the line with the
    // lowest SrNo, then the lowest LnkNew2Id. Lines of 10 at rate 5 and then 4 at rate 6 give 14
    // at rate 5.
    std::string sql =
        "SELECT PrdId, COALESCE(SUM(Qty), 0), (SELECT First.Rate FROM LnkNew2 First WHERE First.LnkNew1Id = "
        "LnkNew2.LnkNew1Id AND First.PrdId = LnkNew2.PrdId ORDER BY First.SrNo, First.LnkNew2Id LIMIT 1) "
        "FROM "
        "LnkNew2 WHERE LnkNew1Id = ?";
    db::Params params{static_cast<long long>(b.key)};
    if (prdId) {
        sql += " AND PrdId = ?";
        params.emplace_back(static_cast<long long>(prdId));
    }
    db::Recordset offers;
    offers.Open(cn, sql + " GROUP BY LnkNew1Id, PrdId ORDER BY PrdId", params);
    if (offers.Eof()) return;
    // Fetched once for the whole document and keyed by product. It is looked up by the link
    // definition and the base document's key and type, not by LnkNew1Id.
    const auto drawnOf = DrawnByProduct(cn, b.agQDefId, b.trnId, b.docType, from, to);
    for (; !offers.Eof(); offers.MoveNext()) {
        const long prd = static_cast<long>(offers[0].ToLong());
        const auto found = drawnOf.find(prd);
        // A product nobody drew on counts as 0: its whole offer is pending, and the executed
        // report leaves it out.
        const double drawnSum = found == drawnOf.end() ? 0.0 : found->second;
        double qty = 0;
        if (kind == LinkReportKind::Pending) {
            qty = PendingQty(offers[1].ToDouble(), drawnSum);
            // With 10 offered, 4 drawn leaves a row of 6; 10 or more drawn leaves no row.
            if (qty <= 0) continue;
        } else {
            // Only the floating residue of the sums is dropped before comparing.
            const double offered = RoundTo(offers[1].ToDouble(), kMaxQtyDecimals);
            // Both sums must be rounded alike: 0.1 + 0.2 is slightly above 0.3 in floating point
            // and would be dropped as overdrawn. With 10 offered, a drawn 10 is shown, while 0 and
            // 12 are not.
            const double drawn = RoundTo(drawnSum, kMaxQtyDecimals);
            if (drawn == 0 || drawn > offered) continue;
            qty = drawn;
        }
        cnWork.Execute(
            "INSERT INTO TrnDetTmp (TrnDetTmpId, TrnId, TmpId, PrdId, Qty, Rate) VALUES (?, ?, ?, ?, ?, ?)",
            {static_cast<long long>(db::NextKey(cnWork, "TrnDetTmp", "TrnDetTmpId")),
             static_cast<long long>(headerKey), static_cast<long long>(runId), static_cast<long long>(prd),
             qty, offers[2].ToDouble()});
    }
}

// The file a base row's header and marks are read in: the open year's, or
// the file of the row's own year.
const db::Connection& FileOf(const BaseRow& b, LinkYears& years) {
    // The connection returned for another year belongs to years, so years has to outlive its use.
    // A year that is not listed or could not be opened throws, which ends the filling of the run.
    const auto& ctx = Ctx();
    if (b.oldId == ctx.intOldId) return ctx.cnTrn;
    const LinkYears::Year* year = years.YearOf(ctx.intNewId, b.oldId);
    if (!year)
        throw db::Error(db::ErrorKind::CannotOpen, "The financial year " + std::to_string(b.oldId) +
                                                       " of the company is not in the list.");
    if (!year->failure.empty()) throw db::Error(db::ErrorKind::CannotOpen, year->failure);
    return year->cn;
}

}  // namespace

// Both tables carry TmpId, the run number that RunSelection later filters on.
report::WorkRun LinkWorkRun(long id) { return report::WorkRun("TrnTmp", "TmpId", {"TrnDetTmp"}, id); }

LinkRun BuildLinkRun(LinkRunCriteria& c, report::WorkRun& work, LinkYears& years,
                     const RunProgress& progress) {
    auto& ctx = Ctx();
    // Changes the caller's criteria: a single document is reported over the whole open year, so
    // the draws are counted over that period and the heading can be made from the same dates.
    if (c.single) {
        c.from = ctx.dtYrFr;
        c.to = ctx.dtYrTo;
    }
    LinkRun run;
    // The run number is known only inside this call. It is kept in run because the caller needs it
    // for LinkReportSettings.
    work.Renew(ctx.cnWork, [&](long id) {
        run.runId = id;
        const std::vector<BaseRow> rows = SelectBaseRows(c);
        run.baseRows = static_cast<long>(rows.size());
        long done = 0;
        if (progress) progress(0, run.baseRows);
        for (const BaseRow& b : rows) {
            // The executed report reads the open year only; the pending one reads
            // an earlier year's header in that year's file.
            const db::Connection& file = c.kind == LinkReportKind::Pending ? FileOf(b, years) : ctx.cnTrn;
            if (PassesMarks(file, b, c.jobWork, c.color)) {
                // The header goes in first because the lines carry its key. It stays in TrnTmp
                // even if no product row follows.
                const long header = AddHeader(ctx.cnWork, id, ReadHeader(file, b), b, db::Value());
                // The offered and drawn quantities are read from the open year's file even when
                // the header came from an earlier year's file.
                AddProductRows(ctx.cnWork, ctx.cnTrn, c.kind, id, header, b, c.prdId, c.from, c.to);
            }
            // Rows rejected by the marks count too, so the progress ends at the total announced at
            // the start.
            if (progress) progress(++done, run.baseRows);
        }
    });
    return run;
}

BaseDocument FindBaseDocument(std::string_view baseClass, int baseDocId, std::string_view text) {
    const auto& ctx = Ctx();
    const std::string cls = kv::Trim(baseClass);
    BaseDocument doc;
    // Only classes "1" and "2" have a table to search here; any other returns the document as
    // constructed.
    if (cls != "1" && cls != "2") return doc;
    const std::string table = cls == "1" ? "SP" : "SPOrd";
    db::Recordset rs;
    // kNumberText brings its own parentheses, which serve as those of trim; the one after it
    // closes Ucase. If several documents share the number, the one with the lowest key is taken.
    rs.Open(ctx.cnTrn,
            "SELECT * FROM " + table + " WHERE NewId = ? AND OldId = ? AND DocId = ? AND Ucase(trim" +
                kNumberText + ") = ? ORDER BY " + table + "Id",
            {ctx.intNewId, ctx.intOldId, baseDocId, kv::ToUpper(kv::Trim(text))});
    if (rs.Eof()) return doc;
    doc.jobWork = rs["IdMark1"].ToString();
    if (cls == "1") {
        doc.key = static_cast<long>(rs["SPId"].ToLong());
        doc.partyId =
            static_cast<long>(rs["CustId"].ToLong() == 0 ? rs["Act1Id"].ToLong() : rs["CustId"].ToLong());
    } else {
        doc.key = static_cast<long>(rs["SPOrdId"].ToLong());
        // The same choice ReadHeader makes for an order: CNTId for document kind 1, ActId
        // otherwise.
        doc.partyId = static_cast<long>(baseDocId == 1 ? rs["CNTId"].ToLong() : rs["ActId"].ToLong());
    }
    return doc;
}

// Expects c.doc to hold a document already found, since its key, party and job work mark are used
// without a further look at SP or SPOrd.
LinkRun BuildDocRun(const DocRunCriteria& c, report::WorkRun& work) {
    auto& ctx = Ctx();
    LinkRun run;
    work.Renew(ctx.cnWork, [&](long id) {
        run.runId = id;
        // The base document's type and key pick the rows, so there is no condition on year, period
        // or party.
        const std::vector<BaseRow> rows = ReadBaseRows(
            ctx.cnTrn,
            "SELECT * FROM LnkNew1 WHERE AgQDefId = ? AND Ucase(trim(DocType)) = ? AND TrnId = ? "
            "ORDER BY LnkNew1Id",
            {static_cast<long long>(c.agQDefId), kv::ToUpper(kv::Trim(c.baseClass)),
             static_cast<long long>(c.doc.key)});
        run.baseRows = static_cast<long>(rows.size());
        const db::Value party = static_cast<long long>(c.doc.partyId);
        for (const BaseRow& b : rows) {
            Header h{.idMark1 = c.doc.jobWork,
                     .ordNo = (b.docType == "3" ? "Sch" : "") + DocNumber(b.docPref, b.docNo),
                     .actId = c.kind == LinkReportKind::Pending ? b.actId : party};
            const long header = AddHeader(ctx.cnWork, id, h, b, party);
            // Product 0 takes in all products, and the missing dates set no period for the draws.
            AddProductRows(ctx.cnWork, ctx.cnTrn, c.kind, id, header, b, 0, std::nullopt, std::nullopt);
        }
    });
    return run;
}

std::vector<std::string> BuildDocAdjRun(DocAdjCriteria& c, const RunProgress& progress) {
    auto& ctx = Ctx();
    {
        // Committed on its own, so the previous report's rows are gone even if the filling below
        // does not complete.
        db::Transaction t(ctx.cnWork);
        ctx.cnWork.Execute("DELETE FROM TrnTemN");
        ctx.cnWork.Execute("DELETE FROM TrnDetTemN");
        t.Commit();
    }
    db::Transaction t(ctx.cnWork);
    std::string sql = "SELECT * FROM LnkNew1 WHERE AgQDefId = ? AND NewId = ? AND OldId = ?";
    db::Params params{static_cast<long long>(c.agQDefId), ctx.intNewId, ctx.intOldId};
    if (c.single) {
        sql += std::string(" AND ") + kNumberText + " = ? COLLATE NOCASE";
        params.emplace_back(kv::Trim(c.docNo));
        // As in BuildLinkRun, the caller's dates become those of the open year, and the draws
        // below are limited by them.
        c.from = ctx.dtYrFr;
        c.to = ctx.dtYrTo;
    } else {
        sql += " AND Format(DocDate, 'yyyyMMdd') >= ? AND Format(DocDate, 'yyyyMMdd') <= ?";
        params.emplace_back(c.from.Format("yyyyMMdd"));
        params.emplace_back(c.to.Format("yyyyMMdd"));
        if (c.partyId) {
            sql += " AND ActId = ?";
            params.emplace_back(static_cast<long long>(c.partyId));
        }
    }
    const std::vector<BaseRow> rows = ReadBaseRows(ctx.cnTrn, sql + " ORDER BY LnkNew1Id", params);
    std::vector<std::string> failures;
    long done = 0;
    if (progress) progress(0, static_cast<long>(rows.size()));
    for (const BaseRow& b : rows) {
        try {
            // Above 0 means the row is reported. Type "1" needs no order, so 1 merely lets it
            // pass; an unknown type stays at 0 and is skipped.
            long order = 0;
            if (b.docType == "1")
                order = 1;
            else if (b.docType == "2")
                order = b.trnId;
            else if (b.docType == "3")
                order = ScheduleOrder(ctx.cnTrn, b.trnId);
            // An order or schedule whose order is not in the year is passed over.
            if (order > 0 && b.docType != "1")
                order =
                    static_cast<long>(db::QueryValue(ctx.cnTrn, "SELECT SPOrdId FROM SPOrd WHERE SPOrdId = ?",
                                                     {static_cast<long long>(order)})
                                          .ToLong());
            if (order > 0) {
                // The prefix is trimmed here, unlike in DocNumber: a stored "SO " with 12 prints
                // as "SO12".
                const std::string docNo = kv::Trim(b.docPref) + std::to_string(b.docNo.ToLong());
                const std::string party =
                    db::QueryValue(ctx.cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?", {b.actId})
                        .ToString();
                std::string lines = "SELECT PrdId, Qty FROM LnkNew2 WHERE LnkNew1Id = ?";
                db::Params lineParams{static_cast<long long>(b.key)};
                if (c.prdId) {
                    lines += " AND PrdId = ?";
                    lineParams.emplace_back(static_cast<long long>(c.prdId));
                }
                // Each offered line gets its own TrnTemN row with its own quantity; nothing is
                // summed by product as in the other runs.
                db::Recordset line;
                for (line.Open(ctx.cnTrn, lines + " ORDER BY LnkNew2Id", lineParams); !line.Eof();
                     line.MoveNext()) {
                    const db::Value prd = line["PrdId"].value();
                    const long tid = db::NextKey(ctx.cnWork, "TrnTemN", "TId");
                    ctx.cnWork.Execute(
                        "INSERT INTO TrnTemN (TId, DocDate, DocNo, PrdName, Qty, party) VALUES (?, ?, ?, ?, "
                        "?, ?)",
                        {static_cast<long long>(tid), b.docDate, docNo,
                         db::QueryValue(ctx.cnMst, "SELECT PrdName FROM PrdMst WHERE PrdId = ?", {prd})
                             .ToString(),
                         line["Qty"].value(), party});
                    db::Recordset drawn;
                    // The period here applies to the date of the drawing document. The base
                    // document's own date was checked when the rows were selected.
                    drawn.Open(
                        ctx.cnTrn,
                        "SELECT LnkTrn3.Qty AS Qty, LnkTrn1.DocPref AS DocPref, LnkTrn1.DocNo AS DocNo, "
                        "LnkTrn1.DocDate AS DocDate FROM LnkTrn2 INNER JOIN LnkTrn3 ON LnkTrn3.LnkTrn2Id = "
                        "LnkTrn2.LnkTrn2Id INNER JOIN LnkTrn1 ON LnkTrn1.LnkTrn1Id = LnkTrn2.LnkTrn1Id "
                        "WHERE Format(LnkTrn1.DocDate, 'yyyyMMdd') >= ? AND Format(LnkTrn1.DocDate, "
                        "'yyyyMMdd') <= ? AND LnkTrn2.TrnId = ? AND Ucase(trim(LnkTrn2.DocType)) = ? AND "
                        "LnkTrn3.PrdId = ? AND LnkTrn2.AgQDefId = ? ORDER BY LnkTrn3.LnkTrn3Id",
                        {c.from.Format("yyyyMMdd"), c.to.Format("yyyyMMdd"), static_cast<long long>(b.trnId),
                         b.docType, prd, static_cast<long long>(b.agQDefId)});
                    // TId ties a draw to its offered line. A line without draws keeps its TrnTemN
                    // row and has none here.
                    for (; !drawn.Eof(); drawn.MoveNext())
                        ctx.cnWork.Execute(
                            "INSERT INTO TrnDetTemN (TId, TdId, DocDate, DocNo, Qty) VALUES (?, ?, ?, ?, ?)",
                            {static_cast<long long>(tid),
                             static_cast<long long>(db::NextKey(ctx.cnWork, "TrnDetTemN", "TdId")),
                             drawn["DocDate"].value(),
                             kv::Trim(drawn["DocPref"].ToString()) + std::to_string(drawn["DocNo"].ToLong()),
                             drawn["Qty"].value()});
                }
            }
        } catch (const db::Error& e) {
            // A database error ends only this base row; its text is kept for the caller and the
            // loop goes on. Other exceptions are not caught.
            failures.push_back("(Populating) " + std::to_string(e.number()) + " " + e.description());
        }
        if (progress) progress(++done, static_cast<long>(rows.size()));
    }
    t.Commit();
    return failures;
}

// ---- settings ----

namespace {

// Sets what the reports have in common. Each formula is a name followed by its text in single
// quotes, and the first two data files are the work file; callers add the master file from slot 2
// on where their report needs it.
report::ReportSettings HeadingSettings(const std::string& heading) {
    const auto& c = Ctx();
    report::ReportSettings s;
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + c.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + c.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + c.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + c.strCompZip + "'";
    s.Formulas[6] = "CompPhone='" + CompanyPhoneLine(c) + "'";
    s.Formulas[7] = "RptHdng='" + heading + "'";
    s.DataFiles[0] = c.strWorkPath;
    s.DataFiles[1] = c.strWorkPath;
    return s;
}

// The spaces on both sides let the word join the base name directly: " Pending " and "Order" make
// " Pending Order".
std::string Word(LinkReportKind kind) { return kind == LinkReportKind::Pending ? " Pending " : " Executed "; }

std::string Period(kv::Date from, kv::Date to) {
    return " Report         From Date " + from.Format("dd-MM-yyyy") + " To Date " + to.Format("dd-MM-yyyy");
}

// Both tables are limited to the run, as each can hold rows of other runs. Run 12 gives
// "{TrnTmp.TmpId} = 12 and {TrnDetTmp.TmpId} = 12".
std::string RunSelection(long runId) {
    const std::string run = std::to_string(runId);
    return "{TrnTmp.TmpId} = " + run + " and {TrnDetTmp.TmpId} = " + run;
}

}  // namespace

report::ReportSettings LinkReportSettings(LinkReportKind kind, long runId, std::string_view baseName,
                                          kv::Date from, kv::Date to) {
    report::ReportSettings s = HeadingSettings(Word(kind) + std::string(baseName) + Period(from, to));
    // The added condition keeps each product row with its own header within the run.
    s.SelectionFormula = RunSelection(runId) + " And {TrnTmp.TrnId} = {TrnDetTmp.TrnId}";
    s.DataFiles[2] = Ctx().strMstPath;
    s.DataFiles[3] = Ctx().strMstPath;
    return s;
}

report::ReportSettings DocReportSettings(LinkReportKind kind, long runId, std::string_view baseName) {
    report::ReportSettings s = HeadingSettings(Word(kind) + std::string(baseName) + " Report of Document");
    s.SelectionFormula = RunSelection(runId);
    if (kind == LinkReportKind::Executed) s.SelectionFormula += " And {TrnTmp.TrnId} = {TrnDetTmp.TrnId}";
    // The pending report takes the master file in slots 2 to 4, the executed one in slots 2 and 3.
    const int last = kind == LinkReportKind::Pending ? 4 : 3;
    for (int slot = 2; slot <= last; ++slot) s.DataFiles[slot] = Ctx().strMstPath;
    return s;
}

// Sets no selection formula, because the adjustment tables hold one run at a time. For a single
// document, pass the dates as BuildDocAdjRun left them in the criteria.
report::ReportSettings DocAdjReportSettings(kv::Date from, kv::Date to) {
    return HeadingSettings("Document Bill Adjestment Report         From Date " + from.Format("dd-MM-yyyy") +
                           " To Date " + to.Format("dd-MM-yyyy"));
}

}  // namespace links
