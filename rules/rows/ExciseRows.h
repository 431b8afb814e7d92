#pragma once
// Rows of the excise records: the PLA account current and the excise credit
// openings of the year transaction file, and the party-wise MRP percentages
// of the company master file. Read and written through rules/rows/Rows.h.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

// A PLA movement: a TR-6 challan's deposit (credits, File1Id) or an excise
// debit entry's payment (debits, Ex1Id).
struct PLA {
    long PLAId = 0, Ex1Id = 0;
    int NewId = 0, OldId = 0, LocId = 0, CostId = 0;
    long PLASrNo = 0;
    std::optional<kv::Date> PLADate;
    std::string DocType;
    double CrAmtEX = 0, CrAmtET = 0, CrAmtHe = 0;
    double DrAmtEX = 0, DrAmtET = 0, DrAmtHe = 0;
    long File1Id = 0;
    std::string FrDocPref, ToDocPref;
    long FrDocNo = 0, ToDocNo = 0;
    std::optional<kv::Date> FrDate, ToDate;

    friend bool operator==(const PLA&, const PLA&) = default;
};

// Every PLA row, for the deletion of a company's transactions (caller's transaction).
void EmptyPla(db::Connection& cnTrn);

// The excise credit openings of a company and year.
struct ExOpBal {
    long ExOpBalId = 0;
    int NewId = 0, OldId = 0, LocId = 0, CostId = 0;
    std::optional<kv::Date> OpDate;
    double ExAmt = 0, ETAmt = 0, HECessAmt = 0;

    friend bool operator==(const ExOpBal&, const ExOpBal&) = default;
};

// A party's percentage of the MRP from DefDate on.
struct PrtyWEx {
    long PrtyWExId = 0;
    int NewId = 0, LocId = 0;
    std::optional<kv::Date> DefDate;
    long ActId = 0;
    double MRPPer = 0;

    friend bool operator==(const PrtyWEx&, const PrtyWEx&) = default;
};

}  // namespace rows
