#pragma once
// The purchase invoice window: a supplier's excise invoice with its header,
// its lines with duty, cesses and tax, and the footer of charges and TDS.
// The arithmetic lives in purchase/PurInvoice; the window maps the controls.
#include <string>
#include <vector>

#include "docs/DocState.h"
#include "links/LinkCaller.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "purchase/PurHeader.h"
#include "purchase/PurInvoice.h"
#include "purchase/PurLoad.h"
#include "purchase/PurSave.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"

namespace masters {
struct ProductRef;
}

class frmPur170EX : public ui::Form, public EntryWindow, public LinkCaller {
public:
    frmPur170EX();

    long Frm_lngTrnId = 0;
    long lngTrnId = 0;
    bool SetMember(std::string_view name, long value) override;

    // Header.
    KV_CONTROL(ui::Label, lblDocPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblDocNo, "No");
    KV_CONTROL(ui::TextBox, txtDocNo);
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::Label, lblDate, "Date of Receipt");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblDueDays, "DueDays");
    KV_CONTROL(ui::TextBox, TxtDueDays);
    KV_CONTROL(ui::Label, lblDueDate, "DueDate");
    KV_CONTROL(ui::DatePicker, DTPDueDate);
    KV_CONTROL(ui::Label, lblParty, "Party ");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::Label, lblBillType, "Bill type");
    KV_CONTROL(ui::ComboBox, cmbBillType);
    KV_CONTROL(ui::Label, lblPurAct, "Purchase account");
    KV_CONTROL(ui::ComboBox, cmbPurAct);
    KV_CONTROL(ui::Label, lblSTaxType, "SalesTax Type");
    KV_CONTROL(ui::ComboBox, CmbSTaxType);
    KV_CONTROL(ui::Label, lblExGd, "Name of Excisable Goods");
    KV_CONTROL(ui::ComboBox, CboExGood);
    KV_CONTROL(ui::Label, lblChptNo, "Chapt Head");
    KV_CONTROL(ui::ComboBox, cmbChptNo);
    KV_CONTROL(ui::Label, lblBillNo, "Party Bill No/Dt ");
    KV_CONTROL(ui::TextBox, TxtBillNo);
    KV_CONTROL(ui::Label, lblBillDate, "Bill Date");
    KV_CONTROL(ui::DatePicker, DTPBillDate);
    KV_CONTROL(ui::Label, lblOrdNo, "Order No Dt");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrdDate, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblGRNNo, "GRN No");
    KV_CONTROL(ui::TextBox, TxtGRNNo);
    KV_CONTROL(ui::Label, lblGRNDate, "GRN Date");
    KV_CONTROL(ui::DatePicker, DTPGRNDate);
    KV_CONTROL(ui::Label, lblLRNo, "DC No.");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDate, "DC Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblTnpt, "Transport");
    KV_CONTROL(ui::TextBox, TxtTnpt);
    KV_CONTROL(ui::Label, lblDestination, "Destination");
    KV_CONTROL(ui::TextBox, TxtDestination);
    KV_CONTROL(ui::Label, lblJW, "JobName");
    KV_CONTROL(ui::TextBox, TxtJW);
    KV_CONTROL(ui::Label, lblClr, "Color");
    KV_CONTROL(ui::TextBox, TxtColor);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::CheckBox, ChkUpStk, "Don't &Update Stock");
    KV_CONTROL(ui::Label, lblNote);

    // Lines and their editors.
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, CboPrd);
    KV_CONTROL(ui::ComboBox, CboPack);
    KV_CONTROL(ui::ComboBox, CboUnit);
    KV_CONTROL(ui::ComboBox, cmbPrdTax);
    KV_CONTROL(ui::ComboBox, CmbStExc);

    // Footer.
    KV_CONTROL(ui::Label, lblGrossCap, "Total");
    KV_CONTROL(ui::Label, LblGross);
    KV_CONTROL(ui::Label, lblAmtCap, "Amount");
    KV_CONTROL(ui::Label, lblAmt);
    KV_CONTROL(ui::Label, lblPrdDiscCap, "Discount");
    KV_CONTROL(ui::Label, lblPrdDisc);
    KV_CONTROL(ui::Label, lblPackChCap, "Packing Ch");
    KV_CONTROL(ui::Label, lblPackCh);
    KV_CONTROL(ui::Label, lblECessCap, "E.Cess");
    KV_CONTROL(ui::Label, lblECess);
    KV_CONTROL(ui::Label, lblHEcessCap, "H.E.Cess");
    KV_CONTROL(ui::Label, lblHEcess);
    KV_CONTROL(ui::Label, lblTaxCap, "Tax");
    KV_CONTROL(ui::Label, lblTax);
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
    KV_CONTROL(ui::Label, lblDutyRate, "Duty Rate");
    KV_CONTROL(ui::TextBox, txtDutyRate);
    KV_CONTROL(ui::OptionButton, optSTax, "VAT");
    KV_CONTROL(ui::TextBox, TxtSTaxRate);
    KV_CONTROL(ui::TextBox, TxtSTaxVal);
    KV_CONTROL(ui::OptionButton, optCST, "C.S.&T.");
    KV_CONTROL(ui::Label, lblCst, "CST");
    KV_CONTROL(ui::TextBox, TxtAORate);
    KV_CONTROL(ui::TextBox, TxtAOVal);
    KV_CONTROL(ui::Label, lblSur, "SurCharge");
    KV_CONTROL(ui::TextBox, txtSurRate);
    KV_CONTROL(ui::TextBox, txtSurVal);
    KV_CONTROL(ui::Label, lblTOT, "TOT");
    KV_CONTROL(ui::TextBox, txtTOTRate);
    KV_CONTROL(ui::TextBox, txtTOTVal);
    KV_CONTROL(ui::Label, lblAddOth, "Add Other");
    KV_CONTROL(ui::TextBox, txtAddOthRate);
    KV_CONTROL(ui::TextBox, txtAddOthVal);
    KV_CONTROL(ui::Label, lblLessOth, "Less Other");
    KV_CONTROL(ui::TextBox, txtLessOthRate);
    KV_CONTROL(ui::TextBox, txtLessOthVal);
    KV_CONTROL(ui::Label, lblTransIns, "Transit Insurance");
    KV_CONTROL(ui::TextBox, txtTransIns);
    KV_CONTROL(ui::Label, lblRound, "Round");
    KV_CONTROL(ui::TextBox, TxtRound);
    KV_CONTROL(ui::Label, lblNetCap, "Net");
    KV_CONTROL(ui::Label, LblNet);
    KV_CONTROL(ui::Label, lblTDS, "TDS");
    KV_CONTROL(ui::TextBox, txtTDSRate);
    KV_CONTROL(ui::TextBox, txtTDSVal);
    KV_CONTROL(ui::Label, lblTDSSur, "TDS SurCharge");
    KV_CONTROL(ui::TextBox, txtTDSSurRate);
    KV_CONTROL(ui::TextBox, txtTDSSurVal);
    KV_CONTROL(ui::Label, lblTDSECess, "E.Cess");
    KV_CONTROL(ui::TextBox, txtECessRate);
    KV_CONTROL(ui::TextBox, txtEcessVal);
    KV_CONTROL(ui::Label, lblTDSHECess, "H.E.Cess");
    KV_CONTROL(ui::TextBox, txtHECessRate);
    KV_CONTROL(ui::TextBox, txtHECessVal);

    // Buttons.
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdsavePrint, "S&ave && Print");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdLink, "Load from Lin&k");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // State the tests and the later parts read.
    const purchase::PurSettings& Settings() const { return settings_; }
    // The window's state; a new invoice is one being added.
    using State = docs::DocState;
    State docState = State::Idle;
    bool blnDocValid = false;
    std::string strDocStts = "1";
    bool blnLinkedLines = false;
    int intPartyMType = 0;
    const purchase::PurFooter& Footer() const { return footer_; }
    // The column kinds: 0 text, 1 number, 2 list, 3 locked.
    std::vector<int> arrColKind;

    void PrepNewPurInv();
    void CalcFooter();
    bool CheckLineAmount(int row);
    void DeleteLine(int firstRow, int lastRow, int lastCol);
    // The grid lines as the document holds them (every row but the headings).
    std::vector<purchase::PurLine> Lines() const;

    // Saving.
    long lngTemp = 0;
    bool blnSaved = false;
    bool ValidatePurInv();
    bool SavePurInv();
    purchase::PurDoc Doc() const;
    const purchase::PurKeys& Keys() const { return keys_; }

    // Showing a saved invoice; false (the window left idle) when it has no lines.
    bool LoadPurInv(long spId);
    bool blnSeriesOpen() const { return walk_.IsOpen(); }

    // Lines from a link.
    void ShowGrid(ui::ProgressBar& Pg) override;
    long lngAgQDefId = 0;
    bool blnLinkAdded = false;
    bool blnLinkLoading = false;
    int intLinkSteps = 0;
    int intLinkSrcDocId = 0;
    long LnkTrn1Id = 0;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    // Load and header.
    void ReadPurSettings();
    void SetupPurGrid();
    void FillPurCombos();
    void ApplyPurDocSet();
    void SetPurMaxLengths();
    void ShowIdle();
    // The state and the buttons and boxes it offers.
    void SetState(State s);
    void StartNewInvoice();
    void ProposeNumber();
    void txtDocNo_Validate(bool& Cancel);
    void CmdNew_Click();
    void CmdCancel_Click();
    void cmdClose_Click();
    void CboParty_Validate(bool& Cancel);
    void TxtParty_Validate(bool& Cancel);
    void SetPartyKind(long actId);
    void cmbBillType_Validate(bool& Cancel);
    void TxtDueDays_Change();
    void DTPDueDate_Change();
    void CboExGood_Validate(bool& Cancel);

    // Lines.
    void SetGridColumns();
    void Fg_KeyPress(int& KeyAscii);
    void Fg_KeyDown(int& KeyCode, int Shift);
    void Fg_EnterCell();
    void Fg_LeaveCell();
    void Fg_Validate(bool& Cancel);
    void ChkGridCell(int col, int row, std::string& text, bool& Cancel);
    void WriteGridCell(int col, int row, const std::string& text);
    purchase::PurLine LineAt(int row) const;
    void PutLine(int row, const purchase::PurLine& line);
    bool SetProduct(int row, const masters::ProductRef& p, bool byName);
    void ProductDefaults(int row, bool byName);
    void FillPrdList();
    long FirstLineProduct() const;
    purchase::LineRules Rules() const;
    void txtDutyRate_Change();

    // Footer.
    void SetFooterEvents();
    purchase::PurFooter FooterFromBoxes() const;
    void ShowFooter(const purchase::PurFooter& f);
    ui::TextBox& Box(int code);
    void FooterBox_Change(int code);
    void FooterBox_Validate(int code);
    void optSTax_Click();
    void optCST_Click();
    bool OpenForEntry() const;
    void TdsToBoxes(const purchase::Tds& t);
    purchase::Tds TdsFromBoxes() const;

    // Showing saved invoices, editing, deleting, links and print.
    series::SeriesSetup SeriesSetupOf();
    void SetLoadEvents();
    void ShowDoc(const purchase::LoadedPurInv& loaded);
    void PutBackNumber();
    bool DrawnOn() const;
    void CmdSearch_Click();
    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdLink_Click();
    void CmdPrint_Click();
    void CmdsavePrint_Click();
    void ShowDocumentPrint();
    // Print and Save & Print stay off while there is no print window to show.
    void GatePrintButtons();
    series::SeriesWalk walk_;

    // Saving.
    // The lines the save reads: every row but the headings and the entry row.
    std::vector<purchase::PurLine> InvoiceLines() const;

    purchase::PurSettings settings_;
    purchase::PurFooter footer_;
    bool newParty_ = false;
    bool followingDue_ = false;
    bool calculating_ = false;
    bool checkingRow_ = false;
    int prevRow_ = 0;
    purchase::PurKeys keys_;
    std::uint64_t stamp_ = 0;  // the shown invoice's digest as loaded
    long savedParty_ = 0;      // the party the saved invoice had
};
