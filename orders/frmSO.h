#pragma once
// "Sales Order": the order frame with the customer, order type, effective
// date, job work, colour, excisable goods and chapter heading, and the old
// order number that copies an order of the year into a new one.
#include "orders/OrderFrame.h"

class frmSO : public OrderFrame {
public:
    frmSO();

    KV_CONTROL(ui::Label, lblCustomer, "Customer");
    KV_CONTROL(ui::TextBox, TxtCustomer);
    KV_CONTROL(ui::ComboBox, CboCustomer);
    KV_CONTROL(ui::Label, lblType, "Type");
    KV_CONTROL(ui::ComboBox, CboType);
    KV_CONTROL(ui::Label, lblEffective, "Effective Date");
    KV_CONTROL(ui::DatePicker, DTPEffective);
    KV_CONTROL(ui::Label, lblOldSoNo, "Old SO NO");
    KV_CONTROL(ui::TextBox, TxtOldSoNo);
    KV_CONTROL(ui::Label, lblJW, "JobWork");
    KV_CONTROL(ui::TextBox, TxtJW);
    KV_CONTROL(ui::Label, lblColor, "Color");
    KV_CONTROL(ui::TextBox, TxtColor);
    KV_CONTROL(ui::Label, lblExGood, "Name of Ex Goods");
    KV_CONTROL(ui::ComboBox, CboExGood);
    KV_CONTROL(ui::Label, lblChptNo, "Chap head ");
    KV_CONTROL(ui::ComboBox, cmbChptNo);

protected:
    void FillKindLists() override;
    void ClearKind() override;
    void ShowKindHeader(const orders::SalesOrder& o) override;
    void ReadKindHeader(orders::SalesOrder& o) const override;

private:
    void OldSoNo_Validate(bool& Cancel);
};
