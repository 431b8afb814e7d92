// The stock ledger windows walked as a user walks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "masters/MastersForms.h"
#include "masters/frmSrchPrd.h"
#include "platform/db/Recordset.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "stock/StockForms.h"
#include "stock/StockLedgerWindows.h"
#include "tests/support/InArea.h"

using namespace ui;
using kv::Date;

namespace {

// The angle (8202) has an opening of 10, a purchase of 5 and a sale of 4; the flat bar (8203) has
// one sale; the round bar (8201) never moves. Both documents belong to Ramesh (8401). The row
// counts in the tests follow from this.
class LedgerWindows : public testing_support::InArea<RegisterStockForms, RegisterMastersForms> {
protected:
    LedgerWindows() {
        auto& mst = Ctx().cnMst;
        mst.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES (8201, 1, 'Round bar', 'RB-2'), "
            "(8202, 1, "
            "'Angle', 'AB-1'), (8203, 1, 'Flat bar', 'FB-1')");
        // The group type decides who can be a party: an account in the EMPY group is offered, one
        // in the SALE group is not, as the party window's test checks.
        mst.Execute(
            "INSERT INTO ActGrpMst (ActGrpId, NewID, ActGrpName, ActGrpType) VALUES (8301, 1, 'Staff', "
            "'EMPY'), "
            "(8302, 1, 'Sales', 'SALE')");
        mst.Execute(
            "INSERT INTO ActMst (ActId, NewID, ActName, ActUsrCode1, ActGrpId) VALUES (8401, 1, 'Ramesh', "
            "'E1', "
            "8301), (8402, 1, 'Sales account', 'S1', 8302)");
        auto& trn = Ctx().cnTrn;
        trn.Execute(
            "INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (8501, 1, 1, 85, "
            "8202, 10, 40)");
        trn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, DocPrefix, DocNo, PartyId) VALUES (8601, "
            "1, 1, 170, "
            "'2024-05-02', 'PI', 7, 8401), (8602, 1, 1, 165, '2024-05-03', 'SI', 12, 8401)");
        trn.Execute(
            "INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (8701, 8601, 1, 8202, 5), (8702, 8602, "
            "1, 8202, "
            "4), (8703, 8602, 2, 8203, 1)");
    }
    // Goes through the main menu, so the menu entry and the form's registered name are tested
    // along with the window. The name must be the one the form is registered under, since Get
    // finds it by that.
    template <class W>
    W& Open(const char* menu, const char* name) {
        co.user.menu(*MainWindow().Menu(menu));
        return Get<W>(name);
    }
    // Takes the table as well, because the date-wise window writes its run to StkMntDtPrd and the
    // others to StkLdgr. Both names and conditions are pasted into the SQL.
    static long long Rows(const std::string& table, const std::string& where = "1 = 1") {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, "SELECT COUNT(*) FROM " + table + " WHERE " + where);
        return rs[0].ToLong();
    }
    void Period(DatePicker& from, DatePicker& to) {
        from.SetValue(Date::FromYmd(2024, 4, 1));
        to.SetValue(Date::FromYmd(2024, 5, 31));
    }
};

// From the menu: a code typed with blanks, Enter, the file; the run stays
// until the window closes.
TEST_F(LedgerWindows, WalkFromTheMenuToTheFile) {
    EXPECT_EQ(MainWindow().Menu("mnuStkLegr2")->Caption(), "Stock &Ledger");
    auto& f = Open<RptStockLedger>("mnuStkLegr2", "RptStockLedger");
    EXPECT_EQ(f.Caption(), "Stock Ledger Report");
    ASSERT_EQ(f.cboProduct.ListCount(), 3);
    // The products are listed by name: the angle comes first although it was inserted second.
    EXPECT_EQ(f.cboProduct.List(0), "Angle");
    // The code is found without its outer blanks and in any case, so " ab-1 " matches AB-1. Enter
    // fills in the name and puts the product id in the Tag of the code box, where it serves as the
    // key.
    co.user.type(f.txtPrdId, " ab-1 ");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.cboProduct.Text(), "Angle");
    EXPECT_EQ(f.txtPrdId.Tag(), "8202");
    Period(f.dtpStartDate, f.dtpEndDate);
    co.user.click(f.output.optFile);
    co.user.click(f.cmdOk);
    // Unlike the party and date-wise windows, this one leaves OK enabled, so it can run again and
    // has to replace its own rows.
    EXPECT_TRUE(f.cmdOk.Enabled());
    // The angle's opening, purchase and sale; the flat bar's sale is in the same document but
    // belongs to another product.
    EXPECT_EQ(Rows("StkLdgr", "SLId = " + std::to_string(f.RunId())), 3);
    EXPECT_EQ(f.cr.SelectionFormula, "{StkLdgr.SLId} = " + std::to_string(f.RunId()));
    std::ifstream out(co.path("StkLdgr.doc"), std::ios::binary),
        golden(KV_SOURCE_DIR "/tests/stock/golden/StkLdgr.doc", std::ios::binary);
    ASSERT_TRUE(out && golden);
    std::stringstream written, expected;
    written << out.rdbuf();
    expected << golden.rdbuf();
    EXPECT_EQ(written.str(), expected.str());

    co.user.click(f.cmdOk);  // a second run replaces the first
    EXPECT_EQ(Rows("StkLdgr"), 3);
    co.user.click(f.cmdCancel);
    EXPECT_EQ(Rows("StkLdgr"), 0);
}

