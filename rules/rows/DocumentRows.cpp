/*
 * Maps document headers (SP) and their lines (SPDet) to their tables, and changes or clears them
 * in bulk. The row operations made by the macros work from the two column tables, while the
 * functions after them act on the database tables directly, without loading rows. SPId ties a line
 * to its header, and the kind of a document stands only in the header, so work on lines by kind
 * has to go through SP. The functions use the connection they are given and open no transaction
 * themselves.
 */
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rekeying.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<SP>& TableOf<SP>() {
    // The table's own key stands first in the list. A header belongs to no parent row, so no
    // parent column or load order follows the columns, unlike SPDet below. A field added to the
    // struct needs an entry here too, as the struct alone does not bring it into the table.
    static const Table<SP> t{
        "SP",
        {KV_ROW_COLUMN(SP, SPId),         KV_ROW_COLUMN(SP, DocPref),     KV_ROW_COLUMN(SP, DocNo),
         KV_ROW_COLUMN(SP, NewID),        KV_ROW_COLUMN(SP, OldId),       KV_ROW_COLUMN(SP, LocId),
         KV_ROW_COLUMN(SP, SManId),       KV_ROW_COLUMN(SP, GdnId),       KV_ROW_COLUMN(SP, IdMark1),
         KV_ROW_COLUMN(SP, IdMark2),      KV_ROW_COLUMN(SP, DocId),       KV_ROW_COLUMN(SP, DocDate),
         KV_ROW_COLUMN(SP, Grp1Id),       KV_ROW_COLUMN(SP, Act1Id),      KV_ROW_COLUMN(SP, Grp2Id),
         KV_ROW_COLUMN(SP, Act2Id),       KV_ROW_COLUMN(SP, CNTId),       KV_ROW_COLUMN(SP, CustId),
         KV_ROW_COLUMN(SP, NatRmvId),     KV_ROW_COLUMN(SP, CatId),       KV_ROW_COLUMN(SP, DueDays),
         KV_ROW_COLUMN(SP, DCNo),         KV_ROW_COLUMN(SP, DCDate),      KV_ROW_COLUMN(SP, PONo),
         KV_ROW_COLUMN(SP, PODate),       KV_ROW_COLUMN(SP, DispThrough), KV_ROW_COLUMN(SP, DispDocNo),
         KV_ROW_COLUMN(SP, DispDocDate),  KV_ROW_COLUMN(SP, Destination), KV_ROW_COLUMN(SP, TermsDelevary),
         KV_ROW_COLUMN(SP, BillNo),       KV_ROW_COLUMN(SP, BillDate),    KV_ROW_COLUMN(SP, STaxType),
         KV_ROW_COLUMN(SP, DiscRate),     KV_ROW_COLUMN(SP, DiscVal),     KV_ROW_COLUMN(SP, STaxRate),
         KV_ROW_COLUMN(SP, STaxVal),      KV_ROW_COLUMN(SP, SurRate),     KV_ROW_COLUMN(SP, SurVal),
         KV_ROW_COLUMN(SP, TOTRate),      KV_ROW_COLUMN(SP, TOTVal),      KV_ROW_COLUMN(SP, AddOthRate),
         KV_ROW_COLUMN(SP, AddOthVal),    KV_ROW_COLUMN(SP, LessOthRate), KV_ROW_COLUMN(SP, LessOthVal),
         KV_ROW_COLUMN(SP, PackChrgRate), KV_ROW_COLUMN(SP, PackChrgVal), KV_ROW_COLUMN(SP, ExcRate),
         KV_ROW_COLUMN(SP, ExcVal),       KV_ROW_COLUMN(SP, ETRate),      KV_ROW_COLUMN(SP, ETVal),
         KV_ROW_COLUMN(SP, TransIns),     KV_ROW_COLUMN(SP, RoundUp),     KV_ROW_COLUMN(SP, AmtRct),
         KV_ROW_COLUMN(SP, IssDate),      KV_ROW_COLUMN(SP, IssTime),     KV_ROW_COLUMN(SP, RemvDate),
         KV_ROW_COLUMN(SP, RemvTime),     KV_ROW_COLUMN(SP, DocRmk),      KV_ROW_COLUMN(SP, File1Id),
         KV_ROW_COLUMN(SP, VehNo),        KV_ROW_COLUMN(SP, LRNo),        KV_ROW_COLUMN(SP, LRDate),
         KV_ROW_COLUMN(SP, FreightType),  KV_ROW_COLUMN(SP, FreightVal),  KV_ROW_COLUMN(SP, TPTName),
         KV_ROW_COLUMN(SP, UpStk),        KV_ROW_COLUMN(SP, SttsId),      KV_ROW_COLUMN(SP, DCGRN),
         KV_ROW_COLUMN(SP, LinkId),       KV_ROW_COLUMN(SP, UserId),      KV_ROW_COLUMN(SP, CostId),
         KV_ROW_COLUMN(SP, Ext1),         KV_ROW_COLUMN(SP, Ext2),        KV_ROW_COLUMN(SP, Ext3),
         KV_ROW_COLUMN(SP, OctrRate),     KV_ROW_COLUMN(SP, OctrVal),     KV_ROW_COLUMN(SP, AORate2),
         KV_ROW_COLUMN(SP, AOVal2),       KV_ROW_COLUMN(SP, LORate2),     KV_ROW_COLUMN(SP, LOVal2),
         KV_ROW_COLUMN(SP, SpExt),        KV_ROW_COLUMN(SP, TaxSurRate),  KV_ROW_COLUMN(SP, TaxSurVal),
         KV_ROW_COLUMN(SP, TaxOption)}};
    return t;
}

