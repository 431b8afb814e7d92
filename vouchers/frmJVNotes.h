#pragma once
// "Debit Note (WP)" and "Credit Note (WP)": the voucher window core with a
// fixed header effect and no tie to another document.
#include "vouchers/VoucherWindow.h"

class frmJVDbtWP : public VoucherWindow {
public:
    frmJVDbtWP();
};

class frmJVCdtWP : public VoucherWindow {
public:
    frmJVCdtWP();
};
