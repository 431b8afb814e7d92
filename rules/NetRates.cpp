/*
 * Works out what one unit of a product costs, from the lines and footers of documents (SP, SPDet)
 * and orders (SPOrd, SPOrdDet). Each rate function finds one line by SQL, reads its columns by
 * position and hands them to plain arithmetic, either compounding percentages or dividing amounts
 * by quantity. A NetSource lets the same queries serve documents and orders, while OpenLastLine
 * finds the line for the revised and last net rates. Column order in a SELECT and the argument
 * order of the arithmetic must therefore change together. A line that is not found gives 0.
 */
#include "rules/NetRates.h"

#include <string>

#include "platform/db/Recordset.h"
#include "rules/RateSql.h"
#include "rules/SqlList.h"
#include "shell/WorkingContext.h"

using rate_sql::DayAfter;
using rate_sql::First;
using rate_sql::Key;

namespace {

// The tables of a document or an order and what their footers add.
struct NetSource {
    // These names are pasted into the SQL text, so they come from the two constants below; keys
    // and product ids are bound as values.
    const char* header;
    const char* key;
    const char* lines;
    const char* lineKey;
    // The footer's extra amount: charges and taxes less discounts.
    const char* extra;
    // ETRate, PackChrgRate, LessOthRate and STaxRate; a document's are taken as 0.
    const char* rates;
};

// The four zeros keep the column count equal to an order's, so NetOfLine can read positions 2 to 5
// for both sources.
constexpr NetSource kDocumentSource{
    "SP",
    "SPId",
    "SPDet",
    "SPDetId",
    "COALESCE(h.STaxVal, 0) + COALESCE(h.SurVal, 0) + COALESCE(h.TOTVal, 0) + COALESCE(h.AddOthVal, 0) + "
    "COALESCE(h.PackChrgVal, 0) + COALESCE(h.ExcVal, 0) + COALESCE(h.ETVal, 0) + COALESCE(h.OctrVal, 0) + "
    "COALESCE(h.AOVal2, 0) - COALESCE(h.DiscVal, 0) - COALESCE(h.LessOthVal, 0) - COALESCE(h.LOVal2, 0)",
    "0, 0, 0, 0"};
// An order's extra has no SurVal, TOTVal or ExcVal term. Its rates stand in the order in which
// NetFromRates takes them: ETRate, PackChrgRate, LessOthRate, STaxRate.
constexpr NetSource kOrderSource{
    "SPOrd",
    "SPOrdId",
    "SPOrdDet",
    "SPOrdDetId",
    "COALESCE(h.STaxVal, 0) + COALESCE(h.AddOthVal, 0) + COALESCE(h.PackChrgVal, 0) + COALESCE(h.ETVal, 0) + "
    "COALESCE(h.OctrVal, 0) + COALESCE(h.AOVal2, 0) - COALESCE(h.DiscVal, 0) - COALESCE(h.LessOthVal, 0) - "
    "COALESCE(h.LOVal2, 0)",
    "COALESCE(h.ETRate, 0), COALESCE(h.PackChrgRate, 0), COALESCE(h.LessOthRate, 0), COALESCE(h.STaxRate, "
    "0)"};

const NetSource* SourceOf(int mode) {
    if (mode == kNetOfDocument) return &kDocumentSource;
    if (mode == kNetOfOrder) return &kOrderSource;
    // An unknown mode gives null, which the callers must test before use; they answer it with 0.
    return nullptr;
}

// " FROM <header> h INNER JOIN <lines> d ... WHERE h.key = ? AND d.PrdId = ?"
// with the product's first line.
std::string FirstLineOf(const NetSource& s) {
    // A product entered twice is rated from the line with the lowest line key. The document key
    // must be bound before the product, and the columns put in front must hold no placeholder of
    // their own.
    return std::string(" FROM ") + s.header + " h INNER JOIN " + s.lines + " d ON d." + s.key + " = h." +
           s.key + " WHERE h." + s.key + " = ? AND d.PrdId = ? ORDER BY d." + s.lineKey + " LIMIT 1";
}

double NetOfLine(const NetSource& s, const db::Connection& cn, std::int64_t docKey, std::int64_t prdId) {
    db::Recordset rs;
    rs.Open(cn, std::string("SELECT COALESCE(d.Rate, 0), COALESCE(d.EDRate, 0), ") + s.rates + FirstLineOf(s),
            {Key(docKey), Key(prdId)});
    if (rs.Eof()) return 0;
    return NetFromRates(rs[0].ToDouble(), rs[1].ToDouble(), rs[2].ToDouble(), rs[3].ToDouble(),
                        rs[4].ToDouble(), rs[5].ToDouble());
}

double NetSpreading(const NetSource& s, const db::Connection& cn, std::int64_t docKey, std::int64_t prdId) {
    db::Recordset rs;
    // The inner sum takes the quantity of every line of the document, not just this product's,
    // because the footer is shared by all units. It is tied to the header row by name and so needs
    // no bound value.
    rs.Open(cn,
            std::string("SELECT ") + s.extra + ", (SELECT COALESCE(SUM(a.Qty), 0) FROM " + s.lines +
                " a WHERE a." + s.key + " = h." + s.key +
                "), COALESCE(d.Qty, 0), COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0) - COALESCE(d.Disc1Val, 0) + "
                "COALESCE(d.STax1Val, 0) + COALESCE(d.EDVal, 0)" +
                FirstLineOf(s),
            {Key(docKey), Key(prdId)});
    if (rs.Eof()) return 0;
    // A line of 10 units worth 500, with an extra of 200 on a document of 40 units, gives 500 / 10
    // + 200 / 40 = 55.
    const double extra = rs[0].ToDouble(), qtyOfAll = rs[1].ToDouble(), qty = rs[2].ToDouble(),
                 value = rs[3].ToDouble();
    // A line or a document without quantity adds nothing rather than dividing by zero.
    return (qty != 0 ? value / qty : 0) + (qtyOfAll != 0 ? extra / qtyOfAll : 0);
}

// The key of the newest purchase order or buying requisition holding the
// product, on or before the day when one is given.

std::int64_t NewestOrder(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int64_t prdId,
                         const kv::Date* date) {
    std::string sql =
        "SELECT SPOrd.SPOrdId FROM SPOrdDet CROSS JOIN SPOrd WHERE SPOrd.SPOrdId = SPOrdDet.SPOrdId AND "
        "SPOrdDet.PrdId = ? AND SPOrd.NewId = ? AND SPOrd.OldId = ?";
    // Conditions and values grow in step from here on: product, company, year, then the kinds,
    // then the date. Adding a condition without its value at the same point would shift the later
    // ones.
    db::Params params = {Key(prdId), newId, oldId};
    AddInList(sql, params, "SPOrd.DocId", std::span<const std::int16_t>(kRateOrderKinds));
    if (date) {
        // Comparing with the day after keeps in an order whose DocDate carries a time on the day
        // itself.
        sql += " AND SPOrd.DocDate < ?";
        params.push_back(DayAfter(*date));
    }
    // Of several orders on the newest date, the one with the highest key wins.
    sql += " ORDER BY SPOrd.DocDate DESC, SPOrd.SPOrdId DESC LIMIT 1";
    return First(cn, sql, params).ToLong();
}

// The columns of the product's last line among the kinds on or before the
// day (key 0 or less) or on the document of the key, with its footer rates.
void OpenLastLine(db::Recordset& rs, const db::Connection& cn, const kv::Date& date, std::int64_t prdId,
                  DocKinds docIds, std::int64_t docKey, const std::string& columns) {
    std::string sql =
        "SELECT " + columns + " FROM SPDet CROSS JOIN SP WHERE SP.SPId = SPDet.SPId AND SPDet.PrdId = ?";
    db::Params params = {Key(prdId)};
    // A key picks the document alone: date, kinds, company and year are then not tested.
    if (docKey >= 1) {
        sql += " AND SP.SPId = ?";
        params.push_back(Key(docKey));
    } else {
        sql += " AND SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ?";
        params.insert(params.end(), {Ctx().intNewId, Ctx().intOldId, DayAfter(date)});
        // No kinds means no line. The false condition keeps the statement valid and its result
        // empty, where leaving the test out would let every kind in.
        if (docIds.empty())
            sql += " AND 1 = 0";
        else
            AddInList(sql, params, "SP.DocId", docIds);
    }
    // On a single document the first two sort keys are equal, so SPDetId decides and the product's
    // last line is taken.
    sql += " ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC LIMIT 1";
    rs.Open(cn, sql, params);
}

constexpr std::string_view kRevisedRateBox = "Geting revised rate ";
constexpr long kDivisionByZero = 11;

}  // namespace

