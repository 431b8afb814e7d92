// The tax registers and the older VAT outputs over a generated year: 12,000
// taxed sales invoices and 6,000 purchase invoices of 1 to 12 lines, 2,000
// products with tax definitions at all three levels. The tax worked back for
// the year should take under 300 ms, the sales register's rows under a second,
// the older computation's pass and the text summary of Sales All under a
// second each; each stands beside its floor through plain SQLite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PrintFloor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/print/TextPageWriter.h"
#include "platform/report/Document.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportControl.h"
#include "rules/TaxType.h"
#include "shell/WorkingContext.h"
#include "tax/ReverseTax.h"
#include "tax/TaxColumns.h"
#include "tax/TaxForms.h"
#include "tax/TaxRegister.h"
#include "tax/TaxSummaryPrint.h"
#include "tax/VatSummary.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TestCompany;

const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

struct Company {
    TestCompany co{TestCompany::LoggedIn, RegisterTaxForms};
    db::Connection both;  // the masters with the year attached, for the set-based queries

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 2000,
                                                             .parties = 1000,
                                                             .documents = 0,
                                                             .purchaseOrders = 0,
                                                             .taxedSales = 12000,
                                                             .taxedPurchases = 6000,
                                                             .taxDefinitions = true});
        std::printf("Tax registers: 18000 bills, %d taxed lines\n", counts.taxedLines);
        both.Open(co.path(TestCompany::kMst));
        both.Execute("ATTACH DATABASE ? AS trn", {co.path(TestCompany::kTrn).string()});
    }
};

Company& TheCompany() {
    static Company company;
    return company;
}

// The tax worked back for the year beside its floor through plain SQLite: the
// period's products from one read of the year's lines, the definitions in
// force from one ordered read (the first of each key), each product's groups
// from one read of the masters, each product's definition found in memory, and
// the rows written by one prepared insert under run -1.
long ReverseTaxFloor(bench_data::RawStatements& trn, bench_data::RawStatements& mst,
                     bench_data::RawStatements& work) {
    const auto& x = Ctx();
    std::vector<long long> products;
    sqlite3_stmt* st = trn.Bound(
        "SELECT DISTINCT SPDet.PrdId FROM SP, SPDet WHERE SP.SPId = SPDet.SPId AND SP.NewId = ? AND SP.OldId "
        "= ? "
        "AND SP.DocDate >= ? AND SP.DocDate < ? ORDER BY SPDet.PrdId",
        {x.intNewId, x.intOldId, kFrom.ToIso(), kTo.AddDays(1).ToIso()});
    while (bench_data::RawStep(trn.Handle(), st)) products.push_back(sqlite3_column_int64(st, 0));
    std::map<std::pair<char, long long>, std::pair<int, double>> defs;
    st = mst.Bound(
        "SELECT trim(DefType), PrdId, TaxType, TaxRate FROM PrtyWRate WHERE NewId = ? AND TaxRate > 0 AND "
        "DefType "
        "IN ('1', '2', '3') AND RateDate < ? ORDER BY substr(RateDate, 1, 10) DESC, PrtyWRateId DESC",
        {x.intNewId, kFrom.AddDays(1).ToIso()});
    while (bench_data::RawStep(mst.Handle(), st)) {
        const auto* level = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        defs.try_emplace({level ? level[0] : ' ', sqlite3_column_int64(st, 1)}, sqlite3_column_int(st, 2),
                         sqlite3_column_double(st, 3));
    }
    // Each product's sub group and each sub group's main group, from one read each.
    std::unordered_map<long long, long long> mainOf;
    st = mst.Bound("SELECT PrdGrpId, PrdGrpMnId FROM PrdGrpMst WHERE NewId = ?", {x.intNewId});
    while (bench_data::RawStep(mst.Handle(), st))
        mainOf[sqlite3_column_int64(st, 0)] = sqlite3_column_int64(st, 1);
    std::unordered_map<long long, std::pair<long long, long long>> groups;  // sub group, main group
    st = mst.Bound("SELECT PrdId, PrdGrpId FROM PrdMst WHERE NewId = ?", {x.intNewId});
    while (bench_data::RawStep(mst.Handle(), st)) {
        const long long sub = sqlite3_column_int64(st, 1);
        const auto main = mainOf.find(sub);
        groups[sqlite3_column_int64(st, 0)] = {sub, main == mainOf.end() ? 0 : main->second};
    }
    const auto find = [&](char level, long long key) -> const std::pair<int, double>* {
        if (key == 0) return nullptr;
        const auto it = defs.find({level, key});
        return it == defs.end() ? nullptr : &it->second;
    };
    struct Row {
        long long prd, sub;
        int type;
        double rate;
    };
    std::vector<Row> rows;
    rows.reserve(products.size());
    for (const long long prd : products) {
        const auto g = groups.find(prd);
        const long long sub = g == groups.end() ? 0 : g->second.first,
                        main = g == groups.end() ? 0 : g->second.second;
        const auto* d = find('1', prd);
        if (!d) d = find('2', sub);
        if (!d) d = find('3', main);
        if (d) rows.push_back({prd, sub, d->first, d->second});
    }
    // The rows written a hundred a statement, as the program writes them: a
    // statement a row costs more than the rows.
    constexpr std::size_t kBatch = 100;
    const auto statement = [&](std::size_t n) {
        std::string sql = "INSERT INTO TempTax (TempId, PrdId, TaxType, TaxRate, PrdGrpId) VALUES ";
        for (std::size_t i = 0; i < n; ++i) sql += i ? ", (-1, ?, ?, ?, ?)" : "(-1, ?, ?, ?, ?)";
        return work.Bound(sql);
    };
    work.Run("BEGIN");
    for (std::size_t at = 0; at < rows.size(); at += kBatch) {
        const std::size_t n = std::min(kBatch, rows.size() - at);
        sqlite3_stmt* in = statement(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Row& r = rows[at + i];
            const int k = static_cast<int>(i) * 4;
            sqlite3_bind_int64(in, k + 1, r.prd);
            sqlite3_bind_int(in, k + 2, r.type);
            sqlite3_bind_double(in, k + 3, r.rate);
            sqlite3_bind_int64(in, k + 4, r.sub);
        }
        bench_data::RawStep(work.Handle(), in);
    }
    work.Run("COMMIT");
    return static_cast<long>(rows.size());
}

