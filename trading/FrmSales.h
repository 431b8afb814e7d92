#pragma once
// The trading sales invoice window: duty-paid goods sold line by line, each
// line tied to a register batch chosen in the batch picker. The invoice's
// arithmetic, checks, save and load are trading/SalInvoice and trading/SalSave.
#include <string>
#include <vector>

#include "trading/SalSave.h"
#include "trading/TrdFrame.h"
#include "trading/frmPrdNoQty.h"

class FrmSales : public TrdFrame, public BatchTaker {
public:
    FrmSales();

    // Header.
    KV_CONTROL(ui::Label, lblOrdNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrdNo);
    KV_CONTROL(ui::Label, lblOrdDate, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrdDate);
    KV_CONTROL(ui::Label, lblCustPONo);
    KV_CONTROL(ui::Label, lblDCNo, "DC No");
    KV_CONTROL(ui::TextBox, txtDCNo);
    KV_CONTROL(ui::Label, lblDCDate, "DC Date");
    KV_CONTROL(ui::DatePicker, DTPDCDate);
    KV_CONTROL(ui::Label, lblDispThru, "Despatch Through");
    KV_CONTROL(ui::TextBox, TxtDispThru);
    KV_CONTROL(ui::Label, lblDestination, "Destination");
    KV_CONTROL(ui::TextBox, TxtDestination);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblLRNo, "LR No");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDate, "LR Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblTnpt, "Transport");
    KV_CONTROL(ui::TextBox, TxtTnpt);
    KV_CONTROL(ui::Label, lblIsuDate, "Issue");
    KV_CONTROL(ui::DatePicker, DTPIsuDate);
    KV_CONTROL(ui::DatePicker, DTPIsuTime);
    KV_CONTROL(ui::Label, lblRemDate, "Removal");
    KV_CONTROL(ui::DatePicker, DTPRemDate);
    KV_CONTROL(ui::DatePicker, DTPRemTime);

    // The line editors of the sales invoice's own.
    KV_CONTROL(ui::ComboBox, cmbUnits);
    KV_CONTROL(ui::ComboBox, CboPack);

    // The batch of the current line.
    KV_CONTROL(ui::Label, lblSuppCap, "Supplier name");
    KV_CONTROL(ui::Label, lblSupp);
    KV_CONTROL(ui::Label, lblInvDateCap, "Invoice No && Date");
    KV_CONTROL(ui::Label, lblInvDate);

    // Footer.
    KV_CONTROL(ui::Label, lblExAmtCap, "Excise Duty");
    KV_CONTROL(ui::Label, lblExAmt);
    KV_CONTROL(ui::Label, lblTotEDuCessCap, "Edu.Cess");
    KV_CONTROL(ui::Label, lblTotEDuCess);
    KV_CONTROL(ui::Label, lblDisc, trading::scap::kDisc);
    KV_CONTROL(ui::TextBox, TxtDiscRate);
    KV_CONTROL(ui::TextBox, TxtDiscVal);
    KV_CONTROL(ui::Label, lblSTax, trading::scap::kSTax);
    KV_CONTROL(ui::TextBox, TxtSTaxRate);
    KV_CONTROL(ui::TextBox, TxtSTaxVal);
    KV_CONTROL(ui::Label, lblAO, trading::scap::kAO);
    KV_CONTROL(ui::TextBox, TxtAORate);
    KV_CONTROL(ui::TextBox, TxtAOVal);
    KV_CONTROL(ui::Label, lblSur, trading::scap::kSur);
    KV_CONTROL(ui::TextBox, TxtSurRate);
    KV_CONTROL(ui::TextBox, TxtSurVal);
    KV_CONTROL(ui::Label, lblRound, "Round");
    KV_CONTROL(ui::TextBox, txtRound);

    KV_CONTROL(ui::CommandButton, cmdPrint, "&Print");

    // A bill of the shared series shown here: it is only looked at.
    bool readOnly = false;

    trading::TrdSalDoc Doc() const;
    // The text print of the saved invoice shown, on excise-invoice
    // stationery; no control of the window starts it.
    void PrintBillTxt();

    document::Check TakeBatchChoice(const trading::BatchChoice& batch, double stock) override;
    void BatchCancelled() override;

protected:
    void Form_Load() override;

private:
    void SetEvents();
    void SetGridColumns();

    bool ShowSaved(long key) override;
    void ClearDoc() override;
    void FillLists() override;
    void StateControls(document::DocControls& c) override;
    void PartyTaken(long) override {}
    bool RowValid(int row) override;
    void CalcFooter() override { CalculatingNet(); }

    void ShowDoc(const trading::TrdSalDoc& d);
    void CmdEdit_Click();
    void CmdSave_Click();
    void CmdDelete_Click();
    void cmdPrint_Click();
    void TxtOrdNo_Validate(bool& Cancel);
    void DispSupplier();

    // Lines.
    trading::TrdSalLine LineAt(int row) const;
    // The whole line onto its row.
    void PutLine(int row, const trading::TrdSalLine& l);
    // A changed line onto its row: a figure whose value stands keeps its text
    // unless the step wrote its column.
    void PutLine(int row, const trading::TrdSalLine& l, const std::vector<int>& written);
    std::vector<trading::TrdSalLine> Lines() const;
    std::vector<trading::TrdSalLine> AllRows() const;
    bool OnAnotherRow(long prdId, int row) const;
    void Fg_KeyPress(int& KeyAscii) override;
    void ChkCell(int col, int row, std::string& text, bool& Cancel);
    void WriteCell(int col, int row, const std::string& text);
    void FillProduct(int row, long prdId, const std::string& code, const std::string& name);
    bool PickBatch(int row);

    // Footer.
    ui::TextBox& FooterBox(int code) override;
    void FooterEntered(int code) override { footer_.editFld = code; }
    trading::NetRounding Rounding() const;
    void ShowFooter(int keepBox = -1);
    void CalculatingNet();
    void FooterChanged(int code, bool leaving) override;

    trading::TrdPurKeys keys_;
    trading::TrdSalFooter footer_;
    int pickRow_ = 0;
};
