// The option windows of the link reports, walked as a user walks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "links/LinkReportWindows.h"
#include "platform/report/Document.h"
#include "shell/MDIKest.h"
#include "tests/links/LinkCompany.h"

using namespace ui;

namespace {

// Binary mode keeps line ends as they are on disk, so the walk compares byte for byte. A file that
// can't be opened gives an empty string and no error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The company of these tests has one sales order, SO/12, offering 100 of product a on two lines,
// and one challan drawing 30 of it. So 70 is pending and 30 executed, and either kind of report
// over the whole year has one header and one detail row.
class LinkReportWindows : public LinkCompany {
protected:
    LinkReportWindows() {
        // The callback captures this fixture and turns each previewed report into text, so the
        // tests can count and search what a user would have seen. It must not outlive the fixture,
        // which is why the destructor puts an empty one in its place.
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions&) {
            shown.push_back(report::ToText(d));
        });
        SalesOrder(1, 12, Day(2024, 4, 10), {{a, 60, 10}, {a, 40, 12}});
        // The reports take a sales order's party from CNTId, so the order is given the fixture's
        // party there. The statement has no WHERE because only one order exists at this point.
        Ctx().cnTrn.Execute("UPDATE SPOrd SET CNTId = ?", {party});
        // OfferKey looks up the offer that saving the order wrote, so the order has to be saved
        // before the challan that draws on it.
        Dispatch(def, 501, Day(2024, 5, 2), {{a, 30, 10, OfferKey(def, "2", 1)}});
    }
    ~LinkReportWindows() override { report::SetPreviewWindow({}); }

    // Takes the way of a user: the menu item is clicked first and the form it opened is then
    // fetched by name, so a menu item wired to another window fails here.
    template <class T>
    T& OpenByMenu(const char* menu, const char* form) {
        co.user.menu(*MainWindow().Menu(menu));
        return Get<T>(form);
    }
    // The link typed into the window's link box and left with Enter.
    void ChooseLink(ComboBox& box, const std::string& name = "Order to challan") {
        co.user.type(box, name);
        co.user.press(vbKeyReturn);
    }
    // TmpId marks the rows of one run in the shared work tables, so a count per id shows what a
    // single window wrote or left behind.
    long long RunRows(const char* table, long runId) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, std::string("SELECT COUNT(*) FROM ") + table + " WHERE TmpId = ?",
                {static_cast<long long>(runId)});
        return rs[0].ToLong();
    }
    // The counterpart of RunRows: a result above zero means rows lie under some other run's id.
    long long OtherRows(const char* table, long runId) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, std::string("SELECT COUNT(*) FROM ") + table + " WHERE TmpId <> ?",
                {static_cast<long long>(runId)});
        return rs[0].ToLong();
    }

    // These initialisers run before the constructor body, which already needs the product and the
    // definition to save the order and the challan.
    long a = AddProduct("MS Angle", "A01");
    long def = AddDef("Order to challan", "2", 1, "1", 128);
    std::vector<std::string> shown;  // what the preview window was given
};

TEST_F(LinkReportWindows, PendingWalkWritesTheExpectedFile) {
    auto& f = OpenByMenu<RptPendLink>("mnuPendRpt2", "RptPendLink");
    EXPECT_EQ(f.Caption(), "Pending Report");
    ChooseLink(f.CboLink);
    EXPECT_EQ(f.lblBaseMdl.Caption(), "Sales Order");
    // From is passed with Enter and keeps the date the window opened with, which the expected text
    // shows as 01-04-2024.
    co.user.press(vbKeyReturn);  // From
    co.user.press(vbKeyReturn);  // To
    co.user.date(f.DTPToDt, Day(2025, 3, 31));
    co.user.click(f.output.optFile);
    co.user.type(f.output.txtFileName, "pending.txt");
    co.user.click(f.CmdOk);
    const std::string expected =
        ReadFile(std::filesystem::path(KV_SOURCE_DIR) / "tests" / "links" / "RptPendLink-walk.txt");
    EXPECT_EQ(ReadFile(co.path("pending.txt")), expected);
    // Also guards the comparison above: if both files were missing, two empty strings would be
    // equal, but this search would fail.
    EXPECT_NE(expected.find(" Pending Sales Order Report         From Date 01-04-2024 To Date 31-03-2025"),
              std::string::npos);
    // The order's two lines of 60 and 40 are of one product, so they come together in a single
    // detail row under a single header.
    EXPECT_EQ(RunRows("TrnTmp", f.RunId()), 1);
    EXPECT_EQ(RunRows("TrnDetTmp", f.RunId()), 1);
    EXPECT_EQ(OtherRows("TrnTmp", f.RunId()) + OtherRows("TrnDetTmp", f.RunId()), 0);
}

