/*
 * Checks a typed purchase, turns it into a header row, detail rows and a voucher plan and has them
 * saved, or deletes a saved one. SaveTrdPurchase runs CheckVoucher first and throws Refused before
 * anything is written; it then passes rows and plan to SaveTrdDoc and returns the document with
 * the head and keys that came back. CheckTrdDoc works on plain facts rather than on a purchase, so
 * CheckVoucher first gathers them, including the first bad line. Deletion makes its own check
 * inside the transaction that removes the rows.
 */
#include "trading/TrdPurSave.h"

#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/RegisterRows.h"
#include "rules/rows/VoucherRows.h"
#include "shell/mdlTextPrint.h"
#include "trading/Register.h"
#include "trading/TrdSave.h"

namespace trading {

using namespace pcol;

namespace {

// Footer parts the voucher posts apart, each under its line tag; "9", the
// second discount posted apart once, is only ever removed.
constexpr PostingComponent kTrdSurcharge{Posting::Surcharge.valType, "", "10"};
constexpr PostingComponent kTrdTurnoverTax{Posting::TurnoverTax.valType, "", "11"};
constexpr PostingComponent kTrdSecondDiscount{Posting::LessOther.valType, "", "9"};

void FillTrdPurHeader(rows::SP& h, const db::Connection& cnMst, const document::DocScope& scope,
                      const TrdPurDoc& doc) {
    const TrdPurFooter& f = doc.footer;
    h.NewID = scope.newId;
    h.OldId = scope.oldId;
    h.SttsId = "1";
    h.DocId = kTrdPurchase;
    h.DocDate = doc.head.docDate;
    h.Grp1Id = 7;
    h.Act1Id = kPurchaseAccount;
    h.Grp2Id = masters::AccountGroup(cnMst, doc.head.partyId);
    h.Act2Id = doc.head.partyId;
    h.CNTId = doc.manufacturerId;
    // Only the days are put in the header; LoadTrdPurchase works the due date out from them again.
    h.DueDays = PlainNumber(kv::Val(doc.dueDays));
    // A purchase has no entry for the dispatch fields, so they are filled with blanks, today's
    // date and zero times.
    h.DCNo = h.DispThrough = h.DispDocNo = h.Destination = h.TermsDelevary = h.VehNo = h.LRNo = "";
    h.FreightType = h.TPTName = "";
    h.DCDate = h.DispDocDate = h.IssDate = h.RemvDate = h.LRDate = scope.today;
    h.IssTime = h.RemvTime = "00:00";
    h.PONo = doc.orderNo;
    h.PODate = doc.orderDate;
    h.LinkId = static_cast<int>(doc.orderId);
    h.BillNo = doc.billNo;
    h.BillDate = doc.billDate;
    h.DiscRate = f.Num(pbox::kDiscRate);
    h.DiscVal = f.Num(pbox::kDiscVal);
    h.LessOthRate = f.Num(pbox::kLORate);
    h.LessOthVal = f.Num(pbox::kLOVal);
    h.STaxType = doc.sTaxType;
    h.STaxRate = f.Num(pbox::kSTaxRate);
    h.STaxVal = f.Num(pbox::kSTaxVal);
    h.SurRate = f.Num(pbox::kSurRate);
    h.SurVal = f.Num(pbox::kSurVal);
    h.TOTRate = f.Num(pbox::kTOTRate);
    h.TOTVal = f.Num(pbox::kTOTVal);
    // These amounts have no box in the purchase footer, so they are saved as zero.
    h.AddOthRate = h.AddOthVal = h.RoundUp = h.FreightVal = 0;
    h.DCGRN = 0;
    h.DocRmk = doc.remark;
    h.File1Id = doc.keys.file1Id;
    h.UpStk = "1";
}

// Lines are numbered again from 1 in their present order and their own srNo is ignored, so a
// removed line leaves no gap.
std::vector<rows::SPDet> TrdPurRows(const TrdPurDoc& doc) {
    std::vector<rows::SPDet> rows;
    int srNo = 0;
    for (const TrdPurLine& l : doc.lines) {
        rows::SPDet d = TrdLineRow(l, ++srNo);
        d.EDRate = l.exRate;
        rows.push_back(std::move(d));
    }
    return rows;
}

}  // namespace

// The first failed test decides the message and the control it points to. The party is tested
// before the order, because the order is compared with that party. A badLine of 0 means none is
// bad.
document::Check CheckTrdDoc(const db::Connection& cnTrn, const TrdCheckFacts& d) {
    if (d.head.partyId <= 0) return document::Refuse(d.partyField, "Please select the party.");
    if (d.head.docNo <= 0) return document::Refuse("TxtDocNo", "Please enter the document number.");
    if (!OrderOfParty(cnTrn, d.orderId, d.head.partyId))
        return document::Refuse("CmbParty", d.orderMismatch, ui::vbInformation, document::kValidationCap);
    if (d.noLines) return document::Refuse("Fg", "Please select at least one product.");
    if (d.badLine > 0)
        return document::Refuse("Fg", d.badLineText, ui::vbInformation, document::kValidationCap, d.badLine);
    // The totals arrive as text, so a blank one counts as zero and is refused too.
    if (kv::Val(d.gross) <= 0) return document::Refuse("Fg", "The gross value of voucher is zero.");
    if (kv::Val(d.net) <= 0) return document::Refuse("Fg", "The net value is zero.");
    // Times are cut off on both sides, so a document due on its own day passes.
    if (d.dueDate.DateOnly() < d.head.docDate.DateOnly())
        return document::Refuse("DTPDueDate",
                                "The due date should be greather than or equal to document date");
    return std::nullopt;
}

document::Check CheckVoucher(const db::Connection& cnTrn, const TrdPurDoc& doc) {
    int bad = 0;
    // Stops at the first line whose total is not above zero. Line numbers count from 1, as the
    // grid's row 0 is the heading, so a bad first line is reported as 1 and 0 stays free for none.
    for (std::size_t i = 0; i < doc.lines.size() && bad == 0; ++i)
        if (doc.lines[i].total <= 0) bad = static_cast<int>(i) + 1;
    return CheckTrdDoc(cnTrn, {.head = doc.head,
                               .orderId = doc.orderId,
                               .partyField = "TxtPartyCode",
                               .orderMismatch = "Party Name of PO and Purchase Voucher is not matching.",
                               .noLines = doc.lines.empty(),
                               .badLine = bad,
                               .badLineText = "Total Amount should not be less than or equal to zero.",
                               .gross = doc.footer.gross,
                               .net = doc.footer.net,
                               .dueDate = doc.dueDate});
}

// Both discounts go into one part, so 50 and 10 post as 60. The second discount is still listed
// with 0, which lets an earlier separate posting of it be removed. Duty gets no part here, being
// already inside the line totals.
document::VoucherPlan PlanTrdPurchase(const db::Connection& cnSet, const db::Connection& cnMst,
                                      const document::DocScope& scope, const TrdPurDoc& doc) {
    const TrdPurFooter& f = doc.footer;
    document::VoucherPlan plan;
    plan.side = document::VoucherSide::Purchase;
    plan.mainAct = kPurchaseAccount;
    plan.mainGrp = masters::AccountGroup(cnMst, kPurchaseAccount);
    // Effects as on a sales bill; the purchase side mirrors them.
    plan.parts = {{Posting::Discount, "1", f.Num(pbox::kDiscVal) + f.Num(pbox::kLOVal)},
                  {Posting::Vat, "2", f.Num(pbox::kSTaxVal)},
                  {kTrdSurcharge, "2", f.Num(pbox::kSurVal)},
                  {kTrdTurnoverTax, "2", f.Num(pbox::kTOTVal)},
                  {kTrdSecondDiscount, "1", 0}};
    // Must follow the filling of the parts, since it completes the plan it is given. It takes
    // dblNet, so the caller has to keep that number equal to the net text.
    document::SettleVoucherPlan(cnSet, scope,
                                {.docId = kTrdPurchase, .docDate = doc.head.docDate, .net = f.dblNet}, plan);
    return plan;
}

TrdPurDoc SaveTrdPurchase(const document::DocFiles& f, const document::DocScope& scope,
                          const TrdPurDoc& typed) {
    // The window may have checked already, but this is the check the save relies on, and it comes
    // before any write.
    if (const document::Check refused = CheckVoucher(f.cnTrn, typed)) throw document::Refused(*refused);
    const TrdSave saved =
        SaveTrdDoc(f, scope,
                   {.side = document::VoucherSide::Purchase,
                    .head = typed.head,
                    .prefix = kv::Trim(typed.head.docPref),
                    .keys = typed.keys,
                    .header = [&](rows::SP& h) { FillTrdPurHeader(h, f.cnMst, scope, typed); },
                    .lines = TrdPurRows(typed),
                    .plan = PlanTrdPurchase(f.cnSet, f.cnMst, scope, typed),
                    .net = kv::Val(typed.footer.net)});
    // The typed document is not changed. The caller has to go on with the returned copy, which
    // carries the saved head and posting keys that a later edit or delete needs.
    TrdPurDoc doc = typed;
    doc.head = saved.head;
    doc.keys = saved.keys;
    return doc;
}

// The keys in doc must be those loaded or returned by the save, as they tell DeleteTrdRows which
// postings belong to the document. A refusal is thrown before the first row is removed.
void DeleteTrdPurchase(db::Connection& cnTrn, const document::DocScope& scope, const TrdPurDoc& doc) {
    db::Transaction t(cnTrn);
    // A sale saved by another desk since the window's check still counts.
    if (PurchaseDrawnOn(cnTrn, doc.head.key))
        throw document::Refused({.text = kDrawnOnText, .title = "Message", .icon = ui::vbCritical});
    DeleteTrdRows(cnTrn, scope, doc.head.key, doc.keys);
    t.Commit();
}

}  // namespace trading
