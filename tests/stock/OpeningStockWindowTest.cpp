// The opening stock window, walked as a user walks it: the store and party
// menus, Show, the grid's rules, Save, Print and Close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masters/MastersForms.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "rules/LockClash.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/FrmOpStkWIP.h"
#include "stock/RptStock.h"
#include "stock/StockForms.h"
#include "tests/support/InArea.h"

using namespace ui;
using F = FrmOpStkWIP;

namespace {

// Opens the real forms over a company with fixed keys, so expected rows can name them outright:
// products 831 to 833, units 801 and 802, accounts 7 and 9. Tests act through co.user and queue
// each expected message box before the step that opens it.
class OpeningStockWindow : public testing_support::InArea<RegisterMastersForms, RegisterStockForms> {
protected:
    OpeningStockWindow() {
        auto& mst = Ctx().cnMst;
        mst.Execute(
            "INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (801, 'Kilogram', 'Kg'), "
            "(802, 'Pieces', 'Pcs')");
        mst.Execute("INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (811, 1, 'METALS')");
        mst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (821, 1, 811, "
            "'SHEETS'), (822, 1, 811, 'RODS')");
        // Steel alone has a second unit, at 2.5 to one. Brass has a factor of 0, which the grid
        // test uses to bring about a division by zero.
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, Unit2Id, UnitConv) "
            "VALUES "
            "(831, 1, 'Steel Sheet', 'SS1', 821, 801, 802, 2.5), (832, 1, 'Brass Sheet', 'BS1', 821, 801, 0, "
            "0), "
            "(833, 1, 'Copper Rod', 'CR1', 822, 802, 0, 0)");
        mst.Execute(
            "INSERT INTO ActMst (ActId, ActName, ActUsrCode1, NewID) VALUES (7, 'RAVI JOB WORKS', 'RJW', "
            "1), (9, 'PATEL PLATERS', 'PP', 1)");
        // Previews are caught as text instead of opening a window. The callback holds this
        // fixture, so it must not outlive it.
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions&) {
            shown.push_back(report::ToText(d));
        });
    }
    // Takes the callback away before the fixture is gone; a later preview would otherwise write
    // into a destroyed list.
    ~OpeningStockWindow() override { report::SetPreviewWindow({}); }

    // The menu brings up the one store window again if it is already open, so it can be fetched by
    // name.
    F& Store() {
        co.user.menu(*MainWindow().Menu("mnuOpStkStore1"));
        return Get<F>("FrmOpStkWIP");
    }
    // Each call opens another party window, so a name would not tell them apart and the active
    // form is taken instead. The cast throws if some other form is active.
    F& Party() {
        co.user.menu(*MainWindow().Menu("mnuOpStkPrty1"));
        return dynamic_cast<F&>(*ActiveForm());
    }
    // Picks the main group before the sub group that belongs to it, and ends with Show, which
    // fills the grid and enables Save.
    void ShowSheets(F& f) {
        co.user.choose(f.cboMnGrp, "METALS");
        co.user.focus(f.cboSubGrp);
        co.user.choose(f.cboSubGrp, "SHEETS");
        co.user.click(f.cmdShow);
    }
    // Product by name on the row, then its quantity and rate.
    void Line(F& f, int row, const std::string& name, const std::string& qty, const std::string& rate) {
        co.user.cell(f.Fg, row, F::colName);
        // Enter after the name has to lead to the quantity cell, since the quantity is typed
        // without selecting it. The rate cell is then selected directly, so the columns between
        // need no keys.
        co.user.keys(name + "\r" + qty + "\r");
        co.user.cell(f.Fg, row, F::colRate);
        co.user.keys(rate + "\r");
    }
    void Save(F& f) {
        // The expectation comes first because the box opens while the click is still being
        // handled.
        co.expectMsg("Records Saved.");
        co.user.click(f.CmdSave);
    }
    // Gives each row as DocId, RefId, ActId, SrNo, PrdId, Qty, Rate, UnitId, Qty4 and UnitId1,
    // joined by colons and ended by a space. For example, 85:1:7:1:831:5:50:801:12.5:802 is party
    // 7's first line: 5 of product 831 at 50, with 12.5 in the second unit.
    std::string Rows(const std::string& table) {
        db::Recordset rs;
        std::string out;
        const std::string key = table == "OpStk" ? "OpStkId" : "OpStkPrtyId";
        for (rs.Open(Ctx().cnTrn,
                     "SELECT DocId, RefId, ActId, SrNo, PrdId, Qty, Rate, UnitId, Qty4, UnitId1 FROM " +
                         table + " ORDER BY " + key);
             !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < 10; ++i) out += (i ? ":" : "") + rs[i].ToString();
            out += " ";
        }
        return out;
    }
    // Sets the seventh of eight option characters: 1 refuses a product already in the grid, 0
    // allows it again.
    void SetDuplicates(const char* flag) {
        co.exec(TestCompany::kSys,
                std::string("UPDATE NewMst SET NewRes1 = '000000") + flag + "0' WHERE NewId = 1");
    }
    // The text of each preview, in the order they were opened.
    std::vector<std::string> shown;
};

