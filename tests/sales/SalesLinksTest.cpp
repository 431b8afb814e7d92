// A sales bill built from earlier documents: lines taken through the link
// pickers, and an order or a challan typed by number.
#include <gtest/gtest-spi.h>

#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "document/core/DocNumbers.h"
#include "links/LinkRows.h"
#include "links/LinksForms.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "platform/db/Files.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "sales/BillFromLinks.h"
#include "sales/BillSettings.h"
#include "sales/frmSales165.h"
#include "sales/frmSelPurBill.h"
#include "shell/MDIKest.h"
#include "tests/sales/InSales.h"

using namespace ui;
using namespace sales::col;
using Sales165 = frmSales165;
using Sel = frmPrdOrdSel;

namespace {

// Sets up a company in which a sales invoice can be filled from other documents. A test usually
// adds a link definition, stores a base document, writes its offer and opens a new bill. It then
// takes the lines through the real pickers with LoadTicking, or hands ready rows straight to the
// form with ShowGridWith.
class SalesLinks : public InSales {
protected:
    SalesLinks() {
        // The forms are registered before a test opens them by name, as ShowGridWith does with the
        // picker.
        RegisterLinksForms();
        RegisterBillwiseForms();
        co.exec(kMst, "UPDATE PrdMst SET PrdName = 'BOLT', PrdCode = 'P01' WHERE PrdId = ?", {product});
        // Order, challan, job, vehicle and consignee boxes shown.
        std::string set1(50, '0');
        // The positions count from 1 and the string from 0, so position 11 is index 10.
        for (int pos : {11, 13, 14, 15, 16, 17, 20}) set1[static_cast<std::size_t>(pos - 1)] = '1';
        co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1, Set2) VALUES (165, 1, 165, ?, '')",
                {set1});
    }

    // Opens the invoice through its menu item, as a user would, and checks that the form which
    // came up is a frmSales165. A test opens it at most once; a second bill is started with CmdNew
    // on the same form.
    Sales165& OpenInvoice() {
        co.exec(
            kSet,
            "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, 1, ?, 'mnuSal1', "
            "'frmSales165')",
            {Ctx().intOldId});
        user.menu(*MainWindow().Menu("mnuSI2"));
        auto* f = dynamic_cast<Sales165*>(ActiveForm());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // An invoice being added for ACME TRADERS on 10-04-2024.
    Sales165& NewBill() {
        Sales165& f = OpenInvoice();
        // The answer is set up before the click, because the question comes up while the click is
        // still being handled.
        co.expectMsg("Do you want to add new Sales bill?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, Day(2024, 4, 10));
        user.focus(f.CboParty);
        // The box is emptied first, so that the typed name doesn't join a text already in it.
        f.CboParty.SetText("");
        user.keys("acme traders\r");
        return f;
    }

    // Adds a link definition from the document kind type1/id1 to kind '1'/id2, by default the
    // sales invoice 165. The tests use "2"/1 for a sales order and "1"/128 for a dispatch. It
    // returns the key, counted from 1 in each test.
    long AddDef(const char* type1, int id1, int id2 = 165) {
        const long key = ++lastDef_;
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "BaseEdit, NextValid, AgQDefExt1) VALUES (?, 1, 'to bill', ?, ?, '1', ?, 1, 0, 0, '1')",
            {key, type1, id1, id2});
        return key;
    }
    // One line of a base document. The same list can go to Offer and to SalesOrder or StockDoc, so
    // the offer and the stored document agree.
    struct Line {
        long prdId;
        double qty, rate;
    };
    // A base document's offer as its save writes it; gives the LnkNew1 key.
    long Offer(long agQDefId, const char* docType, int docId, long trnId, const std::string& pref, long docNo,
               kv::Date date, const std::vector<Line>& lines) {
        // WriteOffer isn't told the definition; agQDefId merely finds the row it wrote. A
        // definition for this document type and kind must therefore have been added with AddDef
        // first. The party is the fixture's own in each offer.
        links::LinkDoc doc{.docType = docType,
                           .trnId = trnId,
                           .docId = docId,
                           .docPref = pref,
                           .docNo = docNo,
                           .docDate = date,
                           .actId = party};
        int sr = 0;
        for (const Line& l : lines)
            doc.lines.push_back({.srNo = ++sr, .prdId = l.prdId, .qty = l.qty, .rate = l.rate});
        {
            // The block commits and closes the transaction before the new key is read back below.
            db::Transaction t(Ctx().cnTrn);
            links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, Ctx().intOldId, doc, date);
            t.Commit();
        }
        return static_cast<long>(co.value(kTrn,
                                          "SELECT LnkNew1Id FROM LnkNew1 WHERE AgQDefId = ? AND TrnId = ?",
                                          {agQDefId, trnId})
                                     .ToLong());
    }
    void SalesOrder(long key, const std::string& pref, long docNo, const std::vector<Line>& lines,
                    double edRate = 0) {
        co.exec(kTrn,
                "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, CNTId, "
                "IdMark1) "
                "VALUES (?, ?, ?, 1, ?, 1, ?, ?, ?, 'JOB-7')",
                {key, pref, docNo, Ctx().intOldId, Day(2024, 4, 5), party, party});
        int sr = 0;
        for (const Line& l : lines) {
            ++sr;
            co.exec(kTrn,
                    "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, Rate, EDRate, STax1Rate, "
                    "PrdExt3) VALUES (?, ?, ?, ?, ?, ?, ?, 4, '2')",
                    {key * 100 + sr, key, sr, l.prdId, l.qty, l.rate, edRate});
        }
    }
    // A stock document (SP with lines) of a kind.
    void StockDoc(long key, int docId, const std::string& pref, long docNo, const std::vector<Line>& lines,
                  double excRate = 0, const std::string& file = kTrn) {
        // Each stock document carries vehicle MH-12 and a sales tax rate of 5, against the order's
        // 4, so a test can tell which document a rate came from.
        co.exec(
            file,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, ExcRate, STaxRate, "
            "VehNo) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 5, 'MH-12')",
            {key, pref, docNo, Ctx().intOldId, docId, Day(2024, 4, 6), party, excRate});
        int sr = 0;
        for (const Line& l : lines) {
            ++sr;
            co.exec(file,
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, ArtNo) VALUES (?, ?, ?, ?, ?, "
                    "?, 2)",
                    {key * 100 + sr, key, sr, l.prdId, l.qty, l.rate});
        }
    }
    // The key is one above the highest in PrdTax, so calls may be mixed with rows that are already
    // there. Tax 1 ends up as the line's duty rate, tax 2 as its tax rate.
    void Duty(long prdId, double rate, kv::Date from, int taxId = 1) {
        co.exec(kMst,
                "INSERT INTO PrdTax (PrdTaxId, NewId, PrdId, TaxId, PrdTaxDate, PrdTaxRate) VALUES "
                "((SELECT COALESCE(MAX(PrdTaxId), 0) + 1 FROM PrdTax), 1, ?, ?, ?, ?)",
                {prdId, taxId, from, rate});
    }
    // Company options (NewRes1): position 25 on takes line taxes from the product master.
    void TaxesFromMaster() {
        std::string res1(40, '0');
        // Position 25 is index 24. The update below replaces the whole option string, so other
        // options set before it are lost.
        res1[24] = '1';
        co.exec(TestCompany::kSys, "UPDATE NewMst SET NewRes1 = ?", {res1});
    }

    // Load from Link on the first definition, ticking the list items given (1-based) in turn.
    void LoadTicking(Sales165& f, std::vector<int> items) {
        // Both handlers are set up before the click on CmdLink, since the two dialogs open one
        // after the other inside that click. In frmSearchLink cmdDoc(0) goes on with the first
        // definition and cmdDoc(1) cancels.
        co.dialogs.onModal("frmSearchLink",
                           [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
        co.dialogs.onModal("frmPrdOrdSel", [this, items](Form& p) {
            auto& picker = dynamic_cast<frmPrdOrdSel&>(p);
            for (int i : items) user.check(picker.LvwLnkNew2.ListItems(i));
            user.click(picker.CmdDone);
        });
        user.click(f.CmdLink);
    }
    // The picker's selection grid filled by hand, then its Done's call.
    void ShowGridWith(Sales165& f, const std::vector<std::vector<std::string>>& rows) {
        // Row 0 is the heading, so the data starts at row 1 and the grid needs one row more than
        // given. The columns run: product, quantity, rate, LnkNew2 key, LnkNew1 key, tick, source
        // line number, quantity again, a column the tests leave at 0, and the added rate.
        auto& picker = Get<frmPrdOrdSel>("frmPrdOrdSel");
        picker.ArrSelPrd.SetRows(static_cast<int>(rows.size()) + 1);
        picker.ArrSelPrd.SetCols(Sel::selCount);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                picker.ArrSelPrd.SetTextMatrix(static_cast<int>(r) + 1, static_cast<int>(c), rows[r][c]);
        f.ShowGrid(picker.pg);
    }

    testing_support::FormDriver& user = co.user;
    // Starts at 0 for each test, since gtest builds a new fixture every time.
    long lastDef_ = 0;
};

}  // namespace

