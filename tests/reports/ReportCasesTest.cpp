// Every folder here is a report case (README.md): its report, run on a fresh
// company seeded by the case, must export the case's expected text exactly.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "tests/reports/ReportCase.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCases = fs::path(KV_SOURCE_DIR) / "tests" / "reports";
const fs::path kActual = fs::path(KV_BINARY_DIR);

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class ReportCase : public ::testing::TestWithParam<fs::path> {};

TEST_P(ReportCase, ExportsItsExpectedText) {
    const fs::path actual = kActual / (GetParam().filename().string() + ".actual.txt");
    fs::remove(actual);
    EXPECT_EQ(report_cases::CheckCase(GetParam(), actual), "");
}

// Test names from the folder names, in the letters a test name may hold.
std::string CaseName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportCase, ::testing::ValuesIn(report_cases::CaseFolders(kCases)), CaseName);

TEST(ReportCases, ACaseFailsWhenOneCharacterOfItsTextDiffers) {
    testing_support::TempFolder temp;
    const fs::path copy = temp / "RptSample-sales-by-party";
    fs::copy(kCases / "RptSample-sales-by-party", copy);
    const fs::path actual = temp / "actual.txt";
    ASSERT_EQ(report_cases::CheckCase(copy, actual), "");
    EXPECT_FALSE(fs::exists(actual));

    // One digit of the last page's carried-forward total.
    const std::string expected = Read(copy / "expected.txt");
    std::string altered = expected;
    const auto at = altered.rfind("1,55,363.81");
    ASSERT_NE(at, std::string::npos);
    altered[at + 10] = '2';
    Write(copy / "expected.txt", altered);
    const std::string difference = report_cases::CheckCase(copy, actual);
    EXPECT_NE(difference.find("line 60, column 79: expected \"" + std::string(50, ' ') +
                              "Carried forward   1,55,363.82\""),
              std::string::npos)
        << difference;
    EXPECT_EQ(Read(actual), expected);

    // A missing line at the end, and a case that cannot be read, fail too.
    Write(copy / "expected.txt", expected.substr(0, expected.rfind('\n')));
    EXPECT_NE(report_cases::CheckCase(copy, actual).find("expected no line, got \"\""), std::string::npos);
    Write(copy / "expected.txt", expected);
    std::ofstream(copy / "case.txt", std::ios::app) << "selecton {SP.DocId} = 1\n";
    EXPECT_NE(report_cases::CheckCase(copy, actual).find("unknown setting 'selecton'"), std::string::npos);
}

}  // namespace
