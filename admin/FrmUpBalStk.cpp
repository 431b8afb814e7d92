/*
 * Carries the ticked parts of the open year into the next year's file, each as a step of its own.
 * ChkNextYear must succeed first: it finds the year, upgrades its file and stores the path and old
 * id that the steps use to open their target. cmdUpdate_Click then reads the chosen rate, builds
 * the progress callbacks and runs balances, stock and links in that order. A step that fails shows
 * its error, and the next ticked step still runs.
 */
#include "admin/FrmUpBalStk.h"

#include <exception>
#include <string>

#include "admin/YearCarries.h"
#include "data/Upgrade.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace admin {

// Turns the lookup's fault into its message and tells the caller whether to go on: true for None
// alone. NoFile names the missing file from found.year, so the lookup must have filled that in.
bool ShowNextYearFault(const NextYearFound& found) {
    switch (found.fault) {
        case NextYearFault::None:
            return true;
        case NextYearFault::NoYear:
            MsgBox(
                "You had not yet generated next year.\nGo to menu 'Main\\Generate Year' and generate next "
                "year "
                "& proceed",
                vbExclamation, "Validation Message");
            return false;
        case NextYearFault::NoFile:
            MsgBox("File Name " + found.year.dbName +
                       " not found.\nFile has been deleted or renamed or removed by somebody.\nIf you have "
                       "taken "
                       "Backup then restore data from it. Or \nGoto Menu 'Main\\Generate Year' and generate "
                       "next "
                       "year once again",
                   vbExclamation, "File search message");
            return false;
    }
    // Reached only by a value outside the listed cases, which counts as not found.
    return false;
}

}  // namespace admin

FrmUpBalStk::FrmUpBalStk() : Form("FrmUpBalStk") {
    SetCaption("Update Next Year Balances");
    // The position in this list is the rate's code: cmdUpdate_Click casts the index of the chosen
    // button to admin::RateBy. The third caption, at index 2, therefore has to describe the RateBy
    // whose value is 2, and reordering the captions alone would carry stock at another rate than
    // the one shown.
    const char* const rates[] = {"Last Purchase Rate",          "Last Sales Rate",
                                 "As Per Master Purchase Rate", "As Per Master Sales Rate",
                                 "Last Revised Purchase Rate",  "Rate from purchase order",
                                 "Weighted average rate"};
    for (int i = 0; i < OptVal.Count(); ++i) OptVal(i).SetCaption(rates[i]);
    namespace L = layout;
    SetLayout(
        L::Column({L::Row({L::Column({L::Item(chActBal), L::Item(chPrdStk), L::Item(ChkLink)}),
                           L::Framed(fraRate, {L::Item(OptVal(0)), L::Item(OptVal(1)), L::Item(OptVal(2)),
                                               L::Item(OptVal(3)), L::Item(OptVal(4)), L::Item(OptVal(5)),
                                               L::Item(OptVal(6))})}),
                   L::Item(lblMessage), L::Fill(PrgBar), L::Fill(pgd),
                   L::Buttons({L::Item(cmdUpdate), L::Item(cmdClose)})}));
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void FrmUpBalStk::Form_Load() {
    Move(1000, 1500, 7095, 3720);
    lblMessage.SetVisible(false);
    PrgBar.SetVisible(false);
    // Preselects index 0, so a rate is chosen even if the user leaves the frame alone.
    OptVal(0).SetValue(true);
}

bool FrmUpBalStk::ChkNextYear() {
    const auto& c = Ctx();
    admin::NextYearFound found;
    try {
        found = admin::FindNextYear(c.cnSys, c.intNewId, c.dtYrTo);
        // The upgrade runs only when the lookup found no fault, since otherwise there is no year
        // or no file to open. It shares the lookup's try, so a refused or failed upgrade also ends
        // in the box below and no step starts.
        if (found.fault == admin::NextYearFault::None)
            // The next year's file is brought to this program's layout first;
            // one made by a later program is refused untouched.
            data::UpgradeFile(found.year.path, "ZQDATF.MDB");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Validating year) ", e);
        return false;
    }
    if (!admin::ShowNextYearFault(found)) return false;
    // Set only after the lookup, the upgrade and the fault check have passed, so a failed attempt
    // does not change them.
    strNewDbPath = found.year.path;
    intNewOldId = found.year.oldId;
    return true;
}

