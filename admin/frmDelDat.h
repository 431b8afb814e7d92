#pragma once
// "Delete Data": empties the open company's accounts, products, transactions
// or opening stock so that they can be entered afresh.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmDelDat : public ui::Form {
public:
    frmDelDat();

    KV_CONTROL(ui::Label, Label1);
    KV_CONTROL(ui::Frame, Frame1, "Deletion Options");
    KV_CONTROL(ui::OptionButton, optActTrn, "Accounts && Transactions");
    KV_CONTROL(ui::OptionButton, optPrdTrn, "Products && Transactions");
    KV_CONTROL(ui::OptionButton, optTrn, "Transactions");
    KV_CONTROL(ui::OptionButton, optDelOpStk, "Delete only opening stock");
    KV_CONTROL(ui::CommandButton, cmdYes, "&Yes");
    KV_CONTROL(ui::CommandButton, cmdNo, "&No");

protected:
    void Form_Load() override;

private:
    void cmdYes_Click();
};
