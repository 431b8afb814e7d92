// The process-return and rejection dispatch notes walked from the menu.
#include <algorithm>

#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "platform/db/Transaction.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/ReturnDispatchWindow.h"
#include "tests/stores/DispatchCompany.h"

using namespace ui;
using RDW = ReturnDispatchWindow;

namespace {

// Turns the clicks and keys of a note's life into short helpers, so the tests read as a user's
// session. Expected messages and modal handlers are queued before the click that raises them; the
// helpers and the tests both depend on that order.
class ReturnDcWindow : public DispatchCompany {
protected:
    // Starts with stock option '0', under which the process return accepts more than the stock.
    // The stored hash is that of the password typed by Password().
    ReturnDcWindow() {
        Options('0');
        co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    }
    // The menu item makes its window the active form. The cast to a reference throws if some other
    // form came up, so the test fails here and not on a wrong control later.
    RDW& Open(const char* item) {
        user.menu(*MainWindow().Menu(item));
        return dynamic_cast<RDW&>(*ActiveForm());
    }
    // The question appears during the click, so its answer has to be waiting beforehand.
    void Close(RDW& f) {
        co.expectMsg("Are you sure to Quit?", vbYes);
        user.click(f.CmdClose);
    }
    // Selects the old text so that typing replaces it, then tabs out, since a box is acted on when
    // it is left.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    }
    // The keys go in as given: callers end them with a carriage return to finish the cell's entry.
    void Keys(RDW& f, int row, int col, const std::string& keys) {
        user.cell(f.Fg, row, col);
        user.keys(keys);
    }
    // Leaves a new note open, dated 20 June for party C1. The tests bring their goods in on 1
    // June, so the stock is there by the note's date.
    RDW& Adding(const char* item) {
        RDW& f = Open(item);
        co.expectMsg("Do you want to add new delivery challan?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, Day(6, 20));
        Leave(f.TxtParty, "C1");
        return f;
    }
    // Only queues the handler for the password form; call it before the click on Edit or Delete
    // that asks.
    void Password() {
        co.dialogs.onModal("frmEdtDelPass", [this](Form& form) {
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, "Edit#1");
            user.click(d.cmdOK);
        });
    }
    // A receipt for processing of ten nuts at 7, offered to process returns.
    void ReceiptOffered() {
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "AgQDefExt1, BaseEdit) VALUES (9, ?, 'Back to the party', '1', 172, '1', 173, 1, '0', '0')",
            {Ctx().intNewId});
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, DCNo, DCDate) "
                "VALUES (50, 'R', 5, ?, ?, 172, ?, ?, 'PC-7', ?)",
                {Ctx().intNewId, Ctx().intOldId, Day(6, 1), customer, Day(5, 30)});
        co.exec(kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES (501, 50, 1, ?, "
                "10, ?, 7)",
                {nut, kg});
        // Repeats by hand what the two inserts above saved, because WriteOffer takes the document
        // as a struct. Keys, number, date and quantity have to agree with those rows when either
        // side is changed.
        links::LinkDoc doc{.docType = "1",
                           .trnId = 50,
                           .docId = 172,
                           .docPref = "R",
                           .docNo = 5,
                           .docDate = Day(6, 1),
                           .actId = customer};
        doc.lines.push_back({.srNo = 1, .prdId = nut, .qty = 10, .rate = 7});
        // The offer is written inside a transaction and has to be committed before the window
        // looks for it.
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, Ctx().intNewId, Ctx().intOldId, doc, Day(6, 1));
        t.Commit();
    }
    // The link picker's choice (false: its Cancel) and the pending line ticked.
    void Pickers(bool choose) {
        // Button 0 takes the offered document and button 1 cancels.
        co.dialogs.onModal("frmSearchLink", [this, choose](Form& s) {
            user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(choose ? 0 : 1));
        });
        // After a cancel the line picker does not open, so no handler is queued for it.
        if (!choose) return;
        co.dialogs.onModal("frmPrdOrdSel", [this](Form& s) {
            auto& p = dynamic_cast<frmPrdOrdSel&>(s);
            user.check(p.LvwLnkNew2.ListItems(1));
            user.click(p.CmdDone);
        });
    }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
};

