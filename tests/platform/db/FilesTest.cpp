/*
 * Exercises copying, renaming, moving, listing and removing whole database files, and checks that
 * triggers, indexes, keys and the stored version go along with the rows. The fixture makes a
 * source with the party tables at version 4 and a target with one stale table at version 2, so a
 * test can tell by content and by version which database lies under a name. RowsOf reads a result
 * as one string for comparing, KindOfFailure turns an expected exception into its kind, and
 * AddParties proves that the triggers and constraints still work after the operation.
 */
#include "platform/db/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "tests/support/TempFolder.h"

namespace {

using db::ErrorKind;

// A party table with a key, a unique and a plain index, and a trigger that
// keeps each city's count in a second table.
constexpr const char* kPartyScript = R"(
CREATE TABLE Party (PartyId INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(50) COLLATE NOCASE NOT NULL,
                    City VARCHAR(30) COLLATE NOCASE DEFAULT 'Pune', Code VARCHAR(10));
CREATE UNIQUE INDEX PartyCode ON Party (Code);
CREATE INDEX PartyCity ON Party (City, Name);
CREATE TABLE CityCount (City VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY, N INTEGER NOT NULL);
CREATE TRIGGER PartyCounted AFTER INSERT ON Party BEGIN
    INSERT INTO CityCount (City, N) VALUES (NEW.City, 1) ON CONFLICT (City) DO UPDATE SET N = N + 1;
END;
INSERT INTO Party (PartyId, Name, City, Code) VALUES (1, 'Asha', 'Pune', 'A1');
INSERT INTO Party (PartyId, Name, City, Code) VALUES (2, 'Vijay', 'Nasik', 'V1');
)";

// Only db::Error is caught, so another exception type leaves the helper and fails the test. When f
// throws nothing, the failure is recorded before Other is returned, so a caller that expects Other
// cannot pass by accident.
ErrorKind KindOfFailure(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::Error& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return ErrorKind::Other;
}

// Opens its own connection on each call, so the result comes from the named database and not from
// a connection the test already holds. Fields are joined by commas and each row ends in a
// semicolon, as in "Nasik,1;Pune,1;"; no rows give an empty string.
std::string RowsOf(const std::filesystem::path& file, const std::string& sql) {
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    std::string out;
    for (rs.Open(cn, sql); !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i)
            out += rs[i].ToString() + (i + 1 < rs.FieldCount() ? "," : "");
        out += ";";
    }
    return out;
}

constexpr const char* kParties = "SELECT PartyId, Name, City, Code FROM Party ORDER BY PartyId";
constexpr const char* kCounts = "SELECT City, N FROM CityCount ORDER BY City";
// An index that SQLite makes for a key has NULL in sql, so the filter leaves just the two created
// by the script.
constexpr const char* kIndexes =
    "SELECT upper(name) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name";

class DatabaseFiles : public ::testing::Test {
protected:
    void SetUp() override {
        db::CreateDatabase(source, kPartyScript, 4);
        db::CreateDatabase(target, "CREATE TABLE Stale (Id INTEGER); INSERT INTO Stale VALUES (9);", 2);
    }
    // Runs while the folder member still exists, since its path is needed to find the databases.
    void TearDown() override { db::RemoveFolderDatabases(folder.path()); }

    // The file's triggers, keys and indexes at work: a new party counted, a
    // second of the same code refused.
    void AddParties(const std::filesystem::path& file) {
        db::Connection cn;
        cn.Open(file);
        // The count's key ignores case, so 'pune' adds to the Pune row instead of starting a new
        // one.
        cn.Execute("INSERT INTO Party (PartyId, Name, City, Code) VALUES (3, 'Meena', 'pune', 'M1')");
        // Code 'A1' belongs to party 1, so the unique index refuses this row; the city's count
        // must not move.
        EXPECT_EQ(KindOfFailure(
                      [&] { cn.Execute("INSERT INTO Party (PartyId, Name, Code) VALUES (4, 'X', 'A1')"); }),
                  ErrorKind::Constraint);
        EXPECT_EQ(KindOfFailure([&] { cn.Execute("INSERT INTO Party (PartyId, Name) VALUES (1, 'Y')"); }),
                  ErrorKind::Constraint);
        // City is left out and falls back to 'Pune', so a full run raises Pune by two, from 1 to
        // 3. The missing Code is NULL, which a unique index does not treat as a duplicate.
        cn.Execute("INSERT INTO Party (PartyId, Name) VALUES (5, 'Ravi')");
    }

    // Must stay declared before source and target, whose initializers use it.
    testing_support::TempFolder folder;
    const std::filesystem::path source = folder / "M1.sdb";
    const std::filesystem::path target = folder / "M2.sdb";
};

TEST_F(DatabaseFiles, CopyReplacesTheTargetWholeAndWorksOnItsOwn) {
    db::CopyDatabase(source, target);
    EXPECT_EQ(RowsOf(target, kParties), RowsOf(source, kParties));
    EXPECT_EQ(RowsOf(target, kCounts), "Nasik,1;Pune,1;");
    EXPECT_EQ(RowsOf(target, kIndexes), "PARTYCITY;PARTYCODE;");
    EXPECT_EQ(db::ReadDatabaseVersion(target), 4);
    EXPECT_EQ(KindOfFailure([&] { RowsOf(target, "SELECT * FROM Stale"); }), ErrorKind::MissingTable);

    // The copy's trigger counts in the copy; the source stays as it was.
    AddParties(target);
    EXPECT_EQ(RowsOf(target, kCounts), "Nasik,1;Pune,3;");
    EXPECT_EQ(RowsOf(source, kCounts), "Nasik,1;Pune,1;");
    EXPECT_EQ(RowsOf(target, "SELECT City FROM Party WHERE PartyId = 5"), "Pune;");
    // The same party ids go in again without a clash, which shows that the two databases share no
    // rows.
    AddParties(source);
    EXPECT_EQ(RowsOf(source, kCounts), "Nasik,1;Pune,3;");
}

