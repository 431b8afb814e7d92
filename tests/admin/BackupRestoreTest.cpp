// Backup and restore of every data file, and the lock that keeps a restore
// from replacing files another program has open.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "admin/AdminForms.h"
#include "admin/BackupRestore.h"
#include "admin/frmBackUp.h"
#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Menu.h"
#include "shell/Company.h"
#include "shell/MDIKest.h"
#include "shell/ProgramFolderLock.h"
#include "shell/WorkingContext.h"
#include "shell/frmSelAccKest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using testing_support::TempFolder;
using testing_support::TestCompany;
using namespace ui;

namespace {

constexpr const char* kBackupDone = "Completed back up of data";
constexpr const char* kRestoreDone = "Completed restore of data";
constexpr const char* kOtherProgram = "Another program is running on this folder";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

long long Count(const fs::path& file, const std::string& sql) {
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    rs.Open(cn, sql);
    return rs[0].ToLong();
}

std::vector<std::string> TempNamesIn(const fs::path& folder) {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".kv-new-") != std::string::npos)
            left.push_back(e.path().filename().string());
    return left;
}

// Another program on the folder: a child process holding the folder's lock
// shared until it is killed.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open((folder / "Kestravon.lock").c_str(), O_RDWR | O_CREAT, 0644);
            char ok = (fd >= 0 && ::flock(fd, LOCK_SH) == 0) ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            for (;;) ::pause();
        }
        char ok = 0;
        (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_EQ(ok, '1');
    }
    ~OtherProgram() { kill(); }
    // As a crash would end it: nothing of it runs its end.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

class BackupRestore : public ::testing::Test {
protected:
    explicit BackupRestore(bool filesOnly = false) : filesOnly_(filesOnly) {}
    // The company is made once the test is known to run.
    void SetUp() override {
        if (filesOnly_ && db::UsesServer()) GTEST_SKIP() << "the backup's SQLite files themselves";
        co = std::make_unique<TestCompany>(TestCompany::LoggedIn, RegisterAdminForms);
    }

    void chooseFolder(DataCopyWindow& f, const fs::path& folder) {
        co->dialogs.expectDialog(CommonDialogKind::Folder, [folder](CommonDialogRequest& r) {
            r.FileName = folder.string();
            return true;
        });
        co->user.click(f.cmdBrowse);
    }
    frmBackUp& backUpTo(const fs::path& folder) {
        auto& f = co->open<frmBackUp>();
        chooseFolder(f, folder);
        co->expectMsg(kBackupDone);
        co->user.click(f.cmdBackUp);
        return f;
    }
    frmRestore& openRestore(const fs::path& folder) {
        auto& f = co->open<frmRestore>();
        chooseFolder(f, folder);
        return f;
    }
    void addVoucher(long id) {
        co->exec(TestCompany::kTrn,
                 "Insert into File1 (File1Id, DocId, NewId, OldId, SttsId) values (?, '62', 1, 1, '1')",
                 {id});
    }
    long long vouchers(const fs::path& file) { return Count(file, "Select count(*) from File1"); }

    bool filesOnly_;
    std::unique_ptr<TestCompany> co;
    TempFolder backup;
};

// What only a backup of SQLite files has.
class BackupOfFiles : public BackupRestore {
protected:
    BackupOfFiles() : BackupRestore(true) {}
};

