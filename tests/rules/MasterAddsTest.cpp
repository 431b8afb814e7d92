/*
 * Tests the two quick ways to add a master from elsewhere in the program: AddNewParty, which opens
 * the account master ready for a new name, and AddUnit, which writes a unit row and returns its
 * id. The small form here is registered under the name the rule opens, and its New handler records
 * the form's state when it runs, which lets the test check the order of the rule's steps. The rule
 * reads the user from Ctx(), so the test sets that before each call.
 */
#include "rules/MasterAdds.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "tests/rules/OpenYear.h"

using testing_support::TestCompany;

namespace {

// The account master as the masters build it: the name box, the group list
// and its New command.
class AccountMaster : public ui::Form {
public:
    AccountMaster() : Form("frmActMst") {
        cmbGrp.SetStyle(ui::vbComboDropdownList);
        cmbGrp.Click = [this] { ++groupChoices; };
        CmdNew.Click = [this] {
            // Both values must be copied before the box is unlocked, otherwise the test could not
            // tell whether the name was locked when New ran. With no group chosen, ListIndex() is
            // negative and 0 is recorded.
            nameLockedAtNew = txtActName.Locked();
            groupAtNew = cmbGrp.ListIndex() < 0 ? 0 : cmbGrp.ItemData(cmbGrp.ListIndex());
            txtActName.SetLocked(false);
            ++news;
        };
    }
    KV_CONTROL(ui::TextBox, txtActName);
    KV_CONTROL(ui::ComboBox, cmbGrp);
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");

    bool nameLockedAtNew = false;
    long groupAtNew = 0;
    int news = 0, groupChoices = 0;

protected:
    void Form_Load() override {
        db::Recordset rs;
        rs.Open(Ctx().cnMst, "SELECT ActGrpId, ActGrpName FROM ActGrpMst ORDER BY ActGrpName");
        for (; !rs.Eof(); rs.MoveNext()) {
            cmbGrp.AddItem(rs[1].ToString());
            cmbGrp.SetItemData(cmbGrp.NewIndex(), static_cast<long>(rs[0].ToLong()));
        }
    }
};

class MasterAdds : public OpenYear {};

TEST_F(MasterAdds, ANewPartyOpensTheAccountMasterReadyForIt) {
    ui::RegisterForm("frmActMst", [] { return std::make_shared<AccountMaster>(); });
    // The refusal has to come before the form is loaded, which the check of Loaded() below proves.
    Ctx().intUserId = 7;
    co.expectMsg("You have no rights for Accounts Master, so the party can not be added.");
    AddNewParty("acme traders", 4);
    EXPECT_FALSE(ui::GetForm("frmActMst").Loaded());

    Ctx().intUserId = -1;
    AddNewParty("acme traders", 4);
    auto& master = ui::Get<AccountMaster>("frmActMst");
    EXPECT_TRUE(master.Visible());
    EXPECT_FALSE(master.IsModal());
    EXPECT_EQ(master.txtActName.Text(), "ACME TRADERS");
    EXPECT_TRUE(master.nameLockedAtNew);
    EXPECT_FALSE(master.txtActName.Locked());
    EXPECT_EQ(master.groupAtNew, 4);
    // Choosing group 4 from code must raise Click exactly once, as a user's own choice would.
    EXPECT_EQ(master.groupChoices, 1);
    EXPECT_EQ(master.news, 1);
}

TEST_F(MasterAdds, AUnitAddedToAnEmptyListIsOne) {
    EXPECT_EQ(AddUnit(cnMst, "Kilogram"), 1);
    EXPECT_EQ(AddUnit(cnMst, "Nos"), 2);
    // In SQL a NULL part makes the whole joined text NULL, so this match also proves that
    // UnitsName is empty and not NULL.
    EXPECT_EQ(co.value(TestCompany::kMst,
                       "SELECT MOut || '/' || UnitsName || '/' || MDT FROM UnitMst WHERE UnitId = 1")
                  .ToString(),
              "0//" + kv::Date::Today().DateOnly().ToIso());

    // Without its table the insert fails, and AddUnit reports that with a notice and the id 0.
    cnMst.Execute("DROP TABLE UnitMst");
    co.expectMsgContaining("(Adding unit in master) ");
    EXPECT_EQ(AddUnit(cnMst, "Metre"), 0);
    EXPECT_EQ(dialogs.lastBox().Title, "Informaiton message");
}

}  // namespace
