#pragma once
// The fixture an area's tests start from: a company of the program with the
// super user logged in and the windows of the given areas registered besides
// the shell's (none for tests of units alone).
//
//   class InMasters : public testing_support::InArea<RegisterMastersForms> { ... };
#include <gtest/gtest.h>

#include "tests/support/TestCompany.h"

namespace testing_support {

template <auto... Registers>
class InArea : public ::testing::Test {
protected:
    using TestCompany = testing_support::TestCompany;
    static constexpr const char* kSys = TestCompany::kSys;
    static constexpr const char* kMst = TestCompany::kMst;
    static constexpr const char* kTrn = TestCompany::kTrn;
    static constexpr const char* kSet = TestCompany::kSet;

    static void RegisterWindows() { (Registers(), ...); }

    TestCompany co{TestCompany::LoggedIn, RegisterWindows};
    ScriptedDialogs& dialogs = co.dialogs;
    FormDriver& user = co.user;
};

}  // namespace testing_support
