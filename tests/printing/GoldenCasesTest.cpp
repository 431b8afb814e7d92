// Every folder under cases/ is one text print: seed SQL for the company's
// files, the document and settings in case.txt, and the bytes the printer
// must receive in expected.prn, or per job in expected-1.prn, expected-2.prn
// ... for a print sent sheet by sheet. A failing case writes what it printed
// beside the test program as <case>.actual.prn (<case>-N.actual.prn).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/print/PrintFormats.h"
#include "platform/db/Connection.h"
#include "printing/dialogs/StockDocReport.h"
#include "printing/textjobs/BillTextLayouts.h"
#include "printing/textjobs/PlainBillPrint.h"
#include "printing/textjobs/SmallBillPrint.h"
#include "printing/textjobs/VoucherPrint.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;

namespace {

// The cases are read from the source tree, so the test program can be started from any directory.
const fs::path kCases = fs::path(KV_SOURCE_DIR) / "tests" / "printing" / "cases";

// Runs when gtest builds its list of parameters, before a test body starts. A directory iterator
// promises no order, so the names are sorted to keep the tests in the same order on each machine.
// A missing cases folder makes the iterator throw.
std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kCases))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenPrint : public PrintingCompany, public testing::WithParamInterface<std::string> {};

// Runs one case folder in a fixed order: its own SQL scripts, the settings line by line, the list
// of expected jobs, the document in hand, the print itself, and last the comparison. Scripts and
// settings write to the company's files, so they have to be done before the print reads them.
TEST_P(GoldenPrint, PrintsItsExpectedBytes) {
    const fs::path folder = kCases / GetParam();
    std::vector<fs::path> seeds;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".sql") seeds.push_back(entry.path());
    // Sorting makes the scripts run in name order instead of the order the directory happens to
    // give.
    std::sort(seeds.begin(), seeds.end());
    for (const fs::path& seed : seeds) {
        db::Connection cn;
        // The script's name without .sql is the company file it goes into: F1.sdb.sql would run in
        // F1.sdb. The connection lives for one script only, so each is closed before the next
        // opens.
        cn.Open(co.path(seed.stem().string()));
        cn.ExecuteScript(ReadBytes(seed));
    }

    // Settings take effect as their lines are read, so kind must stand above code and margins in
    // case.txt; before it they would write their rows for kind 0.
    int kind = 0;
    long key = 0;
    std::string queue, entry;
    std::istringstream settings(ReadBytes(folder / "case.txt"));
    // The settings are read as raw bytes, so case.txt needs bare LF line ends; a CR would stay at
    // the end of the value.
    for (std::string line; std::getline(settings, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto space = line.find(' ');
        // A line without a blank is all name: find gives npos, and substr(0, npos) takes the whole
        // line. Its value is then empty.
        const std::string name = line.substr(0, space);
        // Blanks after the name are skipped; those at the end of the value are kept ("lpt1 ").
        const auto from = space == std::string::npos ? std::string::npos : line.find_first_not_of(' ', space);
        const std::string value = from == std::string::npos ? "" : line.substr(from);
        // Margins holds two numbers in one value. Of "3 2", stoi reads 3 and stops at the blank,
        // then reads " 2" as 2, skipping the blank. With one number alone, substr throws and the
        // case fails.
        if (name == "kind")
            kind = std::stoi(value);
        else if (name == "key")
            key = std::stol(value);
        else if (name == "code")
            TextFormat(kind, value);
        else if (name == "margins")
            Margins(kind, std::stoi(value), std::stoi(value.substr(value.find(' '))));
        else if (name == "printer")
            Printer(value);
        else if (name == "queue")
            queue = value;
        else if (name == "company")
            Ctx().strCompName = value;
        else if (name == "address")
            Ctx().strCompAdd1 = value;
        else if (name == "add2")
            Ctx().strCompAdd2 = value;
        else if (name == "zip")
            Ctx().strCompZip = value;
        else if (name == "state")
            Ctx().strCompState = value;
        else if (name == "entry")
            entry = value;
        else if (name == "seed") {
            // A seed shared by several cases: the file's stem, then the script beside cases/.
            db::Connection cn;
            // The value is split at its first blank, so "F1.sdb shared/a.sql" runs shared/a.sql,
            // found from the folder that holds cases, in F1.sdb. It runs after the folder's own
            // scripts and after the settings above it.
            cn.Open(co.path(value.substr(0, value.find(' '))));
            cn.ExecuteScript(ReadBytes(kCases.parent_path() / value.substr(value.find(' ') + 1)));
        } else if (name == "city")
            Ctx().strCompCity = value;
        else if (name == "phone")
            Ctx().strCompPhone = value;
        else if (name == "ecc")
            Ctx().strCompECCNo = value;
        else if (name == "sst")
            Ctx().strCompSSTNo = value;
        else if (name == "cst")
            Ctx().strCompCSTNo = value;
        else if (name == "extra2")
            Ctx().strCompExtra2 = value;
        else
            FAIL() << "case.txt: no setting " << name;
    }
    // One job per expected file; the tax invoice asks for the next sheet between two.
    std::vector<std::pair<std::string, fs::path>> expected;
    if (fs::exists(folder / "expected.prn")) expected.emplace_back(GetParam(), folder / "expected.prn");
    // Counting stops at the first number that has no file, so the numbers must run on from 1
    // without a gap or the later jobs are left out of the list.
    for (int n = 1; fs::exists(folder / ("expected-" + std::to_string(n) + ".prn")); ++n)
        expected.emplace_back(GetParam() + "-" + std::to_string(n),
                              folder / ("expected-" + std::to_string(n) + ".prn"));
    // A folder without expected bytes fails here instead of passing with nothing compared.
    ASSERT_FALSE(expected.empty());
    // PrintStockDocText and PrintSalBill are passed no key, so the document has to be in the
    // context before any entry is called.
    InHand(kind, key);
    // The stock-document dialog's layouts by their code, the others by their entry's name.
    if (entry.empty())
        ASSERT_TRUE(printing::PrintStockDocText(
            document::TextFormatCode(Ctx().cnSet, Ctx().intNewId, kind, ShowNotice), ShowNotice));
    else if (entry == "PrintVch8X6")
        PrintVch8X6(kind, key, ShowNotice);
    else if (entry == "PrintVch5X6")
        PrintVch5X6(kind, key, ShowNotice);
    else if (entry == "PrintSalBill") {
        // The box comes up during the print, so its answers are queued beforehand, one less than
        // the sheets: three expected files make two messages.
        for (std::size_t i = 1; i < expected.size(); ++i)
            co.expectMsg("Please load next page.\rPress ok to continue when ready?");
        PrintSalBill(ShowNotice);
    } else if (entry == "PrintBill8X6")
        PrintBill8X6(kind, key, ShowNotice);
    else if (entry == "PrintBill6X6")
        PrintBill6X6(kind, key, ShowNotice);
    else if (entry == "PrintBill8X6-tax")
        printing::PrintSmallBill(printing::Stationery::Form8X6, document::CurrentJobPlace(ShowNotice),
                                 printing::CurrentSmallBillCompany(), printing::MemoLayout::TaxInvoice);
    else if (entry == "PrintBillDb")
        PrintBillDb(kind, key, ShowNotice);
    else if (entry == "PrintWIPBill")
        PrintWIPBill(kind, key, ShowNotice);
    else if (entry == "PrintWIPBill-wide")
        printing::PrintWIPBill(document::CurrentJobPlace(ShowNotice), true);
    else
        FAIL() << "case.txt: no entry " << entry;
    // Stops the test on a wrong count, because the checks below index jobs by the expected files.
    ASSERT_EQ(jobs.size(), expected.size());
    // The voucher and bill forms are 36 lines high: every page fills its form (the withdrawal has no pages).
    if ((entry.starts_with("PrintVch") && kind != 63) || entry.starts_with("PrintBill8X6") ||
        entry == "PrintBill6X6") {
        // Only the first job is measured. A form of two pages gives 72 lines, and 72 % 36 is 0.
        EXPECT_EQ(SplitLines(jobs[0].second).size() % 36, 0u);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A case without a queue line expects the empty name, which is the default queue.
        EXPECT_EQ(jobs[i].first, queue);
        const std::string want = ReadBytes(expected[i].second);
        if (jobs[i].second == want) continue;
        // The name comes from the case, with its job number when there are several, so failing
        // cases do not overwrite one another.
        std::ofstream(fs::path(KV_BINARY_DIR) / (expected[i].first + ".actual.prn"), std::ios::binary)
            << jobs[i].second;
        const auto got = SplitLines(jobs[i].second), lines = SplitLines(want);
        std::size_t line = 0;
        while (line < got.size() && line < lines.size() && got[line] == lines[line]) ++line;
        ADD_FAILURE() << expected[i].second.filename() << ": first difference on line " << line + 1 << " of "
                      << lines.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenPrint, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // gtest takes only letters, digits and underscores in a test name, so
                             // the hyphen of a folder is replaced. Two folders that differ only in
                             // hyphen and underscore would get the same name, which gtest refuses.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
