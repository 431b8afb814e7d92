// A thousand labels of a 50-line sales bill on the generated company-year:
// the label rows built in TblPrintLbl, and built and rendered on a 3-across
// layout, each beside its floor: one INSERT ... SELECT of the same rows through
// plain SQLite (checked once to write the program's rows), and for the print
// the rows read back as lines of text (checked once: every label's product in
// the pages). The build should stay within three times its floor, and the
// print under a second.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/CompanyYear.h"
#include "bench/Floor.h"
#include "bench/PrintFloor.h"
#include "bench/Statements.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/report/Document.h"
#include "platform/report/Engine.h"
#include "platform/report/ReportControl.h"
#include "printing/labels/Labels.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

constexpr int kLines = 50;
constexpr int kCopies = 20;  // labels of a line: 1,000 in all
constexpr long kBill = 9'000'003;

struct Company {
    testing_support::TestCompany co;
    labels::LabelPrint print;

    Company() {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet);
        std::printf("Company-year: %d products, %d documents\n", counts.products, counts.documents);
        db::Transaction t(c.cnTrn);
        c.cnTrn.Execute(
            "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id) VALUES (?, 1, ?, "
            "165, "
            "'LB', 1, '2025-03-31', 31)",
            {kBill, c.intOldId});
        db::Recordset rs;
        rs.Open(c.cnMst, "SELECT PrdId, PrdUnit1Id FROM PrdMst WHERE NewId = 1 ORDER BY PrdId");
        for (int sr = 1; sr <= kLines; ++sr, rs.MoveNext())
            c.cnTrn.Execute(
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Rate, STax1Rate, "
                "RetlCode, "
                "Qty4, DRemark) VALUES (?, ?, ?, ?, ?, ?, 45.5, 5, 12.5, 'R-' || ?, 10, 'boxed')",
                {kBill * 10 + sr, kBill, sr, rs[0].ToLong(), kCopies, rs[1].ToLong(), sr});
        t.Commit();
        print.lines = labels::ReadLabelLines(c.cnTrn, c.cnMst, kBill);
        print.billNo = "LB1";
        print.heading = {c.strCompName, c.strCompAdd1, c.strCompAdd2, c.strCompCity, c.strCompPhone, ""};
    }
};

Company& Shared() {
    static Company company;
    return company;
}

// The floor's connection: the work file with the year's and the master file
// attached, and its statements through plain SQLite.
struct LabelFloor {
    db::Connection cn;
    std::optional<bench_data::RawStatements> raw;
    LabelFloor() {
        auto& c = Ctx();
        cn.Open(c.strWorkPath);
        cn.Execute("ATTACH DATABASE ? AS trn", {c.cnTrn.Path()});
        cn.Execute("ATTACH DATABASE ? AS mst", {c.cnMst.Path()});
        raw.emplace(cn);
    }

