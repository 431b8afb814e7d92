// The stock ledger tree windows and their list, walked as a user walks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "masters/MastersForms.h"
#include "platform/db/Recordset.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/report/Document.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/ProcOutWindows.h"
#include "stock/StockForms.h"
#include "stock/StockLedgerTreeWindows.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// The seeded tree has main group Metals (7001) over Bars and Pipes, and Paints (7002) over Enamel,
// with one product in each sub group. A node key is a letter and an id: M for a main group, S for
// a sub group, P for a product, so P12 is the flat bar under S7101 under M7001. The node and row
// counts in the tests rest on this data, so a row added here shifts them.
class LedgerTreeWindows : public testing_support::InArea<RegisterStockForms, RegisterMastersForms> {
protected:
    LedgerTreeWindows() {
        auto& mst = Ctx().cnMst;
        mst.Execute(
            "INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (7001, 1, 'Metals'), (7002, 1, "
            "'Paints')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (7101, 1, 7001, 'Bars'), "
            "(7102, 1, 7001, 'Pipes'), (7103, 1, 7002, 'Enamel')");
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId) VALUES (12, 1, 'Flat bar', 'F1', "
            "7101), (15, 1, 'GI pipe', 'G1', 7102), (7, 1, 'Red enamel', 'R1', 7103)");
        mst.Execute("INSERT INTO ActMst (ActId, NewID, ActName) VALUES (7401, 1, 'Ravi Traders')");
        auto& trn = Ctx().cnTrn;
        // Between April and May 2024 the bar gets two ledger lines, this opening of 10 and the
        // purchase of 4 below; the pipe and the enamel get one sale each.
        trn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (7501, 1, 1, 85, 12, "
            "10, 5)");
        trn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, DocPrefix, DocNo, PartyId) VALUES (7601, "
            "1, 1, 170, '2024-05-02', 'PI', 7, 7401), (7602, 1, 1, 165, '2024-05-03', 'SI', 12, 7401)");
        trn.Execute(
            "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate) VALUES (7701, 7601, 1, 12, 4, 6), (7702, "
            "7602, 1, 15, 3, 9), (7703, 7602, 2, 7, 1, 2)");
        // With a handler that does nothing, a report sent to the window opens no preview and the
        // test goes on. The setting lives outside the fixture, so the destructor has to take the
        // handler out again.
        report::SetPreviewWindow([](const report::Document&, const report::WindowOptions&) {});
    }
    ~LedgerTreeWindows() override { report::SetPreviewWindow({}); }
    // Without a condition this counts the lines of all runs in the work table; with one on SLId it
    // counts a single window's run. The condition goes into the SQL as it stands.
    static long long Rows(const std::string& where = "1 = 1") {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM StkLdgr WHERE " + where);
        return rs[0].ToLong();
    }
    // Both seeded documents, of 2 and 3 May, fall inside these dates, and the start is the first
    // day of the financial year, so no date message comes up.
    static void Period(LedgerTreeWindow& f) {
        f.dtpStartDate.SetValue(Date::FromYmd(2024, 4, 1));
        f.dtpEndDate.SetValue(Date::FromYmd(2024, 5, 31));
    }
    // The newest open copy of a window that every run opens anew.
    template <class W>
    static W& Newest(const std::string& name) {
        // The loop does not stop at the first match: the last form of that name wins, which is the
        // newest as long as LoadedForms lists forms in the order they were opened. A form of the
        // right name but another type turns into null in the cast and ends in the same exception.
        W* found = nullptr;
        for (Form* f : LoadedForms())
            if (f->Name() == name) found = dynamic_cast<W*>(f);
        if (!found) throw std::runtime_error(name + " is not open");
        return *found;
    }
    // A bill of 4 GI pipe from 3 Flat bar; Ravi Traders held 50 bars, was
    // sent 20 and sent back 10 pipes in April; the summary of the bar and the
    // enamel for April.
    void Summary() {
        auto& mst = Ctx().cnMst;
        // 3 bars make 4 pipes, so a pipe uses 0.75 bar and the 10 pipes sent back below account
        // for 7.5 bars.
        mst.Execute(
            "INSERT INTO BOM1 (BOM1Id, NewID, DocDate, OPPrdId, OpQty) VALUES (7801, 1, '2024-04-01', 15, "
            "4)");
        mst.Execute("INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (7802, 7801, 1, 12, 3)");
        auto& trn = Ctx().cnTrn;
        trn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id, DocPref, DocNo) VALUES (7901, 1, 1, "
            "219, '2024-04-01', 7401, 'OV', 1), (7902, 1, 1, 130, '2024-04-10', 7401, 'DP', 2), (7903, 1, 1, "
            "172, '2024-04-20', 7401, 'GR', 3)");
        // The returned pipes have a Qty of 10 and a Qty3 of 9, which shows where each is used.
        // Consumption comes from Qty, 10 * 3 / 4 = 7.50; from Qty3 it would be 6.75.
        trn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty3) VALUES (7911, 7901, 1, 12, 50, 0), "
            "(7912, 7902, 1, 12, 20, 0), (7913, 7903, 1, 15, 10, 9)");
        co.user.menu(*MainWindow().Menu("mnuMRPrOut2"));
        auto& f = Get<RptStkLdgTreeSel>("RptStkLdgTreeSel");
        co.user.choose(f.CmbParty, "Ravi Traders");
        // The window looks the party up on Enter, so the key press has to follow the choice.
        co.user.press(vbKeyReturn);
        // The pipe stays unticked, yet its return still reaches the summary, because it counts as
        // consumption of the bar.
        co.user.check(f.TvwPrd.Nodes("P12"));
        co.user.check(f.TvwPrd.Nodes("P7"));
        co.user.click(f.otpSummery);
        f.dtpStartDate.SetValue(Date::FromYmd(2024, 4, 1));
        f.dtpEndDate.SetValue(Date::FromYmd(2024, 4, 30));
        co.user.click(f.cmdOk);
    }
    void Pick(RptStkLdgTreeSel& f, const std::string& ids) {
        // The handler must be set before the click, because the search is modal and the click
        // returns only after it has closed. It does the user's part by leaving the ids in the
        // shared working context, where the opener picks them up, and unloading the search. The
        // ids are captured by value, so the handler keeps its own copy.
        dialogs.onModal("frmSrchMultiPrd", [ids](Form& w) {
            Ctx().strSelPrdIds = ids;
            w.Unload();
        });
        co.user.click(f.CmdAdv);
    }
};

