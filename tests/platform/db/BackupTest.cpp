// Whole copies of a database other connections are using: every committed row
// of one moment, nothing uncommitted, and standing alone when asked to.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <fstream>

#include "platform/db/Backup.h"
#include "platform/db/Error.h"
#include "tests/platform/db/DbFixture.h"

namespace fs = std::filesystem;

namespace {

class Backup : public DbTest {
protected:
    long long CountIn(const fs::path& f) {
        db::Connection c;
        c.Open(f);
        db::Recordset rs;
        rs.Open(c, "SELECT COUNT(*) FROM Party");
        return rs[0].ToLong();
    }
    // The file format bytes of the header: 2 for a WAL file, 1 for a
    // rollback-journal one. Read before a connection opens the file (which
    // makes it a WAL file).
    int FormatOf(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        char header[20] = {};
        in.read(header, sizeof header);
        return header[18];
    }
    fs::path copy() const { return folder.path() / "Copy.sdb"; }
};

// A reader held on an older moment keeps the newer rows in the log: the copy
// still has them.
TEST_F(Backup, ARowStillInTheLogBehindAnOlderReaderIsCopied) {
    AddParty(1, "Anand", "Pune", 10, nullptr);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM Party", nullptr, nullptr, nullptr),
              SQLITE_OK);
    AddParty(2, "Bhave", "Nasik", 20, nullptr);

    db::CopyDatabase(file, copy(), db::JournalOfCopy::Rollback);
    sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(FormatOf(copy()), 1);
    EXPECT_FALSE(fs::exists(copy().string() + "-wal"));
    EXPECT_EQ(CountIn(copy()), 2);
}

// A write not yet committed is not in the copy, and the copy is whole; a
// quiet file copies the same, as a WAL file when asked.
TEST_F(Backup, AnUncommittedWriteStaysOutAndTheCopyIsWhole) {
    AddParty(1, "Anand", "Pune", 10, nullptr);
    AddParty(2, "Bhave", "Nasik", 20, nullptr);
    cn.BeginTrans();
    AddParty(3, "Chitale", "Sangli", 30, nullptr);
    db::CopyDatabase(file, copy(), db::JournalOfCopy::Rollback);
    cn.RollbackTrans();
    EXPECT_EQ(CountIn(copy()), 2);
    EXPECT_TRUE(db::CheckDatabase(copy()).problem.empty());

    db::CopyDatabase(file, copy(), db::JournalOfCopy::Wal);
    EXPECT_EQ(FormatOf(copy()), 2);
    EXPECT_EQ(db::CheckDatabase(copy()).version, 1);
    EXPECT_EQ(CountIn(copy()), 2);
}

// A copy the disk will not take whole fails, wherever the writing stops
// (pages are written in runs, the last when the copy ends), and leaves nothing.
TEST_F(Backup, ACopyThatCannotBeWrittenWholeFailsAndLeavesNothing) {
    cn.BeginTrans();
    for (int i = 1; i <= 400; ++i) AddParty(i, std::string(200, 'a' + i % 26).c_str(), "Pune", i, nullptr);
    cn.CommitTrans();
    db::CopyDatabase(file, copy(), db::JournalOfCopy::Rollback);
    const auto size = static_cast<rlim_t>(fs::file_size(copy()));
    fs::remove(copy());
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto before = ::signal(SIGXFSZ, SIG_IGN);
    for (rlim_t limit = 4096; limit < size; limit += 20 * 1024) {
        SCOPED_TRACE(limit);
        rlimit small = was;
        small.rlim_cur = limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_THROW(db::CopyDatabase(file, copy(), db::JournalOfCopy::Rollback), db::Error);
        ::setrlimit(RLIMIT_FSIZE, &was);
        EXPECT_FALSE(fs::exists(copy()));
    }
    ::signal(SIGXFSZ, before);
    db::CopyDatabase(file, copy(), db::JournalOfCopy::Rollback);
    EXPECT_EQ(CountIn(copy()), 400);
}

}  // namespace
