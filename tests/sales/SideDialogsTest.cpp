// The dialogs beside a bill: detail texts of a line, the bill's extra fields
// and the bank a buyer pays through; their rows and the bill's save of them.
#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "sales/BankInfo.h"
#include "sales/frmBankInfo.h"
#include "sales/frmPrdDet.h"
#include "sales/frmPrdDetExtra.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "tests/sales/InSales.h"

using namespace ui;
using Sales165 = frmSales165;

namespace {

// Column of the detail grid that holds the text; column 0 beside it holds the row number.
constexpr int kText = 1;
// Backspace on a cell opens its editor; these empty it, and Enter writes the empty text.
const std::string kErase = std::string(12, '\b') + "\r";

// The fixture opens the bill and drives its dialogs as a user would. A modal dialog runs its
// script inside the click that opens it, so scripts and expected messages are registered before
// that click.
class SideDialogs : public InSales {
protected:
    // A sales invoice being added for ACME TRADERS with one line of BOLT, the
    // cursor back on that line.
    Sales165& BillWithLine() {
        // The product gets a known code before the bill is opened, so that typing "p01" into the
        // line finds it.
        co.exec(kMst, "UPDATE PrdMst SET PrdName = 'BOLT', PrdCode = 'P01' WHERE PrdId = ?", {product});
        co.exec(
            kSet,
            "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, 1, ?, 'mnuSal1', "
            "'frmSales165')",
            {Ctx().intOldId});
        user.menu(*MainWindow().Menu("mnuSI2"));
        Sales165& f = *dynamic_cast<Sales165*>(ActiveForm());
        // Set before the click, because the question comes up while the click is still running.
        co.expectMsg("Do you want to add new Sales bill?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, Day(2024, 4, 10));
        user.focus(f.CboParty);
        f.CboParty.SetText("");
        user.keys("acme traders\r");
        user.cell(f.Fg, 1, sales::col::kPrdCode);
        user.keys("p01\r\r\r\r");
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not
        // compile in a function that returns a reference.
        EXPECT_EQ(f.Fg.Col(), sales::col::kQty);
        // 10 pieces at a rate of 100 give the gross of 1000.00 checked next.
        user.keys("10\r\r100\r");
        EXPECT_EQ(f.LblGross.Caption(), "1000.00");
        user.cell(f.Fg, 1, sales::col::kPrdCode);
        return f;
    }
    // Opens "&Fields" on the current line and runs the script in the dialog.
    void Fields(Sales165& f, const std::function<void(frmPrdDet&)>& script) {
        // Checks inside the script run only if the dialog opens. Without this flag a button that
        // opened nothing would let the test pass with none of them made.
        bool shown = false;
        co.dialogs.onModal("frmPrdDet", [&](Form& d) {
            shown = true;
            // The cast to a reference throws std::bad_cast if the form is of another type, so a
            // wrong dialog cannot be scripted by mistake.
            script(dynamic_cast<frmPrdDet&>(d));
        });
        user.click(f.cmdFields);
        EXPECT_TRUE(shown);
    }
    // Reads the first column of the first row without testing Eof, so the query must yield a row
    // whatever the data, as count(*) does.
    long long WorkCount(const std::string& sql, const db::Params& params = {}) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, sql, params);
        return rs[0].ToLong();
    }
    // Returns the texts of the whole window, not of one bill line; with the single line of
    // BillWithLine the two are the same. Ordering by key makes the comparison depend on the order
    // in which the rows were stored.
    std::vector<std::string> WorkTexts(long winKey) {
        std::vector<std::string> texts;
        db::Recordset rs;
        for (rs.Open(Ctx().cnWork, "SELECT PrdDet FROM SPPrdDet WHERE WinKey = ? ORDER BY SPPrdDetId",
                     {winKey});
             !rs.Eof(); rs.MoveNext())
            texts.push_back(rs[0].ToString());
        return texts;
    }

    // Another name for co.user, so calls through either one drive the same keyboard and focus.
    testing_support::FormDriver& user = co.user;
};

