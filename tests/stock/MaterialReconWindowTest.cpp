// The material reconciliation window walked from the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "masters/MastersForms.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/MaterialReconWindow.h"
#include "stock/StockForms.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// The date in the text is the last day of the test company's year, so it has to change along with
// that year.
constexpr const char* kAfterTheYear =
    "Date is after the selected financial year. 31-03-2025 will be assigned.";

// Enters one bill, one sale to a party and one production receipt, so each mode of the window has
// exactly one line to report. The preview text is caught in previewed instead of being shown.
class ReconWindow : public testing_support::InArea<RegisterStockForms, RegisterMastersForms> {
protected:
    ReconWindow() {
        auto& mst = Ctx().cnMst;
        mst.Execute(
            "INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (8001, 1, 'Metals'), (8002, 1, "
            "'Goods')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (8101, 1, 8001, 'Bars'), "
            "(8102, 1, 8002, 'Wheels'), (8103, 1, 8002, 'Axles')");
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId) VALUES (8201, 1, 'Alloy bar', "
            "'A1', 8101), (8202, 1, 'Wheel X', 'X1', 8102)");
        // The two accounts differ in their group: the one in group 3 is there to be missing from
        // the party list.
        mst.Execute(
            "INSERT INTO ActMst (ActId, NewID, ActName, ActGrpId) VALUES (8301, 1, 'ACME Forge', 4), (8302, "
            "1, "
            "'Bank of Nowhere', 3)");
        mst.Execute(
            "INSERT INTO BOM1 (BOM1Id, NewID, DocDate, OPPrdId, OpQty) VALUES (8401, 1, '2024-04-01', 8202, "
            "4)");
        mst.Execute(
            "INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (8402, 8401, 1, 8201, 3)");
        auto& trn = Ctx().cnTrn;
        // The sale has a party and no rejects; the production receipt has no party and 2 rejects
        // in Qty2. Neither mode can therefore pick up the other's line unnoticed.
        trn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id, DocPref, DocNo) VALUES (8501, 1, 1, "
            "165, '2024-04-10', 8301, 'SB', 4), (8502, 1, 1, 180, '2024-04-12', 0, 'PR', 1)");
        trn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty2) VALUES (8511, 8501, 1, 8202, 8, 0), "
            "(8512, 8502, 1, 8202, 10, 2)");
        report::SetPreviewWindow([this](const report::Document& doc, const report::WindowOptions&) {
            previewed = report::ToText(doc);
        });
    }
    // The handler writes to a member of this fixture and must not outlive it.
    ~ReconWindow() override { report::SetPreviewWindow({}); }
    // Counts rows straight in the work database, so the tests see what a run really left there.
    // The condition is pasted into the SQL as it stands; the default one matches every row.
    static long long Rows(const char* table, const std::string& where = "1 = 1") {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + where);
        return rs[0].ToLong();
    }
    rptMR& Open() {
        // The box comes up while the window opens, so it has to be announced before the menu is
        // used. Every test that opens the window goes through here for that reason.
        co.expectMsg(kAfterTheYear);  // today lies after the test company's year
        co.user.menu(*MainWindow().Menu("mnuMR1"));
        return Get<rptMR>("rptMR");
    }
    // Narrows the period from the full year, which the window starts with, to the month of the
    // entered documents.
    static void April(rptMR& f) {
        f.DTPFrDt.SetValue(Date::FromYmd(2024, 4, 1));
        f.DTPToDt.SetValue(Date::FromYmd(2024, 4, 30));
    }
    std::string previewed;
};

