// The save runner: each failure a save may end in shows its one box.
#include "document/core/SaveRunner.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "billwise/BillWiseRows.h"
#include "document/core/DocScope.h"
#include "document/core/PostingFailed.h"
#include "document/core/Refusal.h"
#include "links/LinkRows.h"
#include "platform/ui/Form.h"
#include "rules/LockClash.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

const db::Error kClash(db::ErrorKind::LockClash, "database is locked");
// The last argument is the source of the error, which the box shows after the number.
const db::Error kDisk(db::ErrorKind::Other, "disk I/O error", "Kestravon.Db");

// A posting failure as the save throws it: the cause inside.
document::PostingFailed PostingOf(const db::Error& cause) {
    return document::PostingFailed(std::make_exception_ptr(cause));
}

TEST(SaveRunner, EachFailureShowsItsOneBox) {
    struct Case {
        const char* name;
        std::function<void()> save;
        SaveBoxes boxes;
        std::string text, title;
    };
    // Built from the caller's prefix, the error's text, its number and its source. The number is
    // taken from kDisk so that the text follows it.
    const std::string disk = "(Saving): disk I/O error " + std::to_string(kDisk.number()) +
                             " Kestravon.Db\r\rPlease save this bill after some time.";
    // Each case runs with key 42. A plain lock clash names that key, as does a bill-wise clash
    // unless billWiseClash asks for its own notice. A clash while posting uses the text without a
    // key, and any other posting failure shows the same box as the error it wraps.
    const std::vector<Case> cases = {
        {"gone, the program's title",
         [] { throw document::DocumentGone(); },
         {},
         document::kDocumentGoneText,
         ui::AppTitle()},
        {"gone, the window's title",
         [] { throw document::DocumentGone(); },
         {.goneTitle = "Informative message"},
         document::kDocumentGoneText,
         "Informative message"},
        {"link source gone",
         [] { throw links::LinkSourceGone(7); },
         {},
         links::kSaveErrorText,
         links::kSaveErrorTitle},
        {"refused",
         [] { throw document::Refused(document::Refuse("", "Enter Account name.")); },
         {},
         "Enter Account name.",
         document::kValidation},
        {"lock clash names the key", [] { throw kClash; }, {}, LockClashText(42), kLockClashTitle},
        {"bill-wise clash, the document's notice",
         [] { throw billwise::SaveClash(); },
         {},
         LockClashText(42),
         kLockClashTitle},
        {"bill-wise clash, its own notice",
         [] { throw billwise::SaveClash(); },
         {.billWiseClash = true},
         billwise::SaveClashText(),
         kLockClashTitle},
        {"posting clash names no key", [] { throw PostingOf(kClash); }, {}, LockClashText(), kLockClashTitle},
        {"posting failure shows its cause", [] { throw PostingOf(kDisk); }, {}, disk, "Informative message"},
        {"database error", [] { throw kDisk; }, {}, disk, "Informative message"},
    };
    testing_support::ScriptedDialogs dialogs;
    ui::Form form("frmRunner");
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of one below speaks for this failure alone.
        dialogs.clearBoxes();
        dialogs.expectMsg(c.text);
        EXPECT_FALSE(RunSave(form, "(Saving): ", 42, c.save, c.boxes)) << c.name;
        ASSERT_EQ(dialogs.boxes().size(), 1u) << c.name;
        EXPECT_EQ(dialogs.lastBox().Title, c.title) << c.name;
    }
}

// The hooks differ in what they do to the box: onGone and onRefused run in addition to it, while
// otherwise takes its place.
TEST(SaveRunner, HooksRunAroundTheBoxesAndASaveThatWentThroughShowsNone) {
    testing_support::ScriptedDialogs dialogs;
    ui::Form form("frmRunner");
    int gone = 0;
    std::string refused, other;
    const SaveBoxes boxes{.onGone = [&] { ++gone; },
                          .onRefused = [&](const document::Refusal& r) { refused = r.text; },
                          .otherwise = [&](const std::exception& e) { other = e.what(); }};

    bool ran = false;
    // No box is expected yet, so one shown by this successful save would also raise the count of
    // three checked at the end.
    EXPECT_TRUE(RunSave(
        form, "(Saving): ", std::nullopt, [&] { ran = true; }, boxes));
    EXPECT_TRUE(ran);

    dialogs.expectMsg(document::kDocumentGoneText);
    dialogs.expectMsg(links::kSaveErrorText);
    RunSave(
        form, "", std::nullopt, [] { throw document::DocumentGone(); }, boxes);
    RunSave(
        form, "", std::nullopt, [] { throw links::LinkSourceGone(3); }, boxes);
    // A lost link source calls the same hook as a lost document, though its box has another text.
    EXPECT_EQ(gone, 2);

    dialogs.expectMsg("Voucher gone.");
    RunSave(
        form, "", std::nullopt, [] { throw document::Refused(document::Refuse("", "Voucher gone.")); },
        boxes);
    EXPECT_EQ(refused, "Voucher gone.");

    // The window's own box takes the other errors.
    RunSave(
        form, "", std::nullopt, [] { throw kDisk; }, boxes);
    EXPECT_EQ(other, "disk I/O error");
    // Document gone, link source gone and refused make three. The disk error went to otherwise and
    // added none.
    EXPECT_EQ(dialogs.boxes().size(), 3u);
}

}  // namespace
