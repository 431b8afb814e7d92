// The older VAT computation window walked in a company: on screen and to a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/report/ReportControl.h"
#include "shell/WorkingContext.h"
#include "tax/RptVatComputation.h"
#include "tax/TaxForms.h"
#include "tests/support/TestCompany.h"

using testing_support::TestCompany;

namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(FileText(file));
    for (std::string line; std::getline(in, line, '\n');) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class VatComputationWindow : public ::testing::Test {
protected:
    VatComputationWindow() : co(TestCompany::LoggedIn, [] { RegisterTaxForms(); }) {
        const auto& c = Ctx();
        co.exec(
            TestCompany::kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate) VALUES "
            "(1, 'S/', 1, ?, ?, 165, '2024-05-02'), (2, 'P/', 1, ?, ?, 170, '2024-05-03'), "
            "(3, 'G/', 1, ?, ?, 125, '2024-05-04'), (4, 'S/', 2, ?, ?, 165, '2024-07-01')",
            {c.intNewId, c.intOldId, c.intNewId, c.intOldId, c.intNewId, c.intOldId, c.intNewId, c.intOldId});
        co.exec(TestCompany::kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, STax1Rate, STax1Val, PrdExt5) VALUES "
                "(1, 1, 1, 10, 250, 4, 100, '1'), (2, 2, 1, 10, 375, 4, 150, '11'), (3, 3, 1, 1, 999, 4, 40, "
                "'1'), "
                "(4, 4, 1, 2, 100, 2, 4, '2')");
    }

    RptVatComputation& Open() {
        auto& f = co.open<RptVatComputation>();
        co.user.date(f.DTPFrDt, kv::Date::FromYmd(2024, 4, 1));
        co.user.date(f.DTPToDt, kv::Date::FromYmd(2024, 6, 30));
        return f;
    }

    TestCompany co;
};

TEST_F(VatComputationWindow, ScreenShowsTheSummaryWithTheSetOff) {
    auto& f = Open();
    EXPECT_FALSE(f.frPrMode.Enabled());
    co.user.click(f.optPrinter);
    EXPECT_TRUE(f.frPrMode.Enabled());
    co.user.click(f.optScreen);
    co.user.click(f.cmdOk);
    ASSERT_EQ(f.lvwsales.ListItems.Count(), 57);
    EXPECT_EQ(f.lvwsales.ListItems(1 + 4).SubItems(2), "150.00");   // purchase, 4 %
    EXPECT_EQ(f.lvwsales.ListItems(1 + 28).SubItems(2), "100.00");  // sales, 4 %
    EXPECT_EQ(f.lvwsales.ListItems(1 + 54).SubItems(1), "-50.00");
    EXPECT_TRUE(f.lvwsales.ListItems(1 + 50).Bold());
    EXPECT_TRUE(f.lvwsales.ListItems(1 + 50).SubItemBold(1));
    EXPECT_EQ(f.Pg.Max(), 3);  // the receipt note's line is read too
}

// The connections the program opened at start call taxtype() too.
TEST_F(VatComputationWindow, ConnectionsOpenedAtStartKnowTheLineTaxType) {
    for (const db::Connection* cn : {&Ctx().cnTrn2, &Ctx().cnMst}) {
        db::Recordset rs;
        rs.Open(*cn, "SELECT taxtype(170, '110'), taxtype(165, '11'), taxtype(165, '')");
        EXPECT_EQ(rs[0].ToString(), "11");
        EXPECT_EQ(rs[1].ToString(), "11");
        EXPECT_EQ(rs[2].ToString(), "");
    }
}

TEST_F(VatComputationWindow, FileNamesInsideTheFolderOnly) {
    auto& f = Open();
    co.user.click(f.optFile);
    EXPECT_TRUE(f.TxtFile.Enabled());
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    // What lies under the master file's name: its file, or on the server nothing at all.
    const auto size = [] {
        std::error_code ec;
        return std::filesystem::file_size(report::ProgramFolder() / "M1.sdb", ec);
    };
    const auto before = size();
    for (const char* name : {"..\\x.txt", "a/b", "M1.sdb"}) {
        co.user.type(f.TxtFile, name);
        co.expectMsg("Please enter correct file name.");
        co.user.click(f.cmdOk);
    }
    EXPECT_EQ(size(), before);
}

TEST_F(VatComputationWindow, FileIsTheSummaryInSixtyFourLines) {
    auto& f = Open();
    co.user.click(f.optFile);
    co.user.type(f.TxtFile, "vat.txt");
    co.user.click(f.cmdOk);
    const auto file = report::ProgramFolder() / "vat.txt";
    const auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 64u);
    EXPECT_EQ(lines[6], "\x0e     VAT Computation Report.");
    std::ifstream want(std::string(KV_SOURCE_DIR) + "/tests/tax/vat-text-cases/vat.txt", std::ios::binary);
    std::stringstream expected;
    expected << want.rdbuf();
    EXPECT_EQ(FileText(file), expected.str());
    // A second run replaces it.
    co.user.date(f.DTPToDt, kv::Date::FromYmd(2024, 4, 30));
    co.user.click(f.cmdOk);
    EXPECT_EQ(FileLines(file).size(), 64u);
    EXPECT_NE(FileText(file), expected.str());
}

TEST(VatTextHeading, DoubleWidthNameCentredHalfToEven) {
    const std::pair<std::size_t, int> cases[] = {{20, 18}, {21, 17}, {22, 16}, {50, 2},
                                                 {52, 2},  {54, 0},  {60, 0}};
    for (const auto& [length, lead] : cases)
        EXPECT_EQ(tax::DoubleWidthLead(std::string(length, 'x')), lead) << length;
}

}  // namespace
