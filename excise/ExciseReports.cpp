/*
 * Loads, totals and writes out the figures of the excise ledger, the PLA account, the CENVAT
 * register and the E.R.-1 return, and builds the report settings that print them. The ledger, PLA
 * and E.R.-1 prints go in two steps: rows are written under a run id, then the settings select
 * that same id. The CENVAT settings select the excise lines in the year file directly. The IsPay
 * flag of Ex1 ties the parts together: SaveConsiderFlags writes it, and the ledger, the CENVAT
 * figures and both lists of sale numbers read it, so flags must be saved before those are built.
 */
#include "excise/ExciseReports.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

namespace excise {
namespace {

// The first ten characters of the ISO form, yyyy-mm-dd, which sort as text in date order. The
// queries and the period check below compare dates as such text.
std::string Day(const kv::Date& d) { return d.ToIso().substr(0, 10); }
kv::Date FirstOfMonth(const kv::Date& d) { return kv::Date::FromYmd(d.Year(), d.Month(), 1); }
// A null or empty value counts as 0 here and as an empty string in Text, so sums over no rows and
// blank columns need no check at the call.
double Num(const db::Value& v) { return v.IsNull() || v.IsEmpty() ? 0 : v.ToDouble(); }
std::string Text(const db::Value& v) { return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString(); }
std::optional<kv::Date> DateOf(const db::Value& v) {
    if (v.IsNull() || v.IsEmpty()) return std::nullopt;
    return v.ToDate();
}

// The year file with the master file beside it, for reads that join the two.
db::Connection JoinedRead(const db::Connection& cnTrn, const db::Connection& cnMst) {
    // A connection of its own, so the attached file never shows on the caller's connection. The
    // year file's tables go by their plain names, the master file's by the prefix mst.
    db::Connection cn;
    cn.Open(cnTrn.Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {cnMst.Path()});
    return cn;
}

// "date(2004,04,01)": month and day with two digits.
std::string CrDate(const kv::Date& d) {
    char text[32];
    std::snprintf(text, sizeof text, "date(%d,%02d,%02d)", d.Year(), d.Month(), d.Day());
    return text;
}

// Fills formulas 1 to 6 only. The settings builders number their own formulas from 7 on, so a line
// added here would collide with theirs.
void Heading(report::ReportSettings& s, const ExciseHeading& h) {
    s.Formulas[1] = "CompName= '" + h.name + "'";
    s.Formulas[2] = "CompAdd1= '" + h.add1 + "'";
    s.Formulas[3] = "CompAdd2= '" + h.add2 + "'";
    s.Formulas[4] = "CompCity= '" + h.city + "'";
    s.Formulas[5] = "CompPin= '" + h.zip + "'";
    s.Formulas[6] = "CompECCNo = '" + h.eccNo + "'";
}

std::string Dec(double v) { return FormatDec(v, 0); }

// Sale lines of the days [from, beyond) not considered, in key order.
std::vector<std::string> UnconsideredNumbers(const db::Connection& cnTrn, const ExciseYear& y,
                                             const kv::Date& from, const kv::Date& beyond) {
    db::Recordset rs;
    // Only a stored '2' counts, the value SaveConsiderFlags writes. A sale whose flag is null or
    // blank is not in this list.
    rs.Open(cnTrn,
            "SELECT ExDocPref, ExDocNo FROM Ex1 WHERE NewId = ? AND OldId = ? AND ExDocId = 165 AND "
            "ExDocDate >= ? AND ExDocDate < ? AND IsPay = '2' ORDER BY Ex1Id",
            {y.newId, y.oldId, Day(from), Day(beyond)});
    std::vector<std::string> numbers;
    for (; !rs.Eof(); rs.MoveNext()) numbers.push_back(Text(rs[0].value()) + Text(rs[1].value()));
    return numbers;
}

}  // namespace

std::optional<PeriodRefusal> CheckRptPeriod(const kv::Date& from, const kv::Date& to,
                                            const kv::Date& yearFrom, const kv::Date& yearTo) {
    // Text comparison is enough because Day gives a fixed-width year, month and day, and it leaves
    // any time of day out of the check.
    const std::string f = Day(from), t = Day(to), yf = Day(yearFrom), yt = Day(yearTo);
    const auto outside = [](PeriodFocus focus) {
        return PeriodRefusal{"Out of financial year.", "Validation Message", true, focus};
    };
    if (f < yf || f > yt) return outside(PeriodFocus::From);
    if (t > yt) return outside(PeriodFocus::To);
    // Reached when From lies inside the year but To lies before it. The focus then goes to From,
    // unlike a To past the year's end.
    if (t < yf) return outside(PeriodFocus::From);
    // Both dates are inside the year by now. For a year from 2004-04-01 to 2005-03-31, the period
    // 2004-05-01 to 2004-04-30 passes the checks above and is refused here, with no title and no
    // focus.
    if (f > t)
        return PeriodRefusal{"From Date Should not be Greater than To Date", "", false, PeriodFocus::None};
    return std::nullopt;
}

ExciseHeading CurrentExciseHeading() {
    const auto& c = Ctx();
    return {.name = c.strCompName,
            .add1 = c.strCompAdd1,
            .add2 = c.strCompAdd2,
            .city = c.strCompCity,
            .zip = c.strCompZip,
            .eccNo = c.strCompECCNo,
            .division = c.strExDiv,
            .range = c.strExRange,
            .commissionerate = c.strExComm,
            .trnPath = c.strTrnPath,
            .mstPath = c.strMstPath,
            .workPath = c.strWorkPath};
}

// ---- the excise ledger ----

ExLedger LoadExLedger(const db::Connection& cnTrn, const db::Connection& cnMst, const ExciseYear& y,
                      const kv::Date& day, const Tell& tell) {
    ExLedger l;
    l.month = FirstOfMonth(day);
    // The opening is taken as of the first of the month, whatever day was passed in, so it joins
    // up with the lines read below without a gap or an overlap.
    const auto opening = GetExOpBals(cnTrn, y, l.month, tell);
    l.opening = {opening[0], opening[1], opening[2]};
    // Every line of the month, of any kind; the year file holds one company and year.
    db::Recordset rs;
    // The range is half open: for any day in April 2004 it runs from 2004-04-01 up to, not
    // including, 2004-05-01, which needs no month length and keeps lines of the last day that
    // carry a time. Ex1Id as the last sort key fixes the order of lines with equal date and
    // number, and with it the running balances.
    rs.Open(cnTrn,
            "SELECT Ex1Id, ExDocId, DocType, ExDocPref, ExDocNo, ExDocDate, ExActId, ExAmt, ETAmt, HEAmt, "
            "upper(trim(COALESCE(IsPay, ''))) FROM Ex1 WHERE NewId = ? AND OldId = ? AND ExDocDate >= ? AND "
            "ExDocDate < ? ORDER BY ExDocDate, ExDocNo, Ex1Id",
            {y.newId, y.oldId, Day(l.month), Day(l.month.AddMonths(1))});
    // Each party's name read once by its key from the master file the program
    // has open: a month names a few parties over many lines.
    std::unordered_map<long long, std::string> names;
    for (; !rs.Eof(); rs.MoveNext()) {
        LedgerLine line;
        line.ex1Id = static_cast<long>(rs[0].ToLong());
        line.docId = rs[1].ToInt();
        line.docType = Text(rs[2].value());
        line.docNo = Text(rs[3].value()) + Text(rs[4].value());
        line.date = DateOf(rs[5].value());
        // A null, empty or zero ExActId means no party: the name stays empty and the master file
        // is not asked.
        if (const long long act = rs[6].value().IsNull() || rs[6].value().IsEmpty() ? 0 : rs[6].ToLong();
            act != 0) {
            // The entry is made before the lookup, so a name that comes back empty is remembered
            // too and is not asked for again on the next line.
            auto [at, added] = names.try_emplace(act);
            if (added)
                at->second = Text(db::QueryValue(cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?", {act}));
            line.party = at->second;
        }
        line.amount = {Num(rs[7].value()), Num(rs[8].value()), Num(rs[9].value())};
        // The query has trimmed the flag and turned null into an empty string, so anything other
        // than 1, an unset flag included, reads as not considered.
        line.consider = rs[10].ToString() == "1";
        l.lines.push_back(std::move(line));
    }
    return l;
}

// Goes by the kind of line alone, not by its Consider flag. Every line that is not a sale falls on
// the credit side.
bool IsDebit(const LedgerLine& l) { return l.docId == kSaleLine; }

// Gives one balance per line, at the same index as the line, which WriteExLedgerPrint relies on. A
// considered sale lowers the balance and a purchase raises it whatever its flag; a sale not
// considered, or a line of another kind, repeats the balance before it.
std::vector<DutyHeads> RunningBalances(const ExLedger& l) {
    std::vector<DutyHeads> balances;
    DutyHeads b = l.opening;
    for (const LedgerLine& line : l.lines) {
        if (line.docId == kSaleLine && line.consider) {
            b.ex -= line.amount.ex;
            b.et -= line.amount.et;
            b.he -= line.amount.he;
        } else if (line.docId == kPurchaseLine) {
            b.ex += line.amount.ex;
            b.et += line.amount.et;
            b.he += line.amount.he;
        }
        balances.push_back(b);
    }
    return balances;
}

// The totals take in every line, while the closing follows the Consider flags, so the two need not
// add up. With an opening of 100, a purchase of 50 and a sale of 30 not considered, credit is 50,
// debit is 30 and closing is 150; once the sale is considered, closing is 120.
LedgerTotals TotalsOf(const ExLedger& l) {
    LedgerTotals t;
    for (const LedgerLine& line : l.lines) {
        DutyHeads& side = IsDebit(line) ? t.debit : t.credit;
        side.ex += line.amount.ex;
        side.et += line.amount.et;
        side.he += line.amount.he;
    }
    const std::vector<DutyHeads> balances = RunningBalances(l);
    // A month without lines has no last balance, so it closes at its opening.
    t.closing = balances.empty() ? l.opening : balances.back();
    const auto label = [](double credit, double balance, double opening) {
        return balance != opening ? credit : opening;
    };
    t.creditLabel = {label(t.credit.ex, t.closing.ex, l.opening.ex),
                     label(t.credit.et, t.closing.et, l.opening.et),
                     label(t.credit.he, t.closing.he, l.opening.he)};
    return t;
}

void SaveConsiderFlags(db::Connection& cnTrn, const ExLedger& l) {
    // Each line of the ledger lands in one of the two lists, so every one is rewritten. Purchases
    // and other lines get '2' along with the sales not considered; the purchase sums in this code
    // do not look at the flag.
    std::vector<long> yes, no;
    for (const LedgerLine& line : l.lines)
        (line.docId == kSaleLine && line.consider ? yes : no).push_back(line.ex1Id);
    // One transaction spans both flags, and Commit is reached only after every update has run, so
    // a month is not committed half changed.
    db::Transaction t(cnTrn);
    // A statement per flag and few hundred keys: a month of lines in a handful of writes.
    constexpr std::size_t kChunk = 500;
    for (const auto& [flag, keys] : {std::pair{"1", &yes}, std::pair{"2", &no}})
        for (std::size_t at = 0; at < keys->size(); at += kChunk) {
            // The last chunk takes what is left: 1200 keys go as 500, 500 and 200. An empty list
            // never enters the loop, so no statement is built with an empty IN list.
            const std::size_t n = std::min(kChunk, keys->size() - at);
            // The flag is bound first because its mark stands before the key marks in the
            // statement. The number of marks must match the keys pushed in the loop below.
            db::Params p{flag};
            std::string marks;
            for (std::size_t i = 0; i < n; ++i) {
                marks += i ? ", ?" : "?";
                p.push_back((*keys)[at + i]);
            }
            cnTrn.Execute("UPDATE Ex1 SET IsPay = ? WHERE Ex1Id IN (" + marks + ")", p);
        }
    t.Commit();
}

report::WorkRun ExLedgerWorkRun() { return report::WorkRun("TempExLedger", "RunId"); }

long WriteExLedgerPrint(db::Connection& cnWork, report::WorkRun& run, const ExLedger& l) {
    // The rows carry the id that Renew passes in, and the same id is returned for the caller to
    // hand to ExLedgerSettings.
    return run.Renew(cnWork, [&](long id) {
        const std::vector<DutyHeads> balances = RunningBalances(l);
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            const LedgerLine& line = l.lines[i];
            const bool debit = IsDebit(line);
            const DutyHeads none;
            // A line fills one side only; the other side takes the figures of a default DutyHeads.
            // The sale goes to the debit columns even when it is not considered, and then the
            // balance beside it does not move.
            const DutyHeads& cr = debit ? none : line.amount;
            const DutyHeads& dr = debit ? line.amount : none;
            cnWork.Execute(
                "INSERT INTO TempExLedger (RunId, SrNo, DocType, DocNo, DocDate, Party, ExCrAmt, EdCrAmt, "
                "HeCrAmt, ExDrAmt, EdDrAmt, HeDrAmt, Consider, ExBal, EdBal, HeBal) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, static_cast<long>(i + 1), line.docType, line.docNo,
                 line.date ? line.date->Format("dd-MM-yyyy") : std::string(), line.party, cr.ex, cr.et, cr.he,
                 dr.ex, dr.et, dr.he,
                 line.docId == kPurchaseLine ? std::string() : std::string(line.consider ? "YES" : "NO"),
                 balances[i].ex, balances[i].et, balances[i].he});
        }
    });
}

report::ReportSettings ExLedgerSettings(const ExciseHeading& h, const ExLedger& l, long runId) {
    report::ReportSettings s;
    // The selection on the run id keeps rows that other runs wrote to the same table out of the
    // print.
    s.SelectionFormula = "{TempExLedger.RunId} = " + std::to_string(runId);
    Heading(s, h);
    s.Formulas[7] = "OpBal= '" + Dec(l.opening.ex) + "'";
    s.Formulas[8] = "OpEcess= '" + Dec(l.opening.et) + "'";
    s.Formulas[9] = "OpHEcess= '" + Dec(l.opening.he) + "'";
    s.Formulas[10] = "Daterange = 'Report For the Month " + l.month.Format("mmm-yyyy") + "'";
    s.DataFiles[0] = h.workPath;
    return s;
}

// ---- the PLA report ----

report::WorkRun PlaWorkRun() { return report::WorkRun("TPLA", "PLAId"); }

DutyHeads FillTPLA(const db::Connection& cnTrn, db::Connection& cnWork, report::WorkRun& run,
                   const ExciseYear& y, const kv::Date& from, const kv::Date& to, const Tell& tell) {
    // The second argument picks the duty head: 1, 2 and 3 fill ex, et and he, in the order the
    // columns are written below.
    const DutyHeads opening{GetPLAOp(cnTrn, y, 1, from, tell), GetPLAOp(cnTrn, y, 2, from, tell),
                            GetPLAOp(cnTrn, y, 3, from, tell)};
    // The period's rows come from the year file in one query and go into the
    // work file by statements of many rows: a connection of its own with the
    // year file attached cost several times that. The running balances are
    // added up here, in the rows' order, as a running sum over the rows would:
    // the query's window sums cost it more than the rest of its work.
    db::Recordset rs;
    // The statement turns null amounts into 0 and null name parts into empty text, since one null
    // would make a whole difference or joined string null. The upper bound is the day after To, so
    // entries of the last day count even with a time. PLAId settles the order within a day, on
    // which the running balances depend.
    rs.Open(
        cnTrn,
        "SELECT CASE WHEN upper(trim(COALESCE(p.DocType, ''))) = 'SALE' THEN 'Debited against from ' || "
        "COALESCE(p.FrDocPref, '') || COALESCE(CAST(p.FrDocNo AS TEXT), '') || ' to ' || "
        "COALESCE(p.ToDocPref, '') || COALESCE(CAST(p.ToDocNo AS TEXT), '') || ' from date ' || "
        "COALESCE(strftime('%d-%m-%Y', p.FrDate), '') || ' "
        "to ' || COALESCE(strftime('%d-%m-%Y', p.ToDate), '') ELSE COALESCE(p.DocType, '') END, "
        "p.PLADate || '', COALESCE(f.DocPref, '') || COALESCE(CAST(f.DocNo AS TEXT), ''), "
        "COALESCE(p.CrAmtEX, 0), COALESCE(p.DrAmtEX, 0), COALESCE(p.CrAmtEX, 0) - COALESCE(p.DrAmtEX, 0), "
        "COALESCE(p.CrAmtET, 0), COALESCE(p.DrAmtET, 0), COALESCE(p.CrAmtET, 0) - COALESCE(p.DrAmtET, 0), "
        "COALESCE(p.CrAmtHe, 0), COALESCE(p.DrAmtHe, 0), COALESCE(p.CrAmtHe, 0) - COALESCE(p.DrAmtHe, 0) "
        "FROM PLA p LEFT JOIN File1 f ON f.File1Id = p.File1Id AND p.File1Id <> 0 "
        "WHERE p.NewId = ? AND p.OldId = ? AND p.PLADate >= ? AND p.PLADate < ? "
        "ORDER BY p.PLADate, p.PLAId",
        {y.newId, y.oldId, Day(from), Day(to.AddDays(1))});
    run.Renew(cnWork, [&](long id) {
        db::BatchInsert insert(cnWork,
                               "INSERT INTO TPLA (PLAId, SrNo, DocName, DocDate, DocNo, BasCrExd, BasDbExd, "
                               "BasBalExd, EduCr, EduDb, EduBal, SHeCr, SHeDb, SHeBal)",
                               14);
        const db::Value none = db::null;
        // The opening is row 1 and fills only the three balance columns. Its values, like those of
        // each later row, must stay in the order of the 14 columns named above.
        insert.Add({id, 1, "Opening Balance", none, none, none, none, opening.ex, none, none, opening.et,
                    none, none, opening.he});
        // One row buffer is reused for the whole run. The id stays in place, and each pass of the
        // loop overwrites the other 13 values.
        db::Params row(14);
        row[0] = id;
        long srNo = 1;
        // Per head: credit, debit, and the balance from the credits less debits so far.
        const double open[3] = {opening.ex, opening.et, opening.he};
        // Holds the net movement without the opening, which is added only when a balance is
        // written. With an opening of 1000, a credit of 500 and then a debit of 200, the sum goes
        // 500, 300 and the balances read 1500, 1300.
        double sums[3] = {0, 0, 0};
        for (; !rs.Eof(); rs.MoveNext()) {
            row[1] = ++srNo;
            for (int i = 0; i < 3; ++i) row[i + 2] = rs.Get(i);
            for (int head = 0; head < 3; ++head) {
                // First query column of the head: 3, 6 or 9 for credit, followed by debit and
                // their difference. The target lies two further on, as the row starts with the id
                // and serial number; for head 1, columns 6 and 7 go to 8 and 9, and the balance to
                // 10.
                const int at = 3 + 3 * head;
                row[at + 2] = rs.Get(at);
                row[at + 3] = rs.Get(at + 1);
                sums[head] += rs.Get(at + 2).ToDouble();
                row[at + 4] = open[head] + sums[head];
            }
            insert.Add(row);
        }
        // Must come after the last Add and before the callback ends, so that rows still held in
        // the batch are written as part of this run.
        insert.Flush();
    });
    // Handed back so that PlaSettings can print the same opening the rows were built on, without a
    // second reading.
    return opening;
}

report::ReportSettings PlaSettings(const ExciseHeading& h, const kv::Date& from, const DutyHeads& opening,
                                   long runId) {
    report::ReportSettings s;
    s.SelectionFormula = "{TPLA.PLAId} = " + std::to_string(runId);
    Heading(s, h);
    s.Formulas[7] = "CompDiv = '" + h.division + "'";
    s.Formulas[8] = "CompRng = '" + h.range + "'";
    s.Formulas[9] = "CompExComm= '" + h.commissionerate + "'";
    s.Formulas[10] =
        "Daterange = 'For the month of " + from.Format("mmm") + " - " + from.Format("yyyy") + " .'";
    // The three openings go in as bare numbers, whereas the ledger and CENVAT settings put theirs
    // in quotes as text. The formulas in the report must be of the matching type.
    s.Formulas[11] = "OpExcise = " + kv::NumberToText(opening.ex);
    s.Formulas[12] = "OpECess = " + kv::NumberToText(opening.et);
    s.Formulas[13] = "OpHe= " + kv::NumberToText(opening.he);
    s.DataFiles[0] = h.workPath;
    return s;
}

// ---- the CENVAT register ----

std::string CenvatSelection(const kv::Date& from, const kv::Date& to, int newId, int oldId) {
    // These conditions pick the lines the register prints, and CenvatClosing repeats them in SQL.
    // A change to one must be made in the other, or the printed closing will not agree with the
    // printed lines. Here To is inclusive; there the same bound is written as before the next day.
    return "{EX1.EXDocDate} >= " + CrDate(from) + " and {EX1.EXDocdate} <= " + CrDate(to) + " " +
           " and {EX1.NewId} = " + std::to_string(newId) + " and {EX1.OldId} = " + std::to_string(oldId) +
           " " +
           " And {Ex1.Examt} > 0 And ({Ex1.ExDocId} = 170 or ({Ex1.ExDocId} = 165 And {Ex1.IsPay} = '1')) ";
}

std::string GetConsideredSalNos(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& from,
                                const kv::Date& to) {
    // The inner query sorts by key before the numbers are joined. With no considered sale in the
    // period group_concat gives null, which Text turns into an empty string.
    return Text(db::QueryValue(
        cnTrn,
        "SELECT group_concat(n, ', ') FROM (SELECT COALESCE(ExDocPref, '') || "
        "COALESCE(CAST(ExDocNo AS TEXT), '') AS n FROM Ex1 WHERE NewId = ? AND OldId = ? AND "
        "ExDocId = 165 AND ExDocDate >= ? AND ExDocDate < ? AND IsPay = '1' ORDER BY Ex1Id) AS Nos",
        {y.newId, y.oldId, Day(from), Day(to.AddDays(1))}));
}

DutyHeads CenvatClosing(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& from,
                        const kv::Date& to, const DutyHeads& opening) {
    // The lines the register prints: purchases credit, considered sales debit.
    db::Recordset rs;
    // A purchase counts with its sign and a considered sale against it: an opening of 100, a
    // purchase of 50 and a considered sale of 30 close at 120. The test on ExAmt alone decides
    // whether a line counts, so a line with no ExAmt adds nothing to the other two heads either.
    rs.Open(
        cnTrn,
        "SELECT sum(CASE WHEN ExDocId = 170 THEN 1 ELSE -1 END * COALESCE(ExAmt, 0)), "
        "sum(CASE WHEN ExDocId = 170 THEN 1 ELSE -1 END * COALESCE(ETAmt, 0)), "
        "sum(CASE WHEN ExDocId = 170 THEN 1 ELSE -1 END * COALESCE(HEAmt, 0)) FROM Ex1 WHERE NewId = ? AND "
        "OldId = ? AND ExDocDate >= ? AND ExDocDate < ? AND ExAmt > 0 AND (ExDocId = 170 OR (ExDocId = 165 "
        "AND IsPay = '1'))",
        {y.newId, y.oldId, Day(from), Day(to.AddDays(1))});
    if (rs.Eof()) return opening;
    // Sums over no lines come back as one row of nulls, which Num reads as 0, so the closing
    // equals the opening.
    return {opening.ex + Num(rs[0].value()), opening.et + Num(rs[1].value()),
            opening.he + Num(rs[2].value())};
}

report::WorkRun CenvatWorkRun() { return report::WorkRun("tempEx", "RunId"); }

report::ReportSettings CenvatSettings(const ExciseHeading& h, const kv::Date& from, const kv::Date& to,
                                      const DutyHeads& opening, const DutyHeads& closing,
                                      const std::string& salNos, const ExciseYear& y) {
    report::ReportSettings s;
    s.SelectionFormula = CenvatSelection(from, to, y.newId, y.oldId);
    Heading(s, h);
    s.Formulas[7] = "OpBal= '" + Dec(opening.ex) + "'";
    s.Formulas[8] = "OpEcess= '" + Dec(opening.et) + "'";
    s.Formulas[9] = "OpHEcess= '" + Dec(opening.he) + "'";
    s.Formulas[10] =
        "Daterange = 'From " + from.Format("dd-MM-yyyy") + "  To " + to.Format("dd-MM-yyyy") + "'";
    // The list is cut before the brackets are put round it, so the closing bracket is kept however
    // long the list is. The cut can fall inside a number.
    s.Formulas[11] = "SalNo = '(" + salNos.substr(0, kSalNoWidth) + ")'";
    s.Formulas[12] = "ClBal= '" + Dec(closing.ex) + "'";
    s.Formulas[13] = "ClEcess= '" + Dec(closing.et) + "'";
    s.Formulas[14] = "ClHEcess= '" + Dec(closing.he) + "'";
    // The indexes follow the order of the tables in the report: 0, 1, 2 and 6 are read from the
    // master file, 3, 4 and 5 from the year file. A table added or moved in the report changes
    // them.
    for (int i : {0, 1, 2, 6}) s.DataFiles[i] = h.mstPath;
    for (int i : {3, 4, 5}) s.DataFiles[i] = h.trnPath;
    return s;
}

// ---- the E.R.-1 return ----

report::WorkRun ER1WorkRun() { return report::WorkRun("ER1", "ER1Id"); }

long BuildER1Rows(db::Connection& cnTrn, const db::Connection& cnMst, report::WorkRun& run,
                  const ExciseYear& y, const kv::Date& from, const kv::Date& to) {
    // The return covers whole months: a period from 2004-04-10 to 2004-05-20 reads from 2004-04-01
    // up to, not including, 2004-06-01. The rows still store the two dates as they were passed in.
    const kv::Date first = FirstOfMonth(from), beyond = FirstOfMonth(to).AddMonths(1);
    struct Row {
        std::string heading, unit;
        double qty = 0, assVal = 0, exRate = 0, ex = 0, etRate = 0, et = 0;
    };
    // The rows are held in memory so that the joined connection and its recordset go out of scope
    // at the end of the block, before anything is written to the same year file through cnTrn.
    std::vector<Row> rows;
    {
        // One grouped read: a row per heading and the rates its sale lines were
        // charged at, the sums whatever the flag; a heading unsold in the months
        // keeps one row of zeros. The unit is that of the heading's last product.
        db::Connection cn = JoinedRead(cnTrn, cnMst);
        db::Recordset rs;
        // A heading sold at rates 16 and 8 gives two rows; products with a blank heading share one
        // empty heading. The left join to r is what keeps an unsold heading, while the inner join
        // inside r drops sale lines whose product is not among those of this NewId. The text is
        // cut to 20 and 10 characters only after grouping, so long headings that begin alike stay
        // separate rows.
        rs.Open(
            cn,
            "WITH p AS (SELECT PrdId, upper(trim(COALESCE(PrdChaptHead, ''))) AS hd, PrdUnit1Id "
            "FROM mst.PrdMst WHERE NewId = ?), "
            "h AS (SELECT hd, max(PrdId) AS lastPrd FROM p GROUP BY hd), "
            "r AS (SELECT p.hd, COALESCE(x.ExRate, 0) AS xr, COALESCE(x.ETRate, 0) AS tr, sum(x.ExQty) AS q, "
            "sum(x.AssVal) AS a, sum(x.ExAmt) AS ex, sum(x.ETAmt) AS et FROM Ex1 x JOIN p ON p.PrdId = "
            "x.ExPrdId WHERE x.NewId = ? AND x.OldId = ? AND x.ExDocId = 165 AND x.ExDocDate >= ? AND "
            "x.ExDocDate < ? GROUP BY p.hd, COALESCE(x.ExRate, 0), COALESCE(x.ETRate, 0)) "
            "SELECT h.hd, COALESCE(u.UnitSName, ''), COALESCE(r.q, 0), COALESCE(r.a, 0), COALESCE(r.xr, 0), "
            "COALESCE(r.ex, 0), COALESCE(r.tr, 0), COALESCE(r.et, 0) FROM h JOIN p lp ON lp.PrdId = "
            "h.lastPrd LEFT JOIN mst.UnitMst u ON u.UnitId = lp.PrdUnit1Id LEFT JOIN r ON r.hd = h.hd "
            "ORDER BY h.hd, r.xr, r.tr",
            {y.newId, y.newId, y.oldId, Day(first), Day(beyond)});
        for (; !rs.Eof(); rs.MoveNext())
            rows.push_back({rs[0].ToString().substr(0, 20), rs[1].ToString().substr(0, 10),
                            Num(rs[2].value()), Num(rs[3].value()), Num(rs[4].value()), Num(rs[5].value()),
                            Num(rs[6].value()), Num(rs[7].value())});
    }
    // Unlike the ledger and PLA rows, these go into the year file, which is why ER1Settings points
    // its data files there.
    return run.Renew(cnTrn, [&](long id) {
        for (const Row& r : rows)
            cnTrn.Execute(
                "INSERT INTO ER1 (ER1Id, FrDate, ToDate, ChptHdNo, Unit, TotQty, TotAssVal, ExRate, ExVal, "
                "ETRate, ETVal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, from, to, r.heading, r.unit, r.qty, r.assVal, r.exRate, r.ex, r.etRate, r.et});
    });
}

// Widens the period to whole months as BuildER1Rows does, so the list and the rows cover the same
// sales.
std::string GetUnconsideredSalNos(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& from,
                                  const kv::Date& to) {
    std::string list;
    for (const std::string& n :
         UnconsideredNumbers(cnTrn, y, FirstOfMonth(from), FirstOfMonth(to).AddMonths(1))) {
        if (list.size() >= kSalNoWidth + 2) break;  // the list without its leading ", " is full
        list += ", " + n;
    }
    // Each number was added with ", " before it, so ", A1, A2" becomes "A1, A2" from position 2.
    // The empty list is returned as it is, because substr from 2 would throw on it.
    return list.empty() ? list : list.substr(2, kSalNoWidth);
}

ER1Print ER1Settings(const ExciseHeading& h, const kv::Date& from, const kv::Date& to,
                     const DutyHeads& opening, const std::string& salNos, const ExciseYear& y, long runId) {
    ER1Print p;
    p.main.SelectionFormula = "{ER1.ER1Id} = " + std::to_string(runId);
    Heading(p.main, h);
    p.main.Formulas[7] =
        "DateRange = 'From " + from.Format("mmm-yyyy") + "  To " + to.Format("mmm-yyyy") + "'";
    p.main.Formulas[8] = "SalNo = '" + salNos.substr(0, kSalNoWidth) + "'";
    // Both tables of the main report are read from the year file, where BuildER1Rows wrote its
    // rows.
    p.main.DataFiles[0] = p.main.DataFiles[1] = h.trnPath;
    const kv::Date first = FirstOfMonth(from), beyond = FirstOfMonth(to).AddMonths(1);
    // The subreport reads Ex1 itself, not the run's rows, so it is held to the company, the year
    // and the same whole months. It takes lines of every kind and flag in that range.
    p.sub.SelectionFormula =
        "{Ex1.NewId} = " + std::to_string(y.newId) + " and {Ex1.OldId} = " + std::to_string(y.oldId) +
        " and {Ex1.ExDocDate} >= " + CrDate(first) + " and {Ex1.ExDocDate} < " + CrDate(beyond);
    p.sub.Formulas[0] = "OpBalEX= '" + Dec(opening.ex) + "'";
    p.sub.Formulas[1] = "OpBalET= '" + Dec(opening.et) + "'";
    p.sub.DataFiles[0] = h.trnPath;
    return p;
}

}  // namespace excise
