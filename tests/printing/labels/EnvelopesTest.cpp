// Envelopes on the recording printer, and the envelope settings window.
#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "platform/print/RecordingPrinter.h"
#include "printing/labels/Envelopes.h"
#include "printing/labels/LabelsForms.h"
#include "printing/labels/frmEvlopSet.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace ui;
using Kind = print::RecordingPrinter::Op::Kind;

namespace {

// A test stores a party and usually a settings row, then calls Print, which runs the envelope code
// against the recording printer and keeps only the text operations. Print does not clear prn
// itself, and the same object serves the whole test.
class Envelopes : public testing_support::InArea<RegisterLabelsForms> {
protected:
    // Only the name, the third address line and the pin vary. The other address parts are fixed,
    // and the expected lines below rely on them.
    long Party(const std::string& name, const std::string& add3 = "", const std::string& pin = "411001") {
        const long id = co.addAccount(name);
        co.exec(kMst,
                "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity, MPin, MPhoneO, MState, MCountry) "
                "VALUES (?, '12 Mill Road', 'Kothrud', ?, 'Pune', ?, '020-2541', 'Maharashtra', 'India')",
                {id, add3, pin});
        return id;
    }
    // The row belongs to company 1, the number Print passes on. The key is fixed at 4, so a test
    // that needs other margins deletes the old row before calling this again.
    void Settings(double top, double left) {
        co.exec(
            kSet,
            "INSERT INTO EnvlopSet (EnlopSetId, NewId, FontName, FontSize, FontColour, FontBold, FontItalic, "
            "TopMargin, LeftMargin, PageOrion) VALUES (4, 1, 'Courier', '10', '255', 'True', 'False', ?, ?, "
            "'Portrait')",
            {top, left});
    }
    // The texts printed, with where each starts.
    std::vector<print::RecordingPrinter::Op> Print(long actId) {
        labels::PrintEnvelopeOn(prn, actId, 1, Ctx().cnMst, Ctx().cnSet);
        std::vector<print::RecordingPrinter::Op> texts;
        for (const auto& op : prn.ops())
            if (op.kind == Kind::Text) texts.push_back(op);
        return texts;
    }
    print::RecordingPrinter prn;
};

TEST_F(Envelopes, QuarterInchMarginsPrintTheBlockAtThem) {
    Settings(0.25, 0.25);
    const auto texts = Print(Party("Acme Traders", "Near Bus Stand"));
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0].text, "To,");
    // Positions are in twips, 1440 to the inch: 0.25 x 1440 = 360.
    EXPECT_EQ(texts[0].x, 360);
    EXPECT_EQ(texts[0].y, 360);
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_EQ(texts[0].font.name, "Courier");
    // Each character is 120 twips wide here, so the three of "To," take 360 and the address lines
    // start at 720.
    const double x1 = 360 + 3 * 120;  // "To," in 10 points
    const char* expected[] = {"Acme Traders", "12 Mill Road", "Kothrud",           "Near Bus Stand",
                              "Pune, 411001", "Ph. 020-2541", "Maharashtra, India"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(texts[i + 1].text, expected[i]);
        EXPECT_EQ(texts[i + 1].x, x1);
        // Lines are 240 twips apart: the name, at i = 0, is at 600 and the state line, at i = 6,
        // at 2040. "To," has the first line to itself.
        EXPECT_EQ(texts[i + 1].y, 360 + (i + 1) * 240);  // each under the one before
    }
    EXPECT_EQ(prn.DocumentsEnded(), 1);
}

TEST_F(Envelopes, EmptyThirdLineGivesSevenLinesAndNoPinLeavesTheComma) {
    Settings(1, 1);
    const auto texts = Print(Party("Acme Traders", "", ""));
    ASSERT_EQ(texts.size(), 7u);
    // The city is at index 4 rather than 5, because the empty third line is left out instead of
    // printed as a blank one. The separator after the city stays even with nothing to follow it.
    EXPECT_EQ(texts[4].text, "Pune, ");
}