TEST_F(LedgerTreeWindows, WalkFromTheMenuToTheFile) {
    auto& menu = *MainWindow().Menu("mnuStkLedTree2");
    EXPECT_EQ(menu.Caption(), "&Stock Ledger Tree");
    co.user.menu(menu);
    auto& f = Get<RptStkLdgrTree>("RptStkLdgrTree");
    EXPECT_EQ(f.Caption(), "Stock Ledger Report");
    EXPECT_EQ(f.TvwPrd.Nodes.Count(), 5);  // two main groups, three sub groups, no products
    // The tick on Metals goes down to Bars and Pipes but not across to Enamel, so the enamel sale
    // must be missing from the run below.
    co.user.check(f.TvwPrd.Nodes("M7001"));
    EXPECT_TRUE(f.TvwPrd.Nodes("S7102").Checked());
    EXPECT_FALSE(f.TvwPrd.Nodes("S7103").Checked());
    Period(f);
    co.user.click(f.output.optFile);
    co.user.click(f.cmdOk);
    // A run that succeeds turns OK off, and its rows stay in the work table until Cancel deletes
    // them.
    EXPECT_FALSE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows(), 3);  // the bar's opening and purchase, the pipe's sale
    EXPECT_EQ(Rows("SLId = " + std::to_string(f.lSLID())), 3);
    // Binary mode leaves the line ends alone, so the report is compared with the golden file byte
    // for byte.
    std::ifstream out(co.path("StkLdgr.doc"), std::ios::binary),
        golden(KV_SOURCE_DIR "/tests/stock/golden/StkLdgrTree.doc", std::ios::binary);
    ASSERT_TRUE(out && golden) << co.path("StkLdgr.doc");
    std::stringstream written, expected;
    written << out.rdbuf();
    expected << golden.rdbuf();
    EXPECT_EQ(written.str(), expected.str());
    co.user.click(f.cmdCancel);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(LedgerTreeWindows, TicksReachWhatLiesBelowAndSelectAllIsNoHandTick) {
    auto& prd = co.open<RptStkLdgrTreePrd>();
    // This tree goes one level deeper than the group tree: two main groups, three sub groups and
    // three products.
    EXPECT_EQ(prd.TvwPrd.Nodes.Count(), 8);
    co.user.check(prd.TvwPrd.Nodes("M7001"));
    EXPECT_TRUE(prd.TvwPrd.Nodes("P15").Checked());
    co.user.check(prd.TvwPrd.Nodes("M7001"), false);
    EXPECT_FALSE(prd.TvwPrd.Nodes("P12").Checked());

    auto& f = co.open<RptStkLdgTreeSel>();
    co.user.tick(f.chSel);
    // Unticking Paints clears the enamel below it and leaves the ticks that Select All gave to the
    // other main group.
    co.user.check(f.TvwPrd.Nodes("M7002"), false);
    EXPECT_TRUE(f.TvwPrd.Nodes("P12").Checked());
    EXPECT_FALSE(f.TvwPrd.Nodes("P7").Checked());
    EXPECT_FALSE(f.blnTreeSel);  // unticking is no hand tick

    // The list is still empty here, so the search starts it, and the ticks in the tree are
    // cleared: products come from the list now.
    Pick(f, "12,15");
    EXPECT_EQ(f.strPrdList, "12,15");
    EXPECT_FALSE(f.TvwPrd.Nodes("P12").Checked());
    co.user.tick(f.chSel);  // "Select All" keeps the list
    Pick(f, "7");
    EXPECT_EQ(f.strPrdList, "12,15,7");
    EXPECT_TRUE(f.TvwPrd.Nodes("P12").Checked());  // a search that appends leaves the tree
    // Unticking a node leaves the searched list alone. Ticking one by hand, two lines on, empties
    // the list and sets blnTreeSel, so the choice goes back to the tree.
    co.user.check(f.TvwPrd.Nodes("S7103"), false);
    EXPECT_EQ(f.strPrdList, "12,15,7");
    co.user.check(f.TvwPrd.Nodes("S7103"));
    EXPECT_EQ(f.strPrdList, "");
    EXPECT_TRUE(f.blnTreeSel);
}

