/*
 * Works out figures of stored documents, such as invoice totals, a party's quantities and values,
 * targets and net rates, and tells how a document kind posts its party. Most of the arithmetic is
 * done in SQL, with Z turning empty columns into 0. Functions that take a Tell catch a database
 * error, show it as a notice and return 0, so their 0 can also mean a failed read.
 * LastSaleToParty, FindPrdByRange and GetNetLineRate catch nothing, and their errors reach the
 * caller. GetDocEffect reads only the kind tables, where the order of the rows decides.
 */
#include "rules/DocAmounts.h"

#include <cmath>
#include <span>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "rules/SqlList.h"
#include "rules/StockKinds.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

namespace {

using Kinds = std::span<const std::int16_t>;

// Kinds by the way they post the party; the first row that holds a kind decides.
constexpr std::int16_t kPostingPurchases[] = {1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                              115, 117, 119, 121, 123, 134, 150, 151, 170, 225};
constexpr std::int16_t kPostingSales[] = {2,   5,   7,   14,  87,  93,  104, 105, 106, 108,
                                          110, 112, 114, 116, 118, 120, 122, 124, 135, 141,
                                          146, 148, 161, 162, 163, 165, 210, 224, 228};
// These rows are tried before the return lists of StockKinds, so a kind standing in both posts no
// party.
constexpr std::int16_t kUnpostedNotes[] = {3,   9,   78,  88,  94,  125, 126, 127, 132, 166, 167,
                                           168, 169, 172, 4,   10,  79,  89,  95,  128, 129, 130,
                                           131, 133, 149, 152, 156, 157, 158, 159, 171, 173};
constexpr std::int16_t kCreditingOthers[] = {15, 67, 136, 160, 175};
constexpr std::int16_t kDebitingOthers[] = {16, 68};
constexpr std::int16_t kUnpostedOthers[] = {52, 83, 101, 103, 53, 82, 100, 102, 62, 63,  64,  65,  66,  69,
                                            70, 71, 72,  73,  77, 84, 85,  98,  99, 137, 138, 139, 140, 154};
constexpr std::int16_t kDebitingLast[] = {75, 76};
// Kinds 17 to 48 post no party.
constexpr std::int16_t kUnpostedRangeFrom = 17, kUnpostedRangeTo = 48;

// One step of the lookup: a list of kinds and the effect they share. The span only refers to its
// list, which therefore has to outlive the row.
struct EffectRow {
    int effect;
    Kinds kinds;
};
// The unposted range stands between the purchase returns and kCreditingOthers.
constexpr EffectRow kEffectsBeforeRange[] = {
    {kCreditsParty, kPostingPurchases},
    {kDebitsParty, kPostingSales},
    {kPostsNoParty, kUnpostedNotes},
    {kCreditsParty, StockKinds::SalesReturns},
    {kDebitsParty, StockKinds::PurchaseReturns},
};
// Reached only by kinds that no earlier row holds and that lie outside 17 to 48; a kind of that
// range added here would have no effect.
constexpr EffectRow kEffectsAfterRange[] = {
    {kCreditsParty, kCreditingOthers},
    {kDebitsParty, kDebitingOthers},
    {kPostsNoParty, kUnpostedOthers},
    {kDebitsParty, kDebitingLast},
};

bool Holds(Kinds kinds, std::int16_t docId) {
    for (const auto k : kinds)
        if (k == docId) return true;
    return false;
}

// The notice of these helpers: code, number and description.
Notice NumberNotice(std::string_view code, const db::Error& e) {
    return {std::string(code) + std::to_string(e.number()) + " " + e.description(), ui::vbInformation,
            "Information Message"};
}

// In SQL one NULL operand makes a whole sum or product NULL, so each column of the long formulas
// is wrapped by itself. Without it, a document with one empty charge would lose its entire amount.
std::string Z(std::string_view column) { return "COALESCE(" + std::string(column) + ", 0)"; }

// The day as text, to compare with the first ten characters of a stored date; a time of day on
// either side then plays no part, and both ends of a period count in full.
std::string AmountDay(const kv::Date& d) { return d.DateOnly().ToIso(); }

// Sum over the party's lines of the product, by class. A class with no list,
// like a failing read, shows the box and gives 0.
double PartySum(std::string_view amount, std::string_view box, std::int64_t actId, std::int64_t prdId,
                std::int16_t newId, std::int16_t oldId, const kv::Date& fromDate, const kv::Date& toDate,
                const db::Connection& cn, int docClass, const Tell& tell) {
    static constexpr std::int16_t kKind5[] = {5};
    try {
        // Each class becomes a list of kinds, so one query serves them all, the single kind 5
        // included.
        Kinds kinds;
        switch (docClass) {
            case kPartySales:
                kinds = StockKinds::Sales;
                break;
            case kPartyPurchases:
                kinds = StockKinds::Purchases;
                break;
            case kPartySalesReturns:
                kinds = StockKinds::SalesReturns;
                break;
            case kPartyPurchaseReturns:
                kinds = StockKinds::PurchaseReturns;
                break;
            case kPartyKind5:
                kinds = kKind5;
                break;
            default:
                // Thrown inside the try on purpose of the shared path: the handler below turns it
                // into the same notice and 0 as a failing read.
                throw db::Error(db::ErrorKind::Other,
                                "Unknown document class " + std::to_string(docClass) + ".");
        }
        // The amount is pasted into the SQL text, so it has to be a column expression fixed in the
        // code; values go in as parameters.
        std::string sql =
            "SELECT COALESCE(SUM(" + std::string(amount) +
            "), 0) FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.Act1Id = ? AND "
            "SPDet.PrdId = ? AND SP.NewId = ? AND SP.OldId = ? AND substr(SP.DocDate, 1, 10) >= ? AND "
            "substr(SP.DocDate, 1, 10) <= ?";
        // The order must match the question marks above. The kind filter is added afterwards, once
        // the fixed part is complete.
        db::Params params = {static_cast<long long>(actId),
                             static_cast<long long>(prdId),
                             newId,
                             oldId,
                             AmountDay(fromDate),
                             AmountDay(toDate)};
        AddInList(sql, params, "SP.DocId", kinds);
        return db::QueryValue(cn, sql, params).ToDouble();
    } catch (const db::Error& e) {
        TellTo(tell, NumberNotice(box, e));
        return 0;
    }
}

// The sales kind whose consignee the last-sale note reads.
constexpr std::int16_t kConsigneeSaleKind = 93;

}  // namespace

