// The VAT computation over a generated year: 12,000 taxed sales invoices and
// 6,000 purchase invoices of 1 to 12 lines, 1,000 parties. Sales All's bill
// rows should take under a second and stay within three times one set-based
// query of the same per-bill figures; the standard workbook of every column
// under two seconds. The line rows of the year (about 80,000 lines) under two
// seconds, the rate-wise rows and the custom workbook each under one. Each
// stands beside its floor: one set-based query of the same figures through
// plain SQLite, each row made a line of text (for a workbook the lines written
// to a file), checked once to give as many rows with the program's parties.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PrintFloor.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "platform/office/Workbook.h"
#include "shell/WorkingContext.h"
#include "tax/CustomTax.h"
#include "tax/TaxColumns.h"
#include "tax/TaxForms.h"
#include "tax/TaxViews.h"
#include "tax/TaxWorkbook.h"
#include "tests/support/TestCompany.h"

namespace {

struct Company {
    testing_support::TestCompany co{testing_support::TestCompany::LoggedIn, RegisterTaxForms};

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 2000,
                                                             .parties = 1000,
                                                             .documents = 0,
                                                             .purchaseOrders = 0,
                                                             .taxedSales = 12000,
                                                             .taxedPurchases = 6000});
        std::printf("Tax: 18000 bills, %d taxed lines\n", counts.taxedLines);
        // The set-based query reads the parties beside the bills.
        c.cnTrn2.Execute("ATTACH DATABASE ? AS mst", {co.path(testing_support::TestCompany::kMst).string()});
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

// The floors' selection: Sales All of the year, with its values.
const std::string kSalesAllYear =
    "WHERE S.NewID = ? AND S.OldId = ? AND S.DocId IN (2, 5, 7, 14, 87, 93, 108, 110, 112, 114, 116, 118, "
    "120, 122, "
    "124, 135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224) AND S.DocDate >= ? AND S.DocDate < ?";
db::Params SalesAllYear() { return {Ctx().intNewId, Ctx().intOldId, "2024-04-01", "2025-04-01"}; }

tax::TaxCriteria SalesAll() {
    return {.from = kv::Date::FromYmd(2024, 4, 1), .to = kv::Date::FromYmd(2025, 3, 31), .option = 1};
}

tax::TaxSwitches AllShown() {
    tax::TaxSwitches s;
    for (auto& v : s.value) v = 1;
    return s;
}

// The set-based floors. Each row's first column is its party, checked against the program's.
const std::string kBillsSql =
    "SELECT A.ActName, S.SPId, MAX(S.DocDate), MAX(S.DocPref), MAX(S.DocNo), MAX(S.Act1Id), "
    "SUM(D.Qty), SUM(D.Qty3), SUM(D.PackChrgVal), SUM(D.Qty * D.Rate), SUM(D.Disc1Val), "
    "SUM(D.Disc2Val), SUM(D.Qty * D.Rate - D.Disc1Val), AVG(D.EDRate), SUM(D.EDVal), "
    "SUM(D.ECessVal), SUM(D.HECessVal), "
    "SUM(CASE WHEN D.PrdExt5 = '1' AND D.STax1Rate = 0 THEN D.Qty * D.Rate - D.Disc1Val + D.EDVal + "
    "D.ECessVal + D.HECessVal + D.PackChrgVal + D.Add1Val END), "
    "SUM(CASE WHEN D.PrdExt5 = '1' AND D.STax1Rate = 4 THEN D.STax1Val END), "
    "SUM(CASE WHEN D.PrdExt5 = '1' AND D.STax1Rate = 12.5 THEN D.STax1Val END), "
    "SUM(CASE WHEN D.PrdExt5 = '2' THEN D.STax1Val END), SUM(D.STax1Val), SUM(D.Add1Val), "
    "SUM(D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal + D.HECessVal + D.PackChrgVal + "
    "D.Add1Val + D.STax1Val) + MAX(S.TOTVal + S.AddOthVal + S.TransIns + S.RoundUp - S.DiscVal - "
    "S.LessOthVal), T.BSTNo, T.CSTNo "
    "FROM SP AS S INNER JOIN SPDet AS D ON S.SPId = D.SPId "
    "LEFT JOIN mst.ActMst AS A ON A.ActId = S.Act1Id LEFT JOIN mst.ActDet AS T ON T.ActId = S.Act1Id " +
    kSalesAllYear + " GROUP BY S.SPId ORDER BY MAX(S.DocDate), S.SPId";

