// The save transaction guard and the keys it hands out.
#include "platform/db/Transaction.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/db/Keys.h"
#include "platform/db/Statistics.h"
#include "tests/platform/db/DbFixture.h"

using db::ErrorKind;

namespace {

class Saves : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        cn.Execute(
            "CREATE TABLE KeyMarks (TblName TEXT NOT NULL UNIQUE COLLATE NOCASE, LastId INTEGER NOT NULL "
            "DEFAULT 0)");
    }
    // What another desk sees: only committed rows.
    long long CommittedCount() {
        db::Connection other;
        other.Open(file);
        db::Recordset rs;
        rs.Open(other, "SELECT COUNT(*) FROM Party");
        return rs[0].ToLong();
    }
    long Next() { return db::NextKey(cn, "Party", "PartyId"); }
};

}  // namespace

TEST_F(Saves, GuardCommitsOrRollsBackWhenItGoes) {
    {
        db::Transaction t(cn);
        AddParty(1, "Kept", "X", 0, nullptr);
        t.Commit();
    }
    {
        db::Transaction t(cn);
        AddParty(2, "Dropped", "X", 0, nullptr);
    }
    EXPECT_EQ(cn.TransLevel(), 0);
    EXPECT_EQ(CommittedCount(), 1);

    // An inner save that fails takes only its own rows with it.
    {
        db::Transaction outer(cn);
        AddParty(3, "Outer", "X", 0, nullptr);
        {
            db::Transaction inner(cn);
            AddParty(4, "Inner", "X", 0, nullptr);
        }
        EXPECT_EQ(cn.TransLevel(), 1);
        outer.Commit();
    }
    EXPECT_EQ(Count("PartyId IN (3, 4)"), 1);
    EXPECT_EQ(Count("PartyId = 3"), 1);
}

// A throw out of a nested save must not leave the shared connection inside a
// transaction, or every later save would only be a savepoint that never commits.
TEST_F(Saves, AThrowInsideANestedSaveLeavesTheConnectionUsable) {
    db::Connection shared = cn;  // another name for the same connection
    try {
        db::Transaction outer(cn);
        AddParty(1, "A", "X", 0, nullptr);
        db::Transaction inner(shared);
        AddParty(2, "B", "X", 0, nullptr);
        throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(cn.TransLevel(), 0);
    {
        db::Transaction next(shared);
        AddParty(5, "Later", "X", 0, nullptr);
        next.Commit();
    }
    EXPECT_EQ(CommittedCount(), 1);

    // An inner level left open past its guard: the outer commit refuses, and
    // its guard still rolls everything back.
    try {
        db::Transaction outer(cn);
        AddParty(6, "C", "X", 0, nullptr);
        cn.BeginTrans();
        outer.Commit();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Other);
    }
    EXPECT_EQ(cn.TransLevel(), 0);
    EXPECT_EQ(CommittedCount(), 1);
}

TEST_F(Saves, KeysAreNeverGivenTwice) {
    db::Transaction t(cn);
    EXPECT_EQ(Next(), 1);
    EXPECT_EQ(Next(), 2);  // taken but not yet written: still not given again
    AddParty(41, "High", "X", 0, nullptr);
    EXPECT_EQ(Next(), 42);
    AddParty(42, "Last", "X", 0, nullptr);
    cn.Execute("DELETE FROM Party WHERE PartyId >= 41");
    EXPECT_EQ(Next(), 43);  // the deleted rows' keys stay theirs
    t.Commit();

    // A mark older than the rows (a file written by an earlier build) gives way to them.
    cn.Execute("INSERT INTO Party (PartyId) VALUES (100)");
    db::Transaction u(cn);
    EXPECT_EQ(Next(), 101);
    u.Commit();
    db::Recordset rs;
    rs.Open(cn, "SELECT LastId FROM KeyMarks WHERE TblName = 'PARTY'");
    EXPECT_EQ(rs[0].ToLong(), 101);
}

// A block of keys is one step: none of it is given again, whether written,
// deleted or never used, and a failed save gives the whole block back.
TEST_F(Saves, KeysInABlockAreNeverGivenTwice) {
    {
        db::Transaction t(cn);
        EXPECT_EQ(db::NextKeys(cn, "Party", "PartyId", 5), 1);  // 1..5
        AddParty(2, "Second", "X", 0, nullptr);
        EXPECT_EQ(Next(), 6);
        EXPECT_EQ(db::NextKeys(cn, "Party", "PartyId", 0), 0);  // none taken
        EXPECT_EQ(db::NextKeys(cn, "Party", "PartyId", 3, 31), 31);
        t.Commit();
    }
    cn.Execute("DELETE FROM Party");
    {
        db::Transaction t(cn);
        EXPECT_EQ(db::NextKeys(cn, "Party", "PartyId", 2), 34);
        EXPECT_EQ(Next(), 36);
    }
    db::Transaction t(cn);
    EXPECT_EQ(Next(), 34);
    // A row written past the mark by an earlier build moves the block above it.
    AddParty(80, "Old", "X", 0, nullptr);
    EXPECT_EQ(db::NextKeys(cn, "Party", "PartyId", 4), 81);
    EXPECT_EQ(Next(), 85);
}

