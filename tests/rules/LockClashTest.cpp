#include "rules/LockClash.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/ScriptedDialogs.h"

namespace {

TEST(LockClash, OneNoticeForEverySaveWithTheDocumentKeyWhereGiven) {
    testing_support::ScriptedDialogs dialogs;
    const std::string text =
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. ";
    const db::Error clash(db::ErrorKind::LockClash, "database is locked");

    dialogs.expectMsg(text);
    EXPECT_TRUE(ShowLockClash(clash));
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);
    EXPECT_EQ(dialogs.lastBox().Title, "Help message - Save bill after some time");

    dialogs.expectMsg(text + "Id:\r\n42");
    EXPECT_TRUE(ShowLockClash(clash, 42, "Help message"));
    EXPECT_EQ(dialogs.lastBox().Title, "Help message");

    // Any other failure is left to the caller's own box.
    EXPECT_FALSE(ShowLockClash(db::Error(db::ErrorKind::Other, "disk I/O error")));
    EXPECT_FALSE(ShowLockClash(std::runtime_error("x")));
    EXPECT_EQ(dialogs.boxes().size(), 2u);
}

}  // namespace
