// The bill print dialog: its controls, the text layout of the format code,
// the report file by option or from the list with its amount in words, the
// formulas and data files by report file, the supplier-code rows, and the
// further reports a company starts with.
#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Constants.h"
#include "printing/dialogs/RptWIPSales.h"
#include "shell/PrintLookups.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;

namespace {

constexpr int kSalesBill = 165;

bool BillDialogOpen() {
    for (const ui::Form* f : ui::LoadedForms())
        if (f->Name() == "RptWIPSales") return true;
    return false;
}

class BillDialog : public PrintingCompany {
protected:
    // The bill's own lines come to 2 x 10 + 1 x 5 = 25, far from the amounts Open() hands the
    // dialog, so words made from the bill instead of the shown texts would fail the tests.
    BillDialog() {
        const long nos = co.addUnit("NOS");
        party = Party("Kirloskar Pumps", "Plot 9", "MIDC", "Pune");
        disc = Product("Brake Disc", "BD");
        bolt = Product("Hex Bolt", "HB");
        Margins(kSalesBill, 0, 0);
        key = Document(kSalesBill, party, {{disc, 2, 10, nos, 0, 0, ""}, {bolt, 1, 5, nos, 0, 0, ""}});
        InHand(kSalesBill, key);
        Ctx().strCompName = "Ram's Traders";
        // Counted before the table is emptied: the last test needs the number of rows a new
        // company starts with, while the others must find just the rows they add.
        companyRows = co.count(kSet, "SELECT count(*) FROM DocWFrmt WHERE NewId = 1 AND DocId = 165");
        co.exec(kSet, "DELETE FROM DocWFrmt");
    }
    // The dialog with its report going to a file, as the tests have no preview.
    RptWIPSales& Open(const document::BillShown& shown = {"1234.50", "1100.00", ""}) {
        // The default texts are two amounts and empty remarks. The tests below expect the words
        // for optAnnex to come from the second amount and those of the other options from the
        // first.
        auto& d = co.open<RptWIPSales>();
        d.TakeShown(shown);
        user.click(d.output.optFile);
        d.output.txtFileName.SetText("bill.txt");
        return d;
    }
    void ListRow(long id, const std::string& name, const std::string& layout) {
        co.exec(kSet,
                "INSERT INTO DocWFrmt (DocWFrmtId, NewId, DocId, DocName, RptName) VALUES (?, 1, ?, ?, ?)",
                {id, kSalesBill, name, layout});
    }
    long party = 0, disc = 0, bolt = 0, key = 0;
    long long companyRows = 0;  // the further reports the new company started with
};

// Opens the dialog directly, not through Open(), which would already have chosen the file option
// and hidden the defaults checked here. The list row is written first so that the dialog finds it
// on opening.
TEST_F(BillDialog, OpensAsOriginalBillOnTheScreenWithTheListHidden) {
    ListRow(3, "Packing List", "rptPackLst.rpt");
    RptWIPSales& d = co.open<RptWIPSales>();
    EXPECT_EQ(d.Caption(), "Report View");
    EXPECT_EQ(d.Left(), 2500);
    EXPECT_EQ(d.Top(), 2000);
    EXPECT_EQ(d.Width(), 6330);
    EXPECT_EQ(d.Height(), 5880);
    EXPECT_TRUE(d.optRptType(0).Value());
    EXPECT_EQ(d.optRptType(0).Caption(), "Original");
    EXPECT_TRUE(d.optBill.Value());
    EXPECT_TRUE(d.output.optScreen.Value());
    EXPECT_TRUE(d.optTextMode.Value());
    EXPECT_FALSE(d.frPrMode.Enabled());
    EXPECT_FALSE(d.OptEmail.Enabled());
    EXPECT_FALSE(d.lvwListFrmt.Visible());
    ASSERT_EQ(d.lvwListFrmt.ColumnHeaders.Count(), 3);
    // The third column has no width: it keeps the row's DocWFrmtId, the "3" below, with the list
    // item but out of the user's sight.
    EXPECT_EQ(d.lvwListFrmt.ColumnHeaders(3).Width, 0);
    ASSERT_EQ(d.lvwListFrmt.ListItems.Count(), 1);
    EXPECT_EQ(d.lvwListFrmt.ListItems(1).SubItems(1), "rptPackLst.rpt");
    EXPECT_EQ(d.lvwListFrmt.ListItems(1).SubItems(2), "3");
    user.click(d.chkSelect);
    EXPECT_TRUE(d.lvwListFrmt.Visible());
    user.click(d.output.optPrinter);
    EXPECT_TRUE(d.frPrMode.Enabled());
    EXPECT_FALSE(d.OptEmail.Enabled());
    user.press(ui::vbKeyEscape);
    EXPECT_FALSE(BillDialogOpen());
}

// Text mode is already chosen when the dialog opens, so clicking the printer option is enough to
// send OK to the text layouts instead of the report control.
TEST_F(BillDialog, TextModeByTheFormatCodeNeverRunsTheReport) {
    RptWIPSales& d = co.open<RptWIPSales>();
    user.click(d.output.optPrinter);
    struct Case {
        const char* code;
        const char* file;
    };
    for (const Case& c :
         {Case{"56", "WIPSalesBill.txt"}, {"57", "WIPSalesBill.txt"}, {"66", "SalBill.txt"}, {"60", ""}}) {
        TextFormat(kSalesBill, c.code);
        // Emptied for each code, or the last case, which must print nothing, would still see the
        // job of the one before.
        jobs.clear();
        if (std::string(c.code) == "66")
            co.expectMsg("Please load next page.\rPress ok to continue when ready?");
        user.click(d.cmdOk);
        if (*c.file) {
            ASSERT_FALSE(jobs.empty()) << c.code;
            // Code 66 sends each sheet as a job of its own and its file keeps the last sheet, so
            // the file is compared with the last job.
            EXPECT_EQ(jobs.back().second, ReadBytes(co.path(c.file))) << c.code;
        } else {
            EXPECT_TRUE(jobs.empty());
        }
        EXPECT_TRUE(d.Cr.LastDocument().pages.empty()) << c.code;
    }
    // 57 is the labour-charges bill.
    TextFormat(kSalesBill, "57");
    user.click(d.cmdOk);
    // A hex escape takes in the hex digits that follow it. The text can stand straight after \x0E
    // because L is not one; a word starting with A to F would need a separate literal.
    EXPECT_NE(ReadBytes(co.path("WIPSalesBill.txt")).find("\x0ELABOUR CHARGES ONLY."), std::string::npos);
    EXPECT_TRUE(BillDialogOpen());
}

TEST_F(BillDialog, EachOptionTakesItsFileAndItsAmountInWords) {
    ReportFormat(kSalesBill, "rptSalInv.rpt", "");
    RptWIPSales& d = Open();
    struct Case {
        ui::OptionButton* option;
        const char* layout;
        double amount;
    };
    // optBill takes the file set by ReportFormat, the other three have fixed ones. It stands last
    // so that it is still chosen after the loop, where that file is replaced by a missing one.
    for (const Case& c : {Case{&d.optAnnex, "RptSalesAnex.rpt", 1100},
                          {&d.optSumBill, "RptSalesBill.rpt", 1234.5},
                          {&d.optSumBillPP, "RptSalesBillPP.rpt", 1234.5},
                          {&d.optBill, "rptSalInv.rpt", 1234.5}}) {
        user.click(*c.option);
        user.click(d.cmdOk);
        EXPECT_EQ(d.Cr.ReportFileName, c.layout);
        EXPECT_EQ(Ctx().strAmtWords, AmtInWords(c.amount, 0)) << c.layout;
        EXPECT_EQ(d.Cr.Formulas.at(11), "RIW = '" + AmtInWords(c.amount, 0) + " only'");
        EXPECT_EQ(d.Cr.Formulas.at(10), "RptHdng1='Original'");
        EXPECT_EQ(d.Cr.Formulas.at(1), "CompName= 'Ram's Traders'");
        EXPECT_TRUE(d.Cr.Password.empty());
        EXPECT_FALSE(d.Cr.LastDocument().pages.empty());
    }
    // The copy chosen heads the next print.
    user.click(d.optRptType(2));
    user.click(d.cmdOk);
    EXPECT_EQ(d.Cr.Formulas.at(10), "RptHdng1='Triplicate for Accessee'");

    // The kind's own file removed: the lookup's message, then the dialog's.
    ReportFormat(kSalesBill, "RptGone.rpt", "");
    co.expectMsgContaining("RptGone.rpt does not exsits");
    co.expectMsg("Please set Report File");
    user.click(d.cmdOk);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");
}

TEST_F(BillDialog, TheListGivesItsReportOrFallsBackToTheOptions) {
    RptWIPSales& d = Open({"1234.50", "1100.00", "urgent"});
    // Ticked with an empty list: the option's report.
    user.click(d.chkSelect);
    user.click(d.optSumBill);
    user.click(d.cmdOk);
    EXPECT_EQ(d.Cr.ReportFileName, "RptSalesBill.rpt");
    d.Unload();

    ListRow(1, "Sales Invoice", "rptSalInv.rpt");
    ListRow(2, "Unnamed", "");
    // SPFldId counts from 1 and the formula names from 0: field 1 comes out as Ext0 and field 11
    // as Ext10. The first value holds apostrophes to show that they reach the formula unchanged.
    co.exec(
        kTrn,
        "INSERT INTO SpFldDet (SpFldDetId, SPId, SPFldId, SpFldVal) VALUES (1, ?, 1, ?), (2, ?, 11, 'E11')",
        {key, std::string("5' x 4'"), key});
    RptWIPSales& l = Open({"1234.50", "1100.00", "urgent"});
    user.click(l.chkSelect);
    l.lvwListFrmt.SetSelectedItem(&l.lvwListFrmt.ListItems(2));
    co.expectMsg("Please select proper report file name");
    user.click(l.cmdOk);
    EXPECT_EQ(dialogs.lastBox().Title, "Information Message");

    l.lvwListFrmt.SetSelectedItem(&l.lvwListFrmt.ListItems(1));
    user.click(l.cmdOk);
    EXPECT_EQ(l.Cr.ReportFileName, "rptSalInv.rpt");
    // Remarks on the bill: the net in number words.
    EXPECT_EQ(l.Cr.Formulas.at(18), "RIW = '" + NumInWords(1234.5, 0) + " only'");
    EXPECT_EQ(l.Cr.Formulas.at(8), "Ext0= '5' x 4''");
    EXPECT_EQ(l.Cr.Formulas.at(23), "Ext10= 'E11'");
    EXPECT_EQ(l.Cr.DataFiles.at(10), Ctx().strTrnPath);
    EXPECT_EQ(l.Cr.DataFiles.at(9), Ctx().strMstPath);
    EXPECT_EQ(l.Cr.DataFiles.count(11), 0u);
}

TEST_F(BillDialog, TheExportInvoiceTakesTheBanksCaptions) {
    // BankPrintSet goes from the bill to this pair of ActId and BOCIId, and from the pair to the
    // PrintSet in BankSet.
    co.exec(kTrn, "INSERT INTO SPBOCI (SPBOCIId, SPid, ActId, BOCIId) VALUES (1, ?, 40, 2)", {key});
    struct Case {
        const char* printSet;
        const char* country;
        const char* beneficiary;
    };
    // PrintSet 1 gives both captions, 2 the country and 3 the beneficiary. The caption not chosen
    // is still sent as empty text, while a bill with no BankSet row sends neither formula, hence
    // the null pointers.
    for (const Case& c :
         {Case{"1", "BCntryCap= 'COUNTRY OF ORIGIN INDIA'", "BBeneCap= 'DETAILS OF ULTIMATE BENEFICIARY'"},
          {"2", "BCntryCap= 'COUNTRY OF ORIGIN INDIA'", "BBeneCap= ''"},
          {"3", "BCntryCap= ''", "BBeneCap= 'DETAILS OF ULTIMATE BENEFICIARY'"},
          {"", nullptr, nullptr}}) {
        co.exec(kMst, "DELETE FROM BankSet");
        if (*c.printSet)
            co.exec(kMst, "INSERT INTO BankSet (BankSetId, ActId, BOCIId, PrintSet) VALUES (1, 40, 2, ?)",
                    {std::string(c.printSet)});
        const int set = printing::BankPrintSet(Ctx().cnTrn, Ctx().cnMst, key);
        // The settings are worked out here without the dialog. One-letter paths show which
        // database each data file number is pointed at.
        const auto s =
            printing::BillReportSettings({.spId = key, .layout = "RptSalEx3.rpt", .bankPrintSet = set},
                                         printing::BillReportCompany{.trnPath = "T", .mstPath = "M"});
        if (c.country) {
            EXPECT_EQ(s.Formulas.at(12), c.country);
            EXPECT_EQ(s.Formulas.at(13), c.beneficiary);
        } else {
            EXPECT_EQ(s.Formulas.count(12) + s.Formulas.count(13), 0u);
        }
        EXPECT_EQ(s.DataFiles.size(), 13u);
        EXPECT_EQ(s.DataFiles.at(10), "T");
        EXPECT_EQ(s.DataFiles.at(12), "M");
    }
    // The selection, and the files of the other reports.
    const printing::BillReportCompany co2{
        .trnPath = "T", .mstPath = "M", .sysPath = "S", .setPath = "X", .workPath = "W"};
    auto s = printing::BillReportSettings({.spId = 9, .layout = "rptktb1.RPT"}, co2);
    EXPECT_EQ(s.SelectionFormula, "{Sp.SPId} = 9 and {SP.SPId} = {SPDet.SPId} and {PrdDetFld.PrdFldId} = 10");
    EXPECT_EQ(s.DataFiles.at(13), "X");
    s = printing::BillReportSettings({.spId = 9, .layout = "RptSalEx5.rpt"}, co2);
    EXPECT_EQ(s.DataFiles.at(14), "W");
    EXPECT_EQ(s.DataFiles.at(15), "M");
    // With no field values given, the Ext formulas are still set, to empty text. Ext0 stands at 12
    // and Ext10 at 22.
    EXPECT_EQ(s.Formulas.at(12), "Ext0= ''");
    EXPECT_EQ(s.Formulas.at(22), "Ext10= ''");
    s = printing::BillReportSettings({.spId = 9, .layout = "RptAny.rpt"}, co2);
    EXPECT_EQ(s.DataFiles.size(), 12u);
    EXPECT_EQ(s.DataFiles.at(11), "S");
}

TEST_F(BillDialog, TheSupplierCodeRowsHoldOnlyThisPrintAndGoWithTheDialog) {
    ReportFormat(kSalesBill, "RptSalEx4.rpt", "");
    // The disc has a code for this bill's party, the bolt one for account 99. So of the two bill
    // lines just the disc's may yield a row.
    co.exec(kMst,
            "INSERT INTO PrdSource (PrdSourceId, PrdId, ActId, SupplCode) VALUES (1, ?, ?, 'KP-DISC'), (2, "
            "?, 99, 'X')",
            {disc, party, bolt});
    // The program's own work file.
    const auto count = [](const std::string& sql, const db::Params& params = {}) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, sql, params);
        return rs[0].ToLong();
    };
    const auto rows = [&] { return count("SELECT count(*) FROM TSupCode"); };
    Ctx().cnWork.Execute("INSERT INTO TSupCode (SPDetId, SupCode) VALUES (77, 'OLD')");
    RptWIPSales& d = Open();
    user.click(d.cmdOk);
    EXPECT_EQ(rows(), 1);
    // SPDetId is that of the bill's first line: a bill with key 12 would give 12 * 10000 + 1 =
    // 120001.
    EXPECT_EQ(
        count("SELECT count(*) FROM TSupCode WHERE SPDetId = ? AND SupCode = 'KP-DISC'", {key * 10000 + 1}),
        1);
    EXPECT_EQ(d.Cr.DataFiles.at(14), Ctx().strWorkPath);
    // A second OK replaces the row; adding to it would give two.
    user.click(d.cmdOk);
    EXPECT_EQ(rows(), 1);
    user.click(d.cmdClose);
    EXPECT_EQ(rows(), 0);
}

