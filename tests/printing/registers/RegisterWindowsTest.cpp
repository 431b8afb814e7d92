// The register windows walked from the main window's menu as a clerk uses
// them: the kind each keeps, the file it writes, its checks and pick lists.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest-spi.h>

#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "printing/registers/RegisterWindows.h"
#include "printing/registers/RegistersForms.h"
#include "printing/registers/RptRegRpts.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// Walks the register report windows from a menu choice to the finished report and checks captions,
// selection formulas, messages, focus and output. The fixture enters a few receipts and bills, and
// a preview hook collects shown reports as text in shown, while reports sent to a file are read
// back from disk with TextOf. Menu opens a window and returns it by its type; the window keeps the
// document kind it was opened with even when the context moves on. Expected boxes are queued
// before the step that raises them, and two walks compare whole pages with golden files.
std::string TextOf(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are, so comparisons are byte for byte. A file that
    // cannot be opened gives an empty text, so a missing golden file shows up as a difference from
    // the page.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page against its golden text; a page that differs is written beside
// the test program as <name>.actual.txt to be read before it is taken.
void ExpectGolden(const std::string& page, const std::string& name) {
    const auto golden =
        std::filesystem::path(KV_SOURCE_DIR) / "tests" / "printing" / "registers" / "golden" / name;
    // EXPECT and not ASSERT, so that a differing page still reaches the line that writes it out.
    EXPECT_EQ(page, TextOf(golden)) << name;
    if (page != TextOf(golden)) std::ofstream(name + ".actual.txt", std::ios::binary) << page;
}

class RegisterWindows : public testing_support::InArea<RegisterRegistersForms> {
protected:
    RegisterWindows() {
        // Accounts and products come first because the documents below store their keys.
        ram = co.addAccount("Ram's Traders");
        kiran = co.addAccount("Kiran Mills");
        rod = co.addProduct("BRASS ROD");
        sheet = co.addProduct("MS Sheet");
        // Receipts G/1 (a rejected line) and G/2 of April, a sales bill for
        // Ram's Traders as its customer too, and a purchase invoice.
        Doc(1, 125, "G/", 1, "2024-04-05", kiran, {{rod, 10, 0}, {sheet, 8, 3}});
        Doc(2, 125, "G/", 2, "2024-04-20", ram, {{sheet, 5, 0}});
        Doc(3, 165, "S/", 1, "2024-05-02", ram, {{rod, 4, 0}});
        // The summary filters by CustId and not by Act1Id, so the bill needs both to be found for
        // this party.
        co.exec(kTrn, "UPDATE SP SET CustId = ? WHERE SPId = 3", {ram});
        Doc(4, 170, "P/", 1, "2024-05-03", kiran, {{rod, 6, 0}});
        // The document is turned into text at once, so shown holds finished pages in the order
        // they appeared.
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions&) {
            shown.push_back(report::ToText(d));
        });
    }
    // The hook captures this fixture and is removed before the fixture goes.
    ~RegisterWindows() override { report::SetPreviewWindow({}); }

    struct Line {
        long prdId;
        // The rejected quantity is stored in Qty2, beside the full quantity in Qty.
        double qty, rejected;
    };
    // Writes a document head and its lines straight to the tables, with kind going into DocId. The
    // tests use 125 for receipts, 165 for sales, 170 for purchases and 179 for issues to
    // production.
    void Doc(long spId, int kind, const std::string& prefix, long no, const std::string& date, long party,
             std::initializer_list<Line> lines) {
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id) VALUES (?, ?, ?, "
            "?, ?, ?, ?, ?)",
            {spId, prefix, no, Ctx().intNewId, Ctx().intOldId, kind, date, party});
        int sr = 0;
        // Line keys are spId * 10 plus the position: document 1 gets 10 and 11, document 2 starts
        // at 20. An eleventh line would run into the next document's keys. The increment after the
        // comma runs once the insert is done, so SrNo counts from 1.
        for (const Line& l : lines)
            co.exec(kTrn,
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty2, Rate) VALUES (?, ?, ?, ?, ?, "
                    "?, 10)",
                    {spId * 10 + sr, spId, sr + 1, l.prdId, l.qty, l.rejected}),
                ++sr;
    }
    // The last copy of the registration reports a menu choice opened.
    static RptRegRpts& LastRegistration() {
        // Several copies of this window can be open, so the forms are searched by type and the
        // last match is kept.
        RptRegRpts* last = nullptr;
        for (Form* f : LoadedForms())
            if (auto* r = dynamic_cast<RptRegRpts*>(f)) last = r;
        // Throwing ends the test with a clear reason before a null pointer is used.
        if (!last) throw std::logic_error("no registration report is open");
        return *last;
    }
    template <class W>
    W& Menu(const char* item, const char* form) {
        // The menu choice opens or retargets the window, and GetForm then finds it by name. If the
        // form is not a W, the reference cast throws and the test fails here.
        user.menu(*MainWindow().Menu(item));
        return dynamic_cast<W&>(GetForm(form));
    }
    // Places a month inside the financial year: April to December fall in 2024, January to March
    // in 2025. A date outside the year therefore needs FromYmd itself.
    static kv::Date Day(int month, int day) { return kv::Date::FromYmd(month > 3 ? 2024 : 2025, month, day); }
    // Sets the full financial year, so the date checks pass and the fixture's documents all fall
    // inside the range.
    void Year(RegisterWindow& f) {
        f.DTPFrDt.SetValue(Ctx().dtYrFr);
        f.DTPToDt.SetValue(Ctx().dtYrTo);
    }
    // Stores the entry form the company chose for sales. Without such a row a sales menu shows the
    // "not defined" box and its window gets kind 0.
    void ChosenForm(const std::string& form) {
        co.exec(kSet,
                "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, 1, ?, "
                "'mnuSal1', ?)",
                {Ctx().intOldId, form});
    }
    long ram = 0, kiran = 0, rod = 0, sheet = 0;
    std::vector<std::string> shown;
};

