#include "admin/YearGeneration.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Files.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "shell/Company.h"
#include "shell/WorkingContext.h"

namespace fs = std::filesystem;

namespace admin {

namespace {

constexpr const char* kYearTemplate = "ZQDATF.MDB";

void Line(const GenerateHooks& hooks, const std::string& text) {
    if (hooks.line) hooks.line(text);
}

// The name a new year's file takes: the plain name unless a year (of any
// company) already names it, then a free variant. An unregistered file of the
// plain name is the caller's to keep or replace.
std::string NewYearName(const db::Connection& sys, std::int16_t newId, std::int16_t oldId) {
    const std::string plain = "T" + std::to_string(newId) + std::to_string(oldId) + ".sdb";
    db::Recordset rs;
    rs.Open(sys, "SELECT OldId FROM OldMst WHERE DbName = ?", {plain});
    return rs.Eof() ? plain : YearFileName(newId, oldId, sys);
}

void Carry(const CarrySource& src, CarryTarget& next, const GeneratePlan& plan, const GenerateHooks& hooks) {
    if (!plan.next) return;
    if (plan.carryBalances) {
        Line(hooks, "Updating Account Balances ...");
        CarryActBal(src, next, CarryMode::Generate, hooks.progress);
        Line(hooks, "Account Balance Updated.");
    }
    if (plan.carryStock) {
        Line(hooks, "Updating Product Balances ...");
        CarryPrdStk(src, next, CarryMode::Generate, plan.rate, hooks.progress);
        Line(hooks, "Product Stock Updated.");
    }
    if (plan.carryLinks) {
        Line(hooks, "Updating Links ...");
        CarryLinks(src, next, CarryMode::Generate, hooks.progress);
    }
}

// Carries into a file that stays where it is, all in one transaction: a
// failure leaves it as it was. reset first empties it to the template rows.
void CarryInPlace(const CarrySource& src, const fs::path& file, std::int16_t oldId, const GeneratePlan& plan,
                  const GenerateHooks& hooks, bool reset) {
    data::UpgradeFile(file, kYearTemplate);
    CarryTarget next{.cn = {}, .oldId = oldId};
    next.cn.Open(file);
    db::Transaction t(next.cn);
    if (reset) ResetToTemplate(next.cn);
    Carry(src, next, plan, hooks);
    t.Commit();
}

}  // namespace

PeriodFound ChkPeriod(const db::Connection& sys, std::int16_t newId, const kv::Date& from, const kv::Date& to,
                      bool overwrite) {
    PeriodFound found;
    if (to < from) {
        found.check = PeriodCheck::Negative;
        return found;
    }
    // Any year of the company the period meets, the same period first.
    db::Recordset rs;
    rs.Open(
        sys,
        "SELECT OldId, DbName, Format(OldFrDt, 'yyyyMMdd') AS Fr, Format(OldToDt, 'yyyyMMdd') AS Tt FROM "
        "OldMst "
        "WHERE NewId = ? AND Format(OldFrDt, 'yyyyMMdd') <= ? AND Format(OldToDt, 'yyyyMMdd') >= ? ORDER BY "
        "OldId",
        {newId, to.Format("yyyyMMdd"), from.Format("yyyyMMdd")});
    for (; !rs.Eof(); rs.MoveNext()) {
        const bool same =
            rs["Fr"].ToString() == from.Format("yyyyMMdd") && rs["Tt"].ToString() == to.Format("yyyyMMdd");
        if (overwrite && same && found.check == PeriodCheck::Free) {
            found = {PeriodCheck::SameYear, static_cast<std::int16_t>(rs["OldId"].ToLong()),
                     kv::Trim(rs["DbName"].ToString())};
        } else {
            return {PeriodCheck::Taken, static_cast<std::int16_t>(rs["OldId"].ToLong()),
                    kv::Trim(rs["DbName"].ToString())};
        }
    }
    return found;
}

void ResetToTemplate(db::Connection& file) {
    std::vector<std::string> tables = db::TableNames(file);
    std::erase(tables, "KeyMarks");
    std::sort(tables.begin(), tables.end());
    // No delete's count is read: on the server they go out together.
    for (const std::string& t : tables) file.ExecuteUnread("DELETE FROM \"" + t + "\"");

    db::Connection templ;
    templ.Open(*ResolveProgramFile(kYearTemplate));
    // The template's table names read once rather than asked for each table.
    const std::vector<std::string> templTables = db::TableNames(templ);
    for (const std::string& t : tables) {
        if (std::none_of(templTables.begin(), templTables.end(),
                         [&](const std::string& name) { return kv::IEquals(name, t); }))
            continue;
        db::Recordset rows;
        for (rows.Open(templ, "SELECT * FROM \"" + t + "\""); !rows.Eof(); rows.MoveNext()) {
            std::string columns, marks;
            db::Params values;
            for (int i = 0; i < rows.FieldCount(); ++i) {
                columns += (i ? ", \"" : "\"") + rows.FieldName(i) + "\"";
                marks += i ? ", ?" : "?";
                values.push_back(rows.Get(i));
            }
            file.Execute("INSERT INTO \"" + t + "\" (" + columns + ") VALUES (" + marks + ")", values);
        }
    }
}

Generated GenerateYear(const CarrySource& src, db::Connection& sys, const GeneratePlan& plan,
                       const GenerateHooks& hooks) {
    Generated g;
    g.period = ChkPeriod(sys, src.newId, plan.from, plan.to, plan.overwrite);
    if (g.period.check == PeriodCheck::Negative || g.period.check == PeriodCheck::Taken) return g;

    if (g.period.check == PeriodCheck::SameYear) {
        // Overwriting a year the company has: its file back to the template,
        // its row kept, so the next-year lookup cannot pick a stale twin.
        const auto file = YearFilePath(src.newId, g.period.oldId, g.period.dbName);
        if (!file || !db::DatabaseExists(*file))
            throw db::Error(db::ErrorKind::CannotOpen, "File Name " + g.period.dbName + " not found.");
        CarryInPlace(src, *file, g.period.oldId, plan, hooks, true);
        g.oldId = g.period.oldId;
        g.dbName = g.period.dbName;
        return g;
    }

    {
        db::Transaction t(sys);
        g.oldId = static_cast<std::int16_t>(db::NextKey(sys, "OldMst", "OldId"));
        t.Commit();
    }
    g.dbName = NewYearName(sys, src.newId, g.oldId);
    const fs::path final = *ResolveProgramFile(g.dbName);
    const fs::path part = fs::path(final.string() + ".part");

    bool kept = false;
    if (!plan.overwrite && db::DatabaseExists(final)) kept = hooks.keepExisting && hooks.keepExisting();

    bool placed = false;
    try {
        if (kept) {
            CarryInPlace(src, final, g.oldId, plan, hooks, false);
        } else {
            RemoveDatabaseFile(part);
            CopyDatabaseFile(*ResolveProgramFile(kYearTemplate), part);
            {
                CarryTarget next{.cn = {}, .oldId = g.oldId};
                next.cn.Open(part);
                db::Transaction t(next.cn);
                Carry(src, next, plan, hooks);
                t.Commit();
            }
            if (DatabaseFileInUse(final))
                throw CompanyError(
                    55, "File already open: " + g.dbName + " is still in use and is not overwritten.");
            RemoveDatabaseFile(final);
            db::RenameDatabase(part, final);
            placed = true;
        }
        // The row last, the period checked again: of two desks generating the
        // same year, the second finds the first's row and leaves nothing.
        db::Transaction t(sys);
        const PeriodFound again = ChkPeriod(sys, src.newId, plan.from, plan.to, false);
        if (again.check != PeriodCheck::Free) {
            t.Rollback();
            if (placed) RemoveDatabaseFile(final);
            g.period = again;
            return g;
        }
        sys.Execute(
            "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) VALUES (?, ?, ?, ?, ?, "
            "'00')",
            {g.oldId, src.newId, plan.from.DateOnly(), plan.to.DateOnly(), g.dbName});
        t.Commit();
    } catch (...) {
        RemoveDatabaseFile(part);
        if (placed) RemoveDatabaseFile(final);
        throw;
    }
    return g;
}

}  // namespace admin
