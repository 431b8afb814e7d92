// The production report windows walked from the menu: their checks in order,
// the run handed to the layout, and the run gone with the window.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "production/PdnReportWindows.h"
#include "production/ProductionForms.h"
#include "shell/MDIKest.h"
#include "tests/production/InProduction.h"

using namespace ui;

namespace {

// Each test starts with one bill, one receipt and one issue, opens a report window from the menu
// and works it as a user would. Results are read from the captured preview text, the written file
// or the work tables. What a test needs from a window is read before Close is clicked; after that
// it looks at the tables alone.
class PdnReportWindow : public InProductionOf<RegisterProductionForms> {
protected:
    PdnReportWindow() {
        // Four wheels take 3 steel and 1 rubber, so the receipt's 8 accepted wheels call for 6
        // steel and 2 rubber.
        Bill(1, wheel, 4, "2024-04-01", {{steel, 3}, {rubber, 1}});
        auto& trn = Ctx().cnTrn;
        trn.Execute(
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo) VALUES (1, 1, 1, 180, "
            "'2024-04-10', 'PR', 1), (2, 1, 1, 179, '2024-04-08', 'IP', 1)");
        // The two placeholders are bound in order: the wheel to the receipt's line, the steel to
        // the issue's. Of the 10 wheels 2 are rejected and 8 accepted.
        trn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty2, Qty3, Rate) VALUES (1, 1, 1, ?, 10, "
            "2, 8, "
            "5), (2, 2, 1, ?, 7, 0, 0, 4)",
            {wheel, steel});
        // Previews are turned into text instead of being shown. The lambda holds this fixture's
        // pointer, so it must not outlive the fixture.
        report::SetPreviewWindow([this](const report::Document& doc, const report::WindowOptions&) {
            previewed = report::ToText(doc);
        });
    }
    // Taking the hook out here keeps a later preview from writing into a destroyed fixture.
    ~PdnReportWindow() override { report::SetPreviewWindow({}); }
    // Reads the first field of the first record over the work connection, where the report runs
    // keep their rows, so the SQL must yield a row, as a count does.
    static long long Rows(const std::string& sql) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, sql);
        return rs[0].ToLong();
    }
    template <class W>
    W& Open(const char* item, const char* name) {
        user.menu(*MainWindow().Menu(item));
        return Get<W>(name);
    }
    // Sets the pickers directly, From before To, without typing; nothing is checked until OK is
    // clicked.
    static void Dates(DatePicker& from, DatePicker& to, kv::Date f, kv::Date t) {
        from.SetValue(f);
        to.SetValue(t);
    }
    // Text of the latest preview; each new one replaces it.
    std::string previewed;
};

