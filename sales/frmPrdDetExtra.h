#pragma once
// "Extra Product Details" of the bill: the values of the extra fields the
// company defined for the document kind, kept in the work database until the
// bill is saved.
#include "sales/BillSideDialog.h"

class frmPrdDetExtra : public DetailGridDialog {
public:
    frmPrdDetExtra();

    enum { colSr, colName, colValue, colKey };

    long lngSpId = 0;
    int intDocIdT = 0;

    bool SetMember(std::string_view name, long value) override;

protected:
    void Form_Load() override;

private:
    void Fg_KeyPress(int& KeyAscii) override;
    void WriteValue(int row, const std::string& text);
    void CmdOk_Click() override;
};