TEST_F(LedgerTreeWindows, ProcessOutHandsItsChoiceToANewList) {
    co.user.menu(*MainWindow().Menu("mnuMRPrOut2"));
    auto& f = Get<RptStkLdgTreeSel>("RptStkLdgTreeSel");
    // Opened from this menu entry the window feeds the process-out lists instead of a report, so
    // the output choices are hidden and detail is preset.
    EXPECT_EQ(f.intDecide, 1);
    EXPECT_FALSE(f.output.fraOut.Visible());
    EXPECT_TRUE(f.optDet.Value());

    co.user.type(f.CmbParty, "Nobody");
    co.expectMsg("There is no party with this name.");
    co.user.press(vbKeyReturn);
    // An unknown name leaves the key at 0 and keeps the focus in the box. An empty name is
    // accepted below and means no party, which arrives in the choice as partyId 0.
    EXPECT_EQ(f.CmbParty.Tag(), "0");
    EXPECT_TRUE(f.CmbParty.HasFocus());
    f.CmbParty.SetText("");
    co.user.press(vbKeyReturn);

    // The pipe is ticked before the bar, yet the choice reads 12,15, because it is gathered by
    // walking the nodes and not in the order of the ticks.
    co.user.check(f.TvwPrd.Nodes("P15"));
    co.user.check(f.TvwPrd.Nodes("P12"));
    f.dtpStartDate.SetValue(Date::FromYmd(2024, 3, 1));  // moved into the year first
    f.dtpEndDate.SetValue(Date::FromYmd(2024, 5, 31));
    co.expectMsg("Date is ealier than the selected financial year. 01-04-2024 will be assigned.");
    co.user.click(f.cmdOk);
    // OK stays enabled and StkLdgr stays empty: this path opens a list and takes no ledger run.
    EXPECT_TRUE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows(), 0);
    auto& d = Newest<LvwStkMntNewDet>("LvwStkMntNewDet");
    EXPECT_EQ(stock::ProductIdText(d.Choice().products), "12,15,");  // node order
    EXPECT_EQ(d.Choice().partyId, 0);
    EXPECT_EQ(d.Choice().from, Date::FromYmd(2024, 4, 1));
    EXPECT_EQ(d.lblPos.Caption(), "1 of 2.");
    EXPECT_EQ(d.lblCaption.Caption(), "Consumption Details of Flat bar.");

    co.user.click(f.cmdCancel);  // the list keeps its own choice
    co.user.click(d.cmdNext);
    EXPECT_EQ(d.lblPos.Caption(), "2 of 2.");
    // At either end the list shows a message and stays on its product, so after the extra click on
    // Next a single Previous is enough to be back at the first.
    co.expectMsg("This is Last selected Product");
    co.user.click(d.cmdNext);
    co.user.click(d.cmdPrevious);
    co.expectMsg("This is first selected Product");
    co.user.click(d.cmdPrevious);
    EXPECT_EQ(d.lblPos.Caption(), "1 of 2.");
}

