#pragma once
// The adjustment grid with its labels, "Accept Total Amount On Account" and
// "Auto Adjust": one group of controls that a window embeds (the bill-wise
// adjustment window, the payment advice). It shows a listing, lets the user
// allocate and gives the allocation back; it never writes.
#include <string>

#include "billwise/BillWise.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Ui.h"

namespace billwise {

class BilAdjGrid {
public:
    // prefix goes before every control's name, for a host that has a grid of its own.
    explicit BilAdjGrid(ui::Form* host, std::string prefix = {});

    enum {
        colSrNo,
        colDate,
        colDocNo,
        colType,
        colAmount,
        colDrCr,
        colAdjusted,
        colAga1,
        colAga2,
        colLoaded,
        colCount
    };

private:
    ui::Form* host_;
    std::string prefix_;

public:
    ui::FlexGrid Fg{host_, prefix_ + "Fg"};
    ui::TextBox txtGrid{host_, prefix_ + "txtGrid"};
    ui::Label lblAccountCap{host_, prefix_ + "lblAccountCap", "Account"};
    ui::Label lblAccount{host_, prefix_ + "lblAccount"};
    ui::Frame fraAmt{host_, prefix_ + "fraAmt", "Current Document Amount"};
    ui::Label lblTotalCap{host_, prefix_ + "lblTotalCap", "Total Document Amount :"};
    ui::Label lblTotal{host_, prefix_ + "lblTotal"};
    ui::Label lblAdjByCap{host_, prefix_ + "lblAdjByCap", "Adjusted By Other Document :"};
    ui::Label lblAdjBy{host_, prefix_ + "lblAdjBy"};
    ui::Label lblAdjustCap{host_, prefix_ + "lblAdjustCap", "Adjusted Against Other Document :"};
    ui::Label lblAdjust{host_, prefix_ + "lblAdjust"};
    ui::Label lblUnAdjustCap{host_, prefix_ + "lblUnAdjustCap", "Avialable for Adjustment :"};
    ui::Label lblUnAdjust{host_, prefix_ + "lblUnAdjust"};
    ui::CheckBox ChZero{host_, prefix_ + "ChZero", "Accept &Total Amount On Account"};
    ui::CommandButton CmdAdjust{host_, prefix_ + "CmdAdjust", "&Auto Adjust"};

    // The group's place in its window's layout.
    ui::layout::Node Layout();

    void Show(const Listing& l);
    // The listing with the allocation as the grid holds it now.
    Listing Current() const;
    // Refuses with its box and puts the grid on the row at fault; true when the allocation may be saved.
    bool Check();

private:
    void ShowAdjTotals();
    void ChZero_Click();
    void CmdAdjust_Click();
    void Adjusted_Validate(int row, std::string& text, bool& Cancel);
    void Adjusted_Write(int row, const std::string& text);
    void Paint(long color);

    Listing listing_;
};

}  // namespace billwise
