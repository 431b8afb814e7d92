/*
 * Carries a year's closing figures into the next year's file: account balances, product stock with
 * its rates, and the part of offered links still pending. The three carries share one course: they
 * read the source year, match it against rows the next year already holds, collect in memory what
 * to add, rewrite or drop, and write that inside one transaction on the next year's connection. A
 * repeated run therefore rewrites its earlier rows instead of doubling them. New rows take their
 * keys as one block per table, in the order they were decided. FindNextYear locates the file that
 * such a run writes to.
 */
#include "admin/YearCarries.h"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Files.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Balances.h"
#include "rules/Links.h"
#include "rules/Rates.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "rules/StockSets.h"
#include "rules/WeightedRates.h"
#include "rules/rows/OpeningStockRows.h"
#include "shell/Company.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

namespace admin {

namespace {

// Values of SP.DocId. They limit the search for a last purchase line, both in LastLineRates and in
// the revised rate's query, so a kind added here changes both rates.
constexpr std::array<std::int16_t, 19> kPurchaseKinds{1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                                      115, 117, 119, 121, 123, 134, 150, 151, 170};
constexpr std::array<std::int16_t, 21> kSalesKinds{2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116,
                                                   118, 120, 122, 124, 135, 141, 146, 148, 161, 165};
constexpr std::array<std::int16_t, 1> kPurchaseOrderKinds{2};
// Written as DocId on new opening-stock rows. It is among the kinds GetOpRate reads (84, 85, 98,
// 99), so a carried rate can serve as the opening rate when the next year is itself the source.
constexpr std::int16_t kCarriedStockKind = 85;

// Progress callbacks are optional. Calling an empty std::function throws, so each call through
// here tests it first.
void Call(const std::function<void(int)>& f, int n) {
    if (f) f(n);
}
void Call(const std::function<void()>& f) {
    if (f) f();
}

// A key without an entry reads as 0, which the carries take as nothing to carry or as no rate
// found.
double Figure(const std::map<std::int64_t, double>& figures, std::int64_t key) {
    const auto it = figures.find(key);
    return it == figures.end() ? 0 : it->second;
}

// The first opening balance row of each account in the next year.
std::map<std::int64_t, long> NextYearBalances(const CarrySource& src, const CarryTarget& next) {
    std::map<std::int64_t, long> rows;
    db::Recordset rs;
    // The rows come in key order and try_emplace keeps the first, so an account with rows 7 and 9
    // is matched to row 7, and that is the row rewritten or dropped.
    for (rs.Open(next.cn, "SELECT ActId, OpBalId FROM OpBal WHERE NewId = ? AND OldId = ? ORDER BY OpBalId",
                 {src.newId, next.oldId});
         !rs.Eof(); rs.MoveNext())
        rows.try_emplace(rs[0].ToLong(), static_cast<long>(rs[1].ToLong()));
    return rows;
}

// Supplies the ActGrpId stored on new opening balance rows; rewritten rows keep the group they
// have.
std::map<std::int64_t, std::int64_t> AccountGroups(const CarrySource& src) {
    std::map<std::int64_t, std::int64_t> groups;
    db::Recordset rs;
    for (rs.Open(src.cnMst, "SELECT ActId, ActGrpId FROM ActMst WHERE NewId = ?", {src.newId}); !rs.Eof();
         rs.MoveNext())
        groups[rs[0].ToLong()] = rs[1].ToLong();
    return groups;
}

// The first opening-stock row of each product in the next year, of any kind.
std::map<std::int64_t, long> NextYearStock(const CarrySource& src, const CarryTarget& next) {
    std::map<std::int64_t, long> rows;
    db::Recordset rs;
    for (rs.Open(next.cn, "SELECT PrdId, OpStkId FROM OpStk WHERE NewId = ? AND OldId = ? ORDER BY OpStkId",
                 {src.newId, next.oldId});
         !rs.Eof(); rs.MoveNext())
        rows.try_emplace(rs[0].ToLong(), static_cast<long>(rs[1].ToLong()));
    return rows;
}

// The query must return the highest number in use as its first column. Callers ask once, inside
// their transaction and before they add rows, then count on from the result themselves.
long NextNumber(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() ? 1 : static_cast<long>(rs[0].ToLong()) + 1;
}

// Deletes the rows of those keys, a few hundred to a statement.
void DeleteKeys(db::Connection& cn, const std::string& table, const std::string& key,
                const std::vector<db::Value>& keys) {
    constexpr std::size_t kPerStatement = 500;
    // 1,200 keys go out as statements of 500, 500 and 200. With no keys the loop doesn't run, so
    // an empty list can't turn into a DELETE without a key condition.
    for (std::size_t from = 0; from < keys.size(); from += kPerStatement) {
        const auto part =
            std::span<const db::Value>(keys).subspan(from, std::min(kPerStatement, keys.size() - from));
        // AddInList appends its condition with AND, so the statement needs a WHERE to append to.
        std::string sql = "DELETE FROM " + table + " WHERE 1 = 1";
        db::Params params;
        AddInList(sql, params, key, part);
        cn.Execute(sql, params);
    }
}

// Rewrites rows by key, a hundred to a statement: fixed sets the columns every
// row takes alike, each of columns its own value a row (values: the key, then
// one value for each of columns). One UPDATE a batch, so a trigger on the
// table sees an update as it would a row at a time.
void UpdateByKey(db::Connection& cn, const std::string& table, const std::string& key,
                 const std::string& fixed, const db::Params& fixedParams,
                 const std::vector<std::string>& columns, const std::vector<db::Params>& values) {
    constexpr std::size_t kPerStatement = 100;
    // The batch size bounds the parameters of a statement: the stock carry's three columns give
    // 100 rows x 3 x 2 values plus 100 keys, 700 in all. With no values nothing is written, the
    // fixed columns included.
    for (std::size_t from = 0; from < values.size(); from += kPerStatement) {
        const std::size_t to = std::min(values.size(), from + kPerStatement);
        std::string sql = "UPDATE " + table + " SET " + fixed;
        // Parameters are bound by position, so they are pushed in the order their marks appear in
        // the text: the fixed columns, then each column's CASE pairs, then the keys of the WHERE.
        db::Params params = fixedParams;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The comma is left out just for the first column when no fixed part stands before it.
            sql += (fixed.empty() && c == 0 ? "" : ", ") + columns[c] + " = CASE " + key;
            for (std::size_t r = from; r < to; ++r) {
                // Rows {7, 50} and {9, 80} for OpAmt give "OpAmt = CASE OpBalId WHEN ? THEN ? WHEN
                // ? THEN ? END" with 7, 50, 9, 80. Entry 0 of a row is its key, so column c reads
                // entry c + 1 and each row must hold one value more than there are columns.
                sql += " WHEN ? THEN ?";
                params.push_back(values[r][0]);
                params.push_back(values[r][c + 1]);
            }
            sql += " END";
        }
        // The key list is essential: the CASE has no ELSE, so a row outside the batch would have
        // its columns set to NULL.
        sql += " WHERE 1 = 1";
        std::vector<db::Value> keys;
        for (std::size_t r = from; r < to; ++r) keys.push_back(values[r][0]);
        AddInList(sql, params, key, std::span<const db::Value>(keys));
        cn.Execute(sql, params);
    }
}

// Under the two sales rates a product without a rate is carried at 0; under the others a rate of 0
// is replaced by the product's opening rate.
bool FallsBackToOpening(RateBy rate) { return rate != RateBy::LastSales && rate != RateBy::MasterSales; }

}  // namespace

