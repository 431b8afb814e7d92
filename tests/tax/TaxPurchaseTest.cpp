// A purchase invoice saved through its window: the tax rows' net is the amount
// its voucher carries, and saving it again unchanged changes no row.
#include <gtest/gtest.h>

#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "links/LinksForms.h"
#include "masters/MastersForms.h"
#include "platform/ui/Menu.h"
#include "purchase/PurchaseForms.h"
#include "purchase/frmPur170EX.h"
#include "rules/RulesForms.h"
#include "shell/LibFun01.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "tax/TaxViews.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TestCompany;

// Passed to TestCompany as its registration callback. The walk opens frmPur170EX from the menu and
// meets FrmBilAdjDoc while saving, so their form sets have to be known before the first click.
void RegisterPurchaseWindows() {
    RegisterMastersForms();
    RegisterRulesForms();
    RegisterPurchaseForms();
    RegisterBillwiseForms();
    RegisterLinksForms();
}

TEST(TaxOfAPurchaseInvoice, NetIsTheVoucherAmountAndAResaveChangesNoRow) {
    using namespace purchase::col;
    TestCompany co(TestCompany::LoggedIn, RegisterPurchaseWindows);
    auto& user = co.user;
    const long unit = co.addUnit("Nos");
    const long supplier = co.addAccount("STEEL SUPPLIERS");
    co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = 'S01' WHERE ActId = ?", {supplier});
    const long product = co.addProduct("Tube 20", unit);
    co.exec(TestCompany::kMst, "UPDATE PrdMst SET PrdCode = 'T20' WHERE PrdId = ?", {product});
    // The walk types a quantity but no rate, so the expected amount of 1000.00 rests on this row:
    // 10 pieces at a PurRate of 100, dated the same day as the invoice.
    co.exec(
        TestCompany::kMst,
        "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, ActId, RateType, RateDate, PurRate) VALUES (?, 1, "
        "?, 0, '1', '2024-04-01', 100)",
        {product, product});
    co.exec(
        TestCompany::kSet,
        "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName, Ext1) VALUES (1, 1, ?, 'mnuPur1', "
        "'frmPur170EX', '0001')",
        {Ctx().intOldId});

    user.menu(*MainWindow().Menu("mnuPurBill2"));
    // The cast is to a reference, so it throws std::bad_cast and ends the test if the menu brought
    // up some other window.
    auto& f = dynamic_cast<frmPur170EX&>(*ui::ActiveForm());
    co.expectMsg("Do you want to add new Purchase bill?", ui::vbYes);
    user.click(f.CmdNew);
    user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 1));
    user.focus(f.TxtParty);
    user.keys("S01");
    user.focus(f.cmbBillType);
    user.choose(f.cmbPurAct, "Purchase");
    user.date(f.DTPDueDate, kv::Date::FromYmd(2024, 4, 1));
    user.date(f.DTPBillDate, kv::Date::FromYmd(2024, 4, 1));
    user.cell(f.Fg, 1, kPrdCode);
    user.keys("T20\r");
    user.cell(f.Fg, 1, kQty);
    user.keys("10\r");
    user.cell(f.Fg, 1, kTaxType);
    user.keys("VAT\r");
    // These three footer values come back unchanged in the lists below: discount 10, VAT 40,
    // addition 5.
    user.type(f.TxtDiscVal, "10");
    user.type(f.TxtSTaxVal, "40");
    user.type(f.txtAddOthVal, "5");
    user.focus(f.txtTransIns);
    // The handler has to be in place before CmdSave, because the adjustment window opens modally
    // inside that click and the click cannot return until the window is closed.
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    const long spId = f.lngTemp;
    // The voucher is reached through MdlsDefM: the row with EngnId 1 and this invoice's id as
    // MdlFrTrnId gives EngnFrTrnId, which is the File1 key holding DocAmt.
    const double docAmt = co.value(TestCompany::kTrn,
                                   "SELECT DocAmt FROM File1 WHERE File1Id = (SELECT EngnFrTrnId FROM "
                                   "MdlsDefM WHERE EngnId = 1 AND "
                                   "MdlFrTrnId = ?)",
                                   {spId})
                              .ToDouble();

    const auto& x = Ctx();
    const tax::TaxCriteria c{
        .from = kv::Date::FromYmd(2024, 4, 1), .to = kv::Date::FromYmd(2024, 4, 30), .option = 2};
    tax::TaxSwitches shown;
    for (const char* on : {"NetAmt", "FTaxVal", "FooterAdd", "FDisc1Val", "Amt", "TaxVal"}) shown.Set(on, 1);
    // Each call queries the database again and flattens both lists to cell texts, row after row,
    // so a later call can be compared with an earlier one by plain equality.
    const auto rows = [&] {
        const auto cells = [](const tax::TaxList& list) {
            std::vector<std::string> out;
            for (const auto& row : list.rows)
                for (const auto& cell : row.cells) out.push_back(cell.text);
            return out;
        };
        return std::pair(cells(tax::BillWiseList(tax::GetQry(x.cnTrn2, c, x.intNewId, x.intOldId, true),
                                                 shown, {.option = 2}, {})),
                         cells(tax::LineWiseList(tax::GetQry(x.cnTrn2, c, x.intNewId, x.intOldId), shown,
                                                 {.option = 2}, {}, {})));
    };
    const auto saved = rows();
    // Bill-wise: Amount, Footer Discount1, Add Footer, Net Amount.
    ASSERT_EQ(saved.first.size(), 12u);
    // A zero voucher would also agree with a zero net, so the comparisons below prove something
    // only when the amount is not 0.
    EXPECT_NE(docAmt, 0);
    // Read as rows of four, the twelve bill-wise cells put indexes 4 to 7 in the second row. The
    // fifteen line-wise cells make rows of five, so index 9 is the net that ends their second row.
    EXPECT_EQ(saved.first[4], "1000.00");
    EXPECT_EQ(saved.first[5], "10.00");
    EXPECT_EQ(saved.first[6], "5.00");
    EXPECT_EQ(saved.first[7], FormatDec(docAmt, 0));
    // Line-wise: Tax, Discount 1, Tax (footer), Add Value, Net Amount; the footer VAT
    // shows on the first line but stays out of the net.
    ASSERT_EQ(saved.second.size(), 15u);
    EXPECT_EQ(saved.second[6], "10.00");
    EXPECT_EQ(saved.second[7], "40.00");
    EXPECT_EQ(saved.second[8], "5.00");
    EXPECT_EQ(saved.second[9], FormatDec(docAmt, 0));

    // Saved again unchanged, the same rows.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    // Registered before CmdEdit, whose click opens the password dialog and waits for it.
    co.dialogs.onModal("frmEdtDelPass", [&](ui::Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "Edit#1");
        user.click(d.cmdOK);
    });
    user.click(f.CmdEdit);
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    // All 27 cells are compared, including those not checked one by one above.
    EXPECT_EQ(rows(), saved);
}

}  // namespace
