#pragma once
// Rows of the hundi tables in the year transaction file: the hundi (Hundi1)
// and one row per sales bill it holds (Hundi2). Read and written through
// rules/rows/Rows.h; vouchers/Hundi.cpp is their one writer.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

// A hundi: ActId1 the party it is drawn on, ActId2 the financer.
struct Hundi1 {
    long Hundi1Id = 0;
    int NewId = 0, OldId = 0, LocId = 0, GdnId = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate;
    long ActId1 = 0, ActId2 = 0;

    friend bool operator==(const Hundi1&, const Hundi1&) = default;
};

// A sales bill on a hundi (SPid its key); LoadOf gives those of a hundi in
// the order they were saved.
struct Hundi2 {
    long Hundi2Id = 0, Hundi1Id = 0;
    int SrNo = 0, DocId = 0;
    std::string DocPref;
    long DocNo = 0;
    std::optional<kv::Date> DocDate;
    double DocAmt = 0;
    long SPid = 0;
    std::string PONo;

    friend bool operator==(const Hundi2&, const Hundi2&) = default;
};

}  // namespace rows
