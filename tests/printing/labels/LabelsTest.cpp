// The label rows of a bill and the label window.
#include <gtest/gtest.h>

#include "platform/report/ReportControl.h"
#include "printing/labels/Labels.h"
#include "printing/labels/LabelsForms.h"
#include "printing/labels/frmLabel.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// Checks label printing from the parsing of a typed count up to the window a user works in. The
// Labels fixture stores one bill, key 10, with two lines; ReadLabelLines turns them into a list,
// BuildLabelRows writes one row per label to TblPrintLbl, and the layouts print from that table.
// LabelWindow adds the loaded form, whose Ok fills the same table and remembers the chosen layout.
// The table is shared state: a new build replaces its rows and closing the window empties it, so
// tests read it in between.
TEST(LabelCount, LeadingNumberRoundedHalfToEven) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. "2.6x" is read as far as
    // 2.6 and gives 3. Text with no leading number, and a negative number, give 0 and so no label.
    const std::pair<const char*, long> cases[] = {{"12", 12}, {"2.5", 2}, {"3.5", 4}, {"", 0},
                                                  {"abc", 0}, {"0", 0},   {"-3", 0},  {"2.6x", 3}};
    for (const auto& [text, count] : cases) EXPECT_EQ(labels::LabelCount(text), count) << text;
}

TEST(LabelTax, VatRateOrNone) {
    EXPECT_EQ(labels::LabelTax(12.5), "VAT  12.5%");
    EXPECT_EQ(labels::LabelTax(4), "VAT  4%");
    // A zero rate drops the word VAT but keeps a leading space, and the row test below expects the
    // same text.
    EXPECT_EQ(labels::LabelTax(0), " 0%");
}

class Labels : public testing_support::InArea<RegisterLabelsForms> {
protected:
    void SetUp() override {
        const long kg = co.addUnit("Kg");
        bolt = co.addProduct("Hex Bolt M8", kg);
        nut = co.addProduct("Nut M8", kg);
        co.exec(kMst, "INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (3, 1, 'Fasteners')");
        co.exec(kMst,
                "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (5, 1, 3, 'Bolts')");
        co.exec(kMst, "INSERT INTO PrdMst1 (PrdId1, NewID, PrdName1) VALUES (2, 1, 'Zinc')");
        // The bolt alone gets a group and a second name. The nut stays without them, and its rows
        // must be built all the same.
        co.exec(kMst, "UPDATE PrdMst SET PrdGrpId = 5, PrdId1 = 2 WHERE PrdId = ?", {bolt});
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, PONo) VALUES (10, 'B', "
                "7, 1, ?, "
                "165, '2024-07-02', 'PO-4')",
                {Ctx().intOldId});
        // The bolt has quantity 1 with a VAT rate and the nut quantity 2 without one, so copies
        // and tax texts can be told apart.
        Line(21, 1, bolt, kg, 1, 12.5, "R-100");
        Line(22, 2, nut, kg, 2, 0, "R-200");
        report::SetPreviewWindow(
            [this](const report::Document& d, const report::WindowOptions&) { shown = d; });
    }
    // The callback set above writes into this fixture, so it must not stay installed after it.
    void TearDown() override { report::SetPreviewWindow(nullptr); }

    // Lines belong to bill 10 and share rate 45.5, discount 5, Qty4 10 and the remark "boxed"; the
    // tests expect these values back, with Qty4 read as wsQty and Rate as wsRate.
    void Line(long id, int srNo, long prdId, long unitId, double qty, double vat, const char* code) {
        co.exec(kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, Disc1Rate, STax1Rate, "
                "RetlCode, "
                "Qty4, DRemark) VALUES (?, 10, ?, ?, ?, ?, 45.5, 5, ?, ?, 10, 'boxed')",
                {id, srNo, prdId, unitId, qty, vat, code});
    }

    // The lines are read afresh on each call, so they come with their ticks and default counts
    // whatever an earlier test step changed. Of the heading, the second to fourth parts end up in
    // CompAdd and the last two in CompPhone.
    labels::LabelPrint Print(const std::string& blanks = "") {
        labels::LabelPrint p;
        p.lines = labels::ReadLabelLines(Ctx().cnTrn, Ctx().cnMst, 10);
        p.blanks = blanks;
        p.billNo = "B7";
        p.heading = {"Shree Metals", "Plot 4", "MIDC", "Pune", "020-1234", "Fax 5"};
        return p;
    }
    long Build(const labels::LabelPrint& p) {
        return labels::BuildLabelRows(Ctx().cnWork, Ctx().cnTrn, Ctx().cnMst, p);
    }
    // Joins the first column of the result with commas in row order, so a query of several rows
    // needs an ORDER BY to give a fixed text.
    std::string Column(const std::string& sql) {
        std::string out;
        db::Recordset rs;
        for (rs.Open(Ctx().cnWork, sql); !rs.Eof(); rs.MoveNext())
            out += (out.empty() ? "" : ",") + rs[0].ToString();
        return out;
    }

    long bolt = 0, nut = 0;
    report::Document shown;
};

