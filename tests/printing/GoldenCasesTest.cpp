// Every folder under cases/ is one text print: seed SQL for the company's
// files, the document and settings in case.txt, and the bytes the printer
// must receive in expected.prn. A failing case writes what it printed beside
// the test program as <case>.actual.prn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "docs/PrintFormats.h"
#include "platform/db/Connection.h"
#include "printing/dialogs/StockDocReport.h"
#include "shell/WorkingContext.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;

namespace {

const fs::path kCases = fs::path(KV_SOURCE_DIR) / "tests" / "printing" / "cases";

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kCases))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenPrint : public PrintingCompany, public testing::WithParamInterface<std::string> {};

TEST_P(GoldenPrint, PrintsItsExpectedBytes) {
    const fs::path folder = kCases / GetParam();
    std::vector<fs::path> seeds;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".sql") seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    for (const fs::path& seed : seeds) {
        db::Connection cn;
        cn.Open(co.path(seed.stem().string()));
        cn.ExecuteScript(ReadBytes(seed));
    }

    int kind = 0;
    long key = 0;
    std::string queue;
    std::istringstream settings(ReadBytes(folder / "case.txt"));
    for (std::string line; std::getline(settings, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto space = line.find(' ');
        const std::string name = line.substr(0, space);
        // Blanks after the name are skipped; those at the end of the value are kept ("lpt1 ").
        const auto from = space == std::string::npos ? std::string::npos : line.find_first_not_of(' ', space);
        const std::string value = from == std::string::npos ? "" : line.substr(from);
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
        else if (name == "city")
            Ctx().strCompCity = value;
        else if (name == "phone")
            Ctx().strCompPhone = value;
        else if (name == "ecc")
            Ctx().strCompECCNo = value;
        else
            FAIL() << "case.txt: no setting " << name;
    }
    InHand(kind, key);
    ASSERT_TRUE(printing::PrintStockDocText(docs::TextFormatCode(Ctx().cnSet, Ctx().intNewId, kind)));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].first, queue);
    const std::string expected = ReadBytes(folder / "expected.prn");
    if (jobs[0].second != expected) {
        std::ofstream(fs::path(KV_BINARY_DIR) / (GetParam() + ".actual.prn"), std::ios::binary)
            << jobs[0].second;
        const auto got = SplitLines(jobs[0].second), want = SplitLines(expected);
        std::size_t line = 0;
        while (line < got.size() && line < want.size() && got[line] == want[line]) ++line;
        ADD_FAILURE() << "first difference on line " << line + 1 << " of " << want.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenPrint, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