// Two desks taking keys and saving rows at once: each save waits for the
// other's writer lock, and no key is given twice.
TEST_F(Saves, TwoProcessesTakingKeysAtOnceNeverShareOne) {
    constexpr int kSaves = 40;
    const auto save = [this](db::Connection& c) {
        for (int i = 0; i < kSaves; ++i) {
            db::Transaction t(c);
            const long key = db::NextKey(c, "Party", "PartyId");
            c.Execute("INSERT INTO Party (PartyId, Name) VALUES (?, ?)", {key, getpid()});
            t.Commit();
        }
    };
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection other;
            other.Open(file);
            save(other);
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    save(cn);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Count(), 2 * kSaves);
    EXPECT_EQ(db::KeyMark(cn, "Party"), 2 * kSaves);
    EXPECT_EQ(Count(("Name = '" + std::to_string(pid) + "'").c_str()), kSaves);
}

TEST_F(Saves, AFloorKeepsKeysAboveTheDeliveredRowsAndIsMarked) {
    db::Transaction t(cn);
    EXPECT_EQ(db::NextKey(cn, "Party", "PartyId", 31), 31);
    EXPECT_EQ(db::NextKey(cn, "Party", "PartyId", 31), 32);  // the floor's key was marked as given
    t.Commit();
}

TEST_F(Saves, AFailedSaveGivesItsKeysBack) {
    {
        db::Transaction t(cn);
        EXPECT_EQ(Next(), 1);
        t.Commit();
    }
    {
        db::Transaction t(cn);
        EXPECT_EQ(Next(), 2);
        EXPECT_EQ(Next(), 3);
    }
    db::Transaction t(cn);
    EXPECT_EQ(Next(), 2);
}

// A save's keys reserved: the same keys as one by one, with one read before
// and one write of the marks after, whatever it takes between.
TEST_F(Saves, ReservedKeysAreTheKeysOneByOneInTwoStatements) {
    cn.Execute("CREATE TABLE Town (TownId INTEGER NOT NULL PRIMARY KEY, Name TEXT)");
    cn.Execute("CREATE TABLE Route (RouteId INTEGER NOT NULL PRIMARY KEY)");
    {
        db::Transaction t(cn);
        EXPECT_EQ(Next(), 1);  // Party has a mark, Town none
        t.Commit();
    }
    cn.Execute("INSERT INTO Town VALUES (7, 'Old')");  // a row above any mark
    struct Count : db::StatementObserver {
        int n = 0;
        void Ran(std::string_view) override { ++n; }
        void Executed(std::string_view, const db::Params&) override {}
    } count;
    {
        db::Transaction t(cn);
        db::Observe(cn, &count);
        db::KeyReservation keys(cn, {{"Party", "PartyId"}, {"Town", "TownId"}, {"Route", "RouteId"}});
        EXPECT_EQ(count.n, 1);
        EXPECT_EQ(db::NextKeys(cn, "Party", "PartyId", 3), 2);
        EXPECT_EQ(db::NextKey(cn, "party", "partyid"), 5);  // names as the file compares them
        EXPECT_EQ(db::NextKey(cn, "Town", "TownId"), 8);
        EXPECT_EQ(db::NextKeys(cn, "Town", "TownId", 2, 31), 31);
        EXPECT_EQ(count.n, 1);
        keys.Settle();
        EXPECT_EQ(count.n, 3);  // the mark of Party rewritten, Town's added; Route gave none
        db::Observe(cn, nullptr);
        t.Commit();
    }
    EXPECT_EQ(db::KeyMark(cn, "Party"), 5);
    EXPECT_EQ(db::KeyMark(cn, "Town"), 32);
    EXPECT_EQ(db::KeyMark(cn, "Route"), 0);
    {
        // Dropped unsettled with its save: nothing was marked, the keys come again.
        db::Transaction t(cn);
        db::KeyReservation keys(cn, {{"Party", "PartyId"}});
        EXPECT_EQ(Next(), 6);
    }
    db::Transaction t(cn);
    EXPECT_EQ(Next(), 6);
    EXPECT_THROW(db::KeyReservation(cn, {{"Party; DROP TABLE Party", "PartyId"}}), db::Error);
}

