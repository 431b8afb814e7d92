/*
 * Makes the sales windows known to the form registry, one ui::Register call per window class, so
 * that other code can open them by name.
 */
#include "sales/SalesForms.h"

#include <memory>

#include "platform/ui/Form.h"
#include "sales/RptPrnBill.h"
#include "sales/RptQuotBill.h"
#include "sales/frmActSetKest.h"
#include "sales/frmBankInfo.h"
#include "sales/frmPrdDet.h"
#include "sales/frmPrdDetExtra.h"
#include "sales/frmQuatation.h"
#include "sales/frmSales165.h"
#include "sales/frmSelPurBill.h"

void RegisterSalesForms() {
    ui::Register<frmSales165>();
    ui::Register<frmSelPurBill>();
    ui::Register<frmPrdDet>();
    ui::Register<frmPrdDetExtra>();
    ui::Register<frmBankInfo>();
    ui::Register<RptPrnBill>();
    ui::Register<frmQuatation>();
    ui::Register<RptQuotBill>();
    // Adds the posting definition window and FrmSplitAmtUtil, which its Repost button opens.
    RegisterPostingForms();
}
