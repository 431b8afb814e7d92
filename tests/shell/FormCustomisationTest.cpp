// Entry-form customisation: the window, its reset from the delivered template,
// applying it to an entry window, and a company's default settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/db/Files.h"
#include "platform/ui/Ui.h"
#include "rules/FormCustomisation.h"
#include "shell/CustomisationBoxes.h"
#include "shell/CustomisedForms.h"
#include "shell/WorkingContext.h"
#include "shell/frmFormDef.h"
#include "tests/support/TestCompany.h"

using namespace ui;
using testing_support::TestCompany;

namespace {

// The delivered database a reset copies from. Tests count its rows, add to it or remove it to
// steer what a reset finds.
constexpr const char* kTemplate = "ZQDATS.MDB";

// Each test works on its own company, whose customisation tables are already filled. In them
// FormDef1Id 1 is the sales invoice, document 165, and 2 is the purchase bill, document 170.
class Customisation : public ::testing::Test {
protected:
    frmFormDef& Show(const char* document) {
        auto& f = co.open<frmFormDef>();
        co.user.choose(f.cboDoc, document);
        co.user.click(f.cmdShow);
        return f;
    }
    long long Count(const std::string& sql, const db::Params& params = {}) {
        return co.count(TestCompany::kSet, sql, params);
    }
    // The listed rows of a grid as "caption:flag" pairs.
    static std::string Listed(const FlexGrid& g) {
        std::string out;
        // Row 0 holds the headings, so the rows start at 1 and a grid without entries gives an
        // empty text. A blank flag still leaves the colon, as in "Hundi: ".
        for (int r = 1; r < g.Rows(); ++r)
            out += (r > 1 ? " " : "") + g.TextMatrix(r, 0) + ":" + g.TextMatrix(r, 1);
        return out;
    }
    // Looks only among the rows of the sales invoice. The caption is bound as a parameter, so a
    // quote in it does no harm to the statement.
    int Required(const std::string& caption) {
        return static_cast<int>(
            co.value(TestCompany::kSet,
                     "Select Required from FormDef2 where FormDef1Id = 1 and CtrlCaption = ?", {caption})
                .ToLong());
    }

    TestCompany co;
};

}  // namespace

TEST_F(Customisation, ANewCompanyStartsAsAfterAReset) {
    EXPECT_EQ(Count("Select count(*) from FormDef1 where NewId = 1"), 4);
    EXPECT_EQ(
        co.value(TestCompany::kSet, "Select FormName || ':' || DocId from FormDef1 where FormDef1Id = 2")
            .ToString(),
        "frmPur170EX:170");
    EXPECT_EQ(Count("Select count(*) from EntFrmDef where NewID = 1"), 3);
    // The number is taken from the template and not written down here, so rows added to the
    // delivered file need no change to this test.
    EXPECT_EQ(Count("Select count(*) from FormDef2"), co.count(kTemplate, "Select count(*) from FormDef2"));
    EXPECT_EQ(Count("Select count(*) from FormDef2 where Required <> 1"), 0);
}

TEST_F(Customisation, ShowNeedsADocumentAndListsBothKindsOfRows) {
    auto& f = co.open<frmFormDef>();
    // Until a document has been shown there is nothing to save, so the button and the pages start
    // disabled, and a Show without a choice leaves the button so.
    EXPECT_FALSE(f.cmdSave.Enabled());
    EXPECT_FALSE(f.SSTab1.Enabled());
    co.expectMsg("Please select any one document then press button 'Show'");
    co.user.click(f.cmdShow);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Please select document");
    EXPECT_FALSE(f.cmdSave.Enabled());

    co.user.choose(f.cboDoc, "Sales Invoice");
    co.user.click(f.cmdShow);
    EXPECT_TRUE(f.cmdSave.Enabled());
    // The grid FG lists the rows whose CtrlType is not "FG", that is the single fields; the
    // columns of the entry window's own grid are listed in FGP.
    EXPECT_NE(Listed(f.FG).find("Duty Rate:Yes"), std::string::npos);
    EXPECT_EQ(f.FGP.TextMatrix(1, 0), "Prod.Code");
    EXPECT_EQ(f.FGP.TextMatrix(0, 0), "Field Nament");
    // Columns 2 and 3 are there but have no width, so the user does not see them.
    EXPECT_EQ(f.FG.ColWidth(2), 0);
    EXPECT_EQ(f.FG.ColWidth(3), 0);
    // Grid columns by number, not as text.
    EXPECT_EQ(f.FGP.TextMatrix(f.FGP.Rows() - 1, 0), "Remark");
}

