#pragma once
// "Sales Order": the order frame with the customer, order type, effective
// date, job work, colour, excisable goods and chapter heading, and the old
// order number that copies an order of the year into a new one.
#include "orders/OrderFrame.h"
#include "orders/OrderLines.h"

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
    void CalNet() override;
    void SaveOrder(bool thenPrint) override;
    // A line loaded from links (frmSO_link.cpp): the add columns stay empty,
    // and the customer is the first line's source's.
    orders::OrderLine PickedLine(const orders::LinkPick& pick) const override;
    void PickedCells(int row, const std::string& qtyText) override;
    void LinesPicked() override;
    ui::Control& AfterLinkFocus() override { return TxtCustomer; }

private:
    void OldSoNo_Validate(bool& Cancel);

    // ---- the line grid (frmSO_grid.cpp) ----
    void SetGridColumns();
    void Fg_KeyPress(int& KeyAscii) override;
    document::Check CheckGridLine(const orders::OrderLine& line) const override;
    bool IsNumberCell(int col) const override;
    orders::CellResult EnterNumber(orders::OrderLine& line, int col, double value, bool typed) const override;
    std::string NumberCheckCode(int col) const override;
    void SetLineTax(orders::OrderLine& line, const std::string& type) const override;
    void SetLinesOpen(std::vector<orders::OrderLine>& lines, bool open) const override;
    void CodeList_Validate(int row, std::string& text, bool& Cancel);
    void CodeList_Write(int row, const std::string& text);
    // A product on the row: its line filled, a new entry row, the totals and the cess.
    void PlaceProductAt(int row, long prdId, bool codeFromMaster) override;
    orders::LineRules Rules() const;

    // The last Save wrote the order.
    bool saved_ = false;
};
