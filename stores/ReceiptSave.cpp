/*
 * Checks, saves, re-rates and deletes goods receipts together with their stock, links and weighted
 * average rates. SaveReceipt works in one transaction: the header first, which settles the key,
 * then the stock header, the lines, the links, extra values and cross reference, and last the rate
 * moves. What gets written depends on the receipt's kind and on whether anything was accepted.
 * SrNo ties a receipt line to its stock line, and the cross reference leads from the receipt to
 * its stock header, which DeleteReceipt follows. SaveReceipt does not call CheckReceipt, so a
 * caller runs that first.
 */
#include "stores/ReceiptSave.h"

#include <map>
#include <vector>

#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/WeightedRates.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"
#include "stores/NoteHeader.h"

namespace stores {

namespace {

// The line counts from 1: CheckReceipt passes its loop index plus one, so the refusal names the
// row as well as the grid.
document::Refusal ReceiptLineRefusal(std::string text, int line,
                                     const char* title = document::kValidationCap) {
    document::Refusal r = document::Refuse("Fg", std::move(text), ui::vbInformation, title);
    r.line = line;
    return r;
}

bool ForProcess(const Receipt& r) { return r.head.docId == kGrnForProcess; }
bool ProcessReturn(const Receipt& r) { return r.head.docId == kGrnProcessReturn; }
// The processing receipts write their stock, links and extra values whatever
// was accepted, and leave the weighted average rates alone.
bool Processing(const Receipt& r) { return ForProcess(r) || ProcessReturn(r); }
// The receipts no menu opens keep quantities only: no price, no average rate.
bool Variant(const Receipt& r) { return IsReceiptVariant(r.head.docId); }
// Every line goes into stock and is offered, whatever was accepted.
bool EveryLineStocked(const Receipt& r) { return Processing(r) || Variant(r); }

// Adds up the amounts the lines already carry and multiplies nothing again, so l.amount has to be
// up to date before a receipt for processing is saved.
double Total(const Receipt& r) {
    double total = 0;
    for (const ReceiptLine& l : r.lines) total += l.amount;
    return total;
}

// Both the header's Grp1Id and the link document's grpId come from this lookup, which keeps the
// two in agreement.
long ReceiptPartyGroup(const db::Connection& cnMst, long partyId) {
    return db::QueryKey(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {partyId});
}

void DeleteReceiptExtras(db::Connection& cnTrn, long key) {
    // Orders keep their values under the same numbers with another class.
    cnTrn.Execute("DELETE FROM SpFldDet WHERE SPFldDocType = '1' AND SPId = ?", {key});
}

void WriteReceiptHeader(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                        Receipt& r, const std::optional<rows::SP>& held) {
    rows::SP sp = NoteHeader(cnTrn, scope, r.head, held);
    sp.Grp1Id = ReceiptPartyGroup(cnMst, r.head.partyId);
    // A receipt for processing uses three columns in its own way: Act2Id takes the output product,
    // AmtRct its quantity and File1Id the bill. Other kinds store 0 in the last two and leave
    // Act2Id as NoteHeader gave it.
    if (ForProcess(r)) sp.Act2Id = r.outputPrdId;
    sp.DCNo = r.dcNo;
    sp.DCDate = r.dcDate;
    sp.PONo = r.orderNo;
    sp.PODate = r.orderDate;
    // Kinds that stock every line carry no supplier's bill: the number is blanked and the date
    // becomes today's, whatever the receipt holds.
    sp.BillNo = EveryLineStocked(r) ? std::string() : r.billNo;
    sp.BillDate = EveryLineStocked(r) ? scope.today : r.billDate;
    sp.AmtRct = ForProcess(r) ? r.outputQty : 0;
    sp.DocRmk = r.remark;
    sp.File1Id = ForProcess(r) ? r.bomId : 0;
    sp.VehNo = r.vehNo;
    sp.LRNo = r.lrNo;
    sp.LRDate = r.lrDate;
    sp.TPTName = r.transport;
    rows::Put(cnTrn, sp, held.has_value());
    // The lines, extra values, links and cross reference are filed under this key, so the header
    // has to be written before them.
    r.head.key = sp.SPId;
}

void WriteReceiptLines(db::Connection& cnTrn, Receipt& r) {
    // Lines are replaced rather than updated, so a line gets a new SPDetId on every save. SrNo is
    // what later statements match on.
    rows::DeleteOf<rows::SPDet>(cnTrn, r.head.key);
    // One call reserves a run of keys that the loop counts through: with three lines and a first
    // key of 41 they get 41, 42 and 43.
    long key = rows::NewKeys<rows::SPDet>(cnTrn, static_cast<long>(r.lines.size()));
    for (const ReceiptLine& l : r.lines) {
        rows::SPDet d;
        d.SPDetId = key++;
        d.SPId = r.head.key;
        d.SrNo = static_cast<int>(l.srNo);
        d.PrdId = l.prdId;
        // Qty to Qty3 hold the challan, received, rejected and accepted quantities. RateMoves and
        // DeleteReceipt read Qty3 back as the accepted one, so this mapping cannot change here
        // alone.
        d.Qty = l.chlQty;
        d.UnitId = l.unitId;
        d.Qty1 = l.recQty;
        d.Qty2 = l.rejQty;
        d.Qty3 = l.accQty;
        if (ForProcess(r)) {
            d.Rate = l.rate;
            d.DRemark = d.SPDetExt = " ";
            d.PrdId2 = l.prdId2;
            d.QtyPrd2 = l.qtyPrd2;
            d.RatePrd2 = l.ratePrd2;
            rows::Insert(cnTrn, d);
            continue;
        }
        // A variant stores the common columns alone; a rate on its line is not written.
        if (Variant(r)) {
            rows::Insert(cnTrn, d);
            continue;
        }
        if (ProcessReturn(r)) {
            d.Qty5 = l.convQty;
            d.Unit2Id = static_cast<int>(l.unit2Id);
            rows::Insert(cnTrn, d);
            continue;
        }
        d.Rate = l.rate;
        d.PrdExt3 = l.qcRemark;
        d.PrdExt4 = l.qcBy;
        d.Qty4 = l.secQty;
        d.PackId = l.packId;
        d.ArtNo = static_cast<long>(l.packs);
        d.DRemark = l.remark;
        d.Qty6 = l.poQty;
        rows::Insert(cnTrn, d);
    }
}

void WriteStockLines(db::Connection& cnTrn, const Receipt& r) {
    rows::DeleteOf<rows::SF2>(cnTrn, r.sf1Id);
    for (const ReceiptLine& l : r.lines) {
        // A fully rejected line keeps its receipt row but gets no stock row, so SrNo can have gaps
        // in SF2. Kinds that stock every line pass even at zero.
        if (!EveryLineStocked(r) && !(l.accQty > 0)) continue;
        rows::Insert(cnTrn, rows::SF2{.SF2Id = rows::NewKey<rows::SF2>(cnTrn),
                                      .SF1Id = r.sf1Id,
                                      .SrNo = static_cast<int>(l.srNo),
                                      .PrdId = l.prdId,
                                      .Qty = l.accQty,
                                      .UnitId = l.unitId,
                                      .Rate = ProcessReturn(r) || Variant(r) ? 0 : l.rate});
    }
}

// The receipt as the link rules see it: its accepted lines at their grid rows,
// without rates; a receipt for processing at its rates, with its total.
links::LinkDoc ReceiptLinkDoc(const db::Connection& cnMst, const document::DocScope& scope,
                              const Receipt& r) {
    links::LinkDoc doc{.docType = "1",
                       .trnId = r.head.key,
                       .sf1Id = r.sf1Id,
                       .docId = r.head.docId,
                       .docPref = r.head.docPref,
                       .docNo = r.head.docNo,
                       .docDate = r.head.docDate,
                       .grpId = ReceiptPartyGroup(cnMst, r.head.partyId),
                       .actId = r.head.partyId,
                       .docAmt = ForProcess(r) ? Total(r) : 0,
                       .userId = scope.userId};
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const ReceiptLine& l = r.lines[i];
        if (!EveryLineStocked(r) && !(l.accQty > 0)) continue;
        // The number is the grid row, not l.srNo, and skipped lines leave gaps: accepted
        // quantities of 4, 0 and 6 give rows 1 and 3. The drawn line's key goes along only at
        // status "2".
        doc.lines.push_back({.srNo = static_cast<int>(i) + 1,
                             .prdId = l.prdId,
                             .qty = l.accQty,
                             .rate = ForProcess(r) ? l.rate : 0,
                             .lnkNew1Id = r.head.status == "2" ? l.lnkNew1Id : 0});
    }
    return doc;
}

// What a receipt for processing offers: with a bill the output product alone,
// in mode 2 the products to return, else its own lines.
links::LinkDoc OfferOf(links::LinkDoc doc, const Receipt& r, int procMode) {
    if (!ForProcess(r)) return doc;
    // A bill takes precedence over the mode: the input lines are dropped and one line for the
    // output product stands in, numbered 0 and without a rate.
    if (r.bomId > 0) {
        doc.lines = {{.srNo = 0, .prdId = r.outputPrdId, .qty = r.outputQty, .rate = 0}};
        return doc;
    }
    if (procMode != 2) return doc;
    // Both lists are walked by one index. That holds because ReceiptLinkDoc skips no line of a
    // receipt for processing; a filter added there would pair the wrong lines here.
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const ReceiptLine& l = r.lines[i];
        doc.lines[i] = {.srNo = doc.lines[i].srNo, .prdId = l.prdId2, .qty = l.qtyPrd2, .rate = l.ratePrd2};
    }
    return doc;
}

