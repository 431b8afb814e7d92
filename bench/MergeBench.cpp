// The merge of another desk's data folder and the imports, each run, then run
// again, each beside its floor: INSERT ... SELECT over ATTACH of the same rows
// through plain SQLite (for a run again, the same statements, which find every
// row there), each on a fresh company, checked once to leave the same rows:
// - masters, balances and stock into an empty company, from the generated year
//   (1,000 accounts with balances, 2,000 products with groups and rates,
//   opening stock), which also holds 5,000 delivery challans of kind 164 with
//   50,000 lines for the import from another company;
// - every document class into a company holding its masters, from a year of
//   20,000 documents of 10 lines and 100,000 account vouchers, a fifth of them
//   the postings of bills that stand behind them;
// - an Import.mdb of 20,000 products and 5,000 customers.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/merge/ImportDb.h"
#include "admin/merge/MergeRun.h"
#include "admin/merge/TransMerge.h"
#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TempFolder;
using testing_support::TestCompany;
using Step = std::function<void(TestCompany&)>;

constexpr int kChallans = 5000, kChallanLines = 10;

// Each iteration the floor and the program on fresh companies, before run
// untimed on each (counters read from the company after). Checked once that
// the two leave the same rows in each of counted's tables (file, table and
// the columns that hold no key: the merge gives its rows keys of its own).
struct CountedTable {
    const char* file;
    const char* table;
    const char* columns;
};
using Counted = std::vector<CountedTable>;

// Each table's rows and a digest of their columns' values, the rows in order of their values.
std::string Counts(TestCompany& co, const Counted& counted) {
    std::string text;
    for (const auto& [file, table, columns] : counted) {
        db::Connection cn;
        cn.Open(co.path(file));
        bench_data::RawStatements raw(cn);
        sqlite3_stmt* st =
            raw.Bound(std::string("SELECT ") + columns + " FROM " + table + " ORDER BY " + columns);
        const int n = sqlite3_column_count(st);
        long long rows = 0;
        std::string values;
        while (bench_data::RawStep(raw.Handle(), st)) {
            ++rows;
            for (int c = 0; c < n; ++c) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                values += v ? v : "\x01";
                values += '\x02';
            }
        }
        text += std::string(table) + " " + std::to_string(rows) + " " +
                std::to_string(std::hash<std::string>{}(values) % 1000000) + " ";
    }
    return text;
}

// floorBefore, when given, makes the floor's company in place of before: a run
// again stands over its own first run (the merge gives its rows keys of its
// own, the floor's copy keeps the source's).
void AgainstFloorOnFreshCompany(benchmark::State& state, const Step& before, const Step& program,
                                const Step& floor, const Counted& counted, const Step& after = {},
                                const Step& floorBefore = {}) {
    std::unique_ptr<TestCompany> co;
    const auto fresh = [&](bool forFloor) {
        co.reset();
        co = std::make_unique<TestCompany>();
        const Step& first = forFloor && floorBefore ? floorBefore : before;
        if (first) first(*co);
    };
    fresh(false);
    program(*co);
    const std::string programRows = Counts(*co, counted);
    fresh(true);
    floor(*co);
    if (Counts(*co, counted) != programRows) {
        // No floor to stand beside: the program is timed alone, and the table lists it without one.
        std::printf("rows left by the program: %s\nby the floor:   %s\n", programRows.c_str(),
                    Counts(*co, counted).c_str());
        for (auto _ : state) {
            state.PauseTiming();
            fresh(false);
            state.ResumeTiming();
            program(*co);
        }
        if (after) after(*co);
        co.reset();
        return;
    }
    bench_data::FloorChecked(state);
    // The floor runs first in each iteration, then the program.
    bool forFloor = true;
    bench_data::AgainstFloorPrepared(
        state,
        [&] {
            fresh(forFloor);
            forFloor = !forFloor;
        },
        [&] {
            program(*co);
            return 0;
        },
        [&] {
            floor(*co);
            return 0;
        });
    if (after) after(*co);
    co.reset();
}

