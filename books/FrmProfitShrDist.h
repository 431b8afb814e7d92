#pragma once
// "Profit Share Distribution": each capital account's share of the year's
// profit, in per cent. The account save shows it while it saves a capital
// account and writes what the user saved in its own transaction; Save, Close
// and the close box all refuse a total other than 100.
#include <optional>
#include <vector>

#include "masters/ProfitShareWindow.h"
#include "platform/ui/Ui.h"

class FrmProfitShrDist : public ui::Form, public masters::ProfitShareWindow {
public:
    FrmProfitShrDist();

    enum { colSr, colName, colShare, colActId };

    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::Label, Label1, "Total");
    KV_CONTROL(ui::Label, LblNet);
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdClose, "&Close");

    void SetShares(std::vector<masters::ProfitShare> shares) override;
    std::optional<std::vector<masters::ProfitShare>> SavedShares() const override { return saved_; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void InitShareGrid();
    void FillShares();
    void ShowShareTotal();
    bool ChkShareTotal();
    void Share_Write(int row, const std::string& text);
    void Fg_KeyPress(int& KeyAscii);
    void CmdSave_Click();
    void CmdClose_Click();
    void Leave();

    std::vector<masters::ProfitShare> shares_;
    std::optional<std::vector<masters::ProfitShare>> saved_;
    bool leaving_ = false;
};