void WriteReceiptExtras(db::Connection& cnTrn, const Receipt& r) {
    // Clearing first makes a repeated save replace the values instead of adding a second set.
    DeleteReceiptExtras(cnTrn, r.head.key);
    for (const ExtraField& f : r.extras)
        rows::Insert(cnTrn, rows::SpFldDet{.SpFldDetId = rows::NewKey<rows::SpFldDet>(cnTrn),
                                           .SPId = r.head.key,
                                           .SPFldDocType = "1",
                                           .SPFldId = f.fieldId,
                                           .SpFldVal = f.value});
}

// Each line passes the change of its acceptance since the last save; a
// product whose saved lines were removed passes what they had accepted.
std::vector<WTLine> RateMoves(const Receipt& r, const std::vector<rows::SPDet>& stored,
                              const std::optional<rows::SP>& held) {
    std::vector<WTLine> moves;
    // A new date: what was saved leaves its old day and all of it moves on the new one.
    if (held && held->DocDate && held->DocDate->DateOnly() != r.head.docDate.DateOnly()) {
        // Saved lines are undone on the old day and the typed ones enter in full on the new, so
        // savedAcc plays no part: 10 saved and 12 typed give 10 undone and 12 received. DateOnly
        // keeps a mere change of time out of this branch.
        for (const rows::SPDet& d : stored)
            if (d.Qty3 != 0) moves.push_back({*held->DocDate, d.PrdId, WTMove::ReceiptUndone, d.Qty3});
        for (const ReceiptLine& l : r.lines)
            if (l.accQty != 0) moves.push_back({r.head.docDate, l.prdId, WTMove::Receipt, l.accQty});
        return moves;
    }
    std::map<long, double> carried;
    // Say a product was saved with lines of 5 and 3, the second is removed and the first raised to
    // 6. The kept line moves 6 - 5 = 1, and the loop further down finds 8 - 5 = 3 gone and moves
    // -3, so 8 becomes 6.
    for (const ReceiptLine& l : r.lines) {
        moves.push_back({r.head.docDate, l.prdId, WTMove::Receipt, l.accQty - l.savedAcc});
        carried[l.prdId] += l.savedAcc;
    }
    std::map<long, double> before;
    // Keeps the products in the order of their saved lines, which the map, sorted by key, would
    // lose.
    std::vector<long> order;
    for (const rows::SPDet& d : stored) {
        if (!before.contains(d.PrdId)) order.push_back(d.PrdId);
        before[d.PrdId] += d.Qty3;
    }
    for (long prdId : order) {
        const double gone = before[prdId] - carried[prdId];
        // The tolerance keeps rounding left over from summing doubles from passing as a removed
        // line.
        if (std::abs(gone) > 1e-9) moves.push_back({r.head.docDate, prdId, WTMove::Receipt, -gone});
    }
    return moves;
}

}  // namespace

