#pragma once
// What the stock reports' floors share: the products with their names, each
// one's quantities moved by kind from the stock sums, and the check of a
// floor's run against the program's, all through plain SQLite.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/FeedFloor.h"
#include "bench/Floor.h"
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
// grouped read, or for a few products (openingByKey) each one's by its key.
struct SummedStock {
    double opening = 0;
    std::map<int, double> byKind;
};

inline std::unordered_map<long long, SummedStock> StockSums(bench_data::RawStatements& trn,
                                                            const std::vector<long long>& products,
                                                            const kv::Date& from, const kv::Date& to,
                                                            bool openingByKey = false) {
    std::unordered_map<long long, SummedStock> sums;
    sqlite3_stmt* st = nullptr;
    if (openingByKey) {
        // A few products: each one's opening found by its key.
        st = trn.Bound("SELECT SUM(Qty) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND PrdId = ?");
        for (const long long id : products) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, id);
            if (bench_data::RawStep(trn.Handle(), st) && sqlite3_column_type(st, 0) != SQLITE_NULL)
                sums[id].opening = sqlite3_column_double(st, 0);
        }
    } else {
        st = trn.Bound("SELECT PrdId, SUM(Qty) FROM OpStk WHERE NewId = 1 AND OldId = 1 GROUP BY PrdId");
        while (bench_data::RawStep(trn.Handle(), st))
            sums[sqlite3_column_int64(st, 0)].opening = sqlite3_column_double(st, 1);
    }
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

