#pragma once
// The hundi search: every stored hundi with its first and last bill. The key
// of the one chosen goes to lngHundiId1; 0 when none is chosen.
#include <cstdint>

#include "platform/ui/Ui.h"

class frmSearchHundiInv : public ui::Form {
public:
    frmSearchHundiInv();

    std::int32_t lngHundiId1 = 0;

    KV_CONTROL(ui::ListView, lvwHundiInv);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};