TEST_F(Saves, KeysAreRefusedOutsideASaveOrForNamesOfNoTable) {
    const auto kind = [&](const std::function<void()>& f) {
        try {
            db::Savepoint sp(cn);  // the save goes on after each refusal
            f();
        } catch (const db::Error& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no error";
        return ErrorKind::Other;
    };
    EXPECT_EQ(kind([&] { Next(); }), ErrorKind::Other);
    db::Transaction t(cn);
    EXPECT_EQ(kind([&] { db::NextKey(cn, "Party; DROP TABLE Party", "PartyId"); }), ErrorKind::Other);
    EXPECT_EQ(kind([&] { db::NextKey(cn, "Party", "PartyId) FROM Party --"); }), ErrorKind::Other);
    EXPECT_EQ(kind([&] { db::NextKey(cn, "NoSuchTable", "Id"); }), ErrorKind::MissingTable);
    cn.Execute("DROP TABLE KeyMarks");
    EXPECT_EQ(kind([&] { Next(); }), ErrorKind::MissingTable);
    EXPECT_EQ(Count(), 0);
}

TEST_F(Saves, AReadTransactionSeesOneMomentAndLocksNothing) {
    AddParty(1, "Before", "X", 0, nullptr);
    db::Connection other;
    other.Open(file);
    const auto count = [this] {
        db::Recordset rs;
        rs.Open(cn, "SELECT COUNT(*) FROM Party");
        return rs[0].ToLong();
    };
    {
        db::ReadTransaction read(cn);
        EXPECT_EQ(count(), 1);
        // Another desk writes meanwhile: no lock stops it, and this run does not see it.
        other.Execute("INSERT INTO Party (PartyId, Name) VALUES (2, 'During')");
        EXPECT_EQ(count(), 1);
    }
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(cn.TransLevel(), 0);
    // Inside a save it leaves the save's transaction alone.
    db::Transaction t(cn);
    {
        db::ReadTransaction read(cn);
        EXPECT_EQ(cn.TransLevel(), 1);
    }
    EXPECT_EQ(cn.TransLevel(), 1);
}

// A caller that lets a statement fail and goes on asks for a savepoint: what
// ran inside it is undone, the rest of the save stays and commits.
TEST_F(Saves, ASavepointLetsAFailureGoAndTheSaveGoesOn) {
    AddParty(9, "Taken", "X", 0, nullptr);
    db::Transaction t(cn);
    AddParty(1, "Before", "X", 0, nullptr);
    for (int id : {2, 9}) {
        try {
            db::Savepoint sp(cn);
            AddParty(id + 100, "Inside", "X", 0, nullptr);
            AddParty(id, "Clash or not", "X", 0, nullptr);
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Constraint);
        }
    }
    {
        db::Savepoint kept(cn);  // left without a failure: its rows stay
        AddParty(3, "After", "X", 0, nullptr);
    }
    t.Commit();
    EXPECT_EQ(CommittedCount(), 5);  // 9, 1, 102, 2, 3: not 109
    EXPECT_EQ(Count("PartyId = 109"), 0);
}

// Without a savepoint a failed write fails the whole save, wherever the
// server tells of it, in the failed statement's own words; nothing of the
// save stays, and the next save works.
TEST_F(Saves, AFailedWriteFailsTheSaveInItsOwnWords) {
    AddParty(9, "Taken", "X", 0, nullptr);
    std::string alone;  // the failure's words as a statement of its own
    try {
        AddParty(9, "Clash", "X", 0, nullptr);
    } catch (const db::Error& e) {
        alone = e.description();
    }
    std::string words;
    {
        db::Transaction t(cn);
        try {
            AddParty(1, "A", "X", 0, nullptr);
            AddParty(9, "Clash", "X", 0, nullptr);
            AddParty(2, "B", "X", 0, nullptr);
            db::Recordset rs;
            rs.Open(cn, "SELECT COUNT(*) FROM Party");
            t.Commit();
            FAIL() << "saved";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Constraint);
            words = e.description();
        }
    }
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(words, alone);
    EXPECT_EQ(CommittedCount(), 1);
    db::Transaction next(cn);
    AddParty(3, "Next", "X", 0, nullptr);
    next.Commit();
    EXPECT_EQ(CommittedCount(), 2);
}

// Inserts inside a save tell their rows, whether sent at once or later, and
// a read inside the save sees them; an inner level rolled back drops its own.
TEST_F(Saves, WritesInsideASaveCountTheirRowsAndAreSeen) {
    db::Transaction t(cn);
    EXPECT_EQ(cn.Execute("INSERT INTO Party (PartyId, Name) VALUES (?, 'A'), (?, 'B')", {1, 2}), 2);
    EXPECT_EQ(cn.Execute("INSERT INTO Party (PartyId, Name) SELECT 3, 'C'"), 1);
    {
        db::Transaction inner(cn);
        EXPECT_EQ(cn.Execute("INSERT INTO Party (PartyId, Name) VALUES (4, 'D')"), 1);
    }
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(cn.Execute("UPDATE Party SET City = 'Nasik' WHERE PartyId < 3"), 2);
    t.Commit();
    EXPECT_EQ(CommittedCount(), 3);
}

// A table altered under statements the connection ran before: they read its new shape.
TEST_F(Saves, AStatementRunAgainAfterItsTableChangesReadsTheNewShape) {
    AddParty(1, "A", "X", 0, nullptr);
    const auto columns = [&] {
        db::Recordset rs;
        rs.Open(cn, "SELECT * FROM Party");
        return rs.FieldCount();
    };
    const int before = columns();
    cn.Execute("ALTER TABLE Party ADD COLUMN Extra TEXT");
    EXPECT_EQ(columns(), before + 1);
}
