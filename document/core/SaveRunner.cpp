/*
 * Runs a window's save callback and turns a failure thrown from it into a box and a false result;
 * a save that returns gives true. The handlers run from the particular failures down to
 * std::exception, because the first match wins and a general handler placed higher would swallow
 * the others.
 */
#include "document/core/SaveRunner.h"

#include "billwise/BillWiseBox.h"
#include "billwise/BillWiseRows.h"
#include "document/core/DocScope.h"
#include "document/core/PostingFailed.h"
#include "document/core/Refusal.h"
#include "document/core/RefusalBox.h"
#include "links/LinkBoxes.h"
#include "links/LinkRows.h"
#include "platform/ui/Dialogs.h"
#include "rules/LockClash.h"

bool RunSave(ui::Form& form, std::string_view prefix, std::optional<long> key,
             const std::function<void()>& save, const SaveBoxes& boxes) {
    const auto failed = [&](const std::exception& e) {
        if (boxes.billWiseClash && dynamic_cast<const billwise::SaveClash*>(&e))
            billwise::ShowBillWiseFailure(e);
        else if (boxes.otherwise)
            boxes.otherwise(e);
        else
            ShowSaveFailure(prefix, e, key, boxes.box);
    };
    try {
        save();
        return true;
    } catch (const document::DocumentGone& e) {
        if (boxes.goneAsError) {
            // Returns here, so onGone is not run for a deleted document told as an error.
            failed(e);
            return false;
        }
        if (boxes.onGone) boxes.onGone();
        if (boxes.goneTitle)
            ui::MsgBox(e.what(), ui::vbExclamation, *boxes.goneTitle);
        else
            ui::MsgBox(e.what(), ui::vbExclamation);
    } catch (const links::LinkSourceGone&) {
        if (boxes.onGone) boxes.onGone();
        links::ShowLinkSaveError();
    } catch (const document::Refused& e) {
        ShowRefusal(form, e.refusal());
        if (boxes.onRefused) boxes.onRefused(e.refusal());
    } catch (const document::PostingFailed& e) {
        // The voucher's posting names no document in its lock clash notice.
        try {
            // The cause is an exception pointer, and rethrowing it gives ShowSaveFailure the
            // exception itself. This path does not go through failed, so billWiseClash and
            // otherwise have no say in it.
            std::rethrow_exception(e.cause());
        } catch (const std::exception& cause) {
            ShowSaveFailure(prefix, cause, std::nullopt, boxes.box);
        }
    } catch (const std::exception& e) {
        failed(e);
    }
    return false;
}