TEST_F(SalesLinks, ALinkedBillIsTakenLoweredAndSavedWithItsDrawing) {
    const long def = AddDef("2", 1);
    const long rod = co.addProduct("ROD");
    SalesOrder(7, "SO/", 7, {{product, 10, 50}, {rod, 4, 20}});
    const long offer = Offer(def, "2", 1, 7, "SO/", 7, Day(2024, 4, 5), {{product, 10, 50}, {rod, 4, 20}});

    Sales165& f = NewBill();
    LoadTicking(f, {1, 2});
    // The caption has two blanks before "(Linked)" after loading, but three once the saved bill is
    // shown again. The comparison is exact, so both spellings matter.
    EXPECT_EQ(f.Caption(), "Sales Invoice  (Linked)");
    EXPECT_EQ(f.LinkDefinition(), def);
    ASSERT_EQ(f.Fg.Rows(), 4);  // two lines and the entry row
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "BOLT");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "50.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, kPrdId), std::to_string(rod));
    EXPECT_EQ(f.Fg.TextMatrix(3, kSrNo), "3");
    for (int row : {1, 2}) {
        // Each bill line keeps the key of the offer, the key of its own offered line and, in
        // kPrdExt4, the line number in the source document. These tie the saved bill back to the
        // order.
        EXPECT_EQ(f.Fg.TextMatrix(row, kLnkNew1Id), std::to_string(offer));
        EXPECT_GT(kv::Val(f.Fg.TextMatrix(row, kLnkNew2Id)), 0);
        EXPECT_EQ(f.Fg.TextMatrix(row, kPrdExt4), std::to_string(row));
    }
    EXPECT_EQ(kv::Val(f.Fg.TextMatrix(1, kPendingQty)), 10);
    EXPECT_EQ(f.TxtOrderNo.Text(), "SO/7");
    EXPECT_EQ(f.TxtJW.Text(), "JOB-7");
    // An order has moved no stock.
    EXPECT_EQ(f.ChkUpStk.Value(), vbUnchecked);
    EXPECT_TRUE(f.ChkUpStk.Enabled());
    // Once lines are linked, the date and the party are locked, since the offer was chosen for
    // them.
    EXPECT_FALSE(f.dtpDate.Enabled());
    EXPECT_FALSE(f.TxtParty.Enabled());

    // More than pending is refused; less is taken.
    user.cell(f.Fg, 1, kQty);
    // 11 is more than the 10 pending, so the entry is refused with this message. The cell is then
    // entered afresh and 6 goes through.
    co.expectMsg("Quantity can not more than balance quantity.");
    user.keys("11\r");
    user.cell(f.Fg, 1, kQty);
    user.keys("6\r");
    EXPECT_EQ(kv::Val(f.Fg.TextMatrix(1, kQty)), 6);

    // Saving opens the bill adjustment dialog, so its handler must be in place before CmdSave is
    // clicked.
    co.dialogs.onModal("FrmBilAdjDoc",
                       [this](Form& w) { user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.Saved());
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SPDet"), 2);
    // Status '2' marks the saved bill as linked. Its drawing is stored in three levels: one
    // LnkTrn1 row for the definition, one LnkTrn2 row for order 7 and one LnkTrn3 row for each
    // line.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP WHERE SttsId = '2'"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM LnkTrn1 WHERE AgQDefId = ?", {def}), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM LnkTrn2 WHERE TrnId = 7"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM LnkTrn3"), 2);
    // The drawing records the 6 that were billed, not the 10 that were offered; the balance shown
    // to the next bill depends on it.
    EXPECT_EQ(co.value(kTrn, "SELECT Qty FROM LnkTrn3 WHERE PrdId = ?", {product}).ToDouble(), 6);

    // Shown again, it is still a linked bill.
    ASSERT_TRUE(f.ShowBill(static_cast<long>(co.value(kTrn, "SELECT SPId FROM SP").ToLong())));
    EXPECT_EQ(f.Caption(), "Sales Invoice   (Linked)");
    user.click(f.CmdCancel);

    // The next bill is offered what is left of the order.
    co.expectMsg("Do you want to add new Sales bill?", vbYes);
    user.click(f.CmdNew);
    user.date(f.dtpDate, Day(2024, 4, 10));
    user.focus(f.CboParty);
    f.CboParty.SetText("");
    user.keys("acme traders\r");
    co.dialogs.onModal("frmSearchLink",
                       [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(0)); });
    co.dialogs.onModal("frmPrdOrdSel", [this](Form& p) {
        auto& picker = dynamic_cast<frmPrdOrdSel&>(p);
        // The second line was billed in full, 4 of 4, and is no longer offered. The first has 10 -
        // 6 = 4 left.
        ASSERT_EQ(picker.LvwLnkNew2.ListItems.Count(), 1);
        EXPECT_EQ(kv::Val(picker.LvwLnkNew2.ListItems(1).SubItems(Sel::lvBalQty)), 4);
        user.click(picker.CmdClose);
    });
    user.click(f.CmdLink);
    // Closing the picker without Done leaves the new bill unlinked.
    EXPECT_EQ(f.Caption(), "Sales Invoice");
}