// The one place here that reads the working context. The carries take the source year from the
// CarrySource they are given, so they can be run for a year other than the open one.
CarrySource ContextCarrySource() {
    const auto& c = Ctx();
    return {.cnMst = c.cnMst,
            .cnTrn = c.cnTrn,
            .cnWork = c.cnWork,
            .newId = c.intNewId,
            .oldId = c.intOldId,
            .yrFr = c.dtYrFr,
            .yrTo = c.dtYrTo,
            .sttsId = c.strSttsId};
}

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const std::int16_t> PurchaseKinds() { return kPurchaseKinds; }
std::span<const std::int16_t> SalesKinds() { return kSalesKinds; }

// Rounds to two decimals by way of text, so the number equals what would be printed. The carries
// test the rounded figure: 0.004 becomes 0 and counts as nothing left to carry.
double CarryRound(double value) { return std::stod(FormatDec(value, 2)); }

// Accounts in groups of the four listed types start the next year without a balance. The inner
// join also leaves out an account whose group doesn't exist, and NOT IN leaves out a group whose
// type is null. The order by ActId decides the order of new keys and document numbers in
// CarryActBal.
std::vector<std::int64_t> CarriedAccounts(const CarrySource& src) {
    std::vector<std::int64_t> accounts;
    db::Recordset rs;
    for (rs.Open(
             src.cnMst,
             "SELECT ActMst.ActId FROM ActMst INNER JOIN ActGrpMst ON ActMst.ActGrpId = ActGrpMst.ActGrpId "
             "WHERE ActMst.NewId = ? AND ActGrpMst.ActGrpType NOT IN ('INCO', 'EXPN', 'SALE', 'PURC') "
             "ORDER BY ActMst.ActId",
             {src.newId});
         !rs.Eof(); rs.MoveNext())
        accounts.push_back(rs[0].ToLong());
    return accounts;
}

// A null PrdType or PrdNoCtrl fails its comparison in SQL, so such a product is left out as well.
// The order by PrdId becomes the order of serial numbers and keys in CarryPrdStk.
std::vector<CarriedProduct> CarriedProducts(const CarrySource& src) {
    std::vector<CarriedProduct> products;
    db::Recordset rs;
    for (rs.Open(
             src.cnMst,
             "SELECT PrdId, PrdUnit1Id FROM PrdMst WHERE NewId = ? AND PrdType <> '4' AND PrdNoCtrl <> '1' "
             "ORDER BY PrdId",
             {src.newId});
         !rs.Eof(); rs.MoveNext())
        products.push_back({rs[0].ToLong(), rs[1].ToLong()});
    return products;
}