// One accepted line is enough to give the whole receipt its stock, offer and cross reference in
// SaveReceipt.
bool HasAcceptedQty(const Receipt& r) {
    for (const ReceiptLine& l : r.lines)
        if (l.accQty > 0) return true;
    return false;
}

// Stops at the first refusal, from header to lines to extra values, and leaves the database query
// for last; an empty result means the receipt passed.
document::Check CheckReceipt(const document::DocFiles& files, const document::DocScope& scope,
                             const Receipt& r, const EntryRules& rules, bool headerRequired) {
    if (r.head.partyId <= 0) return document::Refuse("TxtParty", "Please select the party.");
    if (r.head.docNo <= 0) return document::Refuse("txtDocNo", "Please enter the document number.");
    if (headerRequired) {
        const std::pair<const std::string*, std::pair<const char*, const char*>> required[] = {
            {&r.orderNo, {"TxtOrderNo", "Enter Order No."}},
            {&r.dcNo, {"txtDCNo", "Enter DC No."}},
            {&r.lrNo, {"txtLRNo", "Enter LR No."}},
            {&r.vehNo, {"txtVehNo", "Enter Vehicle No."}},
            {&r.transport, {"txtTnpt", "Enter Transport name."}},
            {&r.remark, {"txtRmk", "Enter document remark."}}};
        for (const auto& [text, box] : required)
            if (kv::Trim(*text).empty())
                return document::Refuse(box.first, box.second, ui::vbInformation, document::kValidationCap);
    }
    if (r.lines.empty()) return document::Refuse("Fg", "Please select at least one product.");
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const ReceiptLine& l = r.lines[i];
        const int line = static_cast<int>(i) + 1;
        if (headerRequired && l.unitId <= 0) return ReceiptLineRefusal("Select Unit of product.", line);
        // With the quality system on, a line may be saved with nothing accepted yet, which is why
        // SaveReceipt has a path for receipts that reach no stock.
        if (!rules.qcSystem && !(l.accQty > 0))
            return ReceiptLineRefusal("Accepted Quantity can not be zero.", line);
        // Variants are done here, and processing receipts a few lines below, so the packing method
        // and balance rules apply to the remaining kinds.
        if (Variant(r)) continue;
        if (Processing(r)) {
            if (ForProcess(r) && rules.ProcMode() == 2 && l.prdId2 <= 0)
                return ReceiptLineRefusal(
                    "As per your settings the product to return must be entered.\rPlease enter product to "
                    "return for " +
                        l.prdName,
                    line, document::kValidation);
            continue;
        }
        if (l.packId <= 0) return ReceiptLineRefusal("Enter Packing Method.", line);
        // Applies to lines drawn from links: with 10 pending, a challan quantity of 12 is refused
        // and 10 passes.
        if (r.head.status == "2" && l.chlQty > l.pending)
            return ReceiptLineRefusal("Quantity can not be more than balance quantity.", line);
    }
    // The field's own code picks its rule, and a code other than these three checks nothing. The
    // refusal's line is the row in fgExtra, not in the product grid.
    for (std::size_t i = 0; i < r.extras.size(); ++i) {
        const ExtraField& f = r.extras[i];
        const char* text = nullptr;
        if (f.valid == "1" && kv::Trim(f.value).empty())
            text = "Blank Value is not allowded.";
        else if (f.valid == "2" && kv::Val(f.value) < 0)
            text = "Value can not be zero.";
        else if (f.valid == "3" && !(kv::Val(f.value) > 0))
            text = "Value can not be Less than or equal to zero or blank.";
        if (!text) continue;
        document::Refusal refusal =
            document::Refuse("fgExtra", text, ui::vbInformation, document::kValidationCap);
        refusal.line = static_cast<int>(i) + 1;
        return refusal;
    }
    // A challan number may serve one non-returnable receipt per party within the same NewID and
    // OldId. Case and outer blanks do not count, so " ab12 " clashes with "AB12", while a header
    // without lines does not clash.
    if (r.head.docId == kGrnNonReturnable && !kv::Trim(r.dcNo).empty()) {
        std::string sql =
            "SELECT SP.DocPref, SP.DocNo FROM SP WHERE NewID = ? AND OldId = ? AND Act1Id = ? AND DocId = ? "
            "AND upper(trim(DCNo)) = ? AND EXISTS (SELECT 1 FROM SPDet WHERE SPDet.SPId = SP.SPId)";
        db::Params p{scope.newId, scope.oldId, r.head.partyId, kGrnNonReturnable,
                     kv::ToUpper(kv::Trim(r.dcNo))};
        // An edited receipt would otherwise find itself and be refused for its own number.
        if (!r.head.isNew) {
            sql += " AND SP.SPId <> ?";
            p.emplace_back(r.head.key);
        }
        db::Recordset rs;
        rs.Open(files.cnTrn, sql + " ORDER BY SP.SPId LIMIT 1", p);
        if (!rs.Eof())
            return document::Refuse("txtDCNo",
                                    "DC No. " + r.dcNo + " has already used in GRN No. " +
                                        kv::Trim(rs[0].ToString() + std::to_string(rs[1].ToLong())),
                                    ui::vbExclamation);
    }
    return std::nullopt;
}

