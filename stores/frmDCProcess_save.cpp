// The dispatch for processing's save, edit, delete and lines from links.
#include "document/core/DocNumbers.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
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

// The order matters: the stock check can put questions to the user, so it runs only after the
// dispatch itself has passed.
bool frmDCProcess::CheckDoc() {
    return PassesDispatchChecks(Doc(), stores::ProcessChecks(intDocId, intRateReq)) && CheckStockBeforeSave();
}

long frmDCProcess::WriteDoc() {
    // A save that did not go through returns 0 and leaves the work date alone; otherwise the work
    // date follows the saved dispatch.
    const auto saved = SaveTyped(Doc());
    if (!saved) return 0;
    Ctx().dtWorkDate = saved->head.docDate;
    return saved->head.key;
}

void frmDCProcess::EditDoc() { EditDispatch(stores::kProcessBaseKind); }

void frmDCProcess::RemoveDoc() {
    // Deleted runs only when the delete reports success, so a refused one leaves the window
    // showing the dispatch.
    if (RunDispatchDelete(*this, Files(), Scope(), stores::kProcessBaseKind, lngTrnId, TxtDocPrefix, txtDocNo,
                          [&] { stores::DeleteProcessDispatch(Files(), Scope(), lngTrnId); }))
        Deleted();
}

void frmDCProcess::LoadFromLink() { LoadLinkedLines(intLocDocId, "DC for Processing  (Linked)", TxtOrderNo); }