double NetFromRates(double rate, double edRate, double etRate, double packRate, double lessRate,
                    double sTaxRate) {
    // ETRate is taken of the duty, not of the rate, and LessOthRate of the bare rate, while
    // PackChrgRate and STaxRate apply to the running sum. Rate 100 with duty 10, ET 5, packing 2,
    // less 1 and tax 10 runs 110.5, 112.71, 111.71 and ends at 122.881.
    const double duty = rate * edRate / 100;
    double r = rate + duty + duty * etRate / 100;
    r += r * packRate / 100;
    r -= rate * lessRate / 100;
    return r + r * sTaxRate / 100;
}

double GetNetRate(std::int64_t docKey, std::int64_t prdId, const db::Connection& cn, std::int16_t,
                  std::int16_t, int mode, int method) {
    const NetSource* s = SourceOf(mode);
    if (!s) return 0;
    // Any method other than kNetFromRates spreads the footer.
    return method == kNetFromRates ? NetOfLine(*s, cn, docKey, prdId) : NetSpreading(*s, cn, docKey, prdId);
}

double GetOrderRateAtDate(std::int64_t prdId, const kv::Date& date) {
    const WorkingContext& c = Ctx();
    const std::int64_t order = NewestOrder(c.cnTrn, c.intNewId, c.intOldId, prdId, &date);
    // A key of 0 stands for no order found. The order is then read again for its first line of the
    // product, the newest-order query having returned only the key.
    return order ? NetOfLine(kOrderSource, c.cnTrn, order, prdId) : 0;
}