// Matches each carried account's closing balance with its row in the next year. A balance other
// than 0, negative ones included, rewrites that row or adds one. A balance of 0 deletes the row in
// Update mode and otherwise leaves it untouched.
void CarryActBal(const CarrySource& src, CarryTarget& next, CarryMode mode, const CarryProgress& progress) {
    const std::vector<std::int64_t> accounts = CarriedAccounts(src);
    const auto balances = GetActBals(src.yrTo, "CL", src.cnTrn, src.newId, src.oldId);
    const auto groups = AccountGroups(src);
    // Twelve months after the source year's first day, so a year that begins on 1 April dates its
    // carried balances 1 April of the following year.
    const kv::Date docDate = src.yrFr.AddMonths(12);

    // The source figures are already read at this point; what follows touches the next year's
    // file, from reading its present rows to the last insert, and takes effect together at Commit.
    db::Transaction t(next.cn);
    auto existing = NextYearBalances(src, next);
    // Numbering runs on within the "Auto" prefix alone, so rows entered under another prefix
    // neither use up nor raise these numbers. Trimming and capitals make the "Auto" written below
    // match however it is stored.
    long docNo = NextNumber(next.cn,
                            "SELECT MAX(DocNo) FROM OpBal WHERE NewId = ? AND OldId = ? AND "
                            "upper(trim(DocPref)) = 'AUTO'",
                            {src.newId, next.oldId});
    // Decided first, written after in a few statements: the new rows take
    // their keys as one block, in account order.
    struct Added {
        std::int64_t actId;
        double amount;
    };
    std::vector<Added> added;
    std::vector<std::pair<long, double>> rewritten;
    std::vector<db::Value> dropped;
    for (const std::int64_t actId : accounts) {
        // Rounded before the test against 0, so a leftover of 0.004 from summing doubles adds no
        // row.
        const double amount = CarryRound(Figure(balances, actId));
        const auto row = existing.find(actId);
        if (amount != 0) {
            if (row == existing.end())
                added.push_back({actId, amount});
            else
                rewritten.emplace_back(row->second, amount);
        } else if (mode == CarryMode::Update && row != existing.end()) {
            // Deleted later by key, together with the others. Accounts outside CarriedAccounts are
            // not looked at, so their rows in the next year stay.
            dropped.emplace_back(static_cast<long long>(row->second));
            existing.erase(row);
        }
    }
    // Keys are taken only when there are rows to add; the 0 is never used as a key, since the
    // insert loop then has nothing to run over.
    const long firstKey =
        added.empty() ? 0 : db::NextKeys(next.cn, "OpBal", "OpBalId", static_cast<long>(added.size()));
    if (!accounts.empty()) Call(progress.start, static_cast<int>(accounts.size()));
    std::vector<db::Params> amounts;
    amounts.reserve(rewritten.size());
    for (const auto& [id, amount] : rewritten) amounts.push_back({static_cast<long long>(id), amount});
    // A rewritten row keeps its key, prefix, number and group; its date, remark and amount are
    // replaced.
    UpdateByKey(next.cn, "OpBal", "OpBalId", "DocDate = ?, OpRmk = ''", {docDate}, {"OpAmt"}, amounts);
    DeleteKeys(next.cn, "OpBal", "OpBalId", dropped);
    db::BatchInsert insert(
        next.cn,
        "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, "
        "OpRmk, OpAmt, ActGrpId)",
        11);
    for (std::size_t i = 0; i < added.size(); ++i) {
        const Added& a = added[i];
        // With firstKey 41 and three added accounts the keys are 41, 42 and 43, and the document
        // numbers rise in step with them.
        insert.Add({firstKey + static_cast<long>(i), src.newId, next.oldId, src.sttsId, "Auto", docNo++,
                    docDate, static_cast<long long>(a.actId), "", a.amount,
                    static_cast<long long>(groups.count(a.actId) ? groups.at(a.actId) : 0)});
    }
    // Rows may still be waiting in the batch. They must be sent before Commit to belong to the
    // transaction.
    insert.Flush();
    // One step for each account announced to start, whether or not it was written, so the bar
    // reaches its end. The steps come after the writes because these are no longer made account by
    // account.
    for (std::size_t i = 0; i < accounts.size(); ++i) Call(progress.step);
    t.Commit();
}

// The rate of the product's lowest-keyed opening row among these kinds, or 0 when it has none. A
// caller can't tell a missing row from a stored rate of 0.
double GetOpRate(const CarrySource& src, std::int64_t prdId) {
    db::Recordset rs;
    rs.Open(
        src.cnTrn,
        "SELECT Rate FROM OpStk WHERE DocId IN (84, 85, 98, 99) AND NewId = ? AND OldId = ? AND PrdId = ? "
        "ORDER BY OpStkId",
        {src.newId, src.oldId, static_cast<long long>(prdId)});
    return rs.Eof() ? 0 : rs[0].ToDouble();
}

namespace {

// The newest purchase line of each product up to the day, with what the
// revised rate takes of it.
db::Recordset OpenLastPurchases(const CarrySource& src, const kv::Date& date,
                                std::optional<std::int64_t> prdId) {
    // ROW_NUMBER ranks a product's lines by document date, then document key, then line key, all
    // descending, so two purchases on one day still give a single newest line. COALESCE turns
    // nulls into 0 for the arithmetic in RevisedRate. Dates are compared as yyyyMMdd text, so a
    // document on the last day counts whatever its time of day.
    std::string sql =
        "SELECT * FROM (SELECT SPDet.PrdId AS PrdId, COALESCE(SPDet.Rate, 0) AS Rate, COALESCE(SPDet.Qty, 0) "
        "AS "
        "Qty, COALESCE(SPDet.Disc1Val, 0) AS Disc1Val, COALESCE(SPDet.Disc2Val, 0) AS Disc2Val, "
        "COALESCE(SP.DiscRate, 0) AS DiscRate, COALESCE(SP.STaxRate, 0) AS STaxRate, COALESCE(SP.TOTVal, 0) "
        "AS "
        "TOTVal, COALESCE(SP.AddOthRate, 0) AS AddOthRate, COALESCE(SP.LessOthRate, 0) AS LessOthRate, "
        "COALESCE(SP.SurVal, 0) AS SurVal, ROW_NUMBER() OVER (PARTITION BY SPDet.PrdId ORDER BY SP.DocDate "
        "DESC, "
        "SP.SPId DESC, SPDet.SPDetId DESC) AS Newest FROM SP INNER JOIN SPDet ON SP.SPId = SPDet.SPId WHERE "
        "SP.NewId = ? AND SP.OldId = ? AND Format(SP.DocDate, 'yyyyMMdd') <= ?";
    db::Params params{src.newId, src.oldId, date.Format("yyyyMMdd")};
    // The kind and product conditions belong inside the inner query, before the ranking. Applied
    // outside, a later document of another kind would hold rank 1 and the product would come back
    // without a purchase.
    AddInList(sql, params, "SP.DocId", PurchaseKinds());
    if (prdId) {
        sql += " AND SPDet.PrdId = ?";
        params.emplace_back(static_cast<long long>(*prdId));
    }
    sql += ") AS Lines WHERE Newest = 1";
    db::Recordset rs;
    rs.Open(src.cnTrn, sql, params);
    return rs;
}

// Expects the recordset to stand on a row of OpenLastPurchases and doesn't move it. Update mode
// differs by also counting SurVal.
double RevisedRate(db::Recordset& rs, CarryMode mode) {
    const double qty = rs["Qty"].ToDouble();
    // A last line of quantity 0 has no rate; the opening rate then stands in.
    if (qty == 0) return 0;
    // The two line discounts are amounts for the whole line, not per unit, so they are taken off
    // rate times quantity. Rate 100, quantity 10 and Disc1Val 50 give a net of 950.
    const double net = rs["Rate"].ToDouble() * qty - rs["Disc1Val"].ToDouble() - rs["Disc2Val"].ToDouble();
    // Each percentage is of the same net, not of a running total, and TOTVal counts as a
    // percentage like the rest. With a net of 950, DiscRate 10 and STaxRate 5 the value is 950 -
    // 95 + 47.5 = 902.5, and over 10 units the rate is 90.25.
    double value = net - net * rs["DiscRate"].ToDouble() / 100 + net * rs["STaxRate"].ToDouble() / 100 +
                   net * rs["TOTVal"].ToDouble() / 100 + net * rs["AddOthRate"].ToDouble() / 100 -
                   net * rs["LessOthRate"].ToDouble() / 100;
    // SurVal is again a percentage of net: 2 adds 19 to the 902.5 above, which makes the rate
    // 92.15.
    if (mode == CarryMode::Update) value += net * rs["SurVal"].ToDouble() / 100;
    return value / qty;
}

}  // namespace

