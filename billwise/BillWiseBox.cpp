/*
 * Sorts a failed bill-wise save into a lock clash, another database error or neither, and shows
 * the matching box for the first two.
 */
#include "billwise/BillWiseBox.h"

#include <string>

#include "billwise/BillWiseRows.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "rules/LockClash.h"

namespace billwise {

bool ShowBillWiseFailure(const std::exception& e) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    // An exception that is no database error shows nothing; false tells the caller.
    if (!d) return false;
    if (d->kind() == db::ErrorKind::LockClash) {
        ui::MsgBox(SaveClashText(), ui::vbInformation, kLockClashTitle);
        return true;
    }
    ui::MsgBox("(Saving bill wise): " + d->description() + " " + std::to_string(d->number()) + " " +
                   d->source() + "\r\r" + "Please save this bill after some time.",
               ui::vbExclamation, "Informative message");
    return true;
}

}  // namespace billwise
