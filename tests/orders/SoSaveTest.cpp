// The sales order typed whole and saved from its window: terms, extra values,
// the save's rows, Save & Print, and another desk's lock.
#include "masters/MastersForms.h"
#include "orders/OrdersForms.h"
#include "orders/frmSO.h"
#include "platform/ui/Input.h"
#include "rules/LockClash.h"
#include "rules/RulesForms.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/orders/OrdersCompany.h"

using namespace ui;
using F = frmSO;
using State = document::DocState;

namespace {

// Each test starts from an empty order table with one link definition, one tax rate and two extra
// values seeded, then works the window by keys and clicks. Expected messages and dialog answers
// have to be set up before the keystroke or click that raises them.
class SoSave : public OrdersCompanyOf<RegisterRulesForms, RegisterMastersForms, RegisterOrdersForms> {
protected:
    SoSave() {
        // Because of this definition a saved order also writes its offer, the LnkNew1 and LnkNew2
        // rows counted in the first test.
        co.exec(kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(1, ?, '2', 1, '1', 161, '1')",
                {Ctx().intNewId});
        // The rod is taxed at 10 percent from a date before the open year, so an order of June
        // picks the rate up.
        co.exec(kMst,
                "INSERT INTO PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) VALUES "
                "(1, ?, ?, '2020-01-01', 1, 10)",
                {Ctx().intNewId, rod});
        // The last argument is the kind of check. Both values must be filled before a save goes
        // through, which is why the later tests type 7 into both rows.
        Extra(1, "Place", "1");
        Extra(2, "Tolerance", "3");
    }
    long Count(const std::string& sql) { return static_cast<long>(co.count(kTrn, sql)); }
    // Selecting the old text lets the typed text replace it. Tab then takes the focus away, and
    // that is when the window acts on the value.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // Takes the window to a new order with its head filled. The order matters: the prefix goes
    // before the number, and the question is expected before the number is left, since leaving it
    // asks.
    F& Adding() {
        user.menu(*MainWindow().Menu("mnuSO2"));
        F& f = dynamic_cast<F&>(GetForm("frmSO"));
        Leave(f.TxtDocPrefix, "SO");
        co.expectMsg("Do you want to add new Sales Order?", vbYes);
        Leave(f.TxtDocNo, "1");
        f.DTPOrder.SetValue(Day(6, 1));  // a day of the open year
        Leave(f.TxtParty, "AC1");
        Leave(f.CboCustomer, "Ravi Stores");
        return f;
    }
    // A line of the rod at a typed rate.
    void Line(F& f, int row, const std::string& rate) {
        // No quantity is typed, and the line then counts as one rod: its amount is its rate.
        user.cell(f.fg, row, F::cCode);
        user.keys("BR\r");
        user.cell(f.fg, row, F::cRate);
        user.keys(rate + "\r");
    }
};

TEST_F(SoSave, TermsExtrasAndTheSavedRows) {
    F& f = Adding();
    Line(f, 1, "100");
    Line(f, 2, "50");
    // 100 + 50 = 150, and 10 percent tax makes 165.
    EXPECT_EQ(f.LblNetAmt1.Caption(), "165.00");

    // Terms: a value before its term is refused; a term must have its value.
    user.cell(f.fgTerm, 1, F::tValue);
    co.expectMsg("Please select the term first.");
    user.keys("x");
    EXPECT_EQ(f.fgTerm.Col(), F::tName);
    co.expectMsg("The following term not found in master. \r\nTransit");
    user.keys("Transit\r");
    // Blanks around the name and its case do not matter for the match: the cell keeps the text as
    // typed while the id column gets term 1.
    f.CboTerm.SetText(" delivery ");
    user.keys("\r");
    EXPECT_EQ(f.fgTerm.TextMatrix(1, F::tName), " delivery ");
    EXPECT_EQ(f.fgTerm.TextMatrix(1, F::tId), "1");
    EXPECT_EQ(f.fgTerm.TextMatrix(2, F::tSr), "2");
    ASSERT_EQ(f.fgTerm.Col(), F::tValue);
    co.expectMsg("Value should not be blank.");
    user.cell(f.fgTerm, 2, F::tName);
    EXPECT_EQ(f.fgTerm.Row(), 1);
    user.cell(f.fgTerm, 1, F::tValue);
    user.keys("ex works\r");
    EXPECT_EQ(f.fgTerm.Col(), F::tName);
    // The last row is the blank one that a finished value adds, so payment lands in row 2 and
    // delivery in row 3.
    for (const char* term : {"payment", "delivery"}) {
        user.cell(f.fgTerm, f.fgTerm.Rows() - 1, F::tName);
        user.keys(std::string(term) + "\r" + term + " terms\r");
    }
    // Clearing the middle of three keeps the numbers.
    user.cell(f.fgTerm, 2, F::tName);
    // The space opens the cell's box, which is then emptied and entered.
    user.keys(" ");
    f.CboTerm.SetText("");
    user.keys("\r");
    // Heading, two terms and the blank row; there were five before.
    EXPECT_EQ(f.fgTerm.Rows(), 4);
    EXPECT_EQ(f.fgTerm.TextMatrix(2, F::tValue), "delivery terms");
    EXPECT_EQ(f.fgTerm.TextMatrix(2, F::tSr), "2");

    // Extra values by kind: "3" refuses 0 in the editor.
    user.cell(f.fgExtra, 2, F::xValue);
    co.expectMsg("Value less than or equal to zero or blank is not allowded.");
    user.keys("0\r");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validaiton Message");
    // The refused 0 is still in the open editor, so it is rubbed out before the 5.
    user.keys("\b5\r");
    EXPECT_EQ(f.fgExtra.TextMatrix(2, F::xValue), "5");
    // "1" passes blanks in the editor and is refused at save.
    user.cell(f.fgExtra, 1, F::xValue);
    user.keys("  \r");
    co.expectMsg("Blank Value is not allowded.");
    user.click(f.cmdSave);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation Message");
    EXPECT_EQ(f.fgExtra.Row(), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 0);
    user.cell(f.fgExtra, 1, F::xValue);
    user.keys("Pune\r");

    user.click(f.cmdSave);
    EXPECT_EQ(f.CurrentState(), State::Idle);
    EXPECT_EQ(f.TxtDocNo.Text(), "1");
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd WHERE DocAmt = 165 AND CNTId = " + std::to_string(ravi)), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdDet"), 2);
    // The blank last row of the grid is not saved.
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdTerm"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrdTerm WHERE TermId = 1 AND TermVal = 'ex works'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SPFldDocType = '2'"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 2);
    EXPECT_EQ(Ctx().lngCurSpId, 1);
}