TEST_F(Customisation, ShowWithoutTheTablesSaysWhatToDo) {
    // One missing table is enough: the window answers with the message on missing customisation,
    // and the grid keeps only its heading row.
    co.exec(TestCompany::kSet, "Drop table FormDef1");
    co.expectMsg(MissingCustomisationText());
    auto& f = Show("Sales Invoice");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Important message");
    EXPECT_EQ(f.FG.Rows(), 1);
}

TEST_F(Customisation, OnlyYAndNAreTakenInTheRequiredColumn) {
    auto& f = Show("Sales Invoice");
    co.user.cell(f.FG, 1, 1);
    // The keys alternate so that each accepted one changes the cell. Both cases of the letter are
    // taken, and another key leaves the flag as it was.
    co.user.keys("n");
    EXPECT_EQ(f.FG.TextMatrix(1, 1), "No");
    co.user.keys("y");
    EXPECT_EQ(f.FG.TextMatrix(1, 1), "Yes");
    co.user.keys("N");
    EXPECT_EQ(f.FG.TextMatrix(1, 1), "No");
    co.expectMsg("Please press either 'Y' or 'N'");
    co.user.keys("x");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Wrong key pressed");
    EXPECT_EQ(f.FG.TextMatrix(1, 1), "No");
    // Outside the Required column even "y" is refused with the box; column 0 is the exception and
    // ignores the key without one.
    co.user.cell(f.FG, 1, 4);
    co.expectMsg("Please press either 'Y' or 'N'");
    co.user.keys("y");
    co.user.cell(f.FG, 1, 0);
    co.user.keys("y");  // the caption column ignores keys
    EXPECT_EQ(f.FG.TextMatrix(1, 1), "No");

    co.user.tab(f.SSTab1, 1);
    co.user.cell(f.FGP, 2, 1);
    co.user.keys("n");
    EXPECT_EQ(f.FGP.TextMatrix(2, 1), "No");
}

TEST_F(Customisation, SaveStoresTheFlagsAndRests) {
    // The value 2 is neither yes nor no, so the row is listed blank, and the save further down has
    // to turn it into one of the two.
    co.exec(TestCompany::kSet, "Update FormDef2 set Required = 2 where CtrlCaption = 'Hundi'");
    auto& f = Show("Sales Invoice");
    EXPECT_NE(Listed(f.FG).find("Hundi: "), std::string::npos) << "a flag other than 0 or 1 lists blank";
    co.user.cell(f.FG, 1, 1);
    co.user.keys("n");
    // The caption is read before the save, because the grid is emptied down to its heading by it.
    const std::string first = f.FG.TextMatrix(1, 0);
    co.user.tab(f.SSTab1, 1);
    co.user.cell(f.FGP, 7, 1);  // "Rate"
    co.user.keys("n");
    co.expectMsg("Saved new settings");
    co.user.click(f.cmdSave);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Setting Saved");

    EXPECT_EQ(Required(first), 0);
    // Nobody touched this row: a flag that is not "Yes" is stored as 0, so the blank one becomes 0
    // too.
    EXPECT_EQ(Required("Hundi"), 0);
    EXPECT_EQ(Required("Rate"), 0);
    EXPECT_EQ(Required("Amount"), 1);
    // The save must stay within the chosen document. The update at the top was not limited to it,
    // so this also relies on no other document having a "Hundi" row.
    EXPECT_EQ(Count("Select count(*) from FormDef2 where FormDef1Id <> 1 and Required <> 1"), 0);
    // After a save the window rests: the grids are empty and the document must be shown again
    // before the next change.
    EXPECT_FALSE(f.cmdSave.Enabled());
    EXPECT_EQ(f.FG.Rows(), 1);
    EXPECT_EQ(f.FGP.Rows(), 1);
}

