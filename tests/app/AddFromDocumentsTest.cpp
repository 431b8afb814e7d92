// A party or a product typed on a document that the masters do not hold is
// added only for a user who may keep that master, whichever window it is
// typed in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Forms.h"
#include "billwise/FrmOpenBal.h"
#include "orders/frmPO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Ui.h"
#include "purchase/PurInvoice.h"
#include "purchase/frmPur170EX.h"
#include "sales/SalesColumns.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

using namespace ui;

namespace {

using testing_support::TestCompany;

constexpr const char* kPartyRefused =
    "You have no rights for Accounts Master, so the party can not be added.";
constexpr const char* kProductRefused =
    "You have no rights for Product Master, so the product can not be added.";

// A user who holds neither master's right, in the window ready for the name.
struct AddCase {
    const char* window;
    const char* question;  // the window's own question before the check, if it asks first
    const char* refusal;
    void (*add)(class AddFromDocuments&);             // opens the window, types the name and leaves it
    void (*then)(class AddFromDocuments&) = nullptr;  // what the window does next
};

// Each case gets a fresh logged-in company holding one party, ACME TRADERS. The helpers bring a
// window to the point where a name can be typed, NoRights then takes the rights away, and the case
// types the name.
class AddFromDocuments : public ::testing::TestWithParam<AddCase> {
public:
    // The window is reached by its menu entry and is whatever form is active afterwards. A form of
    // another type makes the cast give null, and the failure then names the menu.
    template <class F>
    F& ByMenu(const char* menu) {
        user.menu(*MainWindow().Menu(menu));
        auto* f = dynamic_cast<F*>(ActiveForm());
        EXPECT_NE(f, nullptr) << menu;
        return *f;
    }
    // Clears the box first so the keys replace what it held instead of adding to it. The box is
    // not left here: the caller ends the entry with Enter or Tab, and that is what sets off the
    // check.
    void Retype(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetText("");
        user.keys(text);
    }
    // After the refusal a party the masters hold is taken as it is, not listed again.
    static void KnownPartyListedOnce(ComboBox& parties) {
        // The typed name is in lower case while the list holds capitals, so a second entry for the
        // same party would give 2 and a lost one 0.
        int listed = 0;
        for (int i = 0; i < parties.ListCount(); ++i) listed += parties.List(i) == "ACME TRADERS";
        EXPECT_EQ(listed, 1);
    }
    frmSales165& NewSalesBill() {
        auto& f = ByMenu<frmSales165>("mnuSalCom2");
        // The answer is lined up before the click, because the question comes up while the click
        // is still running.
        co.expectMsg("Do you want to add new Sales bill?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 10));
        return f;
    }
    frmPur170EX& NewPurchaseInvoice() {
        // The row ties the menu entry mnuPur1 to frmPur170EX for company 1 and the open year, so
        // it goes in before the menu is used.
        co.exec(TestCompany::kSet,
                "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName, Ext1) VALUES (1, 1, ?, "
                "'mnuPur1', 'frmPur170EX', '0001')",
                {Ctx().intOldId});
        auto& f = ByMenu<frmPur170EX>("mnuPurBill2");
        co.expectMsg("Do you want to add new Purchase bill?", vbYes);
        user.click(f.CmdNew);
        user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 10));
        return f;
    }
    frmPO& NewPurchaseOrder() {
        co.exec(TestCompany::kSet,
                "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName, Ext1) VALUES (2, 1, ?, "
                "'mnuPurOrd1', 'frmPO', '0001')",
                {Ctx().intOldId});
        user.menu(*MainWindow().Menu("mnuPO2"));
        // This window is looked up by name, not taken as the active form; a form of another type
        // throws here instead of giving null.
        auto& f = dynamic_cast<frmPO&>(GetForm("frmPO"));
        Retype(f.TxtDocPrefix, "PO");
        user.press(vbKeyTab);
        // The question comes when the number box is left, so it is expected before the number is
        // typed and Tab pressed.
        co.expectMsg("Do you want to add new Purchase Order?", vbYes);
        Retype(f.TxtDocNo, "1");
        user.press(vbKeyTab);
        // Counting from the start of the open year keeps the order date inside it: a year from 1
        // April gives 11 April.
        f.DTPOrder.SetValue(Ctx().dtYrFr.AddDays(10));
        return f;
    }
    // From here on the user holds no rights, and the window's question, if any, is answered Yes.
    void NoRights() {
        // Counted after the window's own preparation, so that later differences can come only from
        // the refused entry.
        accounts = co.count(TestCompany::kMst, "SELECT count(*) FROM ActMst");
        products = co.count(TestCompany::kMst, "SELECT count(*) FROM PrdMst");
        Ctx().intUserId = 7;
        // The question is expected ahead of the refusal, the order in which the window shows them.
        // The product cases have no question and go straight to the refusal.
        if (GetParam().question) co.expectMsg(GetParam().question, vbYes);
        co.expectMsg(GetParam().refusal);
    }

