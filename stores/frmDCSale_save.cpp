// The dispatch's save, edit, delete and lines from links.
#include "docs/DocNumbers.h"
#include "docs/RefusalBox.h"
#include "docs/SaveRunner.h"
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
    docs::Check refusal;
    try {
        refusal = stores::CheckDispatch(Files(), Scope(), Doc(), stores::SaleChecks(intDocId),
                                        blnHeaderRequired, switches_, AskQuestion);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Validating) ", e, "Informative message");
        return false;
    }
    if (refusal) {
        ShowRefusal(*this, *refusal);
        if (refusal->field == "fgExtra") fgExtra.SetCol(xValue);
        return false;
    }
    return CheckStockBeforeSave();
}

long frmDCSale::WriteDoc() {
    const stores::Dispatch typed = Doc();
    long key = 0;
    RunSave(*this, "", typed.head.key,
            [&] {
                // The automatic issue's stock question comes first, with nothing held.
                if (const auto refusal =
                        stores::CheckAutoIssueStock(Files(), Scope(), typed, switches_, AskQuestion)) {
                    if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
                    return;
                }
                const stores::Dispatch saved = stores::SaveDispatch(Files(), Scope(), typed, switches_);
                txtDocNo.SetText(std::to_string(saved.head.docNo));
                key = saved.head.key;
            },
            {.otherwise = [&](const std::exception& e) { ShowDispatchFailure(e, typed.head.key); }});
    return key;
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

void frmDCSale::ShowGrid(ProgressBar&) {
    const stores::DrawnLines drawn = stores::LinesFromPicked(
        Files(), Ctx().cnDatSet, Scope(), intDocId, dtpDate.Value(),
        static_cast<long>(kv::Val(TxtParty.Tag())), intRateSrc,
        stores::PickedLines(Get<frmPrdOrdSel>("frmPrdOrdSel")), {},
        [](const std::exception& e) { ShowLibraryInfoBox("(Displaying body) ", e, "Informative message"); });
    if (!drawn.lines.empty()) blnLinesFromLink = blnLinked = true;
    ShowLines(drawn.lines);
    const stores::DrawnRefs& refs = drawn.refs;
    stores::ShowRef(TxtOrderNo, &DTPOrderDate, refs.orderNo, refs.orderDate);
    stores::ShowRef(txtInvNo, &DtpInvDate, refs.invNo, refs.invDate);
    stores::ShowRef(txtLRNo, &DTPLRDate, refs.lrNo, refs.lrDate);
    stores::ShowRef(txtVehNo, nullptr, refs.vehNo);
    stores::ShowRef(TxtTnpt, nullptr, refs.transport);
}
