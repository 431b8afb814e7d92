/*
 * Lets the user edit five captions as one set. Activating the window fetches the stored captions
 * into the boxes; saving checks the first box, asks for consent if products already exist, then
 * writes all five together. Both directions go through boxes_, whose order is the caption number,
 * so box and array index must stay in step. Reading uses cnMst, while the write goes through
 * cnMst351.
 */
#include "masters/frmPrdCap.h"

#include "masters/ProductEntry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace masters;

using namespace ui;

namespace {
constexpr const char* kCapCode = "(Product caption) ";
}  // namespace

frmPrdCap::frmPrdCap() : Form("frmPrdCap") {
    SetCaption("Product Caption");
    // The form has to see keys before its controls do, or Form_KeyPress could not turn Enter into
    // a move to the next box.
    SetKeyPreview(true);
    boxes_ = {&txtCap1, &txtCap2, &txtCap3, &txtCap4, &txtCap5};
    SetLayout(layout::Column({layout::Field(lblCap1, txtCap1), layout::Field(lblCap2, txtCap2),
                              layout::Field(lblCap3, txtCap3), layout::Field(lblCap4, txtCap4),
                              layout::Field(lblCap5, txtCap5),
                              layout::Buttons({layout::Item(cmdSave), layout::Item(cmdClose)})}));
    // The handlers copy the pointer; capturing the loop variable by reference would leave them
    // with a dangling one once the loop ends.
    for (TextBox* box : boxes_) {
        box->GotFocus = [box] { SelectAllText(*box); };
        box->KeyPress = [](int& KeyAscii) {
            if (KeyAscii == '\'') KeyAscii = 0;
        };
    }
    cmdClose.SetCancel(true);
    // Lets Close take the focus without setting off validation of the box being left.
    cmdClose.SetCausesValidation(false);
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmPrdCap::Form_Load() { Move(3000, 1000, 4800, 3210); }

void frmPrdCap::Form_Activate() {
    std::optional<std::array<std::string, 5>> caps;
    try {
        caps = TakeCaptions(Ctx().cnMst, Ctx().intNewId);
    } catch (const std::exception& e) {
        ShowSaveFailure(kCapCode, e, std::nullopt, kSaveErrorBox);
    }
    // No stored captions and a failed read end alike: caps is empty and all five boxes are
    // blanked.
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->SetText(caps ? (*caps)[i] : std::string());
}

void frmPrdCap::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

// Only the first caption is required. A failed check or write returns with Save still enabled, so
// the same text can be tried again; a successful write disables it.
void frmPrdCap::cmdSave_Click() {
    auto& c = Ctx();
    if (txtCap1.Text().empty()) {
        MsgBox("Enter Caption Name.", vbInformation, "Validation Message");
        txtCap1.SetFocus();
        return;
    }
    bool products = false;
    try {
        products = AnyProduct(c.cnMst);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(kCapCode, e);
        return;
    }
    if (products &&
        MsgBox("Data Integrity Error. There are Products in the Product Master.\nDo you want to continue?",
               vbExclamation + vbYesNo) != vbYes) {
        cmdSave.SetEnabled(false);
        return;
    }
    std::array<std::string, 5> caps;
    for (std::size_t i = 0; i < boxes_.size(); ++i) caps[i] = boxes_[i]->Text();
    try {
        SaveCaptions(c.cnMst351, c.intNewId, c.intOldId, caps);
    } catch (const std::exception& e) {
        ShowSaveFailure(kCapCode, e, std::nullopt, kSaveErrorBox);
        return;
    }
    cmdSave.SetEnabled(false);
}
