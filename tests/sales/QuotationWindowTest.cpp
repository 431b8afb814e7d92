// The quotation window walked as a sales clerk works it: the series, a
// quotation typed and saved, shown again, edited, deleted and printed.
#include "document/core/DocContext.h"
#include "platform/ui/Input.h"
#include "rules/RulesForms.h"
#include "rules/frmQASelPrdGrp.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/QuotationRows.h"
#include "sales/QuotPrint.h"
#include "sales/RptQuotBill.h"
#include "sales/frmQuatation.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/sales/InSales.h"

using namespace ui;
using Q = frmQuatation;
using QState = document::DocState;

namespace {

// Fixture that fills the masters, sets the edit password and works the window through the keys and
// clicks of `user`. Boxes and modal forms are answered by what a test has lined up beforehand, so
// an expectMsg, onModal or Password call has to stand before the key or click that raises the box.
class QuotationWindow : public InSales {
protected:
    QuotationWindow() {
        // The codes typed in the tests rest on these two updates: "AC1" leads to the party, and
        // "st", typed in small letters, to the product stored as ST.
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'AC1' WHERE ActId = ?", {party});
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'ST' WHERE PrdId = ?", {product});
        co.exec(kMst, "INSERT INTO TermMst (TermId, TermName) VALUES (1, 'Delivery'), (2, 'Payment')");
        // A general rate of 100 and the party's own of 120.
        co.exec(
            kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, ActId, RateDate, SalRate) VALUES "
            "(1, ?, ?, '1', 0, '2020-01-01', 100), (2, ?, ?, '2', ?, '2020-01-01', 120)",
            {Ctx().intNewId, product, Ctx().intNewId, product, party});
        // The stored value is the hash, while the tests type the plain text into the dialog. The
        // two have to change together, or edit and delete are refused.
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    }
    // Goes through the menu instead of building the form, then fetches it by name. The cast to a
    // reference throws if that name belongs to a form of another type, so a wrong form stops the
    // test at once.
    Q& Open() {
        user.menu(*MainWindow().Menu("mnuQuot2"));
        return dynamic_cast<Q&>(GetForm("frmQuatation"));
    }
    // Replaces the text of a box and moves on. The old text is selected first so that typing
    // overwrites it. Empty text has no keys to send, so Delete clears the selection instead. The
    // closing Tab takes the focus away, and the window's lookups and questions come with that.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        if (text.empty())
            user.press(vbKeyDelete);
        else
            user.keys(text);
        user.press(vbKeyTab);
    }
    // Brings up a new quotation, ready for its lines. The question about adding comes while the
    // number box is being left, hence the order of prefix, expected box, number. With withParty
    // false the party stays empty, for the tests of the general rate and of the refused save.
    Q& Adding(const std::string& prefix = "Q", const std::string& no = "1", bool withParty = true) {
        Q& f = Open();
        Leave(f.TxtDocPrefix, prefix);
        co.expectMsg("Do you want to add new Quotation?", vbYes);
        Leave(f.TxtDocNo, no);
        EXPECT_EQ(f.CurrentState(), QState::Adding);
        if (withParty) Leave(f.TxtParty, "AC1");
        return f;
    }
    // Lines up the answer and does nothing more until a later click opens frmEdtDelPass. The
    // handler runs after this method has returned, so typed is captured by value; a reference
    // could be dangling by then.
    void Password(const std::string& typed) {
        co.dialogs.onModal("frmEdtDelPass", [this, typed](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, typed);
            user.click(d.cmdOK);
        });
    }
    // Reads the cells of a row from the quantity to the total, leaving out the unit, which has no
    // part in the sums. They are compared as texts, so the number of decimals shown is checked
    // along with the value.
    static std::vector<std::string> Cells(const Q& f, int row) {
        std::vector<std::string> out;
        for (int c = Q::cQty; c <= Q::cTotal; ++c)
            if (c != Q::cUnit) out.push_back(f.Fg.TextMatrix(row, c));
        return out;
    }
    // The product by code on the entry row, then cells typed from the quantity on.
    void TypeLine(Q& f, int row, const std::string& typed) {
        // The code goes first, since quantity keys on a row without a product are refused. Its
        // Enter fills the row with a quantity of 1 and a rate, so typed needs to hold just what
        // differs, with an Enter after each cell.
        user.cell(f.Fg, row, Q::cCode);
        user.keys("st\r");
        user.cell(f.Fg, row, Q::cQty);
        user.keys(typed);
    }
    long long Count(const std::string& sql) { return co.count(kTrn, sql); }
};