// Every data file is copied, whole at one moment: a row another connection has
// committed and not yet folded into the file is in the copy; the names match
// in any case, and other files of the folder are not taken.
TEST_F(BackupOfFiles, BackupTakesEveryDataFileAsItStandsNow) {
    WriteBytes(co->path("Notes.txt"), "not data");
    fs::copy_file(co->path(TestCompany::kSet), co->path("EXTRA.SDB"));
    db::Connection writer;
    writer.Open(co->path(TestCompany::kTrn));
    writer.Execute("Insert into File1 (File1Id, NewId, OldId) values (77, 1, 1)");
    ASSERT_TRUE(fs::exists(co->path("T11.sdb-wal")));

    const auto copied = admin::BackUpData(co->folder.path(), backup.path());
    EXPECT_EQ(copied, admin::DataFileNames(co->folder.path()));
    for (const char* name : {"ZQSYSDB.MDB", "ZQDATF.MDB", "Settings.mdb", "DataWork.mdb", "M1.sdb", "T11.sdb",
                             "X1.sdb", "S1.sdb", "EXTRA.SDB"})
        EXPECT_TRUE(fs::exists(backup.path() / name)) << name;
    EXPECT_FALSE(fs::exists(backup.path() / "Notes.txt"));
    EXPECT_FALSE(fs::exists(backup.path() / "Kestravon.lock"));
    EXPECT_EQ(Count(backup.path() / "T11.sdb", "Select count(*) from File1 where File1Id = 77"), 1);
    // The copies stand alone: no log beside them, the layout stamp kept.
    EXPECT_FALSE(fs::exists(backup.path() / "T11.sdb-wal"));
    EXPECT_EQ(db::CheckDatabase(backup.path() / "T11.sdb").version, data::StepsOf("ZQDATF.MDB").Last());
    EXPECT_TRUE(TempNamesIn(backup.path()).empty());
}

// An older backup's files of the same names are replaced, its others stay; a
// second click copies everything again.
TEST_F(BackupOfFiles, BackupReplacesOlderCopiesAndRunsAgain) {
    WriteBytes(backup.path() / "M1.sdb", "an older copy");
    WriteBytes(backup.path() / "M9.sdb", "a company gone since");
    auto& f = backUpTo(backup.path());
    EXPECT_TRUE(db::CheckDatabase(backup.path() / "M1.sdb").problem.empty());
    EXPECT_EQ(ReadBytes(backup.path() / "M9.sdb"), "a company gone since");

    addVoucher(5);
    co->expectMsg(kBackupDone);
    co->user.click(f.cmdBackUp);
    EXPECT_EQ(vouchers(backup.path() / "T11.sdb"), 1);
    EXPECT_TRUE(f.Loaded());
}

// A file that cannot be written in the target stops the run with a box naming
// it: no notice, the file's earlier copy as it was, no temporary name left.
TEST_F(BackupOfFiles, AFailedBackupNamesTheFileAndLeavesNoTemporaryName) {
    fs::create_directory(backup.path() / "T11.sdb");  // cannot be replaced by a file
    WriteBytes(backup.path() / "X1.sdb", "older");
    auto& f = co->open<frmBackUp>();
    chooseFolder(f, backup.path());
    co->expectMsgContaining("stopped at T11.sdb");
    co->user.click(f.cmdBackUp);
    EXPECT_EQ(co->dialogs.lastBox().Icon, vbCritical);
    EXPECT_TRUE(TempNamesIn(backup.path()).empty());
    EXPECT_TRUE(fs::is_directory(backup.path() / "T11.sdb"));
    EXPECT_EQ(ReadBytes(backup.path() / "X1.sdb"), "older");  // after T11 in name order: not reached
    EXPECT_FALSE(co->dialogs.boxes().empty());
    for (const auto& box : co->dialogs.boxes()) EXPECT_NE(box.Prompt, kBackupDone);
}

// The program folder is refused as target and as source; a cancelled dialog
// keeps the folder chosen before.
TEST_F(BackupRestore, TheFolderBoxRefusesTheProgramFolder) {
    for (bool restore : {false, true}) {
        DataCopyWindow& f = restore ? static_cast<DataCopyWindow&>(co->open<frmRestore>())
                                    : static_cast<DataCopyWindow&>(co->open<frmBackUp>());
        chooseFolder(f, backup.path());
        co->expectMsgContaining("program's own folder cannot be chosen");
        chooseFolder(f, co->folder.path() / ".");
        EXPECT_EQ(f.Dir1.Text(), backup.path().string());
        co->dialogs.expectDialog(CommonDialogKind::Folder, [](CommonDialogRequest&) { return false; });
        co->user.click(f.cmdBrowse);
        EXPECT_EQ(f.Dir1.Text(), backup.path().string());
        f.Dir1.SetText(co->folder.path().string());
        co->expectMsgContaining("program's own folder cannot be chosen");
        co->user.click(f.cmdBackUp);
        co->user.close(f);
    }
}

