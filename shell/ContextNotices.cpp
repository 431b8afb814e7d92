/*
 * Puts two findings about the working context into message boxes: ReadCompanyInfo found no
 * company, or StillOpen says the window's company has moved on.
 */
#include "shell/ContextNotices.h"

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

void LoadCompanyInfo(int newId, const db::Connection& cnSys) {
    if (ReadCompanyInfo(newId, cnSys)) return;
    ui::MsgBox("Not found any company defined till now, Please create the firm and then proceed.",
               ui::vbCritical, "First message");
}

// yearToo goes to StillOpen unchanged; callers must stop on false.
bool CanSaveFor(const LoadedCompany& loaded, bool yearToo) {
    if (loaded.StillOpen(yearToo)) return true;
    ui::MsgBox(
        "The company or year chosen has changed since this window was opened.\n"
        "Nothing has been saved. Close the window and open it again.",
        ui::vbInformation, "Validation Message");
    return false;
}