TEST_F(OpeningStockWindow, TheStoreWalkSavesOneLine) {
    F& f = Store();
    EXPECT_EQ(f.intDecide, 1);
    EXPECT_FALSE(f.TxtParty.Visible());
    EXPECT_FALSE(f.CboParty.Visible());
    // The Tag of the code box holds the chosen account's key, and 0 means that no party is chosen.
    EXPECT_EQ(f.TxtParty.Tag(), "0");
    EXPECT_FALSE(f.CmdSave.Enabled());
    ShowSheets(f);
    // The keys follow the product names, so brass (832) comes before steel (831).
    EXPECT_EQ(f.ProductList(), "832,831");
    EXPECT_EQ(f.pic.Caption(), "Display stock completed.");
    EXPECT_TRUE(f.CmdSave.Enabled());
    // The name is typed in small letters and still finds the product. The second quantity becomes
    // 10 times 2.5, or 25, and the amount 10 times 50.
    Line(f, 1, "steel sheet", "10", "50");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colCode), "SS1");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty2), "25");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmt), "500.00");
    EXPECT_EQ(f.LblTotAmt.Caption(), "500.00");
    EXPECT_EQ(f.Fg.Rows(), 3) << "a new trailing line";
    Save(f);
    // Only the filled line is written; the empty trailing one gives no row.
    EXPECT_EQ(Rows("OpStk"), "85:1:0:1:831:10:50:801:25:802 ");
    EXPECT_FALSE(f.CmdSave.Enabled());
    // After a save just the heading and an empty trailing line remain, and Save stays disabled
    // until the next Show.
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(&Store(), &f) << "one store window";
}

TEST_F(OpeningStockWindow, ShownLinesComeBackAsSavedAndARemovedOneIsDeleted) {
    Ctx().cnTrn.Execute(
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, RefId, SrNo, PrdId, Qty, UnitId, Rate, Qty4, "
        "UnitId1) "
        "VALUES (1, 1, 1, 85, 1, 1, 831, 12.345, 801, 10, 30, 802), (2, 1, 1, 85, 1, 2, 832, 2, 801, 5, 0, "
        "0), "
        "(3, 1, 1, 84, 1, 3, 832, 9, 801, 5, 0, 0)");
    F& f = Store();
    ShowSheets(f);
    ASSERT_EQ(f.Fg.Rows(), 4) << "two lines of kind 85 and the trailing line";
    // The grid shows two decimals of the stored 12.345.
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty), "12.35");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colUnit2), "Pcs");
    EXPECT_EQ(f.lblTotQty.Caption(), "14.35");
    // A cleared code removes its line at once; Show brings it back.
    co.user.cell(f.Fg, 2, F::colCode);
    // The space opens the editor on the present code, and three backspaces clear the three
    // characters of BS1.
    co.user.keys(" ");
    co.user.press(vbKeyBack);
    co.user.press(vbKeyBack);
    co.user.press(vbKeyBack);
    co.user.keys("\r");
    EXPECT_EQ(f.Fg.Rows(), 3);
    // The removal is only noted at this point. The row stays in the table until Save, which is why
    // another Show can bring the line back and empty this list.
    EXPECT_EQ(f.RemovedKeys(), std::vector<long>{2});
    co.user.click(f.cmdShow);
    EXPECT_EQ(f.Fg.Rows(), 4);
    EXPECT_TRUE(f.RemovedKeys().empty());

    co.user.cell(f.Fg, 2, F::colCode);
    co.user.keys(" ");
    for (int i = 0; i < 3; ++i) co.user.press(vbKeyBack);
    co.user.keys("\r");
    Save(f);
    // Steel is written with the two-decimal quantity from the grid, row 2 is deleted, and the row
    // of kind 84, which was never shown, is left as it was.
    EXPECT_EQ(Rows("OpStk"), "85:1:0:1:831:12.35:10:801:30:802 84:1:0:3:832:9:5:801:0:0 ");
}