void Count(benchmark::State& state, TestCompany& co, const char* file, const char* name,
           const std::string& sql) {
    state.counters[name] = static_cast<double>(co.count(file, sql));
}

// The floor: statements over the file attached as src, in one transaction,
// through plain SQLite on the connection's handle.
void SetWise(db::Connection& cn, const std::filesystem::path& file, const std::vector<std::string>& sql) {
    {
        // Its statements are let go before the file is detached.
        bench_data::RawStatements raw(cn);
        raw.Run("ATTACH DATABASE ? AS src", {file.string()});
        raw.Run("BEGIN IMMEDIATE");
        for (const auto& s : sql) raw.Run(s);
        raw.Run("COMMIT");
    }
    bench_data::RawStatements(cn).Run("DETACH DATABASE src");
}

// Whole tables copied, keys as they are; the delivered rows both files hold are passed over.
std::string CopyTable(const std::string& table) {
    return "INSERT OR IGNORE INTO main." + table + " SELECT * FROM src." + table;
}

// Delivery challans of kind 164 "DC/" 1, 2, ... over the year, keyed above the
// year's documents, each of ten lines over the products.
void AddChallans(const std::filesystem::path& yearFile) {
    db::Connection cn;
    cn.Open(yearFile);
    db::Transaction t(cn);
    const long long sp = db::QueryKey(cn, "SELECT coalesce(max(SPId), 0) FROM SP");
    const long long line = db::QueryKey(cn, "SELECT coalesce(max(SPDetId), 0) FROM SPDet");
    cn.Execute(
        "INSERT INTO SP (SPId, DocNo, NewID, OldId, DocId, DocPref, DocDate, Act1Id, SttsId, UpStk) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT ? + i, i, 1, 1, 164, 'DC/', date('2024-04-01', '+' || (i % 365) || ' days'), 31 + i % 100, "
        "'1', '1' FROM n",
        {kChallans, sp});
    cn.Execute(
        "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
        "SELECT ? + i + 1, ? + i / ? + 1, i % ? + 1, 1 + (i * 7) % 2000, 1 + i % 9, 1, 10 + i % 50 FROM n",
        {kChallans * kChallanLines, line, sp, kChallanLines, kChallanLines});
    t.Commit();
}

// A generated year written as another desk's folder.
TempFolder* WriteSource(const bench_data::CompanyYearSize& size, bool challans) {
    auto* folder = new TempFolder;
    TestCompany co;
    WorkingContext& c = Ctx();
    const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet, size);
    bench_data::WriteSourceFolder(c.cnSys, c.cnMst, c.cnTrn, folder->path().string());
    if (challans) AddChallans(folder->path() / TestCompany::kTrn);
    std::printf("Source: %d products, %d opening lines, %d documents of %d lines, %d voucher lines%s\n",
                counts.products, counts.openingLines, counts.documents, counts.stockLines,
                counts.bookVoucherLines, challans ? ", 5,000 challans of 164 with 50,000 lines" : "");
    return folder;
}

// Masters, balances and stock; the challans of the import.
TempFolder& Source() {
    static TempFolder* folder = WriteSource({.products = 2000,
                                             .productGroups = 20,
                                             .parties = 100,
                                             .documents = 10,
                                             .purchaseOrders = 0,
                                             .openingShare = 1.0,
                                             .bookAccounts = 1000},
                                            true);
    return *folder;
}

// The document classes.
TempFolder& DocumentSource() {
    static TempFolder* folder = WriteSource({.products = 2000,
                                             .productGroups = 20,
                                             .parties = 100,
                                             .documents = 20000,
                                             .linesPerDocument = 10,
                                             .purchaseOrders = 0,
                                             .bookAccounts = 1000,
                                             .bookVouchers = 100000},
                                            false);
    return *folder;
}