TEST_F(SideDialogs, DetailLinesAreTypedRemovedAndKeptUnderTheBillWindow) {
    Sales165& f = BillWithLine();
    // A row of another open bill with the same line.
    Ctx().cnWork.Execute(
        "INSERT INTO SPPrdDet (SPPrdDetId, SPId, PrdId, SrNo, PrdDet, WinKey) VALUES (900, 0, ?, 1, 'other', "
        "?)",
        {product, f.ScratchKey() + 100});

    Fields(f, [&](frmPrdDet& d) {
        EXPECT_EQ(d.Caption(), "Extra Product Details");
        // The heading row and one empty entry row.
        EXPECT_EQ(d.Fg.Rows(), 2);
        co.user.cell(d.Fg, 1, kText);
        // Each Enter stores a text and opens a new entry row: one heading, three texts and one
        // entry row make 5.
        co.user.keys("first\rsecond\rthird\r");
        // A failing ASSERT leaves just this lambda; the test body after the Fields call still
        // runs.
        ASSERT_EQ(d.Fg.Rows(), 5);
        EXPECT_EQ(d.Fg.CellBackColorAt(4, kText), 0xFFFFC0);
        // Enter on an emptied editor removes the row; the lines below move up.
        co.user.cell(d.Fg, 2, kText);
        // Removes "second". "third" moves from row 3 to row 2 and is renumbered, while the entry
        // row, now row 3, carries no number.
        co.user.keys(kErase);
        ASSERT_EQ(d.Fg.Rows(), 4);
        EXPECT_EQ(d.Fg.TextMatrix(1, 0), "1");
        EXPECT_EQ(d.Fg.TextMatrix(2, 0), "2");
        EXPECT_EQ(d.Fg.TextMatrix(2, kText), "third");
        EXPECT_EQ(d.Fg.TextMatrix(3, 0), "");
        // Enter on a row with text moves down; on the empty entry row it leaves the grid.
        co.user.cell(d.Fg, 1, kText);
        co.user.keys("\r");
        EXPECT_EQ(d.Fg.Row(), 2);
        co.user.cell(d.Fg, 3, kText);
        co.user.keys("\r");
        EXPECT_NE(ActiveControl(), &d.Fg);
        co.user.click(d.CmdOk);
    });
    EXPECT_EQ(WorkTexts(f.ScratchKey()), (std::vector<std::string>{"first", "third"}));
    // SrNo is the number of the bill line, not of the text, so both texts carry 1.
    EXPECT_EQ(WorkCount("SELECT count(*) FROM SPPrdDet WHERE WinKey = ? AND SrNo = 1 AND PrdId = ?",
                        {f.ScratchKey(), product}),
              2);

    // Opened again, the line shows its texts; Close writes nothing.
    Fields(f, [&](frmPrdDet& d) {
        EXPECT_EQ(d.Fg.TextMatrix(2, kText), "third");
        co.user.cell(d.Fg, 1, kText);
        // The new text reaches the grid, but the work table is written by Ok, so Close drops it.
        co.user.keys("changed\r");
        co.user.click(d.CmdClose);
    });
    EXPECT_EQ(WorkTexts(f.ScratchKey()), (std::vector<std::string>{"first", "third"}));

    // Every line removed, then Ok: the line keeps no text.
    Fields(f, [&](frmPrdDet& d) {
        co.user.cell(d.Fg, 1, kText);
        // Two rounds on the same cell: the first removes "first", "third" moves up under the
        // cursor, and the second removes that. The heading and the entry row remain.
        co.user.keys(kErase + kErase);
        EXPECT_EQ(d.Fg.Rows(), 2);
        co.user.click(d.CmdOk);
    });
    EXPECT_TRUE(WorkTexts(f.ScratchKey()).empty());
    // The other window's row has the same SrNo and PrdId, so the window key alone keeps it apart.
    // A delete that left out WinKey would take it too.
    EXPECT_EQ(WorkTexts(f.ScratchKey() + 100), std::vector<std::string>{"other"});
}

// A refused row must undo the whole write. Expecting "kept" exactly once at the end rules out both
// a lost earlier row and a second copy of it.
TEST_F(SideDialogs, AFailedWriteKeepsTheDialogAndTheEarlierTexts) {
    Sales165& f = BillWithLine();
    Fields(f, [&](frmPrdDet& d) {
        co.user.cell(d.Fg, 1, kText);
        co.user.keys("kept\r");
        co.user.click(d.CmdOk);
    });
    Ctx().cnWork.Execute(
        "CREATE TRIGGER NoBad BEFORE INSERT ON SPPrdDet WHEN NEW.PrdDet = 'bad' BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    Fields(f, [&](frmPrdDet& d) {
        // Row 1 shows "kept" from the first opening, so the new text goes into the entry row, row
        // 2.
        co.user.cell(d.Fg, 2, kText);
        co.user.keys("bad\r");
        co.expectMsgContaining("Saving ");
        co.user.click(d.CmdOk);
        // After a failed write the dialog stays open with the typed text still in the grid, so the
        // user can correct it or close.
        EXPECT_TRUE(d.Loaded());
        EXPECT_EQ(d.Fg.TextMatrix(2, kText), "bad");
        co.user.click(d.CmdClose);
    });
    EXPECT_EQ(WorkTexts(f.ScratchKey()), std::vector<std::string>{"kept"});
}