// Each refusal is set up so that just one thing is wrong, and its cause is put right before the
// next one. RunId stays 0 to the end because no click on Ok got as far as building a run.
TEST_F(LinkReportWindows, OptionChecksStopTheRun) {
    auto& pend = co.open<RptPendLink>();
    ChooseLink(pend.CboLink);
    co.user.date(pend.DTPFrDt, Day(2024, 6, 1));
    co.user.date(pend.DTPToDt, Day(2024, 5, 1));
    co.expectMsg("From Date Should not be Greater than To Date");
    co.user.click(pend.CmdOk);
    // From 1 April to 1 May is a valid range again, so the next refusal can come only from the
    // party that was not chosen.
    co.user.date(pend.DTPFrDt, Day(2024, 4, 1));
    co.user.click(pend.OptSelect);
    co.expectMsg("Select Party / Account Name.");
    co.user.click(pend.CmdOk);
    EXPECT_TRUE(pend.TxtParty.HasFocus());
    // Back to all parties, or the empty party box would stop the next Ok before the document
    // number is looked at.
    co.user.click(pend.OptAll);
    co.user.tick(pend.chkSingle);
    EXPECT_FALSE(pend.DTPFrDt.Enabled());
    co.expectMsg(
        "You have selected single document report and you had not given the document number.Please enter the "
        "document number.");
    co.user.click(pend.CmdOk);
    EXPECT_TRUE(pend.txtDocNo.HasFocus());
    EXPECT_EQ(pend.RunId(), 0);

    auto& exec = co.open<RptNonPendLink>();
    ChooseLink(exec.CboLink);
    // One refused range and the date box that must have the focus afterwards.
    struct Case {
        kv::Date from, to;
        DatePicker* focus;
    };
    // The first range starts one day before the year and the second ends one day after it, and the
    // focus goes to the box at fault. In the third To lies before both the year and From, and the
    // focus goes to From.
    for (const Case& c : {Case{Day(2024, 3, 31), Day(2024, 5, 1), &exec.DTPFrDt},
                          Case{Day(2024, 4, 1), Day(2025, 4, 1), &exec.DTPToDt},
                          Case{Day(2024, 4, 1), Day(2024, 3, 1), &exec.DTPFrDt}}) {
        co.user.date(exec.DTPFrDt, c.from);
        co.user.date(exec.DTPToDt, c.to);
        co.expectMsg("Out of financial year.");
        co.user.click(exec.CmdOk);
        EXPECT_TRUE(c.focus->HasFocus()) << c.to.Format("yyyy-MM-dd");
    }
    EXPECT_EQ(exec.RunId(), 0);
}

