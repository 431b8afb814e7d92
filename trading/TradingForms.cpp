#include "trading/TradingForms.h"

#include "platform/ui/Form.h"
#include "trading/FrmPurchase.h"

void RegisterTradingForms() { ui::Register<FrmPurchase>(); }
