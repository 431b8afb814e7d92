// The data administration's utilities over the company-year of
// AdminCompany.h: backup and restore, the weighted-rate rebuild and the issue
// rates, the replacements and the deletion, and the database update with
// planted orphans and duplicates, each beside its floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sqlite3.h>

#include "admin/BackupRestore.h"
#include "admin/DbUpgrade.h"
#include "admin/DeleteData.h"
#include "admin/QAUtil03.h"
#include "admin/ReplaceData.h"
#include "admin/StockRates.h"
#include "bench/AdminCompany.h"
#include "bench/CompanyYear.h"
#include "bench/FeedFloor.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/StockKinds.h"
#include "shell/WorkingContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCompany.h"

namespace {

namespace fs = std::filesystem;
using admin_bench::Company;
using admin_bench::Rows;
using testing_support::TempFolder;
using testing_support::TestCompany;

constexpr int kPlanted = 1000;

// Backup and restore of every data file, each beside its floor: a plain copy
// of the same closed files, each synced to the disk (as a backup is before it
// takes its final name); checked once to leave the same files.
TempFolder& Backup() {
    static TempFolder folder;
    return folder;
}

void CopyFiles(const fs::path& from, const fs::path& to) {
    for (const std::string& name : admin::DataFileNames(from))
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
}

long CopyFilesSynced(const fs::path& from, const fs::path& to) {
    CopyFiles(from, to);
    long files = 0;
    for (const std::string& name : admin::DataFileNames(to)) {
        const int fd = ::open((to / name).c_str(), O_RDONLY);
        if (fd < 0) continue;
        ::fsync(fd);
        ::close(fd);
        ++files;
    }
    return files;
}

void BM_BackUpData(benchmark::State& state) {
    TestCompany& co = Company();
    // The data files are closed for the copy as the backup's reading sees them.
    std::optional<TempFolder> target;
    {
        TempFolder floor;
        admin::BackUpData(co.folder.path(), Backup().path());
        CopyFilesSynced(co.folder.path(), floor.path());
        // The same files: a backup copies each through the database (its size
        // may differ from the file's, which holds pages the log has not folded
        // back), so their names are compared.
        if (admin::DataFileNames(Backup().path()) != admin::DataFileNames(floor.path())) {
            state.SkipWithError("the floor's files are not the backup's");
            return;
        }
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(
        state, [&] { target.emplace(); },
        [&] { return admin::BackUpData(co.folder.path(), target->path()).size(); },
        [&] { return CopyFilesSynced(co.folder.path(), target->path()); });
    state.counters["files"] = static_cast<double>(admin::DataFileNames(Backup().path()).size());
}
BENCHMARK(BM_BackUpData)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RestoreData(benchmark::State& state) {
    Company();
    std::optional<TempFolder> program;
    const auto fresh = [&] {
        program.emplace();
        CopyFiles(Backup().path(), program->path());
    };
    // Both leave the backup's files, checked once before they are timed.
    fresh();
    CopyFilesSynced(Backup().path(), program->path());
    const auto floorFiles = admin::DataFileNames(program->path());
    fresh();
    admin::RestoreData(Backup().path(), program->path(), [] {});
    if (admin::DataFileNames(program->path()) != floorFiles) {
        state.SkipWithError("the floor's files are not the restore's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(
        state, fresh, [&] { return admin::RestoreData(Backup().path(), program->path(), [] {}).size(); },
        [&] { return CopyFilesSynced(Backup().path(), program->path()); });
    if (admin::DataFileNames(Backup().path()) != admin::DataFileNames(program->path()))
        state.SkipWithError("the restored files are not the backup's");
}
BENCHMARK(BM_RestoreData)->Iterations(1)->Unit(benchmark::kMillisecond);

// The weighted rates rebuilt from every stock line, beside its floor
// (bench/StockFloor.h's DailyRatesFloor: the lines in one date-ordered read,
// each product's average kept in memory, a row for each product's day written
// by one prepared insert, committed as the rebuild commits); checked once to
// write as many rows.
void BM_RebuildWeightedRates(benchmark::State& state) {
    Company();
    WorkingContext& c = Ctx();
    const auto rateRows = [&] {
        db::Recordset rs;
        rs.Open(c.cnTrn, "SELECT count(*) FROM WTRate WHERE NewId = ?", {c.intNewId});
        return static_cast<std::size_t>(rs[0].ToLong());
    };
    std::size_t lines = 0;
    const auto program = [&] {
        const auto read = admin::RebuildLines(c.cnTrn, c.cnDatSet, c.intNewId, c.intOldId);
        admin::RebuildWeightedRates(c.cnTrn, c.intNewId, read);
        lines = read.size();
        return rateRows();
    };
    bench_data::RawStatements set(c.cnDatSet), trn(c.cnTrn);
    const std::size_t made = program(), floor = bench_data::DailyRatesFloor(set, trn, true);
    if (made != floor || rateRows() != floor) {
        std::printf("weighted rates: program %zu rows, floor %zu\n", made, floor);
        state.SkipWithError("the floor writes other rows than the rebuild");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program, [&] { return bench_data::DailyRatesFloor(set, trn, true); });
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["rate_rows"] = static_cast<double>(made);
}
BENCHMARK(BM_RebuildWeightedRates)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IssueRates179(benchmark::State& state) {
    TestCompany& co = Company();
    WorkingContext& c = Ctx();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            admin::UpIsuRates(c.cnTrn, c.cnWork, c.intNewId, c.intOldId, admin::kIssueToProduction, true));
    // What the update read and rated: the issues' lines and the stock and
    // work-in-progress lines under their cross-references.
    state.counters["lines"] = static_cast<double>(
        co.count(TestCompany::kTrn,
                 "SELECT count(*) FROM SPDet JOIN SP ON SP.SPId = SPDet.SPId WHERE SP.DocId = 179"));
    state.counters["stock_lines"] = static_cast<double>(co.count(
        TestCompany::kTrn,
        "SELECT count(*) FROM SF2 JOIN MdlsDefM m ON m.EngnFrTrnId = SF2.SF1Id AND m.EngnId = 2 JOIN SP "
        "ON SP.SPId = m.MdlFrTrnId WHERE m.MdlId = 19 AND SP.DocId = 179"));
    state.counters["wip_lines"] = static_cast<double>(co.count(
        TestCompany::kTrn,
        "SELECT count(*) FROM PSF2 JOIN MdlsDefM m ON m.EngnFrTrnId = PSF2.PSF1Id AND m.EngnId = 3 JOIN "
        "SP ON SP.SPId = m.MdlFrTrnId WHERE m.MdlId = 19 AND SP.DocId = 179"));
}
BENCHMARK(BM_IssueRates179)->Iterations(1)->Unit(benchmark::kMillisecond);

// The replacements beside their floors: the same statements run bare through
// plain SQLite in one transaction. The floor moves the rows one way and the
// program moves them back, so each moves the same rows; checked once that the
// program moves the rows the floor moved.
const char* const kProductStatements[] = {
    "UPDATE SPDet SET PrdId = ? WHERE PrdId = ?", "UPDATE SF2 SET PrdId = ? WHERE PrdId = ?",
    "UPDATE OpStk SET PrdId = ? WHERE PrdId = ?", "UPDATE PrdEnt SET PrdId = ? WHERE PrdId = ?",
    "UPDATE Ex1 SET ExPrdId = ? WHERE ExPrdId = ?"};
const char* const kAccountStatements[] = {"UPDATE SP SET Act1Id = ? WHERE Act1Id = ?",
                                          "UPDATE SP SET Act2Id = ? WHERE Act2Id = ?",
                                          "UPDATE SP SET CNTId = ? WHERE CNTId = ?",
                                          "UPDATE SF1 SET PartyId = ? WHERE PartyId = ?",
                                          "UPDATE OpBal SET ActId = ? WHERE ActId = ?",
                                          "UPDATE File1 SET SManId = ? WHERE SManId = ?",
                                          "UPDATE File1 SET DrawnBank = ? WHERE DrawnBank = ?",
                                          "UPDATE File1 SET ActId = ? WHERE ActId = ?",
                                          "UPDATE File2 SET ActId = ? WHERE ActId = ?",
                                          "UPDATE File2 SET DrawnBank = ? WHERE DrawnBank = ?",
                                          "UPDATE File3 SET PersId = ? WHERE PersId = ?",
                                          "UPDATE File3 SET DrawnBank = ? WHERE DrawnBank = ?",
                                          "UPDATE AgA1 SET ActId = ? WHERE ActId = ?",
                                          "UPDATE AgA2 SET ActId = ? WHERE ActId = ?",
                                          "UPDATE Ex1 SET ExActId = ? WHERE ExActId = ?"};

// The rows that name key in the columns the statements change.
long long Naming(std::span<const char* const> statements, long long key) {
    long long rows = 0;
    for (const std::string sql : statements) {
        const std::string table = sql.substr(7, sql.find(' ', 7) - 7);
        const std::string column =
            sql.substr(sql.find("WHERE ") + 6, sql.rfind(" = ?") - sql.find("WHERE ") - 6);
        rows +=
            Rows(Ctx().cnTrn, "SELECT 1 FROM " + table + " WHERE " + column + " = " + std::to_string(key));
    }
    return rows;
}

template <class Replace>
void ReplaceAgainstFloor(benchmark::State& state, std::span<const char* const> statements, long long from,
                         long long to, Replace replace) {
    Company();
    bench_data::RawStatements raw(Ctx().cnTrn);
    const auto floor = [&](long long a, long long b) {
        raw.Run("BEGIN IMMEDIATE");
        long long changed = 0;
        for (const char* sql : statements) {
            raw.Run(sql, {b, a});
            changed += sqlite3_changes(raw.Handle());
        }
        raw.Run("COMMIT");
        return changed;
    };
    const long long named = Naming(statements, from);
    floor(from, to);
    const long long moved = Naming(statements, to);
    replace(to, from);
    if (named == 0 || Naming(statements, from) != moved || Naming(statements, to) != 0) {
        state.SkipWithError("the program does not move the rows the floor moves");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] {
            replace(to, from);
            return moved;
        },
        [&] { return floor(from, to); });
}

void BM_ReplaceProduct(benchmark::State& state) {
    ReplaceAgainstFloor(state, kProductStatements, 7, 8, [](long long from, long long to) {
        admin::ReplaceProduct(Ctx().cnTrn, from, to, admin::ReplaceScope::AllTransactions);
    });
}
BENCHMARK(BM_ReplaceProduct)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_ReplaceAccount(benchmark::State& state) {
    ReplaceAgainstFloor(
        state, kAccountStatements, bench_data::kFirstBookAccount + 7, bench_data::kFirstBookAccount + 8,
        [](long long from, long long to) { admin::ReplaceAccount(Ctx().cnMst, Ctx().cnTrn, from, to); });
}
BENCHMARK(BM_ReplaceAccount)->Iterations(4)->Unit(benchmark::kMillisecond);

// The deletion of the transactions beside its floor, the bare deletes through
// plain SQLite in one transaction; each rolled back untimed so the year
// stays, and checked once to leave the same rows.
const char* const kDeletedTables[] = {
    "File1",    "File2", "File3", "File4",  "SF1",       "SF2",     "SP",      "SPDet",   "SPTerm",
    "MdlsDefM", "OpBal", "OpStk", "PrdEnt", "PrdEntDet", "AgA1",    "AgA2",    "System",  "PSF1",
    "PSF2",     "Ex1",   "PLA",   "WTRate", "LnkNew1",   "LnkNew2", "LnkTrn1", "LnkTrn2", "LnkTrn3"};

std::string LeftRows() {
    std::string left;
    for (const std::string table : kDeletedTables)
        left += table + " " + std::to_string(Rows(Ctx().cnTrn, "SELECT 1 FROM " + table)) + "\n";
    return left;
}

void BM_DeleteTransactions(benchmark::State& state) {
    Company();
    WorkingContext& c = Ctx();
    bench_data::RawStatements raw(c.cnTrn);
    std::optional<db::Transaction> outer;
    const auto rollBack = [&] {
        if (outer) {
            outer->Rollback();
            outer.reset();
        }
        if (!sqlite3_get_autocommit(raw.Handle())) raw.Run("ROLLBACK");
    };
    const auto program = [&] {
        outer.emplace(c.cnTrn);
        admin::DeleteData(c.cnMst, c.cnTrn, c.intNewId, admin::DeleteOption::Transactions);
        return 0;
    };
    const auto floor = [&] {
        raw.Run("BEGIN IMMEDIATE");
        // Bill-wise items, duty lines and links only where they name a deleted document; PLA stays.
        raw.Run(
            "DELETE FROM AgA2 WHERE File1Id <> 0 OR AgA1Id IN (SELECT AgA1Id FROM AgA1 WHERE File1Id <> 0 OR "
            "DocId = -1)");
        raw.Run("DELETE FROM AgA1 WHERE File1Id <> 0 OR DocId = -1");
        raw.Run("DELETE FROM Ex1 WHERE ExTrnId <> 0");
        raw.Run(
            "DELETE FROM LnkNew2 WHERE LnkNew1Id IN (SELECT LnkNew1Id FROM LnkNew1 WHERE DocType = '1' AND "
            "Carried <> 1)");
        raw.Run("DELETE FROM LnkNew1 WHERE DocType = '1' AND Carried <> 1");
        const std::string draws =
            "SELECT LnkTrn2Id FROM LnkTrn2 WHERE LnkTrn1Id IN (SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = "
            "'1') OR (DocType = '1' AND NOT EXISTS (SELECT 1 FROM LnkNew1 c WHERE c.Carried = 1 AND "
            "c.DocType = "
            "'1' AND c.TrnId = LnkTrn2.TrnId AND c.AgQDefId = LnkTrn2.AgQDefId))";
        raw.Run("DELETE FROM LnkTrn3 WHERE LnkTrn2Id IN (" + draws +
                ") OR LnkTrn1Id IN (SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = '1')");
        raw.Run("DELETE FROM LnkTrn2 WHERE LnkTrn2Id IN (" + draws + ")");
        raw.Run("DELETE FROM LnkTrn1 WHERE DocType = '1'");
        for (const char* table :
             {"File1", "File2", "File3", "File4", "SF1", "SF2", "SP", "SPDet", "SPTerm", "MdlsDefM", "OpBal",
              "OpStk", "PrdEnt", "PrdEntDet", "System", "PSF1", "PSF2", "WTRate"})
            raw.Run(std::string("DELETE FROM ") + table);
        return 0;
    };
    program();
    const std::string programLeft = LeftRows();
    rollBack();
    floor();
    const std::string floorLeft = LeftRows();
    rollBack();
    if (programLeft != floorLeft) {
        std::printf("left by the program:\n%s\nby the floor:\n%s\n", programLeft.c_str(), floorLeft.c_str());
        state.SkipWithError("the floor does not delete the program's rows");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(state, rollBack, program, floor);
    rollBack();
}
BENCHMARK(BM_DeleteTransactions)->Iterations(3)->Unit(benchmark::kMillisecond);

// kPlanted receipt notes get a second stock entry whose cross-reference names
// a document that is not there (an orphan), and kPlanted sales invoices a
// second stock entry under a second cross-reference (a duplicate), with keys
// above every other. The year itself is left as it was, so each run plants
// and finds the same rows.
void Plant() {
    db::Connection& cn = Ctx().cnTrn;
    db::Transaction t(cn);
    cn.Execute("CREATE TEMP TABLE IF NOT EXISTS Planted AS SELECT SPId FROM SP WHERE 0");
    const auto copyEntries = [&](long long base, long long documentShift) {
        cn.Execute(
            "INSERT INTO SF1 (SF1Id, DocNo, NewID, OldId, SttsId, DocId, DocDate, PartyId) SELECT ? + SF1Id, "
            "DocNo, NewID, OldId, SttsId, DocId, DocDate, PartyId FROM SF1 WHERE SF1Id IN (SELECT SPId FROM "
            "temp.Planted)",
            {base});
        cn.Execute(
            "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate) SELECT ? + SF2Id, ? + SF1Id, "
            "SrNo, "
            "PrdId, Qty, UnitId, Rate FROM SF2 WHERE SF1Id IN (SELECT SPId FROM temp.Planted)",
            {base, base});
        cn.Execute(
            "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrTrnId, MdlToTrnId, EngnId, "
            "EngnEntType, "
            "EngnFrTrnId, EngnToTrnId) SELECT ? + MdlDefMId, MdlId, MdlEntType, ? + MdlFrTrnId, ? + "
            "MdlToTrnId, "
            "EngnId, EngnEntType, ? + EngnFrTrnId, ? + EngnToTrnId FROM MdlsDefM WHERE EngnId = 2 AND MdlId "
            "= 19 "
            "AND MdlFrTrnId IN (SELECT SPId FROM temp.Planted)",
            {base, documentShift, documentShift, base, base});
    };
    cn.Execute("DELETE FROM temp.Planted");
    cn.Execute("INSERT INTO temp.Planted SELECT SPId FROM SP WHERE DocId = 125 ORDER BY SPId LIMIT ?",
               {kPlanted});
    copyEntries(80000000, 80000000);
    cn.Execute("DELETE FROM temp.Planted");
    cn.Execute("INSERT INTO temp.Planted SELECT SPId FROM SP WHERE DocId = 165 ORDER BY SPId LIMIT ?",
               {kPlanted});
    copyEntries(90000000, 0);
    t.Commit();
}

// The removals' floors: the planted rows found and deleted by set-based
// statements through plain SQLite in one transaction, commit included.
long long RemoveBare(const char* found, const char* header = "SF1", const char* lines = "SF2",
                     const char* key = "SF1Id") {
    // Not kept from run to run: the temporary table the statements read is made again each time.
    bench_data::RawStatements raw(Ctx().cnTrn);
    raw.Run("BEGIN IMMEDIATE");
    raw.Run("DROP TABLE IF EXISTS temp.Found");
    raw.Run(std::string("CREATE TEMP TABLE Found AS ") + found);
    sqlite3_stmt* st = raw.Bound("SELECT count(*) FROM temp.Found");
    bench_data::RawStep(raw.Handle(), st);
    const long long removed = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    raw.Run(std::string("DELETE FROM ") + lines + " WHERE " + key + " IN (SELECT Entry FROM temp.Found)");
    raw.Run(std::string("DELETE FROM ") + header + " WHERE " + key + " IN (SELECT Entry FROM temp.Found)");
    raw.Run("DELETE FROM MdlsDefM WHERE MdlDefMId IN (SELECT Ref FROM temp.Found)");
    raw.Run("COMMIT");
    return removed;
}

constexpr const char* kOrphanedStock =
    "SELECT h.SF1Id AS Entry, m.MdlDefMId AS Ref FROM SF1 h JOIN MdlsDefM m ON m.EngnFrTrnId = h.SF1Id AND "
    "m.EngnId = 2 AND m.MdlId IN (19, 3) LEFT JOIN SP p ON p.SPId = m.MdlFrTrnId WHERE h.NewId = 1 AND "
    "h.OldId = 1 AND p.SPId IS NULL";
constexpr const char* kDuplicates =
    "SELECT m.EngnFrTrnId AS Entry, m.MdlDefMId AS Ref FROM MdlsDefM m JOIN (SELECT MdlId, MdlFrTrnId, "
    "EngnId, "
    "min(MdlDefMId) AS FirstRef FROM MdlsDefM WHERE EngnId IN (1, 2) GROUP BY MdlId, MdlFrTrnId, EngnId "
    "HAVING count(*) > 1) d ON d.MdlId = m.MdlId AND d.MdlFrTrnId = m.MdlFrTrnId AND d.EngnId = m.EngnId "
    "WHERE m.MdlDefMId <> d.FirstRef";
constexpr const char* kOrphanedVouchers =
    "SELECT h.File1Id AS Entry, m.MdlDefMId AS Ref FROM File1 h JOIN MdlsDefM m ON m.EngnFrTrnId = h.File1Id "
    "AND m.EngnId = 1 AND m.MdlId IN (19, 3) LEFT JOIN SP p ON p.SPId = m.MdlFrTrnId WHERE h.NewId = 1 AND "
    "h.OldId = 1 AND p.SPId IS NULL";

// The rows of the tables a check removes from, to compare what two removals left.
std::string EntryCounts() {
    std::string counts;
    for (const char* table : {"SF1", "SF2", "File1", "File2", "MdlsDefM"})
        counts += std::to_string(Rows(Ctx().cnTrn, std::string("SELECT 1 FROM ") + table)) + " ";
    return counts;
}

// Plants, clears what a removal of the other kind leaves, and times the
// program's removal beside its floor; checked once to leave the same rows.
enum class Planted { Orphans, Duplicates, Both };
template <class Removal, class Floor>
void RemovalAgainstFloor(benchmark::State& state, Planted of, Removal remove, Floor floor) {
    Company();
    const auto plant = [&] {
        // Whatever an earlier run left planted goes first: the planted keys are fixed.
        ChkStkEntries(Ctx().cnTrn, 1, 1);
        ChkDupEntries(Ctx().cnTrn);
        Plant();
        if (of == Planted::Duplicates) ChkStkEntries(Ctx().cnTrn, 1, 1);
    };
    plant();
    remove();
    const std::string program = EntryCounts();
    plant();
    floor();
    if (EntryCounts() != program) {
        std::printf("left by the program: %s, by the floor: %s\n", program.c_str(), EntryCounts().c_str());
        state.SkipWithError("the floor does not remove the program's rows");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(state, plant, remove, floor);
}

void BM_DatabaseUpdateWithPlantedRows(benchmark::State& state) {
    RemovalAgainstFloor(
        state, Planted::Both,
        [] {
            RunDbUpgrade();
            return 0;
        },
        [] { return RemoveBare(kOrphanedStock) + RemoveBare(kDuplicates); });
}
BENCHMARK(BM_DatabaseUpdateWithPlantedRows)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_CheckStockEntries(benchmark::State& state) {
    RemovalAgainstFloor(
        state, Planted::Orphans, [] { return ChkStkEntries(Ctx().cnTrn, 1, 1); },
        [] { return RemoveBare(kOrphanedStock); });
}
BENCHMARK(BM_CheckStockEntries)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CheckDuplicates(benchmark::State& state) {
    RemovalAgainstFloor(
        state, Planted::Duplicates, [] { return ChkDupEntries(Ctx().cnTrn); },
        [] { return RemoveBare(kDuplicates); });
}
BENCHMARK(BM_CheckDuplicates)->Iterations(3)->Unit(benchmark::kMillisecond);

// The vouchers' check finds nothing on the year: its floor looks for the same
// orphans by one read and, as the program, writes only when it finds some.
long long AccountOrphansFloor() {
    static bench_data::RawStatements* raw = new bench_data::RawStatements(Ctx().cnTrn);
    sqlite3_stmt* st = raw->Bound(std::string("SELECT count(*) FROM (") + kOrphanedVouchers + ")");
    bench_data::RawStep(raw->Handle(), st);
    const long long found = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return found == 0 ? 0 : RemoveBare(kOrphanedVouchers, "File1", "File2", "File1Id");
}

void BM_CheckAccountEntries(benchmark::State& state) {
    Company();
    const long program = ChkActEntries(Ctx().cnTrn, 1, 1);
    const long long floor = AccountOrphansFloor();
    if (program != floor) {
        state.SkipWithError("the floor does not find the program's orphans");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [] { return ChkActEntries(Ctx().cnTrn, 1, 1); }, AccountOrphansFloor);
}
BENCHMARK(BM_CheckAccountEntries)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
