#pragma once
// The sales bill window: one entry window for the excise sales invoice, the
// labour-charges bill, the proforma invoice and the commercial invoice, by
// intDecide. Every menu choice opens a new copy; each copy serves one kind.
#include <exception>
#include <string>
#include <vector>

#include "document/frames/SPFrame.h"
#include "sales/BillFromLinks.h"
#include "sales/BillLoad.h"
#include "sales/BillSettings.h"
#include "sales/Footer.h"
#include "sales/LineCalc.h"
#include "sales/SalesBill.h"
#include "sales/SalesBillRows.h"

// Decimals a sales bill row's quantity and added-column rate show with (-1 as
// the number reads): a linked line shows its added rate plainly, an order's
// line and packages made a quantity show the quantity with two.
struct SalesLineFormats {
    int qty = -1, addRate = 2;
};

class frmSales165 : public SPFrame {
public:
    frmSales165();

    // Set by the opener before the window loads.
    int intDecide = 0;
    long Frm_lngTrnId = 0;
    // The bill on screen and what the load and the side dialogs hand back.
    long lngTrnId = 0;
    long lngTemp = 0;
    long lngBociId = 0;
    long lngBankActId = 0;
    long lngPurBillId = 0, lngPurPrdId = 0;
    double dblExPurUnit = 0, dblExPurRate = 0, dblECessPurRate = 0, dblHECessPurRate = 0;

    bool SetMember(std::string_view name, long value) override;

    // Header.
    KV_CONTROL(ui::Label, lblAddress);
    KV_CONTROL(ui::Label, lblCnge, "Consignee");
    KV_CONTROL(ui::TextBox, TxtCnge);
    KV_CONTROL(ui::ComboBox, CboCnge);
    KV_CONTROL(ui::CommandButton, cmdConsignee, "Consignee");
    KV_CONTROL(ui::Label, lblCust, "Customer");
    KV_CONTROL(ui::TextBox, TxtCustCode);
    KV_CONTROL(ui::ComboBox, CboCustName);
    KV_CONTROL(ui::CommandButton, cmdCustomer, "Customer");
    KV_CONTROL(ui::Label, lblDtInv, "Date of Invoice");
    KV_CONTROL(ui::DatePicker, DTPIssDate);
    KV_CONTROL(ui::Label, lblTimeInv, "Time of Invoice");
    KV_CONTROL(ui::DatePicker, DTPIssTime);
    KV_CONTROL(ui::Label, lblDtRem, "Date of Removal");
    KV_CONTROL(ui::DatePicker, DTPRemDate);
    KV_CONTROL(ui::Label, lblTimeRem, "Time of removal");
    KV_CONTROL(ui::DatePicker, DTPRemTime);
    KV_CONTROL(ui::Label, Label3, "Transport");
    KV_CONTROL(ui::ComboBox, cboTrpt);
    KV_CONTROL(ui::Label, Label19, "Destination");
    KV_CONTROL(ui::Label, lblDcNo, "DC No");
    KV_CONTROL(ui::TextBox, TxtDcNo);
    KV_CONTROL(ui::Label, lblDCDate, "DC Date");
    KV_CONTROL(ui::DatePicker, DTPDCDate);
    KV_CONTROL(ui::Label, lblAddRmk, "Add Remarks");
    KV_CONTROL(ui::TextBox, txtAddRmk);
    KV_CONTROL(ui::Label, lblBooking, "Booking");
    KV_CONTROL(ui::TextBox, txtBooking);
    KV_CONTROL(ui::Label, lblNewDocNo, "Document");
    KV_CONTROL(ui::TextBox, txtNewDocNo);
    KV_CONTROL(ui::Label, lblHundi, "Hundi");
    KV_CONTROL(ui::TextBox, txtHundi);
    KV_CONTROL(ui::CheckBox, chkTradingBill, "Trading Bill");
    KV_CONTROL(ui::Label, lblBalQty, "Balance Qty");
    KV_CONTROL(ui::TextBox, txtBalQty);
    KV_CONTROL(ui::Label, lblSelPurBill);

    // Lines and their editors.

