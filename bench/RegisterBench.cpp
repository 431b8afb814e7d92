// The journal register, the day book, the traditional day book and the
// accounts diagnosis over the ledger's company-year of 1,000 book accounts
// and 100,000 account vouchers, each beside its floor: one ordered read of the
// same vouchers and one prepared insert of the same rows through plain
// SQLite, or one grouped query of the same figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "bench/CompanyYear.h"
#include "bench/FeedFloor.h"
#include "bench/Floor.h"
#include "bench/Statements.h"
#include "bench/StockFloor.h"
#include "books/Diagnosis.h"
#include "books/VoucherRegisters.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/DocType.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

// Both ends belong to the year: Days turns the last one into a limit of 2025-04-01 that the date
// must stay under.
const kv::Date kFrom = kv::Date::FromYmd(2024, 4, 1), kTo = kv::Date::FromYmd(2025, 3, 31);

// A generated year where the account vouchers carry the weight: products, parties and other
// documents are kept down to ten of each. Besides filling the files, the constructor finds the day
// with the most vouchers, which the busiest-day benchmarks ask for.
struct Company {
    testing_support::TestCompany co;
    kv::Date busiestDay;
    long long journals = 0;

    explicit Company(int vouchers) {
        WorkingContext& c = Ctx();
        const auto counts = bench_data::GenerateCompanyYear(c.cnMst, c.cnTrn, c.cnSet,
                                                            {.products = 10,
                                                             .productGroups = 2,
                                                             .parties = 10,
                                                             .documents = 10,
                                                             .purchaseOrders = 0,
                                                             .bookAccounts = 1000,
                                                             .bookVouchers = vouchers});
        db::Recordset rs;
        // The first ten characters of the date drop a time of day, so vouchers of one day count
        // together. With equal counts either day may come first. The result is read without a test
        // for an empty set, so the year must hold at least one voucher.
        rs.Open(c.cnTrn,
                "SELECT substr(DocDate, 1, 10), COUNT(*) FROM File1 WHERE NewId = 1 AND OldId = 1 GROUP BY 1 "
                "ORDER BY 2 DESC LIMIT 1");
        busiestDay = *kv::Date::ParseIso(rs[0].ToString());
        const long long busiest = rs[1].ToLong();
        // The same kinds and status as the journal register's condition below, so the printed
        // count tells how many vouchers that register takes.
        rs.Open(c.cnTrn, "SELECT COUNT(*) FROM File1 WHERE DocId IN ('64', '69') AND SttsId = '1'");
        journals = rs[0].ToLong();
        std::printf("Company-year: %d book voucher lines, %lld journal vouchers; busiest day %s with %lld\n",
                    counts.bookVoucherLines, journals, busiestDay.ToIso().c_str(), busiest);
    }
};

// One company at a time: the benchmarks of a year run together.
std::unique_ptr<Company> current;
int currentVouchers = 0;
int wanted = 100000;  // the year the running benchmark asks for

// Gives the company for the voucher count now wanted, building it anew when the count has changed.
// Call it before taking connections or statements from the working context, as those made for an
// earlier company do not fit the next.
Company& TheCompany() {
    if (!current || currentVouchers != wanted) {
        // The old company is destroyed before the new one is built. The assignment alone would
        // build the second while the first still lived, and both work through the one working
        // context.
        current.reset();
        current = std::make_unique<Company>(wanted);
        currentVouchers = wanted;
    }
    return *current;
}

// What a register's rows add up to: their count and each side's total.
struct Totals {
    long long rows = 0;
    double dr = 0, cr = 0;
    // The counts must match exactly, while each side may differ by less than half a unit: 100.2
    // and 100.6 are equal, 100.0 and 100.5 are not. Summing many amounts in another order can
    // shift the last digits.
    bool operator==(const Totals& o) const {
        return rows == o.rows && std::fabs(dr - o.dr) < 0.5 && std::fabs(cr - o.cr) < 0.5;
    }
};

// Reads a run's totals back from the work file, so they are of what was really written. The query
// has no grouping and gives one row even for an empty run, where COALESCE turns the missing sums
// into 0; one step is therefore enough.
Totals RunTotals(long runId) {
    bench_data::RawStatements raw(Ctx().cnWork);
    sqlite3_stmt* stmt = raw.Bound(
        "SELECT COUNT(*), COALESCE(SUM(DrAmt), 0), COALESCE(SUM(CrAmt), 0) FROM JVTempReg WHERE TempId = ?",
        {static_cast<long long>(runId)});
    bench_data::RawStep(raw.Handle(), stmt);
    return {sqlite3_column_int64(stmt, 0), sqlite3_column_double(stmt, 1), sqlite3_column_double(stmt, 2)};
}

