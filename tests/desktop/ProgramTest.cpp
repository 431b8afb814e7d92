// The desktop program as a process: what it tells its caller by its exit
// code, that it ends in order and leaves no private files behind, also when a
// signal ends it.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/DeliveredFiles.h"
#include "desktop/Program.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include "shell/Passwords.h"
#include "shell/WorkingContext.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using testing_support::TempFolder;

namespace {

// Made before the program's QApplication: every box is answered with its
// first button and its text written to stderr, for the parent to read.
void AnswerEveryBox() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->buttons().isEmpty()) return;
        std::fprintf(stderr, "box: %s\n", qPrintable(box->text().replace('\n', ' ')));
        box->buttons().first()->click();
    });
    timer->start();
}

bool HasWorkFolder(const fs::path& temp) {
    for (const auto& entry : fs::directory_iterator(temp))
        if (entry.path().filename().string().rfind("kestravon-work-", 0) == 0) return true;
    return false;
}

// The program run to its end in this process; then what it left behind is
// checked before the process exits through the destruction of its statics.
[[noreturn]] void RunToExit(const fs::path& folder) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qAddPreRoutine(AnswerEveryBox);
    std::string program = "kestravon", option = "--folder", where = folder.string();
    char* argv[] = {program.data(), option.data(), where.data(), nullptr};
    const int rc = desktop::RunProgram(3, argv);
    if (!ui::LoadedForms().empty()) std::exit(90);
    if (Ctx().cnSys2.IsOpen() || Ctx().cnWork.IsOpen()) std::exit(91);
    if (HasWorkFolder(fs::temp_directory_path())) std::exit(92);
    std::exit(rc);
}

class Program : public ::testing::Test {
protected:
    Program() {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Under the address sanitizer a fault at exit must not pass for the program's own code.
        const char* asan = std::getenv("ASAN_OPTIONS");
        asanBefore = asan ? asan : "";
        setenv("ASAN_OPTIONS", (asanBefore + (asanBefore.empty() ? "" : ":") + "exitcode=86").c_str(), 1);
        // The program's private folders go under a temporary folder of this test.
        setenv("TMPDIR", temp.path().c_str(), 1);
        fs::create_directories(installation.path());
    }
    ~Program() override {
        unsetenv("TMPDIR");
        if (asanBefore.empty())
            unsetenv("ASAN_OPTIONS");
        else
            setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    }

    std::string asanBefore;
    TempFolder temp;
    TempFolder installation;
};

}  // namespace

// A start that ends at a critical message ends with a non-zero code, its
// windows, connections and private work tables gone.
TEST_F(Program, AStartThatCannotGoOnEndsNonZero) {
    data::EnsureDeliveredFiles(installation.path());
    std::ofstream(installation / "ZQSYSDB.MDB", std::ios::trunc).close();
    EXPECT_EXIT(RunToExit(installation.path()), testing::ExitedWithCode(1),
                "box: The installation database cannot be read.");
    EXPECT_EQ(fs::file_size(installation / "ZQSYSDB.MDB"), 0u);

    // A setup database that lists no setup file, the super user's password given.
    fs::remove(installation / "ZQSYSDB.MDB");
    data::EnsureDeliveredFiles(installation.path());
    {
        db::Connection cn;
        cn.Open(installation / "Settings.mdb");
        cn.Execute("Delete from Files where MdlId = 16");
        db::Connection sys;
        sys.Open(installation / "ZQSYSDB.MDB");
        UseFastPasswordHashing(true);
        sys.Execute("Update ZQCompSettings set UsPass = ?", {HashPassword("Owner#1")});
    }
    EXPECT_EXIT(RunToExit(installation.path()), testing::ExitedWithCode(1),
                "box: Either you install the software once more");
}

namespace {

struct Ended {
    int status = 0;
    std::string err;
};

// The built program in a process of its own, its stderr read back; with
// whenShown, it gets that signal once a window with that title has shown.
Ended RunBuiltProgram(const std::vector<std::string>& args, const fs::path& temp,
                      const std::string& whenShown = {}, int signal = 0) {
    const fs::path errFile = temp / "stderr.txt";
    // A previous run's text must not be taken for this one's before the child truncates it.
    fs::remove(errFile);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("KV_BENCH_MARKS", "1", 1);
        setenv("TMPDIR", temp.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(KV_PROGRAM)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(KV_PROGRAM, argv.data());
        _exit(127);
    }
    const auto read = [&] {
        std::ifstream in(errFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    Ended run;
    if (!whenShown.empty()) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (read().find("window shown: " + whenShown) == std::string::npos &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(pid, signal);
    }
    ::waitpid(pid, &run.status, 0);
    run.err = read();
    return run;
}

}  // namespace

TEST_F(Program, AFolderThatDoesNotExistIsNotMadeOne) {
    const fs::path missing = installation / "no-such-folder";
    const Ended run = RunBuiltProgram({"--folder", missing.string()}, temp.path());
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_NE(run.err.find("does not exist"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(missing));
}

// An empty folder is refused, not taken for the program's own folder.
TEST_F(Program, AnEmptyFolderIsRefused) {
    const Ended run = RunBuiltProgram({"--folder", ""}, temp.path());
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_NE(run.err.find("an empty one was given"), std::string::npos) << run.err;
}

// A setting naming a server that is not there ends the start with its reason
// and a non-zero code, before anything of the installation is made.
TEST_F(Program, AServerThatIsNotThereEndsTheStartTouchingNothing) {
    std::ofstream(installation / "Kestravon.server")
        << "host=/nonexistent port=1 dbname=office connect_timeout=2\n";
    // Told in a box, as a start from a desktop icon shows nothing else; libpq's
    // own words go to standard error only.
    EXPECT_EXIT(RunToExit(installation.path()), testing::ExitedWithCode(1),
                "box: The database server named in .*Kestravon.server cannot be used: it does not answer\\.");
    // The built program waits on its box for a user who is not there: once it
    // shows, a signal ends the run.
    const Ended run =
        RunBuiltProgram({"--folder", installation.path().string()}, temp.path(), "Kestravon", SIGTERM);
    EXPECT_NE(run.err.find("window shown: Kestravon\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Kestravon.server cannot be used"), std::string::npos) << run.err;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(installation.path()))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Kestravon.server"});
}

// An empty folder starts a new installation; a signal ends the program
// without its private folder, and folders of ended programs go at the start.
TEST_F(Program, ASignalLeavesNoPrivateFolder) {
    const fs::path stale = temp / "kestravon-work-ended";
    fs::create_directories(stale);
    std::ofstream(stale / ".owner").close();
    std::ofstream(stale / "DataWork.mdb").close();

    for (int signal : {SIGTERM, SIGINT}) {
        const Ended run = RunBuiltProgram({"--folder", installation.path().string()}, temp.path(),
                                          "Super User Password", signal);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << run.err;
        EXPECT_EQ(WTERMSIG(run.status), signal);
        EXPECT_NE(run.err.find("window shown: Super User Password"), std::string::npos) << run.err;
        EXPECT_FALSE(HasWorkFolder(temp.path())) << run.err;
        EXPECT_TRUE(fs::exists(installation / "ZQSYSDB.MDB"));
    }
}
