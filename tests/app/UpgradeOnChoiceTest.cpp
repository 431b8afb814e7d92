// Choosing a company brings the files an earlier program made up to date
// before any window sees them, and refuses files of a later program.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "data/DeliveredFiles.h"
#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Ui.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/frmSelAccKest.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

// Builds companies whose data files are made from earlier SQL scripts, chooses them through the
// selection window and checks what that choice did to the files. AddCompany writes the master rows
// and five files, and a test may put rows in them, before Start runs the program; Choose then
// works the window. An accepted company is read through the connections in Ctx(), a refused one
// through Layout, which opens each file by itself. The tests compare layout numbers before and
// after, so a file must not be opened by the program until its old state is complete.
class UpgradeOnChoice : public testing::Test {
protected:
    testing_support::TestCompany co{testing_support::TestCompany::Installed};
    testing_support::TempFolder& folder = co.folder;
    testing_support::ScriptedDialogs& dialogs = co.dialogs;
    testing_support::FormDriver& user = co.user;

    void Start() { co.start(); }

    // A file as the program before the upgrade steps made it from its script.
    void MakeEarlier(const std::string& file, const std::string& tmpl) {
        std::ifstream in(fs::path(KV_SOURCE_DIR) / "tests/data/earlier" / (tmpl + ".sql"), std::ios::binary);
        const std::string sql(std::istreambuf_iterator<char>(in), {});
        const auto at = sql.find("-- version:");
        // A fatal assertion returns from this helper and not from the test that called it, so
        // without the mark no file is made and the test still runs on.
        ASSERT_NE(at, std::string::npos) << tmpl;
        // The mark is 11 characters long, so the layout number is read from the four characters
        // after it and given to the new file as its version.
        db::CreateDatabase(folder / file, sql, static_cast<int>(kv::Val(sql.substr(at + 11, 4))));
    }

    void AddCompany(int id, const std::string& name) {
        Exec(folder / "ZQSYSDB.MDB", "INSERT INTO NewMst (NewId, NewName) VALUES (?, ?)", {id, name});
        // The year row takes the company's id as its own key, which makes the tree key "O1" for
        // company 1. DbName doubles the id, "T11.sdb", and must agree with the T file made below.
        Exec(folder / "ZQSYSDB.MDB",
             "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES (?, ?, '2004-04-01', "
             "'2005-03-31', ?)",
             {id, id, "T" + std::to_string(id) + std::to_string(id) + ".sdb"});
        const std::string co = std::to_string(id);
        MakeEarlier("M" + co + ".sdb", "ZQDATM1.MDB");
        MakeEarlier("T" + co + co + ".sdb", "ZQDATF.MDB");
        MakeEarlier("X" + co + ".sdb", "ZQDATS.MDB");
        MakeEarlier("F" + co + ".sdb", "ZQDATFR.MDB");
        MakeEarlier("S" + co + ".sdb", "ZQDATSEC.MDB");
    }

    // The connection lives for this one call, so the test holds no file open when the program
    // comes to it.
    void Exec(const fs::path& file, const std::string& sql, const db::Params& params = {}) {
        db::Connection cn;
        cn.Open(file);
        cn.Execute(sql, params);
    }

    int Layout(const fs::path& file) {
        db::Connection cn;
        cn.Open(file);
        return data::FileLayout(cn);
    }

    void Choose(const char* yearKey) {
        // The menu is clicked just when the window is not up yet, so the same helper serves a
        // first choice and a later one.
        if (!Get<frmSelAccKest>("frmSelAccKest").Visible())
            input::Run([] { MainWindow().Menu("mnuSelComp")->Click(); });
        auto& f = Get<frmSelAccKest>("frmSelAccKest");
        user.pick(f.TvwNewOld.Nodes(yearKey));
        user.click(f.cmdOK);
    }
};

}  // namespace

