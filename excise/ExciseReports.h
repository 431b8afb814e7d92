#pragma once
// The excise registers of a period: the excise ledger of a month with its
// Consider flags, the PLA report, the CENVAT register and the E.R.-1 return.
// Each reads Ex1 as the bill, invoice and debit-entry saves write it, writes
// its work rows under a run of its own and gives the settings of its layout.
#include <optional>
#include <string>
#include <vector>

#include "excise/ExciseOpenings.h"
#include "excise/Pla.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"

namespace excise {

// ---- the period of a report ----

enum class PeriodFocus { None, From, To };
struct PeriodRefusal {
    std::string text, title;
    bool icon = true;  // the information icon; the order check shows a plain box
    PeriodFocus focus = PeriodFocus::None;
};
// The first test the period fails, days compared: inside the year, then in order.
std::optional<PeriodRefusal> CheckRptPeriod(const kv::Date& from, const kv::Date& to,
                                            const kv::Date& yearFrom, const kv::Date& yearTo);

// The open company's heading and excise registration, and its files.
struct ExciseHeading {
    std::string name, add1, add2, city, zip, eccNo, division, range, commissionerate;
    std::string trnPath, mstPath, workPath;
};
ExciseHeading CurrentExciseHeading();

// ---- the excise ledger ----

inline constexpr int kSaleLine = 165;
inline constexpr int kPurchaseLine = 170;

struct LedgerLine {
    long ex1Id = 0;
    int docId = 0;
    std::string docType, docNo, party;  // docNo: prefix followed by the number
    std::optional<kv::Date> date;
    DutyHeads amount;
    bool consider = false;  // a sale counted against the credit (IsPay '1')
};
struct ExLedger {
    kv::Date month;  // its first day
    DutyHeads opening;
    std::vector<LedgerLine> lines;  // by date, then number
};
// The month of the day: the openings at its first day (a failing sum told)
// and every Ex1 line of it.
ExLedger LoadExLedger(const db::Connection& cnTrn, const db::Connection& cnMst, const ExciseYear& y,
                      const kv::Date& day, const Tell& tell);

// A line's credit and debit sides: purchases and lines of other kinds are
// credits, sales debits.
bool IsDebit(const LedgerLine& l);
// Running balances after each line: a purchase adds, a considered sale takes
// away, any other line moves nothing.
std::vector<DutyHeads> RunningBalances(const ExLedger& l);
struct LedgerTotals {
    DutyHeads credit, debit, closing;
    DutyHeads creditLabel;  // the credit total where the balance moved, else the opening
};
LedgerTotals TotalsOf(const ExLedger& l);

// Consider of each listed line: '1' for YES, '2' otherwise (purchases and
// debit entries too), in one transaction. Throws db::Error, nothing written.
void SaveConsiderFlags(db::Connection& cnTrn, const ExLedger& l);

// The ledger's print rows under a new run of TempExLedger.
report::WorkRun ExLedgerWorkRun();
long WriteExLedgerPrint(db::Connection& cnWork, report::WorkRun& run, const ExLedger& l);
inline constexpr const char* kExLedgerLayout = "RptExLedger.rpt";
report::ReportSettings ExLedgerSettings(const ExciseHeading& h, const ExLedger& l, long runId);

// ---- the PLA report ----

report::WorkRun PlaWorkRun();
// The openings at from and the PLA rows of the period with their running
// balances, under a new run of TPLA. Gives the openings (a failing opening sum
// told and counted 0). Throws db::Error with the previous run kept.
DutyHeads FillTPLA(const db::Connection& cnTrn, db::Connection& cnWork, report::WorkRun& run,
                   const ExciseYear& y, const kv::Date& from, const kv::Date& to, const Tell& tell);
inline constexpr const char* kPlaLayout = "rptPLA.rpt";
report::ReportSettings PlaSettings(const ExciseHeading& h, const kv::Date& from, const DutyHeads& opening,
                                   long runId);

// ---- the CENVAT register ----

inline constexpr std::size_t kSalNoWidth = 255;
std::string CenvatSelection(const kv::Date& from, const kv::Date& to, int newId, int oldId);
// ", "-joined prefix and number of each considered sale line of the days, whole.
std::string GetConsideredSalNos(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& from,
                                const kv::Date& to);
// The balances of the three heads after the register's lines of the days:
// the opening, the purchases' duty credited and the considered sales' debited.
DutyHeads CenvatClosing(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& from,
                        const kv::Date& to, const DutyHeads& opening);
report::WorkRun CenvatWorkRun();
inline constexpr const char* kCenvatLayout = "rptCENVATEX.rpt";
// Formulas 7 to 9 the openings, 12 to 14 the closings.
report::ReportSettings CenvatSettings(const ExciseHeading& h, const kv::Date& from, const kv::Date& to,
                                      const DutyHeads& opening, const DutyHeads& closing,
                                      const std::string& salNos, const ExciseYear& y);

// ---- the E.R.-1 return ----

report::WorkRun ER1WorkRun();
// A row per chapter heading of the company's products and duty rate its sale
// lines were charged at (one of zeros for a heading unsold), with the sums of the
// sale lines of the months from's to to's, under a new run of ER1 in the year
// file, the previous run deleted in the same transaction. Throws db::Error
// with nothing written and the previous run kept.
long BuildER1Rows(db::Connection& cnTrn, const db::Connection& cnMst, report::WorkRun& run,
                  const ExciseYear& y, const kv::Date& from, const kv::Date& to);
// ", "-joined prefix and number of the months' sale lines not considered, up to 255 characters.
std::string GetUnconsideredSalNos(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& from,
                                  const kv::Date& to);
inline constexpr const char* kER1Layout = "rptER1.rpt";
inline constexpr const char* kER1Subreport = "RptCENVATDet";
struct ER1Print {
    report::ReportSettings main, sub;
};
ER1Print ER1Settings(const ExciseHeading& h, const kv::Date& from, const kv::Date& to,
                     const DutyHeads& opening, const std::string& salNos, const ExciseYear& y, long runId);

}  // namespace excise
