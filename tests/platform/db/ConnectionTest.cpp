#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/db/BatchInsert.h"
#include "platform/db/PgFunctions.h"
#include "platform/db/ReadOnly.h"
#include "platform/db/Server.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/DbFixture.h"

using db::Error;
using db::ErrorKind;

namespace {

ErrorKind KindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return ErrorKind::Other;
}

}  // namespace

TEST(Connection, OpenRefusesMissingFilesAndNonDatabasesWithoutCreatingAnything) {
    testing_support::TempFolder folder;
    db::Connection cn;
    const auto missing = folder / "M1.sdb";
    try {
        cn.Open(missing);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::CannotOpen);
        EXPECT_NE(e.description().find("M1.sdb"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(missing));

    const auto text = folder / "notes.sdb";
    std::ofstream(text) << "this is not a database file, only some text to look like one";
    try {
        cn.Open(text);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::CannotOpen);
        EXPECT_NE(e.description().find("notes.sdb"), std::string::npos);
    }
    EXPECT_FALSE(cn.IsOpen());
}

TEST_F(DbTest, ErrorsAreClassified) {
    EXPECT_EQ(KindOf([&] { cn.Execute("SELECT * FROM NoSuchTable"); }), ErrorKind::MissingTable);
    AddParty(1, "A", "X", 0, nullptr);
    EXPECT_EQ(KindOf([&] { AddParty(1, "B", "Y", 0, nullptr); }), ErrorKind::Constraint);
    EXPECT_EQ(KindOf([&] { cn.Execute("SELEC 1"); }), ErrorKind::Other);
    // A trigger's RAISE refuses the row with its message, as a constraint does.
    cn.Execute(
        "CREATE TRIGGER NoZ BEFORE INSERT ON Party WHEN NEW.Name = 'Z' BEGIN SELECT RAISE(ABORT, 'no Z'); "
        "END");
    try {
        AddParty(5, "Z", "X", 0, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Constraint);
        EXPECT_NE(e.description().find("no Z"), std::string::npos) << e.description();
    }
    AddParty(6, "Y", "X", 0, nullptr);
    cn.Close();
    EXPECT_EQ(KindOf([&] { cn.Execute("SELECT 1"); }), ErrorKind::ClosedConnection);
    const Error e(ErrorKind::LockClash, "x");
    EXPECT_EQ(e.number(), -2147217887);  // 0x80040E21
}

// VACUUM INTO writes a copy of the file, never over another file.
TEST_F(DbTest, VacuumIntoCopiesTheFile) {
    AddParty(1, "A", "X", 0, nullptr);
    const auto copy = folder / "Copy.sdb";
    cn.Execute("VACUUM INTO ?", {copy.string()});
    AddParty(2, "B", "X", 0, nullptr);
    {
        db::Connection other;
        other.Open(copy);
        db::Recordset rs;
        rs.Open(other, "SELECT Name FROM Party");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs[0].ToString(), "A");
        rs.MoveNext();
        EXPECT_TRUE(rs.Eof());
    }
    EXPECT_THROW(cn.Execute("VACUUM INTO ?", {copy.string()}), Error);
}

// A trigger's refusal is a constraint failure with its text; inside a save
// under a savepoint only the refused statement is undone.
TEST_F(DbTest, ATriggersRefusalFailsItsStatementOnly) {
    cn.Execute(
        "CREATE TRIGGER NoZ BEFORE INSERT ON Party WHEN NEW.Name = 'Z' BEGIN SELECT RAISE(ABORT, 'no Z'); "
        "END");
    cn.BeginTrans();
    AddParty(1, "A", "X", 0, nullptr);
    try {
        db::Savepoint sp(cn);
        AddParty(2, "Z", "X", 0, nullptr);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Constraint);
        EXPECT_EQ(e.description(), "no Z");
    }
    cn.CommitTrans();
    EXPECT_EQ(Count(), 1);
}

TEST_F(DbTest, ExecuteReturnsRowsAffected) {
    AddParty(1, "A", "Pune", 0, nullptr);
    AddParty(2, "B", "Pune", 0, nullptr);
    AddParty(3, "C", "Nasik", 0, nullptr);
    EXPECT_EQ(cn.Execute("UPDATE Party SET Limit1 = 5 WHERE City = ?", {"PUNE"}), 2);
    EXPECT_EQ(cn.Execute("DELETE FROM Party WHERE PartyId = ?", {99}), 0);
}