// Works on a copy, so a failure leaves the caller's receipt as typed. The caller has to go on with
// the returned one, which carries the final number and keys.
Receipt SaveReceipt(const document::DocFiles& files, const document::DocScope& scope, const Receipt& typed) {
    Receipt r = typed;
    const bool stock = EveryLineStocked(r) || HasAcceptedQty(r);
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);

    std::optional<rows::SP> held;
    std::vector<rows::SPDet> stored;
    if (r.head.isNew) {
        const document::DocKind kind = document::SPDocs(scope.newId, scope.oldId, r.head.docId);
        // The number is tested again inside the transaction, since another receipt may have taken
        // it after it was shown; the next one is then used without asking.
        if (document::DocNoTaken(cn, kind, r.head.docPref, r.head.docNo))
            r.head.docNo = document::NextDocNo(cn, kind, r.head.docPref);
        // Keys a failed attempt left behind are not this receipt's.
        r.sf1Id = r.mdlDefMId = r.lnkTrn1Id = 0;
    } else {
        if (r.head.key > 0) held = rows::Load<rows::SP>(cn, r.head.key);
        // An edit needs its stored header: a receipt deleted meanwhile raises DocumentGone before
        // anything is written. The old lines are loaded now because WriteReceiptLines deletes
        // them.
        if (!held) throw document::DocumentGone();
        stored = rows::LoadOf<rows::SPDet>(cn, r.head.key);
    }
    WriteReceiptHeader(cn, files.cnMst, scope, r, held);

    document::StockHead head{r.head.docPref, r.head.docNo, r.head.docId, r.head.docDate, r.head.partyId};
    head.sttsId = scope.sttsId;
    // Comes before WriteStockLines, which files its rows under r.sf1Id.
    document::WriteStockHead(cn, scope, head, stock, r.sf1Id);
    WriteReceiptLines(cn, r);
    if (stock) {
        WriteStockLines(cn, r);
        const links::LinkDoc doc = ReceiptLinkDoc(files.cnMst, scope, r);
        const int procMode = ForProcess(r) ? ProcMode(ReadDocSet1(files, scope, r.head.docId)) : 0;
        // OfferOf changes a copy, so the drawing below still sees the receipt's own lines even
        // where another product is offered.
        links::WriteOffer(cn, files.cnMst, scope.newId, scope.oldId, OfferOf(doc, r, procMode), scope.today);
        if (r.head.status == "2") {
            links::WriteDrawing(cn, scope.newId, scope.oldId, r.agQDefId, doc);
            r.lnkTrn1Id = db::QueryKey(
                cn, "SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = '1' AND TrnId = ? ORDER BY LnkTrn1Id",
                {r.head.key});
        }
        WriteReceiptExtras(cn, r);
        r.mdlDefMId = document::WriteCrossRef(cn, r.mdlDefMId, r.head.key, r.head.docDate,
                                              document::kStockEngine, r.sf1Id);
    } else if (held) {
        // Nothing accepted any more: the receipt offers and holds nothing, as a new one would.
        links::DeleteOffer(cn, scope.newId, scope.oldId, "1", r.head.key);
        links::DeleteDrawing(cn, scope.newId, scope.oldId, "1", r.head.key);
        DeleteReceiptExtras(cn, r.head.key);
        document::DeleteKey<rows::MdlsDefM>(cn, r.mdlDefMId);
        r.mdlDefMId = r.lnkTrn1Id = 0;
    }
    // A new receipt with nothing accepted has nothing to move, but an edited one may have to take
    // back what it had accepted before.
    if (!EveryLineStocked(r) && (stock || held)) {
        const std::vector<WTLine> moves = RateMoves(r, stored, held);
        UpWTRates(cn, moves);
    }
    t.Commit();
    r.head.isNew = false;
    // The next save passes on just the change: after 10 is saved here, accepting 12 moves 2.
    // Without this the 10 would be counted twice.
    for (ReceiptLine& l : r.lines) l.savedAcc = l.accQty;
    return r;
}

