#pragma once
// The one notice of a save that met another desk's lock.
#include <exception>

#include "platform/db/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

// Shows the notice and gives true when the failure was a lock clash.
inline bool ShowLockClash(const std::exception& e) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    if (!d || d->kind() != db::ErrorKind::LockClash) return false;
    ui::MsgBox(
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. ",
        ui::vbExclamation, "Help message - Save bill after some time");
    return true;
}
