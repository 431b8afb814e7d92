#pragma once
// "GRN For Process": a party's material received to be processed (172). The
// lines may be a bill of material's inputs scaled to a quantity of its
// output, which is then what later documents draw on; or each line names the
// product to return for it.
#include <memory>
#include <optional>

#include "stores/ProcessReceipt.h"
#include "stores/ProcessWindow.h"

namespace masters {
struct ProductRef;
}
class RptDocAdj23;

class FrmGRNProcess : public ProcessWindow, public NoteColumns {
public:
    FrmGRNProcess();

    enum {
        colRate = colNoteEnd,
        colAmount,
        colRetName,
        colRetQty,
        colRetRate,
        colUnitId,
        colPrdId,
        colLnkNew1Id,
        colBomQty,
        colDecimals,
        colRetId,
        colCount
    };

    KV_CONTROL(ui::Label, lblBom, "BOM No");
    KV_CONTROL(ui::TextBox, TxtBomNo);
    KV_CONTROL(ui::CommandButton, CmdBOM, "..");
    KV_CONTROL(ui::TextBox, TxtProduct);
    KV_CONTROL(ui::Label, lblQty, "Quantity");
    KV_CONTROL(ui::TextBox, TxtQty);
    KV_CONTROL(ui::CommandButton, cmdDocAdj, "D&ocument Adjustment Report");

    int intProcMode = 0;
    int intLastCol = colAmount;
    // The last document adjustment report opened; a new one each time.
    std::shared_ptr<RptDocAdj23> rptDocAdj;

protected:
    void Form_KeyPress(int& KeyAscii) override;
    void ReadKindSettings() override;
    const ui::LineColumns<stores::ReceiptLine>& LineTable() const override;
    stores::ReceiptLine Line(int row) const override;
    void ShowLine(int row, const stores::ReceiptLine& l) override;
    stores::ReceiptLine DrawnLine(long prdId, double pending, long lnkNew1Id) const override;
    void TakeBlock(stores::Receipt& r) const override;
    void ShowBlock(const stores::Receipt& r) override;
    bool RefuseKeyOn(int col, int keyAscii) override;
    bool PutValue(int row, int col, std::string& text) override;
    bool CheckListText(int row, int col, const std::string& text) override;
    void WriteListText(int row, int col, const std::string& text) override;
    void ProductByName(int row, const masters::ProductRef& p) override;
    bool MayRemoveLines() const override { return !BomChosen(); }

private:
    bool BomChosen() const;
    void Bom_Click();
    void Qty_Validate(bool& Cancel);
    void DocAdj_Click();
    std::optional<stores::ReturnRatio> RatioOf(long prdId) const;
};