void FrmUpBalStk::cmdUpdate_Click() {
    if (!ChkNextYear()) return;
    lblMessage.SetVisible(true);
    const admin::CarrySource src = admin::ContextCarrySource();
    admin::RateBy rate = admin::RateBy::LastPurchase;
    for (int i = 0; i < OptVal.Count(); ++i)
        if (OptVal(i).Value()) rate = static_cast<admin::RateBy>(i);

    admin::CarryProgress progress;
    progress.start = [this](int max) {
        PrgBar.SetValue(0);
        PrgBar.SetMax(max);
        PrgBar.SetVisible(true);
    };
    progress.step = [this] {
        if (PrgBar.Value() < PrgBar.Max()) PrgBar.SetValue(PrgBar.Value() + 1);
    };
    progress.startRows = [this](int max) {
        pgd.SetValue(0);
        // A table without rows still gets a maximum of 1, which keeps the bar's range from being
        // empty.
        pgd.SetMax(max > 0 ? max : 1);
    };
    progress.stepRows = [this] {
        if (pgd.Value() < pgd.Max()) pgd.SetValue(pgd.Value() + 1);
    };

    // One step: its count box first, then its transaction; a failure rolls
    // it back and shows its code.
    auto run = [&](const char* message, const char* code, const char* done, auto count, auto carry) {
        lblMessage.SetCaption(message);
        PrgBar.SetValue(0);
        try {
            count();
            // Each step opens its own target, so a failure in one leaves no half-used connection
            // to the next.
            admin::CarryTarget next{.cn = {}, .oldId = intNewOldId};
            next.cn.Open(strNewDbPath);
            carry(next);
            if (*done) lblMessage.SetCaption(done);
        } catch (const std::exception& e) {
            ShowLibraryInfoBox(code, e);
        }
        PrgBar.SetVisible(false);
    };
    auto countBox = [](std::size_t n, const char* what) {
        // No box appears when nothing will be carried. The first letter of the word picks the
        // noun: "balance" gives account(s), "stock" gives product(s).
        if (n > 0)
            MsgBox(std::string("The closing ") + what + " of " + std::to_string(n) +
                       (what[0] == 'b' ? " account(s)" : " product(s)") + " will be carried to next year.",
                   vbInformation, "Information message");
    };
    if (chActBal.Value() == vbChecked)
        run(
            "Updating Account Balances ...", "(Updating Accounts bal) ", "Account Balances Updated",
            [&] { countBox(admin::CarriedAccounts(src).size(), "balance"); },
            [&](admin::CarryTarget& next) {
                admin::CarryActBal(src, next, admin::CarryMode::Update, progress);
            });
    if (chPrdStk.Value() == vbChecked)
        run(
            "Updating Product Stock ...", "(Updating stock) ", "Product Stock Updated",
            [&] { countBox(admin::CarriedProducts(src).size(), "stock"); },
            [&](admin::CarryTarget& next) {
                admin::CarryPrdStk(src, next, admin::CarryMode::Update, rate, progress);
            });
    // Links have no count to announce, so this step passes an empty function in its place, and the
    // carry starts without a box.
    if (ChkLink.Value() == vbChecked)
        run(
            "Updating Links ...", "(Updating links) ", "", [] {},
            [&](admin::CarryTarget& next) {
                admin::CarryLinks(src, next, admin::CarryMode::Update, progress);
            });
    lblMessage.SetVisible(false);
}
