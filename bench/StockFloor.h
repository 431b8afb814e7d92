#pragma once
// What the stock reports' floors share: the products with their names, each
// one's quantities moved by kind from the stock sums, and the check of a
// floor's run against the program's, all through plain SQLite.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Statements.h"
#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "shell/WorkingContext.h"

namespace bench_data {

inline std::string Text(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? p : "";
}

// Each product's quantities moved from the year start through to, by kind,
// from the stock sums the program reads: the whole months from from's (the
// year's first day) before to's month and the days of that month, each
// product's found by its key; with each product's opening stock from one
// grouped read.
struct SummedStock {
    double opening = 0;
    std::map<int, double> byKind;
};

inline std::unordered_map<long long, SummedStock> StockSums(bench_data::RawStatements& trn,
                                                            const std::vector<long long>& products,
                                                            const kv::Date& from, const kv::Date& to) {
    std::unordered_map<long long, SummedStock> sums;
    sqlite3_stmt* st =
        trn.Bound("SELECT PrdId, SUM(Qty) FROM OpStk WHERE NewId = 1 AND OldId = 1 GROUP BY PrdId");
    while (bench_data::RawStep(trn.Handle(), st))
        sums[sqlite3_column_int64(st, 0)].opening = sqlite3_column_double(st, 1);
    const std::string day = to.ToIso().substr(0, 10), month = day.substr(0, 7),
                      start = from.ToIso().substr(0, 7);
    st = trn.Bound(
        "SELECT DocId, Qty FROM StkSum WHERE NewID = 1 AND OldId = 1 AND PrdId = ?1 AND Lvl = 1 AND Span >= "
        "?2 "
        "AND Span < ?3 UNION ALL SELECT DocId, Qty FROM StkSum WHERE NewID = 1 AND OldId = 1 AND PrdId = ?1 "
        "AND "
        "Lvl = 2 AND Span >= ?3 AND Span <= ?4");
    sqlite3_bind_text(st, 2, start.c_str(), static_cast<int>(start.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, month.c_str(), static_cast<int>(month.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 4, day.c_str(), static_cast<int>(day.size()), SQLITE_STATIC);
    for (const long long id : products) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, id);
        SummedStock* s = nullptr;
        while (bench_data::RawStep(trn.Handle(), st)) {
            if (!s) s = &sums[id];
            s->byKind[sqlite3_column_int(st, 0)] += sqlite3_column_double(st, 1);
        }
    }
    return sums;
}

inline std::vector<long long> IdsOf(const auto& products) {
    std::vector<long long> ids;
    for (const auto& p : products) ids.push_back(p.id);
    return ids;
}

// A product's figure from its sums: what the receipts less what the issues moved.
inline double Moved(const SummedStock& s, std::span<const std::int16_t> in,
                    std::span<const std::int16_t> out) {
    double moved = 0;
    for (const auto& [kind, qty] : s.byKind) {
        if (std::find(in.begin(), in.end(), kind) != in.end())
            moved += qty;
        else if (std::find(out.begin(), out.end(), kind) != out.end())
            moved -= qty;
    }
    return moved;
}

inline double Received(const SummedStock& s, std::span<const std::int16_t> kinds) {
    double moved = 0;
    for (const auto& [kind, qty] : s.byKind)
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) moved += qty;
    return moved;
}

inline std::string TrimUpper(const std::string& s) { return kv::ToUpper(kv::Trim(s)); }

// The products of the sub groups 1 to lastGroup (all of them for 0) with their names
// and levels, from one read of the masters.
struct NamedProduct {
    long long id = 0;
    std::string name, code, subGroup, mainGroup, unit;
    double minLevel = 0, maxLevel = 0;
};

inline std::vector<NamedProduct> NamedProducts(bench_data::RawStatements& mst, int lastGroup) {
    sqlite3_stmt* st = mst.Bound(
        "SELECT PrdMst.PrdId, PrdMst.PrdName, PrdMst.PrdCode, PrdGrpMst.PrdGrpName, PrdGrpMn.PrdGrpMnName, "
        "UnitMst.UnitsName, PrdMst.PrdMinLevel, PrdMst.PrdMaxLevel FROM PrdMst LEFT JOIN PrdGrpMst ON "
        "PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId LEFT JOIN PrdGrpMn ON PrdGrpMn.PrdGrpMnId = "
        "PrdGrpMst.PrdGrpMnId "
        "LEFT JOIN UnitMst ON UnitMst.UnitId = PrdMst.PrdUnit1Id WHERE PrdMst.NewId = 1" +
        (lastGroup > 0 ? " AND PrdMst.PrdGrpId BETWEEN 1 AND " + std::to_string(lastGroup) : std::string()) +
        " ORDER BY PrdMst.PrdId");
    std::vector<NamedProduct> products;
    while (bench_data::RawStep(mst.Handle(), st))
        products.push_back({sqlite3_column_int64(st, 0), TrimUpper(Text(st, 1)), kv::Trim(Text(st, 2)),
                            TrimUpper(Text(st, 3)), TrimUpper(Text(st, 4)), Text(st, 5),
                            sqlite3_column_double(st, 6), sqlite3_column_double(st, 7)});
    return products;
}

inline void BindText(sqlite3_stmt* st, int i, const std::string& text) {
    sqlite3_bind_text(st, i, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
}

struct StockFiles {
    bench_data::RawStatements mst{Ctx().cnMst}, trn{Ctx().cnTrn}, work{Ctx().cnWork};
};

// Whether two runs of a table (the work file's unless another is named) hold
// the same rows: each row of the program's run (run) found in the floor's (-1),
// figures as rounded in columns, and as many.
inline bool SameRows(const std::string& table, const std::string& key, const std::string& columns,
                     long long run, const db::Connection& cn = Ctx().cnWork) {
    bench_data::RawStatements work(cn);
    const std::string of = "SELECT " + columns + " FROM " + table + " WHERE " + key + " = ";
    sqlite3_stmt* st = work.Bound("SELECT (SELECT COUNT(*) FROM " + table + " WHERE " + key +
                                      " = ?1), (SELECT COUNT(*) FROM " + table + " WHERE " + key +
                                      " = -1), (SELECT COUNT(*) FROM (" + of + "?1 EXCEPT " + of + "-1))",
                                  {run});
    bench_data::RawStep(work.Handle(), st);
    const long long program = sqlite3_column_int64(st, 0), floor = sqlite3_column_int64(st, 1),
                    differ = sqlite3_column_int64(st, 2);
    if (program != floor || differ != 0)
        std::printf("%s: program %lld rows, floor %lld, %lld of the program's not in the floor's\n",
                    table.c_str(), program, floor, differ);
    return program == floor && differ == 0 && program > 0;
}

}  // namespace bench_data