void Merge(TestCompany& co, TempFolder& source, const merge::MergeTicks& ticks) {
    merge::MergeRun r;
    merge::UseOpenCompany(r);
    merge::ChooseSource(r, source.path(), 1, 1);
    const auto out = merge::RunMerge(r, ticks, co.path("KMerge.log"), "source", "bench");
    merge::CloseSource(r);
    if (out.kind != merge::MergeOutcome::Merged) std::printf("merge failed: %s\n", out.Message().c_str());
}

// ---- masters, balances and stock into an empty company ----

void MergeOpenings(TestCompany& co) { Merge(co, Source(), {true, {7, 8}}); }

void CopyMasters(TestCompany&) {
    std::vector<std::string> sql;
    for (const char* table :
         {"ActGrpMst", "ActMst", "ActDet", "UnitMst", "PrdGrpMn", "PrdGrpMst", "PrdMst", "PrdMst1", "PrdMst2",
          "PrdMst3", "PrdMst4", "PrdMst5", "PrtyWRate", "PrdSource"})
        sql.push_back(CopyTable(table));
    SetWise(Ctx().cnMst, Source().path() / TestCompany::kMst, sql);
}

// The floor: the same rows copied set-wise, keys and references as they are.
void CopyOpenings(TestCompany& co) {
    CopyMasters(co);
    SetWise(Ctx().cnTrn, Source().path() / TestCompany::kTrn, {CopyTable("OpBal"), CopyTable("OpStk")});
}

const Counted kOpenings = {{TestCompany::kMst, "ActMst", "ActName"},
                           {TestCompany::kMst, "PrdMst", "PrdName, PrdCode"},
                           {TestCompany::kMst, "PrdGrpMst", "PrdGrpName"},
                           {TestCompany::kTrn, "OpBal", "round(OpAmt, 2), OpRmk"},
                           {TestCompany::kTrn, "OpStk", "round(Qty, 4), round(Rate, 4)"}};

void BM_MergeIntoEmptyCompany(benchmark::State& state) {
    Source();
    AgainstFloorOnFreshCompany(state, {}, MergeOpenings, CopyOpenings, kOpenings, [&](TestCompany& co) {
        Count(state, co, TestCompany::kMst, "accounts", "SELECT count(*) FROM ActMst");
        Count(state, co, TestCompany::kMst, "products", "SELECT count(*) FROM PrdMst");
        Count(state, co, TestCompany::kTrn, "balances", "SELECT count(*) FROM OpBal");
    });
}
BENCHMARK(BM_MergeIntoEmptyCompany)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MergeAgain(benchmark::State& state) {
    Source();
    AgainstFloorOnFreshCompany(state, MergeOpenings, MergeOpenings, CopyOpenings, kOpenings, {},
                               CopyOpenings);
}
BENCHMARK(BM_MergeAgain)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- every document class, into a company holding the source's masters ----

void MergeMasters(TestCompany& co) { Merge(co, DocumentSource(), {true, {}}); }

void MergeClasses(TestCompany& co) {
    merge::MergeTicks ticks;
    for (const auto& c : merge::MergeClasses()) ticks.classes.insert(c.number);
    Merge(co, DocumentSource(), ticks);
}

