#pragma once
// The dispatch notes of one design on the dispatch frame: processed goods
// back to the party whose material came in ("GDN - Process & Return", 173),
// rejected goods quoting the party's RCIA, invoice and challan (156), and the
// variants no menu opens: returnable (158), resale (131), chargeable (157),
// line rejection (152) and on loan (159). The kinds differ in captions,
// labels, the type list, the grid's last columns, the stock rule and dates.
#include <exception>
#include <string>

#include "stores/Dispatch.h"
#include "stores/DispatchWindow.h"

class ReturnDispatchWindow : public DispatchWindow {
public:
    enum {
        colSr,
        colCode,
        colName,
        colPacks,
        colMethod,
        colQty,
        colUnit,
        colRate,  // from the link or the party; never stored
        colAmount,
        colRemark,
        colPrdId,
        colUnitId,
        colPackId,
        colLnkNew1Id,
        colPending,
        colLoadedRate,
        colSrcLine,  // the process return's source line; the resale's quantity decimals
        colCount,
        colDecimals = colSrcLine
    };

    KV_CONTROL(ui::Label, lblType, "Type");
    KV_CONTROL(ui::ComboBox, CboType);
    KV_CONTROL(ui::Label, lblOrdNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrdDt, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblInvNo, "Linked Doc No.");
    KV_CONTROL(ui::TextBox, txtInvNo);
    KV_CONTROL(ui::Label, lblInvDt, "Date");
    KV_CONTROL(ui::DatePicker, DtpInvDate);
    KV_CONTROL(ui::Label, lblDCNo, "DC No.");
    KV_CONTROL(ui::TextBox, txtDCNo);
    KV_CONTROL(ui::Label, lblDCDt, "Date");
    KV_CONTROL(ui::DatePicker, DTPDCDate);
    KV_CONTROL(ui::Label, lblLRNo, "LR No.");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDt, "LR Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No.");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblTnpt, "Transport Name");
    KV_CONTROL(ui::TextBox, txtTnpt);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblNet, "Net");
    KV_CONTROL(ui::Label, LblNet);

    // The stock control of the process return: 0 allow, 1 refuse, 2 ask.
    int intNegStock = 0;
    // The note last shown or saved.
    long lngTemp = 0;

    bool SetMember(std::string_view name, long value) override;
    stores::Dispatch Doc() const;
    void ShowDoc(const stores::Dispatch& d) override;

protected:
    ReturnDispatchWindow(std::string formName, int docId);

    void ReadKindSettings() override;
    void FillLists() override;
    void ForgetShown() override;
    bool CheckDoc() override;
    long WriteDoc() override;
    void EditDoc() override;
    void RemoveDoc() override;
    void LoadFromLink() override;

private:
    bool ReturnKindVariant() const;
    // A failed save or delete, after its rollback.
    void ShowFailure(const std::exception& e, long key);
    std::string Caption0() const;
    std::string LinkedCaption() const;
    const ui::LineColumns<stores::DispatchLine>& LineTable() const override;
    void ShowLine(int row, const stores::DispatchLine& l) override;
    document::Check CheckLine(const stores::DispatchLine& l) const override;
    // The resale keeps the product's quantity decimals on the line.
    void ProductTaken(int row, const masters::ProductRef& p) override;
    bool PutQuantity(int row, std::string& text) override;
};

// "GDN - Pr&ocess Retrun": processed goods back to their party.
class frmGDNPrRet final : public ReturnDispatchWindow {
public:
    frmGDNPrRet() : ReturnDispatchWindow("frmGDNPrRet", stores::kProcessReturn) {}
};

// "GDN - &Rejection": rejected goods out, of type "BO" or "SC".
class frmGDNRej final : public ReturnDispatchWindow {
public:
    frmGDNRej() : ReturnDispatchWindow("frmGDNRej", stores::kRejection) {}
};

// The variants no menu reaches: one window each, opened by name.
class frmGDNReturn final : public ReturnDispatchWindow {
public:
    frmGDNReturn() : ReturnDispatchWindow("frmGDNReturn", stores::kReturnable) {}
};

class frmDCReSale final : public ReturnDispatchWindow {
public:
    frmDCReSale() : ReturnDispatchWindow("frmDCReSale", stores::kResale) {}
};

class frmGDNCharge final : public ReturnDispatchWindow {
public:
    frmGDNCharge() : ReturnDispatchWindow("frmGDNCharge", stores::kChargeable) {}
};

class frmGDNLineRej final : public ReturnDispatchWindow {
public:
    frmGDNLineRej() : ReturnDispatchWindow("frmGDNLineRej", stores::kLineRejection) {}
};

class frmGDNOnLoan final : public ReturnDispatchWindow {
public:
    frmGDNOnLoan() : ReturnDispatchWindow("frmGDNOnLoan", stores::kOnLoan) {}
};
