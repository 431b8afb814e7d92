/*
 * Deletes one chosen group of the open company's data after a Yes/No question. The option button
 * becomes a DeleteOption, whose WhatGoes text is put into the question. The two options that
 * remove masters are refused while YearHoldingData names a year that still holds transactions.
 * Only then does DeleteData run, on the masters and the transactions connection together.
 */
#include "admin/frmDelDat.h"

#include <exception>
#include <optional>
#include <string>

#include "admin/DeleteData.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/LockClash.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmDelDat::frmDelDat() : Form("frmDelDat") {
    SetCaption("Delete Data");
    namespace L = layout;
    SetLayout(L::Column(
        {L::Item(Label1),
         L::Framed(Frame1, {L::Item(optActTrn), L::Item(optPrdTrn), L::Item(optTrn), L::Item(optDelOpStk)}),
         L::Buttons({L::Item(cmdYes), L::Item(cmdNo)})}));
    // Esc, and Enter unless another button has the focus, both mean No, so deleting takes a
    // deliberate move to Yes.
    cmdNo.SetDefault(true);
    cmdNo.SetCancel(true);
    // The first option is chosen as it takes the focus.
    optActTrn.GotFocus = [this] { optActTrn.SetValue(true); };
    cmdYes.Click = [this] { cmdYes_Click(); };
    cmdNo.Click = [this] { Unload(); };
}

void frmDelDat::Form_Load() {
    Move(1000, 1000, 6885, 5085);
    Label1.SetCaption(
        "This will delete complete data of the selected year.\n\nAre you sure you want to delete complete "
        "data?");
}

void frmDelDat::cmdYes_Click() {
    // Stays empty when no option button is set. The question then lists nothing, and even a Yes
    // ends at the check below without touching data.
    std::optional<admin::DeleteOption> option;
    if (optActTrn.Value()) option = admin::DeleteOption::AccountsAndTransactions;
    if (optPrdTrn.Value()) option = admin::DeleteOption::ProductsAndTransactions;
    if (optTrn.Value()) option = admin::DeleteOption::Transactions;
    if (optDelOpStk.Value()) option = admin::DeleteOption::OpeningStock;
    const std::string goes = option ? "\n\n" + admin::WhatGoes(*option) : std::string();
    if (MsgBox("Are you sure you want to delete data?" + goes, vbYesNo + vbQuestion + vbDefaultButton2,
               "Question") != vbYes)
        return;
    if (!option) return;
    auto& c = Ctx();
    try {
        // Without this check, transactions of another year could be left pointing at accounts or
        // products that are gone. The two other options skip it.
        if (*option == admin::DeleteOption::AccountsAndTransactions ||
            *option == admin::DeleteOption::ProductsAndTransactions) {
            // The masters serve every year of the company.
            if (const auto year = admin::YearHoldingData(c.cnSys, c.intNewId, c.intOldId)) {
                MsgBox("The masters are shared by every year of the company, and the year " + *year +
                           " still holds transactions. Delete that year's data first.",
                       vbExclamation, "Validation Message");
                return;
            }
        }
        admin::DeleteData(c.cnMst351, c.cnTrn, c.intNewId, *option);
    } catch (const std::exception& e) {
        // Both files roll back whole: a failure leaves nothing half deleted.
        if (!ShowLockClash(e)) ShowLibraryInfoBox("(Deleting data) ", e);
        return;
    }
    MsgBox("Deleted sucessfully complete data.", vbInformation, "Confirmation message");
    // Only success closes the window; after a refusal or a failure it stays open for another
    // choice.
    Unload();
}
