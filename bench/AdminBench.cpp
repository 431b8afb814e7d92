// The data administration over one generated company-year (200,000 stock
// lines, 100,000 account vouchers, offers and draws, production issues): the
// new year with its carries and the next-year update here; backup and restore,
// the rates, the replacements, the deletion and the database update in
// AdminUtilitiesBench.cpp. Each beside the floor its figures need, one
// set-based query or a plain copy, measured in the same run.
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
#include "admin/YearCarries.h"
#include "admin/YearGeneration.h"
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

namespace admin_bench {

using testing_support::TestCompany;

TestCompany& Company() {
    static std::unique_ptr<TestCompany> co = [] {
        auto made = std::make_unique<TestCompany>();
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.documents = 20000,
                                                             .offers = true,
                                                             .bookAccounts = 1000,
                                                             .bookVouchers = 100000,
                                                             .bomOutputs = 200,
                                                             .productionDocuments = 2000});
        std::printf("Company-year: %d stock lines, %d offered lines, %d book voucher lines\n",
                    counts.stockLines, counts.offerLines, counts.bookVoucherLines);
        // The two link definitions the offers stand under.
        c.cnMst.Execute(
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase) "
            "VALUES "
            "(1, 1, 'Invoice to challan', '1', 165, '1', 130, 1), (2, 1, 'Invoice to return', '1', 165, '1', "
            "126, "
            "1)");
        // Draws on the offers: a third of the offered headers have their first line half drawn on their day.
        c.cnTrn.Execute(
            "INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, DocId, DocDate) SELECT "
            "LnkNew1Id, "
            "NewId, OldId, AgQDefId, DocType, DocId, DocDate FROM LnkNew1 WHERE LnkNew1Id % 3 = 0");
        c.cnTrn.Execute(
            "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocDate) "
            "SELECT "
            "LnkNew1Id, LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocDate FROM LnkNew1 WHERE "
            "LnkNew1Id % 3 = 0");
        c.cnTrn.Execute(
            "INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) SELECT LnkNew2Id, "
            "LnkNew1Id, LnkNew1Id, SrNo, PrdId, Qty / 2 FROM LnkNew2 WHERE LnkNew1Id % 3 = 0 AND SrNo = 1");
        return made;
    }();
    return *co;
}

long long Rows(const db::Connection& cn, const std::string& sql) { return bench_data::RawRows(cn, sql); }

}  // namespace admin_bench

