/*
 * Writes a purchase invoice and the rows that hang on it: TDS charges, stock rows, excise
 * register, link offers, voucher, bill settlement and TDS journal. SavePurInv checks the values
 * and masters first, then runs the writers in one transaction over a working copy of the document.
 * That copy carries the keys forward: the header step sets the invoice key and number, the stock
 * and voucher steps set theirs, and later steps store them, so the order of calls matters.
 * PlanPurVoucher, PurBillDoc and PurStamp also serve the loading and recalculation code.
 */
#include "purchase/PurSave.h"

#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <set>

#include "document/core/BillLinks.h"
#include "document/core/DocNumbers.h"
#include "document/core/MastersGone.h"
#include "document/core/PostedRows.h"
#include "document/core/PostingFailed.h"
#include "document/core/VoucherPosting.h"
#include "links/LinkRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "purchase/PurHeader.h"
#include "purchase/PurLinks.h"
#include "rules/AmountLimits.h"
#include "rules/Decimals.h"
#include "rules/LinkSteps.h"
#include "rules/StoredStamp.h"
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

// The amount as the invoice stores it: two decimals.
double F(double value) { return kv::Val(FormatDec(value, 2)); }

// Line tax types booked apart from the purchase amount.
constexpr int kTaxVat = 1, kTaxCst = 2, kTaxSt = 9;

using rows::NewKey;

using rows::Put;

