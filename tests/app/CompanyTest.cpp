/*
 * Drives the program from its first start through creating companies, choosing a year and leaving,
 * using the real windows over a folder of database files. A test first changes the files it needs,
 * then calls Start, which reads them, and then works the forms through the user driver. Results
 * are read back from the system database, the files on disk and the shared working context.
 * Expected messages are lined up before the action that raises them.
 */
#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/frmCompInfo.h"
#include "shell/frmSelAccKest.h"
#include "tests/support/ProgramTest.h"

namespace fs = std::filesystem;
using kv::Date;
using namespace ui;

namespace {

class Company : public testing_support::ProgramTest {
protected:
    // Creates a company through the company form as a user would.
    void Create(const std::string& name, Date from = Date::FromYmd(2004, 4, 1),
                Date to = Date::FromYmd(2005, 3, 31)) {
        // On a first start the form is already open, so it is shown only when it is not. The name
        // is typed before saving because the button is disabled on a fresh form.
        auto& f = Get<frmCompInfo>("frmCompInfo");
        if (!f.Visible()) user.show(f);
        user.type(f.txtName, name);
        user.date(f.dtpFinDate, from);
        user.date(f.DTPToDt, to);
        user.click(f.cmdsave);
    }
};

}  // namespace

TEST_F(Company, FirstStartCreatesTheFirstCompanyAndYear) {
    Start();
    EXPECT_EQ(MainWindow().Caption(), "Kestravon 2.3.2");
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User: Not log in");
    auto& f = Get<frmCompInfo>("frmCompInfo");
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), "Company Information");
    EXPECT_FALSE(f.cmdsave.Enabled());

    Create("Shree Metals");
    EXPECT_FALSE(f.Loaded());
    // Creating a company does not open it: no company is current until a year is chosen.
    EXPECT_EQ(Ctx().intNewId, 0);
    const auto sys = folder / "ZQSYSDB.MDB";
    EXPECT_EQ(Count(sys, "Select Count(*) from NewMst where NewId = 1 and NewName = 'Shree Metals'"), 1);
    // The year file's name is T followed by the company id and the year id, so company 1 with year
    // 1 gives T11.sdb.
    EXPECT_EQ(Count(sys,
                    "Select Count(*) from OldMst where OldId = 1 and NewId = 1 and DbName = 'T11.sdb' and "
                    "OldFrDt = '2004-04-01' and OldToDt = '2005-03-31'"),
              1);
    for (const char* file : {"M1.sdb", "T11.sdb", "F1.sdb", "X1.sdb", "S1.sdb", "P1.sdb", "AT1.sdb"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    // The new company's rows must all carry its own id; a row still bearing another id would be
    // counted here.
    for (const char* table : {"ActMst", "ActGrpMst", "PrdCaption", "PrdFld", "MsgMst"})
        EXPECT_EQ(
            Count(folder / "M1.sdb", std::string("Select Count(*) from ") + table + " where NewId <> 1"), 0)
            << table;
    // Shows that the zero above does not simply come from an empty account table.
    EXPECT_GT(Count(folder / "M1.sdb", "Select Count(*) from ActMst where NewId = 1"), 0);

    // A second company while the first has one year: year ids count over all companies.
    input::Run([] { MainWindow().Menu("mnuSelComp")->Click(); });
    // With a company on file the menu brings up the chooser, which is closed again so that the
    // company form can be used.
    ASSERT_TRUE(Get<frmSelAccKest>("frmSelAccKest").Visible());
    Get<frmSelAccKest>("frmSelAccKest").Unload();
    user.show(Get<frmCompInfo>("frmCompInfo"));
    Create("Second Co");
    // The second company's first year gets id 2, not 1, which makes the file T22.sdb.
    EXPECT_EQ(Count(sys, "Select Count(*) from OldMst where OldId = 2 and NewId = 2 and DbName = 'T22.sdb'"),
              1);
    EXPECT_TRUE(fs::exists(folder / "M2.sdb"));
}

TEST_F(Company, PeriodRules) {
    Date from, to;
    // The default period is the April to March year around the given day: 15 March 2004 still
    // belongs to the year begun on 1 April 2003, while 1 April 2004 opens a new one.
    frmCompInfo::DefaultPeriod(Date::FromYmd(2004, 3, 15), from, to);
    EXPECT_EQ(from, Date::FromYmd(2003, 4, 1));
    EXPECT_EQ(to, Date::FromYmd(2004, 3, 31));
    frmCompInfo::DefaultPeriod(Date::FromYmd(2004, 4, 1), from, to);
    EXPECT_EQ(from, Date::FromYmd(2004, 4, 1));
    // The latest end is the day before the same date a year on, so 15 June 2003 gives 14 June
    // 2004, and a start on 1 January ends within the same calendar year.
    EXPECT_EQ(frmCompInfo::LatestEnd(Date::FromYmd(2003, 6, 15)), Date::FromYmd(2004, 6, 14));
    EXPECT_EQ(frmCompInfo::LatestEnd(Date::FromYmd(2003, 1, 1)), Date::FromYmd(2003, 12, 31));

    Start();
    auto& f = Get<frmCompInfo>("frmCompInfo");
    user.type(f.txtName, "Too Long");
    user.date(f.dtpFinDate, Date::FromYmd(2003, 4, 1));
    // One day too long: a period from 1 April 2003 may run to 31 March 2004 at the latest.
    user.date(f.DTPToDt, Date::FromYmd(2004, 4, 1));
    // Leaving the end date checks the period and keeps the focus there.
    dialogs.expectMsg(
        "The accounting period is more than one year.\nPeriod can be up to maximum of one year.");
    // The click reports false because the focus can not leave the end date, so the button never
    // gets to save.
    EXPECT_FALSE(input::Click(f.cmdsave));
    EXPECT_EQ(dialogs.lastBox().Title, "Validation message");
    EXPECT_EQ(f.ActiveControl(), &f.DTPToDt);

    dialogs.expectMsgContaining("The accounting period ends before it begins.");
    // The end now lies a month before the start of 1 April 2003, which brings the other message.
    user.date(f.DTPToDt, Date::FromYmd(2003, 3, 1));
    EXPECT_FALSE(input::Click(f.cmdsave));
    EXPECT_EQ(Count(folder / "ZQSYSDB.MDB", "Select Count(*) from NewMst"), 0);

    // Correcting the end date alone is enough; this is the longest period allowed from that start,
    // and the one company row shows that the two refused tries saved nothing.
    user.date(f.DTPToDt, Date::FromYmd(2004, 3, 31));
    user.click(f.cmdsave);
    EXPECT_EQ(Count(folder / "ZQSYSDB.MDB", "Select Count(*) from NewMst"), 1);
}

TEST_F(Company, ATakenYearFileIsNeverOverwritten) {
    // T11.sdb is the name the first company's year would normally get. The file put there is a
    // working database, and the extra table marks it as this one.
    fs::copy_file(folder / "ZQDATF.MDB", folder / "T11.sdb");
    {
        db::Connection cn;
        cn.Open(folder / "T11.sdb");
        cn.Execute("CREATE TABLE Keep (x INTEGER)");
    }
    Start();
    Create("Shree Metals");
    db::Connection sys;
    sys.Open(folder / "ZQSYSDB.MDB");
    db::Recordset rs;
    rs.Open(sys, "Select DbName from OldMst where OldId = 1");
    const std::string name = rs["DbName"].ToString();
    // Only that another name was chosen matters here, not which one; the file under the recorded
    // name must exist.
    EXPECT_NE(name, "T11.sdb");
    EXPECT_TRUE(fs::exists(folder / name));
    // The count fails if the table is gone, so a zero means the marked file was left as it was.
    EXPECT_EQ(Count(folder / "T11.sdb", "Select Count(*) from Keep"), 0);  // still there
}

TEST_F(Company, AFailedStampLeavesNoCompany) {
    {
        // The master file of a new company is made from this template. Without MsgMst, writing the
        // company's id into its tables fails partway through the creation.
        db::Connection cn;
        cn.Open(folder / "ZQDATM1.MDB");
        cn.Execute("DROP TABLE MsgMst");
    }
    Start();
    dialogs.expectMsgContaining(
        "Following error occured while creating new company, Try again or else install once more.");
    Create("Shree Metals");
    EXPECT_EQ(dialogs.lastBox().Title, "Critical error");
    // A failed creation takes back everything: no company row is left, and neither the master file
    // nor the year file stays on disk.
    EXPECT_EQ(Count(folder / "ZQSYSDB.MDB", "Select Count(*) from NewMst"), 0);
    EXPECT_FALSE(fs::exists(folder / "M1.sdb"));
    EXPECT_FALSE(fs::exists(folder / "T11.sdb"));
}

TEST_F(Company, EmptySetupListEndsTheProgram) {
    {
        db::Connection cn;
        cn.Open(folder / "Settings.mdb");
        // With these rows gone the program has no list of files to set up, so it must stop before
        // offering the company form.
        cn.Execute("Delete from Files where MdlId = 16");
    }
    dialogs.expectMsg(
        "Either you install the software once more or contact the vendor of software.\n"
        "Software has encountered a sever error of settings!");
    Start();
    EXPECT_EQ(dialogs.lastBox().Title, "Critical message");
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(Get<frmCompInfo>("frmCompInfo").Visible());
}

TEST_F(Company, SetupFilesAreCopiedOnlyWhenMissing) {
    {
        db::Connection cn;
        cn.Open(folder / "Settings.mdb");
        // The two rows differ in Ext1 and in the target: the one with '0' is copied when its
        // target is missing, the one with '1' is not copied at all.
        cn.Execute(
            "Insert into Files (FileId, MdlId, FileType, Ext1, FrFile, ToFile) values "
            "(90, 16, '1', '0', 'ZQDATFR.MDB', 'Extra.sdb'), (91, 16, '1', '1', 'ZQDATFR.MDB', "
            "'Skipped.sdb')");
    }
    // Made from another template than the one its row names, so that a copy over it can show in
    // the file size.
    std::filesystem::copy_file(folder / "ZQDATS.MDB", folder / "Extra.sdb");  // already there: kept
    const auto before = std::filesystem::file_size(folder / "Extra.sdb");
    Start();
    EXPECT_EQ(std::filesystem::file_size(folder / "Extra.sdb"), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "Skipped.sdb"));
    EXPECT_FALSE(Ended());

    std::filesystem::remove(folder / "Extra.sdb");
    // The forms and the context are put back before the second start, so that it runs as a new
    // start over the same folder, now without Extra.sdb.
    ResetForms();
    ResetContext(folder.path());
    Start();
    EXPECT_TRUE(std::filesystem::exists(folder / "Extra.sdb"));
}

