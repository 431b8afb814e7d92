/*
 * Deletes one invoice inside a transaction on cnTrn. The stored copy is loaded first because its
 * keys drive the rest: the posted rows, then the TDS journal, the bill-wise adjustment and the SP1
 * rows. The commit comes last, after all the deletes.
 */
#include "purchase/PurDelete.h"

#include "billwise/BillWise.h"
#include "document/core/PostedRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "purchase/PurLoad.h"
#include "purchase/PurSave.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/Rows.h"

namespace purchase {

void DeletePurInv(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                  long spId) {
    db::Transaction t(cnTrn);
    const std::optional<LoadedPurInv> stored = LoadPurInv(cnTrn, cnMst, spId);
    // Thrown before the first delete, so a missing invoice leaves nothing half removed.
    if (!stored) throw document::DocumentGone();
    const PurDoc& doc = stored->doc;
    const PurKeys& k = doc.keys;
    document::DeletePostedRows(cnTrn, scope,
                               {.spId = doc.head.key,
                                .sf1Id = k.sf1Id,
                                .file1Id = k.file1Id,
                                .mdlVoucherId = k.mdlVoucherId,
                                .mdlStockId = k.mdlStockId,
                                .drewLinks = doc.head.status == "2"});
    // The call gets a copy, so the keys in the loaded invoice stay as read.
    PurKeys tds = k;
    DeleteTDSJV(cnTrn, tds);
    // Left behind, the bill would stay outstanding and its TDS charges orphaned.
    billwise::ReverseAdjustment(cnTrn, PurBillDoc(scope, doc, doc.head.partyId));
    rows::DeleteOf<rows::SP1>(cnTrn, doc.head.key);
    t.Commit();
}

}  // namespace purchase
