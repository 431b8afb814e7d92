#pragma once
// Balances of the excise records at a date: the excise credit opening (the
// hand-entered openings of the year with the purchases and the considered
// sales before the date), the PLA balance brought forward, and the CENVAT
// credit opening. Each is a sum per head, strictly before the date; each tells
// its own notice when a sum fails and counts that sum 0.
#include <array>
#include <optional>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "rules/rows/ExciseRows.h"
#include "shell/Notices.h"

namespace excise {

// The open company and year whose records are read.
struct ExciseYear {
    int newId = 0, oldId = 0, locId = 0;
    kv::Date yearStart;
};

// kind "EX", "ET" or "HEC" (trimmed, any case); another kind gives 0.
double GetExOpBal(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& date,
                  std::string_view kind, const Tell& tell);
// The three kinds at once (EX, ET, HEC), each failing read told once.
std::array<double, 3> GetExOpBals(const db::Connection& cnTrn, const ExciseYear& y, const kv::Date& date,
                                  const Tell& tell);
// kind 1 excise duty, 2 education cess, 3 HE cess: credits less debits of the PLA.
double GetPLAOp(const db::Connection& cnTrn, const ExciseYear& y, int kind, const kv::Date& date,
                const Tell& tell);
// kind 1, 2, 3: the 225 lines less the 226 lines of Ex1.
double GetCenvatOp(const db::Connection& cnTrn, const ExciseYear& y, int kind, const kv::Date& date,
                   const Tell& tell);

// ---- the openings entered by hand ----
// The company and year's row, the first found; none before the first save.
std::optional<rows::ExOpBal> LoadExOpBal(const db::Connection& cnTrn, const ExciseYear& y);
struct ExOpening {
    kv::Date opDate;
    double ex = 0, et = 0, he = 0;
};
// Writes the year's row in one transaction: a new key for the first, the
// same row rewritten after. Throws db::Error, nothing written.
rows::ExOpBal SaveExOpBal(db::Connection& cnTrn, const ExciseYear& y, const ExOpening& o);

}  // namespace excise
