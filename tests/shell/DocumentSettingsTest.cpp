// The document settings window and the weighted-average kinds window.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Ui.h"
#include "shell/DocumentSettings.h"
#include "shell/WorkingContext.h"
#include "shell/frmWIPDocSet.h"
#include "shell/frmWTDocSet.h"
#include "tests/support/TestCompany.h"

using namespace ui;
using testing_support::TestCompany;

namespace {

// gtest builds a new fixture object for each test, so a test gets its own TestCompany and its
// counts of DocSet rows do not depend on what another test saved.
class DocumentSettings : public ::testing::Test {
protected:
    frmWIPDocSet& Open() { return co.open<frmWIPDocSet>(); }
    // Picks the document first and then presses Show, which fills the controls from the document's
    // row or, without one, with the defaults checked further down.
    void Show(frmWIPDocSet& f, const char* document) {
        co.user.choose(f.cboDocument, document);
        co.user.click(f.cmdShow);
    }
    // For a save that succeeds. The box is announced before the click because it comes up during
    // it. As the window stays loaded, the caller can go on with the same reference.
    void Save(frmWIPDocSet& f) {
        co.expectMsg("Saved settings");
        co.user.click(f.cmdSave);
        EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
        EXPECT_TRUE(f.Loaded()) << "the window stays open";
    }
    // The column goes into the SQL text as it stands, so an expression such as "MdlId ||
    // ERPDocType" works too; the document id is bound as a parameter. Only rows of company 1 are
    // read.
    std::string Stored(const char* column, int docId) {
        return co
            .value(TestCompany::kSet,
                   std::string("Select ") + column + " from DocSet where NewId = 1 and DocId = ?", {docId})
            .ToString();
    }
    // Joins the rows as "DocId:DocType:Steps" with blanks between them. The inner select sorts by
    // DocId so that the result can be compared with a fixed text such as "161:1:3 165:1:3".
    std::string Steps() {
        return co
            .value(TestCompany::kSet,
                   "Select group_concat(DocId || ':' || DocType || ':' || Steps, ' ') from (Select * from "
                   "LinkStepSN "
                   "where NewID = 1 order by DocId)")
            .ToString();
    }

    TestCompany co;
};

}  // namespace

TEST_F(DocumentSettings, FirstSaveAddsTheRowAndLaterSavesUpdateIt) {
    auto& f = Open();
    Show(f, "GRN - Non Returnable");
    co.user.tick(f.chkRateAmt);
    Save(f);
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from DocSet"), 1);
    const auto key = co.value(TestCompany::kSet, "Select DocSetId from DocSet").ToLong();
    co.user.tick(f.chkRateAmt, false);
    Save(f);
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from DocSet"), 1);
    // A count of 1 would also fit a row that was deleted and written anew, so the key is compared
    // as well.
    EXPECT_EQ(co.value(TestCompany::kSet, "Select DocSetId from DocSet").ToLong(), key);
    // Position 0 answers for chkRateAmt: unticked at the second save, it is stored as "2" and not
    // as a blank.
    EXPECT_EQ(Stored("Set1", 125).substr(0, 1), "2");
    // The two columns are read as one joined text, so "191" is not a single stored number.
    EXPECT_EQ(Stored("MdlId || ERPDocType", 125), "191");
}