TEST_F(DbTest, ATextOfSeveralStatementsIsRefusedWhole) {
    for (const char* text : {"INSERT INTO Party (PartyId, Name) VALUES (1, 'A'); DELETE FROM Party",
                             "INSERT INTO Party (PartyId, Name) VALUES (1, 'A'); garbage"}) {
        try {
            cn.Execute(text);
            ADD_FAILURE() << text << " ran";
        } catch (const Error& e) {
            EXPECT_NE(e.description().find("more than one statement"), std::string::npos) << e.description();
        }
        db::Recordset rs;
        EXPECT_THROW(rs.Open(cn, std::string(text)), Error);
    }
    EXPECT_EQ(Count(), 0);  // not even the first ran
    // A closing semicolon, blanks and comments are not a second statement.
    EXPECT_EQ(cn.Execute("INSERT INTO Party (PartyId, Name) VALUES (1, 'A');  -- one party\n;"), 1);
    EXPECT_EQ(Count(), 1);
    // The program's own scripts run whole.
    cn.ExecuteScript(
        "INSERT INTO Party (PartyId, Name) VALUES (2, 'B'); -- and\nINSERT INTO Party (PartyId) VALUES (3);");
    EXPECT_EQ(Count(), 3);
}

TEST_F(DbTest, HostileTextIsStoredAsData) {
    AddParty(1, "Keep", "Pune", 0, nullptr);
    const std::string evil = "O'Brien'; DROP TABLE Party; -- \"x\" ' OR '1'='1";
    AddParty(2, evil.c_str(), "Pune", 0, nullptr);
    db::Recordset rs;
    rs.Open(cn, "SELECT Name FROM Party WHERE Name = ?", {evil});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Name"].ToString(), evil);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("Name = 'Keep'"), 1);
}

TEST_F(DbTest, TwoNamesShareOneConnection) {
    db::Connection cnTrn2 = cn;
    cn.BeginTrans();
    EXPECT_EQ(cnTrn2.TransLevel(), 1);
    cnTrn2.Execute("INSERT INTO Party (PartyId, Name) VALUES (1, 'A')");
    cn.RollbackTrans();
    EXPECT_EQ(Count(), 0);
    cnTrn2.Close();
    EXPECT_FALSE(cn.IsOpen());
}

TEST_F(DbTest, NestedTransactionsUseSavepoints) {
    cn.BeginTrans();
    AddParty(1, "Outer", "X", 0, nullptr);
    cn.BeginTrans();
    AddParty(2, "Inner", "X", 0, nullptr);
    cn.RollbackTrans();
    cn.BeginTrans();
    AddParty(3, "Inner kept", "X", 0, nullptr);
    cn.CommitTrans();
    cn.CommitTrans();
    EXPECT_EQ(cn.TransLevel(), 0);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("PartyId = 2"), 0);

    cn.BeginTrans();
    cn.BeginTrans();
    AddParty(4, "Gone", "X", 0, nullptr);
    cn.CommitTrans();
    cn.RollbackTrans();  // the outer rollback takes the inner commit with it
    EXPECT_EQ(Count("PartyId = 4"), 0);
    EXPECT_EQ(KindOf([&] { cn.CommitTrans(); }), ErrorKind::Other);
}

TEST_F(DbTest, FailedSaveRollsBackWhole) {
    AddParty(9, "Taken", "X", 0, nullptr);
    cn.BeginTrans();
    try {
        AddParty(1, "A", "X", 0, nullptr);
        AddParty(2, "B", "X", 0, nullptr);
        AddParty(3, "C", "X", 0, nullptr);
        AddParty(9, "Clash", "X", 0, nullptr);
        cn.CommitTrans();  // the server may tell of the clash only here
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Constraint);
        cn.RollbackTrans();
    }
    EXPECT_EQ(Count(), 1);
}

// A connection closed in the middle of its work hands nothing on to the next
// one opened: on the server the same session may serve it.
TEST_F(DbTest, AClosedConnectionLeavesNothingToTheNext) {
    {
        db::Connection reader;
        db::OpenReadOnly(reader, file);
    }
    cn.Execute("CREATE TEMP TABLE Scratch (x INTEGER)");
    cn.BeginTrans();
    AddParty(1, "Unsaved", "X", 0, nullptr);
    cn.Close();

    cn.Open(file);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(KindOf([&] { cn.Execute("SELECT * FROM Scratch"); }), ErrorKind::MissingTable);
    db::Connection other;
    other.Open(file);
    other.SetBusyTimeout(0);
    other.BeginTrans();  // the writer lock went with the closed save
    other.Execute("INSERT INTO Party (PartyId, Name) VALUES (2, 'Saved')");
    other.CommitTrans();
    EXPECT_EQ(Count(), 1);
}