// The rate-wise figures of every bill in one grouped query.
const std::string kRatesSql =
    "SELECT A.ActName, S.SPId, MAX(S.DocDate), MAX(S.DocPref), MAX(S.DocNo), MAX(S.BillNo), "
    "MAX(S.BillDate), T.BSTNo, T.CSTNo, SUM(D.STax1Val), SUM(D.Qty * D.Rate - D.Disc1Val), SUM(D.EDVal), "
    "SUM(D.ECessVal), SUM(D.HECessVal), "
    "SUM(D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal + D.HECessVal + D.PackChrgVal + "
    "D.Add1Val + D.STax1Val) + MAX(S.TOTVal + S.AddOthVal + S.TransIns + S.RoundUp - S.DiscVal - "
    "S.LessOthVal) "
    "FROM SP AS S INNER JOIN SPDet AS D ON S.SPId = D.SPId "
    "LEFT JOIN mst.ActMst AS A ON A.ActId = S.Act1Id LEFT JOIN mst.ActDet AS T ON T.ActId = S.Act1Id " +
    kSalesAllYear + " GROUP BY S.SPId ORDER BY MAX(S.DocDate), S.SPId";

// The line rows' floor: the parties, products, packs and units each read once
// into memory; the lines with their bills' footers in one ordered read; each
// bill's lines held as text until its last, then written with the bill's net
// (its lines' sum with its footer) as their last field. Fields as TextFloor
// puts them: texts as they are, numbers with two decimals, tab-separated.
class LineRowsFloor {
public:
    long operator()(std::string& text, std::vector<std::string>* names) {
        std::unordered_map<long long, std::string> parties, products, packs, units;
        std::unordered_map<long long, std::pair<std::string, std::string>> taxNos;
        const auto load = [&](const char* sql, auto& into) {
            sqlite3_stmt* st = raw_.Bound(sql);
            while (bench_data::RawStep(raw_.Handle(), st)) into[sqlite3_column_int64(st, 0)] = Field(st, 1);
        };
        load("SELECT ActId, ActName FROM mst.ActMst", parties);
        load("SELECT PackId, PackType FROM (SELECT TypeId AS PackId, PackType FROM mst.PackMst)", packs);
        load("SELECT UnitId, UnitName FROM mst.UnitMst", units);
        sqlite3_stmt* st = raw_.Bound("SELECT PrdId, PrdCode, PrdName FROM mst.PrdMst");
        while (bench_data::RawStep(raw_.Handle(), st)) {
            std::string& p = products[sqlite3_column_int64(st, 0)];
            p = Field(st, 1);
            p += '\t';
            p += Field(st, 2);
        }
        st = raw_.Bound("SELECT ActId, BSTNo, CSTNo FROM mst.ActDet");
        while (bench_data::RawStep(raw_.Handle(), st))
            taxNos.try_emplace(sqlite3_column_int64(st, 0), Field(st, 1), Field(st, 2));
        st = raw_.Bound(
            "SELECT S.SPId, S.Act1Id, S.DocDate, S.DocPref, S.DocNo, D.PrdId, D.PackId, D.UnitId, D.Qty, "
            "D.Qty3, "
            "D.Rate, D.Disc1Rate, D.Disc1Val, D.Disc2Rate, D.Disc2Val, D.EDRate, D.EDVal, D.ECessRate, "
            "D.ECessVal, D.HECessRate, D.HECessVal, D.Add1Rate, D.Add1Val, D.PackChrgVal, D.PrdExt5, "
            "D.STax1Rate, "
            "D.STax1Val, S.DiscRate, S.DiscVal, S.STaxType, S.STaxRate, S.STaxVal, S.AddOthRate, "
            "S.AddOthVal, "
            "S.LessOthRate, S.LessOthVal, S.RoundUp FROM SP AS S INNER JOIN SPDet AS D ON S.SPId = D.SPId " +
                kSalesAllYear + " ORDER BY S.DocDate, S.SPId, D.SrNo",
            SalesAllYear());
        static const std::string none;
        const auto of = [](const auto& map, long long key) -> const std::string& {
            const auto it = map.find(key);
            return it == map.end() ? none : it->second;
        };
        long rows = 0;
        long long bill = 0;
        double lines = 0, footer = 0;
        bill_.clear();
        ends_.clear();
        const auto endBill = [&] {
            std::size_t from = 0;
            for (const std::size_t end : ends_) {
                text.append(bill_, from, end - from);
                Number(text, lines + footer);
                text += "\r\n";
                from = end;
            }
            bill_.clear();
            ends_.clear();
            lines = 0;
        };
        while (bench_data::RawStep(raw_.Handle(), st)) {
            const long long sp = sqlite3_column_int64(st, 0);
            if (sp != bill) {
                endBill();
                bill = sp;
                // Its footer: less the discount, plus the tax, the additions and the round-off, less the
                // rest.
                footer = sqlite3_column_double(st, 31) - sqlite3_column_double(st, 28) +
                         sqlite3_column_double(st, 33) + sqlite3_column_double(st, 36) -
                         sqlite3_column_double(st, 35);
            }
            const long long party = sqlite3_column_int64(st, 1);
            const std::string& name = of(parties, party);
            if (names) names->push_back(name);
            bill_ += name;
            bill_ += '\t';
            for (const int c : {2, 3}) Text(st, c);
            Number(bill_, sqlite3_column_double(st, 4));
            const auto tax = taxNos.find(party);
            bill_ += tax == taxNos.end() ? std::string_view("\t\t") : std::string_view();
            if (tax != taxNos.end()) {
                bill_ += tax->second.first;
                bill_ += '\t';
                bill_ += tax->second.second;
                bill_ += '\t';
            }
            bill_ += of(products, sqlite3_column_int64(st, 5));
            bill_ += '\t';
            bill_ += of(packs, sqlite3_column_int64(st, 6));
            bill_ += '\t';
            Number(bill_, sqlite3_column_double(st, 8));
            Number(bill_, sqlite3_column_double(st, 9));
            bill_ += of(units, sqlite3_column_int64(st, 7));
            bill_ += '\t';
            const double qty = sqlite3_column_double(st, 8), rate = sqlite3_column_double(st, 10),
                         disc = sqlite3_column_double(st, 12);
            for (int c = 10; c <= 14; ++c) Number(bill_, sqlite3_column_double(st, c));
            Number(bill_, qty * rate - disc);
            for (int c = 15; c <= 23; ++c) Number(bill_, sqlite3_column_double(st, c));
            Text(st, 24);
            for (int c = 25; c <= 28; ++c) Number(bill_, sqlite3_column_double(st, c));
            Text(st, 29);
            for (int c = 30; c <= 36; ++c) Number(bill_, sqlite3_column_double(st, c));
            lines += qty * rate - disc + sqlite3_column_double(st, 16) + sqlite3_column_double(st, 18) +
                     sqlite3_column_double(st, 20) + sqlite3_column_double(st, 23) +
                     sqlite3_column_double(st, 22) + sqlite3_column_double(st, 26);
            ends_.push_back(bill_.size());
            ++rows;
        }
        endBill();
        return rows;
    }

private:
    static std::string Field(sqlite3_stmt* st, int c) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, c))) : std::string();
    }
    void Text(sqlite3_stmt* st, int c) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        if (p) bill_.append(p, static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
        bill_ += '\t';
    }
    static void Number(std::string& to, double v) {
        char number[32];
        to.append(number, std::to_chars(number, number + sizeof number, v, std::chars_format::fixed, 2).ptr);
        to += '\t';
    }

    bench_data::RawStatements raw_{Ctx().cnTrn2};
    std::string bill_;
    std::vector<std::size_t> ends_;
};

