/*
 * Turns the vouchers of a period or a day into what the report layouts print. The journal and note
 * registers, the day book and the traditional day book are built in two steps: a Build function
 * reads File1 joined with File2 and writes numbered rows into a work table under a run id, then a
 * Settings function limits the layout to that id. The receipt, payment, cash deposit and cash
 * withdrawal registers write no rows; their criteria become a selection formula the layout applies
 * to the voucher tables itself. The Build functions work on the RegisterScope they are given,
 * while the Settings functions take company texts and paths from the shared context.
 */
#include "books/VoucherRegisters.h"

#include <cstdio>
#include <map>
#include <utility>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Recordset.h"
#include "rules/Balances.h"
#include "rules/DocType.h"
#include "shell/WorkingContext.h"

namespace books {

namespace {

std::string Day(const kv::Date& d) { return d.DateOnly().ToIso(); }
// The upper bound is the day after, compared with "<", so a voucher bearing a time on the last day
// still counts: a period to 30 April asks for DocDate < 1 May. Pair it with Day() and ">=" for the
// lower bound.
std::string AfterDay(const kv::Date& d) { return d.DateOnly().AddDays(1).ToIso(); }

// Every account's name, from one read of the masters: the vouchers and their
// lines are read on the year's own connection, whose cache holds its pages,
// and are sorted without the names beside them.
std::map<std::int64_t, std::string> AccountNames(const db::Connection& cnMst) {
    // emplace keeps the first name should an id come twice.
    std::map<std::int64_t, std::string> names;
    db::Recordset rs;
    for (rs.Open(cnMst, "SELECT ActId, COALESCE(ActName, '') FROM ActMst"); !rs.Eof(); rs.MoveNext())
        names.emplace(rs.Get(0).ToLong(), rs.Get(1).ToString());
    return names;
}

// A null account or an id not in the masters gives an empty name instead of an error, so a voucher
// pointing at an unknown account is still listed.
std::string NameOf(const std::map<std::int64_t, std::string>& names, const db::Value& actId) {
    if (actId.IsMissing()) return {};
    const auto it = names.find(actId.ToLong());
    return it == names.end() ? std::string() : it->second;
}

// Header and line columns of the joined read; the line's are null for a voucher without lines.
constexpr const char* kVoucherColumns =
    "SELECT f1.File1Id, f1.DocDate, f1.DocPref, f1.DocNo, f1.DocId, trim(f1.ActEffect), f1.DocAmt, "
    "COALESCE(f1.DocRmk, ''), f1.ActId, f2.File2Id, f2.Amt, f2.ActId, trim(f2.ActEffect) "
    "FROM File1 f1 LEFT JOIN File2 f2 ON f2.File1Id = f1.File1Id "
    "WHERE f1.NewId = ? AND f1.OldId = ? AND f1.DocDate >= ? AND f1.DocDate < ?";

// The column list, the count of 12 and the value order in AddRegisterRow belong together; a column
// added here must be added there at the same position. The register and the day book both write
// through this pair.
db::BatchInsert RegisterRowWriter(db::Connection& cnWork) {
    return db::BatchInsert(cnWork,
                           "INSERT INTO JVTempReg (TempId, RowNo, SrNo, File1Id, DocDate, DocNo, DocId, "
                           "Particuler, DocRmk, DrAmt, CrAmt, OpAmt)",
                           12);
}

void AddRegisterRow(db::BatchInsert& out, long runId, const RegisterRow& r) {
    // An optional without a value is stored as null, which ReadRegisterRun turns back into an
    // empty optional; an amount of 0 therefore stays distinct from no amount. The serial number is
    // handled apart because it needs widening to long long first.
    const auto opt = [](const auto& v) { return v ? db::Value(*v) : db::Value(db::null); };
    out.Add({static_cast<long long>(runId), r.rowNo,
             r.srNo ? db::Value(static_cast<long long>(*r.srNo)) : db::Value(db::null),
             static_cast<long long>(r.f1Id), opt(r.docDate), r.docNo, opt(r.docId), r.particuler, r.docRmk,
             opt(r.drAmt), opt(r.crAmt), opt(r.opAmt)});
}

// Fills formulas 1 to 5, the company's lines and the title, for the layouts fed from JVTempReg;
// VoucherRegisterSettings reuses it and replaces formula 5. The title runs straight into "From",
// so callers pass it with its own trailing spaces: "Day Book  " gives "Day Book  From  01/04/2024
// to 30/04/2024".
report::ReportSettings Heading(const std::string& title, const kv::Date& from, const kv::Date& to) {
    const auto& c = Ctx();
    report::ReportSettings s;
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + c.strCompAdd1 + "'";
    s.Formulas[3] = "CompCity= '" + c.strCompCity + "'";
    s.Formulas[4] = "CompPin= '" + c.strCompZip + "'";
    s.Formulas[5] =
        "RptTitle= '" + title + "From  " + from.Format("dd/MM/yyyy") + " to " + to.Format("dd/MM/yyyy") + "'";
    return s;
}

}  // namespace

// ---- the journal, debit note and credit note registers ----

const RegisterLook& LookOf(RegisterKind kind) {
    // The table is indexed by the enum's value, so its rows must stay in the order of
    // RegisterKind: journal, debit note, credit note. Being static, it lets callers keep the
    // returned reference.
    static const RegisterLook looks[] = {{"frmJVRegRpt",
                                          "J V  Register ",
                                          "RptJVReg.rpt",
                                          "J  V  Register  ",
                                          {"64", "69"},
                                          true,
                                          true,
                                          true,
                                          1800},
                                         {"frmDebitNoteRegRpt",
                                          "Debit Note Register ",
                                          "RptDebitNoteReg.rpt",
                                          "Debit Note Register  ",
                                          {"65", "70"},
                                          false,
                                          false,
                                          false,
                                          2000},
                                         {"frmCreditNoteRegRpt",
                                          "Credit Note Register ",
                                          "RptCreditNoteReg.rpt",
                                          "Credit Note Register  ",
                                          {"66", "71"},
                                          false,
                                          false,
                                          false,
                                          1700}};
    return looks[static_cast<int>(kind)];
}

// The one place where the builders' connections, year ids and status come from the shared context.
// A caller may pass another scope to run a builder against other connections.
RegisterScope ContextScope() {
    auto& c = Ctx();
    return {c.cnTrn, c.cnMst, c.cnWork, c.intNewId, c.intOldId, c.strSttsId};
}

// The journal and note registers and the day book share the table JVTempReg; TempId alone tells
// their runs apart, so whatever reads the table has to filter on it.
report::WorkRun RegisterWorkRun(long id) { return report::WorkRun("JVTempReg", "TempId", {}, id); }

// Writes a header row and then a row per line for every voucher of the kind's two document types,
// and returns the number of vouchers, not of rows. Names are loaded first into a map because
// masters and vouchers are on separate connections. A change of File1Id marks a new voucher, which
// relies on the ORDER BY keeping a voucher's rows together; sorting by date first does not split
// them, as a voucher has one date.
long BuildRegister(RegisterKind kind, const kv::Date& from, const kv::Date& to, report::WorkRun& run,
                   const RegisterScope& s) {
    const RegisterLook& look = LookOf(kind);
    const auto names = AccountNames(s.cnMst);
    db::Recordset rs;
    rs.Open(s.cnTrn,
            std::string(kVoucherColumns) + " AND f1.SttsId = ? AND f1.DocId IN (?, ?) ORDER BY " +
                (look.byDate ? "f1.DocDate, " : "") + "f1.File1Id, f2.File2Id",
            {s.newId, s.oldId, Day(from), AfterDay(to), s.sttsId, look.kinds[0], look.kinds[1]});
    // None found keeps the run as it was.
    if (rs.Eof()) return 0;
    // Written as read, as the day book's; a voucher without lines throws, and
    // the new run's rows go with the rolled-back transaction.
    long vouchers = 0;
    // The recordset already stands on its first row from the Eof test above, so the callback goes
    // on from there without opening it again.
    run.Renew(s.cnWork, [&](long runId) {
        db::BatchInsert out = RegisterRowWriter(s.cnWork);
        // Zero stands for "no voucher yet", so the grouping counts on File1Id never being 0.
        std::int64_t current = 0;
        long rowNo = 0;
        std::string effect, rmk;
        RegisterRow h, l;
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::int64_t f1Id = rs.Get(0).ToLong();
            if (rs.Get(9).IsNull()) throw MissingLines(f1Id);
            if (f1Id != current) {
                current = f1Id;
                ++vouchers;
                effect = rs.Get(5).ToString();
                rmk = rs.Get(7).ToString();
                // The whole row is assigned anew, so fields not named here fall back to their
                // defaults and no amount of the voucher before can linger. Row numbers run through
                // headers and lines alike: if voucher 1 has two lines it takes rows 1 to 3, and
                // the header of voucher 2 is row 4.
                h = {.rowNo = ++rowNo,
                     .f1Id = f1Id,
                     .docDate = rs.Get(1).ToDate(),
                     .docNo = kv::Trim(rs.Get(2).ToString()) + kv::Trim(rs.Get(3).ToString()),
                     .particuler = NameOf(names, rs.Get(8)),
                     .docRmk = rmk};
                // The serial number counts vouchers, and the lines below repeat their header's
                // number: with two lines each, rows 4 to 6 all carry serial 2.
                if (look.serials) h.srNo = vouchers;
                // "1" is the debit side and "2" the credit side. With any other effect both
                // amounts stay null. The query trims the effect, so padded values match too.
                if (effect == "1") h.drAmt = rs.Get(6).ToDouble();
                if (effect == "2") h.crAmt = rs.Get(6).ToDouble();
                AddRegisterRow(out, runId, h);
            }
            // A line repeats the voucher's remark but leaves date and document number unset; those
            // stand on the header row alone.
            l = {.rowNo = ++rowNo, .f1Id = f1Id, .particuler = NameOf(names, rs.Get(11)), .docRmk = rmk};
            if (look.serials) l.srNo = vouchers;
            // Each line on its own side: a round-off line may stand beside its header.
            const std::string side = rs.Get(12).ToString();
            if (side == "1") l.drAmt = rs.Get(10).ToDouble();
            if (side == "2") l.crAmt = rs.Get(10).ToDouble();
            AddRegisterRow(out, runId, l);
        }
        // Must come before the callback returns, so that the last rows still waiting in the batch
        // are written as part of this run.
        out.Flush();
    });
    return vouchers;
}

