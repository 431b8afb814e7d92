// Opening balances: the balancing difference, the break-up of a balance into
// old bills, the bill-wise allocation asked at save, and a close that keeps
// nothing.
#include <cmath>
#include <limits>

#include "billwise/BillWise.h"
#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "billwise/FrmOpenBal.h"
#include "billwise/OpeningBalances.h"
#include "billwise/RptOpBal.h"
#include "billwise/frmOpBalDEt.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "rules/AmountLimits.h"
#include "rules/LockClash.h"
#include "shell/WorkingContext.h"
#include "tests/masters/InMasters.h"

using namespace ui;

namespace {

using F = FrmOpenBal;
using B = frmOpBalDEt;

// The helpers drive the windows as a user would, through cells, keys and clicks, and Stored reads
// the outcome from the table, so a test checks what was saved and not only what a caption shows.
class OpeningBalances : public InMasters {
protected:
    OpeningBalances() { RegisterBillwiseForms(); }

    // Types one balance on the row; the break-up window that follows the side
    // is answered by breakup, or left with Cancel.
    void Enter(F& f, int row, const std::string& account, const std::string& amount, const std::string& side,
               std::function<void(B&)> breakup = {}) {
        // The script is installed before any key is typed, because the window opens while
        // user.keys is still at work on the side. The handler holds its own copy of breakup, so it
        // does not depend on the lifetime of the parameter.
        dialogs.onModal("frmOpBalDEt", [this, breakup](Form& form) {
            auto& b = dynamic_cast<B&>(form);
            // A std::function left at its default tests false, so a call without breakup ends in
            // Cancel.
            if (breakup)
                breakup(b);
            else
                user.click(b.cmdCancel);
        });
        user.cell(f.Fg, row, F::colName);
        // Only the name cell is selected; each Enter has to carry the cursor on to the amount and
        // then to the side. A change in the column order or in the Enter path breaks every test
        // that calls this.
        user.keys(account + "\r" + amount + "\r" + side + "\r");
    }
    void Bill(B& b, int row, const std::string& kind, const std::string& amount) {
        // Both cells are selected outright, so the helper does not rely on where Enter leaves the
        // cursor after the type.
        user.cell(b.fg, row, B::colType);
        user.keys(kind + "\r");
        user.cell(b.fg, row, B::colAmount);
        user.keys(amount + "\r");
    }
    void Save(F& f) {
        // The message is announced before the click, since the box comes up while the click is
        // still running.
        co.expectMsg("Records Saved.");
        user.click(f.CmdSave);
    }
    double Stored(long actId) {
        // COALESCE turns the NULL sum of no rows into 0, so an account without a row and one
        // stored with 0 look the same here. A test that must tell them apart counts the rows
        // instead.
        return co.value(kTrn, "SELECT COALESCE(SUM(OpAmt), 0) FROM OpBal WHERE ActId = ?", {actId})
            .ToDouble();
    }
};

// Debits are stored positive and credits negative. 1000 Dr and 700 Cr leave 300 too much on the
// debit side, so account 13 gets -300 and the stored balances add up to 0.
TEST_F(OpeningBalances, DifferenceGoesToAccount13AndStockTo14) {
    const long bank = co.addAccount("State Bank", 3), rent = co.addAccount("Rent", 8);
    auto& f = co.open<F>();
    EXPECT_EQ(f.lblOpDiff.Caption(), "0.00 Dr");
    Enter(f, 1, "State Bank", "1000", "Dr");
    Enter(f, 2, "Rent", "700", "Cr");
    EXPECT_EQ(f.lblDrTotal.Caption(), "1000.00");
    EXPECT_EQ(f.lblCrTotal.Caption(), "700.00");
    EXPECT_EQ(f.lblOpDiff.Caption(), "300.00 Cr");
    Save(f);
    EXPECT_EQ(Stored(bank), 1000);
    EXPECT_EQ(Stored(rent), -700);
    EXPECT_EQ(Stored(13), -300);
    // The count is needed because Stored(14) would give 0 with or without a row.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM OpBal WHERE ActId = 14"), 0);

    // 1000 against 1200 with stock 500: account 13 still takes 300 Cr.
    const OpBalContext c = CurrentOpBalContext();
    // From here the sheet is loaded, changed and saved by the functions alone, without the window,
    // starting from the two balances just saved.
    OpBalSheet s = LoadOpeningBalances(c);
    ASSERT_EQ(s.rows.size(), 2u) << "accounts 13 and 14 are not rows";
    // The amount is a bare figure and the side is kept apart from it, so Rent stays a credit: 1000
    // - 1200 + 500 = 300 Dr, which the difference offsets with -300.
    s.rows[1].amount = 1200;
    s.stock = 500;
    EXPECT_EQ(CalcOpBalTotals(s.rows, s.stock).diff, -300);
    SaveOpeningBalances(c, s, {});
    EXPECT_EQ(Stored(13), -300);
    EXPECT_EQ(Stored(14), 500);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM AgA1"), 0)
        << "bank and expense balances are no open items";
}

// Two bills, 600 and 400, have to cover the 1000 exactly. Each refusal on the way leaves the
// break-up window open, so one handler can walk through them all.
TEST_F(OpeningBalances, BreakupBillsReplaceTheAdjustment) {
    const long party = co.addAccount("Ravi Traders");
    auto& f = co.open<F>();
    Enter(f, 1, "Ravi Traders", "1000", "Dr", [this](B& b) {
        EXPECT_EQ(b.lblValActName.Caption(), "Ravi Traders");
        Bill(b, 1, "Sales Invoice", "600");
        user.cell(b.fg, 1, B::colPref);
        user.keys(std::string(25, 'X') + "\r");
        EXPECT_EQ(b.fg.TextMatrix(1, B::colPref), std::string(20, 'X'))
            << "a prefix is kept in 20 characters";
        // Row 2 now has a type but no amount, so the move back to row 1 is refused and the cursor
        // stays on row 2.
        user.cell(b.fg, 2, B::colType);
        user.keys("Sales Invoice\r");
        co.expectMsg("Amount should not be zero.");
        user.cell(b.fg, 1, B::colAmount);
        EXPECT_EQ(b.fg.Row(), 2);
        // 600 and 300 make 900 and leave 100 of the 1000 uncovered, so Ok is refused; the bill is
        // then retyped as 400.
        Bill(b, 2, "Sales Invoice", "300");
        co.expectMsg("The amount you entered is more than the opening balance amount of this account.");
        user.click(b.cmdOk);
        Bill(b, 2, "Sales Invoice", "400");
        user.cell(b.fg, 2, B::colDate);
        // The space starts the edit of the date cell, which goes through the date picker; Enter
        // then writes the picked date into the grid as text.
        user.keys(" ");
        user.date(b.DTPDocDate, kv::Date::FromYmd(2023, 3, 15));
        user.keys("\r");
        EXPECT_EQ(b.fg.TextMatrix(2, B::colDate), "15-Mar-2023");
        EXPECT_EQ(b.lblOpAmtTot.Caption(), "1000.00");
        EXPECT_EQ(b.lblDrCr2.Caption(), "Dr");
        EXPECT_EQ(b.lblValOnAct.Caption(), "0.00");
        user.click(b.cmdOk);
    });
    // The 1 marks the row as broken up into bills. Until Save the bills live only with the window.
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colBreakup), "1");
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM AgA1"), 0) << "nothing is written before Save";
    Save(f);  // no adjustment window is scripted: none may open
    // A debit bill carries ActEffect '1', the same side as the balance it explains.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND ActEffect = '1' AND DocId = 165",
                       {party}),
              2);
    EXPECT_EQ(co.value(kTrn, "SELECT SUM(DocAmt) FROM AgA1").ToDouble(), 1000);
    // Only the first ten characters are compared, so a time stored after the date would not
    // matter.
    EXPECT_EQ(co.value(kTrn, "SELECT substr(DocDate, 1, 10) FROM AgA1 WHERE DocAmt = 400").ToString(),
              "2023-03-15");

    // Debit bills against a credit balance do not match it.
    auto& again = co.open<F>();
    co.dialogs.onModal("frmOpBalDEt", [this](Form& form) {
        auto& b = dynamic_cast<B&>(form);
        EXPECT_EQ(b.fg.TextMatrix(1, B::colAmount), "600.00") << "the stored bills come back";
        co.expectMsg("The amount you entered is not matching the opening balance amount of this account.");
        user.click(b.cmdOk);
        user.close(b);
    });
    // The same text is expected twice, once here before the side is changed and once inside the
    // handler before Ok, because two boxes come up on the way.
    co.expectMsg("The amount you entered is not matching the opening balance amount of this account.");
    user.cell(again.Fg, 1, F::colDrCr);
    user.keys("Cr\r");
    EXPECT_EQ(again.Fg.TextMatrix(1, F::colBreakup), "1") << "closed by the title bar: nothing kept";
}