// Every text of a list: its rows' and their cells'.
std::string ListText(const tax::TaxList& list) {
    std::string text;
    for (const auto& row : list.rows) {
        text += row.text + "\n";
        for (const auto& cell : row.cells) text += cell.text + "\t";
    }
    return text;
}

// Every text of a workbook's first rows and columns.
std::string BookText(const office::Workbook& book, int rows) {
    std::string text;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 80; ++c) text += book.Cell(r, c) + "\t";
    return text;
}

// A list beside its floor: the program's list, the floor's rows as text
// (floor(text, names) gives its rows); checked once to give count rows (what
// the list counts of itself) with its parties.
template <class Program, class Floor>
void ListAgainstFloorOf(benchmark::State& state, Program program, long (*count)(const tax::TaxList&),
                        Floor floor) {
    TheCompany();
    const tax::TaxList list = program();
    std::vector<std::string> names;
    std::string text;
    const long rows = floor(text, &names);
    if (rows != count(list) || !bench_data::NamesPrinted(names, ListText(list))) {
        std::printf("program %ld rows, floor %ld\n", count(list), rows);
        state.SkipWithError("the floor's rows are not the list's");
        return;
    }
    bench_data::FloorChecked(state);
    // The floor's text kept from run to run, as a program keeps its buffers.
    std::string lines;
    bench_data::AgainstFloor(
        state, [&] { return program().rows.size(); },
        [&] {
            lines.clear();
            return floor(lines, nullptr);
        });
    state.counters["rows"] = static_cast<double>(rows);
}

// The same with sql's rows as text (bench/PrintFloor.h's TextFloor).
template <class Program>
void ListAgainstFloor(benchmark::State& state, Program program, long (*count)(const tax::TaxList&),
                      const std::string& sql) {
    TheCompany();
    bench_data::RawStatements raw(Ctx().cnTrn2);
    ListAgainstFloorOf(state, program, count, [&](std::string& text, std::vector<std::string>* names) {
        return bench_data::TextFloor(raw, sql, SalesAllYear(), text, names);
    });
}

long BillsOf(const tax::TaxList& list) { return list.bills; }
long LinesOf(const tax::TaxList& list) { return static_cast<long>(list.rows.size()) - 2; }