TEST_F(RegisterWindows, EachKeepsTheKindItsMenuGaveIt) {
    auto& f = Menu<RptWIPDatewise>("mnuGRN1DtWise3", "RptWIPDatewise");
    EXPECT_EQ(f.Caption(), "GRN - Non Retunable report - Date wise.");
    EXPECT_EQ(f.Kind(), 125);
    EXPECT_FALSE(f.cboParty.Visible());
    EXPECT_EQ(f.DTPFrDt.CustomFormat(), "dd-MM-yyyy");
    // A sales menu without a chosen entry form, then a print button, move intCurDocId on.
    co.expectMsgContaining("You have not defined which entry form you want to work on.");
    auto& party = Menu<RptWIPPrtyWse>("mnuSRPrty2", "RptWIPPrtyWse");
    EXPECT_EQ(party.Kind(), 0);
    // The context now says 170 while the first window was opened for 125; its report must still
    // list receipts.
    Ctx().intCurDocId = 170;
    Year(f);
    user.click(f.cmdOk);
    ASSERT_EQ(shown.size(), 1u);
    // The space after the number keeps 125 from matching the start of a longer one.
    EXPECT_NE(f.Cr.SelectionFormula.find("{SP.DocId} = 125 "), std::string::npos);
    EXPECT_NE(shown[0].find("Date Wise GRN - Non-Returnable Report - from 01/04/2024 to 31/03/2025"),
              std::string::npos);
    EXPECT_NE(shown[0].find("G/ 2"), std::string::npos);
    // The purchase invoice of 3 May lies inside the dates, so its absence is due to the kind
    // alone.
    EXPECT_EQ(shown[0].find("P/ 1"), std::string::npos);

    // Kind 0 names no layout: the failure box, nothing shown.
    co.expectMsgContaining("Kestravon.Report");
    user.click(party.cmdOk);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
    EXPECT_EQ(shown.size(), 1u);

    // The date-wise menu of another kind retargets the open window.
    Menu<RptWIPDatewise>("mnuDT2", "RptWIPDatewise");
    // The reference taken at the start still serves, because the menu reuses the open window
    // instead of making a second one.
    EXPECT_EQ(f.Kind(), 170);
    EXPECT_EQ(f.Caption(), "Purchase Report - General");
    user.click(f.cmdOk);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("P/ 1"), std::string::npos);

    // A sales menu hands the kind of the entry form the company chose.
    ChosenForm("frmSales165");
    Menu<RptWIPDatewise>("mnuSRDt2", "RptWIPDatewise");
    EXPECT_EQ(f.Kind(), 165);
}

