/*
 * Ties an order's header, lines and terms to their three tables. SPOrd is the parent and is
 * described by its columns alone; SPOrdDet and SPOrdTerm also name SPOrdId, the column by which
 * LoadOf finds the rows of one order, and a sort order. That difference decides which macro each
 * struct gets at the end. The rows are linked only by the SPOrdId value, so code that saves an
 * order must put the header's key into its lines and terms.
 */
#include "rules/rows/OrderRows.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

// The header has its own key, SPOrdId, and no parent column, so it isn't loaded as a set belonging
// to something else.
template <>
const Table<SPOrd>& TableOf<SPOrd>() {
    // Each member of SPOrd needs its entry in this list. One left out would still count in
    // operator== but have no column to carry it, so a saved order could differ from the same order
    // read back.
    static const Table<SPOrd> t{"SPOrd",
                                {KV_ROW_COLUMN(SPOrd, SPOrdId),     KV_ROW_COLUMN(SPOrd, DocPref),
                                 KV_ROW_COLUMN(SPOrd, DocNo),       KV_ROW_COLUMN(SPOrd, NewID),
                                 KV_ROW_COLUMN(SPOrd, OldId),       KV_ROW_COLUMN(SPOrd, LocId),
                                 KV_ROW_COLUMN(SPOrd, SManId),      KV_ROW_COLUMN(SPOrd, DocId),
                                 KV_ROW_COLUMN(SPOrd, DocDate),     KV_ROW_COLUMN(SPOrd, GrpId),
                                 KV_ROW_COLUMN(SPOrd, ActId),       KV_ROW_COLUMN(SPOrd, CNTId),
                                 KV_ROW_COLUMN(SPOrd, IdMark1),     KV_ROW_COLUMN(SPOrd, IdMark2),
                                 KV_ROW_COLUMN(SPOrd, OrdType),     KV_ROW_COLUMN(SPOrd, EffDate),
                                 KV_ROW_COLUMN(SPOrd, STaxType),    KV_ROW_COLUMN(SPOrd, DiscRate),
                                 KV_ROW_COLUMN(SPOrd, DiscVal),     KV_ROW_COLUMN(SPOrd, ETRate),
                                 KV_ROW_COLUMN(SPOrd, ETVal),       KV_ROW_COLUMN(SPOrd, STaxRate),
                                 KV_ROW_COLUMN(SPOrd, STaxVal),     KV_ROW_COLUMN(SPOrd, AddOthRate),
                                 KV_ROW_COLUMN(SPOrd, AddOthVal),   KV_ROW_COLUMN(SPOrd, LessOthRate),
                                 KV_ROW_COLUMN(SPOrd, LessOthVal),  KV_ROW_COLUMN(SPOrd, RoundUp),
                                 KV_ROW_COLUMN(SPOrd, LinkId),      KV_ROW_COLUMN(SPOrd, DocAmt),
                                 KV_ROW_COLUMN(SPOrd, DocRmk),      KV_ROW_COLUMN(SPOrd, SttsId),
                                 KV_ROW_COLUMN(SPOrd, UserId),      KV_ROW_COLUMN(SPOrd, OrdIsOpen),
                                 KV_ROW_COLUMN(SPOrd, Ext1),        KV_ROW_COLUMN(SPOrd, ChptNo),
                                 KV_ROW_COLUMN(SPOrd, ExGoodsId),   KV_ROW_COLUMN(SPOrd, ExcRate),
                                 KV_ROW_COLUMN(SPOrd, ExcVal),      KV_ROW_COLUMN(SPOrd, PackChrgRate),
                                 KV_ROW_COLUMN(SPOrd, PackChrgVal), KV_ROW_COLUMN(SPOrd, TransIns),
                                 KV_ROW_COLUMN(SPOrd, OctrRate),    KV_ROW_COLUMN(SPOrd, OctrVal),
                                 KV_ROW_COLUMN(SPOrd, AORate2),     KV_ROW_COLUMN(SPOrd, AOVal2),
                                 KV_ROW_COLUMN(SPOrd, LORate2),     KV_ROW_COLUMN(SPOrd, LOVal2),
                                 KV_ROW_COLUMN(SPOrd, Ext2),        KV_ROW_COLUMN(SPOrd, Ext3),
                                 KV_ROW_COLUMN(SPOrd, Act1Id),      KV_ROW_COLUMN(SPOrd, Grp1Id),
                                 KV_ROW_COLUMN(SPOrd, Act2Id),      KV_ROW_COLUMN(SPOrd, Grp2Id),
                                 KV_ROW_COLUMN(SPOrd, PONo),        KV_ROW_COLUMN(SPOrd, PODate),
                                 KV_ROW_COLUMN(SPOrd, CostId),      KV_ROW_COLUMN(SPOrd, SF1Ext),
                                 KV_ROW_COLUMN(SPOrd, DRemark)}};
    return t;
}