// The same sums for a set of products in two reads: their opening stock, and
// their sums of the months and days, each grouped by product and kind.
inline std::unordered_map<long long, SummedStock> StockSumsIn(bench_data::RawStatements& trn,
                                                              const std::vector<long long>& products,
                                                              const kv::Date& from, const kv::Date& to) {
    std::unordered_map<long long, SummedStock> sums;
    std::string ids = "[";
    for (const long long id : products) ids += (ids.size() > 1 ? "," : "") + std::to_string(id);
    ids += "]";
    // The list drives each read, each product's rows found by its key.
    sqlite3_stmt* st = trn.Bound(
        "SELECT o.PrdId, SUM(o.Qty) FROM json_each(?) AS j CROSS JOIN OpStk AS o ON o.NewId = 1 AND o.OldId "
        "= 1 "
        "AND o.PrdId = j.value GROUP BY o.PrdId",
        {ids});
    while (bench_data::RawStep(trn.Handle(), st))
        sums[sqlite3_column_int64(st, 0)].opening = sqlite3_column_double(st, 1);
    const std::string day = to.ToIso().substr(0, 10), month = day.substr(0, 7),
                      start = from.ToIso().substr(0, 7);
    st = trn.Bound(
        "SELECT s.PrdId, s.DocId, s.Qty FROM json_each(?1) AS j CROSS JOIN StkSum AS s ON s.NewID = 1 AND "
        "s.OldId = 1 AND s.PrdId = j.value AND s.Lvl = 1 AND s.Span >= ?2 AND s.Span < ?3 UNION ALL SELECT "
        "s.PrdId, s.DocId, s.Qty FROM json_each(?1) AS j CROSS JOIN StkSum AS s ON s.NewID = 1 AND s.OldId = "
        "1 "
        "AND s.PrdId = j.value AND s.Lvl = 2 AND s.Span >= ?3 AND s.Span <= ?4",
        {ids, start, month, day});
    while (bench_data::RawStep(trn.Handle(), st))
        sums[sqlite3_column_int64(st, 0)].byKind[sqlite3_column_int(st, 1)] += sqlite3_column_double(st, 2);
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

// A report run's floor where the figuring is the report's own: the reads
// that give its figures (each row of each read stepped and its texts read)
// and the run's rows written by one insert over them a table, in one
// transaction on the work file, under the run key -1. The rows written are
// the program's first run's, read back once, so the floor holds its reads and
// its writes, not the figuring between them.
struct FloorRead {
    const db::Connection* cn;
    std::string sql;
    db::Params params;
};

class RunRowsFloor {
public:
    // The rows of run in each of tables, under column.
    RunRowsFloor(std::vector<std::string> tables, std::string column, long run)
        : work_(Ctx().cnWork), column_(std::move(column)) {
        EnsureFloorRows(work_.Handle());
        for (const std::string& table : tables) {
            Table t{table};
            // The columns that take no value twice: an INTEGER PRIMARY KEY (the
            // row's number) and each one of a unique index of its own.
            std::string rowidKey;
            std::vector<std::string> unique;
            sqlite3_stmt* st = work_.Bound(
                "SELECT name FROM pragma_table_info(?1) WHERE pk = 1 AND upper(type) = 'INTEGER' AND (SELECT "
                "COUNT(*) FROM pragma_table_info(?1) WHERE pk > 0) = 1",
                {table});
            if (RawStep(work_.Handle(), st)) rowidKey = Text(st, 0);
            st = work_.Bound(
                "SELECT (SELECT name FROM pragma_index_info(l.name)) FROM pragma_index_list(?) AS l WHERE "
                "l.\"unique\" = 1 AND (SELECT COUNT(*) FROM pragma_index_info(l.name)) = 1",
                {table});
            while (RawStep(work_.Handle(), st)) unique.push_back(Text(st, 0));
            st = work_.Bound("SELECT * FROM " + table + " WHERE " + column_ + " = ?", {run});
            const int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i) {
                const std::string name = sqlite3_column_name(st, i);
                t.names += (i ? ", " : "") + name;
                if (kv::IEquals(name, column_))
                    t.runAt = i;
                else if (kv::IEquals(name, rowidKey))
                    t.rowidAt = i;
                else if (std::any_of(unique.begin(), unique.end(),
                                     [&](const std::string& u) { return kv::IEquals(u, name); }))
                    t.uniqueAt.push_back(i);
                else
                    t.compared += (t.compared.empty() ? "" : ", ") + name;
            }
            while (RawStep(work_.Handle(), st)) {
                db::Params row;
                for (int i = 0; i < n; ++i) {
                    switch (sqlite3_column_type(st, i)) {
                        case SQLITE_INTEGER:
                            row.emplace_back(static_cast<long long>(sqlite3_column_int64(st, i)));
                            break;
                        case SQLITE_FLOAT:
                            row.emplace_back(sqlite3_column_double(st, i));
                            break;
                        case SQLITE_NULL:
                            row.emplace_back(db::null);
                            break;
                        default:
                            row.emplace_back(Text(st, i));
                    }
                }
                if (t.runAt >= 0) row[static_cast<std::size_t>(t.runAt)] = db::Value(-1LL);
                // The keys of each copy: the table's own row number, and the
                // program's unique keys negated, which no row of a run holds.
                if (t.rowidAt >= 0) row[static_cast<std::size_t>(t.rowidAt)] = db::Value(db::null);
                for (const int at : t.uniqueAt) {
                    db::Value& k = row[static_cast<std::size_t>(at)];
                    k = db::Value(-k.ToLong());
                }
                t.rows.push_back(std::move(row));
            }
            t.into = "INSERT INTO " + table + " (" + t.names + ")";
            tables_.push_back(std::move(t));
        }
    }
    RunRowsFloor(const RunRowsFloor&) = delete;
    RunRowsFloor& operator=(const RunRowsFloor&) = delete;
    ~RunRowsFloor() {
        try {
            for (const Table& t : tables_) work_.Run("DELETE FROM " + t.name + " WHERE " + column_ + " = -1");
        } catch (...) {
        }
    }

    // The reads, then the rows written: the rows read and written.
    long long Run(const std::vector<FloorRead>& reads) {
        long long n = 0;
        static const bool trace = std::getenv("KV_FLOOR_TRACE") != nullptr;
        for (const FloorRead& r : reads) {
            const double started = trace ? CpuMs() : 0;
            auto& raw = raws_[r.cn];
            if (!raw) raw = std::make_unique<RawStatements>(*r.cn);
            sqlite3_stmt* st = raw->Bound(r.sql, r.params);
            const int columns = sqlite3_column_count(st);
            while (RawStep(raw->Handle(), st)) {
                for (int c = 0; c < columns; ++c)
                    if (sqlite3_column_type(st, c) == SQLITE_TEXT) sqlite3_column_text(st, c);
                ++n;
            }
            if (trace) std::fprintf(stderr, "%8.2f ms  %.90s\n", CpuMs() - started, r.sql.c_str());
        }
        const double writing = trace ? CpuMs() : 0;
        work_.Run("BEGIN IMMEDIATE");
        for (const Table& t : tables_) {
            work_.Run("DELETE FROM " + t.name + " WHERE " + column_ + " = -1");
            // The rows by one insert over them, as the program writes a run.
            const int columns = static_cast<int>(t.rows.empty() ? 0 : t.rows.front().size());
            if (columns > 0)
                StepRows(work_.Bound(FeedSql(t.into, columns)), columns, t.rows.size(),
                         [&t](std::size_t r, int c, sqlite3_context* out) {
                             ResultValue(out, t.rows[r][static_cast<std::size_t>(c)]);
                         });
            n += static_cast<long long>(t.rows.size());
        }
        work_.Run("COMMIT");
        if (trace) std::fprintf(stderr, "%8.2f ms  the rows written\n", CpuMs() - writing);
        return n;
    }

    // The rows the run writes.
    std::size_t Rows() const {
        std::size_t n = 0;
        for (const Table& t : tables_) n += t.rows.size();
        return n;
    }

    // Whether the floor's rows are the program's run's, table by table.
    bool Same(long run) const {
        bool same = true;
        for (const Table& t : tables_)
            same = (t.rows.empty() || SameRows(t.name, column_, t.compared, run)) && same;
        return same;
    }

private:
    struct Table {
        std::string name, names, compared, into;
        int runAt = -1, rowidAt = -1;
        std::vector<int> uniqueAt;
        std::vector<db::Params> rows;
    };
    RawStatements work_;
    std::string column_;
    std::vector<Table> tables_;
    std::map<const db::Connection*, std::unique_ptr<RawStatements>> raws_;
};

