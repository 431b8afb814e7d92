#pragma once
// The trading purchase voucher window: a trader's purchase of duty-paid goods,
// each line received into a register batch under its entry and page number.
// The voucher's arithmetic, checks, save and load are trading/PurVoucher and
// trading/PurSave; the window maps its controls to and from TrdPurDoc.
#include <string>
#include <string_view>
#include <vector>

#include "trading/TrdFrame.h"
#include "trading/TrdPurSave.h"

class FrmPurchase : public TrdFrame {
public:
    FrmPurchase();

    // Header.
    KV_CONTROL(ui::Label, lblMfr, "Manufr");
    KV_CONTROL(ui::TextBox, txtMfrCode);
    KV_CONTROL(ui::ComboBox, cmbMfr);
    KV_CONTROL(ui::Label, lblOrderNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrderDate, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblBillNo, "Bill No");
    KV_CONTROL(ui::TextBox, TxtBillNo);
    KV_CONTROL(ui::Label, lblBillDate, "Bill Date");
    KV_CONTROL(ui::DatePicker, DTPBillDate);

    // The unit editor of the lines.
    KV_CONTROL(ui::ComboBox, CmbUnits);

    // Footer.
    KV_CONTROL(ui::Label, lblExAmtCap, "Excise Duty");
    KV_CONTROL(ui::Label, lblExAmt);
    KV_CONTROL(ui::Label, lblDisc, "Discount 1");
    KV_CONTROL(ui::TextBox, TxtDiscRate);
    KV_CONTROL(ui::TextBox, TxtDiscVal);
    KV_CONTROL(ui::Label, lblLO, "Discount 2");
    KV_CONTROL(ui::TextBox, TxtLORate);
    KV_CONTROL(ui::TextBox, TxtLOVal);
    KV_CONTROL(ui::Label, lblSubTotCap, "Sub Total");
    KV_CONTROL(ui::Label, lblSubTot);
    KV_CONTROL(ui::Label, lblSTax, "VAT");
    KV_CONTROL(ui::TextBox, TxtSTaxRate);
    KV_CONTROL(ui::TextBox, TxtSTaxVal);
    KV_CONTROL(ui::Label, lblSur, "SurCharge");
    KV_CONTROL(ui::TextBox, TxtSurRate);
    KV_CONTROL(ui::TextBox, TxtSurVal);
    KV_CONTROL(ui::Label, lblTOT, "TOT");
    KV_CONTROL(ui::TextBox, TxtTOTRate);
    KV_CONTROL(ui::TextBox, TxtTOTVal);

    // The vouchers' kind, set by the menu.
    int LocalDocId = trading::kTrdPurchase;
    bool SetMember(std::string_view name, long value) override;

    int intRateDec = 0;
    int intPartyMType = 0;

    // The voucher as the controls hold it.
    trading::TrdPurDoc Doc() const;

protected:
    void Form_Load() override;

private:
    void SetEvents();
    void SetGridColumns();

    bool ShowSaved(long key) override;
    void ClearDoc() override;
    void FillLists() override;
    void StateControls(document::DocControls& c) override;
    void PartyTaken(long actId) override;
    bool RowValid(int row) override;
    void CalcFooter() override { CalculatingNet(); }

    void ShowDoc(const trading::TrdPurDoc& d);
    void CmdEdit_Click();
    void CmdSave_Click();
    void CmdDelete_Click();
    void cmbMfr_Validate(bool& Cancel);
    void TxtOrderNo_Validate(bool& Cancel);

    // Lines.
    trading::TrdPurLine LineAt(int row) const;
    // The whole line onto its row, but its number.
    void PutLine(int row, const trading::TrdPurLine& l);
    // A changed line onto its row: a figure whose value stands keeps its text
    // unless the step wrote its column.
    void PutLine(int row, const trading::TrdPurLine& l, const std::vector<int>& written);
    std::vector<trading::TrdPurLine> Lines() const;
    void Fg_KeyPress(int& KeyAscii) override;
    void ChkCell(int col, int row, std::string& text, bool& Cancel);
    void WriteCell(int col, int row, const std::string& text);
    void FillProduct(int row, long prdId, const std::string& code, const std::string& name);
    trading::DutyMode Mode() const { return trading::DutyModeOf(intPartyMType); }

    // Footer.
    ui::TextBox& FooterBox(int code) override;
    void FooterEntered(int code) override { footer_.editFld = code; }
    void ShowFooter(int keepBox = -1);
    void CalculatingNet();
    void FooterChanged(int code, bool leaving) override;

    trading::TrdPurKeys keys_;
    trading::TrdPurFooter footer_;
};
