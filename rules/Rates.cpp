/*
 * Answers which rate or tax applies to a product on a day, from dated rate rows, document lines or
 * order lines. The public lookups mostly fix the file, the years or the kind of source and pass on
 * to shared helpers, which build the statement and its parameters side by side and take the first
 * row of a strict ordering. The bulk versions use a window function with the same ordering, so
 * they must change together with the single ones. Some lookups read the working context for the
 * connection or the years, which therefore has to be set up before they are called.
 */
#include "rules/Rates.h"

#include <map>
#include <optional>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "rules/RateSql.h"
#include "rules/SqlList.h"
#include "rules/TaxType.h"
#include "shell/LibFun01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"

using rate_sql::DayAfter;
using rate_sql::First;
using rate_sql::Key;

namespace {
// The row in force comes first: the newest day, on one day the highest key.
constexpr const char* kInForceOrder = " ORDER BY substr(RateDate, 1, 10) DESC, PrtyWRateId DESC";
}  // namespace

// Text and parameters grow together, so each added condition must push its value at the same
// point. A party of 0 or less asks for the general row, which is found by RateType alone.
std::optional<PrtyWRateRow> PrtyWRateInForce(const db::Connection& cn, std::int16_t newId, std::int64_t prdId,
                                             std::int64_t partyId, std::optional<kv::Date> onOrBefore) {
    std::string sql =
        "SELECT PrtyWRateId, RateDate, SalRate, PurRate, MRP, TaxType, TaxRate, DiscRate, MarkRate "
        "FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND RateType = ?";
    db::Params params = {newId, Key(prdId), partyId > 0 ? "2" : "1"};
    if (partyId > 0) {
        sql += " AND ActId = ?";
        params.push_back(Key(partyId));
    }
    // The bound is the start of the next day, so a row kept at 17:00 on the day itself still
    // counts. Without a date the newest row of any day is taken, even a future one.
    if (onOrBefore) {
        sql += " AND RateDate < ?";
        params.push_back(DayAfter(*onOrBefore));
    }
    sql += kInForceOrder;
    sql += " LIMIT 1";
    db::Recordset rs;
    rs.Open(cn, sql, params);
    if (rs.Eof()) return std::nullopt;
    return PrtyWRateRow{.key = rs[0].ToLong(),
                        .rateDate = rs[1].ToDate(),
                        .salRate = rs[2].ToDouble(),
                        .purRate = rs[3].ToDouble(),
                        .mrp = rs[4].ToDouble(),
                        .taxType = rs[5].ToDouble(),
                        .taxRate = rs[6].ToDouble(),
                        .discRate = rs[7].ToDouble(),
                        .markRate = rs[8].ToDouble()};
}

// Reads the definitions of all three levels in one query, keyed by level and by the key found in
// PrdId, so that a caller with many products needs no query for each. Rows without a positive tax
// rate are left out.
std::map<std::pair<char, std::int64_t>, TaxDefinition> TaxDefinitionsInForce(const db::Connection& cn,
                                                                             std::int16_t newId,
                                                                             const kv::Date& onOrBefore) {
    std::map<std::pair<char, std::int64_t>, TaxDefinition> found;
    db::Recordset rs;
    rs.Open(
        cn,
        std::string("SELECT DefType, PrdId, TaxType, TaxRate FROM PrtyWRate WHERE NewId = ? AND TaxRate > 0 "
                    "AND DefType IN ('1', '2', '3') AND RateDate < ?") +
            kInForceOrder,
        {newId, DayAfter(onOrBefore)});
    // Newest rows come first and try_emplace ignores a key it already has. If a product has 12 on
    // the 5th and 10 on the 1st, 12 goes in and 10 is dropped; a plain assignment would leave 10.
    for (; !rs.Eof(); rs.MoveNext()) {
        // The query lets through only the levels 1 to 3, so there is a first character to take.
        const std::string level = kv::Trim(rs[0].ToString());
        // The first row of a key is the one in force.
        found.try_emplace({level[0], rs[1].ToLong()},
                          TaxDefinition{.taxType = rs[2].ToInt(), .taxRate = rs[3].ToDouble()});
    }
    return found;
}

