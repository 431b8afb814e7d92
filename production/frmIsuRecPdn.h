#pragma once
// "Issue To Production" (179) and "Receive From Production" (180) on the
// stock documents' frame: the line grid with produced, rejected and accepted
// quantities, the quantity control of an issue and the save of both kinds.
#include "docs/StockDocWindow.h"
#include "production/PdnDoc.h"

class frmIsuRecPdn : public StockDocWindow {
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
    void Form_Load() override;
    void ReadKindSettings() override;
    void FillLists() override;
    std::string ProposedPrefix() const override;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    std::vector<series::SeriesRow> SeriesRows(std::string_view prefix) const override;
    bool LoadDoc(long key) override;
    void ForgetShown() override;
    void ApplyState(State s) override;
    bool CommitCell(int row, int col, std::string& text) override;
    void WriteListText(int row, int col, const std::string& text) override;
    bool CheckDoc() override;
    long WriteDoc() override;
    void EditDoc() override;
    void RemoveDoc() override;

private:
    bool IsReceipt() const { return intDocId == production::kReceiptFromPdn; }
    void ShowNet();
    void EmptyProduct(int row);
    bool PutProductCode(int row, const std::string& text);
    void PutProduct(int row, long prdId);
    bool PutQuantity(int row, std::string& text);
    bool PutOk(int row, std::string& text);
    // Edit and Delete pass an automatic document by with a notice.
    bool RefuseAutoDoc();
    void ShowStoredNumber();

    production::PdnSettings settings_;
    production::PdnDoc shown_;
};
