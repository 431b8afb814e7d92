// The stock-document print dialog: its controls and options, the text layout
// chosen by the format code, the report layout's checks and hand-over, and
// the delivered list of print formats.
#include <gtest/gtest.h>

#include <set>

#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "printing/dialogs/RptWIPBill.h"
#include "printing/dialogs/StockDocReport.h"
#include "shell/PrintLookups.h"
#include "shell/WorkingContext.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;

namespace {

// Document kind of a dispatch for processing. The delivered-list test writes the same kind as a
// literal 130 in its SQL, so the two must change together.
constexpr int kDcProcess = 130;

// Looks the dialog up by name among the loaded forms, so a test can ask after a close without
// touching a reference to a form that may be gone.
bool DialogOpen() {
    for (const ui::Form* f : ui::LoadedForms())
        if (f->Name() == "RptWIPBill") return true;
    return false;
}

// Gives each test one stored document of kind 130 with a single line, put in hand before a dialog
// is opened, so every print in the fixture has the same data behind it.
class StockDocDialog : public PrintingCompany {
protected:
    // Unit, party and product come first because their keys go into the document, and the
    // document's own key goes to InHand.
    StockDocDialog() {
        const long nos = co.addUnit("NOS");
        const long party = Party("Ramesh Job Works", "Plot 7", "MIDC", "Pune");
        const long rod = Product("Brass Rod", "BR");
        Margins(kDcProcess, 0, 0);
        key = Document(kDcProcess, party, {{rod, 5, 10, nos, 0, 0, ""}});
        InHand(kDcProcess, key);
    }
    RptWIPBill& Open() { return co.open<RptWIPBill>(); }
    // Leaves printer and text mode selected in the dialog, so a later click on cmdOk alone prints
    // the same way. The format code test relies on this when it changes the code between clicks.
    void TextPrint(RptWIPBill& d) {
        user.click(d.output.optPrinter);
        user.click(d.optTextMode);
        user.click(d.cmdOk);
    }
    long key = 0;
};

TEST_F(StockDocDialog, OpensOnTheScreenInTextModeAndTheOptionsEnableTheirControls) {
    RptWIPBill& d = Open();
    EXPECT_EQ(d.Caption(), "Report View");
    EXPECT_EQ(d.Left(), 2500);
    EXPECT_EQ(d.Top(), 2500);
    EXPECT_TRUE(d.output.optScreen.Value());
    EXPECT_TRUE(d.optTextMode.Value());
    struct Case {
        ui::OptionButton* option;
        bool fileName, printMode;
    };
    // The screen option comes back as the last case to show that choosing it after the file option
    // disables the file name again, not just that it starts disabled.
    for (const Case& c : {Case{&d.output.optScreen, false, false},
                          {&d.output.optPrinter, false, true},
                          {&d.output.optFile, true, false},
                          {&d.output.optScreen, false, false}}) {
        user.click(*c.option);
        EXPECT_EQ(d.output.txtFileName.Enabled(), c.fileName) << c.option->Caption();
        EXPECT_EQ(d.frPrMode.Enabled(), c.printMode) << c.option->Caption();
        EXPECT_EQ(d.optWinMode.Enabled(), c.printMode) << c.option->Caption();
    }
    // Close goes without checking anything; so does Esc.
    user.click(d.cmdClose);
    EXPECT_FALSE(DialogOpen());
    RptWIPBill& again = Open();
    user.click(again.output.optFile);
    user.press(ui::vbKeyEscape);
    EXPECT_FALSE(DialogOpen());
}

TEST_F(StockDocDialog, TheFormatCodeChoosesTheTextLayout) {
    RptWIPBill& d = Open();
    // "58xyz" is the job-work challan.
    TextFormat(kDcProcess, "58xyz");
    TextPrint(d);
    ASSERT_EQ(jobs.size(), 1u);
    // The second member of a job holds what was sent to the printer, compared byte for byte with
    // the text file left in the company's folder.
    EXPECT_EQ(jobs[0].second, ReadBytes(co.path("WIPChallan.txt")));
    // A name that starts with a letter has no code.
    TextFormat(kDcProcess, "A58");
    co.expectMsg("Please define the Printing format.");
    user.click(d.cmdOk);
    EXPECT_EQ(dialogs.lastBox().Title, "Information Message");
    // 59 is no layout of these documents: nothing, silently.
    TextFormat(kDcProcess, "59");
    user.click(d.cmdOk);
    // Still the one job from the first print: neither the missing code nor 59 may add to it.
    EXPECT_EQ(jobs.size(), 1u);
    // 62 prints the dispatch for processing and leaves the report control alone.
    TextFormat(kDcProcess, "62");
    user.click(d.cmdOk);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].second, ReadBytes(co.path("WIPGDNFP.txt")));
    // An empty file name and no pages show that the text path never went through the report
    // control.
    EXPECT_TRUE(d.Cr.ReportFileName.empty());
    EXPECT_TRUE(d.Cr.LastDocument().pages.empty());
    EXPECT_TRUE(DialogOpen());  // open for another print
}