void BM_PopTempTax(benchmark::State& state) {
    TheCompany();
    auto& x = Ctx();
    const auto program = [&] {
        tax::ClearReverseTax(x.cnWork, tax::kReverseTaxRun);
        const auto rows = tax::ReverseTaxRows(
            x.cnMst, x.intNewId, kFrom, tax::PeriodProducts(x.cnTrn, x.intNewId, x.intOldId, kFrom, kTo));
        tax::WriteReverseTax(x.cnWork, tax::kReverseTaxRun, rows);
        return rows.size();
    };
    const auto clear = [&] { x.cnWork.Execute("DELETE FROM TempTax WHERE TempId = -1"); };
    bench_data::RawStatements trn(x.cnTrn), mst(x.cnMst), work(x.cnWork);
    program();
    clear();
    ReverseTaxFloor(trn, mst, work);
    if (!bench_data::SameRows("TempTax", "TempId", "PrdId, TaxType, TaxRate, PrdGrpId",
                              tax::kReverseTaxRun)) {
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloorPrepared(state, clear, program, [&] { return ReverseTaxFloor(trn, mst, work); });
    clear();
}
BENCHMARK(BM_PopTempTax)->Unit(benchmark::kMillisecond)->Iterations(5);

tax::TaxRegisterCriteria SalesRegister() {
    const auto& x = Ctx();
    return {.kind = tax::TaxRegisterKind::SalesBillWise,
            .from = kFrom,
            .to = kTo,
            .newId = x.intNewId,
            .oldId = x.intOldId,
            .accountText = "All Account",
            .taxText = "All taxes"};
}

// A field's place on a line of the register's layout: its first column, its
// width and how it stands in it ('L'eft, 'R'ight, 'C'entre, 'A'uto: numbers
// right, texts left).
struct Slot {
    int column = 0, width = 0;
    char align = 'A';
};

// The fields of a band line, in order, from its text as the layout writes it.
std::vector<Slot> SlotsOf(std::string_view line) {
    std::vector<Slot> slots;
    for (std::size_t at = line.find('['); at != std::string_view::npos; at = line.find('[', at + 1)) {
        const std::size_t close = line.find(']', at);
        const bool left = line[at + 1] == ' ', right = line[close - 1] == ' ';
        slots.push_back({static_cast<int>(at), static_cast<int>(close - at + 1),
                         left && right ? 'C'
                         : left        ? 'R'
                         : right       ? 'L'
                                       : 'A'});
        at = close;
    }
    return slots;
}

// The text of a field put in its slot, as a report places it.
void Put(std::vector<report::Item>& to, int y, const Slot& s, std::string text, bool number, bool bold) {
    const auto width = static_cast<std::size_t>(s.width);
    if (kv::CharCount(text) > width)
        text = number ? std::string(width, '#') : std::string(kv::LeftChars(text, width));
    if (text.empty()) return;
    const int room = s.width - static_cast<int>(kv::CharCount(text));
    const char a = s.align == 'A' ? (number ? 'R' : 'L') : s.align;
    to.push_back({y, s.column + (a == 'R' ? room : a == 'C' ? room / 2 : 0), std::move(text), bold});
}

std::string Column(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? p : "";
}

// "dd/MM/yyyy" of a stored date.
std::string DayText(const std::string& iso) {
    return iso.size() < 10 ? std::string()
                           : iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

std::string TaxTypeName(const std::string& code) {
    return code == "1"    ? "VAT"
           : code == "2"  ? "CST"
           : code == "3"  ? "LST"
           : code == "4"  ? "RST"
           : code == "10" ? "S.T."
           : code == "11" ? "URD"
                          : "";
}

// The sales register's floor: its bills and their lines in one ordered read
// through plain SQLite (the masters with the year attached; the bills in the
// order of their key, as a report grouped by the bill puts them), each bill's sums
// taken over its lines, and its pages laid out: a bill's row, its lines under
// it, the totals last, a page of 66 lines under the header each page repeats.
// The header's texts are the program's own, rendered once: they are the same
// on every page of every run.
report::Document SalesRegisterFloor(bench_data::RawStatements& raw, const std::vector<report::Item>& header,
                                    int headerLines) {
    static const std::vector<Slot> bill = SlotsOf(
        "[docDate ] [docNo     ] [party                   ] [lst           ] [cst           ] [     billVal] "
        "[billType] [billRate] [     billTax] [     billTot]");
    static const std::vector<Slot> line = SlotsOf(
        "           [product                              ] [unit  ] [       qty] [      rate] [       "
        "value] "
        "[lineType] [lineRate] [         tax] [       total]");
    static const std::vector<Slot> total = SlotsOf(
        "Total                                                                                [    valTotal] "
        "     "
        "                 [    taxTotal] [    allTotal]");
    const auto& x = Ctx();
    sqlite3_stmt* st = raw.Bound(
        "SELECT S.SPId, S.DocDate, trim(COALESCE(S.DocPref, '') || ' ' || COALESCE(S.DocNo, '')), A.ActName, "
        "T.BSTNo, T.CSTNo, "
        "trim(S.STaxType), S.STaxRate, S.STaxVal, D.SrNo, D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal "
        "+ "
        "D.HECessVal + D.PackChrgVal + D.Add1Val, D.STax1Val, S.DocId, D.PrdExt5, P.PrdName, U.UnitName, "
        "D.Qty, "
        "D.Rate, D.STax1Rate FROM trn.SP AS S LEFT JOIN trn.SPDet AS D ON D.SPId = S.SPId LEFT JOIN ActMst "
        "AS A "
        "ON A.ActId = S.Act1Id LEFT JOIN ActDet AS T ON T.ActId = S.Act1Id LEFT JOIN PrdMst AS P ON P.PrdId "
        "= "
        "D.PrdId LEFT JOIN UnitMst AS U ON U.UnitId = D.UnitId WHERE S.DocDate >= ? AND S.DocDate < ? AND "
        "S.DocId IN (165) AND S.NewId = ? AND S.OldId = ? ORDER BY S.SPId, D.SrNo, D.SPDetId",
        {kFrom.ToIso(), kTo.AddDays(1).ToIso(), x.intNewId, x.intOldId});
    struct Line {
        std::string product, unit, type;
        double qty, rate, value, tax, lineRate;
        double taxAll, lineTot;
    };
    struct Bill {
        long long id = 0;
        std::string date, no, party, lst, cst, type;
        double rate = 0, val = 0, tax = 0, tot = 0;
        std::vector<Line> lines;
    };
    report::Document doc;
    doc.title = "Tax Register";
    doc.columns = 160;
    doc.lines = 66;
    int y = 0;
    std::size_t most = 0;  // items on the fullest page yet, as the room a new page takes
    const auto newPage = [&] {
        if (!doc.pages.empty()) most = std::max(most, doc.pages.back().items.size());
        auto& items = doc.pages.emplace_back().items;
        items.reserve(most);
        items = header;
        y = headerLines;
    };
    // A band of n lines starts a new page when it would run past the page.
    const auto room = [&](int n) {
        if (y + n > doc.lines && y > headerLines) newPage();
    };
    const auto money = [](double v) { return report::FormatNumber(v, "#,##0.00"); };
    double valTotal = 0, taxTotal = 0, allTotal = 0;
    Bill b;
    const auto place = [&] {
        if (b.lines.empty()) return;
        room(1);
        auto& items = doc.pages.back().items;
        Put(items, y, bill[0], DayText(b.date), false, true);
        Put(items, y, bill[1], b.no, false, true);
        Put(items, y, bill[2], b.party, false, true);
        Put(items, y, bill[3], b.lst, false, true);
        Put(items, y, bill[4], b.cst, false, true);
        Put(items, y, bill[5], money(b.val), true, true);
        Put(items, y, bill[6], TaxTypeName(b.type), false, true);
        Put(items, y, bill[7], report::FormatNumber(b.rate, "0.00"), true, true);
        Put(items, y, bill[8], money(b.tax), true, true);
        Put(items, y, bill[9], money(b.tot), true, true);
        ++y;
        for (Line& l : b.lines) {
            room(1);
            auto& on = doc.pages.back().items;
            Put(on, y, line[0], std::move(l.product), false, false);
            Put(on, y, line[1], std::move(l.unit), false, false);
            Put(on, y, line[2], report::FormatNumber(l.qty, "0.000"), true, false);
            Put(on, y, line[3], report::FormatNumber(l.rate, "0.00"), true, false);
            Put(on, y, line[4], money(l.value), true, false);
            Put(on, y, line[5], TaxTypeName(l.type), false, false);
            Put(on, y, line[6], report::FormatNumber(l.lineRate, "0.00"), true, false);
            Put(on, y, line[7], money(l.tax), true, false);
            Put(on, y, line[8], money(l.value + l.tax), true, false);
            ++y;
        }
        b.lines.clear();
    };
    newPage();
    while (bench_data::RawStep(raw.Handle(), st)) {
        const long long id = sqlite3_column_int64(st, 0);
        if (id != b.id) {
            place();
            b.id = id;
            b.date = Column(st, 1);
            b.no = Column(st, 2);
            b.party = Column(st, 3);
            b.lst = Column(st, 4);
            b.cst = Column(st, 5);
            b.type = Column(st, 6);
            // A footer without a rate shows its first line's rate.
            b.rate = sqlite3_column_double(st, 7);
            if (b.rate == 0) b.rate = sqlite3_column_double(st, 18);
            b.val = b.tax = b.tot = 0;
        }
        const double footTax = sqlite3_column_double(st, 8) * (sqlite3_column_double(st, 9) > 1 ? 0 : 1);
        const double value = sqlite3_column_double(st, 10), tax = sqlite3_column_double(st, 11);
        const auto* ext = reinterpret_cast<const char*>(sqlite3_column_text(st, 13));
        Line l{Column(st, 14),
               Column(st, 15),
               LineTaxTypeText(sqlite3_column_int(st, 12), ext ? ext : ""),
               sqlite3_column_double(st, 16),
               sqlite3_column_double(st, 17),
               value,
               tax,
               sqlite3_column_double(st, 18),
               footTax + tax,
               value + footTax + tax};
        b.val += l.value;
        b.tax += l.taxAll;
        b.tot += l.lineTot;
        valTotal += l.value;
        taxTotal += l.taxAll;
        allTotal += l.lineTot;
        b.lines.push_back(std::move(l));
    }
    place();
    room(2);
    doc.pages.back().items.push_back({y++, 0, std::string(160, '-'), false});
    auto& items = doc.pages.back().items;
    items.push_back({y, 0, "Total", true});
    Put(items, y, total[0], money(valTotal), true, true);
    Put(items, y, total[1], money(taxTotal), true, true);
    Put(items, y, total[2], money(allTotal), true, true);
    return doc;
}

// The sales register's pages beside its floor, checked once to give the same text.
void BM_SalesRegisterPages(benchmark::State& state) {
    auto& company = TheCompany();
    const auto c = SalesRegister();
    const auto render = [&] {
        return report::RenderReport(report::ReportFolder(), tax::TaxRegisterLayout(c),
                                    tax::TaxRegisterSettings(c));
    };
    const report::Document program = render();
    // The header a page repeats: the lines above the first bill's.
    int headerLines = 9;
    std::vector<report::Item> header;
    for (const auto& item : program.pages.at(0).items)
        if (item.line < headerLines) header.push_back(item);
    bench_data::RawStatements raw(company.both);
    const std::string ours = report::ToText(program),
                      floor = report::ToText(SalesRegisterFloor(raw, header, headerLines));
    if (ours != floor) {
        // Both texts are kept for the comparison.
        const auto kept = std::filesystem::temp_directory_path();
        std::ofstream(kept / "kv-register-program.txt") << ours;
        std::ofstream(kept / "kv-register-floor.txt") << floor;
        std::printf("The register's pages differ: %s against %s\n",
                    (kept / "kv-register-program.txt").c_str(), (kept / "kv-register-floor.txt").c_str());
        state.SkipWithError("the floor's pages are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return render().pages.size(); },
        [&] { return SalesRegisterFloor(raw, header, headerLines).pages.size(); });
    state.counters["pages"] = static_cast<double>(program.pages.size());
}
BENCHMARK(BM_SalesRegisterPages)->Unit(benchmark::kMillisecond)->Iterations(5);

tax::VatTotals ProgramVat() {
    const auto& x = Ctx();
    tax::VatTotals totals{};
    tax::ForEachVatLine(x.cnTrn2, x.intNewId, x.intOldId, kFrom, kTo,
                        [&](const tax::TaxLine& l) { tax::ClassifyVatLine(totals, l); });
    return totals;
}

// The floor of the classification: the year's lines read once through plain
// SQLite, summed by kind, tax type and rate in memory (a few dozen sums), and
// those sums put into the 48 values.
tax::VatTotals FloorVat() {
    const auto& x = Ctx();
    bench_data::RawStatements raw(x.cnTrn2);
    sqlite3_stmt* st = raw.Bound(
        "SELECT S.DocId, D.PrdExt5, D.STax1Rate, D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal + "
        "D.HECessVal, D.STax1Val FROM SP AS S, SPDet AS D WHERE S.SPId = D.SPId AND S.DocDate >= ? AND "
        "S.DocDate < ? AND S.NewId = ? AND S.OldId = ? AND D.PrdExt5 IS NOT NULL",
        {kFrom.ToIso(), kTo.AddDays(1).ToIso(), x.intNewId, x.intOldId});
    std::map<std::tuple<int, std::string, double>, std::pair<double, double>> sums;
    while (bench_data::RawStep(raw.Handle(), st)) {
        const auto* ext = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        auto& sum = sums[{sqlite3_column_int(st, 0), ext ? ext : "", sqlite3_column_double(st, 2)}];
        sum.first += sqlite3_column_double(st, 3);
        sum.second += sqlite3_column_double(st, 4);
    }
    tax::VatTotals totals{};
    for (const auto& [key, sum] : sums) {
        tax::TaxLine l;
        l.docId = std::get<0>(key);
        l.prdExt5 = std::get<1>(key);
        l.sTax1Rate = std::get<2>(key);
        l.qty = 1;
        l.rate = sum.first;
        l.sTax1Val = sum.second;
        tax::ClassifyVatLine(totals, l);
    }
    return totals;
}

bool SameVat(const tax::VatTotals& a, const tax::VatTotals& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        for (auto bucket : {&tax::VatBlock::vat0, &tax::VatBlock::vat4, &tax::VatBlock::vat125,
                            &tax::VatBlock::vatOth, &tax::VatBlock::cst0, &tax::VatBlock::cstAll})
            if (std::fabs((a[i].*bucket).basic - (b[i].*bucket).basic) > 0.01 ||
                std::fabs((a[i].*bucket).tax - (b[i].*bucket).tax) > 0.01)
                return false;
    return true;
}

void BM_VatClassifyYear(benchmark::State& state) {
    TheCompany();
    if (!SameVat(ProgramVat(), FloorVat())) {
        state.SkipWithError("the floor's values are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [] {
            benchmark::DoNotOptimize(ProgramVat());
            return 48;
        },
        [] { return FloorVat()[0].vat0.basic; });
}
BENCHMARK(BM_VatClassifyYear)->Unit(benchmark::kMillisecond)->Iterations(5);

// The text summary of Sales All beside its floor: each bill's figures by one
// grouped read through plain SQLite (the masters with the year attached), each
// bill a line of text written to a file; checked once that every bill's party
// is in the summary.
void BM_TaxSummaryTextSalesAll(benchmark::State& state) {
    auto& company = TheCompany();
    const auto& x = Ctx();
    std::array<bool, tax::kTaxColumnCount> shown{};
    shown.fill(true);
    tax::SaveTaxDetails(Ctx().cnTrn, shown);
    const auto file = company.co.folder / "summary.txt", floorFile = company.co.folder / "summary-floor.txt";
    const auto program = [&] {
        print::TextPageWriter w(file);
        tax::PrnTaxSummary({.from = kFrom, .to = kTo, .option = 1}, &w);
        w.Finish(std::nullopt);
        return 1;
    };
    bench_data::RawStatements raw(company.both);
    const std::string sql =
        "SELECT A.ActName, S.SPId, MAX(S.DocDate), MAX(S.DocPref), MAX(S.DocNo), SUM(D.Qty * D.Rate - "
        "D.Disc1Val), "
        "AVG(D.EDRate), SUM(D.EDVal), SUM(D.ECessVal), SUM(D.HECessVal), SUM(CASE WHEN D.PrdExt5 = '1' AND "
        "D.STax1Rate = 0 THEN D.Qty * D.Rate - D.Disc1Val + D.EDVal + D.ECessVal + D.HECessVal END), "
        "SUM(CASE "
        "WHEN D.PrdExt5 = '1' AND D.STax1Rate = 4 THEN D.STax1Val END), SUM(CASE WHEN D.PrdExt5 = '1' AND "
        "D.STax1Rate = 12.5 THEN D.STax1Val END), SUM(CASE WHEN D.PrdExt5 = '2' THEN D.STax1Val END), "
        "MAX(S.AddOthVal), MAX(S.LessOthVal), MAX(S.RoundUp), SUM(D.Qty * D.Rate - D.Disc1Val + D.EDVal + "
        "D.ECessVal + D.HECessVal + D.PackChrgVal + D.Add1Val + D.STax1Val) + MAX(S.TOTVal + S.AddOthVal + "
        "S.TransIns + S.RoundUp - S.DiscVal - S.LessOthVal) FROM trn.SP AS S INNER JOIN trn.SPDet AS D ON "
        "S.SPId = D.SPId LEFT JOIN ActMst AS A ON A.ActId = S.Act1Id WHERE S.NewID = ? AND S.OldId = ? AND "
        "S.DocId IN (2, 5, 7, 14, 87, 93, 108, 110, 112, 114, 116, 118, 120, 122, 124, 135, 141, 142, 146, "
        "148, "
        "162, 163, 165, 186, 210, 224) AND S.DocDate >= ? AND S.DocDate < ? GROUP BY S.SPId ORDER BY "
        "MAX(S.DocDate), S.SPId";
    const db::Params params{x.intNewId, x.intOldId, kFrom.ToIso(), kTo.AddDays(1).ToIso()};
    program();
    std::vector<std::string> names;
    if (bench_data::PrintFloor(raw, sql, params, floorFile, &names) <= 0 ||
        !bench_data::NamesPrinted(names, bench_data::FileText(file))) {
        state.SkipWithError("the floor's bills are not the summary's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(state, program,
                             [&] { return bench_data::PrintFloor(raw, sql, params, floorFile); });
}
BENCHMARK(BM_TaxSummaryTextSalesAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