// Three lines of 7,300 under a duty of 12 %, from the order's rate or from the
// product master: each line's amount holds its duty, as a retyped line's
// does, and the bill saved as loaded posts 8,176 and shows again unwarned.
class LinkedDuty : public SalesLinks {
protected:
    // The lines come to 5000 + 2000 + 300 = 7300, and 12 % duty adds 876, which makes 8176. The
    // same bill is loaded, saved and shown again in both variants; just the place the 12 % comes
    // from differs.
    void TakenAndSaved(bool fromMaster) {
        if (fromMaster) TaxesFromMaster();
        const long def = AddDef("2", 1);
        const long rod = co.addProduct("ROD"), nut = co.addProduct("NUT");
        if (fromMaster)
            for (long prd : {product, rod, nut}) Duty(prd, 12, Day(2024, 4, 1));
        const std::vector<Line> lines{{product, 10, 500}, {rod, 20, 100}, {nut, 6, 50}};
        // With the rates in the product master, the order's own rate is 0, so a duty of 12 on the
        // bill can't have come from the order.
        SalesOrder(7, "SO/", 7, lines, fromMaster ? 0 : 12);
        Offer(def, "2", 1, 7, "SO/", 7, Day(2024, 4, 5), lines);

        Sales165& f = NewBill();
        LoadTicking(f, {1, 2, 3});
        ASSERT_EQ(f.Fg.Rows(), 5);
        // The first line is 5000 plus 600 duty, the third 300 plus 36. With 2240 for the second,
        // the net is 5600 + 2240 + 336 = 8176.
        EXPECT_EQ(f.Fg.TextMatrix(1, kExVal), "600.00");
        EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "5600.00");
        EXPECT_EQ(f.Fg.TextMatrix(3, kAmount), "336.00");
        EXPECT_EQ(f.LblNet.Caption(), "8176.00");

        co.dialogs.onModal("FrmBilAdjDoc",
                           [this](Form& w) { user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose); });
        user.click(f.CmdSave);
        ASSERT_TRUE(f.Saved());
        EXPECT_EQ(co.value(kTrn, "SELECT max(DocAmt) FROM File1").ToDouble(), 8176);
        ASSERT_TRUE(f.ShowBill(static_cast<long>(co.value(kTrn, "SELECT max(SPId) FROM SP").ToLong())));
        EXPECT_EQ(f.LblNet.Caption(), "8176.00");  // and no box: the lines work out as saved
    }
};

// The two variants are separate tests, so each stores order 7 in a fresh company.
TEST_F(LinkedDuty, FromTheOrder) { TakenAndSaved(false); }
TEST_F(LinkedDuty, FromTheProductMaster) { TakenAndSaved(true); }

TEST_F(SalesLinks, OnlyTickedRowsBecomeLinesWithoutGaps) {
    const long def = AddDef("2", 1);
    (void)def;
    const long rod = co.addProduct("ROD");
    Sales165& f = NewBill();
    const std::string p = std::to_string(product), r = std::to_string(rod);
    ShowGridWith(f, {{p, "5", "10", "11", "21", "1", "1", "5", "0", "0"},
                     {r, "3", "20", "12", "21", "0", "2", "3", "0", "0"},
                     {r, "2", "0", "13", "22", "1", "3", "2", "0", "2.5"}});
    ASSERT_EQ(f.Fg.Rows(), 4);
    EXPECT_EQ(f.Fg.TextMatrix(1, kSrNo), "1");
    EXPECT_EQ(f.Fg.TextMatrix(2, kSrNo), "2");
    EXPECT_EQ(f.Fg.TextMatrix(2, kLnkNew2Id), "13");
    EXPECT_EQ(f.Fg.TextMatrix(2, kLnkNew1Id), "22");
    // The bill renumbers its own lines, but kPrdExt4 keeps the line's number in the source, here
    // 3.
    EXPECT_EQ(f.Fg.TextMatrix(2, kPrdExt4), "3");
    EXPECT_EQ(f.Fg.TextMatrix(2, kAddRate), "2.5");
    // An offered rate of 0 becomes 1, the amount the quantity.
    EXPECT_EQ(f.Fg.TextMatrix(2, kRate), "1.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, kRefRate), "1.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, kAmount), "2.00");
    EXPECT_EQ(f.Fg.TextMatrix(3, kSrNo), "3");

    // Done with nothing ticked: one empty row.
    ShowGridWith(f, {{p, "5", "10", "11", "21", "0", "1", "5", "0", "0"}});
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdId), "");
}

