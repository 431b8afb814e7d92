/*
 * Reads orders and what their window needs around them (numbering, series, settings, pick lists)
 * into plain values; nothing is saved here. LoadOrder does the main work: it takes the digest,
 * reads header and lines, works out each line's amounts, then adds names, terms, extra-field
 * values and drawn links. The kind, sales or purchase, travels along as docId and changes how tax
 * codes are read and how totals are summed. Lines keep the order they were read in, because names
 * and links are matched to them by position.
 */
#include "orders/SalesOrder.h"

#include <cmath>

#include "masters/Lookups.h"
#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/Orders.h"
#include "rules/StoredStamp.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/OrderRows.h"
#include "rules/rows/Rows.h"

namespace orders {

document::DocKind OrderDocs(const document::DocScope& scope, int docId) {
    return {kSPOrd, scope.newId, scope.oldId, docId, "", "SPOrdDet"};
}

OrderSettings ReadOrderSettings(const db::Connection& cnSet, int newId) {
    // Both kinds of the sales invoice may hold a row; the first kind's stands.
    const std::string set1 = db::QueryText(cnSet,
                                           "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId IN (161, 165) "
                                           "ORDER BY CASE WHEN DocId = 161 THEN 0 ELSE 1 END, DocSetId",
                                           {newId});
    using namespace opt::docset;
    // The two flags are on for the character "1" alone; any other character leaves them off.
    return {.zeroDutyAllowed = opt::Char(set1, ExciseNotCompulsory) == "1",
            .addMethod = static_cast<int>(kv::Val(opt::Char(set1, AddedFormula))),
            .noDocumentNumber = opt::Char(set1, NoDocumentNumber) == "1"};
}

// An order whose own prefix is empty gives the same result as no order at all, and OrderSeries
// takes that as the whole year.
std::string LatestOrderPrefix(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    const auto newest = document::FindNewestDoc(files.cnTrn, OrderDocs(scope, docId));
    return newest ? newest->prefix : std::string();
}

std::vector<series::SeriesRow> OrderSeries(const document::DocFiles& files, const document::DocScope& scope,
                                           int docId, std::string_view prefix) {
    const std::string base = "SELECT SPOrdId, DocNo FROM SPOrd WHERE NewID = ? AND OldId = ? AND DocId = ?";
    // A prefix of spaces counts as empty too, so it widens the series to all prefixes instead of
    // matching the orders that have none.
    if (kv::Trim(prefix).empty())
        return series::ReadSeriesRows(files.cnTrn, base + " ORDER BY SPOrdId",
                                      {scope.newId, scope.oldId, docId});
    return series::ReadSeriesRows(files.cnTrn,
                                  base + " AND upper(trim(DocPref)) = upper(trim(?)) ORDER BY SPOrdId",
                                  {scope.newId, scope.oldId, docId, std::string(prefix)});
}

// Prefix and number are compared as one joined text, so the caller need not split it: " so/12 "
// finds prefix "SO/" with number 12. Prefix "A1" with 2 and prefix "A" with 12 both read "A12";
// the sort puts the lower key first.
long FindOrderByText(const document::DocFiles& files, const document::DocScope& scope, int docId,
                     std::string_view text) {
    // The number as an integer: "SO/12", never "SO/12.0".
    return db::QueryKey(
        files.cnTrn,
        "SELECT SPOrdId FROM SPOrd WHERE NewID = ? AND OldId = ? AND DocId = ? "
        "AND upper(trim(DocPref)) || CAST(DocNo AS INTEGER) = upper(trim(?)) ORDER BY SPOrdId",
        {scope.newId, scope.oldId, docId, std::string(text)});
}

std::vector<std::string> ChapterHeadings(const document::DocFiles& files, const document::DocScope& scope) {
    std::vector<std::string> found;
    db::Recordset rs;
    for (rs.Open(files.cnTrn,
                 "SELECT DISTINCT Ext1 FROM SPOrd WHERE NewID = ? AND OldId = ? AND Ext1 IS NOT NULL "
                 "AND Ext1 <> '' ORDER BY 1",
                 {scope.newId, scope.oldId});
         !rs.Eof(); rs.MoveNext())
        found.push_back(rs[0].ToString());
    return found;
}

std::vector<std::pair<std::string, long>> TermList(const db::Connection& cnMst) {
    std::vector<std::pair<std::string, long>> terms;
    db::Recordset rs;
    for (rs.Open(cnMst, "SELECT TermName, TermId FROM TermMst ORDER BY TermName, TermId"); !rs.Eof();
         rs.MoveNext())
        terms.emplace_back(rs[0].ToString(), static_cast<long>(rs[1].ToLong()));
    return terms;
}

// LoadOrder fills the values afterwards by fieldId, so the definitions alone decide which fields
// an order shows and in what order.
std::vector<OrderExtra> OrderExtraFields(const db::Connection& cnMst, int newId, int docId) {
    std::vector<OrderExtra> fields;
    db::Recordset rs;
    for (rs.Open(
             cnMst,
             "SELECT SPFldId, SPFldName, SpFldValid FROM SpFldMst WHERE SpFldNewId = ? AND SpFldDocId = ? "
             "AND SPFldDocType = ? ORDER BY SPFldId",
             {newId, docId, std::string(kOrderClass)});
         !rs.Eof(); rs.MoveNext())
        fields.push_back({.fieldId = static_cast<long>(rs[0].ToLong()),
                          .name = rs[1].ToString(),
                          .valid = rs[2].ToString()});
    return fields;
}

// Quantity 10 at rate 5 with duty 4, discount 2, addition 3 and tax 6 gives amount 50, subtotal 50
// + 4 - 2 = 52 and total 50 + 3 + 6 + 4 - 2 = 61. The total is not built on the subtotal, so a new
// charge has to be put into each. An open line leaves early, since its quantity of -1 is a mark
// and would turn the amount negative.
void WorkOutShownAmounts(OrderLine& l) {
    if (IsOpenOrderQty(l.qty)) {
        l.amount = l.subTotal = l.total = 0;
        return;
    }
    l.amount = l.qty * l.rate;
    l.subTotal = l.amount + l.edVal - l.disc1Val;
    l.total = l.amount + l.add1Val + l.sTaxVal + l.edVal - l.disc1Val;
}

namespace {

// The first character of the code means different things by kind: "2" is CST on a sales order but
// VAT on a purchase order. An empty or unknown code gives an empty type.
std::string TaxTypeOf(std::string_view prdExt3, int docId) {
    const char* const vat = docId == kPurchaseOrder ? "2" : "1";
    const char* const cst = docId == kPurchaseOrder ? "3" : "2";
    if (prdExt3.starts_with(vat)) return "VAT";
    if (prdExt3.starts_with(cst)) return "CST";
    return "";
}

// A purchase order line's packing, cesses, duty kind and remark.
void PurchaseFieldsOf(OrderLine& l, const rows::SPOrdDet& d) {
    l.packRate = d.PackChrgRate;
    l.packVal = d.PackChrgVal;
    // The ec pair comes from columns of another name, ExRate and ExPUnit. ExPUnit goes into the
    // total below as it stands, without being multiplied by the quantity.
    l.ecRate = d.ExRate;
    l.ecVal = d.ExPUnit;
    l.hecRate = d.HECessRate;
    l.hecVal = d.HECessVal;
    l.remark = d.DRemark;
    // The second character of the code that TaxTypeOf reads the first of: "21" on a purchase line
    // is VAT with service tax. The size test matters because substr(1, 1) throws on an empty
    // string. Any other character leaves both duty fields empty.
    const std::string flag = d.PrdExt3.size() > 1 ? d.PrdExt3.substr(1, 1) : "";
    if (flag == "0" || flag == "1") {
        l.dutyFlag = flag;
        l.dutyKind = flag == "0" ? "Excise" : "ST";
    }
    // Replaces the total WorkOutShownAmounts set, as purchase lines also carry packing and cesses:
    // amount 50, discount 2, packing 1, cesses 2 and 1, tax 6 and duty 4 make 62. The subtotal
    // stays as it was worked out there.
    const bool open = IsOpenOrderQty(l.qty);
    l.amount = open ? 0 : l.qty * l.rate;
    l.total = open ? 0 : l.amount - l.disc1Val + l.packVal + l.ecVal + l.hecVal + l.sTaxVal + l.edVal;
}

// Product code and the names stay empty here; LoadOrder looks them up for all lines together.
OrderLine LineOf(const rows::SPOrdDet& d, int docId) {
    OrderLine l{.srNo = d.SrNo,
                .qty = d.Qty,
                .rate = d.Rate,
                .add1Rate = d.Add1Rate,
                .add1Val = d.Add1Val,
                .disc1Rate = d.Disc1Rate,
                .disc1Val = d.Disc1Val,
                .edRate = d.EDRate,
                .edVal = d.EDVal,
                .taxType = TaxTypeOf(d.PrdExt3, docId),
                .sTaxRate = d.STax1Rate,
                .sTaxVal = d.STax1Val,
                .unitId = d.UnitId,
                .prdId = d.PrdId};
    // The sales figures come first for both kinds, because PurchaseFieldsOf then overwrites amount
    // and total; the other way round a purchase line would lose its packing and cesses.
    WorkOutShownAmounts(l);
    if (docId == kPurchaseOrder) PurchaseFieldsOf(l, d);
    return l;
}

}  // namespace

std::uint64_t OrderStamp(const db::Connection& cnTrn, long key) {
    return StoredStamp(cnTrn, {{"SPOrd", "SPOrdId"}, {"SPOrdDet", "SPOrdId"}, {"SPOrdTerm", "SPOrdId"}}, key);
}

std::optional<SalesOrder> LoadOrder(const document::DocFiles& files, const document::DocScope& scope,
                                    long key) {
    // The digest is taken before any row is read. If another desk saves in between, the stamp is
    // older than the data and a later save is refused; taken afterwards, it would vouch for rows
    // that were never loaded.
    const std::uint64_t stamp = OrderStamp(files.cnTrn, key);
    const auto h = rows::Load<rows::SPOrd>(files.cnTrn, key);
    if (!h) return std::nullopt;
    const auto details = rows::LoadOf<rows::SPOrdDet>(files.cnTrn, key);
    if (details.empty()) return std::nullopt;

    SalesOrder o;
    o.head = {.docId = h->DocId,
              .key = h->SPOrdId,
              .isNew = false,
              .docPref = h->DocPref,
              .docNo = h->DocNo,
              .docDate = h->DocDate.value_or(kv::Date()),
              .partyId = h->ActId,
              .status = h->SttsId};
    o.grpId = h->GrpId;
    o.customerId = h->CNTId;
    o.jobWork = h->IdMark1;
    o.colour = h->IdMark2;
    o.ordType = h->OrdType;
    o.effDate = h->EffDate;
    o.exGoodsId = h->ExGoodsId;
    // The heading is kept twice; Ext1 is the one shown.
    o.chapter = h->Ext1;
    o.remarks = h->DocRmk;
    o.open = h->OrdIsOpen == "1";
    o.etRate = h->ETRate;
    o.etVal = h->ETVal;
    o.docAmt = h->DocAmt;
    o.stamp = stamp;
    // One key pair for each line, in line order: the loop below gives names[i] to lines[i], so
    // skipping a line here would shift the names of those after it.
    std::vector<std::pair<long, long>> keys;
    for (const auto& d : details) {
        o.lines.push_back(LineOf(d, h->DocId));
        keys.emplace_back(d.PrdId, d.UnitId);
    }
    const auto names = masters::NamesOfLines(files.cnMst, keys);
    for (std::size_t i = 0; i < names.size(); ++i) {
        o.lines[i].prdCode = names[i].prdCode;
        o.lines[i].prdName = names[i].prdName;
        o.lines[i].unitName = names[i].unitName;
    }
    // A purchase order keeps no amount of its own: it is its lines'.
    if (h->DocId == kPurchaseOrder) {
        // The header's stored amount is dropped. Each line is rounded to cents before it is added,
        // so the sum agrees with the lines as shown: two totals of 1.004 give 1.00 + 1.00 = 2.00,
        // not 2.01. The running sum is rounded again to keep binary fractions from building up.
        // Open lines add 0.
        o.docAmt = 0;
        const auto cents = [](double v) { return std::round(v * 100) / 100; };
        for (const OrderLine& l : o.lines) o.docAmt = cents(o.docAmt + cents(l.total));
    }
    for (const auto& t : rows::LoadOf<rows::SPOrdTerm>(files.cnTrn, key))
        o.terms.push_back(
            {.termId = t.TermId,
             .name = db::QueryText(files.cnMst, "SELECT TermName FROM TermMst WHERE TermId = ?", {t.TermId}),
             .value = t.TermVal});
    // Starts from the kind's definitions, so a stored value whose field is no longer defined is
    // left out.
    o.extras = OrderExtraFields(files.cnMst, scope.newId, h->DocId);
    const auto values = rows::LoadOf<rows::SpFldDet>(files.cnTrn, key);
    for (auto& e : o.extras)
        for (const auto& v : values)
            if (v.SPFldDocType == kOrderClass && v.SPFldId == e.fieldId) {
                // The rows were loaded by key alone, hence the class test: a document of another
                // class can have the same number. The first matching row wins.
                e.value = v.SpFldVal;
                break;
            }
    o.lnkTrn1Id = db::QueryKey(
        files.cnTrn, "SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = ? AND TrnId = ? ORDER BY LnkTrn1Id",
        {std::string(kOrderClass), key});
    if (o.lnkTrn1Id > 0) {
        // What each line drew, line by line, and under which definition: a
        // gathered order saved again draws the same.
        o.agQDefId =
            db::QueryKey(files.cnTrn, "SELECT AgQDefId FROM LnkTrn1 WHERE LnkTrn1Id = ?", {o.lnkTrn1Id});
        db::Recordset rs;
        // Link rows and order lines are paired by position, the first with the first. The LEFT
        // JOIN keeps a row even where its offer is gone; an inner join would drop it and move each
        // later link up one line. Reading stops when either side runs out. lnkNew2Id and pending
        // stay 0 on a loaded order.
        std::size_t i = 0;
        for (rs.Open(files.cnTrn,
                     "SELECT n.LnkNew1Id FROM LnkTrn3 t JOIN LnkTrn2 d ON d.LnkTrn2Id = t.LnkTrn2Id "
                     "LEFT JOIN LnkNew1 n ON n.AgQDefId = d.AgQDefId AND n.DocType = d.DocType AND "
                     "n.TrnId = d.TrnId AND n.NewID = d.NewID AND n.OldId = d.OldId "
                     "WHERE t.LnkTrn1Id = ? ORDER BY t.LnkTrn3Id",
                     {o.lnkTrn1Id});
             !rs.Eof() && i < o.lines.size(); rs.MoveNext(), ++i)
            o.lines[i].lnkNew1Id = static_cast<long>(rs[0].ToLong());
    }
    return o;
}

}  // namespace orders