TEST_F(OpeningStockWindow, GridRulesForQuantitiesRateAndAmount) {
    F& f = Store();
    ShowSheets(f);
    Line(f, 1, "Steel Sheet", "2", "10");
    // A quantity of 0 is refused without a word; the editor stays open.
    co.user.cell(f.Fg, 1, F::colQty);
    co.user.keys("0\r");
    EXPECT_NE(f.Fg.OpenEditor(), nullptr);
    // The refused 0 keeps the editor open, so it has to be cancelled before another cell can be
    // used. Escape restores the 2.
    co.user.press(vbKeyEscape);
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty), "2");
    // The second quantity reverse-calculates the first on Yes.
    co.expectMsg("Do you want to reverse calculate the First Qty ?", vbYes);
    co.user.cell(f.Fg, 1, F::colQty2);
    // On Yes the first quantity becomes 10 divided by 2.5, or 4, and the amount follows at 4 times
    // the rate of 10.
    co.user.keys("10\r");
    // The second button, No, is the default, so Enter alone does not overwrite the first quantity.
    EXPECT_EQ(dialogs.lastBox().DefaultButton, 2);
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty), "4.00");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colQty2), "10");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmt), "40.00");
    // An empty rate or amount gives 0.00 in the other cell.
    co.user.cell(f.Fg, 1, F::colRate);
    co.user.keys(" ");
    // Five backspaces clear the five characters of 10.00.
    for (int i = 0; i < 5; ++i) co.user.press(vbKeyBack);
    co.user.keys("\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colAmt), "0.00");
    co.user.cell(f.Fg, 1, F::colAmt);
    // An amount typed in sets the rate: 10 divided by the quantity of 4 gives 2.50.
    co.user.keys("10\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, F::colRate), "2.50");
    EXPECT_EQ(f.Fg.Col(), F::colCode) << "the editor's Enter on the amount stays on the line";
    EXPECT_EQ(f.Fg.Row(), 1);

    // A product without a conversion factor: the box for the division, neither quantity changed.
    Line(f, 2, "Brass Sheet", "3", "1");
    // Two boxes come from one entry, in this order: the question, then the error from dividing 7
    // by brass's factor of 0.
    co.expectMsg("Do you want to reverse calculate the First Qty ?", vbYes);
    co.expectMsg("Validating 11 Division by zero");
    co.user.cell(f.Fg, 2, F::colQty2);
    co.user.keys("7\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colQty), "3");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colQty2), "0");

    // Keys on a line without a product.
    co.expectMsg("Please select the product first.");
    co.user.cell(f.Fg, 3, F::colQty);
    co.user.keys("5");
    // The key is swallowed along with the message: no editor opens on a line that has no product.
    EXPECT_EQ(f.Fg.OpenEditor(), nullptr);
}

TEST_F(OpeningStockWindow, EnterOnAnEmptyNameLeavesTheGridAndTheFindBoxWraps) {
    F& f = Store();
    ShowSheets(f);
    SetDuplicates("0");
    Line(f, 1, "Steel Sheet", "2", "10");
    Line(f, 2, "Brass Sheet", "1", "5");
    co.user.cell(f.Fg, 3, F::colName);
    co.user.press(vbKeyReturn);
    EXPECT_FALSE(f.Fg.HasFocus()) << "Enter on a line without a product goes on out of the grid";

    EXPECT_EQ(f.CboSrchPrd.ListCount(), 2);
    co.user.cell(f.Fg, 2, F::colCode);
    co.user.choose(f.CboSrchPrd, "Steel Sheet");
    co.user.click(f.CmdSearch);
    EXPECT_EQ(f.Fg.Row(), 1) << "from the last lines back to the first";
    EXPECT_TRUE(f.Fg.HasFocus());
    co.expectMsg("Product Name not found.");
    co.user.type(f.CboSrchPrd, "Nothing");
    // Leaving the box with an unknown name also searches, and the failed search brings the focus
    // back to it.
    co.user.press(vbKeyTab);
    EXPECT_EQ(dialogs.lastBox().Title, "message");
    EXPECT_TRUE(f.CboSrchPrd.HasFocus());
}

TEST_F(OpeningStockWindow, ARepeatedProductFollowsTheCompanysOption) {
    F& f = Store();
    ShowSheets(f);
    SetDuplicates("1");
    Line(f, 1, "Steel Sheet", "2", "10");
    co.expectMsg("This product is already selected!");
    co.user.cell(f.Fg, 2, F::colCode);
    co.user.keys("ss1\r");
    // The refused code leaves the line without a product key, so it does not count as a filled
    // line.
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colPrdId), "");
    co.user.press(vbKeyEscape);
    // The option is changed while the window is open and applies to the next entry, so it is not
    // fixed when the window loads.
    SetDuplicates("0");
    co.user.cell(f.Fg, 2, F::colCode);
    co.user.keys("ss1\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colPrdId), "831");
    EXPECT_EQ(f.Fg.TextMatrix(2, F::colName), "Steel Sheet");
}

TEST_F(OpeningStockWindow, PartyWindowsSaveUnderTheirPartyAndASecondSaveOfChangedRowsFails) {
    F& a = Party();
    EXPECT_EQ(a.intDecide, 2);
    F& b = Party();
    EXPECT_NE(&a, &b) << "a new window each time";
    co.user.type(a.TxtParty, "rjw");
    // Moving on from the code box is what looks up the code, whatever its case, and fills in the
    // name.
    co.user.focus(a.cboMnGrp);
    EXPECT_EQ(a.CboParty.Text(), "RAVI JOB WORKS");
    ShowSheets(a);
    Line(a, 1, "Steel Sheet", "5", "50");
    Save(a);
    EXPECT_EQ(Rows("OpStkPrty"), "85:1:7:1:831:5:50:801:12.5:802 ");

    // Both windows now hold the same saved row, shown between the heading and the trailing line.
    for (F* f : {&a, &b}) {
        co.user.type(f->TxtParty, "rjw");
        ShowSheets(*f);
        ASSERT_EQ(f->Fg.Rows(), 3);
    }
    co.user.cell(a.Fg, 1, F::colRate);
    co.user.keys("60\r");
    Save(a);
    const std::string after = Rows("OpStkPrty");
    co.user.cell(b.Fg, 1, F::colRate);
    co.user.keys("70\r");
    // Window b still compares against the row as it was at rate 50, while window a has since
    // stored 60, so its save is refused.
    co.expectMsg(kDocumentChangedText);
    co.user.click(b.CmdSave);
    EXPECT_EQ(Rows("OpStkPrty"), after);
    EXPECT_EQ(b.Fg.TextMatrix(1, F::colRate), "70.00") << "the grid keeps what was typed";
    EXPECT_TRUE(b.CmdSave.Enabled());

    // Another party chosen after Show takes every shown line.
    co.user.type(b.TxtParty, "rjw");
    // A fresh Show reads the current row into window b and drops the typed 70. The next save is
    // then accepted and keeps window a's rate of 60.
    ShowSheets(b);
    co.user.type(b.TxtParty, "pp");
    co.user.focus(b.cboMnGrp);
    Save(b);
    // The one row now belongs to account 9; no copy stays behind under 7.
    EXPECT_EQ(Rows("OpStkPrty"), "85:1:9:1:831:5:60:801:12.5:802 ");
}

TEST_F(OpeningStockWindow, APartyWindowWithoutAPartyShowsTheStoreAndRefusesToSave) {
    Ctx().cnTrn.Execute(
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, RefId, SrNo, PrdId, Qty, UnitId, Rate) VALUES "
        "(1, 1, 1, 85, 1, 1, 831, 10, 801, 10)");
    F& f = Party();
    ShowSheets(f);
    // With no party chosen the store's line is shown in the party window, between the heading and
    // the trailing line.
    EXPECT_EQ(f.Fg.Rows(), 3);
    co.expectMsg("Please select the party.");
    co.user.click(f.CmdSave);
    EXPECT_EQ(Rows("OpStkPrty"), "");
    // The refused save leaves the store's row alone too, although it was the one on screen.
    EXPECT_EQ(Rows("OpStk"), "85:1:0:1:831:10:10:801:0:0 ");
    co.expectMsg("There is no party with this code.");
    co.user.type(f.TxtParty, "nobody");
    co.user.press(vbKeyTab);
    EXPECT_TRUE(f.TxtParty.HasFocus()) << "the code box keeps the focus";
}

