/*
 * Offers one button that reposts the account vouchers of the saved invoices and then reports how
 * the run went. The work is in sales::RepostAll; this window shows its failure, if there is one,
 * and the invoices it skipped.
 */
#include "sales/FrmSplitAmtUtil.h"
#include "document/core/DocContext.h"

#include <exception>
#include <string>

#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "sales/Repost.h"

using namespace ui;

namespace {

// Rethrowing is how the type held in the pointer is recovered. The pointer must not be null, which
// the caller checks.
void ShowRepostFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        ShowSaveFailure("(Saving): ", e);
    } catch (...) {
        MsgBox("(Saving): \r\rPlease save this bill after some time.", vbExclamation, "Informative message");
    }
}

}  // namespace

FrmSplitAmtUtil::FrmSplitAmtUtil() : Form("FrmSplitAmtUtil") {
    SetCaption("Split Amount Utility");
    SetMDIChild(true);
    CmdUpdate.Click = [this] { CmdUpdate_Click(); };
    CmdCancel.Click = [this] { Unload(); };
    using namespace layout;
    SetLayout(Column({Buttons({Item(CmdUpdate), Item(CmdCancel)})}));
}

void FrmSplitAmtUtil::Form_Load() { Move(1500, 1500, 4800, 3600); }

void FrmSplitAmtUtil::CmdUpdate_Click() {
    const sales::RepostRun run = sales::RepostAll(document::CurrentDocFiles(), document::CurrentDocScope());
    // A failure does not end the report: invoices skipped in the same run are still listed after
    // it.
    if (run.failure) ShowRepostFailure(run.failure);
    if (run.skipped.empty()) return;
    std::string names;
    for (const std::string& name : run.skipped) names += "\r" + name;
    MsgBox("These invoices have no account voucher and were left as they are:" + names, vbInformation,
           "Informative message");
}