TEST_F(Company, ChooserOpensTheYear) {
    {
        db::Connection sys;
        sys.Open(folder / "ZQSYSDB.MDB");
        // The rows are written directly to give three forms of the option string: null, one
        // character and three. Company 3 also gets a year file outside the folder, and no files of
        // its own.
        sys.Execute(
            "Insert into NewMst (NewId, NewName, NewRes1) values (1, 'Shree Metals', NULL), "
            "(2, 'Alpha', '1'), (3, 'Beta', '012')");
        sys.Execute(
            "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values "
            "(1, 1, '2004-04-01', '2005-03-31', 'T11.sdb'), (2, 2, '2004-04-01', '2005-03-31', 'T22.sdb'), "
            "(3, 3, '2004-04-01', '2005-03-31', '../T33.sdb')");
        for (const std::string co : {"1", "2"})
            for (const auto& [prefix, tmpl] : {std::pair{"M", "ZQDATM1.MDB"}, std::pair{"F", "ZQDATFR.MDB"},
                                               std::pair{"X", "ZQDATS.MDB"}, std::pair{"S", "ZQDATSEC.MDB"}})
                fs::copy_file(folder / tmpl, folder / (prefix + co + ".sdb"));
        fs::copy_file(folder / "ZQDATF.MDB", folder / "T11.sdb");
        fs::copy_file(folder / "ZQDATF.MDB", folder / "T22.sdb");
    }
    Start();
    auto& f = Get<frmSelAccKest>("frmSelAccKest");
    ASSERT_TRUE(f.Visible());
    // Three companies with one year each make six nodes. A company's key is N and its id, a year's
    // O and its id.
    ASSERT_EQ(f.TvwNewOld.Nodes.Count(), 6);
    EXPECT_EQ(f.TvwNewOld.Nodes(1).Text(), "Alpha");  // by name
    Node& company = f.TvwNewOld.Nodes("N1");
    Node& year = f.TvwNewOld.Nodes("O1");
    EXPECT_EQ(year.Text(), "From   01/Apr/2004  To  31/Mar/2005");

    // Picking the company node is not enough; OK is refused and the chooser stays open for the
    // next pick.
    dialogs.expectMsg("Please select year.");
    user.pick(company);
    user.click(f.cmdOK);

    user.pick(year);
    user.click(f.cmdOK);
    EXPECT_FALSE(f.Loaded());
    auto& c = Ctx();
    EXPECT_EQ(c.intNewId, 1);
    EXPECT_EQ(c.intOldId, 1);
    EXPECT_EQ(c.dtYrFr, Date::FromYmd(2004, 4, 1));
    EXPECT_EQ(c.strNewOldCond, "NewId = 1 And OldId = 1 And SttsId = '1'");
    EXPECT_EQ(c.strCompName, "Shree Metals");
    EXPECT_EQ(MainWindow().StatusBar2.Panels(1).Text, "Shree Metals");
    EXPECT_EQ(MainWindow().StatusBar2.Panels(2).Text, "01-Apr-2004 - 31-Mar-2005");
    // Choosing a year must open the whole set of connections, not only the year's own file.
    for (auto* cn : {&c.cnMst, &c.cnMst351, &c.cnTrn, &c.cnTrn2, &c.cnFrmt, &c.cnSet, &c.cnSec, &c.cnWork})
        EXPECT_TRUE(cn->IsOpen());
    EXPECT_EQ(fs::path(c.cnTrn.Path()).filename(), "T11.sdb");
    EXPECT_EQ(fs::path(c.cnSec.Path()).filename(), "S1.sdb");
    // Both transaction connections have to lead to the same database.
    EXPECT_TRUE(c.cnTrn.SameAs(c.cnTrn2));
    // The program works on its own copy of the work tables.
    EXPECT_NE(fs::path(c.cnWork.Path()).parent_path(), folder.path());

    // The option strings: null gives "00", "1" gives "10", "012" stays.
    input::Run([] { MainWindow().Menu("mnuSelComp")->Click(); });
    auto& again = Get<frmSelAccKest>("frmSelAccKest");
    user.pick(again.TvwNewOld.Nodes("O2"));
    user.click(again.cmdOK);
    // The context reference taken earlier is still the current one, so it shows the switch from
    // company 1 to 2 without being fetched again.
    EXPECT_EQ(c.intNewId, 2);
    EXPECT_EQ(Count(folder / "ZQSYSDB.MDB", "Select Count(*) from NewMst where NewId = 1 and NewRes1 = '00'"),
              1);
    EXPECT_EQ(Count(folder / "ZQSYSDB.MDB", "Select Count(*) from NewMst where NewId = 2 and NewRes1 = '10'"),
              1);

    // A stored year file name that leaves the program folder is refused.
    input::Run([] { MainWindow().Menu("mnuSelComp")->Click(); });
    auto& third = Get<frmSelAccKest>("frmSelAccKest");
    dialogs.expectMsgContaining("Some critical error occured while opening the company.");
    user.pick(third.TvwNewOld.Nodes("O3"));
    user.click(third.cmdOK);
    // The failed opening also drops company 2, which was open until then: no company is current
    // afterwards.
    EXPECT_EQ(c.intNewId, 0);
    EXPECT_EQ(
        Count(folder / "ZQSYSDB.MDB", "Select Count(*) from NewMst where NewId = 3 and NewRes1 = '012'"), 1);
}

