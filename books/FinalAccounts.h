#pragma once
// The trading and profit and loss account and the balance sheet: two-sided
// statement rows worked out from the account balances, written to PLStd with
// one PLStdDiff row per section under the run of the window that asked; the
// company-year's stock values and the partners' closing capitals in StkSet
// and StkSet1. Amounts are summed unrounded; a group or account counts as
// nothing when it is 0 to the paisa.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"

namespace print {
class TextPageWriter;
}

namespace books {

// A row of PLStd: a left and a right item. An empty side is " " with 0s.
struct StatementRow {
    long srNo = 0;
    int sec = 1;
    std::string part1 = " ";
    double val1 = 0;
    std::int64_t grpId1 = 0, actId1 = 0;
    std::string part2 = " ";
    double val2 = 0;
    std::int64_t grpId2 = 0, actId2 = 0;
    bool operator==(const StatementRow&) const = default;
};

// A section's PLStdDiff row: the previous section's right total less its left.
struct SectionDiff {
    int sec = 0;
    double preDiff = 0;
    bool operator==(const SectionDiff&) const = default;
};

// The company's files and year the statements read.
struct StatementScope {
    const db::Connection& cnTrn;
    const db::Connection& cnMst;
    std::int16_t newId = 0, oldId = 0;
};

// The step in hand ("Step 1 of 5", ...) and how far it is.
using StatementProgress = std::function<void(const std::string& step, long value, long max)>;

// A window's run of PLStd and PLStdDiff; id: one already written.
report::WorkRun StatementWorkRun(long id = 0);

// Trading account (section 1): opening stock, purchase and direct expense
// groups left, sales groups and closing stock right; profit and loss account
// (section 2): indirect expenses left, income right. Each account's debits
// less credits from..to, the opening balances counted from the year start.
// Stock values of 0 or below give no line.
std::vector<StatementRow> ProfitLossRows(const StatementScope& s, const kv::Date& from, const kv::Date& to,
                                         bool detail, double openingStock, double closingStock,
                                         const StatementProgress& progress = {});

// The PLStdDiff rows of a run's rows: one per section present, in order.
std::vector<SectionDiff> SectionDiffs(const std::vector<StatementRow>& rows);

// Each account's figure, debit positive, by id; an account absent is 0.
using AccountFigures = std::map<std::int64_t, double>;

// Every account's closing balance at asOn (GetActBals "CL"), read once for
// the balance sheet's profit and its rows: a year's vouchers being dated in
// the year, it is also each account's debits less credits from the year
// start with its opening balance, the figure its profit is worked from.
AccountFigures BalanceSheetFigures(const StatementScope& s, const kv::Date& asOn);

// The net profit from the year start to asOn as the balance sheet works it
// out (a loss negative), to the paisa: the trading and profit and loss
// account's own result with these stock values.
double BalanceSheetProfit(const StatementScope& s, const kv::Date& yearFrom, const kv::Date& asOn,
                          double openingStock, double closingStock, const StatementProgress& progress = {});
// The same from the accounts' figures from the year start (BalanceSheetFigures).
double BalanceSheetProfit(const StatementScope& s, const AccountFigures& figures, double openingStock,
                          double closingStock, const StatementProgress& progress = {});

// A partner's closing capital after its share of the profit.
struct PartnerCapital {
    std::int64_t actId = 0;
    double amt = 0;
};

struct BalanceSheet {
    std::vector<StatementRow> rows;
    std::vector<PartnerCapital> partners;
    bool noCapital = false;  // no account under the capital group
};

// Liabilities (credit balances) left, assets (debit balances) right, each
// group's closing balance at asOn; the capital group carries the profit and
// each partner's three lines; then the closing stock row (also at 0) and,
// when account 13 has a balance, the opening balance difference row.
BalanceSheet BalanceSheetRows(const StatementScope& s, const kv::Date& asOn, bool detail, double profit,
                              double closingStock, const StatementProgress& progress = {});
// The same from the balances at asOn already read (BalanceSheetFigures).
BalanceSheet BalanceSheetRows(const StatementScope& s, const AccountFigures& balances, bool detail,
                              double profit, double closingStock, const StatementProgress& progress = {});

// Renews run on cnWork with the rows and their section differences, in one
// transaction. Throws db::Error with the new run rolled back.
void WriteStatement(db::Connection& cnWork, report::WorkRun& run, const std::vector<StatementRow>& rows);

// A run's rows by SrNo and section, and its differences.
std::vector<StatementRow> ReadStatement(const db::Connection& cnWork, long runId);
std::vector<SectionDiff> ReadSectionDiffs(const db::Connection& cnWork, long runId);

// The company-year's StkSet row: its stock values, 0 without one.
struct StockValues {
    double opening = 0, closing = 0, profit = 0;
};
StockValues ReadStockValues(const db::Connection& cnSet, std::int16_t newId, std::int16_t oldId);
// Writes the stock values (and the profit when withProfit) to the row, made
// when missing, in a transaction of its own; gives the row's key.
long SaveStockValues(db::Connection& cnSet, std::int16_t newId, std::int16_t oldId, const StockValues& v,
                     bool withProfit);
// The row's values and each partner's closing capital (StkSet1, one row a
// partner, kept for partners no longer listed), in one transaction.
void SaveCapShares(db::Connection& cnSet, std::int16_t newId, std::int16_t oldId, const StockValues& v,
                   const std::vector<PartnerCapital>& partners);

// The list window's lines of a run: the rows with their amounts as each
// statement shows its sides, the gross block between the sections of the
// profit and loss account, its net line, and the totals line.
enum class StatementKind { ProfitLoss, BalanceSheet };
inline constexpr long kStatementBlue = 0xFF0000, kStatementRed = 0x0000FF, kStatementMagenta = 0xFF00FF;
struct StatementLine {
    std::string cell[4] = {" ", " ", " ", " "};  // left text and amount, right text and amount
    std::string ids[4];                          // GrpId1, ActId1, GrpId2, ActId2; empty on added lines
    bool bold[4] = {};
    long colour[4] = {};  // 0: the list's own
};
std::vector<StatementLine> StatementListLines(const std::vector<StatementRow>& rows, StatementKind kind);

// The text print of a run's rows on out under the company heading of the
// working context: the profit and loss account from..to, the balance sheet
// as on from. Nothing at all for no row.
void WriteStatementText(print::TextPageWriter& out, const std::vector<StatementRow>& rows, StatementKind kind,
                        const kv::Date& from, const kv::Date& to, int pageLength);

// What the layouts "RptPNL.rpt" and "RptBS.rpt" are given: the run joined to
// its differences in the work file, the company heading, the period (from
// alone for the balance sheet) and, for the balance sheet, the profit as a
// bare number ("CurDiff").
report::ReportSettings StatementSettings(StatementKind kind, long runId, const kv::Date& from,
                                         const kv::Date& to, double profit = 0);

// A number as plain text: up to digits significant digits, no grouping, no
// trailing zeros.
std::string SignificantDigits(double value, int digits);

}  // namespace books