TEST_F(LedgerTreeWindows, SummaryOfAPartyAndItsDrillDown) {
    Summary();
    auto& s = Newest<LvwStkMntNew>("LvwStkMntNew");
    EXPECT_EQ(s.lblHdng.Caption(),
              " Material Reconsilation Report Process Out of Ravi Traders. 01-Apr-2024 To 30-Apr-2024");
    ASSERT_EQ(s.lvwLedger.ListItems.Count(), 2);
    // The bar's closing is opening plus sent less consumed: 50 + 20 - 7.5 = 62.50.
    auto& bar = s.lvwLedger.ListItems(1);
    EXPECT_EQ(bar.Text(), "Flat bar");
    EXPECT_EQ(bar.SubItems(1), "50.00");
    EXPECT_EQ(bar.SubItems(2), "20.00");
    EXPECT_EQ(bar.SubItems(3), "7.50");
    EXPECT_EQ(bar.SubItems(4), "62.50");
    EXPECT_EQ(s.lvwLedger.ListItems(2).SubItems(4), "0.00");
    // The opener's bar went over every node of its tree, chosen or not.
    const auto& opener = Get<RptStkLdgTreeSel>("RptStkLdgTreeSel");
    EXPECT_GT(opener.TvwPrd.Nodes.Count(), 2);
    EXPECT_EQ(opener.PrgBar1.Max(), opener.TvwPrd.Nodes.Count());
    EXPECT_EQ(opener.PrgBar1.Value(), opener.PrgBar1.Max());

    // The row has to be picked first, since the double click goes to the list as a whole and opens
    // the detail of the selected product.
    co.user.pick(s.lvwLedger.ListItems(1));
    co.user.dblClick(s.lvwLedger);
    auto& d = Newest<LvwStkMntNewDet>("LvwStkMntNewDet");
    // One line, the returned pipes: the opening and the 20 bars sent are not listed as
    // consumption.
    ASSERT_EQ(d.lvwLedger.ListItems.Count(), 1);
    EXPECT_EQ(d.lvwLedger.ListItems(1).SubItems(3), "9.00");  // Qty3 of a 172
    EXPECT_EQ(d.lvwLedger.ListItems(1).SubItems(5), "7.50");
    EXPECT_EQ(d.lblConsVal.Caption(), "7.50");
    EXPECT_EQ(d.Pg.Value(), d.Pg.Max()) << "the detail's own bar counted its line";
    EXPECT_FALSE(d.Pg.Visible());
}

TEST_F(LedgerTreeWindows, ALedgerOnScreenDisablesOkAndCancelDeletesItsRunOnly) {
    auto& group = co.open<RptStkLdgrTree>();
    co.user.check(group.TvwPrd.Nodes("M7002"));
    Period(group);
    co.user.click(group.cmdOk);
    // The enamel sale is the one line of the first window's run. It stays in the table so that the
    // Cancel at the end can be seen to spare it.
    const long long others = Rows();
    ASSERT_EQ(others, 1);

    auto& f = co.open<RptStkLdgTreeSel>();
    // The x is no product id and is dropped, while the repeated 12 is kept. The bar's two lines
    // are therefore written twice, which gives the 4 rows below.
    Pick(f, "12,x,12");
    Period(f);
    std::vector<std::string> captions;
    // The captions are copied out as strings while the ledger is open, because the handler closes
    // it and the test reads them afterwards.
    dialogs.onModal("LVWStkLdg", [&](Form& w) {
        auto& l = static_cast<LVWStkLdg&>(w);
        EXPECT_EQ(l.lblHdng.Caption(), " Stock Ledger  From : 01/04/2024 To : 31/05/2024  ");
        for (int i = 1; i <= l.lvwLedger.ListItems.Count(); ++i)
            captions.push_back(l.lvwLedger.ListItems(i).SubItems(3));
        co.user.click(l.cmdClose);
    });
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows("SLId = " + std::to_string(f.lSLID())), 4);  // the bar twice
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "METALS");
    EXPECT_EQ(captions.back(), "Main Group Total");
    co.user.click(f.cmdCancel);
    EXPECT_EQ(Rows(), others);
}