namespace {

namespace fs = std::filesystem;
using admin_bench::Company;
using admin_bench::Rows;
using testing_support::TempFolder;
using testing_support::TestCompany;

admin::CarrySource Source() { return admin::ContextCarrySource(); }

// A fresh next-year file from the year template, in a folder of its own.
struct Target {
    TempFolder folder;
    admin::CarryTarget t;
    Target() {
        fs::copy_file(Company().path("ZQDATF.MDB"), folder.path() / "T12.sdb");
        t.cn.Open(folder.path() / "T12.sdb");
        t.oldId = 2;
    }
};

long long BalanceCarryFloor(const db::Connection& next);
long long StockCarryFloor(const db::Connection& next);
long long LinkCarryFloor(const db::Connection& next);

// The carries' floors one after the other on the next year's file.
long long AllCarriesFloor(const db::Connection& next) {
    return BalanceCarryFloor(next) + StockCarryFloor(next) + LinkCarryFloor(next);
}

// What a next year's file holds of the carries, to compare two of them.
std::string CarriedCounts(const db::Connection& cn) {
    return std::to_string(Rows(cn, "SELECT 1 FROM OpBal")) + " " +
           std::to_string(Rows(cn, "SELECT 1 FROM OpStk")) + " " +
           std::to_string(Rows(cn, "SELECT 1 FROM LnkNew1")) + " " +
           std::to_string(Rows(cn, "SELECT 1 FROM LnkNew2"));
}

// The new year: the row, the file and every carry, beside its floor: the year
// file copied from its template and the three carries' floors written on it;
// checked once to carry as many rows.
void BM_GenerateYearWithAllCarries(benchmark::State& state) {
    TestCompany& co = Company();
    const admin::GeneratePlan plan{.from = kv::Date::FromYmd(2025, 4, 1),
                                   .to = kv::Date::FromYmd(2026, 3, 31),
                                   .overwrite = true,
                                   .carryBalances = true,
                                   .carryStock = true,
                                   .carryLinks = true};
    std::string made;
    const auto program = [&] {
        const auto g =
            admin::GenerateYear(Source(), Ctx().cnSys, plan, {.keepExisting = [] { return false; }});
        if (!g.ok()) state.SkipWithError("generation refused");
        made = g.dbName;
        return 0;
    };
    std::optional<TempFolder> folder;
    const auto floor = [&] {
        fs::copy_file(co.path("ZQDATF.MDB"), folder->path() / "T12.sdb");
        db::Connection next;
        next.Open(folder->path() / "T12.sdb");
        return AllCarriesFloor(next);
    };
    const auto fresh = [&] { folder.emplace(); };
    fresh();
    floor();
    program();
    {
        db::Connection ours, theirs;
        ours.Open(co.folder.path() / made);
        theirs.Open(folder->path() / "T12.sdb");
        if (CarriedCounts(ours) != CarriedCounts(theirs)) {
            std::printf("carried by the program: %s, by the floor: %s\n", CarriedCounts(ours).c_str(),
                        CarriedCounts(theirs).c_str());
            state.SkipWithError("the floor does not carry the program's rows");
            return;
        }
        state.counters["carried"] =
            static_cast<double>(Rows(ours, "SELECT 1 FROM OpBal") + Rows(ours, "SELECT 1 FROM OpStk") +
                                Rows(ours, "SELECT 1 FROM LnkNew2"));
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(state, fresh, program, floor);
}
BENCHMARK(BM_GenerateYearWithAllCarries)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every row of a query as one text, to compare a file's rows with another's.
std::string RowsText(const db::Connection& cn, const std::string& sql) {
    bench_data::RawStatements raw(cn);
    sqlite3_stmt* st = raw.Bound(sql);
    std::string text;
    while (bench_data::RawStep(raw.Handle(), st)) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            text += p ? p : "NULL";
            text += ';';
        }
        text += '\n';
    }
    return text;
}

// The balance carry's floor, through plain SQLite: the carried accounts with
// their groups from one read of the masters, every account's closing balance
// summed in memory from one read of each part's index (not grouped in SQL:
// the program sums them so too), and a row an account with a balance written
// by one insert over the rows held.
long long BalanceCarryFloor(const db::Connection& next) {
    const auto& x = Ctx();
    const admin::CarrySource src = Source();
    std::vector<std::pair<long long, long long>> accounts;  // with its group
    {
        bench_data::RawStatements mst(x.cnMst);
        sqlite3_stmt* st = mst.Bound(
            "SELECT ActMst.ActId, ActMst.ActGrpId FROM ActMst INNER JOIN ActGrpMst ON ActMst.ActGrpId = "
            "ActGrpMst.ActGrpId WHERE ActMst.NewId = ? AND ActGrpMst.ActGrpType NOT IN ('INCO', 'EXPN', "
            "'SALE', "
            "'PURC') ORDER BY ActMst.ActId",
            {src.newId});
        while (bench_data::RawStep(mst.Handle(), st))
            accounts.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
    }
    static bench_data::RawStatements* trn = new bench_data::RawStatements(x.cnTrn);
    const auto balances = bench_data::SummedAccountBalances(*trn, src.yrTo);
    const std::string day = src.yrFr.AddMonths(12).ToIso();
    struct Row {
        long long act, group;
        double amount;
    };
    std::vector<Row> rows;
    for (const auto& [act, group] : accounts) {
        const auto found = balances.find(act);
        const double amount = found == balances.end() ? 0 : std::round(found->second * 100) / 100;
        if (amount != 0) rows.push_back({act, group, amount});
    }
    bench_data::RawStatements out(next);
    out.Run("BEGIN IMMEDIATE");
    const long long written = bench_data::InsertRows(
        out.Handle(),
        "INSERT INTO OpBal (OpBalId, DocNo, NewId, OldId, SttsId, DocPref, DocDate, ActId, OpRmk, "
        "OpAmt, ActGrpId)",
        11, rows.size(), [&](std::size_t r, int c, sqlite3_context* v) {
            switch (c) {
                case 0:
                case 1:
                    return sqlite3_result_int64(v, static_cast<long long>(r) + 1);
                case 2:
                    return sqlite3_result_int(v, src.newId);
                case 3:
                    return sqlite3_result_int(v, 2);
                case 4:
                    return sqlite3_result_text(v, src.sttsId.c_str(), static_cast<int>(src.sttsId.size()),
                                               SQLITE_STATIC);
                case 5:
                    return sqlite3_result_text(v, "Auto", 4, SQLITE_STATIC);
                case 6:
                    return sqlite3_result_text(v, day.c_str(), static_cast<int>(day.size()), SQLITE_STATIC);
                case 7:
                    return sqlite3_result_int64(v, rows[r].act);
                case 8:
                    return sqlite3_result_text(v, "", 0, SQLITE_STATIC);
                case 9:
                    return sqlite3_result_double(v, rows[r].amount);
                default:
                    return sqlite3_result_int64(v, rows[r].group);
            }
        });
    out.Run("COMMIT");
    return written;
}

