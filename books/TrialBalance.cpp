/*
 * Gathers account closing balances, keeps the nonzero ones as TBStd rows under a run id, and turns
 * stored rows into list lines, text pages or report settings. The two halves meet only in that
 * work table: a Build function writes a run, ReadBalanceRun reads it back in the order asked for,
 * and GroupWalk feeds the rows to the hooks of the output being made. Rows of one group must
 * arrive next to each other, so the ORDER BY clauses are part of the logic. Amounts are stored as
 * doubles but tested and added as whole paise.
 */
#include "books/TrialBalance.h"

#include <cmath>
#include <set>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Recordset.h"
#include "platform/print/TextPageWriter.h"
#include "rules/Balances.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace books {
namespace {

using Paise = long long;

// llround rounds to the nearest paisa with both signs alike: 12.346 gives 1235, -12.346 gives
// -1235, and 0.004 gives 0, which RowsOf then drops.
Paise ToPaise(double amount) { return std::llround(amount * 100); }
// The division has to be done in double: 1250 paise gives 12.5, where integer division would give
// 12.
std::string Amount(Paise p) { return FormatDec(static_cast<double>(p) / 100, 2); }
// An account's or a group's column: blank for nothing.
std::string Column(Paise p) { return p == 0 ? " " : Amount(p); }

// A grpId of 0 means the account stands under no group.
struct Account {
    std::int64_t actId, grpId;
};

// The where text is joined straight into the statement, so callers pass a fixed condition and send
// values through params. Sorting by ActGrpId first keeps the accounts of a group together.
std::vector<Account> ReadAccounts(const db::Connection& cnMst, const std::string& where,
                                  const db::Params& params) {
    std::vector<Account> accounts;
    db::Recordset rs;
    // One company a master file: no company condition.
    for (rs.Open(cnMst, "SELECT ActId, ActGrpId FROM ActMst WHERE " + where + " ORDER BY ActGrpId, ActName",
                 params);
         !rs.Eof(); rs.MoveNext())
        accounts.push_back({rs[0].ToLong(), rs[1].ToLong()});
    return accounts;
}

void WriteRows(db::Connection& cnWork, long runId, const std::vector<BalanceRow>& rows) {
    // The 5 matches the five columns named, and Add must give its values in that same order.
    db::BatchInsert out(cnWork, "INSERT INTO TBStd (TBStdId, SrNo, Amt, ActId, ActGrpId)", 5);
    for (const BalanceRow& r : rows)
        out.Add({static_cast<long long>(runId), static_cast<long long>(r.srNo), r.amt,
                 static_cast<long long>(r.actId), static_cast<long long>(r.grpId)});
    // Must follow the last Add, so that a final batch that is not full is written too.
    out.Flush();
}

// The rows of the accounts with a balance, numbered by number(read, written).
template <typename Number>
std::vector<BalanceRow> RowsOf(const std::vector<Account>& accounts,
                               const std::map<std::int64_t, double>& balances, Number number,
                               const BalanceProgress& progress) {
    std::vector<BalanceRow> rows;
    // Counts each account looked at, skipped ones included, and is raised only after the row is
    // made, so number sees zero-based values. If the second of three accounts has no balance, the
    // first and third are numbered with read 0 and 2, and written 0 and 1.
    long read = 0;
    for (const Account& a : accounts) {
        const auto found = balances.find(a.actId);
        // An account missing from the map counts as zero and is skipped, like one whose balance
        // rounds to zero paise.
        const Paise p = found == balances.end() ? 0 : ToPaise(found->second);
        // The amount stored is the rounded one, 12.346 becoming 12.35, so ToPaise finds the same
        // paise again when the row is read back.
        if (p != 0)
            rows.push_back({number(read, static_cast<long>(rows.size())), static_cast<double>(p) / 100,
                            a.actId, a.grpId});
        ++read;
        // Called for skipped accounts too, so the value climbs to max without gaps.
        if (progress) progress(read, static_cast<long>(accounts.size()));
    }
    return rows;
}

std::string NameIn(const std::map<std::int64_t, std::string>& names, std::int64_t id) {
    // Uses find because operator[] is not available on a const map; an unknown id gives an empty
    // name, not an error.
    const auto it = names.find(id);
    return it == names.end() ? std::string() : it->second;
}

// A row's two sides, and a group's net on one side.
struct Sides {
    Paise dr = 0, cr = 0;
};
// The sign picks the side: 7000 gives {7000, 0} and -3000 gives {0, 3000}. Zero leaves both sides
// at 0.
Sides SidesOf(Paise signedAmount) {
    return signedAmount >= 0 ? Sides{signedAmount, 0} : Sides{0, -signedAmount};
}

// The walk both outputs share: groups as they change, accounts, the closing of
// a group and the totals of both columns.
class GroupWalk {
public:
    // The walk calls these without testing them, so all three must be set; an empty std::function
    // throws when called.
    struct Hooks {
        std::function<void(std::int64_t grpId)> groupOpens;
        std::function<void(const BalanceRow&, Sides)> account;
        std::function<void(std::int64_t grpId, Sides net, bool last)> groupCloses;
    };

