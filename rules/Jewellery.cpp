/*
 * Computes weights, pieces, account balances and bill numbers from the jewellery tables. The
 * period and stock helpers turn a kind and id into product ids with ProductSet; Opening then sums
 * Trn4, and Moved sums Trn1Det over a list of transaction codes. Both append their conditions to
 * one SQL text and bind the values in the same order. Most connections come from the caller, but
 * the bill number helpers read cnMst and cnTrn of the working context, and JwlActBal takes the
 * open company and year from it.
 */
#include "rules/Jewellery.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/SqlList.h"
#include "shell/WorkingContext.h"

namespace {

// The two lists share no code, so no transaction counts on both sides; a code in neither list does
// not move stock at all.
constexpr int kInwardCodes[] = {1, 2, 3, 4, 5, 6, 11, 13};
constexpr int kOutwardCodes[] = {7, 8, 9, 10, 12, 14, 24, 25};

// An aggregate without grouping returns a row even when nothing matches, so the sums here wrap SUM
// in COALESCE to get 0 instead of null; the Eof test covers queries that return no row.
double Number(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() ? 0 : rs[0].ToDouble();
}

// " AND <column> ..." for a status filter; nothing for "any" (and any unknown filter).
void AddStatus(std::string& sql, std::string_view column, int statusFilter) {
    switch (statusFilter) {
        case kJwlStatus1:
        case kJwlStatus2:
        case kJwlStatus3:
            // Filters 1 to 3 equal the SttsId they ask for, so renumbering those constants would
            // change the query. The filter 4 is no status itself but stands for the pair 1 and 3.
            sql += " AND " + std::string(column) + " = " + std::to_string(statusFilter);
            break;
        case kJwlStatus1Or3:
            sql += " AND " + std::string(column) + " IN (1, 3)";
            break;
        default:
            break;
    }
}

// The ids of a list as JwlPrdIdList writes it; an empty list is the list 0.
std::vector<long long> PrdIds(std::string_view list) {
    std::vector<long long> ids;
    std::size_t start = 0;
    // For "12,15," the passes start at 0, 3 and 6. The last finds no comma, takes the empty rest,
    // skips it and moves start past the end, which stops the loop.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = kv::Trim(list.substr(start, comma - start));
        if (!item.empty()) ids.push_back(static_cast<long long>(kv::Val(item)));
        start = comma + 1;
    }
    if (ids.empty()) ids.push_back(0);
    return ids;
}

// The products a kind names; empty for an unknown kind.
std::vector<long long> ProductSet(int kind, std::int64_t id, const db::Connection& cnPrdList) {
    if (kind == kJwlProduct) return {static_cast<long long>(id)};
    if (kind == kJwlCategory || kind == kJwlGroup) return PrdIds(JwlPrdIdList(kind, id, cnPrdList));
    return {};
}

// The opening column of Trn4 for what, "" for another value.
std::string OpeningColumn(int what, std::string_view gross) {
    switch (what) {
        case kJwlGrossWeight:
            return std::string(gross);
        case kJwlNetWeight:
            return "PrdNWt";
        case kJwlPieces:
            return "PrdPcs";
        default:
            return {};
    }
}

double Opening(std::span<const long long> prdIds, const db::Connection& cn, int statusFilter, int what,
               std::string_view newId, std::string_view gross) {
    const std::string column = OpeningColumn(what, gross);
    if (column.empty()) return 0;
    std::string sql = "SELECT COALESCE(SUM(" + column + "), 0) FROM Trn4 WHERE Trim(NewId) = ?";
    // The company id fills the first placeholder, so it must be in the list before AddInList adds
    // the product ids.
    db::Params params = {kv::Trim(newId)};
    AddStatus(sql, "SttsId", statusFilter);
    AddInList(sql, params, "PrdId", prdIds);
    return Number(cn, sql, params);
}

// Trn1Det's weights or pieces over the codes' transactions of the products,
// dated from fromDate (when given) to toDate.
double Moved(std::span<const int> codes, std::span<const long long> prdIds, const kv::Date* fromDate,
             const kv::Date& toDate, const db::Connection& cn, int statusFilter, int what,
             std::string_view newId) {
    const std::string column = OpeningColumn(what, "PrdWt");
    if (column.empty() || prdIds.empty()) return 0;
    // Dates are compared as ISO text of ten characters, which sorts as the calendar does. Cutting
    // off a time part lets documents from any hour of toDate count.
    std::string sql =
        "SELECT COALESCE(SUM(Trn1Det." + column +
        "), 0) FROM Trn1, Trn1Det WHERE Trn1Det.Trn1Id = Trn1.Trn1Id AND Trim(Trn1.NewId) = ? AND "
        "substr(Trn1.DocDate, 1, 10) <= ?";
    db::Params params = {kv::Trim(newId), toDate.DateOnly().ToIso()};
    // The parameter must be added together with its condition, ahead of the code and product
    // lists, or the later values would fill the wrong placeholders.
    if (fromDate) {
        sql += " AND substr(Trn1.DocDate, 1, 10) >= ?";
        params.emplace_back(fromDate->DateOnly().ToIso());
    }
    AddStatus(sql, "Trn1.SttsId", statusFilter);
    AddInList(sql, params, "Trn1.TrnCode", codes);
    AddInList(sql, params, "Trn1Det.PrdId", prdIds);
    return Number(cn, sql, params);
}

