// The account group master: keys, checks, the trading mark, types it cannot
// show, the reserved groups and the groups that hold accounts.
#include "masters/MasterSearch.h"
#include "masters/frmActGrpMst.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Takes account groups through creation, editing, search and deletion in the group window and
// checks the stored row after each change. Enter fills in and saves a new group, Find loads an
// existing one through the modal search window, and Row reads the result back as one string. Edit
// and delete act on the group loaded last, so Find comes before them. Ids up to 30 belong to
// reserved groups, and the tests' own groups start at 31.
class Groups : public InMasters {
protected:
    frmActGrpMst& Open() { return co.open<frmActGrpMst>(); }

    // An empty code or type leaves that control untouched. The outcome of the save is not checked
    // here, so callers compare the row afterwards.
    void Enter(frmActGrpMst& f, const std::string& name, const std::string& code, const std::string& type) {
        user.click(f.CmdNew);
        user.type(f.txtGrpName, name);
        if (!code.empty()) user.type(f.txtGrpCode, code);
        if (!type.empty()) user.choose(f.cmbGrpType, type);
        user.click(f.CmdSave);
    }

    // The search runs inside the click on CmdSearch, so its script is queued first. It picks the
    // row whose text equals the name exactly, then confirms with Select.
    void Find(frmActGrpMst& f, const std::string& name) {
        dialogs.onModal("frmSrchActGrp", [this, name](Form& s) {
            auto& search = dynamic_cast<frmSrchActGrp&>(s);
            for (int i = 1; i <= search.lvS.ListItems.Count(); ++i)
                if (search.lvS.ListItems(i).Text() == name) user.pick(search.lvS.ListItems(i));
            user.click(search.cmdSelect);
        });
        user.click(f.CmdSearch);
    }

    // Joins id, type, code and mark with slashes, so 31/CUST//0 has an empty code. A NULL in one
    // of them would make the whole result NULL, so blanks must be stored as empty text.
    std::string Row(const std::string& name) {
        return co
            .value(kMst,
                   "select ActGrpId || '/' || ActGrpType || '/' || ActGrpCode || '/' || ActGrpExt from "
                   "ActGrpMst "
                   "where ActGrpName = ?",
                   {name})
            .ToString();
    }
};

}  // namespace

TEST_F(Groups, TheFirstIs31AndOnlyOneGroupMayHaveABlankCode) {
    auto& f = Open();
    user.click(f.CmdNew);
    EXPECT_EQ(f.lblId.Caption(), "31");
    // Cancelling does not use up the number: Dealers, entered next, still gets 31.
    user.click(f.CmdCancel);
    Enter(f, "Dealers", "", "Customer");
    EXPECT_EQ(Row("Dealers"), "31/CUST//0");

    struct Case {
        std::string name, code, type, message;
        Control* focus;
    };
    // Each case breaks one rule. "dealers" matches Dealers without regard to case, and the third
    // case fails because Dealers already holds the blank code. A code clash puts the focus on the
    // name box, not on the code.
    const std::vector<Case> cases{
        {"", "AG", "Asset", "Please enter Account group name", &f.txtGrpName},
        {"dealers", "AG", "Asset", "This group name already exists.", &f.txtGrpName},
        {"Agents", "", "Asset", "This group Code already exists.", &f.txtGrpName},
        {"Agents", "sdr", "Asset", "This group Code already exists.", &f.txtGrpName},
        {"Agents", "AG", "", "Please select the Group Type.", &f.cmbGrpType},
    };
    for (const Case& c : cases) {
        user.click(f.CmdNew);
        if (!c.name.empty()) user.type(f.txtGrpName, c.name);
        if (!c.code.empty()) user.type(f.txtGrpCode, c.code);
        if (!c.type.empty()) user.choose(f.cmbGrpType, c.type);
        co.expectMsg(c.message);
        user.click(f.CmdSave);
        EXPECT_EQ(ActiveControl(), c.focus) << c.message;
        EXPECT_EQ(f.Mode(), MasterMode::New);
        user.click(f.CmdCancel);
    }
    EXPECT_EQ(co.count(kMst, "select count(*) from ActGrpMst where ActGrpId > 31"), 0);
}

