// Saved bills in the sales bill window: the series arrows and PageUp/PageDown,
// the document search, and the edit and delete of the bill on screen.
#include <exception>

#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "links/LinkBoxes.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "rules/SaveFailure.h"
#include "sales/BillDelete.h"
#include "sales/frmSales165.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

namespace {
// Each handler here works on the bill whose key is in lngTrnId, and ShowBill is what brings a
// saved one to the screen. Edit and delete both put the change to links::CheckBaseChange under
// kBillClass and docId_, and a database error in that check is shown and counts as a refusal. The
// place in the series, held by walk_, is closed once a search has shown a bill and read again
// after a delete.
constexpr const char* kBillClass = "1";
}  // namespace

// An empty prefix matches bills of any prefix, because the first half of that test then holds by
// itself; otherwise both sides are trimmed and compared without regard to case. This is why prefix
// is bound twice. A bill with no row in SPDet is left out, and the order is by key, not by number.
std::vector<series::SeriesRow> frmSales165::SeriesRows() const {
    const auto& ctx = Ctx();
    const std::string prefix = kv::Trim(TxtDocPrefix.Text());
    return series::ReadSeriesRows(
        ctx.cnTrn,
        "SELECT SPId, DocNo FROM SP WHERE NewID = ? AND OldId = ? AND DocId = ? AND (? = '' OR "
        "upper(trim(DocPref)) = upper(?)) AND EXISTS (SELECT 1 FROM SPDet WHERE SPDet.SPId = "
        "SP.SPId) ORDER BY SPId",
        {ctx.intNewId, ctx.intOldId, docId_, prefix, prefix});
}

// A bill that cannot be shown has said so; the number is not offered for a new one.
bool frmSales165::ShowSaved(long key) {
    ShowBill(key);
    return true;
}

void frmSales165::SetSavedBillEvents() {
    CmdSearch.Click = [this] { CmdSearch_Click(); };
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    CmdDelete.Click = [this] { CmdDelete_Click(); };
}

void frmSales165::CmdSearch_Click() {
    auto& ctx = Ctx();
    if (docState == State::Viewing && lngTrnId > 0) RefillNumber();
    isNew_ = false;
    ctx.intCurDocId = static_cast<std::int16_t>(docId_);
    // Zeroed first, so that a search closed without a choice is told apart: the bill already shown
    // is then loaded again, and with none shown the number box is emptied.
    ctx.lngSelId = 0;
    GetForm("frmSearchDoc").Show(vbModal);
    const long key = ctx.lngSelId > 0 ? ctx.lngSelId : lngTrnId;
    if (key <= 0 || !ShowBill(key)) {
        txtDocNo.SetText("");
        TxtDocPrefix.SetFocus();
        return;
    }
    walk_.Close();
}

void frmSales165::CmdEdit_Click() {
    auto& ctx = Ctx();
    if (status_ == "2") {
        MsgBox(
            "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & "
            "Add New document.",
            vbInformation, "Validation Message");
        return;
    }
    // Read before StartEdit, so that a database failure leaves the window in the state it was in.
    bool drawn = false;
    try {
        if (!links::CheckBaseChange(ctx.cnTrn, ctx.cnMst, ctx.intNewId, kBillClass, docId_, lngTrnId,
                                    links::BaseChange::Edit))
            return;
        drawn = links::IsBaseDrawn(ctx.cnTrn, kBillClass, lngTrnId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Edit) ", e);
        return;
    }
    if (!StartEdit()) return;
    // Later documents drew on the bill as dated and addressed.
    if (drawn) SetEnabled({&dtpDate, &TxtParty, &CboParty}, false);
    isNew_ = false;
    RefillNumber();
    GatePrintButtons();
    // A bill that was drawn on has its date box disabled, so the focus goes to the due days
    // instead.
    if (dtpDate.Enabled())
        dtpDate.SetFocus();
    else
        TxtDueDays.SetFocus();
}

bool frmSales165::CanDeleteBill() {
    auto& ctx = Ctx();
    try {
        return links::CheckBaseChange(ctx.cnTrn, ctx.cnMst, ctx.intNewId, kBillClass, docId_, lngTrnId,
                                      links::BaseChange::Delete);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Delete) ", e);
        return false;
    }
}

bool frmSales165::DeleteBill() {
    auto& ctx = Ctx();
    return RunSave(*this, "(Deleting): ", std::nullopt,
                   [&] { sales::DeleteBill(ctx.cnTrn, ctx.cnMst, document::CurrentDocScope(), lngTrnId); },
                   {.box = {.advice = ""}});
}

// The link check comes before the question, so the user is not asked to confirm a delete that
// would be refused. The screen is cleared only after DeleteBill reports success.
void frmSales165::CmdDelete_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    RefillNumber();
    if (!CanDeleteBill()) return;
    if (MsgBox("Are you sure to delete the bill?", vbYesNo | vbQuestion) != vbYes) return;
    if (!DeleteBill()) return;
    ClearToIdle();  // the series stays open on the same place
    walk_.Reread();
}