TEST_F(SideDialogs, ExtraFieldsAreUpdatedNotAddedAgain) {
    co.exec(kMst, "DELETE FROM SpFldMst");  // without the delivered export fields
    Sales165& f = BillWithLine();
    const auto extra = [&](const std::function<void(frmPrdDetExtra&)>& script) {
        co.dialogs.onModal("frmPrdDetExtra", [&](Form& d) { script(dynamic_cast<frmPrdDetExtra&>(d)); });
        user.click(f.cmdExtra);
    };
    // No definitions for the kind: only the entry row, and Ok writes nothing.
    extra([&](frmPrdDetExtra& d) {
        EXPECT_EQ(d.Fg.Rows(), 2);
        co.user.click(d.CmdOk);
    });
    EXPECT_EQ(WorkCount("SELECT count(*) FROM SPFldDet"), 0);

    co.exec(kMst,
            "INSERT INTO SpFldMst (SPFldId, SpFldNewId, SpFldDocId, SPFldName) VALUES (1, 1, 165, 'Vessel'), "
            "(2, 1, 165, 'Port'), (3, 1, 228, 'Other kind')");
    extra([&](frmPrdDetExtra& d) {
        // Heading, the two fields defined for document 165 and the entry row; the field of
        // document 228 is left out.
        ASSERT_EQ(d.Fg.Rows(), 4);
        EXPECT_EQ(d.Fg.TextMatrix(2, frmPrdDetExtra::colName), "Port");
        // The key stays in the grid but is hidden by a zero width.
        EXPECT_EQ(d.Fg.ColWidth(frmPrdDetExtra::colKey), 0);
        co.user.cell(d.Fg, 1, frmPrdDetExtra::colValue);
        co.user.keys("MV Star\r");
        EXPECT_EQ(d.Fg.Row(), 2);
        co.user.click(d.CmdOk);
    });
    extra([&](frmPrdDetExtra& d) {
        EXPECT_EQ(d.Fg.TextMatrix(1, frmPrdDetExtra::colValue), "MV Star");
        co.user.cell(d.Fg, 2, frmPrdDetExtra::colValue);
        co.user.keys("Mumbai\r");
        co.user.click(d.CmdOk);
    });
    // The second Ok writes "MV Star" again along with the new value. If it inserted instead of
    // updating, there would be at least three rows.
    EXPECT_EQ(WorkCount("SELECT count(*) FROM SPFldDet WHERE WinKey = ?", {f.ScratchKey()}), 2);
    EXPECT_EQ(WorkCount("SELECT count(*) FROM SPFldDet WHERE SpFldVal = 'Mumbai' AND SPFldId = 2"), 1);
}

// ---- bank information ----

class BankInformation : public SideDialogs {
protected:
    sales::OwnBankDetails Own(const std::string& accNo = "") {
        sales::OwnBankDetails o;
        o.actId = bank;
        o.accNo = accNo;
        return o;
    }
    sales::CountryBank Country(const std::string& name, const std::string& bankName = "Chase") {
        sales::CountryBank c;
        c.country = name;
        c.bankName = bankName;
        return c;
    }
    // Made anew for each test, since gtest builds a fresh fixture every time; its name is what the
    // tests pick in cmbOurBank.
    long bank = co.addAccount("STATE BANK", 3);
};

