/*
 * Reads a saved purchase invoice back into a PurDoc, with its footer boxes also given as text.
 * LoadPurInv drives the work: it takes the stamp, then the header, the lines, the keys of the
 * dependent rows and the TDS charges, and derives what is not stored, such as the due date. The
 * voucher key found by LoadPurKeys decides whether the net value, and for some invoices the footer
 * discount, can be fetched from the voucher. The column mapping mirrors the one in PurSave.cpp, so
 * the two must change together. The database is only read.
 */
#include "purchase/PurLoad.h"

#include "billwise/BillWise.h"
#include "document/core/PostedRows.h"
#include "document/core/VoucherPosting.h"
#include "links/LinkRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "purchase/PurHeader.h"
#include "rules/TaxType.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"
#include "shell/LibFun01.h"

namespace purchase {

namespace {

using namespace col;

std::string Fmt(double v) { return FormatDec(v, 0); }

constexpr const char* kAsPerDc = "As per DC detail";

}  // namespace

std::vector<series::SeriesRow> PurSeries(const db::Connection& cnTrn, int newId, int oldId,
                                         const std::string& prefix) {
    // A blank prefix drops the prefix condition altogether; otherwise prefixes match without
    // regard to case or surrounding spaces, so " ab" finds "AB".
    if (kv::Trim(prefix).empty())
        return series::ReadSeriesRows(
            cnTrn, "SELECT SPId, DocNo FROM SP WHERE DocId = ? AND NewID = ? AND OldId = ? ORDER BY SPId",
            {kPurInvoice, newId, oldId});
    return series::ReadSeriesRows(cnTrn,
                                  "SELECT SPId, DocNo FROM SP WHERE DocId = ? AND upper(trim(DocPref)) = "
                                  "upper(trim(?)) AND NewID = ? AND OldId = ? ORDER BY SPId",
                                  {kPurInvoice, prefix, newId, oldId});
}

PurKeys LoadPurKeys(const db::Connection& cnTrn, long spId) {
    PurKeys k;
    // Takes the lowest cross-reference row of the given engine and leaves both targets untouched
    // when there is none, so they keep the value PurKeys starts with.
    const auto engine = [&](int engn, long& crossRef, long& engineKey) {
        db::Recordset rs;
        rs.Open(
            cnTrn,
            "SELECT MdlDefMId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId = ? AND MdlFrTrnId = ? "
            "ORDER BY MdlDefMId",
            {document::kInvoiceModule, engn, spId});
        if (rs.Eof()) return;
        crossRef = static_cast<long>(rs[0].ToLong());
        engineKey = static_cast<long>(rs[1].ToLong());
    };
    engine(1, k.mdlVoucherId, k.file1Id);
    engine(2, k.mdlStockId, k.sf1Id);
    // The TDS journal hangs on the invoice through a System row. The type codes and document ids
    // here are the ones SaveTDSJV writes; if either side changed alone, a second journal would be
    // made at the next save.
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT SystemId, DstId FROM System WHERE ScrType = '1' AND ScrId = ? AND ScrDocId = ? AND "
            "DstType = '3' AND DstDocId = ? ORDER BY SystemId",
            {spId, kPurInvoice, kJournalDoc});
    if (!rs.Eof()) {
        k.tdsSystemId = static_cast<long>(rs[0].ToLong());
        k.tdsFile1Id = static_cast<long>(rs[1].ToLong());
    }
    return k;
}

