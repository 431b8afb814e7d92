// The dispatch's save, edit, delete and lines from links.
#include "document/core/DocNumbers.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "platform/base/Text.h"
#include "rules/LockClash.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchEntry.h"
#include "stores/DispatchPicker.h"
#include "stores/DispatchSave.h"
#include "stores/frmDCSale.h"

using namespace ui;

bool frmDCSale::CheckDoc() {
    // The order matters: && stops at the first false, so the stock is looked at only once the
    // document's own checks pass, and a stock stop then leaves its row as the current one.
    return PassesDispatchChecks(Doc(), stores::SaleChecks(intDocId)) && CheckStockBeforeSave();
}

// The window is read once into typed, so the stock question, the save and the failure box all work
// on the same figures. The returned key stays 0 when the stock question ends in a refusal or the
// save throws.
long frmDCSale::WriteDoc() {
    const stores::Dispatch typed = Doc();
    long key = 0;
    RunSave(*this, "", typed.head.key,
            [&] {
                // The automatic issue's stock question comes first, with nothing held.
                if (const auto refusal =
                        stores::CheckAutoIssueStock(Files(), Scope(), typed, switches_, AskQuestion)) {
                    // A refusal without text ends the save just the same, only with no box shown.
                    if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
                    return;
                }
                const stores::Dispatch saved = stores::SaveDispatch(Files(), Scope(), typed, switches_);
                // The number shown comes from the record SaveDispatch returns, not from the typed
                // one.
                txtDocNo.SetText(std::to_string(saved.head.docNo));
                key = saved.head.key;
            },
            {.otherwise = [&](const std::exception& e) { ShowDispatchFailure(e, typed.head.key); }});
    return key;
}

void frmDCSale::EditDoc() { EditDispatch(intDocId); }

void frmDCSale::RemoveDoc() {
    // Deleted() follows only when the delete run returns true.
    if (RunDispatchDelete(*this, Files(), Scope(), intDocId, lngTrnId, TxtDocPrefix, txtDocNo,
                          [&] { stores::DeleteDispatch(Files(), Scope(), lngTrnId); }))
        Deleted();
}

Control& frmDCSale::PartyBox() {
    if (IsIssue()) return txtDept;
    return TxtParty;
}

void frmDCSale::LoadFromLink() { LoadLinkedLines(intLocDocId, strCaption + "  (Linked)", TxtOrderNo); }