namespace {

// The column of a rate row a kind names; 0 for another kind.
double RateOfKind(const PrtyWRateRow& row, int kind) {
    switch (kind) {
        case kPurchaseRate:
            return row.purRate;
        case kSalesRate:
            return row.salRate;
        case kMrp:
            return row.mrp;
        default:
            return 0;
    }
}

// The party's own rate, else the general one; partyHasRow tells which.
double PartyOrGeneralRate(const kv::Date& date, std::int64_t prdId, std::int64_t partyId, int kind,
                          bool& partyHasRow) {
    // File and NewID come from the working context, not from the caller.
    const WorkingContext& c = Ctx();
    partyHasRow = false;
    if (partyId > 0) {
        if (const auto own = PrtyWRateInForce(c.cnMst, c.intNewId, prdId, partyId, date)) {
            // Having a row is what counts, not its rate: a party row with 0 for this kind gives 0
            // and the general rate is not looked at.
            partyHasRow = true;
            return RateOfKind(*own, kind);
        }
    }
    const auto general = PrtyWRateInForce(c.cnMst, c.intNewId, prdId, 0, date);
    return general ? RateOfKind(*general, kind) : 0;
}

Notice ValidationNotice(const char* text) { return {text, ui::vbInformation, "Validation Message"}; }

// Where ValRate takes its rate from; Unknown stands for a word the caller's text did not match and
// leads to the notice.
enum class ValKind { Transactions, Master, Orders, Unknown };

// Rate of the newest line of the product among the kinds, on or before the day.
double LastLineRate(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int64_t prdId,
                    DocKinds docIds, const kv::Date& date) {
    // Without kinds there is nothing to search, and the IN list would have no values.
    if (docIds.empty()) return 0;
    std::string sql =
        "SELECT SPDet.Rate FROM SPDet CROSS JOIN SP WHERE SP.SPId = SPDet.SPId AND SPDet.PrdId = ? AND "
        "SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ?";
    db::Params params = {Key(prdId), newId, oldId, DayAfter(date)};
    // Has to come after the date and before the ordering, so that the kinds stand in the same
    // place in the text and in the parameters.
    AddInList(sql, params, "SP.DocId", docIds);
    // Document key and then line key settle ties: of two lines for the product in one document,
    // the one with the higher key wins. The single and the bulk lookup depend on this same order.
    sql += " ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC LIMIT 1";
    return First(cn, sql, params).ToDouble();
}

// LastLineRate of every product with such a line, ordered as it orders them.
std::map<std::int64_t, double> LastLineRates(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                             DocKinds docIds, const kv::Date& date) {
    std::map<std::int64_t, double> rates;
    if (docIds.empty()) return rates;
    // Numbers the lines of each product from the newest down and keeps number 1, which gives in
    // one pass what LastLineRate gives product by product.
    std::string sql =
        "SELECT PrdId, Rate FROM (SELECT SPDet.PrdId, SPDet.Rate, ROW_NUMBER() OVER (PARTITION BY "
        "SPDet.PrdId ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC) AS n FROM SP INNER JOIN "
        "SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ?";
    db::Params params = {newId, oldId, DayAfter(date)};
    AddInList(sql, params, "SP.DocId", docIds);
    sql += ") AS Lines WHERE n = 1";
    db::Recordset rs;
    // The end hint only saves time when products arrive in ascending order; the map sorts them in
    // any case.
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
        rates.emplace_hint(rates.end(), rs[0].ToLong(), rs[1].ToDouble());
    // A product without a matching line has no entry, which a caller can tell apart from a rate of
    // 0.
    return rates;
}

// Rate of the earliest order line of the product among the kinds, on or
// before the day.
double EarliestOrderRate(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int64_t prdId,
                         DocKinds docIds, const kv::Date& date) {
    if (docIds.empty()) return 0;
    std::string sql =
        "SELECT SPOrdDet.Rate FROM SPOrdDet CROSS JOIN SPOrd WHERE SPOrd.SPOrdId = SPOrdDet.SPOrdId AND "
        "SPOrdDet.PrdId = ? AND SPOrd.NewId = ? AND SPOrd.OldId = ? AND SPOrd.DocDate < ?";
    db::Params params = {Key(prdId), newId, oldId, DayAfter(date)};
    AddInList(sql, params, "SPOrd.DocId", docIds);
    // Ascending, the reverse of the document lookup: the oldest order line counts here.
    sql += " ORDER BY SPOrd.DocDate, SPOrd.SPOrdId, SPOrdDet.SPOrdDetId LIMIT 1";
    return First(cn, sql, params).ToDouble();
}

// Each source uses only some of the arguments: document and order lines go by docIds, while the
// master goes by side and ignores docIds.
double ValRate(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, const kv::Date& date,
               std::int64_t prdId, DocKinds docIds, ValKind kind, std::string_view side, const Tell& tell) {
    switch (kind) {
        case ValKind::Transactions:
            return LastLineRate(cn, newId, oldId, prdId, docIds, date);
        case ValKind::Master: {
            // The side is matched exactly, capitals included. Any other text gives 0 without a
            // notice, unlike an unknown kind.
            const int rateKind = side == "Pur" ? kPurchaseRate : side == "Sal" ? kSalesRate : 0;
            if (!rateKind) return 0;
            // Party 0 asks for the product's general row, so party rates play no part in this
            // valuation.
            const auto row = PrtyWRateInForce(cn, newId, prdId, 0, date);
            return row ? RateOfKind(*row, rateKind) : 0;
        }
        case ValKind::Orders:
            return EarliestOrderRate(cn, newId, oldId, prdId, docIds, date);
        case ValKind::Unknown:
            break;
    }
    // Reached only by Unknown, since the other cases return.
    TellTo(tell, ValidationNotice("Enter parameters properly."));
    return 0;
}

}  // namespace

