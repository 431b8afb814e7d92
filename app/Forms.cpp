#include "app/Forms.h"

#include "admin/merge/MergeWindows.h"
#include "billwise/BillwiseForms.h"
#include "books/BooksForms.h"
#include "excise/ExciseForms.h"
#include "links/LinksForms.h"
#include "masters/MastersForms.h"
#include "orders/OrdersForms.h"
#include "printing/PrintingForms.h"
#include "printing/registers/RegistersForms.h"
#include "production/ProductionForms.h"
#include "purchase/PurchaseForms.h"
#include "rules/RulesForms.h"
#include "sales/SalesForms.h"
#include "shell/ShellForms.h"
#include "stock/StockForms.h"
#include "stores/StoresForms.h"
#include "tax/TaxForms.h"
#include "trading/TradingForms.h"
#include "vouchers/VouchersForms.h"

namespace app {

void RegisterForms() {
    RegisterShellForms();
    RegisterMergeForms();
    RegisterRulesForms();
    RegisterMastersForms();
    RegisterBillwiseForms();
    RegisterLinksForms();
    RegisterStockForms();
    RegisterSalesForms();
    RegisterPurchaseForms();
    RegisterVouchersForms();
    RegisterStoresForms();
    RegisterProductionForms();
    RegisterOrdersForms();
    RegisterBooksForms();
    RegisterTradingForms();
    RegisterPrintingForms();
    RegisterExciseForms();
    RegisterTaxForms();
    RegisterRegistersForms();
}

}  // namespace app