    // Footer.
    KV_CONTROL(ui::Label, lblAdCol);
    KV_CONTROL(ui::Label, lblAdColVal);
    KV_CONTROL(ui::Label, Label4, "Tax on %");
    KV_CONTROL(ui::TextBox, txtTaxOn);
    KV_CONTROL(ui::Label, lblInsurence, "Insurance");
    KV_CONTROL(ui::TextBox, txtInsurence);

    // Buttons.
    KV_CONTROL(ui::CommandButton, cmdSelPurBill, "Purchase Bill");
    KV_CONTROL(ui::CommandButton, cmdPrnTrBill, "Print Trading Bill");
    KV_CONTROL(ui::CommandButton, cmdLabPrnt, "La&bel");
    KV_CONTROL(ui::CommandButton, cmdActEnv, "En&velope");
    KV_CONTROL(ui::CommandButton, cmdFields, "&Fields");
    KV_CONTROL(ui::CommandButton, cmdExtra, "E&xtra");
    KV_CONTROL(ui::CommandButton, cmdBnkInfo, "&Banck Info");

    // The bill's kind, for the tests and the later parts of the bill.
    int DocId() const { return docId_; }
    const sales::BillSettings& Settings() const { return settings_; }
    bool PartyBeingAdded() const { return partyAdding_; }
    // The key this copy's scratch rows of the work database carry.
    long ScratchKey() const { return scratchKey_; }

    // Cancel: back to no bill, nothing saved, nothing asked.
    void CmdCancel_Click();

    // A grid row as a bill line, and back: every column of a new row, or on a
    // row shown already only what changed and the columns written.
    sales::SalesLine LineAt(int row) const;
    void PutLine(int row, const sales::SalesLine& line, const SalesLineFormats& formats = {});
    void PutLine(int row, const sales::SalesLine& line, const std::vector<int>& written,
                 const SalesLineFormats& formats = {});
    // The row check run when a row or the grid is left; false sends the user back.
    bool ChkGridRow(int row);
    // Works out one line after its column changed, then the footer.
    void CalcLine(int row, int col);
    // The footer totals of the lines.
    void CalcFooter() override;
    // The bill on screen as the save takes it, its checks and the save; false
    // when nothing was saved (the window keeps what was typed).
    sales::SalesBill Doc() const;
    bool CheckBill();
    bool SaveBill();
    bool Saved() const { return saved_; }
    // A print button whose window is not in the program stays disabled; run
    // after every change of state.
    void GatePrintButtons() override;
    // Shows the saved bill of that key (Viewing); false when it cannot be shown.
    bool ShowBill(long spId);

    // The pending-line picker's Done: the ticked lines become the bill's lines.
    void ShowGrid(ui::ProgressBar& Pg) override;
    // The link definition the lines were last taken under.
    long LinkDefinition() const { return agQDefId_; }
    // Saved bills: the search, edit and delete.
    void CmdSearch_Click();
    void CmdEdit_Click();
    void CmdDelete_Click();
    bool CanDeleteBill();
    // Deletes the bill on screen; false (the bill stays shown) when it failed.
    bool DeleteBill();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void ReadSettings(int docId);
    void SetGridHeadings();
    void SetGridLook();
    void FillBillLists();
    void ClearBill();
    void ApplyBillKind();
    void ShowIdle();
    void ClearToIdle();  // ShowIdle without closing the series

    // Header.
    void dtpDate_Change();
    void TxtDueDays_Change();
    void DTPDueDate_Change();
    void OtherAccount_Validate(ui::ComboBox& names, ui::TextBox& code, const char* who, bool& Cancel);
    void OtherCode_Validate(ui::ComboBox& names, ui::TextBox& code, const char* who, bool& Cancel);
    void CboExGood_Validate(bool& Cancel);
    void ClearPartyKey();
    void ShowPartyAddress(long actId);
    void ProposeExGood();