TEST_F(OpeningStockWindow, AnyAccountIsAPartyByNameAndOneJustAddedJoinsTheList) {
    F& f = Party();
    const int listed = f.CboParty.ListCount();
    // Selects the whole text so that typing replaces it, then leaves the box with Tab, which
    // starts the lookup by name.
    const auto leaveName = [&](const std::string& text) {
        co.user.focus(f.CboParty);
        f.CboParty.SetSelStart(0);
        f.CboParty.SetSelLength(static_cast<int>(f.CboParty.Text().size()));
        co.user.keys(text);
        co.user.press(vbKeyTab);
    };
    leaveName("patel platers");
    EXPECT_EQ(f.TxtParty.Text(), "PP");
    EXPECT_EQ(f.TxtParty.Tag(), "9");
    EXPECT_EQ(f.CboParty.ListCount(), listed) << "an account found is taken, not listed";

    co.expectMsg("There is no party with this name.\n Do you want to add new one?", vbYes);
    leaveName(" Zinc House ");
    EXPECT_EQ(f.ActiveControl(), &f.CboParty);
    // Until the new name is found, the party chosen before stays in force.
    EXPECT_EQ(f.TxtParty.Tag(), "9");
    // The account master saves it; leaving the name again finds it.
    Ctx().cnMst.Execute(
        "INSERT INTO ActMst (ActId, ActName, ActUsrCode1, NewID) VALUES (990, 'ZINC HOUSE', 'ZH', 1)");
    co.user.focus(f.CboParty);
    // Nothing is typed again: the earlier text, with its outer spaces and mixed case, matches ZINC
    // HOUSE.
    co.user.press(vbKeyTab);
    EXPECT_EQ(f.TxtParty.Text(), "ZH");
    EXPECT_EQ(f.TxtParty.Tag(), "990");
    ASSERT_EQ(f.CboParty.ListCount(), listed + 1);
    // The account found goes to the end of the list, under its name as stored and with its key as
    // item data.
    EXPECT_EQ(f.CboParty.List(listed), "ZINC HOUSE");
    EXPECT_EQ(f.CboParty.ItemData(listed), 990);
}

