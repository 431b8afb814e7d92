// The account master: keys, checks, the save with its credit limit, details,
// profit shares and the move of the open year's postings to a new group, the
// delete guard over every year, the search and the new-party entry.
#include <algorithm>
#include <optional>
#include <vector>

#include "masters/MasterSearch.h"
#include "masters/ProfitShareWindow.h"
#include "masters/frmActMst.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "shell/WorkingContext.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Shown in a second box after the one that names the document or the error. The leading space is
// part of the text, since the tests compare it whole.
const char* const kInUse =
    " There are some transactions posted to this account, therefore it can't be delete";

class Accounts : public InMasters {
protected:
    frmActMst& Open() { return co.open<frmActMst>(); }

    // New, a name, a group, Save, as a user enters an account.
    void Enter(frmActMst& f, const std::string& name, const std::string& group = "Sundry Debtors",
               const std::string& code = "") {
        // New comes first because the boxes take input only in New or Editing. The helper does not
        // check the outcome, so a test that depends on the account has to look for it afterwards.
        user.click(f.CmdNew);
        user.type(f.txtActName, name);
        if (!code.empty()) user.type(f.txtActCode, code);
        user.choose(f.cmbGrp, group);
        user.click(f.CmdSave);
    }

    // Finds the account through the search and shows it.
    void Find(frmActMst& f, const std::string& name) {
        // The answer is registered before the click, since the search runs modally inside it.
        // Names are compared exactly, including case. If no row matches, Select is clicked on
        // whatever the list has chosen, so callers should pass the name as it was stored.
        dialogs.onModal("frmSrchAct", [this, name](Form& s) {
            auto& search = dynamic_cast<frmSrchAct&>(s);
            for (int i = 1; i <= search.lvS.ListItems.Count(); ++i)
                if (search.lvS.ListItems(i).Text() == name) user.pick(search.lvS.ListItems(i));
            user.click(search.cmdSelect);
        });
        user.click(f.CmdSearch);
    }

    long IdOf(const std::string& name) {
        // co.count hands back the query's single number, which here is the account's key and not a
        // count of rows. Several tests below use it the same way to read a group.
        return static_cast<long>(co.count(kMst, "select ActId from ActMst where ActName = ?", {name}));
    }
};

}  // namespace

TEST_F(Accounts, NewProposesAboveTheHighestIdAndNeverBelow31) {
    // With 12 as the highest key left, highest plus one would be 13. The proposal must be 31
    // instead, as keys up to 30 are reserved.
    co.exec(kMst, "Delete from ActMst where ActId > 12");
    auto& f = Open();
    user.click(f.CmdNew);
    EXPECT_EQ(f.lblId.Caption(), "31");
    EXPECT_FALSE(f.CmdSearch.Enabled());
    user.type(f.txtActName, "Acme");
    user.choose(f.cmbGrp, "Sundry Debtors");
    user.click(f.CmdSave);
    EXPECT_EQ(IdOf("Acme"), 31);
    EXPECT_EQ(f.Mode(), MasterMode::Idle);

    // Now the highest key is 31, above the floor, so the ordinary rule of highest plus one applies
    // and gives 32.
    user.click(f.CmdNew);
    EXPECT_EQ(f.lblId.Caption(), "32");
    // Only the save takes the key: the proposal moved nothing.
    user.click(f.CmdCancel);
    user.click(f.CmdNew);
    EXPECT_EQ(f.lblId.Caption(), "32");
}

