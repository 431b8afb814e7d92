// The save, edit, delete and Load From Link of the notes without value.
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "stores/DispatchEntry.h"
#include "stores/DispatchSave.h"
#include "stores/ReturnDispatchWindow.h"

using namespace ui;

// The checks read the window afresh through Doc, and WriteDoc does so again, so what is saved is
// what the boxes hold at that moment.
bool ReturnDispatchWindow::CheckDoc() { return PassesDispatchChecks(Doc(), stores::ReturnChecks(intDocId)); }

long ReturnDispatchWindow::WriteDoc() {
    // An empty result means the save failed and ShowFailure was given the error; the 0 returned
    // then stands for "not saved", and neither the work date nor lngTemp changes.
    const auto saved = SaveTyped(Doc(), [this](const std::exception& e, long key) { ShowFailure(e, key); });
    if (!saved) return 0;
    // This flag comes from SaveRule, apart from setsWorkDate in the window's kind table, so a
    // change to one needs the other looked at.
    if (stores::SaveRule(intDocId).setsWorkDate) Ctx().dtWorkDate = saved->head.docDate;
    lngTemp = saved->head.key;
    return saved->head.key;
}

void ReturnDispatchWindow::EditDoc() { EditDispatch(intDocId); }

void ReturnDispatchWindow::ShowFailure(const std::exception& e, long key) {
    // The variants name the failure once, in the save's own words.
    if (ReturnKindVariant())
        ShowSaveFailure("(Saving): ", e, key);
    else
        ShowDispatchFailure(e, key);
}

void ReturnDispatchWindow::RemoveDoc() {
    // Deleted runs only when the delete reports success, so after a failure the note stays in the
    // window.
    if (RunDispatchDelete(
            *this, Files(), Scope(), intDocId, lngTrnId, TxtDocPrefix, txtDocNo,
            [&] { stores::DeleteDispatch(Files(), Scope(), lngTrnId); },
            [this](const std::exception& e, long key) { ShowFailure(e, key); }))
        Deleted();
}

void ReturnDispatchWindow::LoadFromLink() { LoadLinkedLines(intDocId, LinkedCaption(), TxtOrderNo); }
