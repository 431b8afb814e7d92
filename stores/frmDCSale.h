#pragma once
// "GDN For Sales": goods sent to customers (128) and material issued to the
// company's departments (209), on the stores' frame: the buyer's papers, a
// department in the party's place for an issue, numbers over the shared
// dispatch series and the line grid with its stock control.
#include <string>

#include "stores/Dispatch.h"
#include "stores/DispatchWindow.h"

class frmDCSale : public OpenerKindWindow {
public:
    frmDCSale();

    enum {
        colSr,
        colCode,
        colName,
        colStock,
        colPacks,
        colMethod,
        colQty,
        colUnit,
        colRate,
        colAmount,
        colRemark,
        colPrdId,
        colUnitId,
        colPackId,
        colLnkNew1Id,
        colPending,
        colLoadedRate,
        colRemoval,
        colCount
    };

    KV_CONTROL(ui::TextBox, txtDept);
    KV_CONTROL(ui::ComboBox, cboDept);
    KV_CONTROL(ui::Label, lblOrderNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrderDate, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblInvNo, "Invoice No");
    KV_CONTROL(ui::TextBox, txtInvNo);
    KV_CONTROL(ui::Label, lblInvDate, "Invoice Date");
    KV_CONTROL(ui::DatePicker, DtpInvDate);
    KV_CONTROL(ui::Label, lblLRNo, "LR No.");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDate, "LR Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No.");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblTnpt, "Transport Name");
    KV_CONTROL(ui::TextBox, TxtTnpt);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblNet, "Net");
    KV_CONTROL(ui::Label, LblNet);

    std::string strCaption;
    // The company's switches, read at load.
    std::string strProdMode, strNegStock;
    int intRateSrc = 0;
    // The department of the last code or name check; a name the user agreed to add.
    long lngDeptId = 0;
    bool blnAddDept = false;

    // The dispatch as the window holds it, and the window filled from one.
    stores::Dispatch Doc() const;
    void ShowDoc(const stores::Dispatch& d) override;
    // Every line against the stock before the save; a stop leaves the row's quantity current.
    bool CheckStockBeforeSave();

protected:
    void ReadKindSettings() override;
    void FillLists() override;
    void ForgetShown() override;
    bool CheckDoc() override;
    long WriteDoc() override;
    void EditDoc() override;
    void RemoveDoc() override;
    void LoadFromLink() override;
    ui::Control& PartyBox() override;

private:
    bool IsIssue() const { return intDocId == stores::kIssueToDept; }
    void deside_Screen();
    bool DeptByCode();
    bool DeptByName();
    const ui::LineColumns<stores::DispatchLine>& LineTable() const override;
    void ShowLine(int row, const stores::DispatchLine& l) override;
    document::Check CheckLine(const stores::DispatchLine& l) const override;
    int RateSource() const override { return intRateSrc; }
    bool PutQuantity(int row, std::string& text) override;
};
