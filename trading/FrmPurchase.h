#pragma once
// The trading purchase voucher window: a trader's purchase of duty-paid goods,
// each line received into a register batch under its entry and page number.
// The voucher's arithmetic, checks, save and load are trading/PurVoucher and
// trading/PurSave; the window maps its controls to and from TrdPurDoc.
#include <string>
#include <string_view>
#include <vector>

#include "docs/DocState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"
#include "trading/PurSave.h"

class FrmPurchase : public ui::Form, public EntryWindow {
public:
    FrmPurchase();

    // Header.
    KV_CONTROL(ui::Label, lblDocPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblDocNo, "No");
    KV_CONTROL(ui::TextBox, TxtDocNo);
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, DTPDate);
    KV_CONTROL(ui::Label, lblDueDays, "Due Days");
    KV_CONTROL(ui::TextBox, TxtDueDays);
    KV_CONTROL(ui::Label, lblDueDate, "Due Date");
    KV_CONTROL(ui::DatePicker, DTPDueDate);
    KV_CONTROL(ui::Label, lblSupplier, "Supplier");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CmbParty);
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
    KV_CONTROL(ui::Label, lblSTaxType, "Sales Tax Type");
    KV_CONTROL(ui::ComboBox, CmbSalesTaxType);

    // Lines and their editors.
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbPrd);
    KV_CONTROL(ui::ComboBox, CmbUnits);
    KV_CONTROL(ui::ComboBox, cmbPrdTax);

    // Footer.
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblExAmtCap, "Excise Duty");
    KV_CONTROL(ui::Label, lblExAmt);
    KV_CONTROL(ui::Label, lblGrossCap, "Gross");
    KV_CONTROL(ui::Label, LblGross);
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
    KV_CONTROL(ui::Label, lblNetCap, "Net");
    KV_CONTROL(ui::Label, LblNet);

    // Buttons.
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The vouchers' kind, set by the menu; the key of the voucher shown.
    int LocalDocId = trading::kTrdPurchase;
    long lngTrnId = 0;
    bool SetMember(std::string_view name, long value) override;

    docs::DocState docState = docs::DocState::Idle;
    int intRateDec = 0;
    int intPartyMType = 0;

    // The voucher as the controls hold it.
    trading::TrdPurDoc Doc() const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void SetEvents();
    void SetGridColumns();
    void PopCombo();
    void SetFormDefault();
    void SetState(docs::DocState s);

    // Numbering, display and the series.
    void ProposeNumber();
    void TxtDocNo_Validate(bool& Cancel);
    void StartNew();
    void PutBackNumber();
    bool ShowVoucher(long spId);
    void ShowDoc(const trading::TrdPurDoc& d);
    std::vector<series::SeriesRow> SeriesRows() const;
    void CmdSearch_Click();
    void CmdEdit_Click();
    void CmdCancel_Click();
    void CmdSave_Click();
    void CmdDelete_Click();

    // Header.
    void CmbParty_Validate(bool& Cancel);
    void cmbMfr_Validate(bool& Cancel);
    void TxtParty_Validate(bool& Cancel);
    void TxtOrderNo_Validate(bool& Cancel);
    void PartyTaken(long actId);
    bool AskAddAccount(const std::string& who, ui::ComboBox& box);

    // Lines.
    trading::TrdPurLine LineAt(int row) const;
    void PutLine(int row, const trading::TrdPurLine& l);
    std::vector<trading::TrdPurLine> Lines() const;
    int LastRow() const { return Fg.Rows() - 1; }
    void Fg_KeyPress(int& KeyAscii);
    void Fg_EnterCell();
    void ChkCell(int col, int row, std::string& text, bool& Cancel);
    void WriteCell(int col, int row, const std::string& text);
    void FillProduct(int row, long prdId, const std::string& code, const std::string& name);
    void AddEntryRowIfFull(int keyCol);
    void RemoveRow(int row);
    bool RowValid(int row);
    trading::DutyMode Mode() const { return trading::DutyModeOf(intPartyMType); }

    // Footer.
    ui::TextBox& FooterBox(int code);
    void ShowFooter();
    void CalculatingNet();
    void FooterChanged(int code, bool leaving);

    series::SeriesWalk walk_;
    trading::TrdPurKeys keys_;
    trading::TrdPurFooter footer_;
    bool blnNewDoc = false;
    bool blnAddParty = false;
    bool showingFooter_ = false;
    int lngLastRow = 0;
    bool checkingRow_ = false;
};