// Desks forked from this one save through the connection they inherited, at
// once, and close it: each on a session of its own with the same files
// attached, this one's untouched.
TEST_F(DbTest, ForkedDesksSaveThroughTheInheritedConnection) {
    AddParty(1, "Before", "X", 0, nullptr);
    db::CreateDatabase(folder / "M1.sdb", "CREATE TABLE Unit (UnitId INTEGER NOT NULL PRIMARY KEY);", 1);
    cn.Execute("ATTACH DATABASE ? AS mst", {(folder / "M1.sdb").string()});
    cn.Execute("INSERT INTO mst.Unit VALUES (7)");
    std::vector<pid_t> desks;
    for (int desk = 1; desk <= 2; ++desk) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                cn.SetBusyTimeout(20000);
                for (int i = 0; i < 20; ++i) {
                    cn.BeginTrans();
                    AddParty(desk * 100 + i, "Desk", "X", 0, nullptr);
                    cn.CommitTrans();
                }
                if (db::QueryKey(cn, "SELECT UnitId FROM mst.Unit") != 7) code = 2;
                cn.Close();
            } catch (...) {
                code = 1;
            }
            _exit(code);
        }
        desks.push_back(pid);
    }
    for (const pid_t pid : desks) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Count("Name = 'Desk'"), 40);
    AddParty(2, "After", "X", 0, nullptr);
    EXPECT_EQ(Count(), 42);
}

// A second process holds the write lock; a save here waits for the busy timeout,
// gets the lock clash, writes nothing, and succeeds once the other save is done.
TEST_F(DbTest, LockClashWithAnotherProcess) {
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection other;
            other.Open(file);
            other.BeginTrans();
            other.Execute("INSERT INTO Party (PartyId, Name) VALUES (100, 'Other desk')");
            char c = 'L';
            if (write(toParent[1], &c, 1) != 1) code = 3;
            if (read(toChild[0], &c, 1) != 1) code = 4;
            other.Execute("INSERT INTO Party (PartyId, Name) VALUES (101, 'Other desk 2')");
            other.CommitTrans();
        } catch (...) {
            code = 5;
        }
        _exit(code);
    }
    char c;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);

    cn.SetBusyTimeout(200);
    const auto start = std::chrono::steady_clock::now();
    try {
        cn.BeginTrans();
        FAIL() << "the write lock should be held by the other process";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::LockClash);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(cn.TransLevel(), 0);
    EXPECT_EQ(KindOf([&] { AddParty(1, "Mine", "X", 0, nullptr); }), ErrorKind::LockClash);
    EXPECT_EQ(Count(), 0);  // the other desk's save is not seen half-made

    c = 'G';
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    cn.BeginTrans();
    AddParty(1, "Mine", "X", 0, nullptr);
    cn.CommitTrans();
    EXPECT_EQ(Count(), 3);
}

// A file's schema on the server: its folder's hash and its name made a plain
// lower-case identifier the server takes without quoting troubles.
TEST(Connection, EachFileHasASchemaOfItsOwn) {
    const std::string a = db::ServerSchemaOf("/srv/kv/Co1/ZQSYSDB.MDB");
    EXPECT_EQ(a.substr(8), "_zqsysdb_mdb");
    EXPECT_EQ(a, db::ServerSchemaOf("/srv/kv/./Co1/ZQSYSDB.MDB"));
    EXPECT_NE(a, db::ServerSchemaOf("/srv/kv/Co2/ZQSYSDB.MDB"));
    EXPECT_NE(a, db::ServerSchemaOf("/srv/kv/Co1/Settings.mdb"));
    const std::string odd = db::ServerSchemaOf("/srv/kv/Co1/" + std::string(80, 'x') + " \"q'.sdb");
    EXPECT_LE(odd.size(), 63u);
    for (char c : odd) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << odd;
}