TEST_F(QuotationWindow, OpensOnceIdleWithItsGrids) {
    Q& f = Open();
    EXPECT_EQ(f.Caption(), "Quotation");
    EXPECT_EQ(f.Width(), 11745);
    EXPECT_EQ(f.Height(), 7050);
    EXPECT_EQ(f.Left(), 150);
    EXPECT_EQ(f.Top(), 50);
    EXPECT_EQ(f.Fg.Cols(), 16);
    // Zero width hides these columns from the clerk while the row still carries their values.
    for (int c : {Q::cPrdId, Q::cUnitId, Q::cTaxCode}) EXPECT_EQ(f.Fg.ColWidth(c), 0) << c;
    EXPECT_EQ(kv::Trim(f.Fg.TextMatrix(0, Q::cTotal)), "Total Amount");
    EXPECT_EQ(f.fgTerm.ColWidth(Q::tId), 0);
    EXPECT_EQ(f.cmbPrdTax.ListCount(), 6);
    // With no quotation on show, the controls that start, find or leave one are on, and those that
    // act on one are off.
    for (Control* c :
         std::initializer_list<Control*>{&f.CmdNew, &f.cmdUp, &f.cmdDown, &f.CmdSearch, &f.CmdCancel,
                                         &f.CmdClose, &f.TxtDocNo, &f.TxtDocPrefix})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    for (Control* c : std::initializer_list<Control*>{&f.CmdEdit, &f.CmdDelete, &f.CmdPrint, &f.CmdSave,
                                                      &f.CmdsavePrint, &f.TxtParty, &f.Fg})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    // A second menu click has to come back to the window already open. The cast gives null for
    // forms of other types, so the sum counts quotation windows alone.
    user.menu(*MainWindow().Menu("mnuQuot2"));
    int copies = 0;
    for (Form* w : LoadedForms()) copies += dynamic_cast<Q*>(w) != nullptr;
    EXPECT_EQ(copies, 1);
    // An empty prefix is a series too, and its first number is proposed as soon as the box is
    // left.
    Leave(f.TxtDocPrefix, "");
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    // Close asks nothing.
    user.click(f.CmdClose);
    EXPECT_FALSE(f.Loaded());
}