// Saves the header as a new SP row or over the stored one. For an edit the stored row is the
// starting point, so columns not assigned below keep their values.
void WriteHeader(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                 PurDoc& d) {
    rows::SP sp;
    std::optional<rows::SP> held;
    if (!d.head.isNew) {
        // The row is read again inside the save because it may have been deleted or changed since
        // it was loaded.
        held = document::HeldHeader(cnTrn, d.head);
        if (!held) throw document::DocumentGone();
        // A stamp of 0 means none was taken, and the comparison is skipped.
        if (d.stamp != 0 && PurStamp(cnTrn, d.head.key) != d.stamp) throw DocumentChanged();
        sp = *held;
    } else {
        // The number offered on screen may have been used meanwhile. If so the next free one of
        // the prefix is taken and put back in d, from where the stock head, register and voucher
        // pick it up.
        if (document::DocNoTaken(cnTrn, document::SPDocs(scope.newId, scope.oldId, kPurInvoice),
                                 d.head.docPref, d.head.docNo))
            d.head.docNo = document::NextDocNo(cnTrn, document::SPDocs(scope.newId, scope.oldId, kPurInvoice),
                                               d.head.docPref);
        // Key, prefix and number are set for a new invoice only; an edited header row keeps those
        // it has.
        sp.SPId = NewKey<rows::SP>(cnTrn);
        sp.DocPref = d.head.docPref;
        sp.DocNo = d.head.docNo;
    }
    sp.NewID = scope.newId;
    sp.OldId = scope.oldId;
    sp.LocId = scope.locId;
    sp.SManId = sp.GdnId = 0;
    sp.CNTId = sp.CustId = sp.CatId = sp.LinkId = 0;
    sp.File1Id = 0;
    sp.AmtRct = 0;
    sp.IdMark1 = d.jobName;
    sp.IdMark2 = d.colour;
    sp.DocId = kPurInvoice;
    sp.DocDate = d.head.docDate;
    sp.Grp1Id = masters::AccountGroup(cnMst, d.head.partyId);
    sp.Act1Id = d.head.partyId;
    sp.Grp2Id = masters::AccountGroup(cnMst, d.purActId);
    sp.Act2Id = d.purActId;
    sp.NatRmvId = d.exGoodId;
    sp.DueDays = d.dueDays;
    // The LR reference goes into the DC columns and, further down, the GRN reference into the LR
    // columns. LoadPurInv and SourceRefs read them back by this arrangement.
    sp.DCNo = d.lrNo;
    sp.DCDate = d.lrDate;
    sp.PONo = d.orderNo;
    sp.PODate = d.orderDate;
    sp.DispThrough.clear();
    sp.DispDocNo.clear();
    sp.DispDocDate = sp.IssDate = sp.RemvDate = scope.today;
    sp.IssTime = sp.RemvTime = "00:00";
    sp.Destination = d.destination;
    sp.TermsDelevary = d.chapterHead;
    sp.BillNo = d.billNo;
    sp.BillDate = d.billDate;
    sp.STaxType = d.sTaxType;
    // Every footer box is kept so that the invoice comes back as saved; the
    // CST pair lives in AddOthRate/AddOthVal, the add-other charge in SurRate/SurVal.
    const auto footer = [&](int code) { return F(d.footer[static_cast<std::size_t>(code)]); };
    sp.DiscRate = footer(box::kDiscRate);
    sp.DiscVal = footer(box::kDiscVal);
    sp.STaxRate = footer(box::kVatRate);
    sp.STaxVal = footer(box::kVatVal);
    sp.TOTRate = footer(box::kTotRate);
    sp.TOTVal = footer(box::kTotVal);
    sp.AddOthRate = footer(box::kCstRate);
    sp.AddOthVal = footer(box::kCstVal);
    sp.PackChrgRate = footer(box::kPackRate);
    sp.PackChrgVal = footer(box::kPackVal);
    sp.ETRate = footer(box::kETRate);
    sp.ETVal = footer(box::kETVal);
    sp.TaxSurRate = footer(box::kSurRate);
    sp.TaxSurVal = footer(box::kSurVal);
    // Stored explicitly so that loading need not infer the option; LoadPurInv falls back on the
    // CST figures only when this column is 0.
    sp.TaxOption = d.cst ? rows::kTaxOptionCst : rows::kTaxOptionVat;
    sp.ExcRate = F(d.dutyRate);
    sp.ExcVal = sp.FreightVal = 0;
    // These charges come from the document's own members and not from the footer array, so whoever
    // fills a PurDoc must keep both in step.
    sp.SurRate = d.addOthRate;
    sp.SurVal = d.addOthVal;
    sp.LessOthRate = d.lessOthRate;
    sp.LessOthVal = d.lessOthVal;
    sp.TransIns = d.transIns;
    sp.RoundUp = d.roundOff;
    sp.DocRmk = d.remark;
    sp.VehNo = d.vehNo;
    sp.LRNo = d.grnNo;
    sp.LRDate = d.grnDate;
    sp.DCGRN = d.dcGrn;
    sp.FreightType.clear();
    sp.TPTName = d.transport;
    sp.UpStk = d.dontUpdateStock ? "2" : "1";
    sp.SttsId = d.head.status;
    sp.UserId = scope.userId;
    // The bill type is the first character; the rest belongs to others.
    const std::string rest = sp.Ext1.size() > 1 ? sp.Ext1.substr(1) : std::string();
    // Bill type 2 over a stored "1AB" gives "2AB". The type must stay a single digit: two digits
    // would push the rest along, and loading reads only the first character.
    sp.Ext1 = std::to_string(d.billType) + rest;
    document::WriteDocHeader(cnTrn, sp, held.has_value());
    // The lines, charges, cross references and journal link are all stored under this key, so
    // nothing may be written for a new invoice before this step.
    d.head.key = sp.SPId;
}

// Keeps the TDS charges in one SP1 row, reusing the first stored one. The row is written even when
// all charges are zero, so a saved invoice has one for LoadPurTDS to find.
void WriteTdsCharges(db::Connection& cnTrn, const PurDoc& d) {
    const Tds& t = d.tds;
    const auto v = [](const std::string& text) { return F(kv::Val(text)); };
    const std::vector<rows::SP1> held = rows::LoadOf<rows::SP1>(cnTrn, d.head.key);
    rows::SP1 row =
        held.empty() ? rows::SP1{.SP1Id = rows::NewKey<rows::SP1>(cnTrn), .SPId = d.head.key} : held.front();
    // The F1 to F4 pairs are tax, cess, higher cess and surcharge; LoadPurTDS reads them by that
    // order.
    row.F1Rate = v(t.rate);
    row.F1Val = v(t.val);
    row.F2Rate = v(t.eCessRate);
    row.F2Val = v(t.eCessVal);
    row.F3Rate = v(t.heCessRate);
    row.F3Val = v(t.heCessVal);
    row.F4Rate = v(t.surRate);
    row.F4Val = v(t.surVal);
    rows::Put(cnTrn, row, !held.empty());
}

