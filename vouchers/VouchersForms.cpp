/*
 * Puts the entry, search, selection and print windows of the vouchers into the ui registry, one
 * template call per form class. A voucher setup names its search and print windows only as text,
 * such as frmSearchVchrWP and RptVoucherWP, so those classes are registered here beside the entry
 * windows.
 */
#include "vouchers/VouchersForms.h"

#include "document/voucher/RptVoucherWP.h"
#include "document/voucher/frmSearchVchr.h"
#include "platform/ui/Form.h"
#include "vouchers/FrmPayAdvVchr.h"
#include "vouchers/RptHundiInv.h"
#include "vouchers/frmCashDep.h"
#include "vouchers/frmCashWi.h"
#include "vouchers/frmHundi.h"
#include "vouchers/frmJVNotes.h"
#include "vouchers/frmJVWP.h"
#include "vouchers/frmPayVchrWP.h"
#include "vouchers/frmRecVchrWP.h"
#include "vouchers/frmSearchHundiInv.h"
#include "vouchers/frmSelectInv.h"

void RegisterVouchersForms() {
    ui::Register<frmHundi>();
    ui::Register<FrmPayAdvVchr>();
    ui::Register<frmSelectInv>();
    ui::Register<frmSearchHundiInv>();
    ui::Register<RptHundiInv>();
    ui::Register<frmJVWP>();
    ui::Register<frmJVDbtWP>();
    ui::Register<frmJVCdtWP>();
    ui::Register<frmCashWi>();
    ui::Register<frmSearchVchrWP>();
    ui::Register<frmSearchVchr>();
    ui::Register<RptVoucherWP>();
    ui::Register<frmCashDep>();
    ui::Register<frmRecVchrWP>();
    ui::Register<frmPayVchrWP>();
}
