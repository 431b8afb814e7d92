/*
 * Guards a stock document's window on the way into a save and into an edit. A save passes when its
 * checks hand back no refusal; an edit first collects what it must know into SavedForEdit, and the
 * window is changed only afterwards by ShowSavedForEdit. An exception from the checks or the reads
 * becomes a box and a negative answer.
 */
#include "document/frames/StockLines.h"

#include <exception>

#include "document/core/RefusalBox.h"
#include "document/frames/StockDocWindow.h"
#include "links/LinkBoxes.h"
#include "links/LinkRows.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"

using namespace ui;

bool PassesSaveChecks(StockDocWindow& window, const document::Check& refusal) {
    if (!refusal) return true;
    ShowRefusal(window, *refusal);
    // Only a refusal on this field moves the column; the others are just shown.
    if (refusal->field == "fgExtra") window.fgExtra.SetCol(StockDocWindow::xValue);
    return false;
}

bool PassesSaveChecks(StockDocWindow& window, const std::function<document::Check()>& check) {
    document::Check refusal;
    try {
        refusal = check();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Validating) ", e, "Informative message");
        return false;
    }
    // Kept outside the try, so an error while showing the refusal is not told as a failed
    // validation.
    return PassesSaveChecks(window, refusal);
}

bool RefuseLinkedEdit(bool linked) {
    if (!linked) return false;
    MsgBox(
        "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & "
        "Add New document.",
        vbInformation, "Validation Message");
    return true;
}

std::optional<SavedForEdit> OpenSavedForEdit(const document::DocFiles& files, const document::DocScope& scope,
                                             int guardKind, long key, const std::function<bool()>& mayEdit,
                                             const std::string& errorTitle) {
    SavedForEdit saved;
    try {
        // The link guard comes first: when it refuses, mayEdit is not called and the user is not
        // asked for anything.
        if (!links::CheckBaseChange(files.cnTrn, files.cnMst, scope.newId, "1", guardKind, key,
                                    links::BaseChange::Edit))
            return std::nullopt;
        // An empty mayEdit counts as consent.
        if (mayEdit && !mayEdit()) return std::nullopt;
        saved.drawn = links::IsBaseDrawn(files.cnTrn, "1", key);
        saved.number = document::SavedDocNumber(files.cnTrn, document::kSP, key);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Editing) ", e, errorTitle);
        return std::nullopt;
    }
    return saved;
}

void ShowSavedForEdit(StockDocWindow& window, const SavedForEdit& saved) {
    window.CmdLink.SetEnabled(false);
    if (saved.drawn) window.LockDateAndParty();
    window.TxtDocPrefix.SetText(saved.number.prefix);
    window.txtDocNo.SetText(std::to_string(saved.number.docNo));
}
