/*
 * Checks the boxes a failed save shows: a fixed notice when another desk holds the lock, a
 * different one when the document itself has changed, and the error's own text otherwise.
 * ShowLockClash handles only the clashes and reports whether it did, while ShowSaveFailure shows a
 * box for each failure passed to it here. The scripted dialogs need each message announced before
 * the call that shows it.
 */
#include "rules/LockClash.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/SaveFailure.h"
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

    // A document key adds an Id line below the text, and a given title replaces the default one.
    dialogs.expectMsg(text + "Id:\r\n42");
    EXPECT_TRUE(ShowLockClash(clash, 42, "Help message"));
    EXPECT_EQ(dialogs.lastBox().Title, "Help message");

    // Any other failure is left to the caller's own box.
    EXPECT_FALSE(ShowLockClash(db::Error(db::ErrorKind::Other, "disk I/O error")));
    EXPECT_FALSE(ShowLockClash(std::runtime_error("x")));
    // Still two boxes, so the two refused errors showed nothing.
    EXPECT_EQ(dialogs.boxes().size(), 2u);
}

TEST(SaveFailure, TheLockNoticeOrTheErrorBehindThePrefix) {
    testing_support::ScriptedDialogs dialogs;
    const db::Error clash(db::ErrorKind::LockClash, "database is locked");
    const db::Error other(db::ErrorKind::Other, "disk I/O error", "Kestravon.Db");
    const std::string number = std::to_string(other.number());

    dialogs.expectMsg("(In Saving) " + LockClashText(7));
    // For a clash, clashPrefix replaces the first argument, which is why the expected text has no
    // colon.
    ShowSaveFailure("(In Saving): ", clash, 7, {.clashPrefix = "(In Saving) "});
    EXPECT_EQ(dialogs.lastBox().Title, kLockClashTitle);

    // Prefix, description, number and source are joined, then the advice follows after a blank
    // line.
    dialogs.expectMsg("(Saving): disk I/O error " + number +
                      " Kestravon.Db\r\rPlease save this bill after some time.");
    ShowSaveFailure("(Saving): ", other);
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbExclamation);
    EXPECT_EQ(dialogs.lastBox().Title, "Informative message");

    dialogs.expectMsg("(Deleting): x");
    // A plain exception has no number or source, and empty advice also drops the line breaks
    // before it.
    ShowSaveFailure("(Deleting): ", std::runtime_error("x"), std::nullopt, {.advice = ""});

    // A master's save: the library's box under "Save Error".
    dialogs.expectMsg("(Account master) disk I/O error " + number + " Kestravon.Db");
    ShowSaveFailure("(Account master) ", other, std::nullopt, kSaveErrorBox);
    EXPECT_EQ(dialogs.lastBox().Title, "Save Error");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);
}

// A copy another desk changed since it was shown cannot be saved by waiting:
// its notice says to show it again, through every path a save's box takes.
TEST(SaveFailure, AnOutOfDateCopyIsToldApartFromABusyLock) {
    testing_support::ScriptedDialogs dialogs;
    const std::string changed =
        "Another desk changed this document after it was shown here. Please show the document again and "
        "repeat your change.";
    dialogs.expectMsg(changed);
    // Neither the prefix nor key 7 appears in this notice, unlike the lock notice.
    ShowSaveFailure("(In Saving): ", DocumentChanged(), 7, {.clashPrefix = "(In Saving) "});
    EXPECT_EQ(dialogs.lastBox().Title, "Informative message");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);
    dialogs.expectMsg(changed);
    ShowSaveFailure("(Account master) ", DocumentChanged(), std::nullopt, kSaveErrorBox);
    dialogs.expectMsg(changed);
    EXPECT_TRUE(ShowLockClash(DocumentChanged(), 42));
    EXPECT_TRUE(IsLockClash(DocumentChanged())) << "still a clash to the callers that roll back";
    // The relation runs one way: a changed document is a lock clash, but a busy lock is not a
    // changed document.
    EXPECT_FALSE(IsDocumentChanged(db::Error(db::ErrorKind::LockClash, "database is locked")));
}

}  // namespace