// The floor of a register: the vouchers the condition takes with their lines
// in one ordered read of the year file, the accounts' names from one read,
// and every row written to the work file by one prepared insert in one
// transaction, all through plain SQLite. The header stands on its own side,
// each line on its own. The register writes a line without date, number or
// kind and leaves a side it does not take unset; the day book gives each line
// its voucher's date, kind and untrimmed number, 0 on a side not taken and an
// opening amount of 0. Writes run -1 and gives its totals; its rows stay for
// the check and are deleted by the caller.
struct RegisterFloor {
    // Both texts go straight into the statement, so they use its aliases f1 and f2, and the
    // parameters must follow the order of the condition's placeholders.
    std::string condition, order;
    bool dayBook;
    db::Params params;  // of the condition's placeholders

    // The statements of the three files, kept from run to run as the program keeps its own.
    struct Files {
        // Each member takes its connection from the working context when it is made, so this is
        // created after TheCompany and dropped before the company changes.
        bench_data::RawStatements mst{Ctx().cnMst}, trn{Ctx().cnTrn}, work{Ctx().cnWork};
    };

    Totals operator()(Files& files) const {
        // Every account's name from one read: cheaper than a look-up by key even
        // for the few hundred accounts of a busy day.
        auto& [mst, trn, work] = files;
        // The rows waiting in a batch point at the names held here, so the map is filled once and
        // left alone until the last flush.
        std::unordered_map<long long, std::string> names;
        sqlite3_stmt* st = mst.Bound("SELECT ActId, ActName FROM ActMst");
        while (bench_data::RawStep(mst.Handle(), st)) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            names.emplace(sqlite3_column_int64(st, 0), name ? name : "");
        }
        // Returns a reference, since a row keeps the address of the name. An id without an account
        // gives the static empty text, which outlives the call, and not a temporary.
        const auto nameOf = [&](long long id) -> const std::string& {
            static const std::string none;
            const auto it = names.find(id);
            return it == names.end() ? none : it->second;
        };
        // The outer join keeps a voucher that has no lines. Whatever order the caller gives, the
        // voucher id and line id close it, so a voucher's lines arrive together and in their own
        // order; the loop below tells a new voucher by the change of id alone.
        sqlite3_stmt* rd = trn.Bound(
            "SELECT f1.File1Id, f1.DocDate, f1.DocPref, f1.DocNo, f1.DocId, trim(f1.ActEffect), f1.DocAmt, "
            "f1.DocRmk, f1.ActId, f2.File2Id, f2.Amt, f2.ActId, trim(f2.ActEffect) FROM File1 f1 LEFT JOIN "
            "File2 f2 ON f2.File1Id = f1.File1Id WHERE " +
                condition + " ORDER BY " + order + ", f1.File1Id, f2.File2Id",
            params);
        // The rows go in a thousand at a time by one insert over the rows held
        // (floor_rows); a row's texts point at its voucher's, kept until then.
        constexpr std::size_t kBatch = 1000;
        // A row holds pointers and no texts, so making one copies no strings. A null date means
        // the column is left unset; the other pointers must be set.
        struct Row {
            long long rowNo, serial, f1;
            const std::string *date, *no;
            int kind;
            const std::string *name, *rmk;
            int side;  // 1 debit, 2 credit, else neither
            double amt;
        };
        // The texts of one voucher, held once for its header and all its lines. The untrimmed
        // number is filled for the day book alone, whose lines show it.
        struct VoucherTexts {
            std::string date, no, untrimmed, rmk;
        };
        // A deque leaves its elements where they are when one is added at the back or dropped from
        // the front. A vector could move them as it grows and leave the waiting rows pointing at
        // nothing.
        std::deque<VoucherTexts> texts;
        std::vector<Row> batch;
        batch.reserve(kBatch);
        // Writes the waiting rows with one statement and empties the batch. An empty batch returns
        // at once, which happens at the end when the row count is a multiple of a thousand.
        const auto flush = [&] {
            if (batch.empty()) return;
            bench_data::EnsureFloorRows(work.Handle());
            const auto textOf = [](sqlite3_context* out, const std::string& v) {
                // SQLITE_STATIC tells SQLite not to copy the text, so the string must stay in
                // place and unchanged while the insert reads it. That is why the texts are dropped
                // only after the statement has run.
                sqlite3_result_text(out, v.c_str(), static_cast<int>(v.size()), SQLITE_STATIC);
            };
            // Tells a side taken from one not taken. A debit of 250 gives 250 and NULL in the
            // journal register, but 250 and 0 in the day book.
            const auto amount = [&](sqlite3_context* out, bool taken, double amt) {
                if (taken)
                    sqlite3_result_double(out, amt);
                else if (dayBook)
                    sqlite3_result_double(out, 0);
                else
                    sqlite3_result_null(out);
            };
            bench_data::StepRows(work.Bound(bench_data::FeedSql(
                                     "INSERT INTO JVTempReg (TempId, RowNo, SrNo, File1Id, DocDate, "
                                     "DocNo, DocId, Particuler, DocRmk, DrAmt, CrAmt, OpAmt)",
                                     12)),
                                 12, batch.size(), [&](std::size_t i, int c, sqlite3_context* out) {
                                     // SQLite asks for one value at a time, by row and column. The
                                     // case numbers follow the insert's column list from 0 for
                                     // TempId to 11 for OpAmt, so a column added or moved must
                                     // change both, and the two counts of 12 with them.
                                     const Row& r = batch[i];
                                     switch (c) {
                                         case 0:
                                             sqlite3_result_int64(out, -1);
                                             break;
                                         case 1:
                                             sqlite3_result_int64(out, r.rowNo);
                                             break;
                                         case 2:
                                             sqlite3_result_int64(out, r.serial);
                                             break;
                                         case 3:
                                             sqlite3_result_int64(out, r.f1);
                                             break;
                                         case 4:
                                             if (r.date)
                                                 textOf(out, *r.date);
                                             else
                                                 sqlite3_result_null(out);
                                             break;
                                         case 5:
                                             textOf(out, *r.no);
                                             break;
                                         case 6:
                                             if (dayBook)
                                                 sqlite3_result_int(out, r.kind);
                                             else
                                                 sqlite3_result_null(out);
                                             break;
                                         case 7:
                                             textOf(out, *r.name);
                                             break;
                                         case 8:
                                             textOf(out, *r.rmk);
                                             break;
                                         case 9:
                                             amount(out, r.side == 1, r.amt);
                                             break;
                                         case 10:
                                             amount(out, r.side == 2, r.amt);
                                             break;
                                         default:
                                             if (dayBook)
                                                 sqlite3_result_double(out, 0);
                                             else
                                                 sqlite3_result_null(out);
                                     }
                                 });
            // The rows go before the texts they point at. Both wait until the insert has finished
            // reading them.
            batch.clear();
            // The current voucher's texts stay: its later lines point at them.
            while (texts.size() > 1) texts.pop_front();
        };
        // Takes the write lock at the start, and holds every batch in one transaction, so the work
        // file is committed once and not once for each thousand rows.
        work.Run("BEGIN IMMEDIATE");
        Totals t;
        // Starting at 0 makes the first voucher count as new, as long as its id is not 0. The
        // serial then becomes 1 and is shared by the header and its lines.
        long long current = 0, serial = 0;
        const auto text = [](sqlite3_stmt* st, int i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return std::string(p ? p : "");
        };
        // The query has already trimmed the effect. Anything but 1 or 2, NULL included, becomes 0:
        // the row is still written and counted, but adds to neither side's total.
        const auto sideOf = [](sqlite3_stmt* st, int i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            const std::string_view side = p ? p : "";
            return side == "1" ? 1 : side == "2" ? 2 : 0;
        };
        // Adds one row to the batch and to the totals. The remark is taken from the last voucher's
        // texts, so these must be pushed before the voucher's first row; its lines then carry the
        // header's remark too.
        const auto row = [&](const std::string* date, const std::string* no, int kind,
                             const std::string& name, int side, double amt) {
            batch.push_back({++t.rows, serial, current, date, no, kind, &name, &texts.back().rmk, side, amt});
            if (side == 1) t.dr += amt;
            if (side == 2) t.cr += amt;
            // The batch is emptied as soon as it is full, so it stays within the reserved
            // thousand. The last voucher's texts survive the flush, which lets its next line go on
            // using them.
            if (batch.size() == kBatch) flush();
        };
        static const std::string noNumber;
        int kind = 0;
        while (bench_data::RawStep(trn.Handle(), rd)) {
            const long long f1 = sqlite3_column_int64(rd, 0);
            if (f1 != current) {
                current = f1;
                ++serial;
                const std::string pref = text(rd, 2), no = text(rd, 3);
                // With a prefix of "JV" and a trailing space and the number 12, the header shows
                // JV12, while the day book's lines show the two joined with the space kept.
                texts.push_back(
                    {text(rd, 1), kv::Trim(pref) + kv::Trim(no), dayBook ? pref + no : "", text(rd, 7)});
                kind = sqlite3_column_int(rd, 4);
                // The header's own row comes first, with the account, side and amount of File1. A
                // voucher with two lines so gives three rows under one serial.
                row(&texts.back().date, &texts.back().no, kind, nameOf(sqlite3_column_int64(rd, 8)),
                    sideOf(rd, 5), sqlite3_column_double(rd, 6));
            }
            // A NULL line id is the outer join's answer for a voucher without lines. Its header
            // row is already made, so nothing more is due.
            if (sqlite3_column_type(rd, 9) == SQLITE_NULL) continue;
            const VoucherTexts& v = texts.back();
            // Day book lines repeat their voucher's date and untrimmed number. The register's
            // lines pass no date, which is written as NULL, and an empty number.
            row(dayBook ? &v.date : nullptr, dayBook ? &v.untrimmed : &noNumber, kind,
                nameOf(sqlite3_column_int64(rd, 11)), sideOf(rd, 12), sqlite3_column_double(rd, 10));
        }
        // Writes what is left below a thousand: of 2,500 rows, 500 go in here. It must come before
        // the commit to belong to the same transaction.
        flush();
        work.Run("COMMIT");
        return t;
    }
};