TEST_F(Accounts, ChecksBeforeSaving) {
    auto& f = Open();
    // Provides the name that the third case collides with. That case types it in lower case, so
    // the check has to ignore case.
    Enter(f, "ACME");
    struct Case {
        std::string name, code, group, message;
        // The control expected to have the focus after the message, so that the user lands on the
        // box to correct.
        Control* focus;
    };
    // Each row breaks one rule and satisfies those tested before it, so the message shows which
    // check stopped the save. The last one relies on a code that the company's own accounts
    // already use, typed in lower case.
    const std::vector<Case> cases{
        {"", "", "Sundry Debtors", "Please enter Account name", &f.txtActName},
        {"Beta", "", "", "Please select account group.", &f.cmbGrp},
        {"acme", "", "Sundry Debtors", "This account name already exists.", &f.txtActName},
        {"Beta", "cash", "Sundry Debtors", "This code already exists.", &f.txtActCode},
    };
    for (const Case& c : cases) {
        user.click(f.CmdNew);
        if (!c.name.empty()) user.type(f.txtActName, c.name);
        if (!c.code.empty()) user.type(f.txtActCode, c.code);
        if (!c.group.empty()) user.choose(f.cmbGrp, c.group);
        co.expectMsg(c.message);
        user.click(f.CmdSave);
        EXPECT_EQ(dialogs.lastBox().Title, "Validation message");
        EXPECT_EQ(ActiveControl(), c.focus) << c.message;
        // A refused save leaves the entry open with what was typed. The Cancel that follows is
        // needed so that the next case starts from an empty window.
        EXPECT_EQ(f.Mode(), MasterMode::New);
        user.click(f.CmdCancel);
    }
    // Empty codes are no one's: two accounts may both have one.
    Enter(f, "Beta");
    // Two of the three are the accounts entered in this test; the third comes with the company the
    // fixture sets up.
    EXPECT_EQ(co.count(kMst, "select count(*) from ActMst where NewId = 1 and ActUsrCode1 = ''"), 3);
    // An apostrophe never reaches the name.
    Enter(f, "O'Brien");
    EXPECT_GT(IdOf("OBrien"), 0);
}

TEST_F(Accounts, SavesTheCreditLimitAndKeepsDetailsOnlyWhileThereAreAny) {
    auto& f = Open();
    user.click(f.CmdNew);
    user.type(f.txtActName, "Acme");
    // With the letter dropped the box holds 30, which is the number of days checked in ActLimit
    // below.
    user.type(f.txtCrDays, "3a0");  // letters are not taken
    user.choose(f.cmbGrp, "Sundry Debtors");
    // The address boxes open up only once a group that keeps an address is chosen, so the group
    // has to be set before the city is typed.
    ASSERT_TRUE(f.FrameActMst.Enabled()) << "a debtor keeps an address";
    user.type(f.TxtCity, "Pune");
    user.type(f.TxtMobile, "98220 12345 ext 12");
    user.click(f.CmdSave);
    const long id = IdOf("Acme");
    // The amount was never typed and is saved as 0, which a floating-point column joined into text
    // shows as 0.0.
    EXPECT_EQ(co.value(kMst, "select ActLimitDr || '/' || ActLimitDays from ActLimit where ActId = ?", {id})
                  .ToString(),
              "0.0/30");
    // The mobile number was typed with 18 characters and is stored cut to its first 15, losing the
    // final " 12".
    EXPECT_EQ(
        co.value(kMst, "select MCity || '/' || MMobile || '/' || MType from ActDet where ActId = ?", {id})
            .ToString(),
        "Pune/98220 12345 ext/4");

    // All details blanked: the row goes.
    Find(f, "Acme");
    EXPECT_EQ(f.txtCrAmt.Text(), "0");
    // While an account is only being viewed the address boxes are shut, even for a debtor. They
    // open again with Edit.
    EXPECT_FALSE(f.FrameActMst.Enabled());
    AnswerPassword();
    user.click(f.CmdEdit);
    // The two details are blanked in different ways, the city by keyboard and the mobile by
    // setting its text. Both must be empty for the save to drop the ActDet row, as one remaining
    // detail would keep it.
    user.focus(f.TxtCity);
    user.press(vbKeyDelete);
    f.TxtMobile.SetText("");
    user.click(f.CmdSave);
    EXPECT_EQ(co.count(kMst, "select count(*) from ActDet where ActId = ?", {id}), 0);

    // An account without a limit row shows 0 in both boxes.
    const long bare = co.addAccount("Bare Traders");
    Find(f, "Bare Traders");
    // Read after the account was shown: looking at it must not create the missing limit row, and
    // the zeros in the boxes are merely displayed.
    EXPECT_EQ(co.count(kMst, "select count(*) from ActLimit where ActId = ?", {bare}), 0);
    EXPECT_EQ(f.txtCrAmt.Text(), "0");
    EXPECT_EQ(f.txtCrDays.Text(), "0");
}