// Set1 is built from nothing: with no BOM or quantity option chosen the two
// positions still hold "0", so every later one stays in place.
TEST_F(DocumentSettings, EachOptionIsStoredAtItsPosition) {
    auto& f = Open();
    Show(f, "Sales Invoice");
    // The page is brought to the front before its controls are used, as a user would have to do.
    co.user.tab(f.SSTab1, 0);
    co.user.tick(f.chkAddCol);
    co.user.type(f.txtColHead, "Freight charges");
    co.user.click(f.optFormulaQtyRate);
    co.user.tick(f.chkAddTax, false);
    co.user.tab(f.SSTab1, 1);
    co.user.tick(f.chkLR);
    co.user.tick(f.chkTransport);
    co.user.type(f.txtJob1, "Job");
    co.user.tab(f.SSTab1, 2);
    co.user.tick(f.chkExRequired);
    co.user.type(f.txtDecimals, "3");
    co.user.tick(f.chkExMRP);
    // Show leaves "0" in this box when the document has no row, so it is emptied first and the
    // typed text becomes its whole content.
    f.txtMRPPer.SetText({});
    co.user.type(f.txtMRPPer, "12.5");
    Save(f);
    const std::string set1 = Stored("Set1", 161);
    // The options are found by position, so the length is checked first; one character too many or
    // too few would shift what follows it.
    ASSERT_EQ(set1.size(), 50u);
    // Counted from 0, the heading starts at position 22 and is followed by blanks up to 43; the
    // decimals digit, 3, stands at 45. The padding keeps the six digits at the end in place
    // whatever the length of the heading.
    EXPECT_EQ(set1, "2     0001101000010112Freight charges       030011");
    // The percentage takes five characters, filled with zeros on the left: "12.5" becomes "012.5".
    EXPECT_EQ(Stored("Set2", 161), "012.5");
    // The job text is padded on the right to 20 characters, 3 of text and 17 blanks.
    EXPECT_EQ(Stored("Set8", 161), "Job" + std::string(17, ' '));

    // Shown again from the row.
    co.user.close(f);
    auto& g = Open();
    Show(g, "Sales Invoice");
    EXPECT_EQ(g.txtColHead.Text(), "Freight charges");
    EXPECT_TRUE(g.optFormulaQtyRate.Value());
    // This box was not touched above. Show ticks it for a document without a row, and the save
    // stored that default.
    EXPECT_EQ(g.chkAddExcise.Value(), vbChecked);
    EXPECT_EQ(g.chkAddTax.Value(), vbUnchecked);
    EXPECT_EQ(g.chkExRequired.Value(), vbChecked);
    EXPECT_EQ(g.txtDecimals.Text(), "3");
    // The filling zero is dropped again on the way back, as the blanks after the heading and the
    // job text are.
    EXPECT_EQ(g.txtMRPPer.Text(), "12.5");
    EXPECT_EQ(g.txtJob1.Text(), "Job");
}

TEST_F(DocumentSettings, DecimalsAndMrpPercentageAsStored) {
    struct Case {
        const char* decimals;
        char stored;
        const char* mrp;
        const char* set2;
        const char* shown;
    };
    // The decimals have room for one digit, and both "12" and "-1" are stored as 2. The percentage
    // is filled with zeros up to five characters, "7" giving "00007", and cut after the fifth,
    // "123456" giving "12345".
    const Case cases[] = {
        {"12", '2', "", "00000", "0"},
        {"-1", '2', "7", "00007", "7"},
        {"3", '3', "123456", "12345", "12345"},
    };
    auto& f = Open();
    Show(f, "GDN - Sales");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        // The values are set on the controls and not typed, so it is the save that has to bring
        // them into their stored form.
        f.txtDecimals.SetText(c.decimals);
        f.chkExMRP.SetValue(vbChecked);
        f.txtMRPPer.SetText(c.mrp);
        Save(f);
        EXPECT_EQ(Stored("Set1", 128)[45], c.stored);
        EXPECT_EQ(Stored("Set2", 128), c.set2);
        // Show replaces the box's text with the stored value, so "123456" comes back as "12345"
        // and an empty entry as "0".
        co.user.click(f.cmdShow);
        EXPECT_EQ(f.txtMRPPer.Text(), c.shown);
    }
}

// Show for a document without a row clears what the row would set and keeps
// the controls no position speaks for.
TEST_F(DocumentSettings, ShowForADocumentWithoutARow) {
    auto& f = Open();
    Show(f, "GRN - For Process");
    co.user.tick(f.chkRateAmt);
    co.user.click(f.optBOMRequired);
    co.user.tick(f.chkAddExcise, false);
    co.user.tab(f.SSTab1, 1);
    co.user.tick(f.chkTransport);
    co.user.tick(f.chkNoDocNo);
    co.user.tab(f.SSTab1, 2);
    co.user.tick(f.chkExMRP);
    co.user.type(f.txtMRPPer, "5");
    // Nothing was saved for the first document, so its edits are still only in the controls when
    // the second one is shown.
    Show(f, "GDN - Returnable");
    EXPECT_EQ(f.chkRateAmt.Value(), vbUnchecked);
    EXPECT_TRUE(f.optBOMRequired.Value()) << "kept";
    EXPECT_EQ(f.chkTransport.Value(), vbChecked) << "kept";
    EXPECT_EQ(f.chkNoDocNo.Value(), vbUnchecked);
    // The default of the excise and tax boxes is ticked, so the box unticked above comes back
    // ticked, while other boxes are cleared.
    EXPECT_EQ(f.chkAddExcise.Value(), vbChecked);
    EXPECT_EQ(f.chkAddTax.Value(), vbChecked);
    EXPECT_EQ(f.chkExMRP.Value(), vbUnchecked);
    EXPECT_EQ(f.txtMRPPer.Text(), "0");
    EXPECT_EQ(f.chkExRequired.Value(), vbUnchecked);
}

