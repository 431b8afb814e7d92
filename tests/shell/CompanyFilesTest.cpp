// A company's files and its working context when companies are deleted,
// created again and switched: nothing of one company may reach another.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Ui.h"
#include "shell/Company.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/UserMngKest.h"
#include "shell/WorkingContext.h"
#include "shell/frmCompEditADM.h"
#include "shell/frmCompInfo.h"
#include "shell/frmDelCmpKest.h"
#include "shell/frmFormSetting.h"
#include "shell/frmSelAccKest.h"
#include "shell/frmUserMaster.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using kv::Date;
using namespace ui;
using testing_support::TestCompany;

namespace {

constexpr const char* kMoved = "The company or year chosen has changed since this window was opened.";

class CompanyFiles : public ::testing::Test {
protected:
    void DeleteCompany(const char* key) {
        auto& f = co.open<frmDelCmpKest>();
        co.user.pick(f.TvwNewOld.Nodes(key));
        co.expectMsg("Are you sure to delete the Company / Year.", vbYes);
        co.expectMsg("Company / Year Deleted.");
        co.user.click(f.cmdDelete);
    }
    void CreateCompany(const std::string& name) {
        auto& f = Get<frmCompInfo>("frmCompInfo");
        if (!f.Visible()) co.user.show(f);
        co.user.type(f.txtName, name);
        co.user.click(f.cmdsave);
    }
    void AddUser(const std::string& file, long id, const std::string& name) {
        co.exec(file, "Insert into UserMst (UserId, NewId, UserName, UserPass) values (?, 1, ?, ?)",
                {id, name, HashPassword("pw")});
    }
    // A second company, made without a window while the first stays open.
    void AddSecondCompany() {
        CompanyHeading heading;
        heading.NewName = "Second Co";
        const auto made = ::CreateCompany(heading, Date::FromYmd(2024, 4, 1), Date::FromYmd(2025, 3, 31));
        ASSERT_TRUE(made);
        ASSERT_EQ(made->newId, 2);
    }
    // The working context goes over to the second company behind the windows' backs.
    void MoveToSecondCompany() {
        ASSERT_TRUE(OpenCompanyYear(2, 2, Ctx().cnSys2));
        ASSERT_EQ(Ctx().intNewId, 2);
    }

    TestCompany co;
};

}  // namespace

TEST_F(CompanyFiles, ADeletedCompanyNeverComesBackInTheNextOne) {
    AddUser(TestCompany::kSec, 1, "Anil");
    co.addAccount("Old Party");
    // The open company's files are held by the working context, with SQLite's logs beside them.
    if (!db::UsesServer()) {
        ASSERT_TRUE(fs::exists(co.folder / "S1.sdb-wal"));
    }

    DeleteCompany("N1");
    auto& c = Ctx();
    for (db::Connection* cn : {&c.cnMst, &c.cnMst351, &c.cnTrn, &c.cnFrmt, &c.cnSet, &c.cnSec})
        EXPECT_FALSE(cn->IsOpen());
    for (const char* file : {"M1.sdb", "F1.sdb", "X1.sdb", "S1.sdb", "P1.sdb", "AT1.sdb", "T11.sdb"}) {
        EXPECT_FALSE(db::DatabaseExists(co.folder / file)) << file;
        for (const char* side : {"-wal", "-shm"})
            EXPECT_FALSE(fs::exists(co.folder / (std::string(file) + side))) << file << side;
    }

    // A register that lost its marks gives the next company the same id.
    co.exec(TestCompany::kSys, "Update KeyMarks set LastId = 0 where TblName = 'NewMst'");
    co.user.menu(*MainWindow().Menu("mnuSelComp"));
    CreateCompany("Next Co");
    EXPECT_EQ(
        co.count(TestCompany::kSys, "select count(*) from NewMst where NewId = 1 and NewName = 'Next Co'"),
        1);
    EXPECT_EQ(co.count(TestCompany::kSec, "select count(*) from UserMst"), 0);
    EXPECT_EQ(co.count(TestCompany::kMst, "select count(*) from ActMst where ActName = 'Old Party'"), 0);
    EXPECT_EQ(co.count(TestCompany::kMst, "select count(*) from ActMst where NewId <> 1"), 0);
}

