#pragma once
// Rows of the stock engine (SF1, SF2) and of the work-in-progress stock engine
// (PSF1, PSF2), in the year transaction file. The header names the prefix
// DocPrefix, not DocPref as SP does. Read and written through Rows.h.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

// Stock header: whether its stock goes in or out is read from DocId.
struct SF1 {
    long SF1Id = 0;
    std::string DocPrefix;
    long DocNo = 0;
    int NewID = 0, OldId = 0, LocId = 0, SManId = 0, GdnId = 0;
    std::string SttsId;
    int DocId = 0;
    std::optional<kv::Date> DocDate;
    long PartyId = 0;
    int LinkId = 0, UserId = 0, CostId = 0;
    std::string SF1Ext;

    friend bool operator==(const SF1&, const SF1&) = default;
};

// Stock line; LoadOf gives the lines of an SF1Id in line order.
struct SF2 {
    long SF2Id = 0, SF1Id = 0;
    int SrNo = 0;
    long PrdId = 0;
    double Qty = 0;
    long UnitId = 0;
    double Rate = 0;
    std::string SF2Ext;
    double BatchSize = 0, BasQty = 0, BasRate = 0;
    int PGdnId = 0;

    friend bool operator==(const SF2&, const SF2&) = default;
};

// Work-in-progress stock header.
struct PSF1 {
    long PSF1Id = 0;
    std::string DocPrefix;
    long DocNo = 0;
    int NewID = 0, OldId = 0, LocId = 0, SManId = 0, GdnId = 0;
    std::string SttsId;
    int DocId = 0;
    std::optional<kv::Date> DocDate;
    long PartyId = 0;
    int LinkId = 0, UserId = 0, CostId = 0;
    std::string PSF1Ext;

    friend bool operator==(const PSF1&, const PSF1&) = default;
};

// Work-in-progress stock line; LoadOf gives the lines of a PSF1Id.
struct PSF2 {
    long PSF2Id = 0, PSF1Id = 0;
    int SrNo = 0;
    long PrdId = 0;
    double Qty = 0;
    long UnitId = 0;
    double Rate = 0;
    std::string PSF2Ext;
    double BatchSize = 0;

    friend bool operator==(const PSF2&, const PSF2&) = default;
};

}  // namespace rows