TEST_F(BankInformation, ACountryIsAddedOnceThenUpdated) {
    db::Connection& cn = Ctx().cnMst;
    // The blanks around the account number and the country are there to be trimmed, as the stored
    // "AC 123" and "USA" show.
    const auto first = sales::SaveBankInfo(cn, 1, Own(" AC 123 "), Country(" USA "), 2);
    EXPECT_GT(first.bociId, 0);
    EXPECT_EQ(first.bankActId, bank);
    EXPECT_EQ(co.value(kMst, "SELECT CountryName FROM BOCI WHERE BOCIId = ?", {first.bociId}).ToString(),
              "USA");
    EXPECT_EQ(co.value(kMst, "SELECT PrintSet FROM BankSet WHERE BOCIId = ?", {first.bociId}).ToString(),
              "2");
    EXPECT_EQ(co.value(kMst, "SELECT ActUsrCode1 FROM ActMst WHERE ActId = ?", {bank}).ToString(), "AC 123");

    // "usa" matches the stored "USA" despite the case, so the same key comes back and the bank
    // name and print setting are overwritten in place.
    const auto again = sales::SaveBankInfo(cn, 1, Own("AC 123"), Country("usa", "Citibank"), 1);
    EXPECT_EQ(again.bociId, first.bociId);
    EXPECT_EQ(Count(kMst, "SELECT count(*) FROM BOCI"), 1);
    EXPECT_EQ(Count(kMst, "SELECT count(*) FROM BankSet"), 1);
    EXPECT_EQ(co.value(kMst, "SELECT BankName FROM BOCI").ToString(), "Citibank");
    EXPECT_EQ(co.value(kMst, "SELECT PrintSet FROM BankSet").ToString(), "1");

    // A second country takes the next key, never a deleted one.
    co.exec(kMst, "DELETE FROM BOCI");
    // The table is empty here, so a key taken as highest plus one would start over and could
    // repeat the first; a strictly greater key shows that used ones are remembered.
    const auto next = sales::SaveBankInfo(cn, 1, Own(), Country("UK"), 2);
    EXPECT_GT(next.bociId, first.bociId);
}

