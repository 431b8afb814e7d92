#pragma once
// "Extra Product Details": any number of free-text detail lines for one line
// of the bill. The texts stay in the work database until the bill is saved.
#include "sales/BillSideDialog.h"

class frmPrdDet : public DetailGridDialog {
public:
    frmPrdDet();

    long lngSpId = 0;
    long lngPrdId = 0;
    int intSrNo = 0;

    bool SetMember(std::string_view name, long value) override;

protected:
    void Form_Load() override;

private:
    void Fg_KeyPress(int& KeyAscii) override;
    void WriteDetail(int row, const std::string& text);
    void Renumber();
    void CmdOk_Click() override;
};
