#pragma once
// Lets the company hide the fields and grid columns of its entry windows, and
// set them back to the delivered standard.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

class frmFormDef : public ui::Form {
public:
    frmFormDef();

    KV_CONTROL(ui::Label, lblDoc, "Document");
    KV_CONTROL(ui::ComboBox, cboDoc);
    KV_CONTROL(ui::CommandButton, cmdShow, "S&how");
    KV_CONTROL(ui::TabStrip, SSTab1);
    KV_CONTROL(ui::FlexGrid, FG);
    KV_CONTROL(ui::FlexGrid, FGP);
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdReset, "&Reset");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;

private:
    void Rest();
    void EmptyGrids();
    void cmdShow_Click();
    void cmdSave_Click();
    void cmdReset_Click();
    void Grid_KeyPress(ui::FlexGrid& grid, int& KeyAscii);
};