// A Show can leave a control as the one before it did, so the order of the documents in this test
// is part of what it checks.
TEST_F(DocumentSettings, ControlsShownPerDocument) {
    auto& f = Open();
    Show(f, "Purchase Order");
    EXPECT_FALSE(f.txtLinkSteps.Visible());
    EXPECT_FALSE(f.chkRateAmt.Visible());
    EXPECT_TRUE(f.chkExManual.Visible());
    EXPECT_FALSE(f.chkExRequired.Visible());
    Show(f, "Sales Invoice");
    EXPECT_TRUE(f.txtLinkSteps.Visible());
    EXPECT_TRUE(f.fraAddCol.Visible());
    EXPECT_FALSE(f.chkGRN.Visible());
    EXPECT_TRUE(f.chkExRequired.Visible());
    Show(f, "GDN - For process");
    EXPECT_FALSE(f.txtLinkSteps.Visible());
    EXPECT_FALSE(f.fraAddCol.Visible());
    EXPECT_TRUE(f.fraPendQty.Visible());
    EXPECT_FALSE(f.chkRateAmt.Visible()) << "kept from the sales invoice";

    // The two reactions of the check boxes.
    Show(f, "Sales Invoice");
    co.user.tab(f.SSTab1, 0);
    co.user.tick(f.chkAddCol);
    EXPECT_TRUE(f.txtColHead.Enabled());
    co.user.tick(f.chkAddCol, false);
    EXPECT_FALSE(f.txtColHead.Enabled());
    EXPECT_FALSE(f.optFormulaQty.Enabled());
    // The amount option does not depend on the added column, so it stays enabled when the quantity
    // option is disabled.
    EXPECT_TRUE(f.optFormulaAmount.Enabled());
    co.user.tab(f.SSTab1, 2);
    co.user.tick(f.chkExMRP);
    co.user.type(f.txtMRPPer, "9");
    co.user.tick(f.chkExMRP, false);
    // Unticking empties the box, whereas Show without a row puts "0" there.
    EXPECT_EQ(f.txtMRPPer.Text(), "");
}

// The link steps are shown from their row and written only by the documents
// whose windows read them.
TEST_F(DocumentSettings, LinkStepsOfTheSalesAndPurchaseInvoices) {
    auto& f = Open();
    Show(f, "Sales Invoice");
    EXPECT_EQ(f.txtLinkSteps.Text(), "0");
    f.txtLinkSteps.SetText({});
    co.user.type(f.txtLinkSteps, "3");
    Save(f);
    // One save of the sales invoice writes two rows with the same steps, for documents 161 and
    // 165.
    EXPECT_EQ(Steps(), "161:1:3 165:1:3");

    Show(f, "Purchase Voucher");
    EXPECT_EQ(f.txtLinkSteps.Text(), "0");
    f.txtLinkSteps.SetText("2");
    Save(f);
    // The purchase voucher adds its own row, 170, and leaves the two sales rows as they were.
    EXPECT_EQ(Steps(), "161:1:3 165:1:3 170:1:2");

    // A receipt note's save leaves every link step alone.
    Show(f, "GRN - Non Returnable");
    EXPECT_FALSE(f.txtLinkSteps.Visible());
    Save(f);
    EXPECT_EQ(Steps(), "161:1:3 165:1:3 170:1:2");

    Show(f, "Sales Invoice");
    EXPECT_EQ(f.txtLinkSteps.Text(), "3");
}

TEST_F(DocumentSettings, NothingHappensWithoutADocument) {
    auto& f = Open();
    // Boxes from opening the window are forgotten first, so the check at the end covers the two
    // clicks alone.
    co.dialogs.clearBoxes();
    co.user.click(f.cmdShow);
    co.user.click(f.cmdSave);
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from DocSet"), 0);
    EXPECT_TRUE(co.dialogs.boxes().empty());
}

// One transaction: a failing link-step row takes the document row back with it.
TEST_F(DocumentSettings, AFailedSaveIsRolledBackAndShown) {
    // Only the row of 165 is refused. Whatever the save wrote before it, the document row or the
    // step row of 161, must be gone afterwards, which the two counts of 0 show.
    co.exec(TestCompany::kSet,
            "Create trigger RefuseSteps before insert on LinkStepSN when new.DocId = 165 begin select "
            "raise(abort, 'steps refused'); end");
    auto& f = Open();
    Show(f, "Sales Invoice");
    co.expectMsgContaining("steps refused");
    co.user.click(f.cmdSave);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Save Error");
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from DocSet"), 0);
    EXPECT_EQ(co.count(TestCompany::kSet, "Select count(*) from LinkStepSN"), 0);
    // No transaction may stay open after the failure, or later writes on this connection would
    // join it and not be committed by themselves.
    EXPECT_EQ(Ctx().cnSet.TransLevel(), 0);
}