std::vector<PurLine> LoadPurLines(const db::Connection& cnTrn, const db::Connection& cnMst, long spId) {
    std::vector<PurLine> lines;
    for (const rows::SPDet& d : rows::LoadOf<rows::SPDet>(cnTrn, spId)) {
        PurLine l;
        l.srNo = d.SrNo;
        std::string ext1;
        // Product key -1 has no master to look up and gets a fixed name; its code stays empty and
        // its decimals 0.
        if (d.PrdId == -1) {
            l.prdName = kAsPerDc;
        } else if (const auto p = masters::ProductById(cnMst, d.PrdId)) {
            l.prdCode = p->code;
            l.prdName = p->name;
            ext1 = p->ext1;
        }
        // The third and fourth characters of the product's ext1 are digits giving the decimals of
        // quantity and rate. With "0032" the quantity takes 3 and the rate 2; a text too short for
        // the position gives 0.
        const auto at = [&](std::size_t i) {
            return ext1.size() > i ? static_cast<int>(kv::Val(std::string(1, ext1[i]))) : 0;
        };
        l.qtyDec = at(2);
        l.rateDec = at(3);
        l.nos = std::to_string(d.ArtNo);
        if (d.PackId > 0)
            l.pack = db::QueryText(cnMst, "SELECT PackType FROM PackMst WHERE TypeId = ?", {d.PackId});
        l.qty = RoundDec(d.Qty, l.qtyDec);
        if (d.UnitId > 0)
            l.unit = db::QueryText(cnMst, "SELECT UnitSName FROM UnitMst WHERE UnitId = ?", {d.UnitId});
        l.rate = RoundDec(d.Rate, l.rateDec);
        l.discRate = Round2(d.Disc1Rate);
        l.discVal = Round2(d.Disc1Val);
        l.packRate = Round2(d.PackChrgRate);
        l.packVal = Round2(d.PackChrgVal);
        // Worked from the stored quantity and rate, not from the rounded ones shown, so that
        // rounding for display does not shift the value. Quantity 10 at 20, less discount 15, plus
        // packing 5, gives 190.
        l.assVal = Round2(d.Qty * d.Rate - d.Disc1Val + d.PackChrgVal);
        // PurTaxCode recognises the text "Excise" when the line is saved again, so these labels
        // are data and not just display.
        l.stExc = LineExciseMark(d.PrdExt5) == 1 ? "ST" : "Excise";
        l.exRate = Round2(d.ExRate);
        // A line without quantity keeps the default duty per unit, as the division has no meaning
        // for it.
        if (d.Qty != 0) l.exPerUnit = Round2(d.EDVal / d.Qty);
        l.duty = Round2(d.EDVal);
        l.eCessRate = Round2(d.ECessRate);
        l.eCessVal = Round2(d.ECessVal);
        l.heCessRate = Round2(d.HECessRate);
        l.heCessVal = Round2(d.HECessVal);
        l.add = Round2(d.Add1Val);
        const int type = LineTaxType(d.PrdExt5, TaxCodeKind::TypeAndMark);
        l.taxType = type >= 1 ? LineTaxKindName(type) : "";
        l.taxTypeId = type >= 1 ? type : 0;
        // A tax typed without a tax type is in the line's amount and stays
        // in its cells, so that saving the line again keeps it.
        l.taxRate = d.STax1Rate;
        l.taxVal = d.STax1Val;
        // An assessable value of 190 with duty 19, cess 0.38 and higher cess 0.19, and nothing
        // else added, gives 209.57.
        l.amount = Round2(l.assVal + d.EDVal + d.ECessVal + d.HECessVal + d.Add1Val + d.STax1Val);
        l.remark = d.PrdExt3;
        l.prdId = d.PrdId;
        l.packId = d.PackId;
        // A loaded line is no longer tied to the offer it was drawn from.
        l.lnkNew2Id = 0;
        l.lnkNew1Id = 0;
        // The rate as loaded, at two decimals whatever rateDec says, so it can differ from the
        // rate cell.
        l.loadRate = Round2(d.Rate);
        l.unitId = d.UnitId;
        l.srcSrNo = d.PrdExt4;
        lines.push_back(std::move(l));
    }
    return lines;
}

