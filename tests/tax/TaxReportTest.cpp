// The VAT computation dialog, its column options and the standard workbook,
// walked in a company as a user walks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tax/TaxColumns.h"
#include "tax/TaxForms.h"
#include "tax/TaxRun.h"
#include "tax/TaxView.h"
#include "tax/frmColOptions.h"
#include "tax/rptTaxReportNew.h"
#include "tests/support/TestCompany.h"
#include "tests/support/XlsxReader.h"

using namespace ui;
using testing_support::TestCompany;
using testing_support::XlsxSheet;

namespace {

// One invoice line as Bill stores it: code goes to PrdExt5 and edRate to EDRate. The tax amount is
// given, not worked out from the rate, so a test has to supply a pair that fits.
struct TaxLineSeed {
    const char* code;
    double taxRate, qty, rate, tax, edRate = 0;
};

// A view that keeps what the dialog hands it.
class RecordingView : public ui::Form, public tax::TaxView {
public:
    explicit RecordingView(std::string name) : Form(std::move(name)) {}
    void SetCriteria(const tax::TaxCriteria& c) override { handed.push_back(c); }
    // Static because the dialog creates a new view for each Ok and the test never holds one. It
    // outlives a test, so the fixture empties it.
    static inline std::vector<tax::TaxCriteria> handed;
};

// Fixture for the dialog in a logged-in company with one party. The three report views are
// replaced by recorders, so a screen run can be checked by the criteria handed over, while Excel
// runs are checked from the saved file.
class TaxReport : public ::testing::Test {
protected:
    TaxReport() : co(TestCompany::LoggedIn, [] { RegisterTaxForms(); }) {
        party = co.addAccount("Mehta Traders");
        // The blanks around LST-9 are deliberate: the workbook is expected to show the number
        // trimmed.
        co.exec(TestCompany::kMst, "INSERT INTO ActDet (ActId, BSTNo, CSTNo) VALUES (?, ?, ?)",
                {party, " LST-9 ", "CST-4"});
        // These are static members of the form, so a value left by one test would still be there
        // in the next.
        frmColOptions::strReport.clear();
        frmColOptions::intDecide = 0;
        RecordingView::handed.clear();
        // Registered after the company is up and its own forms are known, so these take over the
        // three names the dialog opens.
        for (const char* view : {"RptLvTax", "RptLvTaxDetail", "RptNewTax"})
            RegisterForm(view, [view] { return std::make_shared<RecordingView>(view); });
    }

    // Each bill carries an addition of 10 and a deduction of 5, so its net is the lines plus tax
    // plus 5. The key doubles as the document number, which makes bill 1 read "S/1".
    void Bill(long id, int docId, kv::Date date, const std::vector<TaxLineSeed>& lines,
              const char* billNo = "", std::optional<kv::Date> billDate = std::nullopt) {
        co.exec(
            TestCompany::kTrn,
            "INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, NewID, OldId, Act1Id, BillNo, BillDate, "
            "AddOthVal, LessOthVal) VALUES (?, ?, ?, 'S/', ?, ?, ?, ?, ?, ?, 10, 5)",
            {id, docId, date, id, Ctx().intNewId, Ctx().intOldId, party, billNo,
             billDate ? db::Value(*billDate) : db::Value(db::Null{})});
        int sr = 0;
        for (const TaxLineSeed& l : lines)
            co.exec(
                TestCompany::kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, STax1Rate, STax1Val, PrdExt5, EDRate) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id * 100 + sr, id, ++sr, l.qty, l.rate, l.taxRate, l.tax, l.code, l.edRate});
    }

    rptTaxReportNew& OpenByMenu() {
        co.user.menu(*MainWindow().Menu("mnuTAXSALPrd2"));
        return Get<rptTaxReportNew>();
    }

    void Period(rptTaxReportNew& f, kv::Date from, kv::Date to) {
        co.user.date(f.DTPFrDt, from);
        co.user.date(f.DTPToDt, to);
    }

    // Ok on Excel, the save dialog answered with the file.
    XlsxSheet Export(rptTaxReportNew& f, const std::string& name = "april") {
        co.user.click(f.OptXls);
        const auto file = co.folder / (name + ".xlsx");
        // The dialog is answered without an extension while the file is read with one, so the
        // export has to add ".xlsx" itself. The answer must be waiting before Ok is clicked.
        co.dialogs.expectFile(CommonDialogKind::Save, (co.folder / name).string());
        co.user.click(f.cmdOk);
        return XlsxSheet(file);
    }

    // Stores a complete choice: columns not named are switched off, whatever was stored before.
    // Call it before Ok, which works from the stored row.
    void Switches(std::initializer_list<const char*> on) {
        std::array<bool, tax::kTaxColumnCount> shown{};
        for (const char* c : on) shown[static_cast<std::size_t>(tax::TaxColumnIndex(c))] = true;
        tax::SaveTaxDetails(Ctx().cnTrn2, shown);
    }

    static kv::Date Day(int m, int d) { return kv::Date::FromYmd(2024, m, d); }

    TestCompany co;
    long party = 0;
};