// Passes on whether stock is to be updated along with the stock key held so far. WriteLines writes
// stock rows only when that key is above 0, so this runs before it.
void WriteStockHeader(db::Connection& cnTrn, const document::DocScope& scope, PurDoc& d) {
    document::WriteStockHead(cnTrn, scope,
                             {d.head.docPref, d.head.docNo, kPurInvoice, d.head.docDate, d.head.partyId},
                             !d.dontUpdateStock, d.keys.sf1Id);
}

// Maps a grid line to its stored row. The invoice key is taken from the document, so the header
// must have been written first.
rows::SPDet LineRow(const PurDoc& d, const PurLine& l) {
    rows::SPDet r;
    r.SPId = d.head.key;
    r.SrNo = l.srNo;
    r.PrdId = l.prdId;
    r.Qty = l.qty;
    r.UnitId = l.unitId;
    r.Rate = l.rate;
    r.Disc1Rate = l.discRate;
    r.Disc1Val = l.discVal;
    r.ExRate = r.EDRate = l.exRate;
    r.EDVal = l.duty;
    // Duty per unit is 0 for a line without quantity, which avoids dividing by zero. Duty 50 on
    // quantity 20 is stored as 2.5.
    r.ExPUnit = r.Qty != 0 ? r.EDVal / r.Qty : 0;
    r.PrdExt3 = l.remark;
    // PrdExt4 keeps the source line number, which ResolveSourceLines may have replaced before the
    // save began.
    r.PrdExt4 = l.srcSrNo;
    r.PrdExt5 = PurTaxCode(l);
    r.PackId = l.packId;
    r.ArtNo = static_cast<long>(kv::Val(l.nos));
    r.STax1Rate = l.taxRate;
    r.STax1Val = l.taxVal;
    r.DRemark = r.SPDetExt = " ";
    r.PackChrgRate = l.packRate;
    r.PackChrgVal = l.packVal;
    r.Add1Rate = 1;
    r.Add1Val = l.add;
    r.ECessRate = l.eCessRate;
    r.ECessVal = l.eCessVal;
    r.HECessRate = l.heCessRate;
    r.HECessVal = l.heCessVal;
    return r;
}

// The register row of each product: the sums of its lines, the rates of its last.
struct ExciseSum {
    // Points into the document's lines, so those must not be added to or moved while the sums are
    // in use.
    const PurLine* last = nullptr;
    double qty = 0, assVal = 0, duty = 0, eCess = 0, heCess = 0;
};

