#pragma once
// "Extra Product Details" of the bill: the values of the extra fields the
// company defined for the document kind, kept in the work database until the
// bill is saved.
#include "platform/ui/Ui.h"
#include "sales/BillSideDialog.h"
#include "shell/EntryWindow.h"

class frmPrdDetExtra : public ui::Form, public EntryWindow, public BillSideDialog {
public:
    frmPrdDetExtra();

    enum { colSr, colName, colValue, colKey };

    long lngSpId = 0;
    int intDocIdT = 0;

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
    void WriteValue(int row, const std::string& text);
    void CmdOk_Click();
};
