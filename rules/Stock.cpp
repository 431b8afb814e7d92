/*
 * Works out how much of a product is in stock or was moved, by summing document lines in SQL. A
 * stock figure is an opening quantity plus receipts minus issues, where lists of document kinds
 * decide which lines count as which; a movement figure is the sum for one such list. The public
 * functions turn a kind text and dates into a kind list and a Period, then hand both to shared
 * builders that append SQL text and bound values together. Functions that take a Tell show a
 * notice for a db::Error and go on without the failed read, while the others let the error reach
 * the caller. Stock periods start at the year's first day, read from the working context, except
 * for work in progress.
 */
#include "rules/Stock.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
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
using Products = std::vector<std::int64_t>;

// The tables a quantity is summed over: the stock engine, the documents
// (second-unit quantity) or the production stock engine.
struct Engine {
    // These four names are joined into the SQL text as they stand, so they have to be literals of
    // this code and not input.
    const char* header;
    const char* lines;
    // One name serves both tables: the header's own key and the lines' reference to it are joined
    // on the same column name.
    const char* key;
    // TrappedStock also uses this name to pick the column of OpStk, so an engine used there needs
    // a column of that name in the opening table too.
    const char* qty;
};
// TrappedStock recognises this engine by its address, so pass it by reference. A copy with the
// same names would be read through the document lines and not through StkSum.
constexpr Engine kStockEngine{"SF1", "SF2", "SF1Id", "Qty"};
constexpr Engine kDocuments{"SP", "SPDet", "SPId", "Qty4"};
constexpr Engine kProductionEngine{"PSF1", "PSF2", "PSF1Id", "Qty"};

// Document days taken: from `from` on, before `before` or up to `through`;
// an unset bound is open.
struct Period {
    // A stock period sets `from` and one of the two ends. `before` leaves its day out, as an
    // opening needs, and `through` takes its day in, as a closing needs.
    std::optional<kv::Date> from, before, through;
};

// Gives the day as ISO text without the time. Such texts sort in date order, so SQL can compare
// them with the first ten characters of DocDate, and a document entered late on the last day still
// counts.
std::string StockDay(const kv::Date& d) { return d.DateOnly().ToIso(); }

// Appends conditions that begin with AND, so the statement must already have a WHERE. Each bound
// adds its placeholder and its value together, which keeps the values in the order of the question
// marks.
void AddPeriod(std::string& sql, db::Params& params, const std::string& dayColumn, const Period& p) {
    if (p.from) {
        sql += " AND " + dayColumn + " >= ?";
        params.push_back(StockDay(*p.from));
    }
    if (p.before) {
        sql += " AND " + dayColumn + " < ?";
        params.push_back(StockDay(*p.before));
    }
    if (p.through) {
        sql += " AND " + dayColumn + " <= ?";
        params.push_back(StockDay(*p.through));
    }
}

// Reads the first column of the first row. Its callers wrap their sums in COALESCE, so a sum over
// no lines comes back as 0 and not as null.
double Sum(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() ? 0 : rs[0].ToDouble();
}

// Appends the FROM and WHERE of the products' lines in the period, with one
// party or with any, of the kinds (of every kind when none are given).
void FromMovedLines(std::string& sql, db::Params& params, const Engine& e, const Products& products,
                    Kinds kinds, const Period& p, std::int16_t newId, std::int16_t oldId,
                    std::optional<std::int64_t> partyId = {}) {
    // Values are bound in the order newId, oldId, products, party, kinds, period. Whatever the
    // caller's SELECT part binds must be in params before this call, and whatever it appends
    // afterwards must be bound afterwards.
    const std::string h = std::string(e.header), l = std::string(e.lines);
    // The product's lines first, their headers by key: a product's rows cost
    // what they are, not the year's headers, with statistics or without.
    sql += " FROM " + l + " CROSS JOIN " + h + " WHERE " + h + "." + e.key + " = " + l + "." + e.key +
           " AND " + h + ".NewId = ? AND " + h + ".OldId = ?";
    params.insert(params.end(), {newId, oldId});
    AddInList(sql, params, l + ".PrdId", std::span<const std::int64_t>(products));
    if (partyId) {
        sql += " AND " + h + ".PartyId = ?";
        params.push_back(static_cast<long long>(*partyId));
    }
    // An empty list means no filter on the kind here. MovedInOut relies on that, because its CASE
    // expressions sort the kinds themselves.
    if (!kinds.empty()) AddInList(sql, params, h + ".DocId", kinds);
    // DocDate is cut to its day so that a time stored after it can't push a document of the last
    // day past the bound.
    AddPeriod(sql, params, "substr(" + h + ".DocDate, 1, 10)", p);
}

// Quantity of the products moved by the kinds in the period, with one party
// or with any.
double MovedQty(const db::Connection& cn, const Engine& e, const Products& products, Kinds kinds,
                const Period& p, std::int16_t newId, std::int16_t oldId,
                std::optional<std::int64_t> partyId = {}) {
    // No kinds has to mean nothing moved. Without this test the empty list would reach
    // FromMovedLines, which would sum the lines of every kind.
    if (products.empty() || kinds.empty()) return 0;
    std::string sql = "SELECT COALESCE(SUM(" + std::string(e.lines) + "." + e.qty + "), 0)";
    db::Params params;
    FromMovedLines(sql, params, e, products, kinds, p, newId, oldId, partyId);
    return Sum(cn, sql, params);
}