TEST_F(StockDocDialog, TheReportLayoutIsCheckedBeforeItRuns) {
    RptWIPBill& d = Open();
    // A layout removed from the program folder.
    ReportFormat(kDcProcess, "RptGone.rpt", "Challan");
    // One click brings two boxes, expected in this order: first the missing file by name, then the
    // request to set one.
    co.expectMsg("The file RptGone.rpt does not exists");
    co.expectMsg("Please set Report File");
    user.click(d.cmdOk);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");

    // A file needs a name in the program folder, and none of its databases.
    user.click(d.output.optFile);
    // The format still names RptGone.rpt here, yet only the file name box is expected, so the name
    // is checked before the layout. "M1.sdb" would overwrite a database and "../away.txt" would
    // leave the folder.
    for (const char* name : {"", "M1.sdb", "../away.txt"}) {
        d.output.txtFileName.SetText(name);
        co.expectMsg("Please enter correct file name.");
        user.click(d.cmdOk);
        // Titles are compared exactly, and this one has a small m where the layout check above has
        // a capital.
        EXPECT_EQ(dialogs.lastBox().Title, "Validation message") << name;
        EXPECT_EQ(ui::ActiveControl(), &d.output.txtFileName) << name;
    }

    // A layout that exists has to be back in place before the good file name can lead to a
    // finished report.
    ReportFormat(kDcProcess, "RptStkDoc.rpt", "Processing Challan");
    d.output.txtFileName.SetText("Challan.txt");
    user.click(d.cmdOk);
    EXPECT_TRUE(fs::exists(co.path("Challan.txt")));
    EXPECT_NE(ReadBytes(co.path("Challan.txt")).find("Processing Challan"), std::string::npos);
    EXPECT_TRUE(jobs.empty());
}

// Needs no company or dialog, since the settings are built from the arguments alone. Kind 125
// stands for all kinds other than 179 and 180.
TEST(StockDocSettings, ProductionKindsGetFourFilesAndEveryOtherKindSeven) {
    const printing::StockDocCompany c{
        .name = "Ram's Traders", .phone = "020 11", .extra2 = "98220", .trnPath = "T", .mstPath = "M"};
    struct Case {
        int kind;
        std::map<int, std::string> files;
    };
    // Entries 0 and 1 point to the transaction path "T" and the rest to the master path "M", so
    // kind 125 differs only by the extra entries 4 to 6.
    for (const Case& k : {Case{179, {{0, "T"}, {1, "T"}, {2, "M"}, {3, "M"}}},
                          {180, {{0, "T"}, {1, "T"}, {2, "M"}, {3, "M"}}},
                          {125, {{0, "T"}, {1, "T"}, {2, "M"}, {3, "M"}, {4, "M"}, {5, "M"}, {6, "M"}}}}) {
        const auto s = printing::StockDocSettings(k.kind, 12, "GRN", "Rupees Ten", c);
        EXPECT_EQ(s.DataFiles, k.files) << k.kind;
        EXPECT_EQ(s.SelectionFormula, "{Sp.SPId} = 12 and {SP.SPId} = {SPDet.SPId}");
        // Eleven formulas with an entry at 11 mean that the numbering does not start at 0.
        ASSERT_EQ(s.Formulas.size(), 11u);
        EXPECT_EQ(s.Formulas.at(1), "CompName= 'Ram's Traders'");
        // Phone and second number are joined with " / ": "020 11" and "98220" give "020 11 /
        // 98220".
        EXPECT_EQ(s.Formulas.at(7), "CompPhone='020 11 / 98220'");
        EXPECT_EQ(s.Formulas.at(10), "RIW = 'Rupees Ten only'");
        EXPECT_EQ(s.Formulas.at(11), "RptHdng = 'GRN'");
    }
}

// Every layout a new company starts with is a report row of the delivered
// list under the id its print format names; the text codes are there too.
TEST_F(StockDocDialog, TheDeliveredListHoldsTheDefaultLayoutsAndTheTextCodes) {
    WriteDefaultPrintFormats(Ctx().cnSet, 1);
    db::Recordset rs;
    int checked = 0;
    // The step counts the rows as it moves on, so the check for 14 after the loop also fails when
    // the query finds nothing and no row was compared.
    for (rs.Open(Ctx().cnSet, "SELECT FrmtListId, DocId, FrmtName FROM PrnFrmt WHERE NewId = 1"); !rs.Eof();
         rs.MoveNext(), ++checked)
        EXPECT_EQ(
            co.count("ZQDATSet1.mdb",
                     "SELECT count(*) FROM FrmtList WHERE FrmtListId = ? AND DocId = ? AND WinText = 'W' AND "
                     "FrmtName = ?",
                     {rs[0].ToLong(), rs[1].ToLong(), rs[2].ToString()}),
            1)
            << rs[2].ToString();
    EXPECT_EQ(checked, 14);
    for (const char* code : {"58", "62", "64"})
        EXPECT_EQ(
            co.count("ZQDATSet1.mdb",
                     "SELECT count(*) FROM FrmtList WHERE DocId = 130 AND WinText = 'T' AND FrmtName = ?",
                     {std::string(code)}),
            1);
    EXPECT_EQ(co.count("ZQDATSet1.mdb",
                       "SELECT count(*) FROM FrmtList WHERE FrmtName = 'RptStkDoc.rpt' AND "
                       "DocId IN (125, 130, 179, 180)"),
              4);
}

}  // namespace