// Without a party the link button gives a message and puts the focus on the party box. With a
// party, cancelling the first dialog leaves the bill as it was: unlinked, with one empty row and
// the party still open to change.
TEST_F(SalesLinks, NoPartyNoLinkAndCancellingChangesNothing) {
    AddDef("2", 1);
    Sales165& g = OpenInvoice();
    co.expectMsg("Do you want to add new Sales bill?", vbYes);
    user.click(g.CmdNew);
    user.date(g.dtpDate, Day(2024, 4, 10));
    co.expectMsg("Select name of Party.");
    user.click(g.CmdLink);
    EXPECT_EQ(ActiveControl(), &g.TxtParty);
    user.focus(g.CboParty);
    user.keys("acme traders\r");
    // One handler is enough here: cancelling means the line picker doesn't open.
    co.dialogs.onModal("frmSearchLink",
                       [this](Form& s) { user.click(dynamic_cast<frmSearchLink&>(s).cmdDoc(1)); });
    user.click(g.CmdLink);
    EXPECT_EQ(g.Caption(), "Sales Invoice");
    EXPECT_EQ(g.Fg.Rows(), 2);
    EXPECT_TRUE(g.TxtParty.Enabled());
}

// The rate source decides what happens to an offered rate. With "0" the offer's 12.50 is kept, and
// an offered 0 becomes 1. With "B" the offer is ignored and, as there is no earlier invoice, the
// rate is 1. With "7" the party's order gives 40.
TEST_F(SalesLinks, TheRateRuleOfTheCompany) {
    sales::BillSettings s;
    sales::LinkScope scope{.cnMst = Ctx().cnMst,
                           .cnTrn = Ctx().cnTrn,
                           .newId = 1,
                           .oldId = Ctx().intOldId,
                           .date = Day(2024, 4, 10),
                           .partyId = party};
    sales::LinkPick pick{.prdId = product, .qty = 3, .rate = 12.5};
    // This order is where the 40 comes from. It is dated 5 April, before the bill's 10 April.
    SalesOrder(3, "SO/", 3, {{product, 1, 40}});
    struct Case {
        const char* option;
        double offered, expected;
    } cases[] = {{"0", 12.5, 12.5}, {"0", 0, 1}, {"B", 12.5, 1}, {"7", 12.5, 40}};
    for (const Case& c : cases) {
        s.rateSource = c.option;
        pick.rate = c.offered;
        EXPECT_EQ(sales::LinkLineRate(pick, scope, s), c.expected) << c.option << " " << c.offered;
    }
}

