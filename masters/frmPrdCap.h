/*
 * Declares the window that edits the five captions as one set, with a label and a text box for
 * each and a shared array to loop over them.
 */
#pragma once
// The company's names for the five classification lists of a product.
#include <array>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmPrdCap : public ui::Form {
public:
    frmPrdCap();

    KV_CONTROL(ui::Label, lblCap1, "Caption 1 :");
    KV_CONTROL(ui::TextBox, txtCap1);
    KV_CONTROL(ui::Label, lblCap2, "Caption 2 :");
    KV_CONTROL(ui::TextBox, txtCap2);
    KV_CONTROL(ui::Label, lblCap3, "Caption 3 :");
    KV_CONTROL(ui::TextBox, txtCap3);
    KV_CONTROL(ui::Label, lblCap4, "Caption 4 :");
    KV_CONTROL(ui::TextBox, txtCap4);
    KV_CONTROL(ui::Label, lblCap5, "Caption 5 :");
    KV_CONTROL(ui::TextBox, txtCap5);
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdSave_Click();
    // Points at the caption boxes in order, filled by the constructor: index 0 is Caption 1, index
    // 4 is Caption 5. The form's own members are the targets, so nothing here is to be deleted.
    std::array<ui::TextBox*, 5> boxes_{};
};