// The side comes from the amount before rounding, so -0.4 still reads Cr although its figure shows
// no decimals; an exact 0 reads Dr.
std::string DrCr(double amount) { return FormatDec(std::fabs(amount), 0) + (amount >= 0 ? " Dr" : " Cr"); }

// The first match wins, through the early rows, the unposted range and the late rows in turn. Kind
// 225 is found in the first row and credits the party; kind 5 is passed over there and debits it
// by the second.
int GetDocEffect(std::int16_t docId) {
    for (const auto& row : kEffectsBeforeRange)
        if (Holds(row.kinds, docId)) return row.effect;
    if (docId >= kUnpostedRangeFrom && docId <= kUnpostedRangeTo) return kPostsNoParty;
    for (const auto& row : kEffectsAfterRange)
        if (Holds(row.kinds, docId)) return row.effect;
    // A kind that no table knows is treated as posting no party, so a new posting kind has to be
    // entered in a list above.
    return kPostsNoParty;
}

// Sums the lines first, then applies the header's discounts and charges. One line of 10 at 50 with
// Disc1Val 20 and EDVal 48 gives 528; a header DiscVal of 28 and STaxVal of 25 bring it to 525.
double GetInvoiceAmt(std::int64_t spId, const db::Connection& cnTrn, const Tell& tell) {
    try {
        // These names are resolved inside the subquery and so mean the line's columns. PackChrgVal
        // occurs again in the outer part, where it is the header's own charge, and both are added.
        const std::string lines = Z("Qty") + " * " + Z("Rate") + " - " + Z("Disc1Val") + " + " +
                                  Z("Add1Val") + " + " + Z("EDVal") + " + " + Z("ECessVal") + " + " +
                                  Z("HECessVal") + " + " + Z("STax1Val") + " + " + Z("PackChrgVal");
        return db::QueryValue(cnTrn,
                              "SELECT (SELECT COALESCE(SUM(" + lines +
                                  "), 0) FROM SPDet WHERE SPDet.SPId = SP.SPId) - " + Z("DiscVal") + " + " +
                                  Z("STaxVal") + " + " + Z("AddOthVal") + " - " + Z("LessOthVal") + " + " +
                                  Z("SurVal") + " + " + Z("TOTVal") + " + " + Z("PackChrgVal") + " + " +
                                  Z("TransIns") + " + " + Z("RoundUp") + " FROM SP WHERE SPId = ?",
                              {static_cast<long long>(spId)})
            .ToDouble();
    } catch (const db::Error& e) {
        TellTo(tell, NumberNotice("Invoice Amount ", e));
        return 0;
    }
}

