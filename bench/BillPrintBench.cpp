// A 500-line sales bill on the generated company-year through the bills' text
// layouts (the excise invoice, the labour-charges bill and the tax invoice
// sheet by sheet), each beside its floor: the printed columns with their names
// in one joined read through plain SQLite, each row a line of text written to a
// file. Each job should stay within three times it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PrintFloor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrintSystem.h"
#include "printing/textjobs/BillTextLayouts.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 500;
constexpr long kBill = 9'000'002;
constexpr int kSalesBill = 165;

struct Company {
    testing_support::TestCompany co;
    print::PrintSystem system;
    std::optional<print::ScopedPrintSystem> scoped;
    long queued = 0;
    std::string printed;  // the queued files' text, while capture is on
    bool capture = false;
    db::Connection joined;  // the year's file with the master file beside it, for the floor

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents\n", counts.products, counts.documents);
        system.installedPrinters = [] { return std::vector<std::string>{}; };
        system.sendRaw = [this](const std::filesystem::path& file, const std::string&) {
            ++queued;
            if (capture) printed += bench_data::FileText(file);
        };
        scoped.emplace(system);
        db::Transaction t(c.cnTrn);
        c.cnTrn.Execute(
            "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, CNTId) VALUES (?, "
            "1, ?, "
            "165, 'EX', 1, '2025-03-31', 31, 31)",
            {kBill, c.intOldId});
        db::Recordset rs;
        rs.Open(c.cnMst, "SELECT PrdId, PrdUnit1Id FROM PrdMst WHERE NewId = 1 ORDER BY PrdId");
        for (int sr = 1; sr <= kLines; ++sr) {
            if (rs.Eof()) rs.MoveFirst();
            c.cnTrn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, EDRate, EDVal, STax1Rate, "
                "STax1Val) VALUES (?, ?, ?, ?, 2.5, ?, 10.25, 12.5, 3.2, 5, 1.44)",
                {kBill * 10 + sr, kBill, sr, rs[0].ToLong(), rs[1].ToLong()});
            rs.MoveNext();
        }
        t.Commit();
        // Each product of its own first class, which the excise invoice prints as its name.
        c.cnMst.Execute(
            "INSERT INTO PrdMst1 (PrdId1, NewID, PrdName1) SELECT PrdId, 1, 'Class ' || PrdId FROM PrdMst");
        c.cnMst.Execute("UPDATE PrdMst SET PrdId1 = PrdId");
        joined.Open(c.strTrnPath);
        joined.Execute("ATTACH DATABASE ? AS m", {c.strMstPath});
        c.cnFrmt.Execute(
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 165, 'B', 3, 3)");
        // A box is the user's wait, not the print's work: the tests' check on
        // every box, which opens each file of the folder for its write lock,
        // would be most of what the tax invoice measures.
        co.dialogs.onEveryBox([](const ui::MsgBoxRequest&) {});
    }
    document::JobPlace Place() const {
        document::JobPlace place = document::CurrentJobPlace({});
        place.docKind = kSalesBill;
        place.docKey = kBill;
        return place;
    }
};

Company& Shared() {
    static Company company;
    return company;
}

// The bill's printed lines written by the floor, checked once against the job's
// own file (run by print, which queues it), then the two timed alternately.
template <class Print>
void AgainstPrintFloor(benchmark::State& state, Company& company, const std::string& name, Print print) {
    bench_data::RawStatements raw(company.joined);
    const auto floorFile = company.co.folder / "bill-floor.txt";
    const auto floor = [&](std::vector<std::string>* names) {
        return bench_data::PrintFloor(
            raw,
            "SELECT " + name +
                ", p.PrdCode, d.SrNo, d.Qty, u.UnitName, d.Rate, d.EDRate, d.EDVal, d.STax1Rate, d.STax1Val, "
                "d.Qty * d.Rate FROM SPDet d LEFT JOIN m.PrdMst p ON p.PrdId = d.PrdId LEFT JOIN m.PrdMst1 "
                "c1 ON "
                "c1.PrdId1 = p.PrdId1 LEFT JOIN m.UnitMst u ON u.UnitId = d.UnitId WHERE d.SPId = ? ORDER BY "
                "d.SrNo",
            {kBill}, floorFile, names);
    };
    company.printed.clear();
    company.capture = true;
    print();
    company.capture = false;
    std::vector<std::string> names;
    if (floor(&names) != kLines || !bench_data::NamesPrinted(names, company.printed)) {
        state.SkipWithError("the floor's lines are not the bill's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state,
        [&] {
            print();
            return kLines;
        },
        [&] { return floor(nullptr); });
    state.counters["queued"] = static_cast<double>(company.queued);
}

void BM_ExciseInvoiceJob(benchmark::State& state) {
    Company& company = Shared();
    const document::JobPlace place = company.Place();
    const printing::BillCompany head = printing::CurrentBillCompany();
    const int form = static_cast<int>(state.range(0));
    // The excise invoice names a line by its product's first class.
    AgainstPrintFloor(state, company, "c1.PrdName1", [&] { printing::PrintWIPSales(place, form, head); });
}

void BM_TaxInvoiceJob(benchmark::State& state) {
    Company& company = Shared();
    const document::JobPlace place = company.Place();
    const printing::BillCompany head = printing::CurrentBillCompany();
    // The next-sheet question between every two sheets: answered as the user
    // would, its expectation set before each print.
    const int sheetEnds = (kLines + 28) / 22;
    AgainstPrintFloor(state, company, "p.PrdName", [&] {
        for (int i = 0; i < sheetEnds; ++i)
            company.co.expectMsg("Please load next page.\rPress ok to continue when ready?");
        printing::PrintSalBill(place, head);
    });
}

BENCHMARK(BM_ExciseInvoiceJob)
    ->Arg(printing::kExciseInvoice)
    ->Arg(printing::kLabourCharges)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_TaxInvoiceJob)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
