/*
 * Sets up the shared voucher window for journal vouchers.
 */
#include "vouchers/frmJVWP.h"

frmJVWP::frmJVWP()
    : VoucherWindow("frmJVWP", {.docId = vouchers::kJournalVoucher, .caption = "Journal Voucher (WP)"}) {}
