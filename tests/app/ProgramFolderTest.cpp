#include "app/ProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

TEST(ProgramFolder, FolderOptionOrExecutableFolder) {
    testing_support::TempFolder folder;
    const std::string path = folder.path().string();
    const std::string option = "--folder=" + path + "/../" + folder.path().filename().string();
    const char* withOption[] = {"kestravon", "--folder", path.c_str()};
    EXPECT_EQ(app::ParseCommandLine(3, withOption).folder, folder.path());
    const char* withEquals[] = {"kestravon", "-platform", "offscreen", option.c_str()};
    const auto equals = app::ParseCommandLine(4, withEquals);
    EXPECT_EQ(equals.folder, folder.path());
    EXPECT_TRUE(equals.error.empty()) << equals.error;  // an empty folder starts a new installation
    const char* none[] = {"kestravon"};
    EXPECT_EQ(app::ParseCommandLine(1, none).folder, app::ExecutableFolder());
    const char* dangling[] = {"kestravon", "--folder"};
    EXPECT_FALSE(app::ParseCommandLine(2, dangling).error.empty());
    // An empty folder is not the executable's.
    const char* empty[] = {"kestravon", "--folder", ""};
    const char* emptyEquals[] = {"kestravon", "--folder="};
    EXPECT_EQ(app::ParseCommandLine(3, empty).error, "--folder needs a folder; an empty one was given");
    EXPECT_EQ(app::ParseCommandLine(2, emptyEquals).error, "--folder needs a folder; an empty one was given");

    // A mistyped folder is never made a new installation.
    const std::string missing = path + "/no-such-folder", file = path + "/ZQSYSDB.MDB";
    std::ofstream(file).close();
    const char* notThere[] = {"kestravon", "--folder", missing.c_str()};
    EXPECT_EQ(app::ParseCommandLine(3, notThere).error, "the folder " + missing + " does not exist");
    const char* aFile[] = {"kestravon", "--folder", file.c_str()};
    EXPECT_EQ(app::ParseCommandLine(3, aFile).error, file + " is not a folder");
}