// A folder of ".mdb" files only brings those back and leaves every ".sdb" alone.
TEST_F(BackupOfFiles, RestoreOfMdbFilesOnlyLeavesSdbFilesAlone) {
    co->exec(TestCompany::kSys, "Update NewMst set NewName = 'Before' where NewId = 1");
    admin::BackUpData(co->folder.path(), backup.path());
    for (const auto& name : admin::DataFileNames(backup.path()))
        if (kv::IEquals(fs::path(name).extension().string(), ".sdb")) fs::remove(backup.path() / name);
    co->exec(TestCompany::kSys, "Update NewMst set NewName = 'After' where NewId = 1");
    addVoucher(9);

    auto& f = openRestore(backup.path());
    co->expectMsgContaining("must be closed before", vbYes);
    co->expectMsg(kRestoreDone);
    co->user.click(f.cmdBackUp);
    EXPECT_EQ(co->value(TestCompany::kSys, "Select NewName from NewMst where NewId = 1").ToString(),
              "Before");
    EXPECT_EQ(vouchers(co->path(TestCompany::kTrn)), 1);
    // As after the start: no company, no user, the company list read again.
    EXPECT_EQ(Ctx().intNewId, 0);
    EXPECT_EQ(Ctx().intUserId, 0);
    EXPECT_TRUE(ui::GetForm("frmSelAccKest").Visible());
    EXPECT_TRUE(Ctx().cnSys.IsOpen());
}

// A file that is no whole database of a layout this program knows stops the
// restore before anything is replaced, with one box.
TEST_F(BackupOfFiles, ABadBackupFileReplacesNothing) {
    admin::BackUpData(co->folder.path(), backup.path());
    const std::string good = ReadBytes(backup.path() / "T11.sdb");
    struct Case {
        const char* what;
        const char* file;
        std::function<void()> spoil;
    } cases[] = {
        {"damaged", "T11.sdb",
         [&] {
             std::string bytes = good;
             const std::size_t page = 4096;
             for (std::size_t i = page; i < 3 * page && i < bytes.size(); ++i) bytes[i] = '\x5a';
             WriteBytes(backup.path() / "T11.sdb", bytes);
         }},
        {"text", "M1.sdb", [&] { WriteBytes(backup.path() / "M1.sdb", "Account list\n"); }},
        {"cut short by one byte", "T11.sdb",
         [&] { WriteBytes(backup.path() / "T11.sdb", good.substr(0, good.size() - 1)); }},
        {"later", "T11.sdb",
         [&] {
             WriteBytes(backup.path() / "T11.sdb", good);
             db::Connection cn;
             cn.Open(backup.path() / "T11.sdb");
             db::SetLayoutVersion(cn, data::StepsOf("ZQDATF.MDB").Last() + 1);
         }},
    };
    co->exec(TestCompany::kSys, "Update NewMst set NewName = 'Now' where NewId = 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        admin::BackUpData(co->folder.path(), backup.path());
        co->exec(TestCompany::kSys, "Update NewMst set NewName = 'Later' where NewId = 1");
        c.spoil();
        auto& f = openRestore(backup.path());
        co->expectMsgContaining("must be closed before", vbYes);
        co->expectMsgContaining(std::string("stopped at ") + c.file);
        co->user.click(f.cmdBackUp);
        EXPECT_EQ(co->value(TestCompany::kSys, "Select NewName from NewMst where NewId = 1").ToString(),
                  "Later");
        EXPECT_TRUE(TempNamesIn(co->folder.path()).empty());
        EXPECT_EQ(Ctx().intNewId, 1);  // nothing was closed
        co->user.close(f);
        co->exec(TestCompany::kSys, "Update NewMst set NewName = 'Now' where NewId = 1");
    }
}

// A target no rename can replace: a folder of its name, not empty. The
// backup's file of that name is a database of no delivered layout.
void BlockRestoreOf(const fs::path& programFolder, const fs::path& backupFolder, const std::string& name) {
    db::CopyDatabase(backupFolder / "ZQSYSDB.MDB", backupFolder / name, db::JournalOfCopy::Rollback);
    fs::create_directories(programFolder / name / "in-the-way");
}

