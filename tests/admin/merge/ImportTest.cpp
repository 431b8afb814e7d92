// The import from another company's folder and from an import database.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "admin/merge/ImportDb.h"
#include "admin/merge/MergeRun.h"
#include "admin/merge/TransMerge.h"
#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"
#include "tests/admin/merge/SingleDeskFolder.h"
#include "tests/support/TestCompany.h"

namespace {

using testing_support::TempFolder;
using testing_support::TestCompany;

// The open company is the destination, and a second folder holding copies of its three databases
// plays the other company. Tests change the copies through src, run the import, and read the
// result through dst and the log.
class ImportFromCompanyTest : public ::testing::Test {
protected:
    ImportFromCompanyTest() {
        // Both sides start with the same rows, so whatever a test finds imported comes from its
        // own changes to the copies.
        for (const char* f : {TestCompany::kSys, TestCompany::kMst, TestCompany::kTrn})
            testing_support::CopyToSqliteFile(co.path(f), source / f);
    }
    void src(const std::string& file, const std::string& sql) {
        // Declared before the connection, so it is still in force when the connection closes.
        testing_support::SqliteMeanwhile sqlite;
        db::Connection cn;
        cn.Open(source / file);
        cn.Execute(sql);
    }
    // Despite the count behind it, this reads any single whole number, and the tests use it for
    // keys and sums too.
    long long dst(const std::string& sql, const db::Params& p = {}, const char* file = TestCompany::kMst) {
        return co.count(file, sql, p);
    }
    // The open company must be set and the source chosen before the import runs. The source is
    // closed once the outcome has been taken.
    merge::MergeOutcome run(bool challans, const std::function<void()>& between = {}) {
        merge::MergeRun r;
        merge::UseOpenCompany(r);
        merge::ChooseSource(r, source.path(), 1, 1);
        auto out = merge::RunImport(r, true, challans, co.path("KImport.log"), "src", "dst", between);
        merge::CloseSource(r);
        return out;
    }
    std::vector<std::string> log() {
        // Binary mode keeps the line ends as they were written, since the split below looks for
        // both characters.
        std::ifstream in(co.path("KImport.log"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> lines;
        const std::string text = all.str();
        // A last line without a line end is still taken, and a text that ends with one gives no
        // empty line after it. With "a\r\nb\r\n" the positions go 0, 3, 6 and stop, leaving a and
        // b, so back() is the last line written.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        return lines;
    }

    TestCompany co;
    TempFolder source;
};

TEST_F(ImportFromCompanyTest, MastersAboveTheReservedOnesAndChallansOfTheYear) {
    const char* m = TestCompany::kMst;
    // The copied rows under these keys are cleared first, so that the inserts below cannot clash
    // with them.
    src(m, "DELETE FROM ActMst WHERE ActId IN (29, 31, 32)");
    src(m, "DELETE FROM ActGrpMst WHERE ActGrpId IN (25, 31)");
    src(m,
        "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, NewID) VALUES (25, 'Old Reserved', 'ASST', "
        "1), "
        "(31, 'Traders', 'ASST', 1)");
    // Key 29 belongs to the reserved range and must stay out, while 31 and 32 are the user's own.
    // The challan below uses them as party and salesman.
    src(m,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, ActUsrCode1) VALUES (29, 'TDS Old', 24, 1, "
        "''), "
        "(31, 'Ramesh Traders', 31, 1, 'CASH'), (32, 'Salesman Raju', 4, 1, 'RAJU')");
    src(m, "INSERT INTO ActDet (ActId, MName) VALUES (31, 'Ramesh')");
    src(m, "INSERT INTO UnitMst (UnitId, UnitName) VALUES (50, 'Nos')");
    src(m,
        "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdSpec, PrdUnit1Id) VALUES (10, 1, 'Nut', 'hex', 50)");
    const char* t = TestCompany::kTrn;
    // Challan 5 is new to the open company and has status 2 and a salesman. Challan 6 is meant to
    // meet a number already in use.
    src(t,
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, SManId, SttsId) VALUES "
        "(1, 1, 1, 164, 'DC/', 5, '2024-05-01', 31, 32, '2'), (2, 1, 1, 164, 'DC/', 6, '2024-05-02', 31, 0, "
        "'1')");
    // The serial numbers 3, 5 and 9 have gaps on purpose, and product 99 has no master. The fourth
    // line belongs to challan 6.
    src(t,
        "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId) VALUES (1, 1, 3, 10, 1, 50), "
        "(2, 1, 5, 99, 2, 50), (3, 1, 9, 10, 3, 50), (4, 2, 1, 10, 1, 50)");
    // Differs from the source's prefix by a blank and by case, yet it must count as the same
    // number.
    co.exec(TestCompany::kTrn,
            "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, SttsId) "
            "VALUES (1, 1, 1, 164, ' dc/', 6, '2024-05-02', '1')");

    ASSERT_EQ(run(true).kind, merge::MergeOutcome::Merged);
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst WHERE ActName IN ('TDS Old', 'Old Reserved')"), 0);
    EXPECT_EQ(dst("SELECT ActGrpId FROM ActGrpMst WHERE ActGrpName = 'Traders'"), 31);
    EXPECT_EQ(dst("SELECT ActId FROM ActMst WHERE ActName = 'Ramesh Traders'"), 31);
    EXPECT_EQ(dst("SELECT ActId FROM ActMst WHERE ActName = 'Salesman Raju'"), 32);
    EXPECT_EQ(co.value(m, "SELECT ActUsrCode1 FROM ActMst WHERE ActId = 31").ToString(),
              "");  // CASH is taken
    // The details row and the product specification both exist in the source, but neither comes
    // across.
    EXPECT_EQ(dst("SELECT count(*) FROM ActDet WHERE ActId = 31"), 0);
    EXPECT_EQ(co.value(m, "SELECT PrdSpec FROM PrdMst WHERE PrdName = 'Nut'").ToString(), "");

    const long dc = dst("SELECT SPId FROM SP WHERE DocPref = 'DC/' AND DocNo = 5", {}, t);
    ASSERT_GT(dc, 0);
    // Status 2 in the source arrives as 1.
    EXPECT_EQ(co.value(t, "SELECT SttsId FROM SP WHERE SPId = ?", {dc}).ToString(), "1");
    EXPECT_EQ(dst("SELECT SManId FROM SP WHERE SPId = ?", {dc}, t), 32);
    // The inner query fixes the order that group_concat joins in. The three lines keep their
    // order, and the unknown product 99 becomes 0 instead of dropping its line.
    EXPECT_EQ(
        co.value(t, "SELECT group_concat(PrdId) FROM (SELECT PrdId FROM SPDet WHERE SPId = ? ORDER BY SrNo)",
                 {dc})
            .ToString(),
        std::to_string(dst("SELECT PrdId FROM PrdMst WHERE PrdName = 'Nut'")) + ",0," +
            std::to_string(dst("SELECT PrdId FROM PrdMst WHERE PrdName = 'Nut'")));
    // This row ties the imported challan in SP to its stock document in SF1: MdlFrTrnId holds the
    // first key and EngnFrTrnId the second.
    EXPECT_EQ(
        dst("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ? AND MdlId = 19 AND MdlEntType = '1' AND "
            "EngnId = 2",
            {dc}, t),
        1);
    const long sf1 = dst("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ?", {dc}, t);
    EXPECT_EQ(dst("SELECT DocId FROM SF1 WHERE SF1Id = ?", {sf1}, t), 164);
    // The stock lines are numbered afresh, so 3, 5, 9 become 1, 2, 3.
    EXPECT_EQ(co.value(t, "SELECT group_concat(SrNo) FROM SF2 WHERE SF1Id = ?", {sf1}).ToString(), "1,2,3");
    EXPECT_EQ(dst("SELECT count(*) FROM LnkNew1", {}, t), 0);
    EXPECT_EQ(dst("SELECT count(*) FROM SP WHERE DocNo = 6", {}, t), 1);  // " dc/" 6 was there
    const auto l = log();
    EXPECT_EQ(std::count(l.begin(), l.end(), "DC164 Merged : 1"), 1);
    // " dc/" 6 was there: listed after the count.
    EXPECT_EQ(l.back(), "Delivery Challan Not Merged : 1");
    // A count of zero links is left out of the log altogether.
    EXPECT_EQ(std::count(l.begin(), l.end(), "Links Merged : 0"), 0);
}

// A party the open company does not know is written as 0 and the challan is
// still imported; no open item, offer or voucher is made for account 0.
TEST_F(ImportFromCompanyTest, AChallanOfAnUnknownPartyComesWithoutOpenItems) {
    const char* t = TestCompany::kTrn;
    src(t,
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, SttsId) VALUES "
        "(1, 1, 1, 164, 'DC/', 7, '2024-05-03', 77, '1')");
    // Product 88 is unknown as well, and its stock line is still written.
    src(t, "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, 88, 5, 100)");
    ASSERT_EQ(run(true).kind, merge::MergeOutcome::Merged);
    const long dc = dst("SELECT SPId FROM SP WHERE DocPref = 'DC/' AND DocNo = 7", {}, t);
    ASSERT_GT(dc, 0);
    // The sum checks the party and its group in one query.
    EXPECT_EQ(dst("SELECT Act1Id + Grp1Id FROM SP WHERE SPId = ?", {dc}, t), 0);
    EXPECT_EQ(dst("SELECT PartyId FROM SF1 WHERE DocId = 164", {}, t), 0);
    EXPECT_EQ(dst("SELECT count(*) FROM SF2", {}, t), 1);
    for (const char* table : {"AgA1", "AgA2", "File1", "File2", "LnkNew1"})
        EXPECT_EQ(dst(std::string("SELECT count(*) FROM ") + table, {}, t), 0) << table;
    // Nothing follows the count, so the challan was not listed as refused.
    EXPECT_EQ(log().back(), "DC164 Merged : 1");
}

TEST_F(ImportFromCompanyTest, AnotherYearBringsTheMastersOnly) {
    // One day's difference in the closing date is enough for the years not to match.
    src(TestCompany::kSys, "UPDATE OldMst SET OldToDt = '2025-03-30'");
    src(TestCompany::kMst,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (31, 'Ramesh Traders', 4, 1)");
    // The outcome is still Merged although challans were asked for; only the log tells that they
    // were left out.
    ASSERT_EQ(run(true).kind, merge::MergeOutcome::Merged);
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst WHERE ActName = 'Ramesh Traders'"), 1);
    const auto l = log();
    // The size is unsigned, so without this check a log of one line would make the index below
    // wrap round.
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], "Financial year of selected company and current company not matching.");
    EXPECT_EQ(l.back(), "No Transaction is merged.");
}

