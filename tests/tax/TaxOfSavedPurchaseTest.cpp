// A purchase invoice saved through its window, in the tax register and the
// printed tax summary: both read its footer's tax where the save keeps it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "billwise/BillwiseForms.h"
#include "billwise/FrmBilAdjDoc.h"
#include "links/LinksForms.h"
#include "masters/MastersForms.h"
#include "platform/base/Text.h"
#include "platform/print/TextPageWriter.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Menu.h"
#include "purchase/PurchaseForms.h"
#include "purchase/frmPur170EX.h"
#include "rules/RulesForms.h"
#include "rules/TaxType.h"
#include "shell/LibFun01.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "tax/TaxColumns.h"
#include "tax/TaxRegister.h"
#include "tax/TaxSummaryPrint.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TestCompany;

// The purchase forms alone would not do: saving the bill also opens FrmBilAdjDoc, which belongs to
// the billwise area.
void RegisterSavedPurchaseWindows() {
    RegisterMastersForms();
    RegisterRulesForms();
    RegisterPurchaseForms();
    RegisterBillwiseForms();
    RegisterLinksForms();
}

TEST(TaxOfASavedPurchase, InTheRateRegisterAndTheSummaryAtItsVoucherAmount) {
    using namespace purchase::col;
    TestCompany co(TestCompany::LoggedIn, RegisterSavedPurchaseWindows);
    AddTaxTypeFunction();
    auto& user = co.user;
    const long unit = co.addUnit("Nos");
    const long supplier = co.addAccount("STEEL SUPPLIERS");
    // addAccount leaves the code empty, and the test enters the party by typing its code. The
    // product gets its code below for the same reason.
    co.exec(TestCompany::kMst, "UPDATE ActMst SET ActUsrCode1 = 'S01' WHERE ActId = ?", {supplier});
    const long product = co.addProduct("Tube 20", unit);
    co.exec(TestCompany::kMst, "UPDATE PrdMst SET PrdCode = 'T20' WHERE PrdId = ?", {product});
    // At this rate of 100 the 10 pieces entered below come to 1000, of which the 4 % typed as tax
    // is 40. The product's id serves as the row's own key too.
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
    // The cast to a reference throws if the menu brought up another window, which ends the test
    // here.
    auto& f = dynamic_cast<frmPur170EX&>(*ui::ActiveForm());
    co.expectMsg("Do you want to add new Purchase bill?", ui::vbYes);
    user.click(f.CmdNew);
    user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 1));
    user.focus(f.TxtParty);
    user.keys("S01");
    // Moving on takes the focus off TxtParty, which ends the entry of the code.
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
    user.type(f.TxtSTaxRate, "4");
    user.type(f.TxtSTaxVal, "40");
    user.type(f.txtAddOthVal, "5");
    // Takes the focus off the last amount typed, so that its entry is over before the save.
    user.focus(f.txtTransIns);
    // Has to be in place before the click on CmdSave, as the window opens while the save is
    // running.
    co.dialogs.onModal("FrmBilAdjDoc",
                       [&](ui::Form& form) { user.click(dynamic_cast<FrmBilAdjDoc&>(form).CmdSaveClose); });
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    // After the save lngTemp holds the bill's SPId, by which the queries below find it.
    const long spId = f.lngTemp;
    const auto& x = Ctx();
    // Checks the stored rate first: were it not kept in SP, the register checks below would fail
    // without telling why.
    ASSERT_EQ(co.value(TestCompany::kTrn, "SELECT STaxRate FROM SP WHERE SPId = ?", {spId}).ToDouble(), 4);

    // The purchase register bill-wise at 4 % holds it; at 12.5 % it does not.
    const auto registerText = [&](const char* rate) {
        // Only the rate differs from call to call; the report is rendered anew each time, so a
        // later text shows what was saved since.
        tax::TaxRegisterCriteria c{.kind = tax::TaxRegisterKind::PurchaseBillWise,
                                   .from = x.dtYrFr,
                                   .to = x.dtYrTo,
                                   .newId = x.intNewId,
                                   .oldId = x.intOldId,
                                   .accountText = "All Account",
                                   .taxText = "All taxes",
                                   .rateText = rate};
        const auto doc = report::RenderReport(report::ReportFolder(), tax::TaxRegisterLayout(c),
                                              tax::TaxRegisterSettings(c));
        return report::ToText(doc);
    };
    const auto inRegister = [&](const char* rate) {
        // The criteria do not name the supplier, so the name can only come from the bill's own
        // row.
        return registerText(rate).find("STEEL SUPPLIERS") != std::string::npos;
    };
    EXPECT_TRUE(inRegister("4"));
    EXPECT_FALSE(inRegister("12.5"));

    // Edited and saved again unchanged, it is found alike.
    const std::string before = registerText("4");
    // Editing asks for this password; its hash is written straight into the file before CmdEdit is
    // clicked.
    co.exec(TestCompany::kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")});
    co.dialogs.onModal("frmEdtDelPass", [&](ui::Form& form) {
        auto& d = dynamic_cast<frmEdtDelPass&>(form);
        user.type(d.txtPassword, "Edit#1");
        user.click(d.cmdOK);
    });
    user.click(f.CmdEdit);
    ASSERT_TRUE(f.CmdSave.Enabled());
    // Still true from the first save; cleared so that the check below can only be met by the
    // second.
    f.blnSaved = false;
    user.click(f.CmdSave);
    ASSERT_TRUE(f.blnSaved);
    // Compares the whole text, so a doubled row or a changed amount shows as well as a missing
    // bill.
    EXPECT_EQ(registerText("4"), before);
    EXPECT_FALSE(inRegister("12.5"));

    // The summary's row of Purchase All nets to the amount of its voucher.
    const double docAmt = co.value(TestCompany::kTrn,
                                   "SELECT DocAmt FROM File1 WHERE File1Id = (SELECT EngnFrTrnId FROM "
                                   "MdlsDefM WHERE EngnId = 1 AND MdlFrTrnId = ?)",
                                   {f.lngTemp})
                              .ToDouble();
    // With an amount of 0 the last comparison could hold for a summary that had missed the bill.
    ASSERT_NE(docAmt, 0);
    // All columns are off but NetAmt, so that the row read below holds a single figure.
    std::array<bool, tax::kTaxColumnCount> shown{};
    shown[static_cast<std::size_t>(tax::TaxColumnIndex("NetAmt"))] = true;
    // PrnTaxSummary is not handed the columns, so the choice has to be saved before it runs.
    tax::SaveTaxDetails(Ctx().cnTrn, shown);
    const auto file = report::ProgramFolder() / "summary.txt";
    {
        // The block ends the writer's life before the file is opened for reading.
        print::TextPageWriter w(file);
        tax::PrnTaxSummary({.from = x.dtYrFr, .to = x.dtYrTo, .option = 2}, &w);
        w.Finish(std::nullopt);
    }
    std::ifstream in(file);
    std::string line;
    // Reads 13 lines and keeps the last, the row of Purchase All.
    for (int i = 0; i <= 12; ++i) std::getline(in, line);
    // getline drops only the line feed, so a carriage return before it would spoil the comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Leaves out the row's first character and the padding; what remains must be the voucher's
    // amount without decimals, and nothing else.
    EXPECT_EQ(kv::Trim(line.substr(1)), FormatDec(docAmt, 0));
}

}  // namespace
