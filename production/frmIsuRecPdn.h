#pragma once
// "Issue To Production" (179) and "Receive From Production" (180) on the
// stock documents' frame: the line grid with produced, rejected and accepted
// quantities, the quantity control of an issue and the save of both kinds.
#include "production/PdnDoc.h"
#include "production/PdnDocWindow.h"

class frmIsuRecPdn : public PdnDocWindow {
public:
    frmIsuRecPdn();

    enum {
        colSr,
        colCode,
        colName,
        colStock,
        colQty,
        colUnit,
        colRej,
        colOk,
        colRate,
        colAmount,
        colRemark,
        colPrdId,
        colUnitId,
        colLoadedOk,
        colCount
    };

    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::Label, lblNet, "Net");
    KV_CONTROL(ui::Label, LblNet);

    // The document as the window holds it, and the window filled from one.
    production::PdnDoc Doc() const;
    void ShowDoc(const production::PdnDoc& d);

protected:
    void ReadKindSettings() override;
    bool LoadDoc(long key) override;
    void ForgetShown() override;
    bool CommitCell(int row, int col, std::string& text) override;
    void WriteListText(int row, int col, const std::string& text) override;
    bool CheckDoc() override;
    long WriteDoc() override;
    bool ShownIsAuto() const override { return shown_.autoDoc; }
    void DeleteShown() override;

private:
    bool IsReceipt() const { return intDocId == production::kReceiptFromPdn; }
    void ShowNet() override;
    void ProductCodeTaken(int row, const masters::ProductRef& p) override;
    void PutProduct(int row, long prdId);
    bool PutQuantity(int row, std::string& text);
    bool PutOk(int row, std::string& text);

    production::PdnSettings settings_;
    production::PdnDoc shown_;
};
