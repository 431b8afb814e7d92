/*
 * Checks the two dates of a register against the financial year and then against each other. The
 * mode decides the first part: Refusing compares the days here and shows a box, Fitting moves the
 * caller's dates, and InYear leaves the test to ChkInYear. The result only names the box that
 * should get the focus; setting it is the caller's work.
 */
#include "printing/registers/RegisterDates.h"

#include <string>

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

namespace registers {

namespace {

// Year, month and day in this order make text comparison follow the calendar, "20240331" coming
// before "20240401", and leave any time of day out.
std::string Day(const kv::Date& d) { return d.Format("yyyyMMdd"); }

}  // namespace

DateRefusal CheckDates(DateCheck check, kv::Date& from, kv::Date& to) {
    const auto& c = Ctx();
    switch (check) {
        case DateCheck::Refusing: {
            const std::string f = Day(from), t = Day(to), yrFr = Day(c.dtYrFr), yrTo = Day(c.dtYrTo);
            const DateRefusal outside = f < yrFr || f > yrTo ? DateRefusal::FocusFrom
                                        : t > yrTo           ? DateRefusal::FocusTo
                                        : t < yrFr           ? DateRefusal::FocusFrom
                                                             : DateRefusal::None;
            if (outside != DateRefusal::None) {
                ui::MsgBox("Out of financial year.", ui::vbInformation, "Validation Message");
                return outside;
            }
            break;
        }
        case DateCheck::Fitting:
            from = FitDateToYear(c.dtYrFr, c.dtYrTo, from);
            to = FitDateToYear(c.dtYrFr, c.dtYrTo, to);
            break;
        case DateCheck::InYear:
            if (!ChkInYear(from)) return DateRefusal::FocusFrom;
            if (!ChkInYear(to)) return DateRefusal::FocusTo;
            break;
    }
    // Runs after each mode, for Fitting on the moved dates. Equal days pass, so a register of one
    // day is allowed.
    if (Day(from) > Day(to)) {
        ui::MsgBox("From Date Should not be Greater than To Date");
        return DateRefusal::NoFocus;
    }
    return DateRefusal::None;
}

}  // namespace registers
