/*
 * Collects a password in a modal dialog and compares it with the EdtDelPass value stored for the
 * open company. The form itself just gathers the text; AskEditDelPassword creates it, waits for
 * it, reads the text box, unloads it and then makes the comparison.
 */
#include "shell/frmEdtDelPass.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/Passwords.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmEdtDelPass::frmEdtDelPass() : Form("frmEdtDelPass") {
    SetCaption("Edit / Delete Passward");
    Move(3000, 3000, 5325, 2505);
    SetKeyPreview(true);
    txtPassword.SetPasswordChar("*");
    SetLayout(
        layout::Column({layout::Field(lblPassword, txtPassword), layout::Buttons({layout::Item(cmdOK)})}));
    txtPassword.GotFocus = [this] { SelectAllText(txtPassword); };
    // Hidden, not closed: the caller reads the typed text.
    cmdOK.Click = [this] { Hide(); };
}

void frmEdtDelPass::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

bool AskEditDelPassword(int /*userId*/) {
    auto dialog = New<frmEdtDelPass>();
    dialog->Show(vbModal);
    // Closed by its close box: an empty entry.
    const std::string typed = dialog->Loaded() ? dialog->txtPassword.Text() : std::string();
    // The text has been copied out by now, since the control must not be read after Unload. The
    // dialog is gone before the refusal message can appear.
    dialog->Unload();

    bool ok = false;
    try {
        const std::string hash =
            GetFieldValue(Ctx().cnSys2, "Select EdtDelPass from NewMst where NewId = ?", {Ctx().intNewId})
                .ToString();
        ok = PasswordMatches(hash, typed);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        MsgBox("Sorry your passward for Edit / Delete is not correct!", vbCritical, "Pass ward not correct.");
    return ok;
}