TEST_F(BillDialog, ACompanyGetsTheSixFurtherReportsOnlyWhereItLacksThem) {
    EXPECT_EQ(companyRows, 6);
    // Key 1 is taken by a report of the company's own, and rptPackLst.rpt is already listed, so of
    // the six rows one clashes by key and one is not needed.
    ListRow(1, "Our Invoice", "rptOwn.rpt");
    ListRow(2, "Packing List", "rptPackLst.rpt");
    WriteMissingDocWFrmt(Ctx().cnSet, 1);
    // Two rows present plus the five missing ones make seven.
    EXPECT_EQ(co.count(kSet, "SELECT count(*) FROM DocWFrmt"), 7);
    EXPECT_EQ(co.count(kSet, "SELECT count(*) FROM DocWFrmt WHERE DocWFrmtId = 1 AND RptName = 'rptOwn.rpt'"),
              1);
    // The shipping letter's key was taken: it takes the next.
    EXPECT_EQ(
        co.count(kSet, "SELECT count(*) FROM DocWFrmt WHERE DocWFrmtId = 7 AND RptName = 'rptShipInst.rpt'"),
        1);
    EXPECT_EQ(
        co.count(kSet, "SELECT count(*) FROM DocWFrmt WHERE DocWFrmtId = 4 AND DocName = 'Sales Invoice'"),
        1);
    WriteMissingDocWFrmt(Ctx().cnSet, 1);
    EXPECT_EQ(co.count(kSet, "SELECT count(*) FROM DocWFrmt"), 7);
}

}  // namespace
