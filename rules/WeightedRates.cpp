#include "rules/WeightedRates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Decimals.h"
#include "rules/NetRates.h"
#include "rules/RateSql.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "rules/StockKinds.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

using rate_sql::DayAfter;
using rate_sql::DayOf;
using rate_sql::First;
using rate_sql::Key;

namespace {

// ---- the daily rate ----

// Stock of the product before the day, as GetStock "OP" counts it, but with
// every failure reaching the caller: a quantity read as 0 would be stored as
// the day's rate.
double StockBeforeDay(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId, std::int64_t prdId,
                      const kv::Date& day) {
    double qty =
        First(cnTrn, "SELECT COALESCE(SUM(Qty), 0) FROM OpStk WHERE NewId = ? AND OldId = ? AND PrdId = ?",
              {newId, oldId, Key(prdId)})
            .ToDouble();
    const kv::Date& yearStart = Ctx().dtYrFr;
    if (day.DateOnly() <= yearStart.DateOnly()) return qty;
    const auto moved = [&](std::span<const std::int16_t> kinds) {
        std::string sql =
            "SELECT COALESCE(SUM(SF2.Qty), 0) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE "
            "SF2.PrdId = ? "
            "AND SF1.NewId = ? AND SF1.OldId = ? AND SF1.DocDate >= ? AND SF1.DocDate < ?";
        db::Params params = {Key(prdId), newId, oldId, DayOf(yearStart), DayOf(day)};
        AddInList(sql, params, "SF1.DocId", kinds);
        return First(cnTrn, sql, params).ToDouble();
    };
    return qty + moved(StockKinds::StockReceipts) - moved(StockKinds::StockIssues);
}

struct DayRow {
    std::int64_t key = 0;
    double balQty = 0;
    double rate = 0;
};

std::optional<DayRow> RowOfDay(const db::Connection& cnTrn, std::int16_t newId, std::int64_t prdId,
                               const kv::Date& day) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT WTRId, BalQty, WTRate FROM WTRate WHERE NewId = ? AND PrdId = ? AND WTDate >= ? AND "
            "WTDate < ? "
            "ORDER BY WTRId LIMIT 1",
            {newId, Key(prdId), DayOf(day), DayAfter(day)});
    if (rs.Eof()) return std::nullopt;
    return DayRow{rs[0].ToLong(), rs[1].ToDouble(), rs[2].ToDouble()};
}

// The rate carried into the day: the newest earlier day's, else the opening
// stock's.
double RateBefore(const db::Connection& cnTrn, std::int16_t newId, std::int64_t prdId, const kv::Date& day) {
    db::Recordset rs;
    rs.Open(
        cnTrn,
        "SELECT WTRate FROM WTRate WHERE NewId = ? AND PrdId = ? AND WTDate < ? ORDER BY WTDate DESC, WTRId "
        "DESC LIMIT 1",
        {newId, Key(prdId), DayOf(day)});
    if (!rs.Eof()) return rs[0].ToDouble();
    return GetOpStkRate(prdId, day);
}