// A report run beside its floor (above): program runs the report and gives its
// run key; checked once to leave the same rows.
template <class Program>
void RunAgainstFloor(benchmark::State& state, Program program, const std::vector<FloorRead>& reads,
                     const std::vector<std::string>& tables, const std::string& column) {
    const long run = program();
    RunRowsFloor floor(tables, column, run);
    floor.Run(reads);
    if (!floor.Same(run)) {
        state.SkipWithError("the floor's rows differ from the run's");
        return;
    }
    FloorChecked(state);
    AgainstFloor(
        state,
        [&] {
            program();
            return floor.Rows();
        },
        [&] { return floor.Run(reads); });
}

// A document's load floor: its header by its key, its lines by the header's
// key in their order, the names of their products and units in one read of
// the masters, and each other table of its rows by the header's key, all
// through plain SQLite; gives the lines and their summed quantity, which the
// benchmark checks against the program's.
struct DocTables {
    std::string header, key;  // the header's table and key column
    std::string lines, of;    // the lines' table and its column of the header's key
    std::vector<std::pair<std::string, std::string>> more;  // other tables by the header's key
};

struct LoadedLines {
    std::size_t lines = 0;
    double qty = 0;
    std::vector<long long> products;  // each line's, in order
};

class DocLoadFloor {
public:
    explicit DocLoadFloor(DocTables t) : t_(std::move(t)) {}

    LoadedLines Run(long long key) {
        LoadedLines got;
        sqlite3_stmt* st =
            files_.trn.Bound("SELECT * FROM " + t_.header + " WHERE " + t_.key + " = ?", {key});
        ReadAll(files_.trn, st);
        st = files_.trn.Bound("SELECT * FROM " + t_.lines + " WHERE " + t_.of + " = ? ORDER BY SrNo", {key});
        int prd = -1, unit = -1, qty = -1;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const std::string name = sqlite3_column_name(st, c);
            if (kv::IEquals(name, "PrdId")) prd = c;
            if (kv::IEquals(name, "UnitId")) unit = c;
            if (kv::IEquals(name, "Qty")) qty = c;
        }
        std::string pairs = "[";
        while (RawStep(files_.trn.Handle(), st)) {
            pairs += (got.lines++ ? ",[" : "[") + std::to_string(sqlite3_column_int64(st, prd)) + "," +
                     std::to_string(unit >= 0 ? sqlite3_column_int64(st, unit) : 0) + "]";
            got.qty += sqlite3_column_double(st, qty);
            got.products.push_back(sqlite3_column_int64(st, prd));
        }
        pairs += "]";
        st = files_.mst.Bound(
            "SELECT p.PrdCode, p.PrdName, u.UnitsName FROM json_each(?) j LEFT JOIN PrdMst p ON p.PrdId = "
            "json_extract(j.value, '$[0]') LEFT JOIN UnitMst u ON u.UnitId = json_extract(j.value, '$[1]')",
            {pairs});
        ReadAll(files_.mst, st);
        for (const auto& [table, column] : t_.more)
            ReadAll(files_.trn,
                    files_.trn.Bound("SELECT * FROM " + table + " WHERE " + column + " = ?", {key}));
        return got;
    }

private:
    static void ReadAll(RawStatements& raw, sqlite3_stmt* st) {
        const int columns = sqlite3_column_count(st);
        while (RawStep(raw.Handle(), st))
            for (int c = 0; c < columns; ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) sqlite3_column_text(st, c);
    }

    DocTables t_;
    StockFiles files_;
};

// A load beside its floor, checked once to give the same lines: each line's
// product in order, and their summed quantity; loaded gives the program's.
template <class Program>
void LoadAgainstFloor(benchmark::State& state, Program loaded, DocTables tables, long long key) {
    DocLoadFloor floor(std::move(tables));
    const LoadedLines program = loaded(), got = floor.Run(key);
    if (program.lines != got.lines || std::fabs(program.qty - got.qty) > 1e-6 ||
        program.products != got.products || got.lines == 0) {
        std::printf("load: program %zu lines of %g, floor %zu of %g\n", program.lines, program.qty, got.lines,
                    got.qty);
        state.SkipWithError("the floor's lines differ from the load's");
        return;
    }
    FloorChecked(state);
    AgainstFloor(
        state, [&] { return loaded().lines; }, [&] { return floor.Run(key).lines; });
}

