/*
 * Joins the area folders into one program at start. RegisterForms is the entry, handed as a
 * callback to the shell's start; it lets each area register its own windows and calls the other
 * two functions near its end. Those pass functions of one area to another, as pointers or lambdas,
 * for prints and bill recalculation. No error is caught here, so an exception from one step leaves
 * the later ones undone.
 */
#include "app/Forms.h"

#include "admin/AdminForms.h"
#include "admin/merge/MergeWindows.h"
#include "billwise/BillwiseForms.h"
#include "books/BooksForms.h"
#include "document/core/Recalculation.h"
#include "document/voucher/VoucherPrints.h"
#include "excise/ExciseForms.h"
#include "links/LinksForms.h"
#include "masters/MastersForms.h"
#include "orders/OrdersForms.h"
#include "printing/PrintingForms.h"
#include "printing/labels/Envelopes.h"
#include "printing/labels/LabelsForms.h"
#include "printing/registers/RegistersForms.h"
#include "printing/textjobs/SmallBillPrint.h"
#include "printing/textjobs/VoucherPrint.h"
#include "production/ProductionForms.h"
#include "purchase/PurRecalc.h"
#include "purchase/PurchaseForms.h"
#include "rules/RulesForms.h"
#include "rules/TaxType.h"
#include "sales/BillEnvelope.h"
#include "sales/BillRecalc.h"
#include "sales/QuotPrint.h"
#include "sales/SalesForms.h"
#include "shell/ShellForms.h"
#include "shell/UnitBoxes.h"
#include "stock/StockForms.h"
#include "stores/StoresForms.h"
#include "tax/TaxForms.h"
#include "trading/PurVoucher.h"
#include "trading/SalInvoice.h"
#include "trading/TradingForms.h"
#include "trading/TrdRecalc.h"
#include "vouchers/VouchersForms.h"

namespace app {

void RegisterForms() {
    // Reports call taxtype() on connections opened from here on.
    AddTaxTypeFunction();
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
    RegisterLabelsForms();
    // Hands the labels area's envelope print to sales as a plain function pointer, so its
    // signature must stay the one sales expects.
    sales::BindPrintEnvelope(labels::PrintEnvelope);
    RegisterAdminForms();
    RegisterTextPrints();
    BindBillRecalcs();
}

void RegisterTextPrints() {
    // The text is the name a window asks for, so changing it here means changing it at the callers
    // too. The lambda fits the print to the registered signature: the third number is dropped and
    // ShowNotice is added for messages.
    vouchers::RegisterVoucherTextPrint("PrintVch8X6",
                                       [](int kind, long key, int) { PrintVch8X6(kind, key, ShowNotice); });
    vouchers::RegisterVoucherTextPrint("PrintVch5X6",
                                       [](int kind, long key, int) { PrintVch5X6(kind, key, ShowNotice); });
    sales::RegisterQuotTextPrint("PrintBill8X6",
                                 [](int kind, long key) { PrintBill8X6(kind, key, ShowNotice); });
    sales::RegisterQuotTextPrint("PrintBill6X6",
                                 [](int kind, long key) { PrintBill6X6(kind, key, ShowNotice); });
}

void BindBillRecalcs() {
    // The two trading kinds bring their own functions, paired with their kind constants, beside
    // the general sales and purchase ones. Designated initializers must follow the order in which
    // the struct declares its members.
    document::BindBillRecalcs({.salesSide = sales::BillRecalcOf,
                               .purchaseSide = purchase::PurRecalcOf,
                               .ownKinds = {{trading::kTrdSales, trading::TrdSalesRecalcOf},
                                            {trading::kTrdPurchase, trading::TrdPurchaseRecalcOf}}});
}

}  // namespace app