TEST_F(Labels, ListHoldsTheLinesInOrderWithTheirNames) {
    const auto lines = labels::ReadLabelLines(Ctx().cnTrn, Ctx().cnMst, 10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].prdName, "Hex Bolt M8");
    // The default count is the line's quantity: 1 here, and 2 for the nut.
    EXPECT_EQ(lines[0].count, "1");
    EXPECT_EQ(lines[1].detId, 22);
    EXPECT_EQ(lines[1].retlCode, "R-200");
    EXPECT_EQ(lines[1].wsQty, "10");
    EXPECT_EQ(lines[1].wsRate, "45.5");
}

TEST_F(Labels, BlanksFirstThenEachLinesCountOfCopies) {
    // 3 blanks + 1 bolt + 2 nuts = 6 rows.
    EXPECT_EQ(Build(Print("3")), 6);
    EXPECT_EQ(Column("SELECT PrintId FROM TblPrintLbl ORDER BY PrintId"), "1,2,3,4,5,6");
    EXPECT_EQ(Column("SELECT PrdId FROM TblPrintLbl ORDER BY PrintId"),
              "0,0,0," + std::to_string(bolt) + "," + std::to_string(nut) + "," + std::to_string(nut));
    // Blank labels carry zeros and empty text, not NULL: a single NULL among the joined columns
    // would turn the whole SQL result into NULL.
    EXPECT_EQ(
        Column("SELECT RetlCode || '/' || MRPRate || '/' || CompName FROM TblPrintLbl WHERE PrintId = 1"),
        "0/0.0/");
    // Row 4 is the first after the three blanks, so it is the bolt, with the names, group and
    // remark stored in SetUp.
    EXPECT_EQ(
        Column(
            "SELECT Tax || '|' || UnitName || '|' || BillNo || '|' || DocPref || DocNo || '|' || PONo || '|' "
            "|| Remarks || '|' || PrdName1 || '|' || PrdGrpName || '|' || PrdMnName || '|' || CompAdd || "
            "'|' || CompPhone || '|' || DiscRate || '|' || WSQty FROM TblPrintLbl WHERE PrintId = 4"),
        "VAT  12.5%|Kg|B7|B7|PO-4|boxed|Zinc|Bolts|Fasteners|Plot 4 MIDC Pune|020-1234 Fax 5|5.0|10");
    // Row 6 is the nut's second copy, whose rate is 0.
    EXPECT_EQ(Column("SELECT Tax FROM TblPrintLbl WHERE PrintId = 6"), " 0%");

    // A second print replaces the first: counts as typed, an unticked line gives none.
    auto p = Print();
    p.lines[0].count = "12";
    p.lines[1].ticked = false;
    int advanced = 0;
    labels::BuildLabelRows(Ctx().cnWork, Ctx().cnTrn, Ctx().cnMst, p, [&](int done) { advanced = done; });
    EXPECT_EQ(advanced, 2);  // the unticked row too
    // Twelve copies numbered 1 to 12 show that the numbering starts again and that the six earlier
    // rows are gone.
    EXPECT_EQ(
        Column(
            "SELECT COUNT(*) || '/' || MIN(PrintId) || '/' || MAX(PrintId) FROM TblPrintLbl WHERE PrdId = " +
            std::to_string(bolt)),
        "12/1/12");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM TblPrintLbl"), "12");
    p.lines[0].count = "abc";
    p.blanks = "text";
    // Neither "abc" nor "text" is a number and the second line is still unticked, so no row is
    // left to write.
    EXPECT_EQ(Build(p), 0);
}

TEST_F(Labels, EveryLayoutPrintsEachLabelOnce) {
    // A single build serves the whole loop: one blank, one bolt and two nuts, printed through each
    // layout in turn.
    Build(Print("1"));
    auto& c = Ctx();
    for (const auto& layout : labels::LabelLayouts()) {
        const std::string text = report::ToText(
            report::RenderReport(report::ReportFolder(), layout.file,
                                 labels::LabelSettings(c.strCompName, c.strMstPath, c.strWorkPath)));
        // Counts the occurrences of a name in the page text. Neither product name contains the
        // other, so the two counts do not mix.
        auto count = [&](const std::string& what) {
            int n = 0;
            for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count("Hex Bolt M8"), 1) << layout.file;
        EXPECT_EQ(count("Nut M8"), 2) << layout.file;
    }
}

