/*
 * Runs the default customisation and turns its outcome into boxes. SetDefaultCustomisation gets
 * back one stored exception per database that failed and hands each to ShowStepError.
 */
#include "shell/CustomisationBoxes.h"

#include <string>

#include "platform/db/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "shell/CustomisedForms.h"
#include "shell/SettingsSaveError.h"

namespace {

// The box of a step that failed and was rolled back.
void ShowStepError(const std::exception& e) {
    // True means the clash has been dealt with there, so no second box follows.
    if (ShowShellLockClash(e)) return;
    const auto* d = dynamic_cast<const db::Error*>(&e);
    const std::string text =
        d ? d->description() + " " + std::to_string(d->number()) + " " + d->source() : std::string(e.what());
    ui::MsgBox(text, ui::vbExclamation, "Informative message");
}

}  // namespace

void ShowMissingCustomisationTables() {
    ui::MsgBox(MissingCustomisationText(), ui::vbExclamation, "Important message");
}

bool SetDefaultCustomisation(int companyId, int yearId, db::Connection& cnSys, db::Connection& cnSet) {
    const std::vector<std::exception_ptr> failed = WriteDefaultCustomisation(companyId, yearId, cnSys, cnSet);
    for (const std::exception_ptr& f : failed) {
        // Rethrowing restores the exception's real type, which ShowStepError needs to find a
        // db::Error's number and source.
        try {
            std::rethrow_exception(f);
        } catch (const std::exception& e) {
            ShowStepError(e);
        }
    }
    // One failure is enough to withhold this notice, even if the other database was written.
    if (failed.empty())
        ui::MsgBox("Default setting has been performed.", ui::vbInformation, "Informtive message");
    return failed.empty();
}
