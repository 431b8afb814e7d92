#pragma once
// "Extra Product Details": any number of free-text detail lines for one line
// of the bill. The texts stay in the work database until the bill is saved.
#include "platform/ui/Ui.h"
#include "sales/BillSideDialog.h"
#include "shell/EntryWindow.h"

class frmPrdDet : public ui::Form, public EntryWindow, public BillSideDialog {
public:
    frmPrdDet();

    long lngSpId = 0;
    long lngPrdId = 0;
    int intSrNo = 0;

    bool SetMember(std::string_view name, long value) override;

    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdClose, "C&lose");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Fg_KeyPress(int& KeyAscii);
    void WriteDetail(int row, const std::string& text);
    void Renumber();
    void CmdOk_Click();
};
