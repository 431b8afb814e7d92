#include "sales/SalesBillRows.h"

#include <string>

#include "docs/PostedRows.h"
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

int SrNo(const SalesLine& l) { return static_cast<int>(l.Num(col::kSrNo)); }

std::string Trimmed(const SalesLine& l, int c) { return kv::Trim(l.Text(c)); }

}  // namespace

void WriteBillHeader(db::Connection& cnTrn, const docs::DocScope& scope, SalesBill& bill) {
    rows::SP sp;
    std::optional<rows::SP> held;
    if (!bill.head.isNew && bill.head.key > 0) held = rows::Load<rows::SP>(cnTrn, bill.head.key);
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
    Put(cnTrn, sp, held.has_value());
    bill.head.key = sp.SPId;
}

std::vector<long> WriteBillLines(db::Connection& cnTrn, const SalesBill& bill) {
    rows::DeleteOf<rows::SPDet>(cnTrn, bill.head.key);
    std::vector<long> keys;
    long key = rows::NewKeys<rows::SPDet>(cnTrn, static_cast<long>(bill.lines.size()));
    for (const SalesLine& l : bill.lines) {
        rows::SPDet d;
        d.SPDetId = key++;
        d.SPId = bill.head.key;
        d.SrNo = SrNo(l);
        d.PrdId = l.Key(col::kPrdId);
        d.Qty = l.Num(col::kQty);
        d.UnitId = l.Key(col::kUnitId);
        d.Rate = l.UnitRate();
        d.MRPRate = l.Num(col::kMrp);
        d.Disc1Rate = l.Num(col::kDiscRate);
        d.Disc1Val = l.Num(col::kDiscVal);
        d.ExRate = l.Num(col::kExRate);
        d.ExPUnit = l.Num(col::kExPerUnit);
        d.RgEntNo = std::to_string(bill.purBillId);
        d.RgPgNo = std::to_string(bill.purPrdId);
        d.PrdExt3 = l.Text(col::kRemark);
        d.PrdExt4 = l.Text(col::kPrdExt4);
        d.PrdExt5 = Trimmed(l, col::kTaxCode);
        d.PackId = l.Key(col::kPackId);
        d.ArtNo = l.Key(col::kNos);
        d.Add1Rate = l.Num(col::kAddRate);
        d.Add1Val = l.Num(col::kAddVal);
        d.ECessRate = l.Num(col::kECessRate);
        d.ECessVal = l.Num(col::kECessVal);
        d.HECessRate = l.Num(col::kHECessRate);
        d.HECessVal = l.Num(col::kHECessVal);
        d.STax1Rate = l.Num(col::kTaxRate);
        d.STax1Val = l.Num(col::kTaxVal);
        d.EDRate = l.Num(col::kExRate);
        d.EDVal = l.Num(col::kExVal);
        d.PackChrgVal = l.Num(col::kPackFwd);
        rows::Insert(cnTrn, d);
        keys.push_back(d.SPDetId);
    }
    return keys;
}

void SaveLineDetail(db::Connection& cnTrn, const db::Connection& cnWork, long winKey, long workSpId,
                    const SalesBill& bill, std::size_t line, long spDetId) {
    const SalesLine& l = bill.lines.at(line);
    const long prdId = l.Key(col::kPrdId);
    const int srNo = SrNo(l);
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

void WriteBillStock(db::Connection& cnTrn, const docs::DocScope& scope, SalesBill& bill) {
    docs::WriteStockHead(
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
                                      .SrNo = SrNo(l),
                                      .PrdId = l.Key(col::kPrdId),
                                      .Qty = l.Num(col::kQty),
                                      .UnitId = l.Key(col::kUnitId),
                                      .Rate = l.Num(col::kRate)});
}

void WriteBillExcise(db::Connection& cnTrn, const docs::DocScope& scope, const SalesBill& bill) {
    if (bill.IsProforma()) return;
    for (const rows::Ex1& old : rows::LoadOf<rows::Ex1>(cnTrn, bill.head.key)) {
        bool kept = false;
        for (const SalesLine& l : bill.lines)
            kept = kept || (l.Key(col::kPrdId) == old.ExPrdId && SrNo(l) == old.ExSrNo &&
                            l.Key(col::kEx1Id) == old.Ex1Id);
        if (!kept) rows::Delete<rows::Ex1>(cnTrn, old.Ex1Id);
    }
    const std::string docType = GetDocType(static_cast<std::int16_t>(bill.head.docId)).code();
    for (const SalesLine& l : bill.lines) {
        rows::Ex1 e;
        e.Ex1Id =
            db::QueryKey(cnTrn, "SELECT Ex1Id FROM Ex1 WHERE ExTrnId = ? AND ExPrdId = ? AND ExSrNo = ?",
                         {bill.head.key, l.Key(col::kPrdId), SrNo(l)});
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
            e.ExSrNo = SrNo(l);
            e.ExDocId = bill.head.docId;
            e.ExTrnId = bill.head.key;
            e.ExDocPref = bill.head.docPref;
            e.ExDocNo = bill.head.docNo;
            e.ExPrdId = l.Key(col::kPrdId);
            e.IsPay = "2";
        }
        e.ExDocDate = bill.head.docDate;
        e.ExActId = bill.head.partyId;
        e.ExQty = l.Num(col::kQty);
        e.ExUnitId = l.Key(col::kUnitId);
        e.Rate = l.Num(col::kRate);
        e.AssVal = l.Num(col::kAssVal);
        e.ExRate = l.Num(col::kExRate);
        e.ExAmt = l.Num(col::kExVal);
        e.ETRate = l.Num(col::kECessRate);
        e.ETAmt = l.Num(col::kECessVal);
        e.HERate = l.Num(col::kHECessRate);
        e.HEAmt = l.Num(col::kHECessVal);
        e.ExExt.clear();
        Put(cnTrn, e, existing);
    }
}

void WriteBillLinks(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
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
                             .prdId = l.Key(col::kPrdId),
                             .qty = l.Num(col::kQty),
                             .rate = l.Num(col::kRate),
                             .ext = l.Text(col::kRemark),
                             .lnkNew1Id = l.Key(col::kLnkNew1Id)});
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
                         {docs::kInvoiceModule, engine, bill.head.key});
        return docs::WriteCrossRef(cnTrn, found, bill.head.key, bill.head.docDate, engine, engineKey);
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

void WriteBillBankInfo(db::Connection& cnTrn, const docs::DocScope& scope, const SalesBill& bill) {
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
