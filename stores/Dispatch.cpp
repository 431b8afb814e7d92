/*
 * Holds what the dispatch notes, the issue to departments and the process return share: numbering
 * over a common series, reading a saved note into a Dispatch, and the rules for a line's quantity,
 * rate, amount and stock. LoadDispatch fills the lines with values the rules later compare
 * against, such as the loaded rate. The Put functions change a line only once they accept the
 * typed value; the Check functions change nothing. A refusal comes back as a value, with or
 * without text, and questions go through the caller's ask. CheckStockBeforeSave looks at the whole
 * note, where lines of one product share its stock.
 */
#include "stores/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "document/core/DocNumbers.h"
#include "masters/Lookups.h"
#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "rules/LastValues.h"
#include "rules/Rates.h"
#include "rules/Stock.h"
#include "rules/rows/DocumentRows.h"
#include "shell/LibFun01.h"
#include "stores/DispatchSeries.h"

namespace stores {

namespace {

constexpr const char* kStockTitle = "Stock control message";

// Rounds to two decimals with halves going away from zero: 0.125 becomes 12.5, then 13, then 0.13.
double Round2(double v) { return std::round(v * 100) / 100; }

// A refusal with a field but no text: the caller still sees that the input was turned down, but
// has nothing to show.
document::Refusal Silent() { return document::Refusal{.field = "Fg"}; }

// The kinds a number of the kind is counted over: the kind and, when it is in
// the series, every other ticked kind.
document::DocKind Numbered(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    document::DocKind kind = document::SPDocs(scope.newId, scope.oldId, docId);
    // The condition on lines that SPDocs sets is emptied for counting numbers, while FindDispatch
    // keeps it.
    kind.linesIn = {};
    // The kind itself is already the main one, so it is left out of the extra kinds. For 131 in a
    // series of 128, 131 and 156, alsoKinds receives 128 and 156.
    for (int k : SeriesOf(files.cnSet, scope.newId, docId))
        if (k != docId) kind.alsoKinds.push_back(k);
    return kind;
}

std::string Money(double v) { return FormatDec(v, 2); }

}  // namespace

std::string DispatchCaption(int docId) {
    switch (docId) {
        case 131:
            return "GDN Resale";
        case 152:
            return "GDN Line-Rejection";
        case 156:
            return "GDN Rejection";
        case 158:
            return "GDN Returnable";
        case 159:
            return "GDN On-Loan";
        // The sale, 128, ends here together with each kind that has no caption of its own.
        default:
            return "GDN For Sales";
    }
}

long NextDispatchNo(const document::DocFiles& files, const document::DocScope& scope, int docId,
                    std::string_view prefix) {
    return document::NextDocNo(files.cnTrn, Numbered(files, scope, docId), prefix);
}

// Searches the one kind only, even when its numbers are shared, because the same number under
// another kind is a different document.
long FindDispatch(const document::DocFiles& files, const document::DocScope& scope, int docId,
                  std::string_view prefix, long docNo) {
    return document::FindDoc(files.cnTrn, document::SPDocs(scope.newId, scope.oldId, docId), prefix, docNo);
}

bool NumberInOtherKind(const document::DocFiles& files, const document::DocScope& scope, int docId,
                       std::string_view prefix, long docNo) {
    const std::vector<int> others = OtherSeriesKinds(files.cnSet, scope.newId, docId);
    if (others.empty()) return false;
    // A DocKind has one main kind, so the first of the others takes that place and the rest go to
    // alsoKinds: 131, 156 and 158 become 131 with 156 and 158. The empty case must return before
    // this, since front() needs an element.
    document::DocKind kind = document::SPDocs(scope.newId, scope.oldId, others.front());
    kind.alsoKinds.assign(others.begin() + 1, others.end());
    return document::DocNoTaken(files.cnTrn, kind, prefix, docNo);
}

std::vector<std::pair<std::string, long>> PartiesOfYear(const db::Connection& cnMst, int newId, int oldId) {
    // The account list is not limited to a year, so the ids of the open year are collected first
    // and the list is filtered by them. The result keeps the order in which Accounts returns the
    // parties.
    std::set<long> ofYear;
    db::Recordset rs;
    rs.Open(cnMst, "SELECT ActId FROM ActMst WHERE NewId = ? AND OldId = ?", {newId, oldId});
    for (; !rs.Eof(); rs.MoveNext()) ofYear.insert(static_cast<long>(rs[0].ToLong()));
    std::vector<std::pair<std::string, long>> names;
    for (const masters::AccountRef& a : masters::Accounts(cnMst, newId, masters::Only(masters::kPartyKinds)))
        if (ofYear.count(a.actId)) names.emplace_back(a.name, a.actId);
    return names;
}

DispatchSwitches ReadSwitches(const document::DocFiles& files, const db::Connection& cnSys,
                              const document::DocScope& scope) {
    DispatchSwitches sw;
    const auto set1 = db::QueryValue(files.cnSet, "SELECT Set1 FROM SysSet WHERE NewId = ? ORDER BY SysSetId",
                                     {scope.newId});
    // Without a settings row prodMode keeps its empty default. With one, the AutoConsume character
    // counts only if AutoConsumeDocument is "2"; otherwise the mode is "0". So "2" and "3" there
    // give mode "3", while "1" and "3" give "0".
    if (!set1.IsNull() && !set1.IsMissing()) {
        const std::string s = set1.ToString();
        if (s.empty())
            sw.prodMode.clear();
        else
            sw.prodMode = opt::Char(s, opt::sysset::AutoConsumeDocument) == "2"
                              ? opt::Char(s, opt::sysset::AutoConsume)
                              : "0";
    }
    const std::string res1 =
        db::QueryText(cnSys, "SELECT NewRes1 FROM NewMst WHERE NewId = ?", {scope.newId});
    sw.negStock = opt::Char(res1, opt::res1::StockControl);
    sw.rateSrc = static_cast<int>(kv::Val(opt::Char(res1, opt::res1::SalesRateSource)));
    return sw;
}

bool RateColumnsShown(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    const std::string set1 =
        db::QueryText(files.cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId = ? ORDER BY DocSetId",
                      {scope.newId, docId});
    // Only "2" hides the columns, so a kind with any other setting shows them.
    return opt::Char(set1, opt::docset::RateAmountColumns) != "2";
}

std::optional<Dispatch> LoadDispatch(const document::DocFiles& files, const document::DocScope& scope,
                                     long key) {
    const auto sp = rows::Load<rows::SP>(files.cnTrn, key);
    if (!sp) return std::nullopt;
    Dispatch d;
    d.head = SavedNoteHead(*sp);
    // The same column holds a department's key for the issue and an account's key for the other
    // kinds, so the kind must choose the table. If the key is not found, the code stays empty and
    // the load goes on.
    if (sp->DocId == kIssueToDept) {
        if (const auto dept = masters::DeptById(files.cnMst, sp->Act1Id)) d.partyCode = dept->code;
    } else if (const auto party = masters::AccountById(files.cnMst, sp->Act1Id)) {
        d.partyCode = party->code;
    }
    d.orderNo = sp->PONo;
    // A date that was not saved becomes a default Date, here and for the other papers below.
    d.orderDate = sp->PODate.value_or(kv::Date{});
    d.invNo = sp->BillNo;
    d.invDate = sp->BillDate.value_or(kv::Date{});
    d.lrNo = sp->LRNo;
    d.lrDate = sp->LRDate.value_or(kv::Date{});
    d.vehNo = sp->VehNo;
    d.transport = sp->TPTName;
    d.remark = sp->DocRmk;
    d.dcNo = sp->DCNo;
    d.dcDate = sp->DCDate.value_or(kv::Date{});
    d.issTime = sp->IssTime;
    const bool process = sp->DocId == kDispatchProcess || sp->DocId == kVendorStock;
    // These two kinds keep their bill of material in general columns of the head: File1Id is the
    // bill, Act2Id its output product and AmtRct the output quantity. For other kinds the bom
    // keeps its defaults.
    if (process) {
        d.bom.bomId = sp->File1Id;
        d.bom.prdId = sp->Act2Id;
        d.bom.qty = sp->AmtRct;
        if (d.bom.bomId > 0) {
            const std::string unit =
                db::QueryText(files.cnMst, "SELECT BOM1Ext2 FROM BOM1 WHERE BOM1Id = ?", {d.bom.bomId});
            // Only the first character tells the unit, and an empty text counts as "1", the first
            // unit.
            d.bom.unit = unit.empty() ? "1" : unit.substr(0, 1);
            // The rate lives only in the offer of the output.
            d.bom.rate = db::QueryValue(files.cnTrn,
                                        "SELECT Rate FROM LnkNew2 JOIN LnkNew1 USING (LnkNew1Id) WHERE "
                                        "LnkNew1.DocType = '1' AND LnkNew1.TrnId = ? AND LnkNew2.SrNo = 0 "
                                        "ORDER BY LnkNew2Id",
                                        {key})
                             .ToDouble();
        }
        if (d.bom.prdId > 0) {
            const auto out = masters::ProductById(files.cnMst, d.bom.prdId);
            // The second quantity is not read but worked out from the first with the output
            // product's factor, then brought to that product's decimals: 10 at a factor of 2.5
            // gives 25.
            d.bom.qty2 = AtDecimals(d.bom.qty * UnitConvOf(files.cnMst, d.bom.prdId),
                                    QtyDecimals(out ? out->ext1 : std::string()));
        }
    }

    // Must come before the lines are read, because their offers are looked up through d.lnkTrn1Id.
    LoadNotePosted(files.cnTrn, key, d);
    d.autoReceipt = document::FindAutoDoc(files.cnTrn, d.head.docId, key, document::kAutoReceiptKind);
    d.autoIssue = document::FindAutoDoc(files.cnTrn, d.head.docId, key, document::kAutoIssueKind);

    for (const rows::SPDet& s : rows::LoadOf<rows::SPDet>(files.cnTrn, key)) {
        DispatchLine l;
        l.srNo = s.SrNo;
        l.prdId = s.PrdId;
        // Read once for the line: code, name and the quantity's decimals.
        const masters::ProductRef product =
            masters::ProductById(files.cnMst, s.PrdId).value_or(masters::ProductRef{});
        l.prdCode = product.code;
        l.prdName = product.name;
        l.packs = static_cast<double>(s.ArtNo);
        l.packId = s.PackId;
        l.packName = db::QueryText(files.cnMst, "SELECT PackType FROM PackMst WHERE TypeId = ?", {s.PackId});
        l.qty = AtDecimals(s.Qty, QtyDecimals(product.ext1));
        l.unitId = s.UnitId;
        l.unitName = db::QueryText(files.cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {s.UnitId});
        l.rate = s.Rate;
        // Kept apart from the rate so that the line checks can tell whether the user has changed
        // it.
        l.loadedRate = s.Rate;
        // The amount is worked out anew from the saved rate and the saved quantity, before that
        // quantity is brought to the product's decimals.
        l.amount = Round2(s.Rate * s.Qty);
        l.remark = s.PrdExt3;
        l.removal = s.RgEntNo;
        if (process) {
            l.pending = s.Qty4;
            l.qty2 = s.Qty5;
            l.unit2Id = s.Unit2Id;
            l.unit2Name =
                db::QueryText(files.cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {s.Unit2Id});
            l.unitConv = UnitConvOf(files.cnMst, s.PrdId);
            const long decimals = QtyDecimals(product.ext1);
            // A product without decimals of its own, or with 0, is given 2 here.
            l.decimals = decimals > 0 ? decimals : 2;
            l.openedQty = l.qty;
        }
        l.lnkSPDetId = static_cast<long>(s.LnkSPDetId);
        // A drawn line's offer, so that saving it again draws the same.
        if (d.lnkTrn1Id > 0)
            l.lnkNew1Id = DrawnOffer(files.cnTrn, d.lnkTrn1Id, static_cast<long>(d.lines.size()) + 1);
        // Added last, because lines.size() + 1 above is this line's place counted from 1: with two
        // lines already in, the third asks for offer 3.
        d.lines.push_back(std::move(l));
    }

    d.extras = SavedExtraFields(files, scope, d.head.docId, key);
    return d;
}

document::Check PutDispatchQty(DispatchLine& l, double qty, bool linked) {
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negative ones.
    if (!(qty > 0)) return Silent();
    // A quantity equal to the balance is still accepted. Both refusals come before the first
    // assignment, which is what leaves a refused line untouched.
    if (linked && qty > l.pending)
        return document::Refuse("Fg", "Quantity can not be more than balance quantity of its base document.",
                                ui::vbInformation, document::kValidationCap);
    l.qty = qty;
    l.amount = Round2(qty * l.rate);
    return std::nullopt;
}

document::Check PutDispatchRate(DispatchLine& l, double rate) {
    if (!(rate > 0)) return Silent();
    l.rate = Round2(rate);
    // The amount uses the rate as typed, not the rounded one: 1.234 for 100 pieces stores the rate
    // 1.23 and the amount 123.40. A later change of quantity multiplies the stored 1.23.
    l.amount = Round2(rate * l.qty);
    return std::nullopt;
}

document::Check PutDispatchAmount(DispatchLine& l, double amount) {
    // The quantity must be above zero because the rate is found by dividing by it.
    if (!(amount > 0) || !(l.qty > 0)) return Silent();
    l.amount = Round2(amount);
    // The typed amount stands and the rate follows: 100 for 3 pieces gives 33.33, and the amount
    // is not turned into 99.99.
    l.rate = Round2(amount / l.qty);
    return std::nullopt;
}

document::Check CheckDispatchLine(const DispatchLine& l, bool linked) {
    // A line without a product is an empty row and passes.
    if (l.prdId <= 0) return std::nullopt;
    if (!(l.amount > 0)) return document::Refuse("Fg", "Amount should not be zero.");
    // The rates are compared exactly, so any change on a linked line asks for a remark. A remark
    // of blanks counts as none.
    if (linked && l.rate != l.loadedRate && kv::Trim(l.remark).empty())
        return document::Refuse("Fg", "Please enter the remark.", ui::vbInformation,
                                document::kValidationCap);
    return std::nullopt;
}

document::Check CheckReturnLine(const DispatchLine& l, bool linked, bool byAmount) {
    if (l.prdId <= 0) return std::nullopt;
    // Just one of the two is demanded: with byAmount a quantity of zero passes, without it an
    // amount of zero does.
    if (byAmount && !(l.amount > 0)) return document::Refuse("Fg", "Amount should not be zero.");
    if (!byAmount && !(l.qty > 0)) return document::Refuse("Fg", "Quantity should not be zero.");
    if (linked && l.rate != l.loadedRate && kv::Trim(l.remark).empty())
        return document::Refuse("Fg", "Please enter the remark.", ui::vbInformation,
                                document::kValidationCap);
    return std::nullopt;
}

double DispatchStock(const document::DocFiles& files, const document::DocScope& scope, const Dispatch& d,
                     long prdId, double otherQty) {
    // The note's sf1Id goes along so that its own saved issue is given back; otherwise reopening a
    // note would count its quantity against itself.
    return StockForIssue(files.cnTrn, static_cast<std::int16_t>(scope.newId),
                         static_cast<std::int16_t>(scope.oldId), d.head.docDate, prdId, d.sf1Id, otherQty);
}

bool ReturnReadsStock(int docId, const DispatchSwitches& sw) {
    // The production mode plays no part here, unlike in ChecksStock, so mode "3" does not switch
    // this check off.
    return docId != kProcessReturn || (!sw.negStock.empty() && sw.negStock != "0");
}

document::Check PutReturnQty(DispatchLine& l, int docId, const DispatchSwitches& sw, double stock, double qty,
                             bool linked, const document::Confirm& ask) {
    if (!(qty > 0)) return Silent();
    // The stock is tested before the balance, so the user meets the stock message first. It is
    // compared after rounding: 10.004 counts as 10.00, and 10.01 is too much.
    if (ReturnReadsStock(docId, sw) && Round2(stock) < qty) {
        const std::string said =
            "The quantity you are issueing is more than balance Quantity " + Money(stock);
        if (docId != kProcessReturn || sw.negStock == "1")
            return document::Refuse("Fg", said, ui::vbInformation, kStockTitle);
        // Only the process return gets this far, as the other kinds were refused above. A yes
        // falls through to the balance check, so it does not excuse a quantity above the balance.
        if (sw.negStock == "2" && !ask({.field = "Fg",
                                        .text = said + "\rDo you want to continue?",
                                        .title = kStockTitle,
                                        .icon = ui::vbYesNo + ui::vbQuestion}))
            return Silent();
    }
    if (linked && qty > l.pending)
        return document::Refuse("Fg", "Quantity can not be more than balance quantity.", ui::vbInformation,
                                document::kValidationCap);
    l.qty = qty;
    l.amount = Round2(qty * l.rate);
    return std::nullopt;
}

document::Check CheckIssueQty(const DispatchSwitches& sw, const std::string& prdName, double stock,
                              double qty, const document::Confirm& ask) {
    // A quantity equal to the rounded stock passes. Past this line negStock is "1" or "2", so
    // after the refusal for "1" the question below belongs to "2" alone.
    if (!sw.ChecksStock() || !(qty > Round2(stock))) return std::nullopt;
    const std::string said =
        " is " + Money(stock) + " and you are trying to issue quantity is " + kv::NumberToText(qty) + ".\r";
    if (sw.negStock == "1")
        return document::Refuse("Fg", "The stock of " + prdName + said + "Can not issue more than stock?",
                                ui::vbExclamation, kStockTitle);
    const document::Refusal question{
        .field = "Fg",
        .text = "The stock of  " + prdName + said + "Do you want to issue more than stock?",
        .title = kStockTitle,
        .icon = ui::vbYesNo + ui::vbQuestion};
    if (ask(question)) return std::nullopt;
    return Silent();
}

document::Check CheckStockBeforeSave(const document::DocFiles& files, const document::DocScope& scope,
                                     const Dispatch& d, const DispatchSwitches& sw,
                                     const document::Confirm& ask, std::string_view overBalance) {
    // Status "2" on the head marks a note whose lines were drawn from another document; only these
    // are held to a balance.
    const bool linked = d.head.status == "2";
    StockOfProducts stocks;
    if (sw.ChecksStock()) {
        std::vector<std::int64_t> products;
        for (const DispatchLine& l : d.lines)
            if (l.prdId > 0) products.push_back(l.prdId);
        // Sorting brings equal keys together, which unique needs to drop the repeats. The stock of
        // all products is then fetched in one call instead of once for each line.
        std::sort(products.begin(), products.end());
        products.erase(std::unique(products.begin(), products.end()), products.end());
        stocks = StocksForIssue(files.cnTrn, static_cast<std::int16_t>(scope.newId),
                                static_cast<std::int16_t>(scope.oldId), d.head.docDate, products, d.sf1Id);
    }
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DispatchLine& l = d.lines[i];
        if (l.prdId <= 0) continue;
        const int row = static_cast<int>(i) + 1;
        const std::string where = "In " + std::to_string(row) + " row for product " + l.prdName;
        if (sw.ChecksStock()) {
            // Earlier lines of the same product use up its stock first: with 10 in stock and lines
            // of 6 and 5, the second is held against 4 and fails, though each alone would pass. A
            // line the user has agreed to exceed still counts in full for the later ones.
            double earlier = 0;
            for (std::size_t j = 0; j < i; ++j)
                if (d.lines[j].prdId == l.prdId) earlier += d.lines[j].qty;
            const double stock = Round2(stocks[l.prdId] - earlier);
            if (l.qty > stock) {
                if (sw.negStock == "1") {
                    document::Refusal r = document::Refuse("Fg",
                                                           "Sorry, " + where + "  quantity in stock is " +
                                                               Money(stock) + " and quantity entered is " +
                                                               Money(l.qty) + ", hence can not be issued!",
                                                           ui::vbInformation, kStockTitle);
                    r.line = row;
                    return r;
                }
                const document::Refusal question{.field = "Fg",
                                                 .text = where + " quantity in stock is " + Money(stock) +
                                                         " and quantity is " + kv::NumberToText(l.qty) +
                                                         ".\rDo you want to issue more than stock?",
                                                 .title = kStockTitle,
                                                 .icon = ui::vbYesNo + ui::vbQuestion,
                                                 .line = row};
                // A no carries the row but no text, so the caller can go to the line without a
                // second message. A yes goes on to the balance check and then to the next line.
                if (!ask(question)) return document::Refusal{.field = "Fg", .line = row};
            }
        }
        // Stands outside the stock check, so a linked line is held to its balance even when the
        // company checks no stock.
        if (linked && l.qty > l.pending) {
            document::Refusal r = document::Refuse("Fg", "Sorry, " + where + std::string(overBalance),
                                                   ui::vbInformation, kStockTitle);
            r.line = row;
            return r;
        }
    }
    return std::nullopt;
}

double ProposedRate(const document::DocFiles& files, const document::DocScope& scope, const kv::Date& date,
                    long prdId, long partyId, int rateSrc, bool byEnter, const Tell& tell) {
    // The latest order's rate is taken for the product whatever the party, since partyId is not
    // passed on. Without Enter, or with another source, the party's rate is used and tell is not
    // called.
    if (byEnter && rateSrc == 7)
        return GetLastTrnVal(files.cnTrn, prdId, 1, static_cast<std::int16_t>(scope.newId),
                             static_cast<std::int16_t>(scope.oldId), kLatestLine, kLastOrderRate, date, tell);
    return GetPrtyRate(date, prdId, partyId, kSalesRate);
}

}  // namespace stores