// A tax row can hold a rate, a fixed value or both, and the mode says which form the caller wants.
// The stored figure of that form is preferred and the other one is converted by means of the
// amount. A failing read is not caught here and goes up to the caller.
double GetPrdTax(std::int64_t prdId, std::int16_t newId, const kv::Date& date, double amount,
                 std::int32_t taxId, int mode, const Tell& tell) {
    db::Recordset rs;
    rs.Open(Ctx().cnMst,
            "SELECT PrdTaxRate, PrdTaxVal FROM PrdTax WHERE NewId = ? AND PrdId = ? AND TaxId = ? AND "
            "PrdTaxDate < ? ORDER BY substr(PrdTaxDate, 1, 10) DESC, PrdTaxId DESC LIMIT 1",
            {newId, Key(prdId), taxId, DayAfter(date)});
    // Stands before the check of the mode, so a product without a tax row gives 0 and no notice
    // even for an unknown mode.
    if (rs.Eof()) return 0;
    const double rate = rs[0].ToDouble(), value = rs[1].ToDouble();
    if (mode == kTaxAsRate) {
        if (rate > 0) return rate;
        // A value of 5 on an amount of 200 gives 5 * 100 / 200 = 2.5 percent. An amount of 0 or
        // less gives 0, which also avoids the division by zero.
        return amount > 0 ? value * 100 / amount : 0;
    }
    // A rate of 10 on an amount of 200 gives 20, but a fixed value above 0 is returned as it
    // stands, whatever the amount.
    if (mode == kTaxAsAmount) return value > 0 ? value : amount * rate / 100;
    TellTo(tell, ValidationNotice("Value for 'RateVal' option is incorrect."));
    return 0;
}

double GetPrtyRate(const kv::Date& date, std::int64_t prdId, std::int64_t partyId, int kind) {
    bool partyHasRow;
    return PartyOrGeneralRate(date, prdId, partyId, kind, partyHasRow);
}

// partyId is also a result: it stays when the party has a row of its own and becomes 0 otherwise,
// even if no general row was found. Callers that still need the party must keep a copy.
double GetPrtyRateM(const kv::Date& date, std::int64_t prdId, std::int64_t& partyId, int kind) {
    bool partyHasRow;
    const double rate = PartyOrGeneralRate(date, prdId, partyId, kind, partyHasRow);
    if (!partyHasRow) partyId = 0;
    return rate;
}

double GetValRate(const db::Connection& cn, const kv::Date& date, std::int64_t prdId, DocKinds docIds,
                  std::string_view kind, std::string_view side, const Tell& tell) {
    // Blanks and case do not matter here, so " tns " is read as TNS.
    const std::string k = kv::ToUpper(kv::Trim(kind));
    const ValKind v = k == "TNS"   ? ValKind::Transactions
                      : k == "MST" ? ValKind::Master
                      : k == "PO"  ? ValKind::Orders
                                   : ValKind::Unknown;
    return ValRate(cn, Ctx().intNewId, Ctx().intOldId, date, prdId, docIds, v, side, tell);
}

std::map<std::int64_t, double> GetValRates(const db::Connection& cn, const kv::Date& date, DocKinds docIds) {
    return LastLineRates(cn, Ctx().intNewId, Ctx().intOldId, docIds, date);
}

