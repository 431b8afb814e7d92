// Save and Save & Print of an order: the checks, the save, and its one box.
#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "links/LinkRows.h"
#include "orders/OrderFrame.h"
#include "orders/OrderSave.h"
#include "platform/base/Text.h"
#include "rules/SaveFailure.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

// True means the order was saved, whether or not a print form was there to show. False leaves the
// typed order on screen.
bool OrderFrame::SaveTyped(bool thenPrint) {
    // Open editors are closed before Doc() collects the order, so a half-typed cell does not
    // count.
    fg.CancelEdit();
    fgTerm.CancelEdit();
    fgExtra.CancelEdit();
    orders::SalesOrder order = Doc();
    order.docAmt = kv::Val(LblNetAmt1.Caption());
    if (const document::Check refused =
            orders::CheckOrder(order, FieldsRequired(), settings_.zeroDutyAllowed)) {
        if (refused->line > 0) {
            if (refused->field == "fg") fg.SetRow(refused->line);
            if (refused->field == "fgExtra") {
                fgExtra.SetRow(refused->line);
                fgExtra.SetCol(xValue);
            }
        }
        ShowRefusal(*this, *refused);
        return false;
    }
    orders::SalesOrder saved;
    if (!RunSave(*this, "(Saving): ", std::nullopt,
                 [&] {
                     saved =
                         orders::SaveOrder(document::CurrentDocFiles(), document::CurrentDocScope(), order);
                 },
                 {.goneTitle = ""}))
        return false;
    // The key and the amount in words are handed over through the context, and must be set before
    // the report opens.
    Ctx().lngCurSpId = static_cast<std::int32_t>(saved.head.key);
    Ctx().strAmtWords = AmtInWords(saved.docAmt, 0);
    // The reset comes before the number is written back, so that the saved number is what stays on
    // screen.
    ResetToIdle();
    // The number the order was saved under, which another desk may have moved on.
    TxtDocPrefix.SetText(saved.head.docPref);
    TxtDocNo.SetText(std::to_string(saved.head.docNo));
    if (!thenPrint) return true;
    Ctx().intCurDocId = setup_.docId;
    if (IsFormRegistered("RptSO")) GetForm("RptSO").Show(vbModal);
    return true;
}
