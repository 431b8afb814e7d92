// The stock movement window by selection: the picked list against the tree,
// and the physical stock layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masters/MastersForms.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "shell/WorkingContext.h"
#include "stock/StockForms.h"
#include "stock/StockSelectionWindow.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// The fixture seeds one main group (9001) with one sub group (9101) and three products (9201 to
// 9203), but no stock at all, so the rows of a run depend only on the selection and the stock
// filter.
class SelectionWindow : public testing_support::InArea<RegisterStockForms, RegisterMastersForms> {
protected:
    SelectionWindow() {
        auto& mst = Ctx().cnMst;
        mst.Execute("INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (9001, 1, 'BARS')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (9101, 1, 9001, 'FLAT')");
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId) VALUES (9201, 1, 'Flat bar', "
            "'F1', 9101), "
            "(9202, 1, 'Wide bar', 'W1', 9101), (9203, 1, 'Thin bar', 'T1', 9101)");
        // A preview function that does nothing lets a run to the screen go through without opening
        // a report window.
        report::SetPreviewWindow([](const report::Document&, const report::WindowOptions&) {});
    }
    // The hook is set through a free function and would outlive this fixture, so it is emptied
    // again here.
    ~SelectionWindow() override { report::SetPreviewWindow({}); }
    // The search answers with the ids given.
    void Pick(rptStkMntTreeSel& f, const std::string& ids) {
        // The answer has to be queued before the click, because the search is modal and the click
        // returns only once the handler has unloaded it. The ids travel back through the shared
        // context.
        dialogs.onModal("frmSrchMultiPrd", [ids](Form& w) {
            Ctx().strSelPrdIds = ids;
            w.Unload();
        });
        co.user.click(f.CmdAdv);
    }
    // Reads only the rows of the window's current run. They come sorted by product, so a list
    // picked as 9203,9201 is compared as 9201, 9203.
    std::vector<long long> RunProducts(rptStkMntTreeSel& f) {
        std::vector<long long> ids;
        db::Recordset rs;
        for (rs.Open(Ctx().cnWork, "SELECT PrdId FROM StkMnt WHERE StkId = ? ORDER BY PrdId",
                     {static_cast<long long>(f.lngStkMntId())});
             !rs.Eof(); rs.MoveNext())
            ids.push_back(rs[0].ToLong());
        return ids;
    }
};

TEST_F(SelectionWindow, PickedListsAppendAndATickDiscardsThem) {
    auto& f = co.open<rptStkMntTreeSel>();
    // A node's key is a letter and the group's key: S9101 for the sub group, M9001 for the main
    // group above it.
    co.user.check(f.TvwPrd.Nodes("S9101"));
    Pick(f, "9203");
    EXPECT_EQ(f.strPrdList, "9203");
    EXPECT_FALSE(f.TvwPrd.Nodes("S9101").Checked());  // the first list unticks the tree
    Pick(f, "9201");
    EXPECT_EQ(f.strPrdList, "9203,9201");
    Pick(f, "");
    EXPECT_EQ(f.strPrdList, "9203,9201");
    co.user.tick(f.chSel);  // not a hand tick: the list still decides
    co.user.click(f.output.optPrinter);
    co.user.click(f.cmdOk);
    EXPECT_EQ(RunProducts(f), (std::vector<long long>{9201, 9203}));

    co.user.check(f.TvwPrd.Nodes("M9001"), false);  // unticking keeps the list
    EXPECT_FALSE(f.strPrdList.empty());
    // A tick by hand drops the picked list and the tree decides again, so the next run covers all
    // three products under 9001 instead of the two picked.
    co.user.check(f.TvwPrd.Nodes("M9001"));
    EXPECT_TRUE(f.strPrdList.empty());
    co.user.click(f.cmdOk);
    EXPECT_EQ(RunProducts(f).size(), 3u);
}

TEST_F(SelectionWindow, PhysicalStockLocksTheFiltersAndPrintsItsLayout) {
    auto& f = co.open<rptStkMntTreeSel>();
    co.user.check(f.TvwPrd.Nodes("S9101"));
    // This option must be clicked before the physical stock tick, which disables it but leaves its
    // value set.
    co.user.click(f.optStk(1));  // non-zero closing stock: no product has any
    co.user.tick(f.chkPhyStk);
    EXPECT_FALSE(f.optStk(1).Enabled());
    EXPECT_FALSE(f.chRate.Enabled());
    EXPECT_TRUE(f.optStk(1).Value());
    co.user.click(f.output.optPrinter);
    co.user.click(f.cmdOk);
    EXPECT_EQ(f.cr.ReportFileName, "rptPhysStkNew.rpt");
    EXPECT_TRUE(RunProducts(f).empty());  // the filter chosen before still applies
    co.user.click(f.output.optScreen);
    // The list is modal and is closed by its own button; after that the window's OK button must be
    // usable again.
    dialogs.onModal("LVWStkMnt", [&](Form& w) { co.user.click(static_cast<LVWStkMnt&>(w).cmdClose); });
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled());
}

}  // namespace
