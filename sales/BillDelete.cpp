#include "sales/BillDelete.h"

#include "billwise/BillWise.h"
#include "docs/PostedRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"
#include "sales/BillSave.h"

namespace sales {

namespace {

template <class Row>
void DeleteKey(db::Connection& cn, long key) {
    if (key > 0) rows::Delete<Row>(cn, key);
}

template <class Lines, class Header>
void DeleteWithLines(db::Connection& cn, long key) {
    if (key <= 0) return;
    rows::DeleteOf<Lines>(cn, key);
    rows::Delete<Header>(cn, key);
}

void DeleteAutoDoc(db::Connection& cnTrn, const AutoDocKeys& k) {
    DeleteWithLines<rows::SPDet, rows::SP>(cnTrn, k.spId);
    DeleteWithLines<rows::SF2, rows::SF1>(cnTrn, k.sf1Id);
    DeleteWithLines<rows::PSF2, rows::PSF1>(cnTrn, k.psf1Id);
    DeleteKey<rows::MdlsDefM>(cnTrn, k.mdlStockId);
    DeleteKey<rows::MdlsDefM>(cnTrn, k.mdlWipId);
    DeleteKey<rows::System>(cnTrn, k.systemId);
}

}  // namespace

void DeleteBill(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                const SalesBill& bill) {
    db::Transaction t(cnTrn);
    const PostedKeys& k = bill.keys;
    docs::DeletePostedRows(cnTrn, scope,
                           {.spId = bill.spId,
                            .sf1Id = k.sf1Id,
                            .file1Id = k.file1Id,
                            .mdlVoucherId = k.mdlVoucherId,
                            .mdlStockId = k.mdlStockId,
                            .drewLinks = bill.status == "2"});
    rows::DeleteOf<rows::SPBOCI>(cnTrn, bill.spId);
    for (const AutoDocKeys* a : {&k.receipt, &k.issue, &k.autoIssue}) DeleteAutoDoc(cnTrn, *a);

    // Left behind, they would hang on a key no bill owns.
    rows::DeleteOf<rows::SpFldDet>(cnTrn, bill.spId);
    rows::DeleteOf<rows::SPPrdDet>(cnTrn, bill.spId);
    // The bill no longer stands open on the party, and what settled it is open again.
    if (!bill.IsProforma() && PartyTakesBillWise(cnMst, bill.partyId))
        billwise::ReverseAdjustment(cnTrn, BillDoc(scope, bill, bill.partyId));
    t.Commit();
}

}  // namespace sales