// The open bill of 400 lies on the credit side, so a debit balance of 1000 can settle it. 400 goes
// to the bill and the remaining 600 is stored as an open item of the balance itself.
TEST_F(OpeningBalances, SaveAsksTheAllocationAndRewritesIt) {
    const long party = co.addAccount("Ravi Traders");
    // A purchase bill of 400 is open against the party.
    co.exec(kTrn,
            "INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, ActId, "
            "ActEffect, DocAmt, "
            "AgA1Ext) VALUES (1, 1, 1, 0, 170, 'P', 7, '2024-04-02', ?, '2', 400, '        ')",
            {party});
    // The handler captures by reference, which holds because both saves run inside this test body.
    // The counter proves that the window came up at each save.
    int shown = 0;
    dialogs.onModal("FrmBilAdjDoc", [&](Form& form) {
        auto& w = dynamic_cast<FrmBilAdjDoc&>(form);
        ++shown;
        // The 400 is already filled in when the window opens, so F12 alone accepts the proposal.
        EXPECT_EQ(w.grid.Fg.TextMatrix(1, billwise::BilAdjGrid::colAdjusted), "400.00");
        EXPECT_EQ(w.grid.lblUnAdjust.Caption(), "600.00");
        user.press(vbKeyF12);
    });
    auto& f = co.open<F>();
    Enter(f, 1, "Ravi Traders", "1000", "Dr");
    Save(f);
    // The part of the opening balance that no bill absorbs is kept under DocId -1. It is read
    // after both saves, so a second item added on top would show as 1200.
    auto ownItem = [&] {
        return co
            .value(kTrn, "SELECT COALESCE(SUM(DocAmt), 0) FROM AgA1 WHERE DocId = -1 AND ActId = ?", {party})
            .ToDouble();
    };
    EXPECT_EQ(ownItem(), 600);
    EXPECT_EQ(co.value(kTrn, "SELECT AdjAmt FROM AgA2 WHERE AgA1Id = 1").ToDouble(), 400);

    // Saved again: the earlier item is reversed first, so the bill is offered again whole.
    auto& again = co.open<F>();
    Save(again);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(ownItem(), 600);
    // One row means that the second save replaced the adjustment. Had the first one stayed, the
    // bill would have had nothing left to offer and the 400.00 expected in the handler would fail.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM AgA2"), 1);
}

