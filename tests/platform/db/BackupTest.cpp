// Whole copies of a database other connections are using: every committed row
// of one moment, nothing uncommitted, and standing alone when asked to.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    SKIP_ON_SERVER("copies and checks of SQLite files");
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
    SKIP_ON_SERVER("copies and checks of SQLite files");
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
    SKIP_ON_SERVER("copies and checks of SQLite files");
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

// A copy cut short, or grown, by one byte is no whole database, though every
// page it still has reads well.
TEST_F(Backup, AFileWhoseSizeIsNotItsPagesFailsItsCheck) {
    SKIP_ON_SERVER("copies and checks of SQLite files");
    for (int i = 1; i <= 50; ++i) AddParty(i, "Asha Traders", "Pune", i, nullptr);
    db::CopyDatabase(file, copy(), db::JournalOfCopy::Rollback);
    ASSERT_EQ(db::CheckDatabase(copy()).problem, "");
    const auto size = fs::file_size(copy());
    for (const auto changed : {size - 1, size + 1, size - 4096}) {
        fs::path spoilt = folder.path() / "Spoilt.sdb";
        fs::copy_file(copy(), spoilt, fs::copy_options::overwrite_existing);
        fs::resize_file(spoilt, changed);
        EXPECT_NE(db::CheckDatabase(spoilt).problem, "") << changed;
    }
}

// Staged files go in all together: a swap stopped after its list is finished
// by the next settling; staged files of a swap that never got its list, and
// the ".part" of a stopped year generation, are removed and change nothing.
TEST_F(Backup, ASwapStoppedMidwayIsFinishedAndLeftoversAreRemoved) {
    const fs::path dir = folder.path() / "program";
    fs::create_directory(dir);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
    };
    const auto read = [&](const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write("A.sdb", "old A");
    write("A.sdb-wal", "old A's log");
    write("B.sdb", "old B");
    write("A.sdb.kv-new-1", "new A");
    write("B.sdb.kv-new-1", "new B");
    db::SwapInFiles(dir, {{"A.sdb.kv-new-1", "A.sdb"}, {"B.sdb.kv-new-1", "B.sdb"}});
    EXPECT_EQ(read("A.sdb") + read("B.sdb"), "new Anew B");
    EXPECT_FALSE(fs::exists(dir / "A.sdb-wal"));
    EXPECT_FALSE(db::SwapPending(dir));

    // Stopped after B went in: the list is down, A is still staged.
    write("A.sdb.kv-new-2", "newer A");
    write("B.sdb", "newer B");
    write("Kestravon.swap", "A.sdb.kv-new-2\tA.sdb\nB.sdb.kv-new-2\tB.sdb\n../A.sdb.kv-new-2\t../Out.sdb\n");
    write("C.sdb.kv-new-9", "never listed");
    write("T12.sdb.part", "a stopped generation");
    write("T12.sdb.part-wal", "its log");
    ASSERT_TRUE(db::SwapPending(dir));
    EXPECT_EQ(db::SettleFileSwaps(dir), std::vector<std::string>{"A.sdb"});
    EXPECT_EQ(read("A.sdb") + read("B.sdb"), "newer Anewer B");
    EXPECT_FALSE(db::SwapPending(dir));
    EXPECT_FALSE(fs::exists(folder.path() / "Out.sdb"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"A.sdb", "B.sdb"}));
}

}  // namespace