// Replaces the stock rows, saves the invoice lines and brings the excise register in step with
// them. Stock rows follow the lines one to one, while the register gets one row for each product.
void WriteLines(db::Connection& cnTrn, const document::DocScope& scope, const PurDoc& d) {
    // Stock rows are not matched to lines but removed and inserted afresh below.
    if (d.keys.sf1Id > 0) rows::DeleteOf<rows::SF2>(cnTrn, d.keys.sf1Id);

    // Two lines of product 7 with quantities 10 and 5 end as one entry with quantity 15 and the
    // rates of the second line.
    std::map<long, ExciseSum> excise;
    for (const PurLine& l : d.lines) {
        ExciseSum& s = excise[l.prdId];
        s.last = &l;
        s.qty += l.qty;
        s.assVal += l.assVal;
        s.duty += l.duty;
        s.eCess += l.eCessVal;
        s.heCess += l.heCessVal;
    }
    std::map<long, rows::Ex1> held;
    // Register rows of products no longer on the invoice are deleted. For the others the first row
    // of a product is kept for updating, so that it retains its key and serial number.
    for (const rows::Ex1& e : rows::LoadOf<rows::Ex1>(cnTrn, d.head.key)) {
        if (!excise.contains(e.ExPrdId))
            rows::Delete<rows::Ex1>(cnTrn, e.Ex1Id);
        else if (!held.contains(e.ExPrdId))
            held.emplace(e.ExPrdId, e);
    }

    std::vector<rows::SPDet> details;
    for (const PurLine& l : d.lines) details.push_back(LineRow(d, l));
    document::WriteDocLines(cnTrn, d.head.key, details);
    std::set<long> written;
    for (const rows::SPDet& r : details) {
        // This stands before the check for repeated products, since a product on two lines needs
        // two stock rows.
        if (d.keys.sf1Id > 0)
            rows::Insert(cnTrn, rows::SF2{.SF2Id = NewKey<rows::SF2>(cnTrn),
                                          .SF1Id = d.keys.sf1Id,
                                          .SrNo = r.SrNo,
                                          .PrdId = r.PrdId,
                                          .Qty = r.Qty,
                                          .UnitId = r.UnitId,
                                          .Rate = r.Rate});
        // The insert reports false for a product already handled, so its register row is written
        // only at its first line, with the sums of all its lines.
        if (!written.insert(r.PrdId).second) continue;
        const ExciseSum& s = excise.at(r.PrdId);
        const auto found = held.find(r.PrdId);
        rows::Ex1 e;
        if (found != held.end()) {
            e = found->second;
        } else {
            e.Ex1Id = NewKey<rows::Ex1>(cnTrn);
            e.NewId = scope.newId;
            e.OldId = scope.oldId;
            e.LocId = scope.locId;
            e.CostId = 0;
            e.DocType = "PURC";
            // A new register row takes the number one above the highest used for purchase
            // invoices, 42 after 41. Rows already held skip this and keep theirs.
            e.ExSrNo =
                db::QueryKey(cnTrn, "SELECT max(ExSrNo) FROM Ex1 WHERE ExDocId = ?", {kPurInvoice}) + 1;
            e.ExDocId = kPurInvoice;
            e.ExTrnId = d.head.key;
            e.ExDocPref = d.head.docPref;
            e.ExDocNo = d.head.docNo;
            e.ExPrdId = r.PrdId;
        }
        const PurLine& last = *s.last;
        // From here on the fields are refreshed for new and held rows alike, as an edit may change
        // date, party, quantity or rates.
        e.ExDocDate = d.head.docDate;
        e.ExActId = d.head.partyId;
        e.ExQty = s.qty;
        e.ExUnitId = last.unitId;
        e.Rate = last.rate;
        // Rounded once after adding up, so rounding differences of single lines do not build up in
        // the register.
        e.AssVal = F(s.assVal);
        e.ExRate = last.exRate;
        e.ExAmt = F(s.duty);
        e.ETRate = last.eCessRate;
        e.ETAmt = F(s.eCess);
        e.HERate = last.heCessRate;
        e.HEAmt = F(s.heCess);
        e.IsPay.clear();
        e.ExExt.clear();
        Put(cnTrn, e, found != held.end());
    }
}

// Ties the invoice to its voucher and its stock head, the links LoadPurKeys later follows. It
// needs both keys, so it runs after the stock head and the voucher are written, and it keeps the
// keys of the link rows it gets back.
void WriteCrossRefs(db::Connection& cnTrn, const PurDoc& d, PurKeys& keys) {
    keys.mdlVoucherId = document::WriteCrossRef(cnTrn, keys.mdlVoucherId, d.head.key, d.head.docDate,
                                                document::kVoucherEngine, keys.file1Id);
    keys.mdlStockId = document::WriteCrossRef(cnTrn, keys.mdlStockId, d.head.key, d.head.docDate,
                                              document::kStockEngine, keys.sf1Id);
}

