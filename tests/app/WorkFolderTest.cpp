// Each running program keeps its work tables in a private folder: its own is
// gone when it ends, and those of programs that have ended go at the next start.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "shell/SubMainKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using testing_support::TestCompany;

namespace {

// A private folder as a program leaves it; with owner, its owner file is made.
fs::path WorkFolder(const std::string& name, bool owner) {
    const fs::path folder = fs::temp_directory_path() / ("kestravon-work-" + name);
    fs::create_directories(folder);
    std::ofstream(folder / "DataWork.mdb").close();
    if (owner) std::ofstream(folder / ".owner").close();
    return folder;
}

}  // namespace

TEST(WorkFolder, FoldersOfEndedProgramsGoAtTheStart) {
    const std::string tag = std::to_string(::getpid());
    const fs::path ended = WorkFolder(tag + "-ended", true);
    const fs::path running = WorkFolder(tag + "-running", true);
    const fs::path unknown = WorkFolder(tag + "-unknown", false);
    // Another program still running holds its owner file locked.
    const int lock = ::open((running / ".owner").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    {
        TestCompany co(TestCompany::Started);
        EXPECT_FALSE(fs::exists(ended));
        EXPECT_TRUE(fs::exists(running));
        EXPECT_TRUE(fs::exists(unknown));
        const fs::path own = fs::path(Ctx().strWorkPath).parent_path();
        EXPECT_EQ(own.filename().string().rfind("kestravon-work-", 0), 0u) << own;
        EXPECT_TRUE(fs::exists(own / ".owner"));
        RemovePrivateWorkFile();
        EXPECT_FALSE(fs::exists(own));
    }
    ::close(lock);
    fs::remove_all(running);
    fs::remove_all(unknown);
}