// The first save puts one balance in the table; the second window then collects a new row and its
// bill and is closed with No, so both must vanish.
TEST_F(OpeningBalances, CloseWithoutSavingKeepsTheStoredRows) {
    co.addAccount("State Bank", 3);
    co.addAccount("Ravi Traders");
    auto& f = co.open<F>();
    Enter(f, 1, "State Bank", "1000", "Dr");
    Save(f);

    auto& again = co.open<F>();
    // The stored State Bank balance comes back in row 1, so the new entry goes to row 2.
    Enter(again, 2, "Ravi Traders", "500", "Cr", [this](B& b) {
        Bill(b, 1, "Purchase Invoice", "500");
        user.click(b.cmdOk);
    });
    // The window holds no lock while it waits: another desk saves at once.
    db::Connection other;
    other.Open(co.path(kTrn));
    // With no waiting time a lock held by the window would show at once as an exception, instead
    // of being waited out.
    other.SetBusyTimeout(0);
    EXPECT_NO_THROW({
        db::Transaction t(other);
        t.Rollback();
    });
    co.expectMsg("Do you want to save the changes?", vbNo);
    user.click(again.cmdClose);
    // Accounts 13 and 14 are left out because the first save also booked its difference of 1000;
    // the one row counted is State Bank.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM OpBal WHERE ActId <> 13 AND ActId <> 14"), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM AgA1"), 0);
    EXPECT_EQ(co.count(kMst, "SELECT COUNT(*) FROM ActMst WHERE ActId IN (13, 14)"), 2);
}