// The floor: the documents' and vouchers' rows copied set-wise: the vouchers
// of the kinds the merge's classes hold, less those a document generated (the
// merge leaves them to the document's own), and for a bill without a voucher
// the one the merge writes it, a header and a line: the bill's amount (its
// lines' values and the header's charges) between the party and the class's
// fixed account, on the class's sides.
void CopyDocuments(TestCompany&) {
    // The kinds of the classes: fixed, or those of the class's code in the kinds' settings.
    std::string kinds;
    struct BillClass {
        std::string kinds;
        std::string docType;
    };
    std::vector<BillClass> billClasses;
    const auto add = [](std::string& list, const std::string& kind) {
        list += (list.empty() ? "" : ", ") + kind;
    };
    bench_data::RawStatements set(Ctx().cnDatSet);
    for (const auto& c : merge::MergeClasses()) {
        if (!c.merge) continue;
        for (const auto k : c.kinds) add(kinds, std::string(k));
        if (c.docType.empty()) continue;
        const bool bill = c.merge == merge::ImpBills;
        if (bill) billClasses.push_back({"", std::string(c.docType)});
        sqlite3_stmt* st = set.Bound(
            "SELECT DocId FROM DocIdDef WHERE trim(DocType) = ? COLLATE NOCASE AND MdlId IN (2, 6, 19) AND "
            "ERPDocType = '1'",
            {std::string(c.docType)});
        while (bench_data::RawStep(set.Handle(), st)) {
            const std::string kind = std::to_string(sqlite3_column_int64(st, 0));
            add(kinds, kind);
            if (bill) add(billClasses.back().kinds, kind);
        }
    }
    const std::string vouchers =
        "SELECT File1Id FROM src.File1 WHERE DocId IN (" + kinds +
        ") AND File1Id NOT IN (SELECT EngnFrTrnId FROM src.MdlsDefM WHERE MdlId IN (2, 6) AND "
        "EngnId = 1)";
    std::vector<std::string> sql = {CopyTable("SP"),
                                    CopyTable("SPDet"),
                                    CopyTable("SF1"),
                                    CopyTable("SF2"),
                                    CopyTable("File1") + " WHERE File1Id IN (" + vouchers + ")",
                                    CopyTable("File2") + " WHERE File1Id IN (" + vouchers + ")"};
    const std::string amount =
        "coalesce((SELECT sum((Qty * Rate) - Disc1Val - Disc2Val + STax1Val) FROM src.SPDet d WHERE d.SPId = "
        "s.SPId), 0) - coalesce(DiscVal, 0) + coalesce(PackChrgVal, 0) + coalesce(ExcVal, 0) + "
        "coalesce(ETVal, 0) + coalesce(STaxVal, 0) + coalesce(SurVal, 0) + coalesce(TOTVal, 0) + "
        "coalesce(AddOthVal, 0) - coalesce(LessOthVal, 0) + coalesce(TransIns, 0) + coalesce(AOVal2, 0) - "
        "coalesce(LOVal2, 0)";
    for (const BillClass& c : billClasses) {
        if (c.kinds.empty()) continue;
        // The sides and accounts of the class: the party against the sales (2) or purchase (3) account.
        const bool purchase = c.docType == "PURC", salesReturn = c.docType == "SLRT";
        const std::string party = purchase ? "CASE WHEN DocId = 1 THEN Act2Id ELSE Act1Id END" : "Act1Id";
        const std::string headAct = salesReturn ? "2" : party, lineAct = salesReturn           ? party
                                                                         : c.docType == "SALE" ? "2"
                                                                                               : "3";
        const std::string headSide = purchase ? "'2'" : "'1'", lineSide = purchase ? "'1'" : "'2'";
        const std::string voucherless =
            " FROM src.SP s WHERE DocId IN (" + c.kinds +
            ") AND SPId NOT IN (SELECT MdlFrTrnId FROM src.MdlsDefM WHERE MdlId = "
            "19 AND EngnId = 1)";
        sql.push_back(
            "INSERT OR IGNORE INTO main.File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, ActId, "
            "ActEffect, DocAmt, DocRmk) SELECT 90000000 + SPId, NewID, OldId, DocId, DocPref, DocNo, "
            "DocDate, " +
            headAct + ", " + headSide + ", " + amount + ", DocRmk" + voucherless);
        sql.push_back(
            "INSERT OR IGNORE INTO main.File2 (File2Id, File1Id, ActId, ActEffect, Amt, DocRmk) SELECT "
            "90000000 + SPId, 90000000 + SPId, " +
            lineAct + ", " + lineSide + ", " + amount + ", DocRmk" + voucherless);
    }
    SetWise(Ctx().cnTrn, DocumentSource().path() / TestCompany::kTrn, sql);
}