    explicit GroupWalk(Hooks hooks) : hooks_(std::move(hooks)) {}

    // Opens a group the first time its id is met. For rows of 100.00 and -30.00 in group 5, then
    // 20.00 in group 7, running_ goes to 10000 and 7000, group 5 closes with 70.00 on the debit
    // side, and group 7 opens at 0. End then closes group 7 with 20.00, and the totals are 120.00
    // debit and 30.00 credit.
    void Row(const BalanceRow& r) {
        const bool isNew = !met_.contains(r.grpId);
        // Must come before group_ and running_ are overwritten, since it reports the group being
        // left.
        if (isNew && !met_.empty()) hooks_.groupCloses(group_, SidesOf(running_), false);
        if (isNew) {
            met_.insert(r.grpId);
            group_ = r.grpId;
            running_ = 0;
            hooks_.groupOpens(r.grpId);
        }
        Account(r);
        running_ += ToPaise(r.amt);
    }
    // An account outside any group: into the totals only.
    void Account(const BalanceRow& r) {
        // The totals take each account on its own side and not the group nets, so a column total
        // can be larger than the sum of its net lines.
        const Sides s = SidesOf(ToPaise(r.amt));
        totals_.dr += s.dr;
        totals_.cr += s.cr;
        hooks_.account(r, s);
    }
    // To be called once after the last Row, because a group is otherwise closed only when the next
    // one arrives. With no group met it does nothing.
    void End() {
        if (!met_.empty()) hooks_.groupCloses(group_, SidesOf(running_), true);
    }
    Sides Totals() const { return totals_; }

private:
    Hooks hooks_;
    std::set<std::int64_t> met_;
    std::int64_t group_ = 0;
    Paise running_ = 0;
    Sides totals_;
};

std::string Dr(Paise p) { return p == 0 ? " " : Amount(p) + "Dr"; }
std::string Cr(Paise p) { return p == 0 ? " " : Amount(p) + "Cr"; }

const std::string kIndent(10, ' ');

}  // namespace

report::WorkRun BalanceWorkRun(long id) { return report::WorkRun("TBStd", "TBStdId", {}, id); }

bool BuildTrialBalance(const kv::Date& asOn, report::WorkRun& run, const db::Connection& cnTrn,
                       const db::Connection& cnMst, db::Connection& cnWork, std::int16_t newId,
                       std::int16_t oldId, const BalanceProgress& progress) {
    const auto grouped = ReadAccounts(cnMst, "ActGrpId <> 0", {});
    // Returns before Renew, even if there are accounts under no group.
    if (grouped.empty()) return false;
    const auto ungrouped = ReadAccounts(cnMst, "ActGrpId = 0", {});
    const auto balances = GetActBals(asOn, "CL", cnTrn, newId, oldId);
    auto rows = RowsOf(
        grouped, balances, [](long read, long) { return read; }, progress);
    // The offset is the number of grouped accounts read, not of rows kept. Ten grouped accounts
    // use the numbers 0 to 9, so the first ungrouped one has 10 however many were skipped.
    // Progress starts again for this second list, with its own maximum.
    const long offset = static_cast<long>(grouped.size());
    for (BalanceRow& r : RowsOf(
             ungrouped, balances, [&](long read, long) { return offset + read; }, progress))
        rows.push_back(r);
    run.Renew(cnWork, [&](long runId) { WriteRows(cnWork, runId, rows); });
    return true;
}