// The single-product form of RevisedPurchaseRates, with the same query and formula so that both
// agree. It gives 0 when there is no purchase up to the date and also when the newest line has
// quantity 0.
double GetRevPurRate(const CarrySource& src, std::int64_t prdId, const kv::Date& date, CarryMode mode) {
    db::Recordset rs = OpenLastPurchases(src, date, prdId);
    return rs.Eof() ? 0 : RevisedRate(rs, mode);
}

// Covers each product with a purchase line up to the date, carried or not. A product without one
// has no entry.
std::map<std::int64_t, double> RevisedPurchaseRates(const CarrySource& src, const kv::Date& date,
                                                    CarryMode mode) {
    std::map<std::int64_t, double> rates;
    for (db::Recordset rs = OpenLastPurchases(src, date, std::nullopt); !rs.Eof(); rs.MoveNext())
        rates[rs["PrdId"].ToLong()] = RevisedRate(rs, mode);
    return rates;
}

// Picks the source of the carry's rates, all as of the source year's last day. RevisedPurchase
// ignores the product list and may return more products than asked for, which does no harm because
// CarryPrdStk looks rates up by product. mode matters to that choice alone.
std::map<std::int64_t, double> CarryRates(const CarrySource& src, RateBy rate, CarryMode mode,
                                          std::span<const std::int64_t> products) {
    switch (rate) {
        case RateBy::LastPurchase:
            return stock_sets::LastLineRates(src.cnTrn, src.newId, src.oldId, src.yrTo, products,
                                             PurchaseKinds());
        case RateBy::LastSales:
            return stock_sets::LastLineRates(src.cnTrn, src.newId, src.oldId, src.yrTo, products,
                                             SalesKinds());
        case RateBy::MasterPurchase:
            return stock_sets::MasterRates(src.cnMst, src.newId, src.yrTo, products, kPurchaseRate);
        case RateBy::MasterSales:
            return stock_sets::MasterRates(src.cnMst, src.newId, src.yrTo, products, kSalesRate);
        case RateBy::RevisedPurchase:
            return RevisedPurchaseRates(src, src.yrTo, mode);
        case RateBy::PurchaseOrder:
            return GetOrderRates(src.cnTrn, src.newId, src.oldId, src.yrTo, kPurchaseOrderKinds, products);
        case RateBy::WeightedAverage:
            return GetAvgRates(src.newId, src.oldId, products, src.yrTo, src.cnTrn);
    }
    // Reached when rate matches none of the cases; each product then looks up as 0.
    return {};
}

