/*
 * Rebuilds a saved purchase, or an order to be copied, from the database into the structures a
 * window works with. LoadTrdPurchase reads the header, the keys of its postings, the footer and
 * then the lines; gross and duty are added up again from the lines, while discounts and taxes come
 * from the stored footer. LoadTrdOrder reads header and lines in one join and then looks up names
 * in the master database. Records that are not there give an empty result, zero or false rather
 * than an exception.
 */
#include <tuple>

#include "document/core/PostedRows.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/TaxType.h"
#include "rules/rows/DocumentRows.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"
#include "trading/PurVoucher.h"
#include "trading/TrdPurSave.h"

namespace trading {

using namespace pcol;

namespace {

// The voucher's cross-reference into an engine, of this module only: the
// invoices' rows of the same document key are not ours.
std::pair<long, long> TradingCrossRef(const db::Connection& cnTrn, long spId, int engine) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT MdlDefMId, EngnFrTrnId FROM MdlsDefM WHERE EngnId = ? AND MdlFrTrnId = ? AND MdlId = ? "
            "ORDER BY MdlDefMId LIMIT 1",
            {engine, spId, kTradingModule});
    // A pair of zeros means that this engine holds no posting for the document.
    if (rs.Eof()) return {0, 0};
    return {static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong())};
}

std::string TwoPlaces(double v) { return FormatDec(v, 2); }

}  // namespace

std::optional<TrdPurDoc> LoadTrdPurchase(const db::Connection& cnTrn, const db::Connection& cnMst, long spId,
                                         int rateDec) {
    const auto sp = rows::Load<rows::SP>(cnTrn, spId);
    // A key belonging to another kind of document is treated as not found.
    if (!sp || sp->DocId != kTrdPurchase) return std::nullopt;
    TrdPurDoc d;
    d.head = {.docId = kTrdPurchase,
              .key = spId,
              .isNew = false,
              .docPref = sp->DocPref,
              .docNo = sp->DocNo,
              .docDate = sp->DocDate.value_or(kv::Date{}),
              .partyId = sp->Act2Id};
    std::tie(d.keys.mdlVoucherId, d.keys.file1Id) = TradingCrossRef(cnTrn, spId, document::kVoucherEngine);
    std::tie(d.keys.mdlStockId, d.keys.sf1Id) = TradingCrossRef(cnTrn, spId, document::kStockEngine);
    d.manufacturerId = sp->CNTId;
    d.dueDays = sp->DueDays;
    // The due date is worked out from the stored days, so blank days make it the document date.
    d.dueDate = d.head.docDate.AddDays(static_cast<int>(kv::Val(sp->DueDays)));
    d.orderId = sp->LinkId;
    d.orderNo = sp->PONo;
    d.orderDate = sp->PODate;
    d.billNo = sp->BillNo;
    d.billDate = sp->BillDate;
    d.sTaxType = sp->STaxType;
    d.remark = sp->DocRmk;

    TrdPurFooter& f = d.footer;
    // The footer keeps its figures as text with two places, so 12.5 becomes "12.50".
    for (const auto& [code, v] : {std::pair{pbox::kDiscRate, sp->DiscRate},
                                  {pbox::kDiscVal, sp->DiscVal},
                                  {pbox::kLORate, sp->LessOthRate},
                                  {pbox::kLOVal, sp->LessOthVal},
                                  {pbox::kSTaxRate, sp->STaxRate},
                                  {pbox::kSTaxVal, sp->STaxVal},
                                  {pbox::kSurRate, sp->SurRate},
                                  {pbox::kSurVal, sp->SurVal},
                                  {pbox::kTOTRate, sp->TOTRate},
                                  {pbox::kTOTVal, sp->TOTVal}})
        f.box[code] = TwoPlaces(v);

    double gross = 0, duty = 0;
    for (const rows::SPDet& s : rows::LoadOf<rows::SPDet>(cnTrn, spId)) {
        TrdPurLine l;
        l.srNo = s.SrNo;
        db::Recordset p;
        p.Open(cnMst, "SELECT PrdCode, PrdName FROM PrdMst WHERE PrdId = ?", {s.PrdId});
        // A product no longer in the master leaves code and name blank, but the line is kept with
        // its keys and figures.
        if (!p.Eof()) {
            l.prdCode = p[0].ToString();
            l.prdName = p[1].ToString();
        }
        p.Close();
        p.Open(cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {s.UnitId});
        if (!p.Eof()) l.unit = p[0].ToString();
        p.Close();
        l.qty = Round2(s.Qty);
        l.rate = kv::Val(FormatDec(s.Rate, rateDec));
        // Uses the stored rate, not the rounded one shown. With two rate decimals, 100 pieces at
        // 10.126 show a rate of 10.13 and an amount of 1012.60, not 1013.
        l.amount = Round2(s.Qty * s.Rate);
        l.disc1Rate = Round2(s.Disc1Rate);
        l.disc1Val = Round2(s.Disc1Val);
        l.disc2Rate = Round2(s.Disc2Rate);
        l.disc2Val = Round2(s.Disc2Val);
        // A type below 1 means no line tax, so its name stays blank and its rate and value show as
        // 0.
        const int type = LineTaxType(s.PrdExt5, TaxCodeKindOf(kTrdPurchase));
        if (type >= 1) l.taxType = LineTaxKindName(type);
        l.taxRate = type >= 1 ? s.STax1Rate : 0;
        l.taxVal = type >= 1 ? s.STax1Val : 0;
        // Rounded once, from the stored parts: 200 less discounts of 10 and 5, plus tax 18.50,
        // duty 20 and cesses 0.40 and 0.20, gives 224.10.
        l.total = Round2(s.Qty * s.Rate - s.Disc1Val - s.Disc2Val + s.STax1Val + s.EDVal + s.ECessVal +
                         s.HECessVal);
        l.exRate = Round2(s.ExRate);
        l.exPerUnit = Round2(s.ExPUnit);
        l.exDuty = Round2(s.EDVal);
        l.eCessRate = Round2(s.ECessRate);
        l.eCessVal = Round2(s.ECessVal);
        l.heCessRate = Round2(s.HECessRate);
        l.heCessVal = Round2(s.HECessVal);
        l.entryNo = s.RgEntNo;
        l.pageNo = s.RgPgNo;
        l.prdId = s.PrdId;
        l.unitId = s.UnitId;
        l.taxTypeId = type >= 1 ? type : 0;
        // Rounding after each line keeps binary remainders from building up, so the sum agrees
        // with the totals shown.
        gross = kv::Val(TwoPlaces(gross + l.total));
        duty = kv::Val(TwoPlaces(duty + l.exDuty));
        d.lines.push_back(std::move(l));
    }
    f.gross = TwoPlaces(gross);
    f.exAmt = TwoPlaces(duty);
    f.dblGross = gross;
    f.dblExTotal = duty;
    // The net as saved, from the stored footer, so an unchanged edit saves it again.
    f.subTot = TwoPlaces(gross - f.Num(pbox::kDiscVal) - f.Num(pbox::kLOVal));
    // The duty is not added here because the line totals, and so the gross, already contain it.
    // Gross 1000, discount 50, tax 95, other deduction 10, surcharge 5 and turnover tax 2 give
    // 1042, while subTot, which leaves the taxes out, is 940.
    f.net = TwoPlaces(gross - f.Num(pbox::kDiscVal) + f.Num(pbox::kSTaxVal) - f.Num(pbox::kLOVal) +
                      f.Num(pbox::kSurVal) + f.Num(pbox::kTOTVal));
    f.dblNet = kv::Val(f.net);
    return d;
}

}  // namespace trading