TEST_F(ImportFromCompanyTest, AFailureInTheChallansImportsNothing) {
    // This account would be imported without trouble by itself, so its absence at the end shows
    // that a failure in the challans undoes the masters too.
    src(TestCompany::kMst,
        "INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID) VALUES (31, 'Ramesh Traders', 4, 1)");
    src(TestCompany::kTrn, "DROP TABLE SPDet");
    src(TestCompany::kTrn,
        "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, SttsId) VALUES "
        "(1, 1, 1, 164, 'DC/', 5, '2024-05-01', '1')");
    const auto out = run(true);
    EXPECT_EQ(out.kind, merge::MergeOutcome::Failed);
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst WHERE ActName = 'Ramesh Traders'"), 0);
    EXPECT_EQ(dst("SELECT count(*) FROM SP", {}, TestCompany::kTrn), 0);
    EXPECT_EQ(log().back(), "Nothing was imported.");
}

// ---- the import database ----

class ImportDbTest : public ::testing::Test {
protected:
    // An Import.mdb of the given script in the folder.
    void makeDb(const std::string& script) {
        // The file holds an SQLite database in spite of its extension, the same as the recipe test
        // below makes with sqlite3.
        testing_support::SqliteMeanwhile sqlite;
        db::CreateDatabase(folder / "Import.mdb", script, 1);
    }
    // Points the import at the master connection, company and year that the working context has
    // open.
    merge::ImportTarget target() {
        auto& c = Ctx();
        return {c.cnMst351, c.intNewId, c.intOldId, {}};
    }
    long long dst(const std::string& sql, const db::Params& p = {}) {
        return co.count(TestCompany::kMst, sql, p);
    }
    // Kind 1 reads the Customers table and kind 2 Suppliers. The result is the number of accounts
    // added, so names already present do not count.
    long importParties(int kind) {
        db::Connection in;
        merge::OpenImportDb(in, folder / "Import.mdb");
        return merge::ImpParties(target(), in, kind);
    }
    // Returns the number of products added, counted in the same way.
    long importProducts() {
        db::Connection in;
        merge::OpenImportDb(in, folder / "Import.mdb");
        return merge::ImpPrdList(target(), in);
    }

