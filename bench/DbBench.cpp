// The storage layer against raw SQLite: 100,000 rows added in one transaction
// and read back forward-only. Prints the ratio of each pair at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kRows = 100000;
const char* kSchema =
    "CREATE TABLE SPDet (SPDetId INTEGER NOT NULL PRIMARY KEY, SPId INTEGER, PrdId INTEGER, "
    "Qty DOUBLE, Rate DOUBLE, Remark VARCHAR(50) COLLATE NOCASE);";

std::string RemarkOf(int i) { return "Line " + std::to_string(i); }

void BM_RecordsetAdd(benchmark::State& state) {
    for (auto _ : state) {
        testing_support::TempFolder folder;
        db::CreateDatabase(folder / "T.sdb", kSchema, 1);
        db::Connection cn;
        cn.Open(folder / "T.sdb");
        cn.BeginTrans();
        db::Recordset rs;
        rs.Open(cn, "SELECT * FROM SPDet WHERE 1 = 2", {}, db::Cursor::Keyset, db::Lock::Optimistic);
        for (int i = 1; i <= kRows; ++i) {
            rs.AddNew();
            rs["SPDetId"] = i;
            rs["SPId"] = i / 10;
            rs["PrdId"] = i % 500;
            rs["Qty"] = i * 0.5;
            rs["Rate"] = 12.75;
            rs["Remark"] = RemarkOf(i);
            rs.Update();
        }
        cn.CommitTrans();
    }
}

void BM_RawAdd(benchmark::State& state) {
    for (auto _ : state) {
        testing_support::TempFolder folder;
        db::CreateDatabase(folder / "T.sdb", kSchema, 1);
        sqlite3* db;
        sqlite3_open((folder / "T.sdb").c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN IMMEDIATE", nullptr,
                     nullptr, nullptr);
        sqlite3_stmt* st;
        sqlite3_prepare_v2(
            db, "INSERT INTO SPDet (SPDetId, SPId, PrdId, Qty, Rate, Remark) VALUES (?, ?, ?, ?, ?, ?)", -1,
            &st, nullptr);
        for (int i = 1; i <= kRows; ++i) {
            sqlite3_bind_int64(st, 1, i);
            sqlite3_bind_int64(st, 2, i / 10);
            sqlite3_bind_int64(st, 3, i % 500);
            sqlite3_bind_double(st, 4, i * 0.5);
            sqlite3_bind_double(st, 5, 12.75);
            const std::string remark = RemarkOf(i);
            sqlite3_bind_text(st, 6, remark.data(), static_cast<int>(remark.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

struct ReadFixture {
    testing_support::TempFolder folder;
    ReadFixture() {
        db::CreateDatabase(folder / "T.sdb", kSchema, 1);
        sqlite3* db;
        sqlite3_open((folder / "T.sdb").c_str(), &db);
        sqlite3_exec(db,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                     "INSERT INTO SPDet SELECT i, i / 10, i % 500, i * 0.5, 12.75, 'Line ' || i FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

void BM_RecordsetRead(benchmark::State& state) {
    ReadFixture fx;
    db::Connection cn;
    cn.Open(fx.folder / "T.sdb");
    for (auto _ : state) {
        double qty = 0;
        std::size_t chars = 0;
        db::Recordset rs;
        rs.Open(cn, "SELECT SPDetId, PrdId, Qty, Remark FROM SPDet ORDER BY SPDetId");
        const int idCol = rs.FieldIndex("SPDetId"), qtyCol = rs.FieldIndex("Qty"),
                  remCol = rs.FieldIndex("Remark");
        for (; !rs.Eof(); rs.MoveNext()) {
            qty += rs.Get(qtyCol).ToDouble() + static_cast<double>(rs.Get(idCol).ToLong());
            chars += rs.Get(remCol).ToString().size();
        }
        benchmark::DoNotOptimize(qty);
        benchmark::DoNotOptimize(chars);
    }
}

void BM_RawRead(benchmark::State& state) {
    ReadFixture fx;
    sqlite3* db;
    sqlite3_open((fx.folder / "T.sdb").c_str(), &db);
    for (auto _ : state) {
        double qty = 0;
        std::size_t chars = 0;
        sqlite3_stmt* st;
        sqlite3_prepare_v2(db, "SELECT SPDetId, PrdId, Qty, Remark FROM SPDet ORDER BY SPDetId", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            qty += sqlite3_column_double(st, 2) + static_cast<double>(sqlite3_column_int64(st, 0));
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            chars += std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, 3))).size();
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(qty);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_close(db);
}

BENCHMARK(BM_RecordsetAdd)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawAdd)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RecordsetRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* mine, const char* raw) {
        if (reporter.times.count(mine) && reporter.times.count(raw))
            std::printf("%-16s %.2fx raw SQLite\n", mine, reporter.times[mine] / reporter.times[raw]);
    };
    ratio("BM_RecordsetAdd", "BM_RawAdd");
    ratio("BM_RecordsetRead", "BM_RawRead");
    return 0;
}