TEST_F(RegisterWindows, IssuesToProductionNarrowToTheirParty) {
    // Keys 6 and 7 are free, as the fixture uses 1 to 4. The two issues differ in party and in
    // day, so either filter can be checked.
    Doc(6, 179, "I/", 1, "2024-06-01", kiran, {{rod, 2, 0}});
    Doc(7, 179, "I/", 2, "2024-06-02", ram, {{sheet, 1, 0}});
    auto& f = Menu<RptWIPDatewise>("mnuIPGEN3", "RptWIPDatewise");
    ASSERT_TRUE(f.cboParty.Visible());
    EXPECT_EQ(f.cboParty.List(0), "");
    EXPECT_EQ(f.cboParty.ItemData(0), 0);
    // A date before the year is moved to its start as the picker is left.
    co.expectMsg("Date is ealier than the selected financial year. 01-04-2024 will be assigned.");
    user.date(f.DTPFrDt, kv::Date::FromYmd(2024, 3, 31));
    // Moving the focus away is what starts the date check, so the box had to be queued before
    // this.
    user.focus(f.DTPToDt);
    EXPECT_EQ(f.DTPFrDt.Value(), Ctx().dtYrFr);
    f.DTPToDt.SetValue(Day(6, 1));
    user.choose(f.cboParty, "Kiran Mills");
    user.click(f.cmdOk);
    // The text from the last " and " on is the final condition of the formula, here the party.
    EXPECT_EQ(f.Cr.SelectionFormula.substr(f.Cr.SelectionFormula.rfind(" and ")),
              " and {SP.Act1Id} = " + std::to_string(kiran));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("to 01/06/2024 for the party Kiran Mills"), std::string::npos);
    EXPECT_NE(shown[0].find("I/ 1"), std::string::npos);
    // The blank entry asks for no party; From equal to To lists that day.
    user.choose(f.cboParty, 0);
    // On 2 June there is just I/ 2, so a one-day range must include its own day and leave out I/ 1
    // of the day before.
    f.DTPFrDt.SetValue(Day(6, 2));
    f.DTPToDt.SetValue(Day(6, 2));
    user.click(f.cmdOk);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].find("for the party"), std::string::npos);
    EXPECT_NE(shown[1].find("I/ 2"), std::string::npos);
    EXPECT_EQ(shown[1].find("I/ 1"), std::string::npos);
}

TEST_F(RegisterWindows, AFileIsABareNameOfNoFileOfTheProgram) {
    auto& f = Menu<RptWIPDatewise>("mnuGRN1DtWise3", "RptWIPDatewise");
    Year(f);
    // Both files are kept as text beforehand, to show later that no refused name wrote over them.
    const auto before = TextOf(co.path(kMst));
    const auto layout = TextOf(report::ReportFolder() / "rptGRNReport.rpt");
    user.click(f.output.optFile);
    // An empty name, a name with a database ending, a step up out of the folder, a layout's own
    // name and a name with a folder in it are all refused with the same box, and the focus returns
    // to the name.
    for (const char* name : {"", "M1.sdb", "..\\x", "rptGRNReport.rpt", "sub/reg.txt"}) {
        f.output.txtFileName.SetText(name);
        co.expectMsg("Please enter correct file name.");
        user.click(f.cmdOk);
        EXPECT_TRUE(f.output.txtFileName.HasFocus()) << name;
    }
    EXPECT_EQ(TextOf(co.path(kMst)), before);
    EXPECT_EQ(TextOf(report::ReportFolder() / "rptGRNReport.rpt"), layout);
    // The layout's name must not appear as a new file in the company's folder either.
    EXPECT_FALSE(std::filesystem::exists(co.path("rptGRNReport.rpt")));
    f.output.txtFileName.SetText("reg.txt");
    user.click(f.cmdOk);
    EXPECT_NE(TextOf(co.path("reg.txt")).find("G/ 1"), std::string::npos);
    // A report sent to a file does not also open the preview.
    EXPECT_TRUE(shown.empty());
}