// Carries products whose rounded closing quantity is above 0; nil and negative stock is not taken
// over. For those, Update mode deletes the next year's matched row, and otherwise it stays as it
// was. Products are matched by PrdId alone, whatever kind the existing row has.
void CarryPrdStk(const CarrySource& src, CarryTarget& next, CarryMode mode, RateBy rate,
                 const CarryProgress& progress) {
    const std::vector<CarriedProduct> products = CarriedProducts(src);
    std::vector<std::int64_t> keys;
    keys.reserve(products.size());
    for (const auto& p : products) keys.push_back(p.prdId);
    const auto closing = GetStocks(src.yrFr, src.yrTo, keys, src.cnTrn, "CL", src.newId, src.oldId);
    // Rates only of what is carried.
    std::vector<std::int64_t> carried;
    // This must be the same test as in the loop below. A product that passed there but not here
    // would be written without a rate having been looked up for it.
    for (const auto& p : products)
        if (CarryRound(Figure(closing, p.prdId)) > 0) carried.push_back(p.prdId);
    const auto rates = CarryRates(src, rate, mode, carried);
    const auto opening = stock_sets::OpeningStockRates(src.cnTrn, src.newId, src.oldId, carried);

    db::Transaction t(next.cn);
    auto existing = NextYearStock(src, next);
    // Serial numbers run on from the highest among the company's opening rows of that year, of any
    // kind, not just carried ones.
    long srNo = NextNumber(next.cn, "SELECT MAX(SrNo) FROM OpStk WHERE NewId = ? AND OldId = ?",
                           {src.newId, next.oldId});
    // The next year's rows read once, the new ones written as one batch with
    // their keys taken as one block, in product order.
    std::unordered_map<long, rows::OpStk> held;
    // Filtered by the same company and year as NextYearStock, so each key in existing has its row
    // here; at() below would throw if one were missing.
    if (!existing.empty())
        for (rows::OpStk& s :
             rows::LoadWhere<rows::OpStk>(next.cn, "NewId = ? AND OldId = ?", {src.newId, next.oldId}))
            held.emplace(s.OpStkId, std::move(s));
    std::vector<rows::OpStk> added, rewritten;
    std::vector<db::Value> dropped;
    for (const CarriedProduct& p : products) {
        const double qty = CarryRound(Figure(closing, p.prdId));
        const auto row = existing.find(p.prdId);
        if (qty > 0) {
            // 0 stands for no rate found, so a product whose rate really is 0 falls back to its
            // opening rate too. Update mode rounds the result to two decimals, while otherwise the
            // full precision is kept.
            double r = Figure(rates, p.prdId);
            if (r == 0 && FallsBackToOpening(rate)) r = Figure(opening, p.prdId);
            if (mode == CarryMode::Update) r = CarryRound(r);
            rows::OpStk s;
            if (row != existing.end()) {
                // Starts from the stored row, so its key, kind and serial number survive and just
                // the fields set below change.
                s = held.at(row->second);
            } else {
                s.NewId = src.newId;
                s.OldId = next.oldId;
                s.DocId = kCarriedStockKind;
                s.SrNo = static_cast<int>(srNo++);
                s.PrdId = static_cast<long>(p.prdId);
            }
            s.UnitId = static_cast<long>(p.unitId);
            s.Qty = qty;
            s.Rate = r;
            s.RefId = 1;
            s.Rmk = s.PrdExt1 = s.PrdExt2 = s.PrdExt3 = s.PrdExt4 = s.PrdExt5 = "";
            (row != existing.end() ? rewritten : added).push_back(std::move(s));
        } else if (mode == CarryMode::Update && row != existing.end()) {
            dropped.emplace_back(static_cast<long long>(row->second));
            existing.erase(row);
        }
    }
    if (!added.empty()) {
        // The first key of a block as long as the list; adding the index keeps keys in the same
        // order as the serial numbers given above.
        const long first = rows::NewKeys<rows::OpStk>(next.cn, static_cast<long>(added.size()));
        for (std::size_t i = 0; i < added.size(); ++i) added[i].OpStkId = first + static_cast<long>(i);
    }
    if (!products.empty()) Call(progress.start, static_cast<int>(products.size()));
    // Only these columns differ from the row as read.
    std::vector<db::Params> changed;
    changed.reserve(rewritten.size());
    for (const rows::OpStk& s : rewritten)
        changed.push_back(
            {static_cast<long long>(s.OpStkId), static_cast<long long>(s.UnitId), s.Qty, s.Rate});
    // Each entry of changed must list the key and then UnitId, Qty and Rate in the order named
    // here, since UpdateByKey pairs them by position.
    UpdateByKey(next.cn, "OpStk", "OpStkId",
                "RefId = 1, Rmk = '', PrdExt1 = '', PrdExt2 = '', PrdExt3 = '', PrdExt4 = '', PrdExt5 = ''",
                {}, {"UnitId", "Qty", "Rate"}, changed);
    DeleteKeys(next.cn, "OpStk", "OpStkId", dropped);
    rows::InsertAll<rows::OpStk>(next.cn, added);
    for (std::size_t i = 0; i < products.size(); ++i) Call(progress.step);
    t.Commit();
}

namespace {

// What later documents drew on each offered header's products: the
// definition, base key and class (trimmed, in capitals) of the header, dated
// on or after it. In header and product order.
struct DrawnQty {
    long header = 0, prd = 0;
    double qty = 0;
};

// Sums, per offered header and product, the quantities of linked documents that match the header's
// definition, base key and class. A document dated before the header doesn't count against it.
std::vector<DrawnQty> DrawnOnOffers(const CarrySource& src) {
    std::vector<DrawnQty> drawn;
    db::Recordset rs;
    for (rs.Open(
             src.cnTrn,
             "SELECT H.LnkNew1Id, LnkTrn3.PrdId, SUM(LnkTrn3.Qty) FROM LnkNew1 AS H INNER JOIN LnkTrn2 ON "
             "LnkTrn2.AgQDefId = H.AgQDefId AND LnkTrn2.TrnId = H.TrnId AND Ucase(trim(LnkTrn2.DocType)) = "
             "Ucase(trim(H.DocType)) INNER JOIN LnkTrn1 ON LnkTrn1.LnkTrn1Id = LnkTrn2.LnkTrn1Id INNER JOIN "
             "LnkTrn3 ON LnkTrn3.LnkTrn2Id = LnkTrn2.LnkTrn2Id WHERE H.NewId = ? AND "
             "Format(LnkTrn1.DocDate, 'yyyyMMdd') >= Format(H.DocDate, 'yyyyMMdd') GROUP BY H.LnkNew1Id, "
             "LnkTrn3.PrdId",
             {src.newId});
         !rs.Eof(); rs.MoveNext())
        drawn.push_back(
            {static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong()), rs[2].ToDouble()});
    // DrawnOf searches by halves and relies on exactly this order.
    std::sort(drawn.begin(), drawn.end(), [](const DrawnQty& a, const DrawnQty& b) {
        return std::tie(a.header, a.prd) < std::tie(b.header, b.prd);
    });
    return drawn;
}

// Quantity drawn for one header and product, 0 when nothing was. drawn must be sorted as
// DrawnOnOffers returns it.
double DrawnOf(const std::vector<DrawnQty>& drawn, long header, long prd) {
    const auto it = std::lower_bound(drawn.begin(), drawn.end(), std::pair{header, prd},
                                     [](const DrawnQty& d, const std::pair<long, long>& key) {
                                         return std::tie(d.header, d.prd) < std::tie(key.first, key.second);
                                     });
    // lower_bound stops at the first entry not below the key, which may belong to another product
    // or header, so both parts are checked before its quantity is used.
    return it != drawn.end() && it->header == header && it->prd == prd ? it->qty : 0;
}

using QtyByOffer = std::map<std::int64_t, std::map<std::int64_t, double>>;

}  // namespace