// A narrower sum than GetInvoiceAmt: it leaves out the lines' Add1Val and PackChrgVal and the
// header's DiscVal, STaxVal, PackChrgVal and TransIns. The two are not interchangeable.
double CalcNetAmt(std::int64_t spId, const db::Connection& cnTrn, const Tell& tell) {
    try {
        const std::string lines = Z("Qty") + " * " + Z("Rate") + " - " + Z("Disc1Val") + " + " + Z("EDVal") +
                                  " + " + Z("ECessVal") + " + " + Z("HECessVal") + " + " + Z("STax1Val");
        const double net =
            db::QueryValue(cnTrn,
                           "SELECT (SELECT COALESCE(SUM(" + lines +
                               "), 0) FROM SPDet WHERE SPDet.SPId = SP.SPId) + " + Z("AddOthVal") + " + " +
                               Z("TOTVal") + " + " + Z("SurVal") + " - " + Z("LessOthVal") + " + " +
                               Z("RoundUp") + " FROM SP WHERE SPId = ?",
                           {static_cast<long long>(spId)})
                .ToDouble();
        // Going through two-decimal text makes the result the number that text shows: 1234.5678
        // comes back as 1234.57.
        return kv::Val(FormatDec(net, 2));
    } catch (const db::Error& e) {
        TellTo(tell, NumberNotice("Calculate Net Amount", e));
        return 0;
    }
}

double GetPrtyQty(std::int64_t actId, std::int64_t prdId, std::int16_t newId, std::int16_t oldId,
                  const kv::Date& fromDate, const kv::Date& toDate, const db::Connection& cnTrn, int docClass,
                  const Tell& tell) {
    return PartySum("SPDet.Qty", "Get Qty ", actId, prdId, newId, oldId, fromDate, toDate, cnTrn, docClass,
                    tell);
}

double GetPrtyValue(std::int64_t actId, std::int64_t prdId, std::int16_t newId, std::int16_t oldId,
                    const kv::Date& fromDate, const kv::Date& toDate, const db::Connection& cnTrn,
                    int docClass, const Tell& tell) {
    // The product stands without Z because SUM skips NULL: a line lacking its quantity or rate
    // adds nothing, and the others still count.
    return PartySum("SPDet.Qty * SPDet.Rate", "Get Product Value ", actId, prdId, newId, oldId, fromDate,
                    toDate, cnTrn, docClass, tell);
}

