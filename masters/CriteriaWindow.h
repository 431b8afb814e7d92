#pragma once
// The base of a report's option window. What it collects are criteria as
// data (a period, a product, a party) that the area's run and settings
// functions take; its report reads the rows of one work run, which goes with
// the window; and Enter moves on as Tab once the window's own key filters
// have run.
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/report/WorkRun.h"
#include "platform/ui/Ui.h"

class CriteriaWindow : public ui::Form {
public:
    long RunId() const { return run_.Id(); }

protected:
    // A run that cannot be deleted as the window closes is told under
    // unloadCode in a box of unloadTitle.
    CriteriaWindow(std::string name, report::WorkRun run, std::string unloadCode,
                   std::string unloadTitle = "Information message");

    // A key typed anywhere on the window before Enter moves on: the window's own filters.
    virtual void CriteriaKeyPress(int& KeyAscii) { (void)KeyAscii; }

    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    report::WorkRun run_;

private:
    const std::string unloadCode_, unloadTitle_;
};

// ---- the criteria as data ----

// The period's checks in their order, each with its box and focus: both
// dates within the year, then their order, told in the reports' spelling or
// in a plain box.
bool PeriodChecked(ui::DatePicker& from, ui::DatePicker& to, bool plainOrderBox = false);

// A product typed by its code or chosen by its name into a pair of boxes, its
// key in the code box's tag. One the masters do not know is told in a box of
// title and keeps the focus; an emptied name empties the pair.
void ProductCodeValidate(ui::TextBox& code, ui::ComboBox& name, std::string_view title, bool& Cancel);
void ProductNameValidate(ui::TextBox& code, ui::ComboBox& name, std::string_view title, bool& Cancel);

// Ok runs the window's report; Close unloads it without the fields' checks.
void OkAndClose(ui::Form& window, ui::CommandButton& ok, ui::CommandButton& close, std::function<void()> run);

// A run that failed half way goes, so no report reads it, and the failure is told.
void DropFailedRun(report::WorkRun& run, const std::exception& e);

// The date moved into the financial year as the user leaves its box.
void KeepInYear(ui::DatePicker& date);

// An apostrophe typed in one of the boxes is dropped.
void DropApostropheIn(int& KeyAscii, const ui::Control* active,
                      std::initializer_list<const ui::Control*> boxes);