void DeleteFloorRows(bench_data::RawStatements& work) { work.Run("DELETE FROM JVTempReg WHERE TempId = -1"); }

// A register's build beside its floor, the rows of both checked alike once.
template <class Build>
void AgainstFloor(benchmark::State& state, Build build, const RegisterFloor& floor) {
    // Comes first because the runs and statements below are made on the connections of the current
    // company.
    TheCompany();
    auto& ctx = Ctx();
    {
        // The check has a run and statements of its own, both gone before the timed part makes
        // others. The program builds first, then the floor writes the same rows under -1, so both
        // sets lie in the work file when they are compared.
        report::WorkRun run = books::RegisterWorkRun();
        build(run);
        const Totals program = RunTotals(run.Id());
        RegisterFloor::Files files;
        const Totals ours = floor(files);
        // Row by row, beyond the totals: every column as written, a side left
        // unset apart from a side of 0.
        const bool same =
            program == ours &&
            bench_data::SameRows("JVTempReg", "TempId",
                                 "RowNo, SrNo, File1Id, DocDate, DocNo, DocId, Particuler, DocRmk, "
                                 "round(DrAmt, 2), round(CrAmt, 2), OpAmt",
                                 run.Id());
        // Both sets are deleted before the outcome is looked at, so a failed check leaves no rows
        // behind for the next benchmark.
        run.Delete(ctx.cnWork);
        DeleteFloorRows(files.work);
        if (!same) {
            state.SkipWithError("the floor's rows are not the program's");
            return;
        }
    }
    bench_data::FloorChecked(state);
    report::WorkRun run = books::RegisterWorkRun();
    RegisterFloor::Files files;
    bench_data::AgainstFloor(
        state,
        [&] {
            // Each pass first removes the rows of the one before, so the table does not grow from
            // run to run. The floor deletes its rows inside its own pass as well, so both sides
            // carry a build and a delete.
            run.Delete(ctx.cnWork);
            build(run);
            return 1;
        },
        [&] {
            const Totals t = floor(files);
            DeleteFloorRows(files.work);
            return t.rows;
        });
    // The last build's rows are still there, as each pass deletes before it builds. They are
    // counted here and only then removed.
    state.counters["rows"] = static_cast<double>(RunTotals(run.Id()).rows);
    run.Delete(ctx.cnWork);
}