// Offered less drawn by the PendingQty rule, for each offered product of the company, including
// those with nothing left. CarryLinks applies the same rule to its own line totals, so a change to
// one calls for the same change in the other.
std::map<std::int64_t, std::map<std::int64_t, double>> PendingOffers(const CarrySource& src) {
    QtyByOffer offered;
    db::Recordset rs;
    for (rs.Open(
             src.cnTrn,
             "SELECT LnkNew2.LnkNew1Id, LnkNew2.PrdId, SUM(LnkNew2.Qty) FROM LnkNew2 INNER JOIN LnkNew1 ON "
             "LnkNew1.LnkNew1Id = LnkNew2.LnkNew1Id WHERE LnkNew1.NewId = ? GROUP BY LnkNew2.LnkNew1Id, "
             "LnkNew2.PrdId",
             {src.newId});
         !rs.Eof(); rs.MoveNext())
        offered[rs[0].ToLong()][rs[1].ToLong()] = rs[2].ToDouble();
    const std::vector<DrawnQty> drawn = DrawnOnOffers(src);
    QtyByOffer pending;
    for (const auto& [header, products] : offered)
        for (const auto& [prd, qty] : products)
            pending[header][prd] =
                PendingQty(qty, DrawnOf(drawn, static_cast<long>(header), static_cast<long>(prd)));
    return pending;
}

namespace {

// A header's counterpart in the next year: found by its company, year,
// definition, class exactly as stored, base key and kind.
using CounterpartKey = std::tuple<int, int, long, std::string, long, int>;

// The year in the key is the source header's own OldId. CarryLinks copies headers without changing
// it, so a header written by one run is found again under the same key by the next.
CounterpartKey KeyOf(const rows::LnkNew1& h) {
    return {h.NewId, h.OldId, h.AgQDefId, h.DocType, h.TrnId, h.DocId};
}

// An offered line, as read.
struct OfferedLine {
    std::size_t header = 0;  // of the headers read
    long id = 0, prd = 0;
    int srNo = 0;
    double rate = 0, qty = 0;
    std::string ext;
};

// A product of an offered header: its first line's rate and text, and what
// all its lines offered, added in line order.
struct OfferedProduct {
    long prd = 0;
    double rate = 0;
    std::string ext;
    double offered = 0, pending = 0;
};

// A line of a counterpart in the next year.
struct NextLine {
    long prd = 0, id = 0;
    int srNo = 0;
};

}  // namespace

