#pragma once
// Emptying the open company's data to enter it afresh. The year file is
// emptied and committed before the master file, so a failure between the two
// leaves masters whose references are gone, never references without their
// masters; a failure inside either rolls that file back. Reserved accounts and
// groups (below kFirstUserAccountId) stay, and the key marks are never
// lowered, so no deleted key is given again.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Connection.h"

namespace admin {

enum class DeleteOption {
    AccountsAndTransactions = 0,
    ProductsAndTransactions,
    Transactions,
    OpeningStock,
};

// The masters are shared by every year of the company: the first other year
// whose file holds documents, vouchers or openings (or cannot be read), as
// its label; nullopt when none does.
std::optional<std::string> YearHoldingData(const db::Connection& sys, std::int16_t newId, std::int16_t oldId);

// What the option deletes and what stays, for the confirmation.
std::string WhatGoes(DeleteOption option);

// Runs the option. Failures (db::Error) reach the caller.
void DeleteData(db::Connection& cnMst, db::Connection& cnTrn, std::int16_t newId, DeleteOption option);

}  // namespace admin
