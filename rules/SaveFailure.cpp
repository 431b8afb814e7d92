/*
 * Picks one box for a failed save by testing in a fixed order: changed document, lock clash,
 * library box, then the plain message.
 */
#include "rules/SaveFailure.h"

#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "rules/LockClash.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"

void ShowSaveFailure(std::string_view prefix, const std::exception& e, std::optional<long> key,
                     const FailureBox& box) {
    if (IsDocumentChanged(e)) {
        ShowDocumentChanged();
        return;
    }
    if (IsLockClash(e)) {
        ui::MsgBox(box.clashPrefix + LockClashText(key), ui::vbInformation, kLockClashTitle);
        return;
    }
    if (box.library) {
        ShowLibraryInfoBox(prefix, e, box.title);
        return;
    }
    // Only a db::Error carries a number and source; another exception gives its what() text, still
    // between prefix and advice.
    const auto* d = dynamic_cast<const db::Error*>(&e);
    const std::string what =
        d ? d->description() + " " + std::to_string(d->number()) + " " + d->source() : std::string(e.what());
    ui::MsgBox(std::string(prefix) + what + box.advice, box.icon, box.title);
}
