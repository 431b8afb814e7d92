#pragma once
// "DC for Processing": material sent to a job worker (130), and the opening
// stock lying with vendors at the year's start (219), on the stores' frame:
// the bill-of-material block whose inputs become the lines, lines in two
// units with their stock control, numbers over the shared dispatch series.
#include <memory>
#include <string>

#include "stores/DispatchProcess.h"
#include "stores/DispatchWindow.h"

class RptDocAdj23;

class frmDCProcess : public OpenerKindWindow {
public:
    frmDCProcess();

    enum {
        colSr,
        colCode,
        colName,
        colPacks,
        colMethod,
        colQty,
        colUnit,
        colQty2,
        colUnit2,
        colRate,
        colAmount,
        colRemark,
        colPrdId,
        colUnitId,
        colPackId,
        colLnkNew1Id,
        colBase,  // the bill's input quantity, or a drawn line's pending balance
        colLoadedRate,
        colUnit2Id,
        colConv,
        colDecimals,
        colOpenedQty,
        colCount
    };

    KV_CONTROL(ui::Label, lblOrdNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrdDt, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblLRNo, "LR No.");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDt, "LR Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No.");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblTnpt, "Transport Name");
    KV_CONTROL(ui::TextBox, TxtTnpt);
    KV_CONTROL(ui::Label, lblBom, "BOM No");
    KV_CONTROL(ui::TextBox, TxtBomNo);
    KV_CONTROL(ui::CommandButton, CmdBOM, "..");
    KV_CONTROL(ui::Label, lblBomDate, "BOM Date");
    KV_CONTROL(ui::DatePicker, DTPBomNo);
    KV_CONTROL(ui::TextBox, TxtProduct);
    KV_CONTROL(ui::Label, lblQty, "Quantity");
    KV_CONTROL(ui::TextBox, TxtQty);
    KV_CONTROL(ui::Label, lblUnit1);
    KV_CONTROL(ui::Label, lblQty2, "Quantity");
    KV_CONTROL(ui::TextBox, txtQty2);
    KV_CONTROL(ui::Label, lblUnit2);
    KV_CONTROL(ui::Label, lblRate, "Rate");
    KV_CONTROL(ui::TextBox, txtRate);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblNet, "Net");
    KV_CONTROL(ui::Label, LblNet);
    KV_CONTROL(ui::CommandButton, cmdDocAdj, "Document Adjustment Report");

    std::string strNegStock;
    int intRateReq = 0;
    // The last document adjustment report opened; a new one each time.
    std::shared_ptr<RptDocAdj23> rptDocAdj;

    stores::Dispatch Doc() const;
    void ShowDoc(const stores::Dispatch& d) override;
    bool CheckStockBeforeSave();

protected:
    void ReadKindSettings() override;
    void ApplyState(State s) override;
    void ForgetShown() override;
    bool MayRemoveLines() const override { return !BomChosen(); }
    // A bill's lines stay its inputs.
    bool ProductLocked() const override { return BomChosen(); }
    bool CheckDoc() override;
    long WriteDoc() override;
    void EditDoc() override;
    void RemoveDoc() override;
    void LoadFromLink() override;

private:
    bool IsVendorStock() const { return intDocId == stores::kVendorStock; }
    bool BomChosen() const;
    void ShowBomControls();
    void HideForVendorStock();
    const ui::LineColumns<stores::DispatchLine>& LineTable() const override;
    void ShowLine(int row, const stores::DispatchLine& l) override;
    document::Check CheckLine(const stores::DispatchLine& l) const override;
    void ShowBlock(const stores::Dispatch::Bom& b, const stores::BomBlock& block);
    bool PutQuantity(int row, std::string& text) override;
    bool PutConvQuantity(int row, std::string& text) override;
    bool PutRateOrAmount(int row, int col, std::string& text) override;
    void Bom_Click();
    void Qty_Change();
    void Qty_Validate(bool& Cancel);
    void Qty2_Validate(bool& Cancel);
    void DocAdj_Click();

    // The bill chosen and what the block shows of it.
    stores::Dispatch::Bom bom_;
    stores::BomBlock block_;
    // Set while the block is written by the code, so that no rescale runs.
    bool fillingBlock_ = false;
};
