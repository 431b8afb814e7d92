#include "stores/StoresForms.h"

#include "platform/ui/Form.h"
#include "stores/frmDCSale.h"
#include "stores/frmGDNSr.h"
#include "stores/frmGRNNonRet.h"

void RegisterStoresForms() {
    ui::Register<frmGRNNonRet>();
    ui::Register<frmGDNSr>();
    ui::Register<frmDCSale>();
}