// The vouchers of days from one to the other, as the programs bind them.
const std::string kDays = "f1.NewId = ? AND f1.OldId = ? AND f1.DocDate >= ? AND f1.DocDate < ?";
// Gives the four values in the order of the placeholders above. The upper limit is the day after
// the last: for 31 March 2025 the date must be below 2025-04-01, which still takes a voucher dated
// on the 31st with a time of day.
db::Params Days(const kv::Date& from, const kv::Date& to) {
    return {1, 1, from.DateOnly().ToIso(), to.DateOnly().AddDays(1).ToIso()};
}

void BM_JournalRegister(benchmark::State& state) {
    AgainstFloor(state,
                 [](report::WorkRun& run) {
                     books::BuildRegister(books::RegisterKind::Journal, kFrom, kTo, run,
                                          books::ContextScope());
                 },
                 {kDays + " AND f1.SttsId = ? AND f1.DocId IN (?, ?)", "f1.DocDate", false, [] {
                      // The status and the two kinds follow the four values of the days, just as
                      // their placeholders follow in the condition.
                      db::Params p = Days(kFrom, kTo);
                      p.insert(p.end(), {std::string("1"), std::string("64"), std::string("69")});
                      return p;
                  }()});
}

void BM_DayBook(benchmark::State& state) {
    AgainstFloor(state,
                 [](report::WorkRun& run) {
                     books::BuildDayBook({.from = kFrom, .to = kTo}, run, books::ContextScope());
                 },
                 {kDays, "f1.DocDate, f1.DocPref, f1.DocNo", true, Days(kFrom, kTo)});
}