// Placeholders for the values, bound after what params holds.
template <class Integer>
std::string Marks(std::span<const Integer> values, db::Params& params) {
    // Three values give "?, ?, ?" and add three entries to params, so the text must go into the
    // statement at the point where those entries belong.
    std::string marks;
    for (const Integer v : values) {
        marks += marks.empty() ? "?" : ", ?";
        params.emplace_back(static_cast<long long>(v));
    }
    return marks;
}

struct InOut {
    // Both are sums of line quantities, and the net movement is in minus out.
    double in = 0, out = 0;
};

// What the receipt kinds and the issue kinds moved of the products in the
// period, from one pass over their lines: a product's history is read once,
// not once for each direction.
InOut MovedInOut(const db::Connection& cn, const Engine& e, const Products& products, Kinds in, Kinds out,
                 const Period& p, std::int16_t newId, std::int16_t oldId) {
    // The kinds are tested in the SELECT and not in the WHERE. A line of a kind in neither list is
    // still read but adds 0 to both sums.
    if (products.empty()) return {};
    const std::string kind = std::string(e.header) + ".DocId", qty = std::string(e.lines) + "." + e.qty;
    db::Params params;
    // One piece a statement, so that the values are bound in the order of the text.
    std::string sql = "SELECT COALESCE(SUM(CASE WHEN " + kind + " IN (";
    sql += Marks(in, params);
    sql += ") THEN " + qty + " ELSE 0 END), 0), COALESCE(SUM(CASE WHEN " + kind + " IN (";
    sql += Marks(out, params);
    sql += ") THEN " + qty + " ELSE 0 END), 0)";
    // The kind list is left empty on purpose: the CASE expressions have bound their kinds already,
    // and those marks stand before the ones added here.
    FromMovedLines(sql, params, e, products, {}, p, newId, oldId);
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() ? InOut{} : InOut{rs[0].ToDouble(), rs[1].ToDouble()};
}

bool IsOf(Kinds kinds, long long kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

// Quantities summed out of many rows carry the float noise of their order;
// a stock figure keeps the decimals a quantity can have.
double Tidy(double qty) { return std::round(qty * 1e6) / 1e6; }

// What the stock receipt kinds and issue kinds moved of each product in the
// period, from the products' sums by kind, month and day (StkSum), which the
// stock engine's triggers keep: the whole months of the period and the days of
// its first and last months are read, however long a product's history. The
// sum up to the period's end less the sum before its start, each being the
// months before the bound's month and that month's days up to the bound.
// The period ends on `before` or on `through`.
std::map<std::int64_t, InOut> SummedInOut(const db::Connection& cn, const Products& products, const Period& p,
                                          std::int16_t newId, std::int16_t oldId) {
    // Expects each product once in the list. Within one statement a repeat changes nothing, but
    // one that falls into a later chunk would have its sums added again.
    std::map<std::int64_t, InOut> moved;
    const bool through = p.through.has_value();
    // An end is required: with neither `before` nor `through` the result is empty, not the whole
    // history.
    if (products.empty() || (!through && !p.before)) return moved;
    const std::string end = StockDay(through ? *p.through : *p.before);
    const std::string start = p.from ? StockDay(*p.from) : std::string();
    // A period without a day moves nothing. The parts below need this test, because with the start
    // in June and the end in April they would still add April's days. A `before` equal to the
    // start also leaves no day, hence the stricter test there.
    if (p.from && (through ? start > end : start >= end)) return moved;
    // The first seven characters of an ISO day are its month, so 2024-06-15 gives 2024-06. Month
    // rows and day rows of StkSum are compared with such texts.
    const std::string endMonth = end.substr(0, 7), startMonth = start.substr(0, 7);
    // A few hundred products a statement keeps the bound values well inside
    // what one statement takes.
    constexpr std::size_t kChunk = 500;
    // 1200 products are read as 500, 500 and 200. The results meet in one map, so the callers
    // don't notice the split.
    for (std::size_t at = 0; at < products.size(); at += kChunk) {
        const auto chunk =
            std::span<const std::int64_t>(products).subspan(at, std::min(kChunk, products.size() - at));
        std::string sql;
        db::Params params;
        // Appends one SELECT over month rows (level 1) or day rows (level 2). The sign travels as
        // the first column and is applied when the rows are read, so one statement can both add
        // and take away.
        const auto part = [&](int sign, int level, const std::string& from, const char* upTo,
                              const std::string& to) {
            // UNION ALL keeps equal rows. A plain UNION would merge two months in which a product
            // happened to move the same quantity under the same kind.
            if (!sql.empty()) sql += " UNION ALL ";
            sql += "SELECT " + std::to_string(sign) +
                   ", PrdId, DocId, Qty FROM StkSum WHERE NewID = ? AND OldId = ?";
            params.insert(params.end(), {newId, oldId});
            AddInList(sql, params, "PrdId", chunk);
            sql += " AND Lvl = " + std::to_string(level) + " AND Span >= ? AND Span " + upTo + " ?";
            params.insert(params.end(), {from, to});
        };
        // From 2024-04-10 through 2024-06-15 this takes the whole of April and May, the next part
        // adds 1 to 15 June, and the last takes 1 to 9 April away again.
        part(1, 1, startMonth, "<", endMonth);
        // A month text sorts before the days of that month, since 2024-06 is the beginning of
        // 2024-06-01, so it serves as the lower bound for day rows.
        part(1, 2, endMonth, through ? "<=" : "<", end);
        // Needed within a single month as well: from the 10th through the 20th, no whole month is
        // read, days 1 to 20 are added and days 1 to 9 are taken away.
        if (p.from) part(-1, 2, startMonth, "<", start);
        db::Recordset rs;
        for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) {
            const long long kind = rs[2].ToLong();
            const double qty = static_cast<double>(rs[0].ToLong()) * rs[3].ToDouble();
            // The entry is made before the kind is looked at, so a product with rows of other
            // kinds alone appears with 0 and 0.
            InOut& m = moved[rs[1].ToLong()];
            if (IsOf(StockKinds::StockReceipts, kind))
                m.in += qty;
            else if (IsOf(StockKinds::StockIssues, kind))
                m.out += qty;
        }
    }
    // Rounds after all parts are added, because adding and taking away the same days can leave a
    // tiny remainder. A sum of 0.1 and 0.2, for example, becomes 0.3 again.
    for (auto& [prd, m] : moved) m = {Tidy(m.in), Tidy(m.out)};
    return moved;
}

