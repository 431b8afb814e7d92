/*
 * Tells the user when a date falls outside the financial year; one function only reports it, the
 * other also returns the nearest end of the year in its place.
 */
#include "shell/YearNotices.h"

#include <exception>
#include <string>

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/mdlDate.h"

bool ChkInYear(kv::Date date) {
    if (IsInYear(date)) return true;
    ui::MsgBox("Date is out of financial year", ui::vbInformation, "Validation Message");
    return false;
}

kv::Date FitDateToYear(kv::Date yearStart, kv::Date yearEnd, kv::Date date) {
    // For a year from 1 April 2024 to 31 March 2025, 2 April 2025 becomes 31 March, while 31 March
    // at 18:00 passes with its time kept.
    try {
        // Compared by day: the time of day never matters.
        if (date.DateOnly() < yearStart.DateOnly()) {
            ui::MsgBox("Date is ealier than the selected financial year. " + yearStart.Format("dd-MM-yyyy") +
                           " will be assigned.",
                       ui::vbInformation, "Validation message");
            return yearStart;
        }
        if (date.DateOnly() > yearEnd.DateOnly()) {
            ui::MsgBox("Date is after the selected financial year. " + yearEnd.Format("dd-MM-yyyy") +
                           " will be assigned.",
                       ui::vbInformation, "Validation message");
            return yearEnd;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(01/9) ", e);
    }
    // Also reached after a caught error, so the date then comes back unmoved.
    return date;
}