void WriteVoucher(const document::DocFiles& f, const document::DocScope& scope, PurDoc& d) {
    document::VoucherHead head;
    head.docId = kPurInvoice;
    head.docPref = d.head.docPref;
    head.docNo = d.head.docNo;
    head.docDate = d.head.docDate;
    head.grpId = masters::AccountGroup(f.cnMst, d.head.partyId);
    head.actId = d.head.partyId;
    head.amount = d.net;
    head.chqDate = scope.today;
    head.locId = scope.locId;
    head.linkId = 0;
    head.userId = scope.userId;
    // The plan reads the document's amounts as they stand and works nothing out again, so net,
    // round-off and taxes must already agree.
    const document::VoucherPlan plan = PlanPurVoucher(f.cnSet, f.cnMst, scope, d);
    document::RunPosting([&] {
        // The key returned is kept in d because the bill settlement and the cross references that
        // follow store it.
        d.keys.file1Id = document::PostDocument(f.cnTrn, f.cnMst, scope, head, d.keys.file1Id, plan);
    });
}

// The offer of the invoice's lines under every definition based on its kind
// and, on the first save of one built from links, what it drew.
void WriteLinkRows(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                   const PurDoc& d) {
    // Only the first save draws: a linked invoice is never edited, and its
    // definition is not read back with it.
    document::WriteBillLinkRows(cnTrn, scope, d.head,
                                {.docId = kPurInvoice,
                                 .sf1Id = d.keys.sf1Id,
                                 .grpId = masters::AccountGroup(cnMst, d.head.partyId),
                                 .net = d.net,
                                 .draws = d.head.isNew && d.head.status == "2",
                                 .agQDefId = d.agQDefId,
                                 .offers = document::BillOfferDefinitions(cnMst, scope, kPurInvoice)},
                                document::BillLinkLines(d.lines));
}

// A new invoice loaded through more than one link step keeps the line number
// of its product in the document that many steps back.
void ResolveSourceLines(const db::Connection& cnTrn, PurDoc& d) {
    // With one step or none the line number set by LinkedLine from the pick already stands. Stored
    // invoices are left alone, as loading clears the offer keys this search starts from.
    if (!d.head.isNew || d.linkSteps <= 1) return;
    for (PurLine& l : d.lines) {
        std::string docType;
        long trnId = 0;
        db::Recordset rs;
        // The search starts from the document behind the line's offer. Without an offer row it is
        // made with key 0 and an empty type.
        rs.Open(cnTrn, "SELECT DocType, TrnId FROM LnkNew1 WHERE LnkNew1Id = ?", {l.lnkNew1Id});
        if (!rs.Eof()) {
            docType = kv::Trim(rs[0].IsNull() ? std::string() : rs[0].ToString());
            trnId = static_cast<long>(rs[1].ToLong());
        }
        l.srcSrNo = std::to_string(GetLinkSrcPrd(d.linkSteps, l.prdId, trnId, docType));
    }
}

// The hour and minute of the clock without leading zeros, as 9:5.
std::string ClockTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // localtime_r fills this local structure, where localtime would return one shared by the whole
    // process.
    std::tm t{};
    localtime_r(&now, &t);
    return std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min);
}

}  // namespace

// Adds tax, surcharge and both cesses from their box texts: 100, 0, 2 and 1 give 103. SaveTDSJV
// keeps a journal only when this is above 0.
double PurDoc::TdsTotal() const {
    return F(kv::Val(tds.val) + kv::Val(tds.surVal) + kv::Val(tds.eCessVal) + kv::Val(tds.heCessVal));
}

// Describes the invoice to the bill-by-bill accounts. Net value and voucher key are copied as they
// stand, so both must be settled before the call.
billwise::BwDoc PurBillDoc(const document::DocScope& scope, const PurDoc& doc, long partyId) {
    billwise::BwDoc b;
    b.newId = static_cast<std::int16_t>(scope.newId);
    b.oldId = static_cast<std::int16_t>(scope.oldId);
    b.locId = static_cast<std::int16_t>(scope.locId);
    b.actId = partyId;
    b.ownSide = "2";
    b.itemSide = "1";
    b.docId = kPurInvoice;
    b.docPref = doc.head.docPref;
    b.docNo = doc.head.docNo;
    b.docDate = doc.head.docDate;
    b.dueDate = doc.dueDate;
    b.file1Id = doc.keys.file1Id;
    b.amount = doc.net;
    return b;
}