// The balance carry beside its floor, each on a fresh next-year file, checked
// once to write the same rows.
void BM_CarryBalances(benchmark::State& state) {
    Company();
    const char* rows =
        "SELECT OpBalId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, OpRmk, OpAmt, "
        "ActGrpId FROM OpBal ORDER BY OpBalId";
    {
        Target program, floor;
        admin::CarryActBal(Source(), program.t, admin::CarryMode::Generate);
        BalanceCarryFloor(floor.t.cn);
        if (RowsText(program.t.cn, rows) != RowsText(floor.t.cn, rows)) {
            state.SkipWithError("the floor's rows are not the program's");
            return;
        }
    }
    bench_data::FloorChecked(state);
    std::optional<Target> next;
    bench_data::AgainstFloorPrepared(
        state, [&] { next.emplace(); },
        [&] {
            admin::CarryActBal(Source(), next->t, admin::CarryMode::Generate);
            return 0;
        },
        [&] { return BalanceCarryFloor(next->t.cn); });
    state.counters["rows"] = static_cast<double>(Rows(next->t.cn, "SELECT 1 FROM OpBal"));
}
BENCHMARK(BM_CarryBalances)->Iterations(3)->Unit(benchmark::kMillisecond);

// A carried opening-stock row, as the floor and the check read it.
struct CarriedRow {
    long long prdId = 0, unitId = 0, srNo = 0, kind = 0;
    double qty = 0, rate = 0;
};

std::vector<CarriedRow> CarriedRows(const db::Connection& cn) {
    bench_data::RawStatements raw(cn);
    sqlite3_stmt* st =
        raw.Bound("SELECT PrdId, UnitId, SrNo, DocId, Qty, Rate FROM OpStk ORDER BY PrdId, SrNo");
    std::vector<CarriedRow> rows;
    while (bench_data::RawStep(raw.Handle(), st))
        rows.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                        sqlite3_column_int64(st, 3), sqlite3_column_double(st, 4),
                        sqlite3_column_double(st, 5)});
    return rows;
}

bool SameCarried(const std::vector<CarriedRow>& a, const std::vector<CarriedRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].prdId != b[i].prdId || a[i].unitId != b[i].unitId || a[i].srNo != b[i].srNo ||
            a[i].kind != b[i].kind || std::fabs(a[i].qty - b[i].qty) > 0.001 ||
            std::fabs(a[i].rate - b[i].rate) > 0.001)
            return false;
    return true;
}

std::string InList(std::span<const std::int16_t> kinds) {
    std::string list;
    for (const auto k : kinds) list += (list.empty() ? "" : ",") + std::to_string(k);
    return list;
}

