#pragma once
// The fixture of a test that runs the program: a program folder with the
// delivered files, a fresh working context, every window registered, scripted
// dialogs and a user. Start() answers the first start's question for the super
// user's password with kSuperPassword.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/FormDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

class ProgramTest : public ::testing::Test {
protected:
    static constexpr const char* kSuperPassword = "Owner#1";

    void SetUp() override;
    void TearDown() override;

    // Runs Main() as the program's start does.
    void Start();

    // The first value of a query on a file of the program folder.
    long long Count(const std::filesystem::path& file, const std::string& sql);

    TempFolder folder;
    ScriptedDialogs dialogs;
    FormDriver user;
};

}  // namespace testing_support