std::map<std::int64_t, double> GetOrderRates(const db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                             const kv::Date& date, DocKinds docIds,
                                             std::span<const std::int64_t> products) {
    std::map<std::int64_t, double> rates;
    // Leaves before the query when no product is asked for, as the result could only be empty.
    if (docIds.empty() || products.empty()) return rates;
    // The same order of lines as the single lookup, its first line kept per product.
    std::string sql =
        "SELECT PrdId, Rate FROM (SELECT SPOrdDet.PrdId AS PrdId, SPOrdDet.Rate AS Rate, ROW_NUMBER() OVER "
        "(PARTITION BY SPOrdDet.PrdId ORDER BY SPOrd.DocDate, SPOrd.SPOrdId, SPOrdDet.SPOrdDetId) AS "
        "Earliest "
        "FROM SPOrdDet CROSS JOIN SPOrd WHERE SPOrd.SPOrdId = SPOrdDet.SPOrdId AND SPOrd.NewId = ? AND "
        "SPOrd.OldId = ? AND SPOrd.DocDate < ?";
    db::Params params = {newId, oldId, DayAfter(date)};
    AddInList(sql, params, "SPOrd.DocId", docIds);
    sql += ") AS Lines WHERE Earliest = 1";
    // The query covers every product with such an order line, and the unwanted ones are dropped
    // while reading. The map makes that test quick and lets a product be listed twice without
    // effect.
    std::map<std::int64_t, bool> wanted;
    for (const std::int64_t p : products) wanted[p] = true;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
        if (wanted.count(rs[0].ToLong())) rates[rs[0].ToLong()] = rs[1].ToDouble();
    return rates;
}

// ---- lookups no window calls ----

double GetValRateFor(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, const kv::Date& date,
                     std::int64_t prdId, DocKinds docIds, std::string_view kind, std::string_view side,
                     const Tell& tell) {
    // Matches the words exactly, so "TNS" or "tns" leads to the notice here although GetValRate
    // accepts both, and there is no word for orders.
    const ValKind v = kind == "Tns"   ? ValKind::Transactions
                      : kind == "Mst" ? ValKind::Master
                                      : ValKind::Unknown;
    return ValRate(cn, newId, oldId, date, prdId, docIds, v, side, tell);
}

double GetLastDocRate(const db::Connection& cn, std::int16_t newId, std::int16_t oldId, DocKinds docIds,
                      std::int64_t prdId, const kv::Date& date) {
    // Goes to the document lines directly, with the years given by the caller instead of the
    // working context.
    return LastLineRate(cn, newId, oldId, prdId, docIds, date);
}

double GetPrtyMarkDisc(const db::Connection& cn, std::int16_t newId, std::int64_t prdId, std::int64_t partyId,
                       const kv::Date& date, int kind) {
    if (partyId <= 0) return 0;
    // A column name cannot be bound as a parameter, so it is put into the text from one of two
    // literals; another kind ends with 0 before any query.
    const char* column = kind == 1 ? "MarkRate" : kind == 2 ? "DiscRate" : nullptr;
    if (!column) return 0;
    const auto newest = [&](bool ofParty) {
        std::string sql = std::string("SELECT ") + column +
                          " FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND RateDate < ?";
        db::Params params = {newId, Key(prdId), DayAfter(date)};
        if (ofParty) {
            sql += " AND ActId = ?";
            params.push_back(Key(partyId));
        }
        sql += " ORDER BY substr(RateDate, 1, 10) DESC, PrtyWRateId DESC LIMIT 1";
        db::Recordset rs;
        rs.Open(cn, sql, params);
        return rs.Eof() ? std::optional<double>() : rs[0].ToDouble();
    };
    // A party row that holds 0 still counts as found and ends the search.
    if (const auto own = newest(true)) return *own;
    return newest(false).value_or(0);
}

namespace {

// What partyId is compared with in GetLastSpField: the document's Act1Id, its SManId, or nothing
// at all.
enum class Narrowing { Party, Salesman, Never };

struct SpField {
    int code;
    const char* column;
    Narrowing narrowing;
};

// Maps a caller's field code to its column. A code not listed here makes GetLastSpField return 0,
// and a new entry also has to say how the party narrows it.
constexpr SpField kSpFields[] = {
    {2, "SPDet.Rate", Narrowing::Party},        {4, "SPDet.Disc1Rate", Narrowing::Party},
    {6, "SPDet.Disc2Rate", Narrowing::Party},   {8, "SPDet.MRPRate", Narrowing::Never},
    {11, "SPDet.PrdExt5", Narrowing::Party},    {12, "SPDet.SalRate", Narrowing::Party},
    {13, "SPDet.SubRate", Narrowing::Salesman}, {14, "SPDet.ExRate", Narrowing::Party},
    {15, "SPDet.ExVal", Narrowing::Party},      {16, "SPDet.EduRate", Narrowing::Party},
    {17, "SPDet.EduVal", Narrowing::Party},
};
constexpr int kPrdExt5Field = 11;
constexpr int kSalesRateField = 12;

const SpField* FindSpField(int code) {
    for (const auto& f : kSpFields)
        if (f.code == code) return &f;
    return nullptr;
}

constexpr std::string_view kSpFieldBox = "(01/17) Getting product information ";

}  // namespace

