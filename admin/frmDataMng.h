#pragma once
// "Data Management": replaces one product or one account by another in the
// year's data, to fold a duplicate into the one that stays.
#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmDataMng : public ui::Form {
public:
    frmDataMng();

    KV_CONTROL(ui::Label, lblInfo);
    KV_CONTROL(ui::Label, lblTrn, "Transactions");
    KV_CONTROL(ui::ComboBox, cmbTrn);
    KV_CONTROL(ui::CheckBox, chPrd, "Replace Product");
    KV_CONTROL(ui::TextBox, txtPrdCode1);
    KV_CONTROL(ui::ComboBox, cmbPrd1);
    KV_CONTROL(ui::Label, lblByPrd, "by Product");
    KV_CONTROL(ui::TextBox, txtPrdCode2);
    KV_CONTROL(ui::ComboBox, cmbPrd2);
    KV_CONTROL(ui::CheckBox, chAct, "Replace Account");
    KV_CONTROL(ui::TextBox, txtActCode1);
    KV_CONTROL(ui::ComboBox, cmbAct1);
    KV_CONTROL(ui::Label, lblByAct, "by Account");
    KV_CONTROL(ui::TextBox, txtActCode2);
    KV_CONTROL(ui::ComboBox, cmbAct2);
    KV_CONTROL(ui::CommandButton, cmdReplace, "&Replace");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    // One code box and its name combo; kind "Prd" or "Act".
    struct Pair {
        ui::TextBox* code;
        ui::ComboBox* name;
        bool product;
    };
    void Wire(const Pair& p);
    void Code_Validate(const Pair& p, bool& Cancel);
    void Name_Validate(const Pair& p, bool& Cancel);
    void cmdReplace_Click();
    static std::int64_t Chosen(const ui::TextBox& code);
};