// Writes the day's row; false when there was nothing to write.
bool WriteDay(const kv::Date& date, std::int64_t prdId, WTMove kind, double qty) {
    WorkingContext& c = Ctx();
    db::Connection& cn = c.cnTrn;
    const kv::Date day = date.DateOnly();
    std::optional<DayRow> row = RowOfDay(cn, c.intNewId, prdId, day);
    if (!row && kind != WTMove::Receipt && kind != WTMove::Issue) return false;
    DayRow r = row.value_or(DayRow{});
    switch (kind) {
        case WTMove::Receipt: {
            const double previousRate = RateBefore(cn, c.intNewId, prdId, day);
            const double openingQty = StockBeforeDay(cn, c.intNewId, c.intOldId, prdId, day);
            const double receivedQty = GetMoveQty(day, day, prdId, cn, "REC", c.intNewId, c.intOldId);
            const double receivedValue = receivedQty * GetOrderRateAtDate(prdId, day);
            const double qtyOfDay = openingQty + receivedQty;
            r.balQty += qty;
            r.rate = qtyOfDay != 0 ? (openingQty * previousRate + receivedValue) / qtyOfDay : 0;
            break;
        }
        case WTMove::Issue:
            r.rate = RateBefore(cn, c.intNewId, prdId, day);
            r.balQty -= qty;
            break;
        case WTMove::ReceiptUndone:
            r.balQty -= qty;
            break;
        case WTMove::IssueUndone:
            r.balQty += qty;
            break;
    }
    if (row) {
        cn.Execute("UPDATE WTRate SET BalQty = ?, WTRate = ? WHERE WTRId = ?",
                   {r.balQty, r.rate, Key(r.key)});
    } else {
        cn.Execute(
            "INSERT INTO WTRate (WTRId, NewId, WTDate, PrdId, BalQty, WTRate) VALUES (?, ?, ?, ?, ?, ?)",
            {Key(db::NextKey(cn, "WTRate", "WTRId")), c.intNewId, day, Key(prdId), r.balQty, r.rate});
    }
    return true;
}

}  // namespace

bool UpWTRate(const kv::Date& date, std::int64_t prdId, WTMove kind, double qty) {
    db::Connection& cn = Ctx().cnTrn;
    const bool insideCaller = cn.TransLevel() > 0;
    try {
        db::Transaction t(cn);
        if (WriteDay(date, prdId, kind, qty)) t.Commit();
        return true;
    } catch (const std::exception& e) {
        // The guard has rolled this level back.
        if (insideCaller) throw;
        ShowLibraryInfoBox("(Updating rates) ", e, "Informative message");
        return false;
    }
}

namespace {

// ---- the replay ----

// The run of the last replay; its rows go at the start of the next.
std::int64_t runId = 0;

// The kinds chosen for the replay, in the order the settings hold them.
struct ChosenKinds {
    std::vector<std::int16_t> documents;
    std::vector<std::int16_t> orders;
    std::vector<std::string> orderTypes;
};

ChosenKinds ReadChosenKinds() {
    ChosenKinds k;
    db::Recordset rs;
    rs.Open(Ctx().cnSet,
            "SELECT DocId, trim(ERPDocType) FROM WTRateDocSet WHERE trim(COALESCE(ERPDocType, '')) <> '' "
            "ORDER BY "
            "WTRateDocSetID");
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto docId = static_cast<std::int16_t>(rs[0].ToLong());
        const std::string type = rs[1].ToString();
        if (type == "1") {
            k.documents.push_back(docId);
        } else {
            k.orders.push_back(docId);
            k.orderTypes.push_back(type);
        }
    }
    return k;
}

// Whether each document kind adds to stock ("IN") or takes from it ("OUT"),
// read once for the replay.
std::map<std::int16_t, std::string> StockDirections(std::span<const std::int16_t> kinds) {
    std::map<std::int16_t, std::string> directions;
    if (kinds.empty()) return directions;
    std::string sql = "SELECT DocId, DocStkType FROM DocIdDef WHERE ERPDocType NOT IN ('2', '3')";
    db::Params params;
    AddInList(sql, params, "DocId", kinds);
    sql += " ORDER BY DocId, ERPDocType";
    db::Recordset rs;
    for (rs.Open(Ctx().cnDatSet, sql, params); !rs.Eof(); rs.MoveNext())
        directions.emplace(static_cast<std::int16_t>(rs[0].ToLong()),
                           kv::ToUpper(kv::Trim(rs[1].ToString())));
    return directions;
}

// Order kinds and the types under which they move stock.
struct OrderPair {
    std::int16_t docId;
    const char* type;
    bool in;
};
constexpr OrderPair kOrderPairs[] = {
    {1, "2", false}, {5, "2", true}, {2, "2", true}, {1, "3", false}, {2, "3", true}, {195, "4", true},
};
// Only the first types of the settings are looked at.
constexpr std::size_t kOrderTypesLooked = 6;

