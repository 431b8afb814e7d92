/*
 * Checks an order and writes it with all its dependent rows in one transaction. CheckOrder looks
 * only at the order in memory and SaveOrder does not call it, so the caller has to run it first.
 * SaveOrder works on a copy: it settles the key and number, puts the header, then the link offer
 * or drawing, then replaces lines, terms and extra values under that key. The new stamp is taken
 * before the commit, and the copy goes back to the caller.
 */
#include "orders/OrderSave.h"

#include "links/LinkRows.h"
#include "masters/Lookups.h"
#include "orders/OrderLines.h"
#include "platform/base/Text.h"
#include "platform/db/Transaction.h"
#include "rules/StoredStamp.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/OrderRows.h"

namespace orders {

namespace {

document::Refusal Refuse(std::string field, std::string text, const char* title = document::kValidationCap,
                         int line = 0) {
    document::Refusal r = document::Refuse(std::move(field), std::move(text), ui::vbInformation, title);
    r.line = line;
    return r;
}

// Serves both the offer and the drawing. It reads the order's key and number, so SaveOrder must
// have settled them before calling. Quantities pass through QtyOf, which makes an open line count
// as 0.
links::LinkDoc LinkDocOf(const SalesOrder& o, long grpId, const document::DocScope& scope, bool drawn) {
    links::LinkDoc d{.docType = kOrderClass,
                     .trnId = o.head.key,
                     .docId = o.head.docId,
                     .docPref = o.head.docPref,
                     .docNo = o.head.docNo,
                     .docDate = o.head.docDate,
                     .grpId = grpId,
                     .actId = o.head.partyId,
                     .docAmt = o.docAmt,
                     .userId = scope.userId,
                     .fromDate = scope.today,
                     .toDate = scope.today};
    // Three lines are numbered 1, 2, 3 in an offer but 1, 1, 1 in a drawing. The count goes by
    // position and ignores the line's own srNo, which only the detail rows store.
    int i = 0;
    for (const OrderLine& l : o.lines)
        d.lines.push_back({.srNo = drawn ? 1 : ++i,
                           .prdId = l.prdId,
                           .qty = QtyOf(l),
                           .rate = l.rate,
                           .lnkNew1Id = l.lnkNew1Id});
    return d;
}

// The line's tax type as the kind codes it; a purchase order line adds its duty kind.
std::string TaxTypeCode(const OrderLine& l, int docId) {
    // Case and outer blanks do not matter: " vat " counts as VAT.
    const std::string type = kv::ToUpper(kv::Trim(l.taxType));
    // The two kinds of order use different codes: VAT is 1 on a sales line but 2 on a purchase
    // line. Whoever reads PrdExt3 back needs the order's kind.
    if (docId != kPurchaseOrder) return type == "VAT" ? "1" : type == "CST" ? "2" : "";
    // VAT with the duty flag "Yes" gives "2Y"; an empty flag leaves just "2". A line with neither
    // tax starts with "0" here, while a sales line stores an empty code.
    return (type == "VAT" ? "2" : type == "CST" ? "3" : "0") + l.dutyFlag.substr(0, 1);
}

}  // namespace

// Stops at the first failure, so the order of the tests decides which message the user sees.
document::Check CheckOrder(const SalesOrder& o, bool required, bool zeroDutyAllowed) {
    if (o.head.docNo == 0) return Refuse("TxtDocNo", "Enter Order No.");
    // A purchase order has a vendor and no customer, and takes a line without duty.
    const bool purchase = o.head.docId == kPurchaseOrder;
    if (o.head.partyId <= 0)
        return Refuse("TxtParty", purchase ? "Select Vendor name." : "Select Account name.");
    if (!purchase && o.customerId <= 0) return Refuse("TxtCustomer", "Select Customet name.");
    if (required) {
        if (kv::Trim(o.jobWork).empty()) return Refuse("TxtJW", "Enter JobWork");
        if (kv::Trim(o.colour).empty()) return Refuse("TxtColor", "Enter Color");
        if (kv::Trim(o.remarks).empty()) return Refuse("txtRemarks", "Enter Remark of the document.");
    }
    if (o.lines.empty()) return Refuse("fg", "Enter atleast one product.");
    for (std::size_t i = 0; i < o.lines.size(); ++i) {
        const OrderLine& l = o.lines[i];
        const int line = static_cast<int>(i) + 1;
        // A negative quantity is refused along with zero. An open line has no quantity to test and
        // passes.
        if (!IsOpen(l) && !(l.qty > 0))
            return Refuse("fg", "Quantity should not be zero.", document::kValidation, line);
        if (!purchase && !zeroDutyAllowed && l.edRate == 0)
            return Refuse("fg", "Excise Duty rate can not be zero.", "Message", line);
        if (required && l.unitId == 0)
            return Refuse("fg", "Select Unit of the product.", document::kValidationCap, line);
    }
    // Code 1 wants something typed, 2 a value not below zero, 3 a value above zero; any other code
    // goes unchecked. "0" passes 1 and 2 but fails 3, and "-1" passes only 1.
    for (std::size_t i = 0; i < o.extras.size(); ++i) {
        const OrderExtra& e = o.extras[i];
        const std::string code = kv::Trim(e.valid);
        const double v = kv::Val(e.value);
        const int line = static_cast<int>(i) + 1;
        if (code == "1" && kv::Trim(e.value).empty())
            return Refuse("fgExtra", "Blank Value is not allowded.", document::kValidationCap, line);
        if (code == "2" && v < 0)
            return Refuse("fgExtra", "Value less than zero is not allowded.", document::kValidationCap, line);
        if (code == "3" && v <= 0)
            return Refuse("fgExtra", "Value can not be Less than or equal to zero or blank.",
                          document::kValidationCap, line);
    }
    return std::nullopt;
}

// The caller should go on with the returned order. Saving its typed copy of a new order again
// would still find isNew set and write a second order.
SalesOrder SaveOrder(const document::DocFiles& f, const document::DocScope& scope, const SalesOrder& typed) {
    SalesOrder o = typed;
    const bool purchase = o.head.docId == kPurchaseOrder;
    db::Transaction t(f.cnTrn);
    const document::DocKind kind = OrderDocs(scope, o.head.docId);

    rows::SPOrd h;
    if (o.head.isNew) {
        // The typed number is kept unless another order of the series has taken it since.
        if (document::DocNoTaken(f.cnTrn, kind, o.head.docPref, o.head.docNo))
            o.head.docNo = document::NextDocNo(f.cnTrn, kind, o.head.docPref);
        o.head.key = rows::NewKey<rows::SPOrd>(f.cnTrn);
        h.SPOrdId = o.head.key;
        h.DocPref = o.head.docPref;
        h.DocNo = o.head.docNo;
    } else {
        auto stored = o.head.key > 0 ? rows::Load<rows::SPOrd>(f.cnTrn, o.head.key) : std::nullopt;
        if (!stored) throw document::DocumentGone();
        // A stamp of 0 skips the comparison. It stands before the first write, so a changed order
        // is turned away untouched.
        if (o.stamp != 0 && OrderStamp(f.cnTrn, o.head.key) != o.stamp) throw DocumentChanged();
        // Starting from the stored row keeps the columns not assigned below, such as OrdType when
        // the order's is neither "1" nor "2", or the chapter columns of a purchase order.
        h = *stored;
        // A saved order keeps its prefix and number.
        o.head.docPref = h.DocPref;
        o.head.docNo = h.DocNo;
    }
    const auto account = masters::AccountById(f.cnMst, o.head.partyId);
    // An account missing from the master file gives group 0 and does not stop the save.
    const long grpId = account ? account->grpId : 0;
    h.NewID = scope.newId;
    h.OldId = scope.oldId;
    h.LocId = scope.locId;
    h.SManId = 0;
    h.DocId = o.head.docId;
    h.DocDate = o.head.docDate;
    h.GrpId = grpId;
    h.ActId = o.head.partyId;
    h.CNTId = purchase ? 0 : o.customerId;
    h.IdMark1 = o.jobWork;
    h.IdMark2 = o.colour;
    if (o.ordType == "1" || o.ordType == "2") h.OrdType = o.ordType;
    h.EffDate = o.effDate;
    // Cleared on every save, since an edited order would otherwise carry these over from its
    // stored row.
    h.STaxType = "";
    h.DiscRate = h.DiscVal = h.STaxRate = h.STaxVal = 0;
    h.AddOthRate = h.AddOthVal = h.LessOthRate = h.LessOthVal = h.RoundUp = 0;
    h.LinkId = 0;
    h.ETRate = o.etRate;
    h.ETVal = o.etVal;
    // A purchase order's amount is its lines'; only its offers carry the net.
    h.DocAmt = purchase ? 0 : o.docAmt;
    h.DocRmk = o.remarks;
    h.SttsId = o.head.status;
    h.UserId = scope.userId;
    h.OrdIsOpen = o.open ? "1" : "2";
    if (!purchase) {
        h.Ext1 = o.chapter.substr(0, 100);
        // The added blank means an empty chapter is stored as one space, not as empty text. Longer
        // chapters are cut to 30 characters here and to 100 in Ext1.
        h.ChptNo = (o.chapter + " ").substr(0, 30);
        h.ExGoodsId = o.exGoodsId;
    }
    rows::Put(f.cnTrn, h, !o.head.isNew);

    // An open order offers nothing itself: its schedules do.
    if (o.open)
        links::DeleteOffer(f.cnTrn, scope.newId, scope.oldId, kOrderClass, o.head.key);
    else
        links::WriteOffer(f.cnTrn, f.cnMst, scope.newId, scope.oldId, LinkDocOf(o, grpId, scope, false),
                          scope.today);
    // With status "2" every line must name its source. One line without it throws before the
    // drawing is written, and the header and offer above are given up with it.
    if (o.head.status == "2") {
        for (const OrderLine& l : o.lines)
            if (l.lnkNew1Id <= 0) throw links::LinkSourceGone(l.lnkNew1Id);
        links::WriteDrawing(f.cnTrn, scope.newId, scope.oldId, o.agQDefId, LinkDocOf(o, grpId, scope, true));
    }

    // Lines are deleted and inserted afresh, so their SPOrdDetId changes with each save and must
    // not be kept elsewhere. Terms and extra values below are replaced the same way.
    if (!o.head.isNew) rows::DeleteOf<rows::SPOrdDet>(f.cnTrn, o.head.key);
    for (const OrderLine& l : o.lines) {
        // The quantity goes in as it stands, not through QtyOf, so that an open line can still be
        // recognised when read back, as PrintedOrderNet does.
        rows::SPOrdDet d{.SPOrdDetId = rows::NewKey<rows::SPOrdDet>(f.cnTrn),
                         .SPOrdId = o.head.key,
                         .SrNo = static_cast<int>(l.srNo),
                         .PrdId = l.prdId,
                         .Qty = l.qty,
                         .UnitId = l.unitId,
                         .Rate = l.rate,
                         .Add1Rate = l.add1Rate,
                         .Add1Val = l.add1Val,
                         .EDRate = l.edRate,
                         .EDVal = l.edVal,
                         .STax1Rate = l.sTaxRate,
                         .STax1Val = l.sTaxVal,
                         .Disc1Rate = l.disc1Rate,
                         .Disc1Val = l.disc1Val,
                         .PrdExt3 = TaxTypeCode(l, o.head.docId)};
        // PrintedOrderNet adds up the cess and packing values stored here. The remark goes into
        // two columns, which have to stay equal.
        if (purchase) {
            d.ExRate = l.ecRate;
            d.ExPUnit = l.ecVal;
            d.HECessRate = l.hecRate;
            d.HECessVal = l.hecVal;
            d.PackChrgRate = l.packRate;
            d.PackChrgVal = l.packVal;
            d.DRemark = l.remark;
            d.RgPgNo = l.remark;
        }
        rows::Insert(f.cnTrn, d);
    }
    if (!o.head.isNew) rows::DeleteOf<rows::SPOrdTerm>(f.cnTrn, o.head.key);
    for (const OrderTerm& term : o.terms)
        rows::Insert(f.cnTrn, rows::SPOrdTerm{.SPOrdTermId = rows::NewKey<rows::SPOrdTerm>(f.cnTrn),
                                              .SPOrdId = o.head.key,
                                              .TermId = term.termId,
                                              .TermVal = term.value});
    // The order's values only: a sales bill of the same key keeps its own.
    if (!o.head.isNew)
        for (const rows::SpFldDet& v : rows::LoadOf<rows::SpFldDet>(f.cnTrn, o.head.key))
            if (v.SPFldDocType == kOrderClass) rows::Delete<rows::SpFldDet>(f.cnTrn, v.SpFldDetId);
    for (const OrderExtra& e : o.extras)
        rows::Insert(f.cnTrn, rows::SpFldDet{.SpFldDetId = rows::NewKey<rows::SpFldDet>(f.cnTrn),
                                             .SPId = o.head.key,
                                             .SPFldDocType = kOrderClass,
                                             .SPFldId = e.fieldId,
                                             .SpFldVal = e.value});
    // The order as saved is the stored one a later edit of it starts from.
    o.stamp = OrderStamp(f.cnTrn, o.head.key);
    t.Commit();
    // Cleared only once the commit has gone through; saving the returned order again then updates
    // the same key.
    o.head.isNew = false;
    return o;
}

}  // namespace orders
