/*
 * Loads saved receipts, builds lines drawn from links, reads the settings that govern entry, and
 * holds the arithmetic of a receipt line. The Put functions each take one entered figure, refuse
 * it before touching the line, or store it rounded and adjust the figures that depend on it. They
 * keep each quantity within the one it is part of, challan over received over accepted, while
 * CheckReceiptLine tests that a finished line adds up. Rates come from the newest order line of
 * the product, either plain or worked out to a net rate.
 */
#include "stores/GoodsReceipt.h"

#include <cmath>

#include "document/core/DocNumbers.h"
#include "links/LinkRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "rules/Boms.h"
#include "rules/NetRates.h"
#include "rules/rows/DocumentRows.h"

namespace stores {

// ReadEntryRules returns untouched defaults for these kinds, so adding a kind here also frees it
// from the settings.
bool IsReceiptVariant(int docId) {
    return docId == kGrnVendorReturn || docId == kGrnOnLoan || docId == kGrnSalesReturn ||
           docId == kGrnNonMaster || docId == kGrnReSale;
}

namespace {

double RoundReceipt2(double v) { return std::round(v * 100) / 100; }

// The quantity and the parts it splits into agree to well below a line's decimals.
bool SameQty(double a, double b) { return std::fabs(a - b) < 1e-7; }

document::Refusal QtyRefusal(std::string text) {
    return document::Refuse("Fg", std::move(text), ui::vbInformation, document::kValidationCap);
}
// Still a refusal, so the entered value is turned down, but with no text for the window to show.
document::Refusal SilentLine() { return document::Refusal{.field = "Fg"}; }

// Left unrounded; PutRate and PutAmount round to two places themselves.
void Amount(ReceiptLine& l) { l.amount = l.accQty * l.rate; }

// Without a positive factor the second quantity keeps what it had.
void SecondQty(ReceiptLine& l, double unitConv) {
    if (unitConv > 0) l.secQty = unitConv * l.accQty;
}

// The newest line of the product on the year's purchase orders and buying requisitions.
struct OrderLine {
    long ordId = 0;
    double rate = 0;
};
std::optional<OrderLine> NewestOrderLine(const document::DocFiles& files, const document::DocScope& scope,
                                         long prdId) {
    // Two orders of one date are settled by the higher id, and within an order the lowest SrNo
    // wins, so the same line is picked on each call.
    db::Recordset rs;
    rs.Open(files.cnTrn,
            "SELECT o.SPOrdId, d.Rate FROM SPOrd o JOIN SPOrdDet d ON d.SPOrdId = o.SPOrdId "
            "WHERE o.NewID = ? AND o.OldId = ? AND o.DocId IN (2, 5) AND d.PrdId = ? "
            "ORDER BY o.DocDate DESC, o.SPOrdId DESC, d.SrNo LIMIT 1",
            {scope.newId, scope.oldId, prdId});
    if (rs.Eof()) return std::nullopt;
    return OrderLine{static_cast<long>(rs[0].ToLong()), rs[1].ToDouble()};
}

}  // namespace

std::string ReadDocSet1(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    return db::QueryText(files.cnSet,
                         "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId = ? ORDER BY DocSetId",
                         {scope.newId, docId});
}

int ProcMode(std::string_view docSet1) {
    // The mode is the seventh character: "0000002" gives 2. The length test gives shorter settings
    // 0 and keeps substr from throwing.
    return docSet1.size() >= 7 ? static_cast<int>(kv::Val(docSet1.substr(6, 1))) : 0;
}

int EntryRules::ProcMode() const { return stores::ProcMode(docSet1); }

EntryRules ReadEntryRules(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    EntryRules r;
    // The receipts no menu opens follow neither the links' compulsion nor the quality split.
    if (IsReceiptVariant(docId)) return r;
    // The process kinds need only their own setting text; linkOnly and qcSystem stay at their
    // defaults.
    if (docId == kGrnForProcess || docId == kGrnProcessReturn) {
        r.docSet1 = ReadDocSet1(files, scope, docId);
        return r;
    }
    // Both kinds follow the links that lead to the non-returnable receipt.
    r.linkOnly = links::IsNextDocCompulsory(files.cnMst, scope.newId, "1", kGrnNonReturnable);
    const std::string sys = db::QueryText(
        files.cnSet, "SELECT Set1 FROM SysSet WHERE NewId = ? ORDER BY SysSetId", {scope.newId});
    // The quality split is on when the third character of the system setting is 1; a shorter or
    // absent setting leaves it off.
    r.qcSystem = sys.size() >= 3 && kv::Val(sys.substr(2, 1)) == 1;
    r.docSet1 = ReadDocSet1(files, scope, docId);
    return r;
}

// Returns nothing when the header row is absent. Details whose master record is gone still load,
// with their ids but without names.
std::optional<Receipt> LoadReceipt(const document::DocFiles& files, const document::DocScope& scope,
                                   long key) {
    const auto sp = rows::Load<rows::SP>(files.cnTrn, key);
    if (!sp) return std::nullopt;
    Receipt r;
    r.head = SavedNoteHead(*sp);
    if (const auto party = masters::AccountById(files.cnMst, sp->Act1Id)) r.partyCode = party->code;
    r.billNo = sp->BillNo;
    r.billDate = sp->BillDate.value_or(kv::Date{});
    r.orderNo = sp->PONo;
    r.orderDate = sp->PODate.value_or(kv::Date{});
    r.dcNo = sp->DCNo;
    r.dcDate = sp->DCDate.value_or(kv::Date{});
    r.lrNo = sp->LRNo;
    r.lrDate = sp->LRDate.value_or(kv::Date{});
    r.vehNo = sp->VehNo;
    r.transport = sp->TPTName;
    r.remark = sp->DocRmk;

    // Has to come before the lines, since the loop needs lnkTrn1Id to find the offer behind each
    // one.
    LoadNotePosted(files.cnTrn, key, r);

    for (const rows::SPDet& d : rows::LoadOf<rows::SPDet>(files.cnTrn, key)) {
        ReceiptLine l;
        l.srNo = d.SrNo;
        l.prdId = d.PrdId;
        if (const auto p = masters::ProductById(files.cnMst, d.PrdId)) {
            l.prdCode = p->code;
            l.prdName = p->name;
            l.decimals = QtyDecimals(p->ext1);
        }
        l.packs = static_cast<double>(d.ArtNo);
        l.packId = d.PackId;
        l.packName = db::QueryText(files.cnMst, "SELECT PackType FROM PackMst WHERE TypeId = ?", {d.PackId});
        l.poQty = d.Qty6;
        l.chlQty = d.Qty;
        l.unitId = d.UnitId;
        l.unitName = db::QueryText(files.cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {d.UnitId});
        l.recQty = d.Qty1;
        l.rejQty = d.Qty2;
        l.accQty = d.Qty3;
        l.secQty = d.Qty4;
        l.remark = d.DRemark;
        l.rate = d.Rate;
        // The amount is worked out again from the accepted quantity, not read: a rate of 12.5 on 8
        // accepted gives 100.
        l.amount = RoundReceipt2(d.Rate * d.Qty3);
        l.qcBy = d.PrdExt4;
        l.qcRemark = d.PrdExt3;
        // Kept apart from accQty, which later edits change.
        l.savedAcc = AtDecimals(d.Qty3, l.decimals);
        // A drawn line's offer, so that saving it again draws the same.
        if (r.lnkTrn1Id > 0)
            l.lnkNew1Id = DrawnOffer(files.cnTrn, r.lnkTrn1Id, static_cast<long>(r.lines.size()) + 1);
        if (r.head.docId == kGrnForProcess) {
            l.prdId2 = d.PrdId2;
            if (const auto p = masters::ProductById(files.cnMst, d.PrdId2)) l.retName = p->name;
            l.qtyPrd2 = d.QtyPrd2;
            l.ratePrd2 = d.RatePrd2;
            // A reopened bill rescales against the saved quantities.
            if (sp->File1Id > 0) l.bomQty = d.Qty;
        } else if (r.head.docId == kGrnProcessReturn) {
            l.convQty = d.Qty5;
            l.unit2Id = d.Unit2Id;
            l.unit2Name =
                db::QueryText(files.cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {d.Unit2Id});
            // The factor as the master has it now.
            l.unitConv = UnitConvOf(files.cnMst, d.PrdId);
        }
        r.lines.push_back(std::move(l));
    }
    if (r.head.docId == kGrnForProcess) {
        r.bomId = sp->File1Id;
        if (const auto bom = rows::Load<rows::BOM1>(files.cnMst, r.bomId))
            r.bomNo = bom->DocPref + std::to_string(bom->DocNo);
        r.outputPrdId = sp->Act2Id;
        if (const auto p = masters::ProductById(files.cnMst, sp->Act2Id)) {
            r.outputName = p->name;
            r.outputDecimals = QtyDecimals(p->ext1);
        }
        // Both start equal because the saved output is the base to which the bomQty values loaded
        // above belong.
        r.outputQty = r.refQty = sp->AmtRct;
    }

    r.extras = SavedExtraFields(files, scope, r.head.docId, key);
    return r;
}

// LoadReceipt passes the line's position counted from 1, not its stored SrNo, so the third line
// read asks for 3. Where several offers match, the ordering puts the lowest id first.
long DrawnOffer(const db::Connection& cnTrn, long lnkTrn1Id, long srNo) {
    return db::QueryKey(
        cnTrn,
        "SELECT n.LnkNew1Id FROM LnkTrn3 t3 JOIN LnkTrn2 t2 ON t2.LnkTrn2Id = t3.LnkTrn2Id JOIN "
        "LnkNew1 n ON n.AgQDefId = t2.AgQDefId AND n.DocType = t2.DocType AND n.TrnId = t2.TrnId "
        "WHERE t3.LnkTrn1Id = ? AND t3.SrNo = ? ORDER BY n.LnkNew1Id",
        {lnkTrn1Id, srNo});
}

PostedKeys LoadPostedKeys(const db::Connection& cnTrn, long key) {
    PostedKeys k;
    k.mdlDefMId =
        db::QueryKey(cnTrn,
                     "SELECT MdlDefMId FROM MdlsDefM WHERE MdlId = 19 AND EngnId = 2 AND MdlFrTrnId = ? "
                     "ORDER BY MdlDefMId",
                     {key});
    // The second key is reached through the first, so without a module row sf1Id keeps its
    // default.
    if (k.mdlDefMId > 0)
        k.sf1Id = db::QueryKey(cnTrn, "SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlDefMId = ?", {k.mdlDefMId});
    k.lnkTrn1Id = db::QueryKey(
        cnTrn, "SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = '1' AND TrnId = ? ORDER BY LnkTrn1Id", {key});
    return k;
}

long LinkDefinitionOf(const db::Connection& cnTrn, long lnkTrn1Id) {
    return db::QueryKey(cnTrn, "SELECT AgQDefId FROM LnkTrn1 WHERE LnkTrn1Id = ?", {lnkTrn1Id});
}

document::DocHead SavedNoteHead(const rows::SP& sp) {
    return {.docId = sp.DocId,
            .key = sp.SPId,
            .isNew = false,
            .docPref = sp.DocPref,
            .docNo = sp.DocNo,
            .docDate = sp.DocDate.value_or(kv::Date{}),
            .partyId = sp.Act1Id,
            .status = sp.SttsId};
}

// The whole balance is taken as challan, received and accepted quantity. An unknown product still
// gives a line with its id and quantities, only without code, name and unit. The amount is worked
// out after both its factors are set.
ReceiptLine LinkedLine(const db::Connection& cnMst, long prdId, double pending, double rate, double offered,
                       long lnkNew1Id) {
    ReceiptLine l;
    l.prdId = prdId;
    if (const auto p = masters::ProductById(cnMst, prdId)) {
        l.prdCode = p->code;
        l.prdName = p->name;
        l.decimals = QtyDecimals(p->ext1);
        l.unitId = p->unitId;
        l.unitName = p->unitName;
    }
    l.poQty = offered;
    l.chlQty = l.recQty = l.accQty = pending;
    l.rate = rate;
    Amount(l);
    l.pending = pending;
    l.lnkNew1Id = lnkNew1Id;
    return l;
}

// Copies header fields from the document behind an offer. An order gives its number and date. For
// type 1 the document's class decides: a challan gives its own number as the DC number, four
// classes pass on the DC number they hold, and a sale gives just order and transport details.
// Other types and classes leave the receipt unchanged.
void TakeSourceHeader(const document::DocFiles& files, const db::Connection& cnDatSet, long lnkNew1Id,
                      Receipt& r) {
    const auto offer = rows::Load<rows::LnkNew1>(files.cnTrn, lnkNew1Id);
    if (!offer) return;
    const std::string type = kv::Trim(offer->DocType);
    if (type == "2") {
        r.orderNo = offer->DocPref + std::to_string(offer->DocNo);
        r.orderDate = offer->DocDate.value_or(kv::Date{});
        return;
    }
    if (type != "1") return;
    const std::string cls = kv::ToUpper(
        kv::Trim(db::QueryText(cnDatSet, "SELECT DocType FROM DocIdDef WHERE DocId = ?", {offer->DocId})));
    const bool challan = cls == "DLCH";
    const bool withDc = cls == "MRNS" || cls == "PURC" || cls == "SLRT" || cls == "PRRT";
    if (cls != "SALE" && !challan && !withDc) return;
    const auto src = rows::Load<rows::SP>(files.cnTrn, offer->TrnId);
    if (challan) {
        r.dcNo = offer->DocPref + std::to_string(offer->DocNo);
        r.dcDate = offer->DocDate.value_or(kv::Date{});
    }
    // Checked after the challan step, which needs only the offer, so a challan's number is kept
    // even when its own row cannot be loaded.
    if (!src) return;
    if (withDc) {
        r.dcNo = src->DCNo;
        r.dcDate = src->DCDate.value_or(kv::Date{});
    }
    r.orderNo = src->PONo;
    r.orderDate = src->PODate.value_or(kv::Date{});
    r.lrDate = src->LRDate.value_or(kv::Date{});
    r.lrNo = src->LRNo;
    r.vehNo = src->VehNo;
    r.transport = src->TPTName;
}

// A product with no order line gives 0, the same as an order line priced at 0.
double OrderRate(const document::DocFiles& files, const document::DocScope& scope, long prdId) {
    const auto line = NewestOrderLine(files, scope, prdId);
    return line ? line->rate : 0;
}

// Starts from the same line as OrderRate but passes its order on for the net rate. The two scope
// ids are narrowed to 16 bits, so they must not exceed 32767.
double LandedOrderRate(const document::DocFiles& files, const document::DocScope& scope, long prdId) {
    const auto line = NewestOrderLine(files, scope, prdId);
    if (!line) return 0;
    return GetNetRate(line->ordId, prdId, files.cnTrn, static_cast<std::int16_t>(scope.newId),
                      static_cast<std::int16_t>(scope.oldId), kNetOfOrder, kNetFromRates);
}

// The third character holds the decimals: "003" gives 3, and text shorter than three characters
// gives 0.
long QtyDecimals(std::string_view prdExt1) {
    return prdExt1.size() >= 3 ? static_cast<long>(kv::Val(prdExt1.substr(2, 1))) : 0;
}

double UnitConvOf(const db::Connection& cnMst, long prdId) {
    return db::QueryValue(cnMst, "SELECT UnitConv FROM PrdMst WHERE PrdId = ?", {prdId}).ToDouble();
}

// Decimals of 0 or less count as 2, so 1.256 becomes 1.26 at 0 decimals and stays 1.256 at 3.
double AtDecimals(double qty, long decimals) {
    const double scale = std::pow(10.0, decimals > 0 ? decimals : 2);
    return std::round(qty * scale) / scale;
}

// Lowering the challan quantity pulls the others down with it. From received 10 and accepted 4, a
// challan of 6 gives received 6, accepted 4 and rejected 2. The balance limits the entry only when
// the lines come from links.
document::Check PutChallanQty(ReceiptLine& l, double qty, bool fromLinks) {
    if (!(qty > 0)) return SilentLine();
    if (fromLinks && qty > l.pending) return QtyRefusal("Quantity can not be more than balance quantity.");
    l.chlQty = AtDecimals(qty, l.decimals);
    if (l.recQty > l.chlQty) l.recQty = l.chlQty;
    if (l.accQty > l.chlQty) l.accQty = l.chlQty;
    l.rejQty = AtDecimals(l.recQty - l.accQty, l.decimals);
    Amount(l);
    return std::nullopt;
}

// Rejected is not recomputed here. Received 10 split as 3 and 7 and then changed to 9 does not add
// up until one of the parts is entered again, and CheckReceiptLine refuses it until then.
document::Check PutReceivedQty(ReceiptLine& l, double qty) {
    if (!(qty > 0)) return SilentLine();
    if (qty > l.chlQty) return QtyRefusal("Received Quantity can not be greater than challan quantity.");
    l.recQty = AtDecimals(qty, l.decimals);
    if (l.accQty > l.recQty) l.accQty = l.recQty;
    Amount(l);
    return std::nullopt;
}

// Zero is allowed, unlike in the other quantities. Accepted takes the rest: 3 rejected of 10
// leaves 7, and the second quantity follows from that 7.
document::Check PutRejectedQty(ReceiptLine& l, double qty, double unitConv) {
    if (!(qty >= 0)) return SilentLine();
    if (qty > l.recQty) return QtyRefusal("Rejected Quantity can not be greater than received quantity.");
    l.rejQty = AtDecimals(qty, l.decimals);
    l.accQty = AtDecimals(l.recQty - l.rejQty, l.decimals);
    Amount(l);
    SecondQty(l, unitConv);
    return std::nullopt;
}

// The mirror of PutRejectedQty: 7 accepted of 10 received sets rejected to 3. Zero is turned down
// here, so a full rejection has to be entered as the rejected quantity.
document::Check PutAcceptedQty(ReceiptLine& l, double qty, double unitConv) {
    if (!(qty > 0)) return SilentLine();
    if (qty > l.recQty) return QtyRefusal("Accpeted Quantity can not be greater than received quantity.");
    l.accQty = AtDecimals(qty, l.decimals);
    l.rejQty = AtDecimals(l.recQty - l.accQty, l.decimals);
    Amount(l);
    SecondQty(l, unitConv);
    return std::nullopt;
}

document::Check PutRate(ReceiptLine& l, double rate, bool qcSystem) {
    // Under the quality system the rate is stored by itself, zero included, and the amount is not
    // recalculated.
    if (qcSystem) {
        l.rate = RoundReceipt2(rate);
        return std::nullopt;
    }
    if (!(rate > 0)) return SilentLine();
    l.rate = RoundReceipt2(rate);
    // Uses the rate already rounded: 12.346 becomes 12.35, and 8 accepted make 98.80.
    l.amount = RoundReceipt2(l.accQty * l.rate);
    return std::nullopt;
}

document::Check PutAmount(ReceiptLine& l, double amount, bool qcSystem) {
    if (qcSystem) {
        l.amount = RoundReceipt2(amount);
        return std::nullopt;
    }
    // The accepted quantity is the divisor below, so it must be above zero.
    if (!(amount > 0) || !(l.accQty > 0)) return SilentLine();
    l.amount = RoundReceipt2(amount);
    // The amount stays as typed: 100 for 3 accepted gives a rate of 33.33, and the amount is not
    // brought back to 99.99.
    l.rate = RoundReceipt2(l.amount / l.accQty);
    return std::nullopt;
}

document::Check CheckReceiptLine(const ReceiptLine& l, bool qcSystem) {
    // Lines without a product count as empty and pass, and the quality system skips the check
    // altogether.
    if (qcSystem || l.prdId <= 0) return std::nullopt;
    if (!(l.accQty > 0)) return document::Refuse("Fg", "Accepted Quantity should not be zero.");
    // Compared with a tolerance because sums of decimal fractions are not exact in a double: 0.1 +
    // 0.2 differs slightly from 0.3.
    if (!SameQty(l.recQty, l.rejQty + l.accQty))
        return document::Refuse("Fg", "Total Quantity is not matching.");
    return std::nullopt;
}

}  // namespace stores
