#pragma once
// "Search for Auto Issue Entry": picks one automatic-issue definition of the
// open company. The choice comes back in lngSelId: the definition's key, or 0
// on Cancel and when the window is closed. No menu opens it.
#include <cstdint>

#include "platform/ui/Ui.h"
#include "rules/DocPicker.h"

class frmSearchAutoIsue : public DocPicker {
public:
    frmSearchAutoIsue();

    KV_CONTROL(ui::ListView, lvwDoc);
    KV_CONTROL(ui::ControlArray<ui::CommandButton>, cmdDoc, 2);  // 0 Ok, 1 Cancel

    // The key Ok would hand now.
    std::int32_t Chosen() const { return chosen_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    bool filled_ = false;
};