// The series in force at the date; nothing when none is defined.
std::optional<std::int64_t> BillSeries(int trnCode, const kv::Date& date) {
    db::Recordset rs;
    rs.Open(Ctx().cnMst,
            "SELECT BillNoId FROM TblNo WHERE TrnCode = ? AND substr(StDate, 1, 10) <= ? ORDER BY StDate",
            {trnCode, date.DateOnly().ToIso()});
    std::optional<std::int64_t> series;
    // Rows come by ascending start date, so the last one read is the latest start not after the
    // date. With series starting on days 1 and 10, day 12 gives the second and day 9 the first.
    for (; !rs.Eof(); rs.MoveNext()) series = rs[0].ToLong();
    return series;
}

}  // namespace

int JwlZero5(int, int, int, int, int) { return 0; }
int JwlZero7(int, int, int, int, int, int, int) { return 0; }
int JwlHundred(int) { return 100; }

std::string JwlMetalName(int metalCode) {
    // The position is the code: 4 is 18 Carat and 5 is 20 Carat, though 21 Carat follows as 6. A
    // new name belongs at the end, since inserting one would rename the codes after it.
    static const char* const kNames[] = {"Pure Gold",    "23 Carat",   "22 Carat",    "18 Carat",
                                         "20 Carat",     "21 Carat",   "Biscuit",     "Rava",
                                         "Pure Silver",  "Sil Payal",  "Sil Payazab", "Sil Kolahpuri",
                                         "Sil Banglori", "Fancy Payal"};
    if (metalCode < 1 || metalCode > static_cast<int>(std::size(kNames))) return "Not";
    return kNames[metalCode - 1];
}

bool JwlDocExists(int trnCode, int status, std::int64_t docNo, const db::Connection& cn) {
    db::Recordset rs;
    rs.Open(cn, "select DocNo from Trn1 where TrnCode = ? and SttsId = ? and DocNo = ?",
            {trnCode, status, static_cast<long long>(docNo)});
    return !rs.Eof();
}

std::string JwlPrdIdList(int kind, std::int64_t id, const db::Connection& cn) {
    std::string sql;
    if (kind == kJwlCategory)
        sql =
            "Select PrdId from PrdMst, PrdCat where PrdMst.PrdCatId = PrdCat.PrdCatId and PrdCat.PrdCatId = "
            "?";
    else if (kind == kJwlGroup)
        sql =
            "Select PrdId from PrdMst, PrdGrp where PrdMst.PrdGrpId = PrdGrp.PrdGrpId and PrdGrp.PrdGrpId = "
            "?";
    else
        return {};
    db::Recordset rs;
    rs.Open(cn, sql + " order by PrdId", {static_cast<long long>(id)});
    std::string list;
    // Products 3 and 7 give "3,7,"; PrdIds accepts the closing comma.
    for (; !rs.Eof(); rs.MoveNext()) list += rs[0].ToString() + ",";
    return list;
}

std::optional<std::int64_t> JwlBillStartId(int trnCode, int, const kv::Date& date) {
    return BillSeries(trnCode, date);
}

// One more than the highest number found: 41 gives 42. Nothing is reserved, so repeated calls
// return the same number until a document carrying it is stored.
std::int64_t JwlNextBillNo(int trnCode, int status, const kv::Date& date) {
    const std::int64_t series = BillSeries(trnCode, date).value_or(0);
    return static_cast<std::int64_t>(
               Number(Ctx().cnTrn,
                      "SELECT MAX(DocNo) FROM Trn1 WHERE TrnCode = ? AND SttsId = ? AND "
                      "BillNoId = ?",
                      {trnCode, status, static_cast<long long>(series)})) +
           1;
}

double JwlPrdOpWt(std::int64_t prdId, const db::Connection& cn, int statusFilter, int what,
                  std::string_view newId) {
    const long long ids[] = {static_cast<long long>(prdId)};
    return Opening(ids, cn, statusFilter, what, newId, "PrdGWt");
}