const OrderPair* Classify(std::int16_t docId, const std::vector<std::string>& types) {
    const std::size_t n = std::min(types.size(), kOrderTypesLooked);
    for (std::size_t i = 0; i < n; ++i)
        for (const auto& p : kOrderPairs)
            if (p.docId == docId && types[i] == p.type) return &p;
    return nullptr;
}

struct Replay {
    std::int16_t newId, oldId;
    std::int64_t prdId;
    kv::Date date;
    const db::Connection& cnDoc;
    std::int64_t excludedKey;
    int exclusionMode;
};

void AddDocumentRows(const Replay& r, const ChosenKinds& chosen, std::vector<WTRateTmpRow>& rows) {
    if (chosen.documents.empty()) return;
    const auto directions = StockDirections(chosen.documents);
    std::string sql =
        "SELECT SP.SPId, SP.DocId, SP.DocDate, SPDet.Qty, SPDet.Rate FROM SP INNER JOIN SPDet ON SPDet.SPId "
        "= "
        "SP.SPId WHERE SPDet.PrdId = ? AND SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ?";
    db::Params params = {Key(r.prdId), r.newId, r.oldId, DayAfter(r.date)};
    AddInList(sql, params, "SP.DocId", std::span<const std::int16_t>(chosen.documents));
    if (r.exclusionMode == kLeaveOutDocument) {
        sql += " AND SP.SPId <> ?";
        params.push_back(Key(r.excludedKey));
    }
    sql += " ORDER BY SP.DocDate, SP.SPId, SPDet.SPDetId";
    std::map<std::int64_t, double> netRates;  // one per document
    db::Recordset rs;
    for (rs.Open(r.cnDoc, sql, params); !rs.Eof(); rs.MoveNext()) {
        const std::int64_t spId = rs[0].ToLong();
        const auto docId = static_cast<std::int16_t>(rs[1].ToLong());
        const auto direction = directions.find(docId);
        if (direction == directions.end()) continue;
        WTRateTmpRow row{.docDate = rs[2].ToDate(), .docId = docId, .erpDocType = "1", .prdId = r.prdId};
        if (direction->second == "IN") {
            auto net = netRates.find(spId);
            if (net == netRates.end())
                net = netRates
                          .emplace(spId, GetNetRate(spId, r.prdId, r.cnDoc, r.newId, r.oldId, kNetOfDocument,
                                                    kNetFromRates))
                          .first;
            row.rate = net->second;
            row.inOut = "IN";
            row.inQty = rs[3].ToDouble();
        } else if (direction->second == "OUT") {
            row.rate = rs[4].ToDouble();
            row.inOut = "Out";
            row.outQty = rs[3].ToDouble();
        } else {
            continue;
        }
        rows.push_back(std::move(row));
    }
}

