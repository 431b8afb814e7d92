// The Delete key of a list deletes only what its Delete button would, after
// the same edit/delete password.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Forms.h"
#include "links/frmLinkDef.h"
#include "masters/CodeListWindows.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Ui.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/support/TestCompany.h"

using namespace ui;

namespace {

using testing_support::TestCompany;

constexpr const char* kWrongPassword = "Sorry your passward for Edit / Delete is not correct!";
constexpr const char* kAskDelete = "Are you sure to delete the entry?";

class DeleteKeys : public ::testing::Test {
protected:
    DeleteKeys() {
        co.exec(TestCompany::kSys, "Update NewMst set EdtDelPass = ?", {HashPassword("Edit#Delete1")});
        // Every password asked is answered wrongly, and counted.
        co.dialogs.onModal("frmEdtDelPass", [this](Form& f) {
            ++asked;
            auto& d = dynamic_cast<frmEdtDelPass&>(f);
            user.type(d.txtPassword, "wrong");
            user.click(d.cmdOK);
        });
    }

    TestCompany co{TestCompany::LoggedIn, app::RegisterForms};
    testing_support::FormDriver& user = co.user;
    int asked = 0;
};

// Each list with a Delete key: where the button asks the password the key asks
// it too, and a wrong one deletes nothing; where the button does not ask, the
// key only confirms as the button does. The link definitions have no button;
// their key asks before a saved definition leaves the grid.
TEST_F(DeleteKeys, TheKeyAsksThePasswordTheButtonAsks) {
    co.addUnit("Nos");
    co.exec(TestCompany::kMst, "Insert into PackMst (TypeId, PackType) values (1, 'Wooden Box')");
    co.exec(TestCompany::kMst, "Insert into TermMst (TermId, TermName) values (1, 'Freight extra')");
    co.exec(TestCompany::kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "BaseEdit, NextValid, AgQDefExt1) VALUES (1, 1, 'Order to dispatch', '2', 1, '1', 128, 1, 0, 0, "
            "'1')");
    struct Case {
        const char* list;
        std::function<Form&()> open;
        const char* table;  // the rows the list shows; none: the grid's rows until Ok
        bool asksPassword;
    };
    const Case cases[] = {
        {"units", [&]() -> Form& { return co.open<frmUnitMaster>(); }, "UnitMst", false},
        {"packs", [&]() -> Form& { return co.open<frmPackMaster>(); }, "PackMst", true},
        {"terms", [&]() -> Form& { return co.open<frmTermMaster>(); }, "TermMst", false},
        {"extra fields", [&]() -> Form& { return co.open<frmFldMaster>(); }, "PrdFld", true},
        {"link definitions", [&]() -> Form& { return co.open<frmLinkDef>(); }, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Form& f = c.open();
        auto* codes = dynamic_cast<CodeListWindow*>(&f);
        auto* links = dynamic_cast<frmLinkDef*>(&f);
        ASSERT_TRUE(codes || links);
        const auto rows = [&] {
            return c.table ? co.count(TestCompany::kMst, std::string("select count(*) from ") + c.table)
                           : static_cast<long long>(links->Fg.Rows());
        };
        const long long before = rows();
        for (const bool byKey : {false, true}) {
            if (!byKey && !codes) continue;
            SCOPED_TRACE(byKey ? "Delete key" : "Delete button");
            if (codes) {
                ASSERT_GT(codes->lvwList.ListItems.Count(), 0);
                user.pick(codes->lvwList.ListItems(1));
                user.focus(codes->lvwList);
            } else {
                user.cell(links->Fg, 1, frmLinkDef::colName);
            }
            asked = 0;
            // Refused by the password, or the confirmation answered No.
            if (c.asksPassword)
                co.expectMsg(kWrongPassword);
            else
                co.expectMsg(kAskDelete, vbNo);
            if (byKey)
                user.press(vbKeyDelete);
            else
                user.click(codes->cmdDelete);
            EXPECT_EQ(asked, c.asksPassword ? 1 : 0);
            EXPECT_EQ(rows(), before);
        }
        f.Unload();
    }
}

}  // namespace