void DocumentCounters(benchmark::State& state, TestCompany& co) {
    for (const char* table : {"SP", "SPDet", "File1", "File2"})
        Count(state, co, TestCompany::kTrn, table, std::string("SELECT count(*) FROM ") + table);
}

const Counted kDocuments = {
    {TestCompany::kTrn, "SP", "DocId, DocPref, DocNo, substr(DocDate, 1, 10)"},
    {TestCompany::kTrn, "SPDet", "SrNo, round(Qty, 4), round(Rate, 4)"},
    {TestCompany::kTrn, "SF1", "DocId, DocPrefix, DocNo, substr(DocDate, 1, 10)"},
    {TestCompany::kTrn, "SF2", "SrNo, round(Qty, 4), round(Rate, 4)"},
    {TestCompany::kTrn, "File1",
     "DocId, DocPref, DocNo, substr(DocDate, 1, 10), trim(ActEffect), round(DocAmt, 2)"},
    {TestCompany::kTrn, "File2", "trim(ActEffect), round(Amt, 2)"}};

void BM_MergeEveryClass(benchmark::State& state) {
    DocumentSource();
    AgainstFloorOnFreshCompany(state, MergeMasters, MergeClasses, CopyDocuments, kDocuments,
                               [&](TestCompany& co) { DocumentCounters(state, co); });
}
BENCHMARK(BM_MergeEveryClass)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MergeEveryClassAgain(benchmark::State& state) {
    DocumentSource();
    AgainstFloorOnFreshCompany(
        state,
        [](TestCompany& co) {
            MergeMasters(co);
            MergeClasses(co);
        },
        MergeClasses, CopyDocuments, kDocuments, [&](TestCompany& co) { DocumentCounters(state, co); },
        [](TestCompany& co) {
            MergeMasters(co);
            CopyDocuments(co);
        });
}
BENCHMARK(BM_MergeEveryClassAgain)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the import from another company: masters and the challans of 164 ----

void ImportFromCompany(TestCompany& co) {
    merge::MergeRun r;
    merge::UseOpenCompany(r);
    merge::ChooseSource(r, Source().path(), 1, 1);
    const auto out = merge::RunImport(r, true, true, co.path("KImport.log"), "source", "bench");
    merge::CloseSource(r);
    if (out.kind != merge::MergeOutcome::Merged) std::printf("import failed: %s\n", out.Message().c_str());
}

// The floor: the masters as the merge's floor copies them, and the challans.
void CopyImport(TestCompany& co) {
    CopyMasters(co);
    SetWise(
        Ctx().cnTrn, Source().path() / TestCompany::kTrn,
        {"INSERT OR IGNORE INTO main.SP SELECT * FROM src.SP WHERE DocId = 164",
         "INSERT OR IGNORE INTO main.SPDet SELECT * FROM src.SPDet WHERE SPId IN (SELECT SPId FROM src.SP "
         "WHERE DocId = 164)"});
}

const Counted kImported = {{TestCompany::kMst, "ActMst", "ActName"},
                           {TestCompany::kMst, "PrdMst", "PrdName, PrdCode"},
                           {TestCompany::kTrn, "SP", "DocId, DocPref, DocNo, substr(DocDate, 1, 10)"},
                           {TestCompany::kTrn, "SPDet", "SrNo, round(Qty, 4), round(Rate, 4)"}};

void BM_ImportFromCompany(benchmark::State& state) {
    Source();
    AgainstFloorOnFreshCompany(state, {}, ImportFromCompany, CopyImport, kImported, [&](TestCompany& co) {
        Count(state, co, TestCompany::kTrn, "challans", "SELECT count(*) FROM SP WHERE DocId = 164");
        Count(state, co, TestCompany::kTrn, "lines", "SELECT count(*) FROM SPDet");
    });
}
BENCHMARK(BM_ImportFromCompany)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportFromCompanyAgain(benchmark::State& state) {
    Source();
    AgainstFloorOnFreshCompany(state, ImportFromCompany, ImportFromCompany, CopyImport, kImported, {},
                               CopyImport);
}
BENCHMARK(BM_ImportFromCompanyAgain)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Import.mdb: 20,000 products and 5,000 customers ----

