// The storage layer against raw SQLite: 100,000 rows added in one transaction
// and read back forward-only, each beside its floor (the same through plain
// SQLite), checked once to give the same rows and sums.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench/Floor.h"
#include "bench/Statements.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "tests/support/TempFolder.h"

namespace {

// ReadFixture's SQL has this count written out as 100000, so a change here must be made there too.
constexpr int kRows = 100000;
const char* kSchema =
    "CREATE TABLE SPDet (SPDetId INTEGER NOT NULL PRIMARY KEY, SPId INTEGER, PrdId INTEGER, "
    "Qty DOUBLE, Rate DOUBLE, Remark VARCHAR(50) COLLATE NOCASE);";

std::string RemarkOf(int i) { return "Line " + std::to_string(i); }

// The rows added through a recordset to a new file; gives the rows.
long RecordsetAdd(const std::filesystem::path& file) {
    db::Connection cn;
    cn.Open(file);
    cn.BeginTrans();
    db::Recordset rs;
    // The condition matches no row, so the recordset opens empty with just the table's columns,
    // ready for AddNew.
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
    return kRows;
}

// The floor: the same rows by one prepared insert through plain SQLite, the
// file opened as the program opens it (write-ahead log, full sync).
long RawAdd(const std::filesystem::path& file) {
    sqlite3* db;
    sqlite3_open(file.c_str(), &db);
    // One explicit transaction round all the inserts means the full sync is paid at the commit;
    // without it each insert would commit by itself.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN IMMEDIATE", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* st;
    sqlite3_prepare_v2(
        db, "INSERT INTO SPDet (SPDetId, SPId, PrdId, Qty, Rate, Remark) VALUES (?, ?, ?, ?, ?, ?)", -1, &st,
        nullptr);
    for (int i = 1; i <= kRows; ++i) {
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_int64(st, 2, i / 10);
        sqlite3_bind_int64(st, 3, i % 500);
        sqlite3_bind_double(st, 4, i * 0.5);
        sqlite3_bind_double(st, 5, 12.75);
        const std::string remark = RemarkOf(i);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, since remark is destroyed
        // at the end of each pass while the binding outlives it.
        sqlite3_bind_text(st, 6, remark.data(), static_cast<int>(remark.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    // The statement has to be finalized before the close, as sqlite3_close refuses a connection
    // that still has one open.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return kRows;
}

// What a file's rows add up to, to compare two fills.
std::string Figures(const std::filesystem::path& file) {
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    // The totals catch a wrong number, and the joined remarks, fed in key order by the inner
    // query, catch a wrong or misplaced text. On an empty table group_concat gives NULL, which
    // makes the whole expression NULL.
    rs.Open(cn,
            "SELECT COUNT(*) || ' ' || TOTAL(SPId) || ' ' || TOTAL(PrdId) || ' ' || TOTAL(Qty) || ' ' || "
            "TOTAL(Rate) || ' ' || group_concat(Remark) FROM (SELECT * FROM SPDet ORDER BY SPDetId)");
    return rs[0].ToString();
}

void BM_RecordsetAdd(benchmark::State& state) {
    std::optional<testing_support::TempFolder> folder;
    // Both fills insert keys 1 to 100000, which the primary key would refuse in a table already
    // filled, so each needs a new folder and an empty database.
    const auto fresh = [&] {
        folder.reset();
        folder.emplace();
        db::CreateDatabase(*folder / "T.sdb", kSchema, 1);
    };
    fresh();
    RecordsetAdd(*folder / "T.sdb");
    // Taken before the next fresh(), which discards the folder holding the recordset's file.
    const std::string program = Figures(*folder / "T.sdb");
    fresh();
    RawAdd(*folder / "T.sdb");
    if (Figures(*folder / "T.sdb") != program) {
        state.SkipWithError("the floor's rows are not the recordset's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(
        state, fresh, [&] { return RecordsetAdd(*folder / "T.sdb"); },
        [&] { return RawAdd(*folder / "T.sdb"); });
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

// Both reads add up what they fetch, so their results can be compared. Each row adds 1.5 * i to
// qty, 7,500,075,000 in all; halves of this size are exact in a double, so the sums can be tested
// with plain inequality.
struct ReadSums {
    double qty = 0;
    std::size_t chars = 0;
};

ReadSums RecordsetRead(const db::Connection& cn) {
    ReadSums sums;
    db::Recordset rs;
    rs.Open(cn, "SELECT SPDetId, PrdId, Qty, Remark FROM SPDet ORDER BY SPDetId");
    // Column positions are looked up once here, keeping the search by name out of the row loop.
    const int idCol = rs.FieldIndex("SPDetId"), qtyCol = rs.FieldIndex("Qty"),
              remCol = rs.FieldIndex("Remark");
    for (; !rs.Eof(); rs.MoveNext()) {
        sums.qty += rs.Get(qtyCol).ToDouble() + static_cast<double>(rs.Get(idCol).ToLong());
        sums.chars += rs.Get(remCol).ToString().size();
    }
    return sums;
}

// The floor: the same read through plain SQLite on the connection's own handle.
ReadSums RawRead(sqlite3* db) {
    ReadSums sums;
    sqlite3_stmt* st;
    sqlite3_prepare_v2(db, "SELECT SPDetId, PrdId, Qty, Remark FROM SPDet ORDER BY SPDetId", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        sums.qty += sqlite3_column_double(st, 2) + static_cast<double>(sqlite3_column_int64(st, 0));
        // The text pointer holds only until the next step, so the characters are copied into a
        // string within the pass. The byte count is asked for after the text, when it is the
        // length of the UTF-8 form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        sums.chars += std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, 3))).size();
    }
    sqlite3_finalize(st);
    return sums;
}

void BM_RecordsetRead(benchmark::State& state) {
    ReadFixture fx;
    // Declared after the fixture, so the connection is destroyed first and the file is closed
    // before its folder goes.
    db::Connection cn;
    cn.Open(fx.folder / "T.sdb");
    // The handle belongs to cn: the floor reads through it but must not close it.
    sqlite3* raw = bench_data::RawHandle(cn);
    const ReadSums program = RecordsetRead(cn), floor = RawRead(raw);
    if (program.qty != floor.qty || program.chars != floor.chars) {
        state.SkipWithError("the floor's sums are not the recordset's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return static_cast<long>(RecordsetRead(cn).chars); },
        [&] { return static_cast<long>(RawRead(raw).chars); });
}

BENCHMARK(BM_RecordsetAdd)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RecordsetRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