// A write-ahead log left beside a file would be applied to the fresh copy.
TEST_F(CompanyFiles, CreationNeverCopiesOverAFileInUse) {
    // SQLite's log of a file (the server keeps none beside the folder's files).
    if (!db::UsesServer()) {
        {
            std::ofstream log(co.folder / "S2.sdb-wal");
            log << "left by a desk that ended";
        }
        co.expectMsgContaining(
            "Following error occured while creating new company, Try again or else install once more.\n\n"
            "55 File already open: S2.sdb");
        CreateCompany("Second Co");
        EXPECT_EQ(co.dialogs.lastBox().Title, "Critical error");
        EXPECT_EQ(co.count(TestCompany::kSys, "select count(*) from NewMst"), 1);
        for (const char* file : {"M2.sdb", "S2.sdb", "T22.sdb"})
            EXPECT_FALSE(fs::exists(co.folder / file)) << file;
        EXPECT_TRUE(fs::exists(co.folder / "S2.sdb-wal"));
        fs::remove(co.folder / "S2.sdb-wal");
    }

    // Nor over a file the working context holds open.
    co.exec(TestCompany::kSys, "Delete from NewMst");
    co.exec(TestCompany::kSys, "Update KeyMarks set LastId = 0 where TblName = 'NewMst'");
    const long party = co.addAccount("Kept Party");
    co.expectMsgContaining("55 File already open: M1.sdb");
    CreateCompany("Second Co");
    EXPECT_EQ(co.count(TestCompany::kSys, "select count(*) from NewMst"), 0);
    EXPECT_EQ(co.count(TestCompany::kMst, "select count(*) from ActMst where ActId = ?", {party}), 1);
}

