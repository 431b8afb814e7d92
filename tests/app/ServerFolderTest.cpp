// A program folder whose setting names a database server: the setting read,
// the start refused on a wrong server, and the desks of two program folders
// working on one company there, as on two machines.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "admin/BackupRestore.h"
#include "admin/frmBackUp.h"
#include "app/Forms.h"
#include "app/ProgramFolder.h"
#include "billwise/BillWise.h"
#include "data/DeliveredFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/ui/Constants.h"
#include "rules/frmSearchDoc.h"
#include "sales/BillSave.h"
#include "sales/SalesBill.h"
#include "shell/Company.h"
#include "shell/ProgramFolderLock.h"
#include "shell/WorkingContext.h"
#include "tests/support/FormDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using testing_support::TempFolder;

namespace {

void WriteSetting(const fs::path& folder, const std::string& text) {
    std::ofstream(folder / db::kServerSettingFile, std::ios::binary) << text;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

TEST(ServerSetting, OneConnectionStringWithoutAPassword) {
    struct Case {
        const char* text;
        const char* address;  // empty: refused
        const char* why;      // a word of the reason
    };
    const Case cases[] = {
        {"host=db1 port=5432 dbname=office user=desk\n", "host=db1 port=5432 dbname=office user=desk", ""},
        {"  postgresql://desk@db1:5432/office  ", "postgresql://desk@db1:5432/office", ""},
        {"office", "service=office", ""},
        {"", "", "empty"},
        {" \n\n", "", "empty"},
        {"host=db1\ndbname=office", "", "several lines"},
        {"host=db1 dbname=office password=Secret9", "", "password"},
        {"postgresql://desk:Secret9@db1/office", "", "password"},
        {"host=db1 dbname=office sslcert=/k/c.crt sslkey=/k/c.key sslpassword=Secret9", "", "password"},
        {"postgresql://desk@db1/office?sslpassword=Secret9", "", "password"},
        {"host=db1 nosuchword=1", "", "cannot be read"},
        {"two words", "", "cannot be read"},
    };
    for (const Case& c : cases) {
        const db::ServerSetting s = db::ParseServerSetting(c.text);
        EXPECT_EQ(s.address, c.address) << c.text;
        EXPECT_NE(s.error.find(c.why), std::string::npos) << c.text << ": " << s.error;
        // The reason never repeats the setting, and so never its password.
        EXPECT_EQ(s.error.find("Secret9"), std::string::npos) << s.error;
    }
    TempFolder folder;
    EXPECT_FALSE(db::ReadServerSetting(folder.path()).present);
}

// Desks whose program folders lie apart name the company's files alike; a
// file outside the program folder (a desk's private work file) is its machine's.
TEST(ServerSetting, FilesAreNamedByTheirPlaceInTheProgramFolder) {
    TempFolder a, b, elsewhere;
    db::UseServer("host=db1 dbname=office", a.path());
    const std::string inA = db::ServerSchemaOf(a / "M1.sdb"), sysA = db::ServerSchemaOf(a / "ZQSYSDB.MDB");
    const std::string subA = db::ServerSchemaOf(a / "Reports" / "M1.sdb");
    const std::string outside = db::ServerSchemaOf(elsewhere / "DataWork.mdb");
    db::UseServer("host=db1 dbname=office", b.path());
    EXPECT_EQ(db::ServerSchemaOf(b / "M1.sdb"), inA);
    EXPECT_EQ(db::ServerSchemaOf(b / "ZQSYSDB.MDB"), sysA);
    EXPECT_EQ(db::ServerSchemaOf(b / "Reports" / "M1.sdb"), subA);
    EXPECT_NE(subA, inA);
    EXPECT_EQ(db::ServerSchemaOf(elsewhere / "DataWork.mdb"), outside);
    db::UseServer({}, {});
    EXPECT_NE(db::ServerSchemaOf(a / "M1.sdb"), db::ServerSchemaOf(b / "M1.sdb"));
}

// A wrong or unreachable server ends the start with its reason, and the folder
// is left as it was: no file made, and the files stay SQLite's.
TEST(ServerSetting, AServerThatCannotBeReachedEndsTheStartTouchingNothing) {
    TempFolder folder;
    const bool before = db::UsesServer();
    WriteSetting(folder.path(), "host=/nonexistent port=1 dbname=office user=desk connect_timeout=2\n");
    const std::string why = app::ChooseStorage(folder.path());
    EXPECT_NE(why.find("cannot be used"), std::string::npos) << why;
    EXPECT_NE(why.find(db::kServerSettingFile), std::string::npos) << why;
    EXPECT_EQ(db::UsesServer(), before);
    EXPECT_FALSE(db::ServerChosenByFolder());

    WriteSetting(folder.path(), "host=/nonexistent dbname=office password=Secret9");
    const std::string refused = app::ChooseStorage(folder.path());
    EXPECT_NE(refused.find("password"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("Secret9"), std::string::npos) << refused;
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{db::kServerSettingFile});
}

// ---- two program folders, one server database ---------------------------------

namespace {

constexpr int kBillsEach = 15;

const char* TestServer() {
    const char* v = std::getenv("KV_PG");
    return v && *v ? v : nullptr;
}

// psql on the test server's maintenance database.
bool Psql(const std::string& sql) {
    const std::string cmd = "psql -q -X -v ON_ERROR_STOP=1 \"" + std::string(TestServer()) + "\" -c \"" +
                            sql + "\" >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// A database of the test's own, so that tests running beside it never meet it.
struct OwnDatabase {
    OwnDatabase() : name("kv_two_folders_" + std::to_string(::getpid())) {
        Psql("DROP DATABASE IF EXISTS " + name);
        made = Psql("CREATE DATABASE " + name);
    }
    ~OwnDatabase() {
        if (made) Psql("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    std::string Setting() const { return std::string(TestServer()) + " dbname=" + name; }
    std::string name;
    bool made = false;
};

long KeyOf(const db::Connection& cn, const std::string& sql) {
    db::Recordset rs;
    rs.Open(cn, sql);
    return rs.Eof() ? 0 : rs[0].ToLong();
}

// A one-line bill of the desk's prefix and number, saved as the bill window saves it.
void SaveOneBill(const document::DocFiles& files, const std::string& prefix, int n) {
    const long party = KeyOf(files.cnMst, "Select ActId from ActMst where ActName = 'ACME TRADERS'");
    const long product = KeyOf(files.cnMst, "Select PrdId from PrdMst where PrdName = 'Steel Tubes'");
    const document::DocScope scope{
        .newId = 1, .oldId = 1, .locId = 0, .userId = -1, .today = kv::Date::FromYmd(2024, 4, 12)};
    sales::SalesBill b;
    b.head.docId = sales::kSalesInvoice;
    b.head.docPref = prefix;
    b.head.docNo = n;
    b.head.docDate = kv::Date::FromYmd(2024, 4, 10);
    b.head.partyId = party;
    b.partyGroupId = 4;
    sales::SalesLine l;
    l.srNo = 1;
    l.prdId = product;
    l.qty = n;
    l.rate = 100;
    l.amount = 100.0 * n;
    b.lines.push_back(l);
    b.gross = b.net = l.amount;
    billwise::Plan plan = billwise::PartyPlan(files.cnMst, sales::BillDoc(scope, b, party), true, 0);
    billwise::Gather(files.cnMst, files.cnTrn, plan, [](const billwise::Listing&) { return std::nullopt; });
    sales::SaveBill(files, scope, b, plan);
}

// The office's company, made from the folder as its first start makes it,
// with its party (past the delivered accounts) and product.
void MakeOfficeCompany(const fs::path& folder) {
    ASSERT_EQ(app::ChooseStorage(folder), "");
    data::EnsureDeliveredFiles(folder);
    ResetContext(folder);
    InitGlobals();
    CompanyHeading heading;
    heading.NewName = "Shree Metals";
    ASSERT_TRUE(CreateCompany(heading, kv::Date::FromYmd(2024, 4, 1), kv::Date::FromYmd(2025, 3, 31)));
    ResetContext();
    db::Connection mst;
    mst.Open(folder / "M1.sdb");
    mst.Execute(
        "Insert into ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType, ActUsrCode1, ActUsrCode2, "
        "Mstts, "
        "ActReserve) values (31, 'ACME TRADERS', 4, 1, 0, '', '', 0, 0, 0)");
    mst.Execute(
        "Insert into PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, PrdExt1) values (1, 1, "
        "'Steel Tubes', '', 0, 0, '')");
}

// One desk: another process with its program folder's setting, holding the
// folder's lock as a running program does, saving its bills when told to.
class Desk {
public:
    Desk(const fs::path& folder, const std::string& prefix) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(in[1]);
            ::close(out[0]);
            ::_exit(Run(folder, prefix, in[0], out[1]));
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Desk() { end(); }
    // What the desk says next: "ready", "saved", or why it failed.
    std::string line() {
        std::string s;
        char ch;
        while (::read(from_, &ch, 1) == 1 && ch != '\n') s += ch;
        return s;
    }
    void tell(const char* word) { (void)!::write(to_, word, 1); }
    int end() {
        if (pid_ <= 0) return status_;
        ::close(to_);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        ::close(from_);
        pid_ = 0;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

private:
    static int Run(const fs::path& folder, const std::string& prefix, int in, int out) {
        auto say = [out](const std::string& s) { (void)!::write(out, (s + "\n").data(), s.size() + 1); };
        char ch = 0;
        try {
            if (const std::string why = app::ChooseStorage(folder); !why.empty()) {
                say(why);
                return 1;
            }
            if (!TryShareProgramFolder(folder)) {
                say("the folder's lock was refused");
                return 1;
            }
            db::Connection mst, trn, set, work;
            mst.Open(folder / "M1.sdb");
            trn.Open(folder / "T11.sdb");
            set.Open(folder / "X1.sdb");
            work.Open(folder / "DataWork.mdb");
            const document::DocFiles files{trn, mst, set, work, 1};
            say("ready");
            if (::read(in, &ch, 1) != 1) return 1;
            for (int n = 1; n <= kBillsEach; ++n) {
                for (int attempt = 0;; ++attempt) {
                    try {
                        SaveOneBill(files, prefix, n);
                        break;
                    } catch (const db::Error& e) {
                        // A clash is reported to the user, who saves again.
                        if (e.kind() != db::ErrorKind::LockClash || attempt > 20) throw;
                    }
                }
            }
            say("saved");
            (void)!::read(in, &ch, 1);  // held until told to end
            return 0;
        } catch (const std::exception& e) {
            say(std::string("failed: ") + e.what());
            return 1;
        }
    }

    pid_t pid_ = 0;
    int to_ = -1, from_ = -1, status_ = -1;
};

// The program of a folder as a user works it, on the company of the desks.
struct FolderProgram {
    FolderProgram() { app::RegisterForms(); }

    // The folder's files on its server, no company open.
    void start(const fs::path& folder) {
        ASSERT_EQ(app::ChooseStorage(folder), "");
        ResetContext(folder);
        InitGlobals();
    }
    // The company's year open as after login.
    void open(const fs::path& folder) {
        start(folder);
        auto& c = Ctx();
        c.cnMst.Open(folder / "M1.sdb");
        c.cnTrn.Open(folder / "T11.sdb");
        c.intNewId = 1;
        c.intOldId = 1;
    }
    // The sales bills the search window lists: number, party and key.
    std::vector<std::string> searchBills() {
        Ctx().intCurDocId = sales::kSalesInvoice;
        std::vector<std::string> shown;
        dialogs.onModal("frmSearchDoc", [&](ui::Form& form) {
            auto& s = dynamic_cast<frmSearchDoc&>(form);
            for (int i = 1; i <= s.lvwDoc.ListItems.Count(); ++i) {
                const ui::ListItem& item = s.lvwDoc.ListItems(i);
                shown.push_back(item.Text() + "|" + item.SubItems(2) + "|" + item.SubItems(3));
            }
            user.click(s.cmdCancel);
        });
        user.show(ui::GetForm("frmSearchDoc"), ui::vbModal);
        return shown;
    }

    testing_support::ScriptedDialogs dialogs;
    testing_support::FormDriver user;
};

}  // namespace

// Two program folders on one machine name one server database, as two
// machines' folders would: a desk started on each saves bills at once, each
// folder's search finds both desks' bills, and while the desk of one folder
// works a restore started in the other's window is refused and replaces nothing.
TEST(ServerFolders, TwoDesksOfTwoFoldersShareOneCompany) {
    if (!TestServer()) GTEST_SKIP() << "needs a database server (KV_PG)";
    OwnDatabase database;
    ASSERT_TRUE(database.made) << "cannot make a database on the test server";
    TempFolder a, b;
    WriteSetting(a.path(), database.Setting());
    WriteSetting(b.path(), database.Setting() + "\n");

    MakeOfficeCompany(a.path());
    if (HasFatalFailure()) return;
    // Folder b holds nothing of the company but its setting.
    EXPECT_EQ(Entries(b.path()), std::vector<std::string>{db::kServerSettingFile});
    // The company as made, before any bill.
    TempFolder backup;
    ASSERT_FALSE(admin::BackUpData(a.path(), backup.path()).empty());

    {
        Desk deskA(a.path(), "A"), deskB(b.path(), "B");
        ASSERT_EQ(deskA.line(), "ready");
        ASSERT_EQ(deskB.line(), "ready");
        deskA.tell("g");
        deskB.tell("g");
        EXPECT_EQ(deskA.line(), "saved");
        EXPECT_EQ(deskB.line(), "saved");

        // Each folder's search lists the bills of both desks, under keys given once.
        FolderProgram program;
        for (const fs::path& folder : {a.path(), b.path()}) {
            program.open(folder);
            const std::vector<std::string> bills = program.searchBills();
            std::set<std::string> numbers, keys;
            for (const std::string& bill : bills) {
                numbers.insert(bill.substr(0, bill.rfind('|')));
                keys.insert(bill.substr(bill.rfind('|') + 1));
            }
            EXPECT_EQ(numbers.size(), 2u * kBillsEach) << folder;
            EXPECT_EQ(keys.size(), 2u * kBillsEach) << folder;
            EXPECT_TRUE(numbers.count("A  1|ACME TRADERS")) << folder;
            EXPECT_TRUE(numbers.count("B  " + std::to_string(kBillsEach) + "|ACME TRADERS")) << folder;
        }

        // A restore from folder a's window needs the company alone: the desk
        // of folder b, whose file lock this folder never sees, refuses it.
        deskA.tell("e");
        EXPECT_EQ(deskA.end(), 0);
        program.start(a.path());
        ASSERT_TRUE(TryShareProgramFolder(a.path()));
        auto& restore = ui::Get<frmRestore>("frmRestore");
        program.user.show(restore);
        program.dialogs.expectDialog(ui::CommonDialogKind::Folder, [&](ui::CommonDialogRequest& r) {
            r.FileName = backup.path().string();
            return true;
        });
        program.user.click(restore.cmdBrowse);
        program.dialogs.expectMsg(
            "Another program is running on this folder. Please close it on every computer, then restore the "
            "data.");
        program.user.click(restore.cmdBackUp);
        program.open(b.path());
        EXPECT_EQ(program.searchBills().size(), 2u * kBillsEach);

        // Once that desk has ended, the same click restores the company as backed up.
        deskB.tell("e");
        EXPECT_EQ(deskB.end(), 0);
        program.start(a.path());
        // The server lets a hold go once it sees its session end, a moment after the process.
        bool alone = false;
        for (int i = 0; i < 100 && !(alone = TryOwnProgramFolder(a.path())); ++i) ::usleep(50000);
        ASSERT_TRUE(alone);
        ASSERT_TRUE(TryShareProgramFolder(a.path()));
        program.dialogs.expectMsg("Completed restore of data");
        program.user.click(restore.cmdBackUp);
        program.open(b.path());
        program.dialogs.expectMsg("There is no Document.");
        EXPECT_TRUE(program.searchBills().empty());
        ResetContext();
        ReleaseProgramFolder();
    }

    // Private work files: a desk's own while it holds it; one whose desk died
    // goes at the next start, the folder's own stays.
    ASSERT_EQ(app::ChooseStorage(a.path()), "");
    TempFolder running, died;
    const fs::path held = running / "DataWork.mdb", left = died / "DataWork.mdb";
    ASSERT_TRUE(db::HoldOnServer(db::DeskLockName(held), db::ServerHold::Alone));
    db::CopyDatabase(a / "DataWork.mdb", held);
    db::CopyDatabase(a / "DataWork.mdb", left);
    db::RemoveEndedDesksFiles("DataWork.mdb");
    EXPECT_TRUE(db::DatabaseExists(held));
    EXPECT_FALSE(db::DatabaseExists(left));
    EXPECT_TRUE(db::DatabaseExists(a / "DataWork.mdb"));
    EXPECT_TRUE(db::HoldOnServer(db::DeskLockName(held), db::ServerHold::None));
    db::UseServer({}, {});
}

// ---- a server that restarts, a hold whose session ends ---------------------------

namespace {

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A server of the test's own (scripts/pg-server.sh), so that restarting it
// disturbs none of the tests that share the server of CI's server step.
struct OwnServer {
    OwnServer()
        : dir("/tmp/kv-pg-restart-" + std::to_string(::getpid())),
          port(std::to_string(20000 + ::getpid() % 20000)) {
        address = Run("start");
        while (!address.empty() && std::isspace(static_cast<unsigned char>(address.back())))
            address.pop_back();
    }
    ~OwnServer() { Run("stop"); }
    std::string Run(const std::string& what) const {
        const std::string cmd = "KV_PG_DIR=" + dir + " KV_PG_PORT=" + port +
                                " bash " KV_SOURCE_DIR "/scripts/pg-server.sh " + what + " 2>&1";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            ::pclose(p);
        }
        return out;
    }
    std::string dir, port, address;
};

// A desk saving one-line bills of its prefix, numbered on, each attempt a line
// of its log ("<ms> ok <n>" or "<ms> fail <kind> <what the user is told>").
// Told 'g' it saves until told anything else; 'o' saves once and says "done";
// 'p' pauses; 'e' ends.
class SavingDesk {
public:
    SavingDesk(const fs::path& folder, const std::string& prefix, const fs::path& log) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(in[1]);
            ::close(out[0]);
            ::_exit(Run(folder, prefix, log, in[0], out[1]));
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~SavingDesk() { end(); }
    std::string line() {
        std::string s;
        char ch;
        while (::read(from_, &ch, 1) == 1 && ch != '\n') s += ch;
        return s;
    }
    void tell(char word) { (void)!::write(to_, &word, 1); }
    int end() {
        if (pid_ <= 0) return status_;
        tell('e');
        ::close(to_);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        ::close(from_);
        pid_ = 0;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

private:
    static int Run(const fs::path& folder, const std::string& prefix, const fs::path& log, int in, int out) {
        auto say = [out](const std::string& s) { (void)!::write(out, (s + "\n").data(), s.size() + 1); };
        try {
            if (const std::string why = app::ChooseStorage(folder); !why.empty()) {
                say(why);
                return 1;
            }
            if (!TryShareProgramFolder(folder)) {
                say("the folder's lock was refused");
                return 1;
            }
            db::Connection mst, trn, set, work;
            mst.Open(folder / "M1.sdb");
            trn.Open(folder / "T11.sdb");
            set.Open(folder / "X1.sdb");
            work.Open(folder / "DataWork.mdb");
            const document::DocFiles files{trn, mst, set, work, 1};
            std::ofstream events(log);
            say("ready");
            int n = 0;
            char ch = 0;
            while (::read(in, &ch, 1) == 1 && ch != 'e') {
                if (ch != 'g' && ch != 'o') continue;
                for (;;) {
                    const long long at = NowMs();
                    bool failed = true;
                    try {
                        SaveOneBill(files, prefix, ++n);
                        events << at << " ok " << n << std::endl;
                        failed = false;
                    } catch (const db::Error& e) {
                        events << at << " fail " << static_cast<int>(e.kind()) << " " << e.description()
                               << std::endl;
                    } catch (const std::exception& e) {
                        events << at << " fail x " << e.what() << std::endl;
                    }
                    if (ch == 'o') {
                        say("done");
                        break;
                    }
                    pollfd p{in, POLLIN, 0};
                    if (::poll(&p, 1, 0) > 0) break;
                    // A user reads the message before saving again.
                    if (failed) ::usleep(50000);
                }
            }
            ReleaseProgramFolder();
            return 0;
        } catch (const std::exception& e) {
            say(std::string("failed: ") + e.what());
            return 1;
        }
    }

    pid_t pid_ = 0;
    int to_ = -1, from_ = -1, status_ = -1;
};

struct Event {
    long long at = 0;
    bool ok = false;
    std::string what;  // a failure's kind and text
};

std::vector<Event> EventsOf(const fs::path& log) {
    std::vector<Event> events;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Event e;
        std::string word;
        words >> e.at >> word;
        e.ok = word == "ok";
        std::getline(words, e.what);
        events.push_back(e);
    }
    return events;
}

long Rows(const db::Connection& cn, const std::string& sql) { return KeyOf(cn, sql); }

// The session that holds the named lock of the desks' holds.
std::vector<std::string> HoldersOf(const std::string& name) {
    return db::OnServer(
        "SELECT pid::text FROM pg_locks WHERE locktype = 'advisory' AND classid = 19288 AND objsubid = 2 AND "
        "objid::bigint = (hashtext($1)::bigint + 4294967296) % 4294967296",
        {name});
}

void EndSessions(const std::vector<std::string>& pids) {
    for (const std::string& pid : pids) {
        db::OnServer("SELECT pg_terminate_backend($1::int)", {pid});
        for (int i = 0;
             i < 200 && !db::OnServer("SELECT 1 FROM pg_stat_activity WHERE pid = $1::int", {pid}).empty();
             ++i)
            ::usleep(10000);
    }
    // Their farewell reaches the desks a moment after the server lists them no more.
    ::usleep(100000);
}

}  // namespace

// The server restarted under two desks that save: each save whole or absent,
// every failure told in plain words, each desk saving again soon after the
// server answers. Then only a desk's hold is ended: it takes the hold again
// before its next save, so a restore elsewhere is refused; when a restore ran
// while the hold was away, the desk writes nothing more and says so.
TEST(ServerRestart, DesksComeBackAndAHoldIsNeverSilentlyLost) {
    if (!TestServer()) GTEST_SKIP() << "needs a database server (KV_PG)";
    OwnServer server;
    ASSERT_NE(server.address.find("host="), std::string::npos) << server.address;
    TempFolder a, b, logs;
    WriteSetting(a.path(), server.address);
    WriteSetting(b.path(), server.address);
    MakeOfficeCompany(a.path());
    if (HasFatalFailure()) return;

    const fs::path logA = logs / "a.log", logB = logs / "b.log";
    SavingDesk deskA(a.path(), "A", logA), deskB(b.path(), "B", logB);
    ASSERT_EQ(deskA.line(), "ready");
    ASSERT_EQ(deskB.line(), "ready");
    deskA.tell('g');
    deskB.tell('g');
    ::usleep(1500000);
    const long long down = NowMs();
    server.Run("restart immediate");
    const long long up = NowMs();
    ::usleep(4000000);
    deskA.tell('p');
    deskB.tell('p');
    ::usleep(300000);

    ASSERT_EQ(app::ChooseStorage(a.path()), "");
    db::Connection trn;
    trn.Open(a / "T11.sdb");
    for (const auto& [prefix, log] : {std::pair<std::string, fs::path>{"A", logA}, {"B", logB}}) {
        long before = 0, after = 0, saved = 0, told = 0;
        long long firstAfter = -1;
        for (const Event& e : EventsOf(log)) {
            if (!e.ok) {
                // Told in plain words: the lost connection, or another desk's lock.
                const bool plain =
                    e.what.find(db::kLostConnection) != std::string::npos ||
                    e.what.rfind(" " + std::to_string(static_cast<int>(db::ErrorKind::LockClash)), 0) == 0;
                EXPECT_TRUE(plain) << prefix << ":" << e.what;
                ++told;
                continue;
            }
            ++saved;
            if (e.at < down) ++before;
            if (e.at >= up) {
                ++after;
                if (firstAfter < 0) firstAfter = e.at - up;
            }
        }
        std::printf(
            "desk %s: %ld saves before the restart, %ld in the 4 s after it (first after %lld ms), %ld "
            "failures "
            "told\n",
            prefix.c_str(), before, after, firstAfter, told);
        EXPECT_GT(before, 0) << prefix;
        if (after == 0)
            for (const Event& e : EventsOf(log))
                if (e.at >= down - 200 && e.at < up + 600)
                    std::printf("  %lld %d%s\n", e.at - down, e.ok, e.what.c_str());
        EXPECT_GT(after, 0) << prefix;
        EXPECT_LE(firstAfter, 10000) << prefix;
        // Every save told as saved is there, and none told as failed.
        EXPECT_EQ(Rows(trn, "SELECT COUNT(*) FROM SP WHERE DocPref = '" + prefix + "'"), saved) << prefix;
    }
    EXPECT_EQ(Rows(trn,
                   "SELECT COUNT(*) FROM (SELECT DocPref, DocNo FROM SP GROUP BY DocPref, DocNo HAVING "
                   "COUNT(*) > 1)"),
              0);
    EXPECT_EQ(
        Rows(trn, "SELECT COUNT(*) FROM SP p WHERE NOT EXISTS (SELECT 1 FROM SPDet d WHERE d.SPId = p.SPId)"),
        0);
    EXPECT_EQ(
        Rows(trn,
             "SELECT COUNT(*) FROM File1 h WHERE h.DocPref IN ('A', 'B') AND abs(CASE h.ActEffect WHEN '1' "
             "THEN h.DocAmt WHEN '2' THEN -h.DocAmt ELSE 0 END + COALESCE((SELECT SUM(CASE d.ActEffect "
             "WHEN '1' THEN d.Amt WHEN '2' THEN -d.Amt ELSE 0 END) FROM File2 d WHERE d.File1Id = "
             "h.File1Id), 0)) > 0.005"),
        0);
    EXPECT_EQ(Rows(trn, "SELECT COUNT(*) FROM File1 WHERE DocPref IN ('A', 'B')"),
              Rows(trn, "SELECT COUNT(*) FROM SP WHERE DocPref IN ('A', 'B')"));
    EXPECT_EQ(deskA.end(), 0);

    // Only the hold of the desk of folder b ended: its next save takes the hold
    // again, and a restore from folder a is refused meanwhile.
    const std::string lock = "program folder " + db::ServerSchemaOf(a / "Kestravon.lock");
    ASSERT_EQ(HoldersOf(lock).size(), 1u);
    EndSessions(HoldersOf(lock));
    deskB.tell('o');
    ASSERT_EQ(deskB.line(), "done");
    EXPECT_TRUE(EventsOf(logB).back().ok) << EventsOf(logB).back().what;
    EXPECT_EQ(HoldersOf(lock).size(), 1u);
    EXPECT_FALSE(TryOwnProgramFolder(a.path()));

    // Ended again, and the data restored from here while it was away: the desk
    // saves nothing more and says why, the next try too.
    const long bills = Rows(trn, "SELECT COUNT(*) FROM SP");
    EndSessions(HoldersOf(lock));
    trn.Close();
    ASSERT_TRUE(TryOwnProgramFolder(a.path()));
    db::CopyDatabase(a / "T11.sdb", a / "T11.sdb.kv-restored");
    db::RenameDatabase(a / "T11.sdb.kv-restored", a / "T11.sdb");
    ReleaseProgramFolder();
    for (int i = 0; i < 2; ++i) {
        deskB.tell('o');
        ASSERT_EQ(deskB.line(), "done");
        const Event last = EventsOf(logB).back();
        EXPECT_FALSE(last.ok);
        EXPECT_NE(last.what.find(db::kDataReplaced), std::string::npos) << last.what;
    }
    trn.Open(a / "T11.sdb");
    EXPECT_EQ(Rows(trn, "SELECT COUNT(*) FROM SP"), bills);
    trn.Close();
    EXPECT_EQ(deskB.end(), 0);
    db::UseServer({}, {});
}