// Whether a program that is not this one could hold the folder shared now.
bool AnotherProgramCouldStart(const fs::path& folder) {
    const int fd = ::open((folder / "Kestravon.lock").c_str(), O_RDWR | O_CLOEXEC);
    const bool could = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return could;
}

// A swap whose rename fails midway and again when retried: the files are
// mixed, so the company is not opened again on them, here or on another desk,
// and the user is told the next lone start finishes the restore.
TEST_F(BackupOfFiles, ARestoreStoppedMidwayOpensNothingOnTheMixedFiles) {
    admin::BackUpData(co->folder.path(), backup.path());
    // Sorted between M1.sdb and T11.sdb: the masters are swapped, the year not.
    BlockRestoreOf(co->folder.path(), backup.path(), "N9.sdb");
    addVoucher(7);
    auto& f = openRestore(backup.path());
    co->expectMsgContaining("must be closed before", vbYes);
    co->expectMsgContaining("The restore of data stopped midway");
    co->user.click(f.cmdBackUp);
    EXPECT_NE(co->dialogs.lastBox().Prompt.find("close the program on every computer"), std::string::npos)
        << co->dialogs.lastBox().Prompt;
    EXPECT_TRUE(db::SwapPending(co->folder.path()));
    EXPECT_EQ(Ctx().intNewId, 0);
    EXPECT_FALSE(Ctx().cnSys.IsOpen());
    EXPECT_EQ(vouchers(co->path(TestCompany::kTrn)), 1);  // the year is still the old one
    // No other program starts while the swap is unfinished.
    EXPECT_FALSE(AnotherProgramCouldStart(co->folder.path()));
    // Nor does this one open a company.
    db::Connection sys;
    sys.Open(co->path(TestCompany::kSys));
    try {
        OpenCompanyYear(1, 1, sys);
        ADD_FAILURE() << "the company opened on mixed files";
    } catch (const db::Error& e) {
        EXPECT_NE(e.description().find("stopped midway"), std::string::npos) << e.description();
    }
    EXPECT_EQ(Ctx().intNewId, 0);
}

// A folder typed into the box is the one the copy goes to, as one chosen
// through Browse is.
TEST_F(BackupRestore, AFolderTypedIntoTheBoxIsTaken) {
    const fs::path typed = backup.path() / "typed here";
    fs::create_directories(typed);
    auto& f = co->open<frmBackUp>();
    co->user.type(f.Dir1, typed.string());
    co->expectMsg(kBackupDone);
    co->user.click(f.cmdBackUp);
    if (db::UsesServer())
        EXPECT_TRUE(fs::is_regular_file(typed / admin::kServerBackup));
    else
        EXPECT_TRUE(fs::is_regular_file(typed / "T11.sdb"));
    EXPECT_FALSE(fs::exists(backup.path() / "T11.sdb"));
    EXPECT_FALSE(fs::exists(backup.path() / admin::kServerBackup));
}

// Another program on the folder refuses the restore; once that program is
// killed, its hold is gone with it.
TEST_F(BackupRestore, AnotherProgramOnTheFolderRefusesTheRestore) {
    admin::BackUpData(co->folder.path(), backup.path());
    OtherProgram other(co->folder.path());
    auto& f = openRestore(backup.path());
    co->expectMsgContaining(kOtherProgram);
    co->user.click(f.cmdBackUp);
    EXPECT_EQ(Ctx().intNewId, 1);
    // This program's own hold is still there after the refusal.
    EXPECT_FALSE(TryOwnProgramFolder(co->folder.path()));

    other.kill();
    co->expectMsgContaining("must be closed before", vbYes);
    co->expectMsg(kRestoreDone);
    co->user.click(f.cmdBackUp);
}

// A company open: No leaves it open and restores nothing.
TEST_F(BackupRestore, NoToClosingTheCompanyRestoresNothing) {
    admin::BackUpData(co->folder.path(), backup.path());
    addVoucher(3);
    auto& f = openRestore(backup.path());
    co->expectMsgContaining("must be closed before", vbNo);
    co->user.click(f.cmdBackUp);
    EXPECT_EQ(Ctx().intNewId, 1);
    EXPECT_EQ(vouchers(co->path(TestCompany::kTrn)), 1);
}

