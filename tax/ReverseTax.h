#pragma once
// The tax worked back for a register: for each product of the period's bill
// lines, the tax definition in force on the period's first day, of the product,
// else of its sub group, else of its main group, kept in TempTax for the
// register's layout.
#include <cstdint>
#include <vector>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

namespace tax {

// Every register shares one run of the program's private work file.
inline constexpr long kReverseTaxRun = 0;

struct ReverseTaxRow {
    std::int64_t prdId = 0;
    int taxType = 0;
    double taxRate = 0;
    std::int64_t prdGrpId = 0;  // the product's sub group; 0 without one
};

// The products on the lines of every bill of the company and year in the period.
std::vector<std::int64_t> PeriodProducts(const db::Connection& trn, int newId, int oldId,
                                         const kv::Date& from, const kv::Date& to);

// The definitions of the products, in their order; a product without one at
// any level has no row. Reads the masters once for all of them.
std::vector<ReverseTaxRow> ReverseTaxRows(const db::Connection& mst, int newId, const kv::Date& firstDay,
                                          const std::vector<std::int64_t>& products);

// Empties the run, in a transaction of its own.
void ClearReverseTax(db::Connection& work, long runId);
// Writes the rows under the run in one transaction; nothing on a failure.
void WriteReverseTax(db::Connection& work, long runId, const std::vector<ReverseTaxRow>& rows);

}  // namespace tax
