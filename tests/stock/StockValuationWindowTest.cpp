// The stock valuation window walked from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "masters/MastersForms.h"
#include "platform/db/Recordset.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/StockForms.h"
#include "stock/StockValuationWindow.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// The fixture holds two sub groups with one product each, and only the flat bar has opening stock.
// A run on Bars therefore writes one row, and a run on all products two.
class ValuationWindow : public testing_support::InArea<RegisterStockForms, RegisterMastersForms> {
protected:
    ValuationWindow() {
        auto& mst = Ctx().cnMst;
        mst.Execute("INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (6001, 1, 'Metals')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (6101, 1, 6001, "
            "'Bars'), (6102, 1, 6001, 'Pipes')");
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId) VALUES (6201, 1, 'Flat bar', "
            "'F1', 6101), (6202, 1, 'GI pipe', 'G1', 6102)");
        Ctx().cnTrn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (6501, 1, 1, "
            "85, 6201, 4, 25)");
    }
    // Counts the whole table and not one run, so 0 means that no run has left anything behind.
    static long long Rows() {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM TempTbl1");
        return rs[0].ToLong();
    }
};

TEST_F(ValuationWindow, WalkFromTheMenuToANamedFile) {
    auto& item = *MainWindow().Menu("mnuStkVal2");
    EXPECT_EQ(item.Caption(), "Stock &Valuation Report");
    co.user.menu(item);
    auto& f = Get<RptStkVal>("RptStkVal");
    EXPECT_EQ(f.Caption(), "Stock Valuation Report");
    EXPECT_FALSE(f.cmbPrdGrp.Enabled());
    EXPECT_EQ(f.dtpDate.Value(), Ctx().dtYrTo);  // today lies after the year

    // The second option turns the group box on, which was disabled until now.
    co.user.click(f.OptPrd(1));
    co.user.type(f.cmbPrdGrp, "Nothing");
    // An expected message is named before the step that raises it, since the box is answered while
    // that step is still running.
    co.expectMsg("Product Group Name not found.");
    co.user.press(vbKeyReturn);
    EXPECT_TRUE(f.cmbPrdGrp.HasFocus());
    f.cmbPrdGrp.SetText("");
    // The name is found despite the blanks around it and the small letters; the Tag then holds the
    // key of the group, 6101.
    co.user.type(f.cmbPrdGrp, "  bars ");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cmbPrdGrp.Tag(), "6101");

    // The file name is tested before anything is built, so after this refusal the OK button stays
    // enabled and the table is empty.
    co.user.click(f.output.optFile);
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows(), 0);
    // A name that leads out of the folder is refused with the same message as a missing one.
    co.user.type(f.output.txtFileName, "../valuation.txt");
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    f.output.txtFileName.SetText("");
    co.user.type(f.output.txtFileName, "valuation.txt");
    co.user.click(f.cmdOk);
    // After a finished run OK stays disabled, and the rows remain until the window is closed.
    EXPECT_FALSE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows(), 1);  // the bars' one product
    EXPECT_EQ(f.cr.SelectionFormula, "{tempTbl1.TempTbl1Id} = " + std::to_string(f.RunId()));

    // Both files are opened as binary and compared byte for byte, so blanks and line ends count
    // too. A change to the report's layout needs the golden file changed with it.
    std::ifstream out(co.path("valuation.txt"), std::ios::binary),
        golden(KV_SOURCE_DIR "/tests/stock/golden/StockValuation.txt", std::ios::binary);
    ASSERT_TRUE(out && golden);
    std::stringstream written, expected;
    written << out.rdbuf();
    expected << golden.rdbuf();
    EXPECT_EQ(written.str(), expected.str());
    co.user.click(f.cmdClose);
    // Close removes the rows of the run.
    EXPECT_EQ(Rows(), 0);
}

}  // namespace

namespace {

// Uses the same groups and products for the windows of fast and slow moving items.
class MovingWindows : public ValuationWindow {};

// The checks come in the order dates, group, file name. Each refusal leaves OK enabled, and the
// table is still empty after the last one.
TEST_F(MovingWindows, FastChecksEverythingBeforeItsBuild) {
    auto& item = *MainWindow().Menu("mnuFstMov2");
    EXPECT_EQ(item.Caption(), "&Fast Moving Items");
    co.user.menu(item);
    auto& f = Get<RptFstMovItm>("RptFstMovItm");
    EXPECT_EQ(f.Caption(), "Fast Moving Items Report");
    EXPECT_EQ(f.dtpFrDt.Value(), Ctx().dtYrFr);
    EXPECT_TRUE(f.OptVal(0).Value());

    // From 1 June to 1 May is the wrong way round; the from date is put back to 1 April after the
    // message.
    f.dtpFrDt.SetValue(kv::Date::FromYmd(2024, 6, 1));
    f.dtpToDt.SetValue(kv::Date::FromYmd(2024, 5, 1));
    co.expectMsg("From Date Should not be Greater than To Date");
    co.user.click(f.cmdOk);
    EXPECT_EQ(dialogs.lastBox().Icon, 0);
    f.dtpFrDt.SetValue(kv::Date::FromYmd(2024, 4, 1));

    // Here choosing by group without naming one is refused, while the slow moving window takes it
    // as all products.
    co.user.click(f.OptPrd(1));
    co.expectMsg("Please select the product group name.");
    co.user.click(f.cmdOk);
    co.user.type(f.cmbPrdGrp, "BARS");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cmbPrdGrp.Tag(), "6101");

    co.user.click(f.output.optFile);
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.output.txtFileName.HasFocus());
    EXPECT_TRUE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows(), 0);

    co.user.type(f.output.txtFileName, "fast.txt");
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    // One row, as the run was limited to Bars.
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(std::filesystem::exists(co.path("fast.txt")));
    co.user.click(f.cmdClose);
    EXPECT_EQ(Rows(), 0);
}

// This window builds first and tests the file name afterwards. The message therefore comes with
// the rows already written, one for each of the two products, and with OK disabled; only Close
// clears them.
TEST_F(MovingWindows, SlowFindsAMissingFileNameAfterItsBuild) {
    co.user.menu(*MainWindow().Menu("mnuSlowMov2"));
    auto& f = Get<RptSlwMovItm>("RptSlwMovItm");
    co.user.click(f.OptPrd(1));  // without a group: every product
    co.user.click(f.output.optFile);
    co.expectMsg("Please enter correct file name.");
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows(), 2);  // the run stays until Close
    co.user.click(f.cmdClose);
    EXPECT_EQ(Rows(), 0);
}

}  // namespace