TEST_F(Company, CheckOpenFormsListsHiddenWindowsButNotTheMainWindow) {
    Start();
    auto& comp = Get<frmCompInfo>("frmCompInfo");
    // Hiding leaves the form loaded, so it still counts as open; it takes the Unload below to
    // clear it from the check.
    comp.Hide();
    dialogs.expectMsg(
        "Company Information\n\nDorvane Detector has detected that the Entry Window(s) or Report(s) listed "
        "\nabove "
        "is/are opened. Please close all these opened Window(s)/Report(s) then select \nthe year you want to "
        "work.");
    // True means that some window is still open and has been listed to the user; with none left
    // the call returns false and shows no message.
    EXPECT_TRUE(MainWindow().CheckOpenForms("MDIKest"));
    EXPECT_EQ(dialogs.lastBox().Title, "Some forms are opened.");
    comp.Unload();
    EXPECT_FALSE(MainWindow().CheckOpenForms("MDIKest"));
}

TEST_F(Company, ExitAsksAndEnds) {
    Start();
    // Answered No first, to show that the question alone does not end the program.
    dialogs.expectMsg("Are you sure you want to Exit?", vbNo);
    user.menu(*MainWindow().Menu("mnuExit"));
    EXPECT_FALSE(Ended());
    dialogs.expectMsg("Are you sure you want to Exit?", vbYes);
    user.menu(*MainWindow().Menu("mnuExit"));
    EXPECT_TRUE(Ended());
}