TEST_F(RegisterWindows, TheSummaryWantsTheCustomerItTicked) {
    auto& f = Menu<RptWIPSummary>("mnuSalLab2", "RptWIPSummary");
    Year(f);
    EXPECT_FALSE(f.CmbAct.Enabled());
    // Ticking the box enables the customer list and at the same time makes a choice there
    // compulsory, as the refused Ok shows.
    user.tick(f.chkAct);
    EXPECT_TRUE(f.CmbAct.Enabled());
    co.expectMsg("Please Select the Party.");
    user.click(f.cmdOk);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
    EXPECT_EQ(ActiveControl(), &f.CmbAct);
    EXPECT_TRUE(shown.empty());
    user.choose(f.CmbAct, "Ram's Traders");
    // With this box ticked the report asks for kind 228, although the layout's name still carries
    // 165.
    user.tick(f.chkOrder);
    user.click(f.cmdOk);
    EXPECT_EQ(f.Cr.ReportFileName, "rptSummarySal165No.rpt");
    EXPECT_NE(f.Cr.SelectionFormula.find("{SP.DocId} = 228 "), std::string::npos);
    EXPECT_EQ(f.Cr.SelectionFormula.substr(f.Cr.SelectionFormula.rfind(" and ")),
              " and {SP.CustId} = " + std::to_string(ram));
    // The title stands at key 7 of the formulas, and its two leading spaces are part of the
    // expected text.
    EXPECT_EQ(f.Cr.Formulas.at(7), "RptTitle = '  Summary Report - from 01/04/2024 to 31/03/2025'");
    // The fixture holds no document of kind 228, so a report is shown even when no document
    // matches.
    EXPECT_EQ(shown.size(), 1u);
    user.tick(f.chkAct, false);
    EXPECT_FALSE(f.CmbAct.Enabled());
}

TEST_F(RegisterWindows, PickListsTurnNamesIntoKeys) {
    auto& p = Menu<RptWIPPrdWse>("mnuGRN1PrdWise3", "RptWIPPrdWse");
    Year(p);
    EXPECT_EQ(p.DTPFrDt.CustomFormat(), "dd/MM/yyyy");
    EXPECT_FALSE(p.output.optFile.Visible());
    EXPECT_FALSE(p.CmbSelected.Enabled());
    user.click(p.OptSelected);
    co.expectMsg("Please Select the product.");
    user.click(p.cmdOk);
    EXPECT_EQ(ActiveControl(), &p.CmbSelected);
    // No product has this name. The box finds that out when it is left, not while the name is
    // typed.
    user.type(p.CmbSelected, "Copper");
    co.expectMsg("Product Name doesn't found");
    // Clicking Close would take the focus from the box, whose check shows the message and holds
    // the focus, so the click does not get through. The helper reports that as a test failure, and
    // this macro expects exactly that failure.
    EXPECT_NONFATAL_FAILURE(user.click(p.cmdClose), "could not click cmdClose");
    EXPECT_EQ(ActiveControl(), &p.CmbSelected);
    p.CmbSelected.SetText("");
    // The apostrophe is dropped while typing. The name is then matched without regard to case or
    // the leading space, so " ms sheet" finds "MS Sheet".
    user.type(p.CmbSelected, " ms' sheet");
    EXPECT_EQ(p.CmbSelected.Text(), " ms sheet");
    user.focus(p.cmdOk);
    // The key is looked up on leaving the box and kept in its Tag.
    EXPECT_EQ(p.CmbSelected.Tag(), std::to_string(sheet));
    user.click(p.cmdOk);
    ASSERT_EQ(shown.size(), 1u);
    // The receipts in the period hold both products, so the rod is missing because of the product
    // filter.
    EXPECT_EQ(shown[0].find("BRASS ROD"), std::string::npos);
    // "All" keeps the name and its key but reports every product.
    user.click(p.OptAll);
    EXPECT_EQ(p.CmbSelected.Tag(), std::to_string(sheet));
    user.click(p.cmdOk);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("BRASS ROD"), std::string::npos);

    // The two-filter window: its product list starts enabled on "All", and
    // "All" forgets the party chosen.
    auto& two = Menu<RptWIPPrtyPrdWse>("mnuPrtPrd3", "RptWIPPrtyPrdWse");
    EXPECT_TRUE(two.CmbSelected.Enabled());
    EXPECT_FALSE(two.CmbSelPrty.Enabled());
    user.click(two.OptSelPrty);
    user.type(two.CmbSelPrty, "kiran mills");
    // Leaving the list looks up the typed party, again without regard to case, and puts its key in
    // the Tag.
    user.focus(two.cmdOk);
    EXPECT_EQ(two.CmbSelPrty.Tag(), std::to_string(kiran));
    user.click(two.OptAllPrty);
    EXPECT_EQ(two.CmbSelPrty.Text(), "");
    EXPECT_EQ(two.CmbSelPrty.Tag(), "");
    co.expectMsg("Date is out of financial year");
    // The date is set without visiting the picker, so the check falls to Ok, which refuses the
    // date and moves the focus to it.
    two.DTPFrDt.SetValue(kv::Date::FromYmd(2024, 3, 31));
    user.click(two.cmdOk);
    EXPECT_EQ(ActiveControl(), &two.DTPFrDt);
}