// A list's floor: its query through plain SQLite, prepared once, each row
// stepped and its texts read; checked once to give the program's rows in its
// order, each row's key (keyOf of the list's row) the query's first column.
template <class List, class KeyOf>
void ListAgainstFloor(benchmark::State& state, List list, KeyOf keyOf, const db::Connection& cn,
                      const std::string& sql, const db::Params& params = {}) {
    RawStatements raw(cn);
    const auto floor = [&](std::vector<long long>* keys) {
        sqlite3_stmt* st = raw.Bound(sql, params);
        const int columns = sqlite3_column_count(st);
        std::size_t rows = 0;
        while (RawStep(raw.Handle(), st)) {
            for (int c = 0; c < columns; ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) sqlite3_column_text(st, c);
            if (keys) keys->push_back(sqlite3_column_int64(st, 0));
            ++rows;
        }
        return rows;
    };
    const auto listed = list();
    std::vector<long long> programKeys, floorKeys;
    for (const auto& row : listed) programKeys.push_back(static_cast<long long>(keyOf(row)));
    floor(&floorKeys);
    if (programKeys != floorKeys || floorKeys.empty()) {
        std::size_t at = 0;
        while (at < programKeys.size() && at < floorKeys.size() && programKeys[at] == floorKeys[at]) ++at;
        std::printf("list: program %zu rows, floor %zu, first difference at row %zu\n", programKeys.size(),
                    floorKeys.size(), at + 1);
        state.SkipWithError("the floor's rows differ from the list's");
        return;
    }
    FloorChecked(state);
    AgainstFloor(
        state, [&] { return list().size(); }, [&] { return floor(nullptr); });
}

// The replay's floor, through plain SQLite: the kinds' directions from one
// read, one query of the year's lines in date order, a loop keeping each
// product's average in memory, and a row written for each product's day by one
// prepared insert, in one transaction, rolled back after unless commit (as a
// rebuild commits its rows). Gives the rows written.
inline std::size_t DailyRatesFloor(bench_data::RawStatements& set, bench_data::RawStatements& trn,
                                   bool commit = false) {
    std::unordered_map<long long, bool> receives;
    sqlite3_stmt* st = set.Bound("SELECT DocId, DocStkType FROM DocIdDef WHERE ERPDocType = '1'");
    while (bench_data::RawStep(set.Handle(), st)) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        receives[sqlite3_column_int64(st, 0)] = type && std::string_view(type) == "IN";
    }
    trn.Run("BEGIN IMMEDIATE");
    trn.Run("DELETE FROM WTRate WHERE NewId = 1");
    struct Average {
        double qty = 0, rate = 0;
    };
    std::unordered_map<long long, Average> products;
    std::map<std::pair<long long, std::string>, double> days;
    st = trn.Bound(
        "SELECT substr(SF1.DocDate, 1, 10), SF2.PrdId, SF2.Qty, SF1.DocId, SF2.Rate FROM SF1 INNER JOIN SF2 "
        "ON "
        "SF2.SF1Id = SF1.SF1Id WHERE SF1.NewId = 1 AND SF1.OldId = 1 ORDER BY SF1.DocDate, SF1.SF1Id, "
        "SF2.SF2Id");
    while (bench_data::RawStep(trn.Handle(), st)) {
        const long long prdId = sqlite3_column_int64(st, 1);
        const double qty = sqlite3_column_double(st, 2);
        Average& a = products[prdId];
        if (const auto in = receives.find(sqlite3_column_int64(st, 3)); in != receives.end() && in->second) {
            const double q = a.qty + qty;
            a.rate = q != 0 ? (a.qty * a.rate + qty * sqlite3_column_double(st, 4)) / q : 0;
            a.qty = q;
        } else {
            a.qty -= qty;
        }
        const auto* day = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        days[{prdId, day ? day : ""}] = a.rate;
    }
    long long key = 0;
    sqlite3_stmt* wr = trn.Bound(
        "INSERT INTO WTRate (WTRId, NewId, WTDate, PrdId, BalQty, WTRate) VALUES (?, 1, ?, ?, 0, ?)");
    for (const auto& [day, rate] : days) {
        sqlite3_reset(wr);
        sqlite3_bind_int64(wr, 1, ++key);
        sqlite3_bind_text(wr, 2, day.second.c_str(), static_cast<int>(day.second.size()), SQLITE_STATIC);
        sqlite3_bind_int64(wr, 3, day.first);
        sqlite3_bind_double(wr, 4, rate);
        bench_data::RawStep(trn.Handle(), wr);
    }
    trn.Run(commit ? "COMMIT" : "ROLLBACK");
    return days.size();
}

}  // namespace bench_data