TEST_F(LedgerTreeWindows, AReportThatFailsLeavesNoRunAndOkEnabled) {
    // Without its layout file the report fails only after OK has built the rows, so the window has
    // to delete them again and leave OK enabled for another try.
    std::filesystem::remove(co.path("Reports") / stock::kStkLdgrTreeLayout);
    auto& f = co.open<RptStkLdgrTree>();
    co.user.check(f.TvwPrd.Nodes("M7001"));
    Period(f);
    co.expectMsgContaining("(Printing) ");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(LedgerTreeWindows, ProductTreeShowsTheListOnScreenAndThePreviewOtherwise) {
    auto& f = co.open<RptStkLdgrTreePrd>();
    co.user.check(f.TvwPrd.Nodes("P12"));
    Period(f);
    int lines = 0;
    dialogs.onModal("LVWStkLdg", [&](Form& w) {
        auto& l = static_cast<LVWStkLdg&>(w);
        lines = l.lvwLedger.ListItems.Count();
        co.user.click(l.cmdClose);
    });
    co.user.click(f.cmdOk);
    EXPECT_EQ(lines, 8);  // three headings, two lines, three totals
    EXPECT_FALSE(f.cmdOk.Enabled());

    // The second window has its own run id, and the selection formula limits the report to it,
    // although the first window's rows are still in the table.
    auto& p = co.open<RptStkLdgTreeSel>();
    co.user.check(p.TvwPrd.Nodes("P15"));
    Period(p);
    co.user.click(p.output.optPrinter);  // "Print Preview"
    co.user.click(p.cmdOk);
    EXPECT_EQ(p.cr.Destination, report::Destination::Window);
    EXPECT_EQ(p.cr.SelectionFormula, "{StkLdgr.SLId} = " + std::to_string(p.lSLID()));
}

// Both lists print their headings above the rows: as text to the company's
// printer, or drawn on the default printer.
TEST_F(LedgerTreeWindows, TheReconciliationListsPrintTheirHeadings) {
    // The company is left with a single printer setting, whose name matches the queue installed in
    // the print system below.
    co.exec(kSet, "DELETE FROM PrintSet");
    co.exec(kSet, "INSERT INTO PrintSet (PrintSetId, NewID, PrintName) VALUES (1, ?, 'EPSON-LX')",
            {Ctx().intNewId});
    std::vector<std::string> sent, drawn;
    // The print code owns the printer and destroys it when done, so the test could not ask it for
    // its texts later. The destructor copies page 1 into the test's vector, which must outlive the
    // printer.
    struct KeptPrinter : print::RecordingPrinter {
        explicit KeptPrinter(std::vector<std::string>& into) : into_(into) {}
        ~KeptPrinter() override { into_ = TextsOfPage(1); }
        std::vector<std::string>& into_;
    };
    print::PrintSystem system;
    system.installedPrinters = [] { return std::vector<std::string>{"EPSON-LX"}; };
    system.defaultPrinterName = [] { return std::string("EPSON-LX"); };
    // The raw file is read at once and kept as queue name, colon and bytes, so one string shows
    // both where the text went and what it was.
    system.sendRaw = [&sent](const std::filesystem::path& file, const std::string& queue) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        sent.push_back(queue + ":" + bytes.str());
    };
    // The drawn path asks for a printer here. Text mode goes through sendRaw instead, so the two
    // vectors tell the paths apart.
    system.openPrinter = [&drawn]() -> std::unique_ptr<print::Printer> {
        return std::make_unique<KeptPrinter>(drawn);
    };
    print::ScopedPrintSystem scoped(system);

    Summary();
    auto& s = Newest<LvwStkMntNew>("LvwStkMntNew");
    EXPECT_TRUE(s.optText.Value());
    co.user.click(s.cmdPrint);
    ASSERT_EQ(sent.size(), 1u);
    // rfind with position 0 matches at the start only, so this is a check of the queue name in
    // front of the bytes.
    EXPECT_EQ(sent[0].rfind("EPSON-LX:", 0), 0u);
    EXPECT_NE(
        sent[0].find("Material Reconsilation Report Process Out of Ravi Traders. 01-Apr-2024 To 30-Apr-2024"),
        std::string::npos);
    EXPECT_NE(sent[0].find("Flat bar"), std::string::npos);

    co.user.pick(s.lvwLedger.ListItems(1));
    co.user.dblClick(s.lvwLedger);
    auto& d = Newest<LvwStkMntNewDet>("LvwStkMntNewDet");
    // This option switches the detail list from raw text to drawing, so its output lands in drawn.
    co.user.click(d.optWindow);
    co.user.click(d.cmdPrint);
    // Finds a text anywhere within a drawn piece of page 1. It holds drawn by reference and so
    // sees what the printer left there on its destruction.
    const auto printed = [&drawn](const std::string& text) {
        for (const auto& t : drawn)
            if (t.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(printed("Material Reconsilation Detail Report Process Out of Ravi Traders."));
    EXPECT_TRUE(printed("Opening - 50.00"));
    EXPECT_TRUE(printed("Consumed - 7.50"));
    EXPECT_TRUE(printed("Consumption Details of Flat bar."));
    EXPECT_TRUE(printed("GI pipe"));
    EXPECT_EQ(sent.size(), 1u);  // nothing more to the text printer
}

}  // namespace
