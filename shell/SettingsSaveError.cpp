#include "shell/SettingsSaveError.h"

#include "platform/db/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

void ShowSettingsSaveError(const std::exception& e, const std::string& title) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    if (d && d->kind() == db::ErrorKind::LockClash) {
        ui::MsgBox(
            "Someone else on network is working on same bill OR same data. Please save this bill after some "
            "time. ",
            ui::vbInformation, "Help message");
        return;
    }
    const std::string text = d ? std::to_string(d->number()) + " " + d->description() : e.what();
    ui::MsgBox(text, ui::vbInformation, title);
}
