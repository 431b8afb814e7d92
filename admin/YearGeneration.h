#pragma once
// Generating a financial year of the open company: its OldMst row and its
// transaction file from the year template, with the open year's balances,
// stock and pending links carried into a next year. All or nothing: the file
// is made and carried into beside its final name, moved into place, and the
// row written last; a failure removes what the run made and writes no row.
#include <cstdint>
#include <functional>
#include <string>

#include "admin/YearCarries.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace admin {

// Whether the period is free for a new year of the company.
enum class PeriodCheck {
    Free,
    Negative,  // it ends before it starts
    Taken,     // it meets a year of the company
    SameYear,  // with overwrite: the company already has exactly this year
};
struct PeriodFound {
    PeriodCheck check = PeriodCheck::Free;
    std::int16_t oldId = 0;  // the year met, if any
    std::string dbName;
};
// Every overlap with a year of the company refuses; with overwrite, a year of
// exactly the period is given back to be emptied instead.
PeriodFound ChkPeriod(const db::Connection& sys, std::int16_t newId, const kv::Date& from, const kv::Date& to,
                      bool overwrite);

struct GeneratePlan {
    kv::Date from, to;
    bool next = true;  // else the year before the open one: nothing is carried
    bool overwrite = false;
    bool carryBalances = false, carryStock = false, carryLinks = false;
    RateBy rate = RateBy::LastPurchase;
};

struct GenerateHooks {
    // An unregistered file of the new name exists: true keeps it as the year's file.
    std::function<bool()> keepExisting;
    // A progress line ("Updating Account Balances ...", "Account Balance Updated.").
    std::function<void(const std::string&)> line;
    CarryProgress progress;
};

struct Generated {
    PeriodFound period;  // check other than Free and SameYear: refused, nothing written
    std::int16_t oldId = 0;
    std::string dbName;
    bool ok() const { return period.check == PeriodCheck::Free || period.check == PeriodCheck::SameYear; }
};

// src: the open year; sys: the installation database. Failures (db::Error,
// CompanyError, file system errors) reach the caller with nothing left
// behind; a kept file is as it was.
Generated GenerateYear(const CarrySource& src, db::Connection& sys, const GeneratePlan& plan,
                       const GenerateHooks& hooks);

// Empties a year's file back to the rows of the year template, in the
// caller's transaction; the key marks stay, so no key is given twice.
void ResetToTemplate(db::Connection& file);

}  // namespace admin
