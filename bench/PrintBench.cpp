// The processing challan of a 1,000-line dispatch for processing on the
// generated company-year: written to its print file and queued, beside its
// floor: the printed columns with their names in one joined read through plain
// SQLite, each row a line of text written to a file. The job should stay within
// three times it.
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
#include "printing/textjobs/StockDocLayouts.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

// The checked run compares the floor's row count with this number, so the seeded lines and the
// check have to go on using the same constant.
constexpr int kLines = 1000;
constexpr long kChallan = 9'000'001;

struct Company {
    testing_support::TestCompany co;
    print::PrintSystem system;
    std::optional<print::ScopedPrintSystem> scoped;
    long queued = 0;
    std::string printed;  // the queued files' text, while capture is on
    bool capture = false;
    db::Connection joined;  // the year's file with the master file beside it, for the one query

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents\n", counts.products, counts.documents);
        system.installedPrinters = [] { return std::vector<std::string>{}; };
        // Stands in for the printer: each queued file is counted, and its text is kept only while
        // capture is on, so the timed jobs do not pay for reading their files back. The lambda
        // holds this, so the object must stay where it was built.
        system.sendRaw = [this](const std::filesystem::path& file, const std::string&) {
            ++queued;
            if (capture) printed += bench_data::FileText(file);
        };
        // Installed once both hooks are set. Being declared after system, it is also destroyed
        // before the system it refers to.
        scoped.emplace(system);
        db::Transaction t(c.cnTrn);
        c.cnTrn.Execute(
            "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id) VALUES (?, 1, ?, "
            "130, 'PC', "
            "1, '2025-03-31', 31)",
            {kChallan, c.intOldId});
        db::Recordset rs;
        rs.Open(c.cnMst, "SELECT PrdId, PrdUnit1Id FROM PrdMst WHERE NewId = 1 ORDER BY PrdId");
        for (int sr = 1; sr <= kLines; ++sr) {
            // Starts the products over when there are fewer of them than challan lines, so the
            // line count does not depend on the size of the masters.
            if (rs.Eof()) rs.MoveFirst();
            c.cnTrn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (?, ?, ?, ?, 2.5, "
                "?, 10.25)",
                {kChallan * 10 + sr, kChallan, sr, rs[0].ToLong(), rs[1].ToLong()});
            rs.MoveNext();
        }
        // The commit comes before joined is opened, because a second connection sees only
        // committed rows.
        t.Commit();
        joined.Open(c.strTrnPath);
        // With the masters attached as m, the floor can join names to lines in a single statement.
        joined.Execute("ATTACH DATABASE ? AS m", {c.strMstPath});
        c.cnFrmt.Execute(
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 130, 'B', 3, 3)");
    }
};

Company& Shared() {
    static Company company;
    return company;
}

void BM_ProcessingChallanJob(benchmark::State& state) {
    Company& company = Shared();
    document::JobPlace place = document::CurrentJobPlace({});
    place.docKind = 130;
    place.docKey = kChallan;
    const printing::CompanyHead head = printing::CurrentCompanyHead();
    bench_data::RawStatements raw(company.joined);
    const auto floorFile = company.co.folder / "challan-floor.txt";
    const auto floor = [&](std::vector<std::string>* names) {
        return bench_data::PrintFloor(
            raw,
            "SELECT p.PrdName, d.SrNo, d.Qty, u.UnitName, d.Qty * d.Rate FROM SPDet d LEFT JOIN m.PrdMst p "
            "ON p.PrdId = d.PrdId LEFT JOIN m.UnitMst u ON u.UnitId = d.UnitId WHERE d.SPId = ? ORDER BY "
            "d.SrNo",
            {kChallan}, floorFile, names);
    };
    // One job runs untimed with capture on to give the text that the floor's names are looked up
    // in.
    company.capture = true;
    printing::PrintGDNFPChallan(place, head);
    company.capture = false;
    std::vector<std::string> names;
    // The floor must be the left operand: it fills names before NamesPrinted reads them. A floor
    // file that cannot be opened gives -1 and fails here too.
    if (floor(&names) != kLines || !bench_data::NamesPrinted(names, company.printed)) {
        state.SkipWithError("the floor's lines are not the challan's");
        return;
    }
    bench_data::FloorChecked(state);
    // The timed floor gets a null names pointer and so skips collecting names, which only the
    // check needs.
    bench_data::AgainstFloor(
        state,
        [&] {
            printing::PrintGDNFPChallan(place, head);
            return kLines;
        },
        [&] { return floor(nullptr); });
    // The count also includes the checked job, as it is not set back before the timed runs.
    state.counters["queued"] = static_cast<double>(company.queued);
}

BENCHMARK(BM_ProcessingChallanJob)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
