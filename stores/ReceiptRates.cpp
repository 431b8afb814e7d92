/*
 * Re-rates stored receipts from purchase orders in one pass. UpdateReceiptRates first reads the
 * headers that have lines, each with the key of its stock header, then takes them by date and
 * looks up an order for each line by party, product and date. GetNetRate turns that order into a
 * rate, which goes to the receipt line and, where a stock header is known, to the stock line with
 * the same SrNo. One transaction spans the whole pass.
 */
#include "stores/ReceiptRates.h"

#include <cstdint>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/NetRates.h"

namespace stores {

namespace {

struct HeldReceipt {
    long spId = 0;
    long partyId = 0;
    kv::Date date;
    long sf1Id = 0;
};

struct HeldLine {
    long spDetId = 0;
    long srNo = 0;
    long prdId = 0;
};

}  // namespace

bool UpdateReceiptRates(const document::DocFiles& files, const document::DocScope& scope, int docId,
                        const RateProgress& progress) {
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);
    std::vector<HeldReceipt> receipts;
    {
        // The recordset ends with this block, so the headers are all in memory before the loop
        // runs further statements on the same connection.
        db::Recordset rs;
        rs.Open(
            cn,
            "SELECT SP.SPId, SP.Act1Id, SP.DocDate, (SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlId = 19 AND "
            "EngnId = 2 AND MdlFrTrnId = SP.SPId ORDER BY MdlDefMId LIMIT 1) FROM SP WHERE SP.NewID = ? AND "
            "SP.OldId = ? AND SP.DocId = ? AND EXISTS (SELECT 1 FROM SPDet WHERE SPDet.SPId = SP.SPId) "
            "ORDER BY SP.DocDate, SP.SPId",
            {scope.newId, scope.oldId, docId});
        for (; !rs.Eof(); rs.MoveNext())
            receipts.push_back({static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong()),
                                rs[2].ToDate(), static_cast<long>(rs[3].ToLong())});
    }
    int done = 0;
    for (const HeldReceipt& r : receipts) {
        ++done;
        std::vector<HeldLine> lines;
        db::Recordset rs;
        rs.Open(cn, "SELECT SPDetId, SrNo, PrdId FROM SPDet WHERE SPId = ? ORDER BY SrNo, SPDetId", {r.spId});
        for (; !rs.Eof(); rs.MoveNext())
            lines.push_back({static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong()),
                             static_cast<long>(rs[2].ToLong())});
        rs.Close();
        int line = 0;
        for (const HeldLine& l : lines) {
            if (progress)
                progress(done, static_cast<int>(receipts.size()), ++line, static_cast<int>(lines.size()));
            // Purchase orders and buying requisitions only: a sales order is no purchase cost.
            const long ordId = db::QueryKey(cn,
                                            "SELECT o.SPOrdId FROM SPOrd o WHERE o.NewID = ? AND o.OldId = ? "
                                            "AND o.ActId = ? AND o.DocId IN "
                                            "(2, 5) AND o.DocDate <= ? AND EXISTS (SELECT 1 FROM SPOrdDet d "
                                            "WHERE d.SPOrdId = o.SPOrdId AND "
                                            "d.PrdId = ?) ORDER BY o.DocDate DESC, o.SPOrdId",
                                            {scope.newId, scope.oldId, r.partyId, r.date, l.prdId});
            // The newest order wins and the lowest SPOrdId settles a tie: with orders of 3 and 9
            // May, a receipt of 7 May takes the one of 3 May.
            if (ordId <= 0) continue;
            const double rate =
                GetNetRate(ordId, l.prdId, cn, static_cast<std::int16_t>(scope.newId),
                           static_cast<std::int16_t>(scope.oldId), kNetOfOrder, kNetFromRates);
            cn.Execute("UPDATE SPDet SET Rate = ? WHERE SPDetId = ?", {rate, l.spDetId});
            // The stock line has no key of the receipt line, so SrNo within the stock header finds
            // it; a line that was not stocked matches no row.
            if (r.sf1Id > 0)
                cn.Execute("UPDATE SF2 SET Rate = ? WHERE SF1Id = ? AND SrNo = ?", {rate, r.sf1Id, l.srNo});
        }
    }
    t.Commit();
    return !receipts.empty();
}

}  // namespace stores
