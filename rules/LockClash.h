#pragma once
// The one notice of a save that met another desk's lock.
#include <exception>
#include <optional>
#include <string>

#include "platform/db/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

inline constexpr const char* kLockClashTitle = "Help message - Save bill after some time";

// The notice's text; a save that names the document it held adds "Id:", a line
// break and the document's key (0 for a document not yet saved).
inline std::string LockClashText(std::optional<long> id = std::nullopt) {
    std::string text =
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. ";
    if (id) text += "Id:\r\n" + std::to_string(*id);
    return text;
}

inline bool IsLockClash(const std::exception& e) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    return d && d->kind() == db::ErrorKind::LockClash;
}

// Shows the notice and gives true when the failure was a lock clash.
inline bool ShowLockClash(const std::exception& e, std::optional<long> id = std::nullopt,
                          const std::string& title = kLockClashTitle) {
    if (!IsLockClash(e)) return false;
    ui::MsgBox(LockClashText(id), ui::vbInformation, title);
    return true;
}
