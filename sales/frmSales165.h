#pragma once
// The sales bill window: one entry window for the excise sales invoice, the
// labour-charges bill, the proforma invoice and the commercial invoice, by
// intDecide. Every menu choice opens a new copy; each copy serves one kind.
#include <exception>
#include <string>
#include <vector>

#include "docs/DocState.h"
#include "links/LinkCaller.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "rules/SeriesWalk.h"
#include "sales/BillFromLinks.h"
#include "sales/BillLoad.h"
#include "sales/BillSettings.h"
#include "sales/Footer.h"
#include "sales/LineCalc.h"
#include "sales/SalesBill.h"
#include "sales/SalesBillRows.h"
#include "shell/EntryWindow.h"

class frmSales165 : public ui::Form, public EntryWindow, public LinkCaller {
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
    KV_CONTROL(ui::Label, lblDocPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblDocNo, "No");
    KV_CONTROL(ui::TextBox, txtDocNo);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblDueDays, "DueDays");
    KV_CONTROL(ui::TextBox, TxtDueDays);
    KV_CONTROL(ui::Label, lblDueDate, "DueDate");
    KV_CONTROL(ui::DatePicker, DTPDueDate);
    KV_CONTROL(ui::Label, lblParty, "Account");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::Label, lblAddress);
    KV_CONTROL(ui::Label, lblCnge, "Consignee");
    KV_CONTROL(ui::TextBox, TxtCnge);
    KV_CONTROL(ui::ComboBox, CboCnge);
    KV_CONTROL(ui::CommandButton, cmdConsignee, "Consignee");
    KV_CONTROL(ui::Label, lblCust, "Customer");
    KV_CONTROL(ui::TextBox, TxtCustCode);
    KV_CONTROL(ui::ComboBox, CboCustName);
    KV_CONTROL(ui::CommandButton, cmdCustomer, "Customer");
    KV_CONTROL(ui::Label, lblExGd, "Name of Excisable Goods");
    KV_CONTROL(ui::ComboBox, CboExGood);
    KV_CONTROL(ui::Label, lblChptNo, "Chapt Head");
    KV_CONTROL(ui::ComboBox, cmbChptNo);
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
    KV_CONTROL(ui::TextBox, TxtDestination);
    KV_CONTROL(ui::Label, lblLRNo, "LR No");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDate, "LR Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblOrdNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrdDate, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblDcNo, "DC No");
    KV_CONTROL(ui::TextBox, TxtDcNo);
    KV_CONTROL(ui::Label, lblDCDate, "DC Date");
    KV_CONTROL(ui::DatePicker, DTPDCDate);
    KV_CONTROL(ui::Label, lblJW, "JobName");
    KV_CONTROL(ui::TextBox, TxtJW);
    KV_CONTROL(ui::Label, lblClr, "Color");
    KV_CONTROL(ui::TextBox, TxtColor);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblAddRmk, "Add Remarks");
    KV_CONTROL(ui::TextBox, txtAddRmk);
    KV_CONTROL(ui::Label, lblBooking, "Booking");
    KV_CONTROL(ui::TextBox, txtBooking);
    KV_CONTROL(ui::Label, lblNewDocNo, "Document");
    KV_CONTROL(ui::TextBox, txtNewDocNo);
    KV_CONTROL(ui::Label, lblHundi, "Hundi");
    KV_CONTROL(ui::TextBox, txtHundi);
    KV_CONTROL(ui::CheckBox, ChkUpStk, "Don't Update Stock");
    KV_CONTROL(ui::Label, lblSTaxType, "SalesTax Type");
    KV_CONTROL(ui::ComboBox, CmbSTaxType);
    KV_CONTROL(ui::CheckBox, chkTradingBill, "Trading Bill");
    KV_CONTROL(ui::Label, lblBalQty, "Balance Qty");
    KV_CONTROL(ui::TextBox, txtBalQty);
    KV_CONTROL(ui::Label, lblSelPurBill);
    KV_CONTROL(ui::Label, lblNote);

    // Lines and their editors.
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, CboPrd);
    KV_CONTROL(ui::ComboBox, CboPack);
    KV_CONTROL(ui::ComboBox, CboUnit);
    KV_CONTROL(ui::ComboBox, cmbPrdTax);

    // Footer.
    KV_CONTROL(ui::Label, lblGrossCap, "Gross");
    KV_CONTROL(ui::Label, LblGross);
    KV_CONTROL(ui::Label, lblAdCol);
    KV_CONTROL(ui::Label, lblAdColVal);
    KV_CONTROL(ui::Label, lblDisc, "Discount");
    KV_CONTROL(ui::TextBox, TxtDiscRate);
    KV_CONTROL(ui::TextBox, TxtDiscVal);
    KV_CONTROL(ui::Label, lblPackChrg, "Packing Charges");
    KV_CONTROL(ui::TextBox, txtPackRate);
    KV_CONTROL(ui::TextBox, txtPackVal);
    KV_CONTROL(ui::Label, lblSubTot1Cap, "SubTotal I");
    KV_CONTROL(ui::Label, lblSubTot1);
    KV_CONTROL(ui::Label, lblExc, "Excise Duty");
    KV_CONTROL(ui::Label, lblExcVal);
    KV_CONTROL(ui::Label, lblET, "Edu.Cess.");
    KV_CONTROL(ui::TextBox, TxtETRate);
    KV_CONTROL(ui::TextBox, TxtETVal);
    KV_CONTROL(ui::Label, lblSubTot2Cap, "SubTotal II");
    KV_CONTROL(ui::Label, lblSubTot2);
    KV_CONTROL(ui::OptionButton, optSTax, "&VAT");
    KV_CONTROL(ui::TextBox, TxtSTaxRate);
    KV_CONTROL(ui::TextBox, TxtSTaxVal);
    KV_CONTROL(ui::OptionButton, optCST, "C.S.&T.");
    KV_CONTROL(ui::TextBox, TxtAORate);
    KV_CONTROL(ui::TextBox, TxtAOVal);
    KV_CONTROL(ui::Label, Label4, "Tax on %");
    KV_CONTROL(ui::TextBox, txtTaxOn);
    KV_CONTROL(ui::Label, lblTOT, "TOT");
    KV_CONTROL(ui::TextBox, txtTOTRate);
    KV_CONTROL(ui::TextBox, txtTOTVal);
    KV_CONTROL(ui::Label, lblSur, "Add other :");
    KV_CONTROL(ui::TextBox, txtSurRate);
    KV_CONTROL(ui::TextBox, txtSurVal);
    KV_CONTROL(ui::Label, lblLessOth, "Less Other");
    KV_CONTROL(ui::TextBox, txtLessOthRate);
    KV_CONTROL(ui::TextBox, txtLessOthVal);
    KV_CONTROL(ui::Label, lblInsurence, "Insurance");
    KV_CONTROL(ui::TextBox, txtInsurence);
    KV_CONTROL(ui::Label, lblTransIns, "Transit Insurance :");
    KV_CONTROL(ui::TextBox, txtTransIns);
    KV_CONTROL(ui::Label, lblDutyRate, "Duty Rate");
    KV_CONTROL(ui::TextBox, txtDutyRate);
    KV_CONTROL(ui::Label, lblRound, "Round");
    KV_CONTROL(ui::TextBox, TxtRound);
    KV_CONTROL(ui::Label, lblNetCap, "Net");
    KV_CONTROL(ui::Label, LblNet);

    // Buttons.
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdsavePrint, "Save && &Print");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::CommandButton, CmdLink, "Load from &Link");
    KV_CONTROL(ui::CommandButton, cmdSelPurBill, "Purchase Bill");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdPrnTrBill, "Print Trading Bill");
    KV_CONTROL(ui::CommandButton, cmdLabPrnt, "La&bel");
    KV_CONTROL(ui::CommandButton, cmdActEnv, "En&velope");
    KV_CONTROL(ui::CommandButton, cmdFields, "&Fields");
    KV_CONTROL(ui::CommandButton, cmdExtra, "E&xtra");
    KV_CONTROL(ui::CommandButton, cmdBnkInfo, "&Banck Info");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The window's state, for the tests and the later parts of the bill.
    using State = docs::DocState;
    State BillState() const { return state_; }
    int DocId() const { return docId_; }
    const sales::BillSettings& Settings() const { return settings_; }
    bool PartyBeingAdded() const { return partyAdding_; }
    // The key this copy's scratch rows of the work database carry.
    long ScratchKey() const { return scratchKey_; }

    // Cancel: back to no bill, nothing saved, nothing asked.
    void CmdCancel_Click();

    // A grid row as a bill line, and back.
    sales::SalesLine LineAt(int row) const;
    void PutLine(int row, const sales::SalesLine& line);
    // The row check run when a row or the grid is left; false sends the user back.
    bool ChkGridRow(int row);
    // Works out one line after its column changed, then the footer.
    void CalcLine(int row, int col);
    // The footer totals of the lines.
    void CalcFooter();
    // The bill on screen as the save takes it, its checks and the save; false
    // when nothing was saved (the window keeps what was typed).
    sales::SalesBill Doc() const;
    bool CheckBill();
    bool SaveBill();
    bool Saved() const { return saved_; }
    // A print button whose window is not in the program stays disabled; run
    // after every change of state.
    void GatePrintButtons();
    // Shows the saved bill of that key (Viewing); false when it cannot be shown.
    bool ShowBill(long spId);

    // The pending-line picker's Done: the ticked lines become the bill's lines.
    void ShowGrid(ui::ProgressBar& Pg) override;
    // The link definition the lines were last taken under.
    long LinkDefinition() const { return agQDefId_; }
    // Saved bills: the series arrows, the search, edit and delete.
    void cmdUp_Click() { walk_.Next(); }
    void cmdDown_Click() { walk_.Previous(); }
    bool SeriesOpen() const { return walk_.IsOpen(); }
    void CmdSearch_Click();
    void CmdEdit_Click();
    void CmdDelete_Click();
    bool CanDeleteBill();
    // Deletes the bill on screen; false (the bill stays shown) when it failed.
    bool DeleteBill();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void ReadSettings(int docId);
    void SetGridHeadings();
    void SetGridLook();
    void FillBillLists();
    void ClearBill();
    void ApplyBillKind();
    void ShowIdle();
    void ClearToIdle();  // ShowIdle without closing the series
    void StartNewBill();

    // Header.
    void ProposeNumber();
    void TxtDocPrefix_Validate(bool& Cancel);
    void txtDocNo_Validate(bool& Cancel);
    void dtpDate_Validate(bool& Cancel);
    void dtpDate_Change();
    void TxtDueDays_Change();
    void DTPDueDate_Change();
    void CboParty_Validate(bool& Cancel);
    void TxtParty_Validate(bool& Cancel);
    void OtherAccount_Validate(ui::ComboBox& names, ui::TextBox& code, const char* who, bool& Cancel);
    void OtherCode_Validate(ui::ComboBox& names, ui::TextBox& code, const char* who, bool& Cancel);
    void CboExGood_Validate(bool& Cancel);
    void ClearPartyKey();
    void ShowPartyAddress(long actId);
    bool AskAddAccount(const std::string& who, const std::string& typed);
    void ProposeExGood();

    // Lines.
    void SetGridColumns();
    void Fg_KeyPress(int& KeyAscii);
    void Fg_KeyDown(int& KeyCode, int Shift);
    void Fg_EnterCell();
    void Fg_LeaveCell();
    void Fg_Validate(bool& Cancel);
    void ChkGridCell(int col, int row, std::string& text, bool& Cancel);
    void WriteGridCell(int col, int row, const std::string& text);
    bool ChkQuantity(int row, double qty);
    bool GetPrdByCode(int row, const std::string& typed);
    bool CboPrd_Enter(int row, const std::string& typed);
    bool ChooseProduct(int row, int way, long prdId, const std::string& typed, bool askParty);
    void RemoveGridRow(int firstRow, int lastRow, int lastCol);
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
    series::SeriesSetup SeriesOfBills();
    void SetSavedBillEvents();

    void ShowDoc(const sales::LoadedBill& loaded);
    void PutLoadedLines(const sales::SalesBill& bill);

    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdNew_Click();
    void cmdClose_Click();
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
    // The state and the buttons and boxes it offers.
    void SetState(State s);

    int docId_ = 0;
    State state_ = State::Idle;
    bool isNew_ = false;
    std::string status_ = "1";
    bool linked_ = false;
    bool linesTaken_ = false;
    bool showGridCalled_ = false;
    long agQDefId_ = 0;
    int sourceDocId_ = 0;  // kind of the first taken line's source; kept across bills
    bool partyAdding_ = false;
    series::SeriesWalk walk_{{}};
    bool followingDue_ = false;
    long savedParty_ = 0;
    sales::PostedKeys keys_;
    std::uint64_t stamp_ = 0;  // the shown bill's digest as loaded
    int intFootEdit = -1;
    sales::FooterMemory footMemory_ = sales::FreshFooterMemory();
    bool writingFooter_ = false;
    bool saved_ = false;
    bool fillingFromLinks_ = false;
    long scratchKey_ = 0;
    sales::BillSettings settings_;
    int prevRow_ = 1;
    bool checkingRow_ = false;
    double mrpPercent_ = 0;  // the abatement in force for the line last filled
};
