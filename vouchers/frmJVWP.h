#pragma once
// "Journal Voucher (WP)": the voucher window core for journal vouchers.
#include "document/voucher/VoucherWindow.h"

class frmJVWP : public VoucherWindow {
public:
    frmJVWP();
};
