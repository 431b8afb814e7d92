#pragma once
// The purchase invoice window: a supplier's excise invoice with its header,
// its lines with duty, cesses and tax, and the footer of charges and TDS.
// The arithmetic lives in purchase/PurInvoice; the window maps the controls.
#include <string>
#include <vector>

#include "document/frames/SPFrame.h"
#include "purchase/PurHeader.h"
#include "purchase/PurInvoice.h"
#include "purchase/PurLoad.h"
#include "purchase/PurSave.h"

namespace masters {
struct ProductRef;
}

class frmPur170EX : public SPFrame {
public:
    frmPur170EX();

    long Frm_lngTrnId = 0;
    long lngTrnId = 0;
    bool SetMember(std::string_view name, long value) override;

    // Header.
    KV_CONTROL(ui::Label, lblBillType, "Bill type");
    KV_CONTROL(ui::ComboBox, cmbBillType);
    KV_CONTROL(ui::Label, lblPurAct, "Purchase account");
    KV_CONTROL(ui::ComboBox, cmbPurAct);
    KV_CONTROL(ui::Label, lblBillNo, "Party Bill No/Dt ");
    KV_CONTROL(ui::TextBox, TxtBillNo);
    KV_CONTROL(ui::Label, lblBillDate, "Bill Date");
    KV_CONTROL(ui::DatePicker, DTPBillDate);
    KV_CONTROL(ui::Label, lblGRNNo, "GRN No");
    KV_CONTROL(ui::TextBox, TxtGRNNo);
    KV_CONTROL(ui::Label, lblGRNDate, "GRN Date");
    KV_CONTROL(ui::DatePicker, DTPGRNDate);
    KV_CONTROL(ui::Label, lblTnpt, "Transport");
    KV_CONTROL(ui::TextBox, TxtTnpt);
    KV_CONTROL(ui::Label, lblDestination, "Destination");

    // Lines and their editors.
    KV_CONTROL(ui::ComboBox, CmbStExc);

    // Footer.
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
    KV_CONTROL(ui::Label, lblCst, "CST");
    KV_CONTROL(ui::Label, lblAddOth, "Add Other");
    KV_CONTROL(ui::TextBox, txtAddOthRate);
    KV_CONTROL(ui::TextBox, txtAddOthVal);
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

    // State the tests and the later parts read.
    const purchase::PurSettings& Settings() const { return settings_; }
    bool blnDocValid = false;
    std::string strDocStts = "1";
    bool blnLinkedLines = false;
    int intPartyMType = 0;
    const purchase::PurFooter& Footer() const { return footer_; }
    // The column kinds: 0 text, 1 number, 2 list, 3 locked.
    std::vector<int> arrColKind;

    void PrepNewPurInv();
    void CalcFooter() override;
    bool CheckLineAmount(int row);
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
    bool blnSeriesOpen() const { return SeriesOpen(); }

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

private:
    // Load and header.
    void ReadPurSettings();
    void SetupPurGrid();
    void FillPurCombos();
    void ApplyPurDocSet();
    void SetPurMaxLengths();
    void ShowIdle();
    void CmdCancel_Click();
    void SetPartyKind(long actId);
    void cmbBillType_Validate(bool& Cancel);
    void TxtDueDays_Change();
    void DTPDueDate_Change();
    void CboExGood_Validate(bool& Cancel);

    // Lines.
    void SetGridColumns();
    void Fg_KeyPress(int& KeyAscii) override;
    void Fg_Validate(bool& Cancel) override;
    void ChkGridCell(int col, int row, std::string& text, bool& Cancel) override;
    void WriteGridCell(int col, int row, const std::string& text) override;
    purchase::PurLine LineAt(int row) const;
    // The whole line onto its row.
    void PutLine(int row, const purchase::PurLine& line);
    // A changed line onto its row: a figure whose value stands keeps its text
    // unless the step wrote its column.
    void PutLine(int row, const purchase::PurLine& line, const std::vector<int>& written);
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
    void SetLoadEvents();
    void ShowDoc(const purchase::LoadedPurInv& loaded);
    bool DrawnOn() const;
    void CmdSearch_Click();
    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdLink_Click();
    void CmdPrint_Click();
    void CmdsavePrint_Click();
    void ShowDocumentPrint();
    // Print and Save & Print stay off while there is no print window to show.
    void GatePrintButtons() override;

    // The frame's hooks.
    int DocKind() const override;
    std::vector<series::SeriesRow> SeriesRows() const override;
    bool ShowSaved(long key) override;
    void ClearShown() override;
    void ClearDoc() override { PrepNewPurInv(); }
    void NewStarted() override {
        GatePrintButtons();
        TxtDueDays.SetFocus();
    }
    void PutBackNumber() override;
    bool PartyFixed() const override { return strDocStts == "2"; }
    void PartyTaken(long actId) override { SetPartyKind(actId); }
    bool CheckRow(int row) override { return CheckLineAmount(row); }

    // Saving.
    // The lines the save reads: every row but the headings and the entry row.
    std::vector<purchase::PurLine> InvoiceLines() const;

    purchase::PurSettings settings_;
    purchase::PurFooter footer_;
    bool followingDue_ = false;
    bool calculating_ = false;
    purchase::PurKeys keys_;
    std::uint64_t stamp_ = 0;  // the shown invoice's digest as loaded
    long savedParty_ = 0;      // the party the saved invoice had
};
