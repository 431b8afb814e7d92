#pragma once
// "Party wise Excise Definition": the percentage of the MRP each party of an
// account group is assessed on at an effective date; a changed percentage is
// saved as a new definition from that date.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

class frmPrtyWEx : public ui::Form {
public:
    frmPrtyWEx();

    enum { colSr, colName, colMrp, colActId, colCount };

    KV_CONTROL(ui::Label, lblActGrp, "Acount Group");
    KV_CONTROL(ui::ComboBox, cmbActGrp);
    KV_CONTROL(ui::Label, lblEffDate, "Effective Date");
    KV_CONTROL(ui::DatePicker, DTPEffDate);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::CommandButton, CmdShow, "S&how");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, cndPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClear, "Cl&ear");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    // The group chosen, 0 for none.
    long GroupId() const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void ShowPrtyWEx();
    bool ValidatePrtyWEx();
    void SavePrtyWEx();
    void ClearWindow();
};