// Works in four stages: read the offered headers and lines and total them by product, work out
// what is pending, decide the writes against the next year's counterparts, then carry the writes
// out. A pending product adds or rewrites a line; one with nothing pending loses its line, and a
// counterpart left without lines is deleted. This holds in each mode; mode decides just the
// rounding of quantity and amount.
void CarryLinks(const CarrySource& src, CarryTarget& next, CarryMode mode, const CarryProgress& progress) {
    struct Definition {
        long id = 0;
        std::string name;
    };
    std::vector<Definition> definitions;
    db::Recordset rs;
    for (rs.Open(src.cnMst, "SELECT AgQDefId, LinkName FROM AgQDef WHERE NewId = ? ORDER BY LinkName",
                 {src.newId});
         !rs.Eof(); rs.MoveNext())
        definitions.push_back({static_cast<long>(rs[0].ToLong()), rs[1].ToString()});

    // The offered headers in key order; each definition's by prefix and
    // number, read as one text.
    const std::vector<rows::LnkNew1> headers =
        rows::LoadWhere<rows::LnkNew1>(src.cnTrn, "NewId = ?", {src.newId});
    std::unordered_map<long, std::size_t> headerAt;
    headerAt.reserve(headers.size());
    std::unordered_map<long, std::vector<std::size_t>> byDefinition;
    std::vector<std::string> numbered(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i) {
        headerAt.emplace(headers[i].LnkNew1Id, i);
        byDefinition[headers[i].AgQDefId].push_back(i);
        // Compared as text, so a prefix "A" with number 10 comes before the same prefix with
        // number 9. Equal texts keep key order through the stable sort.
        numbered[i] = headers[i].DocPref + std::to_string(headers[i].DocNo);
    }
    for (auto& [def, of] : byDefinition)
        std::stable_sort(of.begin(), of.end(),
                         [&](std::size_t a, std::size_t b) { return numbered[a] < numbered[b]; });

    // Their lines, read as stored and put in line order here (sorting them in
    // the query cost more than the rest of the read).
    std::vector<OfferedLine> lines;
    for (rs.Open(src.cnTrn, "SELECT LnkNew1Id, LnkNew2Id, PrdId, SrNo, Rate, Qty, LnkNew2Ext FROM LnkNew2");
         !rs.Eof(); rs.MoveNext()) {
        const auto h = headerAt.find(static_cast<long>(rs[0].ToLong()));
        // The query reads the whole line table, so lines whose header isn't among the company's
        // headers are dropped here.
        if (h == headerAt.end()) continue;
        lines.push_back({h->second, static_cast<long>(rs[1].ToLong()), static_cast<long>(rs[2].ToLong()),
                         rs[3].ToInt(), rs[4].ToDouble(), rs[5].ToDouble(), rs[6].ToString()});
    }
    // Grouping by header comes first because the loop below takes each header's lines as one
    // unbroken run. Within a header the lowest line number leads, and its rate and text are the
    // ones a product keeps.
    std::sort(lines.begin(), lines.end(), [](const OfferedLine& a, const OfferedLine& b) {
        return std::tie(a.header, a.srNo, a.id) < std::tie(b.header, b.srNo, b.id);
    });
    // Each header's products in the order of their first line, from
    // products[range[h].first] up to products[range[h].second].
    std::vector<OfferedProduct> products;
    products.reserve(lines.size());
    // A header without lines keeps the empty range {0, 0}, which the deciding loop recognises by
    // first == last.
    std::vector<std::pair<std::size_t, std::size_t>> range(headers.size());
    // The inner loop advances l, and does so at least once because h is taken from the line at l.
    for (std::size_t l = 0; l < lines.size();) {
        const std::size_t h = lines[l].header;
        const std::size_t first = products.size();
        for (; l < lines.size() && lines[l].header == h; ++l) {
            // The search starts at this header's first product, so the same product under another
            // header stays separate. Lines of product 5 for 10, product 8 for 4 and product 5 for
            // 3 give two entries, 13 and 4.
            const auto p = std::find_if(products.begin() + static_cast<std::ptrdiff_t>(first), products.end(),
                                        [&](const OfferedProduct& o) { return o.prd == lines[l].prd; });
            if (p == products.end()) {
                products.push_back({lines[l].prd, lines[l].rate, std::move(lines[l].ext), 0, 0});
                products.back().offered += lines[l].qty;
            } else {
                p->offered += lines[l].qty;
            }
        }
        range[h] = {first, products.size()};
    }
    {
        const std::vector<DrawnQty> drawn = DrawnOnOffers(src);
        for (std::size_t h = 0; h < headers.size(); ++h)
            for (std::size_t p = range[h].first; p < range[h].second; ++p)
                products[p].pending =
                    PendingQty(products[p].offered, DrawnOf(drawn, headers[h].LnkNew1Id, products[p].prd));
    }

    db::Transaction t(next.cn);
    std::map<CounterpartKey, long> counterparts;
    for (rs.Open(
             next.cn,
             "SELECT LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId FROM LnkNew1 WHERE NewId = ? "
             "ORDER BY LnkNew1Id",
             {src.newId});
         !rs.Eof(); rs.MoveNext())
        counterparts.try_emplace({rs[1].ToInt(), rs[2].ToInt(), static_cast<long>(rs[3].ToLong()),
                                  rs[4].ToString(), static_cast<long>(rs[5].ToLong()), rs[6].ToInt()},
                                 static_cast<long>(rs[0].ToLong()));
    // The next year's lines of each counterpart, the first of each product.
    std::unordered_map<long, std::vector<NextLine>> nextLines;
    for (rs.Open(next.cn,
                 "SELECT LnkNew1Id, PrdId, LnkNew2Id, SrNo FROM LnkNew2 WHERE LnkNew1Id IN (SELECT LnkNew1Id "
                 "FROM LnkNew1 WHERE NewId = ?) ORDER BY LnkNew2Id",
                 {src.newId});
         !rs.Eof(); rs.MoveNext()) {
        auto& under = nextLines[static_cast<long>(rs[0].ToLong())];
        const long prd = static_cast<long>(rs[1].ToLong());
        if (std::none_of(under.begin(), under.end(), [&](const NextLine& l) { return l.prd == prd; }))
            under.push_back({prd, static_cast<long>(rs[2].ToLong()), rs[3].ToInt()});
    }

    // The writes are decided first and made after, in the same order, so that
    // the new rows' keys are taken as one block a table: until then a new row
    // stands under a key below zero.
    enum class Write { AddHeader, RewriteHeader, AddLine, RewriteLine, DropLine, DropHeader };
    struct Step {
        Write write;
        std::size_t row;  // of headerRows or lineRows
    };
    // from points into headers, which is const and outlives the writes, so the header needn't be
    // copied while the steps are gathered.
    struct HeaderRow {
        const rows::LnkNew1* from = nullptr;  // none when dropped
        long id = 0;
    };
    std::vector<Step> steps;
    std::vector<HeaderRow> headerRows;
    std::vector<rows::LnkNew2> lineRows;
    steps.reserve(products.size() + headers.size());
    lineRows.reserve(products.size());
    long newHeaders = 0, newLines = 0;
    const auto writeHeader = [&](Write w, const rows::LnkNew1* h, long id) {
        steps.push_back({w, headerRows.size()});
        headerRows.push_back({h, id});
    };

    // A header is written once a run, not once a product.
    std::unordered_set<long> rewritten;
    if (!definitions.empty()) Call(progress.start, static_cast<int>(definitions.size()));
    // Gives ofDef something to refer to for a definition without headers, so the lists needn't be
    // copied.
    const std::vector<std::size_t> none;
    for (const Definition& def : definitions) {
        if (progress.definition) progress.definition(def.name);
        const auto found = byDefinition.find(def.id);
        const std::vector<std::size_t>& ofDef = found == byDefinition.end() ? none : found->second;
        Call(progress.startRows, static_cast<int>(ofDef.size()));
        for (const std::size_t i : ofDef) {
            const rows::LnkNew1& h = headers[i];
            const auto [first, last] = range[i];
            // A header without lines is passed over before its counterpart is looked up, so a
            // counterpart it has in the next year stays as it is.
            if (first == last) {
                Call(progress.stepRows);
                continue;
            }
            const CounterpartKey key = KeyOf(h);
            // c follows the counterpart through the header's products: it is set when one is
            // created and returns to end() when it is dropped.
            auto c = counterparts.find(key);
            for (std::size_t p = first; p < last; ++p) {
                const OfferedProduct& offered = products[p];
                const double qty = offered.pending;
                if (qty > 0) {
                    if (c == counterparts.end()) {
                        // Provisional keys run -1, -2 and so on. Entering the new header in the
                        // map lets a later source header with an equal key share it instead of
                        // adding a second one.
                        c = counterparts.emplace(key, -++newHeaders).first;
                        writeHeader(Write::AddHeader, &h, c->second);
                    } else if (!rewritten.count(c->second)) {
                        writeHeader(Write::RewriteHeader, &h, c->second);
                    }
                    // Covers added headers as well, so when two source headers share a counterpart
                    // the first one's fields stand.
                    rewritten.insert(c->second);
                    auto& under = nextLines[c->second];
                    const auto line = std::find_if(under.begin(), under.end(),
                                                   [&](const NextLine& l) { return l.prd == offered.prd; });
                    rows::LnkNew2 l;
                    l.LnkNew1Id = c->second;
                    l.PrdId = offered.prd;
                    const bool existing = line != under.end();
                    if (existing) {
                        l.LnkNew2Id = line->id;
                        l.SrNo = line->srNo;
                    } else {
                        l.LnkNew2Id = -++newLines;
                        int top = 0;
                        for (const NextLine& n : under) top = std::max(top, n.srNo);
                        l.SrNo = top + 1;
                        under.push_back({offered.prd, l.LnkNew2Id, l.SrNo});
                    }
                    l.Qty = mode == CarryMode::Update ? CarryRound(qty) : qty;
                    l.Rate = offered.rate;
                    // The amount comes from the unrounded quantity. In Update mode 2.504 at rate
                    // 10 is stored as quantity 2.5 and amount 25.04.
                    l.Amt = mode == CarryMode::Update ? CarryRound(offered.rate * qty) : offered.rate * qty;
                    l.LnkNew2Ext = offered.ext;
                    steps.push_back({existing ? Write::RewriteLine : Write::AddLine, lineRows.size()});
                    lineRows.push_back(std::move(l));
                } else if (c != counterparts.end()) {
                    auto& under = nextLines[c->second];
                    const auto line = std::find_if(under.begin(), under.end(),
                                                   [&](const NextLine& l) { return l.prd == offered.prd; });
                    if (line != under.end()) {
                        under.erase(line);
                        steps.push_back({Write::DropLine, lineRows.size()});
                        // Holds just the header and product, because the delete goes by those two
                        // and so also removes further lines of the product that nextLines didn't
                        // keep.
                        lineRows.push_back({.LnkNew1Id = c->second, .PrdId = offered.prd});
                    }
                    // Taking the counterpart out of the map means a later pending product of the
                    // same header starts a new one instead of writing under a deleted key.
                    if (under.empty()) {
                        writeHeader(Write::DropHeader, nullptr, c->second);
                        counterparts.erase(c);
                        c = counterparts.end();
                    }
                }
            }
            Call(progress.stepRows);
        }
        Call(progress.step);
    }

    const long headerBase = newHeaders ? rows::NewKeys<rows::LnkNew1>(next.cn, newHeaders) : 0;
    const long lineBase = newLines ? rows::NewKeys<rows::LnkNew2>(next.cn, newLines) : 0;
    // Turns a provisional key into one from the block: with base 500, -1 becomes 500 and -2
    // becomes 501. Keys read from the file are positive and pass unchanged.
    const auto real = [](long id, long base) { return id < 0 ? base - id - 1 : id; };
    // New rows wait in their table's batch, written by one statement before
    // the table is otherwise changed and at the end, so in the same order. A
    // batch of lines is a run of lineRows.
    std::vector<rows::LnkNew1> addedHeaders;
    addedHeaders.reserve(static_cast<std::size_t>(newHeaders));
    std::size_t addedFrom = 0, addedLines = 0;
    const auto writeAddedHeaders = [&] {
        rows::InsertAll<rows::LnkNew1>(next.cn, addedHeaders);
        addedHeaders.clear();
    };
    const auto writeAddedLines = [&] {
        rows::InsertAll<rows::LnkNew2>(
            next.cn, std::span<const rows::LnkNew2>(lineRows).subspan(addedFrom, addedLines));
        addedLines = 0;
    };
    for (const Step& step : steps) {
        switch (step.write) {
            case Write::DropHeader:
                // The header to delete may itself have been added in this run and still be waiting
                // in the batch; deleting first would leave it behind.
                writeAddedHeaders();
                rows::Delete<rows::LnkNew1>(next.cn, real(headerRows[step.row].id, headerBase));
                break;
            case Write::AddHeader:
            case Write::RewriteHeader: {
                // A full copy of the source header, its OldId included; the key and Carried are
                // all that differ. A rewrite therefore replaces the counterpart's other fields
                // with the source's.
                rows::LnkNew1 h = *headerRows[step.row].from;
                h.LnkNew1Id = real(headerRows[step.row].id, headerBase);
                h.Carried = 1;
                if (step.write == Write::AddHeader) {
                    addedHeaders.push_back(std::move(h));
                } else {
                    writeAddedHeaders();
                    rows::Update(next.cn, h);
                }
                break;
            }
            default: {
                rows::LnkNew2& l = lineRows[step.row];
                // Changed in place, because a batch of added lines is later inserted straight from
                // lineRows and must already hold its final keys.
                l.LnkNew1Id = real(l.LnkNew1Id, headerBase);
                l.LnkNew2Id = real(l.LnkNew2Id, lineBase);
                if (step.write == Write::AddLine) {
                    if (addedLines && step.row != addedFrom + addedLines) writeAddedLines();
                    // An empty batch begins at this row. Adding rows 3 and 4 gives a start of 3
                    // and a count of 2, and a rewrite or drop at row 5 sends those two before it
                    // runs.
                    if (!addedLines) addedFrom = step.row;
                    ++addedLines;
                    break;
                }
                writeAddedLines();
                if (step.write == Write::DropLine)
                    next.cn.Execute("DELETE FROM LnkNew2 WHERE LnkNew1Id = ? AND PrdId = ?",
                                    {l.LnkNew1Id, l.PrdId});
                else
                    rows::Update(next.cn, l);
            }
        }
    }
    // Sends what still waits once the steps are done; it has to happen before Commit.
    writeAddedHeaders();
    writeAddedLines();
    t.Commit();
}

