#include "vouchers/VouchersForms.h"

#include <memory>

#include "vouchers/FrmPayAdvVchr.h"
#include "vouchers/RptHundiInv.h"
#include "vouchers/RptVoucherWP.h"
#include "vouchers/frmCashDep.h"
#include "vouchers/frmCashWi.h"
#include "vouchers/frmHundi.h"
#include "vouchers/frmJVNotes.h"
#include "vouchers/frmJVWP.h"
#include "vouchers/frmPayVchrWP.h"
#include "vouchers/frmRecVchrWP.h"
#include "vouchers/frmSearchHundiInv.h"
#include "vouchers/frmSearchVchr.h"
#include "vouchers/frmSelectInv.h"

namespace {

template <class T>
void Register(const char* name) {
    ui::RegisterForm(name, [] { return std::make_shared<T>(); });
}

}  // namespace

void RegisterVouchersForms() {
    Register<frmHundi>("frmHundi");
    Register<FrmPayAdvVchr>("FrmPayAdvVchr");
    Register<frmSelectInv>("frmSelectInv");
    Register<frmSearchHundiInv>("frmSearchHundiInv");
    Register<RptHundiInv>("RptHundiInv");
    Register<frmJVWP>("frmJVWP");
    Register<frmJVDbtWP>("frmJVDbtWP");
    Register<frmJVCdtWP>("frmJVCdtWP");
    Register<frmCashWi>("frmCashWi");
    Register<frmSearchVchrWP>("frmSearchVchrWP");
    Register<frmSearchVchr>("frmSearchVchr");
    Register<RptVoucherWP>("RptVoucherWP");
    Register<frmCashDep>("frmCashDep");
    Register<frmRecVchrWP>("frmRecVchrWP");
    Register<frmPayVchrWP>("frmPayVchrWP");
}