TEST(Connection, CreateDatabaseStampsAVersion) {
    testing_support::TempFolder folder;
    const auto file = folder / "X1.sdb";
    EXPECT_EQ(db::ReadDatabaseVersion(file), -1);
    db::CreateDatabase(file, "CREATE TABLE SysSet (SetId INTEGER);", 7);
    EXPECT_EQ(db::ReadDatabaseVersion(file), 7);
    EXPECT_THROW(db::CreateDatabase(folder / "Bad.sdb", "CREATE TABLE (;", 1), Error);
    EXPECT_FALSE(db::DatabaseExists(folder / "Bad.sdb"));
    if (!db::UsesServer()) {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
    // Made again, the file is replaced whole.
    db::CreateDatabase(file, "CREATE TABLE Other (Id INTEGER);", 8);
    EXPECT_EQ(db::ReadDatabaseVersion(file), 8);
    db::Connection cn;
    cn.Open(file);
    EXPECT_EQ(cn.Execute("INSERT INTO Other (Id) VALUES (1)"), 1);
    EXPECT_EQ(KindOf([&] { cn.Execute("SELECT * FROM SysSet"); }), ErrorKind::MissingTable);
    cn.Close();
    db::RemoveDatabase(file);
    EXPECT_FALSE(db::DatabaseExists(file));
    EXPECT_EQ(db::ReadDatabaseVersion(file), -1);
}

// A year file needs its page cache and its statistics: the planner picks a
// key's index over a year-wide one only once it has them.
TEST_F(DbTest, ConnectionsKeepAYearsPagesAndCompanyFilesGetStatisticsWhenClosed) {
    SKIP_ON_SERVER("the server keeps its own cache and statistics");
    db::Recordset size;
    size.Open(cn, "PRAGMA cache_size");
    EXPECT_EQ(size[0].ToLong(), -db::kPageCacheKiB);
    size.Close();

    const auto hasStatistics = [&] {
        db::Connection other;
        other.Open(file);
        db::Recordset rs;
        rs.Open(other, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'");
        return rs[0].ToLong() > 0;
    };
    cn.Execute("CREATE INDEX Party_City ON Party (City)");
    for (int i = 1; i <= 50; ++i) AddParty(i, "P", i % 2 ? "Pune" : "Nashik", 0, nullptr);
    cn.Close();
    EXPECT_FALSE(hasStatistics()) << "a plain connection leaves the file as it is";

    cn.Open(file);
    db::Connection copy = cn;
    db::OptimizeOnClose(copy);
    cn = db::Connection();
    EXPECT_FALSE(hasStatistics()) << "not before the last copy goes";
    copy.Close();
    EXPECT_TRUE(hasStatistics());

    // Asked for, inside a save as well.
    cn.Open(file);
    cn.Execute("DROP TABLE sqlite_stat1");
    cn.BeginTrans();
    db::Optimize(cn);
    cn.CommitTrans();
    EXPECT_TRUE(hasStatistics());
}

// The version is read while the program's own connection holds the file: its
// locks must stay, or another process closing the file folds the live log away.
TEST(Connection, ReadingTheVersionKeepsTheProgramsLocks) {
    SKIP_ON_SERVER("SQLite's write-ahead log only");
    if (std::system("sqlite3 -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 program";
    testing_support::TempFolder folder;
    const auto file = folder / "M1.sdb";
    db::CreateDatabase(file, "CREATE TABLE Rows (Id INTEGER);", 3);
    db::Connection cn;
    cn.Open(file.string());
    cn.Execute("INSERT INTO Rows VALUES (1)");
    ASSERT_TRUE(std::filesystem::exists(folder / "M1.sdb-wal"));
    EXPECT_EQ(db::ReadDatabaseVersion(file), 3);
    const std::string shell = "sqlite3 '" + file.string() + "' 'SELECT count(*) FROM Rows' >/dev/null";
    ASSERT_EQ(std::system(shell.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "M1.sdb-wal"));
    EXPECT_EQ(db::ReadDatabaseVersion(folder / "None.sdb"), -1);
}

// A NUL inside a text is refused on both engines: the server cannot keep one,
// and a text cut short there would pass unseen.
TEST_F(DbTest, ATextHoldingANulIsRefusedOnBothEngines) {
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(KindOf([&] { cn.Execute("INSERT INTO Party (PartyId, Name) VALUES (1, ?)", {withNul}); }),
              ErrorKind::Constraint);
    AddParty(2, "Keep", "Pune", 0, nullptr);
    EXPECT_EQ(KindOf([&] { cn.Execute("UPDATE Party SET Name = ? WHERE PartyId = 2", {withNul}); }),
              ErrorKind::Constraint);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Count("Name = 'Keep'"), 1);
}

// Text in byte order (a case-blind column folding ASCII letters only), nulls
// first going up and last going down: the same list on both engines.
TEST_F(DbTest, TextAndNullsSortAlikeOnBothEngines) {
    cn.ExecuteScript(
        "CREATE TABLE Words (Id INTEGER NOT NULL PRIMARY KEY, Plain VARCHAR(20), Blind VARCHAR(20) COLLATE "
        "NOCASE)");
    const char* words[] = {"beta",
                           "Alpha",
                           "alpine",
                           "Zeta",
                           "\xC3\x89mile",
                           "\xC3\xA9"
                           "clair",
                           "\xC3\x9Cnder",
                           "zebra",
                           nullptr,
                           "ALPS"};
    int id = 0;
    for (const char* w : words)
        cn.Execute("INSERT INTO Words VALUES (?, ?, ?)",
                   {++id, w ? db::Value(w) : db::Value(db::null), w ? db::Value(w) : db::Value(db::null)});
    const auto list = [&](const std::string& sql) {
        std::string out;
        db::Recordset rs;
        rs.Open(cn, sql);
        for (; !rs.Eof(); rs.MoveNext()) out += (rs[0].IsNull() ? "-" : rs[0].ToString()) + ",";
        return out;
    };
    const std::string plain =
        "-,ALPS,Alpha,Zeta,alpine,beta,zebra,\xC3\x89mile,\xC3\x9Cnder,\xC3\xA9"
        "clair,";
    const std::string blind =
        "-,Alpha,alpine,ALPS,beta,zebra,Zeta,\xC3\x89mile,\xC3\x9Cnder,\xC3\xA9"
        "clair,";
    EXPECT_EQ(list("SELECT Plain FROM Words ORDER BY Plain"), plain);
    EXPECT_EQ(list("SELECT Blind FROM Words ORDER BY Blind"), blind);
    EXPECT_EQ(list("SELECT Blind FROM Words ORDER BY Blind ASC, Id"), blind);
    // Going down, nulls last; an order that names its nulls keeps it.
    EXPECT_EQ(list("SELECT Blind FROM Words ORDER BY Blind DESC"),
              "\xC3\xA9"
              "clair,\xC3\x9Cnder,\xC3\x89mile,Zeta,zebra,beta,ALPS,alpine,Alpha,-,");
    EXPECT_EQ(list("SELECT Plain FROM Words WHERE Id IN (1, 9) ORDER BY Plain NULLS LAST"), "beta,-,");
    EXPECT_EQ(list("SELECT Plain FROM Words WHERE Id IN (1, 9) ORDER BY (SELECT 1), Plain DESC"), "beta,-,");
}

// ---- the server ending sessions -----------------------------------------------

namespace {

std::string BackendOf(db::Connection& cn) {
    db::Recordset rs;
    rs.Open(cn, "SELECT pg_backend_pid()");
    return rs[0].ToString();
}

// Ends a session as an administrator or a restart would, and waits until it is gone.
void EndSession(const std::string& pid) {
    db::OnServer("SELECT pg_terminate_backend($1::int)", {pid});
    for (int i = 0;
         i < 200 && !db::OnServer("SELECT 1 FROM pg_stat_activity WHERE pid = $1::int", {pid}).empty(); ++i)
        ::usleep(10000);
}

// The session of the desk's hold of the named lock.
std::string HolderOf(const std::string& name) {
    const auto pids = db::OnServer(
        "SELECT pid::text FROM pg_locks WHERE locktype = 'advisory' AND classid = 19288 AND objsubid = 2 AND "
        "objid::bigint = (hashtext($1)::bigint + 4294967296) % 4294967296",
        {name});
    return pids.empty() ? std::string() : pids[0];
}

// Stands between the program and the test server's socket, as a network
// would: armed, it passes on the COMMIT of a session, and when the server
// answers it, cuts that session without handing the answer on.
class CuttingLink {
public:
    CuttingLink() {
        const std::string server = std::getenv("KV_PG");
        const auto word = [&](const std::string& key) {
            const auto at = server.find(key + "=");
            return server.substr(at + key.size() + 1, server.find(' ', at) - at - key.size() - 1);
        };
        upstream_ = word("host") + "/.s.PGSQL." + word("port");
        char dir[] = "/tmp/kv-link-XXXXXX";
        dir_ = ::mkdtemp(dir);
        listener_ = Listen(dir_ + "/.s.PGSQL." + word("port"));
        address_ = server;
        address_.replace(server.find("host=") + 5, word("host").size(), dir_);
        old_ = server;
        ::setenv("KV_PG", address_.c_str(), 1);
        thread_ = std::thread([this] { Serve(); });
    }
    ~CuttingLink() {
        ::setenv("KV_PG", old_.c_str(), 1);
        stop_ = true;
        thread_.join();
        ::close(listener_);
        std::filesystem::remove_all(dir_);
    }
    void CutAtCommit() { armed_ = true; }
    bool Cut() const { return cut_; }

private:
    static int Listen(const std::string& path) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(s, 16);
        return s;
    }
    int Dial() const {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, upstream_.c_str(), sizeof a.sun_path - 1);
        return ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? s : (::close(s), -1);
    }
    // Every session in one loop: pairs of (desk, server) sockets.
    void Serve() {
        struct Pair {
            int desk, server;
            bool committing = false;
        };
        std::vector<Pair> pairs;
        const auto close = [](Pair& p) {
            ::close(p.desk);
            ::close(p.server);
            p.desk = p.server = -1;
        };
        while (!stop_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (const Pair& p : pairs) {
                fds.push_back({p.desk, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int desk = ::accept(listener_, nullptr, nullptr);
                const int server = Dial();
                if (server < 0)
                    ::close(desk);
                else
                    pairs.push_back({desk, server});
            }
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                Pair& p = pairs[i];
                char buf[65536];
                if (fds[1 + 2 * i].revents & (POLLIN | POLLHUP)) {
                    const ssize_t n = ::read(p.desk, buf, sizeof buf);
                    if (n <= 0) {
                        close(p);
                        continue;
                    }
                    if (armed_ && std::string_view(buf, static_cast<std::size_t>(n))
                                          .find(std::string_view("COMMIT\0", 7)) != std::string_view::npos) {
                        armed_ = false;
                        p.committing = true;
                    }
                    (void)!::write(p.server, buf, static_cast<std::size_t>(n));
                }
                if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP)) {
                    const ssize_t n = ::read(p.server, buf, sizeof buf);
                    if (n <= 0 || p.committing) {
                        cut_ = cut_ || p.committing;
                        close(p);
                        continue;
                    }
                    (void)!::write(p.desk, buf, static_cast<std::size_t>(n));
                }
            }
            std::erase_if(pairs, [](const Pair& p) { return p.desk < 0; });
        }
        for (Pair& p : pairs) close(p);
    }

    std::string upstream_, dir_, address_, old_;
    int listener_ = -1;
    std::atomic<bool> armed_{false}, cut_{false}, stop_{false};
    std::thread thread_;
};

}  // namespace