TEST_F(LinkReportWindows, NothingPendingStillShowsTheEmptyReport) {
    auto& pend = co.open<RptPendLink>();
    ChooseLink(pend.CboLink);
    // The order is of 10 April, so a period starting on the 11th misses it by one day and has no
    // base document.
    co.user.date(pend.DTPFrDt, Day(2024, 4, 11));
    co.user.date(pend.DTPToDt, Day(2024, 4, 30));
    co.expectMsg("Nothing is pending.");
    co.user.click(pend.CmdOk);
    // The box does not end the run: the report is still previewed once, without the order in it.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].find("SO/12"), std::string::npos);
    // The executed window says nothing.
    auto& exec = co.open<RptNonPendLink>();
    ChooseLink(exec.CboLink);
    co.user.date(exec.DTPFrDt, Day(2024, 4, 11));
    co.user.date(exec.DTPToDt, Day(2024, 4, 30));
    co.user.click(exec.CmdOk);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(LinkReportWindows, PartyBoxesTakeTheGroupTypesTheListOffers) {
    const long employee = co.addAccount("Ramesh", 22);  // Employees, type EMPY
    co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = 'E1' WHERE ActId = ?", {employee});
    const long bank = co.addAccount("State Bank", 3);  // Bank Accounts
    co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = 'B1' WHERE ActId = ?", {bank});
    auto& f = co.open<RptPendLink>();
    ChooseLink(f.CboLink);
    // The list is searched by name because its order and its other entries are not this test's
    // concern.
    bool listed = false;
    for (int i = 0; i < f.CboParty.ListCount(); ++i) listed = listed || f.CboParty.List(i) == "Ramesh";
    EXPECT_TRUE(listed);
    co.user.click(f.OptSelect);
    // The code is stored as E1 and typed as e1, so the look-up has to ignore case.
    co.user.type(f.TxtParty, "e1");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.CboParty.Text(), "Ramesh");
    // B1 is a real account code, but of a bank account. It is refused like an unknown code, the
    // focus stays in the box and the name found before is cleared.
    co.user.type(f.TxtParty, "B1");
    co.expectMsg("There is no party with this code.");
    co.user.press(vbKeyReturn);
    EXPECT_TRUE(f.TxtParty.HasFocus());
    EXPECT_EQ(f.CboParty.Text(), "");
}

TEST_F(LinkReportWindows, ClosingAWindowTakesOnlyItsOwnRun) {
    auto& pend = co.open<RptPendLink>();
    ChooseLink(pend.CboLink);
    co.user.click(pend.CmdOk);
    // Kept before the second Ok, which gives the window a new run id.
    const long first = pend.RunId();
    co.user.click(pend.CmdOk);  // a second Ok replaces the run
    EXPECT_EQ(RunRows("TrnTmp", first), 0);
    auto& exec = co.open<RptNonPendLink>();
    ChooseLink(exec.CboLink);
    co.user.click(exec.CmdOk);
    // Both ids are read while the windows are open, so nothing is asked of pend once it is closed.
    const long mine = pend.RunId(), theirs = exec.RunId();
    EXPECT_EQ(RunRows("TrnDetTmp", mine), 1);
    co.user.close(pend);
    EXPECT_EQ(RunRows("TrnTmp", mine) + RunRows("TrnDetTmp", mine), 0);
    EXPECT_EQ(RunRows("TrnTmp", theirs), 1);
    EXPECT_EQ(RunRows("TrnDetTmp", theirs), 1);
}

TEST_F(LinkReportWindows, AMissingLayoutGetsItsBoxAndTheRunStays) {
    // Only the layout file is taken away. The run's rows are written to the work tables before the
    // layout is needed, so they are there although no report can be drawn.
    std::filesystem::remove(report::ReportFolder() / "RptPend_NonPend.rpt");
    auto& pend = co.open<RptPendLink>();
    ChooseLink(pend.CboLink);
    co.expectMsgContaining("Following file is missing.");
    co.user.click(pend.CmdOk);
    EXPECT_EQ(RunRows("TrnTmp", pend.RunId()), 1);
}