// Unlike an order, a dispatch has its own stock movement, so the stock box is ticked and locked
// when the bill is filled from one.
TEST_F(SalesLinks, ADispatchSourceTicksDontUpdateStock) {
    const long def = AddDef("1", 128);
    StockDoc(40, 128, "GD/", 4, {{product, 8, 30}}, 12);
    const long offer = Offer(def, "1", 128, 40, "GD/", 4, Day(2024, 4, 6), {{product, 8, 30}});
    Sales165& f = NewBill();
    ShowGridWith(f,
                 {{std::to_string(product), "8", "30", "1", std::to_string(offer), "1", "1", "8", "0", "0"}});
    EXPECT_EQ(f.ChkUpStk.Value(), vbChecked);
    EXPECT_FALSE(f.ChkUpStk.Enabled());
    // The challan's number, date and rates.
    EXPECT_EQ(f.TxtDcNo.Text(), "GD/4");
    EXPECT_EQ(f.DTPDCDate.Value(), Day(2024, 4, 6));
    EXPECT_EQ(f.txtVehNo.Text(), "MH-12");
    EXPECT_EQ(f.txtDutyRate.Text(), "12.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExRate), "12.00");
    // 8 x 30 = 240, and 12 % of that is 28.80. The rate is the one on the dispatch's header.
    EXPECT_EQ(f.Fg.TextMatrix(1, kExVal), "28.80");
    EXPECT_EQ(f.TxtSTaxRate.Text(), "5.00");
    EXPECT_TRUE(f.optSTax.Value());
}

// A bill from a dispatch that was drawn from an order, two link steps back.
TEST_F(SalesLinks, TwoStepsTakeTheRatesFromTheOrderAndTheNumberFromTheDispatch) {
    // The first definition ends at the dispatch (kind 128) and the second starts there, so the
    // order reaches the bill through it.
    const long orderToDispatch = AddDef("2", 1, 128);
    const long dispatchToBill = AddDef("1", 128);
    // The order has duty 8 and tax 4, the dispatch 12 and 5. The rates on the bill therefore show
    // which of the two was read.
    SalesOrder(7, "SO/", 7, {{product, 10, 50}}, 8);
    const long orderOffer = Offer(orderToDispatch, "2", 1, 7, "SO/", 7, Day(2024, 4, 5), {{product, 10, 50}});
    StockDoc(40, 128, "GD/", 4, {{product, 10, 50}}, 12);
    {
        links::LinkDoc doc{.docType = "1",
                           .trnId = 40,
                           .docId = 128,
                           .docPref = "GD/",
                           .docNo = 4,
                           .docDate = Day(2024, 4, 6),
                           .actId = party};
        // lnkNew1Id names the order's offer. This is the join that lets the bill find its way from
        // the dispatch back to the order.
        doc.lines.push_back({.srNo = 1, .prdId = product, .qty = 10, .rate = 50, .lnkNew1Id = orderOffer});
        db::Transaction t(Ctx().cnTrn);
        // Records that the dispatch was drawn from the order, which Offer alone doesn't do: it
        // just offers a document onwards.
        links::WriteDrawing(Ctx().cnTrn, 1, Ctx().intOldId, orderToDispatch, doc);
        t.Commit();
    }
    const long dispatchOffer =
        Offer(dispatchToBill, "1", 128, 40, "GD/", 4, Day(2024, 4, 6), {{product, 10, 50}});
    // Steps 2 for invoice 165 makes the form take the rates from two steps back. The challan
    // number and date still come from the dispatch itself.
    co.exec(kSet, "INSERT INTO LinkStepSN (LSSNId, NewID, DocId, DocType, Steps) VALUES (1, 1, 165, '1', 2)");

    Sales165& f = NewBill();
    ShowGridWith(f, {{std::to_string(product), "10", "50", "1", std::to_string(dispatchOffer), "1", "1", "10",
                      "0", "0"}});
    EXPECT_EQ(f.txtDutyRate.Text(), "8.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExRate), "8.00");
    EXPECT_EQ(f.TxtSTaxRate.Text(), "4.00");
    EXPECT_EQ(f.TxtDcNo.Text(), "GD/4");
    EXPECT_EQ(f.DTPDCDate.Value(), Day(2024, 4, 6));
    EXPECT_EQ(f.ChkUpStk.Value(), vbChecked);  // the direct source decides
}

// The first line's dispatch was carried from another year: read from that year's file.
TEST_F(SalesLinks, ACarriedSourceIsReadFromItsOwnYearsFile) {
    const long def = AddDef("1", 128);
    // The year's file is copied before the dispatch is stored, and the dispatch then goes into the
    // copy alone. The current file has no SP row 40.
    db::CopyDatabase(co.path(kTrn), co.path("T12.sdb"));
    co.exec(
        TestCompany::kSys,
        "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) VALUES (2, 1, '2023-04-01', "
        "'2024-03-31', 'T12.sdb', '')");
    StockDoc(40, 128, "GD/", 4, {{product, 8, 30}}, 12, "T12.sdb");
    const long offer = Offer(def, "1", 128, 40, "GD/", 4, Day(2024, 3, 6), {{product, 8, 30}});
    // The offer sits in the current file, but its year now points to the OldMst row of T12.sdb.
    // That row tells the form which file to read.
    co.exec(kTrn, "UPDATE LnkNew1 SET OldId = 2 WHERE LnkNew1Id = ?", {offer});

    Sales165& f = NewBill();
    ShowGridWith(f,
                 {{std::to_string(product), "8", "30", "1", std::to_string(offer), "1", "1", "8", "0", "0"}});
    // The vehicle number and the duty rate were stored in T12.sdb and nowhere else, so finding
    // them here shows that the other file was read.
    EXPECT_EQ(f.txtVehNo.Text(), "MH-12");
    EXPECT_EQ(f.txtDutyRate.Text(), "12.00");
    EXPECT_EQ(f.TxtDcNo.Text(), "GD/4");
}

TEST_F(SalesLinks, TaxesFromTheMasterInForceAndEachLinesOwnPacking) {
    TaxesFromMaster();
    const long def = AddDef("1", 128);
    const long rod = co.addProduct("ROD");
    Duty(product, 10, Day(2024, 4, 1));
    Duty(product, 99, Day(2024, 5, 1));  // dated after the bill: not yet in force
    // Tax 7 is charged on the duty, not on the goods: 2 % of 10.00 gives the 0.20 in kECessVal.
    Duty(product, 2, Day(2024, 4, 1), 7);
    Duty(product, 5, Day(2024, 4, 1), 2);
    co.exec(kMst, "INSERT INTO PackMst (TypeId, PackType) VALUES (3, 'Box'), (4, 'Bag')");
    StockDoc(40, 128, "GD/", 4, {{product, 10, 10}, {rod, 5, 20}});
    // The two source lines differ in packages, pack type and tax code, so values taken from the
    // wrong line would show. ArtNo becomes kNos, PackId is looked up in PackMst, and PrdExt5 gives
    // the tax type: '2' is CST, '4' is RST.
    co.exec(kTrn, "UPDATE SPDet SET ArtNo = 6, PackId = 3, PrdExt5 = '2' WHERE SPDetId = 4001");
    co.exec(kTrn, "UPDATE SPDet SET ArtNo = 9, PackId = 4, PrdExt5 = '4' WHERE SPDetId = 4002");
    const long offer = Offer(def, "1", 128, 40, "GD/", 4, Day(2024, 4, 6), {{product, 10, 10}, {rod, 5, 20}});
    Sales165& f = NewBill();
    const std::string o = std::to_string(offer);
    // The seventh value is the source line number, 1 and 2, and so tells which SPDet line each
    // bill line takes its packing from.
    ShowGridWith(f, {{std::to_string(product), "10", "10", "1", o, "1", "1", "10", "0", "0"},
                     {std::to_string(rod), "5", "20", "2", o, "1", "2", "5", "0", "0"}});
    EXPECT_EQ(f.Fg.TextMatrix(1, kExRate), "10.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExVal), "10.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kECessVal), "0.20");
    EXPECT_EQ(f.Fg.TextMatrix(1, kTaxRate), "5.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kTaxVal), "5.51");  // (100 + 10 + 0.20) x 5%
    EXPECT_EQ(f.Fg.TextMatrix(1, kNos), "6");
    EXPECT_EQ(f.Fg.TextMatrix(1, kPackName), "Box");
    EXPECT_EQ(f.Fg.TextMatrix(1, kTaxType), "CST");
    EXPECT_EQ(f.Fg.TextMatrix(1, kTaxCode), "2");
    EXPECT_EQ(f.Fg.TextMatrix(2, kNos), "9");
    EXPECT_EQ(f.Fg.TextMatrix(2, kPackName), "Bag");
    EXPECT_EQ(f.Fg.TextMatrix(2, kTaxType), "RST");
}

// A sales document keeps the whole tax code, a purchase invoice the type and
// an excise/sales-tax mark: both URD lines come back as URD, not VAT.
TEST_F(SalesLinks, TheSourceLinesTaxKindIsReadAsItsKindKeepsIt) {
    TaxesFromMaster();
    const long fromSale = AddDef("1", 128);
    const long fromPurchase = AddDef("1", 170);
    const long rod = co.addProduct("ROD");
    StockDoc(40, 128, "GD/", 4, {{product, 10, 10}});
    StockDoc(41, 170, "PI/", 5, {{rod, 5, 20}});
    co.exec(kTrn, "UPDATE SPDet SET PrdExt5 = '11' WHERE SPDetId = 4001");
    // For kind 170 the last digit is the mark, so '110' is type 11 with mark 0. Both lines must
    // end up with code 11 on the bill.
    co.exec(kTrn, "UPDATE SPDet SET PrdExt5 = '110' WHERE SPDetId = 4101");
    const std::string a =
        std::to_string(Offer(fromSale, "1", 128, 40, "GD/", 4, Day(2024, 4, 6), {{product, 10, 10}}));
    const std::string b =
        std::to_string(Offer(fromPurchase, "1", 170, 41, "PI/", 5, Day(2024, 4, 6), {{rod, 5, 20}}));
    Sales165& f = NewBill();
    // The lines come from two documents of different kinds on one bill. The kind has to be found
    // for each line through its own offer key, not once for the whole bill.
    ShowGridWith(f, {{std::to_string(product), "10", "10", "1", a, "1", "1", "10", "0", "0"},
                     {std::to_string(rod), "5", "20", "2", b, "1", "2", "5", "0", "0"}});
    for (int row : {1, 2}) {
        EXPECT_EQ(f.Fg.TextMatrix(row, kTaxType), "URD") << row;
        EXPECT_EQ(f.Fg.TextMatrix(row, kTaxCode), "11") << row;
    }
}

TEST_F(SalesLinks, AnotherYearsFileIsNamedByItsYearRow) {
    db::CopyDatabase(co.path(kTrn), co.path("T12.sdb"));
    co.exec(
        TestCompany::kSys,
        "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) VALUES (2, 1, '2025-04-01', "
        "'2026-03-31', 'T12.sdb', '')");
    // This year's name leads out of the company's folder to a parent folder. Asking for it throws,
    // just as asking for year 9 does, which has no row at all.
    co.exec(
        TestCompany::kSys,
        "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) VALUES (3, 1, '2026-04-01', "
        "'2027-03-31', '../T12.sdb', '')");
    sales::SourceYears years(Ctx().cnSys2, Ctx().cnTrn, 1, Ctx().intOldId);
    // A plain file name is looked for beside the company's other files.
    EXPECT_EQ(years.Of(2).Path(), co.path("T12.sdb").string());
    // Asking twice for the current year gives the same connection object, not a second one.
    EXPECT_EQ(&years.Of(Ctx().intOldId), &years.Of(Ctx().intOldId));
    EXPECT_THROW(years.Of(3), db::Error);
    EXPECT_THROW(years.Of(9), db::Error);
}

TEST_F(SalesLinks, AnOrderTypedByNumberBringsItsPartyAndLines) {
    const long rod = co.addProduct("ROD"), nut = co.addProduct("NUT");
    Duty(product, 10, Day(2024, 4, 1));
    Duty(rod, 12, Day(2024, 4, 1));
    Duty(nut, 14, Day(2024, 4, 1));
    Duty(nut, 99, Day(2024, 5, 1));  // not yet in force
    // The first line has neither quantity nor rate, and the bill shows 1.00 for both. The order's
    // own duty rate is 0, so the 10, 12 and 14 on the bill come from the product master.
    SalesOrder(12, "SO/", 12, {{product, 0, 0}, {rod, 2, 5}, {nut, 1, 100}});
    // "SO" with 112 and "SO1" with 12 both read SO112 when prefix and number are joined, so the
    // text alone can't tell the two orders apart.
    SalesOrder(13, "SO", 112, {{product, 1, 1}});
    SalesOrder(14, "SO1", 12, {{product, 1, 1}});
    EXPECT_EQ(document::FindOrderByNumber(Ctx().cnTrn, 1, Ctx().intOldId, " so/12 "), 12);
    EXPECT_EQ(document::FindOrderByNumber(Ctx().cnTrn, 1, Ctx().intOldId, "SO112"), 13);  // the lowest key
    // The number must match in full: SO/1 doesn't find SO/12.
    EXPECT_EQ(document::FindOrderByNumber(Ctx().cnTrn, 1, Ctx().intOldId, "SO/1"), 0);

    Sales165& f = NewBill();
    user.focus(f.TxtOrderNo);
    // A stray quote in the typed number doesn't keep the order from being found.
    user.keys("so/'12");
    // The order is looked up when the focus leaves its box. The key found is kept in the box's
    // Tag.
    user.focus(f.TxtJW);
    EXPECT_EQ(f.TxtOrderNo.Tag(), "12");
    EXPECT_EQ(f.TxtJW.Text(), "JOB-7");
    EXPECT_EQ(f.CboCnge.Text(), "ACME TRADERS");
    ASSERT_EQ(f.Fg.Rows(), 5);
    EXPECT_EQ(f.Fg.TextMatrix(1, kQty), "1.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "1.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExRate), "10.00");
    EXPECT_EQ(f.Fg.TextMatrix(2, kExRate), "12.00");
    EXPECT_EQ(f.Fg.TextMatrix(3, kExRate), "14.00");
    // 14 % of 100, at the rate in force on 10 April; the 99 from May is left out.
    EXPECT_EQ(f.Fg.TextMatrix(3, kExVal), "14.00");
    EXPECT_EQ(f.Fg.TextMatrix(4, kSrNo), "4");
}

TEST_F(SalesLinks, ALinkedBillTakesNoOrderOrChallanByNumber) {
    const long def = AddDef("2", 1);
    SalesOrder(7, "SO/", 7, {{product, 10, 50}});
    Offer(def, "2", 1, 7, "SO/", 7, Day(2024, 4, 5), {{product, 10, 50}});
    StockDoc(50, 164, "DC/", 5, {{product, 10, 5}});
    Sales165& f = NewBill();
    LoadTicking(f, {1});
    // Merely passing through the order box of a linked bill brings this message. The Tag stays
    // "0", so no order is attached by number.
    co.expectMsg("Sales Invoice data is loaded from Link, Sales Order details can not be loaded.");
    user.focus(f.TxtOrderNo);
    user.focus(f.TxtJW);
    EXPECT_EQ(f.TxtOrderNo.Tag(), "0");
    co.expectMsg("Sales Invoice data is loaded from Link, DC details can not be loaded.");
    user.focus(f.TxtDcNo);
    f.TxtDcNo.SetText("");
    user.keys("DC/5");
    user.focus(f.TxtJW);
    EXPECT_EQ(f.TxtDcNo.Tag(), "0");
    // The refused challan has left the linked line in place.
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "BOLT");
}

