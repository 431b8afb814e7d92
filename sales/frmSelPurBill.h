#pragma once
// The purchase invoice line a trading bill takes its duty from. Ok hands the
// line chosen to the bill window; Cancel, or the close box, hands none.
#include "platform/ui/Ui.h"

class frmSales165;

class frmSelPurBill : public ui::Form {
public:
    frmSelPurBill();

    frmSales165* frmParent = nullptr;  // set by the opener before Show

    KV_CONTROL(ui::ListView, lvwDoc);
    KV_CONTROL(ui::ControlArray<ui::CommandButton>, cmdDoc, 2);  // 0 Ok, 1 Cancel

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Choose();
    void Hand(bool chosen);
    // The row chosen: its columns 3 and 8 to 12.
    long spId_ = 0, prdId_ = 0;
    double exPUnit_ = 0, exRate_ = 0, eCessRate_ = 0, heCessRate_ = 0;
    bool handed_ = false;
};
