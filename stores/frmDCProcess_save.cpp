// The dispatch for processing's save, edit, delete and lines from links.
#include "docs/DocNumbers.h"
#include "docs/RefusalBox.h"
#include "docs/SaveRunner.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchEntry.h"
#include "stores/DispatchPicker.h"
#include "stores/DispatchSave.h"
#include "stores/frmDCProcess.h"

using namespace ui;

bool frmDCProcess::CheckDoc() {
    docs::Check refusal;
    try {
        refusal = stores::CheckDispatch(Files(), Scope(), Doc(), stores::ProcessChecks(intDocId, intRateReq),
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

long frmDCProcess::WriteDoc() {
    const stores::Dispatch typed = Doc();
    stores::Dispatch saved;
    if (!RunSave(*this, "", typed.head.key,
                 [&] { saved = stores::SaveDispatch(Files(), Scope(), typed, switches_); },
                 {.otherwise = [&](const std::exception& e) { ShowDispatchFailure(e, typed.head.key); }}))
        return 0;
    txtDocNo.SetText(std::to_string(saved.head.docNo));
    Ctx().dtWorkDate = saved.head.docDate;
    return saved.head.key;
}

void frmDCProcess::EditDoc() { EditDispatch(stores::kProcessBaseKind); }

void frmDCProcess::RemoveDoc() {
    if (RunDispatchDelete(Files(), Scope(), stores::kProcessBaseKind, lngTrnId, TxtDocPrefix, txtDocNo,
                          [&] { stores::DeleteProcessDispatch(Files(), Scope(), lngTrnId); }))
        Deleted();
}

void frmDCProcess::LoadFromLink() { LoadLinkedLines(intLocDocId, "DC for Processing  (Linked)", TxtOrderNo); }

void frmDCProcess::ShowGrid(ProgressBar&) {
    const stores::DrawnLines drawn = stores::LinesFromPicked(
        Files(), Ctx().cnDatSet, Scope(), intDocId, dtpDate.Value(),
        static_cast<long>(kv::Val(TxtParty.Tag())), 0, stores::PickedLines(Get<frmPrdOrdSel>("frmPrdOrdSel")),
        {},
        [](const std::exception& e) { ShowLibraryInfoBox("(Displaying body) ", e, "Informative message"); });
    if (!drawn.lines.empty()) blnLinesFromLink = blnLinked = true;
    ShowLines(drawn.lines);
    const stores::DrawnRefs& refs = drawn.refs;
    stores::ShowRef(TxtOrderNo, &DTPOrderDate, refs.orderNo, refs.orderDate);
    stores::ShowRef(txtLRNo, &DTPLRDate, refs.lrNo, refs.lrDate);
    stores::ShowRef(txtVehNo, nullptr, refs.vehNo);
    stores::ShowRef(TxtTnpt, nullptr, refs.transport);
}