TEST_F(TaxReport, DialogLoadsAsTheMenuOpensIt) {
    auto& f = OpenByMenu();
    EXPECT_EQ(f.Caption(), "VAT Computation Report");
    EXPECT_EQ(f.lngRg1Rpt, 0);
    EXPECT_EQ(f.Label1.Caption(), "Customize Coloumns in \nReport");
    EXPECT_EQ(f.Width(), 5910);
    EXPECT_TRUE(f.otpSales.Value());
    EXPECT_TRUE(f.optStd.Value());
    EXPECT_TRUE(f.optSummary.Value());
    EXPECT_TRUE(f.optScreen.Value());
    EXPECT_FALSE(f.Pg.Visible());
    EXPECT_FALSE(f.frPrMode.Visible());
    EXPECT_FALSE(f.cmbTaxType.Enabled());
    EXPECT_EQ(f.cmbTaxType.Text(), "All Tax");
    EXPECT_EQ(f.DTPFrDt.Value(), Day(4, 1));
    EXPECT_TRUE(f.frameDestination.Visible());

    // Custom opens the rate box and locks Summary without clearing it, so the choice is still
    // there on the way back to Standard.
    co.user.click(f.optCustom);
    EXPECT_TRUE(f.txtTaxPer.Enabled());
    EXPECT_FALSE(f.optSummary.Enabled());
    EXPECT_TRUE(f.optStd.Value() == false && f.optSummary.Value());
    // Characters that cannot belong to a number are dropped as they are typed: "12a.5%" leaves
    // "12.5".
    co.user.type(f.txtTaxPer, "12a.5%");
    EXPECT_EQ(f.txtTaxPer.Text(), "12.5");
}

// Four runs, four criteria. The tax names turn into the codes 3, 9 and 4, and a rate of -1 means
// that none was given, which keeps it apart from a real rate of 0.
TEST_F(TaxReport, ScreenHandsTheCriteriaToANewViewEachOk) {
    auto& f = OpenByMenu();
    Period(f, Day(4, 1), Day(4, 30));
    co.user.click(f.optCustom);
    co.user.choose(f.cmbTaxType, "LST");
    co.user.click(f.cmdOk);
    co.user.type(f.txtTaxPer, "12.5");
    co.user.choose(f.cmbTaxType, "S.T.");
    co.user.click(f.cmdOk);
    // Emptied so that the third run shows the rate going back to -1 instead of keeping the 12.5 of
    // the second.
    f.txtTaxPer.SetText("");
    co.user.choose(f.cmbTaxType, "RST");
    co.user.click(f.cmdOk);
    // Standard ignores a rate left over from Custom.
    co.user.type(f.txtTaxPer, "4");
    co.user.click(f.optStd);
    co.user.click(f.cmdOk);
    auto& h = RecordingView::handed;
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].taxCode, "3");
    EXPECT_EQ(h[0].rate, -1);
    EXPECT_EQ(h[1].taxCode, "9");
    EXPECT_EQ(h[1].rate, 12.5);
    EXPECT_EQ(h[2].taxCode, "4");
    EXPECT_EQ(h[2].rate, -1);
    EXPECT_FALSE(h[3].custom);
    EXPECT_EQ(h[3].rate, -1);
    EXPECT_EQ(h[3].from, Day(4, 1));
    EXPECT_EQ(h[3].to, Day(4, 30));
    // Counts both view names, since Custom and Standard need not open the same one. Four loaded
    // views show that an Ok never reuses an earlier window.
    int views = 0;
    for (Form* form : LoadedForms()) views += form->Name() == "RptNewTax" || form->Name() == "RptLvTax";
    EXPECT_EQ(views, 4);
}

