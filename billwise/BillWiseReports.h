#pragma once
// The fills of the bill-wise reports: the open items of an account or of an
// account group as on a date, copied into the work table TmpBW under a run id
// with the figures the layouts print, and the debtors of the reminder letters
// in RemLet. Each fill writes its rows in one transaction on the work file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportControl.h"
#include "platform/report/WorkRun.h"
#include "shell/Notices.h"

namespace billwise {

// Document kinds of the sales bills and of the purchase bills.
const std::vector<int>& SalesBillKinds();
const std::vector<int>& PurchaseBillKinds();

// The short label of a DocIdDef class code; "PVWP" is mapped only where mapPayment is set.
std::string KindLabel(const std::string& docIdDefType, bool mapPayment);

// The runs of the work tables: the report windows' TmpBW and the reminder letters' RemLet.
report::WorkRun BillWiseWorkRun();
report::WorkRun ReminderWorkRun();

enum class BillsOption { All, Sales, Purchase };

struct PendingCriteria {
    std::int64_t actId = 0;
    kv::Date asOn;
    BillsOption bills = BillsOption::All;
    double rate = 0;  // yearly, per cent
    kv::Date today;   // DocDateA of the pending rows
};

// Interest on a signed balance from the due date to the as-on date; kept for
// sales bills, negated for purchase bills, 0 for any other kind.
double BillInterest(int docId, const kv::Date& dueDate, const kv::Date& asOn, double signedBalance,
                    double rate);

// Each fill gives the number of open items it read (0: the caller shows its
// notice and still runs the layout).
int FillPendingBills(const db::Connection& cnTrn, db::Connection& cnWork, long run, const PendingCriteria& c);
int FillAdjustedBills(const db::Connection& cnTrn, db::Connection& cnWork, long run, std::int64_t actId,
                      const kv::Date& asOn);

enum class GroupSide { Receivable, Payable, All };
int FillGroupBills(const db::Connection& cnMst, const db::Connection& cnTrn, db::Connection& cnWork, long run,
                   std::int64_t grpId, GroupSide side, bool salesPurchaseOnly, const kv::Date& asOn,
                   const Tell& tell);

int FillAgeingRows(const db::Connection& cnTrn, db::Connection& cnWork, long run, std::int64_t actId,
                   bool receivable, const kv::Date& asOn);

// The three limits of the ageing report as typed.
struct AgeingCheck {
    bool warnNegative = false;           // "Ageing days should not be less than zero", then on
    std::optional<std::string> refusal;  // the run stops with this box
};
AgeingCheck CheckAgeingDays(const std::string& age1, const std::string& age2, const std::string& age3);

// The company heading of the bill-wise reports: formulas 1 to 6.
void SetBillWiseHeading(report::ReportSettings& s);
// What every bill-wise report's layout is given: the heading, the account (or
// group) line and the as-on date as formulas 7 and 8, the run's rows of TmpBW
// in the work file.
report::ReportSettings BillWiseSettings(long run, std::string_view account, const kv::Date& asOn);
// Formula 9 of the pending bills: the interest column's heading from the rate as typed.
void SetInterestFormula(report::ReportSettings& s, std::string_view typedRate);
// Formulas 9 to 16 of the ageing layout from the limits as typed.
void SetAgeingFormulas(report::ReportSettings& s, const std::string& age1, const std::string& age2,
                       const std::string& age3);

// A debtor listed for a reminder letter.
struct Debtor {
    std::int64_t actId = 0;
    std::string name;
    std::string drBal;  // two decimals
};
// The accounts of the sundry debtors group with a debit balance at the date.
std::vector<Debtor> ListDebtors(const db::Connection& cnMst, const db::Connection& cnTrn,
                                const kv::Date& date);
// The ticked debtors under a new run of run, the previous run's rows gone; gives the new run id.
long FillReminderRows(db::Connection& cnWork, report::WorkRun& run, const std::vector<Debtor>& ticked);

}  // namespace billwise