double JwlCatOpWt(std::string_view prdIds, const db::Connection& cn, int statusFilter, int what,
                  std::string_view newId) {
    // The temporary vector lives until Opening returns, which is as long as the span needs it.
    return Opening(PrdIds(prdIds), cn, statusFilter, what, newId, "PrdGWt");
}

double JwlGrpOpWt(std::string_view prdIds, const db::Connection& cn, int statusFilter, int what,
                  std::string_view newId) {
    // This one has always read the gross weight from PrdWt.
    return Opening(PrdIds(prdIds), cn, statusFilter, what, newId, "PrdWt");
}

// Both fromDate and toDate are included. cnPrdList serves the product lookup and cn the
// transactions, so the two may be different databases.
double JwlInWt(int kind, std::int64_t id, const kv::Date& fromDate, const kv::Date& toDate,
               const db::Connection& cn, const db::Connection& cnPrdList, int statusFilter, int what,
               std::string_view newId) {
    return Moved(kInwardCodes, ProductSet(kind, id, cnPrdList), &fromDate, toDate, cn, statusFilter, what,
                 newId);
}

double JwlOutWt(int kind, std::int64_t id, const kv::Date& fromDate, const kv::Date& toDate,
                const db::Connection& cn, const db::Connection& cnPrdList, int statusFilter, int what,
                std::string_view newId) {
    return Moved(kOutwardCodes, ProductSet(kind, id, cnPrdList), &fromDate, toDate, cn, statusFilter, what,
                 newId);
}

// With an opening of 100, outward codes of 30 and inward codes of 20 the result is 110. The null
// start date takes in every movement up to and including the date.
double JwlStockWt(int kind, std::int64_t id, const kv::Date& date, const db::Connection& cn,
                  const db::Connection& cnPrdList, int statusFilter, int what, std::string_view newId) {
    const std::vector<long long> prdIds = ProductSet(kind, id, cnPrdList);
    // Opening, unlike Moved, has no check of its own for an empty product list.
    if (prdIds.empty()) return 0;
    // A group reads its gross opening from PrdWt as JwlGrpOpWt does, so both agree; net weight and
    // pieces use the same column for every kind.
    const double opening = kind == kJwlGroup ? Opening(prdIds, cn, statusFilter, what, newId, "PrdWt")
                                             : Opening(prdIds, cn, statusFilter, what, newId, "PrdGWt");
    // The movements in the measure of the opening, so pieces are never added to grams.
    return opening + Moved(kOutwardCodes, prdIds, nullptr, date, cn, statusFilter, what, newId) -
           Moved(kInwardCodes, prdIds, nullptr, date, cn, statusFilter, what, newId);
}

// An opening of 100, debits of 50 and credits of 30 give 120. The opening is read for the open
// company and year, the transactions for newId and oldId, so these should name the same company
// and year. Unlike JwlStockWt, the day itself is left out.
double JwlActBal(std::int64_t actId, const kv::Date& date, const db::Connection& cn, int,
                 std::string_view newId, std::string_view oldId, int statusFilter) {
    const auto& c = Ctx();
    std::string sql =
        "SELECT COALESCE(SUM(ActOBDet.OpAmt), 0) FROM ActOBDet, ActOpBal WHERE ActOBDet.OpBalId = "
        "ActOpBal.OpBalId AND ActOBDet.ActId = ? AND Trim(ActOpBal.NewId) = ? AND Trim(ActOpBal.OldId) = ?";
    AddStatus(sql, "ActOpBal.SttsId", statusFilter);
    double balance = Number(
        cn, sql, {static_cast<long long>(actId), std::to_string(c.intNewId), std::to_string(c.intOldId)});
    // Everything dated before the day counts, the year's first day included.
    for (const char* side : {"ActDrId", "ActCrId"}) {
        // The side is one of the two fixed column names above, so it can be joined into the SQL;
        // the other values are bound.
        std::string moved = "SELECT COALESCE(SUM(DocAmt), 0) FROM Trn1 WHERE " + std::string(side) +
                            " = ? AND Trim(NewId) = ? AND Trim(OldId) = ? AND substr(DocDate, 1, 10) < ?";
        AddStatus(moved, "SttsId", statusFilter);
        const double amount = Number(
            cn, moved,
            {static_cast<long long>(actId), kv::Trim(newId), kv::Trim(oldId), date.DateOnly().ToIso()});
        // The view compares the text and not the pointer. A transaction with the account on both
        // sides is added once and subtracted once, leaving the balance unchanged.
        balance += std::string_view(side) == "ActDrId" ? amount : -amount;
    }
    return balance;
}
