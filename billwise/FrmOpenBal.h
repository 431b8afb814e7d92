#pragma once
// "Account Opening Balance": every account's opening balance of the open
// company-year in one list, balanced through account 13, with the opening
// stock on account 14. Nothing is written until Save, which asks the bill-wise
// allocation of each balance first and then writes everything in one go.
#include <map>

#include "billwise/OpeningBalances.h"
#include "platform/ui/Ui.h"

class FrmOpenBal : public ui::Form {
public:
    FrmOpenBal();

    enum {
        colSrNo,
        colCode,
        colName,
        colAmount,
        colDrCr,
        colRemark,
        colActId,
        colOpBalId,
        colBreakup,
        colCount
    };

    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbAct);
    KV_CONTROL(ui::ComboBox, cmbDrCr);
    KV_CONTROL(ui::Label, lblDrTotalCap, "Dr Total :");
    KV_CONTROL(ui::Label, lblDrTotal);
    KV_CONTROL(ui::Label, lblCrTotalCap, "Cr Total :");
    KV_CONTROL(ui::Label, lblCrTotal);
    KV_CONTROL(ui::Label, lblOpStkVal, "Op. Stock Value");
    KV_CONTROL(ui::TextBox, txtOpStkVal);
    KV_CONTROL(ui::CommandButton, cmdGetStkVal, "&Get Op. Stock Value");
    KV_CONTROL(ui::Label, lblOpDiffAct);
    KV_CONTROL(ui::Label, lblOpDiff);
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The sheet as the grid and the stock field hold it, with the kept drafts.
    OpBalSheet Sheet() const;
    bool Changed() const { return changed_; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Fg_KeyPress(int& KeyAscii);
    void Code_Validate(int row, std::string& text, bool& Cancel);
    void Code_Write(int row, const std::string& text);
    void Name_Validate(int row, std::string& text, bool& Cancel);
    void Name_Write(int row, const std::string& text);
    void Amount_Write(int row, const std::string& text);
    void DrCr_Write(int row, const std::string& text);
    void CmdSave_Click();
    void CmdPrint_Click();
    void cmdClose_Click();
    void cmdGetStkVal_Click();

    bool Save();
    void FillGrid(const OpBalSheet& s);
    void SetAccount(int row, std::int64_t actId, const std::string& code, const std::string& name);
    void RemoveRow(int row);
    void AddEmptyRowAfter(int row);
    void ShowTotals();
    void OpenBreakup(int row);
    void Paint(long color);
    int LastRow() const { return Fg.Rows() - 1; }

    OpBalContext ctx_;
    std::map<std::int64_t, billwise::BreakupDraft> drafts_;
    std::uint64_t stamp_ = 0;  // the stored balances' digest as loaded
    bool changed_ = false;
};