    TestCompany co;
    TempFolder folder;
};

const char* const kParties =
    "CREATE TABLE Customers (Name, Code, Address1, Address2, City, PIN, phone1, Phone2, Phone3, Phone4, LST, "
    "CST, "
    "ExRegNo, ECCNo, ExRange, ExCommissionerate, ExDivision);";

TEST_F(ImportDbTest, CustomersBecomeAccountsOnce) {
    co.addAccount("Shree Metals");
    const std::string longName(70, 'L');
    // Five rows, of which four are new: ' shree metals ' matches the existing account once blanks
    // and case are ignored.
    makeDb(std::string(kParties) +
           "INSERT INTO Customers (Name, Code, Address1) VALUES ('Acme Tools', 'C1', 'MG Road'), "
           "('Bare Name', 'C2', ''), (' shree metals ', '', ''), ('D''Souza Traders', '', ''), ('" +
           longName + "', '', '');");
    EXPECT_EQ(importParties(1), 4);
    const long acme = dst("SELECT ActId FROM ActMst WHERE ActName = 'Acme Tools'");
    // New accounts start above the reserved keys, and customers go to group 4.
    EXPECT_GE(acme, 31);
    EXPECT_EQ(dst("SELECT ActGrpId FROM ActMst WHERE ActId = ?", {acme}), 4);
    // Fields the import has no value for must be stored as empty text. A null would fail these
    // comparisons and give a count of 0.
    EXPECT_EQ(dst("SELECT count(*) FROM ActDet WHERE ActId = ? AND MAdd1 = 'MG Road' AND MAdd3 = '' AND "
                  "MEmail = ''",
                  {acme}),
              1);
    // A code without an address is not enough to make a details row.
    EXPECT_EQ(dst("SELECT count(*) FROM ActDet WHERE ActId = (SELECT ActId FROM ActMst WHERE ActName = 'Bare "
                  "Name')"),
              0);
    // The doubled quote is SQL for a single apostrophe, which is dropped from the stored name.
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst WHERE ActName = 'DSouza Traders'"), 1);
    // Names are cut to 50 characters. The next run has to compare the cut name, or the 70-letter
    // one would be added again.
    EXPECT_EQ(dst("SELECT count(*) FROM ActMst WHERE ActName = ?", {longName.substr(0, 50)}), 1);
    // Again: nothing new, the long name included.
    EXPECT_EQ(importParties(1), 0);
    // No Suppliers table: the cause, nothing written.
    try {
        importParties(2);
        FAIL();
    } catch (const merge::ImportError& e) {
        EXPECT_NE(std::string(e.what()).find("Suppliers"), std::string::npos);
    }
}