TEST_F(DatabaseFiles, RenameMovesTheFileWithItsTriggers) {
    const auto moved = folder / "M3.sdb";
    db::RenameDatabase(source, moved);
    EXPECT_FALSE(db::DatabaseExists(source));
    EXPECT_EQ(RowsOf(moved, kCounts), "Nasik,1;Pune,1;");
    AddParties(moved);
    EXPECT_EQ(RowsOf(moved, kCounts), "Nasik,1;Pune,3;");

    // Over an existing file, which goes.
    db::RenameDatabase(moved, target);
    EXPECT_FALSE(db::DatabaseExists(moved));
    EXPECT_EQ(RowsOf(target, kCounts), "Nasik,1;Pune,3;");
    EXPECT_EQ(RowsOf(target, kIndexes), "PARTYCITY;PARTYCODE;");
    // Version 4 came with the moved file; the replaced target had 2.
    EXPECT_EQ(db::ReadDatabaseVersion(target), 4);
}

TEST_F(DatabaseFiles, AFolderMoveTakesEveryFileWithItsTriggersOverSameNamedOnes) {
    testing_support::TempFolder other;
    db::CreateDatabase(other / "M1.sdb", "CREATE TABLE Stale (Id INTEGER);", 1);
    db::MoveFolderDatabases(folder.path(), other.path());
    EXPECT_TRUE(db::FolderDatabases(folder.path()).empty());
    // Two and not three: the moved M1 took the place of the one already there, and M2 came along
    // beside it.
    EXPECT_EQ(db::FolderDatabases(other.path()).size(), 2u);
    const auto moved = other / "M1.sdb";
    EXPECT_EQ(db::ReadDatabaseVersion(moved), 4);
    AddParties(moved);
    EXPECT_EQ(RowsOf(moved, kCounts), "Nasik,1;Pune,3;");
    EXPECT_EQ(RowsOf(other / "M2.sdb", "SELECT Id FROM Stale"), "9;");
    // The fixture's TearDown clears only its own folder, so this one is cleared here.
    db::RemoveFolderDatabases(other.path());
}

TEST_F(DatabaseFiles, AMissingSourceIsCannotOpenAndLeavesTheTarget) {
    const auto missing = folder / "None.sdb";
    EXPECT_EQ(KindOfFailure([&] { db::CopyDatabase(missing, target); }), ErrorKind::CannotOpen);
    EXPECT_EQ(KindOfFailure([&] { db::RenameDatabase(missing, target); }), ErrorKind::CannotOpen);
    // The row 9 is still there, so both failed calls left the target's contents alone.
    EXPECT_EQ(RowsOf(target, "SELECT Id FROM Stale"), "9;");
    // Copying a database onto itself is an error of kind Other, and the source must keep its rows.
    EXPECT_EQ(KindOfFailure([&] { db::CopyDatabase(source, source); }), ErrorKind::Other);
    EXPECT_EQ(RowsOf(source, kCounts), "Nasik,1;Pune,1;");
}

TEST_F(DatabaseFiles, RemovedFilesAreGone) {
    // A folder's files are listed under names that open them.
    std::ofstream(folder / "notes.txt") << "not a database";
    const auto listed = db::FolderDatabases(folder.path());
    // The two databases from SetUp; the text file is not counted.
    ASSERT_EQ(listed.size(), 2u);
    // Relies on M1 being listed before M2.
    EXPECT_EQ(RowsOf(listed[0], kCounts), "Nasik,1;Pune,1;");

    db::RemoveDatabase(source);
    EXPECT_EQ(db::FolderDatabases(folder.path()).size(), 1u);
    EXPECT_FALSE(db::DatabaseExists(source));
    // Opening a removed database has to fail rather than create an empty one under that name.
    EXPECT_EQ(KindOfFailure([&] { RowsOf(source, kParties); }), ErrorKind::CannotOpen);
    db::RemoveDatabase(source);  // already gone: no error
    EXPECT_TRUE(db::DatabaseExists(target));

    // A folder's files and its subfolders' go on the server; another folder's stay.
    if (!db::UsesServer()) return;
    std::filesystem::create_directories(folder / "sub");
    db::CopyDatabase(target, folder / "sub" / "M1.sdb");
    testing_support::TempFolder other;
    db::CopyDatabase(target, other / "M1.sdb");
    db::RemoveFolderDatabases(folder.path());
    EXPECT_FALSE(db::DatabaseExists(target));
    EXPECT_FALSE(db::DatabaseExists(folder / "sub" / "M1.sdb"));
    EXPECT_TRUE(db::DatabaseExists(other / "M1.sdb"));
    db::RemoveFolderDatabases(other.path());
    EXPECT_FALSE(db::DatabaseExists(other / "M1.sdb"));
}

}  // namespace
