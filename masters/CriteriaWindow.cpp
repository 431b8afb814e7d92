/*
 * Gives a report's option window its shared behaviour: it deletes the window's work run on unload,
 * passes keys through the window's filters before Enter moves on, and offers free functions for
 * checking a period and resolving a product. The two product validators meet in the code box's
 * tag, which holds the key as decimal text and is emptied when a lookup finds nothing. Year,
 * company and connections are read from Ctx() at each call, not kept.
 */
#include "masters/CriteriaWindow.h"

#include <exception>
#include <utility>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"

using namespace ui;

CriteriaWindow::CriteriaWindow(std::string name, report::WorkRun run, std::string unloadCode,
                               std::string unloadTitle)
    : Form(std::move(name)),
      run_(std::move(run)),
      unloadCode_(std::move(unloadCode)),
      unloadTitle_(std::move(unloadTitle)) {}

void CriteriaWindow::Form_Unload(int&) {
    try {
        // The error is caught and Cancel is left untouched, so a failed deletion is told but does
        // not keep the window open.
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(unloadCode_, e, unloadTitle_);
    }
}

void CriteriaWindow::Form_KeyPress(int& KeyAscii) {
    // The filters must come first: a key they set to 0 reaches EnterAsTab as 0 and moves nothing.
    CriteriaKeyPress(KeyAscii);
    EnterAsTab(ActiveControl(), KeyAscii);
}

void CriteriaWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

namespace {

// Fixed width with the year first, so comparing the strings compares the days: "20240331" <
// "20240401".
std::string Day(const kv::Date& d) { return d.Format("yyyyMMdd"); }

}  // namespace

bool PeriodChecked(DatePicker& from, DatePicker& to, bool plainOrderBox) {
    const auto& c = Ctx();
    const std::string f = Day(from.Value()), t = Day(to.Value());
    const std::string yrFr = Day(c.dtYrFr), yrTo = Day(c.dtYrTo);
    // Picks the box that gets the focus, From being tested first. In a year 20240401 to 20250331,
    // From 20240501 with To 20250401 picks To.
    DatePicker* outside = f < yrFr || f > yrTo ? &from : t > yrTo ? &to : t < yrFr ? &from : nullptr;
    if (outside) {
        MsgBox("Out of financial year.", vbInformation, "Validation Message");
        outside->SetFocus();
        return false;
    }
    // Equal dates pass, so a period may be a single day.
    if (f > t) {
        if (plainOrderBox)
            MsgBox("From Date Should not be Greater than To Date");
        else
            MsgBox("From Date Should not be Greater than To Date", vbInformation, "Vlidation Messgae");
        return false;
    }
    return true;
}

void OkAndClose(Form& window, CommandButton& ok, CommandButton& close, std::function<void()> run) {
    ok.Click = std::move(run);
    close.SetCausesValidation(false);
    close.Click = [&window] { window.Unload(); };
}

void DropFailedRun(report::WorkRun& run, const std::exception& e) {
    try {
        run.Delete(Ctx().cnWork);
    } catch (const std::exception&) {
    }
    ShowLibraryInfoBox("(Printing) ", e);
}

void KeepInYear(DatePicker& date) {
    date.Validate = [&date](bool&) {
        date.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, date.Value()));
    };
}

void ProductCodeValidate(TextBox& code, ComboBox& name, std::string_view title, bool& Cancel) {
    if (kv::Trim(code.Text()).empty()) return;
    const auto p = masters::FindProductByCode(Ctx().cnMst, Ctx().intNewId, code.Text());
    if (!p) {
        MsgBox("There is no product with this code.", vbInformation, std::string(title));
        // Without this the key of the product found before would stay beside an unknown code.
        code.SetTag("");
        Cancel = true;
        return;
    }
    code.SetTag(std::to_string(p->id));
    name.SetText(p->name);
}

void ProductNameValidate(TextBox& code, ComboBox& name, std::string_view title, bool& Cancel) {
    if (kv::Trim(name.Text()).empty()) {
        code.SetText("");
        code.SetTag("");
        return;
    }
    const auto p = masters::FindProductByName(Ctx().cnMst, Ctx().intNewId, name.Text());
    if (!p) {
        MsgBox("There is no product with this name.", vbInformation, std::string(title));
        code.SetTag("");
        Cancel = true;
        return;
    }
    code.SetText(p->code);
    code.SetTag(std::to_string(p->id));
}

void DropApostropheIn(int& KeyAscii, const Control* active, std::initializer_list<const Control*> boxes) {
    if (KeyAscii != '\'') return;
    for (const Control* b : boxes)
        if (b == active) KeyAscii = 0;
}