TEST_F(UpgradeOnChoice, EarlierFilesAreBroughtUpOnceAndTheirRowsKept) {
    AddCompany(1, "Shree Metals");
    // The rows go in before Start, through the earlier layout. Columns the later checks call added
    // are left out here, so their values can come from nothing but the upgrade.
    Exec(folder / "T11.sdb",
         "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id) VALUES (3, 'A', 7, 1, "
         "1, "
         "165, '2004-05-02', 40)");
    Exec(folder / "T11.sdb",
         "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (9, 3, 1, 12, 2.5, 100)");
    // No LocId is given; the query after the upgrade asks for LocId = 0 and finds the row just if
    // the step filled it so.
    Exec(folder / "M1.sdb",
         "INSERT INTO BOM1 (BOM1Id, NewID, OPPrdId, OpQty, DocDate) VALUES (4, 1, 12, 10, "
         "'2004-04-01')");
    Exec(folder / "X1.sdb",
         "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (2, 1, 1, "
         "'2004-04-01', 165)");
    Start();
    Choose("O1");
    auto& c = Ctx();
    ASSERT_EQ(c.intNewId, 1);
    ASSERT_TRUE(c.cnTrn.IsOpen());
    for (const auto& [file, tmpl] : {std::pair{"M1.sdb", "ZQDATM1.MDB"}, std::pair{"T11.sdb", "ZQDATF.MDB"},
                                     std::pair{"X1.sdb", "ZQDATS.MDB"}, std::pair{"F1.sdb", "ZQDATFR.MDB"},
                                     std::pair{"S1.sdb", "ZQDATSEC.MDB"}})
        EXPECT_EQ(Layout(folder / file), data::FindDeliveredFile(tmpl)->version) << file;

    db::Recordset rs;
    // The inner join gives a row only when both the document and its detail line survived with
    // their keys, so one query covers both tables.
    rs.Open(c.cnTrn,
            "SELECT SP.DocPref, SP.DocNo, SP.Act1Id, SP.SpExt, SPDet.Qty, SPDet.Rate, SPDet.Disc3Val, "
            "SPDet.EduVal, SPDet.PGdnId FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.SPId = 3");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["DocPref"].ToString(), "A");
    EXPECT_EQ(rs["DocNo"].ToLong(), 7);
    EXPECT_EQ(rs["Act1Id"].ToLong(), 40);
    EXPECT_EQ(rs["Qty"].ToDouble(), 2.5);
    EXPECT_EQ(rs["Rate"].ToDouble(), 100);
    EXPECT_EQ(rs["SpExt"].value(), db::Value(""));
    for (const char* added : {"Disc3Val", "EduVal", "PGdnId"})
        EXPECT_EQ(rs[added].value().ToDouble(), 0) << added;
    rs.Open(c.cnMst, "SELECT BOM1Id FROM BOM1 WHERE NewID = 1 AND OPPrdId = 12 AND LocId = 0");
    EXPECT_FALSE(rs.Eof()) << "a bill of material of the earlier file is found at location 0";
    // A count gives one row even when nothing matches, so there is no Eof check before it is read.
    rs.Open(c.cnSet, "SELECT COUNT(*) FROM TaxSet1 WHERE TaxSet1Id = 2 AND DocId = 165");
    EXPECT_EQ(rs[0].ToLong(), 1);
    rs.Open(c.cnTrn, "SELECT LastId FROM KeyMarks WHERE TblName = 'SP'");
    EXPECT_EQ(rs[0].ToLong(), 3);  // the marks start at the keys the file held

    // A step run again would put the index back.
    rs.Close();
    // Dropping the index leaves the file's layout number as it was. The next choice therefore has
    // no step to run, and the index staying away is the trace of that.
    c.cnTrn.Execute("DROP INDEX SP_Date");
    Choose("O1");
    ASSERT_EQ(c.intNewId, 1);
    // c is a reference to the context, so this reads the connection as the second choice left it.
    const auto indexes = db::IndexesOf(c.cnTrn, "SP");
    EXPECT_TRUE(std::none_of(indexes.begin(), indexes.end(), [](const auto& i) {
        return i.name == "SP_Date";
    })) << "the second choice ran a step";
}

TEST_F(UpgradeOnChoice, ACompanyWithAFileOfALaterProgramIsRefusedUntouched) {
    AddCompany(2, "Alpha");
    // One past the last known step is the smallest number that counts as a later program's.
    const int later = data::StepsOf("ZQDATS.MDB").Last() + 1;
    {
        // The block ends the connection before Start, so the new number is in the file when the
        // program reads it.
        db::Connection cn;
        cn.Open(folder / "X2.sdb");
        db::SetLayoutVersion(cn, later);
    }
    Start();
    // The box comes up inside Choose, so it has to be announced first.
    dialogs.expectMsgContaining("Some critical error occured while opening the company.");
    Choose("O2");
    EXPECT_NE(dialogs.lastBox().Prompt.find("'X2.sdb' was made by a later version of the program"),
              std::string::npos)
        << dialogs.lastBox().Prompt;
    EXPECT_EQ(Ctx().intNewId, 0);
    EXPECT_EQ(Layout(folder / "X2.sdb"), later);
    // The M and T files could have been brought up by themselves. Finding them at their first
    // layout shows that one refused file holds the others back too.
    EXPECT_EQ(Layout(folder / "M2.sdb"), data::StepsOf("ZQDATM1.MDB").first);
    EXPECT_EQ(Layout(folder / "T22.sdb"), data::StepsOf("ZQDATF.MDB").first);
}