// Bill 1 is of kind 5 with two lines, bill 2 of kind 142 with one. Option 1 covers both and gives
// 3, option 5 gives 2, option 3 gives 1, and option 2 finds nothing.
TEST_F(TaxReport, CustomRateFiltersTheLinesAndKindsShareOptions) {
    Bill(1, 5, Day(4, 2), {{"1", 12.5, 1, 100, 12.5}, {"1", 4, 1, 50, 2}});
    Bill(2, 142, Day(4, 3), {{"1", 4, 2, 10, 0.8}});
    const auto& x = Ctx();
    tax::TaxCriteria c{.from = Day(4, 1), .to = Day(4, 30)};
    // Changes the shared criteria on each call, so the dates set outside carry over from one count
    // to the next.
    const auto count = [&](int option, bool custom = false, double rate = -1) {
        c.option = option;
        c.custom = custom;
        c.rate = rate;
        return tax::GetQry(x.cnTrn2, c, x.intNewId, x.intOldId).size();
    };
    EXPECT_EQ(count(1), 3u);
    EXPECT_EQ(count(5), 2u);
    EXPECT_EQ(count(3), 1u);
    EXPECT_EQ(count(2), 0u);
    EXPECT_EQ(count(1, true, 12.5), 1u);
    // Without custom the rate is ignored, so all 3 lines come back even though 12.5 is set.
    EXPECT_EQ(count(1, false, 12.5), 3u);
    // The last day is included: bill 1 of 2 April stays with its two lines and bill 2 of the 3rd
    // drops out.
    c.to = Day(4, 2);
    EXPECT_EQ(count(1), 2u);
}

// Bills come by their date (or the party's bill date) whatever their keys, each
// with its own lines in line order, across the batches the lines are read in.
TEST_F(TaxReport, BillsComeByDateEachWithItsOwnLines) {
    // The keys run against the dates on purpose, so an order by key would show. Bills 2 and 4
    // share a day, which leaves the key to decide between them.
    Bill(1, 5, Day(4, 9), {{"1", 12.5, 1, 100, 12.5}, {"1", 4, 1, 50, 2}});
    Bill(2, 5, Day(4, 5), {{"1", 4, 2, 10, 0.8}});
    Bill(3, 5, Day(4, 2), {{"1", 4, 1, 10, 0.4}, {"1", 12.5, 3, 10, 3.75}});
    Bill(4, 2, Day(4, 5), {{"1", 5, 1, 10, 0.5}});
    // Bill 2 now has 12.5 on the bill but 4 on its line, so a search for 12.5 finds it only when
    // the bill's rate is looked at too.
    co.exec(TestCompany::kTrn, "UPDATE SP SET STaxRate = 12.5 WHERE SPId = 2");
    // The two purchases change places depending on the date used: by document date 11 comes first,
    // by the party's bill date 12 does.
    Bill(11, 1, Day(4, 3), {{"1", 4, 1, 10, 0.4}}, "P-1", Day(4, 20));
    Bill(12, 1, Day(4, 8), {{"1", 4, 1, 10, 0.4}, {"1", 4, 1, 10, 0.4}}, "P-2", Day(4, 1));
    const auto& x = Ctx();
    using Bills = std::vector<std::pair<long, std::vector<long>>>;  // bill, its lines
    // A negative rate means no rate filter. The lambda also checks what holds for any selection: a
    // group never mixes bills, and the returned count is the number of lines passed on.
    const auto bills = [&](int option, double rate, tax::QryShape shape) {
        tax::TaxCriteria c{
            .from = Day(4, 1), .to = Day(4, 30), .option = option, .custom = rate >= 0, .rate = rate};
        Bills got;
        const long count = tax::ForEachBill(x.cnTrn2, c, x.intNewId, x.intOldId, shape,
                                            [&](std::span<const tax::TaxLine> bill) {
                                                got.emplace_back(bill.front().spId, std::vector<long>{});
                                                for (const auto& l : bill) {
                                                    EXPECT_EQ(l.spId, bill.front().spId);
                                                    got.back().second.push_back(l.spDetId);
                                                }
                                            });
        long lines = 0;
        for (const auto& b : got) lines += static_cast<long>(b.second.size());
        EXPECT_EQ(count, lines);
        return got;
    };
    EXPECT_EQ(bills(1, -1, {}), (Bills{{3, {300, 301}}, {2, {200}}, {4, {400}}, {1, {100, 101}}}));
    EXPECT_EQ(bills(1, 12.5, {}), (Bills{{3, {301}}, {1, {100}}}));
    EXPECT_EQ(bills(1, 12.5, {.billRateToo = true}), (Bills{{3, {301}}, {2, {200}}, {1, {100}}}));
    EXPECT_EQ(bills(2, -1, {}), (Bills{{11, {1100}}, {12, {1200, 1201}}}));
    EXPECT_EQ(bills(2, -1, {.byBillDate = true}), (Bills{{12, {1200, 1201}}, {11, {1100}}}));

    // More bills than one batch, the later keys dated earlier.
    co.exec(TestCompany::kTrn, "DELETE FROM SPDet");
    co.exec(TestCompany::kTrn, "DELETE FROM SP");
    // The day is 30 minus the remainder of the key by 29, so key 1 falls on the 29th, key 28 on
    // the 2nd and key 29 on the 30th. Dates therefore jump about across the whole range of keys.
    for (long id = 1; id <= 450; ++id)
        Bill(id, 5, Day(4, 30 - static_cast<int>(id % 29)), {{"1", 4, 1, 10, 0.4}});
    // Built in the required order, by day and then by key within the day, so comparing the lists
    // checks the order as well as the contents.
    Bills expected;
    for (int day = 1; day <= 30; ++day)
        for (long id = 1; id <= 450; ++id)
            if (30 - id % 29 == day) expected.emplace_back(id, std::vector<long>{id * 100});
    EXPECT_EQ(bills(1, -1, {}), expected);
}

