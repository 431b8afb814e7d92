/*
 * Declares a small settings window whose check boxes are reached through an array of pointers, so
 * that loading and saving can loop over them.
 */
#pragma once
// "GDN Series Settings": which dispatch kinds share one run of numbers.
#include <array>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmGDNSr : public ui::Form {
public:
    frmGDNSr();

    KV_CONTROL(ui::CheckBox, chkSales, "GDN - Sales");
    KV_CONTROL(ui::CheckBox, chkRet, "GDN - Returnable");
    KV_CONTROL(ui::CheckBox, chkProcess, "GDN - For process");
    KV_CONTROL(ui::CheckBox, chkProcRet, "GDN - Process Return");
    KV_CONTROL(ui::CheckBox, chkCharge, "GRN - Chargable");
    KV_CONTROL(ui::CheckBox, chkRej, "GDN - Rejection");
    KV_CONTROL(ui::CheckBox, chkLnRej, "GDN - Line Rejection");
    KV_CONTROL(ui::CheckBox, chkOnLoan, "GDN - On Loan");
    KV_CONTROL(ui::CheckBox, chkResale, "GDN - Resale");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;

private:
    // Collects the state of all nine boxes and saves them in one call; a new box needs a place in
    // boxes_ and in the kind list alike.
    void SaveSeries();
    // In the order of stores::kSeriesBoxes.
    std::array<ui::CheckBox*, 9> boxes_;
};