    // The same rows in one statement over the attached files, each line
    // repeated for its quantity.
    long Build(const labels::LabelPrint& print) {
        auto& c = Ctx();
        const std::string address = c.strCompAdd1 + " " + c.strCompAdd2 + " " + c.strCompCity,
                          phone = c.strCompPhone + " ";
        raw->Run("BEGIN IMMEDIATE");
        raw->Run("DELETE FROM TblPrintLbl");
        raw->Run(
            // Each line with its names read once (materialised), then repeated for its quantity.
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1000), l AS "
            "MATERIALIZED "
            "(SELECT d.SrNo, d.SPDetId, d.PrdId, d.RetlCode, d.Rate, d.Disc1Rate, CASE WHEN d.Qty4 = "
            "CAST(d.Qty4 AS "
            "INTEGER) THEN CAST(CAST(d.Qty4 AS INTEGER) AS TEXT) ELSE CAST(d.Qty4 AS TEXT) END AS WSQty, "
            "d.DRemark, "
            "CASE WHEN d.STax1Rate <> 0 THEN 'VAT ' ELSE '' END || ' ' || d.STax1Rate || '%' AS Tax, "
            "s.BillDate, "
            "s.DocPref, s.DocNo, s.DocDate, s.PONo, s.PODate, d.Qty, COALESCE(u.UnitSName, '') AS UnitName, "
            "COALESCE(p1.PrdName1, '') AS N1, COALESCE(p2.PrdName2, '') AS N2, COALESCE(p3.PrdName3, '') AS "
            "N3, "
            "COALESCE(p4.PrdName4, '') AS N4, COALESCE(p5.PrdName5, '') AS N5, g.PrdGrpName, m.PrdGrpMnName "
            "FROM "
            "trn.SPDet d JOIN trn.SP s ON s.SPId = d.SPId LEFT JOIN mst.UnitMst u ON u.UnitId = d.UnitId "
            "LEFT JOIN "
            "mst.PrdMst p ON p.PrdId = d.PrdId LEFT JOIN mst.PrdMst1 p1 ON p1.PrdId1 = p.PrdId1 LEFT JOIN "
            "mst.PrdMst2 p2 ON p2.PrdId2 = p.PrdId2 LEFT JOIN mst.PrdMst3 p3 ON p3.PrdId3 = p.PrdId3 LEFT "
            "JOIN "
            "mst.PrdMst4 p4 ON p4.PrdId4 = p.PrdId4 LEFT JOIN mst.PrdMst5 p5 ON p5.PrdId5 = p.PrdId5 LEFT "
            "JOIN "
            "mst.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId LEFT JOIN mst.PrdGrpMn m ON m.PrdGrpMnId = "
            "g.PrdGrpMnId "
            "WHERE d.SPId = ?5 ORDER BY d.SrNo, d.SPDetId) "
            "INSERT INTO TblPrintLbl (PrintId, PrdId, RetlCode, MRPRate, DiscRate, WSQty, WSRate, Remarks, "
            "CompName, CompAdd, CompPhone, Tax, SrNo, BillNo, BillDate, DocPref, DocNo, DocDate, PONo, "
            "PODate, "
            "Qty, UnitName, PrdName1, PrdName2, PrdName3, PrdName4, PrdName5, PrdGrpName, PrdMnName) "
            "SELECT ROW_NUMBER() OVER (ORDER BY l.SrNo, l.SPDetId, n.k), l.PrdId, l.RetlCode, l.Rate, "
            "l.Disc1Rate, l.WSQty, l.Rate, l.DRemark, ?1, ?2, ?3, l.Tax, l.SrNo, ?4, l.BillDate, l.DocPref, "
            "l.DocNo, l.DocDate, l.PONo, l.PODate, l.Qty, l.UnitName, l.N1, l.N2, l.N3, l.N4, l.N5, "
            "l.PrdGrpName, l.PrdGrpMnName FROM l JOIN n ON n.k <= l.Qty",
            {c.strCompName, address, phone, print.billNo, kBill});
        raw->Run("COMMIT");
        return sqlite3_changes(raw->Handle());
    }

    // The rows as a text, to compare the program's with the floor's.
    std::string Rows() {
        db::Recordset rs;
        rs.Open(
            cn,
            "SELECT group_concat(r, '|') FROM (SELECT quote(PrintId) || ';' || quote(PrdId) || ';' || "
            "quote(RetlCode) || ';' || quote(MRPRate) || ';' || quote(DiscRate) || ';' || quote(WSQty) || "
            "';' || "
            "quote(WSRate) || ';' || quote(Remarks) || ';' || quote(CompName) || ';' || quote(CompAdd) || "
            "';' || "
            "quote(CompPhone) || ';' || quote(Tax) || ';' || quote(SrNo) || ';' || quote(BillNo) || ';' || "
            "quote(BillDate) || ';' || quote(DocPref) || ';' || quote(DocNo) || ';' || quote(DocDate) || ';' "
            "|| "
            "quote(PONo) || ';' || quote(PODate) || ';' || quote(Qty) || ';' || quote(UnitName) || ';' || "
            "quote(PrdName1) || ';' || quote(PrdName2) || ';' || quote(PrdName3) || ';' || quote(PrdName4) "
            "|| ';'"
            " || quote(PrdName5) || ';' || quote(PrdGrpName) || ';' || quote(PrdMnName) AS r FROM "
            "TblPrintLbl "
            "ORDER BY PrintId)");
        return rs[0].ToString();
    }
};

void BM_LabelRows(benchmark::State& state) {
    Company& co = Shared();
    auto& c = Ctx();
    LabelFloor floor;
    long n = labels::BuildLabelRows(c.cnWork, c.cnTrn, c.cnMst, co.print);
    const std::string program = floor.Rows();
    floor.Build(co.print);
    if (floor.Rows() != program) {
        std::printf("program: %.300s\nfloor:   %.300s\n", program.c_str(), floor.Rows().c_str());
        state.SkipWithError("the floor's rows are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return n = labels::BuildLabelRows(c.cnWork, c.cnTrn, c.cnMst, co.print); },
        [&] { return floor.Build(co.print); });
    state.counters["labels"] = static_cast<double>(n);
}

// Built and rendered on the 3-across sheet, as Print does before the preview
// shows; the floor builds the same rows and reads them back as lines of text.
void BM_LabelPrint(benchmark::State& state) {
    Company& co = Shared();
    auto& c = Ctx();
    LabelFloor floor;
    const auto print = [&] {
        labels::BuildLabelRows(c.cnWork, c.cnTrn, c.cnMst, co.print);
        return report::RenderReport(report::ReportFolder(), "RptPrdLbl310.rpt",
                                    labels::LabelSettings(c.strCompName, c.strMstPath, c.strWorkPath));
    };
    const auto floorPrint = [&](std::vector<std::string>* names) {
        floor.Build(co.print);
        std::string text;
        bench_data::TextFloor(
            *floor.raw,
            "SELECT PrdName1, RetlCode, MRPRate, DiscRate, Tax, UnitName, BillNo, CompName FROM "
            "TblPrintLbl ORDER BY PrintId",
            {}, text, names);
        return text.size();
    };
    const report::Document program = print();
    std::vector<std::string> names;
    floorPrint(&names);
    if (!bench_data::NamesPrinted(names, report::ToText(program))) {
        state.SkipWithError("the floor's labels are not the program's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return print().pages.size(); }, [&] { return floorPrint(nullptr); });
    state.counters["pages"] = static_cast<double>(program.pages.size());
}

}  // namespace

BENCHMARK(BM_LabelRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelPrint)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