// The day book of the busiest day beside the same floor over that day.
void BM_DayBookBusiestDay(benchmark::State& state) {
    // Read before AgainstFloor runs, which builds the company at its start if there is none. The
    // same day as both ends gives a span of one day.
    const kv::Date day = TheCompany().busiestDay;
    AgainstFloor(state,
                 [day](report::WorkRun& run) {
                     books::BuildDayBook({.from = day, .to = day}, run, books::ContextScope());
                 },
                 {kDays, "f1.DocDate, f1.DocPref, f1.DocNo", true, Days(day, day)});
}

// The traditional day book's floor through plain SQLite: the cash account's
// balance before the day and through it from one read each (its opening, its
// header and its line sides), the sales and purchase accounts from one read of
// the masters, the day's vouchers with their lines in one ordered read, and the
// rows written by one prepared insert under run -1.
long TraditionalFloor(bench_data::RawStatements& trn, bench_data::RawStatements& mst,
                      bench_data::RawStatements& work, const kv::Date& day) {
    const std::string first = day.DateOnly().ToIso(), after = day.DateOnly().AddDays(1).ToIso();
    // Sums opening, headers and lines dated before the given day, debits added and credits taken
    // off. TOTAL gives 0 over no rows, where SUM would give NULL and make the whole sum NULL. Both
    // uses of ?1 take the one value bound.
    const auto balance = [&](const std::string& before) {
        sqlite3_stmt* st = trn.Bound(
            "SELECT (SELECT TOTAL(OpAmt) FROM OpBal WHERE ActId = 1 AND NewId = 1 AND OldId = 1) + (SELECT "
            "TOTAL(CASE ActEffect WHEN '1' THEN DocAmt WHEN '2' THEN -DocAmt ELSE 0 END) FROM File1 WHERE "
            "ActId = "
            "1 AND NewId = 1 AND OldId = 1 AND DocDate < ?1) + (SELECT TOTAL(CASE File2.ActEffect WHEN '1' "
            "THEN "
            "File2.Amt WHEN '2' THEN -File2.Amt ELSE 0 END) FROM File2 CROSS JOIN File1 WHERE File1.File1Id "
            "= "
            "File2.File1Id AND File2.ActId = 1 AND File1.NewId = 1 AND File1.OldId = 1 AND File1.DocDate < "
            "?1)",
            {before});
        bench_data::RawStep(trn.Handle(), st);
        return sqlite3_column_double(st, 0);
    };
    // The closing balance is the same sum up to the next day. With 1,200 before the day and a
    // debit of 50 on it, the two are 1,200 and 1,250.
    const double opBal = balance(first), clBal = balance(after);
    // The list keeps the accounts in the order of their ids, which the map does not. The map holds
    // each one's debit and credit for the day, and being in it marks an account as condensed.
    std::vector<long long> condensed;
    std::unordered_map<long long, std::pair<double, double>> sums;
    sqlite3_stmt* st = mst.Bound(
        "SELECT ActMst.ActId FROM ActMst INNER JOIN ActGrpMst ON ActMst.ActGrpId = ActGrpMst.ActGrpId WHERE "
        "ActGrpMst.ActGrpType IN ('SALE', 'PURC') ORDER BY ActMst.ActId");
    while (bench_data::RawStep(mst.Handle(), st))
        if (sums.emplace(sqlite3_column_int64(st, 0), std::pair(0.0, 0.0)).second)
            condensed.push_back(sqlite3_column_int64(st, 0));
    struct Row {
        std::string docNo, docType;
        long long actId;
        double dr, cr;
    };
    std::vector<Row> heads, lines;
    // An amount on a condensed account is added to its sums and makes no row. For other accounts a
    // row goes to the list given, with effect 1 on the debit side and the rest on the credit side.
    const auto entry = [&](std::vector<Row>& to, const std::string& docNo, const std::string& docType,
                           long long actId, const char* effect, double amt) {
        const bool debit = effect && std::string_view(effect) == "1";
        if (const auto folded = sums.find(actId); folded != sums.end()) {
            if (debit)
                folded->second.first += amt;
            else if (effect && std::string_view(effect) == "2")
                folded->second.second += amt;
            return;
        }
        to.push_back({docNo, docType, actId, debit ? amt : 0, debit ? 0 : amt});
    };
    st = trn.Bound(
        "SELECT f1.File1Id, f1.DocPref, f1.DocNo, f1.DocId, f1.ActId, f1.ActEffect, f1.DocAmt, f2.ActId, "
        "f2.ActEffect, f2.Amt FROM File1 f1 LEFT JOIN File2 f2 ON f2.File1Id = f1.File1Id WHERE f1.NewId = 1 "
        "AND "
        "f1.OldId = 1 AND f1.DocDate >= ? AND f1.DocDate < ? ORDER BY f1.File1Id, f2.File2Id",
        {first, after});
    long long current = 0;
    std::string docNo, docType;
    const auto text = [](sqlite3_stmt* q, int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
        return std::string(p ? p : "");
    };
    while (bench_data::RawStep(trn.Handle(), st)) {
        // The joined read repeats the header beside each line, so the header is entered only when
        // the voucher id changes. Its number and kind are kept for the lines that follow.
        if (sqlite3_column_int64(st, 0) != current) {
            current = sqlite3_column_int64(st, 0);
            docNo = text(st, 1) + " " + text(st, 2);
            docType = std::string(GetDocType(static_cast<std::int16_t>(sqlite3_column_int(st, 3))).code());
            entry(heads, docNo, docType, sqlite3_column_int64(st, 4),
                  reinterpret_cast<const char*>(sqlite3_column_text(st, 5)), sqlite3_column_double(st, 6));
        }
        if (sqlite3_column_type(st, 7) != SQLITE_NULL)
            entry(lines, docNo, docType, sqlite3_column_int64(st, 7),
                  reinterpret_cast<const char*>(sqlite3_column_text(st, 8)), sqlite3_column_double(st, 9));
    }
    work.Run("BEGIN");
    // Prepared once and run for each row. The run number is written into the text, so the eight
    // placeholders begin at RowNo.
    sqlite3_stmt* in = work.Bound(
        "INSERT INTO DayBook (DBId, RowNo, DocNo, DocType, ActId, DbtAmt, CdtAmt, OpBal, ClBal) VALUES (-1, "
        "?, "
        "?, ?, ?, ?, ?, ?, ?)");
    long rowNo = 0;
    const auto add = [&](const std::string& no, const std::string& type, long long act, double dr,
                         double cr) {
        // SQLite refuses new values on a statement that has been stepped and not reset, so this
        // comes before the first bind.
        sqlite3_reset(in);
        sqlite3_bind_int64(in, 1, ++rowNo);
        bench_data::BindText(in, 2, no);
        // The kind is cut to its first ten characters; a shorter one stays whole. The cut text has
        // a name of its own so that it lives until the step below.
        const std::string cut = type.substr(0, 10);
        bench_data::BindText(in, 3, cut);
        sqlite3_bind_int64(in, 4, act);
        sqlite3_bind_double(in, 5, dr);
        sqlite3_bind_double(in, 6, cr);
        sqlite3_bind_double(in, 7, opBal);
        sqlite3_bind_double(in, 8, clBal);
        bench_data::RawStep(work.Handle(), in);
    };
    // Condensed accounts come first, one row each without number or kind. An account with nothing
    // on either side that day gets no row, so it takes no row number.
    for (const long long act : condensed) {
        const auto& [dr, cr] = sums[act];
        if (dr > 0 || cr > 0) add("", "", act, dr, cr);
    }
    // The headers of all vouchers come before the lines of all vouchers, each list in the order it
    // was read. This order sets the row numbers that the check compares.
    for (const auto* part : {&heads, &lines})
        for (const Row& r : *part) add(r.docNo, r.docType, r.actId, r.dr, r.cr);
    work.Run("COMMIT");
    return rowNo;
}