TEST_F(SoSave, SaveAndPrintOnlyAfterASave) {
    Set1(161, "0000000001");
    int shown = 0;
    // A plain form takes the place of the report, so the test sees just whether it is shown and
    // what the context holds by then.
    RegisterForm("RptSO", [] { return std::make_shared<Form>("RptSO"); });
    co.dialogs.onModal("RptSO", [&](Form& rpt) {
        ++shown;
        EXPECT_EQ(Ctx().intCurDocId, 1);
        rpt.Unload();
    });
    F& f = Adding();
    // Emptying this tag makes the save refuse, and a refused save must not go on to print.
    f.TxtCustomer.SetTag("");
    co.expectMsg("Select Customet name.");
    user.click(f.cmdSavePrint);
    EXPECT_EQ(shown, 0);
    Leave(f.CboCustomer, "Ravi Stores");
    user.cell(f.fg, 1, F::cName);
    user.keys("steel nut\r");
    user.cell(f.fg, 1, F::cAmount);
    // The amount is typed directly; its .5 becomes the fifty paise in the words.
    user.keys("1234.5\r");
    for (int row : {1, 2}) {
        user.cell(f.fgExtra, row, F::xValue);
        user.keys("7\r");
    }
    user.click(f.cmdSavePrint);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Ctx().lngCurSpId, 1);
    EXPECT_EQ(Ctx().strAmtWords, "Rupees One Thousand Two Hundred Thirty-Four And Paise Fifty");
}

TEST_F(SoSave, AnotherDesksLockLeavesTheOrderToSaveAgain) {
    F& f = Adding();
    Line(f, 1, "100");
    for (int row : {1, 2}) {
        user.cell(f.fgExtra, row, F::xValue);
        user.keys("7\r");
    }
    {
        // The lock lasts until release, so the first save fails while the second, after the block,
        // finds the table free.
        testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn);
        user.click(f.cmdSave);
        otherDesk.release();
    }
    EXPECT_EQ(co.dialogs.lastBox().Title, "Help message - Save bill after some time");
    EXPECT_EQ(f.CurrentState(), State::Adding);
    EXPECT_EQ(f.fg.TextMatrix(1, F::cRate), "100.00");
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 0);
    user.click(f.cmdSave);
    EXPECT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);
    EXPECT_EQ(f.CurrentState(), State::Idle);
}

// Another desk saved the order after this window showed it: waiting cannot
// help, so the box says to show it again, and nothing of this desk is written.
TEST_F(SoSave, AnEditOvertakenByAnotherDeskSaysToShowTheOrderAgain) {
    F& f = Adding();
    Line(f, 1, "100");
    for (int row : {1, 2}) {
        user.cell(f.fgExtra, row, F::xValue);
        user.keys("7\r");
    }
    user.click(f.cmdSave);
    ASSERT_EQ(Count("SELECT count(*) FROM SPOrd"), 1);
    // The number now exists, so leaving it shows the order instead of asking to add one.
    Leave(f.TxtDocPrefix, "SO");
    Leave(f.TxtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), State::Viewing);
    co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "Edit#1");
        user.click(d.cmdOK);
    });
    user.click(f.cmdEdit);
    ASSERT_EQ(f.CurrentState(), State::Editing);
    user.cell(f.fg, 1, F::cRate);
    user.keys("120\r");
    // Changed straight in the table while the window holds its older reading; a new remark alone
    // is enough to stop the save.
    co.exec(kTrn, "UPDATE SPOrd SET DocRmk = 'desk B'");
    co.expectMsg(kDocumentChangedText);
    user.click(f.cmdSave);
    EXPECT_EQ(f.CurrentState(), State::Editing);
    EXPECT_EQ(co.value(kTrn, "SELECT DocRmk FROM SPOrd").ToString(), "desk B");
    // Still 100, not the 120 typed here.
    EXPECT_EQ(co.value(kTrn, "SELECT Rate FROM SPOrdDet").ToDouble(), 100);
}

}  // namespace
