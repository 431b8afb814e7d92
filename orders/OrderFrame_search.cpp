// Search, Edit, Delete and Print of an order, by its kind.
#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "orders/OrderDelete.h"
#include "orders/OrderFrame.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

// Lets the user choose an order and shows it for viewing. The dialog returns its choice through
// lngSelId in the context.
void OrderFrame::SearchOrder() {
    try {
        PutBackNumber();
        SetNewOrder(false);
        Ctx().intCurDocId = setup_.docId;
        // Cleared first, so that a choice left from an earlier search is not taken for this one.
        Ctx().lngSelId = 0;
        GetForm("frmSearchSO").Show(vbModal);
        // Cancel reads the order in hand again.
        if (Ctx().lngSelId > 0) lngTrnId = Ctx().lngSelId;
        // With no order in hand the read is not attempted. Failing either way, the state is not
        // switched to viewing.
        if (lngTrnId <= 0 || !ShowDocOf(lngTrnId)) {
            if (setup_.clearUnreadOnSearch) {
                TxtDocNo.SetText("");
                TxtDocPrefix.SetFocus();
            }
            return;
        }
        Walk().Close();
        SetState(State::Viewing);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdSearch Click) ", e);
    }
}

// Nothing changes until the check has passed and the user has agreed, so a refusal leaves the
// order as it was shown.
void OrderFrame::EditOrder() {
    try {
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        if (const document::Check refused =
                orders::CheckEditOrder(files, scope, setup_.docId, lngTrnId, LinkStatus())) {
            ShowRefusal(*this, *refused);
            return;
        }
        if (!AskStartEdit()) return;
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

// The password, the check and the question come in that order, and each can stop the delete before
// the database is touched.
void OrderFrame::DeleteOrder() {
    try {
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        if (!AskEditDelPassword(scope.userId)) return;
        PutBackNumber();
        // Checked before the question, so the user is not asked to confirm a delete that would be
        // refused.
        if (const document::Check refused = orders::CheckDeleteOrder(files, scope, setup_.docId, lngTrnId)) {
            ShowRefusal(*this, *refused);
            return;
        }
        if (MsgBox(setup_.deleteQuestion, vbYesNo + vbQuestion, "") != vbYes) return;
        RunSave(*this, "(DelData) ", std::nullopt,
                [&] { orders::DeleteOrder(files, scope, setup_.docId, lngTrnId); },
                {.box = LibraryBox("Information message")});
        // Cleared whether or not the delete went through.
        ResetAfterDelete();
        if (setup_.prefixAfterDelete) TxtDocPrefix.SetFocus();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdDelete Click) ", e);
    }
}

// Prints the order in hand without saving. The report takes no arguments here: document kind,
// order key and amount in words are left in the context, so all three must be set before Show.
// When RptSO is not registered nothing opens.
void OrderFrame::PrintOrder() {
    try {
        PutBackNumber();
        Ctx().intCurDocId = setup_.docId;
        Ctx().lngCurSpId = static_cast<std::int32_t>(lngTrnId);
        Ctx().strAmtWords = AmtInWords(kv::Val(LblNetAmt1.Caption()), 0);
        if (IsFormRegistered("RptSO")) GetForm("RptSO").Show(vbModal);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(setup_.printCode, e);
    }
}