void BM_TraditionalDayBookBusiestDay(benchmark::State& state) {
    const kv::Date day = TheCompany().busiestDay;
    auto& ctx = Ctx();
    report::WorkRun run = books::TraditionalWorkRun();
    bench_data::RawStatements trn(ctx.cnTrn), mst(ctx.cnMst), work(ctx.cnWork);
    // The floor writes under -1 each time, so its earlier rows must go before it runs again, or
    // they would pile up.
    const auto clear = [&] { ctx.cnWork.Execute("DELETE FROM DayBook WHERE DBId = -1"); };
    const long id = books::BuildTraditionalDayBook(day, run, books::ContextScope());
    clear();
    const long rows = TraditionalFloor(trn, mst, work, day);
    // Compares the program's run with the floor's rows still in the table. Amounts are rounded to
    // two places, so a difference in the last bits of a sum does not count.
    if (!bench_data::SameRows(
            "DayBook", "DBId",
            "RowNo, DocNo, DocType, ActId, round(DbtAmt, 2), round(CdtAmt, 2), round(OpBal, 2), "
            "round(ClBal, 2)",
            id)) {
        state.SkipWithError("the floor's rows are not the day book's");
        return;
    }
    bench_data::FloorChecked(state);
    // The clearing is handed over as a step of its own, apart from the two builds. Both sides
    // answer with the row count of the checked floor or the floor's own.
    bench_data::AgainstFloorPrepared(
        state, clear,
        [&] {
            books::BuildTraditionalDayBook(day, run, books::ContextScope());
            return rows;
        },
        [&] { return TraditionalFloor(trn, mst, work, day); });
    clear();
    run.Delete(ctx.cnWork);
}

