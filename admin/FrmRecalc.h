#pragma once
// "Recalculate Utility": recalculates the year's bills of the chosen groups
// with their vouchers and settlements, one group after the other.
#include <string>
#include <vector>

#include "admin/Recalc.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class FrmRecalc : public ui::Form {
public:
    FrmRecalc();

    KV_CONTROL(ui::Frame, Frame1, "Transaction");
    KV_CONTROL(ui::CheckBox, ChkSales, "&Sales");
    KV_CONTROL(ui::CheckBox, chkSalEx, "&Sales Excise");
    KV_CONTROL(ui::CheckBox, ChkPur, "&Purchase");
    KV_CONTROL(ui::CheckBox, ChkPurExc, "Purchase &Excise");
    KV_CONTROL(ui::CheckBox, ChkSalRet, "Sa&le Return");
    KV_CONTROL(ui::CheckBox, ChkPurRet, "Purchase &Return");
    KV_CONTROL(ui::CheckBox, ChkGRN, "&GRN");
    KV_CONTROL(ui::CheckBox, ChkDc, "&DC");
    KV_CONTROL(ui::ProgressBar, ProgressBar1);
    KV_CONTROL(ui::ProgressBar, ProgressBar2);
    KV_CONTROL(ui::CommandButton, CmdReCalc, "Re&calculate");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    explicit FrmRecalc(std::string name);
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // The groups in the order they run: the box, its kinds, its group code
    // and the kind whose bills are marked taxable before the run (0: none).
    struct Group {
        ui::CheckBox* box;
        const char* kinds;
        int code;
        int taxableKind = 0;
    };
    virtual std::vector<Group> Groups();
    virtual admin::RecalcRun Recompute(const Group& g, const admin::RecalcProgress& progress);
    void InitRecalcForm();

private:
    bool ChkTrnSel();
    void CmdReCalc_Click();
    // One group: its notices, then its bills in one transaction. False when it failed.
    bool RunGroup(const Group& g);
    void ResetBars();

    bool found_ = false;
    std::vector<std::string> refused_;
};
