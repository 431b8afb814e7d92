#pragma once
// "Purchase Order": the order frame for a vendor, with order type, effective
// date, job work and colour, and a line grid with packing, a duty of either
// kind with its two cesses, and the sales tax. The date is kept inside the
// financial year.
#include "orders/OrderFrame.h"
#include "orders/PurchaseOrderLines.h"

class frmPO : public OrderFrame {
public:
    frmPO();

    // fg columns of the purchase order lines; the first four are the frame's.
    enum PoCol {
        pRate = cQty + 1,
        pAmount,
        pDiscRate,
        pDiscVal,
        pPackRate,
        pPackVal,
        pDutyKind,
        pEDRate,
        pEDVal,
        pECRate,
        pECVal,
        pHECRate,
        pHECVal,
        pTaxType,
        pTaxRate,
        pTaxVal,
        pTotal,
        pUnitId,
        pPrdId,
        pLnkNew2,
        pLnkNew1,
        pPending = 28,
        pDutyFlag,
        pRemark,
        pCount
    };

    KV_CONTROL(ui::Label, lblType, "Type");
    KV_CONTROL(ui::ComboBox, CboType);
    KV_CONTROL(ui::Label, lblEffective, "Effective Date");
    KV_CONTROL(ui::DatePicker, DTPEffective);
    KV_CONTROL(ui::Label, lblJW, "JobWork");
    KV_CONTROL(ui::TextBox, TxtJW);
    KV_CONTROL(ui::Label, lblColor, "Color");
    KV_CONTROL(ui::TextBox, TxtColor);
    KV_CONTROL(ui::ComboBox, CmbEDST);
    KV_CONTROL(ui::Label, lblECessCap, "Edu Cess");
    KV_CONTROL(ui::Label, lblECess);
    KV_CONTROL(ui::Label, lblHECessCap, "HE Cess");
    KV_CONTROL(ui::Label, lblHECess);
    KV_CONTROL(ui::Label, lblPackCap, "Packg Chrgs");
    KV_CONTROL(ui::Label, lblPack);

    // The duty and cesses are typed rather than worked out from their rates.
    bool ExciseManual() const { return exManual_; }

protected:
    void Form_Load() override;
    void FillKindLists() override;
    void ClearKind() override;
    void ShowKindHeader(const orders::SalesOrder& o) override;
    void ReadKindHeader(orders::SalesOrder& o) const override;
    void CalNet() override;
    void SaveOrder(bool thenPrint) override { SaveTyped(thenPrint); }
    // A line loaded from links: no duty, VAT on its own amount, packing and cesses empty.
    orders::OrderLine PickedLine(const orders::LinkPick& pick) const override;
    void PickedCells(int row, const std::string& qtyText) override;
    ui::Control& AfterLinkFocus() override { return TxtJW; }

private:
    void DocNo_Validate(bool& Cancel);

    // ---- the line grid (frmPO_grid.cpp) ----
    void SetGridColumns();
    void Fg_KeyPress(int& KeyAscii) override;
    document::Check CheckGridLine(const orders::OrderLine& line) const override;
    int UnitIdCol() const override { return pUnitId; }
    bool IsNumberCell(int col) const override;
    orders::CellResult EnterNumber(orders::OrderLine& line, int col, double value, bool typed) const override;
    std::string NumberCheckCode(int col) const override;
    void SetLineTax(orders::OrderLine& line, const std::string& type) const override;
    void SetLinesOpen(std::vector<orders::OrderLine>& lines, bool open) const override;
    void DutyKind_Write(int row, const std::string& text);
    // A product on the row: its line placed, a new entry row and the footer
    // with the education tax rate of the first line's product.
    void PlaceProductAt(int row, long prdId, bool byName) override;
    int PrdIdCol() const override { return pPrdId; }
    orders::PoRules Rules() const;

    bool exManual_ = true;
};