void BM_SalesAllBillRows(benchmark::State& state) {
    const auto& x = Ctx();
    const tax::TaxSwitches all = AllShown();
    ListAgainstFloor(
        state,
        [&] {
            tax::PartyBook parties;
            parties.Load(x.cnMst351);
            return tax::BillWiseList(
                tax::QryBills(x.cnTrn2, SalesAll(), x.intNewId, x.intOldId, {.byBillDate = true}), all, {},
                parties);
        },
        BillsOf, kBillsSql);
}
BENCHMARK(BM_SalesAllBillRows)->Unit(benchmark::kMillisecond);

// One row a line with its bill's footer and net, its pack, unit and party.
void BM_SalesAllLineRows(benchmark::State& state) {
    TheCompany();  // the floor's statements are made on its files
    const auto& x = Ctx();
    const tax::TaxSwitches all = AllShown();
    ListAgainstFloorOf(
        state,
        [&] {
            tax::PartyBook parties;
            parties.Load(x.cnMst351);
            tax::LineMasters masters;
            masters.Load(x.cnMst351, true);
            return tax::LineWiseList(tax::QryBills(x.cnTrn2, SalesAll(), x.intNewId, x.intOldId), all, {},
                                     parties, masters);
        },
        LinesOf,
        [floor = std::make_shared<LineRowsFloor>()](std::string& text, std::vector<std::string>* names) {
            return (*floor)(text, names);
        });
}
BENCHMARK(BM_SalesAllLineRows)->Unit(benchmark::kMillisecond);

tax::TaxCriteria AllTax() {
    tax::TaxCriteria c = SalesAll();
    c.custom = true;
    c.taxCode = "All Tax";
    return c;
}

// The rate-wise view of every tax type: one row a bill.
void BM_SalesAllRateRows(benchmark::State& state) {
    const auto& x = Ctx();
    ListAgainstFloor(
        state,
        [&] {
            tax::PartyBook parties;
            parties.Load(x.cnMst351);
            return tax::RateWiseList(tax::CustomTaxBills(tax::QryBills(x.cnTrn2, AllTax(), x.intNewId,
                                                                       x.intOldId, {.billRateToo = true}),
                                                         "All Tax"),
                                     1, parties);
        },
        BillsOf, kRatesSql);
}
BENCHMARK(BM_SalesAllRateRows)->Unit(benchmark::kMillisecond);

// A workbook beside its floor: sql's rows as lines of text written to a file;
// checked once that every row's party is in the workbook's cells.
template <class Fill>
void BookAgainstFloor(benchmark::State& state, Fill fill, const std::string& sql, const char* file) {
    auto& company = TheCompany();
    bench_data::RawStatements raw(Ctx().cnTrn2);
    const auto floorFile = company.co.folder / "floor.txt";
    const auto program = [&] {
        office::Workbook book;
        fill(book);
        if (book.SaveAs(company.co.folder / file)) state.SkipWithError("the workbook was not saved");
        return book;
    };
    std::vector<std::string> names;
    const long rows = bench_data::PrintFloor(raw, sql, SalesAllYear(), floorFile, &names);
    if (!bench_data::NamesPrinted(names, BookText(program(), rows + 20))) {
        state.SkipWithError("the floor's rows are not the workbook's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] {
            program();
            return rows;
        },
        [&] { return bench_data::PrintFloor(raw, sql, SalesAllYear(), floorFile); });
}

void BM_SalesAllCustomWorkbook(benchmark::State& state) {
    const auto& x = Ctx();
    BookAgainstFloor(
        state,
        [&](office::Workbook& book) {
            const tax::TaxCriteria c = AllTax();
            tax::TaxWorkbookHeading(book, c);
            tax::PartyBook parties;
            parties.Load(x.cnMst351);
            tax::FillCustomWorkbook(
                book, tax::CustomTaxBills(tax::QryBills(x.cnTrn2, c, x.intNewId, x.intOldId), c.taxCode),
                c.option, parties);
        },
        kRatesSql, "custom.xlsx");
}
BENCHMARK(BM_SalesAllCustomWorkbook)->Unit(benchmark::kMillisecond);

void BM_SalesAllWorkbook(benchmark::State& state) {
    const auto& x = Ctx();
    const tax::TaxSwitches all = AllShown();
    BookAgainstFloor(
        state,
        [&](office::Workbook& book) {
            const tax::TaxCriteria c = SalesAll();
            tax::TaxWorkbookHeading(book, c);
            tax::PartyBook parties;
            parties.Load(x.cnMst351);
            tax::FillStdWorkbook(book, tax::QryBills(x.cnTrn2, c, x.intNewId, x.intOldId), all, c, parties);
        },
        kBillsSql, "bench.xlsx");
}
BENCHMARK(BM_SalesAllWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
