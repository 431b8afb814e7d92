#include "stores/StoresForms.h"

#include "platform/ui/Form.h"
#include "stores/FrmUpdateRateGRN.h"
#include "stores/frmGRNNonRet.h"

void RegisterStoresForms() {
    ui::Register<frmGRNNonRet>();
    // Opened by name from the data management window.
    ui::Register<FrmUpdateRateGRN>();
}
