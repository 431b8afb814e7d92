#pragma once
// The document registers: the saved documents of one kind over a period, in
// full, as a summary, by product, by party or both, and the rejection
// registers of non-returnable receipt notes on the same frame. What a register
// window hands its report control (layout, selection, named formulas, data
// files) is worked out here from plain criteria and the working context.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/report/Engine.h"

namespace registers {

// The members of the family, each a window of its own.
enum class Member {
    DateWise,          // RptWIPDatewise, RptRejDatewise
    Summary,           // RptWIPSummary, RptRejSummary
    ProductWise,       // RptWIPPrdWse, RptRejPrdWse
    PartyWise,         // RptWIPPrtyWse, RptRejPrtyWse
    PartyProductWise,  // RptWIPPrtyPrdWse, RptRejPrtyPrdWse
    ProductPartyWise,  // RptWIPPrdPrtyWse, RptRejPrdPrtyWse
    ProductGroupWise,  // RptWIPPrdGrpWse
};

// A member of the document registers, or of the rejection registers.
struct Register {
    Member member = Member::DateWise;
    bool rejection = false;
};

// The member a register window's name stands for; nothing for any other name.
std::optional<Register> RegisterOfWindow(std::string_view window);

// The non-returnable receipt note, the only kind the rejection registers list.
inline constexpr int kNonReturnableReceipt = 125;

// The kind's name in the member's report titles; empty for a kind it does not name.
std::string KindName(Register r, int kind);
// The member's layout for the kind; empty when it names none.
std::string LayoutOf(Register r, int kind, bool byDocNumbers = false);

// ---- dates ----

// How a member checks its dates at Ok.
enum class DateCheck {
    Refusing,  // outside the year or reversed: refused
    Fitting,   // moved into the year with a notice, then reversed: refused
    InYear,    // ChkInYear on each, then reversed: refused
};
DateCheck DateCheckOf(Register r);

// Where the focus goes after a refusal (CheckDates, with its boxes).
enum class DateRefusal { None, FocusFrom, FocusTo, NoFocus };

// ---- what a run is given ----

struct Criteria {
    Register reg;
    int kind = 0;
    kv::Date from, to;
    // The filters chosen, keys as the lists' tags hold them.
    std::optional<long> product;   // a product's key ("Selected")
    std::optional<long> party;     // a party's key; the date-wise one only for 179 and 180
    std::string partyName;         // as the date-wise list shows it, for the title
    std::optional<long> customer;  // the summary's customer
    bool byDocNumbers = false;     // the summary's "Arranger by Doc numbers"
};

std::string Selection(const Criteria& c);
// Named formula 7.
std::string Title(const Criteria& c);
// Selection, named formulas 1 to 7 and the data files; no password.
report::ReportSettings RegisterSettings(const Criteria& c);

// ---- the registration reports (RptRegRpts) ----

struct RegistrationMode {
    std::string caption;  // set at load
    int kind = 0;         // the kind selected
    std::string layout;
};
// Modes 1 to 3; nothing for any other.
std::optional<RegistrationMode> RegistrationModeOf(int intDecide);

struct RegistrationCriteria {
    int mode = 1;
    kv::Date from, to;
    std::optional<long> party;  // "Select" with the chosen entry's key
};
// Selection, named formulas 1 to 7 and data files 0 to 3; a mode outside 1 to
// 3 gives no selection.
report::ReportSettings RegistrationSettings(const RegistrationCriteria& c);

}  // namespace registers