TEST_F(Envelopes, MarginsBelowAQuarterInchOrMissingSettingsPrintNothing) {
    const long party = Party("Acme Traders");
    co.expectMsg("Please set Top and Left Margins greater than 0.5 Inches");
    EXPECT_TRUE(Print(party).empty());  // no settings row
    // The first pair has both margins too small. The second has a good left margin, which does not
    // make up for a top margin of 0. The old row is deleted first so that just the new one counts.
    for (auto [top, left] : {std::pair{0.2, 0.2}, std::pair{0.0, 1.0}}) {
        co.exec(kSet, "DELETE FROM EnvlopSet");
        Settings(top, left);
        co.expectMsg("Please set Top and Left Margins greater than 0.5 Inches");
        EXPECT_TRUE(Print(party).empty()) << top << " " << left;
    }
    // The refusals come without any document being finished on the printer.
    EXPECT_EQ(prn.DocumentsEnded(), 0);
}

TEST_F(Envelopes, AnotherCompanysAccountIsNoParty) {
    Settings(1, 1);
    const long party = Party("Acme Traders");
    // The account and its address still exist; only the company number changes. Print asks for
    // company 1, so the account is treated like a deleted one.
    co.exec(kMst, "UPDATE ActMst SET NewID = 2 WHERE ActId = ?", {party});
    co.expectMsg("Bill is deleted by somebody.");
    EXPECT_TRUE(Print(party).empty());
    EXPECT_EQ(dialogs.lastBox().Title, "Message");
}

TEST_F(Envelopes, LongNameIsCutAtThePrintableWidth) {
    Settings(1, 1);
    // The narrower page has to be in place before Print. All 60 letters would need 60 x 120 = 7200
    // twips, so ten of them are dropped.
    prn = print::RecordingPrinter(6000, 4000);
    const auto texts = Print(Party(std::string(60, 'W')));
    // 50 characters of 120 twips fill the 6000 twips wide page, counted from where the name starts.
    EXPECT_EQ(texts.at(1).text, std::string(50, 'W'));
}

// ---- the settings window ----

class EnvelopeSettings : public Envelopes {
protected:
    frmEvlopSet& Open() {
        auto& f = Get<frmEvlopSet>("frmEvlopSet");
        user.show(f);
        return f;
    }
    // Reads the column straight from the database, so a test sees what was saved and not what the
    // window shows. The column name becomes part of the SQL text, so it must be a plain column
    // name.
    db::Value Stored(const std::string& column) {
        return co.value(kSet, "SELECT " + column + " FROM EnvlopSet WHERE NewId = 1");
    }
};

TEST_F(EnvelopeSettings, MarginChecksOnLeavingTheBox) {
    auto& f = Open();
    struct Case {
        const char* typed;
        const char* box;  // "" passes
    } cases[] = {
        {"1/2",
         "Please enter proper value for Top Margin greater than 0.5 inch.\n"
         "e.g. If you want to enter 1/2 inch then enter 0.5 inch \n"
         "If you want to enter 3/4 inch then enter 0.75 inch "},
        {"0.2", "Please enter proper value for Left Margin greater then 0.5 inch."},
        {"", "Please enter proper value for Left Margin greater then 0.5 inch."},
        {"0.25", ""},
        {".5", ""},
        {"0.5.5", ""},
    };
    // The top box receives the focus after each accepted value, and its own value is stored by the
    // OK at the end, so it is given a valid margin first.
    f.txtTopMrgn.SetText("1");
    // Each round goes back to the left box, sets its text and then tries to move on to the top
    // box, which is what sets off the check. For a refused value such as 0.2, Focus returns false
    // and the left box stays active; for 0.25 it returns true and the top box is active.
    for (const Case& c : cases) {
        user.focus(f.txtLeftMrgn);
        f.txtLeftMrgn.SetText(c.typed);
        if (*c.box) co.expectMsg(c.box);
        EXPECT_EQ(ui::input::Focus(f.txtTopMrgn), !*c.box) << c.typed;
        EXPECT_EQ(ActiveControl(), *c.box ? static_cast<Control*>(&f.txtLeftMrgn) : &f.txtTopMrgn) << c.typed;
    }
    user.click(f.cmdOk);
    EXPECT_EQ(Stored("LeftMargin").ToDouble(), 0.5);  // 0.5.5 stored as its leading number
}

