// The bank stock statement window walked as a user walks it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/report/Document.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/BankStatementWindow.h"
#include "stock/StockForms.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// Seeds one main group, one sub group and two products, so that ticking either level of the
// product tree selects the same two bars. The ids are fixed because the tests build the tree keys
// from them.
class BankWindow : public testing_support::InArea<RegisterStockForms> {
protected:
    BankWindow() {
        auto& mst = Ctx().cnMst;
        mst.Execute("INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (9901, 'Kilogram', 'Kg')");
        mst.Execute("INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (9001, 1, 'BARS')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (9101, 1, 9001, 'FLAT')");
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES (9201, 1, "
            "'Flat bar', "
            "'F1', 9101, 9901), (9202, 1, 'Wide bar', 'W1', 9101, 9901)");
        auto& trn = Ctx().cnTrn;
        trn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (9501, 1, 1, 85, "
            "9201, 5, 40), "
            "(9502, 1, 1, 85, 9202, 2, 20)");
        // The purchase of 10 is entered twice: SP and SPDet carry its rate of 50, while SF1 and
        // SF2 carry only the quantity as a stock posting. A change to one pair has to be made in
        // the other as well, or rate and stock stop describing the same purchase.
        trn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate) VALUES (9601, 1, 1, 170, '2024-05-02')");
        trn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (9701, 9601, 1, 9201, 10, 50)");
        trn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (9801, 1, 1, 170, '2024-05-02')");
        trn.Execute("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (9901, 9801, 1, 9201, 10)");
    }
    // Goes through the menu item rather than creating the form directly, so the link from menu to
    // window is tested too. The form is then fetched by name.
    rptBnkStkSt& Open() {
        co.user.menu(*MainWindow().Menu("mnuBankStk2"));
        return Get<rptBnkStkSt>("rptBnkStkSt");
    }
};

TEST_F(BankWindow, WalkFromTheMenuToTheFile) {
    EXPECT_EQ(MainWindow().Menu("mnuBankStk2")->Caption(), "&Bank Stock Statement");
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "Bank Stock Statement");
    EXPECT_FALSE(f.txtRate.Enabled());
    // Node keys are a letter and an id: M with the main group's PrdGrpMnId here, S with the sub
    // group's PrdGrpId in the next test.
    co.user.check(f.TvwPrd.Nodes("M9001"));
    co.user.tick(f.chRate);
    EXPECT_TRUE(f.txtRate.Enabled());
    co.user.type(f.txtRate, "1a0");  // the letter is not taken
    EXPECT_EQ(f.txtRate.Text(), "10");
    f.dtpEndDate.SetValue(Date::FromYmd(2025, 3, 31));
    co.user.click(f.output.optFile);
    co.user.click(f.cmdOk);
    // Ok goes disabled once a report has been produced; after a refusal it stays enabled, as the
    // next test shows.
    EXPECT_FALSE(f.cmdOk.Enabled());
    EXPECT_EQ(f.cr.ReportFileName, "rptBnkStVal.rpt");
    std::ifstream out(co.path("StockMVRpt.txt")),
        golden(KV_SOURCE_DIR "/tests/stock/golden/BankStockStatement.txt");
    // Both files must open before the comparison, because two streams that failed to open would
    // give two empty texts and compare as equal.
    ASSERT_TRUE(out && golden);
    std::stringstream written, expected;
    written << out.rdbuf();
    expected << golden.rdbuf();
    EXPECT_EQ(written.str(), expected.str());
}

TEST_F(BankWindow, EndDateBeforeTheYearAndThePrinter) {
    int printed = 0;
    print::PrintSystem system;
    // The opener counts its calls through a reference to printed, which is declared before system
    // and scoped and therefore outlives both.
    system.openPrinter = [&printed]() -> std::unique_ptr<print::Printer> {
        ++printed;
        return std::make_unique<print::RecordingPrinter>();
    };
    print::ScopedPrintSystem scoped(system);
    std::vector<std::string> previews;
    report::SetPreviewWindow([&](const report::Document& d, const report::WindowOptions&) {
        previews.push_back(report::ToText(d));
    });

    auto& f = Open();
    // Focus is put on the tree first, so that finding it in the date box afterwards shows that the
    // refusal moved it there.
    co.user.focus(f.TvwPrd);
    f.dtpEndDate.SetValue(Date::FromYmd(2024, 3, 1));
    // The box has to be announced before the click, because the click itself raises it.
    co.expectMsg("Out of financial year.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.dtpEndDate.HasFocus());
    EXPECT_TRUE(f.cmdOk.Enabled());
    f.dtpEndDate.SetValue(Date::FromYmd(2025, 3, 31));
    co.user.check(f.TvwPrd.Nodes("S9101"));
    co.user.click(f.output.optPrinter);
    co.user.click(f.cmdOk);
    // Choosing the printer must open exactly one printer and leave the preview window unused.
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(f.cmdOk.Enabled());
    // The preview handler refers to the local vector previews, so it is taken out before that
    // vector goes out of scope.
    report::SetPreviewWindow({});
}

}  // namespace
