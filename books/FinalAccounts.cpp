/*
 * Turns account figures into the rows of a profit and loss account or a balance sheet, and those
 * rows into list lines, printed text, report settings or work tables. SQL steps pick the accounts
 * in group order, Groups totals them and Placement sets them left and right. Amounts arrive as
 * debit less credit; what is shown as a credit is stored with the sign turned. A row with an
 * account id details its group's row, so the totals skip it. The balance sheet needs its profit
 * first: BalanceSheetRows adds it to the capital and shares it among the partners.
 */
#include "books/FinalAccounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/print/TextPageWriter.h"
#include "rules/Balances.h"
#include "rules/DocAmounts.h"
#include "rules/rows/StockSetRows.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace books {
namespace {

// The first balance sheet step names the same id inside its SQL text, so the two must change
// together.
constexpr std::int64_t kCapitalGroup = 1;
// Its balance gets a row of its own at the foot of the balance sheet, when it isn't nothing.
constexpr std::int64_t kOpeningDifferenceAccount = 13;

// Rounds to hundredths before testing, so sums of doubles that miss zero by a hair count as
// nothing: 0.004 gives 0 and is nothing, -0.006 gives -1 and is not.
bool IsNothing(double amount) { return std::llround(amount * 100) == 0; }

// An account together with its group, as one row of the StepAccounts query.
struct StepAccount {
    std::int64_t actId = 0, grpId = 0;
    std::string name, grpName;
};

// A statement step: the groups it reads, their order, the side and section
// it writes to.
struct Step {
    // Handed to the progress callback with the count of accounts read.
    const char* text;
    // Pasted into the query as it stands, so it must be constant SQL text and never hold input.
    const char* where;
    bool byGroupName;  // the expense steps list groups by name
    // In the profit and loss account this also sets the sign: left steps keep debit less credit,
    // right steps turn it. The balance sheet doesn't read it, as there the sign of a group's total
    // picks the side.
    bool right;
    // Section 1 leads to the gross profit, section 2 to the net profit.
    int sec;
};

// The order is fixed in two ways. BalanceSheetProfit takes its five sums by position, and within a
// section the left steps must come before the right one, because Placement::NewLeft doesn't look
// for free rows. Expense groups whose ActGrpExt starts with '1' count towards the gross profit,
// the others only towards the net.
const Step kProfitLossSteps[] = {
    {"Step 1 of 5", "ActGrpMst.ActGrpType IN ('PURC')", false, false, 1},
    {"Step 2 of 5...", "ActGrpMst.ActGrpType IN ('EXPN') AND substr(ActGrpMst.ActGrpExt, 1, 1) = '1'", true,
     false, 1},
    {"Step 3 of 5...", "ActGrpMst.ActGrpType IN ('SALE')", false, true, 1},
    {"Step 4 of 5...", "ActGrpMst.ActGrpType IN ('EXPN') AND substr(ActGrpMst.ActGrpExt, 1, 1) <> '1'", true,
     false, 2},
    {"Step 5 of 5...", "ActGrpMst.ActGrpType IN ('INCO')", false, true, 2},
};

// One company a master file: no company condition, as the trial balance reads it.
std::vector<StepAccount> StepAccounts(const db::Connection& cnMst, const std::string& where,
                                      bool byGroupName) {
    std::vector<StepAccount> accounts;
    db::Recordset rs;
    // Groups of one name stay apart: their id breaks the tie.
    const std::string order = byGroupName ? "ActGrpMst.ActGrpName, ActMst.ActGrpId, ActMst.ActName"
                                          : "ActMst.ActGrpId, ActMst.ActName";
    // Both orders keep the accounts of one group next to each other, which Groups relies on. The
    // columns are read by position, so the SELECT list and the braces below must stay in step.
    for (rs.Open(cnMst,
                 "SELECT ActMst.ActId, ActMst.ActGrpId, ActMst.ActName, ActGrpMst.ActGrpName FROM ActMst "
                 "INNER JOIN ActGrpMst ON ActMst.ActGrpId = ActGrpMst.ActGrpId WHERE " +
                     where + " ORDER BY " + order);
         !rs.Eof(); rs.MoveNext())
        accounts.push_back({rs[0].ToLong(), rs[1].ToLong(), rs[2].ToString(), rs[3].ToString()});
    return accounts;
}

// The accounts of a step cut into their groups, as they follow each other.
struct GroupOfStep {
    std::int64_t grpId = 0;
    std::string name;
    // The sum of all the group's accounts, including those too small to be shown.
    double total = 0;
    // The pointers lead into the vector given to Groups, which must outlive the groups and not
    // grow meanwhile.
    std::vector<std::pair<const StepAccount*, double>> accounts;
};

// One pass that starts a new group whenever the group id differs from the last one. Ids 5, 5, 7
// give two groups, but 5, 7, 5 would give three, so the accounts must come sorted by group. No
// accounts give no groups.
template <typename AmountOf>
std::vector<GroupOfStep> Groups(const std::vector<StepAccount>& accounts, AmountOf amountOf,
                                const std::string& text, const StatementProgress& progress) {
    std::vector<GroupOfStep> groups;
    long read = 0;
    for (const StepAccount& a : accounts) {
        if (groups.empty() || groups.back().grpId != a.grpId) groups.push_back({a.grpId, a.grpName, 0, {}});
        const double amount = amountOf(a.actId);
        groups.back().total += amount;
        groups.back().accounts.emplace_back(&a, amount);
        // The callback may be empty. The count runs from 1 up to the number of accounts in this
        // step.
        if (progress) progress(text, ++read, static_cast<long>(accounts.size()));
    }
    return groups;
}

// Places items on the rows of a statement: left and right items each fill the
// rows from the top of their section, a new row appended when none is left.
class Placement {
public:
    std::vector<StatementRow> rows;
    // The last number given out. It can run ahead of the row count, because a left group that
    // writes nothing still uses one up.
    long counter = 0;

