#pragma once
// The order tables of the year transaction file: the header of a sales or
// purchase order (SPOrd), its lines (SPOrdDet) and its terms (SPOrdTerm).
// Read and written through rules/rows/Rows.h; these structs are their only
// readers and writers.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

struct SPOrd {
    long SPOrdId = 0;
    std::string DocPref;
    long DocNo = 0;
    int NewID = 0, OldId = 0, LocId = 0, SManId = 0, DocId = 0;
    std::optional<kv::Date> DocDate;
    long GrpId = 0, ActId = 0, CNTId = 0;
    std::string IdMark1, IdMark2, OrdType;
    std::optional<kv::Date> EffDate;
    std::string STaxType;
    double DiscRate = 0, DiscVal = 0, ETRate = 0, ETVal = 0, STaxRate = 0, STaxVal = 0, AddOthRate = 0,
           AddOthVal = 0, LessOthRate = 0, LessOthVal = 0, RoundUp = 0;
    int LinkId = 0;
    double DocAmt = 0;
    std::string DocRmk, SttsId;
    int UserId = 0;
    std::string OrdIsOpen, Ext1, ChptNo;
    long ExGoodsId = 0;
    double ExcRate = 0, ExcVal = 0, PackChrgRate = 0, PackChrgVal = 0, TransIns = 0, OctrRate = 0,
           OctrVal = 0, AORate2 = 0, AOVal2 = 0, LORate2 = 0, LOVal2 = 0;
    long Ext2 = 0;
    std::string Ext3;
    long Act1Id = 0, Grp1Id = 0, Act2Id = 0, Grp2Id = 0;
    std::string PONo;
    std::optional<kv::Date> PODate;
    int CostId = 0;
    std::string SF1Ext, DRemark;

    friend bool operator==(const SPOrd&, const SPOrd&) = default;
};

// An order line; LoadOf gives those of an order by SrNo. Qty -1 is an open line.
struct SPOrdDet {
    long SPOrdDetId = 0, SPOrdId = 0;
    int SrNo = 0;
    long PrdId = 0;
    double Qty = 0;
    long UnitId = 0;
    double Rate = 0, Add1Rate = 0, Add1Val = 0, EDRate = 0, EDVal = 0, STax1Rate = 0, STax1Val = 0,
           Disc1Rate = 0, Disc1Val = 0, Disc2Rate = 0, Disc2Val = 0, ExRate = 0, ExPUnit = 0;
    std::string RgEntNo, RgPgNo, PrdExt3;
    double Qty1 = 0, PrdAmt = 0;
    std::string DRemark;
    double PackChrgRate = 0, PackChrgVal = 0, HECessRate = 0, HECessVal = 0;

    friend bool operator==(const SPOrdDet&, const SPOrdDet&) = default;
};

// A term of an order; LoadOf gives those of an order in the order they were saved.
struct SPOrdTerm {
    long SPOrdTermId = 0, SPOrdId = 0, TermId = 0;
    std::string TermVal;

    friend bool operator==(const SPOrdTerm&, const SPOrdTerm&) = default;
};

}  // namespace rows
