#pragma once
// A save beside its floor: the same rows written by plain SQLite. Each
// iteration first runs the save inside a transaction that is rolled back,
// logging its writes with their values; the floor replays them through plain
// SQLite prepared statements in a committed transaction of its own (timed
// apart), what they inserted is removed, and then the save runs for real,
// timed. The floor writes the rows the save wrote; the save is checked once to
// insert as many rows for real as in its rolled-back run.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>

#include "bench/Floor.h"
#include "bench/Statements.h"
#include "platform/db/Connection.h"

namespace bench_data {

// prepare makes the next document (untimed); save saves it and gives nothing;
// undo takes the saved document away again (untimed), so the year stays the same.
template <class Prepare, class Save, class Undo>
void SaveAgainstReplayed(benchmark::State& state, db::Connection& cn, Prepare prepare, Save save, Undo undo) {
    using Clock = std::chrono::steady_clock;
    RawStatements raw(cn);
    double floorMs = 0, saveMs = 0, floorCpu = 0, saveCpu = 0;
    int rows = 0, writes = 0;
    {
        // Once untimed: the save run rolled back and for real, each logged,
        // inserts as many rows.
        prepare();
        StatementLog rolled, real;
        {
            Recording r(cn, rolled);
            cn.BeginTrans();
            save();
            cn.RollbackTrans();
        }
        {
            Recording r(cn, real);
            save();
        }
        undo();
        if (InsertedRows(real) != InsertedRows(rolled) || InsertedRows(real) == 0) {
            state.SkipWithError("the save inserts other rows than its rolled-back run");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        StatementLog log;
        {
            Recording r(cn, log);
            cn.BeginTrans();
            save();
            cn.RollbackTrans();
        }
        const Replayed replayed = ReplayWrites(raw, log);
        floorMs += replayed.wallMs;
        floorCpu += replayed.cpuMs;
        RemoveInserted(cn, log);
        rows = InsertedRows(log);
        writes = static_cast<int>(log.writes.size());
        state.ResumeTiming();
        const auto start = Clock::now();
        const double cpu = CpuMs();
        save();
        saveCpu += CpuMs() - cpu;
        saveMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.PauseTiming();
        undo();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["statements"] = writes;
    state.counters["cpu_ms"] = saveCpu / n;
    state.counters["floor_ms"] = floorCpu / n;
    state.counters["x_floor"] = saveCpu / floorCpu;
    state.counters["x_wall"] = saveMs / floorMs;
}

// The logged writes run again through plain SQLite prepared statements in a
// transaction that is rolled back, so the file stays as it was: the floor of
// work whose own run is rolled back too. Gives the rows they changed.
inline long long ReplayRolledBack(RawStatements& raw, const StatementLog& log) {
    long long changed = 0;
    raw.Run("BEGIN IMMEDIATE");
    for (const auto& [sql, params] : log.writes) {
        sqlite3_stmt* st = raw.Bound(sql, params);
        while (RawStep(raw.Handle(), st)) {
        }
        changed += sqlite3_changes(raw.Handle());
    }
    raw.Run("ROLLBACK");
    return changed;
}

}  // namespace bench_data