TEST_F(ImportDbTest, ProductsWithTheirPartsUnitAndGroups) {
    // The parts are joined with a dash. Empty parts at the end add nothing, as in Bolt-M8, but an
    // empty first part keeps its dash and gives -B.
    makeDb(
        "CREATE TABLE Products (Part1, Part2, Part3, Part4, Part5, Unit, Specification, ProductCode, "
        "SubGroup, "
        "MainGroup);"
        "INSERT INTO Products VALUES ('Bolt', 'M8', '', '', '', 'Nos', 'steel', 'B8', 'Fasteners', ''), "
        "('', 'B', '', '', '', 'Nos', '', '', 'Fasteners', ''), ('Nut', '', '', '', '', 'Nos', '', '', "
        "'Other', '');");
    EXPECT_EQ(importProducts(), 3);
    const long bolt = dst("SELECT PrdId FROM PrdMst WHERE PrdName = 'Bolt-M8'");
    ASSERT_GT(bolt, 0);
    // Each part has a key of its own: the three empty ones stay 0, and M8 gets one.
    EXPECT_EQ(dst("SELECT PrdId3 + PrdId4 + PrdId5 FROM PrdMst WHERE PrdId = ?", {bolt}), 0);
    EXPECT_GT(dst("SELECT PrdId2 FROM PrdMst WHERE PrdId = ?", {bolt}), 0);
    EXPECT_EQ(dst("SELECT count(*) FROM PrdMst WHERE PrdName = '-B'"), 1);
    // An empty main group falls back to this name, stored once for all three products. Fasteners
    // likewise appears once, although two products use it.
    EXPECT_EQ(dst("SELECT count(*) FROM PrdGrpMn WHERE PrdGrpMnName = 'MAIN GROUP'"), 1);
    EXPECT_EQ(dst("SELECT count(*) FROM PrdGrpMst WHERE PrdGrpName = 'Fasteners'"), 1);
    EXPECT_EQ(dst("SELECT UnitName = 'Nos' FROM UnitMst WHERE UnitId = (SELECT PrdUnit1Id FROM PrdMst WHERE "
                  "PrdId = ?)",
                  {bolt}),
              1);
    EXPECT_EQ(importProducts(), 0);
}