// The next year is the one that starts the day after yrTo, the lowest OldId if several do. NoYear
// leaves the year unfilled, while NoFile still returns its OldId and DbName, so a caller can say
// which year lacks its file.
NextYearFound FindNextYear(const db::Connection& cnSys, std::int16_t newId, const kv::Date& yrTo) {
    NextYearFound found;
    db::Recordset rs;
    rs.Open(
        cnSys,
        "SELECT OldId, DbName FROM OldMst WHERE NewId = ? AND Format(OldFrDt, 'yyyyMMdd') = ? ORDER BY OldId",
        {newId, yrTo.AddDays(1).Format("yyyyMMdd")});
    if (rs.Eof()) {
        found.fault = NextYearFault::NoYear;
        return found;
    }
    found.year.oldId = static_cast<std::int16_t>(rs[0].ToLong());
    found.year.dbName = kv::Trim(rs[1].ToString());
    const auto path = YearFilePath(newId, found.year.oldId, found.year.dbName);
    // Covers both a name from which no path can be formed and a path where no database exists. The
    // path is stored only once both checks pass.
    if (!path || !db::DatabaseExists(*path)) {
        found.fault = NextYearFault::NoFile;
        return found;
    }
    found.year.path = *path;
    return found;
}

}  // namespace admin
