/*
 * Shows message boxes for the link steps and turns a refusal text into a yes or no.
 */
#include "links/LinkBoxes.h"

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace links {

void ShowLinkSaveError() { ui::MsgBox(kSaveErrorText, ui::vbCritical, kSaveErrorTitle); }

bool CheckBaseChange(const db::Connection& cnTrn, const db::Connection& cnMst, int newId,
                     std::string_view docType, int docId, long trnId, BaseChange change) {
    // No text means no objection. The refusal icon is milder for an edit than for other changes.
    const auto refusal = BaseChangeRefusal(cnTrn, cnMst, newId, docType, docId, trnId, change);
    if (!refusal) return true;
    ui::MsgBox(*refusal, change == BaseChange::Edit ? ui::vbInformation : ui::vbCritical,
               "Validation Message");
    return false;
}

}  // namespace links
