// The material requirement window walked from its menu, the register of
// batch issues and receipts, and the automatic-issue search and print, which
// no menu reaches.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/ReportControl.h"
#include "production/ProductionForms.h"
#include "production/RptAutoIsue.h"
#include "production/RptIsuRecProdBom.h"
#include "production/RptMtrlRqmt.h"
#include "production/frmSearchAutoIsue.h"
#include "shell/MDIKest.h"
#include "tests/production/InRequirement.h"

using namespace ui;

namespace {

// Reads a printed file in binary mode, so that the comparison sees its line ends and spaces
// exactly as they were written.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Seeds two pending documents for product A, order SO12 with 10 and schedule SchS4 with 5, and a
// two-level bill, A from 2 of B and B from 3 of C. The tests then work the real forms through the
// simulated user. Rows are counted straight from the work tables, because the window shows nothing
// of them itself.
class RequirementWindow : public InRequirementOf<RegisterProductionForms> {
protected:
    RequirementWindow() {
        Order(12);
        co.exec(
            kTrn,
            "INSERT INTO SPOrdSch (SpOrdSchId, SchPref, SchNo, SPOrdId, DocId) VALUES (4, 'S', 4, 12, 1)");
        Offer(1, "2", 12, "SO", 12, "2024-04-10", a, 10);
        Offer(2, "3", 4, "S", 4, "2024-04-15", a, 5);
        Bill(1, a, 1, {{b, 2}});
        Bill(2, b, 1, {{c, 3}});
    }
    // Clicks the menu item, then returns the first loaded form of type W. A reference cannot stand
    // for a missing window, so a menu item that opens nothing throws and fails the test there.
    template <class W>
    W& Open(const char* item) {
        user.menu(*MainWindow().Menu(item));
        for (Form* f : LoadedForms())
            if (auto* w = dynamic_cast<W*>(f)) return *w;
        throw std::logic_error("the window is not open");
    }
    // The link, the period and Show.
    RptMtrlRqmt& Shown() {
        auto& f = Open<RptMtrlRqmt>("mnuMatReq1");
        user.type(f.CboLink, "order to challan");
        user.date(f.DTPFrDt, kv::Date::FromYmd(2024, 4, 1));
        user.date(f.DtpDate, kv::Date::FromYmd(2024, 5, 31));
        user.click(f.CmdShow);
        return f;
    }
    // The option comes first because the name box is not ready before it: the batch register
    // starts with the box hidden, the automatic-issue print with it disabled.
    void ToFile(ReportOutput& output, const std::string& name) {
        user.click(output.optFile);
        user.type(output.txtFileName, name);
    }
    // The table name is joined into the text since SQL cannot bind one as a parameter; the run id
    // is bound.
    long long Rows(const char* table, long run) {
        return db::QueryValue(Ctx().cnWork, std::string("SELECT COUNT(*) FROM ") + table + " WHERE TmpId = ?",
                              {run})
            .ToLong();
    }
};

TEST_F(RequirementWindow, ShowListsThePendingDocumentsAndOkPrintsTheTickedOnesExplosion) {
    auto& f = Open<RptMtrlRqmt>("mnuMatReq1");
    EXPECT_FALSE(f.ChkStock.Enabled());
    EXPECT_EQ(f.ChkStock.Value(), vbUnchecked);
    EXPECT_TRUE(f.OptPrd.Value());
    EXPECT_TRUE(f.OptDet.Value());
    EXPECT_EQ(f.DtpDate.Value(), Ctx().dtYrTo) << "today lies after the year";
    EXPECT_EQ(f.CboLink.ListCount(), 1);
    // Closes the window whose starting values were just checked, so that Shown opens it afresh
    // from the menu.
    user.close(f);

    auto& w = Shown();
    ASSERT_EQ(w.LVWDoc.ListItems.Count(), 2);
    EXPECT_EQ(w.LVWDoc.ListItems(1).Text(), "SO12");
    EXPECT_EQ(w.LVWDoc.ListItems(1).SubItems(1), "10-Apr-2024");
    EXPECT_EQ(w.LVWDoc.ListItems(1).SubItems(2), "ACME");
    EXPECT_EQ(w.LVWDoc.ListItems(2).Text(), "SchS4");
    user.check(w.LVWDoc.ListItems(1));
    user.click(w.OptDet);
    ToFile(w.output, "mr.txt");
    user.click(w.CmdOk);
    // Read while the window is open, because the last check needs the id after the window has
    // gone.
    const long run = w.RunId();
    // Two inputs for SO12 alone, B at 10 x 2 = 20 and C at 20 x 3 = 60. With SchS4 ticked too, its
    // 5 of A would have added rows of its own.
    EXPECT_EQ(Rows("TrnDet2", run), 2);
    EXPECT_EQ(FileText(report::ProgramFolder() / "mr.txt"),
              "                                  Shree Metals\n"
              "\n\n\n\n"
              "Material Requirement Report - Product wise             As on 31-May-2024\n"
              "\n"
              "Product / Document    Date        Party                      Pending   Page    1\n"
              "    Input                            Required Unit          Rate        Stock\n"
              "--------------------------------------------------------------------------------\n"
              "Assembly                                 A1\n"
              "SO12                 10-04-2024 ACME                                 10.000\n"
              "    Bracket                               20.000 Kg            3.00        0.000\n"
              "    Casting                               60.000 Kg            3.00        0.000\n");
    user.close(w);
    // Closing the window removes the rows of its run from all three work tables.
    EXPECT_EQ(Rows("TrnTmp", run) + Rows("TrnDetTmp", run) + Rows("TrnDet2", run), 0);
}

TEST_F(RequirementWindow, TheLinkIsCheckedAndOkBeforeShowPrintsRunZero) {
    auto& f = Open<RptMtrlRqmt>("mnuMatReq1");
    // Enter moves on as Tab does; the check keeps the focus in the box.
    user.focus(f.CboLink);
    // The expected box is announced before the key that raises it, here and in the tests that
    // follow.
    co.expectMsg("Select Link Name.");
    user.keys("\r");
    EXPECT_EQ(f.ActiveControl(), &f.CboLink);
    user.keys("Invoice link");
    co.expectMsg("Link Name not found.");
    user.keys("\r");
    EXPECT_EQ(f.ActiveControl(), &f.CboLink);
    // Empties the box first, as the keys typed next would otherwise join the refused name.
    f.CboLink.SetText("");
    user.keys("Order to challan\r");
    ToFile(f.output, "none.txt");
    // Show was never clicked, so there is no run: Ok explodes nothing and prints with run id 0
    // instead of refusing.
    user.click(f.CmdOk);
    EXPECT_EQ(f.RunId(), 0);
    EXPECT_EQ(db::QueryValue(Ctx().cnWork, "SELECT COUNT(*) FROM TrnDet2").ToLong(), 0);
    EXPECT_EQ(f.Cr.SelectionFormula, "{TrnTmp.TmpId} = 0");
}

TEST_F(RequirementWindow, ABillLeadingBackToItsOutputStopsOkWithABox) {
    // Closes the loop A > B > C > A. No starting date is given here, so the bill is in force and
    // the explosion meets it.
    Bill(3, c, 1, {{a, 1}});
    auto& f = Shown();
    user.check(f.LVWDoc.ListItems(1));
    ToFile(f.output, "cycle.txt");
    co.expectMsg("The bill of material of Assembly leads back to it; the requirement cannot be worked out.");
    user.click(f.CmdOk);
    // The failure comes before any printing: neither a report file nor input rows are left behind.
    EXPECT_FALSE(std::filesystem::exists(report::ProgramFolder() / "cycle.txt"));
    EXPECT_EQ(Rows("TrnDet2", f.RunId()), 0);
}

TEST_F(RequirementWindow, SelectAllWithTheStockGivesBothSubreportsTheStockAndTheAllHeading) {
    auto& f = Shown();
    // Ticking this box ticks the listed documents, and also enables the stock box and sets it.
    user.tick(f.ChkSelAll);
    EXPECT_TRUE(f.ChkStock.Enabled());
    EXPECT_EQ(f.ChkStock.Value(), vbChecked);
    EXPECT_TRUE(f.LVWDoc.ListItems(2).Checked());
    user.click(f.OptGenSum);
    ToFile(f.output, "all.txt");
    user.click(f.CmdOk);
    // Both subreports must receive the flag, or one part of the page would print without the
    // stock.
    for (const char* sub : {"SubRpt1", "SubRpt2"}) EXPECT_EQ(f.Cr.Subreport(sub).Formulas.at(0), "Stock = 1");
    EXPECT_EQ(f.Cr.Formulas.at(8), "RptHdng= 'Material requirement report for all selected documents' ");
    user.tick(f.ChkSelAll, false);
    EXPECT_FALSE(f.ChkStock.Enabled());
    user.check(f.LVWDoc.ListItems(1));
    user.click(f.CmdOk);
    // The heading names one document, which shows that clearing the select-all box had unticked
    // SchS4 as well.
    EXPECT_EQ(f.Cr.Formulas.at(8), "RptHdng= 'Material requirement report for Doc. No. SO12 Party: ACME'");
    EXPECT_EQ(f.Cr.Subreport("SubRpt2").Formulas.at(0), "Stock = 0");
}

// Both menu items share one window, which takes its kind from the item clicked and keeps it until
// the other is used.
TEST_F(RequirementWindow, TheBatchRegisterPrintsTheKindOfItsMenuItem) {
    auto& f = Open<RptIsuRecProdBom>("mnuRctPrdnBOM2");
    EXPECT_EQ(f.Caption(), "Report View ");
    EXPECT_FALSE(f.output.txtFileName.Visible());
    // A sales search between the menu and Ok.
    Ctx().intCurDocId = 165;
    user.date(f.DTPFrDt, kv::Date::FromYmd(2024, 4, 1));
    user.date(f.DTPToDt, kv::Date::FromYmd(2025, 3, 31));
    // A name with a folder in it is no name.
    ToFile(f.output, "../Issues");
    co.expectMsg("Please enter correct file name.");
    user.click(f.cmdOk);
    EXPECT_EQ(f.ActiveControl(), &f.output.txtFileName);
    f.output.txtFileName.SetText("");
    // Typed without choosing a box: this relies on the refusal having put the focus back in the
    // file name. The extension .Txt is added to the bare name.
    user.keys("Issues");
    const std::string file = (report::ProgramFolder() / "Issues.Txt").string();
    co.expectMsg("Report Transferd in ' " + file + " ' File Successfully.");
    user.click(f.cmdOk);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(f.Cr.Formulas.at(5),
              "RptHead='Recive From Production (Bom) Report 01-Apr-2024 To 31-Mar-2025'");
    // The issue item brings the one window forward with its own kind.
    EXPECT_EQ(&Open<RptIsuRecProdBom>("mnuIsuPrdnBOM2"), &f);
    // The window was opened for receipts; the issue item changes its kind without loading a second
    // one.
    EXPECT_EQ(f.Kind(), 181);

    user.date(f.DTPFrDt, kv::Date::FromYmd(2024, 6, 1));
    user.date(f.DTPToDt, kv::Date::FromYmd(2024, 5, 1));
    co.expectMsg("From Date Should not be Greater than To Date");
    user.click(f.cmdOk);
    // One day past 31 March 2025, the last date accepted above, so just the year check can refuse
    // it. The focus then goes to the date at fault.
    user.date(f.DTPToDt, kv::Date::FromYmd(2025, 4, 1));
    co.expectMsg("Out of financial year.");
    user.click(f.cmdOk);
    EXPECT_EQ(f.ActiveControl(), &f.DTPToDt);
}

TEST_F(RequirementWindow, TheAutoIssueSearchAndPrint) {
    auto& search = ui::Get<frmSearchAutoIsue>("frmSearchAutoIsue");
    // The handler is set before the form is shown, because a modal show returns only when the
    // window has closed; every step inside it must happen from here.
    co.dialogs.onModal("frmSearchAutoIsue", [this](Form& w) {
        auto& p = dynamic_cast<frmSearchAutoIsue&>(w);
        EXPECT_FALSE(p.cmdDoc(0).Enabled());
        EXPECT_FALSE(p.lvwDoc.Enabled());
        user.click(p.cmdDoc(1));
    });
    co.expectMsg("There is no Auto Issue Entry.");
    user.show(search, vbModal);
    EXPECT_EQ(Ctx().lngSelId, 0);

    // Key 8 belongs to another company and must not be listed. Of the other two, key 7 is inserted
    // later and has the later date and number, so finding it first shows that the list goes by
    // key.
    co.exec(kMst,
            "INSERT INTO AutoIsue1 (AI1Id, NewId, DocPref, DocNo, DocDate, IsuPrdId) VALUES (9, 1, 'AI', 2, "
            "'2024-04-02', ?), (7, 1, 'AI', 3, '2024-05-02', ?), (8, 2, 'AI', 1, '2024-04-01', ?)",
            {a, b, a});
    auto& again = ui::Get<frmSearchAutoIsue>("frmSearchAutoIsue");
    co.dialogs.onModal("frmSearchAutoIsue", [this](Form& w) {
        auto& p = dynamic_cast<frmSearchAutoIsue&>(w);
        ASSERT_EQ(p.lvwDoc.ListItems.Count(), 2) << "the open company's only";
        EXPECT_EQ(p.lvwDoc.ListItems(1).Text(), "AI  3");
        EXPECT_EQ(p.lvwDoc.ListItems(1).SubItems(5), "Bracket");
        user.click(p.cmdDoc(0));
    });
    user.show(again, vbModal);
    EXPECT_EQ(Ctx().lngSelId, 7) << "the lowest key, untouched";

    // The print takes its entry from this shared value, not from the search's selection, so it
    // must be set before the window is shown.
    Ctx().lngCurSpId = 7;
    auto& print = ui::Get<RptAutoIsue>("RptAutoIsue");
    user.show(print);
    EXPECT_FALSE(print.output.txtFileName.Enabled());
    ToFile(print.output, "auto.txt");
    user.click(print.cmdOk);
    EXPECT_EQ(print.Cr.SelectionFormula, "{AutoIsue1.AI1Id} = 7 and {AutoIsue1.AI1Id} = {AutoIsue2.AI1Id}");
    EXPECT_TRUE(std::filesystem::exists(report::ProgramFolder() / "auto.txt"));
}

}  // namespace