double GetRevRate(const db::Connection& cn, const kv::Date& date, std::int64_t prdId, DocKinds docIds,
                  std::int64_t docKey, const Tell& tell) {
    try {
        db::Recordset rs;
        OpenLastLine(
            rs, cn, date, prdId, docIds, docKey,
            "COALESCE(SPDet.Qty, 0), COALESCE(SPDet.Qty, 0) * COALESCE(SPDet.Rate, 0) - "
            "COALESCE(SPDet.Disc1Val, 0) + COALESCE(SPDet.Disc2Val, 0) - COALESCE(SPDet.Disc3Val, 0) + "
            "COALESCE(SPDet.InsVal, 0) + COALESCE(SPDet.ExVal, 0) + COALESCE(SPDet.EduVal, 0), "
            "COALESCE(SP.DiscRate, 0), COALESCE(SP.STaxRate, 0), COALESCE(SP.AddOthRate, 0), "
            "COALESCE(SP.LessOthRate, 0)");
        if (rs.Eof()) return 0;
        const double qty = rs[0].ToDouble(), line = rs[1].ToDouble();
        // Each percentage works on what the steps before it left. A line of 1000 for 10 units with
        // discount 10, tax 5, other additions 2 and other deductions 1 gives 900, 945, 963.9 and
        // 954.261, so 95.4261 a unit.
        const double disc = line * rs[2].ToDouble() / 100;
        const double tax = (line - disc) * rs[3].ToDouble() / 100;
        const double add = (line - disc + tax) * rs[4].ToDouble() / 100;
        const double gross = line - disc + tax + add;
        const double less = gross * rs[5].ToDouble() / 100;
        // Dividing doubles by zero would give infinity or not-a-number rather than an exception,
        // so the handler below would not catch it; the zero is tested here and told as a notice.
        if (qty != 0) return (gross - less) / qty;
        TellTo(tell,
               rate_sql::WarningNotice(kRevisedRateBox, kDivisionByZero, "Division by zero", "Kestravon"));
        return 0;
    } catch (const std::exception& e) {
        // Whatever fails in the query or while reading the columns ends here, so the caller gets 0
        // with a notice and no exception from those steps.
        TellTo(tell, rate_sql::WarningNotice(kRevisedRateBox, e));
        return 0;
    }
}

