#pragma once
// Rows of the opening stock of a year, in the year transaction file: the
// store's (OpStk) and the stock lying with parties (OpStkPrty). Both tables
// share one layout but for their keys. Read and written through Rows.h.
#include <string>
#include <vector>

#include "platform/db/Value.h"
#include "rules/rows/Rows.h"

namespace rows {

// The columns both tables share; ActId is 0 on a store row.
struct OpeningStockRow {
    int NewId = 0, OldId = 0, LocId = 0, GdnId = 0, DocId = 0, SrNo = 0;
    long ActId = 0, PrdId = 0;
    double Qty = 0;
    long UnitId = 0;
    double Rate = 0;
    int RefId = 0;
    std::string Rmk, PrdExt1, PrdExt2, PrdExt3, PrdExt4, PrdExt5;
    int UserId = 0;
    double Qty4 = 0;
    int UnitId1 = 0;

    friend bool operator==(const OpeningStockRow&, const OpeningStockRow&) = default;
};

// Opening stock at the firm's own store.
struct OpStk : OpeningStockRow {
    long OpStkId = 0;
    int CostId = 0;
    double BasQty = 0, BasRate = 0;

    friend bool operator==(const OpStk&, const OpStk&) = default;
};

// Opening stock lying with a party.
struct OpStkPrty : OpeningStockRow {
    long OpStkPrtyId = 0;

    friend bool operator==(const OpStkPrty&, const OpStkPrty&) = default;
};

}  // namespace rows