// Sum of a quantity column of an opening table for the products (and party).
double OpeningQty(const db::Connection& cn, std::string_view table, std::string_view qty,
                  const Products& products, std::int16_t newId, std::int16_t oldId,
                  std::optional<std::int64_t> partyId = {}) {
    // Without products there is nothing to sum, and the query is not sent. A group that has no
    // products therefore has an opening of 0.
    if (products.empty()) return 0;
    std::string sql = "SELECT COALESCE(SUM(" + std::string(qty) + "), 0) FROM " + std::string(table) +
                      " WHERE NewId = ? AND OldId = ?";
    db::Params params = {newId, oldId};
    AddInList(sql, params, "PrdId", std::span<const std::int64_t>(products));
    if (partyId) {
        // The opening tables hold the party in ActId, while the document headers hold it in
        // PartyId. The same party id is bound to both.
        sql += " AND ActId = ?";
        params.push_back(static_cast<long long>(*partyId));
    }
    return Sum(cn, sql, params);
}

// Builds the error without throwing it, because TrappedStock puts it in a notice while the other
// callers throw it. Being a db::Error, it is caught by the same handlers as a failed read.
db::Error UnknownKind(std::string_view kind) {
    return db::Error(db::ErrorKind::Other, "Unknown kind '" + std::string(kind) + "'.");
}

enum class Side { Opening, Closing };

// Letter case doesn't matter, but blanks do: " OP" has no side unless the caller trims it first,
// as GetWIPStock does. No value means the text is unknown, and each caller decides what follows.
std::optional<Side> StockSide(std::string_view kind) {
    const std::string k = kv::ToUpper(kind);
    if (k == "OP") return Side::Opening;
    if (k == "CL") return Side::Closing;
    return std::nullopt;
}

// Read from the working context on every call, so a change of year there takes effect at the next
// figure. The context must hold the right year before stock is asked for.
const kv::Date& YearStart() { return Ctx().dtYrFr; }

// Compares days without their times. On the year's first day no document of the year lies before
// the opening, so callers return the opening table's figure without reading movements.
bool IsYearStart(const kv::Date& d) { return d.DateOnly() == YearStart().DateOnly(); }

// The period of documents before the opening or up to the closing day, from
// the year's first day on.
Period StockPeriod(Side side, const kv::Date& fromDate, const kv::Date& toDate) {
    // An opening uses fromDate alone and a closing toDate alone. If the year starts on 1 April,
    // the opening of 10 June covers 1 April to 9 June, and the closing of 10 June covers 1 April
    // to 10 June.
    Period p{YearStart(), {}, {}};
    if (side == Side::Opening)
        p.before = fromDate;
    else
        p.through = toDate;
    return p;
}

// GetStock and its twins: each failing read shows the box and counts 0.
double TrappedStock(const kv::Date& fromDate, const kv::Date& toDate, const Products& products,
                    const db::Connection& cn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                    const Engine& engine, std::string_view boxCode, const Tell& tell) {
    // Catches db::Error and nothing else, so other exceptions still leave the function.
    const auto trap = [&](auto&& read) -> double {
        try {
            return read();
        } catch (const db::Error& e) {
            TellTo(tell, LibraryInfoNotice(boxCode, e));
            return 0;
        }
    };
    const auto side = StockSide(kind);
    const char* openingQty = engine.qty;
    const auto opening = [&] { return OpeningQty(cn, "OpStk", openingQty, products, newId, oldId); };
    if (side == Side::Opening && IsYearStart(fromDate)) return trap(opening);
    // The opening is read before the kind is checked, so an unknown kind shows its notice and
    // still returns the opening quantity.
    const double op = trap(opening);
    if (!side) {
        TellTo(tell, LibraryInfoNotice(boxCode, UnknownKind(kind)));
        return op;
    }
    const Period p = StockPeriod(*side, fromDate, toDate);
    InOut moved;
    // `moved` is filled after a read has succeeded as a whole. If the read fails it stays at 0,
    // and the opening is returned as the figure.
    try {
        // The kept sums in StkSum belong to the stock engine, so another engine has to add up its
        // own document lines.
        if (&engine == &kStockEngine) {
            for (const auto& [prd, m] : SummedInOut(cn, products, p, newId, oldId)) {
                moved.in += m.in;
                moved.out += m.out;
            }
        } else {
            moved = MovedInOut(cn, engine, products, StockKinds::StockReceipts, StockKinds::StockIssues, p,
                               newId, oldId);
        }
    } catch (const db::Error& e) {
        // The receipts and the issues each keep their box, read together or not.
        TellTo(tell, LibraryInfoNotice(boxCode, e));
        TellTo(tell, LibraryInfoNotice(boxCode, e));
    }
    return op + moved.in - moved.out;
}

