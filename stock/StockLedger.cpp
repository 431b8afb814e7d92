/*
 * Turns stock lines into rows of two work tables, StkLdgr and StkMntDtPrd, and reads those rows
 * back for the layouts. Each build gathers its figures from the master and transaction databases
 * first, ends those reads, and only then writes to the work connection. The two StkLdgr builds
 * share LineRow, which carries a running balance from line to line, and Insert, which fixes the
 * column order. The key handed out during writing is the only record of row order, so rows have to
 * be inserted in the order they should be read. The date-wise build keeps its own table and
 * replaces the whole content each time.
 */
#include "stock/StockLedger.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/DocType.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "rules/StockSets.h"
#include "shell/WorkingContext.h"

namespace stock {

namespace {

using stock_sets::Direction;

// A missing key gives a value-initialised result, 0 for a figure and an empty string for a name,
// and unlike operator[] the map gains no entry. The result is returned by value, so the map may be
// a temporary, as in the calls that pass a query's result straight in.
template <class Map>
auto Of(const Map& m, std::int64_t key) -> typename Map::mapped_type {
    const auto it = m.find(key);
    return it == m.end() ? typename Map::mapped_type{} : it->second;
}

// The row's class, and what the ledger names in place of a party.
std::string ClassOf(std::int16_t docId) { return GetDocType(docId).code(); }
// Case and outer spaces are ignored, so " exst " also matches. An empty result tells the caller to
// use the party's own name instead.
std::string FixedPartyText(const std::string& docClass) {
    const std::string c = kv::ToUpper(kv::Trim(docClass));
    if (c == "EXST") return "Excess of Stock";
    if (c == "SHST") return "Shortage of Stock";
    if (c == "IPRD") return "Issue to production";
    if (c == "RPRD") return "Receipt from production";
    return {};
}

// Prefix "A" and number 12 give "A 12"; an empty prefix still leaves the space in front of the
// number.
std::string DocNoText(const stock_sets::StockLine& l) { return l.prefix + " " + std::to_string(l.docNo); }

// The callers fill this with designated initialisers, which C++ accepts only in declaration order,
// so reordering fields breaks them. Whatever a caller leaves out keeps its default: a line's row,
// for example, has rate 0, since only opening rows set one.
struct NewRow {
    std::int64_t prdId = 0;
    std::string prdName;
    kv::Date docDate;
    std::string docNo, docType, partyName;
    double opQty = 0, rctQty = 0, isuQty = 0, rate = 0;
    std::optional<double> clStk;
    std::optional<std::string> location;  // written by the one-product ledger only
};

// The column list, the count of 14 and the values in Insert belong together: a column added or
// moved here must be added or moved there too. Note that ClStk comes before RctQty and IsuQty.
db::BatchInsert LedgerRows(db::Connection& cn) {
    return db::BatchInsert(
        cn,
        "INSERT INTO StkLdgr (SLId, TempId, PrdId, PrdName, DocDate, DocNo, DocType, PartyName, "
        "OpQty, ClStk, RctQty, IsuQty, Rate, Location)",
        14);
}

// A missing closing stock is written as null, which StkLdgrRows reads back as none, while a
// missing location becomes an empty string.
void Insert(db::BatchInsert& rows, long run, long tempId, const NewRow& r) {
    rows.Add({run, tempId, static_cast<long long>(r.prdId), r.prdName, r.docDate.DateOnly(), r.docNo,
              r.docType, r.partyName, r.opQty, r.clStk ? db::Value(*r.clStk) : db::Value(db::null), r.rctQty,
              r.isuQty, r.rate, r.location.value_or(std::string())});
}

// A line's row after the opening: the balance moved by the kind's direction;
// a kind with none leaves the balance and the three figures alone.
NewRow LineRow(const stock_sets::StockLine& l, const std::map<std::int16_t, Direction>& directions,
               double& balance) {
    // The caller owns the balance and passes the same variable for each line, so lines must come
    // in ledger order. Starting from 10, a receipt of 5 closes at 15 and an issue of 8 then closes
    // at 7; a line whose kind has no direction gets no closing figure, and the next line still
    // starts from 7.
    NewRow r{.prdId = l.prdId, .docDate = l.date, .docNo = DocNoText(l), .docType = ClassOf(l.docId)};
    const auto dir = directions.find(l.docId);
    if (dir == directions.end()) return r;
    if (dir->second == Direction::In) {
        balance += l.qty;
        r.rctQty = l.qty;
    } else {
        balance -= l.qty;
        r.isuQty = l.qty;
    }
    r.clStk = balance;
    return r;
}

// The always-true condition gives the id list something to be appended to. Ids not found in PrdMst
// are simply absent from the map, so Of gives them an empty name.
std::map<std::int64_t, std::string> ProductNames(const db::Connection& cnMst,
                                                 std::span<const std::int64_t> ids) {
    std::map<std::int64_t, std::string> names;
    std::string sql = "SELECT PrdId, PrdName FROM PrdMst WHERE 1 = 1";
    db::Params params;
    AddInList(sql, params, "PrdId", ids);
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext()) names[rs[0].ToLong()] = rs[1].ToString();
    return names;
}

// The set drops repeats, so a party with many lines is looked up once.
std::vector<std::int64_t> PartiesOf(const std::vector<stock_sets::StockLine>& lines) {
    std::set<std::int64_t> ids;
    for (const auto& l : lines) ids.insert(l.partyId);
    return {ids.begin(), ids.end()};
}

}  // namespace

