#pragma once
// What a bill window hands the dialogs it opens beside a bill (line details,
// extra fields, bank information): itself, and the key its scratch rows carry.
#include <string>
#include <vector>

#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"

class BillSideDialog {
public:
    virtual ~BillSideDialog() = default;
    ui::Form* frmParent = nullptr;
    long lngWinKey = 0;
};

// "Extra Product Details": a grid of texts kept in the work database until
// the bill is saved, with Ok and Close; Enter moves within the grid.
class DetailGridDialog : public ui::Form, public EntryWindow, public BillSideDialog {
public:
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdClose, "C&lose");

protected:
    DetailGridDialog(std::string formName, std::vector<ui::GridColumn> columns);

    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // One row, numbered 1, as high as the cell editor.
    void StartGrid();
    virtual void Fg_KeyPress(int& KeyAscii) = 0;
    virtual void CmdOk_Click() = 0;
};