template <>
const Table<SPDet>& TableOf<SPDet>() {
    // SPId after the columns names the parent, so lines are loaded by their document's key. They
    // come by SrNo, with SPDetId settling equal numbers: of two lines numbered 2 with keys 41 and
    // 38, the one with 38 comes first, which keeps the order the same at each load.
    static const Table<SPDet> t{"SPDet",
                                {KV_ROW_COLUMN(SPDet, SPDetId),      KV_ROW_COLUMN(SPDet, SPId),
                                 KV_ROW_COLUMN(SPDet, SrNo),         KV_ROW_COLUMN(SPDet, PrdId),
                                 KV_ROW_COLUMN(SPDet, Qty),          KV_ROW_COLUMN(SPDet, UnitId),
                                 KV_ROW_COLUMN(SPDet, Rate),         KV_ROW_COLUMN(SPDet, MRPRate),
                                 KV_ROW_COLUMN(SPDet, RetlCode),     KV_ROW_COLUMN(SPDet, Disc1Rate),
                                 KV_ROW_COLUMN(SPDet, Disc1Val),     KV_ROW_COLUMN(SPDet, Disc2Rate),
                                 KV_ROW_COLUMN(SPDet, Disc2Val),     KV_ROW_COLUMN(SPDet, ExRate),
                                 KV_ROW_COLUMN(SPDet, ExPUnit),      KV_ROW_COLUMN(SPDet, RgEntNo),
                                 KV_ROW_COLUMN(SPDet, RgPgNo),       KV_ROW_COLUMN(SPDet, PrdExt3),
                                 KV_ROW_COLUMN(SPDet, PrdExt4),      KV_ROW_COLUMN(SPDet, PrdExt5),
                                 KV_ROW_COLUMN(SPDet, Qty1),         KV_ROW_COLUMN(SPDet, Qty2),
                                 KV_ROW_COLUMN(SPDet, Qty3),         KV_ROW_COLUMN(SPDet, Qty4),
                                 KV_ROW_COLUMN(SPDet, PackId),       KV_ROW_COLUMN(SPDet, ArtNo),
                                 KV_ROW_COLUMN(SPDet, STax1Rate),    KV_ROW_COLUMN(SPDet, STax1Val),
                                 KV_ROW_COLUMN(SPDet, EDRate),       KV_ROW_COLUMN(SPDet, EDVal),
                                 KV_ROW_COLUMN(SPDet, DRemark),      KV_ROW_COLUMN(SPDet, SPDetExt),
                                 KV_ROW_COLUMN(SPDet, Qty5),         KV_ROW_COLUMN(SPDet, Unit2Id),
                                 KV_ROW_COLUMN(SPDet, PackChrgRate), KV_ROW_COLUMN(SPDet, PackChrgVal),
                                 KV_ROW_COLUMN(SPDet, Add1Rate),     KV_ROW_COLUMN(SPDet, Add1Val),
                                 KV_ROW_COLUMN(SPDet, ECessRate),    KV_ROW_COLUMN(SPDet, ECessVal),
                                 KV_ROW_COLUMN(SPDet, HECessRate),   KV_ROW_COLUMN(SPDet, HECessVal),
                                 KV_ROW_COLUMN(SPDet, Qty6),         KV_ROW_COLUMN(SPDet, LnkSPDetId),
                                 KV_ROW_COLUMN(SPDet, PrdId2),       KV_ROW_COLUMN(SPDet, QtyPrd2),
                                 KV_ROW_COLUMN(SPDet, RatePrd2),     KV_ROW_COLUMN(SPDet, PackCharge),
                                 KV_ROW_COLUMN(SPDet, ExumRate),     KV_ROW_COLUMN(SPDet, Disc3Rate),
                                 KV_ROW_COLUMN(SPDet, Disc3Val),     KV_ROW_COLUMN(SPDet, InsRate),
                                 KV_ROW_COLUMN(SPDet, InsVal),       KV_ROW_COLUMN(SPDet, ExVal),
                                 KV_ROW_COLUMN(SPDet, EduRate),      KV_ROW_COLUMN(SPDet, EduVal),
                                 KV_ROW_COLUMN(SPDet, SalRate),      KV_ROW_COLUMN(SPDet, SalesRate),
                                 KV_ROW_COLUMN(SPDet, SubRate),      KV_ROW_COLUMN(SPDet, PGdnId)},
                                "SPId",
                                "SrNo, SPDetId"};
    return t;
}

}  // namespace rows::detail