TEST_F(TaxReport, Rg1FromTheExcisePanelHidesTheChoices) {
    co.user.menu(*MainWindow().Menu("mnuTAXSALPrd2"));
    auto& f = Get<rptTaxReportNew>();
    f.Unload();
    auto& g = Get<rptTaxReportNew>();
    // Set on a dialog that is not yet shown, because the choices to hide are settled when it comes
    // up. The one opened by the menu was unloaded for that reason.
    g.SetMember("lngRg1Rpt", 1);
    co.user.show(g);
    EXPECT_FALSE(g.frameDestination.Visible());
    EXPECT_FALSE(g.frTaxOpt.Visible());
    EXPECT_FALSE(g.cmdColOpt.Visible());
    co.user.click(g.cmdOk);
    ASSERT_EQ(RecordingView::handed.size(), 1u);
    EXPECT_TRUE(RecordingView::handed[0].rg1);
    EXPECT_EQ(RecordingView::handed[0].option, 1);
}

// With no bills the headings in rows 8 and 9 are followed straight away by the totals in row 10,
// with zeros in the value columns instead of blanks.
TEST_F(TaxReport, EmptyPeriodGivesHeadingsAndTotals) {
    auto& f = OpenByMenu();
    Period(f, Day(4, 1), Day(4, 30));
    const XlsxSheet sheet = Export(f);
    EXPECT_EQ(sheet.Cell("C1"), Ctx().strCompName);
    EXPECT_EQ(sheet.Cell("C5"), "Tax Summery Report.");
    EXPECT_EQ(sheet.Cell("C6"), "From:01-04-2024  To:30-04-2024 Tax Type = All Tax && Tax % = ");
    EXPECT_EQ(sheet.Cell("A8"), "Date");
    EXPECT_EQ(sheet.Cell("B8"), "Doc No");
    EXPECT_EQ(sheet.Cell("C8"), "Party");
    EXPECT_EQ(sheet.Cell("C10"), "Total");
    EXPECT_EQ(sheet.Cell("D10"), "");
    EXPECT_EQ(sheet.Cell("G10"), "0.00");
    EXPECT_EQ(sheet.Cell("AH10"), "0.00");
    EXPECT_EQ(sheet.LastRow(), 10);
    // Sales All: neither of the party's bill columns, so 34 columns to AH.
    EXPECT_EQ(sheet.LastColumn(), 34);
    EXPECT_EQ(sheet.Cell("AH8"), "Net Amt");
    // The bar's maximum stays at 1 when there is nothing to read, while its value stays at 0.
    EXPECT_EQ(f.Pg.Max(), 1);
    EXPECT_EQ(f.Pg.Value(), 0);
}