// The answer to a save's COMMIT lost with its session: the desk asks a new
// session what became of it. Made durable, the save is told as done (told as
// lost it would be saved twice); rolled back, it is told as lost.
TEST_F(DbTest, ASaveWhoseCommitAnswerIsLostIsToldAsTheServerKeptIt) {
    if (!db::UsesServer()) GTEST_SKIP() << "sessions of the database server";
    cn.Close();
    CuttingLink link;
    cn.Open(file);
    {
        db::Transaction t(cn);
        AddParty(1, "Kept", "Pune", 0, nullptr);
        link.CutAtCommit();
        EXPECT_NO_THROW(t.Commit());
    }
    EXPECT_TRUE(link.Cut());
    EXPECT_EQ(cn.TransLevel(), 0);
    AddParty(2, "Next", "Pune", 0, nullptr);
    EXPECT_EQ(Count(), 2);

    // A save the server refused and rolled back at its COMMIT.
    {
        db::Transaction t(cn);
        AddParty(3, "Refused", "Pune", 0, nullptr);
        try {
            AddParty(3, "Refused", "Pune", 0, nullptr);  // refused here or at the COMMIT
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Constraint);
        }
        link.CutAtCommit();
        try {
            t.Commit();
            ADD_FAILURE() << "the refused save was told as done";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost);
            EXPECT_EQ(e.description(), db::kLostConnection);
        }
    }
    EXPECT_TRUE(link.Cut());
    EXPECT_EQ(cn.TransLevel(), 0);
    EXPECT_EQ(Count(), 2);
}

