#include "sales/SalesBillRows.h"

#include <string>

#include "document/PostedRows.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "rules/DocType.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/StockRows.h"

namespace sales {

namespace {

using rows::NewKey;

using rows::Put;

}  // namespace

void WriteBillHeader(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill) {
    rows::SP sp;
    const std::optional<rows::SP> held = document::HeldHeader(cnTrn, bill.head);
    if (held) {
        sp = *held;
    } else {
        sp.SPId = NewKey<rows::SP>(cnTrn);
        sp.DocPref = bill.head.docPref;
        sp.DocNo = bill.head.docNo;
    }
    sp.NewID = scope.newId;
    sp.OldId = scope.oldId;
    sp.LocId = scope.locId;
    sp.SManId = 0;
    sp.GdnId = 0;
    sp.IdMark1 = bill.jobName;
    sp.IdMark2 = bill.colour;
    sp.DocId = bill.head.docId;
    sp.DocDate = bill.head.docDate;
    sp.Grp1Id = bill.partyGroupId;
    sp.Act1Id = bill.head.partyId;
    sp.Grp2Id = 6;
    sp.Act2Id = 2;
    sp.CNTId = bill.consigneeId;
    sp.CustId = bill.customerId;
    sp.NatRmvId = bill.exGoodId;
    sp.CatId = 0;
    sp.DueDays = bill.dueDays;
    sp.DCNo = bill.dcNo;
    sp.DCDate = bill.dcDate;
    sp.PONo = bill.poNo;
    sp.PODate = bill.poDate;
    sp.DispThrough = bill.booking;
    sp.DispDocNo = bill.newDocNo;
    sp.DispDocDate = scope.today;
    sp.Destination = bill.destination;
    sp.TermsDelevary = bill.chapterHead;
    sp.BillNo = bill.hundi;
    sp.BillDate = scope.today;
    sp.STaxType = bill.sTaxType;
    sp.DiscRate = bill.discRate;
    sp.DiscVal = bill.discVal;
    sp.STaxRate = bill.sTaxRate;
    sp.STaxVal = bill.sTaxVal;
    sp.SurRate = bill.surRate;
    sp.SurVal = bill.surVal;
    sp.TOTRate = bill.totRate;
    sp.TOTVal = bill.totVal;
    sp.AddOthRate = bill.aoRate;
    sp.AddOthVal = bill.aoVal;
    sp.LessOthRate = bill.lessOthRate;
    sp.LessOthVal = bill.lessOthVal;
    sp.PackChrgRate = bill.packRate;
    sp.PackChrgVal = bill.packVal;
    sp.ExcRate = bill.dutyRate;
    sp.ExcVal = bill.exciseVal;
    sp.ETRate = bill.etRate;
    sp.ETVal = bill.etVal;
    sp.TransIns = bill.insurance;
    sp.RoundUp = bill.roundOff;
    sp.AmtRct = bill.taxOn;
    sp.TaxOption = bill.cst ? rows::kTaxOptionCst : rows::kTaxOptionVat;
    sp.IssDate = bill.issDate;
    sp.IssTime = bill.issTime;
    sp.RemvDate = bill.remvDate;
    sp.RemvTime = bill.remvTime;
    sp.DocRmk = bill.remark;
    sp.File1Id = 0;
    sp.VehNo = bill.vehNo;
    sp.LRNo = bill.lrNo;
    sp.LRDate = bill.lrDate;
    sp.FreightType.clear();
    sp.FreightVal = 0;
    sp.TPTName = bill.transport;
    sp.UpStk = bill.dontUpdateStock ? "2" : "1";
    sp.SttsId = bill.head.status == "2" ? "2" : "1";
    sp.DCGRN = bill.dcKey;
    sp.LinkId = 0;
    sp.UserId = scope.userId;
    sp.CostId = 0;
    sp.Ext1 = kv::NumberToText(bill.balQty);
    sp.Ext2 = bill.tradingBill ? 1 : 0;
    sp.Ext3 = bill.addRemark;
    document::WriteDocHeader(cnTrn, sp, held.has_value());
    bill.head.key = sp.SPId;
}

std::vector<long> WriteBillLines(db::Connection& cnTrn, const SalesBill& bill) {
    std::vector<rows::SPDet> details;
    for (const SalesLine& l : bill.lines) {
        rows::SPDet d;
        d.SrNo = l.srNo;
        d.PrdId = l.prdId;
        d.Qty = l.qty;
        d.UnitId = l.unitId;
        d.Rate = l.UnitRate();
        d.MRPRate = l.mrp;
        d.Disc1Rate = l.discRate;
        d.Disc1Val = l.discVal;
        d.ExRate = l.exRate;
        d.ExPUnit = l.exPerUnit;
        d.RgEntNo = std::to_string(bill.purBillId);
        d.RgPgNo = std::to_string(bill.purPrdId);
        d.PrdExt3 = l.remark;
        d.PrdExt4 = l.prdExt4;
        d.PrdExt5 = kv::Trim(l.taxCode);
        d.PackId = l.packId;
        d.ArtNo = static_cast<long>(l.nos);
        d.Add1Rate = l.addRate;
        d.Add1Val = l.addVal;
        d.ECessRate = l.eCessRate;
        d.ECessVal = l.eCessVal;
        d.HECessRate = l.heCessRate;
        d.HECessVal = l.heCessVal;
        d.STax1Rate = l.taxRate;
        d.STax1Val = l.taxVal;
        d.EDRate = l.exRate;
        d.EDVal = l.exVal;
        d.PackChrgVal = l.packFwd;
        details.push_back(std::move(d));
    }
    return document::WriteDocLines(cnTrn, bill.head.key, std::move(details));
}

void SaveLineDetail(db::Connection& cnTrn, const db::Connection& cnWork, long winKey, long workSpId,
                    const SalesBill& bill, std::size_t line, long spDetId) {
    const SalesLine& l = bill.lines.at(line);
    const long prdId = l.prdId;
    const int srNo = l.srNo;
    for (const rows::SPPrdDet& held : rows::LoadOf<rows::SPPrdDet>(cnTrn, bill.head.key))
        if (held.PrdId == prdId && held.SrNo == srNo) rows::Delete<rows::SPPrdDet>(cnTrn, held.SPPrdDetId);
    db::Recordset rs;
    for (rs.Open(cnWork,
                 "SELECT PrdDet FROM SPPrdDet WHERE WinKey = ? AND SPId = ? AND PrdId = ? AND SrNo = ? "
                 "ORDER BY SPPrdDetId",
                 {winKey, workSpId, prdId, srNo});
         !rs.Eof(); rs.MoveNext())
        rows::Insert(cnTrn, rows::SPPrdDet{.SPPrdDetId = NewKey<rows::SPPrdDet>(cnTrn),
                                           .SPId = bill.head.key,
                                           .SPDetId = spDetId,
                                           .PrdId = prdId,
                                           .PrdDet = rs[0].ToString(),
                                           .SrNo = srNo});
}

void WriteBillStock(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill) {
    document::WriteStockHead(
        cnTrn, scope,
        {bill.head.docPref, bill.head.docNo, bill.head.docId, bill.head.docDate, bill.head.partyId},
        bill.MovesStock(), bill.keys.sf1Id);
    if (bill.keys.sf1Id == 0) return;
    const long sf1Id = bill.keys.sf1Id;
    rows::DeleteOf<rows::SF2>(cnTrn, sf1Id);
    long key = rows::NewKeys<rows::SF2>(cnTrn, static_cast<long>(bill.lines.size()));
    for (const SalesLine& l : bill.lines)
        rows::Insert(cnTrn, rows::SF2{.SF2Id = key++,
                                      .SF1Id = sf1Id,
                                      .SrNo = l.srNo,
                                      .PrdId = l.prdId,
                                      .Qty = l.qty,
                                      .UnitId = l.unitId,
                                      .Rate = l.rate});
}

void WriteBillExcise(db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill) {
    if (bill.IsProforma()) return;
    for (const rows::Ex1& old : rows::LoadOf<rows::Ex1>(cnTrn, bill.head.key)) {
        bool kept = false;
        for (const SalesLine& l : bill.lines)
            kept = kept || (l.prdId == old.ExPrdId && l.srNo == old.ExSrNo && l.ex1Id == old.Ex1Id);
        if (!kept) rows::Delete<rows::Ex1>(cnTrn, old.Ex1Id);
    }
    const std::string docType = GetDocType(static_cast<std::int16_t>(bill.head.docId)).code();
    for (const SalesLine& l : bill.lines) {
        rows::Ex1 e;
        e.Ex1Id =
            db::QueryKey(cnTrn, "SELECT Ex1Id FROM Ex1 WHERE ExTrnId = ? AND ExPrdId = ? AND ExSrNo = ?",
                         {bill.head.key, l.prdId, l.srNo});
        const bool existing = e.Ex1Id > 0;
        if (existing) {
            e = *rows::Load<rows::Ex1>(cnTrn, e.Ex1Id);
        } else {
            e.Ex1Id = NewKey<rows::Ex1>(cnTrn);
            e.NewId = scope.newId;
            e.OldId = scope.oldId;
            e.LocId = scope.locId;
            e.CostId = 0;
            e.DocType = docType;
            e.ExSrNo = l.srNo;
            e.ExDocId = bill.head.docId;
            e.ExTrnId = bill.head.key;
            e.ExDocPref = bill.head.docPref;
            e.ExDocNo = bill.head.docNo;
            e.ExPrdId = l.prdId;
            e.IsPay = "2";
        }
        e.ExDocDate = bill.head.docDate;
        e.ExActId = bill.head.partyId;
        e.ExQty = l.qty;
        e.ExUnitId = l.unitId;
        e.Rate = l.rate;
        e.AssVal = l.assVal;
        e.ExRate = l.exRate;
        e.ExAmt = l.exVal;
        e.ETRate = l.eCessRate;
        e.ETAmt = l.eCessVal;
        e.HERate = l.heCessRate;
        e.HEAmt = l.heCessVal;
        e.ExExt.clear();
        Put(cnTrn, e, existing);
    }
}

void WriteBillLinks(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                    const SalesBill& bill) {
    if (bill.IsProforma()) return;
    links::LinkDoc doc;
    doc.docType = "1";
    doc.trnId = bill.head.key;
    doc.sf1Id = bill.MovesStock() ? bill.keys.sf1Id : 0;
    doc.docId = bill.head.docId;
    doc.docPref = bill.head.docPref;
    doc.docNo = bill.head.docNo;
    doc.docDate = bill.head.docDate;
    doc.grpId = bill.partyGroupId;
    doc.actId = bill.head.partyId;
    doc.docAmt = bill.net;
    doc.userId = scope.userId;
    int position = 0;
    for (const SalesLine& l : bill.lines)
        doc.lines.push_back({.srNo = ++position,
                             .prdId = l.prdId,
                             .qty = l.qty,
                             .rate = l.rate,
                             .ext = l.remark,
                             .lnkNew1Id = l.lnkNew1Id});
    links::WriteOffer(cnTrn, cnMst, scope.newId, scope.oldId, doc, scope.today);
    if (bill.head.status == "2") links::WriteDrawing(cnTrn, scope.newId, scope.oldId, bill.agQDefId, doc);
}

void WriteBillCrossRefs(db::Connection& cnTrn, SalesBill& bill) {
    if (bill.IsProforma()) return;
    const auto write = [&](int engine, long engineKey) {
        const long found =
            db::QueryKey(cnTrn,
                         "SELECT MdlDefMId FROM MdlsDefM WHERE MdlId = ? AND EngnId = ? AND MdlFrTrnId = ? "
                         "ORDER BY MdlDefMId",
                         {document::kInvoiceModule, engine, bill.head.key});
        return document::WriteCrossRef(cnTrn, found, bill.head.key, bill.head.docDate, engine, engineKey);
    };
    bill.keys.mdlVoucherId = write(1, bill.keys.file1Id);
    bill.keys.mdlStockId = write(2, bill.MovesStock() ? bill.keys.sf1Id : 0);
}

void WriteBillFields(db::Connection& cnTrn, const db::Connection& cnWork, long winKey, long workSpId,
                     const SalesBill& bill) {
    if (bill.IsProforma()) return;
    db::Recordset rs;
    for (rs.Open(cnWork,
                 "SELECT SPFldDocType, SPFldId, SpFldVal FROM SPFldDet WHERE WinKey = ? AND SPId = ? "
                 "ORDER BY SPFldId",
                 {winKey, workSpId});
         !rs.Eof(); rs.MoveNext()) {
        rows::SpFldDet f;
        const long fieldId = static_cast<long>(rs[1].ToLong());
        // Not an order's value under the same key (class "2").
        f.SpFldDetId = db::QueryKey(cnTrn,
                                    "SELECT SpFldDetId FROM SpFldDet WHERE SPId = ? AND SPFldId = ? AND "
                                    "coalesce(SPFldDocType, '') <> '2'",
                                    {bill.head.key, fieldId});
        const bool existing = f.SpFldDetId > 0;
        if (existing)
            f = *rows::Load<rows::SpFldDet>(cnTrn, f.SpFldDetId);
        else
            f.SpFldDetId = NewKey<rows::SpFldDet>(cnTrn);
        f.SPId = bill.head.key;
        f.SPFldDocType = rs[0].ToString();
        f.SPFldId = fieldId;
        f.SpFldVal = rs[2].ToString();
        Put(cnTrn, f, existing);
    }
}

void WriteBillBankInfo(db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill) {
    if (bill.IsProforma()) return;
    if (bill.bociId <= 0) {
        rows::DeleteOf<rows::SPBOCI>(cnTrn, bill.head.key);
        return;
    }
    rows::SPBOCI b;
    b.SPBOCIId =
        db::QueryKey(cnTrn, "SELECT SPBOCIId FROM SPBOCI WHERE SPid = ? ORDER BY SPBOCIId", {bill.head.key});
    const bool existing = b.SPBOCIId > 0;
    if (existing) {
        b = *rows::Load<rows::SPBOCI>(cnTrn, b.SPBOCIId);
    } else {
        b.SPBOCIId = NewKey<rows::SPBOCI>(cnTrn);
        b.ActId = bill.bankActId;
    }
    b.SPid = bill.head.key;
    b.NewId = scope.newId;
    b.OldId = scope.oldId;
    b.LocId = scope.locId;
    b.DocId = bill.head.docId;
    b.DocPref = kv::Trim(bill.head.docPref);
    b.DocNo = bill.head.docNo;
    b.BOCIId = bill.bociId;
    Put(cnTrn, b, existing);
}

}  // namespace sales