double GetRevRate2(const db::Connection& cn, const kv::Date& date, std::int64_t prdId, DocKinds docIds,
                   std::int64_t docKey, const Tell& tell) {
    try {
        db::Recordset rs;
        // No quantity is read, since the work starts from the rate of one unit; a line with
        // quantity 0 still gets a rate here, unlike in GetRevRate.
        OpenLastLine(rs, cn, date, prdId, docIds, docKey,
                     "COALESCE(SPDet.Rate, 0), COALESCE(SPDet.Disc1Rate, 0), COALESCE(SPDet.ExRate, 0), "
                     "COALESCE(SPDet.Disc2Rate, 0), COALESCE(SP.DiscRate, 0), COALESCE(SP.STaxRate, 0), "
                     "COALESCE(SP.AddOthRate, 0), COALESCE(SP.LessOthRate, 0), COALESCE(SP.TOTRate, 0)");
        if (rs.Eof()) return 0;
        return RevisedLineRate(rs[0].ToDouble(), rs[1].ToDouble(), rs[2].ToDouble(), rs[3].ToDouble(),
                               rs[4].ToDouble(), rs[5].ToDouble(), rs[6].ToDouble(), rs[7].ToDouble(),
                               rs[8].ToDouble());
    } catch (const std::exception& e) {
        TellTo(tell, rate_sql::WarningNotice("Get revised rate ", e));
        return 0;
    }
}

double RevisedLineRate(double rate, double disc1Rate, double exRate, double disc2Rate, double discRate,
                       double sTaxRate, double addOthRate, double lessOthRate, double totRate) {
    double x = rate - rate * disc1Rate / 100;
    x += x * exRate / 100;
    x += x * disc2Rate / 100;
    x -= x * discRate / 100;
    // Sales tax and other additions are both taken of the same amount, so neither raises the
    // other: 5 and 5 percent on 99 give 108.9. The deductions and TOTRate that follow work on the
    // new sum.
    x = x + x * sTaxRate / 100 + x * addOthRate / 100;
    x -= x * lessOthRate / 100;
    return x + x * totRate / 100;
}

double LastNetRate(double qty, double rate, double disc1Val, double disc2Val, double discRate,
                   double sTaxRate, double addOthRate, double lessOthRate) {
    if (qty == 0) return 0;
    const double base = qty * rate - disc1Val - disc2Val;
    // All four percentages are taken of the same base, not in turn. Ten units at 100 less 50 and
    // 50 give a base of 900; a discount of 10 and a tax of 5 make 900 - 90 + 45 = 855, or 85.5 a
    // unit.
    const double net = base - base * discRate / 100 + base * sTaxRate / 100 + base * addOthRate / 100 -
                       base * lessOthRate / 100;
    return net / qty;
}

