/*
 * Turns the exception of a failed save into one message box. ShowSettingsSaveError offers it to
 * the lock clash check first and shows the error itself only when that check returns false.
 */
#include "shell/SettingsSaveError.h"

#include "platform/db/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

// The same text as the business areas' notice (rules/LockClash.h), which the
// shell, below them, cannot include.
bool ShowShellLockClash(const std::exception& e, const std::string& title) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    if (!d || d->kind() != db::ErrorKind::LockClash) return false;
    ui::MsgBox(
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. ",
        ui::vbInformation, title);
    return true;
}

void ShowSettingsSaveError(const std::exception& e, const std::string& title) {
    if (ShowShellLockClash(e)) return;
    const auto* d = dynamic_cast<const db::Error*>(&e);
    // For a database error numbered 12 with the description "Disk full" the box reads "12 Disk
    // full"; other exceptions give only their what() text.
    const std::string text = d ? std::to_string(d->number()) + " " + d->description() : e.what();
    ui::MsgBox(text, ui::vbInformation, title);
}
