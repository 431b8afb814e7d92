#pragma once
// The voucher registers and the two day books: the journal, debit note and
// credit note registers and the day book write their vouchers to JVTempReg,
// the traditional day book one day's entries to DayBook, each under the run id
// of the window that asked; the receipt, payment and cash deposit registers
// hand their layouts a selection over the year file. Also the settings the
// layouts are given.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"

namespace books {

// ---- the journal, debit note and credit note registers ----

enum class RegisterKind { Journal, DebitNote, CreditNote };

// What the three registers differ in.
struct RegisterLook {
    const char* window;
    const char* caption;
    const char* layout;
    const char* title;  // in the title formula, before "From"
    const char* kinds[2];
    bool byDate;   // vouchers by date; else by key
    bool serials;  // SrNo written
    bool okStays;  // Ok enabled after a run that found vouchers
    int top;       // twips
};
const RegisterLook& LookOf(RegisterKind kind);

// The files a run reads and writes, and the company and year.
struct RegisterScope {
    const db::Connection& cnTrn;
    const db::Connection& cnMst;
    db::Connection& cnWork;
    std::int16_t newId = 0, oldId = 0;
    std::string sttsId = "1";
};
// The working context's.
RegisterScope ContextScope();

// A window's run of JVTempReg; id: one already written.
report::WorkRun RegisterWorkRun(long id = 0);

// A voucher of the register has no lines: nothing of the run is kept.
struct MissingLines : std::runtime_error {
    explicit MissingLines(std::int64_t key) : std::runtime_error("Missing records in File2"), f1Id(key) {}
    std::int64_t f1Id;
};

// One JVTempReg row.
struct RegisterRow {
    long rowNo = 0;
    std::optional<long> srNo;
    std::int64_t f1Id = 0;
    std::optional<kv::Date> docDate;
    std::string docNo;
    std::optional<int> docId;
    std::string particuler, docRmk;
    std::optional<double> drAmt, crAmt, opAmt;
    bool operator==(const RegisterRow&) const = default;
};

// The register's vouchers of the kind, company, year and status "1" dated
// from..to by day, each header with its lines, read in one joined query;
// written under a new run of run in one transaction. Gives the vouchers found;
// none writes nothing and keeps run as it was. A voucher without lines throws
// MissingLines with nothing written. Throws db::Error.
long BuildRegister(RegisterKind kind, const kv::Date& from, const kv::Date& to, report::WorkRun& run,
                   const RegisterScope& s);

// The rows of a run of JVTempReg, in the order written.
std::vector<RegisterRow> ReadRegisterRun(const db::Connection& cnWork, long runId);

report::ReportSettings RegisterSettings(RegisterKind kind, const kv::Date& from, const kv::Date& to,
                                        long runId);

// ---- the day book ----

struct DayBookCriteria {
    kv::Date from, to;
    bool prefixFilter = false;
    std::string prefix;  // as typed; matched trimmed and in capitals
};

struct DayBookRun {
    long vouchers = 0;
    std::vector<std::int64_t> missing;  // vouchers without lines, their headers kept
};

// Every voucher of the company and year of any status dated from..to, by
// date, prefix and number, each with its lines; a new run of run. None found
// writes nothing. Throws db::Error.
DayBookRun BuildDayBook(const DayBookCriteria& c, report::WorkRun& run, const RegisterScope& s);

report::ReportSettings DayBookSettings(const kv::Date& from, const kv::Date& to, long runId);

// ---- the traditional day book ----

report::WorkRun TraditionalWorkRun(long id = 0);

// One DayBook row.
struct DayBookRow {
    std::string docNo, docType;
    std::int64_t actId = 0;
    double dbtAmt = 0, cdtAmt = 0, opBal = 0, clBal = 0;
    bool operator==(const DayBookRow&) const = default;
};

// Shows the stage of a run: 1 to 3, and the progress of its rows.
using DayBookStage = std::function<void(int stage)>;
using DayBookProgress = std::function<void(long value, long max)>;

// The day's entries: the sales and purchase accounts condensed to one row
// each, then every other voucher account and line account, with the cash
// account's balance before and after the day on every row. Throws db::Error.
long BuildTraditionalDayBook(const kv::Date& day, report::WorkRun& run, const RegisterScope& s,
                             const DayBookStage& stage = {}, const DayBookProgress& progress = {});

std::vector<DayBookRow> ReadTraditionalRun(const db::Connection& cnWork, long runId);

report::ReportSettings TraditionalSettings(const kv::Date& day, long runId);

// ---- the receipt, payment and cash deposit registers ----

enum class VoucherRegisterKind { Receipt, Payment, CashDeposit, CashWithdrawal };

struct VoucherRegisterCriteria {
    VoucherRegisterKind kind = VoucherRegisterKind::Receipt;
    kv::Date from, to;
    bool oneAccount = false;  // the cash or bank account given
    long accountId = 0;
    std::string accountName;  // as the name box reads, "All" for all
    bool oneLineAccount = false;
    long lineAccountId = 0;
    bool byNumber = false;  // the receipt register's second sort
    int chequeList = 0;     // 1 to 3: a cheque deposit list of the receipt register
};

// The record selection of the register.
std::string VoucherRegisterSelection(const VoucherRegisterCriteria& c, std::int16_t newId, std::int16_t oldId,
                                     const std::string& sttsId);
// The layout, the selection, the five formulas and the files.
struct VoucherRegisterHandOff {
    std::string layout;
    report::ReportSettings settings;
};
VoucherRegisterHandOff VoucherRegisterSettings(const VoucherRegisterCriteria& c);

}  // namespace books