TEST_F(LedgerWindows, AFailedBuildShowsItsErrorAndNoFiguresOfTheRunBefore) {
    auto& f = Open<RptStockLedger>("mnuStkLegr2", "RptStockLedger");
    co.user.type(f.txtPrdId, "AB-1");
    co.user.press(vbKeyReturn);
    Period(f.dtpStartDate, f.dtpEndDate);
    co.user.click(f.output.optFile);
    // A good run comes first, so there are figures that a failed second run could wrongly print.
    // The file is then removed, and any file found later must come from the second run.
    co.user.click(f.cmdOk);
    const std::filesystem::path file = co.path("StkLdgr.doc");
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    // The trigger makes each insert into the ledger table fail with this text, so the build breaks
    // off in the middle of its work, after the window has begun the run.
    Ctx().cnWork.Execute(
        "CREATE TRIGGER gone BEFORE INSERT ON StkLdgr BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    dialogs.expectMsgContaining("disk gone");
    co.user.click(f.cmdOk);
    EXPECT_FALSE(std::filesystem::exists(file)) << "no report of the run before";
    EXPECT_FALSE(f.PrgBar1.Visible());
    // The trigger sits in the work database, not in the window, so it is dropped before the
    // fixture is taken down.
    Ctx().cnWork.Execute("DROP TRIGGER gone");
}

TEST_F(LedgerWindows, OkChecksProductThenYearThenOrder) {
    auto& f = Open<RptStockLedger>("mnuStkLegr2", "RptStockLedger");
    // With no product chosen this message comes before any about the dates, so the product is
    // checked first.
    co.expectMsg("Please select a product for Ledger");
    co.user.click(f.cmdOk);

    co.user.type(f.cboProduct, "Nothing");
    co.expectMsg("Product not found.");
    co.user.press(vbKeyReturn);
    EXPECT_TRUE(f.cboProduct.HasFocus());
    f.cboProduct.SetText("");
    // The name is matched without regard to case, and its code is filled in, the reverse of the
    // lookup by code.
    co.user.type(f.cboProduct, "flat bar");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.txtPrdId.Text(), "FB-1");

    // One day before the year begins. The focus goes to the date at fault, here the start and
    // further down the end, which tells the two identical messages apart.
    f.dtpStartDate.SetValue(Date::FromYmd(2024, 3, 31));
    co.expectMsg("Out of financial year.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.dtpStartDate.HasFocus());
    f.dtpStartDate.SetValue(Date::FromYmd(2024, 6, 1));
    // One day after the year ends, with the start now valid, so the end date is what fails.
    f.dtpEndDate.SetValue(Date::FromYmd(2025, 4, 1));
    co.expectMsg("Out of financial year.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.dtpEndDate.HasFocus());
    // Both dates now lie in the year, and only their order is wrong: 1 June to 1 May.
    f.dtpEndDate.SetValue(Date::FromYmd(2024, 5, 1));
    co.expectMsg("Start Date should not be greater than end date");
    co.user.click(f.cmdOk);
    // No run id was taken, because the checks come before the build.
    EXPECT_EQ(f.RunId(), 0);

    // Cancel in the search empties code and name.
    dialogs.onModal("frmSrchPrd",
                    [&](Form& w) { co.user.click(static_cast<ProductSearchWindow&>(w).cmdCancel); });
    co.user.click(f.cmdAdvSrchPrd);
    EXPECT_EQ(f.txtPrdId.Text(), "");
    EXPECT_EQ(f.cboProduct.Text(), "");
    EXPECT_EQ(f.txtPrdId.Tag(), "0");
}

TEST_F(LedgerWindows, PartyWindowChecksThePartyAndRunsOnce) {
    auto& f = Open<RptStkLdgParty>("mnuPrtyStkLeg2", "RptStkLdgParty");
    EXPECT_EQ(f.Caption(), "Party Wise Stock Ledger Report");
    std::vector<std::string> parties;
    // The names are collected and searched rather than compared as a whole list, so other accounts
    // in the box do not matter.
    for (int i = 0; i < f.CmbParty.ListCount(); ++i) parties.push_back(f.CmbParty.List(i));
    EXPECT_NE(std::find(parties.begin(), parties.end(), "Ramesh"), parties.end());  // a staff account
    EXPECT_EQ(std::find(parties.begin(), parties.end(), "Sales account"), parties.end());

    co.expectMsg("Select the party.");
    co.user.click(f.cmdOk);
    EXPECT_TRUE(f.CmbParty.HasFocus());

    co.user.type(f.TxtParty, "E1");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.CmbParty.Text(), "Ramesh");
    EXPECT_EQ(f.TxtParty.Tag(), "8401");
    // A sales account is no party: its name and key go, the code stays.
    f.TxtParty.SetText("");
    co.user.type(f.TxtParty, "S1");
    co.expectMsg("There is no party with this code.");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.TxtParty.Text(), "S1");
    // A failed code lookup leaves the Tag empty and the typed code in place, so the earlier key
    // 8401 cannot be used with the wrong code.
    EXPECT_EQ(f.TxtParty.Tag(), "");
    EXPECT_EQ(f.CmbParty.Text(), "");
    f.TxtParty.SetText("");
    co.user.choose(f.CmbParty, "Ramesh");
    co.user.press(vbKeyReturn);
    EXPECT_EQ(f.TxtParty.Text(), "E1");

    // Option 1 asks for a single product and so needs one chosen; option 0 takes all products and
    // runs without.
    co.user.click(f.OptPrd(1));
    co.expectMsg("Please select a product for Ledger");
    co.user.click(f.cmdOk);
    co.user.click(f.OptPrd(0));
    Period(f.dtpStartDate, f.dtpEndDate);
    co.user.click(f.output.optFile);
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    // Ramesh's three document lines: the angle bought and sold and the flat bar sold. Opening
    // stock has no party.
    EXPECT_EQ(Rows("StkLdgr", "SLId = " + std::to_string(f.RunId()) + " AND PartyName = 'Ramesh'"), 3);
}

