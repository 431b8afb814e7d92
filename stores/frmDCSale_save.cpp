// The dispatch's save, edit, delete and lines from links.
#include "docs/DocNumbers.h"
#include "docs/RefusalBox.h"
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
    return PassesDispatchChecks(Doc(), stores::SaleChecks(intDocId)) && CheckStockBeforeSave();
}

long frmDCSale::WriteDoc() {
    const stores::Dispatch typed = Doc();
    try {
        // The automatic issue's stock question comes first, with nothing held.
        if (const auto refusal =
                stores::CheckAutoIssueStock(Files(), Scope(), typed, switches_, AskQuestion)) {
            if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
            return 0;
        }
        const stores::Dispatch saved = stores::SaveDispatch(Files(), Scope(), typed, switches_);
        txtDocNo.SetText(std::to_string(saved.head.docNo));
        return saved.head.key;
    } catch (const docs::DocumentGone& e) {
        MsgBox(e.what(), vbExclamation);
    } catch (const docs::Refused& r) {
        ShowRefusal(*this, r.refusal());
    } catch (const links::LinkSourceGone&) {
        links::ShowLinkSaveError();
    } catch (const std::exception& e) {
        ShowDispatchFailure(e, typed.head.key);
    }
    return 0;
}

void frmDCSale::EditDoc() { EditDispatch(intDocId); }

void frmDCSale::RemoveDoc() {
    if (RunDispatchDelete(Files(), Scope(), intDocId, lngTrnId, TxtDocPrefix, txtDocNo,
                          [&] { stores::DeleteDispatch(Files(), Scope(), lngTrnId); }))
        Deleted();
}

Control& frmDCSale::PartyBox() {
    if (IsIssue()) return txtDept;
    return TxtParty;
}

void frmDCSale::LoadFromLink() { LoadLinkedLines(intLocDocId, strCaption + "  (Linked)", TxtOrderNo); }