TEST_F(Customisation, ADocumentWithoutItsRowShowsEmptyGrids) {
    // Only the head row goes. The document's FormDef2 rows stay behind, but without the head they
    // are not found.
    co.exec(TestCompany::kSet, "Delete from FormDef1 where DocId = 170");
    auto& f = Show("Purchase bill");
    EXPECT_EQ(f.FG.Rows(), 1);
    EXPECT_EQ(f.FGP.Rows(), 1);
    // Saving with empty grids counts as a success, as there is no row that could fail.
    co.expectMsg("Saved new settings");
    co.user.click(f.cmdSave);
}

TEST_F(Customisation, AFailedSaveRollsBackAndSaysSo) {
    auto& f = Show("Sales Invoice");
    // Setting every listed field to "No" gives the save many rows to write, so some can be written
    // before the refused one. The count of 0 below shows that none of them stays.
    for (int r = 1; r < f.FG.Rows(); ++r) {
        co.user.cell(f.FG, r, 1);
        co.user.keys("n");
    }
    co.exec(TestCompany::kSet,
            "CREATE TRIGGER Refuse BEFORE UPDATE ON FormDef2 WHEN NEW.CtrlCaption = 'Hundi' BEGIN "
            "SELECT RAISE(ABORT, 'refused'); END");
    co.expectMsgContaining("refused");
    co.user.click(f.cmdSave);
    EXPECT_EQ(Count("Select count(*) from FormDef2 where Required = 0"), 0);
    EXPECT_TRUE(f.cmdSave.Enabled()) << "the choices stay for another try";
}

TEST_F(Customisation, ResetCopiesTheTemplateUnderNewKeys) {
    co.exec(TestCompany::kSet, "Delete from FormDef1");
    // The old rows are marked with 0, so any that outlived the reset could be told from fresh
    // copies, which bring the template's own flags.
    co.exec(TestCompany::kSet, "Update FormDef2 set Required = 0");
    // This row belongs to no document that is reset. It stays, and its key makes 900 the highest
    // in use.
    co.exec(TestCompany::kSet,
            "Insert into FormDef2 (FormDef2Id, FormDef1Id, CtrlType) values (900, 9, 'HD')");
    // Two more template rows: one without a caption and with flag 0, and one whose caption holds a
    // quote, which must survive the copying.
    co.exec(kTemplate,
            "Insert into FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, Required, CtrlCaption) values "
            "(801, 1, 'HD', 'txtHidden', 0, ''), (802, 1, 'HD', 'txtRef', 1, 'Party''s Ref')");
    // Counted after the two inserts, so the new rows are part of the expected number.
    const long long templateRows = co.count(kTemplate, "Select count(*) from FormDef2");

    auto& f = co.open<frmFormDef>();
    // With a document chosen, the reset can show it again at its end.
    co.user.choose(f.cboDoc, "Sales Invoice");
    co.expectMsg("Reset completed.");
    co.user.click(f.cmdReset);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Information message");

    EXPECT_EQ(Count("Select count(*) from FormDef1 where NewId = 1"), 4);
    EXPECT_EQ(Count("Select count(*) from FormDef2 where FormDef1Id between 1 and 4"), templateRows);
    // The copies are numbered after the highest key, 900 + 1 = 901. A lower minimum would mean
    // that an old row is still there.
    EXPECT_EQ(Count("Select min(FormDef2Id) from FormDef2 where FormDef1Id between 1 and 4"), 901);
    // The flag is copied from the template and not set to 1 for everything.
    EXPECT_EQ(Count("Select count(*) from FormDef2 where CtrlName = 'txtHidden' and Required = 0"), 1);
    EXPECT_EQ(Count("Select count(*) from FormDef2 where CtrlCaption = 'Party''s Ref'"), 1);
    // Shown again after the reset; the row without a caption is not listed.
    EXPECT_NE(Listed(f.FG).find("Party's Ref:Yes"), std::string::npos);
    EXPECT_EQ(Listed(f.FG).find("txtHidden"), std::string::npos);
    EXPECT_EQ(f.FG.Rows() - 1,
              Count("Select count(*) from FormDef2 where FormDef1Id = 1 and CtrlType <> 'FG' "
                    "and CtrlCaption <> ''"));
}

