#pragma once
// Rows of the settings file's stock values of a company-year (StkSet) and of
// each partner's closing capital under them (StkSet1). Read and written
// through Rows.h.
#include <optional>

#include "platform/db/Connection.h"
#include "rules/rows/Rows.h"

namespace rows {

struct StkSet {
    long StkSetId = 0;
    int NewId = 0, OldId = 0;
    double OpStkVal = 0, OpStkValBS = 0, ClStkVal = 0, Prof = 0;

    friend bool operator==(const StkSet&, const StkSet&) = default;
};

struct StkSet1 {
    long StkSet1Id = 0, StkSetId = 0, ActId = 0;
    double Amt = 0;

    friend bool operator==(const StkSet1&, const StkSet1&) = default;
};

// The company-year's row, the first by key when there are more.
std::optional<StkSet> FindStkSet(const db::Connection& cnSet, int newId, int oldId);

}  // namespace rows
