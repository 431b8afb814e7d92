/*
 * Ties the batch register and the against-register entries to their tables. PrdEnt and RGAgnst are
 * parents with plain operations, while PrdEntDet and RGAgnstD are loaded as sets by a parent key.
 * The functions at the end rekey the batches' product and clear batches and movements.
 */
#include "rules/rows/RegisterRows.h"
#include "rules/rows/Rekeying.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<PrdEnt>& TableOf<PrdEnt>() {
    static const Table<PrdEnt> t{
        "PrdEnt",
        {KV_ROW_COLUMN(PrdEnt, PrdEntId), KV_ROW_COLUMN(PrdEnt, PrdId), KV_ROW_COLUMN(PrdEnt, RgEntNo),
         KV_ROW_COLUMN(PrdEnt, RgPgNo), KV_ROW_COLUMN(PrdEnt, PrdExt3), KV_ROW_COLUMN(PrdEnt, PrdExt4),
         KV_ROW_COLUMN(PrdEnt, PrdExt5)}};
    return t;
}

template <>
const Table<PrdEntDet>& TableOf<PrdEntDet>() {
    // A movement belongs to a batch through PrdEntId but is loaded by SPId, so one load gives what
    // a document did across its batches.
    static const Table<PrdEntDet> t{
        "PrdEntDet",
        {KV_ROW_COLUMN(PrdEntDet, PrdEntDetId), KV_ROW_COLUMN(PrdEntDet, PrdEntId),
         KV_ROW_COLUMN(PrdEntDet, DocId), KV_ROW_COLUMN(PrdEntDet, SPId), KV_ROW_COLUMN(PrdEntDet, SPDetId),
         KV_ROW_COLUMN(PrdEntDet, SF1Id), KV_ROW_COLUMN(PrdEntDet, SF2Id), KV_ROW_COLUMN(PrdEntDet, DocDate),
         KV_ROW_COLUMN(PrdEntDet, DocPref), KV_ROW_COLUMN(PrdEntDet, DocNo), KV_ROW_COLUMN(PrdEntDet, PrdQty),
         KV_ROW_COLUMN(PrdEntDet, UnitId), KV_ROW_COLUMN(PrdEntDet, PrdRate)},
        "SPId",
        "PrdEntDetId"};
    return t;
}

template <>
const Table<RGAgnst>& TableOf<RGAgnst>() {
    static const Table<RGAgnst> t{
        "RGAgnst",
        {KV_ROW_COLUMN(RGAgnst, RgAgnstId), KV_ROW_COLUMN(RGAgnst, NewId), KV_ROW_COLUMN(RGAgnst, OldId),
         KV_ROW_COLUMN(RGAgnst, FinYrId), KV_ROW_COLUMN(RGAgnst, RgEntNo), KV_ROW_COLUMN(RGAgnst, PrdId),
         KV_ROW_COLUMN(RGAgnst, SPId), KV_ROW_COLUMN(RGAgnst, Qty)}};
    return t;
}

template <>
const Table<RGAgnstD>& TableOf<RGAgnstD>() {
    // Loaded by the entry's key, RgAgnstId; SPId here is the sales invoice, whereas in RGAgnst it
    // is the purchase voucher.
    static const Table<RGAgnstD> t{"RGAgnstD",
                                   {KV_ROW_COLUMN(RGAgnstD, RgAgnstDId), KV_ROW_COLUMN(RGAgnstD, RgAgnstId),
                                    KV_ROW_COLUMN(RGAgnstD, SPId), KV_ROW_COLUMN(RGAgnstD, Qty)},
                                   "RgAgnstId",
                                   "RgAgnstDId"};
    return t;
}

}  // namespace rows::detail

KV_ROW_OPERATIONS(rows::PrdEnt);
KV_LINE_ROW_OPERATIONS(rows::PrdEntDet);
KV_ROW_OPERATIONS(rows::RGAgnst);
KV_LINE_ROW_OPERATIONS(rows::RGAgnstD);

namespace rows {

void MoveRegisterProduct(db::Connection& cnTrn, long long from, long long to) {
    // Movements hold no product of their own and follow their batch through PrdEntId. MoveKey
    // takes the new key first.
    MoveKey(cnTrn, "PrdEnt", "PrdId", "PrdId", to, from);
}

void EmptyRegister(db::Connection& cnTrn) {
    EmptyTable(cnTrn, "PrdEnt");
    // Movements go together with the batches, or their PrdEntId would point at rows that no longer
    // exist.
    EmptyTable(cnTrn, "PrdEntDet");
}

}  // namespace rows