TEST_F(EnvelopeSettings, FirstOkAddsTheRowAboveTheHighestKeyAndLaterOnesChangeIt) {
    // The row of company 2 holds the highest key, 7, so the first row for company 1 must get 8.
    // Keys are counted over all companies, not for each one.
    co.exec(kSet, "INSERT INTO EnvlopSet (EnlopSetId, NewId, TopMargin, LeftMargin) VALUES (7, 2, 1, 1)");
    auto& f = Open();
    // The reply is queued before the click that opens the dialog. It fills in the request, and the
    // labels are then checked against those values.
    dialogs.expectDialog(CommonDialogKind::Font, [](CommonDialogRequest& r) {
        r.FontName = "Arial";
        r.FontSize = 12;
        r.FontBold = true;
        r.FontItalic = false;
        return true;
    });
    user.click(f.cmdShowF);
    EXPECT_EQ(f.LabFBold.Caption(), "True");
    EXPECT_EQ(f.LabFSize.Caption(), "12");
    dialogs.expectDialog(CommonDialogKind::Color, [](CommonDialogRequest& r) {
        r.Color = 255;
        return true;
    });
    user.click(f.cmdFColor);
    EXPECT_EQ(f.labFColor.BackColor(), 255);
    user.type(f.txtTopMrgn, "0.5");
    user.type(f.txtLeftMrgn, "0.75");
    user.choose(f.CmbOrientation, "Portrait");
    user.click(f.cmdOk);
    // A successful OK unloads the window, so the second half opens it again, which also shows that
    // the stored row is read back.
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(Stored("EnlopSetId").ToLong(), 8);
    EXPECT_EQ(Stored("FontName").ToString(), "Arial");
    EXPECT_EQ(Stored("FontItalic").ToString(), "False");
    EXPECT_EQ(Stored("FontColour").ToString(), "255");
    EXPECT_EQ(Stored("PageOrion").ToString(), "Portrait");

    auto& again = Open();
    EXPECT_EQ(again.CmbOrientation.Text(), "Portrait");
    EXPECT_EQ(again.labFColor.BackColor(), 255);
    again.txtTopMrgn.SetText("2");
    user.click(again.cmdOk);
    // The second OK must update: still one row for the company, with key 8, and only the margin
    // changed to 2.
    EXPECT_EQ(co.value(kSet, "SELECT COUNT(*) FROM EnvlopSet WHERE NewId = 1").ToLong(), 1);
    EXPECT_EQ(Stored("EnlopSetId").ToLong(), 8);
    EXPECT_EQ(Stored("TopMargin").ToDouble(), 2);
}

TEST_F(EnvelopeSettings, UnchangedOkStoresTheSameValues) {
    Settings(0.25, 0.5);
    // Joining the columns into one string compares them all at once and also catches a value that
    // is merely written differently, such as 0.50 for 0.5. No company filter is needed, as
    // Settings adds the only row this test creates.
    const std::string all =
        "SELECT EnlopSetId || FontName || FontSize || FontColour || FontBold || FontItalic || "
        "TopMargin || LeftMargin || PageOrion FROM EnvlopSet";
    const std::string before = co.value(kSet, all).ToString();
    user.click(Open().cmdOk);
    EXPECT_EQ(co.value(kSet, all).ToString(), before);
}

TEST_F(EnvelopeSettings, FailedStoreKeepsTheRowAndTheWindow) {
    Settings(0.25, 0.5);
    auto& f = Open();
    f.txtTopMrgn.SetText("3");
    {
        // The other desk exists only within this block: it is there while OK tries to store and
        // gone before Stored reads the same database.
        testing_support::AnotherDesk otherDesk(co, TestCompany::kSet, &Ctx().cnSet);
        user.click(f.cmdOk);
    }
    EXPECT_TRUE(f.Loaded());
    // The row still has 0.25, not the 3 typed, and the window stays loaded, so the entry is not
    // lost with the failed store.
    EXPECT_EQ(Stored("TopMargin").ToDouble(), 0.25);
}

}  // namespace
