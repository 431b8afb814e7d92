/*
 * Works out what a party's base documents still have open under one link definition. ReadOffers
 * gives the offers up to a day, and an offer handed to ListOffer yields its products whose balance
 * from GetLinkQty is above 0, each with its first offered line and, through BaseLine, the base
 * document's own line. UnofferedDocuments stands apart and counts documents that have no offer.
 * The functions share no state: connections and years come from the caller, and ListOffer gathers
 * failures per product instead of stopping at the first.
 */
#include "links/PendingLines.h"

#include <tuple>

#include "links/LinkCodes.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Control.h"
#include "rules/Links.h"

namespace links {

std::vector<PendingOffer> ReadOffers(const db::Connection& cnTrn, long agQDefId, int newId, long actId,
                                     kv::Date upTo) {
    std::vector<PendingOffer> offers;
    db::Recordset rs;
    // Both sides of the date test are yyyyMMdd text, which sorts as the dates do and drops the
    // time of day: a document of 31 March at 15:00 still falls within an upTo of 31 March.
    // LnkNew1Id settles the order within equal dates.
    for (rs.Open(cnTrn,
                 "SELECT * FROM LnkNew1 WHERE AgQDefId = ? AND NewId = ? AND ActId = ? AND Format(DocDate, "
                 "'yyyyMMdd') <= ? ORDER BY DocDate, LnkNew1Id",
                 {agQDefId, newId, actId, upTo.Format("yyyyMMdd")});
         !rs.Eof(); rs.MoveNext())
        offers.push_back({.LnkNew1Id = static_cast<long>(rs["LnkNew1Id"].ToLong()),
                          .AgQDefId = static_cast<long>(rs["AgQDefId"].ToLong()),
                          .NewId = rs["NewId"].ToInt(),
                          .OldId = rs["OldId"].ToInt(),
                          .DocType = kv::Trim(rs["DocType"].ToString()),
                          .DocId = rs["DocId"].ToInt(),
                          .DocPref = rs["DocPref"].ToString(),
                          .DocNo = static_cast<long>(rs["DocNo"].ToLong()),
                          .DocDate = rs["DocDate"].ToDate(),
                          .ActId = static_cast<long>(rs["ActId"].ToLong()),
                          .TrnId = static_cast<long>(rs["TrnId"].ToLong())});
    return offers;
}

long UnofferedDocuments(const db::Connection& cnTrn, const db::Connection& cnMst, long agQDefId, int newId,
                        long actId, kv::Date upTo) {
    db::Recordset def;
    def.Open(cnMst, "SELECT DocType1, DocId1 FROM AgQDef WHERE AgQDefId = ?", {agQDefId});
    // A missing definition, like a base class that is neither document nor order further down,
    // gives 0 and not an error.
    if (def.Eof()) return 0;
    const std::string cls = kv::Trim(def[0].ToString());
    const int kind = def[1].ToInt();
    // The header table, its key and its party column: the code's own names.
    std::string table, key, party;
    if (cls == kClassDocument)
        table = "SP", key = "SPId", party = "Act1Id";
    else if (cls == kClassOrder)
        table = "SPOrd", key = "SPOrdId", party = "ActId";
    else
        return 0;
    // Only the names chosen above are joined into the text. The values are bound to the markers by
    // position, so their list must keep the order party, kind, NewId, day, definition, class.
    const std::string sql =
        "SELECT COUNT(*) FROM " + table + " h WHERE h." + party +
        " = ? AND h.DocId = ? AND h.NewId = ? AND Format(h.DocDate, 'yyyyMMdd') <= ? AND NOT "
        "EXISTS (SELECT 1 FROM LnkNew1 o WHERE o.AgQDefId = ? AND trim(o.DocType) = ? AND "
        "o.TrnId = h." +
        key + ")";
    return static_cast<long>(
        db::QueryValue(cnTrn, sql, {actId, kind, newId, upTo.Format("yyyyMMdd"), agQDefId, cls}).ToLong());
}

// The pair {0, 0} means that no line was found. A product on several lines gives the one with the
// lowest SrNo, and the line's key decides between equal numbers.
std::pair<long, double> BaseLine(const db::Connection& cnTrn, const std::string& docType, long trnId,
                                 long prdId) {
    db::Recordset rs;
    const std::string cls = kv::Trim(docType);
    if (cls == kClassDocument) {
        rs.Open(cnTrn,
                "SELECT SPDet.SPDetId, SPDet.Add1Rate FROM SP INNER JOIN SPDet ON SP.SPId = SPDet.SPId WHERE "
                "SPDet.PrdId = ? AND SP.SPId = ? ORDER BY SPDet.SrNo, SPDet.SPDetId",
                {prdId, trnId});
    } else if (cls == kClassOrder || cls == kClassSchedule) {
        long orderId = trnId;
        // A schedule's key names the schedule, not an order: its lines are its order's.
        if (cls == kClassSchedule) {
            rs.Open(cnTrn, "SELECT SPOrdId FROM SPOrdSch WHERE SpOrdSchId = ?", {trnId});
            if (rs.Eof()) return {0, 0};
            // The order's key is copied out before rs is opened again for the lines.
            orderId = static_cast<long>(rs[0].ToLong());
        }
        rs.Open(
            cnTrn,
            "SELECT SPOrdDet.SPOrdDetId, SPOrdDet.Add1Rate FROM SPOrd INNER JOIN SPOrdDet ON SPOrd.SPOrdId = "
            "SPOrdDet.SPOrdId WHERE SPOrdDet.PrdId = ? AND SPOrd.SPOrdId = ? ORDER BY SPOrdDet.SrNo, "
            "SPOrdDet.SPOrdDetId",
            {prdId, orderId});
    } else {
        return {0, 0};
    }
    if (rs.Eof()) return {0, 0};
    return {static_cast<long>(rs[0].ToLong()), rs[1].ToDouble()};
}

std::vector<PendingLine> ListOffer(LinkYears& years, const db::Connection& cnTrn, const PendingOffer& offer,
                                   std::vector<ListingError>& errors) {
    // The products are gathered first because the loop below opens the same rs again for each of
    // them.
    std::vector<long> products;
    db::Recordset rs;
    for (rs.Open(cnTrn,
                 "SELECT PrdId FROM LnkNew2 WHERE LnkNew1Id = ? GROUP BY PrdId ORDER BY MIN(SrNo), PrdId",
                 {offer.LnkNew1Id});
         !rs.Eof(); rs.MoveNext())
        products.push_back(static_cast<long>(rs[0].ToLong()));

    std::vector<PendingLine> lines;
    for (long prdId : products) {
        // The try sits inside the loop so that a failure costs one product and the rest are still
        // listed. A failure of the product query above is not caught here and reaches the caller.
        try {
            PendingLine line{.PrdId = prdId};
            line.balance =
                GetLinkQty(offer.AgQDefId, offer.NewId, offer.OldId, offer.DocType, offer.TrnId, offer.DocId,
                           offer.DocPref, offer.DocNo, offer.DocDate, offer.ActId, prdId, years);
            if (line.balance <= 0) continue;
            rs.Open(cnTrn,
                    "SELECT LnkNew2Id, SrNo, Qty, Rate FROM LnkNew2 WHERE PrdId = ? AND LnkNew1Id = ? ORDER "
                    "BY SrNo, "
                    "LnkNew2Id",
                    {prdId, offer.LnkNew1Id});
            if (!rs.Eof())
                line.first = PendingLine::Offered{.LnkNew2Id = static_cast<long>(rs["LnkNew2Id"].ToLong()),
                                                  .SrNo = rs["SrNo"].ToInt(),
                                                  .Qty = rs["Qty"].ToDouble(),
                                                  .Rate = rs["Rate"].ToDouble()};
            std::tie(line.baseLineId, line.add1Rate) = BaseLine(cnTrn, offer.DocType, offer.TrnId, prdId);
            // Reached only once the balance, the offered line and the base line have been read, so
            // a failure part way leaves no half-filled entry.
            lines.push_back(line);
        } catch (const db::Error& e) {
            errors.push_back({e.number(), e.description(), e.source()});
        } catch (const ui::Error& e) {
            errors.push_back({e.Number(), e.Description(), "Kestravon"});
        } catch (const std::exception& e) {
            errors.push_back({5, e.what(), "Kestravon"});
        }
    }
    return lines;
}

}  // namespace links