// Follows one linked note through its whole life: drawn from the receipt, saved, shown again,
// refused for editing and deleted. In between, a second note is started and given up, to show that
// the first one's link does not carry over.
TEST_F(ReturnDcWindow, ProcessedGoodsGoBackDrawnFromTheReceipt) {
    ReceiptOffered();
    RDW& f = Adding("mnuGDNPrRet2");
    EXPECT_EQ(f.Caption(), "GDN - Process & Return");
    EXPECT_EQ(f.Width(), 11910);
    EXPECT_EQ(f.Height(), 6870);
    // One window: the menu shows it again.
    EXPECT_EQ(&Open("mnuGDNPrRet2"), &f);
    Pickers(true);
    user.click(f.CmdLink);
    EXPECT_EQ(f.Caption(), "GDN - Process & Return  (Linked)");
    // Party and date are fixed by the link and are locked as long as the note is linked.
    EXPECT_FALSE(f.TxtParty.Enabled());
    EXPECT_FALSE(f.dtpDate.Enabled());
    EXPECT_EQ(f.Fg.TextMatrix(1, RDW::colSrcLine), "501");
    EXPECT_EQ(f.txtInvNo.Text(), "R5");
    // The receipt holds 10, so 11 is refused with a message and 6 is taken.
    co.expectMsg("Quantity can not be more than balance quantity.");
    Keys(f, 1, RDW::colQty, "11\r");
    Keys(f, 1, RDW::colQty, "6\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, RDW::colQty), "6");
    Leave(f.txtDCNo, "DC-3");
    user.date(f.DTPDCDate, Day(6, 18));
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    // Saving this kind moves the working date to the note's own, 20 June; the rejection note below
    // leaves it alone.
    EXPECT_EQ(Ctx().dtWorkDate, Day(6, 20));
    // The line points back to 501 and is stored at rate 0, although the receipt and its offer
    // carry 7: goods going back have no value.
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet JOIN SP USING (SPId) WHERE DocId = 173 AND LnkSPDetId = 501 "
                    "AND Rate = 0 AND Qty = 6"),
              1);
    for (const char* table : {"LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 1) << table;

    // A new note whose pickers are cancelled stays unlinked.
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    // The window is still open after the save, so New is clicked directly and not through
    // Adding().
    user.click(f.CmdNew);
    Leave(f.TxtParty, "C1");
    Pickers(false);
    user.click(f.CmdLink);
    EXPECT_EQ(f.Caption(), "GDN - Process & Return");
    EXPECT_EQ(f.strDocStts, "1");
    EXPECT_TRUE(f.dtpDate.Enabled());
    EXPECT_TRUE(f.TxtParty.Enabled());
    user.click(f.CmdCancel);

    // Shown again: no value, its challan date, the saved caption.
    Leave(f.TxtDocPrefix, "");
    // The note given up was never saved, so the first one is found under number 1.
    Leave(f.txtDocNo, "1");
    ASSERT_EQ(f.CurrentState(), document::DocState::Viewing);
    EXPECT_EQ(f.Caption(), "GDN - Process & Return (Linked)");
    EXPECT_EQ(f.Fg.TextMatrix(1, RDW::colRate), "0.00");
    EXPECT_EQ(f.LblNet.Caption(), "0.00");
    EXPECT_EQ(f.DTPDCDate.Value(), Day(6, 18));
    // Refused before the password is asked.
    co.expectMsg(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & Add "
        "New "
        "document.");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.CurrentState(), document::DocState::Viewing);
    // Deleting a linked note is allowed where editing was not, but wants both the password and a
    // yes.
    Password();
    co.expectMsg("Are you sure to delete this DC?", vbYes);
    user.click(f.CmdDelete);
    EXPECT_EQ(f.CurrentState(), document::DocState::Idle);
    // Nothing may stay behind: the note, its stock rows and all three link tables are empty, as
    // before the note was saved.
    for (const char* table : {"SP WHERE DocId = 173", "SF2", "LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    Close(f);
}

// With 4 in stock, 5 is typed under each option: '2' warns and asks, '1' refuses, '0' says
// nothing. A refusal or a No empties the cell.
TEST_F(ReturnDcWindow, ATypedQuantityAgainstTheStock) {
    Move(1, nut, 4, Day(6, 1));
    const std::string over = "The quantity you are issueing is more than balance Quantity 4.00";
    const struct {
        const char* menu;
        char option;
        // The part of the message after the common text; an empty text still expects the box, only
        // without a question.
        const char* box;  // nullptr: none
        int answer;
        const char* kept;
    } cases[] = {
        {"mnuGDNPrRet2", '2', "\rDo you want to continue?", vbYes, "5"},
        {"mnuGDNPrRet2", '2', "\rDo you want to continue?", vbNo, ""},
        {"mnuGDNPrRet2", '1', "", vbOK, ""},
        {"mnuGDNPrRet2", '0', nullptr, 0, "5"},
        // The rejection refuses whatever the option says.
        {"mnuGDNRej2", '0', "", vbOK, ""},
    };
    for (const auto& c : cases) {
        Options(c.option);
        RDW& f = Adding(c.menu);
        Keys(f, 1, RDW::colCode, "SN\r");
        // The message is queued only where one is due, between the product and the quantity that
        // triggers it.
        if (c.box) co.expectMsg(over + c.box, c.answer);
        Keys(f, 1, RDW::colQty, "5\r");
        EXPECT_EQ(f.Fg.TextMatrix(1, RDW::colQty), c.kept) << c.menu << " " << c.option << " " << c.answer;
        // Exactly the balance is no excess: 4 of 4 passes in all cases without a message.
        Keys(f, 1, RDW::colQty, "4\r");
        EXPECT_EQ(f.Fg.TextMatrix(1, RDW::colQty), "4") << c.menu;
        // Cancelled and not saved, so the next case finds the full 4 again.
        user.click(f.CmdCancel);
        Close(f);
    }
}

// Runs both kinds through the same grid, with 1, 2 and 3 as quantities so that a line can be
// recognised after it moves up.
TEST_F(ReturnDcWindow, EnterKeepsToTheRowAndAnEmptiedCodeRemovesItsLine) {
    Move(1, nut, 50, Day(6, 1));
    Move(1, rod, 50, Day(6, 1));
    for (const char* menu : {"mnuGDNPrRet2", "mnuGDNRej2"}) {
        const bool rejection = menu == std::string("mnuGDNRej2");
        RDW& f = Adding(menu);
        for (int row = 1; row <= 3; ++row) {
            Keys(f, row, RDW::colCode, row == 2 ? "BR\r" : "SN\r");
            Keys(f, row, RDW::colQty, std::to_string(row) + "\r");
        }
        // Enter in a row's last entry column goes back to the code of the same row and not on to
        // the next. That column is the remark on a rejection and the unit on a process return.
        Keys(f, 1, rejection ? RDW::colRemark : RDW::colUnit, "\r");
        EXPECT_EQ(f.Fg.Row(), 1) << menu;
        EXPECT_EQ(f.Fg.Col(), RDW::colCode) << menu;
        EXPECT_EQ(f.Fg.ColWidth(RDW::colRemark) > 0, rejection) << menu;
        EXPECT_EQ(f.Fg.Cols(), rejection ? 16 : 17) << menu;

        // The blank opens the cell for typing and the backspaces empty it, so Enter ends the entry
        // with no code.
        Keys(f, 2, RDW::colCode, " \b\b\r");
        // The heading, the two lines left and one further row. The line with quantity 3 has moved
        // up to row 2, and the serial numbers run on without a gap.
        EXPECT_EQ(f.Fg.Rows(), 4) << menu;
        EXPECT_EQ(f.Fg.TextMatrix(2, RDW::colQty), "3") << menu;
        EXPECT_EQ(f.Fg.TextMatrix(3, RDW::colSr), "3") << menu;
        user.click(f.CmdCancel);
        Close(f);
    }
}

// Sets a working date of 5 May to show that a rejection neither starts from it nor changes it.
TEST_F(ReturnDcWindow, ARejectionOfTypeSCDatedToday) {
    Move(1, nut, 4, Day(6, 1));
    Ctx().dtWorkDate = Day(5, 5);
    RDW& f = Open("mnuGDNRej2");
    EXPECT_EQ(f.Caption(), "REJECTION GOODS DISPATCH NOTE");
    EXPECT_EQ(f.lblOrdNo.Caption(), "RCIA No");
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(f.CmdNew);
    // Today, held within the company's year: on a day after the year has ended, the window offers
    // its last day. Without the clamp the test would fail as soon as that year is over.
    const kv::Date today = std::clamp(kv::Date::Today(), Ctx().dtYrFr, Ctx().dtYrTo);
    EXPECT_EQ(f.dtpDate.Value(), today);
    user.date(f.dtpDate, Day(6, 20));
    Leave(f.TxtParty, "C1");
    user.focus(f.CboType);
    // Typing the text picks the entry, and the tab leaves the box; the note stores this type as
    // IssTime '2'.
    user.keys("SC\t");
    Keys(f, 1, RDW::colCode, "SN\r");
    co.expectMsg("The quantity you are issueing is more than balance Quantity 4.00");
    Keys(f, 1, RDW::colQty, "5\r");
    Keys(f, 1, RDW::colQty, "3\r");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    EXPECT_EQ(Ctx().dtWorkDate, Day(5, 5));
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocId = 156 AND IssTime = '2'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Qty = 3 AND Rate = 0"), 1);

    Leave(f.TxtDocPrefix, "");
    Leave(f.txtDocNo, "1");
    EXPECT_EQ(f.CboType.Text(), "SC");
    // A note of 3 that left 1: edited, 3 again and 4 pass, 5 does not.
    Password();
    // While the note is edited its own 3 count as stock again: with the 1 left over, 4 is the most
    // it may hold.
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), document::DocState::Editing);
    Keys(f, 1, RDW::colQty, "4\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, RDW::colQty), "4");
    co.expectMsg("The quantity you are issueing is more than balance Quantity 4.00");
    Keys(f, 1, RDW::colQty, "5\r");
    user.click(f.CmdCancel);
    Close(f);
}

// This note is the source and not the target of a link. Unlike the linked note above it may be
// edited, but only within limits, and it may be deleted.
TEST_F(ReturnDcWindow, ANoteDrawnOnUnderEditAndDelete) {
    co.exec(
        kMst,
        "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES (8, ?, "
        "'1', 173, '1', 126, '3')",
        {Ctx().intNewId});
    Move(1, nut, 10, Day(6, 1));
    RDW& f = Adding("mnuGDNPrRet2");
    Keys(f, 1, RDW::colName, "Steel Nut\r");
    // A product chosen by name starts with quantity 1.
    EXPECT_EQ(f.Fg.TextMatrix(1, RDW::colQty), "1");
    Keys(f, 1, RDW::colQty, "5\r");
    user.click(f.CmdSave);
    ASSERT_EQ(f.CurrentState(), document::DocState::Idle);
    // Saving offers the note onward under definition 8, which leads from kind 173 to 126.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE AgQDefId = 8"), 1);
    const long key = co.value(kTrn, "SELECT SPId FROM SP WHERE DocId = 173").ToLong();
    // Stands for a later document drawn from this note: the row carries the note's key and is what
    // locks the boxes below.
    co.exec(kTrn, "INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, DocType, TrnId) VALUES (1, 1, '1', ?)", {key});

    Leave(f.TxtDocPrefix, "");
    Leave(f.txtDocNo, "1");
    Password();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.CurrentState(), document::DocState::Editing);
    // Date, party and link stay as the drawing document found them; the quantity may still change.
    EXPECT_FALSE(f.dtpDate.Enabled());
    EXPECT_FALSE(f.TxtParty.Enabled());
    EXPECT_FALSE(f.CmdLink.Enabled());
    // The note's own 5 is back in stock: 10 may go now.
    Keys(f, 1, RDW::colQty, "10\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, RDW::colQty), "10");
    user.click(f.CmdCancel);

    // Edit was cancelled, so the note is called up again by its number before it is deleted, and
    // the password is wanted a second time.
    Leave(f.txtDocNo, "1");
    Password();
    co.expectMsg("Are you sure to delete this DC?", vbYes);
    user.click(f.CmdDelete);
    // The conditions single out the note's own stock rows, with the saved quantity 5 and not the
    // 10 typed in the cancelled edit.
    for (const char* table :
         {"SP", "SPDet", "SF1 WHERE DocId = 173", "SF2 WHERE Qty = 5", "LnkNew1", "LnkNew2", "MdlsDefM"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    Close(f);
}

}  // namespace