// Checks the arguments, builds one query for the field and runs it in the current year's file. For
// one particular combination it runs the same query again in last year's file. Failures become a
// notice and give 0.
double GetLastSpField(const db::Connection& cn, std::int64_t prdId, std::int16_t docId, std::int16_t newId,
                      std::int16_t oldId, int scope, int fieldCode, std::int64_t partyId, DocKinds docIds,
                      int rateFlag, const Tell& tell) {
    const SpField* field = FindSpField(fieldCode);
    if (!field || (scope != kNewestLine && scope != kFirstLine)) return 0;
    // The oldest line can be asked for with field 8 only.
    if (scope == kFirstLine && fieldCode != 8) return 0;
    // rateFlag matters for field 12 alone, where any value but 0 switches to the SalesRate column.
    const std::string column =
        fieldCode == kSalesRateField && rateFlag != 0 ? std::string("SPDet.SalesRate") : field->column;
    // The list of kinds is used only for field 12 without a party and without a docId; in every
    // other case docId alone selects the documents and docIds is ignored.
    const bool ofKinds = fieldCode == kSalesRateField && partyId < 1 && docId < 1;

    // The wanted column of the product's newest (first) line in a year of a file.
    const auto read = [&](const db::Connection& file, std::int16_t yearId) -> std::optional<double> {
        std::string sql = "SELECT " + column +
                          " FROM SPDet CROSS JOIN SP WHERE SP.SPId = SPDet.SPId AND SP.NewId = ? AND "
                          "SPDet.PrdId = ? AND SP.OldId = ?";
        db::Params params = {newId, Key(prdId), yearId};
        if (ofKinds) {
            // Ends the whole lookup with 0: this branch needs a docId below 1, while last year is
            // tried only with one of 1 or more.
            if (docIds.empty()) return std::nullopt;
            AddInList(sql, params, "SP.DocId", docIds);
        } else {
            sql += " AND SP.DocId = ?";
            params.push_back(docId);
        }
        // A party given for a field marked Never is ignored, so field 8 is read across all
        // parties.
        if (partyId >= 1 && field->narrowing != Narrowing::Never) {
            sql += field->narrowing == Narrowing::Salesman ? " AND SP.SManId = ?" : " AND SP.Act1Id = ?";
            params.push_back(Key(partyId));
        }
        sql += scope == kFirstLine ? " ORDER BY SP.DocDate, SP.SPId, SPDet.SPDetId LIMIT 1"
                                   : " ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC LIMIT 1";
        db::Recordset rs;
        rs.Open(file, sql, params);
        if (rs.Eof()) return std::nullopt;
        // This column is read as text and turned into a tax type according to the kind of
        // document, so it cannot go through the plain number conversion below.
        if (fieldCode == kPrdExt5Field) return LineTaxType(rs[0].ToString(), TaxCodeKindOf(docId));
        return rs[0].ToDouble();
    };

    std::optional<double> found;
    try {
        found = read(cn, oldId);
    } catch (const std::exception& e) {
        TellTo(tell, rate_sql::WarningNotice(kSpFieldBox, e));
        // A failed read is not the same as no line, so last year's file is not tried after it.
        return 0;
    }
    // A line whose field is 0 counts as found and keeps last year out of it.
    if (found) return *found;
    // Only the newest plain sales rate of one docId, asked for without a party, is carried over
    // from last year.
    const bool previousYear =
        fieldCode == kSalesRateField && rateFlag == 0 && docId >= 1 && partyId < 1 && scope == kNewestLine;
    if (!previousYear) return 0;

    const WorkingContext& c = Ctx();
    // Declared outside the try so that it can be closed below after a failure as well.
    db::Connection last;
    try {
        if (!HasLastYear(c.dtYrFr, newId, oldId, c.cnSys, tell)) return 0;
        last = OpenLastYearConn(c.dtYrFr, newId, oldId, c.cnSys, tell);
        if (!last.IsOpen()) return 0;
        // read filters on OldId, and last year's file has its own, so it is taken from a document
        // there. A file without documents leaves found empty.
        const db::Value lastYear = First(last, "SELECT OldId FROM SP LIMIT 1", {});
        if (!lastYear.IsMissing()) found = read(last, static_cast<std::int16_t>(lastYear.ToLong()));
    } catch (const std::exception& e) {
        TellTo(tell, rate_sql::WarningNotice(kSpFieldBox, e));
    }
    // Reached after success and after a caught failure alike; found is still empty if the read
    // threw, which gives 0.
    if (last.IsOpen()) last.Close();
    return found.value_or(0);
}
