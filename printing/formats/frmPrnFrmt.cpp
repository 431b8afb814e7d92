/*
 * Lets the user pick a document and edit the margins of its text prints. The form loads the list
 * and opens its own connection; leaving the list reads the chosen kind's row into the boxes, and
 * Save writes the boxes back under that kind. The kind number travels as the list entry's item
 * data, so the text shown is never used as a key.
 */
#include "printing/formats/frmPrnFrmt.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "printing/formats/MarginSetting.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmPrnFrmt::frmPrnFrmt() : Form("frmPrnFrmt") {
    SetCaption("Document Print Margin Setting");
    SetMDIChild(true);
    Move(2000, 1500, 6000, 3600);
    cmbDocName.SetStyle(vbComboDropdownList);
    txtFrmtName.SetMaxLength(10);
    using namespace layout;
    SetLayout(Column({Field(lblDocName, cmbDocName), Field(lblFrmtName, txtFrmtName), Field(lblTop, txtTop),
                      Field(lblBottom, txtBottom), Buttons({Item(cmdSave), Item(cmdClose)})}));
    cmbDocName.GotFocus = [this] { cmbDocName.SetDroppedDown(true); };
    cmbDocName.LostFocus = [this] { cmbDocName_LostFocus(); };
    // The pointer is captured by value, because the loop variable is gone by the time the handler
    // runs.
    for (TextBox* box : {&txtFrmtName, &txtTop, &txtBottom}) box->GotFocus = [box] { SelectAllText(*box); };
    for (TextBox* box : {&txtTop, &txtBottom}) {
        box->SetAlignment(vbRightJustify);
        // Setting KeyAscii to 0 swallows the key. Backspace and Return are let through so that
        // editing and moving on still work.
        box->KeyPress = [](int& KeyAscii) {
            if (!((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn))
                KeyAscii = 0;
        };
    }
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdClose.SetCancel(true);
    // Close can be used without the current box being validated.
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
}

void frmPrnFrmt::Form_Load() {
    // Lets the form see keys before the controls, which Form_KeyPress needs to turn Enter into
    // Tab.
    SetKeyPreview(true);
    cmbDocName.Clear();
    for (const auto& d : printing::kMarginDocuments) AddComboItem(cmbDocName, d.name, d.docId);
    // Stays off until a document has been chosen and the list left.
    cmdSave.SetEnabled(false);
    try {
        cnFrmt_.Open(Ctx().strFrmtPath);
    } catch (const std::exception& e) {
        // The window stays open after a failed opening; the message is all that happens here.
        ShowLibraryInfoBox("(Loading) ", e, "Information message");
    }
}

void frmPrnFrmt::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmPrnFrmt::ClearBoxes() {
    for (TextBox* box : {&txtFrmtName, &txtTop, &txtBottom}) box->SetText("");
}

void frmPrnFrmt::cmbDocName_LostFocus() {
    const int i = cmbDocName.ListIndex();
    // Nothing chosen: old values are cleared so that they cannot be taken for another document's.
    if (i < 0) {
        ClearBoxes();
        cmdSave.SetEnabled(false);
        return;
    }
    try {
        const auto m = printing::ReadMarginSetting(cnFrmt_, static_cast<int>(cmbDocName.ItemData(i)));
        if (m) {
            txtFrmtName.SetText(m->name);
            txtTop.SetText(std::to_string(m->top));
            txtBottom.SetText(std::to_string(m->bottom));
        } else {
            ClearBoxes();
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Document) ", e, "Information message");
        ClearBoxes();
    }
    // Also enabled for a kind without a row, since saving adds one.
    cmdSave.SetEnabled(true);
}

void frmPrnFrmt::cmdSave_Click() {
    const int i = cmbDocName.ListIndex();
    if (i < 0) return;
    // The name is the only required entry; empty margin boxes are saved as 0.
    if (txtFrmtName.Text().empty()) {
        MsgBox("Enter format name.", vbInformation, "validation Message");
        txtFrmtName.SetFocus();
        return;
    }
    const printing::MarginSetting m{txtFrmtName.Text(), printing::MarginLines(txtTop.Text()),
                                    printing::MarginLines(txtBottom.Text())};
    try {
        printing::SaveMarginSetting(cnFrmt_, static_cast<int>(cmbDocName.ItemData(i)), m);
    } catch (const std::exception& e) {
        // Returning here leaves the typed values in the boxes for another try.
        ShowSaveFailure("(Saving) ", e, std::nullopt, LibraryBox("Validation Message"));
        return;
    }
    MsgBox("Print Format Setting for selected doument saved.", vbInformation, "Validation Message");
    // Back to the list for the next document; its focus handler drops it down.
    cmbDocName.SetFocus();
}