TEST_F(TaxReport, OneBillThenTotals) {
    // Bill 1 adds up as 100 and 15 for the lines, 4 and 1.88 tax, then plus 10 and minus 5, which
    // gives 125.88. The third line is all zeros and adds nothing. The excise rate of 12 stands on
    // three lines but counts once per bill.
    Bill(1, 2, Day(4, 5), {{"1", 4, 1, 100, 4, 12}, {"1", 12.5, 1.5, 10, 1.88, 12}, {"2", 0, 0, 0, 0, 12}});
    Bill(2, 2, Day(4, 6), {{"1", 4, 1, 100, 4, 12}});
    // The name "party" in small letters still brings up the Party column, so the lookup does not
    // depend on case.
    Switches({"DocDate", "BillNo", "party", "LSTNo", "TotQty", "ExciseDPer", "NetAmt"});
    auto& f = OpenByMenu();
    Period(f, Day(4, 1), Day(4, 30));
    const XlsxSheet sheet = Export(f);
    const std::vector<std::string> row8 = {"Date",       "Doc No",      "Party",  "LST No",
                                           "Total Qty ", "Excise Duty", "Net Amt"};
    for (std::size_t i = 0; i < row8.size(); ++i)
        EXPECT_EQ(sheet.Cell(std::string(1, char('A' + i)) + "8"), row8[i]);
    EXPECT_EQ(sheet.Cell("F9"), "Percentage");
    EXPECT_EQ(sheet.Cell("A10"), "05-Apr-2024");
    EXPECT_EQ(sheet.Cell("B10"), "S/1");
    EXPECT_EQ(sheet.Cell("C10"), "Mehta Traders");
    EXPECT_EQ(sheet.Cell("D10"), "LST-9");
    EXPECT_EQ(sheet.Cell("E10"), "2.5");
    EXPECT_EQ(sheet.Cell("F10"), "12.00");
    EXPECT_EQ(sheet.Cell("G10"), "125.88");
    EXPECT_EQ(sheet.Cell("C12"), "Total");
    // Totals run over both bills: 2.5 and 1 pieces give 3.50. The excise percentages are simply
    // added, 12 and 12 to 24.00.
    EXPECT_EQ(sheet.Cell("E12"), "3.50");
    EXPECT_EQ(sheet.Cell("F12"), "24.00");
    EXPECT_EQ(sheet.LastRow(), 12);
    // Progress is counted in lines, not bills: three and one make 4.
    EXPECT_EQ(f.Pg.Max(), 4);
    EXPECT_EQ(f.Pg.Value(), 4);
}

// A purchase shows the party's bill number, and Net Amt moves one column to the right with it. The
// net is 100 plus 4 tax, plus 10, minus 5, so 109.00 in both the bill row and the total row.
TEST_F(TaxReport, PartyBillColumnsOnlyForPurchasesAndAligned) {
    Bill(1, 1, Day(4, 5), {{"1", 4, 1, 100, 4}}, "INV-7", Day(3, 30));
    Switches({"DocDate", "BillNo", "BillNoNew", "NetAmt"});
    auto& f = OpenByMenu();
    Period(f, Day(4, 1), Day(4, 30));
    co.user.click(f.optPurchase);
    const XlsxSheet sheet = Export(f);
    EXPECT_EQ(sheet.Cell("C8"), "Bill No");
    EXPECT_EQ(sheet.Cell("C10"), "INV-7");
    EXPECT_EQ(sheet.Cell("D8"), "Net Amt");
    EXPECT_EQ(sheet.Cell("D10"), "109.00");
    EXPECT_EQ(sheet.Cell("D11"), "109.00");
    EXPECT_EQ(sheet.Cell("C11"), "");  // no party column: no "Total"

    co.user.click(f.otpSales);
    // Both party bill columns are switched on, yet sales leaves them out without a gap: date,
    // number and net are the only three columns, and Net Amt closes up to C.
    Switches({"DocDate", "BillNo", "BillNoNew", "BillDate", "NetAmt"});
    const XlsxSheet sales = Export(f, "sales");
    EXPECT_EQ(sales.Cell("C8"), "Net Amt");
    EXPECT_EQ(sales.LastColumn(), 3);
}

