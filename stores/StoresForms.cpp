#include "stores/StoresForms.h"

#include "platform/ui/Form.h"
#include "stores/frmGRNNonRet.h"

void RegisterStoresForms() { ui::Register<frmGRNNonRet>(); }
