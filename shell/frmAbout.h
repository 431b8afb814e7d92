/*
 * Declares the About window, whose labels carry their fixed texts here, while the constructor sets
 * out the layout and button.
 */
#pragma once
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmAbout : public ui::Form {
public:
    frmAbout();
    KV_CONTROL(ui::Label, lblTitle, "Kestravon 2.3.2");
    KV_CONTROL(ui::Label, lblText,
               "Accounts, inventory, sales, purchases, production, excise and VAT for manufacturing and "
               "trading firms.");
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
};