TEST_F(Labels, LayoutRememberedPerPrint) {
    EXPECT_EQ(labels::RememberedLayout(Ctx().cnSet, 1), 0);
    labels::RememberLayout(Ctx().cnSet, 1, 7);
    labels::RememberLayout(Ctx().cnSet, 1, 3);
    // The second call changes the row of the first instead of adding one.
    EXPECT_EQ(co.value(kSet, "SELECT COUNT(*) FROM LabelSet").ToLong(), 1);
    EXPECT_EQ(labels::RememberedLayout(Ctx().cnSet, 1), 3);
    co.exec(kSet, "UPDATE LabelSet SET PrintSet = 9");
    // A stored 9 reads back as 0, the same answer as when nothing is stored.
    EXPECT_EQ(labels::RememberedLayout(Ctx().cnSet, 1), 0);
}

class LabelWindow : public Labels {
protected:
    frmLabel& Load() {
        // The window fills its list from the context's current bill, so the key is set before
        // Load.
        Ctx().lngCurSpId = 10;
        auto& f = Get<frmLabel>("frmLabel");
        f.Load();
        f.strBillNo = "B7";
        return f;
    }
};

TEST_F(LabelWindow, OpensWithEveryLineTickedAndTheRememberedLayout) {
    co.exec(kSet, "INSERT INTO LabelSet (NewID, PrintSet) VALUES (1, 7)");
    auto& f = Load();
    EXPECT_EQ(f.Caption(), "Print Label");
    ASSERT_EQ(f.lvwPrd.ListItems.Count(), 2);
    EXPECT_TRUE(f.lvwPrd.ListItems(1).Checked());
    EXPECT_TRUE(f.lvwPrd.ListItems(2).Checked());
    // The third column is kept in the list but hidden by a width of 0.
    EXPECT_EQ(f.lvwPrd.ColumnHeaders(3).Width, 0);
    EXPECT_TRUE(f.optLblWSRate.Value());
    EXPECT_FALSE(f.optPrMode(0).Value());
    EXPECT_FALSE(f.PrgBar.Visible());
    // Unloading first makes the next Load read the changed setting; a stored 0 then selects the
    // first option.
    f.Unload();
    co.exec(kSet, "UPDATE LabelSet SET PrintSet = 0");
    EXPECT_TRUE(Load().optPrMode(0).Value());
}

TEST_F(LabelWindow, CountTypedIntoTheListAndPrintToThePreview) {
    auto& f = Load();
    // Shown modeless, so the call returns and the test can go on working in the window.
    user.show(f, vbModeless);
    user.check(f.lvwPrd.ListItems(1), false);
    user.pick(f.lvwPrd.ListItems(2));
    user.keys("x");  // no count key: nothing happens
    EXPECT_EQ(f.lvwPrd.EditingItem(), nullptr);
    user.keys("3");
    EXPECT_EQ(f.lvwPrd.EditingItem(), &f.lvwPrd.ListItems(2));
    // The edit goes from 3 to 31 and back to 3, so Backspace belongs to the count being typed.
    user.keys("1\b");
    user.type(f.txtBlnkLbl, "1");  // leaving the list keeps the typed count
    EXPECT_EQ(f.lvwPrd.ListItems(2).Text(), "3");
    user.click(f.optPrMode(0));
    user.click(f.cmdOk);
    // One blank row, then three nuts; the unticked bolt is absent.
    EXPECT_EQ(Column("SELECT PrdId FROM TblPrintLbl ORDER BY PrintId"),
              "0," + std::to_string(nut) + "," + std::to_string(nut) + "," + std::to_string(nut));
    // The first option has index 0 but is stored as 1.
    EXPECT_EQ(co.value(kSet, "SELECT PrintSet FROM LabelSet").ToLong(), 1);
    ASSERT_EQ(shown.pages.size(), 1u);
    const std::string text = report::ToText(shown);
    EXPECT_NE(text.find("Nut M8"), std::string::npos);
    EXPECT_NE(f.lblRpt.Caption().find("RptPrdLbl310.rpt"), std::string::npos);
    EXPECT_FALSE(f.PrgBar.Visible());

    // Closing empties the table; the preview keeps its pages.
    user.click(f.cmdCancel);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM TblPrintLbl"), "0");
    EXPECT_FALSE(shown.pages.empty());
}

TEST_F(LabelWindow, EscapeDropsTheTypedCount) {
    auto& f = Load();
    user.show(f, vbModeless);
    user.pick(f.lvwPrd.ListItems(1));
    // With no edit open, Return opens one holding the present count; during an edit it accepts
    // what was typed.
    user.keys("\r");
    EXPECT_EQ(f.lvwPrd.EditText(), "1");
    user.keys("7");
    user.press(vbKeyEscape);
    EXPECT_EQ(f.lvwPrd.EditingItem(), nullptr);
    EXPECT_EQ(f.lvwPrd.ListItems(1).Text(), "1");
    // Escape is used up by the edit: the old count 1 returns and the window stays open.
    EXPECT_TRUE(f.Loaded());
}

}  // namespace