namespace trading {

// The setting is the 17th character of Ext1 in the frmPurNew row. A '3' there gives three
// decimals; a missing row, a shorter text or anything but a digit gives 0.
int TrdRateDecimals(const db::Connection& cnSet, int newId, int oldId) {
    db::Recordset rs;
    rs.Open(cnSet, "SELECT Ext1 FROM FormDef WHERE FormName = 'frmPurNew' AND NewId = ? AND OldId = ?",
            {newId, oldId});
    const std::string ext = rs.Eof() ? "" : rs[0].ToString();
    if (ext.size() < 17) return 0;
    const char c = ext[16];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// No order linked passes. A linked order that no longer exists fails, just as one of another party
// does.
bool OrderOfParty(const db::Connection& cnTrn, long orderId, long partyId) {
    if (orderId <= 0) return true;
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT ActId FROM SPOrd WHERE SPOrdId = ?", {orderId});
    return !rs.Eof() && rs[0].ToLong() == partyId;
}

std::optional<TrdOrder> LoadTrdOrder(const db::Connection& cnTrn, const db::Connection& cnMst, long orderId) {
    db::Recordset rs;
    rs.Open(
        cnTrn,
        "SELECT o.ActId, o.DocDate, o.DiscRate, o.DiscVal, o.STaxRate, o.STaxVal, o.LessOthRate, "
        "o.LessOthVal, d.SrNo, d.PrdId, d.UnitId, d.Qty, d.Rate, d.Disc1Rate, d.Disc1Val, o.PONo, o.PODate "
        "FROM SPOrd o JOIN SPOrdDet d ON d.SPOrdId = o.SPOrdId WHERE o.SPOrdId = ? ORDER BY d.SrNo",
        {orderId});
    // The inner join gives no rows for an order without lines, so such an order is not found
    // either.
    if (rs.Eof()) return std::nullopt;
    TrdOrder o;
    o.partyId = rs[0].ToLong();
    o.date = rs[1].ToDate();
    o.discRate = rs[2].ToDouble();
    o.discVal = rs[3].ToDouble();
    o.sTaxRate = rs[4].ToDouble();
    o.sTaxVal = rs[5].ToDouble();
    o.loRate = rs[6].ToDouble();
    o.loVal = rs[7].ToDouble();
    o.customerNo = rs[15].ToString();
    // A missing date leaves customerDate as it was initialised.
    if (!rs[16].value().IsMissing()) o.customerDate = rs[16].ToDate();
    // The header was read from the first row without moving on, so the loop still starts with the
    // first line.
    for (; !rs.Eof(); rs.MoveNext())
        o.lines.push_back({.srNo = rs[8].ToLong(),
                           .prdId = rs[9].ToLong(),
                           .unitId = rs[10].ToLong(),
                           .qty = rs[11].ToDouble(),
                           .rate = rs[12].ToDouble(),
                           .disc1Rate = rs[13].ToDouble(),
                           .disc1Val = rs[14].ToDouble()});
    // Products and units live in the master database, which the join above cannot reach through
    // its connection.
    for (TrdOrderLine& l : o.lines) {
        db::Recordset p;
        p.Open(cnMst, "SELECT PrdCode, PrdName, PrdUnit1Id FROM PrdMst WHERE PrdId = ?", {l.prdId});
        if (!p.Eof()) {
            l.prdCode = p[0].ToString();
            l.prdName = p[1].ToString();
            // A line without a unit takes the product's first unit. This must come before the unit
            // query, which looks up the name by this key.
            if (l.unitId == 0) l.unitId = p[2].ToLong();
        }
        p.Close();
        p.Open(cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {l.unitId});
        if (!p.Eof()) l.unitName = p[0].ToString();
    }
    return o;
}

}  // namespace trading
