// Details printed several to a row, as labels across a sheet.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "tests/platform/report/ReportFixture.h"

namespace {

class Across : public ReportTest {
protected:
    // The lines of the sample's documents up to `last`, three to a row of
    // 30 columns, on pages of `lines` lines under a one-line page header.
    std::string Render(int last, int lines) {
        std::ofstream(folder / std::string(report::kReportFolder) / "Across.rpt")
            << "columns 30\nlines " << lines
            << "\nacross 3\ntable SPDet file 0\nsort {SPDet.SPDetId}\n"
               "field no = {SPDet.SPDetId}\nfield page = PageNumber\n"
               "== page header\n |Page [page]\n"
               "== detail\n |Doc [no]\n |--\n"
               "== report footer\n |end\n";
        report::ReportSettings s;
        s.DataFiles[0] = (folder / "T.sdb").string();
        s.SelectionFormula = "{SPDet.SPDetId} <= " + std::to_string(last);
        return report::ToText(
            report::RenderReport(folder / std::string(report::kReportFolder), "Across.rpt", s));
    }
};

TEST_F(Across, DetailsFillARowFromTheLeftThenTheNextRow) {
    EXPECT_EQ(Render(7, 20),
              "Page      1\n"
              "Doc    1  Doc    2  Doc    3\n"
              "--        --        --\n"
              "Doc    4  Doc    5  Doc    6\n"
              "--        --        --\n"
              "Doc    7\n"
              "--\n"
              "end\n");
}

TEST_F(Across, APageBreakMovesTheWholeRow) {
    // A page of six lines holds the header and two rows: the third row starts page 2.
    const std::string text = Render(8, 6);
    EXPECT_EQ(text,
              "Page      1\n"
              "Doc    1  Doc    2  Doc    3\n"
              "--        --        --\n"
              "Doc    4  Doc    5  Doc    6\n"
              "--        --        --\n"
              "\f"
              "Page      2\n"
              "Doc    7  Doc    8\n"
              "--        --\n"
              "end\n");
}

TEST(AcrossLayout, ADetailWiderThanItsShareIsRefused) {
    const std::string text =
        "columns 30\nacross 3\ntable SPDet file 0\n== detail\n |[                      x]\n";
    try {
        report::ParseLayout(text, "Wide.rpt");
        FAIL();
    } catch (const report::Error& e) {
        EXPECT_NE(std::string(e.what()).find("wider than its 10 columns"), std::string::npos) << e.what();
    }
    EXPECT_EQ(report::ParseLayout("columns 30\ntable SPDet file 0\n", "One.rpt").across, 1);
}

}  // namespace