// Headers take the plain operations and lines the line operations, which need the parent column
// and order given in the SPDet table.
KV_ROW_OPERATIONS(rows::SP);
KV_LINE_ROW_OPERATIONS(rows::SPDet);

namespace rows {

// Puts product `to` in place of `from` on the lines of documents of the given kinds; lines of
// other kinds keep `from`. Lines are not merged: a document with one line of product 7 and one of
// product 9 has two lines of product 9 after a move from 7 to 9.
void MoveDocumentProduct(db::Connection& cnTrn, long long from, long long to, Kinds kinds) {
    // The first PrdId is the column written and the second the column matched; the new value comes
    // before the old one. SPDet has no kind of its own, so the subquery picks the lines through
    // their header's DocId, with the kinds put in at {kinds}.
    MoveKey(cnTrn, "SPDet", "PrdId", "PrdId", to, from,
            "SPId IN (SELECT SPId FROM SP WHERE DocId IN ({kinds}))", kinds);
}

// Replaces account `from` by `to` wherever a header names it, and sets the group beside it to
// `group`, the group of the new account. The first and second accounts are handled separately, so
// a header naming `from` in just one place changes only there.
void MoveDocumentAccount(db::Connection& cnTrn, long long from, long long to, const db::Value& group) {
    // The group must be written while the row still holds the old account, because that is how the
    // row is found. Moving account 10 to 20 with group 5, a row with Act1Id 10 gets Grp1Id 5 here
    // and Act1Id 20 in the next step. The other way round, no row would hold 10 any more and the
    // old group would stay.
    MoveKey(cnTrn, "SP", "Grp1Id", "Act1Id", group, from);
    MoveKey(cnTrn, "SP", "Act1Id", "Act1Id", to, from);
    // Same order as for the first account, for the same reason: group first, then the account it
    // is matched by.
    MoveKey(cnTrn, "SP", "Grp2Id", "Act2Id", group, from);
    MoveKey(cnTrn, "SP", "Act2Id", "Act2Id", to, from);
    // CNTId has no group column beside it in SP, so a single step is enough.
    MoveKey(cnTrn, "SP", "CNTId", "CNTId", to, from);
}

// Empties headers and lines whole, whatever their company, year or kind. Both steps belong in one
// transaction of the caller: stopping between them would leave lines whose SPId points to no
// header.
void EmptyDocuments(db::Connection& cnTrn) {
    EmptyTable(cnTrn, "SP");
    EmptyTable(cnTrn, "SPDet");
}

}  // namespace rows