// The stock carry's floor, through plain SQLite: the carried products from one
// read, each one's opening and its receipts less issues of every stock kind
// from the month sums of the year, the rate of its newest purchase line of
// every purchase kind (its first opening rate when it has none), and a row a
// product with stock written by one insert over the rows held.
long long StockCarryFloor(const db::Connection& next) {
    const auto& x = Ctx();
    struct Product {
        long long unitId = 0;
        double qty = 0;
        std::string day;  // of the newest purchase line
        long long doc = 0, line = 0;
        double rate = 0, openingRate = 0;
        bool purchased = false, opened = false;
    };
    std::map<long long, Product> products;
    {
        bench_data::RawStatements mst(x.cnMst);
        sqlite3_stmt* st = mst.Bound(
            "SELECT PrdId, PrdUnit1Id FROM PrdMst WHERE NewId = ? AND PrdType <> '4' AND PrdNoCtrl <> '1'",
            {x.intNewId});
        while (bench_data::RawStep(mst.Handle(), st))
            products[sqlite3_column_int64(st, 0)].unitId = sqlite3_column_int64(st, 1);
    }
    bench_data::RawStatements trn(x.cnTrn);
    sqlite3* db = trn.Handle();
    sqlite3_stmt* st =
        trn.Bound("SELECT PrdId, Qty, DocId, Rate FROM OpStk WHERE NewId = ? AND OldId = ? ORDER BY OpStkId",
                  {x.intNewId, x.intOldId});
    while (bench_data::RawStep(db, st)) {
        const auto p = products.find(sqlite3_column_int64(st, 0));
        if (p == products.end()) continue;
        p->second.qty += sqlite3_column_double(st, 1);
        const auto kind = sqlite3_column_int(st, 2);
        if (!p->second.opened && (kind == 84 || kind == 85 || kind == 98 || kind == 99)) {
            p->second.opened = true;
            p->second.openingRate = sqlite3_column_double(st, 3);
        }
    }
    const std::string from = x.dtYrFr.ToIso().substr(0, 7), to = x.dtYrTo.ToIso().substr(0, 7);
    st = trn.Bound("SELECT PrdId, SUM(CASE WHEN DocId IN (" + InList(StockKinds::StockReceipts) +
                       ") THEN Qty WHEN DocId IN (" + InList(StockKinds::StockIssues) +
                       ") THEN -Qty ELSE 0 END) FROM StkSum WHERE NewID = ? AND OldId = ? AND Lvl = 1 AND "
                       "Span >= ? AND Span <= ? GROUP BY PrdId",
                   {x.intNewId, x.intOldId, from, to});
    while (bench_data::RawStep(db, st))
        if (const auto p = products.find(sqlite3_column_int64(st, 0)); p != products.end())
            p->second.qty += sqlite3_column_double(st, 1);
    st = trn.Bound(
        "SELECT SPDet.PrdId, SP.DocDate, SP.SPId, SPDet.SPDetId, SPDet.Rate FROM SPDet INNER JOIN SP ON "
        "SP.SPId = SPDet.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ? AND SP.DocId IN (" +
            InList(admin::PurchaseKinds()) + ")",
        {x.intNewId, x.intOldId, x.dtYrTo.AddDays(1).ToIso().substr(0, 10)});
    while (bench_data::RawStep(db, st)) {
        const auto p = products.find(sqlite3_column_int64(st, 0));
        if (p == products.end()) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string_view day = text ? text : "";
        const long long doc = sqlite3_column_int64(st, 2), line = sqlite3_column_int64(st, 3);
        Product& q = p->second;
        if (q.purchased && std::tie(day, doc, line) <= std::tie(q.day, q.doc, q.line)) continue;
        q.purchased = true;
        q.day = day;
        q.doc = doc;
        q.line = line;
        q.rate = sqlite3_column_double(st, 4);
    }

    struct Row {
        long long prdId, unitId;
        double qty, rate;
    };
    std::vector<Row> rows;
    for (const auto& [prdId, p] : products) {
        const double qty = std::round(p.qty * 100) / 100;
        if (qty > 0) rows.push_back({prdId, p.unitId, qty, p.rate != 0 ? p.rate : p.openingRate});
    }
    bench_data::RawStatements out(next);
    out.Run("BEGIN IMMEDIATE");
    // A row's own values first, then the columns every row sets alike.
    const long long written = bench_data::InsertRows(
        out.Handle(),
        "INSERT INTO OpStk (OpStkId, SrNo, NewId, PrdId, Qty, UnitId, Rate, OldId, LocId, GdnId, DocId, "
        "ActId, "
        "RefId, Rmk, PrdExt1, PrdExt2, PrdExt3, PrdExt4, PrdExt5, UserId, Qty4, UnitId1, CostId, BasQty, "
        "BasRate)",
        25, rows.size(), [&](std::size_t r, int c, sqlite3_context* v) {
            const Row& w = rows[r];
            switch (c) {
                case 0:
                case 1:
                    return sqlite3_result_int64(v, static_cast<long long>(r) + 1);
                case 2:
                    return sqlite3_result_int(v, x.intNewId);
                case 3:
                    return sqlite3_result_int64(v, w.prdId);
                case 4:
                    return sqlite3_result_double(v, w.qty);
                case 5:
                    return sqlite3_result_int64(v, w.unitId);
                case 6:
                    return sqlite3_result_double(v, w.rate);
                case 7:
                    return sqlite3_result_int(v, 2);
                case 10:
                    return sqlite3_result_int(v, 85);
                case 12:
                    return sqlite3_result_int(v, 1);
                case 13:
                case 14:
                case 15:
                case 16:
                case 17:
                case 18:
                    return sqlite3_result_text(v, "", 0, SQLITE_STATIC);
                default:
                    return sqlite3_result_int(v, 0);
            }
        });
    out.Run("COMMIT");
    return written;
}

