/*
 * Describes the schedule tables and instantiates their row operations. SPOrdSch is the head; the
 * other two are read and deleted by the schedule's key.
 */
#include "rules/rows/ScheduleRows.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<SPOrdSch>& TableOf<SPOrdSch>() {
    static const Table<SPOrdSch> t{
        "SPOrdSch",
        {KV_ROW_COLUMN(SPOrdSch, SpOrdSchId), KV_ROW_COLUMN(SPOrdSch, SchPref),
         KV_ROW_COLUMN(SPOrdSch, SchNo), KV_ROW_COLUMN(SPOrdSch, SPOrdId), KV_ROW_COLUMN(SPOrdSch, DocId),
         KV_ROW_COLUMN(SPOrdSch, SchDate), KV_ROW_COLUMN(SPOrdSch, SchFrDt), KV_ROW_COLUMN(SPOrdSch, SchToDt),
         KV_ROW_COLUMN(SPOrdSch, SchRmk), KV_ROW_COLUMN(SPOrdSch, SchExt)}};
    return t;
}

template <>
const Table<SPOrdSchD>& TableOf<SPOrdSchD>() {
    // The header column is spelled SPOrdSchId here but SpOrdSchId in PrdSch. Each must match its
    // own member, since LoadOfMany looks it up by exact text.
    static const Table<SPOrdSchD> t{"SPOrdSchD",
                                    {KV_ROW_COLUMN(SPOrdSchD, SpOrdSchDId),
                                     KV_ROW_COLUMN(SPOrdSchD, SPOrdSchId), KV_ROW_COLUMN(SPOrdSchD, SrNo),
                                     KV_ROW_COLUMN(SPOrdSchD, DetPrdId), KV_ROW_COLUMN(SPOrdSchD, SchType),
                                     KV_ROW_COLUMN(SPOrdSchD, PrdQty), KV_ROW_COLUMN(SPOrdSchD, PrdRate),
                                     KV_ROW_COLUMN(SPOrdSchD, PrdDRmk), KV_ROW_COLUMN(SPOrdSchD, PrdDExt)},
                                    "SPOrdSchId",
                                    "SrNo, SpOrdSchDId"};
    return t;
}

template <>
const Table<PrdSch>& TableOf<PrdSch>() {
    // The header is the schedule, not the line, so LoadOf returns the periods of all its lines
    // together, and a caller tells them apart by SpOrdSchDId.
    static const Table<PrdSch> t{
        "PrdSch",
        {KV_ROW_COLUMN(PrdSch, PrdSchId), KV_ROW_COLUMN(PrdSch, SpOrdSchDId),
         KV_ROW_COLUMN(PrdSch, SpOrdSchId), KV_ROW_COLUMN(PrdSch, SchPrdId), KV_ROW_COLUMN(PrdSch, SchMonth),
         KV_ROW_COLUMN(PrdSch, SchFrDt), KV_ROW_COLUMN(PrdSch, SchToDt), KV_ROW_COLUMN(PrdSch, SchQty),
         KV_ROW_COLUMN(PrdSch, PrdSchRmk)},
        "SpOrdSchId",
        "PrdSchId"};
    return t;
}

}  // namespace rows::detail

// Explicit instantiations must stand outside rows::detail and after the specialisations they use.
KV_ROW_OPERATIONS(rows::SPOrdSch);
KV_LINE_ROW_OPERATIONS(rows::SPOrdSchD);
KV_LINE_ROW_OPERATIONS(rows::PrdSch);
