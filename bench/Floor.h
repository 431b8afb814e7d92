#pragma once
// A program's figure beside its floor, run alternately in the same process on
// the same file: the floor is the least work that gives the same result, through
// plain SQLite. The ratio of their CPU times is the one to trust on a shared
// machine; the wall times carry the other jobs' load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

namespace bench_data {

// CPU milliseconds of the process.
inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs the floor and the program alternately, the program timed by the
// benchmark, and sets cpu_ms and floor_ms (CPU milliseconds of each an
// iteration), x_floor (the ratio of their CPU times) and x_wall (of their wall
// times). program gives the rows it made. prepare runs untimed before each of
// them (a fresh file to write to, say).
template <class Prepare, class Program, class Floor>
void AgainstFloorPrepared(benchmark::State& state, Prepare prepare, Program program, Floor floor) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point since) {
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    };
    double programMs = 0, floorMs = 0, programCpu = 0, floorCpu = 0;
    double rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        auto start = Clock::now();
        double cpu = CpuMs();
        benchmark::DoNotOptimize(floor());
        floorCpu += CpuMs() - cpu;
        floorMs += ms(start);
        prepare();
        state.ResumeTiming();
        start = Clock::now();
        cpu = CpuMs();
        rows = static_cast<double>(program());
        programCpu += CpuMs() - cpu;
        programMs += ms(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["cpu_ms"] = programCpu / n;
    state.counters["floor_ms"] = floorCpu / n;
    state.counters["x_floor"] = programCpu / floorCpu;
    state.counters["x_wall"] = programMs / floorMs;
}

// Says that the floor was checked against the program's result before it
// was timed (bench/run.sh prints it beside the ratio); a floor that differs
// stops its benchmark with an error instead.
inline void FloorChecked(benchmark::State& state) { state.counters["checked"] = 1; }

template <class Program, class Floor>
void AgainstFloor(benchmark::State& state, Program program, Floor floor) {
    AgainstFloorPrepared(
        state, [] {}, program, floor);
}

// The documents of a generated year: KV_BENCH_DOCUMENTS when set, else the
// program's own size.
inline int DocumentsOr(int fallback) {
    const char* env = std::getenv("KV_BENCH_DOCUMENTS");
    const int documents = env && *env ? std::atoi(env) : 0;
    return documents > 0 ? documents : fallback;
}

// Registers each benchmark once for every year size of KV_BENCH_VOUCHERS
// (10,000 and 100,000 by default), setting wanted before each runs, and runs them.
inline void RunAtVoucherCounts(
    int& argc, char** argv,
    std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> benches, int& wanted) {
    const char* env = std::getenv("KV_BENCH_VOUCHERS");
    std::stringstream list(env && *env ? env : "10000,100000");
    for (std::string item; std::getline(list, item, ',');) {
        const int vouchers = std::atoi(item.c_str());
        if (vouchers <= 0) continue;
        for (const auto& [name, bench] : benches)
            benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(vouchers)).c_str(),
                                         [vouchers, bench, &wanted](benchmark::State& s) {
                                             wanted = vouchers;
                                             bench(s);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

}  // namespace bench_data