report::WorkRun StkLdgrWorkRun(long id) { return report::WorkRun("StkLdgr", "SLId", {}, id); }

// The one-product ledger: everything is read up front, then written as a fresh run whose id Renew
// passes to the callback. With neither an opening nor any lines, the run is still renewed but gets
// no rows.
long BuildStkLdgr(const LedgerCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    // The read transactions sit in optionals so that they can be ended by hand before the write
    // starts, rather than at the end of the function.
    std::optional<db::ReadTransaction> readMst(std::in_place, ctx.cnMst), readTrn(std::in_place, ctx.cnTrn);
    const auto product = masters::ProductById(ctx.cnMst, static_cast<long>(c.prdId));
    // A product that is not in the master is written with id 0, an empty name and an opening of 0,
    // though its lines are still looked up by the id asked for.
    const std::int64_t prdId = product ? c.prdId : 0;
    const std::int64_t ids[] = {c.prdId};
    const double opening =
        product ? Of(GetStocks(c.from, c.to, ids, ctx.cnTrn, "OP", ctx.intNewId, ctx.intOldId), c.prdId) : 0;
    const auto lines = stock_sets::StockLines(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.from, c.to, ids,
                                              {.withoutKind147 = true});
    const auto directions = stock_sets::StockDirections(ctx.cnDatSet);
    const auto parties = stock_sets::PartyNames(ctx.cnMst, PartiesOf(lines));
    const double rate =
        Of(stock_sets::FirstOpeningRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, ids), c.prdId);
    const std::string location = Of(stock_sets::FirstFieldValues(ctx.cnMst, ctx.intNewId, ids), c.prdId);
    const std::string name = product ? product->name : std::string();
    readTrn.reset();
    readMst.reset();

    return run.Renew(ctx.cnWork, [&](long id) {
        // The number of keys reserved must equal the number of Insert calls below, as each takes
        // the next key: three lines with an opening of 5 need four keys, with an opening of 0 only
        // three.
        const long rows = static_cast<long>(lines.size()) + (opening != 0 ? 1 : 0);
        long key = db::NextKeys(ctx.cnWork, "StkLdgr", "TempId", rows);
        db::BatchInsert out = LedgerRows(ctx.cnWork);
        if (opening != 0)
            Insert(out, id, key++,
                   {.prdId = prdId,
                    .prdName = name,
                    .docDate = c.from,
                    .docType = "OPST",
                    .partyName = "Opening Stock",
                    .opQty = opening,
                    .rate = rate,
                    .clStk = opening,
                    .location = location});
        double balance = opening;
        long step = 0;
        for (const auto& l : lines) {
            if (progress) progress(++step, static_cast<long>(lines.size()));
            // LineRow must run first: it moves the balance and sets the document class that
            // decides the party text below.
            NewRow r = LineRow(l, directions, balance);
            r.prdId = prdId;
            r.prdName = name;
            const std::string fixed = FixedPartyText(r.docType);
            r.partyName = fixed.empty() ? Of(parties, l.partyId) : fixed;
            // Each row repeats the opening of the period, not the balance just before the line;
            // the running figure is in clStk.
            r.opQty = opening;
            r.location = location;
            Insert(out, id, key++, r);
        }
        // Writes out what the batch still holds, while the run is still being written.
        out.Flush();
    });
}

