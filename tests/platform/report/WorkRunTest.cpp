// A report's run in the work tables: a new key each run, the previous run's
// rows gone with it, and nothing lost when a run fails.
#include "platform/report/WorkRun.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/Recordset.h"
#include "tests/support/TempFolder.h"

namespace {

// Every test gets its own folder and database, so the exact keys it expects do not depend on other
// tests. Write and Rows go straight to the tables, past WorkRun, so they check it from outside.
class WorkRuns : public ::testing::Test {
protected:
    void SetUp() override {
        db::CreateDatabase(
            folder / "DataWork.mdb",
            "CREATE TABLE KeyMarks (TblName TEXT NOT NULL UNIQUE COLLATE NOCASE, LastId INTEGER "
            "NOT NULL DEFAULT 0);"
            "CREATE TABLE Head (RunId INTEGER, Name TEXT);"
            "CREATE TABLE Line (RunId INTEGER, Qty DOUBLE);",
            1);
        cn.Open(folder / "DataWork.mdb");
    }
    void Write(long run) {
        cn.Execute("INSERT INTO Head (RunId, Name) VALUES (?, 'x')", {static_cast<long long>(run)});
        cn.Execute("INSERT INTO Line (RunId, Qty) VALUES (?, 1)", {static_cast<long long>(run)});
    }
    // Adds the counts of both tables, so 0 means that neither a head nor a line is left. One Write
    // adds 2. The key is bound twice, once for each placeholder.
    long long Rows(long run) {
        db::Recordset rs;
        rs.Open(cn,
                "SELECT (SELECT COUNT(*) FROM Head WHERE RunId = ?) + (SELECT COUNT(*) FROM Line WHERE RunId "
                "= ?)",
                {static_cast<long long>(run), static_cast<long long>(run)});
        return rs[0].ToLong();
    }

    // Must stay declared before cn: members are destroyed in reverse order, so the connection goes
    // before the folder its database lies in.
    testing_support::TempFolder folder;
    db::Connection cn;
};

TEST_F(WorkRuns, EachRunTakesANewKeyAndDeletesThePrevious) {
    Write(7);  // another window's run
    report::WorkRun run("Head", "RunId", {"Line"});
    EXPECT_EQ(run.Id(), 0);
    const long first = run.Renew(cn, [this](long r) { Write(r); });
    EXPECT_EQ(first, 8) << "above every key the table holds";
    const long second = run.Renew(cn, [this](long r) { Write(r); });
    EXPECT_EQ(second, 9);
    EXPECT_EQ(run.Id(), second);
    EXPECT_EQ(Rows(first), 0);
    EXPECT_EQ(Rows(second), 2);

    // A key whose rows were deleted is never given again.
    run.Delete(cn);
    EXPECT_EQ(run.Id(), 0);
    EXPECT_EQ(Rows(second), 0);
    // Only key 7 is left in the tables, so their highest key alone would give 8 again. The 10
    // shows that the last key given, 9, is remembered.
    EXPECT_EQ(run.Renew(cn), 10);
    EXPECT_EQ(Rows(7), 2) << "the other window's run stays";
}

// A run alone in its tables is cleared whole; keys still move on, and rows
// of no run are left alone.
TEST_F(WorkRuns, ARunAloneInItsTablesIsClearedWhole) {
    report::WorkRun run("Head", "RunId", {"Line"});
    const long first = run.Renew(cn, [this](long r) {
        for (int i = 0; i < 3; ++i) Write(r);
    });
    const long second = run.Renew(cn, [this](long r) { Write(r); });
    EXPECT_GT(second, first);
    EXPECT_EQ(Rows(first), 0);
    EXPECT_EQ(Rows(second), 2);
    // Rows cannot see this line, since RunId = ? never matches NULL; hence the separate count
    // below.
    cn.Execute("INSERT INTO Line (RunId, Qty) VALUES (NULL, 5)");
    run.Delete(cn);
    EXPECT_EQ(Rows(second), 0);
    EXPECT_EQ(db::QueryValue(cn, "SELECT COUNT(*) FROM Line WHERE RunId IS NULL").ToLong(), 1);
    EXPECT_EQ(run.Renew(cn), second + 1);
}

TEST_F(WorkRuns, AFailedRunLeavesThePreviousOneInPlace) {
    report::WorkRun run("Head", "RunId", {"Line"});
    const long first = run.Renew(cn, [this](long r) { Write(r); });
    EXPECT_THROW(run.Renew(cn,
                           [this](long r) {
                               // Writes before it throws, so that there are rows to undo.
                               // Afterwards the run must still hold its first key and both its
                               // rows, with no transaction left open.
                               Write(r);
                               throw std::runtime_error("the fill failed");
                           }),
                 std::runtime_error);
    EXPECT_EQ(run.Id(), first);
    EXPECT_EQ(Rows(first), 2);
    EXPECT_EQ(cn.TransLevel(), 0);
    run.Delete(cn);
    EXPECT_EQ(Rows(first), 0);
}

}  // namespace
