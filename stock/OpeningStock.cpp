/*
 * Looks up products and shows, checks and saves the opening stock lines of the store or of one
 * party. The text made by ProductList selects what ShowOpeningStock reads, and the result carries
 * both the lines to edit and the rows as they were read. SaveOpeningStock needs that same result
 * back, because Write compares it with the stored rows before it changes anything. The party flag
 * picks one of two tables, and the row templates let one body serve both. Products and units are
 * read through cnMst, the stock rows through cnTrn.
 */
#include "stock/OpeningStock.h"

#include <algorithm>
#include <map>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/SqlList.h"
#include "rules/StoredStamp.h"

namespace opening_stock {

namespace {

// Ends in WHERE, so a caller must supply a condition, and may add an ORDER BY after it. The column
// order is what ReadProducts indexes from 0 to 7.
constexpr const char* kProducts =
    "SELECT p.PrdId, p.PrdCode, p.PrdName, p.PrdUnit1Id, u1.UnitsName, p.Unit2Id, u2.UnitsName, p.UnitConv "
    "FROM PrdMst p LEFT JOIN UnitMst u1 ON u1.UnitId = p.PrdUnit1Id "
    "LEFT JOIN UnitMst u2 ON u2.UnitId = p.Unit2Id AND p.Unit2Id > 0 WHERE ";

std::vector<Product> ReadProducts(const db::Connection& cnMst, const std::string& where,
                                  const db::Params& params) {
    std::vector<Product> found;
    db::Recordset rs;
    for (rs.Open(cnMst, kProducts + where, params); !rs.Eof(); rs.MoveNext()) {
        Product p;
        p.id = static_cast<long>(rs[0].ToLong());
        p.code = rs[1].ToString();
        p.name = rs[2].ToString();
        p.unitId = static_cast<long>(rs[3].ToLong());
        p.unit = rs[4].ToString();
        // A negative second unit counts as none: -1 becomes 0, and the unit's name is then left
        // empty. The join applies the same test.
        p.unit2Id = std::max(0L, static_cast<long>(rs[5].ToLong()));
        p.unit2 = p.unit2Id > 0 ? rs[6].ToString() : "";
        p.conv = rs[7].ToDouble();
        found.push_back(std::move(p));
    }
    return found;
}

// Turns a list into a single result: the first product in query order, or nullopt when nothing
// matched.
std::optional<Product> First(std::vector<Product> found) {
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

// Must fold text the way upper(trim(...)) does in the look-ups below, since the two sides are
// compared for equality.
std::string Key(std::string_view text) { return kv::ToUpper(kv::Trim(text)); }

// The rows a Show selects, by its list, party and table.
std::string ShownWhere(const Shown& s, db::Params& params) {
    // The four placeholders stand for values the caller has already put in params, in this order.
    // Conditions added below append their values at the end, so text and parameters must grow in
    // step.
    std::string where = "DocId = ? AND NewId = ? AND OldId = ? AND RefId = ?";
    if (s.productList != kEveryProduct) {
        std::vector<long> ids;
        std::size_t at = 0;
        // Splits at the commas. For "12,7" the first pass takes "12" and sets at to 3; the second
        // finds no comma, uses the length 4 as the end, takes "7" and sets at to 5, which ends the
        // loop. Empty parts are skipped, so "12,,7" gives the same two ids.
        while (at <= s.productList.size()) {
            const std::size_t comma = std::min(s.productList.find(',', at), s.productList.size());
            const std::string part = kv::Trim(std::string_view(s.productList).substr(at, comma - at));
            if (!part.empty()) ids.push_back(static_cast<long>(kv::Val(part)));
            at = comma + 1;
        }
        AddInList(where, params, "PrdId", std::span<const long>(ids));
    }
    if (s.party) {
        where += " AND ActId = ?";
        params.emplace_back(static_cast<long long>(s.partyId));
    }
    return where;
}

// The two tables name their key column differently. This gives ReadShown and Write one way to
// reach it, as a reference, so that a new row's key can be set too.
template <class Row>
long& KeyOf(Row& row);
template <>
long& KeyOf(rows::OpStk& row) {
    return row.OpStkId;
}
template <>
long& KeyOf(rows::OpStkPrty& row) {
    return row.OpStkPrtyId;
}

template <class Row>
std::vector<std::pair<long, rows::OpeningStockRow>> ReadShown(const db::Connection& cn,
                                                              const std::string& where,
                                                              const db::Params& params) {
    std::vector<std::pair<long, rows::OpeningStockRow>> found;
    // Copies just the common OpeningStockRow part of the row. The key is therefore carried beside
    // it, and rows of both tables end up in one type.
    for (Row& row : rows::LoadWhere<Row>(cn, where, params)) found.emplace_back(KeyOf(row), row);
    return found;
}

std::vector<std::pair<long, rows::OpeningStockRow>> ReadShown(const db::Connection& cn, bool party,
                                                              const std::string& where,
                                                              const db::Params& params) {
    return party ? ReadShown<rows::OpStkPrty>(cn, where, params) : ReadShown<rows::OpStk>(cn, where, params);
}

template <class Row>
void Write(db::Connection& cn, const document::DocScope& scope, const Shown& shown, long partyId,
           std::span<const Line> lines, std::span<const long> removed) {
    // Every shown row the save touches must still hold what Show read.
    std::vector<long> touched(removed.begin(), removed.end());
    // The rows as stored, so columns the window does not show keep their values.
    std::map<long, Row> now;
    long added = 0;
    // Gathers the keys to verify and counts the new lines. Keys 40, 0, 0 with 38 removed give
    // touched = 38, 40 and added = 2.
    for (const Line& l : lines) {
        if (l.key > 0)
            touched.push_back(l.key);
        else
            ++added;
    }
    if (!touched.empty()) {
        std::string where = "1 = 1";
        db::Params params;
        AddInList(where, params, rows::KeyName<Row>(), std::span<const long>(touched));
        for (Row& row : rows::LoadWhere<Row>(cn, where, params)) now.emplace(KeyOf(row), std::move(row));
        // The whole check runs before the first write. A key fails when Show did not read it, when
        // its row is gone, or when a field of the common part differs from what was read. Rows
        // that were shown but are neither saved nor removed are not checked.
        for (const long key : touched) {
            const auto kept = shown.kept.find(key);
            const auto stored = now.find(key);
            if (kept == shown.kept.end() || stored == now.end() ||
                !(static_cast<const rows::OpeningStockRow&>(stored->second) == kept->second))
                throw DocumentChanged();
        }
    }
    // One request covers all new lines, and the loop counts up from its result: two new lines and
    // a result of 91 get 91 and 92. With no new lines, no keys are asked for.
    long next = added > 0 ? rows::NewKeys<Row>(cn, added) : 0;
    int srNo = 0;
    for (const Line& l : lines) {
        Row row;
        if (l.key > 0) {
            // Starting from the stored copy keeps columns not assigned below, such as LocId and
            // GdnId. A new row has no such copy and gets them in the other branch.
            row = now.at(l.key);
        } else {
            KeyOf(row) = next++;
            row.NewId = scope.newId;
            row.OldId = scope.oldId;
            row.LocId = scope.locId;
            row.GdnId = 0;
            row.DocId = kOpeningKind;
        }
        // Numbers follow the order of the lines passed in and are rewritten for stored lines too,
        // so a line inserted in the middle shifts the ones after it.
        row.SrNo = ++srNo;
        row.ActId = partyId;
        row.PrdId = l.prdId;
        row.Qty = l.qty;
        row.UnitId = l.unitId;
        row.Rate = l.rate;
        row.RefId = kOpeningRef;
        row.Rmk = row.PrdExt1 = row.PrdExt2 = row.PrdExt3 = row.PrdExt4 = row.PrdExt5 = "";
        row.Qty4 = l.qty2;
        row.UnitId1 = static_cast<int>(l.unit2Id);
        row.UserId = scope.userId;
        // The flag separates an existing row from a new one. It must come from the line's key,
        // because row already has a key in both cases.
        rows::Put(cn, row, l.key > 0);
    }
    for (const long key : removed) rows::Delete<Row>(cn, key);
}

}  // namespace

std::vector<Product> GroupProducts(const db::Connection& cnMst, int newId, long mainGrp, long subGrp) {
    std::string where = "p.NewId = ?";
    db::Params params{newId};
    // A sub group takes precedence: with mainGrp 3 and subGrp 12 the filter is on 12 alone. A main
    // group is not on the product itself, so it is reached through its sub groups.
    if (subGrp > 0) {
        where += " AND p.PrdGrpId = ?";
        params.emplace_back(static_cast<long long>(subGrp));
    } else if (mainGrp > 0) {
        where += " AND p.PrdGrpId IN (SELECT PrdGrpId FROM PrdGrpMst WHERE PrdGrpMnId = ?)";
        params.emplace_back(static_cast<long long>(mainGrp));
    }
    return ReadProducts(cnMst, where + " ORDER BY p.PrdName, p.PrdId", params);
}

std::optional<Product> ProductByCode(const db::Connection& cnMst, int newId, std::string_view code) {
    // Codes that are equal after trimming and folding are settled by the ORDER BY: the lowest
    // PrdId wins.
    return First(ReadProducts(cnMst, "p.NewId = ? AND upper(trim(p.PrdCode)) = ? ORDER BY p.PrdId",
                              {newId, Key(code)}));
}

std::optional<Product> ProductByName(const db::Connection& cnMst, int newId, std::string_view name) {
    return First(ReadProducts(cnMst, "p.NewId = ? AND upper(trim(p.PrdName)) = ? ORDER BY p.PrdId",
                              {newId, Key(name)}));
}

std::optional<Product> ProductById(const db::Connection& cnMst, long prdId) {
    return First(ReadProducts(cnMst, "p.PrdId = ?", {static_cast<long long>(prdId)}));
}

std::string ProductList(const std::vector<Product>& products, bool everyProduct) {
    if (everyProduct) return kEveryProduct;
    std::string list;
    // Ids 12 and 7 give "12,7". No products give "", which ShowOpeningStock treats as nothing to
    // show, unlike the marker for every product.
    for (const Product& p : products) list += (list.empty() ? "" : ",") + std::to_string(p.id);
    return list;
}

Shown ShowOpeningStock(const document::DocFiles& files, const document::DocScope& scope, bool partyMode,
                       long partyId, const std::string& productList) {
    Shown s;
    // Party mode with no party chosen falls back to the store's rows. The flag records which table
    // was really read, and CheckOpeningSave relies on it.
    s.party = partyMode && partyId > 0;
    s.partyId = s.party ? partyId : 0;
    s.productList = productList;
    if (kv::Trim(productList).empty()) return s;

    // The order must match the four placeholders at the start of ShownWhere.
    db::Params params{kOpeningKind, scope.newId, scope.oldId, kOpeningRef};
    const std::string where = ShownWhere(s, params);
    const auto stored = ReadShown(files.cnTrn, s.party, where, params);
    if (stored.empty()) return s;

    // The masters of the lines in one read each, not a look-up a line.
    std::map<long, Product> products;
    {
        std::vector<long> ids;
        for (const auto& [key, row] : stored) ids.push_back(row.PrdId);
        std::string pw = "1 = 1";
        db::Params pp;
        AddInList(pw, pp, "p.PrdId", std::span<const long>(ids));
        for (Product& p : ReadProducts(files.cnMst, pw, pp)) products.emplace(p.id, std::move(p));
    }
    std::map<long, std::string> units;
    for (auto& [name, id] : masters::UnitList(files.cnMst)) units.emplace(id, name);
    const auto unitName = [&](long id) {
        const auto it = units.find(id);
        return it == units.end() ? std::string() : it->second;
    };

    for (const auto& [key, row] : stored) {
        Line l;
        l.key = key;
        l.prdId = row.PrdId;
        // A line whose product is not found stays in the list with an empty code and name, so its
        // quantities still show and its key can still be saved or removed.
        if (const auto p = products.find(row.PrdId); p != products.end()) {
            l.code = p->second.code;
            l.name = p->second.name;
        }
        l.qty = row.Qty;
        l.unitId = row.UnitId;
        l.unit = unitName(row.UnitId);
        l.qty2 = row.Qty4;
        l.unit2Id = row.UnitId1;
        l.unit2 = row.UnitId1 > 0 ? unitName(row.UnitId1) : "";
        l.rate = row.Rate;
        s.lines.push_back(std::move(l));
        // The untouched row goes in under the same key as the line. Without it, Write would reject
        // any save of this line as changed.
        s.kept.emplace(key, row);
    }
    return s;
}

document::Check CheckOpeningSave(const Shown& shown, bool partyMode, long partyId) {
    // Lines shown from the store hold keys of the other table, so saving them under a party would
    // look up unrelated rows. Store mode passes here without a test.
    if (partyMode && (partyId <= 0 || !shown.party))
        return document::Refuse("CboParty", "Please select the party.");
    return std::nullopt;
}

void SaveOpeningStock(const document::DocFiles& files, const document::DocScope& scope, const Shown& shown,
                      bool partyMode, long partyId, std::span<const Line> lines,
                      std::span<const long> removed) {
    if (auto refusal = CheckOpeningSave(shown, partyMode, partyId)) throw document::Refused(*refusal);
    // Opened before Write, so the comparison with the stored rows and the writes that depend on it
    // share one transaction. An exception from Write skips the Commit.
    db::Transaction t(files.cnTrn);
    if (partyMode)
        Write<rows::OpStkPrty>(files.cnTrn, scope, shown, partyId, lines, removed);
    else
        Write<rows::OpStk>(files.cnTrn, scope, shown, 0, lines, removed);
    t.Commit();
}

}  // namespace opening_stock
