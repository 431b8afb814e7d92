#pragma once
// The product categories: the values of one classification list at a time,
// chosen by the part's caption, added, renamed and deleted.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

class frmPrdMst : public ui::Form {
public:
    frmPrdMst();

    KV_CONTROL(ui::Label, lblCat, "Category :");
    KV_CONTROL(ui::ComboBox, cmbPrdCat);
    KV_CONTROL(ui::ListView, lvwPrd);
    KV_CONTROL(ui::Label, lblName, "Name :");
    KV_CONTROL(ui::TextBox, txtName);
    KV_CONTROL(ui::CommandButton, cmdNew, "&New");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    int Part() const;
    void FillList();
    void LoadItem(const ui::ListItem& item);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();

    std::string remembered_;
    int shownPart_ = 0;
};