    // The company has to stay the first member: members are set up in the order they are declared,
    // and both the driver reference and the party below come from it.
    TestCompany co{TestCompany::LoggedIn, app::RegisterForms};
    testing_support::FormDriver& user = co.user;
    long party = co.addAccount("ACME TRADERS");
    long long accounts = 0, products = 0;  // the masters when the rights went
};

constexpr const char* kNoParty = "There is no party with this name.\n Do you want to add new one?";

// Only the two party cases on bills have a second step; for the others it stays null and the test
// ends with the checks on the masters.
const AddCase kAddCases[] = {
    {"SalesBillParty", kNoParty, kPartyRefused,
     [](AddFromDocuments& t) {
         auto& f = t.NewSalesBill();
         t.NoRights();
         t.Retype(f.CboParty, "new buyer");
         t.user.keys("\r");
     },
     [](AddFromDocuments& t) {
         // The bill must still be the active window after the refusal; the cast throws if another
         // one has taken its place.
         auto& f = dynamic_cast<frmSales165&>(*ActiveForm());
         t.Retype(f.CboParty, "acme traders");
         t.user.keys("\r");
         AddFromDocuments::KnownPartyListedOnce(f.CboParty);
     }},
    {"SalesBillProduct", nullptr, kProductRefused,
     [](AddFromDocuments& t) {
         auto& f = t.NewSalesBill();
         // The party is entered while the rights are still held, so the only refusal that can
         // follow is the one for the product.
         t.Retype(f.CboParty, "acme traders");
         t.user.keys("\r");
         t.NoRights();
         t.user.cell(f.Fg, 1, sales::col::kPrdName);
         t.user.keys("Brass Nut\r");
     }},
    {"PurchaseInvoiceParty", kNoParty, kPartyRefused,
     [](AddFromDocuments& t) {
         auto& f = t.NewPurchaseInvoice();
         t.NoRights();
         t.Retype(f.CboParty, "new seller");
         t.user.keys("\r");
     },
     [](AddFromDocuments& t) {
         auto& f = dynamic_cast<frmPur170EX&>(*ActiveForm());
         t.Retype(f.CboParty, "acme traders");
         t.user.keys("\r");
         AddFromDocuments::KnownPartyListedOnce(f.CboParty);
     }},
    {"PurchaseInvoiceProduct", nullptr, kProductRefused,
     [](AddFromDocuments& t) {
         auto& f = t.NewPurchaseInvoice();
         t.NoRights();
         t.user.cell(f.Fg, 1, purchase::col::kPrdName);
         t.user.keys("Brass Nut\r");
     }},
    {"PurchaseOrderVendor", "There is no vendor with this name.\n Do you want to add new one?", kPartyRefused,
     [](AddFromDocuments& t) {
         auto& f = t.NewPurchaseOrder();
         t.NoRights();
         t.Retype(f.CboParty, "new vendor");
         // The vendor box is left by Tab where the bills use Enter, so both ways out of a party
         // box meet the check.
         t.user.press(vbKeyTab);
     }},
    {"OpeningBalanceAccount", "The following Account not found in master.\nNew Party\nDo you want to add?",
     kPartyRefused,
     [](AddFromDocuments& t) {
         auto& f = t.co.open<FrmOpenBal>();
         t.NoRights();
         t.user.cell(f.Fg, 1, FrmOpenBal::colName);
         // The expected question quotes the typed name, so this text and the one in the case's
         // question have to change together.
         t.user.keys("New Party\r");
     }},
};

// The refusal comes from the one check, and nothing reaches the masters.
TEST_P(AddFromDocuments, OnlyAUserWithTheMastersRightAdds) {
    GetParam().add(*this);
    // The refusal has to be the last box shown; a further message after it would fail here.
    EXPECT_EQ(co.dialogs.lastBox().Prompt, GetParam().refusal);
    // An account window left open would mean the user had been let through to add the party after
    // all.
    EXPECT_FALSE(GetForm("frmActMst").Loaded());
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM ActMst"), accounts);
    EXPECT_EQ(co.count(TestCompany::kMst, "SELECT count(*) FROM PrdMst"), products);
    // Runs after the counts are compared, since it types into the window again.
    if (GetParam().then) GetParam().then(*this);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowThatAdds, AddFromDocuments, ::testing::ValuesIn(kAddCases),
                         [](const ::testing::TestParamInfo<AddCase>& info) { return info.param.window; });

}  // namespace