TEST_F(RegisterWindows, TheRejectionSummaryIsRenamedWhereItStands) {
    auto& s = Menu<RptRejSummary>("mnuGRNRetSum3", "RptRejSummary");
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(s.Caption(), "GRN non returnable rejection Summary");
    EXPECT_EQ(s.Kind(), 125);
    auto& g = Menu<RptRejDatewise>("mnuGRNRetGen3", "RptRejDatewise");
    EXPECT_EQ(ActiveForm(), &g);
    s.SetCaption("elsewhere");
    Menu<RptRejSummary>("mnuGRNRetSum3", "RptRejSummary");
    EXPECT_EQ(s.Caption(), "GRN non returnable rejection Summary");
    // The summary was already open, so its menu sets the caption again but does not bring it in
    // front of the date-wise window.
    EXPECT_EQ(ActiveForm(), &g);
    // Another kind in the context reaches the kept kind's report, and the
    // fully accepted receipt is absent.
    Ctx().intCurDocId = 165;
    Year(g);
    user.click(g.cmdOk);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Date Wise Rejection Report - from 01/04/2024 to 31/03/2025"), std::string::npos);
    EXPECT_NE(shown[0].find("G/ 1"), std::string::npos);
    EXPECT_EQ(shown[0].find("G/ 2"), std::string::npos);
    // The rod is on receipt G/ 1 too, but with nothing rejected; the report works line by line and
    // lists just the sheet with its 3 rejected.
    EXPECT_EQ(shown[0].find("BRASS ROD"), std::string::npos);
}

TEST_F(RegisterWindows, EverySalesRegisterChoiceIsAWindowOfItsOwn) {
    user.menu(*MainWindow().Menu("mnuSalReg2"));
    user.menu(*MainWindow().Menu("mnuSalReg2"));
    std::vector<RptRegRpts*> open;
    for (Form* f : LoadedForms())
        if (auto* r = dynamic_cast<RptRegRpts*>(f)) open.push_back(r);
    // Two choices give two windows; the check also guards the use of open[0] below.
    ASSERT_EQ(open.size(), 2u);
    RptRegRpts& r = *open[0];
    EXPECT_EQ(r.Caption(), "Sales register");
    EXPECT_EQ(r.intDecide, 1);
    // The menu leaves the sales kind in the context.
    EXPECT_EQ(Ctx().intCurDocId, 165);
    EXPECT_FALSE(r.cmbParty.Enabled());
    user.click(r.OptSel);
    co.expectMsg("Please Select the Party.");
    // "Selected" without a party is refused before any layout is looked for, and the focus goes to
    // the list.
    user.click(r.cmdOk);
    EXPECT_EQ(ActiveControl(), &r.cmbParty);
    EXPECT_TRUE(shown.empty());

    // A missing layout names its path.
    std::filesystem::remove(report::ReportFolder() / "RptSalReg.rpt");
    // A party is chosen so that Ok passes the party check and gets as far as the missing layout.
    user.choose(r.cmbParty, "Ram's Traders");
    co.expectMsg("Following file is missing.\n\n" + (report::ReportFolder() / "RptSalReg.rpt").string());
    user.click(r.cmdOk);
    EXPECT_TRUE(shown.empty());
}