struct NamedKinds {
    std::string_view name;
    Kinds kinds;
};

// KindsOf compares names exactly, so they are written in upper case here and callers raise the
// text to upper case before the lookup.
constexpr NamedKinds kMovements[] = {
    {"REC", StockKinds::MovementReceipts},
    {"ISS", StockKinds::MovementIssues},
    {"PRT", StockKinds::PurchaseReturns},
    {"SRT", StockKinds::SalesReturns},
    {"SAL", StockKinds::Sales},
    {"PUR", StockKinds::Purchases},
    {"DC", StockKinds::Dispatches},
    {"GRN", StockKinds::ReceiptNotes},
};

// The kinds of a kind text, or an error to the caller when it names none.
template <std::size_t N>
Kinds KindsOf(const NamedKinds (&table)[N], std::string_view kind) {
    // An unknown name is thrown and not answered with an empty list, which MovedQty would turn
    // into a believable 0.
    for (const auto& k : table)
        if (k.name == kind) return k.kinds;
    throw UnknownKind(kind);
}

Products One(std::int64_t prdId) { return {prdId}; }

// Takes both the first and the last day in. KindsOf runs before MovedQty, so an unknown kind
// throws even when the product list is empty.
double MoveQty(const kv::Date& fromDate, const kv::Date& toDate, const Products& products,
               const db::Connection& cn, std::string_view kind, std::int16_t newId, std::int16_t oldId) {
    return MovedQty(cn, kStockEngine, products, KindsOf(kMovements, kv::ToUpper(kind)),
                    {fromDate, {}, toDate}, newId, oldId);
}

// A notice of the code and the error's description alone.
Notice DescriptionNotice(std::string_view code, const db::Error& e) {
    return {std::string(code) + e.description(), ui::vbInformation, "Information message"};
}

// The document types decide first: if they yield any kinds, `kind` is not looked at. Without
// types, or when none of them is found, `kind` names a fixed group, and an unknown name gives 0
// without a notice.
double DocTypeQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                  const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                  const std::vector<DocIdDefType>& docTypes, const db::Connection& cnDatSet,
                  const Engine& engine, const Tell& tell) {
    constexpr std::string_view kBox = "(Get isue/Rec Qty) ";
    std::vector<std::int16_t> kinds;
    if (!docTypes.empty()) {
        try {
            std::string sql = "SELECT DocId FROM DocIdDef WHERE DocType IS NOT NULL";
            db::Params params;
            std::vector<db::Value> codes;
            for (const auto& t : docTypes) codes.emplace_back(t.code());
            // The column is trimmed and raised to upper case by the query, but the codes are bound
            // just as code() returns them.
            AddInList(sql, params, "upper(trim(DocType))", std::span<const db::Value>(codes));
            db::Recordset rs;
            for (rs.Open(cnDatSet, sql, params); !rs.Eof(); rs.MoveNext())
                kinds.push_back(static_cast<std::int16_t>(rs[0].ToLong()));
        } catch (const db::Error& e) {
            // The lookup's failure doesn't end the call. Kinds gathered before it are used, and if
            // there are none the group named by `kind` is tried.
            TellTo(tell, DescriptionNotice(kBox, e));
        }
    }
    // This is a view of the local vector, not a copy, so `kinds` must not change or go out of
    // scope while `list` is in use.
    Kinds list = kinds;
    if (kinds.empty()) {
        // The group names are compared exactly as the caller wrote them.
        if (kind == "PDN")
            list = StockKinds::ProductionReceipts;
        else if (kind == "EXC")
            list = StockKinds::Excess;
        else if (kind == "SHT")
            list = StockKinds::Shortage;
        else
            return 0;
    }
    try {
        return MovedQty(cnTrn, engine, One(prdId), list, {fromDate, {}, toDate}, newId, oldId);
    } catch (const db::Error& e) {
        TellTo(tell, DescriptionNotice(kBox, e));
        return 0;
    }
}

