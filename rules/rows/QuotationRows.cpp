/*
 * Ties the terms of a quotation to the SPTerm table, with SPId as the parent key, and lets the
 * whole table be emptied.
 */
#include "rules/rows/QuotationRows.h"
#include "rules/rows/Rekeying.h"

#include "rules/rows/RowTable.h"

namespace rows::detail {

template <>
const Table<SPTerm>& TableOf<SPTerm>() {
    // With no line number to sort by, the rising SPTermId stands for the order of saving.
    static const Table<SPTerm> t{"SPTerm",
                                 {KV_ROW_COLUMN(SPTerm, SPTermId), KV_ROW_COLUMN(SPTerm, SPId),
                                  KV_ROW_COLUMN(SPTerm, TermId), KV_ROW_COLUMN(SPTerm, TermVal)},
                                 "SPId",
                                 "SPTermId"};
    return t;
}

}  // namespace rows::detail

KV_LINE_ROW_OPERATIONS(rows::SPTerm);

namespace rows {

void EmptyDocumentTerms(db::Connection& cnTrn) { EmptyTable(cnTrn, "SPTerm"); }

}  // namespace rows
