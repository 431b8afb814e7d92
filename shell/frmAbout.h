#pragma once
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class frmAbout : public ui::Form {
public:
    frmAbout();
    ui::Label lblTitle{this, "lblTitle", "Kestravon 2.3.2"};
    ui::Label lblText{this, "lblText",
                      "Accounts, inventory, sales, purchases, production, excise and VAT for manufacturing and "
                      "trading firms."};
    ui::CommandButton cmdOk{this, "cmdOk", "&Ok"};
};