// The products of a product group or of a main group.
Products GroupProducts(const db::Connection& cnMst, std::int64_t grpId, bool mainGroup) {
    // The ids are read over the master connection and later bound into queries on the transaction
    // connection, so no statement has to join tables of both.
    db::Recordset rs;
    rs.Open(cnMst,
            mainGroup ? "SELECT PrdMst.PrdId FROM PrdMst INNER JOIN PrdGrpMst ON PrdGrpMst.PrdGrpId = "
                        "PrdMst.PrdGrpId WHERE PrdGrpMst.PrdGrpMnId = ?"
                      : "SELECT PrdId FROM PrdMst WHERE PrdGrpId = ?",
            {static_cast<long long>(grpId)});
    Products ids;
    for (; !rs.Eof(); rs.MoveNext()) ids.push_back(rs[0].ToLong());
    return ids;
}

double GroupStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t grpId,
                  const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                  const db::Connection& cnMst, bool mainGroup, const Tell& tell) {
    const std::string_view box =
        mainGroup ? "(Get prod main Grp Op Stk) " : "(Get product sub group Op Stk) ";
    // If the group can't be read, the list stays empty and TrappedStock goes on with it: its reads
    // then count 0 without a query, and an unknown kind still gets its own notice.
    Products products;
    try {
        products = GroupProducts(cnMst, grpId, mainGroup);
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice(box, e));
    }
    return TrappedStock(fromDate, toDate, products, cnTrn, kind, newId, oldId, kStockEngine, box, tell);
}

double GroupMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t grpId,
                    const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                    std::int16_t oldId, const db::Connection& cnMst, bool mainGroup, const Tell& tell) {
    // One handler covers the group's read, the kind lookup and the movement query, so an unknown
    // kind is shown as a notice here, whereas GetMoveQty throws it.
    try {
        return MoveQty(fromDate, toDate, GroupProducts(cnMst, grpId, mainGroup), cnTrn, kind, newId, oldId);
    } catch (const db::Error& e) {
        TellTo(tell, DescriptionNotice("(Product main group Qty) ", e));
        return 0;
    }
}

std::string TrimUpper(std::string_view kind) { return kv::ToUpper(kv::Trim(kind)); }

}  // namespace

// Kind "OP" gives the stock before fromDate and "CL" the stock at the end of toDate. A return of 0
// can also mean that a read failed, which the notice alone reveals.
double GetStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                const Tell& tell) {
    return TrappedStock(fromDate, toDate, One(prdId), cnTrn, kind, newId, oldId, kStockEngine,
                        "(Get open/close stock) ", tell);
}

StockOfProducts StocksForIssue(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                               const kv::Date& date, std::span<const std::int64_t> products,
                               std::int64_t sf1Id) {
    StockOfProducts stock;
    // This return must come before GetStocks, which takes an empty list to mean every product.
    if (products.empty()) return stock;
    // A closing uses its end date alone, so the date passed as the start has no effect.
    const StockOfProducts closing = GetStocks(date, date, products, cnTrn, "CL", newId, oldId);
    for (const std::int64_t prd : products) {
        const auto it = closing.find(prd);
        // GetStocks leaves out products without an opening or a movement. Here each requested
        // product gets an entry, so the caller can tell 0 from not asked.
        stock[prd] = it == closing.end() ? 0 : it->second;
    }
    // A saved document is already in the closing stock, so its own lines are added back when it is
    // edited: with a closing of 10 after its issue of 4, 14 can be issued. A document dated after
    // `date` is not in that closing and so isn't added.
    if (sf1Id > 0) {
        db::Recordset rs;
        for (rs.Open(cnTrn,
                     "SELECT SF2.PrdId, COALESCE(SUM(SF2.Qty), 0) FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = "
                     "SF1.SF1Id WHERE SF1.SF1Id = ? AND substr(SF1.DocDate, 1, 10) <= ? GROUP BY SF2.PrdId",
                     {sf1Id, date.ToIso().substr(0, 10)});
             !rs.Eof(); rs.MoveNext()) {
            const auto it = stock.find(rs[0].ToLong());
            // Lines for products the caller didn't ask about are passed over, so the result holds
            // the requested products and no others.
            if (it != stock.end()) it->second += rs[1].ToDouble();
        }
    }
    return stock;
}

double StockForIssue(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                     const kv::Date& date, std::int64_t prdId, std::int64_t sf1Id, double otherLinesQty) {
    // The set-based read gives GetStock's figure and lets a failure reach the caller.
    const std::int64_t one[] = {prdId};
    const StockOfProducts closing = GetStocks(date, date, one, cnTrn, "CL", newId, oldId);
    const auto found = closing.find(prdId);
    // otherLinesQty is what the caller has already claimed elsewhere. With a closing of 10, 3 on
    // other lines and 4 saved in document sf1Id, the result is 10 - 3 + 4 = 11. It can go below 0.
    double stock = (found == closing.end() ? 0 : found->second) - otherLinesQty;
    if (sf1Id > 0) {
        db::Recordset rs;
        rs.Open(cnTrn,
                "SELECT COALESCE(SUM(SF2.Qty), 0) FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id "
                "WHERE SF1.SF1Id = ? AND SF2.PrdId = ? AND substr(SF1.DocDate, 1, 10) <= ?",
                {sf1Id, prdId, date.ToIso().substr(0, 10)});
        if (!rs.Eof()) stock += rs[0].ToDouble();
    }
    return stock;
}

// Differs from GetStock in its engine: the second-unit quantity comes from the document lines and
// the opening from the same column name in OpStk.
double GetStock4(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                 const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                 const Tell& tell) {
    return TrappedStock(fromDate, toDate, One(prdId), cnTrn, kind, newId, oldId, kDocuments,
                        "(Get open/close stock) ", tell);
}