// Removing row 1 moves Rent up, gives it the serial number 1 and takes the 1000 out of the debit
// total, which leaves 400.
TEST_F(OpeningBalances, EmptiedAccountNameRemovesTheRow) {
    co.addAccount("State Bank", 3);
    co.addAccount("Rent", 8);
    auto& f = co.open<F>();
    Enter(f, 1, "State Bank", "1000", "Dr");
    Enter(f, 2, "Rent", "400", "Dr");
    user.cell(f.Fg, 1, F::colName);
    user.keys(" ");
    // The space before this opened the cell for editing. Twenty backspaces are more than the ten
    // letters of "State Bank" and that space need, so Enter meets an empty name.
    user.keys(std::string(20, '\b') + "\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "Rent");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colSrNo), "1");
    EXPECT_EQ(f.lblDrTotal.Caption(), "400.00");

    // Enter on the empty entry row leaves the list for the stock value.
    user.cell(f.Fg, 2, F::colName);
    user.keys("\r");
    EXPECT_EQ(f.ActiveControl(), &f.txtOpStkVal);
}

// The allocation is worked out from the bills as they stood when the window opened, so the save
// has to check them again. When one has changed, the whole sheet is refused, including State Bank,
// which needed no allocation.
TEST_F(OpeningBalances, AllocationOvertakenByAnotherDeskWritesNothing) {
    const long party = co.addAccount("Ravi Traders");
    co.addAccount("State Bank", 3);
    co.exec(kTrn,
            "INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, ActId, "
            "ActEffect, DocAmt, "
            "AgA1Ext) VALUES (1, 1, 1, 0, 170, 'P', 7, '2024-04-02', ?, '2', 400, '        ')",
            {party});
    dialogs.onModal("FrmBilAdjDoc", [&](Form&) {
        // Another desk settles the listed bill while the user allocates it.
        co.exec(kTrn,
                "INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, OldId, DocId, DocPref, DocNo, ActId, ActEffect, "
                "DocAmt, "
                "AdjAmt) VALUES (1, 1, 1, 1, 67, 'R', 1, ?, '1', 400, 400)",
                {party});
        user.press(vbKeyF12);
    });
    auto& f = co.open<F>();
    Enter(f, 1, "State Bank", "200", "Dr");
    Enter(f, 2, "Ravi Traders", "1000", "Dr");
    co.expectMsg(billwise::SaveClashText());
    user.click(f.CmdSave);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM OpBal"), 0);
    // The one row is the purchase bill put in at the start; no item of the balance itself was
    // added.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM AgA1"), 1);
    EXPECT_TRUE(f.Loaded()) << "the window keeps what was typed";
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colName), "Ravi Traders");
}

// The sheet was read while the table was empty. The save has to notice the row that appeared since
// and refuse, neither overwriting nor merging it: Rent stays at -250 and State Bank gets no
// balance.
TEST_F(OpeningBalances, ASheetSavedMeanwhileOnAnotherDeskRefusesTheLaterSave) {
    const long bank = co.addAccount("State Bank", 3), rent = co.addAccount("Rent", 8);
    auto& f = co.open<F>();
    Enter(f, 1, "State Bank", "1000", "Dr");
    // Another desk saves its sheet while this one is being typed.
    co.exec(kTrn, "INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (1, 1, ?, ?, -250)",
            {Ctx().intOldId, rent});
    co.expectMsg(kDocumentChangedText);
    user.click(f.CmdSave);
    EXPECT_EQ(Stored(rent), -250);
    EXPECT_EQ(Stored(bank), 0);
    EXPECT_TRUE(f.Loaded()) << "the window keeps what was typed";
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colName), "State Bank");
}

// SaveOpeningBalances is called directly, so the limit is shown to hold without any check made by
// the window.
TEST_F(OpeningBalances, AmountsNoColumnCarriesAreRefusedByTheSaveItself) {
    const long bank = co.addAccount("State Bank", 3);
    const OpBalContext c = CurrentOpBalContext();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double amount, stock;
        int row;  // 0: the stock value
    };
    for (const Case& k :
         {Case{"NaN", std::nan(""), 0, 1}, Case{"infinite", inf, 0, 1}, Case{"1e300", 1e300, 0, 1},
          Case{"stock 1e300", 10, 1e300, 0}, Case{"stock NaN", 10, std::nan(""), 0}}) {
        OpBalSheet s;
        // The stock cases carry a valid amount of 10, so only the stock value can cause their
        // refusal. Rows are counted from 1, which leaves 0 free to stand for the stock.
        s.rows.push_back({.actId = bank, .amount = k.amount});
        s.stock = k.stock;
        try {
            SaveOpeningBalances(c, s, {});
            // ADD_FAILURE does not end the test, so the remaining cases still run; the name in the
            // message tells which one was saved.
            ADD_FAILURE() << k.name << ": saved";
        } catch (const OpBalRefused& e) {
            EXPECT_EQ(e.refusal().row, k.row) << k.name;
        }
        EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM OpBal"), 0) << k.name;
    }
    // The window says so before it asks anything.
    auto& f = co.open<F>();
    Enter(f, 1, "State Bank", "1000", "Dr");
    // The text is put straight into the grid, past the typing of a cell, so it is the check at
    // save that meets 1e300.
    f.Fg.SetTextMatrix(1, F::colAmount, "1e300");
    co.expectMsg(kAmountOutOfRangeText);
    user.click(f.CmdSave);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM OpBal"), 0);
}

// The refused Ok leaves the register open with its file option set. Print must then bring that
// window to the front.
TEST_F(OpeningBalances, PrintRaisesTheOpenRegister) {
    auto& report = co.open<RptOpBal>();
    user.click(report.output.optFile);
    co.expectMsg("Please enter correct file name.");
    user.click(report.cmdOk);

    auto& f = co.open<F>();
    user.click(f.CmdPrint);  // no second, modal copy: none is scripted
    // Addresses are compared, so a second window of the same kind would not pass.
    EXPECT_EQ(ActiveForm(), &report);
}

}  // namespace
