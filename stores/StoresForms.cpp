/*
 * Registers the stores' window classes with the ui layer, so that a menu or another window can
 * open one by its form name without knowing its class. Each call takes the class itself as the
 * template argument, so its header has to be included above. A new stores window needs its own
 * call here before it can be shown by name.
 */
#include "stores/StoresForms.h"

#include "platform/ui/Form.h"
#include "stores/FrmGRNProcess.h"
#include "stores/FrmUpdateRateGRN.h"
#include "stores/GrnVariantWindow.h"
#include "stores/ReturnDispatchWindow.h"
#include "stores/frmDCProcess.h"
#include "stores/frmDCSale.h"
#include "stores/frmGDNSr.h"
#include "stores/frmGRNNonRet.h"
#include "stores/frmGRNReturn.h"

void RegisterStoresForms() {
    ui::Register<frmGRNNonRet>();
    ui::Register<FrmGRNProcess>();
    ui::Register<frmGRNReturn>();
    ui::Register<frmGDNSr>();
    ui::Register<frmDCSale>();
    ui::Register<frmDCProcess>();
    ui::Register<frmGDNPrRet>();
    ui::Register<frmGDNRej>();
    // No menu reaches these; an opener shows them by name.
    ui::Register<frmGDNReturn>();
    ui::Register<frmDCReSale>();
    ui::Register<frmGDNCharge>();
    ui::Register<frmGDNLineRej>();
    ui::Register<frmGDNOnLoan>();
    ui::Register<frmGRNNonMst>();
    ui::Register<frmGRNOnLoan>();
    ui::Register<frmGRNReSale>();
    ui::Register<frmGRNSalRet>();
    ui::Register<frmGRNVendor>();
    // Opened by name from the data management window.
    ui::Register<FrmUpdateRateGRN>();
}