// Has no Tell, so a failed read and an unknown kind both reach the caller as db::Error.
double GetMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                  const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                  std::int16_t oldId) {
    return MoveQty(fromDate, toDate, One(prdId), cnTrn, kind, newId, oldId);
}

double GetDocTypeQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                     const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                     std::int16_t oldId, const std::vector<DocIdDefType>& docTypes,
                     const db::Connection& cnDatSet, const Tell& tell) {
    return DocTypeQty(fromDate, toDate, prdId, cnTrn, kind, newId, oldId, docTypes, cnDatSet, kStockEngine,
                      tell);
}

double GetDocTypeQty4(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                      const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                      std::int16_t oldId, const std::vector<DocIdDefType>& docTypes,
                      const db::Connection& cnDatSet, const Tell& tell) {
    return DocTypeQty(fromDate, toDate, prdId, cnTrn, kind, newId, oldId, docTypes, cnDatSet, kDocuments,
                      tell);
}

// Sums the counts dated on that very day. It doesn't look back for an earlier count, so 0 can mean
// a count of 0 or no count at all.
double GetPhysStkQty(const kv::Date& date, std::int64_t prdId, const db::Connection& cnTrn,
                     std::int16_t newId, std::int16_t oldId) {
    return Sum(
        cnTrn,
        "SELECT COALESCE(SUM(Qty), 0) FROM PhysStk WHERE PrdId = ? AND substr(DocDate, 1, 10) = ? AND DocId "
        "= ? AND NewId = ? AND OldId = ?",
        {static_cast<long long>(prdId), StockDay(date), StockKinds::PhysicalStock, newId, oldId});
}

double GetGrpStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdGrpId,
                   const db::Connection& cnTrn, std::string_view kind, std::int16_t newId, std::int16_t oldId,
                   const db::Connection& cnMst, const Tell& tell) {
    return GroupStock(fromDate, toDate, prdGrpId, cnTrn, kind, newId, oldId, cnMst, false, tell);
}

double GetMainGrpStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdGrpMnId,
                       const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                       std::int16_t oldId, const db::Connection& cnMst, const Tell& tell) {
    return GroupStock(fromDate, toDate, prdGrpMnId, cnTrn, kind, newId, oldId, cnMst, true, tell);
}

double GetGrpMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdGrpId,
                     const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                     std::int16_t oldId, const db::Connection& cnMst, const Tell& tell) {
    return GroupMoveQty(fromDate, toDate, prdGrpId, cnTrn, kind, newId, oldId, cnMst, false, tell);
}

double GetMainGrpMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdGrpMnId,
                         const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                         std::int16_t oldId, const db::Connection& cnMst, const Tell& tell) {
    return GroupMoveQty(fromDate, toDate, prdGrpMnId, cnTrn, kind, newId, oldId, cnMst, true, tell);
}

// Takes the same path as GetStock but for one party's goods, with the party's own opening table
// and kind lists. Errors are thrown, so a returned figure comes from reads that all succeeded.
double GetPrtyStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                    const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                    std::int16_t oldId, std::int64_t partyId) {
    const auto side = StockSide(kind);
    if (!side) throw UnknownKind(kind);
    const double opening = OpeningQty(cnTrn, "OpStkPrty", "Qty", One(prdId), newId, oldId, partyId);
    if (side == Side::Opening && IsYearStart(fromDate)) return opening;
    const Period p = StockPeriod(*side, fromDate, toDate);
    return opening +
           MovedQty(cnTrn, kStockEngine, One(prdId), StockKinds::PartyStockReceipts, p, newId, oldId,
                    partyId) -
           MovedQty(cnTrn, kStockEngine, One(prdId), StockKinds::PartyStockIssues, p, newId, oldId, partyId);
}

namespace {

// Party movements have lists of their own, so the same "REC" can select other document kinds than
// it does in kMovements.
constexpr NamedKinds kPartyMovements[] = {{"REC", StockKinds::PartyMovementReceipts},
                                          {"ISS", StockKinds::PartyMovementIssues}};
constexpr NamedKinds kSecondPartyMovements[] = {{"REC", StockKinds::SecondPartyReceipts},
                                                {"ISS", StockKinds::SecondPartyIssues}};
constexpr NamedKinds kWorkInProgress[] = {{"REC", StockKinds::WorkInProgressReceipts},
                                          {"ISS", StockKinds::WorkInProgressIssues}};
// What enters work in progress leaves the store, and the other way round.
constexpr NamedKinds kStoreSideOfProduction[] = {{"REC", StockKinds::WorkInProgressIssues},
                                                 {"ISS", StockKinds::WorkInProgressReceipts}};

// Expects kinds already looked up, which lets the two public functions differ in their table and
// in how they clean the kind text.
double PartyMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                    const db::Connection& cnTrn, Kinds kinds, std::int64_t partyId, std::int16_t newId,
                    std::int16_t oldId) {
    return MovedQty(cnTrn, kStockEngine, One(prdId), kinds, {fromDate, {}, toDate}, newId, oldId, partyId);
}

}  // namespace

