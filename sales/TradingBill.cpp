/*
 * Reads purchase invoice lines from the year file with one joined query and completes each from
 * the master file, which holds the party and product names; hence the two connections. The label
 * function reads a single invoice header by its key. Both pass dates through one helper that turns
 * a blank into no date, and neither writes anything.
 */
#include "sales/TradingBill.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "sales/BillFromLinks.h"

namespace sales {

namespace {

// A missing value, or one whose text is empty, gives no date, so ToDate is not asked to convert a
// blank.
std::optional<kv::Date> TradingDateOf(const db::Value& v) {
    if (v.IsMissing() || v.ToString().empty()) return std::nullopt;
    return v.ToDate();
}

}  // namespace

std::vector<PurchaseLine> PurchaseInvoiceLines(const db::Connection& cnTrn, const db::Connection& cnMst,
                                               int newId, int oldId) {
    std::vector<PurchaseLine> lines;
    db::Recordset rs;
    // The inner join leaves out an invoice without lines. SPId in the order keeps apart two
    // invoices that share a prefix and number, and SPDetId settles equal line numbers.
    for (rs.Open(
             cnTrn,
             "SELECT SP.SPId, SP.DocPref, SP.DocNo, SP.DocDate, SP.Act1Id, SP.BillNo, SP.BillDate, "
             "SPDet.PrdId, "
             "SPDet.ExPUnit, SPDet.ExRate, SPDet.ECessRate, SPDet.HECessRate FROM SP INNER JOIN SPDet ON "
             "SP.SPId = SPDet.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocId = ? ORDER BY SP.DocPref, "
             "SP.DocNo, SP.SPId, SPDet.SrNo, SPDet.SPDetId",
             {newId, oldId, kPurchaseInvoice});
         !rs.Eof(); rs.MoveNext()) {
        PurchaseLine l;
        l.spId = static_cast<long>(rs["SPId"].ToLong());
        l.docNo = JoinDocNo(rs["DocPref"].ToString(), static_cast<long>(rs["DocNo"].ToDouble()));
        l.docDate = TradingDateOf(rs["DocDate"].value());
        l.billNo = rs["BillNo"].ToString();
        l.billDate = TradingDateOf(rs["BillDate"].value());
        l.prdId = static_cast<long>(rs["PrdId"].ToLong());
        l.exPUnit = rs["ExPUnit"].ToDouble();
        l.exRate = rs["ExRate"].ToDouble();
        l.eCessRate = rs["ECessRate"].ToDouble();
        l.heCessRate = rs["HECessRate"].ToDouble();
        // The names are looked up line by line; when the account or product is not found, its name
        // stays empty and the line is still offered.
        db::Recordset act;
        act.Open(cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?", {rs["Act1Id"].ToLong()});
        if (!act.Eof()) l.party = act[0].ToString();
        db::Recordset prd;
        prd.Open(cnMst, "SELECT PrdName FROM PrdMst WHERE PrdId = ?", {l.prdId});
        if (!prd.Eof()) l.product = prd[0].ToString();
        lines.push_back(std::move(l));
    }
    return lines;
}

std::string PurchaseBillLabel(const db::Connection& cnTrn, long spId) {
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT BillNo, BillDate FROM SP WHERE SPId = ?", {spId});
    if (rs.Eof()) return "";
    const auto date = TradingDateOf(rs["BillDate"].value());
    return "Purchase Bill No : " + rs["BillNo"].ToString() + " Purchase Bill Date " +
           (date ? date->Format("dd-MMM-yyyy") : std::string());
}

}  // namespace sales