TEST_F(LinkReportWindows, SingleDocumentWindows) {
    auto& pend = OpenByMenu<RptPendLinkDoc>("mnuPendDoc1", "RptPendLinkDoc");
    // A number of no document of the link's base kind is not found; an empty
    // one is let through until Ok.
    ChooseLink(pend.CboLink);
    // The expected box is announced before the keystroke that raises it. DC12 carries another
    // prefix than the order's SO/12, so nothing is found and the focus stays.
    co.expectMsg("Document not found with this number.");
    co.user.type(pend.TxtDocNo, "DC12");
    co.user.press(vbKeyReturn);
    EXPECT_TRUE(pend.TxtDocNo.HasFocus());
    pend.TxtDocNo.SetText("");
    co.expectMsg("Enter document number.");
    co.user.click(pend.CmdOk);
    co.user.type(pend.TxtDocNo, "so/12");
    co.user.press(vbKeyReturn);
    co.user.click(pend.CmdOk);
    // One report in all shows that the two refused tries before it previewed nothing.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(" Pending Sales Order Report of Document"), std::string::npos);
    EXPECT_EQ(RunRows("TrnDetTmp", pend.RunId()), 1);

    // The executed item opens the executed window.
    auto& exec = OpenByMenu<RptNonPendLinkDoc>("mnuExecDoc1", "RptNonPendLinkDoc");
    EXPECT_EQ(exec.Caption(), "Non Pending Report of Single Document");
    ChooseLink(exec.CboLink);
    co.user.type(exec.TxtDocNo, "SO/12");
    co.user.press(vbKeyReturn);
    co.user.click(exec.CmdOk);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find(" Executed Sales Order Report of Document"), std::string::npos);
}

TEST_F(LinkReportWindows, AdjustmentReportForACallersDocument) {
    // Opened for order SO/12: with one link of its kind the report comes at once.
    auto once = std::make_shared<RptDocAdj23>();
    // The caller's document has to be set before the window is shown, because showing it is what
    // decides whether the report runs at once.
    once->intDecide = 2;
    once->intLocDocId = 1;
    once->strDocNo = "SO/12";
    co.user.show(*once);
    EXPECT_EQ(once->Height(), 1455);
    EXPECT_FALSE(once->output.fraOut.Enabled());
    // The report was previewed during show, with no click on Ok.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("SO/12"), std::string::npos);
    EXPECT_NE(shown[0].find("Document Bill Adjestment Report"), std::string::npos);
    co.user.close(*once);

    // With two it waits for a link and Ok.
    AddDef("Order to bill", "2", 1, "1", 165);
    auto waits = std::make_shared<RptDocAdj23>();
    waits->intDecide = 2;
    waits->intLocDocId = 1;
    waits->strDocNo = "SO/12";
    co.user.show(*waits);
    // Still the one report of the first window: opening this one added none.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(waits->CboLink.List(0), "Sales Order - ( Order to challan )");
    co.user.click(waits->CmdOk);
    EXPECT_EQ(shown.size(), 2u);
    co.user.close(*waits);
}

}  // namespace

namespace {

TEST_F(LinkReportWindows, FailingDatabaseCallsGetTheirBoxes) {
    auto& pend = co.open<RptPendLink>();
    ChooseLink(pend.CboLink);
    auto& adj = co.open<RptDocAdj23>();
    co.user.choose(adj.CboLink, "Sales Order - ( Order to challan )");
    // Both windows are open and have their link by now, so the missing table is met only when Ok
    // starts the runs.
    co.exec(TestCompany::kTrn, "ALTER TABLE LnkNew2 RENAME TO LnkNew2Gone");
    // The period report stops with its box and shows nothing.
    co.expectMsgContaining("(Printing) ");
    co.user.click(pend.CmdOk);
    EXPECT_TRUE(shown.empty());
    // The adjustment report tells of the base document it passed over and goes on.
    co.expectMsgContaining("(Populating) ");
    co.user.click(adj.CmdOk);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LinkReportWindows, AnApostropheNeverReachesTheBoxes) {
    auto& f = co.open<RptPendLink>();
    co.user.type(f.CboLink, "Order to' challan");
    // The apostrophe is dropped as it is typed, so the remaining text is the link's exact name and
    // Enter can find it. Tag then holds the definition's id as text.
    EXPECT_EQ(f.CboLink.Text(), "Order to challan");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.CboLink.Tag(), std::to_string(def));
}

}  // namespace