// Lines are found by the order's key and sorted by SrNo. SPOrdDetId settles equal numbers, so
// lines with SrNo 1, 1, 2 and keys 12, 11, 10 come out as 11, 12, 10.
template <>
const Table<SPOrdDet>& TableOf<SPOrdDet>() {
    // Qty is an ordinary column, so the -1 of an open line is stored and read as it stands; code
    // that adds up quantities has to test for it first.
    static const Table<SPOrdDet> t{
        "SPOrdDet",
        {KV_ROW_COLUMN(SPOrdDet, SPOrdDetId),  KV_ROW_COLUMN(SPOrdDet, SPOrdId),
         KV_ROW_COLUMN(SPOrdDet, SrNo),        KV_ROW_COLUMN(SPOrdDet, PrdId),
         KV_ROW_COLUMN(SPOrdDet, Qty),         KV_ROW_COLUMN(SPOrdDet, UnitId),
         KV_ROW_COLUMN(SPOrdDet, Rate),        KV_ROW_COLUMN(SPOrdDet, Add1Rate),
         KV_ROW_COLUMN(SPOrdDet, Add1Val),     KV_ROW_COLUMN(SPOrdDet, EDRate),
         KV_ROW_COLUMN(SPOrdDet, EDVal),       KV_ROW_COLUMN(SPOrdDet, STax1Rate),
         KV_ROW_COLUMN(SPOrdDet, STax1Val),    KV_ROW_COLUMN(SPOrdDet, Disc1Rate),
         KV_ROW_COLUMN(SPOrdDet, Disc1Val),    KV_ROW_COLUMN(SPOrdDet, Disc2Rate),
         KV_ROW_COLUMN(SPOrdDet, Disc2Val),    KV_ROW_COLUMN(SPOrdDet, ExRate),
         KV_ROW_COLUMN(SPOrdDet, ExPUnit),     KV_ROW_COLUMN(SPOrdDet, RgEntNo),
         KV_ROW_COLUMN(SPOrdDet, RgPgNo),      KV_ROW_COLUMN(SPOrdDet, PrdExt3),
         KV_ROW_COLUMN(SPOrdDet, Qty1),        KV_ROW_COLUMN(SPOrdDet, PrdAmt),
         KV_ROW_COLUMN(SPOrdDet, DRemark),     KV_ROW_COLUMN(SPOrdDet, PackChrgRate),
         KV_ROW_COLUMN(SPOrdDet, PackChrgVal), KV_ROW_COLUMN(SPOrdDet, HECessRate),
         KV_ROW_COLUMN(SPOrdDet, HECessVal)},
        "SPOrdId",
        "SrNo, SPOrdDetId"};
    return t;
}

// A term has no line number, so its own key has to serve as the sort order. Terms come back in the
// order saved as long as later rows get higher keys.
template <>
const Table<SPOrdTerm>& TableOf<SPOrdTerm>() {
    static const Table<SPOrdTerm> t{"SPOrdTerm",
                                    {KV_ROW_COLUMN(SPOrdTerm, SPOrdTermId), KV_ROW_COLUMN(SPOrdTerm, SPOrdId),
                                     KV_ROW_COLUMN(SPOrdTerm, TermId), KV_ROW_COLUMN(SPOrdTerm, TermVal)},
                                    "SPOrdId",
                                    "SPOrdTermId"};
    return t;
}

}  // namespace rows::detail

// The header takes the plain operations, as it names no parent column.
KV_ROW_OPERATIONS(rows::SPOrd);
// Lines and terms take the line variant, which relies on the parent column and sort order given
// above.
KV_LINE_ROW_OPERATIONS(rows::SPOrdDet);
KV_LINE_ROW_OPERATIONS(rows::SPOrdTerm);