TempFolder& ImportDbFolder() {
    static TempFolder* folder = [] {
        auto* f = new TempFolder;
        db::CreateDatabase(
            *f / "Import.mdb",
            "CREATE TABLE Customers (Name, Code, Address1, Address2, City, PIN, phone1, Phone2, Phone3, "
            "Phone4, "
            "LST, CST, ExRegNo, ECCNo, ExRange, ExCommissionerate, ExDivision);"
            "CREATE TABLE Products (Part1, Part2, Part3, Part4, Part5, Unit, Specification, ProductCode, "
            "SubGroup, MainGroup);"
            "INSERT INTO Customers "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "SELECT 'Customer ' || i, 'C' || i, 'Street ' || i, '', 'Pune', '411001', '020 ' || i, '', '', "
            "'', "
            "'', '', '', '', '', '', '' FROM n;"
            "INSERT INTO Products "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "SELECT 'Item ' || (i / 20), 'Size ' || (i % 20), CASE WHEN i % 3 = 0 THEN 'Steel' ELSE '' END, "
            "'', '', CASE WHEN i % 2 = 0 THEN 'Nos' ELSE 'Kgs' END, '', 'P' || i, 'Group ' || (i % 50), "
            "'Main ' || (i % 5) FROM n;",
            1);
        return f;
    }();
    return *folder;
}

long ImportDbOnce() {
    db::Connection in;
    merge::OpenImportDb(in, ImportDbFolder() / "Import.mdb");
    WorkingContext& c = Ctx();
    const merge::ImportTarget to{c.cnMst351, c.intNewId, c.intOldId, {}};
    return merge::ImpParties(to, in, 1) + merge::ImpPrdList(to, in);
}

// The floor: the same accounts, details and products written set-wise.
void CopyImportDb(TestCompany&) {
    SetWise(Ctx().cnMst, ImportDbFolder() / "Import.mdb",
            {"INSERT OR IGNORE INTO ActMst (ActId, NewID, OldId, ActName, ActGrpId, ActUsrCode1, Mstts) "
             "SELECT 1000 + rowid, 1, 1, Name, 4, Code, 1 FROM src.Customers",
             "INSERT OR IGNORE INTO ActDet (ActId, MName, MAdd1, MCity, MPin, MPhoneO) "
             "SELECT 1000 + rowid, Name, Address1, City, PIN, phone1 FROM src.Customers",
             "INSERT OR IGNORE INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id) "
             "SELECT 1000 + rowid, 1, Part1 || '-' || Part2 || CASE WHEN Part3 <> '' THEN '-' || Part3 ELSE "
             "'' END, ProductCode, 1 FROM src.Products"});
}

const Counted kImportedDb = {{TestCompany::kMst, "ActMst", "ActName, ActUsrCode1"},
                             {TestCompany::kMst, "ActDet", "MName, MAdd1, MCity, MPin, MPhoneO"},
                             {TestCompany::kMst, "PrdMst", "PrdName, PrdCode"}};

void BM_ImportDatabase(benchmark::State& state) {
    ImportDbFolder();
    AgainstFloorOnFreshCompany(
        state, {}, [&](TestCompany&) { state.counters["added"] = static_cast<double>(ImportDbOnce()); },
        CopyImportDb, kImportedDb);
}
BENCHMARK(BM_ImportDatabase)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportDatabaseAgain(benchmark::State& state) {
    ImportDbFolder();
    AgainstFloorOnFreshCompany(
        state, [](TestCompany&) { ImportDbOnce(); },
        [&](TestCompany&) { state.counters["added"] = static_cast<double>(ImportDbOnce()); }, CopyImportDb,
        kImportedDb, {}, CopyImportDb);
}
BENCHMARK(BM_ImportDatabaseAgain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