// Changes rates alone and leaves quantities, links and averages as they are. Lines are matched by
// srNo, so it has to be the number they were saved with.
void SaveReceiptRates(const document::DocFiles& files, const Receipt& r) {
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);
    if (r.head.key <= 0 || !rows::Load<rows::SP>(cn, r.head.key)) throw document::DocumentGone();
    for (const ReceiptLine& l : r.lines) {
        cn.Execute("UPDATE SPDet SET Rate = ? WHERE SPId = ? AND SrNo = ?", {l.rate, r.head.key, l.srNo});
        if (r.sf1Id > 0)
            cn.Execute("UPDATE SF2 SET Rate = ? WHERE SF1Id = ? AND SrNo = ?", {l.rate, r.sf1Id, l.srNo});
    }
    t.Commit();
}

void DeleteReceipt(const document::DocFiles& files, const document::DocScope& scope, long key) {
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);
    const auto sp = rows::Load<rows::SP>(cn, key);
    // A receipt already gone counts as deleted: no error is raised and nothing is changed.
    if (!sp) return;
    const long mdlDefMId =
        db::QueryKey(cn,
                     "SELECT MdlDefMId FROM MdlsDefM WHERE MdlId = 19 AND EngnId = 2 AND MdlFrTrnId = ? "
                     "ORDER BY MdlDefMId",
                     {key});
    // The stock header is known through the cross reference alone, so its key is read before that
    // row is deleted.
    const long sf1Id =
        mdlDefMId > 0 ? db::QueryKey(cn, "SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlDefMId = ?", {mdlDefMId})
                      : 0;
    // Collected while the lines still exist, and just for kinds whose saves move the averages.
    // Accepted quantities are undone on the receipt's own date.
    std::vector<WTLine> moves;
    if (sf1Id > 0 && sp->DocId != kGrnForProcess && sp->DocId != kGrnProcessReturn &&
        !IsReceiptVariant(sp->DocId))
        for (const rows::SPDet& d : rows::LoadOf<rows::SPDet>(cn, key))
            if (d.Qty3 > 0)
                moves.push_back({sp->DocDate.value_or(kv::Date{}), d.PrdId, WTMove::ReceiptUndone, d.Qty3});

    document::DeleteWithLines<rows::SPDet, rows::SP>(cn, key);
    DeleteReceiptExtras(cn, key);
    document::DeleteWithLines<rows::SF2, rows::SF1>(cn, sf1Id);
    document::DeleteKey<rows::MdlsDefM>(cn, mdlDefMId);
    links::DeleteOffer(cn, scope.newId, scope.oldId, "1", key);
    // Only a receipt at status "2" wrote a drawing, whereas an offer may exist at any status.
    if (sp->SttsId == "2") links::DeleteDrawing(cn, scope.newId, scope.oldId, "1", key);
    if (!moves.empty()) UpWTRates(cn, moves);
    t.Commit();
}

}  // namespace stores