std::string PurTaxCode(const PurLine& line) {
    const long type = static_cast<long>(line.taxTypeId);
    // Any text other than "Excise" counts as not excise, a blank one included.
    const bool excise = kv::Trim(line.stExc) == "Excise";
    return PurLineTaxCode(static_cast<int>(type), excise);
}

// Gathers the invoice's amounts by posting kind and lets SettleVoucherPlan complete them. It posts
// nothing itself, so that both the save and the recalculation can use it and book an invoice
// alike.
document::VoucherPlan PlanPurVoucher(const db::Connection& cnSet, const db::Connection& cnMst,
                                     const document::DocScope& scope, const PurDoc& doc, int docId) {
    document::VoucherPlan p;
    p.side = document::VoucherSide::Purchase;
    p.mainAct = doc.purActId;
    p.mainGrp = masters::AccountGroup(cnMst, doc.purActId);
    p.parts = document::InvoiceParts();
    for (const PurLine& l : doc.lines) {
        p.Part(Posting::ExciseDuty).amount += l.duty;
        p.Part(Posting::EducationCess).amount += l.eCessVal;
        p.Part(Posting::HigherEducationCess).amount += l.heCessVal;
        // Line discounts and the footer discount added below share one part: lines of 60 and 40
        // with a footer discount of 20 give 120. LoadPurInv has to separate them again for
        // invoices whose header lacks the discount.
        p.Part(Posting::Discount).amount += l.discVal;
        p.Part(Posting::AddOther).amount += l.add;
        document::AddLineTax(p, static_cast<int>(l.taxTypeId), l.taxVal);
    }
    p.Part(Posting::AddOther).amount += doc.addOthVal;
    p.Part(Posting::Discount).amount += doc.discVal;
    // Assigned and not added, since these two charges exist only for the whole invoice and no line
    // contributes to them.
    p.Part(Posting::LessOther).amount = doc.lessOthVal;
    p.Part(Posting::Insurance).amount = doc.transIns;

    document::VoucherDoc v;
    v.docId = docId;
    v.docDate = doc.head.docDate;
    v.net = doc.net;
    v.roundOff = doc.roundOff;
    v.sTaxVal = doc.sTaxVal;
    v.etVal = doc.etVal;
    // Comes last because it takes the filled parts together with the net value and round-off.
    document::SettleVoucherPlan(cnSet, scope, v, p);
    return p;
}

// Removes the journal's lines before its head and then the System row tying it to the invoice. The
// keys are set to 0 so that a later SaveTDSJV starts a new journal and does not look for the
// deleted one.
void DeleteTDSJV(db::Connection& cnTrn, PurKeys& keys) {
    if (keys.tdsFile1Id > 0) {
        rows::DeleteOf<rows::File2>(cnTrn, keys.tdsFile1Id);
        rows::Delete<rows::File1>(cnTrn, keys.tdsFile1Id);
    }
    if (keys.tdsSystemId > 0) rows::Delete<rows::System>(cnTrn, keys.tdsSystemId);
    keys.tdsFile1Id = keys.tdsSystemId = 0;
}