TEST_F(CompanyFiles, YearFileNames) {
    struct Case {
        const char* name;
        int newId, oldId;
        bool year;
    } cases[] = {
        {"T11.sdb", 1, 1, true},       {"T1_1.sdb", 1, 1, true},      {"T1_1_2.sdb", 1, 1, true},
        {"T123.sdb", 12, 3, true},     {"T123.sdb", 1, 23, true},     {"T12.sdb", 1, 1, false},
        {"T1_1_0.sdb", 1, 1, false},   {"T1_1_x.sdb", 1, 1, false},   {"T1_12.sdb", 1, 1, false},
        {"T11.SDB", 1, 1, false},      {"t11.sdb", 1, 1, false},      {"../T11.sdb", 1, 1, false},
        {"ZQSYSDB.MDB", 1, 1, false},  {"Settings.mdb", 1, 1, false}, {"ZQDATF.MDB", 1, 1, false},
        {"DataWork.mdb", 1, 1, false}, {"M1.sdb", 1, 1, false},       {"S1.sdb", 1, 1, false},
        {"T22.sdb", 1, 1, false},      {"T11.sdb-wal", 1, 1, false},  {"", 1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsYearFileName(c.name, c.newId, c.oldId), c.year)
            << c.name << " " << c.newId << "/" << c.oldId;
    EXPECT_EQ(YearFilePath(1, 1, " T11.sdb ")->filename(), "T11.sdb");
    EXPECT_FALSE(YearFilePath(1, 1, "ZQSYSDB.MDB"));
}

// A year row whose file name names the register of all companies is neither
// opened nor deleted.
TEST_F(CompanyFiles, AYearNamingAnotherFileIsRefused) {
    co.exec(TestCompany::kSys,
            "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values "
            "(2, 1, '2025-04-01', '2026-03-31', 'ZQSYSDB.MDB')");
    auto& f = co.open<frmDelCmpKest>();
    co.user.pick(f.TvwNewOld.Nodes("O2"));
    co.expectMsg("Are you sure to delete the Company / Year.", vbYes);
    co.expectMsgContaining("The year's file name 'ZQSYSDB.MDB' is not a year file of the company.");
    co.user.click(f.cmdDelete);
    EXPECT_TRUE(db::DatabaseExists(co.folder / "ZQSYSDB.MDB"));
    EXPECT_EQ(co.count(TestCompany::kSys, "select count(*) from OldMst"), 2);
    EXPECT_EQ(Ctx().intNewId, 1);
    co.user.click(f.cmdClose);

    co.user.menu(*MainWindow().Menu("mnuSelComp"));
    auto& chooser = Get<frmSelAccKest>("frmSelAccKest");
    co.user.pick(chooser.TvwNewOld.Nodes("O2"));
    co.expectMsgContaining("The year's file name 'ZQSYSDB.MDB' is not a year file of the company.");
    co.user.click(chooser.cmdOK);
    EXPECT_EQ(Ctx().intOldId, 1);
    EXPECT_EQ(fs::path(Ctx().cnTrn.Path()).filename(), TestCompany::kTrn);
}

// A year whose file cannot be opened leaves the working context, the rights
// and the status bar as they were.
TEST_F(CompanyFiles, AYearThatCannotBeOpenedChangesNothing) {
    co.exec(TestCompany::kSys,
            "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values "
            "(2, 1, '2025-04-01', '2026-03-31', 'T12.sdb')");
    auto& c = Ctx();
    MDIKest& main = MainWindow();
    std::vector<std::string> panels;
    for (int i = 1; i <= 3; ++i) panels.push_back(main.StatusBar2.Panels(i).Text);

    co.user.menu(*main.Menu("mnuSelComp"));
    auto& chooser = Get<frmSelAccKest>("frmSelAccKest");
    co.user.pick(chooser.TvwNewOld.Nodes("O2"));
    co.expectMsgContaining("Some critical error occured while opening the company.");
    co.user.click(chooser.cmdOK);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Critical message");

    EXPECT_EQ(c.intNewId, 1);
    EXPECT_EQ(c.intOldId, 1);
    EXPECT_EQ(c.intUserId, -1);
    EXPECT_EQ(c.dtYrFr, Date::FromYmd(2024, 4, 1));
    EXPECT_EQ(c.dtYrTo, Date::FromYmd(2025, 3, 31));
    EXPECT_EQ(fs::path(c.strTrnPath).filename(), TestCompany::kTrn);
    EXPECT_EQ(fs::path(c.cnTrn.Path()).filename(), TestCompany::kTrn);
    EXPECT_TRUE(c.cnMst.IsOpen());
    EXPECT_EQ(c.strNewOldCond, "NewId = 1 And OldId = 1 And SttsId = '1'");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(main.StatusBar2.Panels(i).Text, panels[i - 1]) << i;
    EXPECT_TRUE(main.Menu("mnuCompEdit2")->Enabled());
    EXPECT_FALSE(db::DatabaseExists(co.folder / "T12.sdb"));
}

// A year file that is empty or has lost a table is refused when chosen, with
// the file named, and left byte for byte as it was.
TEST_F(CompanyFiles, AYearFileWithoutItsTablesIsRefusedUntouched) {
    co.exec(TestCompany::kSys,
            "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values "
            "(2, 1, '2025-04-01', '2026-03-31', 'T12.sdb')");
    const fs::path file = co.folder / "T12.sdb";
    // The file as it stands: its bytes, or on the server its layout and tables.
    const auto bytes = [&] {
        if (db::UsesServer()) {
            db::Connection cn;
            cn.Open(file);
            std::string text = std::to_string(db::LayoutVersion(cn));
            for (const std::string& table : db::TableNames(cn)) text += " " + table;
            return text;
        }
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto choose = [&](const std::string& why) {
        co.user.menu(*MainWindow().Menu("mnuSelComp"));
        auto& chooser = Get<frmSelAccKest>("frmSelAccKest");
        co.user.pick(chooser.TvwNewOld.Nodes("O2"));
        co.expectMsgContaining("Some critical error occured while opening the company.");
        co.user.click(chooser.cmdOK);
        EXPECT_NE(co.dialogs.lastBox().Prompt.find(why), std::string::npos) << co.dialogs.lastBox().Prompt;
        EXPECT_EQ(Ctx().intOldId, 1);
        co.user.click(chooser.cmdCancel);
    };

    // An empty file is SQLite's: the server has no file.
    if (!db::UsesServer()) {
        std::ofstream(file, std::ios::binary).close();
        choose("'T12.sdb' is empty");
        EXPECT_EQ(fs::file_size(file), 0u);
    }

    db::CopyDatabase(co.folder / "ZQDATF.MDB", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute("DROP TABLE SP");
    }
    const std::string before = bytes();
    choose("'T12.sdb' has no table SP");
    EXPECT_EQ(bytes(), before);
}

// A window of the open company asks to be closed before another is chosen.
TEST_F(CompanyFiles, ChoosingACompanyWaitsForItsWindowsToClose) {
    AddSecondCompany();
    auto& edit = co.open<frmCompEditADM>();
    co.expectMsgContaining("Company Information\n\nDorvane Detector has detected");
    co.user.menu(*MainWindow().Menu("mnuSelComp"));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Some forms are opened.");
    EXPECT_FALSE(Get<frmSelAccKest>("frmSelAccKest").Loaded());
    co.user.click(edit.cmdclose);

    // A window opened while the chooser is up stops its OK as well.
    co.user.menu(*MainWindow().Menu("mnuSelComp"));
    auto& chooser = Get<frmSelAccKest>("frmSelAccKest");
    co.expectMsg("There is no record in the User master");
    auto& users = co.open<frmUserMaster>();
    co.user.pick(chooser.TvwNewOld.Nodes("O2"));
    co.expectMsgContaining("User Master\n\n");
    co.user.click(chooser.cmdOK);
    EXPECT_EQ(Ctx().intNewId, 1);
    EXPECT_TRUE(chooser.Visible());
    co.user.click(users.cmdClose);
    co.user.click(chooser.cmdOK);
    EXPECT_EQ(Ctx().intNewId, 2);
}

// Each window that saves company data keeps the company it loaded with.
TEST_F(CompanyFiles, WindowsOfOneCompanyNeverSaveIntoAnother) {
    AddSecondCompany();
    AddUser(TestCompany::kSec, 1, "Anil");
    auto& edit = co.open<frmCompEditADM>();
    auto& users = co.open<frmUserMaster>();
    auto& rights = co.open<UserMngKest>();
    auto& setting = co.open<frmFormSetting>();
    MoveToSecondCompany();

    co.user.type(edit.txtCity, "Pune");
    co.expectMsgContaining(kMoved);
    co.user.click(edit.cmdsave);
    EXPECT_EQ(co.count(TestCompany::kSys, "select count(*) from NewMst where NewCity = 'Pune'"), 0);
    EXPECT_EQ(co.count(TestCompany::kSys, "select count(*) from NewMst where NewName = 'Shree Metals'"), 1);

    co.dialogs.onModal("frmUserEntry", [&](Form& f) {
        auto& e = dynamic_cast<frmUserEntry&>(f);
        co.user.type(e.txtName, "Ravi");
        co.expectMsgContaining(kMoved);
        co.user.click(e.cmdSave);
        co.user.click(e.cmdCancel);
    });
    co.user.click(users.cmdNew);
    co.user.pick(users.lvwUsers.ListItems(1));
    co.expectMsgContaining(kMoved);
    co.user.click(users.cmdDelete);

    co.user.choose(rights.cmbUser, "Anil");
    co.user.choose(rights.cmbModule, 0);
    co.user.click(rights.cmdShow);
    co.user.check(rights.tvwMenu.Nodes("mnuChPWD1"));
    co.expectMsgContaining(kMoved);
    co.user.click(rights.cmdSave);

    co.user.choose(setting.cboFrmSet, "Sales Invoice - Excise");
    co.expectMsgContaining(kMoved);
    co.user.click(setting.cmdsave);

    for (const char* file : {"S1.sdb", "S2.sdb"}) {
        EXPECT_EQ(co.count(file, "select count(*) from UserMst where UserName = 'Ravi'"), 0) << file;
        EXPECT_EQ(co.count(file, "select count(*) from UserRights"), 0) << file;
    }
    EXPECT_EQ(co.count(TestCompany::kSec, "select count(*) from UserMst where UserName = 'Anil'"), 1);
    for (const char* file : {"X1.sdb", "X2.sdb"})
        EXPECT_EQ(co.count(file, "select count(*) from FormDef where MenuName = 'mnuSal1'"), 0) << file;
}

// A company made while another is open gets its print layouts and entry
// windows in its own settings file, under its own id.
TEST_F(CompanyFiles, ANewCompanysPrintLayoutsAndEntryWindowsAreItsOwn) {
    AddSecondCompany();
    EXPECT_EQ(
        co.count("X2.sdb", "select count(*) from PrnFrmt where NewID = 2 and OldId = 1 and RptHdng = ''"),
        14);
    EXPECT_EQ(co.count("X2.sdb", "select count(*) from PrnFrmt where NewID <> 2"), 0);
    EXPECT_EQ(co.value("X2.sdb", "select FrmtName from PrnFrmt where DocId = 69").ToString(), "RptJVWP.rpt");
    EXPECT_EQ(co.count("X2.sdb", "select count(*) from FormDef1 where NewId = 2"), 4);
    EXPECT_EQ(co.count("X2.sdb", "select count(*) from FormDef1 where NewId <> 2"), 0);
    EXPECT_EQ(co.count(TestCompany::kSet, "select count(*) from PrnFrmt where NewID <> 1"), 0);
    EXPECT_EQ(co.count(TestCompany::kSet, "select count(*) from FormDef1 where NewId <> 1"), 0);
}

// Names are kept as typed: the chosen user is found by his id, never by his
// name trimmed.
TEST_F(CompanyFiles, RightsGoToTheChosenUser) {
    AddUser(TestCompany::kSec, 1, "Anil");
    AddUser(TestCompany::kSec, 2, " Ravi ");
    co.exec(TestCompany::kSec,
            "Insert into UserRights (UserRightsId, NewId, UserId, SecCd, MdlName, MenuName, Rights) "
            "values (1, 1, 1, 'Kestravon 2.3.2', 'Kestravon 2.3.2', 'mnuChPWD1', '1')");
    auto& f = co.open<UserMngKest>();
    co.user.choose(f.cmbUser, "Anil");
    co.user.choose(f.cmbUser, " Ravi ");
    co.user.choose(f.cmbModule, 0);
    co.user.click(f.cmdShow);
    EXPECT_FALSE(f.tvwMenu.Nodes("mnuChPWD1").Checked());
    co.user.check(f.tvwMenu.Nodes("mnuCompEdit2"));
    co.expectMsg("Rights saved.");
    co.user.click(f.cmdSave);
    EXPECT_EQ(co.count(TestCompany::kSec,
                       "select count(*) from UserRights where UserId = 2 and MenuName = 'mnuCompEdit2'"),
              1);
    EXPECT_EQ(co.count(TestCompany::kSec, "select count(*) from UserRights where UserId = 1"), 1);
    EXPECT_EQ(co.count(TestCompany::kSec,
                       "select count(*) from UserRights where UserId = 1 and MenuName = 'mnuChPWD1'"),
              1);
}

// A settings file made before the bill's report list gets the list's default
// rows when the company is opened; a user's row under a default key stays.
TEST_F(CompanyFiles, AnUpgradedSettingsFileGetsTheBillsFurtherReports) {
    AddSecondCompany();
    {
        db::Connection cn;
        cn.Open(co.folder / "X2.sdb");
        cn.Execute("DROP TABLE DocWFrmt");
        db::SetLayoutVersion(cn, 12);
    }
    MoveToSecondCompany();
    EXPECT_EQ(co.count("X2.sdb", "select count(*) from DocWFrmt where NewId = 2 and DocId = 165"), 6);
    EXPECT_EQ(co.count("X2.sdb",
                       "select count(*) from DocWFrmt where DocWFrmtId = 4 and RptName = 'rptSalInv.rpt'"),
              1);
    // Opened again, nothing is added: the file has its list now.
    co.exec("X2.sdb", "delete from DocWFrmt where DocWFrmtId = 5");
    ASSERT_TRUE(OpenCompanyYear(2, 2, Ctx().cnSys2));
    EXPECT_EQ(co.count("X2.sdb", "select count(*) from DocWFrmt"), 5);
}