TEST_F(SalesLinks, AChallanTypedByNumberBecomesOneSummaryLine) {
    StockDoc(50, 164, "DC/", 5, {{product, 10, 5}, {product, 10, 7}});
    Sales165& f = NewBill();
    user.focus(f.TxtDcNo);
    user.keys("dc/5");
    user.focus(f.TxtJW);
    // The heading, one summary line and the entry row. The challan's two lines aren't copied:
    // their quantities add up to 20, their values to 50 + 70 = 120, and the rate is 120 / 20 = 6.
    ASSERT_EQ(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "As per DC details");
    EXPECT_EQ(kv::Val(f.Fg.TextMatrix(1, kQty)), 20);
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "120.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kRate), "6.00");
    // The challan was stored with a duty rate of 0, yet the line shows 16: 16 % of 120 is 19.20.
    EXPECT_EQ(f.Fg.TextMatrix(1, kExRate), "16.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExVal), "19.20");
    EXPECT_EQ(f.txtVehNo.Text(), "MH-12");
    // A bill filled from a challan can't also be linked, and the button stays off even after the
    // challan number is cleared again below.
    EXPECT_FALSE(f.CmdLink.Enabled());
    EXPECT_EQ(f.ChkUpStk.Value(), vbChecked);
    EXPECT_FALSE(f.ChkUpStk.Enabled());

    // Cleared again: the line goes, the footer follows.
    user.focus(f.TxtDcNo);
    f.TxtDcNo.SetText("");
    user.focus(f.TxtJW);
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(kv::Val(f.LblGross.Caption()), 0);
    EXPECT_FALSE(f.CmdLink.Enabled());
}

TEST_F(SalesLinks, ABillFromAChallanIsSavedWithItsSummaryLine) {
    std::string res1(40, '0');
    // Position 8 is index 7. Nothing was ever received in this test, so a stock check on the
    // product would stop the save.
    res1[7] = '1';  // negative stock not allowed
    co.exec(TestCompany::kSys, "UPDATE NewMst SET NewRes1 = ?", {res1});
    StockDoc(50, 164, "DC/", 5, {{product, 10, 5}, {product, 10, 7}});
    co.exec(kTrn, "UPDATE SP SET CustId = ? WHERE SPId = 50", {party});
    Sales165& f = NewBill();
    user.focus(f.TxtDcNo);
    user.keys("dc/5");
    user.focus(f.TxtJW);
    co.dialogs.onModal("FrmBilAdjDoc",
                       [this](Form& w) { user.click(dynamic_cast<FrmBilAdjDoc&>(w).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.Saved());
    // No product, so no stock to check or move; the line itself is the bill.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SPDet WHERE PrdId = -1 AND Qty = 20"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SF2"), 0);
    // After saving, the line reads "DC detail", while on loading it read "DC details". The
    // comparison is exact.
    EXPECT_EQ(f.Fg.TextMatrix(1, kPrdName), "As per DC detail");
}

TEST_F(SalesLinks, AChallanBilledOnceIsRefusedToOtherBills) {
    StockDoc(50, 164, "DC/", 5, {{product, 10, 5}});
    // DCGRN holds the key of the challan the bill was made from, so bill 60 already covers challan
    // 50.
    co.exec(kTrn, "INSERT INTO SP (SPId, NewID, OldId, DocId, DCGRN) VALUES (60, 1, ?, 165, 50)",
            {Ctx().intOldId});
    const int y = Ctx().intOldId;
    // The two last arguments are the key of the bill being worked on, 0 for a new one, and the
    // challan's key.
    EXPECT_TRUE(sales::ChallanBilledElsewhere(Ctx().cnTrn, 1, y, 165, 0, 50));
    EXPECT_FALSE(sales::ChallanBilledElsewhere(Ctx().cnTrn, 1, y, 165, 60, 50));  // the bill being edited
    EXPECT_FALSE(sales::ChallanBilledElsewhere(Ctx().cnTrn, 1, y, 228, 0, 50));   // another kind

    Sales165& f = NewBill();
    co.expectMsg("For this DC, Sales invoice is already prepared.");
    user.focus(f.TxtDcNo);
    user.keys("DC/5");
    // The form keeps the focus in the challan box. The test driver reports a focus that didn't
    // move as a failure, so that failure is expected here, and the test would fail without it.
    EXPECT_NONFATAL_FAILURE(user.focus(f.TxtJW), "could not move the focus to TxtJW");
    EXPECT_EQ(ActiveControl(), &f.TxtDcNo);
}

// The summary rate is value divided by quantity. With a quantity of 0 there is nothing to divide
// by, and the rate is given as 0.
TEST_F(SalesLinks, AChallanOfNoQuantityHasRateZero) {
    StockDoc(50, 164, "DC/", 5, {{product, 0, 5}});
    const sales::SalesLine l = sales::ChallanSummaryLine(Ctx().cnTrn, 50);
    EXPECT_EQ(l.rate, 0);
    EXPECT_EQ(l.amount, 0);
}

namespace {

class TradingBill : public SalesLinks {
protected:
    void PurchaseInvoice(long key, long prdId, double exPUnit, double exRate, int sr = 1) {
        if (sr == 1)
            co.exec(kTrn,
                    "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, BillNo, "
                    "BillDate) "
                    "VALUES (?, 'PB-', 9, 1, ?, 170, ?, ?, 'S/77', ?)",
                    {key, Ctx().intOldId, Day(2024, 4, 2), party, Day(2024, 4, 1)});
        co.exec(kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, ExPUnit, ExRate, ECessRate, HECessRate) "
                "VALUES (?, ?, ?, ?, 1, ?, ?, 2, 1)",
                {key * 100 + sr, key, sr, prdId, exPUnit, exRate});
    }
    // A bill with 4 BOLT at 10 on its first line, marked as a trading bill.
    Sales165& TradingLine() {
        Sales165& f = NewBill();
        user.cell(f.Fg, 1, kPrdCode);
        // The Enters walk along the row from the code cell to the quantity and then to the rate,
        // so this string depends on the order of the grid's entry cells.
        user.keys("p01\r\r\r\r4\r\r10\r");
        EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "40.00");
        user.tick(f.chkTradingBill);
        EXPECT_TRUE(f.cmdSelPurBill.Enabled());
        EXPECT_TRUE(f.cmdPrnTrBill.Enabled());
        return f;
    }
};

}  // namespace

// With no purchase invoice to list, the dialog gives its message and its first button is off.
// Leaving by the second one attaches no purchase bill.
TEST_F(TradingBill, WithoutAPurchaseInvoiceOnlyCancelIsLeft) {
    Sales165& f = TradingLine();
    co.expectMsg("There is no Document.");
    co.dialogs.onModal("frmSelPurBill", [this](Form& w) {
        auto& p = dynamic_cast<frmSelPurBill&>(w);
        EXPECT_FALSE(p.cmdDoc(0).Enabled());
        user.click(p.cmdDoc(1));
    });
    user.click(f.cmdSelPurBill);
    EXPECT_EQ(f.lngPurBillId, 0);
    EXPECT_EQ(f.lblSelPurBill.Caption(), "");
}

TEST_F(TradingBill, OkTakesTheFirstLineAndPassesItsDutyOn) {
    const long rod = co.addProduct("ROD");
    PurchaseInvoice(70, product, 2.6, 12);
    // A second line of the same invoice 70. It shows that the list has one row for each invoice
    // line, not one for each invoice.
    PurchaseInvoice(70, rod, 9, 14, 2);
    Sales165& f = TradingLine();
    co.dialogs.onModal("frmSelPurBill", [this, rod](Form& w) {
        auto& p = dynamic_cast<frmSelPurBill&>(w);
        ASSERT_EQ(p.lvwDoc.ListItems.Count(), 2);
        EXPECT_EQ(p.lvwDoc.ListItems(2).Text(), "PB-9");
        EXPECT_EQ(p.lvwDoc.ListItems(2).SubItems(7), std::to_string(rod));
        // This column shows the supplier's bill date, 1 April, not the invoice's own date of 2
        // April.
        EXPECT_EQ(p.lvwDoc.ListItems(1).SubItems(5), "01/04/2024");
        // No row was chosen, so the first one is taken: invoice 70 with BOLT.
        user.click(p.cmdDoc(0));
    });
    user.click(f.cmdSelPurBill);
    EXPECT_EQ(f.lngPurBillId, 70);
    EXPECT_EQ(f.lngPurPrdId, product);
    EXPECT_EQ(f.lblSelPurBill.Caption(), "Purchase Bill No : S/77 Purchase Bill Date 01-Apr-2024");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExRate), "12.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExPerUnit), "2.60");
    EXPECT_EQ(f.Fg.TextMatrix(1, kECessRate), "2.00");
    // Four units at 2.60 a unit, beside the amount.
    EXPECT_EQ(f.Fg.TextMatrix(1, kExVal), "10.40");
    // The duty is shown beside the amount but not added, so the amount is still 4 x 10.
    EXPECT_EQ(f.Fg.TextMatrix(1, kAmount), "40.00");

    // Cancel clears the choice and keeps the line's duty columns.
    co.dialogs.onModal("frmSelPurBill",
                       [this](Form& w) { user.click(dynamic_cast<frmSelPurBill&>(w).cmdDoc(1)); });
    user.click(f.cmdSelPurBill);
    EXPECT_EQ(f.lngPurBillId, 0);
    EXPECT_EQ(f.lblSelPurBill.Caption(), "");
    EXPECT_EQ(f.Fg.TextMatrix(1, kExPerUnit), "2.60");

    // So does the close box, after a bill was taken.
    co.dialogs.onModal("frmSelPurBill",
                       [this](Form& w) { user.click(dynamic_cast<frmSelPurBill&>(w).cmdDoc(0)); });
    // A bill is taken once more, so that the close box below has a choice to clear.
    user.click(f.cmdSelPurBill);
    ASSERT_EQ(f.lngPurBillId, 70);
    co.dialogs.onModal("frmSelPurBill", [this](Form& w) { user.close(w); });
    user.click(f.cmdSelPurBill);
    EXPECT_EQ(f.lngPurBillId, 0);
    EXPECT_EQ(f.lngPurPrdId, 0);
    EXPECT_EQ(f.lblSelPurBill.Caption(), "");
}

TEST_F(TradingBill, BalanceQuantityTakesNumbersOnly) {
    Sales165& f = TradingLine();
    user.focus(f.txtBalQty);
    // The letter is dropped while typing, and on leaving the box the number is shown with two
    // decimals.
    user.keys("1a2.5");
    EXPECT_EQ(f.txtBalQty.Text(), "12.5");
    user.focus(f.TxtJW);
    EXPECT_EQ(f.txtBalQty.Text(), "12.50");
}