bool BuildScheduleRows(const kv::Date& asOn, std::int64_t grpId, report::WorkRun& run,
                       const db::Connection& cnTrn, const db::Connection& cnMst, db::Connection& cnWork,
                       std::int16_t newId, std::int16_t oldId, const BalanceProgress& progress) {
    const auto accounts = ReadAccounts(cnMst, "ActGrpId = ?", {static_cast<long long>(grpId)});
    if (accounts.empty()) {
        // Gives the caller a run with id 0, so rows of the group shown before cannot be taken for
        // this one's.
        run = BalanceWorkRun();
        return false;
    }
    std::vector<std::int64_t> ids;
    for (const Account& a : accounts) ids.push_back(a.actId);
    const auto balances = GetActBalsOf(ids, asOn, "CL", cnTrn, newId, oldId);
    // written is the count before the row is added, so the first row kept gets 1.
    const auto rows = RowsOf(
        accounts, balances, [](long, long written) { return written + 1; }, progress);
    // A run of its own: an earlier run of the window keeps its rows.
    report::WorkRun fresh = BalanceWorkRun();
    fresh.Renew(cnWork, [&](long runId) { WriteRows(cnWork, runId, rows); });
    // Reached only when the write succeeded; after an exception run still names the earlier rows.
    run = fresh;
    return true;
}

