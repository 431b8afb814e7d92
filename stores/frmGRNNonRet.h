#pragma once
// "Non Returnable GRN": goods received from suppliers, as a non-returnable
// receipt (125) or a rejection receipt (199), on the stores' frame: the full
// header with the supplier's bill and challan, the line grid with its
// challan, received, rejected and accepted quantities, and the quality split.
#include <memory>
#include <string>

#include "stores/ProcessWindow.h"

namespace masters {
struct ProductRef;
}
class RptDocAdj23;

class frmGRNNonRet : public ProcessWindow {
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
    KV_CONTROL(ui::CommandButton, cmdDocAdjRpt, "&Document Adj Report");

    // The window's own document adjustment report, made at its first use.
    std::shared_ptr<RptDocAdj23> rptDocAdj;
    using ProcessWindow::Rules;

protected:
    // The kind's grid, its supplier's bill and its rules on the shared receipt flows.
    const ui::LineColumns<stores::ReceiptLine>& LineTable() const override;
    void ShowLine(int row, const stores::ReceiptLine& l) override;
    stores::ReceiptLine PickedLine(const ui::FlexGrid& sel, int row) const override;
    void TakeBlock(stores::Receipt& r) const override;
    void ShowBlock(const stores::Receipt& r) override;
    bool QcOnLines() const override { return Rules().qcSystem; }
    bool PasswordOnDelete() const override { return true; }
    long SaveDoc(const stores::Receipt& r) override;

    void ReadKindSettings() override;
    bool ResetsCaption() const override { return false; }
    bool RefuseAnyKey() override;
    bool RefuseKeyOn(int col, int keyAscii) override;
    bool RefuseEditOn(int row, int col) override;
    bool PutValue(int row, int col, std::string& text) override;
    bool CheckDoc() override;
    void EditDoc() override;

private:
    void DocAdjRpt_Click();
    // The quantities, the second quantity and the amount as typed.
    void ShowFigures(int row, const stores::ReceiptLine& l);
    void ProductByCode(int row, const masters::ProductRef& p) override;
    void ProductByName(int row, const masters::ProductRef& p) override;
};
