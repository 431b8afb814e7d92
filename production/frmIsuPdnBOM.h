/*
 * Declares a window for one production document tied to a bill of material, as an issue or a
 * receipt according to intDocId. The typed part lives in the boxes and the grid, while shown_ and
 * drawn_ hold the document values kept beside them. Doc() and ShowDoc() carry a BatchDoc out of
 * and into the window, and the overrides plug loading, cell checks, saving and deleting into
 * PdnDocWindow.
 */
#pragma once
// "Issue To Production with BOM" (181) and "Receive From Production with
// BOM" (182) on the production frame: a bill drawn for one batch, the batch
// fields, and for the issue the bill's inputs scaled to the batch.
#include "production/BatchDoc.h"
#include "production/PdnDoc.h"
#include "production/PdnDocWindow.h"

class frmIsuPdnBOM : public PdnDocWindow {
public:
    frmIsuPdnBOM();

    // Grid positions count from 0, so colIPQty is 10 and colCount, which must stay last, is 11. A
    // column put in between shifts those after it.
    enum {
        colSr,
        colCode,
        colName,
        colQty,
        colUnit,
        colRate,
        colAmount,
        colRemark,
        colPrdId,
        colUnitId,
        colIPQty,
        colCount
    };

    KV_CONTROL(ui::Label, lblBom, "BOM No");
    KV_CONTROL(ui::TextBox, TxtBomNo);
    KV_CONTROL(ui::CommandButton, CmdBOM, "&BOM");
    KV_CONTROL(ui::TextBox, TxtProduct);
    KV_CONTROL(ui::Label, lblBatchNo, "Batch No.");
    KV_CONTROL(ui::TextBox, txtBatchNo);
    KV_CONTROL(ui::Label, lblBatchSize, "Batch Size");
    KV_CONTROL(ui::TextBox, txtBatchSize);
    KV_CONTROL(ui::Label, lblQtyPrd, "Qty Produced");
    KV_CONTROL(ui::TextBox, txtQtyPrd);
    KV_CONTROL(ui::Label, lblQtyRej, "Qty Rejection");
    KV_CONTROL(ui::TextBox, txtQtyRej);
    KV_CONTROL(ui::Label, lblRate, "Rate");
    KV_CONTROL(ui::TextBox, txtRate);
    KV_CONTROL(ui::Label, lblQty, "Quantity");
    KV_CONTROL(ui::TextBox, TxtQty);
    KV_CONTROL(ui::Label, lblUnit);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblNet, "Net");
    KV_CONTROL(ui::Label, LblNet);

    production::BatchDoc Doc() const;
    void ShowDoc(const production::BatchDoc& d);

protected:
    void ReadKindSettings() override;
    bool LoadDoc(long key) override;
    void ForgetShown() override;
    void ApplyState(State s) override;
    bool RefuseKeyOn(int col, int keyAscii) override;
    bool RefuseEditOn(int row, int col) override;
    // Lines may be removed only while drawn_ holds no bill, so a nonzero bomId locks the set of
    // lines.
    bool MayRemoveLines() const override { return drawn_.bomId == 0; }
    bool CommitCell(int row, int col, std::string& text) override;
    void WriteListText(int row, int col, const std::string& text) override;
    bool CheckDoc() override;
    long WriteDoc() override;
    bool ShownIsAuto() const override { return shown_.autoDoc; }
    void DeleteShown() override;

private:
    // Compared afresh on each call, so the answer follows intDocId.
    bool IsReceipt() const { return intDocId == production::kReceiptBom; }
    void Bom_Click();
    void ShowBill(const production::BatchDoc& d);
    void ShowLines(const production::BatchDoc& d, bool trailingZero);
    void ShowNet() override;
    void BatchSize_Change();
    void Produced_Change();
    void Qty_Validate(bool& Cancel);
    void PutProduct(int row, long prdId, const std::string& code, const std::string& name, long unitId,
                    const std::string& unitName);

    production::PdnSettings settings_;
    // ShownIsAuto answers from this copy, so it must match the document on screen.
    production::BatchDoc shown_;
    // The drawn bill's values the boxes do not show.
    production::BatchDoc drawn_;
    bool filling_ = false;
};
