/*
 * Walks the company's financial years and runs a list of probes against each year until one finds
 * a row. FindUseInYears takes the years from OldMst, opens them through OpenYear and turns the
 * first hit, unopened file or database error into a result that ends the walk. Getting through the
 * last year without any of these returns the default result, Free.
 */
#include "masters/YearWalk.h"

#include <optional>

#include "platform/base/Text.h"
#include "platform/db/Transaction.h"
#include "shell/Company.h"
#include "shell/WorkingContext.h"

namespace masters {

std::string CompanyYear::Text() const {
    return OldFrDt.Format("dd-mm-yyyy") + " - " + OldToDt.Format("dd-mm-yyyy");
}

namespace {

std::vector<CompanyYear> YearsOfCompany(const db::Connection& cnSys, int companyId) {
    std::vector<CompanyYear> years;
    db::Recordset rs;
    rs.Open(cnSys, "select OldId, OldFrDt, OldToDt, DbName from OldMst where NewId = ?", {companyId});
    for (; !rs.Eof(); rs.MoveNext())
        years.push_back({.OldId = rs["OldId"].ToInt(),
                         .OldFrDt = rs["OldFrDt"].ToDate(),
                         .OldToDt = rs["OldToDt"].ToDate(),
                         .DbName = kv::Trim(rs["DbName"].ToString())});
    return years;
}

// The year's file: the open year's own connection, else one of its own, or
// none when the name is not a year file name of that company and year or the
// file cannot be opened as a database.
std::optional<db::Connection> OpenYear(const CompanyYear& year) {
    auto& c = Ctx();
    // The open year is read through the connection already in use, so its file is not opened a
    // second time.
    if (year.OldId == c.intOldId && c.cnTrn.IsOpen()) return c.cnTrn;
    const auto file = YearFilePath(c.intNewId, year.OldId, year.DbName);
    if (!file) return std::nullopt;
    db::Connection cn;
    try {
        cn.Open(*file);
    } catch (const db::Error& e) {
        // A file that cannot be opened is reported like a missing one; other errors go up to
        // FindUseInYears, which returns them as Failed.
        if (e.kind() == db::ErrorKind::CannotOpen) return std::nullopt;
        throw;
    }
    return cn;
}

}  // namespace

YearWalkResult FindUseInYears(const std::vector<YearProbe>& probes) {
    auto& c = Ctx();
    try {
        for (const CompanyYear& year : YearsOfCompany(c.cnSys, c.intNewId)) {
            const auto cnYear = OpenYear(year);
            if (!cnYear) return {.outcome = YearWalkResult::FileNotFound, .message = year.DbName};
            for (const YearProbe& probe : probes) {
                db::Recordset rs;
                try {
                    // The savepoint is on the connection the query uses and ends with the try
                    // block, while rs outlives it for the message below.
                    db::Savepoint sp(probe.onMaster ? c.cnMst : *cnYear);
                    rs.Open(probe.onMaster ? c.cnMst : *cnYear, probe.sql,
                            probe.params ? probe.params(year) : db::Params{});
                } catch (const db::Error& e) {
                    // An absent table holds no use of the record, so the walk goes on with the
                    // next probe of the same year.
                    if (e.kind() == db::ErrorKind::MissingTable) continue;
                    throw;
                }
                if (!rs.Eof()) return {.outcome = YearWalkResult::InUse, .message = probe.message(rs, year)};
            }
        }
    } catch (const db::Error& e) {
        return {.outcome = YearWalkResult::Failed,
                .message = e.description(),
                .number = e.number(),
                .source = e.source()};
    }
    return {};
}

}  // namespace masters
