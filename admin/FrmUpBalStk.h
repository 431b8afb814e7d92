#pragma once
// "Update Next Year Balances": carries the open year's closing balances,
// stock and pending links again into the next year, which must exist.
#include <filesystem>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class FrmUpBalStk : public ui::Form {
public:
    FrmUpBalStk();

    KV_CONTROL(ui::CheckBox, chActBal, "Update Account Balances");
    KV_CONTROL(ui::CheckBox, chPrdStk, "Update Product Stock");
    KV_CONTROL(ui::CheckBox, ChkLink, "Update Link");
    KV_CONTROL(ui::Frame, fraRate, "Get Rate From");
    ui::ControlArray<ui::OptionButton> OptVal{this, "OptVal", 7};
    KV_CONTROL(ui::CommandButton, cmdUpdate, "&Update");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    KV_CONTROL(ui::Label, lblMessage);
    KV_CONTROL(ui::ProgressBar, PrgBar);
    KV_CONTROL(ui::ProgressBar, pgd);

    std::filesystem::path strNewDbPath;
    std::int16_t intNewOldId = 0;

protected:
    void Form_Load() override;

private:
    void cmdUpdate_Click();
    bool ChkNextYear();
};

// The boxes the next-year lookup shows when it fails; true when found.
namespace admin {
struct NextYearFound;
bool ShowNextYearFault(const NextYearFound& found);
}  // namespace admin
