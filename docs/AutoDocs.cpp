/*
 * Finds the rows of an automatically made document from its source and deletes them. The lookup
 * goes from the source's System row to the document's key, and from that key to its
 * cross-reference rows. The deletion works only from the keys collected, so the lookup has to run
 * while those rows still exist.
 */
#include "docs/AutoDocs.h"

#include "docs/PostedRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"

namespace docs {

AutoDocKeys FindAutoDoc(const db::Connection& cnTrn, int srcDocId, long srcKey, int kind) {
    AutoDocKeys k;
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT SystemId, DstId FROM System WHERE DstType = '1' AND DstDocId = ? AND ScrType = '1' "
            "AND ScrDocId = ? AND ScrId = ? ORDER BY SystemId",
            {kind, srcDocId, srcKey});
    if (rs.Eof()) return k;
    k.systemId = static_cast<long>(rs[0].ToLong());
    k.spId = static_cast<long>(rs[1].ToLong());
    rs.Close();
    for (rs.Open(cnTrn,
                 "SELECT MdlDefMId, EngnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId IN (2, 3) "
                 "AND MdlFrTrnId = ? ORDER BY MdlDefMId",
                 {kInvoiceModule, k.spId});
         !rs.Eof(); rs.MoveNext()) {
        const bool stock = rs[1].ToInt() == kStockEngine;
        long& cross = stock ? k.mdlStockId : k.mdlWipId;
        // Rows come in MdlDefMId order, so the first of each engine wins: with stock rows 7 and 9,
        // mdlStockId stays 7 and sf1Id keeps the EngnFrTrnId of row 7.
        if (cross > 0) continue;
        cross = static_cast<long>(rs[0].ToLong());
        (stock ? k.sf1Id : k.psf1Id) = static_cast<long>(rs[2].ToLong());
    }
    return k;
}

void DeleteAutoDoc(db::Connection& cnTrn, const AutoDocKeys& k) {
    DeleteWithLines<rows::SPDet, rows::SP>(cnTrn, k.spId);
    DeleteWithLines<rows::SF2, rows::SF1>(cnTrn, k.sf1Id);
    DeleteWithLines<rows::PSF2, rows::PSF1>(cnTrn, k.psf1Id);
    DeleteKey<rows::MdlsDefM>(cnTrn, k.mdlStockId);
    DeleteKey<rows::MdlsDefM>(cnTrn, k.mdlWipId);
    DeleteKey<rows::System>(cnTrn, k.systemId);
}

}  // namespace docs