double GetLastNetRate(const db::Connection& cn, const kv::Date& date, std::int64_t prdId, DocKinds docIds,
                      const Tell& tell) {
    try {
        db::Recordset rs;
        // The key 0 makes OpenLastLine search by date and kinds. The shared column list must yield
        // eight columns in the order of LastNetRate's parameters.
        OpenLastLine(rs, cn, date, prdId, docIds, 0, rate_sql::kLastNetColumns);
        if (rs.Eof()) return 0;
        return LastNetRate(rs[0].ToDouble(), rs[1].ToDouble(), rs[2].ToDouble(), rs[3].ToDouble(),
                           rs[4].ToDouble(), rs[5].ToDouble(), rs[6].ToDouble(), rs[7].ToDouble());
    } catch (const std::exception& e) {
        TellTo(tell, rate_sql::WarningNotice("Get revised rate ", e));
        return 0;
    }
}

double GetOpStkRate(std::int64_t prdId, const kv::Date&) {
    const WorkingContext& c = Ctx();
    // OpStkId settles which line counts when the product has several.
    return First(
               c.cnTrn,
               "SELECT Rate FROM OpStk WHERE NewId = ? AND OldId = ? AND PrdId = ? ORDER BY OpStkId LIMIT 1",
               {c.intNewId, c.intOldId, Key(prdId)})
        .ToDouble();
}

// ---- computations no window calls ----

double GetNetRateSpread(std::int64_t docKey, std::int64_t prdId, const db::Connection& cn, int mode) {
    const NetSource* s = SourceOf(mode);
    return s ? NetSpreading(*s, cn, docKey, prdId) : 0;
}

double GetLatestOrderRate(std::int16_t newId, std::int16_t oldId, std::int64_t prdId,
                          const db::Connection& cn) {
    // Without a date the newest order counts even when it is dated ahead of today.
    const std::int64_t order = NewestOrder(cn, newId, oldId, prdId, nullptr);
    return order ? NetOfLine(kOrderSource, cn, order, prdId) : 0;
}

double GetSpNet(const db::Connection& cn, std::int64_t docKey) {
    // The inner COALESCE calls keep a line with one null field in the sum; the outer one turns the
    // null sum of a document without lines into 0.
    const double lines =
        First(cn,
              "SELECT COALESCE(SUM(COALESCE(Qty, 0) * COALESCE(Rate, 0) - COALESCE(Disc1Val, 0) - "
              "COALESCE(Disc2Val, 0)), 0) FROM SPDet WHERE SPId = ?",
              {Key(docKey)})
            .ToDouble();
    // This footer differs from the extra of kDocumentSource: it takes in RoundUp and has no
    // OctrVal, AOVal2 or LOVal2 term.
    const double footer =
        First(
            cn,
            "SELECT COALESCE(STaxVal, 0) - COALESCE(DiscVal, 0) + COALESCE(SurVal, 0) + COALESCE(TOTVal, 0) "
            "+ "
            "COALESCE(PackChrgVal, 0) + COALESCE(ExcVal, 0) + COALESCE(ETVal, 0) + COALESCE(AddOthVal, 0) - "
            "COALESCE(LessOthVal, 0) + COALESCE(RoundUp, 0) FROM SP WHERE SPId = ?",
            {Key(docKey)})
            .ToDouble();
    return lines + footer;
}

double GetDocsNetTotal(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int16_t docId,
                       int flag) {
    db::Recordset rs;
    // A null TermsDelevary is turned into an empty text so that it falls in the group without "1";
    // compared as null it would match neither flag.
    rs.Open(cn,
            std::string("SELECT SPId FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? AND ") +
                (flag == 1 ? "substr(TermsDelevary, 1, 1) = '1'"
                           : "COALESCE(substr(TermsDelevary, 1, 1), '') <> '1'") +
                " ORDER BY SPId",
            {newId, oldId, docId});
    double total = 0;
    // Each document costs two more queries in GetSpNet, so the time grows with the number of
    // documents of the kind.
    for (; !rs.Eof(); rs.MoveNext()) total += GetSpNet(cn, rs[0].ToLong());
    return total;
}