TEST_F(Customisation, AResetThatFailsKeepsThatDocumentsOldRows) {
    // Flag 0 marks the old rows of the first two documents, so the checks below can tell which of
    // them were replaced.
    co.exec(TestCompany::kSet, "Update FormDef2 set Required = 0 where FormDef1Id in (1, 2)");
    co.exec(kTemplate,
            "Insert into FormDef2 (FormDef2Id, FormDef1Id, CtrlType, Required, CtrlCaption) values "
            "(801, 1, 'HD', 1, 'Boom')");
    co.exec(TestCompany::kSet,
            "CREATE TRIGGER Refuse BEFORE INSERT ON FormDef2 WHEN NEW.CtrlCaption = 'Boom' BEGIN "
            "SELECT RAISE(ABORT, 'refused'); END");
    const long long before = Count("Select count(*) from FormDef2 where FormDef1Id = 1");

    auto& f = co.open<frmFormDef>();
    // The error box comes from the first document. The second box follows because the reset goes
    // on to a Show, and no document is chosen here.
    co.expectMsgContaining("(Updating customisation) refused");
    co.expectMsg("Please select any one document then press button 'Show'");
    co.user.click(f.cmdReset);
    for (const auto& box : co.dialogs.boxes()) EXPECT_NE(box.Prompt, "Reset completed.");

    EXPECT_EQ(Count("Select count(*) from FormDef2 where FormDef1Id = 1"), before);
    // The failed document kept its old rows, which were set to 0 above, and received no fresh copy
    // with flag 1.
    EXPECT_EQ(Count("Select count(*) from FormDef2 where FormDef1Id = 1 and Required = 1"), 0);
    EXPECT_EQ(Count("Select count(*) from FormDef2 where FormDef1Id = 2 and Required = 0"), 0)
        << "the other documents are reset";
}

namespace {

// Stands in for the sales bill: a line grid and fields, some hidden by design.
class frmSales165 : public Form {
public:
    frmSales165() : Form("frmSales165") {
        // The columns run from 0 to 26, so a row naming column 40 points at none of them. Column
        // 13 is the one hidden by design.
        Fg.SetCols(27);
        for (int c = 0; c < 27; ++c) Fg.SetColWidth(c, 900);
        Fg.SetColWidth(13, 0);
        txtDutyRate.SetVisible(false);
        lblDutyRate.SetVisible(false);
        txtTPT.SetVisible(false);
    }
    KV_CONTROL(FlexGrid, Fg);
    KV_CONTROL(TextBox, txtDutyRate);
    KV_CONTROL(Label, lblDutyRate);
    KV_CONTROL(TextBox, txtHundi);
    // Both buttons carry the name "optTax" and differ in the index, so one customisation row with
    // that name must reach the two of them.
    OptionButton optTax0{this, "optTax", 0};
    OptionButton optTax1{this, "optTax", 1};
    KV_CONTROL(TextBox, TxtDueDays);
    KV_CONTROL(TextBox, TxtDcNo);
    KV_CONTROL(TextBox, txtTPT);
};

}  // namespace

// Starts with an empty FormDef2 while the head rows in FormDef1 stay, so only rows a test adds
// itself can change the entry window.
class ApplyingCustomisation : public Customisation {
protected:
    frmSales165& Bill() { return co.open<frmSales165>(); }
    // Adds one row under the next free key; coalesce makes that 1 when the table is empty. Without
    // a last argument the row belongs to the sales invoice.
    void Row(const char* type, const char* name, const char* name2, const char* label, int required,
             int formDef1Id = 1) {
        co.exec(
            TestCompany::kSet,
            "Insert into FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, CtrlName2, CtrlLblName, "
            "Required) values ((Select coalesce(max(FormDef2Id), 0) + 1 from FormDef2), ?, ?, ?, ?, ?, ?)",
            {formDef1Id, type, name, name2, label, required});
    }
    void SetUp() override { co.exec(TestCompany::kSet, "Delete from FormDef2"); }
};