TEST_F(PdnReportWindow, TheProductionReportGoesToAFileAndItsRunWithTheWindow) {
    EXPECT_EQ(MainWindow().Menu("mnuPrdnRpt1")->Caption(), "&Production Report");
    auto& f = Open<RptPrdn>("mnuPrdnRpt1", "RptPrdn");
    EXPECT_EQ(f.Caption(), "Production Report");
    EXPECT_FALSE(f.MDIChild());
    EXPECT_TRUE(f.optSum.Value());
    EXPECT_TRUE(f.product.optAllPrd.Value());
    EXPECT_FALSE(f.product.txtPrdCode.Enabled());
    EXPECT_EQ(f.DTPFrDt.Value(), Ctx().dtYrFr);
    EXPECT_EQ(f.DTPToDt.Value(), Ctx().dtYrTo);
    EXPECT_TRUE(f.DTPToDt.HasFocus()) << "the window opens with the keys at the To date";

    user.click(f.optDetail);
    // April takes in both the issue of the 8th and the receipt of the 10th.
    Dates(f.DTPFrDt, f.DTPToDt, Day(2024, 4, 1), Day(2024, 4, 30));
    user.click(f.output.optFile);
    // No name: the message comes after the build.
    co.expectMsg("Please enter correct file name.");
    user.click(f.cmdOk);
    // The run has its number although the file name was refused. It is kept to show that the later
    // OK builds a new run.
    const long first = f.RunId();
    EXPECT_GT(first, 0);
    EXPECT_TRUE(f.output.txtFileName.HasFocus());
    // A name that climbs out of the program folder gets the same refusal as an empty one.
    co.expectMsg("Please enter correct file name.");
    user.type(f.output.txtFileName, "../prdn.txt");
    user.click(f.cmdOk);

    // The refused name is still in the box, so it is emptied before the new one is typed.
    f.output.txtFileName.SetText("");
    user.type(f.output.txtFileName, "prdn.txt");
    user.click(f.cmdOk);
    EXPECT_NE(f.RunId(), first);
    // Both files are opened in binary, so line ends count in the comparison too.
    std::ifstream written(report::ProgramFolder() / "prdn.txt", std::ios::binary);
    ASSERT_TRUE(written);
    std::stringstream got;
    got << written.rdbuf();
    std::ifstream golden(KV_SOURCE_DIR "/tests/production/golden/Production.txt", std::ios::binary);
    ASSERT_TRUE(golden);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(got.str(), expected.str());
    // The builds before the refusals must have left nothing behind. Counts cannot be negative, so
    // a sum of 0 means both tables are free of other runs.
    const std::string other = " WHERE ReportId <> " + std::to_string(f.RunId());
    EXPECT_EQ(Rows("SELECT count(*) FROM Prdn1" + other) + Rows("SELECT count(*) FROM Prdn2" + other), 0);
    EXPECT_EQ(Rows("SELECT count(*) FROM Prdn1"), 1);
    // One row is the steel's issue, the other is added for the rubber, which the bill calls for
    // but nobody issued.
    EXPECT_EQ(Rows("SELECT count(*) FROM Prdn2"), 2);
    user.click(f.cmdClose);
    EXPECT_EQ(Rows("SELECT count(*) FROM Prdn1") + Rows("SELECT count(*) FROM Prdn2"), 0);
}

TEST_F(PdnReportWindow, TheProductionChecksComeInTheirOrder) {
    auto& f = Open<RptPrdn>("mnuPrdnRpt1", "RptPrdn");
    struct Case {
        kv::Date from, to;
        std::string text, title;
        // Null where the case makes no claim about the focus.
        DatePicker* focus;
    } cases[] = {
        {Day(2024, 3, 31), Day(2024, 4, 30), "Out of financial year.", "Validation Message", &f.DTPFrDt},
        {Day(2024, 4, 1), Day(2025, 4, 1), "Out of financial year.", "Validation Message", &f.DTPToDt},
        {Day(2024, 4, 1), Day(2024, 3, 1), "Out of financial year.", "Validation Message", &f.DTPFrDt},
        {Day(2024, 5, 1), Day(2024, 4, 1), "From Date Should not be Greater than To Date",
         "Vlidation Messgae", nullptr},
    };
    // The third case has a To date that is both before the year and before From. It gets the year
    // message, which shows that the year is checked ahead of the order of the dates.
    for (const Case& c : cases) {
        Dates(f.DTPFrDt, f.DTPToDt, c.from, c.to);
        // The message has to be announced before the click that raises it.
        co.expectMsg(c.text);
        user.click(f.cmdOk);
        EXPECT_EQ(co.dialogs.lastBox().Title, c.title) << c.text;
        if (c.focus) {
            EXPECT_TRUE(c.focus->HasFocus()) << c.text;
        }
    }
    // A valid period, so that the next refusal can come from the product alone.
    Dates(f.DTPFrDt, f.DTPToDt, Day(2024, 4, 1), Day(2024, 4, 30));
    user.click(f.product.OptSelPrd);
    co.expectMsg("Select Product Name.");
    user.click(f.cmdOk);
    EXPECT_TRUE(f.product.txtPrdCode.HasFocus());
    // The product is checked before the build, unlike the file name, so no run number has been
    // given out.
    EXPECT_EQ(f.RunId(), 0) << "nothing built";

    // Leaving the code box with Tab looks the code up, so this message comes without OK.
    co.expectMsg("There is no product with this code.");
    user.type(f.product.txtPrdCode, "ZZ");
    user.press(vbKeyTab);
    f.product.txtPrdCode.SetText("");
    // The lower-case code still finds the wheel.
    user.type(f.product.txtPrdCode, "w1");
    user.press(vbKeyTab);
    EXPECT_EQ(f.product.cboProduct.Text(), "Wheel");
    user.click(f.cmdOk);
    EXPECT_NE(previewed.find("Wheel"), std::string::npos);
}

