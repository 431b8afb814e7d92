/*
 * Hands the three trading window classes to the form registry, one call each.
 */
#include "trading/TradingForms.h"

#include "platform/ui/Form.h"
#include "trading/FrmPurchase.h"
#include "trading/FrmSales.h"
#include "trading/frmPrdNoQty.h"

void RegisterTradingForms() {
    ui::Register<FrmPurchase>();
    ui::Register<FrmSales>();
    ui::Register<frmPrdNoQty>();
}