TEST_F(OpeningStockWindow, PrintHandsOverTheListAndPartyAndCloseAsks) {
    // The rod lies outside the group shown, which lets the preview check tell whether the product
    // list was applied.
    Ctx().cnTrn.Execute(
        "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, RefId, SrNo, PrdId, Qty, UnitId, Rate) VALUES "
        "(1, 1, 1, 85, 1, 1, 831, 10, 801, 10), (2, 1, 1, 85, 1, 2, 833, 4, 802, 3)");
    F& f = Store();
    ShowSheets(f);
    // The handler is set before the click on Print because the form is modal: Print does not
    // return until the handler has closed it.
    dialogs.onModal("RptStock", [&](Form& form) {
        auto& r = dynamic_cast<RptStock&>(form);
        EXPECT_EQ(r.strPrdIds, "832,831");
        EXPECT_EQ(r.lngPrtyId, 0);
        EXPECT_EQ(r.Caption(), "opening Stock");
        EXPECT_TRUE(r.output.optScreen.Value());
        co.user.click(r.cmdOk);
        co.user.click(r.cmdClose);
    });
    co.user.click(f.CmdPrint);
    EXPECT_EQ(Ctx().intCurDocId, 85);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Steel Sheet"), std::string::npos);
    // The rod has a row in the table but is not in the list handed over, so it is not printed.
    EXPECT_EQ(shown[0].find("Copper Rod"), std::string::npos);

    co.expectMsg("Are you sure to Quit?", vbNo);
    co.user.click(f.CmdClose);
    // No is the default here as well, so a stray Enter keeps the window open.
    EXPECT_EQ(dialogs.lastBox().DefaultButton, 2);
    EXPECT_TRUE(f.Loaded());
    co.expectMsg("Are you sure to Quit?", vbYes);
    co.user.click(f.CmdClose);
    EXPECT_FALSE(f.Loaded());
}

}  // namespace