// The stock carry at the last purchase rate beside its floor, each on a fresh
// next-year file, checked once to write the same rows.
void BM_CarryStock(benchmark::State& state) {
    Company();
    const auto carry = [](Target& next) {
        admin::CarryPrdStk(Source(), next.t, admin::CarryMode::Generate, admin::RateBy::LastPurchase);
    };
    {
        Target program, floor;
        carry(program);
        StockCarryFloor(floor.t.cn);
        if (!SameCarried(CarriedRows(program.t.cn), CarriedRows(floor.t.cn))) {
            state.SkipWithError("the floor's rows are not the program's");
            return;
        }
    }
    bench_data::FloorChecked(state);
    std::optional<Target> next;
    bench_data::AgainstFloorPrepared(
        state, [&] { next.emplace(); },
        [&] {
            carry(*next);
            return 0;
        },
        [&] { return StockCarryFloor(next->t.cn); });
    state.counters["rows"] = static_cast<double>(CarriedRows(next->t.cn).size());
}
BENCHMARK(BM_CarryStock)->Iterations(3)->Unit(benchmark::kMillisecond);

// Declared here, defined with the other written floors below.
long long LinkCarryFloor(const db::Connection& next);

// The link carry beside its floor, each on a fresh next-year file, checked
// once to write the same rows.
void BM_CarryLinks(benchmark::State& state) {
    Company();
    const char* rows =
        "SELECT h.AgQDefId, h.DocType, h.TrnId, h.DocPref, h.DocNo, h.DocDate, h.ActId, l.SrNo, l.PrdId, "
        "round(l.Qty, 4), l.Rate, round(l.Amt, 2), l.LnkNew2Ext FROM LnkNew2 l JOIN LnkNew1 h ON h.LnkNew1Id "
        "= l.LnkNew1Id ORDER BY h.AgQDefId, h.TrnId, h.DocType, l.SrNo";
    {
        Target program, floor;
        admin::CarryLinks(Source(), program.t, admin::CarryMode::Generate);
        LinkCarryFloor(floor.t.cn);
        if (RowsText(program.t.cn, rows) != RowsText(floor.t.cn, rows) ||
            Rows(program.t.cn, "SELECT 1 FROM LnkNew1") != Rows(floor.t.cn, "SELECT 1 FROM LnkNew1")) {
            state.SkipWithError("the floor's rows are not the program's");
            return;
        }
    }
    bench_data::FloorChecked(state);
    std::optional<Target> next;
    bench_data::AgainstFloorPrepared(
        state, [&] { next.emplace(); },
        [&] {
            admin::CarryLinks(Source(), next->t, admin::CarryMode::Generate);
            return 0;
        },
        [&] { return LinkCarryFloor(next->t.cn); });
    state.counters["rows"] = static_cast<double>(Rows(next->t.cn, "SELECT 1 FROM LnkNew2"));
    state.counters["headers"] = static_cast<double>(Rows(next->t.cn, "SELECT 1 FROM LnkNew1"));
}
BENCHMARK(BM_CarryLinks)->Iterations(3)->Unit(benchmark::kMillisecond);