// Two desks importing one file at once: the master file's write lock keeps
// them apart, so every name comes once whichever desk added it.
TEST_F(ImportDbTest, TwoDesksImportingOneFileAtOnceAddEachNameOnce) {
    std::string rows;
    for (int i = 1; i <= 300; ++i)
        rows += std::string(i > 1 ? ", " : "") + "('Party " + std::to_string(i) + "')";
    makeDb(std::string(kParties) + "INSERT INTO Customers (Name) VALUES " + rows + ";");
    // Runs the whole import on the caller's connection and starts it over after a lock clash; any
    // other error goes out to the caller. Names added meanwhile by the other desk are found and
    // skipped on the next attempt.
    const auto desk = [&](db::Connection& mst) {
        db::Connection in;
        merge::OpenImportDb(in, folder / "Import.mdb");
        merge::ImportTarget to{mst, Ctx().intNewId, Ctx().intOldId, {}};
        for (;;) {
            try {
                return merge::ImpParties(to, in, 1);
            } catch (const db::Error& e) {
                if (e.kind() != db::ErrorKind::LockClash) throw;
            }
        }
    };
    // An SQLite connection must not be used across a fork, so both processes open their own
    // afterwards.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection mst;
            mst.Open(co.path(TestCompany::kMst));
            // A short wait brings a clash back quickly as an error, which the loop in desk answers
            // by trying again.
            mst.SetBusyTimeout(50);
            desk(mst);
        } catch (...) {
            // An exception must not climb into the test framework inside the child, so it is
            // turned into the exit code that the parent checks.
            code = 1;
        }
        // Leaves without running destructors. Otherwise the child would tidy away the company and
        // folder that the parent is still using.
        _exit(code);
    }
    db::Connection mst;
    mst.Open(co.path(TestCompany::kMst));
    mst.SetBusyTimeout(50);
    long added = 0;
    // Records a failure without leaving the test, so the child is still waited for.
    EXPECT_NO_THROW(added = desk(mst));
    int status = 0;
    // The child may still be writing, so the rows are counted only after it has ended.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The lock covers the whole import, so one desk adds all 300 names and the other none. A
    // number in between would mean that the two had mixed.
    EXPECT_TRUE(added == 0 || added == 300) << added;
    // Packs two counts into one number: 300 rows and 300 different names give 300 * 1000 + 300 =
    // 300300. Were every name stored twice, it would be 600300.
    EXPECT_EQ(
        dst("SELECT count(*) * 1000 + count(DISTINCT ActName) FROM ActMst WHERE ActName LIKE 'Party %'"),
        300300);
}