    // Lines.
    void SetGridColumns();
    void Fg_KeyPress(int& KeyAscii) override;
    void Fg_Validate(bool& Cancel) override;
    void ChkGridCell(int col, int row, std::string& text, bool& Cancel) override;
    void WriteGridCell(int col, int row, const std::string& text) override;
    bool ChkQuantity(int row, double qty);
    bool GetPrdByCode(int row, const std::string& typed);
    bool CboPrd_Enter(int row, const std::string& typed);
    // The product list left without Enter: the typed name is taken, without the party test;
    // a name not added to the master leaves the line as it was.
    bool CboPrd_Leave(int row, std::string& typed);
    bool ChooseProduct(int row, int way, long prdId, const std::string& typed, bool askParty);
    void FillPrdCombo();
    sales::SalesBill LinesBill() const;
    sales::LineRules LineRulesNow() const;
    long PartyKey() const;

    // Footer.
    struct FooterBox {
        ui::TextBox* box;
        int code;
    };
    std::vector<FooterBox> FooterBoxes();
    sales::SalesBill FooterBill() const;
    sales::FooterRules FooterRulesNow() const;
    void SetFooterEvents();
    bool FooterKeyRefused(int code, int key) const;
    void ReformatFooterBox(ui::TextBox& box);
    void txtDutyRate_Change();
    bool TaxOptionLocked() const;
    void optCST_Click();
    void optSTax_Click();

    // Building from earlier documents.
    void SetLinkEvents();
    void SetAccount(ui::TextBox& code, ui::ComboBox* name, long actId);
    void CmdLink_Click();
    void AfterLinkLines(sales::SourceYears& years);
    void ApplySourceRates(const sales::SourceRates& r, int lastLine);
    void ApplySourceRefs(const sales::SourceRefs& refs);
    void TxtOrderNo_Validate(bool& Cancel);
    void TxtDcNo_Validate(bool& Cancel);

    // The trading bill.
    void SetTradingEvents();
    void cmdSelPurBill_Click();
    void ApplyPurchaseBill();
    // The text of a failure other than a lock clash.
    void SetSavedBillEvents();

    void ShowDoc(const sales::LoadedBill& loaded);
    void PutLoadedLines(const sales::SalesBill& bill);

    void CmdSave_Click();
    void CmdsavePrint_Click();
    void cmdFields_Click();
    void cmdExtra_Click();
    void cmdBnkInfo_Click();

    // Printing: the saved bill handed to the print windows.
    void CmdPrint_Click();
    void PrintTradingBill();
    void ShowDocumentPrint();
    void cmdLabPrnt_Click();
    void PrintEnvelopeOf(const ui::ComboBox& names, const ui::TextBox& code, const char* failure);
    // Prefix and number again from the saved bill; gives them joined.
    std::string RefillNumber();

    // The frame's hooks.
    int DocKind() const override { return docId_; }
    std::vector<series::SeriesRow> SeriesRows() const override;
    bool ShowSaved(long key) override;
    void ClearShown() override { ShowIdle(); }
    void ClearDoc() override { ClearBill(); }
    void NewStarted() override;
    void PutBackNumber() override;
    bool PartyFixed() const override { return status_ == "2"; }
    void PartyTaken(long actId) override;
    bool CheckRow(int row) override { return ChkGridRow(row); }
    void StateControls(document::DocControls& c) override;

    int docId_ = 0;
    bool isNew_ = false;
    std::string status_ = "1";
    bool linked_ = false;
    bool linesTaken_ = false;
    bool showGridCalled_ = false;
    long agQDefId_ = 0;
    int sourceDocId_ = 0;  // kind of the first taken line's source; kept across bills
    bool followingDue_ = false;
    long savedParty_ = 0;
    sales::PostedKeys keys_;
    std::uint64_t stamp_ = 0;  // the shown bill's digest as loaded
    int intFootEdit = -1;
    sales::FooterMemory footMemory_ = sales::FreshFooterMemory();
    bool discByValue_ = false;  // the discount was typed as a value
    bool writingFooter_ = false;
    bool saved_ = false;
    bool fillingFromLinks_ = false;
    long scratchKey_ = 0;
    sales::BillSettings settings_;
    double mrpPercent_ = 0;  // the abatement in force for the line last filled
};
