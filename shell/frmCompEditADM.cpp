/*
 * Edits the heading of the company that is open when the window loads. Form_Load notes the company
 * and opens the window's own connection, which then serves to read the row, to save it and to
 * reload the context's heading. Saving is refused once the context has moved to another company.
 */
#include "shell/frmCompEditADM.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "shell/ContextNotices.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/MDIKest.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmCompEditADM::frmCompEditADM() : CompanyHeadingForm("frmCompEditADM") {
    SetCaption("Company Information");
    SetKeyPreview(true);
    SetLayout(HeadingLayout({layout::Buttons({layout::Item(cmdsave), layout::Item(cmdclose)})}));
    txtName.Change = [this] { cmdsave.SetEnabled(!txtName.Text().empty()); };
    cmdsave.Click = [this] { cmdsave_Click(); };
    cmdclose.Click = [this] { Unload(); };
}

void frmCompEditADM::Form_Load() {
    company_ = LoadedCompany::Current();
    try {
        cn_.Open(Ctx().strSysPath);
        db::Recordset rs;
        rs.Open(cn_, "Select * from NewMst where NewId = ?", {company_.newId});
        // With no company open there is nothing to edit.
        if (rs.Eof()) {
            MsgBox("Please select the company then proceed.", vbInformation, "Informative message.");
            Unload();
            return;
        }
        ShowHeading(ReadCompanyHeading(rs));
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        Unload();
        return;
    }
    // Sets the button from the name just shown, by the same rule the Change handler applies to
    // later edits.
    cmdsave.SetEnabled(!txtName.Text().empty());
}

void frmCompEditADM::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmCompEditADM::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmCompEditADM::cmdsave_Click() {
    // The year is left out of the test, since the heading is stored once for the company and not
    // for each year.
    if (!CanSaveFor(company_, false)) return;
    try {
        SaveCompanyHeading(cn_, company_.newId, Heading());
    } catch (const db::Error& e) {
        MsgBox(
            "Following error occured while creating new company, Try again or else install once more.\n\n" +
                std::to_string(e.number()) + " " + e.description(),
            vbCritical, "Critical error");
        Unload();
        return;
    }
    // The context still holds the old heading after the save, so it is loaded afresh before the
    // window goes.
    LoadCompanyInfo(company_.newId, cn_);
    SetMainStatus(1, txtName.Text());
    Unload();
}
