#pragma once
// Rows of the register of duty-paid batches in the year transaction file:
// the batches (PrdEnt) and their movements (PrdEntDet), and the against-register
// entries (RGAgnst, RGAgnstD). Read and written through Rows.h;
// trading/Register.cpp is the register's one writer.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

// A batch: a product under a register entry and page number.
struct PrdEnt {
    long PrdEntId = 0, PrdId = 0;
    std::string RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5;

    friend bool operator==(const PrdEnt&, const PrdEnt&) = default;
};

// A movement of a batch made by a document line (DocId 1 receipt, 2 issue);
// LoadOf gives those of a document (SPId) in the order they were written.
struct PrdEntDet {
    long PrdEntDetId = 0, PrdEntId = 0;
    int DocId = 0;
    long SPId = 0, SPDetId = 0, SF1Id = 0, SF2Id = 0;
    std::optional<kv::Date> DocDate;
    std::string DocPref;
    long DocNo = 0;
    double PrdQty = 0;
    long UnitId = 0;
    double PrdRate = 0;

    friend bool operator==(const PrdEntDet&, const PrdEntDet&) = default;
};

// Goods of a purchase voucher (SPId) sold against a register entry.
struct RGAgnst {
    long RgAgnstId = 0;
    int NewId = 0, OldId = 0;
    long FinYrId = 0;
    std::string RgEntNo;
    long PrdId = 0, SPId = 0;
    double Qty = 0;

    friend bool operator==(const RGAgnst&, const RGAgnst&) = default;
};

// A sales invoice (SPId) that drew on an against-register entry; LoadOf
// gives those of an entry.
struct RGAgnstD {
    long RgAgnstDId = 0, RgAgnstId = 0, SPId = 0;
    double Qty = 0;

    friend bool operator==(const RGAgnstD&, const RGAgnstD&) = default;
};

}  // namespace rows
