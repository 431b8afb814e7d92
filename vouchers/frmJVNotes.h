#pragma once
// "Debit Note (WP)" and "Credit Note (WP)": the voucher window core with a
// fixed header effect and no tie to another document.
#include "document/voucher/Notes.h"
#include "document/voucher/VoucherWindow.h"

// The two notes mirror each other: the side the header account takes stands
// level with it, the lines' side just above the grid.
class frmJVNote : public VoucherWindow {
public:
    KV_CONTROL(ui::Label, lblDr, "Debit");
    KV_CONTROL(ui::Label, lblCr, "Credit");

protected:
    frmJVNote(std::string formName, const vouchers::NoteKind& kind, std::string caption);
};

class frmJVDbtWP : public frmJVNote {
public:
    frmJVDbtWP();
};

class frmJVCdtWP : public frmJVNote {
public:
    frmJVCdtWP();
};