TEST_F(ApplyingCustomisation, GridColumnsAreOnlyNarrowedAndFieldsShownOrHiddenByName) {
    auto& f = Bill();
    // For a grid column the number stands in CtrlName2 as text. Flag 0 sets the width to 0, while
    // flag 1 leaves the width alone.
    Row("FG", "", "7", "", 0);
    Row("FG", "", "13", "", 1);
    Row("FG", "", "40", "", 0);  // no such column
    // Names match without regard to case, and the label named in the row follows its field.
    Row("HD", "TXTDUTYRATE", "", "LblDutyRate", 1);
    Row("HD", "txtHundi", "", "", 0);
    // A row may name only a label. Here that name belongs to the two option buttons, and both are
    // hidden.
    Row("FT", "", "", "OPTTAX", 0);
    // A name the window does not have is passed over, and the other rows still take effect.
    Row("HD", "txtNoSuchBox", "", "", 0);
    ApplyFormDef(f, 165);
    EXPECT_EQ(f.Fg.ColWidth(7), 0);
    EXPECT_EQ(f.Fg.ColWidth(13), 0) << "a shown column is never widened";
    EXPECT_EQ(f.Fg.ColWidth(8), 900);
    EXPECT_TRUE(f.txtDutyRate.Visible()) << "shown although the window hides it";
    EXPECT_TRUE(f.lblDutyRate.Visible());
    EXPECT_FALSE(f.txtHundi.Visible());
    EXPECT_FALSE(f.optTax0.Visible());
    EXPECT_FALSE(f.optTax1.Visible());
    EXPECT_TRUE(f.TxtDueDays.Visible());
}

TEST_F(ApplyingCustomisation, RowsOfAnotherCompanyOrDocumentChangeNothing) {
    auto& f = Bill();
    // The sales invoice's head now belongs to company 2, so the first two rows no longer apply.
    // The third is ruled out by its document, as head 2 is the purchase bill.
    co.exec(TestCompany::kSet, "Update FormDef1 set NewId = 2 where FormDef1Id = 1");
    Row("FG", "", "7", "", 0);
    Row("HD", "txtHundi", "", "", 0);
    Row("HD", "TxtDueDays", "", "", 0, 2);
    ApplyFormDef(f, 165);
    EXPECT_EQ(f.Fg.ColWidth(7), 900);
    EXPECT_TRUE(f.txtHundi.Visible());
    EXPECT_TRUE(f.TxtDueDays.Visible());
}

TEST_F(ApplyingCustomisation, MissingTablesAreReportedAndTheWindowStaysAsDesigned) {
    // The window is opened before the table is dropped, so the box can only come from the call
    // being tested.
    auto& f = Bill();
    co.exec(TestCompany::kSet, "Drop table FormDef2");
    co.expectMsg(MissingCustomisationText());
    ApplyFormDef(f, 165);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Important message");
    // A result of 0 means that the message starts with this text; what follows it is left open.
    EXPECT_EQ(
        MissingCustomisationText().find(
            "This is new release of 'Talvessa'. Please make X1, X2 files for this company. For assistance "
            "please contact\n\n"),
        0u);
    EXPECT_FALSE(f.txtDutyRate.Visible());
    EXPECT_EQ(f.Fg.ColWidth(7), 900);
}

TEST_F(ApplyingCustomisation, EntryFlagsShowOrHideTheirFields) {
    auto& f = Bill();
    // Both fields are hidden first, so the call without a row has to show them and cannot pass by
    // doing nothing.
    f.TxtDcNo.SetVisible(false);
    f.TxtDueDays.SetVisible(false);
    ApplyEntFrmDef(f, 1, 99);  // no row: every field shows but txtTPT
    EXPECT_TRUE(f.TxtDcNo.Visible());
    EXPECT_TRUE(f.TxtDueDays.Visible());
    EXPECT_FALSE(f.txtTPT.Visible());

    // The same window is used again, so the challan box, shown a moment ago, must be hidden by its
    // flag.
    ApplyEntFrmDef(f, 1, 10);  // delivered flags: due date shown, challan hidden
    EXPECT_TRUE(f.TxtDueDays.Visible());
    EXPECT_FALSE(f.TxtDcNo.Visible());
    EXPECT_FALSE(f.txtTPT.Visible());
}

TEST_F(ApplyingCustomisation, FormSetGivesTheSelectedOption) {
    // The type is stored with blanks around it and still found as "S". Option "1" gives AutoDocNo,
    // here 1, and "3" gives DiscType, here 2; an option or company without a value gives an empty
    // text.
    co.exec(
        TestCompany::kSet,
        "Insert into FormSet (FormSetId, NewId, ERPDocType, DocId, AutoDocNo, DiscType) values (1, 1, ' S ', "
        "165, 1, 2)");
    EXPECT_EQ(GetFormSet(1, "S", 165, " 1 "), "1");
    EXPECT_EQ(GetFormSet(1, "S", 165, "3"), "2");
    EXPECT_EQ(GetFormSet(1, "S", 165, "4"), "");
    EXPECT_EQ(GetFormSet(2, "S", 165, "1"), "");
}