// The next-year update: the three carries again over a year already carried,
// beside its floor: the carried rows deleted and the three carries' floors
// written again; checked once to leave the same rows.
void BM_NextYearUpdate(benchmark::State& state) {
    Company();
    std::optional<Target> next;
    const auto carried = [&] {
        next.emplace();
        admin::CarryActBal(Source(), next->t, admin::CarryMode::Generate);
        admin::CarryPrdStk(Source(), next->t, admin::CarryMode::Generate, admin::RateBy::LastPurchase);
        admin::CarryLinks(Source(), next->t, admin::CarryMode::Generate);
    };
    const auto program = [&] {
        admin::CarryActBal(Source(), next->t, admin::CarryMode::Update);
        admin::CarryPrdStk(Source(), next->t, admin::CarryMode::Update, admin::RateBy::LastPurchase);
        admin::CarryLinks(Source(), next->t, admin::CarryMode::Update);
        return 0;
    };
    const auto floor = [&] {
        {
            bench_data::RawStatements raw(next->t.cn);
            raw.Run("BEGIN IMMEDIATE");
            for (const char* table : {"OpBal", "OpStk", "LnkNew2", "LnkNew1"})
                raw.Run(std::string("DELETE FROM ") + table);
            raw.Run("COMMIT");
        }
        return AllCarriesFloor(next->t.cn);
    };
    const char* balances = "SELECT ActId, OpAmt, ActGrpId, DocDate FROM OpBal ORDER BY ActId";
    carried();
    program();
    const std::string programRows = RowsText(next->t.cn, balances) + CarriedCounts(next->t.cn);
    const auto programStock = CarriedRows(next->t.cn);
    carried();
    floor();
    if (programRows != RowsText(next->t.cn, balances) + CarriedCounts(next->t.cn) ||
        !SameCarried(programStock, CarriedRows(next->t.cn))) {
        state.SkipWithError("the floor does not leave the program's rows");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(state, carried, program, floor);
}
BENCHMARK(BM_NextYearUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

// The link carry's floor, through plain SQLite, reading the year on the
// program's own connection (its page cache) and writing the next year's file:
// the year's offered lines in one read, put in line order and summed by header
// and product in memory; what was drawn on each header's products since its
// day from one grouped read; the pending quantity of each product on its first
// line's rate, numbered from 1 under its header; and the headers that keep a
// line, read in one; the lines and the headers each written by one insert
// over the rows held.
long long LinkCarryFloor(const db::Connection& next) {
    const std::int16_t newId = Ctx().intNewId;
    static bench_data::RawStatements* const src = new bench_data::RawStatements(Ctx().cnTrn);
    bench_data::RawStatements raw(next);
    std::unordered_set<long long> headers;
    sqlite3_stmt* st = src->Bound("SELECT LnkNew1Id FROM LnkNew1 WHERE NewId = ?", {newId});
    while (bench_data::RawStep(src->Handle(), st)) headers.insert(sqlite3_column_int64(st, 0));
    struct Line {
        long long header, id, product;
        int srNo;
        double rate, qty;
        std::string ext;
    };
    std::vector<Line> lines;
    st = src->Bound("SELECT LnkNew1Id, LnkNew2Id, PrdId, SrNo, Rate, Qty, LnkNew2Ext FROM LnkNew2");
    while (bench_data::RawStep(src->Handle(), st)) {
        const long long header = sqlite3_column_int64(st, 0);
        if (!headers.count(header)) continue;
        lines.push_back({header, sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                         sqlite3_column_int(st, 3), sqlite3_column_double(st, 4),
                         sqlite3_column_double(st, 5), bench_data::Text(st, 6)});
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.header, a.srNo, a.id) < std::tie(b.header, b.srNo, b.id);
    });
    std::map<std::pair<long long, long long>, double> drawn;
    st = src->Bound(
        "SELECT h.LnkNew1Id, l.PrdId, sum(l.Qty) FROM LnkNew1 h JOIN LnkTrn2 b ON b.AgQDefId = h.AgQDefId "
        "AND "
        "b.TrnId = h.TrnId AND b.DocType = h.DocType JOIN LnkTrn1 t ON t.LnkTrn1Id = b.LnkTrn1Id JOIN "
        "LnkTrn3 l "
        "ON l.LnkTrn2Id = b.LnkTrn2Id WHERE h.NewId = ? AND t.DocDate >= h.DocDate GROUP BY h.LnkNew1Id, "
        "l.PrdId",
        {newId});
    while (bench_data::RawStep(src->Handle(), st))
        drawn[{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)}] = sqlite3_column_double(st, 2);

    struct Out {
        long long id, header;
        int srNo;
        long long product;
        double qty, rate;
        const std::string* ext;
    };
    std::vector<Out> out;
    out.reserve(lines.size());
    for (std::size_t l = 0; l < lines.size();) {
        const long long header = lines[l].header;
        // The header's products in the order of their first line, each with its offered sum.
        std::vector<std::pair<const Line*, double>> products;
        std::unordered_map<long long, std::size_t> at;
        for (; l < lines.size() && lines[l].header == header; ++l) {
            const auto [it, added] = at.try_emplace(lines[l].product, products.size());
            if (added) products.emplace_back(&lines[l], 0.0);
            products[it->second].second += lines[l].qty;
        }
        int srNo = 0;
        for (const auto& [first, offered] : products) {
            const auto d = drawn.find({header, first->product});
            const double pending = std::round((offered - (d == drawn.end() ? 0 : d->second)) * 10000) / 10000;
            if (pending <= 0) continue;
            // Numbered afresh in the order written: the keys grow as the rows go in.
            out.push_back({static_cast<long long>(out.size()) + 1, header, ++srNo, first->product, pending,
                           first->rate, &first->ext});
        }
    }
    // The lines, then the headers that keep one (every column as stored,
    // Carried set), each by one insert over the rows held, as the program
    // writes them.
    raw.Run("BEGIN IMMEDIATE");
    bench_data::InsertRows(
        raw.Handle(), "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate, Amt, LnkNew2Ext)",
        8, out.size(), [&](std::size_t r, int c, sqlite3_context* v) {
            const Out& o = out[r];
            switch (c) {
                case 0:
                    return sqlite3_result_int64(v, o.id);
                case 1:
                    return sqlite3_result_int64(v, o.header);
                case 2:
                    return sqlite3_result_int(v, o.srNo);
                case 3:
                    return sqlite3_result_int64(v, o.product);
                case 4:
                    return sqlite3_result_double(v, o.qty);
                case 5:
                    return sqlite3_result_double(v, o.rate);
                case 6:
                    return sqlite3_result_double(v, o.rate * o.qty);
                default:
                    return sqlite3_result_text(v, o.ext->c_str(), static_cast<int>(o.ext->size()),
                                               SQLITE_STATIC);
            }
        });
    std::unordered_set<long long> kept;
    for (const Out& o : out) kept.insert(o.header);
    constexpr int kHeaderColumns = 19;
    std::vector<db::Value> kepts;
    st = src->Bound(
        "SELECT LnkNew1Id, NewId, OldId, AgQDefId, LocId, DocType, TrnId, SF1Id, DocId, DocPref, DocNo, "
        "DocDate, "
        "GrpId, ActId, DocAmt, LnkNew1Ext, UserId, LnkNew1FrDt, LnkNew1ToDt FROM LnkNew1 WHERE NewId = ?",
        {newId});
    while (bench_data::RawStep(src->Handle(), st)) {
        if (!kept.count(sqlite3_column_int64(st, 0))) continue;
        for (int i = 0; i < kHeaderColumns; ++i) kepts.push_back(bench_data::ColumnValue(st, i));
    }
    bench_data::InsertRows(
        raw.Handle(),
        "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, LocId, DocType, TrnId, SF1Id, "
        "DocId, DocPref, DocNo, DocDate, GrpId, ActId, DocAmt, LnkNew1Ext, UserId, LnkNew1FrDt, "
        "LnkNew1ToDt, Carried)",
        kHeaderColumns + 1, kepts.size() / kHeaderColumns, [&](std::size_t r, int c, sqlite3_context* v) {
            if (c == kHeaderColumns) return sqlite3_result_int(v, 1);
            bench_data::ResultValue(v, kepts[r * kHeaderColumns + static_cast<std::size_t>(c)]);
        });
    raw.Run("COMMIT");
    return static_cast<long long>(out.size());
}

}  // namespace

BENCHMARK_MAIN();