std::optional<Tds> LoadPurTDS(const db::Connection& cnTrn, long spId) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT F1Rate, F1Val, F2Rate, F2Val, F3Rate, F3Val, F4Rate, F4Val FROM SP1 WHERE SPId = ? "
            "ORDER BY SP1Id",
            {spId});
    // No row is told apart from a row of zeros: LoadPurInv sets tdsStored only when a row exists.
    if (rs.Eof()) return std::nullopt;
    // Columns come as rate and value pairs in the order tax, cess, higher cess, surcharge,
    // matching F1 to F4 in WriteTdsCharges.
    const auto t = [&](int i) { return kv::NumberToText(rs[i].ToDouble()); };
    Tds tds;
    tds.rate = t(0);
    tds.val = t(1);
    tds.eCessRate = t(2);
    tds.eCessVal = t(3);
    tds.heCessRate = t(4);
    tds.heCessVal = t(5);
    tds.surRate = t(6);
    tds.surVal = t(7);
    return tds;
}

std::optional<LoadedPurInv> LoadPurInv(const db::Connection& cnTrn, const db::Connection& cnMst, long spId) {
    // Taken before any row is read. If another user saves while the loading goes on, the stamp is
    // then the older one and WriteHeader refuses the later save; taken afterwards, it would hide
    // the change.
    const std::uint64_t stamp = PurStamp(cnTrn, spId);
    const auto sp = spId > 0 ? rows::Load<rows::SP>(cnTrn, spId) : std::nullopt;
    if (!sp) return std::nullopt;
    LoadedPurInv out;
    PurDoc& d = out.doc;
    d.lines = LoadPurLines(cnTrn, cnMst, spId);
    // A header without lines is treated as no invoice, so callers may rely on at least one line.
    if (d.lines.empty()) return std::nullopt;
    d.head.isNew = false;
    d.head.key = spId;
    d.stamp = stamp;
    d.keys = LoadPurKeys(cnTrn, spId);
    d.head.docPref = sp->DocPref;
    d.head.docNo = sp->DocNo;
    d.head.docDate = sp->DocDate.value_or(kv::Date{});
    d.dueDays = sp->DueDays;
    // The due date is not read from the header but worked from the document date and the stored
    // days.
    d.dueDate = DueDate(d.head.docDate, sp->DueDays);
    d.head.partyId = sp->Act1Id;
    d.purActId = sp->Act2Id;
    d.exGoodId = sp->NatRmvId;
    d.jobName = sp->IdMark1;
    d.colour = sp->IdMark2;
    d.chapterHead = sp->TermsDelevary;
    d.transport = sp->TPTName;
    d.destination = sp->Destination;
    d.dcGrn = sp->DCGRN;
    // The header columns are crossed: LRNo and LRDate hold the GRN reference, while DCNo and
    // DCDate hold the LR one. WriteHeader stores them the same way.
    d.grnNo = sp->LRNo;
    // A missing reference date falls back to the invoice's own date, here and for the bill, order
    // and LR dates.
    d.grnDate = sp->LRDate.value_or(d.head.docDate);
    d.billNo = sp->BillNo;
    d.billDate = sp->BillDate.value_or(d.head.docDate);
    d.orderNo = sp->PONo;
    d.orderDate = sp->PODate.value_or(d.head.docDate);
    d.lrNo = sp->DCNo;
    d.lrDate = sp->DCDate.value_or(d.head.docDate);
    d.vehNo = sp->VehNo;
    // Only the first character of Ext1 is the bill type, so "2AB" gives 2; an empty Ext1 gives 0.
    d.billType = sp->Ext1.empty() ? 0 : static_cast<int>(kv::Val(sp->Ext1.substr(0, 1)));
    d.sTaxType = sp->STaxType;
    d.remark = sp->DocRmk;
    d.dontUpdateStock = sp->UpStk == "2";
    d.head.status = sp->SttsId;
    d.addOthRate = sp->SurRate;
    d.addOthVal = sp->SurVal;
    d.lessOthRate = sp->LessOthRate;
    d.lessOthVal = sp->LessOthVal;
    d.transIns = sp->TransIns;
    d.roundOff = sp->RoundUp;
    if (auto t = LoadPurTDS(cnTrn, spId)) {
        d.tds = *t;
        out.tdsStored = true;
    }

    if (d.head.partyId > 0) {
        if (const auto party = masters::AccountById(cnMst, d.head.partyId)) {
            out.partyCode = party->code;
            out.partyName = party->name;
        }
    }
    if (d.exGoodId > 0)
        out.exGoodName =
            db::QueryText(cnMst, "SELECT ExGoodName FROM ExGood WHERE ExGoodId = ?", {d.exGoodId});

    // The header's own charges, read by name: SPDet's columns of the same
    // names never reach it.
    auto& f = d.footer;
    // Each pair must come from the column WriteHeader puts it in. The CST pair sits in AddOthRate
    // and AddOthVal, the add-other charge in SurRate and SurVal, and the tax surcharge in
    // TaxSurRate and TaxSurVal.
    f[box::kDiscRate] = sp->DiscRate;
    f[box::kDiscVal] = sp->DiscVal;
    f[box::kVatRate] = sp->STaxRate;
    f[box::kVatVal] = sp->STaxVal;
    f[box::kCstRate] = sp->AddOthRate;
    f[box::kCstVal] = sp->AddOthVal;
    f[box::kAddOthRate] = sp->SurRate;
    f[box::kAddOthVal] = sp->SurVal;
    f[box::kLessOthRate] = sp->LessOthRate;
    f[box::kLessOthVal] = sp->LessOthVal;
    f[box::kPackRate] = sp->PackChrgRate;
    f[box::kPackVal] = sp->PackChrgVal;
    f[box::kTotRate] = sp->TOTRate;
    f[box::kTotVal] = sp->TOTVal;
    f[box::kETRate] = sp->ETRate;
    f[box::kETVal] = sp->ETVal;
    f[box::kSurRate] = sp->TaxSurRate;
    f[box::kSurVal] = sp->TaxSurVal;
    d.dutyRate = sp->ExcRate;
    d.discVal = sp->DiscVal;
    d.sTaxVal = sp->STaxVal;
    d.etVal = sp->ETVal;

    // Invoices saved before the footer was kept have the discount only in
    // the voucher's discount line.
    if (sp->DiscVal == 0 && d.keys.file1Id > 0) {
        // PlanPurVoucher posts line discounts and the footer discount as one sum, so the lines'
        // share must be known to tell them apart: with 120 posted and 100 on the lines, the
        // footer's share is 20.
        double lineDiscounts = 0;
        for (const PurLine& l : d.lines) lineDiscounts += l.discVal;
        d.discVal = f[box::kDiscVal] = document::VoucherFooterDiscount(cnTrn, d.keys.file1Id, lineDiscounts);
    }
    // The texts are made only now so that a discount recovered from the voucher also shows in its
    // box.
    for (int code = 0; code < box::kCount; ++code)
        out.box[static_cast<std::size_t>(code)] = Fmt(f[static_cast<std::size_t>(code)]);
    // Invoices saved before the option was kept tell it by their CST figures.
    out.cst =
        sp->TaxOption != 0 ? sp->TaxOption == rows::kTaxOptionCst : sp->AddOthRate > 0 || sp->AddOthVal > 0;
    out.dutyRate = Fmt(sp->ExcRate);
    out.transIns = Fmt(sp->TransIns);
    // The net value is taken from the voucher head, so an invoice without a voucher keeps the
    // default net. It goes through Fmt so that the number equals its formatted text.
    if (d.keys.file1Id > 0)
        d.net =
            kv::Val(Fmt(db::QueryValue(cnTrn, "SELECT DocAmt FROM File1 WHERE File1Id = ?", {d.keys.file1Id})
                            .ToDouble()));
    out.lnkTrn1Id = db::QueryKey(
        cnTrn, "SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = '1' AND TrnId = ? ORDER BY LnkTrn1Id", {spId});
    return out;
}

}  // namespace purchase