// A session the server ended is made again at the connection's next use; a
// save it cuts fails whole with the plain sentence, and the next save works.
TEST_F(DbTest, ALostSessionComesBackAndASaveItCutsFailsWhole) {
    if (!db::UsesServer()) GTEST_SKIP() << "sessions of the database server";
    const std::string first = BackendOf(cn);
    EndSession(first);
    AddParty(1, "After", "Pune", 0, nullptr);
    EXPECT_NE(BackendOf(cn), first);

    {
        db::Transaction t(cn);
        AddParty(2, "Cut", "Pune", 0, nullptr);
        EndSession(BackendOf(cn));
        try {
            AddParty(3, "Cut too", "Pune", 0, nullptr);
            t.Commit();
            ADD_FAILURE() << "the save went on";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost);
            EXPECT_EQ(e.description(), db::kLostConnection);
        }
    }
    EXPECT_EQ(cn.TransLevel(), 0);
    AddParty(4, "Next", "Pune", 0, nullptr);
    // Rolled back before the loss shows here (another file's statement failed):
    // the level is let go all the same.
    {
        db::Transaction t(cn);
        AddParty(5, "Cut", "Pune", 0, nullptr);
        EndSession(BackendOf(cn));
    }
    EXPECT_EQ(cn.TransLevel(), 0);
    AddParty(6, "Last", "Pune", 0, nullptr);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Count("Name LIKE 'Cut%'"), 0);
}