// partyId stands before newId here but last in GetPrtyMoveQty2. All of these are integers, so a
// mixed-up call can still compile. The kind text is not trimmed in this one.
double GetPrtyMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                      const db::Connection& cnTrn, std::string_view kind, std::int64_t partyId,
                      std::int16_t newId, std::int16_t oldId) {
    return PartyMoveQty(fromDate, toDate, prdId, cnTrn, KindsOf(kPartyMovements, kv::ToUpper(kind)), partyId,
                        newId, oldId);
}

double GetPrtyMoveQty2(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                       const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                       std::int16_t oldId, std::int64_t partyId) {
    return PartyMoveQty(fromDate, toDate, prdId, cnTrn, KindsOf(kSecondPartyMovements, TrimUpper(kind)),
                        partyId, newId, oldId);
}

// Reads the production tables PSF1 and PSF2, where "REC" means entering work in progress.
double GetWIPMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                     const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                     std::int16_t oldId) {
    return MovedQty(cnTrn, kProductionEngine, One(prdId), KindsOf(kWorkInProgress, TrimUpper(kind)),
                    {fromDate, {}, toDate}, newId, oldId);
}

// Reads the stock tables with the two lists swapped: "REC" picks the kinds that issue from work in
// progress, since those goods come into the store.
double GetPdnMoveQty(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                     const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                     std::int16_t oldId) {
    return MovedQty(cnTrn, kStockEngine, One(prdId), KindsOf(kStoreSideOfProduction, TrimUpper(kind)),
                    {fromDate, {}, toDate}, newId, oldId);
}

double GetWIPStock(const kv::Date& fromDate, const kv::Date& toDate, std::int64_t prdId,
                   const db::Connection& cnTrn, std::string_view kind, std::int16_t newId,
                   std::int16_t oldId) {
    const auto side = StockSide(TrimUpper(kind));
    if (!side) throw UnknownKind(kind);
    // `from` stays unset, so documents from before the year's first day count too, as long as they
    // match newId and oldId. That is why StockPeriod and the year-start shortcut are not used
    // here.
    Period p;
    if (side == Side::Opening)
        p.before = fromDate;
    else
        p.through = toDate;
    return OpeningQty(cnTrn, "OpStkPdn", "Qty", One(prdId), newId, oldId) +
           MovedQty(cnTrn, kProductionEngine, One(prdId), StockKinds::WorkInProgressReceipts, p, newId,
                    oldId) -
           MovedQty(cnTrn, kProductionEngine, One(prdId), StockKinds::WorkInProgressIssues, p, newId, oldId);
}

// An empty product list means every product that has an opening or a movement. In both cases a
// product with neither is missing from the map, so callers must read a missing entry as 0.
StockOfProducts GetStocks(const kv::Date& fromDate, const kv::Date& toDate,
                          std::span<const std::int64_t> products, const db::Connection& cnTrn,
                          std::string_view kind, std::int16_t newId, std::int16_t oldId) {
    const auto side = StockSide(kind);
    if (!side) throw UnknownKind(kind);
    const bool openingOnly = side == Side::Opening && IsYearStart(fromDate);
    if (!products.empty()) {
        // The named products' openings, and their movements from their sums.
        const Products wanted(products.begin(), products.end());
        StockOfProducts stock;
        std::string sql = "SELECT PrdId, SUM(Qty) FROM OpStk WHERE NewId = ? AND OldId = ?";
        db::Params params = {newId, oldId};
        AddInList(sql, params, "PrdId", products);
        sql += " GROUP BY PrdId";
        db::Recordset rs;
        // A product can have several opening rows, which the query has added up, so each product
        // comes back once and a plain assignment is enough.
        for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) stock[rs[0].ToLong()] = rs[1].ToDouble();
        if (openingOnly) return stock;
        // Indexing the map creates an entry starting at 0, so a product that moved during the year
        // but had no opening is still returned.
        for (const auto& [prd, m] :
             SummedInOut(cnTrn, wanted, StockPeriod(*side, fromDate, toDate), newId, oldId))
            stock[prd] += m.in - m.out;
        return stock;
    }
    // Three sums a product, added as GetStock adds them.
    db::Params params;
    // Every inner row carries its quantity in one of the three columns and 0 in the others, so the
    // outer sums can't multiply openings by document lines, as a join would. An opening of 5,
    // receipts of 7 and issues of 3 give 9.
    std::string sql =
        "SELECT PrdId, SUM(Op), SUM(Rec), SUM(Iss) FROM (SELECT PrdId, Qty AS Op, 0 AS Rec, 0 AS Iss FROM "
        "OpStk "
        "WHERE NewId = ? AND OldId = ?";
    params.insert(params.end(), {newId, oldId});
    if (!products.empty()) {
        sql += " AND PrdId IN (";
        sql += Marks(products, params);
        sql += ")";
    }
    if (!openingOnly) {
        // One piece a statement, so that the values are bound in the order of the text.
        sql += " UNION ALL SELECT SF2.PrdId, 0, CASE WHEN SF1.DocId IN (";
        sql += Marks(std::span<const std::int16_t>(StockKinds::StockReceipts), params);
        sql += ") THEN SF2.Qty ELSE 0 END, CASE WHEN SF1.DocId IN (";
        sql += Marks(std::span<const std::int16_t>(StockKinds::StockIssues), params);
        sql += ") THEN SF2.Qty ELSE 0 END FROM ";
        sql += products.empty() ? "SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id WHERE"
                                : "SF2 CROSS JOIN SF1 WHERE SF1.SF1Id = SF2.SF1Id AND";
        sql += " SF1.NewId = ? AND SF1.OldId = ?";
        params.insert(params.end(), {newId, oldId});
        if (!products.empty()) {
            sql += " AND SF2.PrdId IN (";
            sql += Marks(products, params);
            sql += ")";
        }
        // The period's values come last, after the kinds and the two ids, because its text is
        // appended last.
        AddPeriod(sql, params, "substr(SF1.DocDate, 1, 10)", StockPeriod(*side, fromDate, toDate));
    }
    sql += ") AS Sums GROUP BY PrdId";
    StockOfProducts stock;
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
        stock[rs[0].ToLong()] = rs[1].ToDouble() + rs[2].ToDouble() - rs[3].ToDouble();
    return stock;
}

