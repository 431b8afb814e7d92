#include "sales/BillDelete.h"

#include "billwise/Plan.h"
#include "document/core/AutoDocs.h"
#include "document/core/PostedRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"

namespace sales {

void DeleteBill(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                long spId) {
    db::Transaction t(cnTrn);
    const std::optional<SalesBill> stored = spId > 0 ? StoredBill(cnTrn, spId) : std::nullopt;
    if (!stored) throw document::DocumentGone();
    const SalesBill& bill = *stored;
    if (const std::string hundi = HundiOfBill(cnTrn, spId); !hundi.empty())
        throw document::Refused(HeldByHundi(hundi));
    const PostedKeys& k = bill.keys;
    document::DeletePostedRows(cnTrn, scope,
                               {.spId = bill.head.key,
                                .sf1Id = k.sf1Id,
                                .file1Id = k.file1Id,
                                .mdlVoucherId = k.mdlVoucherId,
                                .mdlStockId = k.mdlStockId,
                                .drewLinks = bill.head.status == "2"});
    rows::DeleteOf<rows::SPBOCI>(cnTrn, bill.head.key);
    for (const AutoDocKeys* a : {&k.receipt, &k.issue, &k.autoIssue}) document::DeleteAutoDoc(cnTrn, *a);

    // Left behind, they would hang on a key no bill owns.
    // An order of the same key keeps its own values (class "2").
    for (const rows::SpFldDet& v : rows::LoadOf<rows::SpFldDet>(cnTrn, bill.head.key))
        if (v.SPFldDocType != "2") rows::Delete<rows::SpFldDet>(cnTrn, v.SpFldDetId);
    rows::DeleteOf<rows::SPPrdDet>(cnTrn, bill.head.key);
    // The bill no longer stands open on the party, and what settled it is open again.
    if (!bill.IsProforma() && billwise::TakesBillWise(cnMst, bill.head.partyId))
        billwise::ReverseAdjustment(cnTrn, BillDoc(scope, bill, bill.head.partyId));
    t.Commit();
}

}  // namespace sales