// No switches are set, so the company's stored row applies with every column on. Purchases have
// the two party bill columns more than sales, 36 against 34.
TEST_F(TaxReport, EveryColumnOfAPurchaseReachesAJ) {
    Bill(1, 1, Day(4, 5), {{"1", 4, 1, 100, 4}}, "INV-7", Day(3, 30));
    auto& f = OpenByMenu();
    Period(f, Day(4, 1), Day(4, 30));
    co.user.click(f.optPurchase);
    const XlsxSheet sheet = Export(f);
    EXPECT_EQ(sheet.LastColumn(), 36);
    EXPECT_EQ(sheet.Cell("AJ8"), "Net Amt");
    EXPECT_EQ(sheet.Cell("AJ10"), "109.00");
    EXPECT_EQ(sheet.Cell("D10"), "30-Mar-2024");
}

TEST_F(TaxReport, CancelledSaveGoesToTheProgramFolderAndAFailedOneLeavesNoFile) {
    auto& f = OpenByMenu();
    co.user.click(f.OptXls);
    // Returning false stands for Cancel. The export then still saves, under its own name
    // TaxInformation.xlsx.
    co.dialogs.expectDialog(CommonDialogKind::Save, [](CommonDialogRequest& r) {
        EXPECT_EQ(r.DialogTitle, "Save File");
        EXPECT_EQ(r.Filter, "Excel File (*.xlsx)|*.xlsx");
        EXPECT_EQ(r.Flags, 2054);
        return false;
    });
    co.user.click(f.cmdOk);
    EXPECT_TRUE(std::filesystem::exists(co.folder / "TaxInformation.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(co.folder / "TaxSummery.xls"));

    // The folder does not exist, so saving fails with a message. The workbook from the run before
    // must still be there afterwards.
    const auto missing = co.folder / "no-such-folder" / "x";
    co.dialogs.expectFile(CommonDialogKind::Save, missing.string());
    co.expectMsgContaining("(ExlPrint) ");
    co.user.click(f.cmdOk);
    EXPECT_FALSE(std::filesystem::exists(missing.string() + ".xlsx"));
    EXPECT_TRUE(std::filesystem::exists(co.folder / "TaxInformation.xlsx"));
}

TEST_F(TaxReport, AFailedSelectionEndsTheExportUnsaved) {
    auto& f = OpenByMenu();
    co.user.click(f.OptXls);
    // Renamed once the dialog is open, so it is the selection inside Ok that fails. No answer for
    // a save dialog is prepared, as the export should end before it gets that far.
    co.exec(TestCompany::kTrn, "ALTER TABLE SPDet RENAME TO SPDetGone");
    co.expectMsgContaining("(GetQry) ");
    co.user.click(f.cmdOk);
    EXPECT_FALSE(std::filesystem::exists(co.folder / "TaxInformation.xlsx"));
    co.exec(TestCompany::kTrn, "ALTER TABLE SPDetGone RENAME TO SPDet");
}

// ---- the column options ----

TEST_F(TaxReport, ColumnsOfAnEmptyTableAndOfPurchases) {
    // Without a stored row the form has to start from its own defaults: everything off except the
    // four columns that identify a bill.
    co.exec(TestCompany::kTrn, "DELETE FROM TaxDetails");
    auto& f = OpenByMenu();
    co.user.click(f.optPurchase);
    co.dialogs.onModal("frmColOptions", [&](Form& form) {
        auto& c = dynamic_cast<frmColOptions&>(form);
        EXPECT_EQ(c.Caption(), "Customize Coloumns");
        EXPECT_FALSE(c.frameDetail.Visible());  // Standard Summary
        for (int i = 0; i < tax::kTaxColumnCount; ++i) {
            const std::string name = tax::kTaxColumns[static_cast<std::size_t>(i)].column;
            const bool always =
                name == "DocDate" || name == "BillNo" || name == "BillNoNew" || name == "BillDate";
            EXPECT_EQ(c.Box(i).Value() == vbChecked, always) << name;
            if (always) {
                // These four are ticked and locked, so the user cannot store a layout without
                // them.
                EXPECT_FALSE(c.Box(i).Enabled()) << name;
            }
        }
        EXPECT_EQ(c.Box("CSTVal").Caption(), "CST  Value");
        EXPECT_EQ(c.Box("FooterLessPer").Caption(), "Footer  Less Percentage.");
        co.user.click(c.cmdOk);
    });
    co.user.click(f.cmdColOpt);
    // The result can be empty when the table has no row, so it is asserted before use. Ok must
    // have created the row, and exactly one.
    const auto stored = tax::LoadTaxDetails(Ctx().cnTrn2);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->On("BillNoNew") && stored->On("BillDate") && stored->On("DocDate"));
    EXPECT_FALSE(stored->On("Party"));
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM TaxDetails"), 1);
}

TEST_F(TaxReport, StoredTwoShowsUncheckedSelectAllSetsEveryBox) {
    // Only a 1 counts as ticked, so a stored 2 shows as off. Closing leaves the 2 alone, while Ok
    // writes every box back from what it shows, which turns it into 0.
    co.exec(TestCompany::kTrn, "UPDATE TaxDetails SET Vat4Bas = 2, Pack = 0");
    auto& f = OpenByMenu();
    co.dialogs.onModal("frmColOptions", [&](Form& form) {
        auto& c = dynamic_cast<frmColOptions&>(form);
        EXPECT_EQ(c.Box("Vat4Bas").Value(), vbUnchecked);
        EXPECT_FALSE(c.Box("BillNoNew").Visible());
        co.user.close(c);  // closed unsaved
    });
    co.user.click(f.cmdColOpt);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT Vat4Bas FROM TaxDetails").ToLong(), 2);

    co.dialogs.onModal("frmColOptions", [&](Form& form) {
        auto& c = dynamic_cast<frmColOptions&>(form);
        co.user.click(c.cmdOk);
    });
    co.user.click(f.cmdColOpt);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT Vat4Bas FROM TaxDetails").ToLong(), 0);

    co.dialogs.onModal("frmColOptions", [&](Form& form) {
        auto& c = dynamic_cast<frmColOptions&>(form);
        // Select All reaches the hidden boxes as well: the party bill columns are not visible for
        // sales, yet they are stored as 1 with the rest.
        co.user.tick(c.ChkAll);
        co.user.click(c.cmdOk);
    });
    co.user.click(f.cmdColOpt);
    // Adds up every column of the row, so the sum equals the column count when each is 1. The
    // final 0 closes the plus sign left by the loop.
    std::string sum = "SELECT ";
    for (const auto& col : tax::kTaxColumns) sum += std::string(col.column) + " + ";
    EXPECT_EQ(co.value(TestCompany::kTrn, sum + "0 FROM TaxDetails").ToLong(), tax::kTaxColumnCount);
}

TEST_F(TaxReport, CustomKeepsTheLastStandardChoiceOfTheLineBox) {
    auto& f = OpenByMenu();
    // Starts as true so that the first false can only come from the handler. The one handler
    // serves all three openings and sets the flag each time.
    bool shown = true;
    co.dialogs.onModal("frmColOptions", [&](Form& form) {
        auto& c = dynamic_cast<frmColOptions&>(form);
        shown = c.frameDetail.Visible();
        co.user.close(c);
    });
    co.user.click(f.cmdColOpt);
    EXPECT_FALSE(shown);
    co.user.click(f.optCustom);
    co.user.click(f.cmdColOpt);
    // Summary was the last Standard choice, so the line box stays hidden under Custom. It appears
    // only after Detail has been chosen under Standard.
    EXPECT_FALSE(shown);
    co.user.click(f.optStd);
    co.user.click(f.optDetail);
    co.user.click(f.cmdColOpt);
    EXPECT_TRUE(shown);
}

// The row is replaced in one transaction: a save that fails keeps the choice before it.
TEST_F(TaxReport, AFailedSaveKeepsTheStoredRow) {
    co.exec(TestCompany::kTrn, "UPDATE TaxDetails SET Party = 0");
    // Refuses the insert but not the delete before it, so the old row survives only if both are
    // undone together.
    co.exec(TestCompany::kTrn,
            "CREATE TRIGGER RefuseTaxDetails BEFORE INSERT ON TaxDetails BEGIN SELECT RAISE(ABORT, "
            "'refused'); END");
    auto& f = OpenByMenu();
    co.dialogs.onModal("frmColOptions", [&](Form& form) {
        auto& c = dynamic_cast<frmColOptions&>(form);
        // Ticked so that the attempted choice differs from the stored 0. A save that got through
        // would leave a 1 behind.
        co.user.tick(c.Box("Party"));
        co.expectMsgContaining("(Saving) ");
        co.user.click(c.cmdOk);
    });
    co.user.click(f.cmdColOpt);
    EXPECT_EQ(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM TaxDetails"), 1);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT Party FROM TaxDetails").ToLong(), 0);
}

}  // namespace
