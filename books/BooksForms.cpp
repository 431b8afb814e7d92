/*
 * Puts the window classes of the account books into the form registry, one ui::Register call for
 * each class. The option windows of the cash and bank books then reach their list windows by a
 * name given as a string to GetForm, without naming the class.
 */
#include "books/BooksForms.h"

#include "books/BalanceWindows.h"
#include "books/CashBankWindows.h"
#include "books/FinalAccountWindows.h"
#include "books/FrmProfitShrDist.h"
#include "books/FrmTallyActAmt.h"
#include "books/LedgerWindows.h"
#include "books/VoucherRegisterWindows.h"
#include "books/frmActTally.h"
#include "platform/ui/Form.h"

void RegisterBooksForms() {
    ui::Register<rptLedger>();
    ui::Register<frmLedger>();
    ui::Register<rptLedgerCash>();
    ui::Register<frmLedgerCash>();
    // The bank book has no list window beside this one: its screen output shows frmLedger, with
    // intCurDocId set to 2.
    ui::Register<rptLedgerBank>();
    ui::Register<FrmTallyActAmt>();
    ui::Register<rptTotBal>();
    ui::Register<frmTotBal>();
    ui::Register<RptSchedule>();
    ui::Register<FrmSchedule>();
    ui::Register<frmActTally>();
    ui::Register<RptPNL>();
    ui::Register<RptBS>();
    ui::Register<FrmPNL>();
    ui::Register<FrmBS>();
    ui::Register<FrmProfitShrDist>();
    ui::Register<frmJVRegRpt>();
    ui::Register<frmDebitNoteRegRpt>();
    ui::Register<frmCreditNoteRegRpt>();
    ui::Register<frmRcptRegRpt>();
    ui::Register<frmPayRegRpt>();
    ui::Register<frmCshDepRegRpt>();
    ui::Register<frmDayBookRpt>();
    ui::Register<rptDayBook>();
}
