// The year windows walked as the accountant works them.
#include <gtest/gtest.h>

#include <filesystem>

#include "admin/FrmUpBalStk.h"
#include "admin/frmGenYear.h"
#include "platform/db/Files.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "tests/admin/YearCompany.h"

using namespace ui;
namespace fs = std::filesystem;

namespace {

class YearWindows : public YearCompany {
protected:
    frmGenYear& OpenGenerate() {
        user.menu(*MainWindow().Menu("mnuGenYr2"));
        return Get<frmGenYear>("frmGenYear");
    }
    FrmUpBalStk& OpenUpdate() {
        user.menu(*MainWindow().Menu("mnuUPBal2"));
        return Get<FrmUpBalStk>("FrmUpBalStk");
    }
    // The number is counted when this is called, so build the text after the last seeding and
    // before the click that shows it.
    std::string AccountsBox() {
        return "The closing balance of " +
               std::to_string(admin::CarriedAccounts(admin::ContextCarrySource()).size()) +
               " account(s) will be carried to next year.";
    }
    // Counts at the time of the call, as AccountsBox does.
    std::string ProductsBox() {
        return "The closing stock of " +
               std::to_string(admin::CarriedProducts(admin::ContextCarrySource()).size()) +
               " product(s) will be carried to next year.";
    }
};

TEST_F(YearWindows, GenerateProposesTheNextAndThePreviousYear) {
    frmGenYear& f = OpenGenerate();
    EXPECT_EQ(f.Caption(), "Generate Year");
    EXPECT_EQ(f.Width(), 7395);
    EXPECT_EQ(f.lblCurDate.Caption(), " 01-Apr-2024 To 31-Mar-2025");
    EXPECT_EQ(f.lblNextDate.Caption(), " 01-Apr-2025 To 31-Mar-2026");
    EXPECT_TRUE(f.OptVal(0).Value());
    EXPECT_FALSE(f.PrgBar.Visible());

    // The previous year runs up to the day before the open one. Neither carrying balances forward
    // nor a closing date applies there, so both boxes are disabled.
    user.click(f.optYear(1));
    EXPECT_EQ(f.lblNextDate.Caption(), " 01-Apr-2023 To 31-Mar-2024");
    EXPECT_FALSE(f.chActBal.Enabled());
    EXPECT_FALSE(f.ChClD.Enabled());

    user.click(f.optYear(0));
    // A closing date shortens the proposed year and disables overwriting while it is ticked.
    user.tick(f.ChClD);
    EXPECT_FALSE(f.ChOvrWrt.Enabled());
    user.date(f.DTPClDate, Day(2025, 9, 30));
    EXPECT_EQ(f.lblNextDate.Caption(), " 01-Apr-2025 To 30-Sep-2025");
    // The day before the next year starts and the day after it ends are both refused, so the
    // closing date cannot leave that year.
    EXPECT_THROW(f.DTPClDate.SetValue(Day(2025, 3, 31)), ui::Error);
    EXPECT_THROW(f.DTPClDate.SetValue(Day(2026, 4, 1)), ui::Error);
    user.tick(f.ChClD, false);
    EXPECT_EQ(f.lblNextDate.Caption(), " 01-Apr-2025 To 31-Mar-2026");

    // The message has to be announced before the tick that raises it. Answering No puts the box
    // back to unticked.
    co.expectMsg(
        "Enabling this option will overwrite existing data, \nthat means your data for Next/Previous year "
        "will "
        "lost.\nAre you sure you want to overwrite?",
        vbNo);
    user.tick(f.ChOvrWrt);
    EXPECT_EQ(f.ChOvrWrt.Value(), vbUnchecked);
}

TEST_F(YearWindows, GenerateCarriesEverythingTickedAndThenRefusesTheSameYear) {
    const long party = co.addAccount("Steel Traders", 5), prd = co.addProduct("Bolt M8");
    OpBal(party, -1500.25);
    OpStk(prd, 10, 7.5);
    const long def = LinkDef("Order to Bill");
    // Nothing is drawn from this offer, so its full quantity of 10 is still open to be carried.
    Offered(Offer(def, 77, Day(2024, 6, 1), 1), prd, 10, 5, 1);

    frmGenYear& f = OpenGenerate();
    user.tick(f.chActBal);
    user.tick(f.chPrdStk);
    user.tick(f.ChLink);
    co.expectMsg("Completed Process.");
    user.click(f.cmdGenerate);
    EXPECT_FALSE(f.PicPrg.Visible());
    // The open year is OldId 1, and the generated one is registered as 2 with its own database
    // file.
    EXPECT_EQ(co.value(kSys, "SELECT DbName FROM OldMst WHERE OldId = 2").ToString(), "T12.sdb");
    EXPECT_DOUBLE_EQ(co.value("T12.sdb", "SELECT OpAmt FROM OpBal WHERE ActId = ?", {party}).ToDouble(),
                     -1500.25);
    EXPECT_DOUBLE_EQ(co.value("T12.sdb", "SELECT Rate FROM OpStk WHERE PrdId = ?", {prd}).ToDouble(), 7.5);
    // Carried offers are marked in the new year, and their lines come with them.
    EXPECT_EQ(Count("T12.sdb", "SELECT COUNT(*) FROM LnkNew1 WHERE Carried = 1"), 1);
    EXPECT_EQ(Count("T12.sdb", "SELECT COUNT(*) FROM LnkNew2"), 1);

    // The same ticks a second time: the year is found in OldMst and refused, which leaves two rows
    // there, the open year and the one generated above.
    co.expectMsg("Can't generate. Year already generated.");
    user.click(f.cmdGenerate);
    EXPECT_FALSE(f.PicPrg.Visible());
    EXPECT_EQ(Count(kSys, "SELECT COUNT(*) FROM OldMst WHERE NewId = 1"), 2);
}

TEST_F(YearWindows, UpdateWithoutANextYearSaysSo) {
    FrmUpBalStk& f = OpenUpdate();
    EXPECT_EQ(f.Caption(), "Update Next Year Balances");
    EXPECT_FALSE(f.MDIChild());
    user.tick(f.chActBal);
    co.expectMsg(
        "You had not yet generated next year.\nGo to menu 'Main\\Generate Year' and generate next year & "
        "proceed");
    user.click(f.cmdUpdate);

    const admin::Generated g = NextYear();
    // The year stays registered while its file is gone, so the click gets past the first check and
    // stops at the second. The accounts box is still ticked from before.
    db::RemoveDatabase(co.path(g.dbName));
    co.expectMsgContaining("File Name T12.sdb not found.");
    user.click(f.cmdUpdate);
}

TEST_F(YearWindows, UpdateBringsBalancesAndStockInLine) {
    const long gone = co.addAccount("Cleared", 4), odd = co.addAccount("Odd", 4),
               prd = co.addProduct("Bolt M8");
    OpBal(gone, 200);
    OpStk(prd, 10, 7.5);
    const admin::Generated g = NextYear({.carryBalances = true, .carryStock = true});
    // After the generation one account loses its opening balance and another gains one, so the
    // update has both a row to remove and a row to add.
    co.exec(kTrn, "DELETE FROM OpBal WHERE ActId = ?", {gone});
    OpBal(odd, 1234.567);

    FrmUpBalStk& f = OpenUpdate();
    // Nothing ticked: nothing written, the label hidden again.
    user.click(f.cmdUpdate);
    EXPECT_FALSE(f.lblMessage.Visible());
    // The row carried at generation is still there, although the open year no longer has that
    // balance.
    EXPECT_EQ(Count(g.dbName, "SELECT COUNT(*) FROM OpBal WHERE ActId = ?", {gone}), 1);

    user.tick(f.chActBal);
    co.expectMsg(AccountsBox());
    user.click(f.cmdUpdate);
    // An account without a balance loses its row in the next year; it is not kept at zero.
    EXPECT_EQ(Count(g.dbName, "SELECT COUNT(*) FROM OpBal WHERE ActId = ?", {gone}), 0);
    // Carried amounts are rounded to two decimals: 1234.567 arrives as 1234.57.
    EXPECT_DOUBLE_EQ(co.value(g.dbName, "SELECT OpAmt FROM OpBal WHERE ActId = ?", {odd}).ToDouble(),
                     1234.57);

    // A failing step rolls back and shows its code.
    user.tick(f.chActBal, false);
    user.tick(f.chPrdStk);
    // The movement makes the closing stock differ from the 10 carried at generation, so the update
    // has to change the row and runs into the trigger below.
    Moved(2, Day(2024, 9, 1), prd, 4);
    co.exec(g.dbName,
            "CREATE TRIGGER Refuse BEFORE UPDATE ON OpStk BEGIN SELECT RAISE(ABORT, 'refused'); END");
    co.expectMsg(ProductsBox());
    co.expectMsgContaining("(Updating stock) refused");
    user.click(f.cmdUpdate);
    // Still the quantity carried at generation, so the refused step left nothing behind.
    EXPECT_DOUBLE_EQ(co.value(g.dbName, "SELECT Qty FROM OpStk WHERE PrdId = ?", {prd}).ToDouble(), 10);
}

}  // namespace
