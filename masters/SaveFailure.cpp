#include "masters/SaveFailure.h"

#include "platform/db/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"

void ShowSaveFailure(std::string_view code, const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e); d && d->kind() == db::ErrorKind::LockClash) {
        ui::MsgBox(kLockClashText, ui::vbInformation, "Help message - Save bill after some time");
        return;
    }
    ShowLibraryInfoBox(code, e, "Save Error");
}
