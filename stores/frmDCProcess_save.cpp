// The dispatch for processing's save, edit, delete and lines from links.
#include "document/DocNumbers.h"
#include "document/RefusalBox.h"
#include "document/SaveRunner.h"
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
    return PassesDispatchChecks(Doc(), stores::ProcessChecks(intDocId, intRateReq)) && CheckStockBeforeSave();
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
    if (RunDispatchDelete(*this, Files(), Scope(), stores::kProcessBaseKind, lngTrnId, TxtDocPrefix, txtDocNo,
                          [&] { stores::DeleteProcessDispatch(Files(), Scope(), lngTrnId); }))
        Deleted();
}

void frmDCProcess::LoadFromLink() { LoadLinkedLines(intLocDocId, "DC for Processing  (Linked)", TxtOrderNo); }