// Keeps one journal in step with the invoice's TDS: creates it, updates it, or removes it when the
// total is no longer above 0. The invoice key must be set, as the link row stores it.
void SaveTDSJV(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
               const PurDoc& doc, PurKeys& keys) {
    const double total = doc.TdsTotal();
    if (total <= 0) {
        DeleteTDSJV(cnTrn, keys);
        return;
    }
    // The journal keeps the number it was first saved under; a new one takes
    // the next of the "Auto" journals.
    document::VoucherHead head;
    head.docId = kJournalDoc;
    head.docPref = "Auto";
    // A key whose voucher row no longer exists is treated like no key, so the journal gets a
    // number again.
    if (keys.tdsFile1Id <= 0 || !rows::Load<rows::File1>(cnTrn, keys.tdsFile1Id))
        head.docNo = document::NextDocNo(cnTrn, {document::kFile1, scope.newId, scope.oldId, kJournalDoc},
                                         head.docPref);
    head.docDate = doc.head.docDate;
    head.docTime = ClockTime();
    head.grpId = masters::AccountGroup(cnMst, doc.head.partyId);
    head.actId = doc.head.partyId;
    head.effect = "1";
    head.amount = total;
    head.remark = "This is auto entry passed from purchase voucher number " + doc.head.docPref +
                  std::to_string(doc.head.docNo) + " dated " + doc.head.docDate.Format("dd-MMM-yyyy") +
                  " for TDS deductions";
    head.chqDate = scope.today;
    head.locId = scope.locId;
    head.userId = scope.userId;
    // The status is changed on a copy, so the caller's scope keeps its own.
    document::DocScope journal = scope;
    journal.sttsId = "1";
    const long file1Id = document::WriteVoucherHead(cnTrn, journal, head, keys.tdsFile1Id);
    keys.tdsFile1Id = file1Id;

    const std::vector<rows::File2> lines = rows::LoadOf<rows::File2>(cnTrn, file1Id);
    // The journal has a single line, so the first stored one is reused and a new one is made only
    // when there is none.
    rows::File2 l = lines.empty() ? rows::File2{} : lines.front();
    if (lines.empty()) {
        l.File2Id = NewKey<rows::File2>(cnTrn);
        l.File1Id = file1Id;
    }
    l.GrpId = kTdsGroup;
    l.ActId = kTdsAccount;
    // The head carries effect "1" for the party and this line "2" for the TDS account with the
    // same total, which makes the two sides equal.
    l.ActEffect = "2";
    l.Amt = total;
    l.ChqNo.clear();
    l.ChqDate = scope.today;
    l.DrawnBank = 0;
    l.DocRmk.clear();
    Put(cnTrn, l, !lines.empty());

    std::optional<rows::System> sys;
    // The stored link row may be gone although its key is known; a new row is then made with a new
    // key.
    if (keys.tdsSystemId > 0) sys = rows::Load<rows::System>(cnTrn, keys.tdsSystemId);
    rows::System s = sys.value_or(rows::System{});
    if (!sys) s.SystemId = NewKey<rows::System>(cnTrn);
    // LoadPurKeys finds the journal by exactly these type codes and ids, so they must match its
    // query.
    s.ScrType = "1";
    s.ScrId = doc.head.key;
    s.ScrDocId = kPurInvoice;
    s.DstType = "3";
    s.DstId = file1Id;
    s.DstDocId = kJournalDoc;
    s.SysExt.clear();
    Put(cnTrn, s, sys.has_value());
    keys.tdsSystemId = s.SystemId;
}

// Looks for another purchase invoice of the same party and year scope with this bill number,
// ignoring case and outer spaces. It returns that invoice's prefix and number, such as "PI12", or
// an empty string when there is none.
std::string DuplicateBillNo(const db::Connection& cnTrn, int newId, int oldId, long partyId,
                            const std::string& billNo, long exceptSpId) {
    db::Recordset rs;
    // Joining SPDet leaves out headers without lines, which LoadPurInv does not count as invoices
    // either. The last condition keeps an invoice under edit from matching itself.
    rs.Open(cnTrn,
            "SELECT SP.DocPref, SP.DocNo FROM SP, SPDet WHERE SP.SPId = SPDet.SPId AND SP.NewID = ? AND "
            "SP.OldId = ? AND SP.Act1Id = ? AND upper(trim(SP.BillNo)) = upper(trim(?)) AND SP.DocId = ? AND "
            "SP.SPId <> ? LIMIT 1",
            {newId, oldId, partyId, billNo, kPurInvoice, exceptSpId});
    if (rs.Eof()) return {};
    return kv::Trim(rs[0].ToString() + std::to_string(rs[1].ToLong()));
}

