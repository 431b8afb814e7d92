/*
 * Brings a saved sales invoice back into the form its window edits, and serves that window with
 * stock, purchase details and deletion. LoadTrdSales reads the voucher and its lines, joins each
 * line to its batch through LineBatches and names from the master file, then has CalculatingNet
 * rebuild the footer totals instead of reading them. The purchase key it leaves on a line is what
 * PurchaseOfBatch takes to show supplier and bill. Deletion uses the keys collected at loading.
 */
#include <map>

#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Stock.h"
#include "rules/TaxType.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/RegisterRows.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"
#include "trading/PurVoucher.h"
#include "trading/Register.h"
#include "trading/SalSave.h"
#include "trading/TrdSave.h"

namespace trading {

using namespace scol;

namespace {

std::string SalTwoPlaces(double v) { return FormatDec(v, 2); }

// Per line of the invoice: its batch's first receipt voucher and the batch's
// receipts less issues to the end of the day, in one read.
struct LineBatch {
    // Stays 0 when the line matches no batch.
    long purSPId = 0;
    double balance = 0;
};
std::map<long, LineBatch> LineBatches(const db::Connection& cnTrn, long spId, const kv::Date& date) {
    db::Recordset rs;
    // The batch is chosen as BatchKey does it, lowest key first, and the balance counts the same
    // movement kinds as GetPrdEntQty. The left join keeps lines without a batch. The date is bound
    // first because its placeholder stands before the voucher's in the text. Changes to the
    // matching or the kinds must be made in both places.
    rs.Open(
        cnTrn,
        "SELECT SPDet.SPDetId, (SELECT PrdEntDet.SPId FROM PrdEntDet WHERE PrdEntDet.PrdEntId = "
        "Batch.PrdEntId "
        "AND PrdEntDet.DocId IN (1, 174) ORDER BY PrdEntDet.PrdEntDetId LIMIT 1), "
        "(SELECT COALESCE(SUM(CASE WHEN PrdEntDet.DocId IN (1, 3, 174, 202) THEN PrdEntDet.PrdQty WHEN "
        "PrdEntDet.DocId IN (2, 4) THEN -PrdEntDet.PrdQty ELSE 0 END), 0) FROM PrdEntDet INNER JOIN SP AS "
        "Mover ON Mover.SPId = PrdEntDet.SPId WHERE PrdEntDet.PrdEntId = Batch.PrdEntId AND Mover.UpStk = "
        "'1' "
        "AND substr(PrdEntDet.DocDate, 1, 10) <= ?) FROM SPDet LEFT JOIN PrdEnt AS Batch ON Batch.PrdEntId = "
        "(SELECT PrdEnt.PrdEntId FROM PrdEnt WHERE PrdEnt.PrdId = SPDet.PrdId AND "
        "upper(trim(PrdEnt.RgEntNo)) "
        "= upper(trim(SPDet.RgEntNo)) AND upper(trim(PrdEnt.RgPgNo)) = upper(trim(SPDet.RgPgNo)) ORDER BY "
        "PrdEnt.PrdEntId LIMIT 1) WHERE SPDet.SPId = ?",
        {date.DateOnly().ToIso(), spId});
    std::map<long, LineBatch> found;
    for (; !rs.Eof(); rs.MoveNext())
        found[static_cast<long>(rs[0].ToLong())] = {static_cast<long>(rs[1].ToLong()), rs[2].ToDouble()};
    return found;
}

}  // namespace

std::optional<ShownTrdSales> LoadTrdSales(const db::Connection& cnTrn, const db::Connection& cnMst, long spId,
                                          const NetRounding& round) {
    const auto sp = rows::Load<rows::SP>(cnTrn, spId);
    // Two document kinds can be shown, but only a trading sale can be edited; the excise bill is
    // opened read-only below.
    if (!sp || (sp->DocId != kTrdSales && sp->DocId != document::kExciseSalesBill)) return std::nullopt;
    const auto lines = rows::LoadOf<rows::SPDet>(cnTrn, spId);
    // A voucher without lines counts as not found, just like a missing one.
    if (lines.empty()) return std::nullopt;
    ShownTrdSales shown;
    shown.readOnly = sp->DocId != kTrdSales;
    TrdSalDoc& d = shown.doc;
    d.head = {.docId = sp->DocId,
              .key = spId,
              .isNew = false,
              .docPref = sp->DocPref,
              .docNo = sp->DocNo,
              .docDate = sp->DocDate.value_or(kv::Date{}),
              .partyId = sp->Act1Id};
    // Collects the invoice's links to the voucher and stock engines, which later tell deletion and
    // the stock lookup which rows belong to it.
    for (const auto& [engine, mdl, key] :
         {std::tuple{document::kVoucherEngine, &d.keys.mdlVoucherId, &d.keys.file1Id},
          {document::kStockEngine, &d.keys.mdlStockId, &d.keys.sf1Id}}) {
        db::Recordset rs;
        rs.Open(
            cnTrn,
            "SELECT MdlDefMId, EngnFrTrnId FROM MdlsDefM WHERE EngnId = ? AND MdlFrTrnId = ? AND MdlId = ? "
            "ORDER BY MdlDefMId LIMIT 1",
            {engine, spId, kTradingModule});
        // An engine without a link leaves its two keys at their defaults, and the loop goes on to
        // the other.
        if (rs.Eof()) continue;
        *mdl = static_cast<long>(rs[0].ToLong());
        *key = static_cast<long>(rs[1].ToLong());
    }
    d.dueDays = sp->DueDays;
    // Worked out from the document date and the stored days rather than read, so the two cannot
    // disagree.
    d.dueDate = d.head.docDate.AddDays(static_cast<int>(kv::Val(sp->DueDays)));
    d.dcNo = sp->DCNo;
    d.dcDate = sp->DCDate;
    d.orderId = sp->LinkId;
    d.orderNo = sp->PONo;
    d.orderDate = sp->PODate;
    d.dispThrough = sp->DispThrough;
    d.destination = sp->Destination;
    d.vehNo = sp->VehNo;
    d.lrNo = sp->LRNo;
    d.lrDate = sp->LRDate;
    d.transport = sp->TPTName;
    d.remark = sp->DocRmk;
    d.issDate = sp->IssDate;
    d.issTime = sp->IssTime;
    d.remDate = sp->RemvDate;
    d.remTime = sp->RemvTime;
    d.sTaxType = sp->STaxType;
    TrdSalFooter& f = d.footer;
    // The rates loaded here are the ones the footer calculation at the end starts from.
    for (const auto& [code, v] : {std::pair{sbox::kDiscRate, sp->DiscRate},
                                  {sbox::kDiscVal, sp->DiscVal},
                                  {sbox::kSTaxRate, sp->STaxRate},
                                  {sbox::kSTaxVal, sp->STaxVal},
                                  {sbox::kAORate, sp->AddOthRate},
                                  {sbox::kAOVal, sp->AddOthVal},
                                  {sbox::kSurRate, sp->SurRate},
                                  {sbox::kSurVal, sp->SurVal}})
        f.box[code] = SalTwoPlaces(v);

    // Read once for the whole invoice, so the loop below needs no balance query for each line.
    const auto batches = LineBatches(cnTrn, spId, d.head.docDate);
    for (const rows::SPDet& s : lines) {
        TrdSalLine l;
        l.srNo = s.SrNo;
        // A product no longer in the master file leaves code and name empty; the line itself is
        // kept with its key.
        if (const auto p = masters::ProductById(cnMst, s.PrdId)) {
            l.prdCode = p->code;
            l.prdName = p->name;
        }
        l.nos = s.ArtNo;
        for (const auto& [name, key] : masters::PackList(cnMst))
            if (key == s.PackId) l.pack = name;
        for (const auto& [name, key] : masters::UnitList(cnMst))
            if (key == s.UnitId) l.unit = name;
        l.qty = Round2(s.Qty);
        l.rate = Round2(s.Rate);
        // Multiplied from the stored figures before rounding: 100 at 1.234 shows a rate of 1.23
        // but a value of 123.40, where the shown rate would give 123.00. The duty below is done
        // the same way.
        l.value = Round2(s.Qty * s.Rate);
        l.disc1Rate = Round2(s.Disc1Rate);
        l.disc1Val = Round2(s.Disc1Val);
        l.disc2Rate = Round2(s.Disc2Rate);
        l.disc2Val = Round2(s.Disc2Val);
        l.exRate = Round2(s.ExRate);
        l.exPerUnit = Round2(s.ExPUnit);
        l.exDuty = Round2(s.Qty * s.ExPUnit);
        l.eCessRate = Round2(s.ECessRate);
        l.eCessVal = Round2(s.ECessVal);
        l.heCessRate = Round2(s.HECessRate);
        l.heCessVal = Round2(s.HECessVal);
        // A type below 1 means the line has no sales tax type, so its name stays empty and its
        // type, rate and tax are shown as 0.
        const int type = LineTaxType(s.PrdExt5, TaxCodeKindOf(kTrdSales));
        if (type >= 1) l.taxType = LineTaxKindName(type);
        l.taxRate = type >= 1 ? s.STax1Rate : 0;
        l.taxVal = type >= 1 ? s.STax1Val : 0;
        l.net = Round2(s.Qty * s.Rate - s.Disc1Val - s.Disc2Val + s.STax1Val);
        l.entryNo = s.RgEntNo;
        l.pageNo = s.RgPgNo;
        l.prdId = s.PrdId;
        const auto b = batches.find(s.SPDetId);
        const LineBatch batch = b == batches.end() ? LineBatch{} : b->second;
        l.purSPId = batch.purSPId;
        // The balance already has this saved line taken off, so its quantity is given back. With
        // 100 received and 60 issued, 20 of them here, the balance is 40 and the line shows 60.
        // Two lines on one batch each get back only their own quantity.
        l.batchQty = kv::Val(PlainNumber(batch.balance + s.Qty));
        l.unitId = s.UnitId;
        l.packId = s.PackId;
        l.taxTypeId = type >= 1 ? type : 0;
        d.lines.push_back(std::move(l));
    }
    // With kLines the discount and charge amounts are worked out afresh from their rates and the
    // line totals, replacing the amounts loaded above. The lines must all be in place before this
    // call.
    f.editFld = sbox::kLines;
    CalculatingNet(f, d.lines, round);
    return shown;
}

double PickerStock(const db::Connection& cnTrn, const document::DocScope& scope, const TrdSalDoc& doc,
                   long prdId) {
    // A saved invoice passes its own stock header key; a new one has no stock rows yet and passes
    // 0.
    return StockForIssue(cnTrn, static_cast<std::int16_t>(scope.newId),
                         static_cast<std::int16_t>(scope.oldId), doc.head.docDate, prdId,
                         doc.head.isNew ? 0 : doc.keys.sf1Id, 0);
}

// Removes the invoice's rows in a single transaction, so a failure part way does not leave half of
// them deleted.
void DeleteTrdSales(db::Connection& cnTrn, const document::DocScope& scope, const TrdSalDoc& doc) {
    db::Transaction t(cnTrn);
    const auto held = rows::Load<rows::SP>(cnTrn, doc.head.key);
    // The voucher is read again inside the transaction. If its key now belongs to another kind of
    // document, the throw comes before any row is touched. A voucher already missing does not stop
    // the deletion of the remaining rows.
    if (held && held->DocId != kTrdSales) throw document::DocumentGone();
    DeleteTrdRows(cnTrn, scope, doc.head.key, doc.keys);
    t.Commit();
}

}  // namespace trading

namespace trading {

BatchPurchase PurchaseOfBatch(const db::Connection& cnTrn, const db::Connection& cnMst, long purSPId) {
    BatchPurchase p;
    // A line without a batch has purchase key 0 and gets empty texts, as does a key whose voucher
    // is not found.
    if (purSPId <= 0) return p;
    const auto sp = rows::Load<rows::SP>(cnTrn, purSPId);
    if (!sp) return p;
    // On a purchase voucher the supplier is read from Act2Id, while the invoice above takes its
    // party from Act1Id.
    if (const auto a = masters::AccountById(cnMst, sp->Act2Id)) p.supplier = a->name;
    // A bill without a date keeps the separator, so number 125 shows as "125 - ".
    p.bill = sp->BillNo + " - " + (sp->BillDate ? sp->BillDate->Format("dd-MM-yyyy") : std::string());
    return p;
}

}  // namespace trading