TEST_F(LedgerWindows, DateWiseWindowListsByNameAndRunsOnce) {
    auto& f = Open<rptStkMntDtPrd>("mnuStkMntDt2", "rptStkMntDtPrd");
    EXPECT_EQ(f.Caption(), "Stock Ledger");
    ASSERT_EQ(f.lvwProducts.ListItems.Count(), 3);
    EXPECT_EQ(f.lvwProducts.ListItems(1).SubItems(1), "Angle");
    EXPECT_EQ(f.lvwProducts.ListItems(1).SubItems(2), "8202");
    // The third column carries the product id, read above as SubItems(2). Zero width hides it from
    // the user while the window can still use it.
    EXPECT_EQ(f.lvwProducts.ColumnHeaders(3).Width, 0);

    f.dtpStartDate.SetValue(Date::FromYmd(2024, 6, 1));
    f.dtpEndDate.SetValue(Date::FromYmd(2024, 5, 1));
    co.expectMsg("Start Date should be less than end date");
    co.user.click(f.cmdOk);

    // Select All ticks the rows, and a single row can then be taken out. With the angle unticked,
    // the flat bar and the round bar are left to report on.
    co.user.tick(f.chkSelAll);
    EXPECT_TRUE(f.lvwProducts.ListItems(3).Checked());
    co.user.check(f.lvwProducts.ListItems(1), false);
    // No year check here: a start before the year is taken.
    f.dtpStartDate.SetValue(Date::FromYmd(2024, 1, 1));
    f.dtpEndDate.SetValue(Date::FromYmd(2024, 5, 31));
    co.user.click(f.output.optFile);
    co.user.click(f.cmdOk);
    EXPECT_FALSE(f.cmdOk.Enabled());
    EXPECT_EQ(Rows("StkMntDtPrd"), 1);  // the flat bar's sale; the round bar never moved
    EXPECT_TRUE(std::filesystem::exists(co.path("StkLdgr.txt")));
    // As in the ledger windows, Cancel deletes the run, here from the window's own work table.
    co.user.click(f.cmdCancel);
    EXPECT_EQ(Rows("StkMntDtPrd"), 0);
}

}  // namespace
