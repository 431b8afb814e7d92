#pragma once
// The small picker in which the user chooses the sub-group of a product added
// from a document line.
#include <cstdint>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmQASelPrdGrp : public ui::Form {
public:
    frmQASelPrdGrp();

    KV_CONTROL(ui::Label, lblGroup, "Select product sub group for newly added product.");
    KV_CONTROL(ui::ComboBox, CboGroup);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");

    // The sub-group chosen with "&Ok"; 0 when the window was closed by its
    // close box or had nothing to offer. The window is unloaded afterwards,
    // and its next showing selects this choice again.
    static std::int64_t Pick();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
};