std::vector<BalanceRow> ReadBalanceRun(const db::Connection& cnWork, long runId, BalanceOrder order) {
    // Only these fixed endings are joined to the statement, while the run id is bound. The grouped
    // and the text order both sort by ActGrpId first, which GroupWalk::Row needs. The text order
    // keeps the rows of group 0, and they pass through the walk as one more group.
    const char* tail = order == BalanceOrder::ListGrouped     ? " AND ActGrpId <> 0 ORDER BY ActGrpId, SrNo"
                       : order == BalanceOrder::ListUngrouped ? " AND ActGrpId = 0 ORDER BY SrNo"
                                                              : " ORDER BY ActGrpId, ActId";
    std::vector<BalanceRow> rows;
    db::Recordset rs;
    for (rs.Open(cnWork, std::string("SELECT SrNo, Amt, ActId, ActGrpId FROM TBStd WHERE TBStdId = ?") + tail,
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({static_cast<long>(rs[0].ToLong()), rs[1].ToDouble(), rs[2].ToLong(), rs[3].ToLong()});
    return rows;
}

BalanceNames ReadBalanceNames(const db::Connection& cnMst) {
    BalanceNames names;
    db::Recordset rs;
    for (rs.Open(cnMst, "SELECT ActId, ActName FROM ActMst"); !rs.Eof(); rs.MoveNext())
        names.accounts[rs[0].ToLong()] = rs[1].ToString();
    for (rs.Open(cnMst, "SELECT ActGrpId, ActGrpName FROM ActGrpMst"); !rs.Eof(); rs.MoveNext())
        names.groups[rs[0].ToLong()] = rs[1].ToString();
    return names;
}

std::vector<BalanceListLine> BalanceListLines(const std::vector<BalanceRow>& grouped,
                                              const std::vector<BalanceRow>& ungrouped,
                                              const BalanceNames& names, const BalanceListLook& look) {
    std::vector<BalanceListLine> lines;
    const BalanceListLine blank{};
    GroupWalk walk({
        .groupOpens =
            [&](std::int64_t grpId) {
                lines.push_back(
                    {.text = NameIn(names.groups, grpId), .key = "G" + std::to_string(grpId), .bold = true});
            },
        .account =
            [&](const BalanceRow& r, Sides s) {
                // One hook serves both lists: grouped accounts are indented and plain, the others
                // stand at the margin in bold.
                const bool inGroup = r.grpId != 0;
                lines.push_back(
                    {.text = (inGroup ? kIndent : std::string()) + NameIn(names.accounts, r.actId),
                     .debit = Dr(s.dr),
                     .credit = Cr(s.cr),
                     .key = "A" + std::to_string(r.actId),
                     .bold = !inGroup});
            },
        .groupCloses =
            [&](std::int64_t grpId, Sides net, bool) {
                lines.push_back({.text = kIndent + "Total(" + NameIn(names.groups, grpId) + ")",
                                 .debit = Dr(net.dr),
                                 .credit = Cr(net.cr),
                                 .key = look.groupTotalKey ? "G" + std::to_string(grpId) : std::string(),
                                 .bold = true,
                                 .amountsColoured = true});
                if (look.blankAfterGroup) lines.push_back(blank);
            },
    });
    for (const BalanceRow& r : grouped) walk.Row(r);
    walk.End();
    // Added in either look, so with blankAfterGroup two blank lines follow the last group.
    lines.push_back(blank);
    if (look.ungroupedAfter)
        for (const BalanceRow& r : ungrouped) walk.Account(r);
    // Read after the ungrouped accounts have passed through Account, or their amounts would be
    // left out. A zero total is shown as a figure, unlike a zero in an account's line.
    const Sides t = walk.Totals();
    lines.push_back({.text = std::string(90, ' ') + "   Total Amount :",
                     .debit = Amount(t.dr) + "Dr",
                     .credit = Amount(t.cr) + "Cr",
                     .bold = true,
                     .magenta = true,
                     .amountsColoured = true});
    return lines;
}

BalanceTextLook TrialBalanceText(const kv::Date& asOn) {
    const std::string day = asOn.Format("dd/MM/yyyy");
    return {"\x0e\x0f  Trial Balance As on Date :" + day, "  Trial Balance As On Date :" + day, true};
}

BalanceTextLook ScheduleText(const std::string& groupName, const kv::Date& asOn) {
    const std::string day = asOn.Format("dd/MM/yyyy");
    return {"\x0e\x0f  Schedule of " + groupName + " As on Date :" + day,
            "  Schedule of " + groupName + " As On Date :" + day, false};
}

void WriteBalanceText(print::TextPageWriter& out, const std::vector<BalanceRow>& rows,
                      const BalanceNames& names, const BalanceTextLook& look, int pageLength) {
    if (rows.empty()) return;
    const auto& c = Ctx();
    const std::string dashes = RepeatStr("-", 80);
    const std::string wideRule = "\x12" + dashes;
    const std::string heads = "   " + AlignText(45, "Particulars", kAlignLeft) +
                              AlignText(15, "Debit Balance", kAlignRight) +
                              AlignText(15, "Credit Balance", kAlignRight);
    // A name of 12 characters gets 28 blanks before it; one of 45 would give -5, so the padding
    // stops at 0.
    const int nameRoom = 40 - static_cast<int>(c.strCompName.size());
    const std::string company = BlankStr(nameRoom > 0 ? nameRoom : 0) + "\x0e" + c.strCompName;

    out.onPageHead = [&](print::TextPageWriter& w) {
        w.Line("");
        w.Line(company);
        // The two address lines go on the first page only, so its heading has nine lines and later
        // ones have seven.
        if (w.Page() == 1) {
            w.Line(AlignText(80, c.strCompAdd1 + " " + c.strCompAdd2, kAlignCenter));
            w.Line(AlignText(80,
                             c.strCompCity + "-" + c.strCompZip + ", " + c.strCompState + ", " +
                                 c.strCompExtra1 + ". Phone: " + c.strCompPhone + ", " + c.strCompExtra2,
                             kAlignCenter));
        }
        w.Line("");
        w.Line(w.Page() == 1 ? look.firstTitle : look.laterTitle);
        w.Line(wideRule);
        w.Line(heads);
        w.Line(dashes);
    };
    out.onPageBreak = [&](print::TextPageWriter& w) {
        w.Line(wideRule);
        w.Line(BlankStr(60) + AlignText(18, "Page No : " + std::to_string(w.Page()), kAlignRight));
        w.Line("");
    };
    // The test is for equality, which works because it follows each single line. Body lines must
    // therefore go through counted and not straight to out.Line, or the count could step past
    // pageLength.
    auto counted = [&](const std::string& text, bool breakTest = true) {
        out.Line(text);
        if (breakTest && out.LinesOnPage() == pageLength) out.BreakPage();
    };
    const std::string groupRule = BlankStr(48) + RepeatStr("-", 30);
    // The widths match the account line: 3 + 45 + 15 puts the end of the debit column at 63, and
    // 15 more puts the credit at 78. groupRule, 48 blanks and 30 dashes, spans the same two
    // columns.
    auto net = [&](Sides s) {
        counted(AlignText(63, Column(s.dr), kAlignRight) + AlignText(15, Column(s.cr), kAlignRight));
    };

    out.Begin();
    GroupWalk walk({
        .groupOpens =
            [&](std::int64_t grpId) { counted(" " + AlignText(77, NameIn(names.groups, grpId), 0)); },
        .account =
            [&](const BalanceRow& r, Sides s) {
                counted("   " +
                        AlignText(45, kv::LeftChars(NameIn(names.accounts, r.actId), 45), kAlignLeft) +
                        AlignText(15, Column(s.dr), kAlignRight) + AlignText(15, Column(s.cr), kAlignRight));
            },
        .groupCloses =
            [&](std::int64_t, Sides s, bool last) {
                counted(groupRule);
                net(s);
                // Left out after the last group, because the wide rule above the totals follows at
                // once.
                if (!last) counted(groupRule);
            },
    });
    for (const BalanceRow& r : rows) walk.Row(r);
    walk.End();

    const Sides t = walk.Totals();
    counted(wideRule);
    counted("   " + AlignText(45, "Total : ", kAlignRight) + AlignText(15, Amount(t.dr), kAlignRight) +
            AlignText(15, Amount(t.cr), kAlignRight));
    // If this rule fills the page exactly, lastRuleBreaks decides whether a further page is begun
    // or the footer closes this one.
    counted(wideRule, look.lastRuleBreaks);
    while (out.LinesOnPage() < pageLength) out.Line("");
    // Called directly and not through BreakPage, so the last page gets its footer without another
    // page being started.
    out.onPageBreak(out);
}

report::ReportSettings TrialBalanceSettings(const kv::Date& asOn, long runId) {
    const auto& c = Ctx();
    report::ReportSettings s;
    // TBStd holds the rows of many runs, so the layout has to be limited to this one.
    s.SelectionFormula = "{TBStd.TBStdId} = " + std::to_string(runId);
    s.DataFiles = {{0, c.strWorkPath}, {1, c.strMstPath}, {2, c.strMstPath}};
    s.Formulas = {{0, "CompName = '" + c.strCompName + "'"},
                  {1, "Address = '" + c.strCompAdd1 + " " + c.strCompAdd2 + "'"},
                  {2, "City = '" + c.strCompCity + " - " + c.strCompZip + "'"},
                  {3, "OnDate = '" + asOn.Format("dd/MM/yyyy") + "'"}};
    return s;
}

report::ReportSettings ScheduleSettings(const kv::Date& asOn, long runId, const std::string& groupName) {
    // Entries 0 to 3 of the formulas and 0 to 2 of the data files come from the trial balance; a
    // schedule may only add numbers after them, or it would overwrite the shared heading.
    report::ReportSettings s = TrialBalanceSettings(asOn, runId);
    s.DataFiles[3] = Ctx().strMstPath;
    s.Formulas[4] = "RptHdng = 'Scedule of " + groupName + " '";
    s.Formulas[5] = "FrmCall = '2'";
    return s;
}

}  // namespace books