TEST_F(Groups, TheTradingMarkChangesOnlyTheFirstCharacter) {
    co.exec(
        kMst,
        "Insert into ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, NewId, ActGrpExt) values (40, "
        "'Job Work', 'EXPN', 'JW', 1, '0ABC')");
    auto& f = Open();
    Find(f, "Job Work");
    EXPECT_EQ(f.cmbGrpType.Text(), "Expence");
    // The mark is the first character of ActGrpExt: 0 shows as unticked, and ticking turns 0ABC
    // into 1ABC with the rest kept.
    EXPECT_EQ(f.chkPNL.Value(), vbUnchecked);
    user.click(f.CmdEdit);
    user.tick(f.chkPNL);
    user.click(f.CmdSave);
    EXPECT_EQ(Row("Job Work"), "40/EXPN/JW/1ABC");

    Enter(f, "Freight", "FRT", "Expence");
    // The new id follows the highest one present, 40, and an unticked mark is stored as 0.
    EXPECT_EQ(Row("Freight"), "41/EXPN/FRT/0");
}

// Types the window does not offer are shown as none and kept when the user
// chooses none; choosing one replaces them.
TEST_F(Groups, ADeliveredPartyTypeIsKeptWhenNoTypeIsChosen) {
    co.exec(
        kMst,
        "Insert into ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, NewId, ActGrpExt) values (25, "
        "'Parties', 'PRTY', 'PTY', 1, '0')");
    auto& f = Open();
    // Loading a group with a known type first fills the combo with Asset, so the -1 below proves
    // that Parties clears it.
    Find(f, "Sundry Debtors");
    EXPECT_EQ(f.cmbGrpType.Text(), "Asset");
    Find(f, "Parties");
    EXPECT_EQ(f.cmbGrpType.ListIndex(), -1);
    co.expectMsg("This is reserved group name, be carefull to modify this.");
    user.click(f.CmdEdit);
    user.type(f.txtGrpCode, "PARTY");
    user.click(f.CmdSave);
    EXPECT_EQ(Row("Parties"), "25/PRTY/PARTY/0");

    Find(f, "Parties");
    co.expectMsg("This is reserved group name, be carefull to modify this.");
    user.click(f.CmdEdit);
    user.choose(f.cmbGrpType, "Customer");
    user.click(f.CmdSave);
    EXPECT_EQ(Row("Parties"), "25/CUST/PARTY/0");
}

TEST_F(Groups, NeitherAGroupWithAccountsNorAReservedOneIsDeleted) {
    auto& f = Open();
    Enter(f, "Dealers", "DLR", "Customer");
    // 31 is the id Dealers has just received, which ties the account to that group.
    co.addAccount("Acme", 31);
    Find(f, "Dealers");
    co.expectMsg("There are some accounts under this group, therefore it can not be deleted.");
    user.click(f.cmdDel);

    Find(f, "Investments");
    co.expectMsg("Upto 30 are reserved groups names, these can be edited but can not be delete.");
    user.click(f.cmdDel);
    EXPECT_EQ(dialogs.lastBox().Title, "Information");

    co.exec(kMst, "Delete from ActMst where ActGrpId = 31");
    // Investments was loaded last, so Dealers has to be found again before it can be deleted.
    Find(f, "Dealers");
    co.expectMsg("Are you sure you want to delete?", vbYes);
    user.click(f.cmdDel);
    EXPECT_EQ(co.count(kMst, "select count(*) from ActGrpMst where ActGrpId = 31"), 0);
    EXPECT_EQ(f.Mode(), MasterMode::Idle);
    // Its id is not given again.
    user.click(f.CmdNew);
    // Row 31 is gone, so the highest id left in the table would not by itself lead to 32.
    EXPECT_EQ(f.lblId.Caption(), "32");
}