TEST_F(QuotationWindow, TypedLinesWorkTheirCellsOut) {
    Q& f = Adding();
    // 4 goes into the quantity, a lone Enter passes over the next cell, 250 goes into the rate,
    // another lone Enter passes over the amount, and 10 is the discount rate.
    TypeLine(f, 1, "4\r\r250\r\r10\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, Q::cName), "Steel Tubes");
    // Filling row 1 opens the next entry row, already numbered.
    EXPECT_EQ(f.Fg.TextMatrix(2, Q::cSr), "2");
    user.cell(f.Fg, 1, Q::cTaxRate);
    user.keys("4\r");
    // 4 x 250 = 1000, less 10 % is 900; 4 % of 900 is 36, so the total is 936. The tax is worked
    // after the discount.
    EXPECT_EQ(Cells(f, 1), (std::vector<std::string>{"4", "250.00", "1000.00", "10.00", "100.00", "", "4.00",
                                                     "36.00", "936.00"}));
    // A typed value works its rate back: 50 of 1000 is 5 %, and a tax of 45 on the remaining 950
    // is 4.7368 %, shown as 4.74. The total uses the values as typed, 1000 - 50 + 45 = 995.
    user.cell(f.Fg, 1, Q::cDiscVal);
    user.keys("50\r");
    user.cell(f.Fg, 1, Q::cTaxVal);
    user.keys("45\r");
    EXPECT_EQ(Cells(f, 1), (std::vector<std::string>{"4", "250.00", "1000.00", "5.00", "50.00", "", "4.74",
                                                     "45.00", "995.00"}));
    EXPECT_EQ(f.LblNet.Caption(), "995.00");
    // A quantity of 0 is refused without a word; 2.5 shows as typed.
    user.cell(f.Fg, 1, Q::cQty);
    user.keys("0\r");
    EXPECT_TRUE(f.txtGrid.Visible());
    // The editor is still open on the refused 0. Escape drops that entry so the cell can be opened
    // afresh.
    user.press(vbKeyEscape);
    user.cell(f.Fg, 1, Q::cQty);
    user.keys("2.5\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, Q::cQty), "2.5");
    // Another product by code: the party's rate, the tax rate kept and worked on the new amount.
    user.cell(f.Fg, 1, Q::cCode);
    user.keys("st\r");
    // Quantity and discount start again at 1 and 0. The tax comes from the rounded rate on show:
    // 4.74 % of 120 is 5.688, so 5.69, where the unrounded 4.7368 % would have given 5.68.
    EXPECT_EQ(Cells(f, 1), (std::vector<std::string>{"1", "120.00", "120.00", "0.00", "0.00", "", "4.74",
                                                     "5.69", "125.69"}));
    // A key beyond the name on the entry row is refused.
    co.expectMsg("Please select the product first.");
    // Row 2 has no product yet, so the first key raises the box, before any Enter.
    user.cell(f.Fg, 2, Q::cQty);
    user.keys("1");
    // An unknown code and an unknown name: No keeps the list open.
    co.expectMsg("There is no product with this code!");
    user.cell(f.Fg, 2, Q::cCode);
    user.keys("zz\r");
    // Closes the refused code before the name cell of the same row is tried.
    user.press(vbKeyEscape);
    co.expectMsg("The following product not found in master.\nPipe\n\nDo you want to add in master?", vbNo);
    user.cell(f.Fg, 2, Q::cName);
    user.keys("Pipe\r");
    EXPECT_TRUE(f.cmbPrd.Visible());
    // After the No, the row must not hold a product id for a name that is in no master.
    EXPECT_EQ(kv::Trim(f.Fg.TextMatrix(2, Q::cPrdId)), "");
}

TEST_F(QuotationWindow, ALineBeforeThePartyTakesTheGeneralRate) {
    Q& f = Adding("Q", "1", false);
    user.cell(f.Fg, 1, Q::cCode);
    user.keys("st\r");
    // With no party chosen, the rate stored under ActId 0 applies, 100 and not the party's 120.
    EXPECT_EQ(f.Fg.TextMatrix(1, Q::cRate), "100.00");
}

TEST_F(QuotationWindow, SavesShowsWalksEditsAndDeletes) {
    Q& f = Adding();
    // 4 at the party's 120 gives the 480.00 checked once the quotation is shown again.
    TypeLine(f, 1, "4\r");
    user.cell(f.Fg, 1, Q::cTaxType);
    user.keys(" ");
    // The list is set by index, and the Enter after it takes the choice into the cell. The row
    // shows URD, while the save stores '11' in PrdExt5, as the count below checks.
    f.cmbPrdTax.SetListIndex(4);  // URD
    user.keys("\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, Q::cTaxType), "URD");
    user.cell(f.fgTerm, 1, Q::tName);
    user.keys("Delivery\r");
    user.cell(f.fgTerm, 1, Q::tValue);
    // The apostrophe is deliberate: text pasted raw into a statement would end at it. In the count
    // further down it is doubled because that query spells the value out as a literal.
    user.keys("Ram's godown\r");
    // The Delete key asks, No the default; No keeps the row.
    co.expectMsg("Are you sure to delete this entry?", vbNo);
    user.cell(f.fgTerm, 1, Q::tName);
    user.press(vbKeyDelete);
    // No is the second button of the box, so a hasty Enter keeps the row.
    EXPECT_EQ(co.dialogs.lastBox().DefaultButton, 2);
    EXPECT_EQ(f.fgTerm.TextMatrix(1, Q::tValue), "Ram's godown");
    user.click(f.CmdSave);
    EXPECT_EQ(f.CurrentState(), QState::Idle);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SP WHERE DocId = 77"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPDet WHERE PrdExt5 = '11'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPTerm WHERE TermVal = 'Ram''s godown'"), 1);
    // The prefix outlives the save, which is why the number alone is enough to bring the quotation
    // back below.
    EXPECT_EQ(f.TxtDocPrefix.Text(), "Q");

    // Its number shows it; the grids take no keys; Save & Print stays off after a step.
    Leave(f.TxtDocNo, "1");
    EXPECT_EQ(f.CurrentState(), QState::Viewing);
    EXPECT_EQ(f.Fg.TextMatrix(1, Q::cTaxType), "URD");
    EXPECT_EQ(f.Fg.TextMatrix(1, Q::cTotal), "480.00");
    EXPECT_EQ(f.fgTerm.TextMatrix(1, Q::tName), "Delivery");
    EXPECT_EQ(f.LblNet.Caption(), "480.00");
    user.cell(f.Fg, 1, Q::cQty);
    // While a quotation is only on view, a digit may not open the cell editor, or saved figures
    // could be changed without the password.
    user.keys("9");
    EXPECT_FALSE(f.txtGrid.Visible());
    EXPECT_FALSE(f.CmdsavePrint.Enabled());
    user.click(f.cmdUp);
    EXPECT_FALSE(f.CmdsavePrint.Enabled());
    // The first step up passes without a box; this second one meets the end of the series.
    co.expectMsg("Last Bill of the series");
    user.click(f.cmdUp);

    // A wrong password edits nothing; the right one edits under the same key and number.
    Password("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.CurrentState(), QState::Viewing);
    Password("Edit#1");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.CurrentState(), QState::Editing);
    user.cell(f.Fg, 1, Q::cRate);
    user.keys("130\r");
    user.click(f.CmdSave);
    // Still one header after the save, so the edit wrote over the quotation and did not add a
    // second one.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SP"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPDet WHERE Rate = 130"), 1);

    // The save left the window idle, so the quotation has to be shown again before Delete has
    // something to work on.
    Leave(f.TxtDocNo, "1");
    Password("Edit#1");
    co.expectMsg("Are you sure to delete the bill?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(f.CurrentState(), QState::Idle);
    // Counts cannot be negative, so a sum of 0 proves the three tables empty at once.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SP") + Count("SELECT COUNT(*) FROM SPDet") +
                  Count("SELECT COUNT(*) FROM SPTerm"),
              0);
}

// The clerk's walk: the menu, New, Yes, the party by code, a line by code, a
// new product by name, a term, Save; the number then shows it.
TEST_F(QuotationWindow, AClerksWalkFromTheMenuToTheSavedRows) {
    RegisterRulesForms();
    // The group picker raised for a new product needs a group to offer; this is the one chosen
    // below.
    co.exec(kMst,
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) VALUES (1, 1, 1, "
            "'Sheets', '0101')");
    Q& f = Open();
    user.focus(f.TxtDocPrefix);
    // No Tab follows the W, unlike in Adding. The question comes with the click on New.
    user.keys("W");
    co.expectMsg("Do you want to add new Quotation?", vbYes);
    user.click(f.CmdNew);
    EXPECT_EQ(f.CurrentState(), QState::Adding);
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    Leave(f.TxtParty, "AC1");
    EXPECT_EQ(f.CmbParty.Text(), "ACME TRADERS");
    TypeLine(f, 1, "2\r");
    // The picker opens within the Enter that ends the product name, once the question is answered
    // with Yes. Both answers are therefore set before the name is typed.
    co.dialogs.onModal("frmQASelPrdGrp", [this](ui::Form& form) {
        auto& picker = dynamic_cast<frmQASelPrdGrp&>(form);
        user.choose(picker.CboGroup, "Sheets");
        user.click(picker.cmdOk);
    });
    co.expectMsg("The following product not found in master.\nBrass Nut\n\nDo you want to add in master?",
                 vbYes);
    user.cell(f.Fg, 2, Q::cName);
    user.keys("Brass Nut\r");
    const long added = co.value(kMst, "SELECT PrdId FROM PrdMst WHERE PrdName = 'Brass Nut'").ToLong();
    // An ASSERT, since without the new product's key the comparison with the row would mean
    // nothing.
    ASSERT_GT(added, 0);
    EXPECT_EQ(f.Fg.TextMatrix(2, Q::cPrdId), std::to_string(added));
    EXPECT_EQ(f.Fg.TextMatrix(2, Q::cQty), "1");
    user.cell(f.Fg, 2, Q::cRate);
    user.keys("40\r");
    user.cell(f.fgTerm, 1, Q::tName);
    user.keys("Payment\r");
    user.cell(f.fgTerm, 1, Q::tValue);
    user.keys("advance\r");
    user.click(f.CmdSave);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SP WHERE DocId = 77 AND DocPref = 'W' AND DocNo = 1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPDet"), 2);
    // The term is stored by its key: Payment was seeded with TermId 2.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPTerm WHERE TermId = 2 AND TermVal = 'advance'"), 1);
    Leave(f.TxtDocNo, "1");
    EXPECT_EQ(f.CurrentState(), QState::Viewing);
    EXPECT_EQ(f.Fg.TextMatrix(2, Q::cName), "Brass Nut");
    // 2 x 120 for the known product and 1 x 40 for the new one make 280.
    EXPECT_EQ(f.LblNet.Caption(), "280.00");
}

TEST_F(QuotationWindow, SaveRefusesInTheChecksOrder) {
    Q& f = Adding("Q", "1", false);
    // Party and products are both missing, yet the party's box comes alone and the focus goes to
    // its field. With the party filled in, the same click gets as far as the product check.
    co.expectMsg("Please select the party.");
    user.click(f.CmdSave);
    EXPECT_EQ(ActiveControl(), &f.TxtParty);
    Leave(f.TxtParty, "AC1");
    co.expectMsg("Please select at least one product.");
    user.click(f.CmdSave);
    // A refused save leaves the entry open, so the clerk can go on with it.
    EXPECT_EQ(f.CurrentState(), QState::Adding);
}

TEST_F(QuotationWindow, ThePrintDialogsSteps) {
    const long key = 9;
    // Written straight into the tables, since the dialog needs a stored quotation and not the
    // window that makes one.
    co.exec(
        kTrn,
        "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, Act1Id) VALUES (?, 'Q', 1, ?, ?, 77, ?)",
        {key, Ctx().intNewId, Ctx().intOldId, party});
    co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (1, ?, 1, ?, 2, 50)",
            {key, product});
    // The dialog gets no arguments. It takes the kind of document and the key from the context,
    // and both come back in the recorded call as {77, 9}.
    Ctx().intCurDocId = 77;
    Ctx().lngCurSpId = key;
    std::vector<std::pair<int, long>> printed;
    // Records the calls instead of printing. The lambda writes to a local vector by reference.
    sales::RegisterQuotTextPrint("PrintBill6X6",
                                 [&](int kind, long spId) { printed.emplace_back(kind, spId); });
    auto& d = Get<RptQuotBill>("RptQuotBill");
    // Modeless, so Show returns and the test can go on clicking.
    d.Show(vbModeless);
    EXPECT_EQ(d.Caption(), "Quotation Report");
    EXPECT_FALSE(d.frPrMode.Enabled());
    user.click(d.output.optPrinter);
    EXPECT_TRUE(d.OptText66.Enabled());
    EXPECT_FALSE(d.optTextMode.Enabled());
    user.click(d.cmdOk);
    EXPECT_EQ(printed, (std::vector<std::pair<int, long>>{{77, key}}));

    // With its PrnFrmt row gone the document has no format, and the screen output is refused with
    // directions to the menu.
    co.exec(kSet, "DELETE FROM PrnFrmt WHERE DocId = 77");
    user.click(d.output.optScreen);
    co.expectMsg(
        "Printing format for this has not been set.\r\n\r\nGo to menu 'Utilities\\Document print format "
        "setting', "
        "set the format and proceed.");
    user.click(d.cmdOk);
    co.exec(kSet,
            "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName) VALUES (900, ?, 1, 77, "
            "'RPTQTNNEW.RPT')",
            {Ctx().intNewId});
    // A format is on record again, so the run gets as far as the file name, which nobody has
    // typed. The dialog stays loaded for another try.
    user.click(d.output.optFile);
    co.expectMsg("Please enter correct file name.");
    user.click(d.cmdOk);
    EXPECT_TRUE(d.Loaded());
    // Takes the recorder out again, as the vector it writes to ends with this test.
    sales::RegisterQuotTextPrint("PrintBill6X6", nullptr);
}

}  // namespace