TEST_F(Customisation, DefaultCustomisationWritesEachRowOnce) {
    // NewRes1 holds another value so that the overwriting can be seen; NewRes2 must come through
    // unchanged.
    co.exec(TestCompany::kSys, "Update NewMst set NewRes1 = '1', NewRes2 = 'own' where NewId = 1");
    co.exec(TestCompany::kSet, "Delete from EntFrmDef");
    co.exec(TestCompany::kSet, "Delete from PrnFrmt");
    // The second run meets the rows of the first. The same counts after both, 3, 3 and 14, show
    // that they are updated and not added again.
    for (int run = 0; run < 2; ++run) {
        co.expectMsg("Default setting has been performed.");
        EXPECT_TRUE(SetDefaultCustomisation(1, 1, Ctx().cnSys, Ctx().cnSet));
        EXPECT_EQ(co.dialogs.lastBox().Title, "Informtive message");
        EXPECT_EQ(co.value(TestCompany::kSys, "Select NewRes1 || '|' || NewRes2 from NewMst where NewId = 1")
                      .ToString(),
                  std::string(kDefaultCompanyOptions) + "|own");
        EXPECT_EQ(Count("Select count(*) from FormDef where NewID = 1 and OldId = 1 and Ext1 = "
                        "'112221222221000020020' and CapRmk1 = ' ' and CapQty1 = ''"),
                  3);
        EXPECT_EQ(Count("Select count(*) from EntFrmDef where NewID = 1"), 3);
        EXPECT_EQ(Count("Select count(*) from PrnFrmt where NewID = 1 and OldId = 1"), 14);
        EXPECT_EQ(
            co.value(TestCompany::kSet,
                     "Select FrmtName || ':' || FrmtListId || ':' || FormListId from PrnFrmt where DocId = 8")
                .ToString(),
            "RptQuatationSR.rpt:136:24");
    }
    // Each flag adds one digit in the order of the columns: DueDate 1, DCNo 0, GRNNo 1, BillNo 1,
    // SMan 0.
    EXPECT_EQ(
        co.value(TestCompany::kSet,
                 "Select '' || DueDate || DCNo || GRNNo || BillNo || SMan from EntFrmDef where DocId = 8")
            .ToString(),
        "10110");
}

TEST_F(Customisation, AFailingDefaultCustomisationRollsBackAndSaysNoSuccess) {
    // A new company already has its EntFrmDef rows, so the defaults are written there by an update
    // and the trigger fires.
    co.exec(TestCompany::kSet,
            "CREATE TRIGGER Refuse BEFORE UPDATE ON EntFrmDef BEGIN SELECT RAISE(ABORT, 'refused'); END");
    co.expectMsgContaining("refused");
    EXPECT_FALSE(SetDefaultCustomisation(1, 1, Ctx().cnSys, Ctx().cnSet));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
    EXPECT_EQ(Count("Select count(*) from FormDef"), 0) << "the entry forms went back with the flags";
    // The company options are in the system database, on a connection of their own, so undoing the
    // work in the settings database does not take them back.
    EXPECT_EQ(co.value(TestCompany::kSys, "Select NewRes1 from NewMst where NewId = 1").ToString(),
              kDefaultCompanyOptions);
}

TEST_F(Customisation, AResetWithoutTheTemplateChangesNothing) {
    db::RemoveDatabase(co.path(kTemplate));
    const long long before = Count("Select count(*) from FormDef2");
    auto& f = co.open<frmFormDef>();
    co.user.choose(f.cboDoc, "Purchase bill");
    // The four documents are tried one after the other, so the absent template is reported once
    // for each.
    for (int i = 0; i < 4; ++i) co.expectMsgContaining("(Updating customisation-1) ");
    co.user.click(f.cmdReset);
    for (const auto& box : co.dialogs.boxes()) EXPECT_NE(box.Prompt, "Reset completed.");
    EXPECT_EQ(Count("Select count(*) from FormDef2"), before);
    EXPECT_GT(f.FG.Rows(), 1) << "the document is shown again";
}