TEST_F(Accounts, EditAsksTheEditDeletePassword) {
    const long id = co.addAccount("Acme");
    auto& f = Open();
    Find(f, "Acme");
    // The answer is registered before Edit is clicked, because the password is asked inside that
    // click. After a wrong one the window stays in Viewing and the boxes stay shut.
    AnswerPassword("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.click(f.CmdEdit);
    EXPECT_EQ(f.Mode(), MasterMode::Viewing);
    EXPECT_FALSE(f.txtActName.Enabled());

    AnswerPassword();
    user.click(f.CmdEdit);
    ASSERT_EQ(f.Mode(), MasterMode::Editing);
    user.type(f.txtActName, "Acme & Co");
    // Picking this option is what the 3 in Mstts below stands for.
    user.click(f.OptMod);
    user.click(f.CmdSave);
    EXPECT_EQ(co.value(kMst, "select ActName || '/' || Mstts from ActMst where ActId = ?", {id}).ToString(),
              "Acme & Co/3");
}

// Moving an account to another group moves the open year's postings with it;
// earlier years keep the group they were posted with.
TEST_F(Accounts, GroupChangeMovesTheOpenYearsPostings) {
    const std::string earlier = AddEarlierYear();
    const long id = co.addAccount("Acme", 5);
    const db::Params a{id};
    // One posting for each pair of account and group columns: ten statements, matched by ten
    // counts below. SP needs two rows and SPOrd three, because the account can stand in any of
    // their party columns and each has a group column of its own.
    for (const char* sql : {
             "Insert into AgA1 (AgA1Id, ActId, GrpId) values (1, ?, 5)",
             "Insert into AgA2 (AgA2Id, ActId, GrpId) values (1, ?, 5)",
             "Insert into File1 (File1Id, ActId, GrpId) values (1, ?, 5)",
             "Insert into File2 (File2Id, File1Id, ActId, GrpId) values (1, 1, ?, 5)",
             "Insert into OpBal (OpBalId, ActId, ActGrpId) values (1, ?, 5)",
             "Insert into SP (SPId, Act1Id, Grp1Id, Act2Id, Grp2Id) values (1, ?, 5, 2, 6)",
             "Insert into SP (SPId, Act1Id, Grp1Id, Act2Id, Grp2Id) values (2, 3, 7, ?, 5)",
             "Insert into SPOrd (SPOrdId, ActId, GrpId, Act1Id, Grp1Id) values (1, ?, 5, 0, 0)",
             "Insert into SPOrd (SPOrdId, Act1Id, Grp1Id) values (2, ?, 5)",
             "Insert into SPOrd (SPOrdId, Act2Id, Grp2Id) values (3, ?, 5)",
         }) {
        // Both year files get identical rows, so any difference found afterwards was made by the
        // save.
        co.exec(kTrn, sql, a);
        co.exec(earlier, sql, a);
    }
    auto& f = Open();
    Find(f, "Acme");
    AnswerPassword();
    user.click(f.CmdEdit);
    // Sundry Debtors has the key 4, and the account started in group 5.
    user.choose(f.cmbGrp, "Sundry Debtors");
    user.click(f.CmdSave);

    for (const char* moved :
         {"select count(*) from AgA1 where GrpId = 4", "select count(*) from AgA2 where GrpId = 4",
          "select count(*) from File1 where GrpId = 4", "select count(*) from File2 where GrpId = 4",
          "select count(*) from OpBal where ActGrpId = 4", "select count(*) from SP where Grp1Id = 4",
          "select count(*) from SP where Grp2Id = 4", "select count(*) from SPOrd where GrpId = 4",
          "select count(*) from SPOrd where Grp1Id = 4", "select count(*) from SPOrd where Grp2Id = 4"}) {
        // Each count looks for group 4 alone. One row in the open year and none in the earlier one
        // shows that the move was complete and stayed within its file.
        EXPECT_EQ(co.count(kTrn, moved), 1) << moved;
        EXPECT_EQ(co.count(earlier, moved), 0) << moved;
    }
    // The other party of a document keeps its own group.
    EXPECT_EQ(co.count(kTrn, "select Grp2Id from SP where SPId = 1"), 6);
    EXPECT_EQ(co.count(kMst, "select ActGrpId from ActMst where ActId = ?", a), 4);
}

// Another desk holds the year file: the save stops before it writes anything.
TEST_F(Accounts, GroupChangeStopsOnALockClashWithNothingWritten) {
    const long id = co.addAccount("Acme", 5);
    co.exec(kTrn, "Insert into File1 (File1Id, ActId, GrpId) values (1, ?, 5)", {id});
    auto& f = Open();
    Find(f, "Acme");
    AnswerPassword();
    user.click(f.CmdEdit);
    // The code is changed along with the group so that a write to the master file would show even
    // if the group had been put back.
    user.type(f.txtActCode, "ACM");
    user.choose(f.cmbGrp, "Sundry Debtors");

    // Taken after Edit and just before Save, so that the clash falls on the save itself and not on
    // finding or opening the account.
    testing_support::AnotherDesk otherDesk(co, kTrn, &Ctx().cnTrn);
    user.click(f.CmdSave);
    // The lock is given up before the checks, and the second save below needs the year file free.
    otherDesk.release();

    // Group and code are joined into one text: "5" means group 5 with an empty code, while a
    // master write that slipped through would read "4ACM".
    EXPECT_EQ(co.value(kMst, "select ActGrpId || ActUsrCode1 from ActMst where ActId = ?", {id}).ToString(),
              "5");
    EXPECT_EQ(co.count(kTrn, "select GrpId from File1"), 5);
    EXPECT_EQ(f.Mode(), MasterMode::Editing);
    // The window kept the user's changes, so a second click on Save is enough once the file is
    // free, with no new password or retyping.
    user.click(f.CmdSave);
    EXPECT_EQ(co.count(kTrn, "select GrpId from File1"), 4);
}

// A table the year file lacks is passed over; any other failure takes back
// both files' writes.
TEST_F(Accounts, GroupChangeSkipsMissingTablesAndUndoesBothFilesOnAFailure) {
    const long id = co.addAccount("Acme", 5);
    co.exec(kTrn, "Insert into File1 (File1Id, ActId, GrpId) values (1, ?, 5)", {id});
    // AgA1 is absent from this file, yet File1 must still be moved: a missing table may not end
    // the walk through the others.
    co.exec(kTrn, "Drop table AgA1");
    auto& f = Open();
    Find(f, "Acme");
    AnswerPassword();
    user.click(f.CmdEdit);
    user.choose(f.cmbGrp, "Sundry Debtors");
    user.click(f.CmdSave);
    EXPECT_EQ(co.count(kTrn, "select GrpId from File1"), 4);

    // Makes updates of SPOrd fail while inserts still work, so the row below can be added after
    // the trigger exists.
    co.exec(
        kTrn,
        "Create trigger NoOrders before update on SPOrd begin select raise(abort, 'orders are closed'); end");
    // The trigger fires for each updated row. Without an order of this account in group 4 the
    // update would touch nothing and the save would succeed.
    co.exec(kTrn, "Insert into SPOrd (SPOrdId, ActId, GrpId) values (1, ?, 4)", {id});
    Find(f, "Acme");
    AnswerPassword();
    user.click(f.CmdEdit);
    user.type(f.txtActCode, "ACM");
    user.choose(f.cmbGrp, "Sundry Creditors");
    co.expectMsgContaining("orders are closed");
    user.click(f.CmdSave);
    EXPECT_EQ(dialogs.lastBox().Title, "Save Error");
    // The year file's failure must also undo the master file. "4" is the group from the first save
    // with an empty code, so neither the new group nor the code ACM has stayed.
    EXPECT_EQ(co.value(kMst, "select ActGrpId || ActUsrCode1 from ActMst where ActId = ?", {id}).ToString(),
              "4");
    EXPECT_EQ(co.count(kTrn, "select GrpId from File1"), 4);
    EXPECT_EQ(f.Mode(), MasterMode::Editing);
}

TEST_F(Accounts, DeleteLooksThroughEveryYear) {
    const std::string earlier = AddEarlierYear();
    const long billed = co.addAccount("Billed Traders");
    // The posting is written to the earlier year's file alone, so a check of just the open year
    // would let the account be deleted.
    co.exec(earlier,
            "Insert into SP (SPId, DocPref, DocNo, NewID, OldId, DocId, Act1Id) values (1, 'INV/', 12, 1, 2, "
            "165, ?)",
            {billed});
    auto& f = Open();
    Find(f, "Billed Traders");
    AnswerPassword();
    // Two boxes are expected in this order: first the document that uses the account with its
    // year, then the general refusal. The year's dates in the text are those of the file where the
    // posting was found.
    co.expectMsg(
        "SALE prefix INV/ number 12 contains this account in financial year 01-04-2003 - 31-03-2004 , "
        "therefore "
        "it can't be delete");
    co.expectMsg(kInUse);
    user.click(f.cmdDel);
    EXPECT_EQ(dialogs.lastBox().Title, "Deletion Message");
    EXPECT_EQ(co.count(kMst, "select count(*) from ActMst where ActId = ?", {billed}), 1);

    // A voucher line of the open year names its voucher.
    const long paid = co.addAccount("Paid Traders");
    // The voucher's header names account 1 and only its line names the one being deleted. The
    // search therefore has to look at lines and go back to the header for the prefix and number.
    co.exec(kTrn, "Insert into File1 (File1Id, DocId, DocPref, DocNo, ActId) values (1, '16', 'PV', 3, 1)");
    co.exec(kTrn, "Insert into File2 (File2Id, File1Id, ActId) values (1, 1, ?)", {paid});
    Find(f, "Paid Traders");
    AnswerPassword();
    co.expectMsg(
        "PMNT prefix PV number 3 contains this account in financial year 01-04-2024 - 31-03-2025 , "
        "therefore it can't be delete");
    co.expectMsg(kInUse);
    user.click(f.cmdDel);

    // A reserved account is refused by its key, whether or not it has postings, so the general
    // refusal does not follow this box.
    Find(f, "PLA Higher Education Cess");
    AnswerPassword();
    co.expectMsg(
        "Upto 30 are reserved accounts, those cannot be deleted, it can be edited but can not be deleted.");
    user.click(f.cmdDel);
}

// Opening balances keep a deleted account's id, so the id is never given again.
TEST_F(Accounts, AnAccountOnlyAnOpeningBalanceUsesIsDeletedAndItsIdNeverReturns) {
    auto& f = Open();
    Enter(f, "Acme");
    // Kept in a variable because the name can no longer be looked up once the account is deleted.
    const long id = IdOf("Acme");
    co.exec(kTrn, "Insert into OpBal (OpBalId, NewId, OldId, ActId, OpAmt) values (1, 1, 1, ?, 500)", {id});
    Find(f, "Acme");
    AnswerPassword();
    co.expectMsg("Are you sure you want to delete?", vbNo);
    user.click(f.cmdDel);
    EXPECT_EQ(co.count(kMst, "select count(*) from ActMst where ActId = ?", {id}), 1);
    // The password is asked on each attempt, so it has to be answered again although the first
    // attempt got as far as the question.
    AnswerPassword();
    co.expectMsg("Are you sure you want to delete?", vbYes);
    user.click(f.cmdDel);
    EXPECT_EQ(co.count(kMst, "select count(*) from ActMst where ActId = ?", {id}), 0);
    EXPECT_EQ(f.Mode(), MasterMode::Idle);

    user.click(f.CmdNew);
    // The deleted account had the highest key, so going by the accounts alone would propose id
    // once more. The opening balance still carries id, which pushes the proposal to id + 1 and
    // keeps the old balance from passing to a new party.
    EXPECT_EQ(f.lblId.Caption(), std::to_string(id + 1));
    user.type(f.txtActName, "Beta");
    user.choose(f.cmbGrp, "Sundry Debtors");
    user.click(f.CmdSave);
    EXPECT_EQ(IdOf("Beta"), id + 1);
}

// A year whose file cannot be read refuses the delete: it may hold the account.
TEST_F(Accounts, DeleteRefusedWhenAYearCannotBeLookedInto) {
    const long id = co.addAccount("Acme");
    auto& f = Open();
    struct Case {
        std::string dbName, message;
    };
    // One year row serves all the cases. The loop rewrites its DbName, so just one unusable year
    // is present at a time.
    co.exec(kSys,
            "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values (2, 1, '2003-04-01', "
            "'2004-03-31', "
            "'')");
    // A year file whose SP lacks the company column: an unexpected error.
    {
        // The block closes this connection before any delete tries to open the file.
        db::Connection odd;
        db::CopyDatabase(co.path("ZQDATSet1.mdb"), co.path("T12.sdb"));
        odd.Open(co.path("T12.sdb"));
        odd.Execute("Create table SP (SPId INTEGER)");
    }
    // The first name has no file behind it. The next two lead out of the company's folder, the
    // second of them by way of a name that does exist, and are reported as not found just the
    // same. The last one opens but fails on its query, so the engine's own error text has to reach
    // the user.
    const std::vector<Case> cases{
        {"T19.sdb", "File T19.sdb not found"},
        {"../T11.sdb", "File ../T11.sdb not found"},
        {"ZQDATSet1.mdb/../T11.sdb", "File ZQDATSet1.mdb/../T11.sdb not found"},
        // Files that are there but are not this year's: the master file has no
        // documents to find, another year's file not this year's.
        {"M1.sdb", "File M1.sdb not found"},
        {"T11.sdb", "File T11.sdb not found"},
        // The engine's own words for the missing column.
        {"T12.sdb", db::UsesServer() ? "column \"docid\" does not exist" : "no such column"},
    };
    for (const Case& c : cases) {
        co.exec(kSys, "Update OldMst set DbName = ? where OldId = 2", {c.dbName});
        Find(f, "Acme");
        AnswerPassword();
        // The reason may differ from case to case, but the general refusal follows each of them
        // and the account has to remain. A year that cannot be checked counts as one that uses the
        // account.
        co.expectMsgContaining(c.message);
        co.expectMsg(kInUse);
        user.click(f.cmdDel);
        EXPECT_EQ(co.count(kMst, "select count(*) from ActMst where ActId = ?", {id}), 1) << c.dbName;
    }
}

TEST_F(Accounts, SearchListsTheCompanysAccountsAndItsCloseBoxChoosesNothing) {
    co.addAccount("Zeta", 4);
    // Group 0 does not exist, so this account has no group to be listed under and the search
    // leaves it out.
    co.addAccount("Nowhere", 0);
    // The order of the two updates matters. Zeta gets its code first, so that filling the blank
    // ones with TDS passes it by. With no blank codes left, AAA sorts to the top.
    co.exec(kMst, "Update ActMst set ActUsrCode1 = 'AAA' where ActName = 'Zeta'");
    co.exec(kMst, "Update ActMst set ActUsrCode1 = 'TDS' where ActUsrCode1 = ''");
    auto& f = Open();
    dialogs.onModal("frmSrchAct", [this](Form& s) {
        auto& search = dynamic_cast<frmSrchAct&>(s);
        EXPECT_EQ(search.Caption(), "Search Accounts");
        std::vector<std::string> names;
        for (int i = 1; i <= search.lvS.ListItems.Count(); ++i)
            names.push_back(search.lvS.ListItems(i).Text());
        EXPECT_EQ(std::count(names.begin(), names.end(), "Nowhere"), 0);
        // The list is ordered by name without regard to case, so the check uses the same kind of
        // comparison. A plain string comparison would put capitals before small letters.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                                   [](auto& a, auto& b) { return kv::ICompare(a, b) < 0; }));
        // Sorted by code, the first row is Zeta's; the choice gives its hidden key.
        user.clickColumn(search.lvS, 2);
        user.pick(search.lvS.ListItems(1));
        user.click(search.cmdSelect);
    });
    user.click(f.CmdSearch);
    EXPECT_EQ(f.txtActName.Text(), "Zeta");
    EXPECT_EQ(f.Mode(), MasterMode::Viewing);

    // The window is still showing Zeta at this point. Closing the search clears it and returns to
    // Idle rather than leaving the earlier account on view.
    dialogs.onModal("frmSrchAct", [this](Form& s) { user.close(s); });
    user.click(f.CmdSearch);
    EXPECT_EQ(f.lblId.Caption(), "");
    EXPECT_EQ(f.txtActName.Text(), "");
    EXPECT_EQ(f.Mode(), MasterMode::Idle);
    EXPECT_FALSE(f.CmdEdit.Enabled());
}

// A document window adds its new party here: the name and group it gives
// survive New, and a group added since the window opened can be chosen.
TEST_F(Accounts, NewPartyFromADocumentKeepsItsNameAndGroup) {
    auto& f = Get<frmActMst>("frmActMst");
    // Loaded but not yet shown, as a document window would do it. The group inserted next is
    // therefore missing from the list filled on loading, and New has to fill it again for the new
    // group to appear.
    f.Load();
    co.exec(kMst,
            "Insert into ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, NewId) values (31, "
            "'Dealers', 'ASST', 'DLR', 1)");
    // Name and group are set before New is called, the reverse of what a user does. New normally
    // starts from empty boxes, so it has to notice these values and keep them, and also release
    // the lock on the name.
    f.txtActName.SetText("ACME TRADERS");
    f.txtActName.SetLocked(true);
    f.cmbGrp.SetText("Sundry Debtors");
    // Runs the button's handler by its name, the way another window reaches it. The result has to
    // be true, as a name that is not known would leave the window out of New.
    ASSERT_TRUE(dynamic_cast<EntryWindow&>(f).Call("CmdNew_Click", 0, 0));
    user.show(f);

    EXPECT_EQ(f.txtActName.Text(), "ACME TRADERS");
    EXPECT_FALSE(f.txtActName.Locked());
    EXPECT_EQ(f.cmbGrp.Text(), "Sundry Debtors");
    EXPECT_TRUE(f.FrameActMst.Enabled());
    EXPECT_EQ(f.lblId.Caption(), "31");
    bool listed = false;
    for (int i = 0; i < f.cmbGrp.ListCount(); ++i) listed |= f.cmbGrp.List(i) == "Dealers";
    EXPECT_TRUE(listed);
    user.click(f.CmdSave);
    // The group was set as text, so this checks that it was also resolved to its key, 4.
    EXPECT_EQ(co.count(kMst, "select ActGrpId from ActMst where ActName = 'ACME TRADERS'"), 4);
}

namespace {

// Stands in for the profit share window of the account books.
class ShareWindow : public Form, public ProfitShareWindow {
public:
    // The form name has to equal the one used in RegisterForm below, as the account window finds
    // the share window by that name.
    ShareWindow() : Form("FrmProfitShrDist") {}
    void SetShares(std::vector<ProfitShare> shares) override { shown = std::move(shares); }
    std::optional<std::vector<ProfitShare>> SavedShares() const override { return saved; }
    // Static, because the account window creates and discards the form itself and the test never
    // holds the object. The values outlive the window, so the test can read what was passed in
    // after it has closed.
    static inline std::vector<ProfitShare> shown;
    // Empty means that the user has saved no shares; an empty list inside it would be a different
    // answer.
    static inline std::optional<std::vector<ProfitShare>> saved;
};

}  // namespace

TEST_F(Accounts, CapitalAccountsAskTheirSharesBeforeTheSaveAndSaveThemWithIt) {
    // Registered before the account is entered, because the save looks the window up by name while
    // it runs.
    RegisterForm("FrmProfitShrDist", [] { return std::make_shared<ShareWindow>(); });
    const long partner = co.addAccount("Partner A", 1);
    auto& f = Open();
    // Starts as true and is cleared only if the second connection gets its transaction. If the
    // share window were never shown, the check below would fail instead of passing unnoticed.
    bool lockedWhileAsked = true;
    dialogs.onModal("FrmProfitShrDist", [&](Form& w) {
        db::Connection other;
        other.Open(co.path(kMst));
        // With no waiting time a held lock raises an error at once. A wait would hang the test,
        // since the save cannot go on until this dialog closes.
        other.SetBusyTimeout(0);
        try {
            other.BeginTrans();
            other.RollbackTrans();
            lockedWhileAsked = false;
        } catch (const db::Error&) {
        }
        // Answers with the list the window was given, both partners at 50, so that the shares come
        // to 100. Saved has to be set before Unload, which ends the dialog and lets the save read
        // it.
        ShareWindow::saved = ShareWindow::shown;
        for (ProfitShare& s : *ShareWindow::saved) s.CapShare = 50;
        w.Unload();
    });
    Enter(f, "Partner B", "Capital Account");
    EXPECT_FALSE(lockedWhileAsked);
    // The new partner is in the list although it is not yet in the master file: the one stored
    // partner comes first and the account being entered is added after it.
    ASSERT_EQ(ShareWindow::shown.size(), 2u);
    EXPECT_EQ(ShareWindow::shown[1].ActName, "Partner B");
    const long id = IdOf("Partner B");
    // Both rows are counted, as the save writes the existing partner's changed share along with
    // the new account's.
    EXPECT_EQ(
        co.count(kMst, "select count(*) from ActExt where CapShare = 50 and ActId in (?, ?)", {partner, id}),
        2);

    // Deleting a capital account takes its share with it.
    Find(f, "Partner B");
    AnswerPassword();
    co.expectMsg("Are you sure you want to delete?", vbYes);
    user.click(f.cmdDel);
    EXPECT_EQ(co.count(kMst, "select count(*) from ActExt where ActId = ?", {id}), 0);
}