// The party is matched as the consignee in CNTId, not as the account in Act1Id that PartySum uses.
// The company and year ids come from the working context, so that must be set before the call.
std::string LastSaleToParty(std::int64_t prdId, std::int64_t partyId, const db::Connection& cnTrn,
                            const db::Connection& cnMst, const kv::Date& date) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT SPDet.Qty, SPDet.Rate, SP.DocPref, SP.DocNo, SP.DocDate FROM SP INNER JOIN SPDet ON "
            "SPDet.SPId = "
            "SP.SPId WHERE SPDet.PrdId = ? AND SP.DocId = ? AND SP.CNTId = ? AND SP.NewId = ? AND SP.OldId = "
            "? AND "
            "substr(SP.DocDate, 1, 10) <= ? ORDER BY substr(SP.DocDate, 1, 10) DESC, SP.SPId DESC",
            {static_cast<long long>(prdId), kConsigneeSaleKind, static_cast<long long>(partyId),
             Ctx().intNewId, Ctx().intOldId, AmountDay(date)});
    // Only the first row is used: the newest day up to the given one, and on that day the highest
    // SPId.
    if (rs.Eof()) return "Not found last sales of this product to this party.";
    const std::string name =
        db::QueryValue(cnMst, "SELECT PrdName FROM PrdMst WHERE PrdId = ?", {static_cast<long long>(prdId)})
            .ToString();
    return "Last sales of " + name + " Qty: " + rs["Qty"].ToString() + ", Rate: " + rs["Rate"].ToString() +
           ", Doc.No." + kv::Trim(rs["DocPref"].ToString()) + rs["DocNo"].ToString() +
           ", Date: " + rs["DocDate"].ToDate().Format("dd-MMM-yyyy");
}

// A target counts only if its whole period lies within the dates: one for April to June is left
// out when toDate falls in May. Kinds that name no column set no filter, so a party without a
// product kind gets all its targets, whatever product they name.
double GetTarget(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t partyId, int partyKind,
                 const db::Connection& cnTrn, int productKind, std::int64_t productId, const Tell& tell) {
    try {
        std::string sql =
            "SELECT COALESCE(SUM(TrgtVal), 0) FROM Target WHERE substr(FrDt, 1, 10) >= ? AND substr(ToDt, 1, "
            "10) <= ?";
        db::Params params = {AmountDay(fromDate), AmountDay(toDate)};
        // The column names come from these fixed strings and only the ids are bound. An unknown
        // kind gives nullptr, which the steps below read as no filter.
        const char* productColumn = productKind == kTargetProduct        ? "PrdId"
                                    : productKind == kTargetProductGroup ? "PrdGrpId"
                                    : productKind == kTargetMainGroup    ? "PrdGrpMnId"
                                                                         : nullptr;
        const char* partyColumn = partyKind == kTargetParty        ? "ActId"
                                  : partyKind == kTargetPartyGroup ? "ActGrpId"
                                                                   : nullptr;
        // A product target always belongs to a party or a party group.
        if (productColumn && !partyColumn)
            throw db::Error(db::ErrorKind::Other, "Unknown party kind " + std::to_string(partyKind) + ".");
        // Text and parameter are added together, product before party, so that each id stays with
        // its own question mark.
        if (productColumn) {
            sql += " AND " + std::string(productColumn) + " = ?";
            params.push_back(static_cast<long long>(productId));
        }
        if (partyColumn) {
            sql += " AND " + std::string(partyColumn) + " = ?";
            params.push_back(static_cast<long long>(partyId));
        }
        return db::QueryValue(cnTrn, sql, params).ToDouble();
    } catch (const db::Error& e) {
        TellTo(tell, NumberNotice("Get Target ", e));
        return 0;
    }
}

