/*
 * Drives company creation, the year chooser, start-up and exit through the real windows, beginning
 * with an installed program that has no company yet. A test first puts the templates or the
 * register into the state it needs, then calls co.start(), then acts through the forms. A message
 * box has to be announced to co before the action that raises it. Results are read back from three
 * places that must agree: the register ZQSYSDB.MDB, the files in the program folder, and the
 * working context with the status bar.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/db/Error.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Ui.h"
#include "shell/Company.h"
#include "shell/MDIKest.h"
#include "shell/SubMainKest.h"
#include "shell/WorkingContext.h"
#include "shell/frmCompInfo.h"
#include "shell/frmSelAccKest.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using kv::Date;
using namespace ui;

namespace {

using testing_support::TestCompany;

// The program before its first company.
class Company : public ::testing::Test {
protected:
    // Creates a company through the company form as a user would.
    void Create(const std::string& name, Date from = Date::FromYmd(2004, 4, 1),
                Date to = Date::FromYmd(2005, 3, 31)) {
        // The form is already up when start finds no company, so it is shown here just for later
        // companies. Nothing is returned and nothing is asserted about the outcome: a caller
        // checks the register itself, and queues any expected box before calling.
        auto& f = Get<frmCompInfo>("frmCompInfo");
        if (!f.Visible()) co.user.show(f);
        co.user.type(f.txtName, name);
        co.user.date(f.dtpFinDate, from);
        co.user.date(f.DTPToDt, to);
        co.user.click(f.cmdsave);
    }

    // GoogleTest builds the fixture anew for each test, so a template damaged in one test does not
    // reach the next.
    TestCompany co{TestCompany::Installed};
};

}  // namespace

TEST_F(Company, FirstStartCreatesTheFirstCompanyAndYear) {
    co.start();
    EXPECT_EQ(MainWindow().Caption(), "Kestravon 2.3.2");
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User: Not log in");
    auto& f = Get<frmCompInfo>("frmCompInfo");
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), "Company Information");
    // Save is off while no name has been typed. Create types the name before it clicks, which is
    // why its click can go through.
    EXPECT_FALSE(f.cmdsave.Enabled());

    Create("Shree Metals");
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(Ctx().intNewId, 0);
    const char* const sys = TestCompany::kSys;
    EXPECT_EQ(co.count(sys, "Select Count(*) from NewMst where NewId = 1 and NewName = 'Shree Metals'"), 1);
    // The file name is T, then the company id, then the year id: company 1 with year 1 gives
    // T11.sdb.
    EXPECT_EQ(co.count(sys,
                       "Select Count(*) from OldMst where OldId = 1 and NewId = 1 and DbName = 'T11.sdb' and "
                       "OldFrDt = '2004-04-01' and OldToDt = '2005-03-31'"),
              1);
    for (const char* file : {"M1.sdb", "T11.sdb", "F1.sdb", "X1.sdb", "S1.sdb", "P1.sdb", "AT1.sdb"})
        EXPECT_TRUE(db::DatabaseExists(co.folder / file)) << file;
    // The rows come from templates and must all be stamped with the new company's id. A row with
    // another id would be one the stamping missed.
    for (const char* table : {"ActMst", "ActGrpMst", "PrdCaption", "PrdFld", "MsgMst"})
        EXPECT_EQ(co.count("M1.sdb", std::string("Select Count(*) from ") + table + " where NewId <> 1"), 0)
            << table;
    // Without this, the loop above would also pass on an ActMst that had been copied with no rows.
    EXPECT_GT(co.count("M1.sdb", "Select Count(*) from ActMst where NewId = 1"), 0);

    // A second company while the first has one year: year ids count over all companies.
    input::Run([] { MainWindow().Menu("mnuSelComp")->Click(); });
    ASSERT_TRUE(Get<frmSelAccKest>("frmSelAccKest").Visible());
    Get<frmSelAccKest>("frmSelAccKest").Unload();
    co.user.show(Get<frmCompInfo>("frmCompInfo"));
    Create("Second Co");
    // Counting years per company would give this one year 1 and the file T21.sdb. Counting over
    // all companies gives year 2 and T22.sdb.
    EXPECT_EQ(
        co.count(sys, "Select Count(*) from OldMst where OldId = 2 and NewId = 2 and DbName = 'T22.sdb'"), 1);
    EXPECT_TRUE(db::DatabaseExists(co.folder / "M2.sdb"));
}

TEST_F(Company, PeriodRules) {
    Date from, to;
    // The default year runs from 1 April to 31 March. 15 March 2004 still belongs to the year
    // begun on 1 April 2003, while 1 April 2004 is the first day of the next one.
    frmCompInfo::DefaultPeriod(Date::FromYmd(2004, 3, 15), from, to);
    EXPECT_EQ(from, Date::FromYmd(2003, 4, 1));
    EXPECT_EQ(to, Date::FromYmd(2004, 3, 31));
    frmCompInfo::DefaultPeriod(Date::FromYmd(2004, 4, 1), from, to);
    EXPECT_EQ(from, Date::FromYmd(2004, 4, 1));
    // The latest end is the day before the same date a year on: 15 June 2003 allows up to 14 June
    // 2004. A start on 1 January ends inside the same calendar year, on 31 December.
    EXPECT_EQ(frmCompInfo::LatestEnd(Date::FromYmd(2003, 6, 15)), Date::FromYmd(2004, 6, 14));
    EXPECT_EQ(frmCompInfo::LatestEnd(Date::FromYmd(2003, 1, 1)), Date::FromYmd(2003, 12, 31));

    co.start();
    auto& f = Get<frmCompInfo>("frmCompInfo");
    co.user.type(f.txtName, "Too Long");
    co.user.date(f.dtpFinDate, Date::FromYmd(2003, 4, 1));
    // One day too long: a period from 1 April 2003 may end on 31 March 2004 at the latest.
    co.user.date(f.DTPToDt, Date::FromYmd(2004, 4, 1));
    // Leaving the end date checks the period and keeps the focus there.
    co.dialogs.expectMsg(
        "The accounting period is more than one year.\nPeriod can be up to maximum of one year.");
    // The raw click is used because its result is the point: false means the focus could not leave
    // the date, so the save did not run.
    EXPECT_FALSE(input::Click(f.cmdsave));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Validation message");
    EXPECT_EQ(f.ActiveControl(), &f.DTPToDt);

    co.dialogs.expectMsgContaining("The accounting period ends before it begins.");
    co.user.date(f.DTPToDt, Date::FromYmd(2003, 3, 1));
    EXPECT_FALSE(input::Click(f.cmdsave));
    EXPECT_EQ(co.count("ZQSYSDB.MDB", "Select Count(*) from NewMst"), 0);

    // Exactly the latest end allowed, so the limit itself is accepted and the same form, still
    // open, can now save.
    co.user.date(f.DTPToDt, Date::FromYmd(2004, 3, 31));
    co.user.click(f.cmdsave);
    EXPECT_EQ(co.count("ZQSYSDB.MDB", "Select Count(*) from NewMst"), 1);
}

TEST_F(Company, ATakenYearFileIsNeverOverwritten) {
    // A valid year file sits under the name that company 1 with year 1 would get. The extra table
    // Keep marks it, so it can be told from a fresh copy of the same template.
    db::CopyDatabase(co.folder / "ZQDATF.MDB", co.folder / "T11.sdb");
    {
        db::Connection cn;
        cn.Open(co.folder / "T11.sdb");
        cn.Execute("CREATE TABLE Keep (x INTEGER)");
    }
    co.start();
    Create("Shree Metals");
    db::Connection sys;
    sys.Open(co.folder / "ZQSYSDB.MDB");
    db::Recordset rs;
    rs.Open(sys, "Select DbName from OldMst where OldId = 1");
    const std::string name = rs["DbName"].ToString();
    // Creation goes on under another free name instead of failing, and the register must hold the
    // name really used, since the year is later opened by it.
    EXPECT_NE(name, "T11.sdb");
    EXPECT_TRUE(db::DatabaseExists(co.folder / name));
    // A fresh template copy has no table Keep, so the query itself would fail if the file had been
    // replaced. The count is 0 because the table was made empty.
    EXPECT_EQ(co.count("T11.sdb", "Select Count(*) from Keep"), 0);  // still there
}

TEST_F(Company, AFailedStampLeavesNoCompany) {
    {
        // MsgMst is one of the tables stamped with the company id. Taking it out of the template
        // of the M files makes creation fail partway, after which neither the register row nor the
        // copied files may remain.
        db::Connection cn;
        cn.Open(co.folder / "ZQDATM1.MDB");
        cn.Execute("DROP TABLE MsgMst");
    }
    co.start();
    co.dialogs.expectMsgContaining(
        "Following error occured while creating new company, Try again or else install once more.");
    Create("Shree Metals");
    EXPECT_EQ(co.dialogs.lastBox().Title, "Critical error");
    EXPECT_EQ(co.count("ZQSYSDB.MDB", "Select Count(*) from NewMst"), 0);
    EXPECT_FALSE(db::DatabaseExists(co.folder / "M1.sdb"));
    EXPECT_FALSE(db::DatabaseExists(co.folder / "T11.sdb"));
}

// The key helper fails inside the save: the save rolls back and only then shows
// its one box (no file is write-locked while it shows, as the fixture checks).
TEST_F(Company, AKeyThatCannotBeHadShowsOneBoxAfterTheRollback) {
    co.exec(TestCompany::kSys, "DROP TABLE KeyMarks");
    co.start();
    // The expected number is taken from the error kind, not written out. The line breaks before it
    // and the blank after it make the whole number match, not a part of a longer one.
    co.expectMsgContaining("install once more.\n\n" +
                           std::to_string(db::Error::NumberOf(db::ErrorKind::MissingTable)) + " ");
    Create("Shree Metals");
    EXPECT_EQ(co.dialogs.boxes().size(), 1u);
    EXPECT_EQ(co.count(TestCompany::kSys, "Select Count(*) from NewMst"), 0);
    EXPECT_FALSE(db::DatabaseExists(co.folder / "M1.sdb"));
}

// A company's or a year's key is never given again, so files and rows that
// still name a deleted one are never taken for a new one.
TEST_F(Company, KeysOfDeletedCompaniesAndYearsAreNotGivenAgain) {
    co.start();
    CompanyHeading heading;
    heading.NewName = "First";
    const auto first = CreateCompany(heading, Date::FromYmd(2024, 4, 1), Date::FromYmd(2025, 3, 31));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->newId, 1);
    EXPECT_EQ(first->yearFile, "T11.sdb");
    // Just the register rows go; the first company's files stay in the folder. The highest id left
    // in the tables is now none, so a key taken as highest plus one would be 1 again. The marks in
    // KeyMarks outlive the rows and give 2.
    co.exec(TestCompany::kSys, "Delete from OldMst");
    co.exec(TestCompany::kSys, "Delete from NewMst");
    heading.NewName = "Second";
    const auto second = CreateCompany(heading, Date::FromYmd(2024, 4, 1), Date::FromYmd(2025, 3, 31));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->newId, 2);
    EXPECT_EQ(second->oldId, 2);
    EXPECT_EQ(
        co.count(TestCompany::kSys, "Select Count(*) from NewMst where NewId = 2 and NewName = 'Second'"), 1);
    EXPECT_EQ(co.value("M2.sdb", "Select Max(NewId) from ActMst").ToLong(), 2);
    EXPECT_EQ(Ctx().intNewId, 0);  // creating opens nothing
}

TEST_F(Company, EmptySetupListEndsTheProgram) {
    {
        db::Connection cn;
        cn.Open(co.folder / "Settings.mdb");
        // Start-up reads its list of setup files from these rows. With none left it shows the box
        // and ends with exit code 1, before the company form appears.
        cn.Execute("Delete from Files where MdlId = 16");
    }
    co.dialogs.expectMsg(
        "Either you install the software once more or contact the vendor of software.\n"
        "Software has encountered a sever error of settings!");
    co.start();
    EXPECT_EQ(co.dialogs.lastBox().Title, "Critical message");
    EXPECT_TRUE(Ended());
    EXPECT_EQ(ProgramExitCode(), 1);
    EXPECT_FALSE(Get<frmCompInfo>("frmCompInfo").Visible());
}

// An installation database that is empty or holds none of its tables is
// reported and ends the program (that the empty file stays empty is seen by
// the desktop program's test: the fixture's lock check opens every file).
TEST_F(Company, AnInstallationDatabaseWithoutItsTablesCannotBeRead) {
    for (const bool empty : {true, false}) {
        if (empty && db::UsesServer()) continue;  // an empty file is SQLite's
        // Removed first, so that both passes put their own file in its place: one of no bytes,
        // then a proper database that has just a foreign table.
        db::RemoveDatabase(co.folder / "ZQSYSDB.MDB");
        if (empty) {
            std::ofstream(co.folder / "ZQSYSDB.MDB").close();
        } else {
            db::CreateDatabase(co.folder / "ZQSYSDB.MDB", "CREATE TABLE Other (x INTEGER);", 0);
        }
        // The windows of the previous start must go, or the second pass would begin with them.
        ResetForms();
        co.dialogs.expectMsgContaining("The installation database cannot be read.");
        co.start(false);
        EXPECT_EQ(co.dialogs.lastBox().Title, "Critical message");
        EXPECT_TRUE(Ended());
        EXPECT_EQ(ProgramExitCode(), 1);
        EXPECT_FALSE(Get<frmCompInfo>("frmCompInfo").Visible());
    }
}

TEST_F(Company, SetupFilesAreCopiedOnlyWhenMissing) {
    {
        db::Connection cn;
        cn.Open(co.folder / "Settings.mdb");
        // The two rows differ in Ext1 as well as in their target. Row 90 with '0' is copied when
        // its file is missing; row 91 with '1' is not copied in this start, though its file is
        // missing too.
        cn.Execute(
            "Insert into Files (FileId, MdlId, FileType, Ext1, FrFile, ToFile) values "
            "(90, 16, '1', '0', 'ZQDATFR.MDB', 'Extra.sdb'), (91, 16, '1', '1', 'ZQDATFR.MDB', "
            "'Skipped.sdb')");
    }
    db::CopyDatabase(co.folder / "ZQDATS.MDB", co.folder / "Extra.sdb");  // already there: kept
    {
        db::Connection cn;
        cn.Open(co.folder / "Extra.sdb");
        cn.Execute("CREATE TABLE Mine (x INTEGER)");
    }
    co.start();
    {
        db::Connection cn;
        cn.Open(co.folder / "Extra.sdb");
        EXPECT_TRUE(db::TableExists(cn, "Mine"));
    }
    EXPECT_FALSE(db::DatabaseExists(co.folder / "Skipped.sdb"));
    EXPECT_FALSE(Ended());

    // The counterpart of the first start: with the file gone, the same row now copies it. Forms
    // and context are reset because the program starts a second time within one process.
    db::RemoveDatabase(co.folder / "Extra.sdb");
    ResetForms();
    ResetContext(co.folder.path());
    co.start();
    EXPECT_TRUE(db::DatabaseExists(co.folder / "Extra.sdb"));
}

TEST_F(Company, ChooserOpensTheYear) {
    {
        db::Connection sys;
        sys.Open(co.folder / "ZQSYSDB.MDB");
        // The three values of NewRes1 serve the option string checks below. Alpha has id 2 but
        // sorts first, so order by name can be told from order by id.
        sys.Execute(
            "Insert into NewMst (NewId, NewName, NewRes1) values (1, 'Shree Metals', NULL), "
            "(2, 'Alpha', '1'), (3, 'Beta', NULL)");
        sys.Execute(
            "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values "
            "(1, 1, '2004-04-01', '2005-03-31', 'T11.sdb'), (2, 2, '2004-04-01', '2005-03-31', 'T22.sdb'), "
            "(3, 3, '2004-04-01', '2005-03-31', '../T33.sdb')");
        // The chooser opens files that already exist, so the set for companies 1 and 2 is laid out
        // by hand from the templates.
        for (const std::string id : {"1", "2"})
            for (const auto& [prefix, tmpl] : {std::pair{"M", "ZQDATM1.MDB"}, std::pair{"F", "ZQDATFR.MDB"},
                                               std::pair{"X", "ZQDATS.MDB"}, std::pair{"S", "ZQDATSEC.MDB"}})
                db::CopyDatabase(co.folder / tmpl, co.folder / (prefix + id + ".sdb"));
        db::CopyDatabase(co.folder / "ZQDATF.MDB", co.folder / "T11.sdb");
        db::CopyDatabase(co.folder / "ZQDATF.MDB", co.folder / "T22.sdb");
    }
    co.start();
    auto& f = Get<frmSelAccKest>("frmSelAccKest");
    ASSERT_TRUE(f.Visible());
    // Three companies and three years. Node keys are N with the company id and O with the year id,
    // so "O2" is year 2 whatever its place in the tree.
    ASSERT_EQ(f.TvwNewOld.Nodes.Count(), 6);
    EXPECT_EQ(f.TvwNewOld.Nodes(1).Text(), "Alpha");  // by name
    Node& company = f.TvwNewOld.Nodes("N1");
    Node& year = f.TvwNewOld.Nodes("O1");
    EXPECT_EQ(year.Text(), "From   01/Apr/2004  To  31/Mar/2005");
    // The tree takes the keys with its first company selected: Right opens its years at once.
    ASSERT_EQ(f.TvwNewOld.SelectedItem(), &f.TvwNewOld.Nodes(1));
    co.user.press(vbKeyRight);
    EXPECT_TRUE(f.TvwNewOld.Nodes(1).Expanded());
    co.user.press(vbKeyDown);
    EXPECT_EQ(f.TvwNewOld.SelectedItem(), f.TvwNewOld.Nodes(1).Child());

    // A company node alone does not say which year to open, so OK asks for one and the chooser
    // stays up for the next pick.
    co.dialogs.expectMsg("Please select year.");
    co.user.pick(company);
    co.user.click(f.cmdOK);

    co.user.pick(year);
    co.user.click(f.cmdOK);
    EXPECT_FALSE(f.Loaded());
    auto& c = Ctx();
    EXPECT_EQ(c.intNewId, 1);
    EXPECT_EQ(c.intOldId, 1);
    EXPECT_EQ(c.dtYrFr, Date::FromYmd(2004, 4, 1));
    EXPECT_EQ(c.strNewOldCond, "NewId = 1 And OldId = 1 And SttsId = '1'");
    EXPECT_EQ(c.strCompName, "Shree Metals");
    EXPECT_EQ(MainWindow().StatusBar2.Panels(1).Text, "Shree Metals");
    EXPECT_EQ(MainWindow().StatusBar2.Panels(2).Text, "01-Apr-2004 - 31-Mar-2005");
    for (auto* cn : {&c.cnMst, &c.cnMst351, &c.cnTrn, &c.cnTrn2, &c.cnFrmt, &c.cnSet, &c.cnSec, &c.cnWork})
        EXPECT_TRUE(cn->IsOpen());
    EXPECT_EQ(fs::path(c.cnTrn.Path()).filename(), "T11.sdb");
    EXPECT_EQ(fs::path(c.cnSec.Path()).filename(), "S1.sdb");
    EXPECT_TRUE(c.cnTrn.SameAs(c.cnTrn2));
    // The program works on its own copy of the work tables.
    EXPECT_NE(fs::path(c.cnWork.Path()).parent_path(), co.folder.path());

    // The option strings: null gives "00", "1" gives "10".
    input::Run([] { MainWindow().Menu("mnuSelComp")->Click(); });
    auto& again = Get<frmSelAccKest>("frmSelAccKest");
    co.user.pick(again.TvwNewOld.Nodes("O2"));
    co.user.click(again.cmdOK);
    EXPECT_EQ(c.intNewId, 2);
    // The strings are filled with zeros on the right to two characters, and written when the
    // company is opened. Both have been opened by now; company 3 has not.
    EXPECT_EQ(co.count("ZQSYSDB.MDB", "Select Count(*) from NewMst where NewId = 1 and NewRes1 = '00'"), 1);
    EXPECT_EQ(co.count("ZQSYSDB.MDB", "Select Count(*) from NewMst where NewId = 2 and NewRes1 = '10'"), 1);

    // A stored year file name that leaves the program folder is refused.
    input::Run([] { MainWindow().Menu("mnuSelComp")->Click(); });
    auto& third = Get<frmSelAccKest>("frmSelAccKest");
    co.dialogs.expectMsgContaining("Some critical error occured while opening the company.");
    co.user.pick(third.TvwNewOld.Nodes("O3"));
    co.user.click(third.cmdOK);
    // Nothing of the refused company replaced what was open.
    EXPECT_EQ(c.intNewId, 2);
    EXPECT_EQ(MainWindow().StatusBar2.Panels(1).Text, "Alpha");
    EXPECT_EQ(c.strCompName, "Alpha");
    EXPECT_EQ(fs::path(c.cnTrn.Path()).filename(), "T22.sdb");
    // A failed open writes nothing: its options stay as they were.
    EXPECT_EQ(co.count("ZQSYSDB.MDB", "Select Count(*) from NewMst where NewId = 3 and NewRes1 is null"), 1);
}

TEST_F(Company, CheckOpenFormsListsHiddenWindowsButNotTheMainWindow) {
    co.start();
    auto& comp = Get<frmCompInfo>("frmCompInfo");
    // Hiding leaves the form loaded, and loaded is what counts here. After Unload the same call
    // returns false and no box is expected.
    comp.Hide();
    co.dialogs.expectMsg(
        "Company Information\n\nDorvane Detector has detected that the Entry Window(s) or Report(s) listed "
        "\nabove "
        "is/are opened. Please close all these opened Window(s)/Report(s) then select \nthe year you want to "
        "work.");
    EXPECT_TRUE(MainWindow().CheckOpenForms("MDIKest"));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Some forms are opened.");
    comp.Unload();
    EXPECT_FALSE(MainWindow().CheckOpenForms("MDIKest"));
}

TEST_F(Company, ExitAsksAndEnds) {
    co.start();
    // The answer is queued with the box. No leaves the program running, so the menu can be used
    // again; Yes ends it with code 0, where the failed starts above end with 1.
    co.dialogs.expectMsg("Are you sure you want to Exit?", vbNo);
    co.user.menu(*MainWindow().Menu("mnuExit"));
    EXPECT_FALSE(Ended());
    co.dialogs.expectMsg("Are you sure you want to Exit?", vbYes);
    co.user.menu(*MainWindow().Menu("mnuExit"));
    EXPECT_TRUE(Ended());
    EXPECT_EQ(ProgramExitCode(), 0);
}