// The diagnosis's floor: each voucher's line net in one grouped read through
// plain SQLite, the account names from one read of the masters, and each
// voucher's row made with its number, kind, name and agreement, and the totals.
struct FloorTally {
    struct Row {
        long long f1Id;
        std::string date, docNo, docType, name;
        double docAmt, lineNet;
        bool agrees;
        double difference;
    };
    std::vector<Row> rows;
    double voucherTotal = 0, lineTotal = 0, differences = 0;
    long disagreeing = 0;
};

// A line on its header's side is taken off and one on the other side added. A debit voucher of 500
// with credits of 300 and 250 and a debit of 50 nets 500 and agrees. A voucher without lines nets
// 0.
FloorTally DiagnosisFloor(bench_data::RawStatements& trn, bench_data::RawStatements& mst) {
    const auto text = [](sqlite3_stmt* st, int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return std::string(p ? p : "");
    };
    std::unordered_map<long long, std::string> names;
    sqlite3_stmt* st = mst.Bound("SELECT ActId, ActName FROM ActMst");
    while (bench_data::RawStep(mst.Handle(), st)) names.emplace(sqlite3_column_int64(st, 0), text(st, 1));
    st = trn.Bound(
        "SELECT File1.File1Id, File1.DocDate, File1.DocPref, File1.DocNo, File1.DocId, File1.ActId, "
        "File1.DocAmt, COALESCE(SUM(CASE WHEN File2.ActEffect = File1.ActEffect THEN -File2.Amt ELSE "
        "File2.Amt "
        "END), 0) FROM File1 LEFT JOIN File2 ON File2.File1Id = File1.File1Id WHERE File1.NewId = 1 AND "
        "File1.OldId = 1 GROUP BY File1.File1Id ORDER BY File1.DocDate, File1.File1Id");
    FloorTally t;
    while (bench_data::RawStep(trn.Handle(), st)) {
        const auto name = names.find(sqlite3_column_int64(st, 5));
        FloorTally::Row r{
            sqlite3_column_int64(st, 0),
            text(st, 1),
            text(st, 2) + text(st, 3),
            std::string(GetDocType(static_cast<std::int16_t>(sqlite3_column_int(st, 4))).code()),
            name == names.end() ? std::string() : name->second,
            sqlite3_column_double(st, 6),
            sqlite3_column_double(st, 7),
            true,
            0};
        // Agreement allows less than half of the fourth decimal: against 500, a net of 500.00004
        // agrees and 500.0001 does not.
        r.agrees = std::fabs(r.lineNet - r.docAmt) < 0.00005;
        if (!r.agrees) {
            // Rounding to four places turns 0.12345678 into 0.1235 and drops the tail of the
            // subtraction. The check below compares this figure exactly, so the rounding matters.
            r.difference = std::round((r.lineNet - r.docAmt) * 10000) / 10000;
            // The differences keep their signs, so one of 5 and one of -5 cancel in the sum. The
            // count of disagreeing vouchers still shows both.
            t.differences += r.difference;
            ++t.disagreeing;
        }
        t.voucherTotal += r.docAmt;
        t.lineTotal += r.lineNet;
        // The row is moved away, so its amounts are added to the totals before this.
        t.rows.push_back(std::move(r));
    }
    return t;
}