double GetPrtyStkBal(const kv::Date& from, const kv::Date& to, std::int64_t partyId, std::int64_t prdId,
                     std::string_view kind) {
    const auto& ctx = Ctx();
    const std::string k = kv::ToUpper(kv::Trim(std::string(kind)));
    // Any other kind is answered before a query is made.
    if (k != "OP" && k != "CL") return 0;
    const std::int64_t ids[] = {prdId};
    const auto kinds = stock_sets::KindsByDirection(ctx.cnDatSet);
    // The flag says whether the limit day itself counts. For a period from day 1 to day 30, "OP"
    // takes the lines before day 1 and "CL" those up to and including day 30.
    return Of(stock_sets::PartyBalances(ctx.cnTrn, ctx.intNewId, ctx.intOldId, partyId, k == "OP" ? from : to,
                                        k == "CL", ids, kinds),
              prdId);
}

long BuildPrtyStkLdgr(const PartyLedgerCriteria& c, report::WorkRun& run, const RunProgress& progress) {
    auto& ctx = Ctx();
    std::optional<db::ReadTransaction> readMst(std::in_place, ctx.cnMst), readTrn(std::in_place, ctx.cnTrn);
    std::vector<std::int64_t> products =
        stock_sets::PartyProducts(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.partyId);
    // A single product is kept only if the party has lines with it. Otherwise the list becomes
    // empty, the reads below are skipped and the run is written without rows.
    if (c.prdId != 0) {
        const bool carried = std::find(products.begin(), products.end(), c.prdId) != products.end();
        products = carried ? std::vector<std::int64_t>{c.prdId} : std::vector<std::int64_t>{};
    }
    std::vector<stock_sets::StockLine> lines;
    stock_sets::Figures openings, rates;
    std::map<std::int64_t, std::string> names;
    std::map<std::int16_t, Direction> directions;
    if (!products.empty()) {
        // For every product of the party, the party alone selects the lines.
        const std::span<const std::int64_t> only =
            c.prdId != 0 ? std::span<const std::int64_t>(products) : std::span<const std::int64_t>();
        lines = stock_sets::StockLines(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.from, c.to, only,
                                       {.partyId = c.partyId});
        openings = stock_sets::PartyBalances(ctx.cnTrn, ctx.intNewId, ctx.intOldId, c.partyId, c.from, false,
                                             only, stock_sets::KindsByDirection(ctx.cnDatSet));
        // Only an opening row shows a rate: the products with one are read alone.
        std::vector<std::int64_t> opened;
        // The same test against 0 decides here which rates are read, below how many keys are
        // reserved, and last whether an opening row is written; the three have to stay alike.
        for (const auto p : products)
            if (Of(openings, p) != 0) opened.push_back(p);
        if (!opened.empty())
            rates = stock_sets::FirstOpeningRates(ctx.cnTrn, ctx.intNewId, ctx.intOldId, opened);
        names = ProductNames(ctx.cnMst, products);
        directions = stock_sets::StockDirections(ctx.cnDatSet);
    }
    readTrn.reset();
    readMst.reset();

    return run.Renew(ctx.cnWork, [&](long id) {
        long rows = static_cast<long>(lines.size());
        for (const auto p : products) rows += Of(openings, p) != 0 ? 1 : 0;
        long key = db::NextKeys(ctx.cnWork, "StkLdgr", "TempId", rows);
        db::BatchInsert out = LedgerRows(ctx.cnWork);
        long step = 0;
        auto next = lines.begin();
        for (const auto p : products) {
            const double opening = Of(openings, p);
            const std::string name = Of(names, p);
            if (opening != 0)
                Insert(out, id, key++,
                       {.prdId = p,
                        .prdName = name,
                        .docDate = c.from,
                        .docType = "OPST",
                        .partyName = c.partyName,
                        .opQty = opening,
                        .rate = Of(rates, p),
                        .clStk = opening});
            // The balance starts again for each product, from that product's opening with the
            // party.
            double balance = opening;
            for (; next != lines.end() && next->prdId == p; ++next) {
                NewRow r = LineRow(*next, directions, balance);
                r.prdName = name;
                // Here the party is the same on each row, so the fixed texts such as "Excess of
                // Stock" are not used, and the location is left empty.
                r.partyName = c.partyName;
                r.opQty = opening;
                Insert(out, id, key++, r);
                if (progress) progress(++step, static_cast<long>(lines.size()));
            }
        }
        out.Flush();
    });
}