TEST_F(BankInformation, ACodeInUseOrAFailedWriteLeavesNothing) {
    db::Connection& cn = Ctx().cnMst;
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'A1' WHERE ActId = ?", {party});
    // "a1" clashes with the party's "A1": the comparison ignores case and spans accounts, not just
    // banks.
    EXPECT_THROW(sales::SaveBankInfo(cn, 1, Own("a1"), Country("USA"), 2), sales::BankCodeTaken);
    co.exec(kMst, "CREATE TRIGGER NoSet BEFORE INSERT ON BankSet BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The trigger fails the BankSet insert. That neither the country nor code B7 remains shows
    // that the writes to the three tables stand or fall together.
    EXPECT_THROW(sales::SaveBankInfo(cn, 1, Own("B7"), Country("USA"), 2), db::Error);
    EXPECT_EQ(Count(kMst, "SELECT count(*) FROM BOCI"), 0);
    EXPECT_EQ(co.value(kMst, "SELECT ActUsrCode1 FROM ActMst WHERE ActId = ?", {bank}).ToString(), "");
}

TEST_F(BankInformation, TheDialogHandsItsChoiceToTheBill) {
    Sales165& f = BillWithLine();
    const auto dialog = [&](const std::function<void(frmBankInfo&)>& script) {
        co.dialogs.onModal("frmBankInfo", [&](Form& d) { script(dynamic_cast<frmBankInfo&>(d)); });
        user.click(f.cmdBnkInfo);
    };
    dialog([&](frmBankInfo& d) {
        EXPECT_EQ(d.cmbPrnt.Text(), "Country Only");
        co.user.choose(d.cmbOurBank, "STATE BANK");
        co.user.type(d.TxtOurAccNo, " 55 ");
        co.user.focus(d.CmbCntry);
        co.user.keys("Germany");
        co.user.type(d.TxtBnkName, "Deutsche");
        co.user.click(d.cmdOk);
        // A successful Ok closes the dialog; a refused one, further down, leaves it loaded.
        EXPECT_FALSE(d.Loaded());
    });
    const long boci = co.value(kMst, "SELECT BOCIId FROM BOCI WHERE CountryName = 'Germany'").ToLong();
    EXPECT_EQ(f.lngBociId, boci);
    EXPECT_EQ(f.lngBankActId, bank);

    // Opened again: the earlier choice with its details; another account's code is refused.
    co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'A1' WHERE ActId = ?", {party});
    dialog([&](frmBankInfo& d) {
        EXPECT_EQ(d.cmbOurBank.Text(), "STATE BANK");
        EXPECT_EQ(d.CmbCntry.Text(), "Germany");
        EXPECT_EQ(d.TxtBnkName.Text(), "Deutsche");
        EXPECT_EQ(d.TxtOurAccNo.Text(), "55");
        // Two backspaces take away the stored "55" before the other account's code is typed.
        co.user.type(d.TxtOurAccNo, std::string(2, '\b') + "A1");
        co.expectMsg("This code already exists.");
        co.user.click(d.cmdOk);
        EXPECT_TRUE(d.Loaded());
        // The country emptied: the bill carries no bank and no table changes.
        co.user.focus(d.CmbCntry);
        d.CmbCntry.SetText("");
        // The account field still holds the refused "A1", yet this Ok goes through: with no
        // country nothing is checked or saved, and the bank's code stays "55".
        co.user.click(d.cmdOk);
    });
    EXPECT_EQ(f.lngBociId, 0);
    EXPECT_EQ(f.lngBankActId, 0);
    EXPECT_EQ(Count(kMst, "SELECT count(*) FROM BOCI"), 1);
    EXPECT_EQ(co.value(kMst, "SELECT ActUsrCode1 FROM ActMst WHERE ActId = ?", {bank}).ToString(), "55");
}

TEST_F(BankInformation, TheDialogMeetingAnotherDesksLockShowsTheClashNoticeAndStays) {
    Sales165& f = BillWithLine();
    co.dialogs.onModal("frmBankInfo", [&](Form& form) {
        auto& d = dynamic_cast<frmBankInfo&>(form);
        co.user.choose(d.cmbOurBank, "STATE BANK");
        co.user.focus(d.CmbCntry);
        co.user.keys("Germany");
        // The lock is taken once the dialog is filled in, so that the save meets it and not the
        // opening.
        AnotherDeskHolds(kMst, Ctx().cnMst);
        co.expectMsg(kClashText);
        co.user.click(d.cmdOk);
        EXPECT_TRUE(d.Loaded());
        EXPECT_EQ(Count(kMst, "SELECT count(*) FROM BOCI"), 0);
        // The lock is gone by now and the entries are still in place, so a second Ok saves without
        // retyping.
        co.user.click(d.cmdOk);
        EXPECT_FALSE(d.Loaded());
    });
    user.click(f.cmdBnkInfo);
    EXPECT_EQ(f.lngBociId, co.value(kMst, "SELECT BOCIId FROM BOCI WHERE CountryName = 'Germany'").ToLong());
}

// A new bill with two detail lines and a bank, saved: the year file holds them.
TEST_F(BankInformation, ASavedBillKeepsItsDetailLinesAndBank) {
    RegisterBillwiseForms();
    Sales165& f = BillWithLine();
    Fields(f, [&](frmPrdDet& d) {
        co.user.cell(d.Fg, 1, kText);
        co.user.keys("Heat no. 42\rGrade A\r");
        co.user.click(d.CmdOk);
    });
    co.dialogs.onModal("frmBankInfo", [&](Form& form) {
        auto& d = dynamic_cast<frmBankInfo&>(form);
        co.user.choose(d.cmbOurBank, "STATE BANK");
        co.user.focus(d.CmbCntry);
        co.user.keys("USA");
        co.user.click(d.cmdOk);
    });
    user.click(f.cmdBnkInfo);
    // Saving the bill brings up this dialog, so its answer must be ready before CmdSave is
    // clicked.
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](Form& form) { co.user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    // The checks below read the saved rows and mean nothing without them, so the test stops here
    // if the save failed.
    ASSERT_TRUE(f.Saved());
    const long spDetId = co.value(kTrn, "SELECT SPDetId FROM SPDet").ToLong();
    // In the year file the texts hang on the key of the bill line, no longer on the window key and
    // line number.
    EXPECT_EQ(
        Count(kTrn,
              "SELECT count(*) FROM SPPrdDet WHERE SPDetId = ? AND PrdDet IN ('Heat no. 42', 'Grade A')",
              {spDetId}),
        2);
    EXPECT_EQ(co.value(kTrn, "SELECT BOCIId FROM SPBOCI").ToLong(),
              co.value(kMst, "SELECT BOCIId FROM BOCI WHERE CountryName = 'USA'").ToLong());

    // Brought back later, the window's detail rows hold both texts again.
    user.click(f.CmdCancel);
    // Cancel empties the window's work rows, so the texts found after ShowBill must have come from
    // the year file.
    EXPECT_TRUE(WorkTexts(f.ScratchKey()).empty());
    ASSERT_TRUE(f.ShowBill(co.value(kTrn, "SELECT SPId FROM SP").ToLong()));
    EXPECT_EQ(WorkTexts(f.ScratchKey()), (std::vector<std::string>{"Heat no. 42", "Grade A"}));
}

}  // namespace
