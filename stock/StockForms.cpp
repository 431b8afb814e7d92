/*
 * Hands the stock window classes to the ui layer in one call, each named only by its type, so the
 * header that declares a class has to be among these includes.
 */
#include "stock/StockForms.h"

#include "platform/ui/Form.h"
#include "stock/BankStatementWindow.h"
#include "stock/DailyStockWindow.h"
#include "stock/FrmOpStkWIP.h"
#include "stock/MaterialReconWindow.h"
#include "stock/ProcOutWindows.h"
#include "stock/RptStock.h"
#include "stock/StockAdjustWindow.h"
#include "stock/StockLedgerTreeWindows.h"
#include "stock/StockLedgerWindows.h"
#include "stock/StockMovementWindows.h"
#include "stock/StockPositionWindows.h"
#include "stock/StockSelectionWindow.h"
#include "stock/StockValuationWindow.h"

// The shared base StockAdjustWindow is left out: its constructor is protected and ProductByName is
// pure, so only its two kinds, FrmExcsStk and FrmShortStk, can be created. A new window needs its
// own line here to be registered by this call.
void RegisterStockForms() {
    ui::Register<rptStkMntTree>();
    ui::Register<FrmTransOpt>();
    ui::Register<LVWStkMnt>();
    ui::Register<LVWStkMntSmpl>();
    ui::Register<FrmExcsStk>();
    ui::Register<FrmShortStk>();
    ui::Register<frmSearchStk>();
    ui::Register<FrmOpStkWIP>();
    ui::Register<RptStock>();
    ui::Register<RptStockLedger>();
    ui::Register<RptStkLdgParty>();
    ui::Register<rptStkMntDtPrd>();
    ui::Register<RptStkPosTree>();
    ui::Register<LVWStkPos>();
    ui::Register<rptBnkStkSt>();
    ui::Register<rptStkMntTreeSel>();
    ui::Register<RptStkLdgrTree>();
    ui::Register<RptStkLdgrTreePrd>();
    ui::Register<RptStkLdgTreeSel>();
    ui::Register<LVWStkLdg>();
    ui::Register<LvwStkMntNew>();
    ui::Register<LvwStkMntNewDet>();
    ui::Register<RptStkVal>();
    ui::Register<rptMR>();
    ui::Register<RptFstMovItm>();
    ui::Register<RptSlwMovItm>();
    ui::Register<RptNonMovItm>();
    ui::Register<RptDailyStock>();
}