TEST_F(DocumentSettings, PartyWiseExciseButtonOpensItsWindowOnceRegistered) {
    auto& f = Open();
    EXPECT_FALSE(f.cmdPrtyWEx.Visible());
    // Whether the button shows is settled when the window opens, so the window is opened again
    // after the form is registered.
    co.user.close(f);
    RegisterForm("frmPrtyWEx", [] { return std::make_shared<Form>("frmPrtyWEx"); });
    auto& g = Open();
    co.user.tab(g.SSTab1, 2);
    co.user.click(g.cmdPrtyWEx);
    Form& excise = GetForm("frmPrtyWEx");
    EXPECT_TRUE(excise.Visible());
    EXPECT_TRUE(excise.MDIChild());
}

// ---- weighted-average kinds ----

namespace {

class WTRateKinds : public ::testing::Test {
protected:
    std::string Rows() {
        return co
            .value(TestCompany::kSet,
                   "Select group_concat(DocId || ':' || ERPDocType, ' ') from (Select * from WTRateDocSet "
                   "order by "
                   "DocId, ERPDocType)")
            .ToString();
    }
    // Unlike the settings window, this one closes after a successful save, so a test has to open
    // it again and use the new reference.
    void Save(frmWTDocSet& f) {
        co.expectMsg("Setting saved.");
        co.user.click(f.cmdSave);
        EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
        EXPECT_FALSE(f.Loaded());
    }
    // The boxes' captions, index by caption.
    static int Box(frmWTDocSet& f, const std::string& caption) {
        for (int i = 0; i < f.chkDoc.Count(); ++i)
            if (f.chkDoc(i).Caption() == caption) return i;
        // ADD_FAILURE lets the test run on, so a valid index is still needed; 0 keeps the caller
        // inside the array.
        ADD_FAILURE() << "no box " << caption;
        return 0;
    }

    TestCompany co;
};

}  // namespace

TEST_F(WTRateKinds, ABoxAddsAndDeletesTheRowsOfItsKinds) {
    auto& f = co.open<frmWTDocSet>();
    co.user.tick(f.chkDoc(Box(f, "Sales Invoice")));
    co.user.tick(f.chkDoc(Box(f, "Purchase Order")));
    Save(f);
    // The sales invoice box stands for two kinds, 161:1 and 165:1, the purchase order box for one,
    // 2:2.
    EXPECT_EQ(Rows(), "2:2 161:1 165:1");

    auto& g = co.open<frmWTDocSet>();
    EXPECT_EQ(g.chkDoc(Box(g, "Sales Invoice")).Value(), vbChecked);
    EXPECT_EQ(g.chkDoc(Box(g, "Purchase Order Shedule")).Value(), vbUnchecked)
        << "kind 2 of class 3 is apart";
    co.user.tick(g.chkDoc(Box(g, "Sales Invoice")), false);
    co.user.tick(g.chkDoc(Box(g, "Purchase Order Shedule")));
    Save(g);
    // Clearing the sales invoice box removed both of its rows; 2:2 stays because its box was still
    // ticked.
    EXPECT_EQ(Rows(), "2:2 2:3");
}

// The last kind of a box decides what it shows; saving it clear deletes the others too.
TEST_F(WTRateKinds, TheLastKindOfABoxDecides) {
    // 172 is one of the nine kinds this box writes, but not the one that decides, so the box opens
    // clear although a row exists.
    co.exec(TestCompany::kSet,
            "Insert into WTRateDocSet (WTRateDocSetID, DocId, ERPDocType) values (7, 172, '1')");
    auto& f = co.open<frmWTDocSet>();
    const int grn = Box(f, "(GRN) Goods Received Note");
    EXPECT_EQ(f.chkDoc(grn).Value(), vbUnchecked);
    // Nothing was ticked or unticked here: saving the clear box is enough to delete the row of
    // 172.
    Save(f);
    EXPECT_EQ(Rows(), "");

    auto& g = co.open<frmWTDocSet>();
    co.user.tick(g.chkDoc(grn));
    Save(g);
    EXPECT_EQ(Rows(), "125:1 126:1 127:1 166:1 167:1 168:1 169:1 172:1 177:1");
}

TEST_F(WTRateKinds, AFailedSaveChangesNothingAndTheWindowStays) {
    // The refused kind is one of two behind the box, so the empty list afterwards shows that 161
    // was not kept on its own.
    co.exec(TestCompany::kSet,
            "Create trigger RefuseBill before insert on WTRateDocSet when new.DocId = 165 begin select "
            "raise(abort, 'kind refused'); end");
    auto& f = co.open<frmWTDocSet>();
    co.user.tick(f.chkDoc(Box(f, "Sales Invoice")));
    co.expectMsgContaining("kind refused");
    co.user.click(f.cmdSave);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Save Error");
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(Ctx().cnSet.TransLevel(), 0);
}