void BM_Diagnosis(benchmark::State& state) {
    TheCompany();
    auto& ctx = Ctx();
    bench_data::RawStatements trn(ctx.cnTrn), mst(ctx.cnMst);
    // The two values of 1 are the NewId and OldId that the floor's query has written in.
    const books::TallyResult program = books::TallyVoucherAmts(ctx.cnTrn, ctx.cnMst, 1, 1);
    const FloorTally floor = DiagnosisFloor(trn, mst);
    const long disagreeing = std::count_if(program.vouchers.begin(), program.vouchers.end(),
                                           [](const books::VoucherTally& v) { return !v.agrees; });
    // The sizes are compared first because the loop below uses one index for both lists. The
    // totals allow a cent, as each side may sum in its own way.
    bool same = program.vouchers.size() == floor.rows.size() && disagreeing == floor.disagreeing &&
                std::fabs(program.voucherTotal - floor.voucherTotal) < 0.01 &&
                std::fabs(program.lineTotal - floor.lineTotal) < 0.01 &&
                std::fabs(program.differences - floor.differences) < 0.01;
    // Stops at the first voucher that differs, and does not start if the sizes or totals already
    // do. Both lists must be in the same order, by date and then voucher id.
    for (std::size_t i = 0; same && i < floor.rows.size(); ++i)
        same = program.vouchers[i].f1Id == floor.rows[i].f1Id &&
               program.vouchers[i].docDate.DateOnly().ToIso() == floor.rows[i].date.substr(0, 10) &&
               program.vouchers[i].docNo == floor.rows[i].docNo &&
               program.vouchers[i].accountName == floor.rows[i].name &&
               program.vouchers[i].docType == floor.rows[i].docType &&
               std::fabs(program.vouchers[i].docAmt - floor.rows[i].docAmt) < 0.005 &&
               std::fabs(program.vouchers[i].lineNet - floor.rows[i].lineNet) < 0.005 &&
               program.vouchers[i].agrees == floor.rows[i].agrees &&
               program.vouchers[i].difference == floor.rows[i].difference;
    if (!same) {
        state.SkipWithError("the floor's vouchers are not the diagnosis's");
        return;
    }
    bench_data::FloorChecked(state);
    bench_data::AgainstFloor(
        state, [&] { return books::TallyVoucherAmts(ctx.cnTrn, ctx.cnMst, 1, 1).vouchers.size(); },
        [&] { return DiagnosisFloor(trn, mst).rows.size(); });
    state.counters["vouchers"] = static_cast<double>(program.vouchers.size());
}

}  // namespace

int main(int argc, char** argv) {
    // The count wanted is handed over with the benchmarks by name. TheCompany compares it with the
    // year it holds at each call and builds another when they differ.
    bench_data::RunAtVoucherCounts(argc, argv,
                                   {{"BM_JournalRegister", BM_JournalRegister},
                                    {"BM_DayBook", BM_DayBook},
                                    {"BM_DayBookBusiestDay", BM_DayBookBusiestDay},
                                    {"BM_TraditionalDayBookBusiestDay", BM_TraditionalDayBookBusiestDay},
                                    {"BM_Diagnosis", BM_Diagnosis}},
                                   wanted);
    // The last company is destroyed here, before main returns and the static objects begin to go.
    current.reset();
    return 0;
}