// Reads a run back in the order it was written, since RowNo was counted up during the build. An id
// without rows gives an empty vector. The indexes below follow the SELECT list, not the table's
// columns.
std::vector<RegisterRow> ReadRegisterRun(const db::Connection& cnWork, long runId) {
    std::vector<RegisterRow> rows;
    db::Recordset rs;
    const auto optNum = [&](int i) {
        return rs.Get(i).IsNull() ? std::nullopt : std::optional(rs.Get(i).ToDouble());
    };
    for (rs.Open(
             cnWork,
             "SELECT RowNo, SrNo, File1Id, DocDate, DocNo, DocId, Particuler, DocRmk, DrAmt, CrAmt, OpAmt "
             "FROM JVTempReg WHERE TempId = ? ORDER BY RowNo",
             {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back(
            {.rowNo = static_cast<long>(rs.Get(0).ToLong()),
             .srNo = rs.Get(1).IsNull() ? std::nullopt : std::optional(static_cast<long>(rs.Get(1).ToLong())),
             .f1Id = rs.Get(2).ToLong(),
             .docDate = rs.Get(3).IsNull() ? std::nullopt : std::optional(rs.Get(3).ToDate()),
             .docNo = rs.Get(4).ToString(),
             .docId = rs.Get(5).IsNull() ? std::nullopt : std::optional(rs.Get(5).ToInt()),
             .particuler = rs.Get(6).ToString(),
             .docRmk = rs.Get(7).ToString(),
             .drAmt = optNum(8),
             .crAmt = optNum(9),
             .opAmt = optNum(10)});
    return rows;
}

// The run id must be the one the rows were built under; without this selection the layout would
// mix in other runs held in the same table.
report::ReportSettings RegisterSettings(RegisterKind kind, const kv::Date& from, const kv::Date& to,
                                        long runId) {
    report::ReportSettings s = Heading(LookOf(kind).title, from, to);
    s.SelectionFormula = "{JVTempReg.TempId} = " + std::to_string(runId);
    s.DataFiles[0] = Ctx().strWorkPath;
    return s;
}

// ---- the day book ----

DayBookRun BuildDayBook(const DayBookCriteria& c, report::WorkRun& run, const RegisterScope& s) {
    // Takes every document type and status of the period, unlike BuildRegister, and does not stop
    // at a voucher without lines: its header is written and its id goes into result.missing for
    // the caller. The result counts vouchers, including those.
    DayBookRun result;
    const auto names = AccountNames(s.cnMst);
    std::string sql = kVoucherColumns;
    db::Params params{s.newId, s.oldId, Day(c.from), AfterDay(c.to)};
    // Condition and parameter are added together, after the four fixed ones, because the
    // placeholders are filled by position. Both sides are trimmed and upper-cased, so " jv " finds
    // vouchers with the prefix "JV".
    if (c.prefixFilter) {
        sql += " AND upper(trim(COALESCE(f1.DocPref, ''))) = ?";
        params.emplace_back(kv::ToUpper(kv::Trim(c.prefix)));
    }
    // Two vouchers may share date, prefix and number; File1Id behind them keeps the rows of each
    // together, which the change-of-voucher test below depends on.
    sql += " ORDER BY f1.DocDate, f1.DocPref, f1.DocNo, f1.File1Id, f2.File2Id";
    db::Recordset rs;
    rs.Open(s.cnTrn, sql, params);
    // None found keeps the run as it was.
    if (rs.Eof()) return result;
    // The rows are written as they are read: a year's rows held whole before
    // the write cost the day book of a large year more than their reading and
    // writing together.
    run.Renew(s.cnWork, [&](long runId) {
        db::BatchInsert out = RegisterRowWriter(s.cnWork);
        std::int64_t current = 0;
        long rowNo = 0;
        RegisterRow head, line;
        std::string effect, untrimmed;
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::int64_t f1Id = rs.Get(0).ToLong();
            if (f1Id != current) {
                current = f1Id;
                ++result.vouchers;
                effect = rs.Get(5).ToString();
                const double amt = rs.Get(6).ToDouble();
                // Here the side that does not apply is written as 0, where the journal and note
                // registers leave it null.
                head = {.rowNo = ++rowNo,
                        .srNo = result.vouchers,
                        .f1Id = f1Id,
                        .docDate = rs.Get(1).ToDate(),
                        .docNo = kv::Trim(rs.Get(2).ToString()) + kv::Trim(rs.Get(3).ToString()),
                        .docId = rs.Get(4).ToInt(),
                        .particuler = NameOf(names, rs.Get(8)),
                        .docRmk = rs.Get(7).ToString(),
                        .drAmt = effect == "1" ? amt : 0,
                        .crAmt = effect == "2" ? amt : 0,
                        .opAmt = 0};
                // Lines carry prefix and number as stored, the header has both trimmed: "JV " and
                // "12" give "JV12" on the header and "JV 12" on its lines.
                untrimmed = rs.Get(2).ToString() + rs.Get(3).ToString();
                AddRegisterRow(out, runId, head);
                // The left join yields exactly one row for a voucher without lines, so testing
                // inside the header branch is enough. The continue keeps that row's null amount
                // and account from being written as a line.
                if (rs.Get(9).IsNull()) {
                    result.missing.push_back(f1Id);
                    continue;
                }
            }
            const double amt = rs.Get(10).ToDouble();
            // Starting from the header gives the line its date, serial, document type and remark;
            // whatever differs must be overwritten below, both amounts included, or the header's
            // would be repeated.
            line = head;
            line.rowNo = ++rowNo;
            line.docNo = untrimmed;
            line.particuler = NameOf(names, rs.Get(11));
            const std::string side = rs.Get(12).ToString();
            line.drAmt = side == "1" ? amt : 0;
            line.crAmt = side == "2" ? amt : 0;
            AddRegisterRow(out, runId, line);
        }
        out.Flush();
    });
    return result;
}

report::ReportSettings DayBookSettings(const kv::Date& from, const kv::Date& to, long runId) {
    report::ReportSettings s = Heading("Day Book  ", from, to);
    s.SelectionFormula = "{JVTempReg.TempId} = " + std::to_string(runId);
    s.DataFiles[0] = Ctx().strWorkPath;
    return s;
}

// ---- the traditional day book ----

report::WorkRun TraditionalWorkRun(long id) { return report::WorkRun("DayBook", "DBId", {}, id); }

// Gathers all rows in memory and writes them at the end in a fixed order: the condensed accounts,
// the vouchers' own accounts, then their lines. A day without vouchers still renews the run,
// leaving it without rows, whereas the other two builders keep the old one. The stage and progress
// callbacks may be empty.
long BuildTraditionalDayBook(const kv::Date& day, report::WorkRun& run, const RegisterScope& s,
                             const DayBookStage& stage, const DayBookProgress& progress) {
    const auto show = [&](int n) {
        if (stage) stage(n);
    };
    const auto step = [&](long value, long max) {
        if (progress) progress(value, max);
    };
    // Both balances are those of account 1 for the day. They are worked out once and copied onto
    // every row.
    const double opBal = GetActBal(1, day, "OP", s.cnTrn, s.newId, s.oldId);
    const double clBal = GetActBal(1, day, "CL", s.cnTrn, s.newId, s.oldId);
    // Stage 1: the sales and purchase accounts, whose entries fold into one row each.
    show(1);
    // The list keeps the accounts in the query's order and the map holds their sums. An id goes
    // into the list only when the map did not have it yet; otherwise its row would be written
    // twice.
    std::vector<std::int64_t> condensed;
    std::map<std::int64_t, std::pair<double, double>> sums;  // debits, credits of the day
    db::Recordset rs;
    for (rs.Open(
             s.cnMst,
             "SELECT ActMst.ActId FROM ActMst INNER JOIN ActGrpMst ON ActMst.ActGrpId = ActGrpMst.ActGrpId "
             "WHERE ActGrpMst.ActGrpType IN ('SALE', 'PURC') ORDER BY ActMst.ActId");
         !rs.Eof(); rs.MoveNext())
        if (sums.emplace(rs.Get(0).ToLong(), std::pair(0.0, 0.0)).second)
            condensed.push_back(rs.Get(0).ToLong());

    // The day's vouchers with their lines in one read: each header and each
    // line on its own side, or into its condensed account's sums.
    std::vector<DayBookRow> heads, lines;
    // Books one header or line. The map of condensed accounts must be complete before the first
    // call, since membership decides the path: two sales lines crediting 100 and 250 to one
    // condensed account add no rows here but later give a single row with 350 on the credit side.
    // Any other account gets a row of its own with document number and type.
    const auto entry = [&](std::vector<DayBookRow>& to, const std::string& docNo, const std::string& docType,
                           std::int64_t actId, const std::string& effect, double amt) {
        const bool debit = effect == "1";
        if (const auto folded = sums.find(actId); folded != sums.end()) {
            (debit ? folded->second.first : folded->second.second) +=
                effect == "1" || effect == "2" ? amt : 0;
            return;
        }
        to.push_back({.docNo = docNo,
                      .docType = docType,
                      .actId = actId,
                      .dbtAmt = debit ? amt : 0,
                      .cdtAmt = debit ? 0 : amt,
                      .opBal = opBal,
                      .clBal = clBal});
    };
    std::int64_t current = 0;
    std::string docNo, docType;
    for (rs.Open(s.cnTrn,
                 "SELECT f1.File1Id, f1.DocPref, f1.DocNo, f1.DocId, f1.ActId, f1.ActEffect, f1.DocAmt, "
                 "f2.ActId, "
                 "f2.ActEffect, f2.Amt FROM File1 f1 LEFT JOIN File2 f2 ON f2.File1Id = f1.File1Id WHERE "
                 "f1.NewId = ? AND f1.OldId = ? AND f1.DocDate >= ? AND f1.DocDate < ? ORDER BY f1.File1Id, "
                 "f2.File2Id",
                 {s.newId, s.oldId, Day(day), AfterDay(day)});
         !rs.Eof(); rs.MoveNext()) {
        // Number and type are set once per voucher and reused for its lines, so the rows have to
        // come sorted by File1Id. The header is booked here only, though the join repeats it
        // beside each line.
        if (rs.Get(0).ToLong() != current) {
            current = rs.Get(0).ToLong();
            docNo = rs.Get(1).ToString() + " " + rs.Get(2).ToString();
            docType = std::string(GetDocType(static_cast<std::int16_t>(rs.Get(3).ToInt())).code());
            entry(heads, docNo, docType, rs.Get(4).ToLong(), rs.Get(5).ToString(), rs.Get(6).ToDouble());
        }
        // A null account means the voucher has no lines or the line names no account; either way
        // there is nothing to book.
        if (!rs.Get(7).IsNull())
            entry(lines, docNo, docType, rs.Get(7).ToLong(), rs.Get(8).ToString(), rs.Get(9).ToDouble());
    }

    std::vector<DayBookRow> rows;
    long done = 0;
    for (const std::int64_t act : condensed) {
        const auto& [dr, cr] = sums[act];
        // Accounts without an amount that day get no row, yet they still count as a step, so the
        // progress reaches its maximum.
        if (dr > 0 || cr > 0)
            rows.push_back({.actId = act, .dbtAmt = dr, .cdtAmt = cr, .opBal = opBal, .clBal = clBal});
        step(++done, static_cast<long>(condensed.size()));
    }
    // Stage 2: the vouchers' own accounts; stage 3: their lines.
    for (int n : {2, 3}) {
        // The rows of both stages were already made in the read above; the loop only reports them
        // one by one. A stage without rows is announced but reports no progress.
        show(n);
        const auto& part = n == 2 ? heads : lines;
        for (std::size_t i = 0; i < part.size(); ++i)
            step(static_cast<long>(i) + 1, static_cast<long>(part.size()));
        rows.insert(rows.end(), part.begin(), part.end());
    }

    return run.Renew(s.cnWork, [&](long runId) {
        db::BatchInsert out(s.cnWork,
                            "INSERT INTO DayBook (DBId, RowNo, DocNo, DocType, ActId, DbtAmt, CdtAmt, OpBal, "
                            "ClBal)",
                            9);
        long rowNo = 0;
        // Row numbers follow the order in which the parts were put together, and
        // ReadTraditionalRun sorts by them. The type code is cut to 10 characters; a shorter one
        // is stored whole. Condensed rows have neither number nor type.
        for (const DayBookRow& r : rows)
            out.Add({static_cast<long long>(runId), ++rowNo, r.docNo, r.docType.substr(0, 10),
                     static_cast<long long>(r.actId), r.dbtAmt, r.cdtAmt, r.opBal, r.clBal});
        out.Flush();
    });
}

// Returns the rows in written order, so the condensed accounts come first. RowNo serves the
// sorting and is not handed back.
std::vector<DayBookRow> ReadTraditionalRun(const db::Connection& cnWork, long runId) {
    std::vector<DayBookRow> rows;
    db::Recordset rs;
    for (rs.Open(cnWork,
                 "SELECT DocNo, DocType, ActId, DbtAmt, CdtAmt, OpBal, ClBal FROM DayBook WHERE DBId = ? "
                 "ORDER BY "
                 "RowNo",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({.docNo = rs.Get(0).ToString(),
                        .docType = rs.Get(1).ToString(),
                        .actId = rs.Get(2).ToLong(),
                        .dbtAmt = rs.Get(3).ToDouble(),
                        .cdtAmt = rs.Get(4).ToDouble(),
                        .opBal = rs.Get(5).ToDouble(),
                        .clBal = rs.Get(6).ToDouble()});
    return rows;
}

// Does not use Heading: this layout also takes the second address line and the phone, which shifts
// the numbering, so the city is formula 4 here and 3 there. The rows hold account ids without
// names, and the masters go along as the second data file.
report::ReportSettings TraditionalSettings(const kv::Date& day, long runId) {
    const auto& c = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{DayBook.DBId} = " + std::to_string(runId);
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + c.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + c.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + c.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + c.strCompZip + "'";
    s.Formulas[6] = "CompPhone1= '" + c.strCompPhone + "'";
    s.Formulas[7] = "DateRange = '" + day.Format("dd-MM-yyyy") + "'";
    s.DataFiles[0] = c.strWorkPath;
    s.DataFiles[1] = c.strMstPath;
    return s;
}

// ---- the receipt, payment and cash deposit registers ----

namespace {

// Writes the date in the report formula's own syntax: 5 April 2024 becomes "date(2024,04,05)", 16
// characters, which fits the buffer.
std::string DateLiteral(const kv::Date& d) {
    char text[24];
    std::snprintf(text, sizeof text, "date(%04d,%02d,%02d)", d.Year(), d.Month(), d.Day());
    return text;
}

// The brackets around the two-type conditions are needed because the result is joined to others
// with "and"; without them the "or" could let in vouchers outside the period or account. Cash
// withdrawal leaves the switch and gets the final return.
const char* KindCondition(VoucherRegisterKind k) {
    switch (k) {
        case VoucherRegisterKind::Receipt:
            return "({File1.DocId}='15' OR {File1.DocId}='67')";
        case VoucherRegisterKind::Payment:
            return "({File1.DocId}='16' OR {File1.DocId}='68')";
        case VoucherRegisterKind::CashDeposit:
            return "{File1.DocId}='62'";
        case VoucherRegisterKind::CashWithdrawal:
            break;
    }
    return "{File1.DocId}='63'";
}

// The texts end in "for  " because the account's name follows directly, as in "Receipt Register
// for  Cash  From  ...".
const char* TitleOf(VoucherRegisterKind k) {
    switch (k) {
        case VoucherRegisterKind::Receipt:
            return "Receipt Register for  ";
        case VoucherRegisterKind::Payment:
            return "Payment Register for  ";
        case VoucherRegisterKind::CashDeposit:
            return "Cash Deposit Register for  ";
        case VoucherRegisterKind::CashWithdrawal:
            break;
    }
    return "Cash Withdrawal Register for  ";
}

}  // namespace

// Joins the conditions the layout applies when it reads the vouchers. For receipts of 1 to 30
// April with one account, 7, it starts "{File1.DocDate} >= date(2024,04,01) and {File1.DocDate} <=
// date(2024,04,30) and {File1.ActId} = 7", followed by kind, year ids and status.
std::string VoucherRegisterSelection(const VoucherRegisterCriteria& c, std::int16_t newId, std::int16_t oldId,
                                     const std::string& sttsId) {
    // The two cash registers are always for one account: they use accountId even when oneAccount
    // is not set, and ignore a line account.
    const bool accountAlways =
        c.kind == VoucherRegisterKind::CashDeposit || c.kind == VoucherRegisterKind::CashWithdrawal;
    std::string s =
        "{File1.DocDate} >= " + DateLiteral(c.from) + " and {File1.DocDate} <= " + DateLiteral(c.to);
    if (accountAlways || c.oneAccount) s += " and {File1.ActId} = " + std::to_string(c.accountId);
    s += std::string(" and ") + KindCondition(c.kind);
    s += " and {File1.NewId}=" + std::to_string(newId) + " and {File1.OldId}=" + std::to_string(oldId) +
         " and {File1.SttsId}='" + sttsId + "'";
    if (c.oneLineAccount && !accountAlways) s += " and {File2.ActId}=" + std::to_string(c.lineAccountId);
    // Lists 1 to 3 are matched against the first character of the trimmed File1Ext; any other
    // number, or another kind of register, adds no condition.
    if (c.kind == VoucherRegisterKind::Receipt && c.chequeList >= 1 && c.chequeList <= 3)
        s += " and Left( Trim({File1.File1Ext}),1 ) = '" + std::to_string(c.chequeList) + "'";
    return s;
}

VoucherRegisterHandOff VoucherRegisterSettings(const VoucherRegisterCriteria& c) {
    const auto& ctx = Ctx();
    VoucherRegisterHandOff h;
    // The same test as in VoucherRegisterSelection. The two must change together, or the cheque
    // list layout would be printed with an unfiltered selection, or the other way round.
    const bool list = c.kind == VoucherRegisterKind::Receipt && c.chequeList >= 1 && c.chequeList <= 3;
    std::string title = TitleOf(c.kind);
    std::string dates = c.from.Format("dd/MM/yyyy") + " to " + c.to.Format("dd/MM/yyyy");
    switch (c.kind) {
        case VoucherRegisterKind::Receipt:
            h.layout = c.byNumber ? "RptRcptRegNo.rpt" : "RptRcptReg.rpt";
            break;
        case VoucherRegisterKind::Payment:
            h.layout = "RptPayReg.rpt";
            break;
        // Cash deposit and cash withdrawal share a layout; the title and the document type in the
        // selection tell them apart.
        default:
            h.layout = "RptCshDepReg.rpt";
            break;
    }
    // Comes after the switch because it replaces the receipt layout, so byNumber has no effect on
    // a list. Title and dates change as well: list 2 gives "Cheque deposit list - 2  " and dates
    // such as 01-Apr-2024.
    if (list) {
        h.layout = "RptChqDep1.rpt";
        title = "Cheque deposit list - " + std::to_string(c.chequeList) + "  ";
        dates = c.from.Format("dd-MMM-yyyy") + " to " + c.to.Format("dd-MMM-yyyy");
    }
    report::ReportSettings& s = h.settings;
    // Heading assigns the whole settings object, so it must run before anything else is set. It is
    // wanted for the company's lines; the title it makes is replaced right below by one with the
    // account's name.
    s = Heading("", c.from, c.to);
    s.Formulas[5] = "RptTitle= '" + title + c.accountName + "  From  " + dates + "'";
    s.SelectionFormula = VoucherRegisterSelection(c, ctx.intNewId, ctx.intOldId, ctx.strSttsId);
    s.DataFiles[0] = ctx.strTrnPath;
    s.DataFiles[1] = ctx.strTrnPath;
    s.DataFiles[2] = ctx.strMstPath;
    // The cheque list layout is given one data file more than the others, the masters a second
    // time.
    if (list) s.DataFiles[3] = ctx.strMstPath;
    return h;
}

}  // namespace books