void AddOrderRows(const Replay& r, const ChosenKinds& chosen, std::vector<WTRateTmpRow>& rows) {
    if (chosen.orders.empty()) return;
    std::string sql =
        "SELECT SPOrd.SPOrdId, SPOrd.DocId, SPOrd.DocDate, SPOrdDet.Qty FROM SPOrd INNER JOIN SPOrdDet ON "
        "SPOrdDet.SPOrdId = SPOrd.SPOrdId WHERE SPOrdDet.PrdId = ? AND SPOrd.NewId = ? AND SPOrd.OldId = ? "
        "AND "
        "SPOrd.DocDate < ?";
    db::Params params = {Key(r.prdId), r.newId, r.oldId, DayAfter(r.date)};
    AddInList(sql, params, "SPOrd.DocId", std::span<const std::int16_t>(chosen.orders));
    if (r.exclusionMode == kLeaveOutOrder) {
        sql += " AND SPOrd.SPOrdId <> ?";
        params.push_back(Key(r.excludedKey));
    }
    sql += " ORDER BY SPOrd.DocDate, SPOrd.SPOrdId, SPOrdDet.SPOrdDetId";
    db::Recordset rs;
    for (rs.Open(r.cnDoc, sql, params); !rs.Eof(); rs.MoveNext()) {
        const auto docId = static_cast<std::int16_t>(rs[1].ToLong());
        const OrderPair* pair = Classify(docId, chosen.orderTypes);
        if (!pair) continue;
        const double qty = rs[3].ToDouble();
        rows.push_back({.docDate = rs[2].ToDate(),
                        .docId = docId,
                        .erpDocType = pair->type,
                        .prdId = r.prdId,
                        .rate = GetNetRate(rs[0].ToLong(), r.prdId, r.cnDoc, r.newId, r.oldId, kNetOfOrder,
                                           kNetFromRates),
                        .inOut = pair->in ? "IN" : "Out",
                        .inQty = pair->in ? qty : 0,
                        .outQty = pair->in ? 0 : qty});
    }
}

struct Average {
    double qty = 0, value = 0, rate = 0;

    void Receive(double qty_, double rate_) {
        const double q = qty + qty_;
        rate = (value + qty_ * rate_) / (q != 0 ? q : 1);
        value = q * rate;
        qty = q;
    }
    void Issue(double qty_) {
        qty -= qty_;
        value = qty * rate;
    }
};

}  // namespace

void AddWTRateTmpRow(db::Connection& cnWork, const WTRateTmpRow& row) {
    cnWork.Execute(
        "INSERT INTO WTRateTmp (WTRateTmpId, DocDate, DocId, ERPDocType, InOut, PrdId, Rate, InQty, OutQty, "
        "Ext1, "
        "Ext2, Ext3, Ext4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', '')",
        {Key(runId), row.docDate, row.docId, row.erpDocType, row.inOut, Key(row.prdId), row.rate, row.inQty,
         row.outQty});
}

double GetAvgRate(std::int16_t newId, std::int16_t oldId, std::int64_t prdId, const kv::Date& date,
                  const db::Connection& cnDoc, db::Connection& cnWork, std::int64_t excludedKey,
                  int exclusionMode) {
    {
        db::Transaction t(cnWork);
        cnWork.Execute("DELETE FROM WTRateTmp WHERE WTRateTmpId = ?", {Key(runId)});
        t.Commit();
    }
    db::Transaction t(cnWork);
    runId = std::max(runId, First(cnWork, "SELECT MAX(WTRateTmpId) FROM WTRateTmp", {}).ToLong()) + 1;

    Average a;
    db::Recordset opening;
    opening.Open(
        cnDoc,
        "SELECT Qty, Rate FROM OpStk WHERE NewId = ? AND OldId = ? AND PrdId = ? ORDER BY OpStkId LIMIT 1",
        {newId, oldId, Key(prdId)});
    if (!opening.Eof()) a.Receive(opening[0].ToDouble(), opening[1].ToDouble());

    const Replay r{newId, oldId, prdId, date, cnDoc, excludedKey, exclusionMode};
    const ChosenKinds chosen = ReadChosenKinds();
    std::vector<WTRateTmpRow> rows;
    AddDocumentRows(r, chosen, rows);
    AddOrderRows(r, chosen, rows);
    // By date; on one date in the order written.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WTRateTmpRow& x, const WTRateTmpRow& y) { return x.docDate < y.docDate; });
    for (const auto& row : rows) {
        AddWTRateTmpRow(cnWork, row);
        if (kv::ToUpper(row.inOut) == "IN")
            a.Receive(row.inQty, row.rate);
        else
            a.Issue(row.outQty);
    }
    t.Commit();
    return RoundTo(std::fabs(a.rate), kAmountDecimals);
}