namespace {

// Each product's quantity moved by the kinds in the period, with one party or
// with any, in one aggregate.
StockOfProducts MovedQtys(const db::Connection& cn, const Products& products, Kinds kinds, const Period& p,
                          std::int16_t newId, std::int16_t oldId, std::optional<std::int64_t> partyId = {}) {
    // A product without matching lines gets no entry. Callers have to take a missing product as
    // nothing moved.
    StockOfProducts moved;
    if (products.empty() || kinds.empty()) return moved;
    // SF2 is written out here and in the GROUP BY, so this function works with kStockEngine alone.
    // Another engine would need its own table name in both places.
    std::string sql = "SELECT SF2.PrdId, SUM(SF2.Qty)";
    db::Params params;
    FromMovedLines(sql, params, kStockEngine, products, kinds, p, newId, oldId, partyId);
    sql += " GROUP BY SF2.PrdId";
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext()) moved[rs[0].ToLong()] = rs[1].ToDouble();
    return moved;
}

// Products found in `from` alone are added to `into`, starting from 0. A product with issues but
// neither opening nor receipts thus ends up negative and is not lost.
void AddTo(StockOfProducts& into, const StockOfProducts& from, double sign) {
    for (const auto& [prd, qty] : from) into[prd] += sign * qty;
}

}  // namespace

// An empty product list gives an empty map here, unlike in GetStocks, where it stands for all
// products. An unknown kind still throws, since the lookup runs first.
StockOfProducts GetMoveQtys(const kv::Date& fromDate, const kv::Date& toDate,
                            std::span<const std::int64_t> products, const db::Connection& cnTrn,
                            std::string_view kind, std::int16_t newId, std::int16_t oldId) {
    return MovedQtys(cnTrn, Products(products.begin(), products.end()),
                     KindsOf(kMovements, kv::ToUpper(kind)), {fromDate, {}, toDate}, newId, oldId);
}

StockOfProducts GetPrtyStocks(const kv::Date& fromDate, const kv::Date& toDate,
                              std::span<const std::int64_t> products, const db::Connection& cnTrn,
                              std::string_view kind, std::int16_t newId, std::int16_t oldId,
                              std::int64_t partyId) {
    const auto side = StockSide(kind);
    if (!side) throw UnknownKind(kind);
    StockOfProducts stock;
    const Products wanted(products.begin(), products.end());
    // Without this return the query would run with an empty product list. It comes after the kind
    // check, so a wrong kind is reported even when no products are given.
    if (wanted.empty()) return stock;
    std::string sql = "SELECT PrdId, SUM(Qty) FROM OpStkPrty WHERE NewId = ? AND OldId = ? AND ActId = ?";
    db::Params params = {newId, oldId, static_cast<long long>(partyId)};
    AddInList(sql, params, "PrdId", products);
    sql += " GROUP BY PrdId";
    db::Recordset rs;
    for (rs.Open(cnTrn, sql, params); !rs.Eof(); rs.MoveNext()) stock[rs[0].ToLong()] = rs[1].ToDouble();
    if (side == Side::Opening && IsYearStart(fromDate)) return stock;
    const Period p = StockPeriod(*side, fromDate, toDate);
    // Receipts and issues are read by two statements, each returning one sum per product, and are
    // merged into the openings with signs 1 and -1.
    AddTo(stock, MovedQtys(cnTrn, wanted, StockKinds::PartyStockReceipts, p, newId, oldId, partyId), 1);
    AddTo(stock, MovedQtys(cnTrn, wanted, StockKinds::PartyStockIssues, p, newId, oldId, partyId), -1);
    return stock;
}

// The list form of GetPrtyMoveQty, with the same kind table and upper-casing but one query for all
// products. Products the party didn't move are missing from the map.
StockOfProducts GetPrtyMoveQtys(const kv::Date& fromDate, const kv::Date& toDate,
                                std::span<const std::int64_t> products, const db::Connection& cnTrn,
                                std::string_view kind, std::int64_t partyId, std::int16_t newId,
                                std::int16_t oldId) {
    return MovedQtys(cnTrn, Products(products.begin(), products.end()),
                     KindsOf(kPartyMovements, kv::ToUpper(kind)), {fromDate, {}, toDate}, newId, oldId,
                     partyId);
}
