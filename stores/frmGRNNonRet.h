#pragma once
// "Non Returnable GRN": goods received from suppliers, as a non-returnable
// receipt (125) or a rejection receipt (199), on the stores' frame: the full
// header with the supplier's bill and challan, the line grid with its
// challan, received, rejected and accepted quantities, and the quality split.
#include <memory>
#include <string>

#include "links/LinkCaller.h"
#include "stores/Receipt.h"
#include "stores/StockDocWindow.h"

namespace masters {
struct ProductRef;
}
class RptDocAdj23;

class frmGRNNonRet : public StockDocWindow, public LinkCaller {
public:
    frmGRNNonRet();

    enum {
        colSr,
        colCode,
        colName,
        colPack,
        colMethod,
        colPOQty,
        colChlQty,
        colUnit,
        colRecQty,
        colRejQty,
        colAccQty,
        colSecQty,
        colRemark,
        colRate,
        colAmount,
        colQCBy,
        colQCRemark,
        colUnitId,
        colPrdId,
        colLnkNew1Id,
        colPending,
        colDecimals,
        colSavedAcc,
        colPackId,
        colCount
    };

    KV_CONTROL(ui::Label, lblBillNo, "Bill No.");
    KV_CONTROL(ui::TextBox, txtBillNo);
    KV_CONTROL(ui::Label, lblBillDate, "Bill Date");
    KV_CONTROL(ui::DatePicker, DTPBillDate);
    KV_CONTROL(ui::Label, lblOrderNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrderDate, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblDCNo, "DC No.");
    KV_CONTROL(ui::TextBox, txtDCNo);
    KV_CONTROL(ui::Label, lblDCDate, "DC Date");
    KV_CONTROL(ui::DatePicker, dtpDCDate);
    KV_CONTROL(ui::Label, lblLRNo, "LR No.");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDate, "LR Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No.");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblTnpt, "Transport Name");
    KV_CONTROL(ui::TextBox, txtTnpt);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::CommandButton, cmdDocAdjRpt, "&Document Adj Report");

    // "1" entered directly, "2" built from links.
    std::string strDocStts = "1";
    // The link definition the lines were loaded under.
    long lngAgQDefId = 0;
    // The window's own document adjustment report, made at its first use.
    std::shared_ptr<RptDocAdj23> rptDocAdj;
    bool blnHeaderRequired = false;
    const stores::EntryRules& Rules() const { return rules_; }

    // The receipt as the window holds it, and the window filled from one.
    stores::Receipt Doc() const;
    void ShowDoc(const stores::Receipt& r);

    // The picker's Done: the ticked pending lines replace the grid.
    void ShowGrid(ui::ProgressBar& Pg) override;

protected:
    void ReadKindSettings() override;
    std::string ProposedPrefix() const override;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    std::vector<series::SeriesRow> SeriesRows(std::string_view prefix) const override;
    bool LoadDoc(long key) override;
    void ForgetShown() override;
    bool RefuseAnyKey() override;
    bool RefuseKeyOn(int col, int keyAscii) override;
    bool RefuseEditOn(int row, int col) override;
    bool CommitCell(int row, int col, std::string& text) override;
    void WriteListText(int row, int col, const std::string& text) override;
    bool CheckGridRow(int row) override;
    bool CheckDoc() override;
    long WriteDoc() override;
    void EditDoc() override;
    void RemoveDoc() override;
    void LoadFromLink() override;

private:
    void DocAdjRpt_Click();
    void ShowPapers(const stores::Receipt& r);
    void ShowLines(const std::vector<stores::ReceiptLine>& lines);
    stores::ReceiptLine Line(int row) const;
    void ShowQuantities(int row, const stores::ReceiptLine& l);
    bool PutProductCode(int row, const std::string& text);
    void PutProduct(int row, const masters::ProductRef& p);
    void EmptyProduct(int row);
    bool PutQuantity(int row, int col, std::string& text);

    stores::EntryRules rules_;
    stores::Receipt shown_;
    bool blnLinesFromLink_ = false;
};
