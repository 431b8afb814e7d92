#pragma once
// "Document Print Margin Setting": the format name and the top and bottom
// margins, in lines, of a listed document's text prints.
#include "platform/db/Connection.h"
#include "platform/ui/Ui.h"

class frmPrnFrmt : public ui::Form {
public:
    frmPrnFrmt();

    KV_CONTROL(ui::Label, lblDocName, "Document :");
    KV_CONTROL(ui::ComboBox, cmbDocName);
    KV_CONTROL(ui::Label, lblFrmtName, "Format Name :");
    KV_CONTROL(ui::TextBox, txtFrmtName);
    KV_CONTROL(ui::Label, lblTop, "Top Margin :");
    KV_CONTROL(ui::TextBox, txtTop);
    KV_CONTROL(ui::Label, lblBottom, "Bottom Margin :");
    KV_CONTROL(ui::TextBox, txtBottom);
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmbDocName_LostFocus();
    void cmdSave_Click();
    void ClearBoxes();

    db::Connection cnFrmt_;  // the window's own connection to the print-format file
};