// A backup of a company made by the earlier program restores, and its files
// take their steps when the company is chosen.
TEST_F(BackupOfFiles, AnEarlierCompanyRestoresAndTakesItsStepsWhenChosen) {
    auto script = [](const std::string& name) {
        std::ifstream in(fs::path(KV_SOURCE_DIR) / "tests/data/earlier" / (name + ".sql"), std::ios::binary);
        const std::string sql((std::istreambuf_iterator<char>(in)), {});
        return std::make_pair(sql, static_cast<int>(kv::Val(sql.substr(sql.find("-- version:") + 11, 4))));
    };
    for (auto [file, tmpl] : {std::pair{"M1.sdb", "ZQDATM1.MDB"}, std::pair{"T11.sdb", "ZQDATF.MDB"}}) {
        const auto [sql, version] = script(tmpl);
        db::CreateDatabase(backup.path() / file, sql, version);
    }
    // The earlier company's own rows, as its creation stamped them.
    db::Connection mst;
    mst.Open(backup.path() / "M1.sdb");
    mst.Execute("Update ActMst set NewId = 1");
    mst.Close();

    auto& f = openRestore(backup.path());
    co->expectMsgContaining("must be closed before", vbYes);
    co->expectMsg(kRestoreDone);
    co->user.click(f.cmdBackUp);
    co->user.close(f);
    {
        db::Connection trn;
        trn.Open(co->path(TestCompany::kTrn));
        EXPECT_LT(data::FileLayout(trn), data::StepsOf("ZQDATF.MDB").Last());
    }
    co->choose();
    co->expectMsg("Welcome wq");
    co->logIn();
    EXPECT_EQ(Ctx().intNewId, 1);
    db::Connection trn;
    trn.Open(co->path(TestCompany::kTrn));
    EXPECT_EQ(data::FileLayout(trn), data::StepsOf("ZQDATF.MDB").Last());
}

// The walk of a user: back up from the Utilities menu, lose a voucher,
// restore, choose the company again: the voucher is back.
TEST_F(BackupRestore, BackUpAndRestoreFromTheMenu) {
    addVoucher(41);
    MDIKest& main = MainWindow();
    co->user.menu(*main.Menu("mnuBackup1"));
    auto& b = ui::Get<frmBackUp>("frmBackUp");
    ASSERT_TRUE(b.Visible());
    EXPECT_EQ(b.Caption(), "BackUp Data");
    chooseFolder(b, backup.path());
    co->expectMsg(kBackupDone);
    co->user.click(b.cmdBackUp);
    if (db::UsesServer())
        EXPECT_TRUE(fs::is_regular_file(backup.path() / admin::kServerBackup));
    else
        EXPECT_EQ(vouchers(backup.path() / "T11.sdb"), 1);
    co->user.close(b);

    co->exec(TestCompany::kTrn, "Delete from File1 where File1Id = 41");
    co->user.menu(*main.Menu("mnuRestore1"));
    auto& r = ui::Get<frmRestore>("frmRestore");
    EXPECT_EQ(r.Label1.Caption(), "Restore Data In :");
    chooseFolder(r, backup.path());
    co->expectMsgContaining("must be closed before", vbYes);
    co->expectMsg(kRestoreDone);
    co->user.click(r.cmdBackUp);
    EXPECT_EQ(co->dialogs.lastBox().Title, "Informative message");
    // The restore window is done; the chooser has the keys on its list.
    EXPECT_FALSE(r.Loaded());
    EXPECT_EQ(ui::ActiveForm(), &ui::GetForm("frmSelAccKest"));
    EXPECT_EQ(ui::ActiveControl(), &ui::Get<frmSelAccKest>("frmSelAccKest").TvwNewOld);
    co->choose();
    co->expectMsg("Welcome wq");
    co->logIn();
    EXPECT_EQ(co->count(TestCompany::kTrn, "Select count(*) from File1 where File1Id = 41"), 1);
}

}  // namespace

