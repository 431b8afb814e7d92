#pragma once
// The notices of a save that met another desk: its lock, or its change of
// the document since this window showed it.
#include <exception>
#include <optional>
#include <string>

#include "platform/db/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "rules/StoredStamp.h"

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

// An out-of-date copy: another desk saved the document after this window
// showed it. Retrying cannot help, so it is told apart from a busy lock.
inline constexpr const char* kDocumentChangedText =
    "Another desk changed this document after it was shown here. Please show the document again and "
    "repeat your change.";
inline constexpr const char* kDocumentChangedTitle = "Informative message";

inline bool IsDocumentChanged(const std::exception& e) { return dynamic_cast<const DocumentChanged*>(&e); }
inline void ShowDocumentChanged() {
    ui::MsgBox(kDocumentChangedText, ui::vbInformation, kDocumentChangedTitle);
}

inline bool IsLockClash(const std::exception& e) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    return d && d->kind() == db::ErrorKind::LockClash;
}

// Shows the notice and gives true when the failure was a lock clash (an
// out-of-date copy among them).
inline bool ShowLockClash(const std::exception& e, std::optional<long> id = std::nullopt,
                          const std::string& title = kLockClashTitle) {
    if (IsDocumentChanged(e)) {
        ShowDocumentChanged();
        return true;
    }
    if (!IsLockClash(e)) return false;
    ui::MsgBox(LockClashText(id), ui::vbInformation, title);
    return true;
}