TEST_F(ImportDbTest, AFileThatIsNoDatabaseIsRefused) {
    // The stream is a temporary, so the file is written and closed before the search. The
    // upper-case name must be found too, and the plain text inside is then refused on opening.
    std::ofstream(folder / "IMPORT.MDB") << "Standard Jet DB, not ours";
    ASSERT_TRUE(merge::FindImportDb(folder.path()));
    db::Connection in;
    EXPECT_THROW(merge::OpenImportDb(in, *merge::FindImportDb(folder.path())), merge::ImportError);
}

// The recipe of docs/import-database.md, run on three small CSV files.
TEST_F(ImportDbTest, TheDocumentedRecipeMakesAnImportDatabase) {
    // The recipe needs the command-line tool, so the test is skipped on a machine without it.
    if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "sqlite3 is not installed";
    std::ofstream(folder / "customers.csv")
        << "Name,Code,Address1,Address2,City,PIN,phone1,Phone2,Phone3,Phone4,LST,CST,ExRegNo,ECCNo,ExRange,"
           "ExCommissionerate,ExDivision\nAcme Tools,C1,MG Road,,Pune,411001,,,,,,,,,,,\n";
    std::ofstream(folder / "suppliers.csv")
        << "Name,Code,Address1,Address2,City,PIN,phone1,Phone2,Phone3,Phone4,LST,CST,ExRegNo,ECCNo,ExRange,"
           "ExCommissionerate,ExDivision\nSteel Mart,S1,,,,,,,,,,,,,,,\n";
    std::ofstream(folder / "products.csv")
        << "Part1,Part2,Part3,Part4,Part5,Unit,Specification,ProductCode,SubGroup,MainGroup\n"
           "Bolt,M8,,,,Nos,,,Fasteners,\n";
    // The cd is part of the same command because every system call starts a new shell. printf
    // turns each \n into a line end, giving sqlite3 one command per line, and .import makes a
    // missing table with the columns of the CSV header.
    const std::string cmd =
        "cd '" + folder.path().string() +
        "' && printf '.mode csv\\n.import customers.csv Customers\\n.import suppliers.csv "
        "Suppliers\\n.import products.csv Products\\n' | sqlite3 Import.mdb";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(importParties(1), 1);
    EXPECT_EQ(importParties(2), 1);
    EXPECT_EQ(importProducts(), 1);
    // Suppliers go to group 5, where customers go to 4.
    EXPECT_EQ(dst("SELECT ActGrpId FROM ActMst WHERE ActName = 'Steel Mart'"), 5);
    EXPECT_EQ(dst("SELECT count(*) FROM PrdMst WHERE PrdName = 'Bolt-M8'"), 1);
}

}  // namespace
