// Search, Edit, Delete and Print of the sales order.
#include "docs/DocContext.h"
#include "docs/RefusalBox.h"
#include "orders/OrderDelete.h"
#include "orders/frmSO.h"
#include "platform/base/Text.h"
#include "rules/LockClash.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

void frmSO::SearchOrder() {
    try {
        // The search window answers through the shared context. lngSelId is set to 0 before it
        // opens, so an earlier choice cannot pass for a new one when the window is closed without
        // choosing.
        PutBackNumber();
        SetNewOrder(false);
        Ctx().intCurDocId = orders::kSalesOrder;
        Ctx().lngSelId = 0;
        GetForm("frmSearchSO").Show(vbModal);
        // Cancel reads the order in hand again.
        if (Ctx().lngSelId > 0) lngTrnId = Ctx().lngSelId;
        // Reached with no order in hand and none chosen, or when the order cannot be shown. The
        // number is blanked and the state stays as it was, so Viewing is entered only with an
        // order on screen.
        if (lngTrnId <= 0 || !ShowOrder(lngTrnId)) {
            TxtDocNo.SetText("");
            TxtDocPrefix.SetFocus();
            return;
        }
        Walk().Close();
        SetState(State::Viewing);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdSearch Click) ", e);
    }
}

void frmSO::EditOrder() {
    try {
        const docs::DocFiles files = docs::CurrentDocFiles();
        const docs::DocScope scope = docs::CurrentDocScope();
        // The rules come before the password, so the user is not asked for one when the order
        // cannot be edited anyway. Nothing on the form has changed up to SetState, and both early
        // returns leave the order as shown.
        if (const docs::Check refused =
                orders::CheckEditOrder(files, scope, orders::kSalesOrder, lngTrnId, LinkStatus())) {
            ShowRefusal(*this, *refused);
            return;
        }
        if (!AskEditDelPassword(scope.userId)) return;
        Walk().Close();
        SetState(State::Editing);
        HideEditors();
        SetNewOrder(false);
        DTPOrder.SetFocus();
        // Later documents or a schedule stand on its date, party and quantities.
        if (orders::OrderDateLocked(files.cnTrn, lngTrnId))
            SetEnabled({&DTPOrder, &TxtParty, &CboParty, &ChOpen}, false);
        PutBackNumber();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdEdit Click) ", e);
    }
}

void frmSO::DeleteOrder() {
    try {
        const docs::DocFiles files = docs::CurrentDocFiles();
        const docs::DocScope scope = docs::CurrentDocScope();
        // Here the password comes first, then the rules, then the question.
        if (!AskEditDelPassword(scope.userId)) return;
        PutBackNumber();
        if (const docs::Check refused =
                orders::CheckDeleteOrder(files, scope, orders::kSalesOrder, lngTrnId)) {
            ShowRefusal(*this, *refused);
            return;
        }
        if (MsgBox("Are you sure to delete the Sales Order?", vbYesNo + vbQuestion, "") != vbYes) return;
        // Refused has its own handler so that a rule turning the delete down shows the refusal
        // box, while other failures are first tried as a lock clash and then shown as a library
        // error.
        try {
            orders::DeleteOrder(files, scope, orders::kSalesOrder, lngTrnId);
        } catch (const docs::Refused& r) {
            ShowRefusal(*this, r.refusal());
        } catch (const std::exception& e) {
            // The transaction has rolled back before the box.
            if (!ShowLockClash(e)) ShowLibraryInfoBox("(DelData) ", e);
        }
        ResetAfterDelete();
        TxtDocPrefix.SetFocus();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdDelete Click) ", e);
    }
}

void frmSO::PrintOrder() {
    try {
        PutBackNumber();
        // The report gets its input through the context: the kind of document, the order's key and
        // the amount in words. The words are made from the caption of LblNetAmt1, so they follow
        // the net amount on screen as CalNet last wrote it. Without a registered RptSO nothing is
        // shown.
        Ctx().intCurDocId = orders::kSalesOrder;
        Ctx().lngCurSpId = static_cast<std::int32_t>(lngTrnId);
        Ctx().strAmtWords = AmtInWords(kv::Val(LblNetAmt1.Caption()), 0);
        if (IsFormRegistered("RptSO")) GetForm("RptSO").Show(vbModal);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmdPrint Click) ", e);
    }
}