// The walks a clerk makes, keys and all, against their golden pages.
TEST_F(RegisterWindows, TheReceiptRegisterWalkWritesItsFile) {
    // Both databases are kept as text, to show that printing a register changes nothing in them.
    const auto mst = TextOf(co.path(kMst)), trn = TextOf(co.path(kTrn));
    auto& f = Menu<RptWIPDatewise>("mnuGRN1DtWise3", "RptWIPDatewise");
    user.focus(f.DTPFrDt);
    user.date(f.DTPFrDt, Day(4, 1));
    // Return moves on from one date to the next, as Tab would.
    user.press(vbKeyReturn);
    EXPECT_EQ(ActiveControl(), &f.DTPToDt);
    user.date(f.DTPToDt, Day(4, 30));
    user.press(vbKeyReturn);
    user.click(f.output.optFile);
    user.type(f.output.txtFileName, "grn.txt");
    user.click(f.cmdOk);
    // The period is April, so both receipts belong on the page.
    ExpectGolden(TextOf(co.path("grn.txt")), "grn-date-wise.txt");
    EXPECT_EQ(TextOf(co.path(kMst)), mst);
    EXPECT_EQ(TextOf(co.path(kTrn)), trn);

    auto& g = Menu<RptRejDatewise>("mnuGRNRetGen3", "RptRejDatewise");
    user.focus(g.DTPFrDt);
    user.date(g.DTPFrDt, Day(4, 1));
    // The same keys work in the rejection window, which has its own dates and output choice.
    user.press(vbKeyReturn);
    user.date(g.DTPToDt, Day(4, 30));
    user.press(vbKeyReturn);
    user.click(g.output.optFile);
    user.type(g.output.txtFileName, "rej.txt");
    user.click(g.cmdOk);
    ExpectGolden(TextOf(co.path("rej.txt")), "grn-rejection.txt");
    // The transactions are compared once more, since the rejection report reads the same
    // documents.
    EXPECT_EQ(TextOf(co.path(kTrn)), trn);
}

TEST_F(RegisterWindows, TheSalesRegisterWalkShowsOneParty) {
    // The bill's duty, VAT, other charges and round-off; Kiran Mills' bill is not Ram's.
    co.exec(kTrn,
            "UPDATE SP SET DiscVal = 2, STaxVal = 1.52, AddOthVal = 2, PackChrgVal = 1, RoundUp = 0.48 "
            "WHERE SPId = 3");
    // The bill has one line of 4 at rate 10, so the goods come to 40 before duty and the other
    // amounts.
    co.exec(kTrn, "UPDATE SPDet SET EDVal = 4, ECessVal = 0.08 WHERE SPId = 3");
    // This bill has the same kind and lies in the same period, so nothing but the party filter can
    // keep it off the page.
    Doc(5, 165, "S/", 2, "2024-05-04", kiran, {{sheet, 1, 0}});
    user.menu(*MainWindow().Menu("mnuSalReg2"));
    // Each menu choice opens a new copy, so the walk continues in the last one.
    auto& r = LastRegistration();
    // The end of the year is set here, while From keeps the date the window opened with.
    r.DTPToDt.SetValue(Ctx().dtYrTo);
    user.click(r.OptSel);
    user.choose(r.cmbParty, "Ram's Traders");
    // Output to the screen goes through the preview hook, which is why the page is found in shown
    // and not in a file.
    user.click(r.output.optScreen);
    user.click(r.cmdOk);
    ASSERT_EQ(shown.size(), 1u);
    ExpectGolden(shown[0], "sales-register.txt");
}

}  // namespace