TEST_F(PdnReportWindow, TheVarianceAsksForABatchNumber) {
    auto& f = Open<RptPrdVar>("mnuPrdRptVrn1", "RptPrdVar");
    EXPECT_EQ(f.Caption(), "Production Report With Variance");
    EXPECT_TRUE(f.optDate.Value());
    EXPECT_FALSE(f.txtBatchNo.Enabled());
    EXPECT_TRUE(f.DTPToDt.HasFocus());
    user.click(f.optBatch);
    EXPECT_FALSE(f.DTPFrDt.Enabled());
    co.expectMsg("Enter Batch No.");
    user.click(f.cmdOk);
    EXPECT_TRUE(f.txtBatchNo.HasFocus());
    // Typed key by key so that the box can filter each character.
    user.type(f.txtBatchNo, "B-'1");
    EXPECT_EQ(f.txtBatchNo.Text(), "B-1") << "an apostrophe is dropped";
    user.click(f.cmdOk);
    // Neither of the fixture's documents is a batch document, yet the run still gets a number for
    // the selection formula below.
    EXPECT_GT(f.RunId(), 0);
    EXPECT_EQ(f.Cr.SelectionFormula, "{TmpPrdVar.TmpId} = " + std::to_string(f.RunId()));
    user.click(f.cmdClose);
    EXPECT_EQ(Rows("SELECT count(*) FROM TmpPrdVar"), 0);
}

TEST_F(PdnReportWindow, TheConsumptionRefusesAPeriodTheWrongWayRound) {
    auto& f = Open<RptCons>("mnuConsRptN3", "RptCons");
    EXPECT_EQ(f.Caption(), "Consumption Report");
    EXPECT_TRUE(f.OptAll.Value());
    EXPECT_TRUE(f.optDet.Value());
    EXPECT_FALSE(f.CmbSelected.Enabled());
    EXPECT_EQ(f.DTPToDt.Value(), Ctx().dtYrTo) << "today lies outside the year";
    // Both dates lie inside the year, so the order of the dates is the one thing wrong.
    Dates(f.DTPFrDt, f.DTPToDt, Day(2024, 5, 1), Day(2024, 4, 1));
    co.expectMsg("From Date Should not be Greater than To Date");
    user.click(f.cmdOk);
    EXPECT_EQ(co.dialogs.lastBox().Icon, 0);
    EXPECT_EQ(f.RunId(), 0);

    Dates(f.DTPFrDt, f.DTPToDt, Day(2024, 4, 1), Day(2024, 4, 30));
    user.click(f.OptSelected);
    co.expectMsg("Please Select the product.");
    user.click(f.cmdOk);
    // An unknown name is reported on leaving the box, whereas an empty one is reported at OK.
    co.expectMsg("Product Name doesn't found");
    user.type(f.CmbSelected, "Nothing");
    user.press(vbKeyTab);
    f.CmbSelected.SetText("");
    user.type(f.CmbSelected, "steel");
    user.press(vbKeyTab);
    user.click(f.cmdOk);
    EXPECT_NE(previewed.find("Consumption report from 01-Apr-2024 To 30-Apr-2024"), std::string::npos);
    EXPECT_NE(previewed.find("IP1"), std::string::npos);
    // The steel issue gives the one row; the wheel receipt is not consumption.
    EXPECT_EQ(Rows("SELECT count(*) FROM Cons"), 1);
    user.click(f.cmdClose);
    EXPECT_EQ(Rows("SELECT count(*) FROM Cons"), 0);
}

}  // namespace
