/*
 * Takes the heading and first financial year of a new company and has CreateCompany make it. The
 * period starts as a proposed April to March year and is checked when the end date is validated
 * and again on saving. Success and a thrown error both close the window with no company selected
 * in the context.
 */
#include "shell/frmCompInfo.h"

#include <optional>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/Company.h"
#include "shell/LibProc01.h"
#include "shell/ProgramEnd.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmCompInfo::frmCompInfo() : CompanyHeadingForm("frmCompInfo") {
    SetCaption("Company Information");
    SetKeyPreview(true);
    dtpFinDate.SetCustomFormat("dd-MM-yyyy");
    DTPToDt.SetCustomFormat("dd-MM-yyyy");
    SetLayout(HeadingLayout({layout::Row({layout::Field(lblFrom, dtpFinDate), layout::Field(lblTo, DTPToDt)}),
                             layout::Buttons({layout::Item(cmdsave), layout::Item(cmdclose)})}));
    txtName.Change = [this] { cmdsave.SetEnabled(!txtName.Text().empty()); };
    DTPToDt.Validate = [this](bool& Cancel) { Cancel = !PeriodIsValid(); };
    cmdsave.Click = [this] { cmdsave_Click(); };
    cmdclose.Click = [this] { Unload(); };
}

void frmCompInfo::DefaultPeriod(kv::Date today, kv::Date& from, kv::Date& to) {
    // January to March still belong to the year begun the April before: 15 February 2025 gives 1
    // April 2024 to 31 March 2025, and 1 April 2025 starts the next one.
    const int year = today.Month() >= 4 ? today.Year() : today.Year() - 1;
    from = kv::Date::FromYmd(year, 4, 1);
    to = kv::Date::FromYmd(year + 1, 3, 31);
}

// A start of 1 April 2024 goes to 1 April 2025 and back one day to 31 March 2025.
kv::Date frmCompInfo::LatestEnd(kv::Date start) { return start.AddMonths(12).AddDays(-1); }

void frmCompInfo::Form_Load() {
    kv::Date from, to;
    DefaultPeriod(kv::Date::Today(), from, to);
    dtpFinDate.SetValue(from);
    DTPToDt.SetValue(to);
    cmdsave.SetEnabled(false);
}

void frmCompInfo::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmCompInfo::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

bool frmCompInfo::PeriodIsValid() {
    // The time of day is dropped so that it cannot sway the comparisons; a period of one day, with
    // both dates equal, passes.
    const kv::Date from = dtpFinDate.Value().DateOnly(), to = DTPToDt.Value().DateOnly();
    if (to.Format("yyyymmdd") > LatestEnd(from).Format("yyyymmdd")) {
        MsgBox("The accounting period is more than one year.\nPeriod can be up to maximum of one year.",
               vbInformation, "Validation message");
        return false;
    }
    // A year of negative length would break every report.
    if (to < from) {
        MsgBox("The accounting period ends before it begins.\nThe last day must come after the first day.",
               vbInformation, "Validation message");
        return false;
    }
    return true;
}

void frmCompInfo::cmdsave_Click() {
    // Checked again here because only the end date has a Validate handler, and the start may have
    // changed since.
    if (!PeriodIsValid()) {
        DTPToDt.SetFocus();
        return;
    }
    if (!Save()) return;
    Unload();
    Ctx().intNewId = 0;
    Ctx().intOldId = 0;
}

bool frmCompInfo::Save() {
    auto& ctx = Ctx();
    std::optional<CreatedCompany> made;
    try {
        made = CreateCompany(Heading(), dtpFinDate.Value().DateOnly(), DTPToDt.Value().DateOnly());
    } catch (const std::exception& e) {
        // Stays 0 in the message for an exception that is neither a db::Error nor a CompanyError.
        long number = 0;
        if (auto* d = dynamic_cast<const db::Error*>(&e)) number = d->number();
        if (auto* c = dynamic_cast<const CompanyError*>(&e)) number = c->number();
        MsgBox(
            "Following error occured while creating new company, Try again or else install once more.\n\n" +
                std::to_string(number) + " " + e.what(),
            vbCritical, "Critical error");
        Unload();
        ctx.intNewId = 0;
        ctx.intOldId = 0;
        return false;
    }
    // An empty result is a failure without an exception; it leads to EndAfterFailure rather than
    // to a closed window.
    if (!made) {
        MsgBox(
            "Software has encountered a sever error of settings!\n"
            "Either you install the software once more or contact the vendor of software.",
            vbCritical, "Critical message");
        EndAfterFailure();
        return false;
    }
    return true;
}
