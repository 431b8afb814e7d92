/*
 * Holds a quotation's arithmetic, checks and storage. Cell entries and product choices change a
 * QuotLine in memory, with each result rounded before the next step uses it, and the net is summed
 * from the line totals. Saving writes header, lines and terms in one transaction, and loading
 * rebuilds the figures that are not stored. A digest of the three tables travels with the
 * quotation from load or save to the next edit, which is refused if the stored rows have changed
 * since. Saving does not run the checks itself, so a caller has to run them first.
 */
#include "sales/Quotation.h"

#include <cmath>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/StoredStamp.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/QuotationRows.h"
#include "shell/LibFun01.h"

namespace sales {

namespace {

// The figure as its cell shows it.
double QuotPaise(double value) { return kv::Val(FormatDec(value, 2)); }

// Needs amount, discount value and tax rate already settled. Amount 200 less discount 20 at 5
// percent gives tax 9 and total 189.
void QuotTaxAndTotal(QuotLine& l) {
    l.taxVal = QuotPaise((l.amount - l.discVal) * l.taxRate / 100);
    l.total = QuotPaise(l.amount - l.discVal + l.taxVal);
}

document::Refusal QuotRefusal(std::string field, std::string text, int line = 0) {
    document::Refusal r = document::Refuse(std::move(field), std::move(text));
    r.line = line;
    return r;
}

}  // namespace

std::string QuotTaxName(long code) {
    for (const QuotTaxType& t : kQuotTaxTypes)
        if (t.code == code) return t.name;
    return {};
}

document::DocKind QuotationDocs(const document::DocScope& scope) {
    return document::SPDocs(scope.newId, scope.oldId, kQuotation);
}

std::vector<series::SeriesRow> QuotationSeries(const document::DocFiles& f, const document::DocScope& scope,
                                               std::string_view prefix) {
    // The 77 written here and in LatestQuotationPrefix is kQuotation, so the three must change
    // together.
    const std::string base = "SELECT SPId, DocNo FROM SP WHERE DocId = 77 AND NewID = ? AND OldId = ?";
    if (kv::Trim(prefix).empty())
        return series::ReadSeriesRows(f.cnTrn, base + " ORDER BY SPId", {scope.newId, scope.oldId});
    return series::ReadSeriesRows(f.cnTrn, base + " AND upper(trim(DocPref)) = upper(trim(?)) ORDER BY SPId",
                                  {scope.newId, scope.oldId, std::string(prefix)});
}

// Latest goes by document date, and among quotations of the same date by the higher key, so a
// back-dated quotation entered last does not decide the prefix.
std::string LatestQuotationPrefix(const document::DocFiles& f, const document::DocScope& scope) {
    return db::QueryText(f.cnTrn,
                         "SELECT DocPref FROM SP WHERE NewID = ? AND OldId = ? AND DocId = 77 "
                         "ORDER BY DocDate DESC, SPId DESC",
                         {scope.newId, scope.oldId});
}

// The refusal comes before any field is touched, so a refused value leaves the line as it was.
// Each case settles its own cell and those that depend on it, then falls to the shared tax and
// total step, except the tax value, which returns early.
bool EnterQuotCell(QuotLine& l, QuotCell cell, double v) {
    const bool positive = cell == QuotCell::Qty || cell == QuotCell::Rate || cell == QuotCell::Amount;
    if (positive ? !(v > 0) : v < 0) return false;
    switch (cell) {
        case QuotCell::Qty:
            l.qty = v;
            l.amount = QuotPaise(v * l.rate);
            l.discVal = QuotPaise(l.amount * l.discRate / 100);
            break;
        // The amount is taken from the rate as typed, before the rate is rounded: 2.344 at
        // quantity 100 gives 234.40 while the cell keeps 2.34.
        case QuotCell::Rate:
            l.amount = QuotPaise(v * l.qty);
            l.rate = QuotPaise(v);
            l.discVal = QuotPaise(l.amount * l.discRate / 100);
            break;
        // The typed amount stands and the rate follows from it: 100 for quantity 3 gives rate
        // 33.33, and the amount is not multiplied back to 99.99.
        case QuotCell::Amount:
            if (l.qty != 0) l.rate = QuotPaise(v / l.qty);
            l.amount = QuotPaise(v);
            l.discVal = QuotPaise(l.amount * l.discRate / 100);
            break;
        case QuotCell::DiscRate:
            l.discRate = QuotPaise(v);
            l.discVal = QuotPaise(v * l.amount / 100);
            break;
        // The percentage is worked back from the value: 30 on an amount of 200 gives 15. With no
        // amount the old percentage stays.
        case QuotCell::DiscVal:
            l.discVal = QuotPaise(v);
            if (l.amount != 0) l.discRate = QuotPaise(v * 100 / l.amount);
            break;
        case QuotCell::TaxRate:
            l.taxRate = QuotPaise(v);
            break;
        // Returns before the shared step, which would work the tax out again from the rounded
        // percentage and overwrite what was typed: tax 10 on 300 gives 3.33 percent, and that
        // would turn the 10 into 9.99.
        case QuotCell::TaxVal:
            l.taxVal = QuotPaise(v);
            if (l.amount - l.discVal != 0) l.taxRate = QuotPaise(v * 100 / (l.amount - l.discVal));
            l.total = QuotPaise(l.amount - l.discVal + l.taxVal);
            return true;
    }
    QuotTaxAndTotal(l);
    return true;
}

void PlaceQuotProduct(QuotLine& l, long prdId, std::string code, std::string name, long unitId,
                      std::string unitName, double rate) {
    l.prdId = prdId;
    l.prdCode = std::move(code);
    l.prdName = std::move(name);
    l.unitId = unitId;
    l.unitName = std::move(unitName);
    l.qty = 1;
    l.rate = QuotPaise(rate);
    l.discRate = l.discVal = 0;
    l.amount = QuotPaise(l.qty * l.rate);
    // The tax kept from the line before is worked out on the new amount, so
    // the total never carries a stale tax value.
    QuotTaxAndTotal(l);
}

// Rounding after each addition keeps binary fractions from building up over many lines. No lines
// give 0, which CheckQuotation would refuse.
double QuotNet(const std::vector<QuotLine>& lines) {
    double net = 0;
    for (const QuotLine& l : lines) net = QuotPaise(net + l.total);
    return net;
}

// A line without a product passes, so an empty grid row is not refused here.
document::Check CheckQuotLine(const QuotLine& l) {
    if (l.prdId > 0 && !(l.amount > 0)) return QuotRefusal("Fg", "Amount should not be zero.");
    return std::nullopt;
}

document::Check CheckQuotation(const Quotation& q) {
    if (q.head.partyId <= 0) return QuotRefusal("TxtParty", "Please select the party.");
    if (q.head.docNo <= 0) return QuotRefusal("TxtDocNo", "Please enter the document number.");
    if (q.lines.empty()) return QuotRefusal("Fg", "Please select at least one product.");
    for (std::size_t i = 0; i < q.lines.size(); ++i)
        if (!(q.lines[i].total > 0))
            return QuotRefusal("Fg", "Total Amount should not be zero.", static_cast<int>(i) + 1);
    if (!(QuotNet(q.lines) > 0)) return QuotRefusal("Fg", "The Net value of voucher is zero.");
    return std::nullopt;
}

// Works on a copy, so the caller's quotation is unchanged whether the save succeeds or throws; the
// caller must take the returned one to get the key, number and new stamp. Both refusals of an edit
// come before the first write.
Quotation SaveQuotation(const document::DocFiles& f, const document::DocScope& scope,
                        const Quotation& typed) {
    Quotation q = typed;
    db::Transaction t(f.cnTrn);
    rows::SP h;
    if (q.head.isNew) {
        const document::DocKind kind = QuotationDocs(scope);
        // Checked inside the transaction, since the number shown when typing began may have been
        // used by another desk by now.
        if (document::DocNoTaken(f.cnTrn, kind, q.head.docPref, q.head.docNo))
            q.head.docNo = document::NextDocNo(f.cnTrn, kind, q.head.docPref);
        q.head.key = rows::NewKey<rows::SP>(f.cnTrn);
        h.SPId = q.head.key;
        h.DocPref = q.head.docPref;
        h.DocNo = q.head.docNo;
    } else {
        // A key of 0 or below is treated like a deleted quotation.
        auto stored = q.head.key > 0 ? rows::Load<rows::SP>(f.cnTrn, q.head.key) : std::nullopt;
        if (!stored) throw document::DocumentGone();
        if (q.stamp != 0 && QuotationStamp(f.cnTrn, q.head.key) != q.stamp) throw DocumentChanged();
        // Starting from the stored row keeps the columns not assigned below, such as the status.
        // The stored prefix and number then replace whatever was typed for them.
        h = *stored;
        q.head.docPref = h.DocPref;
        q.head.docNo = h.DocNo;
    }
    h.NewID = scope.newId;
    h.OldId = scope.oldId;
    h.DocId = kQuotation;
    h.DocDate = q.head.docDate;
    h.Grp1Id = masters::AccountGroup(f.cnMst, q.head.partyId);
    h.Act1Id = q.head.partyId;
    h.Grp2Id = 6;
    h.Act2Id = 2;  // the reserved sales account
    h.BillNo = q.billNo;
    h.BillDate = q.billDate;
    h.DocRmk = q.remark;
    // SP also holds invoices; the columns a quotation has no use for get neutral values on each
    // save, edits included.
    h.DueDays = h.DCNo = h.PONo = h.DispThrough = h.DispDocNo = h.Destination = h.TermsDelevary = h.VehNo =
        h.LRNo = h.TPTName = "";
    h.DCDate = h.PODate = h.DispDocDate = h.IssDate = h.RemvDate = h.LRDate = scope.today;
    h.IssTime = h.RemvTime = "00:00";
    h.DiscRate = h.DiscVal = h.STaxRate = h.STaxVal = h.SurRate = h.SurVal = h.TOTRate = h.TOTVal = 0;
    h.AddOthRate = h.AddOthVal = h.LessOthRate = h.LessOthVal = h.RoundUp = h.FreightVal = 0;
    // No voucher belongs to a quotation.
    h.File1Id = 0;
    h.FreightType = "0";
    rows::Put(f.cnTrn, h, !q.head.isNew);

    // Lines are replaced, not matched one by one, so each edit gives them new SPDetId keys.
    // Nothing should hold on to a line's key across saves.
    if (!q.head.isNew) rows::DeleteOf<rows::SPDet>(f.cnTrn, q.head.key);
    // The line tax sits in the second discount's columns and its type code, as text, in PrdExt5.
    // LoadQuotation reads them back from the same places, so both must change together. On
    // invoices StoredInvoicePlan counts Disc2Val as a discount. Amount and total are not written.
    for (const QuotLine& l : q.lines)
        rows::Insert(f.cnTrn, rows::SPDet{.SPDetId = rows::NewKey<rows::SPDet>(f.cnTrn),
                                          .SPId = q.head.key,
                                          .SrNo = static_cast<int>(l.srNo),
                                          .PrdId = l.prdId,
                                          .Qty = l.qty,
                                          .UnitId = l.unitId,
                                          .Rate = l.rate,
                                          .RetlCode = " ",
                                          .Disc1Rate = l.discRate,
                                          .Disc1Val = l.discVal,
                                          .Disc2Rate = l.taxRate,
                                          .Disc2Val = l.taxVal,
                                          .RgEntNo = " ",
                                          .RgPgNo = " ",
                                          .PrdExt3 = " ",
                                          .PrdExt4 = " ",
                                          .PrdExt5 = l.taxCode ? std::to_string(l.taxCode) : ""});
    if (!q.head.isNew) rows::DeleteOf<rows::SPTerm>(f.cnTrn, q.head.key);
    for (const QuotTerm& term : q.terms)
        rows::Insert(f.cnTrn, rows::SPTerm{.SPTermId = rows::NewKey<rows::SPTerm>(f.cnTrn),
                                           .SPId = q.head.key,
                                           .TermId = term.termId,
                                           .TermVal = term.value});
    // Taken before the commit, so it describes the rows this save wrote and not a later change by
    // another desk. The returned quotation can be edited and saved again without loading it first.
    q.stamp = QuotationStamp(f.cnTrn, q.head.key);
    t.Commit();
    q.head.isNew = false;
    return q;
}

// A change to the header, a line or a term counts, as all three tables are looked up by the same
// SPId.
std::uint64_t QuotationStamp(const db::Connection& cnTrn, long key) {
    return StoredStamp(cnTrn, {{"SP", "SPId"}, {"SPDet", "SPId"}, {"SPTerm", "SPId"}}, key);
}

std::optional<Quotation> LoadQuotation(const document::DocFiles& f, long key) {
    // Read before the rows on purpose. If another desk saves in between, the stamp is older than
    // the data and the next save is refused; read afterwards, it would match and that desk's
    // change could be overwritten.
    const std::uint64_t stamp = QuotationStamp(f.cnTrn, key);
    const auto h = rows::Load<rows::SP>(f.cnTrn, key);
    // SP keys are shared among document kinds, so a key of another kind is answered as not found.
    if (!h || h->DocId != kQuotation) return std::nullopt;
    const auto details = rows::LoadOf<rows::SPDet>(f.cnTrn, key);
    if (details.empty()) return std::nullopt;
    Quotation q;
    q.head = {.docId = kQuotation,
              .key = key,
              .isNew = false,
              .docPref = h->DocPref,
              .docNo = h->DocNo,
              .docDate = h->DocDate.value_or(kv::Date()),
              .partyId = h->Act1Id,
              .status = h->SttsId};
    q.billNo = h->BillNo;
    q.billDate = h->BillDate.value_or(kv::Date());
    q.remark = h->DocRmk;
    q.stamp = stamp;
    std::vector<std::pair<long, long>> keys;
    for (const rows::SPDet& d : details) {
        // Two characters of PrdExt5 are enough for the tax codes, the longest being 10 and 11.
        QuotLine l{.srNo = d.SrNo,
                   .prdId = d.PrdId,
                   .qty = d.Qty,
                   .unitId = d.UnitId,
                   .rate = QuotPaise(d.Rate),
                   .discRate = QuotPaise(d.Disc1Rate),
                   .discVal = QuotPaise(d.Disc1Val),
                   .taxCode = static_cast<long>(kv::Val(kv::LeftChars(d.PrdExt5, 2))),
                   .taxRate = QuotPaise(d.Disc2Rate),
                   .taxVal = QuotPaise(d.Disc2Val)};
        // Only the rate is kept: the amount is the rate times the quantity again.
        l.amount = QuotPaise(l.rate * l.qty);
        l.total = QuotPaise(l.taxVal + (l.amount - l.discVal));
        q.lines.push_back(std::move(l));
        keys.emplace_back(d.PrdId, d.UnitId);
    }
    // Names are matched to lines by position, so keys must gain one entry for each line, in the
    // same order, even when a product repeats.
    const auto names = masters::NamesOfLines(f.cnMst, keys);
    for (std::size_t i = 0; i < names.size(); ++i) {
        q.lines[i].prdCode = names[i].prdCode;
        q.lines[i].prdName = names[i].prdName;
        q.lines[i].unitName = names[i].unitName;
    }
    for (const rows::SPTerm& t : rows::LoadOf<rows::SPTerm>(f.cnTrn, key))
        q.terms.push_back(
            {.termId = t.TermId,
             .name = db::QueryText(f.cnMst, "SELECT TermName FROM TermMst WHERE TermId = ?", {t.TermId}),
             .value = t.TermVal});
    return q;
}

// All three deletes share one commit, so a failure part way does not leave lines or terms without
// their header.
void DeleteQuotation(db::Connection& cnTrn, long key) {
    db::Transaction t(cnTrn);
    rows::DeleteOf<rows::SPDet>(cnTrn, key);
    rows::Delete<rows::SP>(cnTrn, key);
    rows::DeleteOf<rows::SPTerm>(cnTrn, key);
    t.Commit();
}

}  // namespace sales