namespace {

// A restore stopped midway by a rename that keeps failing, its program killed
// after: no start opens the mixed files, with another program on the folder
// or alone, until the rename can be made; the start alone then finishes it.
TEST(RestoreStoppedMidway, NoStartOpensTheMixedFilesUntilOneAloneFinishesThem) {
    if (db::UsesServer()) GTEST_SKIP() << "swap lists of SQLite files";
    TestCompany co(TestCompany::Installed);
    TempFolder backup;
    const fs::path dir = co.folder.path();
    admin::BackUpData(dir, backup.path());
    db::CreateDatabase(backup.path() / "Mark.sdb", "CREATE TABLE RestoredMark (Id INTEGER);", 0);
    BlockRestoreOf(dir, backup.path(), "ZQAAA.sdb");

    // The restoring program, killed once its swap stopped.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t restorer = ::fork();
    if (restorer == 0) {
        const int fd = ::open((dir / "Kestravon.lock").c_str(), O_RDWR | O_CREAT, 0644);
        char outcome = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? '0' : 'l';
        try {
            admin::RestoreData(backup.path(), dir, {});
        } catch (const admin::RestoreStoppedMidway&) {
            outcome = '1';
        } catch (...) {
        }
        (void)!::write(ready[1], &outcome, 1);
        for (;;) ::pause();
    }
    char outcome = 0;
    (void)!::read(ready[0], &outcome, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(outcome, '1');
    ASSERT_TRUE(db::SwapPending(dir));
    EXPECT_THROW(co.start(), std::runtime_error);  // the restorer still holds the folder
    ::kill(restorer, SIGKILL);
    ::waitpid(restorer, nullptr, 0);

    const auto refusal = [&co] {
        try {
            co.start();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("started");
    };
    {
        OtherProgram other(dir);
        EXPECT_NE(refusal().find("stopped midway"), std::string::npos);
    }
    EXPECT_NE(refusal().find("could not be finished"), std::string::npos);
    EXPECT_TRUE(db::SwapPending(dir));

    fs::remove_all(dir / "ZQAAA.sdb");
    co.start();
    EXPECT_FALSE(db::SwapPending(dir));
    EXPECT_TRUE(fs::is_regular_file(dir / "ZQAAA.sdb"));
    db::Connection mark;
    mark.Open(dir / "Mark.sdb");
    EXPECT_TRUE(db::TableExists(mark, "RestoredMark"));
    EXPECT_TRUE(TempNamesIn(dir).empty());
}

// A restore stopped after its swap list was down is finished by the next
// start, before anything opens the files; what a stopped year generation left
// is cleared.
TEST(RestoreStoppedMidway, TheNextStartFinishesItAndClearsLeftovers) {
    if (db::UsesServer()) GTEST_SKIP() << "swap lists of SQLite files";
    TestCompany co(TestCompany::Installed);
    const fs::path dir = co.folder.path();
    const fs::path staged = dir / "ZQSYSDB.MDB.kv-new-77";
    fs::copy_file(dir / "ZQSYSDB.MDB", staged);
    {
        db::Connection cn;
        cn.Open(staged);
        cn.Execute("CREATE TABLE RestoredMark (Id INTEGER)");
    }
    for (const char* side : {"-wal", "-shm"}) fs::remove(staged.string() + side);
    WriteBytes(dir / "Kestravon.swap", "ZQSYSDB.MDB.kv-new-77\tZQSYSDB.MDB\n");
    WriteBytes(dir / "T12.sdb.part", "a year generation that was killed");
    co.start();
    {
        db::Connection sys;
        sys.Open(co.path(TestCompany::kSys));
        EXPECT_TRUE(db::TableExists(sys, "RestoredMark"));
    }
    EXPECT_FALSE(fs::exists(dir / "Kestravon.swap"));
    EXPECT_FALSE(fs::exists(dir / "T12.sdb.part"));
    EXPECT_TRUE(TempNamesIn(dir).empty());
}

// What a killed year generation left (a file, or on the server a schema, of
// the year's name with ".part") goes at the next start that is alone in the
// folder, on either engine; the year files stay.
TEST(RestoreStoppedMidway, AStartAloneClearsAKilledYearRunsPart) {
    TestCompany co(TestCompany::Installed);
    const fs::path part = co.path("T12.sdb.part");
    db::CreateDatabase(part, "CREATE TABLE Carried (Id INTEGER)", 1);
    ASSERT_TRUE(db::DatabaseExists(part));
    co.start();
    EXPECT_FALSE(db::DatabaseExists(part));
    EXPECT_TRUE(db::DatabaseExists(co.path(TestCompany::kSys)));
}

}  // namespace

namespace {

// ---- where the database server keeps the files ----

// Every table of the folder's files: its rows counted and digested, by file and table.
std::map<std::string, std::string> RowsOf(const fs::path& folder) {
    std::map<std::string, std::string> tables;
    for (const fs::path& file : db::FolderDatabases(folder)) {
        db::Connection cn;
        cn.Open(file);
        for (const std::string& t : db::TableNames(cn)) {
            std::vector<std::string> rows;
            db::Recordset rs;
            for (rs.Open(cn, "SELECT * FROM \"" + t + "\""); !rs.Eof(); rs.MoveNext()) {
                std::string row;
                for (int c = 0; c < rs.FieldCount(); ++c)
                    row += (rs[c].IsNull() ? "\x01" : rs[c].ToString()) + "\t";
                rows.push_back(std::move(row));
            }
            std::sort(rows.begin(), rows.end());
            std::string all;
            for (const std::string& r : rows) all += r + "\n";
            tables[file.filename().string() + "/" + t] =
                std::to_string(rows.size()) + " rows " + std::to_string(std::hash<std::string>{}(all));
        }
    }
    return tables;
}

// A question to the server outside the program's files: the first value.
std::string AskServer(const std::string& sql) {
    PGconn* c = PQconnectdb(std::getenv("KV_PG"));
    PGresult* r = PQexec(c, sql.c_str());
    const std::string status = PQresStatus(PQresultStatus(r));
    std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        ADD_FAILURE() << sql << ": " << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return value;
}

// An empty database of the same server, dropped at the end; use() points
// the program at it until the end.
class EmptyDatabase {
public:
    EmptyDatabase() : name_("kv_empty_" + std::to_string(::getpid())), kept_(std::getenv("KV_PG")) {
        AskServer("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        AskServer("CREATE DATABASE " + name_);
    }
    ~EmptyDatabase() {
        ::setenv("KV_PG", kept_.c_str(), 1);
        AskServer("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    }
    void use() { ::setenv("KV_PG", (kept_ + " dbname=" + name_).c_str(), 1); }

private:
    std::string name_, kept_;
};

class ServerBackup : public ::testing::Test {
protected:
    void SetUp() override {
        if (!db::UsesServer()) GTEST_SKIP() << "the server's archive needs a server (KV_PG)";
        co = std::make_unique<TestCompany>();
    }
    std::vector<std::string> restore(const fs::path& into) {
        return admin::RestoreData(backup.path(), into, [this] { ++closed; });
    }
    std::string companyName() {
        return co->value(TestCompany::kSys, "Select NewName from NewMst where NewId = 1").ToString();
    }

    std::unique_ptr<TestCompany> co;
    TempFolder backup;
    int closed = 0;
};

// The archive of every file, restored into an empty server database, gives
// every table of every file back with the same rows.
TEST_F(ServerBackup, RestoredIntoAnEmptyDatabaseEveryTableHasItsRows) {
    co->exec(TestCompany::kTrn,
             "Insert into File1 (File1Id, DocId, NewId, OldId, SttsId) values (7, '62', 1, 1, '1')");
    const auto before = RowsOf(co->folder.path());
    const auto names = admin::BackUpData(co->folder.path(), backup.path());
    EXPECT_EQ(names.size(), db::FolderDatabases(co->folder.path()).size());
    EXPECT_TRUE(fs::is_regular_file(backup.path() / admin::kServerBackup));
    EXPECT_TRUE(TempNamesIn(backup.path()).empty());
    ASSERT_GT(before.count("t11_sdb/File1"), 0u);

    EmptyDatabase empty;
    empty.use();
    EXPECT_EQ(restore(co->folder.path()), names);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(RowsOf(co->folder.path()), before);
}

// The archive is read whole, and every file's layout checked, before anything
// is closed or replaced: a fault leaves every file as it was.
TEST_F(ServerBackup, AFaultyArchiveReplacesNothing) {
    co->exec(TestCompany::kSys, "Update NewMst set NewName = 'Before' where NewId = 1");
    admin::BackUpData(co->folder.path(), backup.path());
    const fs::path archive = backup.path() / admin::kServerBackup;
    const std::string good = ReadBytes(archive);
    std::string later;
    {
        db::Connection trn;
        trn.Open(co->path(TestCompany::kTrn));
        const int now = db::LayoutVersion(trn);
        db::SetLayoutVersion(trn, data::StepsOf("ZQDATF.MDB").Last() + 1);
        admin::BackUpData(co->folder.path(), backup.path());
        later = ReadBytes(archive);
        db::SetLayoutVersion(trn, now);
    }
    const struct {
        const char* what;
        std::string bytes;
        const char* file;
    } cases[] = {
        {"cut short", good.substr(0, good.size() * 2 / 3), admin::kServerBackup},
        {"no archive", "Account list\n", admin::kServerBackup},
        {"a later layout", later, "t11_sdb"},
    };
    co->exec(TestCompany::kSys, "Update NewMst set NewName = 'After' where NewId = 1");
    const auto now = RowsOf(co->folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(archive, c.bytes);
        try {
            restore(co->folder.path());
            ADD_FAILURE() << "restored";
        } catch (const admin::CopyError& e) {
            EXPECT_EQ(e.file(), c.file);
        }
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(companyName(), "After");
    }
    EXPECT_EQ(RowsOf(co->folder.path()), now);
}

// A restore that fails while it writes (the archive's last rows cannot be
// read) undoes all it did: every file as before, nothing of it left aside.
TEST_F(ServerBackup, ARestoreFailingMidwayReplacesNothing) {
    co->exec(TestCompany::kSys, "Update NewMst set NewName = 'Before' where NewId = 1");
    admin::BackUpData(co->folder.path(), backup.path());
    const fs::path archive = backup.path() / admin::kServerBackup;
    const auto files = db::ReadDump(archive);
    co->exec(TestCompany::kSys, "Update NewMst set NewName = 'After' where NewId = 1");
    const auto now = RowsOf(co->folder.path());
    const std::string good = ReadBytes(archive);
    WriteBytes(archive, good.substr(0, good.size() - 64));
    try {
        db::RestoreDump(archive, files, co->folder.path());
        ADD_FAILURE() << "restored";
    } catch (const db::Error& e) {
        EXPECT_NE(e.description().find("cannot be read"), std::string::npos) << e.description();
    }
    EXPECT_EQ(companyName(), "After");
    EXPECT_EQ(RowsOf(co->folder.path()), now);
    EXPECT_EQ(AskServer("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'kv\\_%'"), "0");
}

// Restored into another folder, the files are that folder's: their triggers'
// functions name its files, and the folder the archive came from is untouched.
TEST_F(ServerBackup, AnotherFolderTakesTheFilesAsItsOwn) {
    const std::string name = companyName();
    admin::BackUpData(co->folder.path(), backup.path());
    co->exec(TestCompany::kSys, "Update NewMst set NewName = 'Since' where NewId = 1");
    const auto here = RowsOf(co->folder.path());
    TempFolder other;
    restore(other.path());
    EXPECT_EQ(companyName(), "Since");
    EXPECT_EQ(RowsOf(co->folder.path()), here);
    EXPECT_EQ(db::FolderDatabases(other.path()).size(), db::FolderDatabases(co->folder.path()).size());
    db::Connection sys;
    sys.Open(other / TestCompany::kSys);
    EXPECT_EQ(db::QueryText(sys, "Select NewName from NewMst where NewId = 1"), name);
    const std::string from = db::ServerSchemaOf(co->path("x")).substr(0, 8);
    const std::string to = db::ServerSchemaOf(other / "x").substr(0, 8);
    EXPECT_EQ(AskServer("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE "
                        "left(n.nspname, 8) = '" +
                        to + "' AND p.prokind = 'f' AND pg_get_functiondef(p.oid) LIKE '%" + from + "%'"),
              "0");
    EXPECT_NE(AskServer("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE "
                        "left(n.nspname, 8) = '" +
                        to + "'"),
              "0");
}

}  // namespace