// A desk whose hold's session ended takes its hold again before it writes;
// when its file was replaced meanwhile it writes nothing more.
TEST_F(DbTest, ALostHoldIsTakenAgainAndAReplacedFileStopsEveryWrite) {
    if (!db::UsesServer()) GTEST_SKIP() << "holds of the database server";
    cn.Close();
    const std::string hold = "test hold " + std::to_string(::getpid());
    // In a process of its own: a desk stopped stays stopped.
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        try {
            db::Connection desk;
            desk.Open(file);
            if (!db::HoldOnServer(hold, db::ServerHold::Shared)) ::_exit(10);
            EndSession(HolderOf(hold));
            desk.Execute("INSERT INTO Party (PartyId, Name) VALUES (1, 'Kept')");
            if (HolderOf(hold).empty()) ::_exit(11);
            // The file replaced while the hold was away, as a restore from another desk does.
            EndSession(HolderOf(hold));
            db::RemoveDatabase(file);
            db::CreateDatabase(file, "CREATE TABLE Party (PartyId INTEGER NOT NULL PRIMARY KEY, Name TEXT);",
                               1);
            for (int i = 0; i < 2; ++i) {
                try {
                    desk.Execute("INSERT INTO Party (PartyId, Name) VALUES (2, 'After')");
                    code = 12;
                } catch (const Error& e) {
                    if (e.kind() != ErrorKind::DataReplaced || e.description() != db::kDataReplaced)
                        code = 13;
                }
            }
            db::Connection other;
            other.Open(file);
            db::Recordset rs;
            rs.Open(other, "SELECT COUNT(*) FROM Party");
            if (rs[0].ToLong() != 0) code = 14;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 15;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The program's ANALYZE and Optimize give the server's planner statistics of
// the file's tables written since it last looked.
TEST_F(DbTest, AnalyzeGathersTheServersStatistics) {
    if (!db::UsesServer()) GTEST_SKIP() << "statistics of the database server";
    for (int i = 1; i <= 50; ++i) AddParty(i, "Party", "Pune", i, nullptr);
    const auto analysed = [&] {
        return db::OnServer(
                   "SELECT 1 FROM pg_stat_user_tables WHERE schemaname = $1 AND relname = 'party' AND "
                   "last_analyze IS NOT NULL",
                   {db::ServerSchemaOf(file)})
            .size();
    };
    EXPECT_EQ(analysed(), 0u);
    cn.Execute("ANALYZE");
    EXPECT_EQ(analysed(), 1u);
    EXPECT_FALSE(db::OnServer("SELECT 1 FROM pg_stats WHERE schemaname = $1 AND tablename = 'party'",
                              {db::ServerSchemaOf(file)})
                     .empty());
    db::Optimize(cn);
}

// Optimize after a bulk write, outside a transaction, vacuums the tables that
// took many rows (pages another session's snapshot still needs stay unmarked,
// so only the vacuum is looked for); a small table and a call inside a
// transaction only analyse.
TEST_F(DbTest, OptimizeSettlesATableThatTookManyRows) {
    if (!db::UsesServer()) GTEST_SKIP() << "vacuum of the database server";
    cn.Execute("CREATE TABLE Lines (Id INTEGER NOT NULL UNIQUE, Amt DOUBLE)");
    cn.Execute("CREATE TABLE Few (Id INTEGER)");
    {
        db::Transaction t(cn);
        db::BatchInsert out(cn, "INSERT INTO Lines (Id, Amt)", 2, 1000);
        for (long long i = 1; i <= 10000; ++i) out.Add({i, 1.5});
        out.Flush();
        cn.Execute("INSERT INTO Few (Id) VALUES (1)");
        t.Commit();
    }
    // Per table: analysed, vacuumed.
    const auto state = [&](const char* table) {
        return db::OnServer(
            "SELECT (last_analyze IS NOT NULL)::text || ' ' || (last_vacuum IS NOT NULL)::text FROM "
            "pg_stat_user_tables WHERE schemaname = $1 AND relname = $2",
            {db::ServerSchemaOf(file), table});
    };
    // Inside a transaction the server cannot vacuum: no attempt, no failure.
    {
        db::Transaction t(cn);
        EXPECT_NO_THROW(db::Optimize(cn));
        t.Commit();
    }
    ASSERT_EQ(state("lines").size(), 1u);
    EXPECT_TRUE(state("lines")[0].ends_with(" false")) << state("lines")[0];
    db::Optimize(cn);
    EXPECT_EQ(state("lines"), std::vector<std::string>{"true true"});
    EXPECT_EQ(state("few"), std::vector<std::string>{"true false"});
}

// A file made while the account effect was citext gets it as plain text with
// the function script; a desk's statement prepared before reads on alike.
TEST_F(DbTest, ACaseFreeColumnHeldAsCitextTurnsPlainText) {
    if (!db::UsesServer()) GTEST_SKIP() << "column types of the database server";
    cn.Execute(
        "CREATE TABLE File2 (File2Id INTEGER NOT NULL UNIQUE, ActEffect VARCHAR(2) COLLATE NOCASE DEFAULT "
        "'', "
        "Amt DOUBLE)");
    cn.Execute("CREATE INDEX File2_Act ON File2 (ActEffect, Amt)");
    cn.Execute("INSERT INTO File2 VALUES (1, '1', 10), (2, '2', 4), (3, '1', 1), (4, '', 100)");
    const std::string table = "\"" + db::ServerSchemaOf(file) + "\".file2";
    const auto type = [&] {
        return db::OnServer(
            "SELECT format_type(atttypid, NULL) || ' ' || (SELECT count(*) FROM pg_index WHERE indrelid = "
            "attrelid) FROM pg_attribute WHERE attrelid = $1::regclass AND attname = 'acteffect'",
            {table});
    };
    EXPECT_EQ(type(), std::vector<std::string>{"text 2"});
    db::OnServer("ALTER TABLE " + table + " ALTER COLUMN acteffect TYPE kvfn.citext COLLATE \"C\"");
    ASSERT_EQ(type(), std::vector<std::string>{"kvfn.citext 2"});
    const auto read = [&] {
        db::Recordset rs;
        rs.Open(cn,
                "SELECT SUM(CASE ActEffect WHEN ? THEN Amt WHEN ? THEN -Amt ELSE 0 END), MAX(ActEffect), "
                "COUNT(DISTINCT ActEffect) FROM File2 WHERE ActEffect IN ('1', '2')",
                {"1", "2"});
        return rs[0].ToString() + " " + rs[1].ToString() + " " + rs[2].ToString();
    };
    EXPECT_EQ(read(), "7 2 2");
    db::OnServer(db::pg::CaseFreeColumnsScript());
    EXPECT_EQ(type(), std::vector<std::string>{"text 2"});
    EXPECT_EQ(read(), "7 2 2");
    // Once plain it is left alone.
    db::OnServer(db::pg::CaseFreeColumnsScript());
    EXPECT_EQ(type(), std::vector<std::string>{"text 2"});
}

// In the test run a statement the server's translator refuses fails on a file
// too, at its first prepare, while the switch is on; the rest runs as before.
TEST_F(DbTest, WithTheCheckOnAStatementTheServerRefusesFailsOnAFileToo) {
    SKIP_ON_SERVER("the check stands in for the server");
    const bool was = db::ServerFormsChecked();
    db::CheckServerForms(true);
    AddParty(1, "Asha", "Pune", 10, nullptr);
    for (const char* refused : {"SELECT rowid FROM Party", "SELECT Name FROM Party WHERE Name GLOB ?",
                                "SELECT Name FROM Party WHERE Name = :name"}) {
        SCOPED_TRACE(refused);
        try {
            db::Recordset rs;
            rs.Open(cn, refused);
            ADD_FAILURE() << "not refused";
        } catch (const Error& e) {
            EXPECT_NE(e.description().find("database server"), std::string::npos) << e.description();
        }
    }
    // Both forms the server reads, and what the connection answers itself, pass.
    EXPECT_EQ(Count("Name LIKE 'a%'"), 1);
    cn.Execute("PRAGMA foreign_keys = ON");
    db::CheckServerForms(false);
    db::Recordset rs;
    rs.Open(cn, "SELECT rowid FROM Party");
    EXPECT_EQ(rs[0].ToLong(), 1);
    db::CheckServerForms(was);
}