TEST_F(ReconWindow, PartyDetailFromTheMenuToThePreview) {
    EXPECT_EQ(MainWindow().Menu("mnuMR1")->Caption(), "Material &Reconciliation - Proc In");
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "Material Reconciliation");
    EXPECT_TRUE(f.optParty.Value());
    EXPECT_TRUE(f.OptSum.Value());
    EXPECT_FALSE(f.fraOutGrp.Visible());
    EXPECT_EQ(f.DTPFrDt.Value(), Ctx().dtYrFr);
    EXPECT_EQ(f.DTPToDt.Value(), Ctx().dtYrTo);
    for (int i = 0; i < f.CboParty.ListCount(); ++i)
        EXPECT_NE(f.CboParty.List(i), "Bank of Nowhere");  // a bank is no party

    co.user.choose(f.CboParty, "ACME Forge");
    co.user.click(f.optDet);
    April(f);
    co.user.click(f.cmdOk);
    // Opened in binary so that line ends reach the comparison unchanged, because the preview text
    // is held in memory and never passes through a text file.
    std::ifstream golden(KV_SOURCE_DIR "/tests/stock/golden/MaterialRecon.txt", std::ios::binary);
    ASSERT_TRUE(golden);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(previewed, expected.str());
    EXPECT_EQ(f.cr.SelectionFormula, "{MR1.RptId} = " + std::to_string(f.RunId()));

    // The id is kept because the second Ok gives the window a new run. Counting the rows under any
    // other id then shows that nothing of the first run stays behind.
    const long first = f.RunId();
    co.user.click(f.cmdOk);  // a second Ok replaces the run
    EXPECT_NE(f.RunId(), first);
    const std::string other = "RptId <> " + std::to_string(f.RunId());
    EXPECT_EQ(Rows("MR1"), 1);
    EXPECT_EQ(Rows("MR2"), 1);
    EXPECT_EQ(Rows("MR1", other) + Rows("MR2", other), 0);
    // Closing the window removes its rows from both work tables, so they last only as long as the
    // report can be used.
    co.user.click(f.cmdClose);
    EXPECT_EQ(Rows("MR1") + Rows("MR2"), 0);
}

TEST_F(ReconWindow, PartyRefusalsAndTheInHouseGroups) {
    auto& f = Open();
    April(f);
    // There are two ways to have no party: a typed name that matches nothing, and an empty box
    // with no choice. Both get the same message, and the check on MR1 shows that neither wrote
    // rows.
    f.CboParty.SetText("Nobody");  // a name the list does not hold
    co.expectMsg("Please select the party name");
    co.user.click(f.cmdOk);
    f.CboParty.SetListIndex(-1);
    f.CboParty.SetText("");
    co.expectMsg("Please select the party name");
    co.user.click(f.cmdOk);
    EXPECT_EQ(dialogs.lastBox().Title, "Help message");
    EXPECT_TRUE(f.CboParty.HasFocus());
    EXPECT_EQ(Rows("MR1"), 0);

    co.user.click(f.optInHouse);
    // In-house mode has no party, so the list is disabled and the output groups appear in its
    // place.
    EXPECT_FALSE(f.CboParty.Enabled());
    EXPECT_TRUE(f.fraOutGrp.Visible());
    co.user.choose(f.cmbMnGrp, "Goods");
    co.user.focus(f.cmbSubGrp);  // leaving the main list refills the sub list
    // One entry precedes the two sub groups of Goods. Axles stands before Wheels although it was
    // entered later, and the first entry is preselected.
    ASSERT_EQ(f.cmbSubGrp.ListCount(), 3);
    EXPECT_EQ(f.cmbSubGrp.List(1), "Axles");
    EXPECT_EQ(f.cmbSubGrp.ListIndex(), 0);
    co.user.choose(f.cmbMnGrp, "All main groups");
    co.user.focus(f.cmbSubGrp);
    // With all main groups chosen there are no sub groups to offer: one entry remains and none is
    // selected.
    EXPECT_EQ(f.cmbSubGrp.ListCount(), 1);
    EXPECT_EQ(f.cmbSubGrp.ListIndex(), -1);

    // Every group: the warning, then the report of every product.
    co.expectMsg("There is no product from the selected groups. Rerport for all products will be displayed.");
    co.user.click(f.cmdOk);
    // The receipt of 10 with 2 rejects, at 3 of the bar for every 4 wheels, uses 7.5.
    EXPECT_EQ(Rows("MR2", "DocType = 'RPRD' AND QtyDsp = 10 AND QtyCns = 7.5 AND QtyRej = 2"), 1);
    EXPECT_NE(previewed.find("Material reconciliation In house from 01-Apr-2024 to 30-Apr-2024"),
              std::string::npos);

    // Nothing produced in May: the notice, and the last run stays.
    f.DTPFrDt.SetValue(Date::FromYmd(2024, 5, 1));
    f.DTPToDt.SetValue(Date::FromYmd(2024, 5, 31));
    // Emptied so that any text found after the click could only come from a new preview.
    previewed.clear();
    // Both boxes are announced before the one click that raises them: the warning doesn't stop the
    // build, the second notice does.
    co.expectMsg("There is no product from the selected groups. Rerport for all products will be displayed.");
    co.expectMsg("There is no production of inhouse material from 01-May-2024 to 31-May-2024");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(previewed.empty());
    EXPECT_EQ(Rows("MR2"), 1);
}

}  // namespace
