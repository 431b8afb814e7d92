#include "app/ProgramFolder.h"

#include <gtest/gtest.h>

TEST(ProgramFolder, FolderOptionOrExecutableFolder) {
    const char* withOption[] = {"kestravon", "--folder", "/tmp/kv-data"};
    EXPECT_EQ(app::ParseCommandLine(3, withOption).folder, "/tmp/kv-data");
    const char* withEquals[] = {"kestravon", "-platform", "offscreen", "--folder=/tmp/kv/../kv-data"};
    EXPECT_EQ(app::ParseCommandLine(4, withEquals).folder, "/tmp/kv-data");
    const char* none[] = {"kestravon"};
    EXPECT_EQ(app::ParseCommandLine(1, none).folder, app::ExecutableFolder());
    const char* dangling[] = {"kestravon", "--folder"};
    EXPECT_FALSE(app::ParseCommandLine(2, dangling).error.empty());
}