// Sorting by TempId restores the order in which the build inserted the rows.
std::vector<LedgerRow> StkLdgrRows(const db::Connection& cnWork, long runId) {
    std::vector<LedgerRow> rows;
    db::Recordset rs;
    for (rs.Open(cnWork, "SELECT * FROM StkLdgr WHERE SLId = ? ORDER BY TempId",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext()) {
        LedgerRow r{.prdId = rs["PrdId"].ToLong(),
                    .prdName = rs["PrdName"].ToString(),
                    .docDate = rs["DocDate"].ToDate(),
                    .docNo = rs["DocNo"].ToString(),
                    .docType = rs["DocType"].ToString(),
                    .partyName = rs["PartyName"].ToString(),
                    .location = rs["Location"].ToString(),
                    .opQty = rs["OpQty"].ToDouble(),
                    .rctQty = rs["RctQty"].ToDouble(),
                    .isuQty = rs["IsuQty"].ToDouble(),
                    .rate = rs["Rate"].ToDouble()};
        // Null stays none, so a line that moves no stock can be told from one that closes at 0.
        if (!rs["ClStk"].IsNull()) r.clStk = rs["ClStk"].ToDouble();
        rows.push_back(std::move(r));
    }
    return rows;
}

report::ReportSettings StkLdgrSettings(const kv::Date& from, const kv::Date& to, long runId) {
    report::ReportSettings s;
    // StkLdgr can hold several runs side by side, so the layout has to be limited to this one.
    s.SelectionFormula = "{StkLdgr.SLId} = " + std::to_string(runId);
    // The inner single quotes make the period a text literal within the report formula.
    s.Formulas[0] = "DateValues = 'From date : " + from.Format("dd/MM/yyyy") +
                    "    To Date : " + to.Format("dd/MM/yyyy") + "'";
    s.DataFiles[0] = Ctx().strWorkPath;
    return s;
}

// ---- the date-wise ledger ----

void BuildStkMntDtPrd(const kv::Date& from, const kv::Date& to, const std::vector<TickedProduct>& ticked,
                      const RunProgress& progress) {
    auto& ctx = Ctx();
    std::vector<std::int64_t> ids;
    for (const auto& p : ticked) ids.push_back(p.id);
    std::vector<stock_sets::DayMoves> days;
    StockOfProducts openings;
    if (!ids.empty()) {
        db::ReadTransaction read(ctx.cnTrn);
        days = stock_sets::DailyMoves(ctx.cnTrn, ctx.intNewId, ctx.intOldId, from, to, ids);
        openings = GetStocks(from, to, ids, ctx.cnTrn, "OP", ctx.intNewId, ctx.intOldId);
    }
    // The groups point into days, so that vector must not change until the loop below is done.
    // Each group keeps the order in which the days were read, and the running stock relies on that
    // being date order.
    std::map<std::int64_t, std::vector<const stock_sets::DayMoves*>> byProduct;
    for (const auto& d : days) byProduct[d.prdId].push_back(&d);

    // The delete and the inserts share one transaction, so the old rows go only when the new ones
    // are committed.
    db::Transaction t(ctx.cnWork);
    ctx.cnWork.Execute("DELETE FROM StkMntDtPrd");
    db::BatchInsert out(
        ctx.cnWork, "INSERT INTO StkMntDtPrd (StdId, PrdId, PrdName, DocDate, OpQty, RctQty, IsuQty, ClStk)",
        8);
    const auto add = [&](const TickedProduct& p, const kv::Date& day, double op, double rct, double isu) {
        // The first value is the run, 0, which DeleteStkMntDtPrd selects on. The closing stock is
        // worked out from the row itself: 10 with 5 received and 3 issued closes at 12.
        out.Add({0, static_cast<long long>(p.id), p.name, day.DateOnly(), op, rct, isu, op + rct - isu});
    };
    long step = 0;
    for (const auto& p : ticked) {
        double stock = Of(openings, p.id);
        const auto found = byProduct.find(p.id);
        double received = 0, issued = 0;
        if (found != byProduct.end())
            for (const auto* d : found->second) {
                received += d->receipts;
                issued += d->issues;
            }
        // An opening of 0 with no movement writes nothing at all for the product.
        if (received == 0 && issued == 0 && stock != 0) add(p, from, stock, 0, 0);
        if (found != byProduct.end())
            for (const auto* d : found->second) {
                // The stock before the day counts every stock kind, the row only the movements.
                if (d->receipts != 0 || d->issues != 0) add(p, d->day, stock, d->receipts, d->issues);
                // This is carried on even for a day that got no row. With a stock of 10, a day of
                // 5 received and a stock change of 8 shows a closing of 15, while the next day's
                // row opens at 18.
                stock += d->stockChange;
            }
        // Progress counts products here, whereas the other two builds count lines.
        if (progress) progress(++step, static_cast<long>(ticked.size()));
    }
    out.Flush();
    t.Commit();
}

void DeleteStkMntDtPrd() {
    auto& cn = Ctx().cnWork;
    db::Transaction t(cn);
    cn.Execute("DELETE FROM StkMntDtPrd WHERE StdId = 0");
    t.Commit();
}

std::vector<DatedRow> StkMntDtPrdRows(const db::Connection& cnWork) {
    std::vector<DatedRow> rows;
    db::Recordset rs;
    // The id comes between name and date so that two products of the same name do not have their
    // days mixed.
    for (rs.Open(cnWork, "SELECT * FROM StkMntDtPrd ORDER BY PrdName, PrdId, DocDate"); !rs.Eof();
         rs.MoveNext())
        rows.push_back({.prdId = rs["PrdId"].ToLong(),
                        .prdName = rs["PrdName"].ToString(),
                        .docDate = rs["DocDate"].ToDate(),
                        .opQty = rs["OpQty"].ToDouble(),
                        .rctQty = rs["RctQty"].ToDouble(),
                        .isuQty = rs["IsuQty"].ToDouble(),
                        .clStk = rs["ClStk"].ToDouble()});
    return rows;
}

report::ReportSettings StkMntDtPrdSettings(const kv::Date& from, const kv::Date& to) {
    report::ReportSettings s;
    s.Formulas[0] = "DateValues = 'From date : " + from.Format("dd/MM/yyyy") +
                    "    To Date : " + to.Format("dd/MM/yyyy") + "'";
    s.DataFiles[0] = Ctx().strWorkPath;
    return s;
}

}  // namespace stock