    // A left-hand item on a new row numbered srNo.
    void NewLeft(long srNo, int sec, std::string text, double val, std::int64_t grpId, std::int64_t actId) {
        // The caller raises the counter and passes the number in. The row goes to the end without
        // a search for a free one, so left_ matches the row's place in its section only while no
        // right-hand item has added a row there.
        StatementRow r{.srNo = srNo, .sec = sec};
        SetLeft(r, std::move(text), val, grpId, actId);
        rows.push_back(std::move(r));
        ++left_[sec];
    }
    // A left-hand item on the section's next row without one.
    void FillLeft(int sec, std::string text, double val, std::int64_t grpId, std::int64_t actId) {
        // The count before the increase is the index, from 0, of the first row of the section
        // without a left item.
        SetLeft(Next(sec, left_[sec]++), std::move(text), val, grpId, actId);
    }
    void FillRight(int sec, std::string text, double val, std::int64_t grpId, std::int64_t actId) {
        // With three left rows in the section, the first three right items go beside them and the
        // fourth gets a new row.
        StatementRow& r = Next(sec, right_[sec]++);
        r.part2 = std::move(text);
        r.val2 = val;
        r.grpId2 = grpId;
        r.actId2 = actId;
    }
    StatementRow& Append(int sec) {
        // Leaves left_ and right_ as they are, so a later FillLeft or FillRight could write onto
        // this row; append free-standing rows last. The returned reference holds only until
        // another row is added.
        rows.push_back({.srNo = ++counter, .sec = sec});
        return rows.back();
    }

private:
    static void SetLeft(StatementRow& r, std::string text, double val, std::int64_t grpId,
                        std::int64_t actId) {
        r.part1 = std::move(text);
        r.val1 = val;
        r.grpId1 = grpId;
        r.actId1 = actId;
    }
    // The section's n-th row (from 0), appended when the section has fewer.
    StatementRow& Next(int sec, long n) {
        // Counts just the rows of this section, since seen moves on only when the section matches.
        // One appended row is enough, because the side counts go up by one at a time.
        long seen = 0;
        for (StatementRow& r : rows)
            if (r.sec == sec && seen++ == n) return r;
        return Append(sec);
    }
    // Items placed so far on each side, by section; a section not yet met starts at 0.
    std::map<int, long> left_, right_;
};

// Debit less credit by account id, so a debit surplus is positive. Find supplies 0 for an account
// that has no entry.
std::map<std::int64_t, double> PeriodAmounts(const StatementScope& s, const kv::Date& from,
                                             const kv::Date& to) {
    std::map<std::int64_t, double> amounts;
    for (const auto& [key, sums] : GetActDrCrs(from, to, DrCrPer::Period, s.cnTrn, s.newId, s.oldId))
        amounts[key.id] = sums.dr - sums.cr;
    return amounts;
}

// The same of the listed accounts alone, which read only their own rows; a
// list too long for one statement's values reads every account.
std::map<std::int64_t, double> PeriodAmounts(const StatementScope& s, const kv::Date& from,
                                             const kv::Date& to, const std::vector<std::int64_t>& actIds) {
    constexpr std::size_t kMostListed = 3000;
    // The map may then hold accounts that were not asked for. That does no harm to ProfitLossRows,
    // which looks up its own ids one by one.
    if (actIds.size() > kMostListed) return PeriodAmounts(s, from, to);
    std::map<std::int64_t, double> amounts;
    for (const auto& [key, sums] :
         GetActDrCrsOf(actIds, from, to, DrCrPer::Period, s.cnTrn, s.newId, s.oldId))
        amounts[key.id] = sums.dr - sums.cr;
    return amounts;
}

// An account without figures counts as 0 instead of being an error.
double Find(const std::map<std::int64_t, double>& m, std::int64_t id) {
    const auto it = m.find(id);
    return it == m.end() ? 0 : it->second;
}

}  // namespace