// Field 6 holds the lower bound and field 7 the upper, both included: a product with 10 and 60
// matches 10, 50 and 60. Where ranges overlap, the lowest PrdId is taken. Val makes the comparison
// numeric, as the text 9 would sort after the text 10.
std::int64_t FindPrdByRange(long value, const db::Connection& cnMst) {
    return db::QueryValue(
               cnMst,
               "SELECT Lo.PrdId FROM PrdDetFld Lo WHERE Lo.PrdFldId = 6 AND Val(Lo.PrdFldVal) <= ? "
               "AND EXISTS "
               "(SELECT 1 FROM PrdDetFld Hi WHERE Hi.PrdId = Lo.PrdId AND Hi.PrdFldId = 7 AND "
               "Val(Hi.PrdFldVal) >= ?) ORDER BY Lo.PrdId, Lo.PrdDetFldId LIMIT 1",
               {value, value})
        .ToLong();
}

// The net price of one unit: the line's value per unit plus an even share of the document's
// footer. A line of 10 at 50 less 20 in discounts gives 48; a footer of 60 over 30 units in all
// adds 2, so the result is 50.
double GetNetLineRate(std::int64_t docKey, std::int64_t prdId, const db::Connection& cnTrn, int docClass) {
    std::string header, lines, key, footer, totalQty;
    if (docClass == kNetRateDocument) {
        header = "SP", lines = "SPDet", key = "SPId";
        footer = Z("STaxVal") + " + " + Z("SurVal") + " + " + Z("TOTVal") + " + " + Z("AddOthVal") + " - " +
                 Z("DiscVal") + " - " + Z("LessOthVal");
        // Two separate sums, each with its own COALESCE, so that a document with Qty3 empty on
        // every line still counts its Qty. Orders spread their footer over Qty alone.
        totalQty = "COALESCE(SUM(Qty), 0) + COALESCE(SUM(Qty3), 0)";
    } else if (docClass == kNetRateOrder) {
        header = "SPOrd", lines = "SPOrdDet", key = "SPOrdId";
        footer = Z("STaxVal") + " + " + Z("AddOthVal") + " + " + Z("PackChrgVal") + " + " + Z("ExcVal") +
                 " + " + Z("ETVal") + " + " + Z("OctrVal") + " + " + Z("AOVal2") + " - " + Z("DiscVal") +
                 " - " + Z("LessOthVal") + " - " + Z("LOVal2");
        totalQty = "COALESCE(SUM(Qty), 0)";
    } else {
        return 0;
    }
    // The key is qualified on both sides within the subquery. Bare, it would mean the lines
    // table's own column there and match the lines of every document.
    db::Recordset doc;
    doc.Open(cnTrn,
             "SELECT " + footer + ", (SELECT " + totalQty + " FROM " + lines + " WHERE " + lines + "." + key +
                 " = " + header + "." + key + ") FROM " + header + " WHERE " + key + " = ?",
             {static_cast<long long>(docKey)});
    if (doc.Eof()) return 0;
    const double footerAmt = doc[0].ToDouble(), qtyOfAll = doc[1].ToDouble();
    // If the product stands on several lines, the first by SrNo sets the rate. Adding Id to the
    // table name gives the key that settles ties, SPDetId or SPOrdDetId.
    db::Recordset line;
    // The line's value: quantity times rate less its two discounts (no
    // further less, tax or add columns exist on the lines).
    line.Open(cnTrn,
              "SELECT " + Z("Qty") + ", " + Z("Qty") + " * " + Z("Rate") + " - " + Z("Disc1Val") + " - " +
                  Z("Disc2Val") + " FROM " + lines + " WHERE " + key + " = ? AND PrdId = ? ORDER BY SrNo, " +
                  lines + "Id LIMIT 1",
              {static_cast<long long>(docKey), static_cast<long long>(prdId)});
    if (line.Eof()) return 0;
    const double qty = line[0].ToDouble(), value = line[1].ToDouble();
    // Each part drops out by itself when its quantity is 0, which avoids the division; a line
    // without quantity still gets its footer share.
    return (qty != 0 ? value / qty : 0) + (qtyOfAll != 0 ? footerAmt / qtyOfAll : 0);
}