// Covers the header, the lines and the TDS charges under one invoice key. A change confined to the
// voucher or link rows does not alter it.
std::uint64_t PurStamp(const db::Connection& cnTrn, long spId) {
    return StoredStamp(cnTrn, {{"SP", "SPId"}, {"SPDet", "SPId"}, {"SP1", "SPId"}}, spId);
}

// Checks the values in order and returns the first refusal: footer amounts, then the net value,
// then each line's figures. It changes nothing, so it can be called ahead of a save.
document::Check CheckPurValues(const PurDoc& doc) {
    const auto refusal = [](std::string field, int line = 0) {
        return document::Refusal{.field = std::move(field),
                                 .text = kAmountOutOfRangeText,
                                 .title = "Validation message",
                                 .icon = ui::vbInformation,
                                 .line = line};
    };
    for (const double v : {doc.discVal, doc.sTaxVal, doc.etVal, doc.addOthRate, doc.addOthVal,
                           doc.lessOthRate, doc.lessOthVal, doc.transIns, doc.roundOff, doc.net})
        if (!AmountFits(v)) return refusal("");
    // An invoice below nothing would post its ledger lines but leave no open item.
    if (!(RoundTo(doc.net, 2) > 0)) return document::Refuse("Fg", "The net value is zero.");
    for (std::size_t i = 0; i < doc.lines.size(); ++i)
        for (const double v : {doc.lines[i].qty, doc.lines[i].rate, doc.lines[i].discVal, doc.lines[i].assVal,
                               doc.lines[i].amount})
            if (!AmountFits(v)) return refusal("Fg", static_cast<int>(i) + 1);
    return std::nullopt;
}

// Returns the document with the number and keys it was saved under. The typed one is never
// altered, so after a failure the caller still holds what was entered.
PurDoc SavePurInv(const document::DocFiles& f, const document::DocScope& scope, const PurDoc& typed,
                  const billwise::Plan& plan) {
    // Comes first so that a refused invoice causes no database work at all.
    if (const document::Check refused = CheckPurValues(typed)) throw document::Refused(*refused);
    PurDoc d = typed;
    // The setting may have changed since the lines were loaded.
    if (d.head.isNew && d.head.status == "2") d.linkSteps = PurLinkSteps(f.cnSet, scope.newId);
    ResolveSourceLines(f.cnTrn, d);
    // Another desk may have deleted a master since the invoice was entered;
    // the masters are read before the year file's lock, which they need not.
    document::RequireParty(f.cnMst, d.head.partyId);
    document::RequireAccount(f.cnMst, d.purActId, "cmbPurAct", "Please select purchase accout.");
    std::vector<long> products;
    for (const PurLine& l : d.lines) products.push_back(l.prdId);
    document::RequireProducts(f.cnMst, products);
    // From here to the commit the writes form one unit; a header without its lines or voucher must
    // not be left behind.
    db::Transaction t(f.cnTrn);
    // First of the writers, because it settles the invoice's key and final number, which the steps
    // below copy into their own rows.
    WriteHeader(f.cnTrn, f.cnMst, scope, d);
    WriteTdsCharges(f.cnTrn, d);
    WriteStockHeader(f.cnTrn, scope, d);
    WriteLines(f.cnTrn, scope, d);
    WriteLinkRows(f.cnTrn, f.cnMst, scope, d);
    WriteVoucher(f, scope, d);

    // Needs the voucher key and the final document number, so it cannot come before the header and
    // the voucher.
    billwise::Apply(f.cnMst, f.cnTrn, plan, d.head.docNo, d.keys.file1Id);

    WriteCrossRefs(f.cnTrn, d, d.keys);
    SaveTDSJV(f.cnTrn, f.cnMst, scope, d, d.keys);
    // The invoice as saved is the stored one a later edit of it starts from.
    d.stamp = PurStamp(f.cnTrn, d.head.key);
    t.Commit();
    // Cleared only after the commit: the link step and ResolveSourceLines depend on the flag
    // during the save.
    d.head.isNew = false;
    return d;
}

}  // namespace purchase