// Drops trailing zeros, so 12.50 gives "12.5". From 10 to the power of digits upwards it changes
// to exponent form: 1e15 with 15 digits gives "1e+15".
std::string SignificantDigits(double value, int digits) {
    if (value == 0) return "0";  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

namespace {

// An amount with the suffix of its sign; a blank for 0.
std::string Suffixed(double v, const char* above, const char* below) {
    // Only an exact 0 is blanked. Otherwise the sign moves into the suffix: -250 with " Cr" and "
    // Dr" shows 250 followed by " Dr".
    if (v == 0) return " ";
    return FormatDec(std::fabs(v), 2) + (v > 0 ? above : below);
}

// A balancing line: column is 0 for the left side or 2 for the right, and the amount goes in the
// cell after it. Callers turn a loss positive first, as the caption already tells the direction.
StatementLine Added(int column, const std::string& text, double amount, long colour) {
    StatementLine l;
    l.cell[column] = text;
    l.bold[column] = true;
    l.cell[column + 1] = FormatDec(amount, 2);
    l.bold[column + 1] = true;
    l.colour[column + 1] = colour;
    return l;
}

StatementLine TotalsLine(double left, double right) {
    StatementLine l;
    l.cell[1] = FormatDec(left, 2);
    l.cell[3] = FormatDec(right, 2);
    l.bold[1] = l.bold[3] = true;
    l.colour[1] = l.colour[3] = kStatementMagenta;
    return l;
}

}  // namespace

// Goes through the rows once, keeping a running total for each side. Rows of one section must
// stand together, because a change of section is what brings in the gross lines.
std::vector<StatementLine> StatementListLines(const std::vector<StatementRow>& rows, StatementKind kind) {
    const bool pl = kind == StatementKind::ProfitLoss;
    std::vector<StatementLine> lines;
    double left = 0, right = 0;
    int previous = 0;
    for (const StatementRow& r : rows) {
        // previous is 0 until the first row has been read, so no section may be numbered 0. With
        // left 700 and right 1000, Gross Profit 300 fills up the left, both totals show 1000, and
        // 300 opens the right side of the next section. With the sides swapped, Gross Loss 300
        // fills the right and opens the left. Rows of a single section get no gross lines.
        if (previous != 0 && previous != r.sec) {
            const double d = right - left;
            if (d >= 0) {
                lines.push_back(Added(0, "Gross Profit", d, kStatementBlue));
                lines.push_back(TotalsLine(right, right));
                lines.emplace_back();
                lines.push_back(Added(2, "Gross Profit", d, kStatementBlue));
                left = 0, right = d;
            } else {
                lines.push_back(Added(2, "Gross Loss", -d, kStatementRed));
                lines.push_back(TotalsLine(left, left));
                lines.emplace_back();
                lines.push_back(Added(0, "Gross Loss", -d, kStatementRed));
                left = -d, right = 0;
            }
        }
        // Account rows are already contained in their group's row and would count twice. Stock
        // rows have both ids 0 and do count; rows with a negative group id stay out.
        if (r.actId1 == 0 && r.grpId1 >= 0) left += r.val1;
        if (r.actId2 == 0 && r.grpId2 >= 0) right += r.val2;
        previous = r.sec;
        StatementLine l;
        l.cell[0] = (r.actId1 > 0 ? "    " : "") + r.part1;
        l.cell[2] = (r.actId2 > 0 ? "    " : "") + r.part2;
        // The side whose sign was turned when the rows were made, right for profit and loss and
        // left for the balance sheet, takes " Cr" above 0. The other side still holds debit less
        // credit and goes through DrCr. A 0 shows as a blank, which keeps the partners'
        // explanatory lines free of amounts.
        if (!kv::Trim(r.part1).empty())
            l.cell[1] = pl ? (r.val1 == 0 ? " " : DrCr(r.val1)) : Suffixed(r.val1, " Cr", " Dr");
        if (!kv::Trim(r.part2).empty())
            l.cell[3] = pl ? Suffixed(r.val2, " Cr", " Dr") : (r.val2 == 0 ? " " : DrCr(r.val2));
        // Kept as text in the order group, account for the left, then group, account for the
        // right. The balancing and totals lines don't get ids here.
        const std::int64_t ids[] = {r.grpId1, r.actId1, r.grpId2, r.actId2};
        for (int k = 0; k < 4; ++k) l.ids[k] = std::to_string(ids[k]);
        // Group rows alone stand out; stock rows have group id 0 and stay plain.
        if (r.grpId1 > 0 && r.actId1 == 0) {
            l.bold[0] = l.bold[1] = true;
            l.colour[1] = r.val1 < 0 ? kStatementRed : kStatementBlue;
        }
        if (r.grpId2 > 0 && r.actId2 == 0) {
            l.bold[2] = l.bold[3] = true;
            l.colour[3] = r.val2 > 0 ? kStatementRed : kStatementBlue;
        }
        lines.push_back(std::move(l));
    }
    if (pl) {
        // The net amount levels the sides. Left 200 and right 300 give a profit of 100 and two
        // totals of 300; left 500 and right 300 give n = -200, and right - n brings the right
        // total to 500.
        const double n = right - left;
        if (n >= 0) {
            lines.push_back(Added(0, "Net Profit", n, kStatementBlue));
            lines.push_back(TotalsLine(left + n, right));
        } else {
            lines.push_back(Added(2, "Net Loss", -n, kStatementRed));
            lines.push_back(TotalsLine(left, right - n));
        }
    } else {
        // No balancing line is added here, so sides that don't agree show two different totals.
        lines.push_back(TotalsLine(left, right));
    }
    return lines;
}

namespace {

// Differs from Suffixed at 0, which is printed with the second suffix and not left blank.
std::string SignText(double v, const char* above, const char* below) {
    return FormatDec(std::fabs(v), 2) + (v > 0 ? above : below);
}

// The company line: its name wide and condensed, about the middle.
std::string CompanyTextLine(const std::string& name) {
    // The name is reckoned at 6/5 of a column a character: 20 characters take 24 columns and get
    // (78 - 24) / 2 = 27 blanks before them. From 64 characters on no blanks are left.
    const long w = std::lrint(static_cast<double>(name.size()) * 6 / 5);  // halves to even
    const long n = (78 - w) / 2;
    return "\x12" + BlankStr(n > 0 ? static_cast<int>(n) : 0) + "\x0e\x0f" + name + "\x12";
}

}  // namespace

// Prints the statement in two halves, page by page, working out the gross and net figures anew
// from the rows. Without rows nothing is written, not even a page head.
void WriteStatementText(print::TextPageWriter& out, const std::vector<StatementRow>& rows, StatementKind kind,
                        const kv::Date& from, const kv::Date& to, int pageLength) {
    if (rows.empty()) return;
    const bool pl = kind == StatementKind::ProfitLoss;
    const auto& c = Ctx();
    const std::string dashes = RepeatStr("-", 80), wideRule = "\x12" + dashes;
    const std::string company = CompanyTextLine(c.strCompName);
    // The balance sheet takes its date from the first date argument and doesn't use the second.
    const std::string title =
        "\x0e\x0f" +
        (pl ? "  Profit & Loss Amount   From " + from.Format("dd/MM/yyyy") + "  To " + to.Format("dd/MM/yyyy")
            : "  Balance Sheet As on Date :" + from.Format("dd/MM/yyyy"));
    // The heads take 78 columns at the normal pitch, while the condensed body lines take 134: two
    // halves of 50 and 15, with two blanks before each.
    const std::string heads = "  " + AlignText(27, pl ? "Particulars" : "Liabilities", kAlignLeft) +
                              AlignText(10, "Amount", kAlignRight) + "  " +
                              AlignText(27, pl ? "Particulars" : "Assets     ", kAlignLeft) +
                              AlignText(10, "Amount", kAlignRight);
    // The handlers refer to this function's own variables, so they may run only during this call.
    // The head takes nine lines on the first page, which has the address, and seven on later ones.
    out.onPageHead = [&](print::TextPageWriter& w) {
        if (w.Page() == 1) {
            w.Line("");
            w.Line(company);
            w.Line(AlignText(80, c.strCompAdd1 + " " + c.strCompAdd2, kAlignCenter));
            w.Line(AlignText(80,
                             c.strCompCity + "-" + c.strCompZip + ", " + c.strCompState + ", " +
                                 c.strCompExtra1 + ". Phone: " + c.strCompPhone + ", " + c.strCompExtra2,
                             kAlignCenter));
        } else {
            w.Line("\x12");
            w.Line(company);
        }
        w.Line("");
        w.Line(title);
        w.Line(wideRule);
        w.Line(heads);
        w.Line(dashes);
    };
    // Written with Line and not with counted, which could ask for another page break while this
    // one is being made. The foot's three lines thus come on top of pageLength.
    out.onPageBreak = [&](print::TextPageWriter& w) {
        w.Line(wideRule);
        w.Line(BlankStr(60) + AlignText(18, "Page No : " + std::to_string(w.Page()), kAlignRight));
        w.Line("");
    };
    // Body lines must go through here, as this is where a page that has reached pageLength is
    // broken.
    const auto counted = [&](const std::string& text) {
        out.Line(text);
        if (out.LinesOnPage() >= pageLength) out.BreakPage();
    };
    // The three trailing blanks stand where the rows have " Cr" or " Dr", so the digits line up
    // with the amounts above.
    const auto figure = [](double v) { return AlignText(15, FormatDec(v, 2) + "   ", kAlignRight); };
    // The 52 blanks between the dashes are the gap of two and the right caption's 50, which puts
    // the rule under both amount columns.
    const std::string rule = "\x0f  " + BlankStr(50) + RepeatStr("-", 15) + BlankStr(52) + RepeatStr("-", 15);
    const auto totals = [&](double l, double r) {
        counted("\x0f  " + BlankStr(50) + figure(l) + BlankStr(52) + figure(r));
    };
    const auto onLeft = [&](const char* text, double v) {
        counted("\x0f  " + AlignText(50, text, kAlignLeft) + figure(v));
    };
    // The 65 blanks stand for the whole left half, caption 50 and amount 15.
    const auto onRight = [&](const char* text, double v) {
        counted("\x0f  " + BlankStr(65) + "  " + AlignText(50, text, kAlignLeft) + figure(v));
    };

    out.Begin();
    double left = 0, right = 0;
    int previous = 0;
    for (const StatementRow& r : rows) {
        // Only the profit and loss account is cut into gross and net. The gross figure is carried
        // over as in StatementListLines, so a change to the carry belongs in both places.
        if (pl && previous != 0 && previous != r.sec) {
            const double d = right - left;
            if (d >= 0) {
                onLeft("Gross Profit", d);
                counted(rule);
                totals(right, right);
                counted(rule);
                counted("  ");
                onRight("Gross Profit", d);
                left = 0, right = d;
            } else {
                onRight("Gross Loss", -d);
                counted(rule);
                totals(left, left);
                counted(rule);
                counted("  ");
                onLeft("Gross Loss", -d);
                left = -d, right = 0;
            }
        }
        previous = r.sec;
        if (r.actId1 == 0) left += r.val1;
        if (r.actId2 == 0) right += r.val2;
        // Gives 65 columns in either case. An empty side must be filled with blanks too, or the
        // right half would slide to the left.
        const auto side = [](const std::string& part, std::int64_t actId, const std::string& amount) {
            const std::string caption = (actId > 0 ? "   " : "") + part;
            const bool blank = kv::Trim(part).empty();
            return AlignText(50, caption, kAlignLeft) +
                   (blank ? BlankStr(15) : AlignText(15, amount, kAlignRight));
        };
        const std::string a1 = pl ? DrCr(r.val1) : SignText(r.val1, " Cr", " Dr");
        const std::string a2 = pl ? SignText(r.val2, " Cr", " Dr") : DrCr(r.val2);
        counted("\x0f  " + side(r.part1, r.actId1, a1) + "  " + side(r.part2, r.actId2, a2));
    }
    if (pl) {
        const double d = right - left;
        // Once the net line is added both sides equal the larger one, so that total is printed
        // twice.
        if (d >= 0) {
            onLeft("Net Profit", d);
            counted(rule);
            totals(right, right);
        } else {
            onRight("Net Loss", -d);
            counted(rule);
            totals(left, left);
        }
        counted(rule);
    } else {
        counted(rule);
        totals(left, right);
        counted(rule);
    }
    // The last page is filled up with empty lines so that its foot stands as low as on the others.
    // The foot is called directly because BreakPage is for going on to a further page. With no
    // line on the page there is nothing to close.
    if (out.LinesOnPage() > 0) {
        while (out.LinesOnPage() < pageLength) out.Line("");
        out.onPageBreak(out);
    }
}

// The selection picks one run in PLStd and ties PLStdDiff to the same id, so the run must have
// been written with WriteStatement first.
report::ReportSettings StatementSettings(StatementKind kind, long runId, const kv::Date& from,
                                         const kv::Date& to, double profit) {
    const auto& c = Ctx();
    report::ReportSettings s;
    s.SelectionFormula =
        "{PLStd.PLStdId} = " + std::to_string(runId) + " And {PLStd.PLStdId} = {PLStdDiff.PLStdId}";
    s.DataFiles = {{0, c.strWorkPath}, {1, c.strWorkPath}};
    s.Formulas = {{0, "CompName = '" + c.strCompName + "'"},
                  {1, "Address = '" + c.strCompAdd1 + " " + c.strCompAdd2 + "'"},
                  {2, "City = '" + c.strCompCity + " - " + c.strCompZip + "'"}};
    if (kind == StatementKind::ProfitLoss) {
        s.Formulas[3] =
            "OnDate = 'From " + from.Format("dd/MM/yyyy") + "  To " + to.Format("dd/MM/yyyy") + "'";
    } else {
        // As in the printed text, the balance sheet's date comes in the first date argument. The
        // profit is passed on only for this kind.
        s.Formulas[3] = "OnDate = '" + from.Format("dd/MM/yyyy") + "'";
        // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 is written as 0.3.
        s.Formulas[4] = "CurDiff = " + SignificantDigits(profit, 15);
    }
    return s;
}

// PLStdDiff is named along with PLStd because both keep their rows under the same PLStdId.
report::WorkRun StatementWorkRun(long id) { return report::WorkRun("PLStd", "PLStdId", {"PLStdDiff"}, id); }

// Reads the accounts of all five steps, fetches their amounts in one go, then places the groups
// step by step. The rows come out in rising srNo with section 1 before section 2, as the list and
// the text output need.
std::vector<StatementRow> ProfitLossRows(const StatementScope& s, const kv::Date& from, const kv::Date& to,
                                         bool detail, double openingStock, double closingStock,
                                         const StatementProgress& progress) {
    // The steps' accounts first, so that only their figures are read.
    std::vector<std::vector<StepAccount>> stepAccounts;
    std::vector<std::int64_t> ids;
    for (const Step& step : kProfitLossSteps) {
        stepAccounts.push_back(StepAccounts(s.cnMst, step.where, step.byGroupName));
        for (const StepAccount& a : stepAccounts.back()) ids.push_back(a.actId);
    }
    const auto amounts = PeriodAmounts(s, from, to, ids);
    Placement p;
    // Both ids are 0, so the row counts in the totals without belonging to a group. A stock value
    // of 0 or less gets no row.
    if (openingStock > 0) p.NewLeft(++p.counter, 1, "Opening stock", openingStock, 0, 0);
    for (std::size_t k = 0; k < std::size(kProfitLossSteps); ++k) {
        const Step& step = kProfitLossSteps[k];
        const auto& accounts = stepAccounts[k];
        const auto groups = Groups(
            accounts, [&](std::int64_t id) { return Find(amounts, id); }, step.text, progress);
        for (const GroupOfStep& g : groups) {
            if (!step.right) {
                // A left group takes its number even when it writes nothing.
                const long number = ++p.counter;
                // The test is on the group's total, so accounts that cancel out, such as 500 and
                // -500, are left out with their group even when detail is asked for.
                if (IsNothing(g.total)) continue;
                p.NewLeft(number, step.sec, g.name, g.total, g.grpId, 0);
                if (detail)
                    for (const auto& [a, amount] : g.accounts)
                        if (!IsNothing(amount))
                            p.NewLeft(++p.counter, step.sec, a->name, amount, g.grpId, a->actId);
            } else {
                if (IsNothing(g.total)) continue;
                // Sales and income are normally in credit: debit 0 and credit 1000 give a total of
                // -1000, which is shown as 1000. The accounts below are turned the same way.
                p.FillRight(step.sec, g.name, -g.total, g.grpId, 0);
                if (detail)
                    for (const auto& [a, amount] : g.accounts)
                        if (!IsNothing(amount)) p.FillRight(step.sec, a->name, -amount, g.grpId, a->actId);
            }
        }
        // True after the sales step alone. Placed there, the closing stock falls into section 1
        // and so enters the gross profit.
        if (step.right && step.sec == 1 && closingStock > 0)
            p.FillRight(1, "Closing stock", closingStock, 0, 0);
    }
    return p.rows;
}

// Gives each section the surplus of the one before it, right less left, and the first one 0. With
// 700 left and 1000 right in section 1, section 2 gets 300. The surplus is not added up over
// several sections.
std::vector<SectionDiff> SectionDiffs(const std::vector<StatementRow>& rows) {
    std::map<int, std::pair<double, double>> totals;  // section: left, right
    for (const StatementRow& r : rows) {
        // The map sorts by section number, so the order of the rows doesn't matter here.
        auto& t = totals[r.sec];
        if (r.actId1 == 0 && r.grpId1 >= 0) t.first += r.val1;
        if (r.actId2 == 0 && r.grpId2 >= 0) t.second += r.val2;
    }
    std::vector<SectionDiff> diffs;
    double previous = 0;
    for (const auto& [sec, t] : totals) {
        diffs.push_back({sec, previous});
        previous = t.second - t.first;
    }
    return diffs;
}

// Closing balances by account, positive for a debit. A caller can read them once and hand them to
// the BalanceSheetRows overload that takes figures.
AccountFigures BalanceSheetFigures(const StatementScope& s, const kv::Date& asOn) {
    return GetActBals(asOn, "CL", s.cnTrn, s.newId, s.oldId);
}

double BalanceSheetProfit(const StatementScope& s, const kv::Date& yearFrom, const kv::Date& asOn,
                          double openingStock, double closingStock, const StatementProgress& progress) {
    return BalanceSheetProfit(s, PeriodAmounts(s, yearFrom, asOn), openingStock, closingStock, progress);
}

double BalanceSheetProfit(const StatementScope& s, const AccountFigures& amounts, double openingStock,
                          double closingStock, const StatementProgress& progress) {
    // One sum for each entry of kProfitLossSteps, in that order: purchases, expenses before the
    // gross profit, sales, other expenses, income.
    double sums[5] = {};
    for (int k = 0; k < 5; ++k) {
        const Step& step = kProfitLossSteps[k];
        const auto accounts = StepAccounts(s.cnMst, step.where, step.byGroupName);
        long read = 0;
        for (const StepAccount& a : accounts) {
            sums[k] += Find(amounts, a.actId);
            if (progress) progress(step.text, ++read, static_cast<long>(accounts.size()));
        }
    }
    // Sales and income sums are negative when in credit, hence the minus signs. Opening stock 100,
    // purchases 500, expenses 50, sales -1000, closing stock 200, other expenses 150 and income
    // -30 give 1000 - 650 = 350, then 550, 400 and at last 430.
    double profit = openingStock + sums[0];
    profit += sums[1];
    profit = -sums[2] - profit;
    profit += closingStock;
    profit -= sums[3];
    // Income counts with its sign, as the profit and loss account takes it.
    profit += -sums[4];
    // The profit is used as the window shows it, to the paisa.
    return static_cast<double>(std::llround(profit * 100)) / 100;
}

BalanceSheet BalanceSheetRows(const StatementScope& s, const kv::Date& asOn, bool detail, double profit,
                              double closingStock, const StatementProgress& progress) {
    return BalanceSheetRows(s, BalanceSheetFigures(s, asOn), detail, profit, closingStock, progress);
}

// Places each group by the sign of its total and breaks the capital group down by partner. The
// profit must already be worked out, with the same closing stock that is passed here.
BalanceSheet BalanceSheetRows(const StatementScope& s, const AccountFigures& balances, bool detail,
                              double profit, double closingStock, const StatementProgress& progress) {
    // Profit share in percent by account. try_emplace keeps the first value, so with several
    // ActExt rows for an account the lowest ActExtId wins.
    std::map<std::int64_t, float> shares;
    {
        db::Recordset rs;
        for (rs.Open(s.cnMst, "SELECT ActId, CapShare FROM ActExt ORDER BY ActExtId"); !rs.Eof();
             rs.MoveNext())
            shares.try_emplace(rs[0].ToLong(), static_cast<float>(rs[1].ToDouble()));
    }
    BalanceSheet out;
    Placement p;
    const Step steps[] = {
        {"Step 1 of 2 ...", "ActGrpMst.ActGrpType IN ('LIAB') AND ActGrpMst.ActGrpId = 1", false, false, 1},
        {"Step 1 of 2 ...", "ActGrpMst.ActGrpType IN ('LIAB') AND ActGrpMst.ActGrpId <> 1", false, false, 1},
        // Not the closing stock value account (14): its row is the stock's own.
        {"Step 2 of 2 ...", "ActGrpMst.ActGrpType IN ('ASST', 'CASH', 'BANK', 'EMPY') AND ActMst.ActId <> 14",
         false, false, 1},
    };
    for (const Step& step : steps) {
        const auto accounts = StepAccounts(s.cnMst, step.where, false);
        // Compares addresses, so the loop must go on taking the steps by reference. The flag tells
        // the caller that the capital group has no accounts to take the profit.
        if (&step == &steps[0] && accounts.empty()) out.noCapital = true;
        const auto groups = Groups(
            accounts, [&](std::int64_t id) { return Find(balances, id); }, step.text, progress);
        for (const GroupOfStep& g : groups) {
            if (IsNothing(g.total)) continue;
            const bool capital = g.grpId == kCapitalGroup;
            // The sign decides, not the step: a bank group in credit at -800 goes to the left as
            // 800, and a liability group in debit goes to the right.
            if (g.total >= 0) {
                p.FillRight(1, g.name, g.total, g.grpId, 0);
                if (detail)
                    for (const auto& [a, balance] : g.accounts)
                        if (!IsNothing(balance)) p.FillRight(1, a->name, balance, g.grpId, a->actId);
                continue;
            }
            // The capital group takes up the profit: a total of -10000 with a profit of 430 shows
            // 10430, and a loss lowers it.
            p.FillLeft(1, g.name, capital ? profit - g.total : -g.total, g.grpId, 0);
            // Partners get their three lines whether or not detail is asked for. These carry an
            // account id, so they don't add to the left total a second time.
            for (const auto& [a, balance] : g.accounts) {
                if (IsNothing(balance)) continue;
                if (!capital) {
                    if (detail) p.FillLeft(1, a->name, -balance, g.grpId, a->actId);
                    continue;
                }
                // The share is kept single-precision; its product shows so.
                const float share = shares.contains(a->actId) ? shares.at(a->actId) : 0.0F;
                // With a profit of 430, a share of 50 and a balance of -5000 the part is 215 and
                // the closing capital 5215. Two such partners make up the group's 10430; the
                // shares must come to 100 for that to hold. An account without a share gets 0.
                const double part = profit * static_cast<double>(share) / 100;
                const double closing = part - balance;
                p.FillLeft(1, a->name + " 's Capital", closing, kCapitalGroup, a->actId);
                // Collected for SaveCapShares, which stores the closing capital by account.
                out.partners.push_back({a->actId, closing});
                p.FillLeft(1, "Balance = " + DrCr(balance), 0, kCapitalGroup, a->actId);
                // Seven digits suit a float: a share of 33.33 would show as 33.3300018310547 with
                // fifteen. The amount is 0 because the figures stand in the text.
                p.FillLeft(
                    1,
                    profit >= 0
                        ? "Add profit " + SignificantDigits(share, 7) + "% = " + SignificantDigits(part, 15)
                        : "Deduct loss " + SignificantDigits(share, 7) + "% =" + SignificantDigits(part, 15),
                    0, kCapitalGroup, a->actId);
            }
        }
    }
    // Stands on a new row below both sides and is written even when the value is 0. Its fields are
    // set before the next Append, which may move the rows and leave this reference dangling.
    StatementRow& stock = p.Append(1);
    stock.part2 = "Closing stock value.";
    stock.val2 = closingStock;
    // Not turned, so a debit balance adds to the right side and a credit balance lowers it.
    const double difference = Find(balances, kOpeningDifferenceAccount);
    if (!IsNothing(difference)) {
        StatementRow& r = p.Append(1);
        r.part2 = "Opening Balance Difference ";
        r.val2 = difference;
    }
    out.rows = std::move(p.rows);
    return out;
}

// Stores the rows and the section differences under the one id that Renew hands to the callback.
// The 12 must equal the number of columns named in the INSERT, and the values must follow their
// order.
void WriteStatement(db::Connection& cnWork, report::WorkRun& run, const std::vector<StatementRow>& rows) {
    run.Renew(cnWork, [&](long id) {
        db::BatchInsert out(
            cnWork,
            "INSERT INTO PLStd (PLStdId, SrNo, Sec, Part1, val1, GrpId1, ActId1, Part2, val2, "
            "GrpId2, ActId2, ext)",
            12);
        for (const StatementRow& r : rows)
            out.Add({static_cast<long long>(id), static_cast<long long>(r.srNo), r.sec, r.part1, r.val1,
                     static_cast<long long>(r.grpId1), static_cast<long long>(r.actId1), r.part2, r.val2,
                     static_cast<long long>(r.grpId2), static_cast<long long>(r.actId2), std::string()});
        // Sends what the batch still holds; without it the last rows could be missing from the
        // table.
        out.Flush();
        for (const SectionDiff& d : SectionDiffs(rows))
            cnWork.Execute("INSERT INTO PLStdDiff (PLStdId, Sec, PreDiff) VALUES (?, ?, ?)",
                           {static_cast<long long>(id), d.sec, d.preDiff});
    });
}

// Sorting by SrNo brings back the order in which the rows were placed, with the sections together.
// The fields are filled by position, so the SELECT list must follow the members of StatementRow. A
// run without rows gives an empty vector.
std::vector<StatementRow> ReadStatement(const db::Connection& cnWork, long runId) {
    std::vector<StatementRow> rows;
    db::Recordset rs;
    for (rs.Open(
             cnWork,
             "SELECT SrNo, Sec, Part1, val1, GrpId1, ActId1, Part2, val2, GrpId2, ActId2 FROM PLStd WHERE "
             "PLStdId = ? ORDER BY SrNo, Sec",
             {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({rs[0].ToLong(), rs[1].ToInt(), rs[2].ToString(), rs[3].ToDouble(), rs[4].ToLong(),
                        rs[5].ToLong(), rs[6].ToString(), rs[7].ToDouble(), rs[8].ToLong(), rs[9].ToLong()});
    return rows;
}

// Reads back what WriteStatement stored from SectionDiffs, in section order.
std::vector<SectionDiff> ReadSectionDiffs(const db::Connection& cnWork, long runId) {
    std::vector<SectionDiff> diffs;
    db::Recordset rs;
    for (rs.Open(cnWork, "SELECT Sec, PreDiff FROM PLStdDiff WHERE PLStdId = ? ORDER BY Sec",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        diffs.push_back({rs[0].ToInt(), rs[1].ToDouble()});
    return diffs;
}

// Without a record for this pair of ids the default values come back, so the caller can't tell a
// missing record from a default one.
StockValues ReadStockValues(const db::Connection& cnSet, std::int16_t newId, std::int16_t oldId) {
    const auto set = rows::FindStkSet(cnSet, newId, oldId);
    if (!set) return {};
    return {set->OpStkVal, set->ClStkVal, set->Prof};
}

namespace {

// Changes the record of this pair of ids or creates it, and returns its key. It opens no
// transaction of its own; both callers hold one around it.
long WriteStockValues(db::Connection& cnSet, std::int16_t newId, std::int16_t oldId, const StockValues& v,
                      bool withProfit) {
    auto found = rows::FindStkSet(cnSet, newId, oldId);
    // Starting from the found record keeps the fields that are not set below.
    rows::StkSet set = found.value_or(rows::StkSet{.NewId = newId, .OldId = oldId});
    if (!found) set.StkSetId = rows::NewKey<rows::StkSet>(cnSet);
    set.OpStkVal = v.opening;
    set.ClStkVal = v.closing;
    // Without withProfit a profit stored earlier stays as it was.
    if (withProfit) set.Prof = v.profit;
    rows::Put(cnSet, set, found.has_value());
    return set.StkSetId;
}

}  // namespace

// Finding the record, taking a new key and writing happen in one transaction.
long SaveStockValues(db::Connection& cnSet, std::int16_t newId, std::int16_t oldId, const StockValues& v,
                     bool withProfit) {
    db::Transaction t(cnSet);
    const long id = WriteStockValues(cnSet, newId, oldId, v, withProfit);
    t.Commit();
    return id;
}

// Saves the stock values, the profit and the partners' closing capital together. Stored rows of
// accounts that are not among the partners are neither changed nor removed.
void SaveCapShares(db::Connection& cnSet, std::int16_t newId, std::int16_t oldId, const StockValues& v,
                   const std::vector<PartnerCapital>& partners) {
    db::Transaction t(cnSet);
    const long setId = WriteStockValues(cnSet, newId, oldId, v, true);
    std::vector<rows::StkSet1> kept = rows::LoadOf<rows::StkSet1>(cnSet, setId);
    for (const PartnerCapital& partner : partners) {
        auto it = std::find_if(kept.begin(), kept.end(),
                               [&](const rows::StkSet1& r) { return r.ActId == partner.actId; });
        if (it != kept.end()) {
            it->Amt = partner.amt;
            rows::Update(cnSet, *it);
            continue;
        }
        // The new row joins kept before it is inserted, so an account that comes twice in partners
        // updates its row the second time instead of getting another.
        kept.push_back({.StkSet1Id = rows::NewKey<rows::StkSet1>(cnSet),
                        .StkSetId = setId,
                        .ActId = static_cast<long>(partner.actId),
                        .Amt = partner.amt});
        rows::Insert(cnSet, kept.back());
    }
    // Committed once, after the last partner, so the capital amounts and the profit they rest on
    // are stored together.
    t.Commit();
}

}  // namespace books
